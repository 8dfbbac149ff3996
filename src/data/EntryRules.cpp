/*
 * Enforces the rules of the entries view `Segler`: it hooks the view's record events, builds each
 * entry's key from sail number, nationality and primary class, and makes the result (`Ergeb`) and
 * crew rows follow a changed or deleted key. beforeEdit() captures what the entry held when its
 * edit began; beforePost(), acceptSailNumber() and afterPost() compare against that, and
 * forgetEntry() clears it once the post or cancel is over. The bulk paths, changeGroups() and
 * renumberEntries(), read the file through TableScan and write through row writers rather than
 * walking the view. changeGroups() also notes key moves in m_batch, which finishKeyBatch() then
 * applies to results and crew in one pass over each table.
 */
#include "data/EntryRules.h"

#include "common/Numbers.h"
#include "common/UserInterface.h"
#include "data/FileGroup.h"
#include "data/Filter.h"
#include "data/Keys.h"
#include "data/RulesContext.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "data/TableFile.h"

#include <QSet>

#include <map>
#include <set>

#include <algorithm>

namespace kelvane {

using rules::classNumberOf;
using rules::foldedKey;
using rules::openScan;
using rules::sameKey;
using rules::ScanGuard;
using rules::SSNr;

EntryRules::EntryRules(RulesContext &context) : m_ctx(context), m_dm(context.dm), m_ui(context.ui)
{
    // Key filters on the result scan ignore letter case, so `SSNr = key` matches a stored key
    // whatever its case, in the same way that keyFieldsChanged() compares nationality and sail
    // number.
    m_resultScan.setCaseInsensitiveFilter(true);
}

void EntryRules::install()
{
    // Assigning the slots replaces any handler that was there before, so install() is meant to run
    // once for the `Segler` view.
    auto &s = m_dm.Segler.events;
    s.onNewRecord = m_ctx.whenActive([this](TableView &v) { newRecord(v); });
    s.beforeInsert = m_ctx.whenActive([this](TableView &v) { beforeInsert(v); });
    s.afterInsert = m_ctx.whenActive([this](TableView &v) { afterInsert(v); });
    s.beforeEdit = m_ctx.whenActive([this](TableView &v) { beforeEdit(v); });
    s.beforePost = m_ctx.whenActive([this](TableView &v) { beforePost(v); });
    s.afterPost = m_ctx.whenActive([this](TableView &v) { afterPost(v); });
    s.beforeDelete = m_ctx.whenActive([this](TableView &v) { beforeDelete(v); });
    s.afterDelete = m_ctx.whenActive([this](TableView &v) { afterDelete(v); });
    s.afterCancel = m_ctx.whenActive([this](TableView &) {
        // A cancel raised while the renumbering flag is set, for instance by renumberEntries()
        // refreshing the view, leaves the edit-start state in place.
        if (!m_dm.ruleFlags.renumbering)
            forgetEntry();
    });
    s.afterClose = m_ctx.whenActive([this](TableView &) {
        if (m_ctx.entryForm)
            m_ctx.entryForm->entriesClosed();
    });
}

void EntryRules::forgetEntry()
{
    m_entryNat.clear();
    m_entrySailNr.clear();
    m_entryKey.clear();
    m_entryClass = 0;
    m_entryClasses = {};
    m_entryKeyFieldsChanged = false;
}

void EntryRules::newRecord(TableView &v)
{
    TableView &reg = m_dm.Regatta;
    // When the regatta's `Land` flag is set, a new entry starts with the nationality last used;
    // afterPost() keeps `LastLK` current.
    if (reg.isOpen() && !reg.isEmpty() && reg.logical(QStringLiteral("Land")))
        v.setText(QStringLiteral("Nat"), reg.text(QStringLiteral("LastLK")));
    // The three check-in flags start as false rather than empty.
    for (const char *f : {"CheckIn", "SegelAnw", "MeldeKarte"})
        v.setLogical(QLatin1String(f), false);
}

void EntryRules::beforeInsert(TableView &v)
{
    // An insert has no edit-start state. m_entryKey is empty and m_entryClass is 0, so
    // keyFieldsChanged() counts any non-empty Nat or SNr as changed, and the rekey branch of
    // acceptSailNumber() is skipped.
    forgetEntry();
    // afterInsert() notifies the form only when the grid was empty before this insert, that is,
    // for its first entry.
    m_gridWasEmpty = v.isEmpty();
    if (m_ctx.entryForm)
        m_ctx.entryForm->entryInserting();
}

void EntryRules::afterInsert(TableView &)
{
    if (m_gridWasEmpty && m_ctx.entryForm)
        m_ctx.entryForm->entriesCountChanged();
}

void EntryRules::beforeEdit(TableView &v)
{
    // Edits begun while renumbering leave the remembered state of the user's edit alone.
    if (m_dm.ruleFlags.renumbering)
        return;
    m_entryNat = v.text(QStringLiteral("Nat"));
    m_entrySailNr = v.text(QStringLiteral("SNr"));
    m_entryKey = v.text(SSNr);
    // acceptSailNumber() compares this against the class at post time to detect a class change.
    m_entryClass = classNumberOf(v.text(QStringLiteral("PKl")));
    m_entryClasses = classesOf(v);
}

std::array<int, 6> EntryRules::classesOf(const TableView &v)
{
    // Slot 0 holds the primary class and slots 1 to 5 hold SK1 to SK5. A field the view lacks
    // counts as 0, so the arrays taken before and after an edit compare slot for slot.
    std::array<int, 6> classes{};
    size_t i = 0;
    for (const char *field : {"PKl", "SK1", "SK2", "SK3", "SK4", "SK5"})
        classes[i++] = v.fieldIndex(QLatin1String(field)) >= 0 ? classNumberOf(v.text(QLatin1String(field))) : 0;
    return classes;
}

bool EntryRules::keyFieldsChanged() const
{
    const TableView &v = m_dm.Segler;
    // Comparison is case-insensitive: changing "ger" to "GER" does not count as a key change.
    return v.text(QStringLiteral("Nat")).toUpper() != m_entryNat.toUpper()
        || v.text(QStringLiteral("SNr")).toUpper() != m_entrySailNr.toUpper();
}

void EntryRules::beforePost(TableView &v)
{
    const RuleFlags &flags = m_dm.ruleFlags;
    // Posts made by an exchange import or by renumbering skip every check below.
    if (flags.exchangeImport || flags.renumbering)
        return;
    // Read now, before the post changes the state; afterPost() uses it to tell a new entry from an
    // edited one.
    m_entryWasNew = v.state() == ViewState::Insert;
    // The checks run in this order, and the first one that fails throws Abort, so the later checks
    // do not run.
    if (m_ctx.entryForm && !m_ctx.entryForm->runFieldChecks())
        throw Abort{};
    // Kept for afterPost(), which decides on renumbering and on marking classes from it.
    m_entryKeyFieldsChanged = keyFieldsChanged();
    if (!acceptSailNumber()) {
        // After a "No" to the rekey question, acceptSailNumber() has already cancelled the edit,
        // so the view is no longer in Edit or Insert and no focus is set.
        if (m_ctx.entryForm && (v.state() == ViewState::Edit || v.state() == ViewState::Insert))
            m_ctx.entryForm->focusSailNumber();
        throw Abort{};
    }
    if (m_ctx.entryForm && !flags.clubBoatChecksOff && !m_ctx.entryForm->runClubAndBoatChecks())
        throw Abort{};
    if (m_ctx.entryForm && !m_ctx.entryForm->runYardstickCorrectionCheck())
        throw Abort{};
}

bool EntryRules::acceptSailNumber()
{
    TableView &v = m_dm.Segler;
    const int selected = m_ctx.entryForm ? m_ctx.entryForm->selectedClass() : 0;
    // An empty `PKl` takes the class selected in the form, but only if that class is within
    // 1..MaxClasses.
    if (selected >= 1 && selected <= MaxClasses && v.text(QStringLiteral("PKl")).trimmed().isEmpty())
        v.setText(QStringLiteral("PKl"), QString::number(selected));
    const int pkl = classNumberOf(v.text(QStringLiteral("PKl")));
    const bool classChanged = pkl != m_entryClass;
    const bool keyFields = keyFieldsChanged();
    const QString sailNr = v.text(QStringLiteral("SNr"));
    // Fast path: a non-empty sail number with unchanged Nat, SNr and class keeps the existing key,
    // and nothing else needs checking.
    if (!sailNr.trimmed().isEmpty() && !keyFields && !classChanged)
        return true;
    if (sailNr.trimmed().isEmpty()) {
        refuseEmptySailNumber();
        return false;
    }

    QString key;
    {
        // The entry scan is opened lazily, on the first lookup freeKey() asks for. Its guard lives
        // until the end of this block, so the scan is never opened when no lookup is needed.
        std::optional<ScanGuard> guard;
        auto taken = [&](const QString &k) {
            if (!guard) {
                guard.emplace(m_entryScan);
                openScan(m_entryScan, v);
            }
            return m_entryScan.locate(SSNr, k);
        };
        // Passing m_entryKey as ownKey means the entry's own current key never counts as taken by
        // another entry.
        const std::optional<QString> free = freeKey(sailNr, v.text(QStringLiteral("Nat")), pkl, m_entryKey, taken);
        if (!free)
            return false;
        key = *free;
    }

    // A new entry gets its crew record created under the new key (empty old key).
    if (v.state() == ViewState::Insert)
        CrewFollowKey(key, QString());
    v.setText(SSNr, key);
    // Dropping the primary class also clears the secondary classes.
    if (classChanged && pkl == 0)
        for (const char *f : {"SK1", "SK2", "SK3", "SK4", "SK5"})
            v.clearField(QLatin1String(f));

    // An existing entry whose key changed takes its results and crew record along. The user is
    // asked only when Nat or SNr changed; a class change alone rekeys without asking.
    if (!sameKey(key, m_entryKey) && !m_entryKey.isEmpty()) {
        if (keyFields) {
            const Answer a = m_ui.message(MsgKind::Confirmation,
                                          QStringLiteral("Sie haben die Segel-Nr. oder das Landeskennzeichen geändert!\rSoll die "
                                                         "geänderte Segel-Nr. Übernommen werden?"),
                                          Buttons::YesNo);
            if (a != Answer::Yes) {
                // "No" cancels the whole edit, and returning false makes beforePost() throw Abort.
                v.cancel();
                return false;
            }
        }
        rekeyResults(key, m_entryKey);
        CrewFollowKey(key, m_entryKey);
    }
    return true;
}

void EntryRules::refuseEmptySailNumber()
{
    m_ui.message(MsgKind::Error,
                 QStringLiteral("Bitte eine Segel-Nummer eingeben! Dies Feld darf nicht leer bleiben!\r\rZum Löschen dieses Seglers in "
                                "der Navigationsleiste (links unten)\rauf \"x\" oder \"-\" klicken."),
                 Buttons::Ok);
}

std::optional<QString> EntryRules::freeKey(const QString &sailNr, const QString &nat, int primaryClass, const QString &ownKey,
                                           const std::function<bool(const QString &)> &taken)
{
    // Starts from the key with counter 0. Inside a class, a taken key is refused at once. Without
    // a class, the counter goes up 1, 2, … and each round passes the previous key and the next
    // counter. Example: if the key and its count 1 are both taken but count 2 is free, count 2 is
    // returned. Once counter has reached 99 and the key is still taken, the key is refused.
    QString key = Keys::makeSSNr(sailNr, nat, primaryClass, 0);
    int counter = 0;
    // A key equal to ownKey ends the loop even if taken() would report it, so an entry that is
    // re-posted keeps its key.
    while (!sameKey(key, ownKey) && taken(key)) {
        if (primaryClass > 0 || counter >= 99) {
            m_ui.message(MsgKind::Error,
                         QStringLiteral("Diese Segel-Nummer ist unter diesem Nationalitäts-Kennzeichen\rin dieser Klasse bereits "
                                        "vorhanden! \rGleiche Segel-Nummern sind nur mit unterschiedlichen\r"
                                        "Nationalitäts-Kennzeichen oder in unterschiedlichen Klassen erlaubt."),
                         Buttons::Ok);
            return std::nullopt;
        }
        key = Keys::withCounter(key, ++counter);
    }
    return key;
}

void EntryRules::afterPost(TableView &v)
{
    if (m_dm.ruleFlags.renumbering)
        return;
    // Copied before forgetEntry() clears them at the end of this handler.
    const bool wasNew = m_entryWasNew;
    const bool keyChanged = m_entryKeyFieldsChanged;
    if (m_ctx.entryForm)
        m_ctx.entryForm->entryPosted(wasNew, keyChanged);
    if (keyChanged) {
        if (!wasNew) {
            // An edited entry whose key changed is renumbered from the start. A new entry is
            // renumbered from the position before its record number, clamped at 0.
            renumberEntries(0);
        } else {
            TableView &reg = m_dm.Regatta;
            if (reg.isOpen() && !reg.isEmpty() && reg.logical(QStringLiteral("Land"))) {
                const QString nat = v.text(QStringLiteral("Nat"));
                // If the regatta row cannot be put into edit, `LastLK` stays as it was.
                if (reg.text(QStringLiteral("LastLK")) != nat && reg.edit()) {
                    reg.setText(QStringLiteral("LastLK"), nat);
                    reg.post();
                }
            }
            renumberEntries(std::max(0, v.recNo() - 1));
        }
    }
    // A boat new to a class changes its scores (it sails the races without a result), and so
    // does one that left a class: both the classes it sails now and those it sailed before.
    if (wasNew || keyChanged) {
        m_ctx.markEntryClassesChanged(v);
    } else if (const std::array<int, 6> now = classesOf(v); now != m_entryClasses) {
        const auto sails = [](const std::array<int, 6> &classes, int n) {
            return std::find(classes.begin(), classes.end(), n) != classes.end();
        };
        for (int n : now)
            if (!sails(m_entryClasses, n))
                m_ctx.markClassChangedSinceScored(n);
        for (int n : m_entryClasses)
            if (!sails(now, n))
                m_ctx.markClassChangedSinceScored(n);
    }
    // Clearing the edit-start state ends the edit cycle, so the next edit or insert starts fresh.
    forgetEntry();
    m_entryWasNew = false;
    m_ctx.markChanged();
}

void EntryRules::beforeDelete(TableView &v)
{
    // Key and position are saved here because the row is gone by the time afterDelete() runs.
    m_deletedKey = v.text(SSNr);
    m_deletedPos = v.recNo();
    // The boat's results go with it.
    m_ctx.markEntryClassesChanged(v);
}

void EntryRules::afterDelete(TableView &v)
{
    // In the form's multi-select mode no renumbering happens per deleted row.
    if (!m_ctx.entryForm || !m_ctx.entryForm->multiSelectMode())
        renumberEntries(std::max(0, m_deletedPos - 1));
    if (v.isEmpty() && m_ctx.entryForm)
        m_ctx.entryForm->entriesCountChanged();
    // Results and the crew record are removed only when the deleted row had a key.
    if (!m_deletedKey.isEmpty()) {
        deleteResultsOf(m_deletedKey);
        CrewFollowKey(QString(), m_deletedKey);
    }
    // Cleared after use, so a later afterDelete() does not act on this key again.
    m_deletedKey.clear();
    m_ctx.markChanged();
}

void EntryRules::rekeyResults(const QString &newKey, const QString &oldKey)
{
    // When the two keys are the same (by sameKey()) there is nothing to move.
    if (!m_dm.Ergeb.isOpen() || sameKey(newKey, oldKey))
        return;
    {
        ScanGuard guard(m_resultScan);
        openScan(m_resultScan, m_dm.Ergeb);
        // Removal and moves share one TransactionScope over the result scan.
        TransactionScope tx{&m_resultScan};
        // Results already under the new key are removed first, so the moved rows are the only ones
        // left under it.
        removeScannedResults(newKey);
        m_resultScan.setIndexAndFilter(QString(), SSNr + QStringLiteral(" = ") + filterLiteral(oldKey), true);
        // The loop always takes the first row of the old-key filter and relies on each posted row
        // leaving that filter. It stops early if a row cannot be put into edit.
        while (!m_resultScan.isEmpty()) {
            m_resultScan.first();
            if (!m_resultScan.edit())
                break;
            m_resultScan.setText(SSNr, newKey);
            // A result's SNr and Nat are derived from the new key, so they stay consistent with
            // it.
            m_resultScan.setText(QStringLiteral("SNr"), Keys::sailNumberOf(newKey));
            m_resultScan.setText(QStringLiteral("Nat"), Keys::nationalityOf(newKey));
            m_resultScan.post();
        }
    }
    // When the flag says the caller refreshes later, the views are not refreshed here.
    if (!m_dm.ruleFlags.resultViewsRefreshedLater)
        refreshResultViews();
}

void EntryRules::deleteResultsOf(const QString &key)
{
    if (!m_dm.Ergeb.isOpen())
        return;
    {
        ScanGuard guard(m_resultScan);
        openScan(m_resultScan, m_dm.Ergeb);
        TransactionScope tx{&m_resultScan};
        removeScannedResults(key);
    }
    refreshResultViews();
}

void EntryRules::removeScannedResults(const QString &key)
{
    m_resultScan.setIndexAndFilter(QString(), SSNr + QStringLiteral(" = ") + filterLiteral(key), true);
    // Removes the first filtered row until none remain.
    while (!m_resultScan.isEmpty()) {
        m_resultScan.first();
        m_resultScan.remove();
    }
}

void EntryRules::refreshResultViews()
{
    // Only views in Browse are refreshed, so an edit in progress in one of them is not thrown
    // away.
    for (TableView *e : {&m_dm.Ergeb, &m_dm.ErgDr})
        if (e->isOpen() && e->state() == ViewState::Browse)
            e->refresh();
}

void EntryRules::CrewFollowKey(const QString &newKey, const QString &oldKey)
{
    TableView &crew = m_dm.Crew;
    if (!crew.isOpen())
        return;
    // The master link is switched off so locate() can reach the crew row of any entry. It is
    // restored to its previous state afterwards, and controls stay disabled in between.
    const bool link = crew.masterLinkActive();
    crew.disableControls();
    crew.setMasterLinkActive(false);
    // A crew record already standing under the new key is removed (unless the keys are the same),
    // so the record inserted or rekeyed below is the only one under it.
    if (!newKey.isEmpty() && crew.locate(SSNr, newKey) && !sameKey(newKey, oldKey))
        crew.remove();
    // New key with empty old key inserts a record, both keys rekey one, and empty new key deletes
    // the record under the old key.
    if (!newKey.isEmpty() && oldKey.isEmpty()) {
        crew.insert();
        crew.setText(SSNr, newKey);
    } else if (!newKey.isEmpty()) {
        if (crew.locate(SSNr, oldKey) && crew.edit())
            crew.setText(SSNr, newKey);
    } else if (!oldKey.isEmpty() && crew.locate(SSNr, oldKey)) {
        crew.remove();
    }
    // Posts the insert or edit that the branch above left open.
    crew.postIfEditing();
    crew.setMasterLinkActive(link);
    crew.enableControls();
}

// --- many keys changed at once ----------------------------------------------------------------

namespace {

/// How the rows of a table keyed by the entry key follow entries whose keys changed one after
/// another: worked out in memory over one scan, then written once per row that changes.
/// Results: every row under an old key moves, every row that stood under the new key goes.
/// Crew: the one record under an old key moves, one record that stood under the new key goes.
enum class Follow { AllRows, OneRecord };

// Reads every row's key once, replays the moves on in-memory lists of rows per key, works out
// where each row ends, then removes and rewrites only the rows that change.
void moveRowsToKeys(const QString &path, const std::vector<std::pair<QString, QString>> &moves, Follow follow)
{
    const bool results = follow == Follow::AllRows;
    // Keys are compared case-folded, as numbers: one per key met.
    QHash<QString, int> idOfText;   // as stored -> key number
    QHash<QString, int> idOfFolded; // case-folded -> key number
    auto keyId = [&](const QString &text) {
        if (const auto hit = idOfText.constFind(text); hit != idOfText.constEnd())
            return *hit;
        // Numbers are handed out in order of first sight; each distinct stored text is cached in
        // idOfText after its first lookup.
        const int id = static_cast<int>(idOfFolded.emplace(foldedKey(text), static_cast<int>(idOfFolded.size())).value());
        idOfText.insert(text, id);
        return id;
    };
    struct Row {
        qint64 id;
        int key;  // key number
        int race; // the rest of the primary key (0 for crews)
    };
    std::vector<Row> rows;
    std::vector<std::vector<size_t>> byKey; // key number -> rows (crews in the crew view's order)
    {
        // Results read `Wfx` in stored order. Crews read only the key, in key order, so the front
        // of each list is the crew view's first record.
        TableScan scan(path, results ? QStringList{SSNr, QStringLiteral("Wfx")} : QStringList{SSNr}, QString(),
                       results ? TableScan::StoredOrder : TableScan::KeyOrder);
        while (scan.next()) {
            const int key = keyId(scan.text(0));
            if (static_cast<size_t>(key) >= byKey.size())
                byKey.resize(static_cast<size_t>(key) + 1);
            byKey[static_cast<size_t>(key)].push_back(rows.size());
            rows.push_back({scan.rowId(), key, results ? scan.integer(1) : 0});
        }
    }
    // The moves are replayed in the given order, and each move hands over the rows that stand
    // under its old key at that point.
    std::vector<int> target(rows.size(), -1); // the move that takes the row to its new key; -1 keeps it
    std::vector<bool> gone(rows.size(), false);
    std::vector<int> targetKey(moves.size(), -1);
    for (size_t m = 0; m < moves.size(); ++m) {
        const auto &[oldKey, newKey] = moves[m];
        // A move to the same key is skipped; its targetKey stays -1 and no row points to it.
        if (sameKey(oldKey, newKey))
            continue;
        const int to = keyId(newKey), from = keyId(oldKey);
        targetKey[m] = to;
        byKey.resize(std::max(byKey.size(), static_cast<size_t>(std::max(to, from)) + 1));
        std::vector<size_t> there = std::move(byKey[static_cast<size_t>(to)]);
        std::vector<size_t> leaving = std::move(byKey[static_cast<size_t>(from)]);
        byKey[static_cast<size_t>(to)].clear();
        byKey[static_cast<size_t>(from)].clear();
        std::vector<size_t> moving;
        if (results) {
            // For results, every row under the new key goes and every row under the old key moves.
            // For crews, only one record on each side is affected. Example: old key holds [a,b]
            // and new key holds [c]; then c goes, a moves and b stays under the old key.
            for (size_t i : there)
                gone[i] = true;
            there.clear();
            moving = std::move(leaving);
        } else {
            if (!there.empty()) {
                gone[there.front()] = true;
                there.erase(there.begin());
            }
            if (!leaving.empty()) {
                moving.push_back(leaving.front());
                leaving.erase(leaving.begin());
            }
            byKey[static_cast<size_t>(from)] = std::move(leaving);
        }
        // A row that moves twice ends on the last move. Example: after A→B then B→C, the rows
        // moved to B sit in B's list and are taken again to C, so their target is the second move.
        for (size_t i : moving)
            target[i] = static_cast<int>(m);
        there.insert(there.end(), moving.begin(), moving.end());
        byKey[static_cast<size_t>(to)] = std::move(there);
    }

    // Packs the key number into the high 32 bits and the race into the low 32 bits, so one number
    // names a row's place in the primary index. Example: key 3 and race 2 give (3<<32)|2.
    auto place = [](int key, int race) { return (static_cast<qint64>(key) << 32) | static_cast<quint32>(race); };
    auto endKey = [&](size_t i) { return target[i] < 0 ? rows[i].key : targetKey[static_cast<size_t>(target[i])]; };
    // A row may move to the place in the primary index another moving row still holds (a boat
    // taking the key another has just left): such rows are parked under a key of their own first.
    std::vector<qint64> left; // sorted
    // Where every row ends: when no two share a key, the writes cannot break the key's
    // uniqueness and need no index to keep it (a file whose indexes are still put off keeps
    // them so). Otherwise the primary index refuses the write as it always did.
    std::vector<qint64> ends;
    left.reserve(rows.size());
    ends.reserve(rows.size());
    // `left` collects the places now held by rows that will move; `ends` collects the final places
    // of all surviving rows.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (gone[i])
            continue;
        if (target[i] >= 0)
            left.push_back(place(rows[i].key, rows[i].race));
        ends.push_back(place(endKey(i), rows[i].race));
    }
    std::sort(left.begin(), left.end());
    std::sort(ends.begin(), ends.end());
    const bool unique = std::adjacent_find(ends.begin(), ends.end()) == ends.end();
    auto isLeft = [&](qint64 p) { return std::binary_search(left.begin(), left.end(), p); };
    std::vector<QVariantList> values(moves.size()); // per move: what its rows get
    // Built once per move on first use; a crew row gets only the key, while a result row also gets
    // the derived SNr and Nat.
    auto valuesOf = [&](int m) -> const QVariantList & {
        QVariantList &v = values[static_cast<size_t>(m)];
        if (v.isEmpty()) {
            const QString &key = moves[static_cast<size_t>(m)].second;
            v = results ? QVariantList{key, Keys::sailNumberOf(key), Keys::nationalityOf(key)} : QVariantList{key};
        }
        return v;
    };
    // A parking key is built from the row id, which no two rows share, so the parked rows cannot
    // clash with each other.
    auto parkedValues = [results](qint64 id) {
        const QString key = QChar(1) + QString::number(id);
        return results ? QVariantList{key, Keys::sailNumberOf(key), Keys::nationalityOf(key)} : QVariantList{key};
    };
    TableRowWriter writer(path, results ? QStringList{SSNr, QStringLiteral("SNr"), QStringLiteral("Nat")} : QStringList{SSNr},
                          unique ? KeyCheck::ByCaller : KeyCheck::ByIndex);
    std::vector<size_t> parked;
    // Removals are written first, which frees their places before any row moves into them.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (gone[i])
            writer.remove(rows[i].id);
        else if (target[i] >= 0 && isLeft(place(endKey(i), rows[i].race)))
            parked.push_back(i);
    }
    // Three rounds, each free of clashes among its rows: the parked rows to their own keys, the
    // rows whose new place nobody holds, the parked rows to their new places.
    std::vector<qint64> ids;
    std::vector<QVariantList> parkedKeys;
    for (size_t i : parked) {
        ids.push_back(rows[i].id);
        parkedKeys.push_back(parkedValues(rows[i].id));
    }
    writer.writeAll(ids, [&](size_t k) -> const QVariantList & { return parkedKeys[k]; });
    std::vector<size_t> direct;
    ids.clear();
    for (size_t i = 0; i < rows.size(); ++i)
        if (!gone[i] && target[i] >= 0 && !isLeft(place(endKey(i), rows[i].race))) {
            direct.push_back(i);
            ids.push_back(rows[i].id);
        }
    writer.writeAll(ids, [&](size_t k) -> const QVariantList & { return valuesOf(target[direct[k]]); });
    ids.clear();
    for (size_t i : parked)
        ids.push_back(rows[i].id);
    // By now every place the parked rows left behind is free, so they can take their final keys.
    writer.writeAll(ids, [&](size_t k) -> const QVariantList & { return valuesOf(target[parked[k]]); });
}

} // namespace

