/*
 * Attaches the record rules to the data module's views: classes, entries, result lines, result
 * records, race protocols and the regatta record. Every callback checks active() when it runs.
 * Some state is held between a view's before- and after-events: class numbers, an entry's key
 * fields and key, a deleted entry's key and position, and a protocol's previous key. Forms are
 * optional. Without one, the rules read the record itself. The class cache is kept in step with
 * posted classes and their changed-since-scored marks. Lookups run on private scan cursors that
 * are closed when each operation ends.
 */
#include "data/RecordRules.h"

#include "common/DecimalText.h"
#include "data/TableBulk.h"

#include "common/Numbers.h"
#include "common/TimeText.h"
#include "common/UserInterface.h"
#include "common/ValueChecks.h"
#include "data/FileGroup.h"
#include "data/Filter.h"
#include "data/Keys.h"
#include "data/ProtocolSpeed.h"
#include "data/RulesEdition.h"
#include "data/TDataModule2.h"

#include <algorithm>

namespace kelvane {

namespace {

// Field names of the class number and of the entry key, used on several views.
const QString KlNr = QStringLiteral("KlNr");
const QString SSNr = QStringLiteral("SSNr");

// Entry and protocol keys are compared without case, so "ger 12" matches "GER 12".
bool sameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Spaces are removed before parsing. A text that does not parse, including an empty one, gives 0,
// which the callers read as no class.
int classNumberOf(const QString &text)
{
    return parseClassNumber(QString(text).remove(u' ')).value_or(0);
}

/// Restores a view's order and filter when it goes out of scope.
class KeepOrderAndFilter {
public:
    // Takes a snapshot of the view's index name, index field names, filter text and filtered flag.
    explicit KeepOrderAndFilter(TableView &v)
        : m_v(v), m_index(v.indexName()), m_fields(v.indexFieldNames()), m_filter(v.filter()), m_filtered(v.filtered())
    {
    }
    // When the view was ordered by field names, the index name is cleared together with the filter
    // first, and the field names are set again afterwards. Otherwise the named index returns with
    // the filter.
    ~KeepOrderAndFilter()
    {
        if (!m_fields.isEmpty()) {
            m_v.setIndexAndFilter(QString(), m_filter, m_filtered);
            m_v.setIndexFieldNames(m_fields);
        } else {
            m_v.setIndexAndFilter(m_index, m_filter, m_filtered);
        }
    }
    KeepOrderAndFilter(const KeepOrderAndFilter &) = delete;
    KeepOrderAndFilter &operator=(const KeepOrderAndFilter &) = delete;

private:
    TableView &m_v;
    QString m_index, m_fields, m_filter;
    bool m_filtered;
};

/// Closes a private cursor when the operation is over, so that no connection stays on a
/// working file the group may copy or delete.
class ScanGuard {
public:
    // The destructor also runs when an Abort or engine error leaves the scope, so the cursor is
    // closed on every exit.
    explicit ScanGuard(TableView &v) : m_v(v) {}
    ~ScanGuard() { m_v.close(); }
    ScanGuard(const ScanGuard &) = delete;
    ScanGuard &operator=(const ScanGuard &) = delete;

private:
    TableView &m_v;
};

} // namespace

// An empty buffer makes writeThrough delete a result record it finds, and insert none where there
// is none.
bool ResultBuffer::isEmpty() const
{
    // The ZFP count and the group class alone are no result.
    return rank.trimmed().isEmpty() && TimeText::isEmptyTime(startTime) && TimeText::isEmptyTime(finishTime)
        && TimeText::isEmptyTime(sailedTime) && redress.trimmed().isEmpty() && code.trimmed().isEmpty();
}

// The result scan filters on keys without case, matching sameKey. The rules are live as soon as
// the object exists.
RecordRules::RecordRules(TDataModule2 &dm, FileGroup &group, UserInterface &ui) : m_dm(dm), m_group(group), m_ui(ui)
{
    m_resultScan.setCaseInsensitiveFilter(true);
    install();
}

// Resets the events of every view in regattaViews(), so no callback keeps a reference to this
// object after it is gone.
RecordRules::~RecordRules()
{
    uninstall();
}

// Each installed callback asks this at call time, so switching the rules off silences them without
// uninstalling.
bool RecordRules::active() const
{
    return m_dm.rulesActive();
}

void RecordRules::markChanged()
{
    m_group.MarkChanged();
}

// Acts only when no scoring run is under way, the class exists, it was scored and it is not yet
// marked. A class that was never scored has nothing to put out of date.
void RecordRules::markClassChangedSinceScored(int classNr)
{
    if (m_dm.ruleFlags.scoringRunning || !m_dm.classCache.exists(classNr) || !m_dm.classCache[classNr].scored
        || m_dm.classCache[classNr].changedSinceScored)
        return;
    m_dm.classCache[classNr].changedSinceScored = true;
    // The cache mark is set even when the class view is closed, so the mark holds for the session.
    if (!m_dm.Klassen.isOpen())
        return;
    try {
        // The "N" goes to the class file by class-number key through a TableUpdate, not through
        // the Klassen view's edit and post.
        TableUpdate(m_dm.Klassen.filePath(), {QStringLiteral("Gewert_Ok")}).apply({classNr}, {QStringLiteral("N")});
    } catch (const EngineError &) {
        // The cache knows it for this session; the class record learns it with the next run.
    }
}

// Covers the primary class and the five secondary class fields. A field the view lacks is skipped,
// and an empty field is passed on as class 0.
void RecordRules::markEntryClassesChanged(const TableView &entry)
{
    for (const char *field : {"PKl", "SK1", "SK2", "SK3", "SK4", "SK5"})
        if (entry.fieldIndex(QLatin1String(field)) >= 0)
            markClassChangedSinceScored(classNumberOf(entry.text(QLatin1String(field))));
}

// Closes first, so one scan object can be reused for another file. Then it opens on the same file
// without index or filter, independent of the user's view, its position and its filter.
void RecordRules::openScan(TableView &scan, const TableView &like)
{
    scan.close();
    scan.setFilePath(like.filePath());
    scan.setIndexAndFilter(QString(), QString(), false);
    scan.open();
}

// --- installation -----------------------------------------------------------------------------

void RecordRules::install()
{
    TDataModule2 &d = m_dm;
    // Wraps a member rule in a callback that does nothing while the rules are inactive.
    auto guarded = [this](void (RecordRules::*rule)(TableView &)) {
        return [this, rule](TableView &v) {
            if (active())
                (this->*rule)(v);
        };
    };
    // Protocol posts made by a scoring run do not mark the group changed. markAlways marks it in
    // every case.
    auto markChangedUnlessScoring = [this](TableView &) {
        if (active() && !m_dm.ruleFlags.scoringRunning)
            markChanged();
    };
    auto markAlways = [this](TableView &) {
        if (active())
            markChanged();
    };

    auto &k = d.Klassen.events;
    k.beforeInsert = guarded(&RecordRules::classBeforeInsert);
    k.beforeEdit = guarded(&RecordRules::classBeforeEdit);
    k.beforePost = guarded(&RecordRules::classBeforePost);
    k.afterPost = guarded(&RecordRules::classAfterPost);
    k.beforeDelete = guarded(&RecordRules::classBeforeDelete);
    k.afterDelete = guarded(&RecordRules::classAfterDelete);
    // Cancelling an edit reloads the cache from the file, because validateClassNumber may already
    // have moved the cache's exists flags to a number that was never posted. 16 marks no number,
    // being past the valid 1 to 15.
    k.afterCancel = [this](TableView &) {
        if (!active())
            return;
        m_oldClassNr = m_currentClassNr = 16;
        reloadClassCache();
    };
    k.afterClose = [this](TableView &) {
        if (active() && m_classForm)
            m_classForm->classesClosed();
    };
    // Posts and deletes on the Klass view only mark the group changed.
    d.Klass.events.afterPost = markAlways;
    d.Klass.events.afterDelete = markAlways;

    auto &s = d.Segler.events;
    s.onNewRecord = guarded(&RecordRules::entryNewRecord);
    s.beforeInsert = guarded(&RecordRules::entryBeforeInsert);
    s.afterInsert = guarded(&RecordRules::entryAfterInsert);
    s.beforeEdit = guarded(&RecordRules::entryBeforeEdit);
    s.beforePost = guarded(&RecordRules::entryBeforePost);
    s.afterPost = guarded(&RecordRules::entryAfterPost);
    s.beforeDelete = guarded(&RecordRules::entryBeforeDelete);
    s.afterDelete = guarded(&RecordRules::entryAfterDelete);
    // A cancel raised while renumbering leaves the remembered entry in place, because the entry is
    // still being edited.
    s.afterCancel = [this](TableView &) {
        if (active() && !m_dm.ruleFlags.renumbering)
            forgetEntry();
    };
    s.afterClose = [this](TableView &) {
        if (active() && m_entryForm)
            m_entryForm->entriesClosed();
    };

    auto &r = d.Seg.events;
    r.beforeInsert = [this](TableView &) {
        // Entries are made on the entries tab only.
        if (active())
            throw Abort{};
    };
    r.beforeEdit = [this](TableView &v) {
        if (active())
            m_segRank = v.text(QStringLiteral("GesegRg"));
    };
    r.beforePost = [this](TableView &) {
        if (active() && m_resultForm && !m_resultForm->runFieldChecks())
            throw Abort{};
    };
    // Result lines from the Seg view mark the group changed only outside scoring runs. They carry
    // an individual start time only for classes with individual starts.
    r.afterPost = [this](TableView &v) {
        if (active())
            resultsAfterPost(v, m_dm.ruleFlags.writeThroughSeg, false, true);
    };
    r.afterDelete = markAlways;
    // The results page is refreshed on scrolling only while result entry is active and its display
    // is enabled.
    r.afterScroll = [this](TableView &) {
        if (active() && m_dm.ruleFlags.resultsEntryActive && m_resultForm && !m_resultForm->displayDisabled())
            m_resultForm->refreshResultFields();
    };
    r.afterClose = [this](TableView &) {
        if (active() && m_resultForm)
            m_resultForm->resultsClosed();
    };
    // SegZE and SegDr lines always carry their start time. During result entry they mark the group
    // changed even while scoring runs.
    d.SegZE.events.afterPost = [this](TableView &v) {
        if (active())
            resultsAfterPost(v, m_dm.ruleFlags.writeThroughSegZE, true, false);
    };
    d.SegDr.events.afterPost = [this](TableView &v) {
        if (active())
            resultsAfterPost(v, m_dm.ruleFlags.writeThroughSegDr, true, false);
    };
    for (TableView *v : {&d.SeGr, &d.SeMei, &d.SeSta, &d.Crew})
        v->events.afterPost = markAlways;

    // The class whose score goes out of date is taken from the result's entry key.
    d.Ergeb.events.afterPost = [this](TableView &v) {
        if (!active() || m_dm.ruleFlags.scoringRunning)
            return;
        markChanged();
        markClassChangedSinceScored(Keys::classNrOf(v.text(SSNr)));
    };
    d.Ergeb.events.afterClose = [this](TableView &) {
        if (active() && m_resultForm)
            m_resultForm->resultsClosed();
    };

    auto &w = d.Wf.events;
    // A new protocol owns no key yet, so protocolBeforePost must not take any existing key for its
    // own.
    w.beforeInsert = [this](TableView &) {
        if (active())
            m_oldProtocolKey.clear();
    };
    // The key before an edit or delete lets protocolBeforePost recognise the record's own key in
    // the duplicate check.
    auto rememberProtocolKey = [this](TableView &v) {
        if (active() && v.isOpen() && !v.isEmpty())
            m_oldProtocolKey = v.text(QStringLiteral("KlWf"));
    };
    w.beforeEdit = rememberProtocolKey;
    w.beforeDelete = rememberProtocolKey;
    w.afterDelete = markAlways;
    w.beforePost = guarded(&RecordRules::protocolBeforePost);
    w.afterPost = markChangedUnlessScoring;
    w.beforeScroll = [this](TableView &) {
        if (active() && m_protocolForm && !m_protocolForm->classFieldHasFocus())
            m_protocolForm->focusField(QStringLiteral("StartDatum"));
    };
    w.afterScroll = guarded(&RecordRules::protocolAfterScroll);
    w.onFieldChange = [this](TableView &v, const QString &field) {
        if (active())
            protocolFieldChange(v, field);
    };
    w.afterClose = [this](TableView &) {
        if (active() && m_protocolForm)
            m_protocolForm->protocolClosed();
    };

    // Another racing-rules edition changes the points of every scored class.
    d.Regatta.events.onFieldChange = [this](TableView &v, const QString &field) {
        // Only a parsed edition that differs from the current one raises the flag. Classes are
        // marked only once the regatta record is posted.
        if (active() && field == QLatin1String("Regelwerk")
            && rulesEditionFromStored(v.text(field)) != rulesEditionOf(v))
            m_rulesEditionChanged = true;
    };
    d.Regatta.events.afterPost = [this](TableView &) {
        if (!active())
            return;
        if (m_rulesEditionChanged) {
            m_rulesEditionChanged = false;
            // Every class number is offered. markClassChangedSinceScored skips classes that do not
            // exist or were never scored.
            for (int n = 1; n <= MaxClasses; ++n)
                markClassChangedSinceScored(n);
        }
        // The options flag is consumed by one post.
        if (m_dm.ruleFlags.optionsPosted) {
            markChanged();
            m_dm.ruleFlags.optionsPosted = false;
        }
    };
}

void RecordRules::uninstall()
{
    for (TableView *v : m_dm.regattaViews())
        v->events = TableView::Events{};
}

void RecordRules::reloadClassCache()
{
    // Without a qualifying-class callback, 0 is passed. The summary goes to m_cacheLoaded only
    // when that callback is set.
    const ClassCacheSummary summary = loadClassCache(m_dm, &m_group, m_qualifyingClass ? m_qualifyingClass() : 0);
    if (m_cacheLoaded)
        m_cacheLoaded(summary);
}

// --- classes ----------------------------------------------------------------------------------

void RecordRules::classBeforeInsert(TableView &)
{
    // With 16 as the current number, any number typed into a new class counts as a change and is
    // checked for being free. No cache slot is freed, since 16 lies outside 1 to MaxClasses.
    m_oldClassNr = m_currentClassNr = 16;
    if (m_classForm) {
        m_classForm->focusClassNumber();
        m_classForm->setClassNumberModified(false);
    }
}

void RecordRules::classBeforeEdit(TableView &v)
{
    // A record without a class number is treated like a new one (16).
    m_oldClassNr = v.isNull(KlNr) ? 16 : v.integer(KlNr);
    m_currentClassNr = m_oldClassNr;
    if (m_classForm)
        m_classForm->setClassNumberModified(false);
}

// Checks a typed class number against the cache. When the number differs from the current one, the
// new number must be free and the old class must have no entries. The cache then takes the new
// number and frees the old one, and m_currentClassNr follows. A second check within the same edit
// therefore sees the move: retyping the number to 5 and back finds 5 free again.
bool RecordRules::validateClassNumber(const QString &text)
{
    TableView &v = m_dm.Klassen;
    const auto parsed = parseClassNumber(text);
    if (!parsed) {
        m_ui.message(MsgKind::Error, QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 bis 15"),
                     Buttons::Ok);
        return false;
    }
    const int n = *parsed;
    if (n != m_currentClassNr) {
        if (m_dm.classCache.exists(n)) {
            m_ui.message(MsgKind::Error, QStringLiteral("Klassen-Nr %1 ist schon vorhanden!").arg(n), Buttons::Ok);
            return false;
        }
        // Renumbering a class that still has entries would leave those entries pointing at a class
        // number that no longer exists.
        if (m_currentClassNr >= 1 && m_currentClassNr <= MaxClasses && m_dm.ClassHasEntries(m_currentClassNr)) {
            m_ui.message(MsgKind::Error,
                         QStringLiteral("Der bisherigen Klassenummer sind noch Segler zugeordnet!\rBitte ordnen Sie die Segler anderen "
                                        "Klassen zu, oder löschen Sie die Segler!\rDanach können Sie die Nummer der leeren Klasse ändern!"),
                         Buttons::Ok);
            return false;
        }
        m_dm.classCache[n].exists = true;
        if (m_currentClassNr >= 1 && m_currentClassNr <= MaxClasses)
            m_dm.classCache[m_currentClassNr].exists = false;
        m_currentClassNr = n;
    }
    // The number is written into the record only while it is being edited or inserted, so a check
    // from a browsing view changes nothing in it.
    if (v.state() == ViewState::Edit || v.state() == ViewState::Insert) {
        if (v.isNull(KlNr) || v.integer(KlNr) != n)
            v.setInteger(KlNr, n);
        // Fifteen times "00:00:00" is 120 characters, and Gewert_Wf holds 15. A shorter field
        // means the record never received the defaults, and all of them are written.
        if (v.text(QStringLiteral("StartZeit")).size() < 120 || v.text(QStringLiteral("Gewert_Wf")).size() < 15)
            writeClassDefaults(v);
    }
    return true;
}

void RecordRules::writeClassDefaults(TableView &v)
{
    v.setText(QStringLiteral("Wert_Art"), QStringLiteral("K"));
    v.setText(QStringLiteral("W_Art"), QStringLiteral("Klassen-Wertung"));
    v.setText(QStringLiteral("Erg_Art"), QStringLiteral("R"));
    v.setText(QStringLiteral("E_Art"), QStringLiteral("Rangplatz"));
    v.setText(QStringLiteral("Pkt_System"), QStringLiteral("LPS"));
    v.setLogical(QStringLiteral("RL_Wert"), false);
    v.setText(QStringLiteral("Msch_St"), QStringLiteral("2"));
    v.setLogical(QStringLiteral("Jahrgang"), false);
    v.setText(QStringLiteral("Kl_Art"), QStringLiteral("P"));
    v.setLogical(QStringLiteral("Gr_Wert"), false);
    v.setLogical(QStringLiteral("MO-F"), false);
    v.setInteger(QStringLiteral("Anz_Segler"), 0);
    // These lengths are the ones validateClassNumber tests for: 15 × 8 = 120 for StartZeit and 15
    // for Gewert_Wf.
    v.setText(QStringLiteral("ZtVersatz"), QString(24, u'0'));
    v.setText(QStringLiteral("Gewert_Wf"), QString(15, u'0'));
    v.setText(QStringLiteral("StartZeit"), QStringLiteral("00:00:00").repeated(15));
    v.setInteger(QStringLiteral("Anz_Strei"), 0);
    v.setLogical(QStringLiteral("PrimWert"), true);
    v.setInteger(QStringLiteral("Erg_Status"), 0);
    v.setInteger(QStringLiteral("DrProtokoll"), 1);
    v.setInteger(QStringLiteral("WeDetails"), 0);
}

void RecordRules::classBeforePost(TableView &v)
{
    // With a form, the typed text and its modified mark decide. Without one, the record counts as
    // modified when it is new, has no number or differs from the current number.
    const QString text = m_classForm ? m_classForm->classNumberText()
                                     : (v.isNull(KlNr) ? QString() : QString::number(v.integer(KlNr)));
    const bool modified = m_classForm ? m_classForm->classNumberModified()
                                      : (v.state() == ViewState::Insert || v.isNull(KlNr) || v.integer(KlNr) != m_currentClassNr);
    // An empty number text is always checked, and a text that does not parse refuses the post.
    if (text.isEmpty() || modified) {
        if (!validateClassNumber(text)) {
            if (m_classForm)
                m_classForm->focusClassNumber();
            throw Abort{};
        }
        if (m_classForm)
            m_classForm->setClassNumberModified(false);
    }
    // Read after the check, because validateClassNumber may have written the number into the
    // record.
    const int n = v.integer(KlNr);
    // Setting the flags again after validateClassNumber is harmless. The edit case also covers a
    // record whose number differs from the one it had before the edit.
    if (v.state() == ViewState::Edit && n != m_oldClassNr) {
        m_dm.classCache[n].exists = true;
        if (m_oldClassNr >= 1 && m_oldClassNr <= MaxClasses)
            m_dm.classCache[m_oldClassNr].exists = false;
    } else if (v.state() == ViewState::Insert) {
        // A new class also starts with zeroed time offsets and start times, even if
        // writeClassDefaults already wrote them.
        m_dm.classCache[n].exists = true;
        v.setText(QStringLiteral("ZtVersatz"), QString(24, u'0'));
        v.setText(QStringLiteral("StartZeit"), QStringLiteral("00:00:00").repeated(15));
    }
    // The comparison below applies only to edits of a valid class number outside scoring runs.
    if (m_dm.ruleFlags.scoringRunning || v.state() != ViewState::Edit || n < 1 || n > MaxClasses)
        return;
    // A changed way of scoring puts the last run out of date; the record keeps what the cache
    // knows, whatever the view read before.
    ClassCacheEntry posted;
    fillClassCacheEntry(v, posted);
    const ClassCacheEntry &was = m_dm.classCache[n];
    // A renumbered class (n differs from m_oldClassNr) is not compared.
    if (n == m_oldClassNr && was.scored
        && (posted.scoringKind != was.scoringKind || posted.resultKind != was.resultKind || posted.pointsSystem != was.pointsSystem
            || posted.discards != was.discards || posted.rankingList != was.rankingList
            || posted.rankingFactor != was.rankingFactor || posted.groupScoring != was.groupScoring
            || posted.finalSeries != was.finalSeries || posted.kangaroo != was.kangaroo))
        m_dm.classCache[n].changedSinceScored = true;
    if (m_dm.classCache[n].changedSinceScored)
        v.setText(QStringLiteral("Gewert_Ok"), QStringLiteral("N"));
}

void RecordRules::classAfterPost(TableView &v)
{
    // Both numbers go back to the no-class marker, so the next insert or edit starts clean.
    m_oldClassNr = m_currentClassNr = 16;
    const int n = v.integer(KlNr);
    // The whole entry follows the record, not only kind and kangaroo flag: the entries tab
    // reads names and crew sizes from the cache before the classes tab is left.
    if (n >= 1 && n <= MaxClasses) {
        fillClassCacheEntry(v, m_dm.classCache[n]);
        // A run's write-back says which classes it left up to date and which it touched.
        if (m_dm.ruleFlags.scoringRunning)
            m_dm.classCache[n].changedSinceScored =
                m_dm.classCache[n].scored && v.text(QStringLiteral("Gewert_Ok")) == QLatin1String("N");
    }
    // Posts made during a scoring run leave the group's changed mark alone.
    if (!m_dm.ruleFlags.scoringRunning)
        markChanged();
}

bool RecordRules::classDeletable(int classNr)
{
    // Numbers outside 1 to MaxClasses, such as the 16 marker, count as deletable.
    if (classNr < 1 || classNr > MaxClasses || !m_dm.ClassHasEntries(classNr))
        return true;
    m_ui.message(MsgKind::Error,
                 QStringLiteral("Der zu löschenden Klasse sind noch Segler zugeordnet!\rBitte ordnen Sie die Segler anderen Klassen "
                                "zu, oder löschen Sie die Segler!\rDanach können Sie die leere Klasse löschen!"),
                 Buttons::Ok);
    return false;
}

void RecordRules::classBeforeDelete(TableView &v)
{
    // In edit state, m_oldClassNr already holds the number from before the edit, which is the one
    // still stored.
    if (v.state() != ViewState::Edit)
        m_oldClassNr = v.integer(KlNr);
    if (!classDeletable(m_oldClassNr))
        throw Abort{};
}

void RecordRules::classAfterDelete(TableView &)
{
    // Frees the deleted number in the cache, so a new class may take it.
    if (m_oldClassNr >= 1 && m_oldClassNr <= MaxClasses)
        m_dm.classCache[m_oldClassNr].exists = false;
    m_oldClassNr = m_currentClassNr = 16;
    markChanged();
}

// --- entries ----------------------------------------------------------------------------------

void RecordRules::forgetEntry()
{
    // Clears what was remembered between an entry's before-edit and its post. With m_entryKey
    // empty, acceptSailNumber sees no previous key, and no results or crew record are moved.
    m_entryNat.clear();
    m_entrySailNr.clear();
    m_entryKey.clear();
    m_entryClass = 0;
    m_entryKeyFieldsChanged = false;
}

void RecordRules::entryNewRecord(TableView &v)
{
    TableView &reg = m_dm.Regatta;
    // When the regatta's Land flag is set, a new entry takes the nationality last stored in
    // LastLK, which entryAfterPost keeps up to date.
    if (reg.isOpen() && !reg.isEmpty() && reg.logical(QStringLiteral("Land")))
        v.setText(QStringLiteral("Nat"), reg.text(QStringLiteral("LastLK")));
    for (const char *f : {"CheckIn", "SegelAnw", "MeldeKarte"})
        v.setLogical(QLatin1String(f), false);
}

void RecordRules::entryBeforeInsert(TableView &v)
{
    forgetEntry();
    // Remembered so entryAfterInsert can tell the form that the entries went from none to some.
    m_gridWasEmpty = v.isEmpty();
    if (m_entryForm)
        m_entryForm->entryInserting();
}

void RecordRules::entryAfterInsert(TableView &)
{
    if (m_gridWasEmpty && m_entryForm)
        m_entryForm->entriesCountChanged();
}

void RecordRules::entryBeforeEdit(TableView &v)
{
    // Renumbering must not overwrite what was remembered for the entry the person is editing.
    if (m_dm.ruleFlags.renumbering)
        return;
    m_entryNat = v.text(QStringLiteral("Nat"));
    m_entrySailNr = v.text(QStringLiteral("SNr"));
    m_entryKey = v.text(SSNr);
    m_entryClass = classNumberOf(v.text(QStringLiteral("PKl")));
}

// On an insert, the remembered values are empty after forgetEntry, so any sail number entered
// counts as a change.
bool RecordRules::keyFieldsChanged() const
{
    const TableView &v = m_dm.Segler;
    return v.text(QStringLiteral("Nat")).toUpper() != m_entryNat.toUpper()
        || v.text(QStringLiteral("SNr")).toUpper() != m_entrySailNr.toUpper();
}

void RecordRules::entryBeforePost(TableView &v)
{
    const RuleFlags &flags = m_dm.ruleFlags;
    // Exchange imports and renumbering posts skip every entry check.
    if (flags.exchangeImport || flags.renumbering)
        return;
    // Stored before the checks, for entryAfterPost, which runs after the view has left the insert
    // state.
    m_entryWasNew = v.state() == ViewState::Insert;
    if (m_entryForm && !m_entryForm->runFieldChecks())
        throw Abort{};
    m_entryKeyFieldsChanged = keyFieldsChanged();
    // The sail-number check runs after the form's field checks and before the club, boat and
    // yardstick lookups. Its refusal puts the focus back into the sail number only while the
    // record is still being edited.
    if (!acceptSailNumber()) {
        if (m_entryForm && (v.state() == ViewState::Edit || v.state() == ViewState::Insert))
            m_entryForm->focusSailNumber();
        throw Abort{};
    }
    if (m_entryForm && !flags.clubBoatChecksOff && !m_entryForm->runClubAndBoatChecks())
        throw Abort{};
    if (m_entryForm && !m_entryForm->runYardstickCorrectionCheck())
        throw Abort{};
}

bool RecordRules::acceptSailNumber()
{
    TableView &v = m_dm.Segler;
    const int selected = m_entryForm ? m_entryForm->selectedClass() : 0;
    // An empty primary class takes the class shown on the page, so an entry typed into a one-class
    // view belongs to that class.
    if (selected >= 1 && selected <= MaxClasses && v.text(QStringLiteral("PKl")).trimmed().isEmpty())
        v.setText(QStringLiteral("PKl"), QString::number(selected));
    const int pkl = classNumberOf(v.text(QStringLiteral("PKl")));
    const bool classChanged = pkl != m_entryClass;
    const bool keyFields = keyFieldsChanged();
    const QString sailNr = v.text(QStringLiteral("SNr"));
    // Nothing needs checking when a sail number is present and neither the key fields nor the
    // class changed.
    if (!sailNr.trimmed().isEmpty() && !keyFields && !classChanged)
        return true;
    if (sailNr.trimmed().isEmpty()) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Bitte eine Segel-Nummer eingeben! Dies Feld darf nicht leer bleiben!\r\rZum Löschen dieses Seglers in "
                                    "der Navigationsleiste (links unten)\rauf \"x\" oder \"-\" klicken."),
                     Buttons::Ok);
        return false;
    }

    // Builds the key from sail number, nationality and class, with counter 0.
    QString key = Keys::makeSSNr(sailNr, v.text(QStringLiteral("Nat")), pkl, 0);
    {
        ScanGuard guard(m_entryScan);
        openScan(m_entryScan, v);
        int counter = 0;
        // The entry's own key is no clash. In a class (pkl above 0), any other holder of the key
        // refuses the post. Without a class, counters 1 to 99 are tried in turn, and the post is
        // refused once counter 99 is also taken.
        while (!sameKey(key, m_entryKey) && m_entryScan.locate(SSNr, key)) {
            if (pkl > 0 || counter >= 99) {
                m_ui.message(MsgKind::Error,
                             QStringLiteral("Diese Segel-Nummer ist unter diesem Nationalitäts-Kennzeichen\rin dieser Klasse bereits "
                                            "vorhanden! \rGleiche Segel-Nummern sind nur mit unterschiedlichen\r"
                                            "Nationalitäts-Kennzeichen oder in unterschiedlichen Klassen erlaubt."),
                             Buttons::Ok);
                return false;
            }
            key = Keys::withCounter(key, ++counter);
        }
    }

    // A new entry gets a crew record under its key (CrewFollowKey with an empty old key inserts
    // one).
    if (v.state() == ViewState::Insert)
        CrewFollowKey(key, QString());
    v.setText(SSNr, key);
    // An entry moved to no class loses its secondary classes.
    if (classChanged && pkl == 0)
        for (const char *f : {"SK1", "SK2", "SK3", "SK4", "SK5"})
            v.clearField(QLatin1String(f));

    // Runs only for an entry that already had a key. A changed sail number or nationality needs
    // confirmation. Answering No cancels the whole edit and refuses the post. A change of class
    // alone moves the results and crew without asking.
    if (!sameKey(key, m_entryKey) && !m_entryKey.isEmpty()) {
        if (keyFields) {
            const Answer a = m_ui.message(MsgKind::Confirmation,
                                          QStringLiteral("Sie haben die Segel-Nr. oder das Landeskennzeichen geändert!\rSoll die "
                                                         "geänderte Segel-Nr. Übernommen werden?"),
                                          Buttons::YesNo);
            if (a != Answer::Yes) {
                v.cancel();
                return false;
            }
        }
        rekeyResults(key, m_entryKey);
        CrewFollowKey(key, m_entryKey);
    }
    return true;
}

