/*
 * Drives the class and entry pages of the real main window. It covers their grid models under
 * QAbstractItemModelTester, sorting and editing in the grid, marking rows with Shift and Ctrl
 * clicks, and typing a class and an entry as a person would. The fixture builds on ProgramFixture,
 * shows the frame and opens a new group before each test.
 */
#include "app/Program.h"
#include "common/Clock.h"
#include "support/Printers.h"
#include "support/ProgramFixture.h"
#include "ui/ClassesPageView.h"
#include "ui/EntriesPageView.h"
#include "ui/FormAView.h"
#include "ui/MainFormView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

class EntryPagesViewTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        frame = std::make_unique<MainFormView>(*program);
        frame->resize(1280, 800);
        frame->show();
        ASSERT_TRUE(program->mainForm().trigger("ActFileNew"));
        classesView = frame->findChild<ClassesPageView *>();
        entriesView = frame->findChild<EntriesPageView *>();
        ASSERT_TRUE(classesView && entriesView);
    }
    void TearDown() override
    {
        // The group is closed here, before the frame goes, so ProgramFixture::TearDown finds it
        // closed and skips its own close.
        program->fileGroup().MarkSaved();
        program->fileGroup().CloseFileGroup();
        frame.reset();
        ProgramFixture::TearDown();
    }

    /// Types into a field as the person does and leaves it with Enter.
    static void type(QWidget *w, const QString &text)
    {
        // Focus comes first so the keys reach this control; select-all makes the typing replace a
        // line edit's text rather than add to it.
        w->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->selectAll();
        QTest::keyClicks(w, text);
        QTest::keyClick(w, Qt::Key_Return);
    }

    std::unique_ptr<MainFormView> frame;
    ClassesPageView *classesView = nullptr;
    EntriesPageView *entriesView = nullptr;
};

