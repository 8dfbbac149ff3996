#include "app/EntryTabs.h"
#include "data/RecordRules.h"
#include "support/ExchangeFixtures.h"
#include "support/ProgramFixture.h"
#include "ui/FormAView.h"
#include "ui/FrozenColumnsTable.h"
#include "ui/MainFormView.h"
#include "ui/ScoringPageView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

/// A scored class of `entries` boats over all 15 races: far wider than the window.
ResultGrid scoredGrid(int entries, bool nationality, bool yachtNames, int details = DetailClub)
{
    ScoringWorkspace workspace;
    for (int i = 1; i <= entries; ++i) {
        ScoringEntry e;
        e.nationality = QStringLiteral("GER");
        e.sailNumber = QString::number(1000 + i);
        e.yachtName = QStringLiteral("Yacht %1").arg(i);
        e.helm = QStringLiteral("Segler %1").arg(i);
        e.club = QStringLiteral("Club %1").arg(i);
        e.overallRank = static_cast<qint16>(i);
        workspace.append(e);
    }
    ScoringParameters params;
    for (int w = 1; w <= MaxRaces; ++w)
        params.marks.set(w, '1');
    ResultGrid grid;
    grid.fill(workspace, params, ResultGridOptions{nationality, yachtNames, false, details, QChar()});
    return grid;
}

class ResultGridViewTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        frame = std::make_unique<MainFormView>(*program);
        frame->resize(1000, 600);
        frame->show();
        auto *page = frame->findChild<ScoringPageView *>();
        ASSERT_TRUE(page);
        table = page->findChild<FrozenColumnsTable *>(QStringLiteral("StrGridE"));
        ASSERT_TRUE(table);
        // The tab is not the current one; the grid gets a size of its own to scroll in.
        table->setParent(nullptr);
        table->resize(700, 300);
        table->show();
    }
    void TearDown() override
    {
        delete table;
        frame.reset();
        ProgramFixture::TearDown();
    }

    /// What the page does when a run or a detail box fills the grid again.
    void show(ResultGrid grid)
    {
        program->scoringPage().grid().setGrid(std::move(grid));
        emit program->scoringPage().changed();
        QApplication::processEvents();
    }

    /// The columns the overlay shows, and that they sit exactly over the table's own.
    void expectFrozen(int fixed)
    {
        QTableView *frozen = table->frozenView();
        ASSERT_TRUE(frozen->isVisible());
        int width = 0;
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            SCOPED_TRACE("column " + std::to_string(c));
            EXPECT_EQ(!frozen->isColumnHidden(c), c < fixed);
            if (c < fixed) {
                EXPECT_EQ(frozen->columnWidth(c), table->columnWidth(c));
                width += table->columnWidth(c);
            }
        }
        EXPECT_EQ(frozen->geometry(), QRect(table->viewport()->pos(), QSize(width, table->viewport()->height())));
    }

    std::unique_ptr<MainFormView> frame;
    FrozenColumnsTable *table = nullptr;
};

TEST_F(ResultGridViewTest, LeadingColumnsStayWhileTheGridScrolls)
{
    const ResultGrid grid = scoredGrid(40, true, false);
    ASSERT_EQ(grid.fixedColumns(), 3); // Rang, Land, Segel-Nr
    show(grid);
    expectFrozen(3);
    const int firstMoving = table->columnWidth(0) + table->columnWidth(1) + table->columnWidth(2);
    EXPECT_EQ(table->columnViewportPosition(3), firstMoving);

    QScrollBar *sideways = table->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(sideways->maximum());
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    QApplication::processEvents();
    expectFrozen(3);
    QTableView *frozen = table->frozenView();
    const int lastRow = table->model()->rowCount() - 1;
    EXPECT_GT(lastRow, table->rowAt(0));
    EXPECT_EQ(frozen->rowViewportPosition(lastRow), table->rowViewportPosition(lastRow));
    EXPECT_EQ(frozen->rowViewportPosition(table->rowAt(0)), table->rowViewportPosition(table->rowAt(0)));
    // The last column can be scrolled clear of the overlay.
    const int last = table->model()->columnCount() - 1;
    EXPECT_GE(table->columnViewportPosition(last), table->frozenWidth());
    EXPECT_LE(table->columnViewportPosition(last) + table->columnWidth(last), table->viewport()->width());

    // Scrolling the overlay with the wheel moves the table as well.
    frozen->verticalScrollBar()->setValue(0);
    EXPECT_EQ(table->verticalScrollBar()->value(), 0);

    // Selecting a cell of a moving column never leaves it under the overlay.
    sideways->setValue(sideways->maximum());
    table->setCurrentIndex(table->model()->index(5, 3));
    QApplication::processEvents();
    EXPECT_EQ(table->columnViewportPosition(3), table->frozenWidth());
}