void RecordRules::entryAfterPost(TableView &v)
{
    if (m_dm.ruleFlags.renumbering)
        return;
    const bool wasNew = m_entryWasNew;
    const bool keyChanged = m_entryKeyFieldsChanged;
    if (m_entryForm)
        m_entryForm->entryPosted(wasNew, keyChanged);
    if (keyChanged) {
        // An edited entry may now sort anywhere, so renumbering starts at the top. A new entry is
        // renumbered from the position before it.
        if (!wasNew) {
            renumberEntries(0);
        } else {
            TableView &reg = m_dm.Regatta;
            if (reg.isOpen() && !reg.isEmpty() && reg.logical(QStringLiteral("Land"))) {
                const QString nat = v.text(QStringLiteral("Nat"));
                // The new entry's nationality is remembered for the next new entry. It is posted
                // only if the regatta record could be put into edit.
                if (reg.text(QStringLiteral("LastLK")) != nat && reg.edit()) {
                    reg.setText(QStringLiteral("LastLK"), nat);
                    reg.post();
                }
            }
            renumberEntries(std::max(0, v.recNo() - 1));
        }
    }
    // A boat new to a class changes its scores (it sails the races without a result).
    if (wasNew || keyChanged)
        markEntryClassesChanged(v);
    // The remembered state is cleared after every post, so the next edit starts from the record's
    // own values.
    forgetEntry();
    m_entryWasNew = false;
    markChanged();
}

