#pragma once

#include "data/ClassCacheLoader.h"
#include "data/ClassRules.h"
#include "data/EntryRules.h"
#include "data/ProtocolRules.h"
#include "data/RecordForms.h"
#include "data/RegattaRules.h"
#include "data/ResultRules.h"
#include "data/RulesContext.h"
#include "data/TableView.h"

#include <QSet>
#include <QString>
#include <functional>

namespace kelvane {

class FileGroup;
class TDataModule2;
class UserInterface;

/// The rules that guard the regatta tables: installed on the data module's views when
/// constructed, removed when destroyed. Every rule stands aside while the data module's rules
/// are switched off (imports). Refusals show their message and abort the operation, leaving
/// the record in edit or insert state. Each table's rules live in their own class (classes,
/// entries, results, race protocol, regatta record); this is where they are installed and
/// where the pages and commands reach them.
class RecordRules {
public:
    RecordRules(TDataModule2 &dm, FileGroup &group, UserInterface &ui);
    ~RecordRules();
    RecordRules(const RecordRules &) = delete;
    RecordRules &operator=(const RecordRules &) = delete;

    /// The pages whose field checks the rules run first; null without a working window.
    void setClassForm(ClassForm *form) { m_ctx.classForm = form; }
    void setEntryForm(EntryForm *form) { m_ctx.entryForm = form; }
    EntryForm *entryForm() const { return m_ctx.entryForm; }
    void setResultForm(ResultForm *form) { m_ctx.resultForm = form; }
    void setProtocolForm(ProtocolForm *form) { m_ctx.protocolForm = form; }
    /// Told after the class cache was rebuilt (tabs for groups and final series).
    void setClassCacheLoaded(std::function<void(const ClassCacheSummary &)> handler) { m_ctx.cacheLoaded = std::move(handler); }

    /// Where the qualifying class of a final series is kept (the settings file).
    void setQualifyingClassSource(std::function<int()> source) { m_ctx.qualifyingClass = std::move(source); }
    /// Rebuilds the class cache and tells the window.
    void reloadClassCache() { m_ctx.reloadClassCache(); }
    /// A stored result of the entry with this key changed: the group is changed and the
    /// scores of the entry's class are out of date (unless a scoring run writes it).
    void resultStored(const QString &entryKey);

    // --- classes ---
    bool validateClassNumber(const QString &text) { return m_classes.validateClassNumber(text); }
    bool classDeletable(int classNr) { return m_classes.classDeletable(classNr); }
    int classNumberAtEditStart() const { return m_classes.classNumberAtEditStart(); }

    // --- entries ---
    bool acceptSailNumber() { return m_entries.acceptSailNumber(); }
    bool keyFieldsChanged() const { return m_entries.keyFieldsChanged(); }
    void rekeyResults(const QString &newKey, const QString &oldKey) { m_entries.rekeyResults(newKey, oldKey); }
    void CrewFollowKey(const QString &newKey, const QString &oldKey) { m_entries.CrewFollowKey(newKey, oldKey); }
    void deleteResultsOf(const QString &key) { m_entries.deleteResultsOf(key); }
    void renumberEntries(int fromPosition = 0) { m_entries.renumberEntries(fromPosition); }
    /// The entries of a group split as one change: see EntryRules::changeGroups().
    bool changeGroups(const std::vector<EntryGroupChange> &changes) { return m_entries.changeGroups(changes); }

    // --- results ---
    void writeThrough(const ResultBuffer &buffer, const QString &entryKey, int race) { m_results.writeThrough(buffer, entryKey, race); }
    ResultBuffer resultOf(const TableView &view, int race, bool withStartTime) const { return m_results.resultOf(view, race, withStartTime); }
    const QString &rankAtEditStart() const { return m_results.rankAtEditStart(); }

    // --- race protocol ---
    QSet<QString> protocolKeys() { return m_protocol.protocolKeys(); }

private:
    void install();
    void uninstall();

    RulesContext m_ctx;
    ClassRules m_classes{m_ctx};
    EntryRules m_entries{m_ctx};
    ResultRules m_results{m_ctx};
    ProtocolRules m_protocol{m_ctx};
    RegattaRules m_regatta{m_ctx};
};

} // namespace kelvane
