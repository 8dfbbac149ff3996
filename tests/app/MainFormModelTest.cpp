/*
 * Tests the main form's command model on a program from ProgramFixture. It checks which commands
 * and menus are enabled with and without an open file group, and how that follows the shown tab, a
 * page's allow flag and the group's changed state. It also covers how quitting, help and a file
 * named at start talk to the user through the scripted interface. Each test queues answers with
 * ui.answerNext before the call that asks, then compares ui.texts() with every question and
 * message in the order they came. Further tests cover the command table's shape, start with a bad
 * folder, FormA's pages and its screen width check.
 */
#include "support/ProgramFixture.h"
#include "app/Program.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

// The save question for the new unnamed group; the whole text is compared, spaces included, so any
// change in the program's wording breaks these tests.
const QString SaveQuestion =
    QStringLiteral("Daten in  'Unbenannt.R47'  geändert und  n i c h t  gesichert!   Sichern?");
// Asked first by requestQuit; the quit tests expect it before any save question.
const QString QuitQuestion = QStringLiteral("Möchten Sie Kelvane wirklich beenden?");

// Each test gets a fresh program, a scripted ui and a temporary folder dir from ProgramFixture.
class MainFormModelTest : public ProgramFixture {
protected:

    MainFormModel &model() { return program->mainForm(); }
    // Opens an unnamed group through ActFileNew, the command the menu uses, and checks it is open,
    // the precondition of every group-command test.
    void newGroup()
    {
        ASSERT_TRUE(model().trigger("ActFileNew"));
        ASSERT_TRUE(program->fileGroup().isOpen());
    }

};

// No group is open at start, so only the file and help commands that need no group may be enabled.
TEST_F(MainFormModelTest, AtStartOnlyTheCommandsWithoutAGroupAreEnabled)
{
    // The streamed name tells which command failed.
    for (const char *name : {"ActFileNew", "ActFileOpen", "MnDatenKopieren", "MnDateiLoeschen",
                             "MnIniOrdner", "MnMeldeIni", "MnBeenden", "MnHilfe", "MnInfo"})
        EXPECT_TRUE(model().isEnabled(name)) << name;

    // The group commands, and the always-available ones whose features are not there yet.
    for (const char *name : {"ActFileClose", "ActFileSave", "ActFileSaveAs", "ActFilePrint",
                             "ActImportCSVFile", "ActExportCSVFile", "ActMeldeImport",
                             "ActRaceOfficeImport", "MnKaenguruh", "TbOptionen",
                             "MnDruckerEinrichtung"})
        EXPECT_FALSE(model().isEnabled(name)) << name;

    // Before a group exists, the edit and data menus are disabled as a whole.
    for (Menu menu : {Menu::Bearbeiten, Menu::Stammdaten, Menu::Clubs, Menu::Boote, Menu::Optionen})
        EXPECT_FALSE(model().isMenuEnabled(menu)) << MainFormModel::menuTitle(menu).toStdString();
    // Any command outside the Datei and Hilfe menus must be disabled, so a command added to
    // another menu must start disabled too.
    for (const Command &c : model().commands()) {
        if (c.menu != Menu::Datei && c.menu != Menu::Hilfe) {
            EXPECT_FALSE(model().isEnabled(c.name)) << c.name.toStdString();
        }
    }

    // Without a group the title is empty, the Klassen tab shows and starting raised no message.
    EXPECT_EQ(program->formA().title(), QString());
    EXPECT_EQ(program->formA().shownTab(), Tab::Klassen);
    EXPECT_TRUE(ui.messages.empty());
}