void RecordRules::entryBeforeDelete(TableView &v)
{
    // Kept for entryAfterDelete, where the record is gone and the view shows another one.
    m_deletedKey = v.text(SSNr);
    m_deletedPos = v.recNo();
    // The boat's results go with it.
    markEntryClassesChanged(v);
}

void RecordRules::entryAfterDelete(TableView &v)
{
    // Without a form, renumbering happens after each delete.
    if (!m_entryForm || !m_entryForm->multiSelectMode())
        renumberEntries(std::max(0, m_deletedPos - 1));
    if (v.isEmpty() && m_entryForm)
        m_entryForm->entriesCountChanged();
    // An entry without a key has no results or crew record to remove. CrewFollowKey with an empty
    // new key deletes the old key's crew record.
    if (!m_deletedKey.isEmpty()) {
        deleteResultsOf(m_deletedKey);
        CrewFollowKey(QString(), m_deletedKey);
    }
    m_deletedKey.clear();
    markChanged();
}

void RecordRules::rekeyResults(const QString &newKey, const QString &oldKey)
{
    // Nothing happens when the result view is closed or the keys match without case.
    if (!m_dm.Ergeb.isOpen() || sameKey(newKey, oldKey))
        return;
    {
        ScanGuard guard(m_resultScan);
        openScan(m_resultScan, m_dm.Ergeb);
        TransactionScope tx{&m_resultScan};
        // Results already filed under the new key are removed first, so the moved ones do not sit
        // beside them under the same key.
        m_resultScan.setIndexAndFilter(QString(), SSNr + QStringLiteral(" = ") + filterLiteral(newKey), true);
        while (!m_resultScan.isEmpty()) {
            m_resultScan.first();
            m_resultScan.remove();
        }
        m_resultScan.setIndexAndFilter(QString(), SSNr + QStringLiteral(" = ") + filterLiteral(oldKey), true);
        // Each changed record leaves the filter once posted, so first() reaches the next one. A
        // failed edit ends the loop instead of retrying the same record forever.
        while (!m_resultScan.isEmpty()) {
            m_resultScan.first();
            if (!m_resultScan.edit())
                break;
            m_resultScan.setText(SSNr, newKey);
            // Sail number and nationality in the result are taken from the new key, so they match
            // it.
            m_resultScan.setText(QStringLiteral("SNr"), Keys::sailNumberOf(newKey));
            m_resultScan.setText(QStringLiteral("Nat"), Keys::nationalityOf(newKey));
            m_resultScan.post();
        }
    }
    // With this flag set, refreshing the result views is left to later code.
    if (m_dm.ruleFlags.resultViewsRefreshedLater)
        return;
    // Only views in browse state are refreshed, so a view being edited keeps its pending changes.
    for (TableView *e : {&m_dm.Ergeb, &m_dm.ErgDr})
        if (e->isOpen() && e->state() == ViewState::Browse)
            e->refresh();
}

