/*
 * Runs the results tab of the real main window on a regatta imported from a CSV file written in
 * SetUp, with one class by places and eight boats with sail numbers 101 to 108. SetUp types class
 * 1 and race 1, so each test starts with the race's boats in the grid and the grid focused on the
 * place column. The tests cover typing and clearing places, sorting, the search field, reloading a
 * class, the finish and start-time windows, the class selection and stored window positions. Each
 * modal dialog is checked by a zero-delay timer queued before the call that opens it.
 */
#include "app/Program.h"
#include "common/TextFile.h"
#include "exchange/RegattaCsvImport.h"
#include "support/ProgramFixture.h"
#include "ui/MainFormView.h"
#include "ui/ResultsPageView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include "app/WindowPositions.h"
#include <QLabel>
#include <QTest>
#include <QTimer>
#include "ui/DlgMehrKlView.h"
#include <QDialog>
#include <QCheckBox>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

/// The real window on a regatta of one class by places with eight boats.
class ResultsPageViewTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        frame = std::make_unique<MainFormView>(*program);
        frame->resize(1280, 800);
        frame->show();
        frame->activateWindow();
        // The focus checks below need the window active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        ASSERT_TRUE(program->mainForm().trigger("ActFileNew"));
        QStringList lines{
            "#Reg_V4.7;Test;02.05.2026;Ahrens;N;;J;GER;J;N;N;N;0;N;N;N;2;2;3;N;N;12.5;0;N;Deutsch;J;,Logo:Banner;1;0;0;0;0;0;0;N;N;;"
            "00000000000000000000;N;N;N;N;N;N;N;N;N;N;N;N;N;N;0;;111111111;J;N;",
            "#Kla;1;Laser;K;Klassen-Wertung;R;Rangplatz;LPS;N;0;1;N;P;N;N;0;8;000000000000000000000000;;000000000000000;J;"
                + QStringLiteral("00:00:00").repeated(15) + ";0;1;0;0;0;;;N;"};
        // The first argument is 100 + b right-justified to ten characters, the second b, the third
        // the sail number 100 + b; boat 4 sails as 104.
        for (int b = 1; b <= 8; ++b)
            lines << QStringLiteral("#Seg;00%1GER&&&0100;%2;GER;%3;;Name%2;Vor;14;;SVT;N 201;;;;;;;;;;;;;;;;;0;0;0;0;1;;;;;;;0;;12.5;B;N;N;N;;;;;;;;;;;;;0;;;;;;;;;;N;1;;;0;;0;")
                         .arg(QString::number(100 + b).rightJustified(10, u' '))
                         .arg(b)
                         .arg(100 + b);
        const QString csv = dir.filePath("Test_V4.7.csv");
        ASSERT_TRUE(TextFile::writeLines(csv, lines));
        ASSERT_TRUE(RegattaCsvImport(program->dataModule(), program->fileGroup(), ui).importFile(csv));
        // The class cache is reloaded after the import so that the class number typed below is
        // known.
        program->entryTabs().rules().reloadClassCache();
        // Import messages are cleared so tests can expect no message of their own.
        ui.messages.clear();
        view = frame->findChild<ResultsPageView *>();
        ASSERT_TRUE(view);
        ASSERT_TRUE(program->formA().showTab(Tab::Ergebnisse));
        // Class then race, each left with Enter, loads the eight lines and puts the focus on the
        // grid.
        type("EdEKlNr", "1");
        type("EdEWfNr", "1");
    }
    void TearDown() override
    {
        program->fileGroup().MarkSaved();
        program->fileGroup().CloseFileGroup();
        frame.reset();
        ProgramFixture::TearDown();
    }
    // Focuses the field, selects its text so typing replaces it, types and leaves with Enter.
    void type(const char *field, const QString &text)
    {
        auto *edit = view->findChild<QLineEdit *>(QLatin1String(field));
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Reads the sail number of a row from the page's entry lines, trimmed of padding, so it
    // compares with plain numbers.
    QString sailNrAt(int row) const { return program->resultsPage().entry().line(row).sailNr.trimmed(); }
    QString currentSailNr() const { return sailNrAt(view->grid()->currentIndex().row()); }

    std::unique_ptr<MainFormView> frame;
    ResultsPageView *view = nullptr;
};

