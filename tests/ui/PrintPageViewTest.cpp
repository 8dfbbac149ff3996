/*
 * Drives the Drucken tab of the main window over a real Program with a scripted user interface.
 * Each test checks that the file, print and preview buttons and the option widgets follow the
 * chosen group, list and classes, and that their values reach the print-page model. Each test
 * builds its own temporary folder, program and window, opens a new file with ActFileNew, and at
 * its end marks the file group saved and closes it. Widgets are found by object name or, for
 * buttons, by their caption through the button helper.
 */
#include "app/Program.h"
#include "support/ExchangeFixtures.h"
#include "support/PreviewLook.h"
#include "support/ScriptedUserInterface.h"
#include "ui/FormAView.h"
#include "ui/MainFormView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Returns the first push button under root whose caption equals text exactly, ampersand included,
// or nullptr when none does; a caller that uses the result unchecked relies on the caption being
// there.
QPushButton *button(QWidget *root, const QString &text)
{
    for (QPushButton *b : root->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST(PrintPageViewTest, TheTabMirrorsItsPageAndWritesAnHtmlList)
{
    QTemporaryDir dir;
    ScriptedUserInterface ui;
    // Program gets the scripted interface and a location inside the temporary folder.
    Program program(ui, ProgramLocation{dir.path(), dir.filePath("kelvane")});
    MainFormView frame(program);
    frame.resize(1280, 860);
    frame.show();
    ASSERT_TRUE(program.mainForm().trigger("ActFileNew"));
    // Drops what ActFileNew left pending in the scripted interface, so the steps below start
    // fresh.
    ui.discardPending();
    ASSERT_TRUE(importFixture(program.dataModule(), program.fileGroup(), "Kleinregatta_V4.7.csv"));
    // The class cache is reloaded after the import so that the class number typed below is known.
    program.entryTabs().rules().reloadClassCache();
    frame.formA()->tabs()->setCurrentIndex(static_cast<int>(Tab::Drucken));
    // Messages from setup are cleared so the failure text below shows only those of the test.
    ui.messages.clear();

    QWidget *tab = frame.formA()->tabs()->currentWidget();
    QPushButton *html = button(tab, QStringLiteral("HTML-Datei"));
    QPushButton *text = button(tab, QStringLiteral("Text-Datei"));
    ASSERT_TRUE(html && text);
    EXPECT_FALSE(html->isEnabled()); // no class chosen yet

    auto *classField = tab->findChild<QLineEdit *>(QStringLiteral("EdDrKlNr"));
    ASSERT_TRUE(classField);
    classField->setFocus();
    // Typing 3 and Enter selects class 3 alone, and a chosen class enables both file buttons.
    QTest::keyClicks(classField, QStringLiteral("3"));
    QTest::keyClick(classField, Qt::Key_Return);
    EXPECT_EQ(program.printPage().selectedClasses(), QList<int>{3});
    EXPECT_TRUE(html->isEnabled());
    EXPECT_TRUE(text->isEnabled());

    // The certificate data exist as text only.
    auto *certificates = tab->findChild<QRadioButton *>(QStringLiteral("RBtnListe1_248"));
    ASSERT_TRUE(certificates);
    certificates->click();
    EXPECT_FALSE(html->isEnabled());
    EXPECT_TRUE(text->isEnabled());
    // This list cannot be printed either, only written as text.
    EXPECT_FALSE(button(tab, QStringLiteral("&Drucken"))->isEnabled());
    // Back to list 12 before the group change below.
    tab->findChild<QRadioButton *>(QStringLiteral("RBtnListe1_12"))->click();

    // The boat selection of the prize-giving and press lists, only there; the count only for
    // "Die ersten … Boote".
    auto *selection = tab->findChild<QWidget *>(QStringLiteral("RGrSiegerehrung"));
    auto *firstBoats = tab->findChild<QSpinBox *>(QStringLiteral("SpinErsteBoote"));
    auto *withoutClub = tab->findChild<QCheckBox *>(QStringLiteral("ChBOhneClub"));
    auto *homeTown = tab->findChild<QCheckBox *>(QStringLiteral("ChBWohnort"));
    ASSERT_TRUE(selection && firstBoats && withoutClub && homeTown);
    // The selection is hidden for group 1 lists; group 2 list 249 shows it with Ohne Club but not
    // Wohnort, and the count stays disabled until the third choice, index 2, is taken.
    EXPECT_FALSE(selection->isVisible());
    tab->findChild<QRadioButton *>(QStringLiteral("RBtnGruppe2"))->click();
    tab->findChild<QRadioButton *>(QStringLiteral("RBtnListe2_249"))->click();
    EXPECT_TRUE(selection->isVisible());
    EXPECT_TRUE(withoutClub->isVisible());
    EXPECT_FALSE(homeTown->isVisible());
    EXPECT_FALSE(firstBoats->isEnabled());
    const QList<QRadioButton *> boats = selection->findChildren<QRadioButton *>();
    ASSERT_EQ(boats.size(), 3);
    boats[2]->click();
    EXPECT_EQ(program.printPage().RGrSiegerehrung.index, 2);
    EXPECT_TRUE(firstBoats->isEnabled());
    // List 250 swaps the check boxes: Wohnort is shown and Ohne Club is hidden.
    tab->findChild<QRadioButton *>(QStringLiteral("RBtnListe2_250"))->click();
    EXPECT_FALSE(withoutClub->isVisible());
    EXPECT_TRUE(homeTown->isVisible());
    homeTown->click();
    EXPECT_TRUE(program.printPage().ChBWohnort.checked);
    // Set KELVANE_SCREENSHOT_PRESS to a file path to save a picture of the window with list 250
    // shown.
    if (const QString shot = qEnvironmentVariable("KELVANE_SCREENSHOT_PRESS"); !shot.isEmpty())
        frame.grab().save(shot);
    tab->findChild<QRadioButton *>(QStringLiteral("RBtnGruppe1"))->click();
    tab->findChild<QRadioButton *>(QStringLiteral("RBtnListe1_12"))->click();
    EXPECT_FALSE(selection->isVisible());

    // The scripted interface answers the next file question with this path, so the HTML click
    // writes there; on failure the message lists the texts the interface received.
    const QString target = dir.filePath(QStringLiteral("Mel_Kutter.htm"));
    ui.fileNext(target);
    html->click();
    EXPECT_TRUE(QFileInfo::exists(target)) << ui.texts().join(u'|').toStdString();

    // For a look at the tab: KELVANE_SCREENSHOT=/tmp/shot.png.
    if (const QString shot = qEnvironmentVariable("KELVANE_SCREENSHOT"); !shot.isEmpty())
        frame.grab().save(shot);

    // Vorschau opens the preview window with the pages of the entry list.
    ui.messages.clear();
    // lookIntoPreview runs the click and reports the preview it opened; the entry list of this
    // regatta fills one page and raises no message.
    EXPECT_EQ(lookIntoPreview([&] { button(tab, QStringLiteral("&Vorschau"))->click(); }).pages, 1);
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();

    // The print command empties the class field, even while it has the focus, and typing goes
    // on there.
    QApplication::setActiveWindow(&frame);
    classField->setFocus();
    ASSERT_EQ(classField->text(), QStringLiteral("3"));
    // ActFilePrint must empty the field yet keep the focus there, so the next digit starts a new
    // class number.
    ASSERT_TRUE(program.mainForm().trigger("ActFilePrint"));
    EXPECT_TRUE(classField->text().isEmpty());
    EXPECT_TRUE(classField->hasFocus());
    QTest::keyClicks(classField, QStringLiteral("1"));
    QTest::keyClick(classField, Qt::Key_Return);
    EXPECT_EQ(program.printPage().selectedClasses(), QList<int>{1});
    EXPECT_FALSE(classField->hasFocus()); // Enter moves on, as everywhere on the tabs
    program.fileGroup().MarkSaved();
    program.fileGroup().CloseFileGroup();
}

// Only some lists show the Leerzeilen spin box and the Spalten combo; the table gives, for each
// group and list tag, whether each is expected visible.
TEST(PrintPageViewTest, EmptyRowsAndPageColumnsShowForTheirLists)
{
    QTemporaryDir dir;
    ScriptedUserInterface ui;
    Program program(ui, ProgramLocation{dir.path(), dir.filePath("kelvane")});
    MainFormView frame(program);
    frame.show();
    ASSERT_TRUE(program.mainForm().trigger("ActFileNew"));
    ui.discardPending();
    frame.formA()->tabs()->setCurrentIndex(static_cast<int>(Tab::Drucken));
    QWidget *tab = frame.formA()->tabs()->currentWidget();
    auto *emptyRows = tab->findChild<QSpinBox *>(QStringLiteral("SpinLeerzeilen"));
    auto *columns = tab->findChild<QComboBox *>(QStringLiteral("RGrSpalten"));
    ASSERT_TRUE(emptyRows && columns);
    // The column combo offers four choices, indexes 0 to 3.
    EXPECT_EQ(columns->count(), 4);

    // group, list button, "&Leerzeilen" shown, "&Spalten" shown
    const struct { int group, tag; bool emptyRows, columns; } cases[] = {
        {1, 11, true, false}, {1, 12, false, false}, {2, 21, true, true}, {2, 22, false, true},
        {2, 23, true, true},  {2, 24, false, true},  {2, 26, false, false}};
    // The group is clicked before its list; a failure prints the list tag.
    for (const auto &c : cases) {
        tab->findChild<QRadioButton *>(QStringLiteral("RBtnGruppe%1").arg(c.group))->click();
        tab->findChild<QRadioButton *>(QStringLiteral("RBtnListe%1_%2").arg(c.group).arg(c.tag))->click();
        EXPECT_EQ(emptyRows->isVisible(), c.emptyRows) << c.tag;
        EXPECT_EQ(columns->isVisible(), c.columns) << c.tag;
    }

    // What is set there goes to the page.
    tab->findChild<QRadioButton *>(QStringLiteral("RBtnListe2_21"))->click();
    emptyRows->setValue(4);
    // The page keeps the spin value as text, so 4 is stored as the string 4.
    EXPECT_EQ(program.printPage().SpinLeerzeilen.text, QStringLiteral("4"));
    // setCurrentIndex alone would not emit activated, so the signal is emitted directly as a
    // user's choice would, setting the page's index to 3.
    columns->activated(3);
    EXPECT_EQ(program.printPage().RGrSpalten.index, 3);
    // The file group is marked saved before it is closed, as in the test above.
    program.fileGroup().MarkSaved();
    program.fileGroup().CloseFileGroup();
}

} // namespace
} // namespace kelvane
