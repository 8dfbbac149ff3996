/*
 * Tests the groups tab of a new regatta. The fixture inserts classes 1 and 2 as primary group
 * classes and class 3 as a secondary one, then adds four boats in class 1 with secondary class 3
 * and qualifying ranks 1 to 4. It reloads the entry rules' class cache and shows the Gruppen tab.
 * One test makes the first split only by pressing Return in its dialog and reads the result from
 * the grid; the other types ranks into the Quali column and checks where Enter moves the current
 * cell.
 */
#include "app/Program.h"
#include "support/ProgramFixture.h"
#include "ui/GroupsPageView.h"
#include "ui/MainFormView.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

/// A new regatta with the group classes 1 and 2, the overall class 3 and four boats.
class GroupsPageViewTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        frame = std::make_unique<MainFormView>(*program);
        frame->resize(1280, 800);
        frame->show();
        ASSERT_TRUE(program->mainForm().trigger("ActFileNew"));
        // Creating the file can leave scripted answers pending; they are dropped so that they do
        // not answer later questions.
        ui.discardPending();
        TDataModule2 &dm = program->dataModule();
        for (auto [nr, kind] : {std::pair{1, "P"}, {2, "P"}, {3, "S"}}) {
            // The guard lives for one class insert and ends with the loop body, so the boat
            // inserts below run without it.
            TDataModule2::RulesOff off(dm);
            ASSERT_TRUE(dm.Klassen.insert());
            dm.Klassen.setInteger(QStringLiteral("KlNr"), nr);
            dm.Klassen.setText(QStringLiteral("KlName"), QStringLiteral("Klasse %1").arg(nr));
            dm.Klassen.setText(QStringLiteral("Kl_Art"), QString::fromLatin1(kind));
            dm.Klassen.setLogical(QStringLiteral("GR_Wert"), true);
            ASSERT_TRUE(dm.Klassen.post());
        }
        for (int i = 1; i <= 4; ++i) {
            ASSERT_TRUE(dm.Segler.insert());
            dm.Segler.setText(QStringLiteral("SNr"), QString::number(i));
            dm.Segler.setText(QStringLiteral("PKl"), QStringLiteral("1"));
            dm.Segler.setText(QStringLiteral("SK1"), QStringLiteral("3"));
            // Each boat gets its loop index as qualifying rank, so the boats rank 1 to 4 in insert
            // order.
            dm.Segler.setInteger(QStringLiteral("QualRg"), i);
            ASSERT_TRUE(dm.Segler.post());
        }
        // The cache is reloaded because classes were written to the table directly, past the entry
        // pages.
        program->entryTabs().rules().reloadClassCache();
        ASSERT_TRUE(program->formA().showTab(Tab::Gruppen));
        view = frame->findChild<GroupsPageView *>();
        ASSERT_TRUE(view);
    }
    void TearDown() override
    {
        // The group is marked saved before it is closed, so closing raises no save question that
        // would need a scripted answer.
        program->fileGroup().MarkSaved();
        program->fileGroup().CloseFileGroup();
        frame.reset();
        ProgramFixture::TearDown();
    }

    std::unique_ptr<MainFormView> frame;
    // Not owned; it is a child of frame and is found again in each SetUp.
    GroupsPageView *view = nullptr;
};

TEST_F(GroupsPageViewTest, TheFirstSplitIsMadeWithEnterThroughTheDialogAndShownInTheGrid)
{
    auto *grid = view->findChild<QTableWidget *>(QStringLiteral("tvGridGruppen"));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->rowCount(), 4);
    // Before any split, the button that finishes manual work is disabled.
    EXPECT_FALSE(view->findChild<QPushButton *>(QStringLiteral("BtnManualDone"))->isEnabled());

    // Enter walks the pages: kind, number of groups, automatic, "Beenden".
    QStringList captions;
    // The zero-delay timer fires inside the event loop that the button click starts, so it finds
    // the dialog open while the click has not yet returned.
    QTimer::singleShot(0, [&] {
        auto *dialog = view->findChild<QDialog *>(QStringLiteral("DlgGrup"));
        ASSERT_TRUE(dialog && dialog->isVisible());
        // The caption of the default button is recorded on each of the four pages before Return
        // presses it.
        for (int page = 0; page < 4; ++page) {
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->isDefault())
                    captions << b->text();
            QTest::keyClick(dialog, Qt::Key_Return);
        }
    });
    QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("BtnAnfang")), Qt::LeftButton);
    EXPECT_EQ(captions, (QStringList{"Weiter", "Weiter", "Weiter", "Beenden"}));
    QStringList classes;
    for (int r = 0; r < grid->rowCount(); ++r)
        classes << grid->item(r, GroupsPage::Primary)->text();
    // Ranks 1 to 4 are split into two groups as 1, 2, 2, 1: the order runs forward and then back.
    EXPECT_EQ(classes, (QStringList{"1", "2", "2", "1"}));
    EXPECT_EQ(ui.texts().size(), 1); // the classes used
}

TEST_F(GroupsPageViewTest, EnterMovesDownTheColumnSoQualifyingRanksAreTypedInOneGo)
{
    auto *grid = view->findChild<QTableWidget *>(QStringLiteral("tvGridGruppen"));
    ASSERT_TRUE(grid);
    // Key events reach the grid only once the window is active, so the test waits for that before
    // setting the focus.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    grid->setFocus();
    grid->setCurrentCell(0, GroupsPage::Quali);
    // A typed digit opens the cell's editor, which takes the focus, and Return commits the value
    // and moves the current cell down one row. Events are processed twice before the next digit is
    // typed.
    for (const char *rank : {"4", "3"}) {
        QTest::keyClicks(grid, QString::fromLatin1(rank));
        ASSERT_NE(QApplication::focusWidget(), grid); // the cell's editor
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Two entries from row 0 leave row 2 as the current row, with the focus back on the grid.
    EXPECT_EQ(grid->currentRow(), 2);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    // Return also moves down from a cell that has no open editor, and the column stays the same.
    QTest::keyClick(grid, Qt::Key_Return); // a cell only looked at
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(grid->currentColumn(), static_cast<int>(GroupsPage::Quali));
    EXPECT_EQ(grid->item(0, GroupsPage::Quali)->text(), QStringLiteral("4"));
    EXPECT_EQ(grid->item(1, GroupsPage::Quali)->text(), QStringLiteral("3"));
}

} // namespace
} // namespace kelvane
