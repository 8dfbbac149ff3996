/*
 * Loads one class for scoring, keeps the state of its race and fix boxes, checks the data, runs
 * the scoring engine and writes the results back. selectClass fills parameters, workspace and
 * boxes through loadClass, and the click handlers adjust the boxes by the class's group or
 * final-series role. start turns the boxes into race marks ('1' counted, '2' fixed, '3' to '5' for
 * the final race) and re-scores dependent classes first through silent child runs. It then hands
 * over to run, which checks, scores, optionally reduces to a secondary class and writes. Read
 * errors become messages through readingTables, and m_aborted tells a parent run that the person
 * cancelled.
 */
#include "scoringrun/ScoringRun.h"

#include "common/Numbers.h"
#include "common/UserInterface.h"
#include "common/ValueChecks.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "scoring/RaceTimes.h"
#include "scoring/ScoreText.h"
#include "scoring/ScoringEngine.h"
#include "scoring/SeriesRanking.h"

#include <optional>
#include <set>

namespace kelvane {

namespace {

/// "7" and "10" to "15"; "07" and "16" are no class numbers.
int classNumberFromText(const QString &text)
{
    QString t = text;
    t.remove(u' ');
    // Spaces anywhere are dropped, so " 1 2" reads as 12. One digit 1 to 9, or a "1" followed by 0
    // to 5, is accepted; everything else, "0", "07" and "16" included, gives 0, which the caller
    // rejects.
    if (t.size() == 1 && t[0] >= u'1' && t[0] <= u'9')
        return t[0].unicode() - u'0';
    if (t.size() == 2 && t[0] == u'1' && t[1] >= u'0' && t[1] <= u'5')
        return 10 + (t[1].unicode() - u'0');
    return 0;
}

bool hasSailedResult(const RaceScore &r, ResultKind kind)
{
    // Place scoring looks at the sailed rank, the other kinds at the sailed time; 0 means nothing
    // was entered.
    return kind == ResultKind::Place ? r.sailedRank != 0 : r.sailedTime != 0;
}

QString lateEntryQuestion(const QString &boat, const QString &races)
{
    return boat + QStringLiteral("   Wettfahrt ") + races
        + QStringLiteral("\rErgebnis-Daten unvollständig eingegeben!\r\r"
                         "Das Boot hat in diesen Wettfahrten kein Ergebnis (z.B. bei einer Nachmeldung).\r"
                         "Soll dafür DNC eingetragen und die Wertung fortgesetzt werden?");
}

bool isRedressCode(const FinishCode &code)
{
    // The codes that carry a redress or penalty value; preChecks require the value and the code
    // together. ZFP is not among them.
    return code.is(Code::RDG) || code.is(Code::SCP) || code.is(Code::DPI);
}

} // namespace

ScoringRun::ScoringRun(TDataModule2 &dm, UserInterface &ui, FileGroup *group)
    : m_dm(dm), m_ui(ui), m_group(group)
{
}

const ClassCache &ScoringRun::classCache() const
{
    return m_dm.classCache;
}

QString ScoringRun::classFieldText() const
{
    // Right-justified to three characters: class 7 shows as "  7", class 12 as " 12".
    return m_classNumber == 0 ? QString() : QString::number(m_classNumber).rightJustified(3, u' ');
}

void ScoringRun::clearClass()
{
    m_classNumber = 0;
    m_className.clear();
    m_classNote.clear();
    m_workspace.clear();
    // m_params, m_final, m_discards and m_takeOver keep their values, and loadClass sets them
    // anew. While m_classNumber is 0, fixBoxesVisible and highestBox fall back on
    // m_params.classNumber.
    m_load = {};
    m_raceChecked.fill(false);
    m_fixChecked.fill(false);
    m_scored = false;
    m_cancelEnabled = false;
    // Listeners are told last, so they see the cleared state.
    notify();
}

template<typename Step>
bool ScoringRun::readingTables(Step step)
{
    // Read errors from the step become a message and false; both report paths set m_aborted and
    // clear the class. Other exceptions pass through.
    try {
        return step();
    } catch (const StoredNumberError &e) {
        reportStoredNumber(e);
        return false;
    } catch (const EngineError &e) {
        reportReadFailure(e.file());
        return false;
    }
}

bool ScoringRun::selectClass(const QString &text)
{
    return readingTables([&] { return selectClassFromText(text); });
}

bool ScoringRun::selectClassFromText(const QString &text)
{
    // Cleared first, so any failed selection leaves no class behind.
    clearClass();
    const int n = classNumberFromText(text);
    if (n == 0) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("%1  ist keine gültige Klassen-Nr.! \rGültige Klassennummern sind 1 bis 15 ").arg(text),
                     Buttons::Ok);
        return false;
    }
    if (!m_dm.classCache.exists(n)) {
        m_ui.message(MsgKind::Error, QStringLiteral("Die Klassen-Nr. %1  existiert nicht!").arg(n), Buttons::Ok);
        return false;
    }
    return loadClass(n);
}