void EntryRules::KeyBatch::entryKeyChanged(const QString &from, const QString &to)
{
    // Keeps the count of entries per case-folded key. Example: if "A" is held once, changing A→B
    // drops "A" from the map and sets B's count to 1.
    if (from == to)
        return;
    if (!from.isEmpty()) {
        const QString f = foldedKey(from);
        if (--entryKeys[f] <= 0)
            entryKeys.remove(f);
    }
    ++entryKeys[foldedKey(to)];
}

void EntryRules::finishKeyBatch()
{
    if (!m_batch)
        return;
    // m_batch is reset before anything is written, so a write that throws leaves no batch behind.
    const std::vector<std::pair<QString, QString>> moves = std::move(m_batch->moves);
    m_batch.reset();
    if (moves.empty())
        return;
    if (m_dm.Ergeb.isOpen()) {
        moveRowsToKeys(m_dm.Ergeb.filePath(), moves, Follow::AllRows);
        if (!m_dm.ruleFlags.resultViewsRefreshedLater)
            refreshResultViews();
    }
    TableView &crew = m_dm.Crew;
    if (crew.isOpen()) {
        moveRowsToKeys(crew.filePath(), moves, Follow::OneRecord);
        if (crew.state() == ViewState::Browse)
            crew.refresh();
    }
}