TEST_F(ResultsPageViewTest, PlacesAreTypedWithTheKeyboardAlone)
{
    QTableView *grid = view->grid();
    // The tester warns of any model inconsistency while the grid is edited and sorted.
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(grid->model()->rowCount(), 8);
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->currentIndex().column(), static_cast<int>(ResultColumn::Rank));
    // Counts model resets: typing, sorting and searching below must update rows without a reset.
    QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);

    // Typing opens the cell, Enter posts the line and goes on to the next boat.
    for (const char *place : {"3", "1", "2"}) {
        // Places 3, 1 and 2 go to the first three boats, and Enter leaves the cursor on the
        // fourth, sail 104.
        QTest::keyClicks(grid, QLatin1String(place));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(20); // the editor commits through a queued call
    }
    EXPECT_EQ(currentSailNr(), "104");
    EXPECT_EQ(program->resultsPage().entry().line(0).rank, "3");
    EXPECT_EQ(program->resultsPage().entry().line(2).rank, "2");

    // Sorted by result, a posted line moves, and the cursor still goes to the boat after it.
    program->resultsPage().headerClicked(ResultColumn::Rank);
    grid->setCurrentIndex(grid->model()->index(0, static_cast<int>(ResultColumn::Rank))); // 104, no place yet
    EXPECT_EQ(currentSailNr(), "104");
    const QString following = sailNrAt(1);
    QTest::keyClicks(grid, "4");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(20); // the editor commits through a queued call
    EXPECT_EQ(currentSailNr(), following);
    // With place 4 the line for 104 sorts to the end, yet the cursor follows to the boat that
    // stood after it.
    EXPECT_EQ(sailNrAt(grid->model()->rowCount() - 1), "104"); // place 4 is the last place
    EXPECT_EQ(resets.count(), 0);

    // A sail number typed into the search jumps to its line.
    type("EdESNr", "107");
    EXPECT_EQ(currentSailNr(), "107");
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(resets.count(), 0);
    EXPECT_TRUE(ui.messages.empty());
}


TEST_F(ResultsPageViewTest, AClassChangeWaitsInTheRaceFieldAndDeleteClearsAPlace)
{
    QTableView *grid = view->grid();
    auto *race = view->findChild<QLineEdit *>(QStringLiteral("EdEWfNr"));
    // The class again: its lines go, the race field has the focus with the number selected, and
    // a digit typed now goes there, not into a boat's line.
    type("EdEKlNr", "1");
    EXPECT_EQ(QApplication::focusWidget(), race);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(race->selectedText(), "1");
    // Leaving the field elsewhere loads nothing; Tab (as Enter) loads the race.
    view->findChild<QLineEdit *>(QStringLiteral("EdEKlNr"))->setFocus();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    race->setFocus();
    // Tab, like Enter, loads the race and moves the focus to the grid.
    QTest::keyClick(race, Qt::Key_Tab);
    ASSERT_EQ(grid->model()->rowCount(), 8);
    EXPECT_TRUE(grid->hasFocus());

    QTest::keyClicks(grid, "3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(20); // the editor commits through a queued call
    QTest::keyClick(grid, Qt::Key_Up);
    ASSERT_EQ(program->resultsPage().entry().line(grid->currentIndex().row()).rank, "3");
    // The scripted interface answers the delete question with No; the place is still cleared, and
    // that question is the only text shown.
    ui.answerNext(Answer::No); // keep the gap
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(program->resultsPage().entry().line(0).rank, "");
    EXPECT_EQ(grid->currentIndex().column(), static_cast<int>(ResultColumn::Rank));
    EXPECT_EQ(ui.texts(), QStringList{ResultChecks::rankDeletedQuestion()});
}

TEST_F(ResultsPageViewTest, TheFinishWindowLeavesThePlaceColumnFree)
{
    // Finish mode shows the SeglerWahlZE window, which must not cover the place column and must
    // sit right of the sail-number column.
    program->resultsPage().setFinishMode(true);
    auto *window = view->findChild<QWidget *>(QStringLiteral("SeglerWahlZE"));
    ASSERT_TRUE(window && window->isVisible());
    QTableView *grid = view->grid();
    const int rank = static_cast<int>(ResultColumn::Rank);
    // Both rectangles are in global coordinates, as the window is compared by its frame geometry.
    const QPoint left = grid->viewport()->mapToGlobal(QPoint(grid->columnViewportPosition(rank), 0));
    const QRect placeColumn(left, QSize(grid->columnWidth(rank), grid->viewport()->height()));
    EXPECT_FALSE(window->frameGeometry().intersects(placeColumn));
    // The sail numbers stay in sight as well.
    const int sail = static_cast<int>(ResultColumn::SailNr);
    EXPECT_GE(window->frameGeometry().left(),
              grid->viewport()->mapToGlobal(QPoint(grid->columnViewportPosition(sail) + grid->columnWidth(sail), 0)).x());
    program->resultsPage().setFinishMode(false);
}

TEST_F(ResultsPageViewTest, TheStartTimeDialogTakesTheKeyboardInItsFirstField)
{
    // Making class 1 a clock-time class lets the start-time command open its dialog.
    program->dataModule().classCache[1].resultKind = ResultKind::ClockTime; // a clock-time class
    bool checked = false;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        auto *first = dialog->findChild<QLineEdit *>(QStringLiteral("EdStartZt1"));
        ASSERT_EQ(dialog->focusWidget(), first);
        // Six digits are shown as 10:15:00 through the field's pattern.
        QTest::keyClicks(first, "101500");
        // Enter moves on: the dialog stays open, nothing is stored yet.
        QTest::keyClick(first, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->focusWidget(), first);
        EXPECT_EQ(first->text(), "10:15:00");
        checked = true;
        // Rejecting leaves the stored start slot at 00:00:00.
        static_cast<QDialog *>(dialog)->reject();
    });
    program->resultsPage().startTimesCommand();
    // checked stays false if the dialog never opened or an assertion in the timer returned early.
    EXPECT_TRUE(checked);
    EXPECT_EQ(program->resultsPage().entry().classInfo(1).startSlot(1), "00:00:00");
}

