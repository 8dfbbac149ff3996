#pragma once

#include "scoring/ScoringParameters.h"
#include "scoring/ScoringWorkspace.h"
#include "scoringrun/ScoringTables.h"

#include <QString>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace kelvane {

class ClassCache;
class FileGroup;
class TDataModule2;
class UserInterface;

/// The scoring run of one class as the `Wertung` tab and `kelvane-cli score` drive it: select a
/// class, tick races, choose the discards, start. Loads from the tables, checks, scores with the
/// engine and writes back. Holds no widget; the page model and the command line read its state.
class ScoringRun {
public:
    ScoringRun(TDataModule2 &dm, UserInterface &ui, FileGroup *group);

    // --- class selection ---
    /// Validates the typed text, loads the class and prepares the boxes. false when the text
    /// was refused or the class has no results (its message was shown; the fields are cleared).
    bool selectClass(const QString &text);
    /// Typing in the class field: the loaded class and the grid go.
    void clearClass();
    bool hasClass() const { return m_classNumber != 0; }
    int classNumber() const { return m_classNumber; }
    /// The class field as it shows a selected class: right-aligned in three characters.
    QString classFieldText() const;
    QString className() const { return m_className; }
    QString classNote() const { return m_classNote; }
    /// The highest `Wf` among the class's results.
    int highestClassRace() const { return m_load.highestClassRace; }

    /// The class settings the selection reads (class list of the tab).
    const ClassCache &classCache() const;

    // --- race and fix boxes, discards, take-over choice ---
    bool raceBoxEnabled(int race) const;
    bool raceChecked(int race) const { return m_raceChecked[static_cast<size_t>(race - 1)]; }
    void setRaceChecked(int race, bool on);
    /// The second row of boxes exists for group-scoring classes and final-series roles 3 to 5.
    bool fixBoxesVisible() const;
    bool fixChecked(int race) const { return m_fixChecked[static_cast<size_t>(race - 1)]; }
    void setFixChecked(int race, bool on);
    /// A click of the person on a score or fix box (programmatic ticks use the setters above).
    /// For a class of a final series the click also makes its race the final race and keeps
    /// the pair of boxes consistent with the class's role.
    void clickRaceBox(int race, bool on);
    void clickFixBox(int race, bool on);
    /// The regatta's final race as the boxes have set it.
    int finalRace() const { return m_final.finalRace; }
    bool discardsEnabled() const { return hasClass() && m_load.highestClassRace >= 2; }
    int discards() const { return m_discards; }
    /// Takes the spin edit's value; ignored while the spin edit is disabled.
    void setDiscards(int discards);
    /// The discards the run scores with and stores: the spin edit's value, or in a take-over
    /// the selected class's own. Never any while the class has results of one race only.
    int discardsForRun() const;
    /// "Wie Sekundärklasse werten? ": a secondary class whose entries share one primary class.
    bool takeOverChoiceVisible() const;
    bool takeOverChosen() const { return m_takeOver; }
    void setTakeOverChosen(bool on) { m_takeOver = on; }

    // --- the run ---
    /// Builds the marks from the boxes, checks, scores and writes back. true when the class
    /// was scored and written.
    bool start();
    /// "&Abbrechen": stops the run and releases the class.
    void cancel();
    bool cancelEnabled() const { return m_cancelEnabled; }
    bool aborted() const { return m_aborted; }
    /// A scored class: the workspace in ranked order and the parameters it was scored with.
    bool hasResult() const { return m_scored; }
    const ScoringWorkspace &workspace() const { return m_workspace; }
    const ScoringParameters &parameters() const { return m_params; }

