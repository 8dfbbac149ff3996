/*
 * Tests the master-data tab in a real main window. SetUp starts a new file group, switches to the
 * master-data tab, creates a master database in the temporary directory, posts three sailors and
 * finds the StammdatenView. Each test then drives that view through menu actions, mouse clicks and
 * model signals. TearDown marks the file group saved before closing it, and destroys the window
 * before the base fixture's own teardown.
 */
#include "app/Program.h"
#include "support/Printers.h"
#include "support/ProgramFixture.h"
#include "ui/ColumnChooserView.h"
#include "ui/FormAView.h"
#include "ui/MainFormView.h"
#include "ui/StammdatenView.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

/// The master-data tab in the real window with a new master database of three sailors.
class StammdatenViewTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        frame = std::make_unique<MainFormView>(*program);
        frame->resize(1280, 800);
        frame->show();
        ASSERT_TRUE(program->mainForm().trigger("ActFileNew"));
        frame->formA()->tabs()->setCurrentIndex(static_cast<int>(Tab::Stammdaten));
        // The path is queued before ActStaNew is triggered, so the new master database is created
        // inside the temporary directory.
        ui.fileNext(dir.filePath("Stamm.db"));
        frame->action("ActStaNew")->trigger();
        TableView &m = program->dataModule().Stamm;
        ASSERT_TRUE(m.isOpen());
        // The sail numbers are posted out of order so the sort test can tell numeric order from
        // plain text order: text would give "10", "100", "9".
        for (const char *sail : {"100", "9", "10"}) {
            ASSERT_TRUE(m.insert());
            m.setText("IndName", QStringLiteral("N") + sail);
            m.setText("StmName", QStringLiteral("N") + sail);
            m.setText("SNr", sail);
            // SSNr pads the number to ten characters, e.g. "9" becomes nine spaces then "9". A
            // text comparison on this key then yields 9, 10, 100.
            m.setText("SSNr", QString::fromLatin1(sail).rightJustified(10, u' '));
            ASSERT_TRUE(m.post());
        }
        view = frame->findChild<StammdatenView *>();
        ASSERT_TRUE(view);
    }
    void TearDown() override
    {
        program->fileGroup().MarkSaved();
        program->fileGroup().CloseFileGroup();
        frame.reset();
        ProgramFixture::TearDown();
    }

    std::unique_ptr<MainFormView> frame;
    StammdatenView *view = nullptr;
};

TEST_F(StammdatenViewTest, TheMenuNamesTheGridOfEachColumnGroup)
{
    // Each group of column commands sits under the heading of its grid.
    QStringList menu;
    // Only titled separators and ActSta actions containing "Col" are collected, so other menu
    // entries do not affect the expected list.
    for (QAction *a : frame->menu(Menu::Stammdaten)->actions())
        if (a->isSeparator() && !a->text().isEmpty())
            menu << a->text();
        else if (a->objectName().startsWith(QLatin1String("ActSta")) && a->objectName().contains(QLatin1String("Col")))
            menu << a->objectName();
    EXPECT_EQ(menu, (QStringList{"Segler-Stammdatenbank", "ActStaAddCol", "ActStaColSave", "ActStaColRestore",
                                 "Aktuelle Segler-Datei", "ActStaSeAddCol", "ActStaSeColSave", "ActStaSeColRestore"}));

    // The hint of what fills the master grid shows only while no master database is open.
    auto *hint = view->findChild<QLabel *>(QStringLiteral("MasterHint"));
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->isVisible());
    program->dataModule().Stamm.close();
    // The table is closed directly on the data module, so the page's changed signal is emitted by
    // hand to make the view refresh its hint.
    emit program->databaseTabs().stammdatenPage().changed();
    EXPECT_TRUE(hint->isVisible());
}

TEST_F(StammdatenViewTest, TheChooserHidesAColumnWhileItIsOpen)
{
    QHeaderView *header = view->masterGrid()->horizontalHeader();
    const int column = program->databaseTabs().stammdatenPage().masterGrid().columnOf("RegDatum");
    ASSERT_FALSE(header->isSectionHidden(column));
    bool hiddenWhileOpen = false;
    QString title;
    // The zero-delay timer fires inside the chooser's modal event loop, because the trigger below
    // blocks until the dialog closes. The lambda must click the close button or the test never
    // returns. A failed ASSERT here leaves only the lambda.
    QTimer::singleShot(0, [&] {
        auto *chooser = qobject_cast<ColumnChooserView *>(QApplication::activeModalWidget());
        ASSERT_TRUE(chooser);
        title = chooser->windowTitle();
        QListWidget *items = chooser->items();
        ASSERT_EQ(items->count(), 33);
        const auto found = items->findItems("Regatta-Datum", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first()->checkState(), Qt::Checked);
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualItemRect(found.first()).center());
        EXPECT_EQ(found.first()->checkState(), Qt::Unchecked);
        // Read before the dialog closes, this shows the column is hidden as soon as its box is
        // unchecked, not only on closing.
        hiddenWhileOpen = header->isSectionHidden(column);
        chooser->findChild<QPushButton *>("BtnSchliessen")->click();
    });
    frame->action("ActStaAddCol")->trigger();
    EXPECT_EQ(title, "Stamm-Datenbank...");
    EXPECT_TRUE(hiddenWhileOpen);
    EXPECT_TRUE(header->isSectionHidden(column));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(StammdatenViewTest, ModeButtonsAndTheSailNumberHeaderDriveTheGrid)
{
    QTableView *grid = view->masterGrid();
    auto *edit = view->findChild<QToolButton *>("BtnStaEditieren");
    auto *multi = view->findChild<QToolButton *>("BtnStaMultiAuswahl");
    ASSERT_TRUE(edit && multi);
    EXPECT_TRUE(multi->isChecked());
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(multi->toolTip(), "Suchen und Multi-Auswahl");
    // Two rows are selected so that the multi-delete action becomes enabled in multi-select mode.
    grid->selectRow(0);
    grid->selectionModel()->select(grid->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(frame->action("ActMultStDelete")->isEnabled());

    frame->action("ActStaEdit")->trigger();
    EXPECT_TRUE(edit->isChecked());
    EXPECT_FALSE(multi->isChecked());
    EXPECT_NE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Switching to edit mode clears the selection, which disables the multi-row actions checked
    // below.
    EXPECT_TRUE(grid->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_FALSE(frame->action("ActMultStDelete")->isEnabled());
    EXPECT_FALSE(frame->action("ActStammToSe")->isEnabled());

    QHeaderView *header = grid->horizontalHeader();
    const int sail = program->databaseTabs().stammdatenPage().masterGrid().columnOf("SNr");
    // A click at the middle of the SNr section sorts by that column, so the first click is
    // expected to sort ascending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(sail) + header->sectionSize(sail) / 2, header->height() / 2));
    EXPECT_EQ(header->sortIndicatorSection(), sail);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QStringList shown;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        shown << grid->model()->index(r, sail).data().toString();
    EXPECT_EQ(shown, (QStringList{"9", "10", "100"}));
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace kelvane
