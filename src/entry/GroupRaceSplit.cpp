/*
 * Opens a race of an earlier group split again and closes it later. `open` reads the race's
 * results to find each entry's group-scoring class, moves every entry whose current class differs
 * into it, and keeps the class to come back to in `SavePKl`; the classes met are kept in
 * `m_classes`. `finish` scores the race again in those of them that still have results, then
 * `restoreCurrentSplit` moves `SavePKl` back into `PKl`. Each class write goes straight to the
 * `Segler` file in one transaction and is followed by a refresh of the browsing views and a change
 * mark.
 */
#include "entry/GroupRaceSplit.h"

#include "common/Numbers.h"
#include "common/UserInterface.h"
#include "data/FileGroup.h"
#include "data/GroupRecord.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "scoringrun/ScoringRun.h"

#include <QHash>

#include <algorithm>

namespace kelvane {

namespace {

// Blank, non-numeric or out-of-range text gives 0: " 3 " gives 3, while "0" or "x" gives 0.
int storedClass(const QString &text)
{
    const int k = text.trimmed().toInt();
    return k >= 1 && k <= MaxClasses ? k : 0;
}

} // namespace

GroupRaceSplit::GroupRaceSplit(TDataModule2 &dm, FileGroup &group, UserInterface &ui)
    : m_dm(dm), m_group(group), m_ui(ui)
{
}

void GroupRaceSplit::open(int race)
{
    // Opening the race already open does nothing; any other race first finishes the open one, so
    // its split is scored and restored before the boats move again.
    if (m_race == race)
        return;
    finish();
    // After `finish` `m_race` is 0, so with a closed table no race counts as open.
    if (!m_dm.Segler.isOpen() || !m_dm.Ergeb.isOpen())
        return;
    BusyCursor busy(m_ui);
    QHash<QString, int> sailedIn; // entry key -> class of the race
    {
        TableScan ergeb(m_dm.Ergeb.filePath(), {QStringLiteral("SSNr"), QStringLiteral("PKlGr")},
                        QStringLiteral("Wf = %1").arg(race), TableScan::StoredOrder);
        // Keys are upper-cased here and in the entry scan, so matching ignores case; classes
        // without group scoring are not moved.
        while (ergeb.next())
            if (const int k = storedClass(ergeb.text(1)); k != 0 && m_dm.classCache[k].groupScoring)
                sailedIn.insert(ergeb.text(0).toUpper(), k);
    }
    std::vector<ClassChange> changes;
    {
        TableScan seg(m_dm.Segler.filePath(), {QStringLiteral("SSNr"), QStringLiteral("PKl"), QStringLiteral("SavePKl")});
        while (seg.next()) {
            const auto it = sailedIn.constFind(seg.text(0).toUpper());
            if (it == sailedIn.cend())
                continue;
            // The class is remembered even for a boat already in it, so `finish` still scores that
            // class.
            m_classes.insert(*it);
            if (storedClass(seg.text(1)) == *it)
                continue;
            // A class kept already (a split left open before) stays the one to come back to.
            const QString saved = seg.text(2).trimmed().isEmpty() ? seg.text(1).trimmed() : seg.text(2).trimmed();
            changes.push_back({seg.rowId(), seg.text(0), QString::number(*it), saved});
        }
    }
    writeClasses(changes);
    m_race = race;
    refreshViews();
    m_group.MarkChanged();
}

void GroupRaceSplit::finish()
{
    // With no race open there is no scoring and no message.
    if (m_race == 0)
        return;
    const int race = m_race;
    // Cleared before scoring, so `race()` reports none while the runs go.
    m_race = 0;
    {
        BusyCursor busy(m_ui);
        // A class whose results of the race were all deleted has nothing to score again.
        std::set<int> withResults;
        // With `Ergeb` closed no class is scored, but the current split is still restored.
        if (m_dm.Ergeb.isOpen()) {
            TableScan ergeb(m_dm.Ergeb.filePath(), {QStringLiteral("PKlGr")}, QStringLiteral("Wf = %1").arg(race),
                            TableScan::StoredOrder);
            while (ergeb.next())
                withResults.insert(storedClass(ergeb.text(0)));
        }
        for (int k : m_classes) {
            if (!withResults.contains(k))
                continue;
            ScoringRun run(m_dm, m_ui, &m_group);
            run.setSilent(true);
            run.setPointsOnly(true);
            if (!run.selectClass(QString::number(k)))
                continue;
            // Only the reopened race is checked, no race is fixed and no discard is used.
            for (int w = 1; w <= MaxRaces; ++w) {
                run.setRaceChecked(w, w == race);
                run.setFixChecked(w, false);
            }
            run.setDiscards(0);
            run.start();
        }
        m_classes.clear();
        restoreCurrentSplit();
    }
    m_ui.message(MsgKind::Information,
                 QStringLiteral("Die Wettfahrt  %1  wurde in der ursprünglichen Gruppeneinteilung erneut gewertet!\r"
                                "Danach wurde die aktuelle Gruppeneinteilung wieder hergestellt!")
                     .arg(race),
                 Buttons::Ok);
}

void GroupRaceSplit::restoreCurrentSplit()
{
    if (!m_dm.Segler.isOpen())
        return;
    std::vector<ClassChange> changes;
    {
        TableScan seg(m_dm.Segler.filePath(), {QStringLiteral("SSNr"), QStringLiteral("SavePKl")});
        // Only entries with a group-scoring class in `SavePKl` change: it goes back into `PKl` and
        // `SavePKl` is emptied.
        while (seg.next())
            if (const int k = storedClass(seg.text(1)); k != 0 && m_dm.classCache[k].groupScoring)
                changes.push_back({seg.rowId(), seg.text(0), QString::number(k), QString()});
    }
    writeClasses(changes);
    refreshViews();
    m_group.MarkChanged();
}

void GroupRaceSplit::writeClasses(const std::vector<ClassChange> &changes)
{
    // Straight into the file: the entry rules would give a boat that changes its class a new
    // key, and these boats only visit the class.
    TransactionScope scope({&m_dm.Segler});
    TableUpdate update(m_dm.Segler.filePath(), {QStringLiteral("PKl"), QStringLiteral("SavePKl")});
    for (const ClassChange &c : changes)
        update.applyToRow(c.row, {c.key}, {c.primaryClass, c.savedClass});
    scope.commit();
}

void GroupRaceSplit::refreshViews()
{
    // Views in any other state than Browse are left as they are.
    for (TableView *v : {&m_dm.Segler, &m_dm.Seg, &m_dm.SegZE, &m_dm.SegDr, &m_dm.SeGr})
        if (v->isOpen() && v->state() == ViewState::Browse)
            v->refresh();
}

void GroupRaceSplit::clearRacesSailedWhenNoneIs(TDataModule2 &dm)
{
    if (!dm.Klassen.isOpen() || !dm.Regatta.isOpen())
        return;
    const GroupClasses groups = GroupClasses::find(dm.Klassen.filePath());
    // Nothing changes while there are no primary group classes or a race of theirs still counts as
    // sailed.
    if (groups.primaries.empty() || groups.racesSailed)
        return;
    TableView &regatta = dm.Regatta;
    if (regatta.state() != ViewState::Browse)
        return;
    regatta.first();
    GroupRecord record = GroupRecord::read(regatta);
    if (!record.racesSailed)
        return;
    record.racesSailed = false;
    // A failed write that left the regatta out of Browse is cancelled, so no half edit stays open.
    if (!record.write(regatta) && regatta.state() != ViewState::Browse)
        regatta.cancel();
}

} // namespace kelvane