void RecordRules::deleteResultsOf(const QString &key)
{
    if (!m_dm.Ergeb.isOpen())
        return;
    {
        ScanGuard guard(m_resultScan);
        openScan(m_resultScan, m_dm.Ergeb);
        TransactionScope tx{&m_resultScan};
        // Same filter-and-remove loop as in rekeyResults. The result views are refreshed
        // afterwards in every case.
        m_resultScan.setIndexAndFilter(QString(), SSNr + QStringLiteral(" = ") + filterLiteral(key), true);
        while (!m_resultScan.isEmpty()) {
            m_resultScan.first();
            m_resultScan.remove();
        }
    }
    for (TableView *e : {&m_dm.Ergeb, &m_dm.ErgDr})
        if (e->isOpen() && e->state() == ViewState::Browse)
            e->refresh();
}

void RecordRules::CrewFollowKey(const QString &newKey, const QString &oldKey)
{
    TableView &crew = m_dm.Crew;
    if (!crew.isOpen())
        return;
    // The master link is switched off so the locates are not bound to the current entry. The link
    // is restored afterwards, and controls stay disabled while the cursor jumps.
    const bool link = crew.masterLinkActive();
    crew.disableControls();
    crew.setMasterLinkActive(false);
    // A crew record already filed under the new key is removed, unless it is the record being
    // renamed. Renaming or inserting would otherwise leave two records under one key.
    if (!newKey.isEmpty() && crew.locate(SSNr, newKey) && !sameKey(newKey, oldKey))
        crew.remove();
    // New key only: insert. Both keys: rename the old record. Old key only: delete. For example,
    // CrewFollowKey(QString(), "GER 12") removes the crew record of "GER 12".
    if (!newKey.isEmpty() && oldKey.isEmpty()) {
        crew.insert();
        crew.setText(SSNr, newKey);
    } else if (!newKey.isEmpty()) {
        if (crew.locate(SSNr, oldKey) && crew.edit())
            crew.setText(SSNr, newKey);
    } else if (!oldKey.isEmpty() && crew.locate(SSNr, oldKey)) {
        crew.remove();
    }
    crew.postIfEditing();
    crew.setMasterLinkActive(link);
    crew.enableControls();
}

