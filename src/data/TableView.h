#pragma once

#include "data/TableEngine.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kelvane {

class FilterExpr;

enum class ViewState { Inactive, Browse, Edit, Insert };

/// One cursor on a table file: its own index (order), filter, record buffer, state and events.
/// Several views may share one file; a view sees what another posted after its own refresh.
///
/// Field access is by name without regard to case. An empty field reads as "", 0 or false.
/// Editing methods return false when a before-event aborted; engine failures throw EngineError.
class TableView {
public:
    using Hook = std::function<void(TableView &)>;
    using FieldHook = std::function<void(TableView &, const QString &field)>;

    /// Before-hooks may throw Abort to stop the operation.
    struct Events {
        Hook beforeInsert, afterInsert, beforeEdit, afterEdit, beforePost, afterPost;
        Hook beforeCancel, afterCancel, beforeDelete, afterDelete, beforeClose, afterClose;
        Hook beforeScroll, afterScroll, onNewRecord;
        FieldHook onFieldChange;
    };

    explicit TableView(QString name = {});
    ~TableView();
    TableView(const TableView &) = delete;
    TableView &operator=(const TableView &) = delete;

    const QString &name() const { return m_name; }

    // --- file ---
    void setFilePath(const QString &path);
    const QString &filePath() const { return m_path; }
    void open();  // throws EngineError
    void close(); // posts nothing: a pending edit is cancelled
    bool isOpen() const;

    // --- fields ---
    const QVector<FieldDef> &fieldDefs() const;
    int fieldCount() const;
    int fieldIndex(const QString &name) const; // -1 when unknown
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    const FieldDef &fieldDef(int pos) const;

    QVariant value(const QString &field) const; // null when empty
    QString text(const QString &field) const;
    int integer(const QString &field) const;
    double real(const QString &field) const;
    bool logical(const QString &field) const;
    bool isNull(const QString &field) const;

    /// Writing needs edit or insert state. Text is cut to the field's width.
    void setValue(const QString &field, const QVariant &value);
    void setText(const QString &field, const QString &value) { setValue(field, value); }
    void setInteger(const QString &field, int value) { setValue(field, value); }
    void setReal(const QString &field, double value) { setValue(field, value); }
    void setLogical(const QString &field, bool value) { setValue(field, value); }
    void clearField(const QString &field) { setValue(field, QVariant()); }

    // --- order ---
    /// "" selects natural order (primary key, or insertion order without one). Names are
    /// matched without regard to case; an unknown name throws EngineError.
    void setIndexName(const QString &name);
    const QString &indexName() const { return m_indexName; }
    /// Order by fields given by name ("PKl;SNr"); "" = natural order.
    void setIndexFieldNames(const QString &fields);
    const QString &indexFieldNames() const { return m_indexFields; }

    /// Index, filter and filtering at once, with a single re-read of the rows.
    void setIndexAndFilter(const QString &indexName, const QString &expression, bool filtered);

    // --- filter ---
    /// Parsed at once; a syntax error throws EngineError.
    void setFilter(const QString &expression);
    const QString &filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    void setCaseInsensitiveFilter(bool on);
    bool caseInsensitiveFilter() const { return m_filterNoCase; }

    // --- cursor ---
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { ensureRows(); return m_eof; }
    bool bof() const { ensureRows(); return m_bof; }
    bool isEmpty() const;
    int recordCount() const;
    int recNo() const { ensureRows(); return m_pos; } // 0-based; -1 when empty
    void moveTo(int pos);               // 0-based, clamped
    /// Reads the rows again and keeps the cursor on the same record when it still shows (rows
    /// not read yet since the open stay put off: their first use reads them).
    void refresh();
    /// Finds the record whose primary key equals the given values (in key order).
    bool findKey(const QVariantList &keyValues);
    /// Moves to the first record (in view order) whose field equals value, without regard to case.
    bool locate(const QString &field, const QVariant &value);

    // --- editing ---
    ViewState state() const { return m_state; }
    bool edit();
    bool insert();
    bool post();
    bool cancel();
    bool remove();
    /// Posts when in edit or insert state; returns false if a before-event aborted.
    bool postIfEditing();

    // --- master/detail ---
    /// This view shows only the records whose detailField equals masterField of master's
    /// current record and follows master's cursor.
    void setMaster(TableView *master, const QString &masterField, const QString &detailField);
    void setMasterLinkActive(bool on);
    bool masterLinkActive() const { return m_linkActive; }
    TableView *master() const { return m_master; }

    // --- display ---
    /// Counted: nested disabling needs as many enablings. While disabled, watchers are not told
    /// about moves and changes, and details do not follow.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    /// A watcher (grid model, page model) is told after the view's rows or cursor changed.
    int addWatcher(std::function<void()> watcher);
    /// Counts the changes of what the view's rows hold (posts, deletions, reloads, order and
    /// filter, open and close, a record being inserted); a move of the cursor alone or the start
    /// of an edit leaves it as it is, so a watcher can tell a move from a change.
    quint64 contentVersion() const { return m_contentVersion; }
    /// The ids of the view's rows in its order (for bulk writers that follow the view's order).
    const std::vector<qint64> &rowIdsInOrder() const { ensureRows(); return m_rowIds; }
    void removeWatcher(int id);

