#pragma once

#include "data/LongLivedDatabases.h"
#include "entry/RecordNavigation.h"
#include "entry/TableGridModel.h"

#include <QObject>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace kelvane {

class ClubBoatRules;
class TDataModule2;
class UserInterface;

/// The grid of the clubs or boat-type tab: cells are editable in edit mode only, and a cell
/// edit goes through the page.
class DatabaseGridModel : public TableGridModel {
    Q_OBJECT
public:
    DatabaseGridModel(TableView &view, const QString &keyField, QObject *parent = nullptr);
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    void setEditable(bool editable);
    bool editable() const { return m_editable; }
    /// Where a cell edit goes: row, field and typed text.
    void setCellEditor(std::function<bool(int, const QString &, const QString &)> editor) { m_editor = std::move(editor); }

private:
    bool m_editable = false;
    std::function<bool(int, const QString &, const QString &)> m_editor;
};

/// The two working modes of the clubs and boat-type grids; both start in edit mode.
enum class DatabaseGridMode { Edit, Multi };

/// The tab `Clubs` or `Boote`: the database in a grid with its caption, the two grid modes, the
/// navigator (insert, delete, post, cancel) and the deletion of marked rows.
class DatabaseTabPage : public QObject, public RecordNavigation {
    Q_OBJECT
public:
    /// db is Clubs or Boats. All references must outlive the page; the page hooks itself into
    /// the record rules of its view.
    DatabaseTabPage(LongLivedDb db, TDataModule2 &dm, LongLivedDatabases &databases, ClubBoatRules &rules,
                    UserInterface &ui, QObject *parent = nullptr);
    ~DatabaseTabPage() override;

    LongLivedDb db() const { return m_db; }
    QString caption() const { return m_databases.caption(m_db); }
    DatabaseGridModel &grid() { return *m_grid; }
    TableView &view() { return m_view; }

    /// The frame's commands of this tab (ActClNew … ActClMultDelete or ActBo…), the file
    /// commands first.
    const QStringList &commandNames() const;
    bool commandAllowed(const QString &name) const;
    /// "Editieren und Einzel-Auswahl" (clubs: "Editieren und Einzei-Auswahl"), "Suchen und
    /// Multi-Auswahl": the captions of the mode buttons.
    QString modeCaption(DatabaseGridMode mode) const;

    DatabaseGridMode mode() const { return m_mode; }
    void setMode(DatabaseGridMode mode);

    /// "insert", "delete", "post", "cancel": usable only in edit mode with the database open.
    bool navigatorEnabled(const QString &button) const override;
    /// The navigator is shown in edit mode only.
    bool navigatorShown(const QString &) const override { return m_mode == DatabaseGridMode::Edit; }
    void navInsert() override;
    void navDelete() override;
    bool navPost() override;
    void navCancel() override;

    /// The grid's current row moved: a pending edit of another row is posted first; returns
    /// false when that post was refused (the grid stays on the edited row).
    bool selectRow(int row);
    /// A cell typed in edit mode.
    bool editCell(int row, const QString &field, const QString &text);
    /// Rows marked in multi-selection mode.
    void setMarkedRows(const QList<int> &rows);
    int markedCount() const { return static_cast<int>(m_marked.size()); }
    /// "Markierte Clubs löschen" / "Markierte Boote löschen".
    void deleteMarked();

    /// The control that should have the focus ("grid:Club" for a grid column).
    const QString &focus() const { return m_focus; }

    /// The tab came to the front: the database is opened automatically and read again.
    void enter();
    /// The tab is left: a pending edit is posted; false keeps the tab (the post was refused).
    bool leave();

signals:
    void changed();
    void commandsChanged();
    void focusChanged(const QString &control);
    /// The marking of several rows was removed (delete, mode change).
    void marksCleared();

private:
    void databaseChanged();
    void applyMode();
    bool postPending();
    void report(const std::exception &e);
    void setFocus(const QString &control);

    LongLivedDb m_db;
    TDataModule2 &m_dm;
    LongLivedDatabases &m_databases;
    ClubBoatRules &m_rules;
    UserInterface &m_ui;
    TableView &m_view;
    QString m_keyField;
    std::unique_ptr<DatabaseGridModel> m_grid;
    DatabaseGridMode m_mode = DatabaseGridMode::Edit;
    QStringList m_marked;
    QString m_focus;
};

} // namespace kelvane
