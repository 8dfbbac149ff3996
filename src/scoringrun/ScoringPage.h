#pragma once

#include "scoringrun/ResultGridModel.h"
#include "scoringrun/ScoringRun.h"

#include <QObject>

#include <functional>

namespace kelvane {

class FileGroup;
class TDataModule2;
class UserInterface;

/// The `Wertung` tab without its widgets: class field, race and fix boxes, discards, Start,
/// "&Abbrechen", the four detail boxes (`WeDetails`) and the result grid.
class ScoringPage : public QObject {
    Q_OBJECT
public:
    ScoringPage(TDataModule2 &dm, UserInterface &ui, FileGroup &group);

    ScoringRun &run() { return m_run; }
    ResultGridModel &grid() { return m_grid; }

    /// The class field was left after a change.
    void classFieldLeft(const QString &text);
    /// Typing in the class field.
    void classFieldEdited();
    /// The person clicked a score or fix box.
    void raceBoxClicked(int race, bool on);
    void fixBoxClicked(int race, bool on);
    void start();
    void cancel();
    /// The group was closed or another one opened.
    void clear();

    /// The class note `KlHinweis` of the selected class, as the memo shows it.
    QString classNote() const { return m_note; }
    /// Typing in the note memo: at most 250 characters; reaching them warns on every change.
    void classNoteEdited(const QString &text);
    /// The memo was left: a changed note is written into the class record.
    void classNoteLeft();

    /// Under the class line while the selected class's results or scoring settings changed
    /// after its last run; empty otherwise.
    QString staleNote() const;
    static QString staleText();

    /// Bits of the four detail boxes; disabled ones are never ticked.
    int enabledDetails() const;
    int details() const { return m_details & enabledDetails(); }
    /// A click on a detail box: stores the boxes in `WeDetails` and fills the grid again.
    void setDetail(int bit, bool on);
    /// Caption of the boat box: "Boot/ORC" for the ORC kinds, else "Boot/Yardstick".
    QString boatDetailCaption() const;

    /// The program option that shows yacht names.
    void setYachtNamesSource(std::function<bool()> source) { m_yachtNames = std::move(source); }
    /// The program setting `StromFaktor`, read when a class is selected.
    void setCurrentFactorSource(std::function<double()> source) { m_currentFactor = std::move(source); }

signals:
    void changed();

private:
    void fillGrid();
    void readDetails();

    TDataModule2 &m_dm;
    FileGroup &m_group;
    UserInterface &m_ui;
    QString m_note;
    bool m_noteChanged = false;
    ScoringRun m_run;
    ResultGridModel m_grid;
    int m_details = 0;
    std::function<bool()> m_yachtNames;
    std::function<double()> m_currentFactor;
};

} // namespace kelvane
