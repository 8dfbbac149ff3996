#pragma once

#include "common/Numbers.h"
#include "entry/GroupRaceSplit.h"
#include "entry/ResultChecks.h"
#include "entry/ResultStore.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace kelvane {

class FileGroup;
class RecordRules;
class TDataModule2;
class UserInterface;

/// The fields of a result line that can be typed.
enum class ResultField { Rank, StartTime, FinishTime, Code, Value, ZfpCount };

/// One boat's line of the race being entered: who it is and the working copy of its result.
struct ResultLine {
    QString key; ///< `SSNr`
    QString nat, sailNr, yachtName, bowNr, helmName, helmFirstName;
    int classNr = 0; ///< primary class `PKl`
    QString rank, startTime, finishTime, sailedTime, code, value;
    int zfpCount = 0;
    int count = 0;   ///< order number `Count`
    QString sortKey; ///< `Sort`
    /// Rank, finish time and code all empty: the boat has no result in the race yet.
    bool open() const { return rank.isEmpty() && finishTime.isEmpty() && code.isEmpty(); }
};

/// Per class, what the working copy needs of the class record.
struct ResultClassInfo {
    ResultKind type = ResultKind::Place;
    QString marks;     ///< `Gewert_Wf`
    QString startTime; ///< `StartZeit`, fifteen slots of "hh:mm:ss"
    /// Slot w of the start times; "00:00:00" when the record holds fewer than fifteen.
    QString startSlot(int race) const;
};

/// Result entry for one race of one or several classes, without widgets: the working copy of
/// the race in the entry records, the checks of every typed field, ranks that are inserted,
/// tied or deleted, the sailed times, the bulk actions and the orders of the lines. The
/// results tab shows it and the command line drives it line by line. Every post writes the
/// changed lines into the entries and their stored results into `Ergeb`.
class ResultEntry : public QObject {
    Q_OBJECT
public:
    enum class Order { SailAscending, SailDescending, SortKey };
    enum class ClassChoice { Refused, Single, Several };

    ResultEntry(TDataModule2 &dm, FileGroup &group, RecordRules &rules, UserInterface &ui);

    // --- class and race ---
    /// `EdEKlNr` left after a change. "M" hands the choice to the class selection (the flags
    /// of the class cache); a number selects that class alone. Refusals are reported.
    ClassChoice selectClassText(const QString &text);
    /// The classes whose result-entry flag is set (after "M").
    void selectFlaggedClasses();
    const QList<int> &selectedClasses() const { return m_classes; }
    bool isSelected(int classNr) const { return m_selected[static_cast<size_t>(classNr)]; }
    /// `EdEWfNr` left after a change: checks the race (and its fixing) and loads it.
    bool selectRace(const QString &text);
    int race() const { return m_race; }
    /// Loads the working copy of the chosen race again (pending line posted first).
    void reload();
    /// A race of an earlier group split opened again is scored in that split and the current
    /// split comes back (leaving the tab, saving, closing). Nothing when none is open.
    void finishGroupRace() { m_groupSplit.finish(); }
    int groupRaceOpen() const { return m_groupSplit.race(); }
    /// Forgets classes, race and lines (group closed).
    void clear();
    bool loaded() const { return m_race > 0; }
    const ResultClassInfo &classInfo(int classNr) const { return m_info[static_cast<size_t>(classNr)]; }

    // --- lines, in the shown order ---
    int rowCount() const { return static_cast<int>(m_order.size()); }
    /// The line of a row as it shows: the edit buffer for the row being edited.
    const ResultLine &line(int row) const;
    int rowOfKey(const QString &key) const;
    /// Shown rows whose sail number equals the text, without regard to case.
    QList<int> findSailNumber(const QString &sailNr) const;

    // --- current line and editing ---
    int currentRow() const { return m_current; }
    /// Posts a pending line first; false (and the current row kept) when that was refused.
    bool setCurrentRow(int row);
    bool editing() const { return m_editRow >= 0; }
    /// A value typed into a field of the current line. With checkNow, code and value are checked
    /// at once, as when their field is left; false when the check refused it (the field is
    /// cleared). Otherwise every check waits for the post.
    bool setField(ResultField field, const QString &text, bool checkNow = true);
    /// Checks the changed fields (code, value, rank, start time, finish time), stores the line
    /// and everything its rank moved, and re-sorts. false: refused, the line stays in edit
    /// (a refused rank cancels the line's changes).
    bool post();
    void cancel();
    /// Field that a refusal last left wrong, for the focus.
    ResultField refusedField() const { return m_refused; }

    // --- what each line may take ---
    ResultKind typeOf(const ResultLine &line) const { return m_info[static_cast<size_t>(line.classNr)].type; }
    bool fieldEnabled(int row, ResultField field) const;
    /// Over all selected classes: which columns the tab shows.
    bool showsRank() const;
    bool showsTimes() const;
    bool showsIndividualStart() const;