bool ScoringRun::loadClass(int n)
{
    const ClassCacheEntry &cls = m_dm.classCache[n];
    m_params = loadParameters(m_dm, n);
    // The run's factor at load time is copied into the parameters; the take-over in startRun
    // copies it again.
    m_params.currentFactor = m_currentFactor;
    m_final = loadFinalSeriesSettings(m_dm);
    // Fills m_workspace and returns the load facts used below: the highest races with results, the
    // stored result texts, the races with negative times, and the primary-class facts that
    // takeOverChoiceVisible reads.
    m_load = loadWorkspace(m_dm, n, m_params, m_workspace);
    reportNegativeTimes(m_load);
    QString marks;
    {
        // A separate view reads the class record and leaves the shared Klassen cursor alone. When
        // the record is missing, the marks stay empty and the note stays as clearClass left it.
        auto klassen = std::make_unique<TableView>(QStringLiteral("KlassenWertung"));
        klassen->setFilePath(m_dm.Klassen.filePath());
        klassen->open();
        if (klassen->findKey({n})) {
            marks = klassen->text(QStringLiteral("Gewert_Wf"));
            m_classNote = klassen->text(QStringLiteral("KlHinweis"));
        }
    }
    m_params.marks = RaceMarks::fromText(marks);
    m_className = cls.name;
    // m_classNumber is still 0 here, so clearClass leaves nothing selected.
    if (m_load.highestClassRace < 1) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Für die Klassen-Nr. %1  wurden bisher keine Ergebnisse eingegeben!").arg(n),
                     Buttons::Ok);
        clearClass();
        return false;
    }
    // Set before the steps below, because highestBox, fixBoxesVisible, classDiscards and
    // takeOverChoiceVisible all read m_classNumber.
    m_classNumber = n;
    // Races beyond the class's results cannot be scored.
    for (int w = highestBox() + 1; w <= MaxRaces; ++w)
        m_params.marks.set(w, '0');
    const bool groupOrFinal = fixBoxesVisible();
    for (int w = 1; w <= MaxRaces; ++w) {
        const char mark = m_params.marks.at(w);
        // Group and final-phase classes tick every race the marks count and fix the fixed ones.
        // Other classes tick only races marked '1' or '2' and never show a fix.
        m_raceChecked[static_cast<size_t>(w - 1)] = groupOrFinal ? m_params.marks.counts(w) : (mark == '1' || mark == '2');
        m_fixChecked[static_cast<size_t>(w - 1)] = groupOrFinal && m_params.marks.isFixed(w);
    }
    m_discards = classDiscards();
    // The take-over is preset only where the class is scored through its primary class.
    m_takeOver = takeOverChoiceVisible() && cls.primaryScoring;
    m_cancelEnabled = true;
    return true;
}

int ScoringRun::highestBox() const
{
    // The boats of a fleet final that was not sailed have no result in the final race, yet
    // the race is scored for them.
    const int n = m_classNumber != 0 ? m_classNumber : m_params.classNumber;
    // Example: results up to race 6 and final race 8 give boxes 1 to 8; with final race 5 the
    // boxes stay at 6.
    if (n >= 1 && n <= MaxClasses && m_dm.classCache[n].finalRole == FinalRole::Fleet && m_final.fleetFinalNotHeld)
        return std::max(m_load.highestClassRace, std::min(m_final.finalRace, MaxRaces));
    return m_load.highestClassRace;
}

bool ScoringRun::raceBoxEnabled(int race) const
{
    return hasClass() && race >= 1 && race <= highestBox();
}

void ScoringRun::setRaceChecked(int race, bool on)
{
    if (raceBoxEnabled(race))
        m_raceChecked[static_cast<size_t>(race - 1)] = on;
}

void ScoringRun::clickRaceBox(int race, bool on)
{
    if (!raceBoxEnabled(race))
        return;
    const ClassCacheEntry &cls = m_dm.classCache[m_classNumber];
    // Group-scoring classes outside a final series follow the group rules; other classes without a
    // final series only set the race box.
    if (cls.groupScoring && !cls.finalSeries) {
        clickedGroupBox(race, on, false);
        return;
    }
    setRaceChecked(race, on);
    if (!cls.finalSeries)
        return;
    const size_t i = static_cast<size_t>(race - 1);
    // In a final series, unticking drops the fix. Ticking drops it for the Final and Fleet roles
    // and sets it for Combined; other roles keep it. The click then moves the final race.
    if (!on)
        m_fixChecked[i] = false;
    else if (cls.finalRole == FinalRole::Final || cls.finalRole == FinalRole::Fleet)
        m_fixChecked[i] = false;
    else if (cls.finalRole == FinalRole::Combined)
        m_fixChecked[i] = true;
    clickedFinalSeriesBox(race, on);
}

void ScoringRun::clickFixBox(int race, bool on)
{
    if (!raceBoxEnabled(race))
        return;
    const ClassCacheEntry &cls = m_dm.classCache[m_classNumber];
    if (cls.groupScoring && !cls.finalSeries) {
        clickedGroupBox(race, on, true);
        return;
    }
    if (!cls.finalSeries) {
        setFixChecked(race, on);
        return;
    }
    const size_t i = static_cast<size_t>(race - 1);
    // A fix tick holds only while fix boxes are shown. Unfixing unticks the race. Fixing a
    // final-phase race ticks it, and for every such role but Combined the fix is dropped again, so
    // only Combined keeps a fixed final-phase race.
    m_fixChecked[i] = on && fixBoxesVisible();
    if (!on) {
        m_raceChecked[i] = false;
    } else if (isFinalPhaseRole(cls.finalRole)) {
        m_raceChecked[i] = true;
        if (cls.finalRole != FinalRole::Combined)
            m_fixChecked[i] = false;
    }
    clickedFinalSeriesBox(race, on);
}