// Save follows the group's changed state: disabled right after ActFileNew, enabled after
// MarkChanged, disabled again after MarkSaved.
TEST_F(MainFormModelTest, NewGroupEnablesTheGroupCommandsAndSaveFollowsTheChangedState)
{
    newGroup();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(program->formA().title(), QStringLiteral("Unbenannt.r47"));
    EXPECT_EQ(program->formA().shownTab(), Tab::Klassen);
    EXPECT_TRUE(model().isEnabled("ActFileClose"));
    EXPECT_TRUE(model().isEnabled("ActFileSaveAs"));
    // A new group is unchanged, so Save is off while Save As is on.
    EXPECT_FALSE(model().isEnabled("ActFileSave"));
    EXPECT_TRUE(model().isMenuEnabled(Menu::Optionen));
    EXPECT_TRUE(model().isMenuEnabled(Menu::Bearbeiten));
    EXPECT_TRUE(model().isEnabled("TbOptionen"));
    EXPECT_TRUE(model().isEnabled("ActFilePrint"));

    // isEnabled reflects MarkChanged and MarkSaved at once, with no further call in between.
    program->fileGroup().MarkChanged();
    EXPECT_TRUE(model().isEnabled("ActFileSave"));
    program->fileGroup().MarkSaved();
    EXPECT_FALSE(model().isEnabled("ActFileSave"));

    // Closing a changed group without saving takes every group command away again.
    program->fileGroup().MarkChanged();
    // No at the save question closes the group without saving; that question is the only text
    // raised.
    ui.answerNext(Answer::No);
    ASSERT_TRUE(model().trigger("ActFileClose"));
    EXPECT_EQ(ui.texts(), QStringList{SaveQuestion});
    EXPECT_FALSE(program->fileGroup().isOpen());
    // The title is cleared together with the group.
    EXPECT_EQ(program->formA().title(), QString());
    for (const char *name : {"ActFileClose", "ActFileSave", "ActFileSaveAs"})
        EXPECT_FALSE(model().isEnabled(name)) << name;
    EXPECT_FALSE(model().isMenuEnabled(Menu::Bearbeiten));
    EXPECT_FALSE(model().isMenuEnabled(Menu::Optionen));
}

// A wired command runs only while both the group rule and the page's allow flag (setAllowed) hold,
// and the before-group hook runs ahead of it.
TEST_F(MainFormModelTest, WiredCommandIsEnabledOnlyWhileItsRuleAndItsPageAllowIt)
{
    // The log records the order in which the hook and the action run.
    QStringList log;
    model().setBeforeGroupCommand([&log] { log << "rescore"; });
    model().wire("ActFilePrint", [&log] { log << "print"; });
    // With no group open, trigger refuses the print command and returns false.
    EXPECT_FALSE(model().trigger("ActFilePrint"));
    newGroup();
    // Clearing drops whatever newGroup's own trigger logged, so only the calls below count.
    log.clear();
    EXPECT_TRUE(model().trigger("ActFilePrint"));
    // The page withdraws its permission, so trigger returns false even though a group is open.
    model().setAllowed("ActFilePrint", false);
    EXPECT_FALSE(model().trigger("ActFilePrint"));
    // Commands that do not touch the group's tables leave a pending re-scoring alone.
    EXPECT_TRUE(model().trigger("MnInfo"));
    // Exactly one rescore and then one print: the refused trigger and MnInfo added nothing, so the
    // hook ran only for the accepted group command.
    EXPECT_EQ(log, (QStringList{"rescore", "print"}));
}