TEST_F(ResultGridViewTest, EndGoesToTheLastColumnAndHomeScrollsBackToTheFirst)
{
    show(scoredGrid(40, true, false));
    table->setFocus();
    table->setCurrentIndex(table->model()->index(5, 0));
    QScrollBar *sideways = table->horizontalScrollBar();
    QTest::keyClick(table, Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(table->currentIndex().column(), table->model()->columnCount() - 1);
    EXPECT_EQ(sideways->value(), sideways->maximum());
    QTest::keyClick(table, Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_EQ(table->currentIndex().column(), 0);
    EXPECT_EQ(sideways->value(), sideways->minimum());
    // A click into a fixed column while scrolled keeps the table where it is.
    sideways->setValue(sideways->maximum());
    table->setCurrentIndex(table->model()->index(7, 1));
    QApplication::processEvents();
    EXPECT_EQ(sideways->value(), sideways->maximum());
}

TEST_F(ResultGridViewTest, FollowsTheGridWhenItIsFilledAgain)
{
    struct Case {
        const char *name;
        bool nationality, yachtNames;
        int details, fixed;
    } cases[] = {
        {"yacht names appear", true, true, DetailClub, 4},
        {"club column gone, same fixed columns", true, true, 0, 4},
        {"nationality and names gone", false, false, DetailClub, 2},
        {"names without nationality", false, true, 0, 3},
    };
    show(scoredGrid(20, true, false));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ResultGrid grid = scoredGrid(12, c.nationality, c.yachtNames, c.details);
        ASSERT_EQ(grid.fixedColumns(), c.fixed);
        show(grid);
        expectFrozen(c.fixed);
    }

    // The model alone resetting keeps the overlay to the frozen columns, also when it gains
    // columns at the end.
    program->scoringPage().grid().setGrid(scoredGrid(12, false, true, DetailClub));
    expectFrozen(3);

    // A wider column of the table widens the overlay.
    table->setColumnWidth(0, table->columnWidth(0) + 30);
    expectFrozen(3);

    // Cancel empties the grid: nothing is left to freeze.
    program->scoringPage().grid().clear();
    emit program->scoringPage().changed();
    EXPECT_FALSE(table->frozenView()->isVisible());
}

/// The tab itself on the small regatta of the fixtures, scored as a person would.
class ScoringTabTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        frame = std::make_unique<MainFormView>(*program);
        frame->resize(900, 500);
        frame->show();
        program->fileGroup().NewFileGroup();
        ASSERT_TRUE(importFixture(program->dataModule(), program->fileGroup(), QStringLiteral("Kleinregatta_V4.7.csv")));
        program->entryTabs().rules().reloadClassCache();
        frame->formA()->tabs()->setCurrentIndex(static_cast<int>(Tab::Wertung));
        page = frame->findChild<ScoringPageView *>();
        ASSERT_TRUE(page);
        table = page->findChild<FrozenColumnsTable *>(QStringLiteral("StrGridE"));
    }
    void TearDown() override
    {
        frame.reset();
        ProgramFixture::TearDown();
    }

    /// Types a class number, leaves the field and scores the class with its races ticked.
    void score(const char *classNr)
    {
        auto *field = page->findChild<QLineEdit *>(QStringLiteral("EdWeKlNr"));
        field->setFocus();
        field->setText(QString::fromLatin1(classNr));
        emit field->textEdited(field->text());
        program->scoringPage().classFieldLeft(field->text());
        for (int w = 1; w <= 15; ++w)
            program->scoringPage().run().setRaceChecked(w, program->scoringPage().run().raceBoxEnabled(w));
        program->scoringPage().start();
        QApplication::processEvents();
    }
    QString cell(int row, int column) { return table->model()->index(row, column).data().toString(); }

    std::unique_ptr<MainFormView> frame;
    ScoringPageView *page = nullptr;
    FrozenColumnsTable *table = nullptr;
};

TEST_F(ScoringTabTest, AClassChosenByNumberShowsItsNameInTheList)
{
    score("1");
    auto *list = page->findChild<QComboBox *>(QStringLiteral("lbxWeKlNr"));
    EXPECT_EQ(list->currentText(), QStringLiteral(" 1 ") + program->dataModule().classCache[1].name);
    score("2");
    EXPECT_EQ(list->currentText(), QStringLiteral(" 2 ") + program->dataModule().classCache[2].name);
}

TEST_F(ScoringTabTest, HeaderRowsStayAndNumbersUseTheComma)
{
    score("1");
    ASSERT_GT(table->model()->rowCount(), ResultGrid::HeaderRows);
    QTableView *top = table->frozenRowsView();
    ASSERT_TRUE(top->isVisible());
    EXPECT_EQ(top->geometry(), QRect(table->viewport()->pos(), QSize(table->viewport()->width(), table->rowHeight(0) + table->rowHeight(1))));
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(top->rowViewportPosition(0), 0); // the header rows stay at the top
    EXPECT_EQ(top->horizontalScrollBar()->value(), table->horizontalScrollBar()->value());

    // Class 1 has ranking-list points: the total's heading spans both columns.
    const int last = table->model()->columnCount() - 1;
    EXPECT_EQ(cell(0, last - 1) + cell(0, last), QStringLiteral("<=== Gesamt ==>"));
    for (int r = ResultGrid::HeaderRows; r < table->model()->rowCount(); ++r) {
        EXPECT_TRUE(cell(r, last - 1).contains(u',')) << cell(r, last - 1).toStdString();
        EXPECT_FALSE(cell(r, last).contains(u'.')) << cell(r, last).toStdString();
    }

    // Class 2 has none: the heading is a whole word over the one total column.
    score("2");
    EXPECT_EQ(cell(0, table->model()->columnCount() - 1), QStringLiteral("Gesamt"));
}

} // namespace
} // namespace kelvane