void ScoringRun::clickedGroupBox(int race, bool on, bool fixBox)
{
    // A fixed race keeps the points of the split in which it was sailed. The overall class
    // takes every race so from its groups; a group's class scores only the races of the
    // current split afresh.
    const size_t i = static_cast<size_t>(race - 1);
    const bool overall = m_dm.classCache[m_classNumber].kind == ClassKind::Secondary;
    // A tick always ticks the race; it fixes it too when the fix box was clicked or the class is
    // the overall one.
    if (on) {
        m_raceChecked[i] = true;
        if (fixBox || overall)
            m_fixChecked[i] = true;
        return;
    }
    // Unticking a fixed race needs confirmation; if refused, the race stays ticked and fixed.
    if (m_fixChecked[i] && !confirmUnfixing(race, overall)) {
        m_raceChecked[i] = true;
        return;
    }
    // Confirmed or not fixed: the fix goes, and the race tick goes only when the race box was the
    // one clicked.
    m_fixChecked[i] = false;
    if (!fixBox)
        m_raceChecked[i] = false;
}

bool ScoringRun::confirmUnfixing(int race, bool overallClass)
{
    const QString text = overallClass
        ? QStringLiteral("Vorsicht! Die Ergebnisse der Wettfahrt %1  wurden im Rahmen der Gruppen-Wertung fixiert!\r"
                         "Eine Änderung der Wertung dieser Wettfahrt führt zu falschen Ergebnissen im\r"
                         "Endergebnis der Gruppen-Wertung.\r\r"
                         "Soll die Wettfahrt trotzdem aus der Wertung genommen werden?")
        : QStringLiteral("Vorsicht! Die Ergebnisse der Wettfahrt %1  wurden im Rahmen der Gruppen-Wertung fixiert,\r"
                         "da diese Wettfahrt in einer anderen Gruppen-Aufteilung gesegelt wurde.\r"
                         "Eine Änderung der Wertung dieser Wettfahrt führt zu falschen Ergebnissen!\r\r"
                         "Soll die Wettfahrt trotzdem aus der Wertung genommen werden?");
    // Only Ok confirms; any other answer keeps the race.
    return m_ui.message(MsgKind::Warning, text.arg(race), Buttons::OkCancel) == Answer::Ok;
}

void ScoringRun::clickedFinalSeriesBox(int race, bool on)
{
    // The last race clicked is taken as the final race. Stored at once unless a final is
    // planned, whose race stays as planned; a tick makes the race the final of this run.
    if (m_final.finalRace != race) {
        // Example: stored final race 4, race 6 clicked. Unplanned, 6 is stored at once, even on an
        // untick. Planned, the stored value stays 4 and only a tick sets 6 in memory for this run.
        if (!m_final.planned) {
            m_final.finalRace = race;
            storeFinalSeriesSettings(m_dm, m_final);
            if (m_group)
                m_group->MarkChanged();
        }
    }
    if (on)
        m_final.finalRace = race;
}

bool ScoringRun::fixBoxesVisible() const
{
    // With no class selected, the class number of the last parameters is used; a number out of
    // range shows no fix boxes.
    const int n = m_classNumber != 0 ? m_classNumber : m_params.classNumber;
    if (n < 1 || n > MaxClasses)
        return false;
    const ClassCacheEntry &cls = m_dm.classCache[n];
    return cls.groupScoring || isFinalPhaseRole(cls.finalRole);
}

void ScoringRun::setFixChecked(int race, bool on)
{
    if (fixBoxesVisible() && raceBoxEnabled(race))
        m_fixChecked[static_cast<size_t>(race - 1)] = on;
}

void ScoringRun::setDiscards(int discards)
{
    // Clamped to 0 to 6, so 9 becomes 6; ignored while discards are disabled.
    if (discardsEnabled())
        m_discards = std::clamp(discards, 0, 6);
}

int ScoringRun::classDiscards() const
{
    // Nothing can be discarded over a single race: the disabled spin edit shows 0, and 0 is
    // what the run uses and writes back, whatever the class record says.
    return discardsEnabled() ? m_dm.classCache[m_classNumber].discards : 0;
}

int ScoringRun::discardsForRun() const
{
    // A take-over uses the class record's discards, not the spin edit's value.
    return takeOverChoiceVisible() && m_takeOver ? classDiscards() : m_discards;
}

bool ScoringRun::takeOverChoiceVisible() const
{
    // Offered only for a secondary class whose boats come from a single existing primary class.
    return hasClass() && m_dm.classCache[m_classNumber].kind == ClassKind::Secondary && m_load.onePrimaryClass
        && m_load.primaryClass >= 1 && m_load.primaryClass <= MaxClasses && m_dm.classCache.exists(m_load.primaryClass);
}

void ScoringRun::cancel()
{
    m_aborted = true;
    clearClass();
}

bool ScoringRun::start()
{
    return readingTables([&] { return startRun(); });
}

