#pragma once

#include "data/ClassCacheLoader.h"
#include "data/RecordForms.h"
#include "data/TableView.h"

#include <QSet>
#include <QString>
#include <functional>

namespace kelvane {

class FileGroup;
class TDataModule2;
class UserInterface;

/// A result of one entry in one race on its way from the working copy in the entries table
/// into the results table.
struct ResultBuffer {
    QString key;
    int race = 0;
    QString rank, startTime, finishTime, sailedTime, redress, code;
    int zfpCount = 0;
    QString groupClass;
    /// Rank, times, redress points and code all empty: the stored result goes away.
    bool isEmpty() const;
};

/// The rules that guard the regatta tables: installed on the data module's views when
/// constructed, removed when destroyed. Every rule stands aside while the data module's rules
/// are switched off (imports). Refusals show their message and abort the operation, leaving
/// the record in edit or insert state.
class RecordRules {
public:
    RecordRules(TDataModule2 &dm, FileGroup &group, UserInterface &ui);
    ~RecordRules();
    RecordRules(const RecordRules &) = delete;
    RecordRules &operator=(const RecordRules &) = delete;

    /// The pages whose field checks the rules run first; null without a working window.
    void setClassForm(ClassForm *form) { m_classForm = form; }
    void setEntryForm(EntryForm *form) { m_entryForm = form; }
    EntryForm *entryForm() const { return m_entryForm; }
    void setResultForm(ResultForm *form) { m_resultForm = form; }
    void setProtocolForm(ProtocolForm *form) { m_protocolForm = form; }
    /// Told after the class cache was rebuilt (tabs for groups and final series).
    void setClassCacheLoaded(std::function<void(const ClassCacheSummary &)> handler) { m_cacheLoaded = std::move(handler); }

    /// Where the qualifying class of a final series is kept (the settings file).
    void setQualifyingClassSource(std::function<int()> source) { m_qualifyingClass = std::move(source); }
    /// Rebuilds the class cache and tells the window.
    void reloadClassCache();

    // --- classes ---
    /// The class-number check of the class being edited: range, uniqueness and entries still
    /// assigned to the number it had; on success the cache follows the new number and a new
    /// class gets its defaults. Reports every refusal.
    bool validateClassNumber(const QString &text);
    /// A class that still has entries cannot be deleted: tells the person and returns false.
    bool classDeletable(int classNr);
    /// Number of the class record when its edit began; 16 for a new one.
    int classNumberAtEditStart() const { return m_oldClassNr; }

    // --- entries ---
    /// Sail-number acceptance of the entry being edited in `Segler`: builds its key, refuses a
    /// duplicate within a class or counts it up without one, asks before rekeying. false
    /// refuses the post (after No the edit is cancelled).
    bool acceptSailNumber();
    /// Whether the nationality or sail number differs from the start of the current edit.
    bool keyFieldsChanged() const;
    /// Moves the results of oldKey to newKey (results with newKey are deleted first).
    void rekeyResults(const QString &newKey, const QString &oldKey);
    /// Keeps the crew table in step with an entry key: created (old empty), rekeyed (both) or
    /// deleted (new empty).
    void CrewFollowKey(const QString &newKey, const QString &oldKey);
    /// Deletes every stored result of an entry.
    void deleteResultsOf(const QString &key);
    /// Rewrites `LNr` 1, 2, 3 … in the order of `Segler`; from a position on, continuing the
    /// running number of the entry there.
    void renumberEntries(int fromPosition = 0);

    // --- results ---
    /// Stores a result in the results table: updated, inserted, or deleted when empty.
    /// entryKey and race are those of the posted line; a mismatch with the buffer is reported.
    void writeThrough(const ResultBuffer &buffer, const QString &entryKey, int race);
    /// The buffer of the current record of a results view for a race.
    ResultBuffer resultOf(const TableView &view, int race, bool withStartTime) const;
    /// Rank shown when the results line's edit began.
    const QString &rankAtEditStart() const { return m_segRank; }

    // --- race protocol ---
    /// The protocol keys of the open group.
    QSet<QString> protocolKeys();

private:
    void install();
    void uninstall();
    bool active() const;
    void markChanged();
    /// The class's scores are out of date (see ClassCacheEntry::changedSinceScored); the class
    /// record learns it at once, without its views.
    void markClassChangedSinceScored(int classNr);
    /// The classes whose scores a changed result of the entry touches: its primary class and
    /// the secondary classes it sails in.
    void markEntryClassesChanged(const TableView &entry);

    void classBeforeInsert(TableView &v);
    void classBeforeEdit(TableView &v);
    void classBeforePost(TableView &v);
    void classAfterPost(TableView &v);
    void classBeforeDelete(TableView &v);
    void classAfterDelete(TableView &v);
    void writeClassDefaults(TableView &v);

    void entryNewRecord(TableView &v);
    void entryBeforeInsert(TableView &v);
    void entryAfterInsert(TableView &v);
    void entryBeforeEdit(TableView &v);
    void entryBeforePost(TableView &v);
    void entryAfterPost(TableView &v);
    void entryBeforeDelete(TableView &v);
    void entryAfterDelete(TableView &v);
    void forgetEntry();

    void resultsAfterPost(TableView &v, bool &request, bool alwaysStartTime, bool needsResultsEntry);

    void protocolBeforePost(TableView &v);
    void protocolAfterScroll(TableView &v);
    void protocolFieldChange(TableView &v, const QString &field);

    /// A private cursor on the file of a view, opened for one operation.
    void openScan(TableView &scan, const TableView &like);

    TDataModule2 &m_dm;
    FileGroup &m_group;
    UserInterface &m_ui;
    ClassForm *m_classForm = nullptr;
    EntryForm *m_entryForm = nullptr;
    ResultForm *m_resultForm = nullptr;
    ProtocolForm *m_protocolForm = nullptr;
    std::function<void(const ClassCacheSummary &)> m_cacheLoaded;
    std::function<int()> m_qualifyingClass;

    // classes
    int m_oldClassNr = 16;
    int m_currentClassNr = 16;

    // entries: what the entry had when its edit began
    QString m_entryNat, m_entrySailNr, m_entryKey;
    int m_entryClass = 0;
    bool m_entryWasNew = false;
    bool m_rulesEditionChanged = false;
    bool m_entryKeyFieldsChanged = false;
    bool m_gridWasEmpty = false;
    QString m_deletedKey;
    int m_deletedPos = -1;

    // results
    QString m_segRank;

    // protocol
    QString m_oldProtocolKey;
    bool m_inFieldChange = false;

    TableView m_entryScan{QStringLiteral("SeglerScan")};
    TableView m_resultScan{QStringLiteral("ErgebScan")};
    TableView m_protocolScan{QStringLiteral("WfScan")};
};

} // namespace kelvane
