#pragma once

#include <array>

#include "data/TableView.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kelvane {

class RulesContext;

/// What a group split sets in one entry, found by its key: its group letter (`Gruppe`), its
/// primary class (0 clears it and `SK1`), its first secondary class.
struct EntryGroupChange {
    QString key;
    std::optional<QString> letter;
    std::optional<int> primaryClass;
    std::optional<QString> sk1;
};
class TDataModule2;
class UserInterface;

/// The rules of the entries table: the entry key built from sail number, nationality and
/// class, unique within a class; results and crew record following a changed key; running
/// numbers kept in the entries' order; a deleted entry's results going with it.
class EntryRules {
public:
    explicit EntryRules(RulesContext &context);
    void install();

    /// Sail-number acceptance of the entry being edited in `Segler`: builds its key, refuses a
    /// duplicate within a class or counts it up without one, asks before rekeying. false
    /// refuses the post (after No the edit is cancelled).
    bool acceptSailNumber();
    /// Whether the nationality or sail number differs from the start of the current edit.
    bool keyFieldsChanged() const;
    static std::array<int, 6> classesOf(const TableView &v);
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

    /// The entries of a group split, in the given order, with the rules a post of each would
    /// run: a changed class gives the entry its key in that class (refused with the message a
    /// post gives when another entry there holds it, or when the sail number is empty), results
    /// and crew records follow the keys, the classes left and joined are out of date. Entries
    /// that already hold the values are left alone. Read and written in one pass instead of
    /// through the view; false after a refusal, with rows written: the caller's transaction
    /// rolls back. Throws EngineError when the table cannot be written.
    bool changeGroups(const std::vector<EntryGroupChange> &changes);

private:
    /// While a split runs (changeGroups()), the entry keys are counted in memory and the key
    /// changes are noted (m_batch); finishKeyBatch() then moves the results and crew records of
    /// every noted entry in one pass over each table, leaving them as the moves one after another
    /// would have (results that stood under a new key go, keys another entry has just left are taken
    /// safely). It throws EngineError when a table cannot be written; the caller's transaction
    /// then rolls back.
    void finishKeyBatch();
    void dropKeyBatch() { m_batch.reset(); }
    void newRecord(TableView &v);
    void beforeInsert(TableView &v);
    void afterInsert(TableView &v);
    void beforeEdit(TableView &v);
    void beforePost(TableView &v);
    void afterPost(TableView &v);
    void beforeDelete(TableView &v);
    void afterDelete(TableView &v);
    void forgetEntry();
    void refuseEmptySailNumber();
    /// The key of the sail number and nationality in the class that no other entry holds,
    /// counted up without a class; nullopt after the refusal message.
    std::optional<QString> freeKey(const QString &sailNr, const QString &nat, int primaryClass, const QString &ownKey,
                                   const std::function<bool(const QString &)> &taken);
    /// Deletes the results of the key through the open result scan.
    void removeScannedResults(const QString &key);
    /// The result views read the table again when nothing is being edited in them.
    void refreshResultViews();

    RulesContext &m_ctx;
    TDataModule2 &m_dm;
    UserInterface &m_ui;

    // what the entry had when its edit began
    QString m_entryNat, m_entrySailNr, m_entryKey;
    int m_entryClass = 0;
    std::array<int, 6> m_entryClasses{}; // primary and secondary classes before the edit
    bool m_entryWasNew = false;
    bool m_entryKeyFieldsChanged = false;
    bool m_gridWasEmpty = false;
    QString m_deletedKey;
    int m_deletedPos = -1;

    struct KeyBatch {
        QHash<QString, int> entryKeys;                  // case-folded key -> entries holding it
        std::vector<std::pair<QString, QString>> moves; // old key, new key, as accepted
        void entryKeyChanged(const QString &from, const QString &to);
    };
    std::optional<KeyBatch> m_batch;

    TableView m_entryScan{QStringLiteral("SeglerScan")};
    TableView m_resultScan{QStringLiteral("ErgebScan")};
};

} // namespace kelvane