bool ScoringRun::startRun()
{
    if (!hasClass())
        return false;
    const int n = m_classNumber;
    const ClassCacheEntry &cls = m_dm.classCache[n];
    const bool groupOrFinal = cls.groupScoring || cls.finalSeries;
    RaceMarks marks;
    for (int w = 1; w <= MaxRaces; ++w) {
        // Race boxes give '1' or '0'. For group and final-series classes, a ticked fix box gives
        // '2' whatever the race box says.
        char mark = m_raceChecked[static_cast<size_t>(w - 1)] ? '1' : '0';
        if (groupOrFinal && m_fixChecked[static_cast<size_t>(w - 1)])
            mark = '2';
        marks.set(w, mark);
    }
    // The regatta's final race is scored as the final of its role: "5" for the combined
    // classes, "3" for the final class, "4" for the fleet classes.
    const int finalRace = m_final.finalRace;
    // Only a counted final race ('1' or '2') is changed; an unticked final race stays '0'.
    if (cls.finalSeries && finalRace >= 1 && finalRace <= MaxRaces
        && (marks.at(finalRace) == '1' || marks.at(finalRace) == '2')) {
        if (cls.finalRole == FinalRole::Combined)
            marks.set(finalRace, '5');
        else if (cls.finalRole == FinalRole::Final)
            marks.set(finalRace, '3');
        else if (cls.finalRole == FinalRole::Fleet)
            marks.set(finalRace, '4');
    }

    // With no counted race, the previous result no longer stands, listeners are told, and the run
    // stops.
    if (marks.countedRaces() == 0) {
        m_scored = false;
        notify();
        m_ui.message(MsgKind::Warning, QStringLiteral("Es wurden keine Wettfahrten zur Wertung markiert!"), Buttons::Ok);
        return false;
    }
    // A combined class of a final series adds up the points of the final and fleet classes:
    // those are scored first. Group-scoring secondary classes will be re-scored through their
    // groups here the same way.
    if (cls.kind == ClassKind::Secondary && cls.finalRole == FinalRole::Combined && !rescoreFinalClasses())
        return false;
    // The groups and the overall class are written together: one commit instead of one per
    // class.
    std::optional<TransactionScope> together;
    // The scope is opened before the groups are re-scored, so their writes fall inside it; it is
    // committed only after this class's run has succeeded.
    if (cls.kind == ClassKind::Secondary && cls.groupScoring && !cls.finalSeries) {
        together.emplace(std::initializer_list<TableView *>{&m_dm.Segler, &m_dm.Ergeb, &m_dm.Klassen, &m_dm.Wf});
        if (!rescoreGroupClasses())
            return false;
    }

    // In a take-over, the primary class's parameters and entries are loaded with this class's
    // discards and ranking-list settings. Of the new load, only the stored texts and the highest
    // race with results replace this class's, so the box range and the primary-class facts stay.
    m_runTakeOver = takeOverChoiceVisible() && m_takeOver;
    if (m_runTakeOver) {
        const int primary = m_load.primaryClass;
        ScoringParameters params = loadParameters(m_dm, primary);
        params.currentFactor = m_currentFactor;
        params.discards = classDiscards();
        params.rankingList = cls.rankingList;
        params.rankingFactor = cls.rankingFactor;
        WorkspaceLoad load = loadWorkspace(m_dm, primary, params, m_workspace);
        reportNegativeTimes(load);
        m_load.highestRaceWithResults = load.highestRaceWithResults;
        m_load.stored = std::move(load.stored);
        m_params = params;
    } else {
        m_params.discards = m_discards;
    }
    // The marks built from the boxes replace the loaded ones on both paths.
    m_params.marks = marks;
    if (!run())
        return false;
    if (together) {
        try {
            // A failed commit is reported like any write failure: the class is cleared and the run
            // aborted.
            together->commit();
        } catch (const EngineError &e) {
            reportWriteFailure(e.file());
            return false;
        }
    }
    return true;
}

