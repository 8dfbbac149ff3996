#include "ui/DatabaseViews.h"

#include "app/Program.h"
#include "ui/DatabaseTabView.h"
#include "ui/DialogBootView.h"
#include "ui/DialogClubView.h"
#include "ui/DlgBoSucheView.h"
#include "ui/DlgClSucheView.h"
#include "ui/FormAView.h"
#include "ui/StammdatenView.h"
#include "ui/WindowPlacement.h"

namespace kelvane {

namespace {

template <typename View, typename Model>
void showModal(Program &program, Model &model, QWidget *parent, const QString &key, bool sizeable)
{
    View view(model, parent);
    WindowPositions &positions = program.settings().windowPositions();
    WindowPlacement::restore(view, positions, key, sizeable);
    view.exec();
    WindowPlacement::remember(view, positions, key);
}

} // namespace

void installDatabaseViews(Program &program, FormAView &formA, QWidget *dialogParent)
{
    DatabaseTabs &tabs = program.databaseTabs();
    formA.setPageContent(Tab::Stammdaten, new StammdatenView(tabs.stammdatenPage()));
    formA.setPageContent(Tab::Clubs, new DatabaseTabView(tabs.clubsPage()));
    formA.setPageContent(Tab::Boote, new DatabaseTabView(tabs.boatsPage()));

    QObject::connect(&tabs.clubList(), &TDlgClSuche::showRequested, dialogParent, [&program, &tabs, dialogParent] {
        showModal<DlgClSucheView>(program, tabs.clubList(), dialogParent, QStringLiteral("DlgClSuche"), true);
    });
    QObject::connect(&tabs.boatList(), &TDlgBoSuche::showRequested, dialogParent, [&program, &tabs, dialogParent] {
        showModal<DlgBoSucheView>(program, tabs.boatList(), dialogParent, QStringLiteral("DlgBoSuche"), true);
    });
    QObject::connect(&tabs.newClub(), &TDialogClub::showRequested, dialogParent, [&program, &tabs, dialogParent] {
        showModal<DialogClubView>(program, tabs.newClub(), dialogParent, QStringLiteral("DialogClub"), false);
    });
    QObject::connect(&tabs.newBoat(), &TDialogBoot::showRequested, dialogParent, [&program, &tabs, dialogParent] {
        showModal<DialogBootView>(program, tabs.newBoat(), dialogParent, QStringLiteral("DialogBoot"), false);
    });
}

} // namespace kelvane
