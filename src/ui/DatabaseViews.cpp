/*
 * Puts the master-data, clubs and boat-type tab views into their pages of FormAView. It then
 * connects each chooser, list and new-record model's showRequested signal to a modal window opened
 * through execPlaced, each under its own key. Every connection uses dialogParent as its context
 * object, so it ends when that widget is destroyed.
 */
#include "ui/DatabaseViews.h"

#include "app/Program.h"
#include "ui/ColumnChooserView.h"
#include "ui/DatabaseTabView.h"
#include "ui/DialogBootView.h"
#include "ui/DialogClubView.h"
#include "ui/DlgBoSucheView.h"
#include "ui/DlgClSucheView.h"
#include "ui/FormAView.h"
#include "ui/PlacedDialog.h"
#include "ui/StammdatenView.h"

namespace kelvane {

void installDatabaseViews(Program &program, FormAView &formA, QWidget *dialogParent)
{
    DatabaseTabs &tabs = program.databaseTabs();
    formA.setPageContent(Tab::Stammdaten, new StammdatenView(tabs.stammdatenPage()));
    formA.setPageContent(Tab::Clubs, new DatabaseTabView(tabs.clubsPage()));
    formA.setPageContent(Tab::Boote, new DatabaseTabView(tabs.boatsPage()));

    // Each of the two master-data grids has its own column layout and chooser key.
    for (const auto &[grid, key] : {std::pair{StammGrid::Master, "DlgStaCol"}, std::pair{StammGrid::Entries, "DlgStaSeCol"}}) {
        GridColumnLayout &layout = tabs.stammdatenPage().layout(grid);
        // layout refers to an object owned by the page and stays valid. key is copied, because the
        // structured binding ends with the loop.
        QObject::connect(&layout, &GridColumnLayout::showRequested, dialogParent, [&program, &layout, dialogParent, key = key] {
            execPlaced<ColumnChooserView>(program, layout, dialogParent, QString::fromLatin1(key), true);
        });
    }

    // The list and new-record models are reached through tabs when the signal fires, so tabs must
    // outlive these connections.
    QObject::connect(&tabs.clubList(), &TDlgClSuche::showRequested, dialogParent, [&program, &tabs, dialogParent] {
        execPlaced<DlgClSucheView>(program, tabs.clubList(), dialogParent, QStringLiteral("DlgClSuche"), true);
    });
    QObject::connect(&tabs.boatList(), &TDlgBoSuche::showRequested, dialogParent, [&program, &tabs, dialogParent] {
        execPlaced<DlgBoSucheView>(program, tabs.boatList(), dialogParent, QStringLiteral("DlgBoSuche"), true);
    });
    QObject::connect(&tabs.newClub(), &TDialogClub::showRequested, dialogParent, [&program, &tabs, dialogParent] {
        execPlaced<DialogClubView>(program, tabs.newClub(), dialogParent, QStringLiteral("DialogClub"), false);
    });
    QObject::connect(&tabs.newBoat(), &TDialogBoot::showRequested, dialogParent, [&program, &tabs, dialogParent] {
        execPlaced<DialogBootView>(program, tabs.newBoat(), dialogParent, QStringLiteral("DialogBoot"), false);
    });
}

} // namespace kelvane