    /// A re-scoring inside a group or final-series run: the regatta is not marked modified
    /// and the page shows no grid for it.
    void setSilent(bool on) { m_silent = on; }
    bool silent() const { return m_silent; }
    /// The run writes the races' points and statistics, but neither the class's marks and
    /// discards nor the entries' totals: a group class scored for the overall class (which
    /// writes the totals), or a race of an earlier group split scored again in that split.
    void setPointsOnly(bool on) { m_pointsOnly = on; }
    /// The run serves the list of one race: it scores, but writes nothing back.
    void setSingleRaceList(bool on) { m_singleRaceList = on; }
    bool singleRaceList() const { return m_singleRaceList; }

    /// The program setting `StromFaktor`, 0.75 to 1.00.
    void setCurrentFactor(double factor) { m_currentFactor = factor; }
    /// Told when a scored final race opens the final phase of the regatta (the group pages
    /// go).
    void setFinalPhaseHandler(std::function<void()> handler) { m_finalPhaseOpened = std::move(handler); }
    /// Told after a finished run and after the class was cleared (the grid follows).
    void setChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    bool loadClass(int classNumber);
    bool preChecks();
    /// Enters DNC for the races the boats lack (workspace position, races), in one
    /// transaction, and into the workspace; false after a write failure (reported).
    bool enterDnc(const std::vector<std::pair<int, std::vector<int>>> &dncFor);
    bool run();
    void notify();
    void reportNegativeTimes(const WorkspaceLoad &load);
    void reportWriteFailure(const QString &file);
    /// `detail` says what was wrong when it is known.
    void reportReadFailure(const QString &file, const QString &detail = QString());
    void reportStoredNumber(const StoredNumberError &e);
    bool selectClassFromText(const QString &text);
    /// Runs a step that reads the tables; a stored text that is no number or a file that
    /// cannot be read is reported (naming the file) and the step counts as refused.
    template<typename Step>
    bool readingTables(Step step);
    bool startRun();
    /// Scores the final and fleet classes silently before a combined class; false when one of
    /// them was aborted.
    bool rescoreFinalClasses();
    /// A click on either box of race r of a final-series class.
    void clickedFinalSeriesBox(int race, bool on);
    /// Scores the primary classes that hold the overall class's boats silently before the
    /// overall class; false when one of them was aborted.
    bool rescoreGroupClasses();
    /// Scores each class with its own marks and discards, silently; false when one was aborted.
    /// `scored` hears of each class that was scored.
    bool rescoreSilently(const std::vector<int> &classes, bool pointsOnly = false,
                         const std::function<void(const ScoringRun &)> &scored = {});
    /// Takes the points a group's run wrote into the overall class's workspace; false when the
    /// group entered results the workspace lacks, which must then be loaded again.
    bool takeGroupPoints(const ScoringRun &group);
    /// A click on either box of race r of a group-scoring class: ticking a race of the overall
    /// class fixes it, unticking a fixed race asks first (Cancel ticks it again).
    void clickedGroupBox(int race, bool on, bool fixBox);
    bool confirmUnfixing(int race, bool overallClass);

    TDataModule2 &m_dm;
    UserInterface &m_ui;
    FileGroup *m_group;

    /// The highest race whose boxes can be ticked.
    int highestBox() const;
    /// The selected class's own discards, as far as its races allow any.
    int classDiscards() const;

    int m_classNumber = 0;
    FinalSeriesSettings m_final;
    QString m_className, m_classNote;
    ScoringWorkspace m_workspace;
    ScoringParameters m_params;
    WorkspaceLoad m_load;
    std::array<bool, MaxRaces> m_raceChecked{};
    std::array<bool, MaxRaces> m_fixChecked{};
    int m_discards = 0;
    bool m_takeOver = false;
    bool m_runTakeOver = false;
    bool m_aborted = false;
    bool m_cancelEnabled = false;
    bool m_scored = false;
    bool m_silent = false;
    bool m_singleRaceList = false;
    bool m_pointsOnly = false;
    double m_currentFactor = 1.0;
    std::function<void()> m_changed;
    std::function<void()> m_finalPhaseOpened;
};

} // namespace kelvane
