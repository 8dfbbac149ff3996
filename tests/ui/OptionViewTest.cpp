/*
 * Drives the options dialog, its racing-rules box, its menu entry and the ini-folder dialog
 * through real widgets on a program fixture. The tests check that each widget shows its model's
 * state and that clicks and keys reach the model at once. OK copies the choices into the Regatta
 * record of the data module, while Cancel closes without taking them. Each model's Show is called
 * before its view is built, or, in the menu test, the menu action opens the view modally.
 */
#include "support/ProgramFixture.h"
#include "app/Program.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"
#include "ui/MainFormView.h"
#include "ui/OptionView.h"
#include "ui/UserPathView.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

// Adds nothing to ProgramFixture; the tests use its program and its temporary dir.
class OptionViewTest : public ProgramFixture {};

TEST_F(OptionViewTest, ShowsTheModelAndWritesThroughOk)
{
    // The new file group gives OK a Regatta record to write into.
    program->fileGroup().NewFileGroup();
    TOption &model = program->option();
    // Show runs on the model before the view exists, so the view opens on the page the model
    // names; Daten is tab index 1.
    model.Show(OptionPage::Daten);
    OptionView view(model);
    view.show();

    EXPECT_EQ(view.windowTitle(), QStringLiteral("Optionen..."));
    EXPECT_EQ(view.pages()->currentIndex(), 1);
    EXPECT_EQ(view.pages()->tabText(2), QStringLiteral("Listen-Druck/Text-Datei"));
    EXPECT_EQ(view.checkBox("Land")->text(), QStringLiteral("Landes-Kennzeichen gewünscht?"));
    EXPECT_FALSE(view.checkBox("MeldeKarte")->isEnabled());
    EXPECT_EQ(view.windGroup()->checkedId(), 3);

    // A click writes straight into the model and also switches dependent boxes: with BugNr_SNr on,
    // YachtNa_SNr is disabled and BugNr_Liste enabled.
    view.checkBox("BugNr_SNr")->click();
    EXPECT_TRUE(model.isChecked("BugNr_SNr"));
    EXPECT_FALSE(view.checkBox("YachtNa_SNr")->isEnabled());
    EXPECT_TRUE(view.checkBox("BugNr_Liste")->isEnabled());
    view.windGroup()->button(2)->click();
    QTest::keyClicks(view.clubEdit(TOption::Abkuerzung), "KYC");

    // Changing the tab in the view moves the model's current page; tab 3 is the HTML page.
    view.pages()->setCurrentIndex(3);
    EXPECT_EQ(model.currentPage(), OptionPage::HtmlDatei);
    EXPECT_FALSE(view.checkBox("HTM_Jury")->isEnabled());

    // OK hides the dialog, ends the model's showing state and copies the flag, the wind choice and
    // the club text into the Regatta record.
    view.okButton()->click();
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_FALSE(model.isShowing());
    EXPECT_TRUE(program->dataModule().Regatta.logical("BugNr_SNr"));
    EXPECT_EQ(program->dataModule().Regatta.text("Wind"), "2");
    EXPECT_EQ(model.clubText(TOption::Abkuerzung), "KYC");
}

TEST_F(OptionViewTest, RacingRulesAreChosenOnTheDataPage)
{
    program->fileGroup().NewFileGroup();
    TOption &model = program->option();
    model.Show(OptionPage::Daten);
    OptionView view(model);
    view.show();

    QComboBox *box = view.rulesEditionBox();
    ASSERT_NE(box, nullptr);
    // A new regatta offers three editions and starts on the 2025–2028 one.
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentText(), QString::fromUtf8("WR 2025–2028")) << "a new regatta";
    box->setFocus();
    // Key Up steps to the previous entry, which the model reads as the 2021 edition and OK stores
    // as the text 2021.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(model.rulesEdition(), RulesEdition::Wr2021);
    view.okButton()->click();
    EXPECT_EQ(program->dataModule().Regatta.text("Regelwerk"), "2021");
    program->fileGroup().MarkSaved();
}

TEST_F(OptionViewTest, TheMenuOpensTheModalDialogWhichRemembersItsPlace)
{
    MainFormView frame(*program);
    frame.show();
    frame.action("ActFileNew")->trigger();

    int shownPage = -1;
    // The dialog runs modally inside the trigger below, so a zero-delay timer is queued first; it
    // fires inside the dialog's event loop, reads the page, moves the dialog and cancels it.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<OptionView *>(QApplication::activeModalWidget());
        // Without an active OptionView nothing is recorded and shownPage stays -1, which fails the
        // check below.
        if (!dialog)
            return;
        shownPage = dialog->pages()->currentIndex();
        dialog->move(40, 50);
        dialog->cancelButton()->click();
    });
    // The list-print menu entry opens the dialog on tab 2.
    frame.action("MnListenDruck")->trigger();
    EXPECT_EQ(shownPage, 2);
    EXPECT_FALSE(program->option().isShowing());
    // Cancel still stores the dialog's place under the name Option.
    const auto place = program->settings().windowPositions().position("Option");
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->left, 40);
    EXPECT_EQ(place->top, 50);
}

TEST_F(OptionViewTest, IniFolderDialogAcceptsOnlyAfterAChange)
{
    TUserPath &model = program->userPath();
    model.Show();
    UserPathView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Ordner für Ini-Dateien wählen..."));
    // The field starts on the fixture's folder with a trailing slash.
    EXPECT_EQ(view.folderEdit()->text(), dir.path() + "/");
    EXPECT_FALSE(view.acceptButton()->isEnabled());
    EXPECT_EQ(view.acceptButton()->text(), QStringLiteral("Übernehmen"));

    QTest::keyClicks(view.folderEdit(), "x");
    EXPECT_TRUE(view.acceptButton()->isEnabled());
    view.cancelButton()->click();
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(model.isShowing());
    // The stored folder stays unchanged although x was typed, because Cancel drops the edit.
    EXPECT_EQ(program->settingsFiles().iniFolder(), dir.path() + "/");
}

} // namespace
} // namespace kelvane
