#pragma once

#include "data/LongLivedDatabases.h"
#include "entry/GridColumnLayout.h"
#include "entry/TableGridModel.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace kelvane {

class DatabaseGridModel;
class MasterTransfer;
class TDataModule2;
class UserInterface;

/// The two grids of the master-data tab.
enum class StammGrid { Entries, Master };
/// The master grid's modes: editing its cells, or searching and marking several rows (at start).
enum class StammMode { Edit, Multi };

/// The tab "Stammdaten": the entries of the open group (`SeSta`) above, the master database
/// (`Stamm`) below, rows marked in either, the commands that copy the marked rows into the other
/// grid, the master grid's two modes and deletion, and each grid's column layout and sorting.
class StammdatenPage : public QObject {
    Q_OBJECT
public:
    /// All must outlive the page.
    StammdatenPage(TDataModule2 &dm, LongLivedDatabases &databases, MasterTransfer &transfer, UserInterface &ui,
                   QObject *parent = nullptr);
    ~StammdatenPage() override;

    static QString entriesHeading() { return QStringLiteral("    Aktuelle Segler-Datei"); }
    static QString masterHeading() { return QStringLiteral("    Segler-Stammdatenbank"); }
    QString caption() const { return m_databases.caption(LongLivedDb::Master); }

    TableGridModel &entriesGrid() { return *m_entriesGrid; }
    TableGridModel &masterGrid();
    TableGridModel &grid(StammGrid which) { return which == StammGrid::Master ? masterGrid() : entriesGrid(); }

    /// The grids' hints.
    static QString entriesHint();
    static QString masterHint();

    // --- modes of the master grid ---
    /// Captions and hints ("short|long") of the two mode buttons.
    static QString modeCaption(StammMode mode);
    static QString modeHint(StammMode mode);
    StammMode mode() const { return m_mode; }
    /// "Stammdaten editieren" / "Suchen und Multi-Auswahl". Search mode reads the master
    /// database again from its file.
    void setMode(StammMode mode);
    /// Typing into the master grid searches the column (search mode) instead of editing a cell.
    bool incrementalSearch() const { return m_mode == StammMode::Multi; }
    /// The grid's own delete key removes the marked rows (search mode).
    bool gridDeleteAllowed() const { return m_mode == StammMode::Multi; }
    /// A cell of the master grid typed in edit mode, posted at once under the master rules;
    /// false when the mode, the column or the rules refused it.
    bool editCell(int row, const QString &field, const QString &text);
    /// "Markierte Segler löschen".
    void deleteMarked();

    // --- columns and sorting ---
    GridColumnLayout &layout(StammGrid which) { return which == StammGrid::Master ? *m_masterLayout : *m_entriesLayout; }
    /// A click on a column header: "Segel-Nr" sorts by the entry key `SSNr`, any other column by
    /// itself; ascending, or descending when it was sorted ascending by the same.
    void headerClicked(StammGrid which, int column);
    /// The chooser window's texts.
    static QString chooserTitle(StammGrid which);
    static QString chooserHeading() { return QStringLiteral("Markierte Spalten werden angezeigt..."); }
    static QString chooserHint(StammGrid which);
    static QString chooserCloseCaption() { return QStringLiteral("Schießen"); }
    static QString chooserCloseHint() { return QStringLiteral("Das Fenster wird geschlossen."); }

    /// The layout file ("GridView.ini" of the ini folder), asked for each time: the ini folder
    /// can change while the program runs.
    void setLayoutFile(std::function<QString()> path) { m_layoutFile = std::move(path); }
    /// At start: both layouts under the grids' own names; a missing or damaged file gives the
    /// default layouts.
    void restoreLayouts();
    /// At quit. Returns false when the file could not be written.
    bool saveLayouts();
    /// "Als Standard speichern" / "Standard wiederherstellen" of one grid.
    bool saveStandard(StammGrid which);
    void restoreStandard(StammGrid which);

    /// The frame's commands this page decides on.
    static const QStringList &commandNames();
    bool commandAllowed(const QString &name) const;

    void setMarkedEntries(const QList<int> &rows);
    void setMarkedMaster(const QList<int> &rows);
    const QList<int> &markedEntries() const { return m_markedEntries; }
    const QList<int> &markedMaster() const { return m_markedMaster; }

    /// "Seglerdatei nach SeglerStamm" and "Seglerstamm nach Seglerdatei"; the marks are cleared
    /// afterwards.
    void copyEntriesToMaster();
    void copyMasterToEntries();

    /// The tab came to the front: both grids are read again.
    void enter();

signals:
    void changed();
    void modeChanged();
    void commandsChanged();
    void marksCleared();

private:
    void clearMarks();
    void applySort(StammGrid which);
    void report(const std::exception &e);

    TDataModule2 &m_dm;
    LongLivedDatabases &m_databases;
    MasterTransfer &m_transfer;
    std::unique_ptr<TableGridModel> m_entriesGrid;
    std::unique_ptr<DatabaseGridModel> m_masterGrid;
    std::unique_ptr<GridColumnLayout> m_entriesLayout;
    std::unique_ptr<GridColumnLayout> m_masterLayout;
    UserInterface &m_ui;
    StammMode m_mode = StammMode::Multi;
    std::function<QString()> m_layoutFile;
    QList<int> m_markedEntries, m_markedMaster;
    int m_seStaWatcher = 0;
};

} // namespace kelvane
