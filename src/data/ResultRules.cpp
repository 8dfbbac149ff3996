/*
 * Carries results from the result views of the entries (Seg, SegZE, SegDr) into the results table
 * Ergeb. When the view's write-through request in ruleFlags is set, a post on one of those views
 * builds a ResultBuffer from the current record with resultOf. writeThrough then updates, inserts
 * or deletes the Ergeb record for that key under a race filter. Posts to Ergeb mark the group
 * changed and the entry's class out of date, except while a scoring run writes. Each hook is
 * wrapped by the context, so it stands aside while rules are off.
 */
#include "data/ResultRules.h"

#include "common/TimeText.h"
#include "common/UserInterface.h"
#include "data/Keys.h"
#include "data/RulesContext.h"
#include "data/TDataModule2.h"

namespace kelvane {

using rules::classNumberOf;
using rules::sameKey;
using rules::SSNr;

// Rank, redress and code count as empty when they hold only blanks; the three times are judged by
// TimeText::isEmptyTime.
bool ResultBuffer::isEmpty() const
{
    // The ZFP count and the group class alone are no result.
    return rank.trimmed().isEmpty() && TimeText::isEmptyTime(startTime) && TimeText::isEmptyTime(finishTime)
        && TimeText::isEmptyTime(sailedTime) && redress.trimmed().isEmpty() && code.trimmed().isEmpty();
}

void writeResultRecord(TableView &e, const ResultBuffer &b, bool inserted)
{
    // Only a new record gets key, race (in both Wf and Wfx), nationality and sail number; an
    // edited record keeps them.
    if (inserted) {
        e.setText(SSNr, b.key);
        e.setInteger(QStringLiteral("Wf"), b.race);
        e.setInteger(QStringLiteral("Wfx"), b.race);
        e.setText(QStringLiteral("Nat"), Keys::nationalityOf(b.key));
        e.setText(QStringLiteral("SNr"), Keys::sailNumberOf(b.key));
    }
    e.setText(QStringLiteral("GesegRang"), b.rank);
    e.setText(QStringLiteral("IndStartZt"), b.startTime);
    e.setText(QStringLiteral("GestopZeit"), b.finishTime);
    e.setText(QStringLiteral("GesegZeit"), b.sailedTime);
    e.setText(QStringLiteral("DNF"), b.code);
    e.setText(QStringLiteral("WiedgutPkt"), b.redress);
    e.setInteger(QStringLiteral("AnzZFP"), b.zfpCount);
    e.setText(QStringLiteral("PKlGr"), b.groupClass);
}

ResultRules::ResultRules(RulesContext &context) : m_ctx(context), m_dm(context.dm), m_ui(context.ui) {}

void ResultRules::install()
{
    TDataModule2 &d = m_dm;
    auto &r = d.Seg.events;
    r.beforeInsert = m_ctx.whenActive([](TableView &) {
        // Entries are made on the entries tab only.
        throw Abort{};
    });
    // Kept for rankAtEditStart(), so callers can compare the rank after editing with the one
    // before.
    r.beforeEdit = m_ctx.whenActive([this](TableView &v) { m_segRank = v.text(QStringLiteral("GesegRg")); });
    // The results page can veto the post; with no page set, the post goes through.
    r.beforePost = m_ctx.whenActive([this](TableView &) {
        if (m_ctx.resultForm && !m_ctx.resultForm->runFieldChecks())
            throw Abort{};
    });
    // For Seg the start time is carried only for individual-start classes, and a scoring run
    // suppresses marking the group changed.
    r.afterPost = m_ctx.whenActive([this](TableView &v) { afterPost(v, m_dm.ruleFlags.writeThroughSeg, false, true); });
    // A deleted result marks the group changed even during a scoring run, since only active() is
    // checked.
    r.afterDelete = m_ctx.markAlways();
    r.afterScroll = m_ctx.whenActive([this](TableView &) {
        if (m_dm.ruleFlags.resultsEntryActive && m_ctx.resultForm && !m_ctx.resultForm->displayDisabled())
            m_ctx.resultForm->refreshResultFields();
    });
    r.afterClose = m_ctx.whenActive([this](TableView &) {
        if (m_ctx.resultForm)
            m_ctx.resultForm->resultsClosed();
    });
    // SegZE and SegDr always carry the start time and mark the group changed whenever results
    // entry is active, scoring run or not.
    d.SegZE.events.afterPost = m_ctx.whenActive([this](TableView &v) { afterPost(v, m_dm.ruleFlags.writeThroughSegZE, true, false); });
    d.SegDr.events.afterPost = m_ctx.whenActive([this](TableView &v) { afterPost(v, m_dm.ruleFlags.writeThroughSegDr, true, false); });

    d.Ergeb.events.afterPost = m_ctx.whenActive([this](TableView &v) {
        // The scoring run writes Ergeb itself, and its own writes must not put classes out of
        // date.
        if (m_dm.ruleFlags.scoringRunning)
            return;
        m_ctx.markChanged();
        m_ctx.markClassChangedSinceScored(Keys::classNrOf(v.text(SSNr)));
    });
    d.Ergeb.events.afterClose = m_ctx.whenActive([this](TableView &) {
        if (m_ctx.resultForm)
            m_ctx.resultForm->resultsClosed();
    });
}

ResultBuffer ResultRules::resultOf(const TableView &v, int race, bool withStartTime) const
{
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
    // The group class is kept only for a class number of 1 or more whose cached class is
    // group-scored; unparsable text gives 0 and leaves it empty.
    if (pkl >= 1 && m_dm.classCache[pkl].groupScoring)
        b.groupClass = v.text(QStringLiteral("PKl")).trimmed();
    return b;
}

void ResultRules::afterPost(TableView &v, bool &request, bool alwaysStartTime, bool needsResultsEntry)
{
    const RuleFlags &flags = m_dm.ruleFlags;
    // With needsResultsEntry set (Seg) this needs results entry active and no scoring run;
    // otherwise results entry active alone suffices.
    if (flags.resultsEntryActive && (!needsResultsEntry || !flags.scoringRunning))
        m_ctx.markChanged();
    if (!request)
        return;
    // The request is consumed here, so the view's next post writes nothing unless it is asked
    // again.
    request = false;
    m_ctx.markEntryClassesChanged(v);
    const int pkl = classNumberOf(v.text(QStringLiteral("PKl")));
    // For example, SegZE always takes the start time, while Seg takes it only when class PKl has
    // ResultKind::IndividualStart.
    const bool withStart = alwaysStartTime || (pkl >= 1 && m_dm.classCache[pkl].resultKind == ResultKind::IndividualStart);
    const ResultBuffer buffer = resultOf(v, flags.writeThroughRace, withStart);
    // Key and race come from the same record and flags as the buffer, so the check in writeThrough
    // passes on this path.
    writeThrough(buffer, v.text(SSNr), flags.writeThroughRace);
}

void ResultRules::writeThrough(const ResultBuffer &b, const QString &entryKey, int race)
{
    // Keys compare case-insensitively, so "ger 12" matches "GER 12"; the race must be equal.
    if (!sameKey(entryKey, b.key) || race != b.race) {
        m_ui.message(MsgKind::Error, QStringLiteral("Fehler bei UpdateErgeb!\rSSNr oder EWfNr stimmen mit Er-Record nicht überein."),
                     Buttons::Ok);
        return;
    }
    TableView &e = m_dm.Ergeb;
    // With Ergeb closed nothing is stored and nothing is reported.
    if (!e.isOpen())
        return;
    // Locating by key alone relies on this filter narrowing Ergeb to the race; the filter is set
    // back with FilterRace(0) after the refresh.
    m_dm.FilterRace(race);
    const bool found = e.locate(SSNr, b.key);
    // Found and empty: delete. Found with data: update. Not found with data: insert. Not found and
    // empty: nothing.
    if (found && b.isEmpty()) {
        e.remove();
    } else if (found) {
        // If the record cannot enter edit or insert state, nothing is written or posted.
        if (e.edit()) {
            writeResultRecord(e, b, false);
            e.post();
        }
    } else if (!b.isEmpty()) {
        if (e.insert()) {
            writeResultRecord(e, b, true);
            e.post();
        }
    }
    e.refresh();
    m_dm.FilterRace(0);
}

} // namespace kelvane