void RecordRules::renumberEntries(int fromPosition)
{
    TableView &v = m_dm.Segler;
    // The clamp below needs at least one row.
    if (!v.isOpen() || v.isEmpty())
        return;
    v.postIfEditing();
    // The running numbers follow the view's order. They are read and written in bulk: walking
    // and posting every entry of a large regatta would take longer than a key may.
    const std::vector<qint64> order = v.rowIdsInOrder();
    // For example, 10 rows and fromPosition 12 give from = 9.
    const int from = std::clamp(fromPosition, 0, static_cast<int>(order.size()) - 1);
    QHash<qint64, QPair<QString, int>> stored;
    {
        TableScan scan(v.filePath(), {SSNr, QStringLiteral("LNr")}, QString(), TableScan::StoredOrder);
        while (scan.next())
            stored.insert(scan.rowId(), {scan.text(0), scan.integer(1)});
    }
    int n = 1;
    // Numbering continues from the number stored on the starting row. A row without a positive
    // number starts at its position plus one.
    if (from > 0) {
        n = stored.value(order[static_cast<size_t>(from)]).second;
        if (n <= 0)
            n = from + 1;
    }
    bool written = false;
    {
        TransactionScope tx{&v};
        TableUpdate update(v.filePath(), {QStringLiteral("LNr")});
        for (size_t i = static_cast<size_t>(from); i < order.size(); ++i, ++n) {
            const auto row = stored.value(order[i]);
            // Only rows whose stored number differs are written, so a run that changes nothing
            // writes no row.
            if (row.second != n && update.applyToRow(order[i], {row.first}, {n}))
                written = true;
        }
        tx.commit();
    }
    // Without a write, the view is neither refreshed nor moved.
    if (!written)
        return;
    const QString keep = v.text(SSNr);
    const int keepPos = v.recNo();
    const bool wasRenumbering = m_dm.ruleFlags.renumbering;
    // The refresh runs quietly, with the renumbering flag set, so the entry callbacks skip it. The
    // flag's previous value is restored, so a nested call does not end an outer one's mark early.
    m_dm.ruleFlags.renumbering = true;
    {
        const QuietView quiet(v);
        v.refresh();
        // The view returns to the same entry by key. If that fails, it returns to the same record
        // number.
        if (keep.isEmpty() || !v.findKey({keep}))
            v.moveTo(keepPos);
    }
    m_dm.ruleFlags.renumbering = wasRenumbering;
}