TEST_F(EntryPagesViewTest, GridModelsBehaveAsItemModels)
{
    EntryTabs &tabs = program->entryTabs();
    // Fatal mode stops the run at the first fault found in either grid.
    QAbstractItemModelTester classesTester(&tabs.classes().grid(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester entriesTester(&tabs.entries().grid(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Class 1 is stored first because the entries below go into class 1.
    tabs.classes().setText("EdKlNr", "1");
    tabs.classes().navPost();
    ASSERT_TRUE(program->formA().showTab(Tab::Segler));
    tabs.entries().setText("Ed2KlNr", "1");
    tabs.entries().exitControl("Ed2KlNr");
    // Entered out of order, as 3, 1, 2, so the header clicks below have something to sort.
    for (const char *snr : {"3", "1", "2"}) {
        tabs.entries().navInsert();
        tabs.entries().setText("SNr", snr);
        tabs.entries().exitControl("SNr");
    }
    tabs.entries().navInsert(); // the new entry shows as an extra row until it is posted or dropped
    EXPECT_EQ(tabs.entries().grid().rowCount(), 4);
    tabs.entries().navCancel();
    // Two clicks on the sail-number header; the checks below find sail 3 on row 0, so after the
    // second click the grid is sorted descending.
    tabs.entries().headerClicked("SNr");
    tabs.entries().headerClicked("SNr");
    tabs.entries().setMode(EntryGridMode::Edit);
    EntriesGridModel &grid = tabs.entries().grid();
    ASSERT_EQ(grid.rowCount(), 3);
    const QModelIndex name = grid.index(0, grid.columnOf("StmName"));
    EXPECT_TRUE(grid.flags(name) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.flags(grid.index(0, grid.columnOf("LNr"))) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.setData(name, QStringLiteral("Kuhn")));
    // Moving to another row after the edit must keep it: row 0 still shows Kuhn with sail 3.
    tabs.entries().selectRow(2);
    EXPECT_EQ(grid.index(0, grid.columnOf("StmName")).data().toString(), "Kuhn");
    EXPECT_EQ(grid.index(0, grid.columnOf("SNr")).data().toString(), "3");
    tabs.entries().setMode(EntryGridMode::Multi);
    // Marking rows 0 and 1 and answering Yes to the single question deletes both, leaving one of
    // the three.
    tabs.entries().setMarkedRows({0, 1});
    ui.answerNext(Answer::Yes);
    tabs.entries().deleteMarked();
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_TRUE(ui.texts().size() == 1);
}

TEST_F(EntryPagesViewTest, MultiSelectionMarksARangeWithShiftAndTogglesWithCtrl)
{
    EntryTabs &tabs = program->entryTabs();
    tabs.classes().setText("EdKlNr", "1");
    tabs.classes().navPost();
    ASSERT_TRUE(program->formA().showTab(Tab::Segler));
    tabs.entries().setText("Ed2KlNr", "1");
    tabs.entries().exitControl("Ed2KlNr");
    for (const char *snr : {"1", "2", "3", "4", "5"}) {
        tabs.entries().navInsert();
        tabs.entries().setText("SNr", snr);
        tabs.entries().exitControl("SNr");
    }
    tabs.entries().navPost();
    tabs.entries().setMode(EntryGridMode::Multi);
    QApplication::processEvents();
    QTableView *grid = entriesView->grid();
    ASSERT_EQ(grid->model()->rowCount(), 5);
    const int column = tabs.entries().grid().columnOf("SNr");
    auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        // Clicks land on the cell's centre in the viewport, as a mouse would, so the view's own
        // handling decides what gets marked.
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    };
    auto markedSails = [&] {
        QStringList sails;
        for (const QString &key : tabs.entries().markedKeys())
            sails << key.mid(2, 10).trimmed();
        sails.sort();
        return sails;
    };
    click(1, Qt::NoModifier);
    // Clicking row 1 and then Shift-clicking row 3 marks rows 1 to 3, that is sails 2, 3 and 4.
    click(3, Qt::ShiftModifier);
    EXPECT_EQ(markedSails(), QStringList({"2", "3", "4"}));
    click(2, Qt::ControlModifier);
    // Ctrl-clicking row 2 unmarks sail 3 and Ctrl-clicking row 4 adds sail 5, which gives 2, 4, 5.
    click(4, Qt::ControlModifier);
    EXPECT_EQ(markedSails(), QStringList({"2", "4", "5"}));
    click(0, Qt::NoModifier); // a plain click starts afresh
    EXPECT_EQ(markedSails(), QStringList({"1"}));
}

TEST_F(EntryPagesViewTest, ClassAndEntryTypedIntoTheWindow)
{
    // The group opens with the focus in the class number.
    QApplication::processEvents();
    auto *classNr = qobject_cast<QLineEdit *>(classesView->control("EdKlNr"));
    ASSERT_TRUE(classNr);
    EXPECT_TRUE(classNr->isEnabled());
    type(classNr, "12"); // typing into the empty class table starts a class, the typing goes on
    type(classesView->control("EdKlName"), "Laser");
    // The new class shows 2 in ComboMsch and Rangplatz as its result kind, though neither was
    // typed.
    EXPECT_EQ(qobject_cast<QSpinBox *>(classesView->control("ComboMsch"))->value(), 2);
    EXPECT_EQ(qobject_cast<QComboBox *>(classesView->control("Combo_EArt"))->currentText(), "Rangplatz");
    classesView->navigatorButton("post")->click();
    EXPECT_EQ(classesView->grid()->model()->rowCount(), 1);
    // Posting adds the class to the class cache as well as to the grid.
    EXPECT_TRUE(program->dataModule().classCache[12].exists);
    // With nothing changed since the post, the post button is off.
    EXPECT_FALSE(classesView->navigatorButton("post")->isEnabled());

    frame->formA()->tabs()->setCurrentIndex(static_cast<int>(Tab::Segler));
    ASSERT_EQ(program->formA().shownTab(), Tab::Segler);
    type(entriesView->control("Ed2KlNr"), "12");
    type(entriesView->control("StmName"), "Meier"); // the first entry starts where the person types
    type(entriesView->control("SNr"), "GER 7");
    EXPECT_EQ(entriesView->grid()->model()->rowCount(), 1);
    EXPECT_TRUE(entriesView->control("VschName")->isVisible());
    EXPECT_FALSE(entriesView->control("Vsch2Name")->isVisible());
    EXPECT_TRUE(entriesView->commandButton("ActSegMultiSel")->isEnabled());
    entriesView->navigatorButton("post")->click();
    EXPECT_EQ(program->dataModule().Segler.text("StmName"), "Meier");
    // No message came up during all the typing and posting.
    EXPECT_TRUE(ui.texts().isEmpty());

    // The running number of the 2000th boat and a sail number of ten digits show whole.
    QTableView *grid = entriesView->grid();
    const QFontMetrics cells = grid->fontMetrics();
    const auto &columns = program->entryTabs().entries().grid();
    // Each column must fit its widest expected text with more than 6 pixels to spare: a five-digit
    // running number and a ten-digit sail number.
    for (auto [field, widest] : {std::pair{"LNr", "20000"}, {"SNr", "1234567890"}}) {
        SCOPED_TRACE(field);
        const int column = columns.columnOf(QString::fromLatin1(field));
        ASSERT_GE(column, 0);
        EXPECT_GT(grid->columnWidth(column), cells.horizontalAdvance(QString::fromLatin1(widest)) + 6);
    }
}

} // namespace
} // namespace kelvane