// Checks run in a fixed order: the final-phase guard, the per-entry data, the race protocol
// values, then a summary abort, the late-entry DNC entry and the discards warning. Each data
// problem asks with OK/Cancel. Cancel stops at once; OK goes on to show the remaining problems,
// but any problem shown still ends the run at the summary.
bool ScoringRun::preChecks()
{
    const ScoringParameters &p = m_params;
    const int n = m_classNumber;
    // A class without the final-series flag is refused outright once a final is planned.
    if (!m_dm.classCache[n].finalSeries && m_final.planned) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die Klasse %1 hat kein \"MO-F\"-Kennzeichen und darf nicht gewertet werden, da die\r"
                                    "Phase der Finalwettfahrten bereits begonnen hat!\r\r"
                                    "Der Wertungslauf einer Klasse ohne \"MO-F\"-Kennzeichen würde zu Fehlern im Ergebnis führen!\r"
                                    "Die Wertung wird abgebrochen.")
                         .arg(n),
                     Buttons::Ok);
        m_aborted = true;
        return false;
    }
    bool dataMessage = false;
    auto ask = [&](const QString &text) {
        dataMessage = true;
        if (m_ui.message(MsgKind::Error, text, Buttons::OkCancel) == Answer::Cancel) {
            m_aborted = true;
            return false;
        }
        return true;
    };
    const ScoringKind kind = p.scoringKind;
    // Boats the person let have DNC for the races they lack (a late entry): entered together
    // once every check passed.
    std::vector<std::pair<int, std::vector<int>>> dncFor; // workspace position, races
    for (int position = 0; position < m_workspace.size(); ++position) {
        const ScoringEntry &e = m_workspace.at(position);
        // Labels are built only for a message: most entries have none.
        auto boat = [&e] { return sailNumberLabel(e); };
        // One factor check per entry, chosen by scoring kind: the yardstick kinds need a
        // yardstick, time-on-time a time factor, and time-on-distance both PLT and PLD.
        if ((kind == ScoringKind::Yardstick || kind == ScoringKind::YardstickCurrent) && e.yardstick == 0) {
            if (!ask(boat() + QStringLiteral("\rEs wurde keine Yardstick-Zahl eingegeben, \robwohl Yardstick-Wertung vorgesehen ist!\r\rDie Auswertung kann nicht durchgeführt werden!")))
                return false;
        } else if (kind == ScoringKind::TimeOnTime && e.timeFactor == 0.0f) {
            if (!ask(boat() + QStringLiteral("\rEs wurde kein Zeit-Faktor (TMF) eingegeben, \robwohl ORC-Club-Wertung nach dem Zeit/Zeit-System vorgesehen ist!\r\rDie Auswertung kann nicht durchgeführt werden!")))
                return false;
        } else if (kind == ScoringKind::TimeOnDistance && (e.plt == 0.0f || e.pld == 0.0f)) {
            if (!ask(boat() + QStringLiteral("\rEs wurde kein PLT-Faktor oder kein PLD-Faktor eingegeben, \robwohl ORC-Club-Wertung nach dem Zeit/Distanz-System vorgesehen ist!\r\rDie Auswertung kann nicht durchgeführt werden!")))
                return false;
        }
        // Races the boat has no result record of at all: a late entry, not a result typed
        // incompletely (that one stays a refusal to be mended on the results tab).
        std::vector<int> missing;
        // A race counts as missing when the stored entry has no result record for it, and the race
        // is counted, carries no code, has no sailed value and the fleet final was held. An entry
        // without stored scores has no missing races.
        const StoredScores::Entry *stored = m_load.stored.find(e.entryKey);
        for (int w = 1; w <= MaxRaces; ++w)
            if (stored && !stored->hasResult.test(static_cast<size_t>(w - 1)) && p.marks.counts(w) && e.race(w).code.isNone()
                && !hasSailedResult(e.race(w), p.resultKind) && !p.fleetFinalNotHeld)
                missing.push_back(w);
        if (!missing.empty()) {
            QStringList races;
            for (int w : missing)
                races << QString::number(w);
            // Yes queues the DNC. No leaves the races empty, so the check below reports them as
            // incomplete.
            if (m_ui.message(MsgKind::Confirmation, lateEntryQuestion(boat(), races.join(QStringLiteral(", "))), Buttons::YesNo)
                == Answer::Yes)
                dncFor.emplace_back(position, std::move(missing));
        }
        for (int w = 1; w <= MaxRaces; ++w) {
            if (!p.marks.counts(w))
                continue;
            const RaceScore &r = e.race(w);
            auto boatRace = [&] { return boat() + QStringLiteral("   Wettfahrt %1").arg(w); };
            const bool result = hasSailedResult(r, p.resultKind);
            // True only when this boat just got a Yes; it silences the incomplete-result message
            // for all of this boat's counted races.
            const bool dncComing = !dncFor.empty() && dncFor.back().first == position;
            if (r.code.isNone() && !result && !p.fleetFinalNotHeld && !dncComing) {
                if (!ask(boatRace() + QStringLiteral("\rErgebnis-Daten unvollständig eingegeben!\rAuswertung kann nicht durchgeführt werden!")))
                    return false;
            }
            // Redress codes and redress values must come together, in both directions.
            if (isRedressCode(r.code) && !r.hasRedress()) {
                if (!ask(boatRace() + QStringLiteral("\rKennzeichen RDG, SCP oder DPI, aber keine \rWiedergutmachung bzw. Strafe eingegeben!\rAuswertung kann nicht durchgeführt werden!")))
                    return false;
            }
            if (r.hasRedress() && !isRedressCode(r.code)) {
                if (!ask(boatRace() + QStringLiteral("\rWiedergutmachung bzw. Strafe eingegeben,\raber keine Kennzeichen RDG, SCP oder DPI vorhanden!\rAuswertung kann nicht durchgeführt werden!")))
                    return false;
            }
            if (r.code.is(Code::ZFP) && !result) {
                if (!ask(boatRace() + QStringLiteral("\rKennzeichen \"ZFP\"  (Z-Flaggen-Strafe), aber es wurde kein gesegelter Rang \rbzw. keine gesegelte Zeit eingegeben!\rAuswertung kann nicht durchgeführt werden!")))
                    return false;
            }
        }
    }
    // Only series races are checked: Yardstick/Strom needs the course length in km and the current
    // in km/h, and time-on-distance needs courseLengthNm. 0 counts as not entered.
    if (kind == ScoringKind::YardstickCurrent || kind == ScoringKind::TimeOnDistance) {
        for (int w = 1; w <= MaxRaces; ++w) {
            if (!p.marks.isSeriesRace(w))
                continue;
            const RaceProtocolValues &v = p.protocol[static_cast<size_t>(w - 1)];
            const QString head = QStringLiteral("In der Klasse  \"%1\"  wurde für die Wettfahrt  \"%2\"  ").arg(n).arg(w);
            if (kind == ScoringKind::YardstickCurrent) {
                if (v.courseLengthKm == 0.0
                    && !ask(head + QStringLiteral("keine gesegelte Bahnlänge eingegeben!\r\rFür eine Yardstick-Wertung mit der Schabrod-Strom-Formel  (Wertungsart \"Yardstick/Strom\")\rmuss die Bahnlänge pro Wettfahrt im Wettfahrt-Protokoll  v o r  dem Wertungslauf\reingegeben werden!\r\rBitte legen Sie in der Funktion \"Wf-Protokoll\" für jede zu wertende Wettfahrt\reinen Protokollsatz an und geben Sie dort die gesegelte Bahnlänge ein.")))
                    return false;
                if (v.currentKmh == 0.0
                    && !ask(head + QStringLiteral("keine Stromstärke eingegeben!\r\rFür eine Yardstick-Wertung mit der Schabrod-Strom-Formel  (Wertungsart \"Yardstick/Strom\")\rmuss die Stromstärke in km/h pro Wettfahrt im Wettfahrt-Protokoll  v o r  dem\rWertungslauf eingegeben werden!\r\rBitte legen Sie in der Funktion \"Wf-Protokoll\" für jede zu wertende Wettfahrt\reinen Protokollsatz an und geben Sie dort die Stromstärke ein.")))
                    return false;
            } else if (v.courseLengthNm == 0.0
                       && !ask(head + QStringLiteral("keine gesegelte Bahnlänge eingegeben!\r\rFür eine ORC-Club-Wertung nach dem Zeit/Distanz-System muss die Bahnlänge pro Wettfahrt\rim Wettfahrt-Protokoll  v o r  dem Wertungslauf eingegeben werden!\r\rBitte legen Sie in der Funktion \"Wf-Protokoll\" für jede zu wertende Wettfahrt\reinen Protokollsatz an und geben Sie dort die gesegelte Bahnlänge ein."))) {
                return false;
            }
        }
    }
    // Any problem shown above ends the run here, even when each was answered with OK.
    if (dataMessage) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die gesegelten Ergebnisse für die zu wertenden Wettfahrten oder die Yardstickzahlen oder\randere erforderliche Daten wurden unvollständig eingegeben!\r\rBitte überprüfen Sie die Ergebnis-Eingabe.\rDie Auswertung wurde abgebrochen!"),
                     Buttons::Ok);
        m_aborted = true;
        return false;
    }
    // DNC rows are written only after every check passed, so a run stopped above writes nothing.
    if (!dncFor.empty() && !enterDnc(dncFor))
        return false;
    // Example: 3 discards over 3 counted races warns; Yes aborts, No scores anyway.
    if (p.discards >= p.marks.countedRaces()
        && m_ui.message(MsgKind::Warning,
                        QStringLiteral("WARNUNG !\rDie Anzahl Streicher ist gleich oder größer als die Anzahl der zu wertenden Wettfahrten !\r\rDie Auswertung abbrechen?"),
                        Buttons::YesNo)
            == Answer::Yes) {
        m_aborted = true;
        return false;
    }
    return true;
}