// --- results ----------------------------------------------------------------------------------

ResultBuffer RecordRules::resultOf(const TableView &v, int race, bool withStartTime) const
{
    // The start time is copied only when asked for. The group class is set only when the primary
    // class is scored in groups.
    ResultBuffer b;
    b.key = v.text(SSNr);
    b.race = race;
    b.rank = v.text(QStringLiteral("GesegRg"));
    if (withStartTime)
        b.startTime = v.text(QStringLiteral("StartZt"));
    b.finishTime = v.text(QStringLiteral("GestopZt"));
    b.sailedTime = v.text(QStringLiteral("GesegZt"));
    b.redress = v.text(QStringLiteral("WiedGutPk"));
    b.code = v.text(QStringLiteral("DNF"));
    b.zfpCount = v.integer(QStringLiteral("AnzZFP"));
    const int pkl = classNumberOf(v.text(QStringLiteral("PKl")));
    if (pkl >= 1 && m_dm.classCache[pkl].groupScoring)
        b.groupClass = v.text(QStringLiteral("PKl")).trimmed();
    return b;
}

void RecordRules::resultsAfterPost(TableView &v, bool &request, bool alwaysStartTime, bool needsResultsEntry)
{
    const RuleFlags &flags = m_dm.ruleFlags;
    // With needsResultsEntry false, the group is marked changed during result entry even while a
    // scoring run is on.
    if (flags.resultsEntryActive && (!needsResultsEntry || !flags.scoringRunning))
        markChanged();
    if (!request)
        return;
    // The request flag is passed by reference and consumed here, so one request leads to one
    // write.
    request = false;
    markEntryClassesChanged(v);
    const int pkl = classNumberOf(v.text(QStringLiteral("PKl")));
    // SegZE and SegDr always pass true. Seg lines carry a start time only for classes with
    // individual starts.
    const bool withStart = alwaysStartTime || (pkl >= 1 && m_dm.classCache[pkl].resultKind == ResultKind::IndividualStart);
    const ResultBuffer buffer = resultOf(v, flags.writeThroughRace, withStart);
    writeThrough(buffer, v.text(SSNr), flags.writeThroughRace);
}