TEST_F(ResultsPageViewTest, ABoatClickedInTheFinishWindowLeavesTheKeyboardWhereItsResultGoes)
{
    // A stopped-time class: a boat clicked in the finish window must move the focus to the grid's
    // finish-time column.
    program->dataModule().classCache[1].resultKind = ResultKind::StoppedTime;
    type("EdEKlNr", "1"); // and the race loaded again, as a stopwatch class
    // Reloading the class leaves the focus in the race field; this Enter loads the race again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    program->resultsPage().setFinishMode(true);
    auto *window = view->findChild<QWidget *>(QStringLiteral("SeglerWahlZE"));
    auto *table = window->findChild<QTableView *>();
    ASSERT_GT(table->model()->rowCount(), 0);
    // The focus starts in the search field, so the click itself must move it to the grid.
    view->findChild<QLineEdit *>(QStringLiteral("EdESNr"))->setFocus();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
    EXPECT_EQ(QApplication::focusWidget(), view->grid());
    EXPECT_EQ(view->grid()->currentIndex().column(), static_cast<int>(ResultColumn::FinishTime));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("SeglerWahlZEHinweis"))->text(),
              program->resultsPage().finishWindow().hint());
    // After a click the window shows a hint other than its default text.
    EXPECT_NE(program->resultsPage().finishWindow().hint(), TSeglerWahlZE::text());
    program->resultsPage().setFinishMode(false);
}

TEST_F(ResultsPageViewTest, SeveralClassesAreChosenInTheClassSelection)
{
    // "M" opens the class selection; the ticked classes go into the class-name box.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<DlgMehrKlView *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        shown = true;
        EXPECT_EQ(dialog->findChild<QLabel *>()->text(), QStringLiteral("Ergebnisse für Klassen . ."));
        EXPECT_TRUE(dialog->box(1)->isEnabled());
        EXPECT_FALSE(dialog->box(2)->isEnabled()); // no class 2
        EXPECT_TRUE(dialog->box(1)->isChecked()); // class 1 was chosen by number before
        dialog->accept();
    });
    // Typing M with Enter opens the selection modally, and the timer above accepts it.
    type("EdEKlNr", "M");
    EXPECT_TRUE(shown);
    // Accepting writes the ticked class numbers into EdEKlName and marks class 1 for results, not
    // for printing.
    EXPECT_EQ(program->resultsPage().control(QStringLiteral("EdEKlName")).text, QStringLiteral("1"));
    EXPECT_TRUE(program->dataModule().classCache[1].resultSelected);
    EXPECT_FALSE(program->dataModule().classCache[1].printSelected);
}


TEST_F(ResultsPageViewTest, TheFinishWindowAndTheStartTimesComeBackWhereTheyStood)
{
    // Both windows store their place when hidden and return to it when shown again.
    WindowPositions &positions = program->settings().windowPositions();
    for (const char *name : {"SeglerWahlZE", "DlgStartZt"}) {
        SCOPED_TRACE(name);
        auto *window = view->findChild<QWidget *>(QLatin1String(name));
        ASSERT_TRUE(window);
        window->show();
        // Moving while shown and then hiding stores the place.
        window->move(123, 145);
        window->hide();
        const auto stored = positions.position(QLatin1String(name));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->left, window->pos().x());
        EXPECT_EQ(stored->top, window->pos().y());
        // Moved elsewhere while hidden, the window goes back to the stored place when shown.
        window->move(10, 10);
        window->show();
        EXPECT_EQ(window->pos(), QPoint(stored->left, stored->top));
        window->hide();
    }
}

} // namespace
} // namespace kelvane