bool ScoringRun::enterDnc(const std::vector<std::pair<int, std::vector<int>>> &dncFor)
{
    // All rows go into one Ergeb transaction through a separate inserter view. A failed insert or
    // post throws, and the catch reports it, clears the class and aborts.
    try {
        TransactionScope tx{&m_dm.Ergeb};
        TableView inserter(QStringLiteral("ErgebNachmeldung"));
        inserter.setFilePath(m_dm.Ergeb.filePath());
        inserter.open();
        for (const auto &[position, races] : dncFor) {
            const ScoringEntry &e = m_workspace.at(position);
            const int k = e.primaryClass;
            const bool group = k >= 1 && k <= MaxClasses && m_dm.classCache[k].groupScoring;
            for (int w : races) {
                if (!inserter.insert())
                    throw EngineError(m_dm.Ergeb.filePath(), QString());
                inserter.setText(QStringLiteral("SSNr"), e.entryKey);
                inserter.setInteger(QStringLiteral("Wf"), w);
                inserter.setInteger(QStringLiteral("Wfx"), w);
                inserter.setText(QStringLiteral("Nat"), e.nationality);
                inserter.setText(QStringLiteral("SNr"), e.sailNumber);
                inserter.setText(QStringLiteral("DNF"), QStringLiteral("DNC"));
                // The group field is set only when the boat's primary class is group-scored.
                if (group)
                    inserter.setText(QStringLiteral("PKlGr"), QString::number(k));
                if (!inserter.post())
                    throw EngineError(m_dm.Ergeb.filePath(), QString());
            }
        }
        inserter.close();
        tx.commit();
    } catch (const EngineError &e) {
        reportWriteFailure(e.file());
        m_aborted = true;
        return false;
    }
    // After the commit, the workspace mirrors the rows: the races become DNC and the stored entry
    // records a result, so later comparisons of stored results match.
    for (const auto &[position, races] : dncFor) {
        ScoringEntry &e = m_workspace.at(position);
        StoredScores::Entry *stored = m_load.stored.find(e.entryKey);
        for (int w : races) {
            e.race(w).code = FinishCode(Code::DNC);
            if (stored)
                stored->hasResult.set(static_cast<size_t>(w - 1));
        }
    }
    // Open result views are refreshed to show the new rows.
    for (TableView *v : {&m_dm.Ergeb, &m_dm.ErgDr})
        if (v->isOpen())
            v->refresh();
    if (m_group)
        m_group->MarkChanged();
    return true;
}