void RecordRules::writeThrough(const ResultBuffer &b, const QString &entryKey, int race)
{
    // The buffer must belong to the posted entry and to the requested race. Otherwise the error is
    // shown and nothing is written.
    if (!sameKey(entryKey, b.key) || race != b.race) {
        m_ui.message(MsgKind::Error, QStringLiteral("Fehler bei UpdateErgeb!\rSSNr oder EWfNr stimmen mit Er-Record nicht überein."),
                     Buttons::Ok);
        return;
    }
    TableView &e = m_dm.Ergeb;
    if (!e.isOpen())
        return;
    // The results are filtered to the race, so the key lookup finds this race's record. The filter
    // is reset to 0 afterwards.
    m_dm.FilterRace(race);
    const bool found = e.locate(SSNr, b.key);
    auto writeFields = [&] {
        e.setText(QStringLiteral("GesegRang"), b.rank);
        e.setText(QStringLiteral("IndStartZt"), b.startTime);
        e.setText(QStringLiteral("GestopZeit"), b.finishTime);
        e.setText(QStringLiteral("GesegZeit"), b.sailedTime);
        e.setText(QStringLiteral("DNF"), b.code);
        e.setText(QStringLiteral("WiedgutPkt"), b.redress);
        e.setInteger(QStringLiteral("AnzZFP"), b.zfpCount);
        e.setText(QStringLiteral("PKlGr"), b.groupClass);
    };
    // Four cases: a found record with an empty buffer is deleted, a found one is edited, a missing
    // one is inserted when the buffer holds a result, and an empty buffer with no record does
    // nothing. So clearing every field of a result line removes its result record.
    if (found && b.isEmpty()) {
        e.remove();
    } else if (found) {
        if (e.edit()) {
            writeFields();
            e.post();
        }
    } else if (!b.isEmpty()) {
        // A new result takes both race fields, plus nationality and sail number from the key.
        if (e.insert()) {
            e.setText(SSNr, b.key);
            e.setInteger(QStringLiteral("Wf"), race);
            e.setInteger(QStringLiteral("Wfx"), race);
            e.setText(QStringLiteral("Nat"), Keys::nationalityOf(b.key));
            e.setText(QStringLiteral("SNr"), Keys::sailNumberOf(b.key));
            writeFields();
            e.post();
        }
    }
    e.refresh();
    m_dm.FilterRace(0);
}

// --- race protocol ----------------------------------------------------------------------------

QSet<QString> RecordRules::protocolKeys()
{
    // Collects every protocol key in the file on a private scan, regardless of the user's filter
    // and position. A closed protocol view yields an empty set.
    QSet<QString> keys;
    if (!m_dm.Wf.isOpen())
        return keys;
    ScanGuard guard(m_protocolScan);
    openScan(m_protocolScan, m_dm.Wf);
    for (m_protocolScan.first(); !m_protocolScan.eof(); m_protocolScan.next()) {
        keys.insert(m_protocolScan.text(QStringLiteral("KlWf")));
        if (m_protocolScan.recNo() >= m_protocolScan.recordCount() - 1)
            break;
    }
    return keys;
}