bool EntryRules::changeGroups(const std::vector<EntryGroupChange> &changes)
{
    TableView &view = m_dm.Segler;
    const QString path = view.filePath();
    // The fields a split sets, in the order of the row writers' masks below.
    enum { Key, Primary, Sk1, Sk2, Sk3, Sk4, Sk5, Letter, FieldCount };
    // The order matches the enum, so bit k of a mask stands for names[k].
    static const std::array<QString, FieldCount> names{SSNr, QStringLiteral("PKl"), QStringLiteral("SK1"), QStringLiteral("SK2"),
                                                       QStringLiteral("SK3"), QStringLiteral("SK4"), QStringLiteral("SK5"),
                                                       QStringLiteral("Gruppe")};
    struct Row {
        qint64 id = 0;
        QString nat, sailNr;
        std::array<QString, FieldCount> fields;
    };
    std::vector<Row> rows;
    QHash<QString, size_t> byKey; // case-folded key -> row
    // DropBatch resets m_batch on every way out, including the early false returns and a thrown
    // EngineError.
    m_batch.emplace(); // the entry keys are counted from the scan below
    KeyBatch &batch = *m_batch;
    // Forgotten on every way out (finishKeyBatch() takes what it needs first).
    struct DropBatch {
        EntryRules &rules;
        ~DropBatch() { rules.dropKeyBatch(); }
    } drop{*this};
    bool keysUnique = true;
    {
        QStringList read{QStringLiteral("Nat"), QStringLiteral("SNr")};
        for (const QString &name : names)
            read << name;
        TableScan scan(path, read, QString(), TableScan::StoredOrder);
        while (scan.next()) {
            Row r{scan.rowId(), scan.text(0), scan.text(1), {}};
            for (int f = 0; f < FieldCount; ++f)
                r.fields[static_cast<size_t>(f)] = scan.text(2 + f);
            const QString folded = foldedKey(r.fields[Key]);
            // keysUnique turns false as soon as any case-folded key is counted a second time, and
            // it stays false.
            keysUnique = ++batch.entryKeys[folded] <= 1 && keysUnique;
            byKey.insert(folded, rows.size());
            rows.push_back(std::move(r));
        }
    }
    // The keys stay unique as the duplicate check below keeps them, unless the file held a key
    // twice before: then the primary index refuses what it always refused.
    const KeyCheck check = keysUnique ? KeyCheck::ByCaller : KeyCheck::ByIndex;
    // Without a unique index in the file the order of the writes does not matter: they are
    // gathered by the fields they set and written in blocks at the end. With one, each is
    // written in turn (a boat takes the key another has just left).
    const bool inAnyOrder = check == KeyCheck::ByCaller && TableFile::acquire(path)->indexesDeferred();
    // One Gathered block per field mask: every row in it sets the same fields.
    struct Gathered {
        QStringList fields;
        std::vector<qint64> ids;
        std::vector<QVariantList> values;
    };
    std::map<unsigned, Gathered> gathered;       // by the set of fields written
    std::map<unsigned, TableRowWriter> writers; // the same, one write after another
    std::set<int> marked;
    bool written = false;
    for (const EntryGroupChange &c : changes) {
        const auto found = byKey.constFind(foldedKey(c.key));
        if (found == byKey.constEnd())
            continue;
        const size_t index = *found;
        Row &r = rows[index];
        auto &f = r.fields;
        // An unset option counts as already the same. sk1Clear forces a write when class 0 is
        // asked for but SK1 still holds a value, even if PKl is already empty.
        const bool letterSame = !c.letter || f[Letter].trimmed() == *c.letter;
        const bool classSame = !c.primaryClass || classNumberOf(f[Primary]) == *c.primaryClass;
        const bool sk1Same = !c.sk1 || f[Sk1].trimmed() == *c.sk1;
        const bool sk1Clear = c.primaryClass && *c.primaryClass == 0 && !f[Sk1].trimmed().isEmpty();
        if (letterSame && classSame && sk1Same && !sk1Clear)
            continue;

        std::array<int, 6> before{};
        // Relies on Primary and Sk1..Sk5 being consecutive in the enum, so Primary + k walks PKl,
        // SK1, …, SK5.
        for (size_t k = 0; k < before.size(); ++k)
            before[k] = classNumberOf(f[Primary + k]);
        unsigned mask = 0;
        // Each set() records the new value in the row and sets its bit in the mask, so only the
        // changed fields are written.
        auto set = [&](int field, const QString &value) {
            f[static_cast<size_t>(field)] = value;
            mask |= 1u << field;
        };
        if (c.letter)
            set(Letter, *c.letter);
        if (c.primaryClass) {
            set(Primary, *c.primaryClass == 0 ? QString() : QString::number(*c.primaryClass));
            if (*c.primaryClass == 0)
                set(Sk1, QString());
        }
        if (c.sk1)
            set(Sk1, *c.sk1);

        // As a post of the entry would: the key follows the class, unique within it.
        if (r.sailNr.trimmed().isEmpty()) {
            refuseEmptySailNumber();
            return false;
        }
        const int primary = classNumberOf(f[Primary]);
        // The key is recomputed only when the primary class changed. taken() reads the in-memory
        // counts, so keys given out earlier in the same split are already counted.
        if (primary != before[0]) {
            const QString oldKey = f[Key];
            const std::optional<QString> key = freeKey(r.sailNr, r.nat, primary, oldKey, [&](const QString &k) {
                return batch.entryKeys.value(foldedKey(k)) > 0;
            });
            if (!key)
                return false;
            if (primary == 0)
                for (int k : {Sk1, Sk2, Sk3, Sk4, Sk5})
                    set(k, QString());
            // A move is noted only for a non-empty old key that differs from the new one;
            // finishKeyBatch() replays these moves in order.
            if (!sameKey(*key, oldKey) && !oldKey.isEmpty())
                batch.moves.emplace_back(oldKey, *key);
            batch.entryKeyChanged(oldKey, *key);
            set(Key, *key);
            // byKey follows the new key, so a later change in the list naming the new key finds
            // this row.
            byKey.remove(foldedKey(oldKey));
            byKey.insert(foldedKey(*key), index);
        }

        QStringList fields;
        QVariantList values;
        for (int k = 0; k < FieldCount; ++k)
            if (mask & (1u << k)) {
                fields << names[static_cast<size_t>(k)];
                values << f[static_cast<size_t>(k)];
            }
        if (inAnyOrder) {
            Gathered &g = gathered[mask];
            g.fields = fields;
            g.ids.push_back(r.id);
            g.values.push_back(std::move(values));
        } else {
            // One writer per mask stays open for the loop. They are cleared before the gathered
            // blocks are written and before finishKeyBatch() runs.
            auto writer = writers.find(mask);
            if (writer == writers.end())
                writer = writers.try_emplace(mask, path, fields, check).first;
            writer->second.write(r.id, values);
        }
        written = true;

        std::array<int, 6> after{};
        for (size_t k = 0; k < after.size(); ++k)
            after[k] = classNumberOf(f[Primary + k]);
        // Marks the classes that appear on only one side of the before and after arrays.
        for (int n : before)
            if (std::find(after.begin(), after.end(), n) == after.end())
                marked.insert(n);
        for (int n : after)
            if (std::find(before.begin(), before.end(), n) == before.end())
                marked.insert(n);
    }
    writers.clear();
    for (const auto &[mask, g] : gathered)
        TableRowWriter(path, g.fields, check).writeAll(g.ids, [&g = g](size_t k) -> const QVariantList & { return g.values[k]; });
    // Moves results and crew for the noted keys. DropBatch then finds m_batch already reset.
    finishKeyBatch();
    // The groups left and joined; the overall class's result stays as it was.
    for (int n : marked)
        m_ctx.markOneClassChanged(n);
    if (written)
        m_ctx.markChanged();
    return true;
}