bool ScoringRun::run()
{
    // Both flags are reset, so a stopped run reports aborted and a previous result no longer
    // counts as scored.
    m_aborted = false;
    m_scored = false;
    BusyCursor busy(m_ui);
    if (!preChecks())
        return false;
    std::vector<ScoringMessage> messages;
    const bool scored = scoreClass(m_workspace, m_params, messages);
    // Every engine message is shown, even after a Cancel; any Cancel aborts the run once they are
    // through.
    for (const ScoringMessage &m : messages)
        if (m_ui.message(m.kind, m.text, m.buttons) == Answer::Cancel)
            m_aborted = true;
    if (!scored || m_aborted) {
        m_aborted = true;
        return false;
    }
    // The take-over scored the whole primary class; only now is it cut down to this secondary
    // class.
    if (m_runTakeOver)
        reduceToSecondaryClass(m_workspace, m_params, m_classNumber);
    // Cancel is no longer offered once a result stands, before it is written.
    m_cancelEnabled = false;
    // In a take-over, m_params came from the primary class; the written copy carries this class's
    // number.
    const ScoringParameters written = [&] {
        ScoringParameters p = m_params;
        p.classNumber = m_classNumber;
        return p;
    }();
    // A single-race list run scores without writing anything back.
    if (!m_singleRaceList) {
        try {
            // Points-only runs pass false as the last argument; the group re-scoring asks for such
            // runs.
            writeBack(m_dm, m_classNumber, written, m_workspace, m_load, m_runTakeOver, !m_pointsOnly);
            // A scored final race opens the final phase of the regatta. The settings are read
            // afresh: a re-scoring of the final classes may have stored them meanwhile.
            bool finalRaceScored = false;
            // Any race marked '3', the final class's final race, opens the final phase.
            for (int w = 1; w <= MaxRaces; ++w)
                finalRaceScored = finalRaceScored || m_params.marks.at(w) == '3';
            if (finalRaceScored) {
                m_final = loadFinalSeriesSettings(m_dm);
                // The handler runs only for the run that switches the phase on, not on later
                // re-scorings.
                const bool opened = !m_final.finalPhase;
                m_final.finalPhase = true;
                storeFinalSeriesSettings(m_dm, m_final);
                if (opened && m_finalPhaseOpened)
                    m_finalPhaseOpened();
            }
        } catch (const EngineError &e) {
            reportWriteFailure(e.file());
            return false;
        }
        // Silent child runs leave marking the group changed to the run that started them.
        if (m_group && !m_silent)
            m_group->MarkChanged();
    }
    m_scored = true;
    notify();
    return true;
}

bool ScoringRun::rescoreFinalClasses()
{
    // Every other existing final class is re-scored silently, each with its own marks, before this
    // combined class reads their points.
    std::vector<int> classes;
    for (int c : m_final.finalClasses())
        if (c != m_classNumber && m_dm.classCache.exists(c))
            classes.push_back(c);
    if (!rescoreSilently(classes))
        return false;
    // The final classes have written their points: the combined class reads them again, with
    // the marks built at Start.
    m_final = loadFinalSeriesSettings(m_dm);
    // The reload replaces this class's entries and load facts with what the final classes just
    // wrote.
    m_load = loadWorkspace(m_dm, m_classNumber, m_params, m_workspace);
    return true;
}

bool ScoringRun::rescoreGroupClasses()
{
    // Every primary class that holds a boat of the overall class, in class-number order, with
    // its own marks and discards: the fixed races of the overall class take their points. The
    // overall class writes the entries' totals (the overall rank the next split goes by).
    std::set<int> classes;
    // Only classes scored before are included; the set keeps them unique and in ascending order.
    for (const ScoringEntry &e : m_workspace)
        if (e.primaryClass != m_classNumber && m_dm.classCache.exists(e.primaryClass)
            && m_dm.classCache[e.primaryClass].scored)
            classes.insert(e.primaryClass);
    bool reload = false;
    // One group that cannot be taken over is enough to reload the whole class afterwards.
    const auto take = [&](const ScoringRun &group) { reload = reload || !takeGroupPoints(group); };
    if (!rescoreSilently({classes.begin(), classes.end()}, true, take))
        return false;
    // When every group's points were taken, reading the results again is skipped.
    if (reload)
        m_load = loadWorkspace(m_dm, m_classNumber, m_params, m_workspace);
    return true;
}