// Bearbeiten items show and are enabled only when their tabCode equals the code of the shown tab,
// while each data tab enables just its own menu.
TEST_F(MainFormModelTest, MenusFollowTheShownTab)
{
    newGroup();
    // Every Bearbeiten item gets an empty action, so the wiring does not decide the enabled state
    // checked below.
    for (const Command *c : model().commands(Menu::Bearbeiten))
        model().wire(c->name, [] {});

    // One row per tab: the tab, the tabCode its edit items carry, and its own menu.
    struct Case {
        Tab tab;
        int visibleCode; // 0: no Bearbeiten item shows and the menu is disabled
        Menu tabMenu;    // the menu that belongs to the tab, Menu::None if none
    };
    // For example, Segler has code 2, so only the items with tabCode 2 (ActSegSearch and the
    // others) show; Wertung has 0, so no item shows and Bearbeiten is disabled.
    const Case cases[] = {
        {Tab::Klassen, 1, Menu::None},   {Tab::Segler, 2, Menu::None},
        {Tab::Ergebnisse, 3, Menu::None}, {Tab::Wertung, 0, Menu::None},
        {Tab::Drucken, 0, Menu::None},    {Tab::Stammdaten, 0, Menu::Stammdaten},
        {Tab::Clubs, 0, Menu::Clubs},     {Tab::Boote, 0, Menu::Boote},
    };
    for (const Case &c : cases) {
        // The trace names the tab in any failure inside this loop.
        SCOPED_TRACE(FormAModel::caption(c.tab).toStdString());
        ASSERT_TRUE(program->formA().showTab(c.tab));
        // The pages' own conditions (the entries commands need entries) are not the point here.
        for (const Command *item : model().commands(Menu::Bearbeiten))
            model().setAllowed(item->name, true);
        // The menu is enabled exactly when the tab's code is not 0.
        EXPECT_EQ(model().isMenuEnabled(Menu::Bearbeiten), c.visibleCode != 0);
        for (const Command *item : model().commands(Menu::Bearbeiten)) {
            // Visibility and enabling must both match the code comparison, item by item.
            EXPECT_EQ(model().isVisible(item->name), item->tabCode == c.visibleCode) << item->name.toStdString();
            EXPECT_EQ(model().isEnabled(item->name), item->tabCode == c.visibleCode) << item->name.toStdString();
        }
        // On a data tab only that tab's menu is enabled; on the other tabs all three are disabled.
        for (Menu m : {Menu::Stammdaten, Menu::Clubs, Menu::Boote})
            EXPECT_EQ(model().isMenuEnabled(m), m == c.tabMenu);
    }

    // The tab codes of the items themselves.
    EXPECT_EQ(model().command("ActKlBemerk")->tabCode, 1);
    for (const char *name : {"ActSegSearch", "ActMultSegDelete", "ActAllSegDelete", "ActSegQuittung"})
        EXPECT_EQ(model().command(name)->tabCode, 2) << name;
    for (const char *name : {"ActErgListe", "ActErgZE", "ActErgAllDelete", "ActErgZtVersatz"})
        EXPECT_EQ(model().command(name)->tabCode, 3) << name;
}

// Three quit attempts on a changed group. Cancel or No at the quit question stops the quit, and so
// does Yes followed by Cancel at the save question.
TEST_F(MainFormModelTest, QuitAsksAndCancellingTheSaveQuestionKeepsTheProgramRunning)
{
    newGroup();
    program->fileGroup().MarkChanged();

    // Queued answers are used up one per question, in the order the questions come.
    ui.answerNext(Answer::Cancel);
    EXPECT_FALSE(model().requestQuit());
    ui.answerNext(Answer::No);
    EXPECT_FALSE(model().requestQuit());
    // Two answers are queued: Yes for the quit question, then Cancel for the save question that
    // follows it.
    ui.answerNext(Answer::Yes);
    ui.answerNext(Answer::Cancel);
    EXPECT_FALSE(model().requestQuit());

    // The save question shows up only on the third attempt, after the Yes.
    EXPECT_EQ(ui.texts(), (QStringList{QuitQuestion, QuitQuestion, QuitQuestion, SaveQuestion}));
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNoCancel);
    // After all three refusals the group and its tables stay open and still changed, so Save stays
    // enabled.
    EXPECT_TRUE(program->fileGroup().isOpen());
    EXPECT_TRUE(program->dataModule().Klassen.isOpen());
    EXPECT_TRUE(model().isEnabled("ActFileSave"));
}

// An unchanged new group: Yes closes it, calls the shutdown handler and asks no save question.
TEST_F(MainFormModelTest, QuitWithYesClosesTheGroupAndEnds)
{
    newGroup();
    bool shutDown = false;
    model().setShutdownHandler([&shutDown] { shutDown = true; });
    ui.answerNext(Answer::Yes);
    EXPECT_TRUE(model().requestQuit());
    EXPECT_TRUE(shutDown);
    EXPECT_FALSE(program->fileGroup().isOpen());
    EXPECT_EQ(ui.texts(), QStringList{QuitQuestion});
    // No file starting with Unbenannt is left in the folder, so an unchanged unnamed group is not
    // written on quit.
    EXPECT_EQ(QDir(dir.path()).entryList({"Unbenannt*"}, QDir::Files), QStringList());
}

