#pragma once

#include "entry/ControlState.h"
#include "entry/ResultEntry.h"
#include "entry/ResultLinesModel.h"
#include "entry/ResultRows.h"
#include "entry/TDlgStartZt.h"
#include "entry/TSeglerWahlZE.h"

#include <QObject>

#include <functional>

namespace kelvane {

class FileGroup;
class RecordRules;
class TDataModule2;
class UserInterface;

/// The `Ergebnisse` tab without its widgets: class, race and sail-number fields, the grid of
/// result lines, the read-only fields of the current line and the bulk buttons. The lines and
/// their rules are the ResultEntry; this model keeps the controls' state and the focus.
class ResultsPage : public QObject {
    Q_OBJECT
public:
    ResultsPage(TDataModule2 &dm, FileGroup &group, RecordRules &rules, UserInterface &ui);

    ResultEntry &entry() { return m_entry; }
    ResultLinesModel &grid() { return m_grid; }
    TDlgStartZt &startTimes() { return m_startTimes; }
    TSeglerWahlZE &finishWindow() { return m_finishWindow; }

    /// Controls by name: "EdEKlNr", "EdEKlName", "EdEWfNr", "EdESNr", "EdEKl", "EdEStartZt",
    /// "EdEWiedGut" (caption and hint of the value), "BtnDNC", "BtnDNA", "tvGrid".
    const ControlState &control(const QString &name) const;
    /// The control that should have the focus after the last handler ("tvGrid" for the grid).
    const QString &focus() const { return m_focus; }
    /// The grid column the focus goes to in the current line.
    ResultColumn focusColumn() const;

    // --- handlers ---
    /// The class field was left after a change: a valid class sends the focus to the race
    /// field, which keeps its number to be confirmed; no race is loaded yet.
    void classFieldLeft(const QString &text);
    void raceFieldLeft(const QString &text);
    /// Enter or Tab in the race field: loads the race unless it is the one already loaded.
    void raceFieldConfirmed(const QString &text);
    /// Delete or Backspace on an editable cell of the current line: the field is emptied as a
    /// blank typed into it would, and the line posted. false when refused or not editable.
    bool clearCell(ResultColumn column);
    /// The sail-number search was left or confirmed with Enter.
    void searchLeft(const QString &text);
    /// The grid's cursor went to another line; false when the pending line was refused.
    bool currentRowChosen(int row);
    /// Enter in the grid: posts the line and goes on to the next one.
    void gridEnter();
    void dncClicked() { m_entry.assignCodeToRest(QStringLiteral("DNC")); refreshControls(); }
    void dnaClicked() { m_entry.assignCodeToRest(QStringLiteral("DNA")); refreshControls(); }
    void clearAllClicked();
    /// "Startzeit / Zeitversatz eingeben" for the chosen race.
    void startTimesCommand();
    /// "Ergebnisse nach Zieleinlauf" (on) and "Ergebnisse nach Seglerliste", "Ende" (off).
    void setFinishMode(bool on);
    /// "Letztes Ergebnis löschen".
    void deleteLastClicked();
    /// A boat of the finish window clicked.
    void finishRowClicked(int row);
    /// A click on a column header.
    void headerClicked(ResultColumn column);
    /// The code pick list of the regatta's rules edition ("code\texplanation").
    QStringList codePickList() const;
    /// A code chosen from the pick list for the current line (its first three characters).
    void codeChosen(const QString &pickLine);

    /// Leaving the tab: the pending line is posted; false keeps the tab in front.
    bool leave();
    /// Entering the tab: class and race are applied again and the working copy reloaded.
    void enter();
    void groupClosed();

    /// Opens the class selection for "M" and returns after it was closed; the flags of the
    /// class cache then hold the choice. Returns the text for the class-name box ("1, 3, 12"),
    /// empty when it keeps " >> Mehrere Klassen <<".
    void setClassSelection(std::function<QString()> choose) { m_chooseClasses = std::move(choose); }
    /// Several matches of the sail-number search: the chosen row, or -1.
    void setMatchChooser(std::function<int(const QStringList &rows)> choose) { m_chooseMatch = std::move(choose); }
    /// Regatta options for the columns.
    bool nationalityShown() const;
    bool yachtColumnShown() const;
    bool bowNumbers() const;

signals:
    void changed();
    /// The finish window is to be shown or hidden.
    void finishWindowShown(bool shown);
    /// A handler outside the tab's own controls (the finish window) moved the focus.
    void focusMoved();

private:
    void refreshControls();
    ControlState &state(const QString &name);

    TDataModule2 &m_dm;
    UserInterface &m_ui;
    ResultEntry m_entry;
    ResultLinesModel m_grid;
    TDlgStartZt m_startTimes;
    TSeglerWahlZE m_finishWindow;
    std::map<QString, ControlState> m_controls;
    QString m_focus = QStringLiteral("EdEKlNr");
    std::function<QString()> m_chooseClasses;
    std::function<int(const QStringList &)> m_chooseMatch;
    bool m_focusSearchAfterPost = false;
};

} // namespace kelvane
