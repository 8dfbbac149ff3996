#pragma once

#include "data/ClubBoatRules.h"
#include "data/LongLivedDatabases.h"
#include "data/MasterTransfer.h"
#include "entry/ClubBoatLookup.h"
#include "entry/DatabaseTabPage.h"
#include "entry/StammdatenPage.h"
#include "entry/TDialogBoot.h"
#include "entry/TDialogClub.h"
#include "entry/TDlgBoSuche.h"
#include "entry/TDlgClSuche.h"
#include "output/ClubBoatExport.h"
#include "output/MasterDataExport.h"

namespace kelvane {

class EntryTabs;
class FormAModel;
class MainFormModel;
class TDataModule2;
class TOption;
class UserInterface;
struct DialogFolders;

/// The master, clubs and boat-type databases with their tabs, lists and dialogs, wired to the
/// frame's commands, the working window's tabs and the entry fields' lookups.
class DatabaseTabs {
public:
    /// All must outlive the object.
    DatabaseTabs(TDataModule2 &dm, UserInterface &ui, MainFormModel &mainForm, FormAModel &formA, EntryTabs &entryTabs,
                 TOption &option);
    ~DatabaseTabs();
    DatabaseTabs(const DatabaseTabs &) = delete;
    DatabaseTabs &operator=(const DatabaseTabs &) = delete;

    /// At start, after the settings were read: database paths and dialog folders; the sample
    /// databases are built into the ini folder when they are missing there.
    void readSettings(const DialogFolders &folders, const QString &iniFolder, const QString &programFolder);
    /// At quit: the databases are closed and their paths and folders handed back.
    void close(DialogFolders &folders);
    /// With every new or opened file group.
    void openLongLivedDatabases();

    LongLivedDatabases &databases() { return m_databases; }
    ClubBoatLookup &lookups() { return m_lookup; }
    TDlgClSuche &clubList() { return m_clubList; }
    TDlgBoSuche &boatList() { return m_boatList; }
    TDialogClub &newClub() { return m_newClub; }
    TDialogBoot &newBoat() { return m_newBoat; }
    DatabaseTabPage &clubsPage() { return m_clubsPage; }
    DatabaseTabPage &boatsPage() { return m_boatsPage; }
    StammdatenPage &stammdatenPage() { return m_stammdaten; }

private:
    void updateCommands();
    void wireCommands();

    MainFormModel &m_mainForm;
    FormAModel &m_formA;
    EntryTabs &m_entryTabs;
    TOption &m_option;
    LongLivedDatabases m_databases;
    ClubBoatRules m_rules;
    MasterTransfer m_transfer;
    TDialogClub m_newClub;
    TDialogBoot m_newBoat;
    TDlgClSuche m_clubList;
    TDlgBoSuche m_boatList;
    ClubBoatLookup m_lookup;
    DatabaseTabPage m_clubsPage;
    DatabaseTabPage m_boatsPage;
    StammdatenPage m_stammdaten;
    ClubBoatExport m_export;
    MasterDataExport m_masterExport;
};

} // namespace kelvane