// The warning names the help file next to the program, with native separators; its lines are
// separated by \r.
TEST_F(MainFormModelTest, HelpThatNoBrowserShowsNamesTheFile)
{
    model().helpNotOpened(model().helpFilePath());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Die Hilfe konnte nicht in einem Browser geöffnet werden.\r"
                                                  "Bitte öffnen Sie die Datei\r")
                                       + QDir::toNativeSeparators(dir.filePath("Kelvane47Hilfe.html"))
                                       + QStringLiteral("\rselbst in einem Browser."));
}

// With no help file, MnHilfe warns with the expected path and the open-document handler is not
// called. Once an empty file exists, its path goes to the handler and no new message appears.
TEST_F(MainFormModelTest, HelpWithoutTheHelpFileWarnsAndOpensNothing)
{
    QStringList opened;
    model().setOpenDocumentHandler([&opened](const QString &path) { opened << path; });

    ASSERT_TRUE(model().trigger("MnHilfe"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(ui.messages[0].buttons, Buttons::Ok);
    // The folder is expected with native separators, followed by the platform separator.
    const QString folder = QDir::toNativeSeparators(dir.path());
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Die Online-Hilfe für Kelvane \r\"") + folder + QDir::separator()
                  + QStringLiteral("Kelvane47Hilfe.html\rwurde nicht gefunden!\rDies Programm wird im "
                                   "gleichen Verzeichnis wie ")
                  + folder + QDir::separator() + QStringLiteral("kelvane erwartet."));
    EXPECT_TRUE(opened.isEmpty());

    // An empty file is enough for help to be opened.
    QFile help(dir.filePath("Kelvane47Hilfe.html"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    ASSERT_TRUE(model().trigger("MnHilfe"));
    EXPECT_EQ(opened, QStringList{dir.filePath("Kelvane47Hilfe.html")});
    // The count is still 1: the second trigger added nothing to the first warning.
    EXPECT_EQ(ui.messages.size(), 1u);
}

// The file manager starts the program with the regatta's path: that group opens; another file
// or a missing one is named in a message and nothing opens.
TEST_F(MainFormModelTest, ARegattaNamedAtStartOpensAndOtherFilesAreRefused)
{
    // Saves a group as Start.r47 and closes it, so openAtStart has a real regatta file to open.
    newGroup();
    const QString saved = dir.filePath("Start.r47");
    // fileNext queues the path that the save dialog returns.
    ui.fileNext(saved);
    program->fileGroup().SaveFileGroupAs();
    program->fileGroup().CloseFileGroup();
    ASSERT_FALSE(program->fileGroup().isOpen());
    // Clearing leaves only openAtStart's messages for the comparison below.
    ui.messages.clear();

    const QString other = dir.filePath("Start.K47");
    const QString missing = dir.filePath("Fehlt.r47");
    // Start.K47 was never created, yet it gets the not-a-regatta message and not the not-found
    // one, so the extension is checked before existence.
    program->openAtStart(other);
    program->openAtStart(missing);
    // The first message uses native separators and the second the path as given.
    EXPECT_EQ(ui.texts(),
              (QStringList{QStringLiteral("Die Datei \"%1\"\rist keine Regatta-Datei (*.r47) und wird nicht geöffnet.")
                               .arg(QDir::toNativeSeparators(other)),
                           QStringLiteral("Die Datei  \"%1\"\rwurde nicht gefunden!").arg(missing)}));
    EXPECT_FALSE(program->fileGroup().isOpen());

    ui.messages.clear();
    program->openAtStart(saved);
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_TRUE(program->fileGroup().isOpen());
    // The title shows the full path of the opened file.
    EXPECT_EQ(program->formA().title(), saved);
    EXPECT_TRUE(model().isEnabled("ActFileClose"));
}

// Checks the command table: unique names, the shortcut order of Open, the repeated column
// commands, the toolbar and Datei's last item.
TEST_F(MainFormModelTest, CommandTableShapes)
{
    QSet<QString> names;
    for (const Command &c : model().commands()) {
        // The set fails on the first name that appears twice.
        EXPECT_FALSE(names.contains(c.name)) << c.name.toStdString();
        names.insert(c.name);
    }

    // Ctrl+O opens, but the menu has always shown Ctrl+F: the shown key comes first.
    EXPECT_EQ(model().command("ActFileOpen")->shortcuts, (QStringList{"Ctrl+F", "Ctrl+O"}));
    EXPECT_EQ(model().command("ActFileOpen")->caption, QStringLiteral("Oe&ffnen..."));

    // The Stammdaten menu carries the column commands once for each of its two grids.
    QStringList columnCaptions;
    // Column commands are picked out by "Col" in their names; their captions must be the
    // three-caption block twice, in order.
    for (const Command *c : model().commands(Menu::Stammdaten))
        if (c->name.contains("Col"))
            columnCaptions << c->caption;
    const QStringList once{"Spaltenanzeige ändern", "Als Standard speichern", "Standard wiederherstellen"};
    EXPECT_EQ(columnCaptions, once + once);

    // The toolbar lists these commands in exactly this order.
    EXPECT_EQ(model().toolBar(), (QStringList{"ActFileNew", "ActFileOpen", "ActFileSave", "ActFilePrint",
                                              "TbOptionen", "MnHilfe"}));
    EXPECT_EQ(model().commands(Menu::Datei).back()->caption, QStringLiteral("&Beenden"));
}

// A program built on a folder that does not exist reports one error naming the folder with native
// separators, and it still offers ActFileNew.
TEST(ProgramStartTest, InvalidProgramFolderIsReportedAndTheProgramGoesOn)
{
    ScriptedUserInterface ui;
    const QString folder = QStringLiteral("/nonexistent/kelvane-folder");
    Program program(ui, ProgramLocation{folder, folder + "/kelvane"});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Ein ungültiges Verzeichnis  ")
                                       + QDir::toNativeSeparators(folder)
                                       + QStringLiteral("\r  wurde als Database-Name zugeordnet!"));
    EXPECT_TRUE(program.mainForm().isEnabled("ActFileNew"));
}

// FormAModel alone: which pages are visible, how a hidden page is refused and how leaving the
// group state resets it, and the screen width check.
TEST(FormAModelTest, PagesAndTheSmallScreenWarning)
{
    ScriptedUserInterface ui;
    FormAModel formA(ui);
    QStringList shown;
    for (const FormAModel::Page &p : formA.pages())
        if (p.visible)
            shown << p.caption;
    EXPECT_EQ(shown, (QStringList{"Klassen", "Segler", "Ergebnisse", "Wertung", "Wf-Protokoll", "Drucken",
                                  "Stammdaten", "Clubs", "Boote"}));
    // Finale is hidden at start, so showTab returns false and the shown tab stays Klassen.
    EXPECT_FALSE(formA.showTab(Tab::Finale));
    EXPECT_EQ(formA.shownTab(), Tab::Klassen);

    // The final series is reset with the group, and its page with it.
    formA.setTabVisible(Tab::Finale, true);
    ASSERT_TRUE(formA.showTab(Tab::Finale));
    // Leaving the group state hides Finale again and the shown tab falls back to Klassen.
    formA.leaveGroupOpenState();
    EXPECT_FALSE(formA.page(Tab::Finale).visible);
    EXPECT_EQ(formA.shownTab(), Tab::Klassen);

    // A width of 800 passes silently; 640 gives one error that names 640 x 480.
    formA.checkScreenWidth(800);
    EXPECT_TRUE(ui.messages.empty());
    formA.checkScreenWidth(640);
    EXPECT_EQ(ui.texts(),
              QStringList{QStringLiteral("Die eingestellte Bildschirmauflösung beträgt 640 x 480 !\r"
                                         "Kelvane benötigt mindestens eine Auflösung von 800 x 600 !\r"
                                         "Eine Auflösung von 1024 x 768 ist aber sehr wünschenswert und "
                                         "erleichtert die Arbeit.")});
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
}

} // namespace
} // namespace kelvane
