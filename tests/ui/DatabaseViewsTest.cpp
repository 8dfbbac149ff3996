/*
 * Drives the real main window on the clubs and master-data tabs and in the club and boat list
 * dialogs. It checks what they show and store, and that their grid models pass
 * QAbstractItemModelTester. The fixture routes Qt messages through a handler that gathers the
 * model tester's reports, and TearDown fails the test if any came. Modal dialogs are handled by
 * callbacks queued with whenModal before the call that opens them.
 */
#include "app/Program.h"
#include "support/DeliveredFiles.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"
#include "ui/DatabaseTabView.h"
#include "ui/DlgBoSucheView.h"
#include "ui/DlgClSucheView.h"
#include "ui/FormAView.h"
#include "ui/LookupListTable.h"
#include "ui/MainFormView.h"
#include "ui/StammdatenView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kelvane {
namespace {

/// What QAbstractItemModelTester found wrong, collected instead of printed.
QStringList g_modelFaults;

// Keeps only messages of the qt.modeltest category, which Warning reporting mode emits. Any other
// message is dropped, except a fatal one, which still aborts.
void collectModelFaults(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && QByteArray(context.category) == "qt.modeltest")
        g_modelFaults << text;
    else if (type == QtFatalMsg)
        abort();
}

/// The real window on a fresh installation: the sample clubs and boat types are built into the
/// ini folder at start and opened with the first regatta.
class DatabaseViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        g_modelFaults.clear();
        // Installed before the program and window are built, so faults raised while the window is
        // set up are gathered too.
        m_previousHandler = qInstallMessageHandler(collectModelFaults);
        placeDeliveredFiles(dir.path());
        program = std::make_unique<Program>(ui, ProgramLocation{dir.path(), dir.filePath("kelvane")});
        frame = std::make_unique<MainFormView>(*program);
        frame->resize(1280, 800);
        frame->show();
        // The new regatta opens the clubs and boats tables that the following assertions check and
        // the tests use.
        ASSERT_TRUE(program->mainForm().trigger("ActFileNew"));
        ASSERT_TRUE(program->dataModule().Clubs.isOpen());
        ASSERT_TRUE(program->dataModule().Boote.isOpen());
    }
    void TearDown() override
    {
        program->fileGroup().MarkSaved();
        program->fileGroup().CloseFileGroup();
        frame.reset();
        program.reset();
        // The earlier handler is restored before the check, so the expectation's own output
        // reaches it. Faults gathered during a test fail it here, after its body has run.
        qInstallMessageHandler(m_previousHandler);
        EXPECT_EQ(g_modelFaults, QStringList{});
    }

    // A Tab value doubles as the index of its page in the form's tab widget.
    void showTab(Tab tab) { frame->formA()->tabs()->setCurrentIndex(static_cast<int>(tab)); }
    DatabaseTabView *tabView(const char *name) { return frame->findChild<DatabaseTabView *>(QLatin1String(name)); }

    /// Runs once the next modal dialog is up.
    void whenModal(std::function<void(QWidget *)> act)
    {
        // The zero-delay timer fires once the event loop runs, which happens inside the opening
        // call's modal dialog, so activeModalWidget is that dialog by then.
        QTimer::singleShot(0, [act] {
            QWidget *modal = QApplication::activeModalWidget();
            ASSERT_TRUE(modal);
            act(modal);
        });
    }

    QTemporaryDir dir;
    ScriptedUserInterface ui;
    std::unique_ptr<Program> program;
    std::unique_ptr<MainFormView> frame;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(DatabaseViewsTest, TheClubsTabShowsTheSampleClubsAndItsGridModelIsSound)
{
    showTab(Tab::Clubs);
    DatabaseTabView *view = tabView("ClubsView");
    ASSERT_TRUE(view);
    DatabaseTabPage &page = program->databaseTabs().clubsPage();
    // In Warning mode the tester logs its faults as qt.modeltest messages, and the fixture's
    // handler gathers them for TearDown.
    QAbstractItemModelTester tester(&page.grid(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_TRUE(view->caption()->text().startsWith("   Club-Datenbank  -  ["));
    EXPECT_GE(view->grid()->model()->rowCount(), 10);
    EXPECT_TRUE(frame->action("ActClEdit")->isEnabled());
    // Multi-delete stays off until multi-select is on and a row is marked, as the steps below
    // show.
    EXPECT_FALSE(frame->action("ActClMultDelete")->isEnabled());

    // Insert, type, post, then mark it and delete it again.
    page.navInsert();
    // The inserted row is the last one, so this is the row typed into below.
    const int row = page.grid().rowCount() - 1;
    EXPECT_TRUE(page.grid().setData(page.grid().index(row, 0), "ZZZ"));
    EXPECT_TRUE(page.grid().setData(page.grid().index(row, 1), "99999"));
    EXPECT_TRUE(page.navPost());
    // Read after the post, so the count includes the new club, whose row is the last.
    const int rows = page.grid().rowCount();
    ASSERT_TRUE(frame->action("ActClMultiSelect")->isEnabled());
    frame->action("ActClMultiSelect")->trigger();
    view->grid()->selectRow(rows - 1);
    EXPECT_EQ(page.markedCount(), 1);
    EXPECT_TRUE(frame->action("ActClMultDelete")->isEnabled());
    // Answers the deletion's Yes/No question, whose text is checked below.
    ui.answerNext(Answer::Yes);
    frame->action("ActClMultDelete")->trigger();
    EXPECT_EQ(page.grid().rowCount(), rows - 1);
    EXPECT_EQ(ui.texts(), QStringList{"Möchten Sie die markierten Clubs löschen ?"});
}

TEST_F(DatabaseViewsTest, TheClubListChoosesARowWithEnter)
{
    // Queued before pickClub opens the list modally; pickClub returns only after Return in the
    // table closes the list.
    whenModal([](QWidget *modal) {
        auto *list = qobject_cast<DlgClSucheView *>(modal);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->windowTitle(), "Segelclub suchen ...");
        QTest::keyClicks(list->table(), "YCN");
        QTest::keyClick(list->table(), Qt::Key_Return);
    });
    QString club = "Y", dsv;
    EXPECT_TRUE(program->databaseTabs().lookups().pickClub(club, dsv));
    EXPECT_EQ(club, "YCN");
    EXPECT_EQ(dsv, "12040");
}

TEST_F(DatabaseViewsTest, TheBoatListClosedWithoutAChoiceEmptiesTheEntrysType)
{
    whenModal([](QWidget *modal) {
        auto *list = qobject_cast<DlgBoSucheView *>(modal);
        ASSERT_TRUE(list);
        EXPECT_GE(list->table()->rowCount(), 40);
        list->reject();
    });
    // Closing the list without a choice empties both the type and its value, yet lookupBoat still
    // returns true.
    QString boat = "Unbekannt", yst = "100";
    EXPECT_TRUE(program->databaseTabs().lookups().lookupBoat(boat, yst));
    EXPECT_EQ(boat, "");
    EXPECT_EQ(yst, "");
}

TEST_F(DatabaseViewsTest, TheNewButtonsOfTheListsOpenTheDialogsThatStoreAClubOrABoatType)
{
    // "Neuer Club" closes the list; the new-club dialog opens on what was typed and stores.
    whenModal([this](QWidget *modal) {
        auto *list = qobject_cast<DlgClSucheView *>(modal);
        ASSERT_TRUE(list);
        // Queued from inside the list's callback, so it runs once the button below has opened the
        // new-club dialog.
        whenModal([](QWidget *dialog) {
            ASSERT_EQ(dialog->objectName(), "DialogClub");
            EXPECT_EQ(dialog->windowTitle(), "  Neuen Segelclub speichern...");
            auto *name = dialog->findChild<QLineEdit *>("EdClubName");
            auto *save = dialog->findChild<QPushButton *>("BtnSpeichern");
            ASSERT_TRUE(name && save);
            EXPECT_EQ(dialog->findChild<QLineEdit *>("EdClub")->text(), "SVZ");
            EXPECT_EQ(dialog->findChild<QPushButton *>("BtnAbbrechen")->text(), "&Abbrechen");
            QTest::keyClicks(dialog->findChild<QLineEdit *>("EdDSVNr"), "19999");
            QTest::keyClicks(name, "Segelverein Zwischensee");
            save->click();
        });
        list->findChild<QPushButton *>("BtnNeuerClub")->click();
    });
    QString club = "SVZ", dsv;
    EXPECT_TRUE(program->databaseTabs().lookups().pickClub(club, dsv));
    EXPECT_EQ(club, "SVZ");
    EXPECT_EQ(dsv, "19999");
    // The new club is stored in the Cl table, not only handed back to the caller.
    ASSERT_TRUE(program->dataModule().Cl.locate("Club", "SVZ"));
    EXPECT_EQ(program->dataModule().Cl.text("ClubName"), "Segelverein Zwischensee");
    // Neither storing the club nor cancelling the boat dialog below shows any message.
    EXPECT_EQ(ui.messages.size(), 0u);

    // "A&bbrechen" in the new-boat dialog stores nothing and leaves the type as the list left it.
    whenModal([this](QWidget *modal) {
        auto *list = qobject_cast<DlgBoSucheView *>(modal);
        ASSERT_TRUE(list);
        whenModal([](QWidget *dialog) {
            ASSERT_EQ(dialog->objectName(), "DialogBoot");
            EXPECT_EQ(dialog->findChild<QLineEdit *>("EdBoot")->text(), "Zwischenboot");
            auto *cancel = dialog->findChild<QPushButton *>("BtnAbbrechen");
            ASSERT_TRUE(cancel);
            EXPECT_EQ(cancel->text(), "A&bbrechen");
            cancel->click();
        });
        list->findChild<QPushButton *>("BtnNeuerBootstyp")->click();
    });
    QString boat = "Zwischenboot", yst = "99";
    EXPECT_TRUE(program->databaseTabs().lookups().pickBoat(boat, yst));
    EXPECT_EQ(boat, "Zwischenboot");
    EXPECT_EQ(yst, "99");
    EXPECT_EQ(ui.messages.size(), 0u);
}

TEST_F(DatabaseViewsTest, SailorsCopiedIntoANewMasterDatabaseComeBackAsEntries)
{
    TDataModule2 &dm = program->dataModule();
    // An entry is stored straight into the data module, so the entries grid has one row once the
    // tab shows.
    ASSERT_TRUE(dm.Segler.insert());
    dm.Segler.setText("SNr", "4711");
    dm.Segler.setText("StmName", "Meier");
    dm.Segler.setText("StmVName", "Anna");
    ASSERT_TRUE(dm.Segler.post());

    showTab(Tab::Stammdaten);
    auto *view = frame->findChild<StammdatenView *>();
    ASSERT_TRUE(view);
    StammdatenPage &page = program->databaseTabs().stammdatenPage();
    QAbstractItemModelTester entriesTester(&page.entriesGrid(), QAbstractItemModelTester::FailureReportingMode::Warning);
    QAbstractItemModelTester masterTester(&page.masterGrid(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // Answers the file dialog that creating the new master database opens.
    ui.fileNext(dir.filePath("Stamm.db"));
    frame->action("ActStaNew")->trigger();
    ASSERT_TRUE(dm.Stamm.isOpen());

    EXPECT_EQ(view->entriesGrid()->model()->rowCount(), 1);
    view->entriesGrid()->selectRow(0);
    ASSERT_TRUE(frame->action("ActSeToStamm")->isEnabled());
    frame->action("ActSeToStamm")->trigger();
    EXPECT_EQ(view->masterGrid()->model()->rowCount(), 1);
    // After the copy, the copy action turns off again.
    EXPECT_FALSE(frame->action("ActSeToStamm")->isEnabled());

    view->masterGrid()->selectRow(0);
    ASSERT_TRUE(frame->action("ActStammToSe")->isEnabled());
    frame->action("ActStammToSe")->trigger();
    EXPECT_EQ(view->entriesGrid()->model()->rowCount(), 1);
    // Column 0 of the entries grid shows the surname, so the copied entry came back whole.
    EXPECT_EQ(page.entriesGrid().data(page.entriesGrid().index(0, 0)).toString(), "Meier");
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace kelvane