void EntryRules::renumberEntries(int fromPosition)
{
    TableView &v = m_dm.Segler;
    if (!v.isOpen() || v.isEmpty())
        return;
    v.postIfEditing();
    // The running numbers follow the view's order. They are read and written in bulk: walking
    // and posting every entry of a large regatta would take longer than a key may.
    const std::vector<qint64> order = v.rowIdsInOrder();
    // A position past the end is clamped to the last row.
    const int from = std::clamp(fromPosition, 0, static_cast<int>(order.size()) - 1);
    QHash<qint64, QPair<QString, int>> stored;
    {
        TableScan scan(v.filePath(), {SSNr, QStringLiteral("LNr")}, QString(), TableScan::StoredOrder);
        while (scan.next())
            stored.insert(scan.rowId(), {scan.text(0), scan.integer(1)});
    }
    int n = 1;
    // Continues from the stored `LNr` of the row at `from`. If that value is not positive, the
    // count falls back to from + 1; for example, from 4 with LNr 0 gives n = 5.
    if (from > 0) {
        n = stored.value(order[static_cast<size_t>(from)]).second;
        if (n <= 0)
            n = from + 1;
    }
    bool written = false;
    {
        // Running numbers are written afresh at every class switch; losing them in a power cut
        // costs nothing, so their commit syncs less (nothing while the files hold no work).
        const LighterSync lighter(v.filePath(), m_ctx.group.workingFilesHoldWork());
        TransactionScope tx{&v};
        TableUpdate update(v.filePath(), {QStringLiteral("LNr")});
        for (size_t i = static_cast<size_t>(from); i < order.size(); ++i, ++n) {
            const auto row = stored.value(order[i]);
            // Only rows whose `LNr` differs from its running number are written.
            if (row.second != n && update.applyToRow(order[i], {row.first}, {n}))
                written = true;
        }
        tx.commit();
    }
    // If nothing was written, the view stays as it is and is not refreshed.
    if (!written)
        return;
    const QString keep = v.text(SSNr);
    const int keepPos = v.recNo();
    const bool wasRenumbering = m_dm.ruleFlags.renumbering;
    // The flag makes the entry hooks skip their work during the refresh. It is restored to its
    // previous value rather than cleared, so a nested call keeps it set.
    m_dm.ruleFlags.renumbering = true;
    {
        const QuietView quiet(v);
        v.refresh();
        // The view is repositioned on the same entry by its key, or by its old position when there
        // is no key or the key is not found.
        if (keep.isEmpty() || !v.findKey({keep}))
            v.moveTo(keepPos);
    }
    m_dm.ruleFlags.renumbering = wasRenumbering;
}

} // namespace kelvane