void RecordRules::protocolBeforePost(TableView &v)
{
    RuleFlags &flags = m_dm.ruleFlags;
    // A set protocolWrite flag lets exactly one post through unchecked and is reset by it.
    if (flags.protocolWrite) {
        flags.protocolWrite = false;
        return;
    }
    if (flags.exchangeImport)
        return;
    auto refuse = [&](const QString &text, const QString &field) {
        m_ui.message(MsgKind::Error, text, Buttons::Ok);
        if (m_protocolForm)
            m_protocolForm->focusField(field);
        throw Abort{};
    };

    // The page's class wins and is written into the record. Without one, the record's own class
    // number is used.
    int classNr = m_protocolForm ? m_protocolForm->selectedClass() : 0;
    if (classNr <= 0)
        classNr = v.text(KlNr).trimmed().toInt();
    else
        v.setText(KlNr, QString::number(classNr));
    const QString race = v.text(QStringLiteral("WfNr")).trimmed();
    if (race.isEmpty())
        refuse(QStringLiteral("Es wurde keine Wettfahrtnummer eingegeben!\rDies Feld darf nicht leer bleiben!"), QStringLiteral("WfNr"));
    const QString prefix = Keys::klWfPrefix(classNr, race);
    const QString status = v.text(QStringLiteral("WfArt"));
    if (status.trimmed().isEmpty())
        refuse(QStringLiteral("Der Wettfahrt-Status wurde nicht eingegeben!\rBitte \"Gültige Wf\" oder \"Abgebrochen\" eingeben, \r"
                              "wenn die Wettfahrt abgebrochen wurde!"),
               QStringLiteral("WfArt"));

    const QSet<QString> keys = protocolKeys();
    const bool editing = v.state() == ViewState::Edit;
    const QChar letter = status.at(0);
    QString key;
    bool changed = true;
    // An abandoned race may have several protocols, with sequence digits 1 to 9 picked from those
    // already used. An edited abandoned record that still carries its key from before the edit
    // keeps it.
    if (letter == u'A') {
        QSet<int> used;
        for (int d = 1; d <= 9; ++d)
            if (keys.contains(prefix + QLatin1Char('A') + QString::number(d)))
                used.insert(d);
        key = Keys::makeKlWf(classNr, race, status, Keys::klWfSequence(status, used));
        if (editing && v.text(QStringLiteral("KlWf")) == m_oldProtocolKey && m_oldProtocolKey.left(5) == prefix + QLatin1Char('A'))
            changed = false;
    } else {
        // Any other status gets the digit 1. Only one protocol per race may carry V, K or G,
        // unless the record's previous key was one of them. For example, changing the own "V1" to
        // "K" is allowed.
        key = prefix + letter + QLatin1Char('1');
        static const QString valid = QStringLiteral("VKG");
        bool own = false;
        for (QChar c : valid)
            own = own || m_oldProtocolKey == prefix + c + QLatin1Char('1');
        if (!own)
            for (QChar c : valid)
                if (keys.contains(prefix + c + QLatin1Char('1')))
                    refuse(QStringLiteral("Für die Wettfahrt  %1  ist bereits ein Protokoll vorhanden!").arg(race), QStringLiteral("WfNr"));
    }
    // An edit that gives the record a new abandoned key clears the timed-boat count and the DNF
    // and DNA points.
    if (changed || v.state() == ViewState::Insert) {
        if (editing && letter == u'A')
            for (const char *f : {"SegGezeitet", "PkDnf", "PkDna"})
                v.clearField(QLatin1String(f));
        v.setText(QStringLiteral("KlWf"), key);
    }

    const QString length = v.text(QStringLiteral("BahnLaenge"));
    // The speed is stored only when start, first finish and length are entered. For example, 10:00
    // to 11:30 is 90 minutes, and 9 nm gives 9/90×60 = 6 nm/h. A finish before the start clears
    // the speed and refuses the post.
    if (const auto minutes = ProtocolSpeed::firstBoatMinutes(v.text(QStringLiteral("WfStart")), v.text(QStringLiteral("ZielErster")), length)) {
        if (*minutes < 1) {
            v.clearField(QStringLiteral("MGeschw"));
            refuse(QStringLiteral("Die eingegebene Zielzeit des ersten Seglers ist kleiner als die Startzeit der Wettfahrt!"),
                   QStringLiteral("ZielErster"));
        }
        // The stored length may come from a file written with either decimal mark; only a
        // text that is no number at all is refused.
        const std::optional<double> stored = readDecimalText(length);
        const double nm = stored ? *stored : ValueChecks::parseDecimal(length, ValueChecks::DecimalKind::Length, m_ui);
        // A negative length leaves the speed empty instead of storing a negative one.
        if (nm < 0)
            v.clearField(QStringLiteral("MGeschw"));
        else
            v.setText(QStringLiteral("MGeschw"), ProtocolSpeed::averageSpeedText(nm, *minutes));
    } else {
        v.clearField(QStringLiteral("MGeschw"));
    }
    // The flag is cleared after a checked post as well, so it cannot carry over to a later post.
    flags.protocolWrite = false;
}

void RecordRules::protocolAfterScroll(TableView &v)
{
    if (!m_protocolForm)
        return;
    // Only the full status text "Abgebrochen" counts as an abandoned race for the page.
    m_protocolForm->recordShown(v.text(QStringLiteral("WfArt")) == QLatin1String("Abgebrochen"), v.text(QStringLiteral("WfBemerkung")),
                                v.state() == ViewState::Insert);
    if (v.state() == ViewState::Insert)
        m_protocolForm->focusField(QStringLiteral("WfNr"));
}

void RecordRules::protocolFieldChange(TableView &v, const QString &field)
{
    // Clearing the field raises another field change, and this guard keeps it from re-entering the
    // check.
    if (m_inFieldChange)
        return;
    if (field.compare(QLatin1String("WfStart"), Qt::CaseInsensitive) != 0
        && field.compare(QLatin1String("WfEnde"), Qt::CaseInsensitive) != 0)
        return;
    m_inFieldChange = true;
    const QString value = v.text(field);
    // A clock that is still the empty pattern is cleared to an empty field, unless it already is
    // one. An invalid clock is reported and cleared.
    if (TimeText::isEmptyClock(value)) {
        if (!value.isEmpty())
            v.clearField(field);
    } else if (!ValueChecks::checkClockReported(value, m_ui)) {
        v.clearField(field);
    }
    m_inFieldChange = false;
}

} // namespace kelvane
