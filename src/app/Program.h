#pragma once

#include "app/DatabaseTabs.h"
#include "app/EntryTabs.h"
#include "app/FormAModel.h"
#include "app/MainFormModel.h"
#include "app/ProgramSettings.h"
#include "app/TOption.h"
#include "app/TUserPath.h"
#include "common/Clock.h"
#include "common/UserInterface.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "entry/GroupsPage.h"
#include "entry/FinalSeriesGridModel.h"
#include "entry/FinalSeriesPage.h"
#include "entry/PrintPage.h"
#include "entry/ProtocolPage.h"
#include "entry/ReceiptPrint.h"
#include "entry/ResultsPage.h"
#include "entry/TDlgMehrKl.h"
#include "entry/TKaenguruh.h"
#include "exchange/TMeldeImp.h"
#include "output/Publisher.h"
#include "scoringrun/ScoringPage.h"
#include "settings/SettingsFiles.h"

#include <QString>

namespace kelvane {

/// Where the program lives. Tests pass a temporary folder so nothing is written next to the binary.
struct ProgramLocation {
    QString folder;   ///< the program's folder: data folder at start, help file, database folder
    QString fileName; ///< the program's file, named in the help file's message
    /// Per-user folder for the settings when the program folder cannot be written; empty keeps
    /// them in the program folder whatever happens.
    QString userFolder{};
    /// The running program's folder and file.
    static ProgramLocation current();
};

/// One run of the program: the data module, the regatta file group, the frame's and the working
/// window's models, kept in step through the file group's reports. Views are built on top of it.
class Program : public FileGroupObserver {
public:
    /// Creates the frame, the working window and the data module as the program's start does.
    /// ui must outlive the program.
    Program(UserInterface &ui, const ProgramLocation &location);
    ~Program() override;
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    /// A regatta named on the command line (a double click in the file manager): its R file is
    /// opened as "Oeffnen..." opens a picked one. Any other file is refused with a message; an
    /// empty path does nothing.
    void openAtStart(const QString &path);

    UserInterface &ui() { return m_ui; }
    TDataModule2 &dataModule() { return m_dm; }
    FileGroup &fileGroup() { return m_fileGroup; }
    MainFormModel &mainForm() { return m_mainForm; }
    FormAModel &formA() { return m_formA; }
    const ProgramLocation &location() const { return m_location; }
    SettingsFiles &settingsFiles() { return m_settingsFiles; }
    ProgramSettings &settings() { return m_settings; }
    TOption &option() { return m_option; }
    TUserPath &userPath() { return m_userPath; }
    /// The class selection shared by result entry, the race protocol and the print page.
    TDlgMehrKl &classSelection() { return m_classSelection; }
    /// Record rules and the classes and entries pages.
    EntryTabs &entryTabs() { return m_entryTabs; }
    /// Master, clubs and boat-type databases, their tabs, lists and dialogs.
    DatabaseTabs &databaseTabs() { return m_databaseTabs; }
    /// The `Wertung` tab.
    ScoringPage &scoringPage() { return m_scoringPage; }
    /// The `Finale` tab and its entry grid.
    FinalSeriesPage &finalSeriesPage() { return m_finalSeriesPage; }
    FinalSeriesGridModel &finalSeriesGrid() { return m_finalSeriesGrid; }
    /// The `Wf-Protokoll` tab.
    ProtocolPage &protocolPage() { return m_protocolPage; }
    /// The `Ergebnisse` tab.
    ResultsPage &resultsPage() { return m_resultsPage; }
    GroupsPage &groupsPage() { return m_groupsPage; }
    /// The `Drucken` tab.
    PrintPage &printPage() { return m_printPage; }
    /// "&Quittung drucken" of the entries tab.
    ReceiptPrint &receiptPrint() { return m_receiptPrint; }
    /// The registration import dialog and its error protocol window.
    TMeldeImp &meldeImp() { return m_meldeImp; }
    TMeldeImpProt &meldeImpProt() { return m_meldeImpProt; }
    TKaenguruh &kaenguruh() { return m_kaenguruh; }

    // FileGroupObserver
    void savedStateChanged(bool saved) override;
    void titleChanged(const QString &title) override;
    void groupOpened(bool isNew) override;
    void groupClosed() override;
    void fillNewRegattaSettings() override;
    void applyRegattaSettings() override;
    void openLongLivedDatabases() override;
    void rememberSelections() override;
    void restoreSelections() override;

private:
    void pointDataModuleAtProgramFolder();
    void wireSettingsCommands();
    void wireExchangeCommands();
    void wireProtocolTab();
    void wireResultCommands();
    void wirePrintTab();
    void wireReceipts();
    void wireFinalTab();
    /// Closing the long-lived databases and writing the settings when the program ends.
    void shutdown();

    UserInterface &m_ui;
    ProgramLocation m_location;
    TDataModule2 m_dm;
    FileGroup m_fileGroup;
    MainFormModel m_mainForm;
    FormAModel m_formA;
    SettingsFiles m_settingsFiles;
    ProgramSettings m_settings;
    TOption m_option;
    TUserPath m_userPath;
    EntryTabs m_entryTabs;
    DatabaseTabs m_databaseTabs;
    ScoringPage m_scoringPage;
    FinalSeriesPage m_finalSeriesPage;
    FinalSeriesGridModel m_finalSeriesGrid;
    TDlgMehrKl m_classSelection;
    ProtocolPage m_protocolPage;
    ResultsPage m_resultsPage;
    GroupsPage m_groupsPage;
    SystemClock m_clock;
    PrintPage m_printPage;
    Publisher m_publisher;
    ReceiptPrint m_receiptPrint;
    TMeldeImpProt m_meldeImpProt;
    TMeldeImp m_meldeImp;
    TKaenguruh m_kaenguruh;
};

} // namespace kelvane