// Entries missing from either store are skipped, and only races counted by the group's marks are
// copied. A mismatch of result records returns false at once, leaving earlier entries already
// updated; the caller then reloads the whole class.
bool ScoringRun::takeGroupPoints(const ScoringRun &group)
{
    // What the group wrote is what its stored scores hold now: the overall class takes it as
    // loading would have read it, without reading every result again.
    const StoredScores &from = group.m_load.stored;
    StoredScores &into = m_load.stored;
    const RaceMarks &marks = group.m_params.marks;
    for (ScoringEntry &e : m_workspace) {
        const StoredScores::Entry *source = from.find(e.entryKey);
        StoredScores::Entry *to = into.find(e.entryKey);
        if (!source || !to)
            continue;
        for (int q = 1; q <= MaxRaces; ++q) {
            const size_t i = static_cast<size_t>(q - 1);
            if (!marks.counts(q))
                continue;
            if (source->hasResult.test(i) != to->hasResult.test(i))
                return false; // the group entered a result (a late entry's DNC)
            const StoredScores::RaceTexts &texts = source->races[i];
            for (size_t field = 0; field < StoredScores::ResultFields; ++field)
                to->races[i][field] = into.keep(from.text(texts, static_cast<StoredScores::ResultField>(field)));
            RaceScore &r = e.race(q);
            const QStringView computed = from.text(texts, StoredScores::Rank).trimmed();
            // A rank counts only when its text is digits: " 12 " gives 12, and an empty or
            // lettered text gives 0. Unreadable points also give 0.
            r.computedRank = !computed.isEmpty() && ValueChecks::isDigits(computed) ? static_cast<qint16>(computed.toInt()) : 0;
            r.correctedTime = timeTextSeconds(from.text(texts, StoredScores::Corrected));
            r.points = storedPointsValue(from.text(texts, StoredScores::Points)).value_or(0.0f);
        }
    }
    return true;
}

bool ScoringRun::rescoreSilently(const std::vector<int> &classes, bool pointsOnly,
                                 const std::function<void(const ScoringRun &)> &scored)
{
    // Each class gets a fresh child run that shares tables, interface, group, current factor and
    // final-phase handler, and writes points only when asked.
    for (int c : classes) {
        // Without a grid or a modified mark.
        ScoringRun group(m_dm, m_ui, m_group);
        group.setSilent(true);
        group.setPointsOnly(pointsOnly);
        group.setCurrentFactor(m_currentFactor);
        group.setFinalPhaseHandler(m_finalPhaseOpened);
        // A class that cannot be selected or has no ticked race is skipped; a start that fails
        // without an abort also moves on to the next class.
        if (!group.selectClass(QString::number(c)))
            continue;
        bool anyRace = false;
        for (int w = 1; w <= MaxRaces; ++w)
            anyRace = anyRace || group.raceChecked(w);
        if (!anyRace)
            continue;
        if (group.start()) {
            if (scored)
                scored(group);
        } else if (group.aborted()) {
            // Only a child that was aborted stops the rest and aborts this run too.
            m_aborted = true;
            return false;
        }
    }
    return true;
}

void ScoringRun::reportReadFailure(const QString &file, const QString &detail)
{
    // Aborts and clears the class before the message, so nothing of the half-read class remains.
    m_aborted = true;
    clearClass();
    QString text = QStringLiteral("Beim Lesen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(file);
    if (!detail.isEmpty())
        text += QStringLiteral("\r\r") + detail;
    m_ui.message(MsgKind::Error, text, Buttons::Ok);
}

void ScoringRun::reportStoredNumber(const StoredNumberError &e)
{
    reportReadFailure(e.file(), QStringLiteral("%1\rIm Feld \"%2\" steht \"%3\": das ist keine Zahl.\r"
                                               "Die Klasse kann so nicht gewertet werden.")
                                    .arg(e.place(), e.field(), e.text()));
}

void ScoringRun::reportWriteFailure(const QString &file)
{
    // Nothing was written: the tabs' views read the tables again, and the class is loaded
    // anew before the next run.
    for (TableView *v : {&m_dm.Segler, &m_dm.Seg, &m_dm.SegZE, &m_dm.SegDr, &m_dm.SeGr, &m_dm.Ergeb, &m_dm.ErgDr,
                         &m_dm.Klassen, &m_dm.Wf}) {
        // Only open views in browse state are refreshed; a refresh error is swallowed so that the
        // failure message is still shown.
        try {
            if (v->isOpen() && v->state() == ViewState::Browse)
                v->refresh();
        } catch (const EngineError &) {
        }
    }
    m_aborted = true;
    clearClass();
    m_ui.message(MsgKind::Error,
                 QStringLiteral("Beim Schreiben der Wertung in die Datei \"%1\"\rist ein Fehler aufgetreten!\r"
                                "Die Daten der Regatta sind unverändert.")
                     .arg(file),
                 Buttons::Ok);
}

void ScoringRun::reportNegativeTimes(const WorkspaceLoad &load)
{
    // Once for every race read with a finish before its start.
    for (int i = 0; i < load.negativeTimeRaces.size(); ++i)
        m_ui.message(MsgKind::Warning, negativeSailedTimeMessage(), Buttons::Ok);
}

void ScoringRun::notify()
{
    // Without a callback nothing happens.
    if (m_changed)
        m_changed();
}

} // namespace kelvane