    Events events;

private:
    friend class HeldOrder;
    void requireOpen() const;
    /// Reads the rows a view put off at its open or on following its master, on first use.
    void ensureRows() const;
    void putOffRows(bool followingMaster);
    void requireEditing(const char *op) const;
    /// `first`: the load of open(), which builds no deferred index of the file.
    void reload(qint64 keepRowId, bool first = false);
    void loadCurrent(bool fresh = false);
    /// contentChanged: false for a move of the cursor alone.
    void afterMove(bool contentChanged = true);
    void notify();
    void followMaster();
    bool leaveEditing();
    bool scrollTo(int pos);
    bool positionOn(qint64 rowId);
    qint64 currentRowId() const;
    QString orderClause() const;
    QString whereClause(std::vector<QVariant> &params) const;
    QString keyViolation(const QString &detail) const;
    bool editMovesRecord() const;
    bool runBefore(const Hook &hook);
    void run(const Hook &hook);
    int checkedField(const QString &name) const;

    QString m_name;
    QString m_path;
    std::shared_ptr<TableFile> m_file;
    ViewState m_state = ViewState::Inactive;

    QString m_indexName;
    QString m_indexFields;
    QStringList m_orderFields;

    QString m_filterText;
    std::shared_ptr<FilterExpr> m_filterExpr;
    bool m_filtered = false;
    bool m_filterNoCase = false;

    TableView *m_master = nullptr;
    QString m_masterField;
    QString m_detailField;
    bool m_linkActive = true;
    std::vector<TableView *> m_details;

    // Opened, or following its master, a view reads its rows when it is first asked for them:
    // a command that opens every table reads only what it uses, and a detail nobody looks at
    // does not follow every move of its master.
    enum class RowsPutOff { No, AtOpen, FollowingMaster };
    RowsPutOff m_rowsPutOff = RowsPutOff::No;
    std::vector<qint64> m_rowIds;
    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;
    QVector<QVariant> m_buffer;   // current record, or the record being edited
    static constexpr size_t RowBlock = 128;
    size_t m_readAhead = 1;       // rows the next block read takes, growing up to RowBlock
    size_t m_blockEnd = 0;        // the position after the last block read: where a walk goes on
    std::unordered_map<qint64, QVector<QVariant>> m_rowCache; // rows read ahead since the last reload
    qint64 m_editRowId = -1;
    QVector<QVariant> m_editOriginal; // the record as it was when the edit began

    int m_orderHolds = 0;
    bool m_orderStale = false; // a held order kept a moved record in its old place

    int m_disableCount = 0;
    bool m_pendingNotify = false;
    quint64 m_contentVersion = 0;
    std::vector<std::pair<int, std::function<void()>>> m_watchers;
    int m_nextWatcher = 1;
};

/// Groups the posts of a long operation on the given views' files into one transaction per
/// file. What was posted is committed when the scope ends, also after a failure, unless
/// rollback() was called. Scopes nest.
/// Keeps a view's watchers quiet for its lifetime; they hear once at the end what happened.
class QuietView {
public:
    explicit QuietView(TableView &view) : m_view(view) { m_view.disableControls(); }
    ~QuietView() { m_view.enableControls(); }
    QuietView(const QuietView &) = delete;
    QuietView &operator=(const QuietView &) = delete;

private:
    TableView &m_view;
};

/// While alive, an edit posted through the view that moves its record in the view's order (a
/// changed key) leaves the rows where they were instead of reading them all again after every
/// post; the view reads them once when the hold ends. For writers that find each record by key
/// (findKey): a walk by position, or rowIdsInOrder(), would meet the rows in their old order.
/// An insert still reads the rows. Holds nest.
class HeldOrder {
public:
    explicit HeldOrder(TableView &view) : m_view(view) { ++m_view.m_orderHolds; }
    ~HeldOrder();
    HeldOrder(const HeldOrder &) = delete;
    HeldOrder &operator=(const HeldOrder &) = delete;

private:
    TableView &m_view;
};

class TransactionScope {
public:
    explicit TransactionScope(std::initializer_list<TableView *> views);
    ~TransactionScope();
    TransactionScope(const TransactionScope &) = delete;
    TransactionScope &operator=(const TransactionScope &) = delete;
    void rollback() { m_rollback = true; }
    /// Ends the transactions now and reports a commit that failed (EngineError naming the
    /// file); the files after it are rolled back. Nothing is left for the destructor.
    void commit();

private:
    std::vector<std::shared_ptr<TableFile>> m_files;
    bool m_rollback = false;
};

} // namespace kelvane