    // --- bulk actions ---
    /// "DNC" / "DNA": every shown line without rank, finish time and code gets the code.
    void assignCodeToRest(const QString &code);
    /// "Alle Ergebnisse löschen"; ask = false skips the question (the command line).
    bool clearAll(bool ask = true);

    // --- order ---
    Order order() const { return m_orderKind; }
    void setOrder(Order order);
    /// A click on the sail-number header: ascending, descending, ascending …
    void toggleSailOrder();

    /// Writes the lines posted since the last time into the entries' working fields (`Seg`):
    /// a post stores the result at once and leaves these for the tab's leaving, a save or a
    /// close, so it commits one file, not two.
    void flushWorkingCopy();

    // --- finish recording ("Ergebnisse nach Zieleinlauf") ---
    /// Turns the mode on or off and loads the race again: lines with a result keep their
    /// numbers, the others wait in the finish window until they are recorded.
    void setFinishMode(bool on);
    bool finishMode() const { return m_finishMode; }
    /// Lines of the finish window (`Count` 3000), in sail-number order.
    std::vector<int> waitingLines() const;
    const ResultLine &lineAtIndex(int lineIndex) const { return m_lines.at(static_cast<size_t>(lineIndex)); }
    /// Waiting lines whose sail number equals the text, without regard to case.
    std::vector<int> findWaiting(const QString &sailNr) const;
    /// The boat crosses the line: the next place of its class (rank classes), the next order
    /// number, appended to the shown lines and stored.
    bool recordFinish(int lineIndex);
    /// "Letztes Ergebnis löschen": the boat recorded last goes back to the finish window.
    bool deleteLastFinish();

    /// Class start slots changed (start-time dialog): lines of "Z" and "U" classes take the new
    /// slot and their sailed times are computed again; the changed lines are stored.
    void startTimesChanged();

signals:
    /// Rows from first to last show something else.
    void linesChanged(int first, int last);
    /// The rows are about to be arranged anew, and have been (same lines, other order).
    void aboutToReorder();
    void reordered();
    /// The lines are about to be replaced, and have been.
    void aboutToReset();
    void resetDone();
    void currentRowChanged(int row);
    /// A line is about to be appended at row, or taken away from the end, and has been.
    void aboutToAppendRow(int row);
    void rowAppended();
    void aboutToRemoveRow(int row);
    void rowRemoved();
    /// The finish window lists other boats.
    void waitingChanged();

private:
    void loadClassInfo();
    void load();
    void buildOrder();
    void sortLines();
    void refreshSortKey(ResultLine &line) const;
    ResultLine &lineAt(int row) { return m_lines[static_cast<size_t>(m_order[static_cast<size_t>(row)])]; }
    int indexOfRow(int row) const { return m_order[static_cast<size_t>(row)]; }

    bool checkCode();
    bool checkValue();
    bool checkRank(std::vector<std::pair<int, QString>> &moved);
    bool checkStart();
    bool checkFinish();
    void refuse(ResultField field, const QString &message);
    int highestRank(int classNr) const;
    /// Other lines of the class whose rank is r.
    bool rankHeldElsewhere(int lineIndex, int classNr, int rank) const;
    void closeGap(int lineIndex, int classNr, int rank, std::vector<std::pair<int, QString>> &moved) const;
    void store(const std::vector<int> &lineIndexes);
    void writeMarks();

    TDataModule2 &m_dm;
    FileGroup &m_group;
    RecordRules &m_rules;
    UserInterface &m_ui;
    ResultStore m_store{m_dm, m_rules};
    GroupRaceSplit m_groupSplit;

    QList<int> m_classes;
    std::array<bool, MaxClasses + 1> m_selected{};
    std::array<ResultClassInfo, MaxClasses + 1> m_info{};
    int m_race = 0;
    std::vector<ResultLine> m_lines; ///< lines of the selected classes
    std::vector<int> m_order;        ///< row -> line index
    std::vector<int> m_rowOf;        ///< line index -> row
    std::vector<int> m_unwritten;    ///< lines whose working fields the entries do not hold yet
    Order m_orderKind = Order::SailAscending;
    int m_current = -1;

    int m_editRow = -1;
    ResultLine m_edit;
    unsigned m_modified = 0;  ///< bits of the fields typed since the line's last check
    QString m_rankAtStart;
    bool m_silentGap = false; ///< a code took the rank away: its gap closes without a question
    ResultField m_refused = ResultField::Rank;
    bool m_clockWarned = false;
    bool m_finishMode = false;
    int m_recorded = 1; ///< the next recorded boat's number n
};

} // namespace kelvane
