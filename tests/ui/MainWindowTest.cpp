/*
 * Exercises the main frame. FixedClock pins the time, and the fixture places the delivered files
 * in a temporary folder, builds the Program on the scripted ui and gives the frame the fixed
 * clock. The tests check the frame's state at start, the save question on close, menus that follow
 * the tab, accelerators and shortcuts, the close question, the about box, printer setup,
 * QtUserInterface's filter and message-box conversions, and the receipt preview that remembers its
 * size. Modal windows are inspected with zero-delay timers that fire inside the modal window's own
 * event loop.
 */
#include "app/Program.h"
#include "common/Clock.h"
#include "entry/PrintPage.h"
#include "support/DeliveredFiles.h"
#include "support/ExchangeFixtures.h"
#include "support/Printers.h"
#include "support/PreviewLook.h"
#include "support/ScriptedUserInterface.h"
#include "ui/FormAView.h"
#include "ui/MainFormView.h"
#include "ui/QtUserInterface.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

// Returns the same instant on every call, so the clock pane always reads 09:05:07.
class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2024, 5, 18), QTime(9, 5, 7)); }
};

class MainWindowTest : public ::testing::Test {
protected:
    // The files are placed before Program is built from the folder, and the frame is given a
    // pointer to the fixed clock.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        placeDeliveredFiles(dir.path());
        program = std::make_unique<Program>(ui, ProgramLocation{dir.path(), dir.filePath("kelvane")});
        frame = std::make_unique<MainFormView>(*program, &clock);
        frame->show();
    }
    void TearDown() override
    {
        // An open group is marked saved before closing, so teardown raises no save question. The
        // frame, made from *program, is reset before the program.
        if (program->fileGroup().isOpen()) {
            program->fileGroup().MarkSaved();
            program->fileGroup().CloseFileGroup();
        }
        frame.reset();
        program.reset();
    }

    // Looks an action up in the frame by object name.
    QAction *action(const char *name) { return frame->action(QString::fromLatin1(name)); }

    // Members are destroyed in reverse order: frame, then program, then ui, clock and dir, so the
    // ui and folder outlive the Program that uses them.
    QTemporaryDir dir;
    FixedClock clock;
    ScriptedUserInterface ui;
    std::unique_ptr<Program> program;
    std::unique_ptr<MainFormView> frame;
};

TEST_F(MainWindowTest, StartsEmptyWithTheGroupCommandsDisabled)
{
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Kelvane Version 4.7"));
    EXPECT_TRUE(action("ActFileNew")->isEnabled());
    EXPECT_FALSE(action("ActFileClose")->isEnabled());
    EXPECT_FALSE(frame->menu(Menu::Bearbeiten)->menuAction()->isEnabled());
    EXPECT_FALSE(frame->menu(Menu::Optionen)->menuAction()->isEnabled());
    EXPECT_TRUE(frame->menu(Menu::Datei)->menuAction()->isEnabled());

    // The menu shows Ctrl+F for Open while Ctrl+O opens as well.
    EXPECT_EQ(action("ActFileOpen")->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    EXPECT_TRUE(action("ActFileOpen")->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+O"))));

    QStringList buttons;
    // Collects the toolbar's object names in display order.
    for (QAction *a : frame->toolBar()->actions())
        buttons << a->objectName();
    EXPECT_EQ(buttons, (QStringList{"ActFileNew", "ActFileOpen", "ActFileSave", "ActFilePrint",
                                    "TbOptionen", "MnHilfe"}));
    EXPECT_FALSE(action("TbOptionen")->isEnabled());

    QTabWidget *tabs = frame->formA()->tabs();
    // Of the 11 tabs, Gruppen and Finale start hidden, and Klassen is the current tab.
    ASSERT_EQ(tabs->count(), 11);
    EXPECT_EQ(tabs->tabText(static_cast<int>(Tab::WfProtokoll)), QStringLiteral("Wf-Protokoll"));
    EXPECT_FALSE(tabs->isTabVisible(static_cast<int>(Tab::Gruppen)));
    EXPECT_FALSE(tabs->isTabVisible(static_cast<int>(Tab::Finale)));
    EXPECT_EQ(tabs->currentIndex(), static_cast<int>(Tab::Klassen));

    EXPECT_EQ(frame->clockPane()->text(), QStringLiteral("09:05:07"));
    // Showing the action's status text puts its hint into the hint pane.
    action("ActFileNew")->showStatusText(frame.get());
    EXPECT_EQ(frame->hintPane()->text(), QStringLiteral("Neue Regatta-Dateigruppe anlegen"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainWindowTest, NewThenCloseOfAChangedGroupAsksToSave)
{
    action("ActFileNew")->trigger();
    EXPECT_EQ(frame->formA()->captionBar()->text(), QStringLiteral("Unbenannt.r47"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Kelvane Version 4.7 - [Unbenannt.r47]"));
    EXPECT_TRUE(action("ActFileClose")->isEnabled());
    EXPECT_FALSE(action("ActFileSave")->isEnabled());
    EXPECT_TRUE(action("ActKlBemerk")->isVisible());
    EXPECT_FALSE(action("ActSegSearch")->isVisible());

    // A new, unchanged group leaves Save disabled; marking it changed enables Save.
    program->fileGroup().MarkChanged();
    EXPECT_TRUE(action("ActFileSave")->isEnabled());

    // Cancel on the Yes/No/Cancel question keeps the group open, so the caption and the enabled
    // Save stay as they were.
    ui.answerNext(Answer::Cancel);
    action("ActFileClose")->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Daten in  'Unbenannt.R47'  geändert und  n i c h t  gesichert!   Sichern?"));
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(frame->formA()->captionBar()->text(), QStringLiteral("Unbenannt.r47"));
    EXPECT_TRUE(action("ActFileSave")->isEnabled());
}

TEST_F(MainWindowTest, PickingATabSwitchesTheMenus)
{
    action("ActFileNew")->trigger();
    QTabWidget *tabs = frame->formA()->tabs();

    // On the Segler tab the search action is shown and the class-remark action hidden; on the
    // Klassen tab the reverse holds.
    tabs->setCurrentIndex(static_cast<int>(Tab::Segler));
    EXPECT_EQ(program->formA().shownTab(), Tab::Segler);
    EXPECT_TRUE(action("ActSegSearch")->isVisible());
    EXPECT_FALSE(action("ActKlBemerk")->isVisible());

    tabs->setCurrentIndex(static_cast<int>(Tab::Stammdaten));
    EXPECT_TRUE(frame->menu(Menu::Stammdaten)->menuAction()->isEnabled());
    EXPECT_FALSE(frame->menu(Menu::Bearbeiten)->menuAction()->isEnabled());
    EXPECT_FALSE(frame->menu(Menu::Clubs)->menuAction()->isEnabled());
}

TEST_F(MainWindowTest, MenuAcceleratorsWinOverThePagesOnEveryTab)
{
    QApplication::setActiveWindow(frame.get());
    action("ActFileNew")->trigger();
    QTabWidget *tabs = frame->formA()->tabs();
    // Hidden tabs are skipped, since they cannot be made current by a user.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (!tabs->isTabVisible(tab))
            continue;
        tabs->setCurrentIndex(tab);
        QWidget *page = tabs->currentWidget();
        // The first field of the page that takes typing, where a stolen letter would land.
        QWidget *focused = page;
        // The page itself is used when it has no enabled, visible, writable line edit.
        for (QLineEdit *edit : page->findChildren<QLineEdit *>())
            if (edit->isEnabled() && edit->isVisible() && !edit->isReadOnly()) {
                focused = edit;
                break;
            }
        focused->setFocus();
        // The field's text is taken before Alt+D, so the check after it shows that no letter
        // landed in the field.
        const QString typed = qobject_cast<QLineEdit *>(focused) ? qobject_cast<QLineEdit *>(focused)->text() : QString();

        // Alt+D must open the Datei menu as a popup; the popup is closed again before the next
        // tab.
        QTest::keyClick(focused, Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), frame->menu(Menu::Datei)) << tabs->tabText(tab).toStdString();
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (auto *edit = qobject_cast<QLineEdit *>(focused)) {
            EXPECT_EQ(edit->text(), typed) << tabs->tabText(tab).toStdString();
        }

        // Bearbeiten opens wherever it is enabled, and never presses a page's button instead.
        if (frame->menu(Menu::Bearbeiten)->menuAction()->isEnabled()) {
            QTest::keyClick(focused, Qt::Key_B, Qt::AltModifier);
            EXPECT_EQ(QApplication::activePopupWidget(), frame->menu(Menu::Bearbeiten)) << tabs->tabText(tab).toStdString();
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainWindowTest, CtrlOOpensTheOpenDialogAsCtrlFDoes)
{
    QApplication::setActiveWindow(frame.get());
    // Each press has a std::nullopt file answer queued, and both presses must be recorded as Open
    // dialogs.
    for (const QKeyCombination key : {QKeyCombination(Qt::ControlModifier, Qt::Key_O), QKeyCombination(Qt::ControlModifier, Qt::Key_F)}) {
        ui.fileNext(std::nullopt);
        QTest::keyClick(frame.get(), key.key(), key.keyboardModifiers());
    }
    ASSERT_EQ(ui.fileDialogs.size(), 2u);
    EXPECT_EQ(ui.fileDialogs[0].kind, ScriptedUserInterface::DialogKind::Open);
    EXPECT_EQ(ui.fileDialogs[1].kind, ScriptedUserInterface::DialogKind::Open);
}

TEST_F(MainWindowTest, CtrlUInATextFieldRunsTheCommandAndLeavesTheField)
{
    // A text field would clear itself up to the cursor on Ctrl+U; the frame's command wins.
    QApplication::setActiveWindow(frame.get());
    action("ActFileNew")->trigger();
    QLineEdit *field = nullptr;
    for (QLineEdit *edit : frame->formA()->tabs()->currentWidget()->findChildren<QLineEdit *>())
        if (edit->isEnabled() && edit->isVisible() && !edit->isReadOnly()) {
            field = edit;
            break;
        }
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Pokal"));
    ui.messages.clear();
    // On a new regatta with no class of that scoring kind, Ctrl+U reports this, and the typed text
    // stays in the field.
    QTest::keyClick(field, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("Pokal"));
    EXPECT_EQ(ui.texts().value(0), QStringLiteral("Es wurde keine Klasse mit der Wertungsart \"Känguruh-Start\" gefunden!\r"
                                                  "In der Funktion \"Klassen\" definieren Sie bitte eine Klasse mit \"Känguruh-Start."));
}

TEST_F(MainWindowTest, ClosingTheFrameAsksFirst)
{
    // No makes close() return false and keeps the frame visible after one question; Yes lets it
    // close.
    ui.answerNext(Answer::No);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Möchten Sie Kelvane wirklich beenden?")});

    ui.answerNext(Answer::Yes);
    EXPECT_TRUE(frame->close());
}

TEST_F(MainWindowTest, InfoShowsTheModalAboutBox)
{
    QString productName;
    bool modal = false;
    // When no modal window is found, modal stays false and the test fails.
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        modal = box->isModal();
        if (auto *name = box->findChild<QLabel *>(QStringLiteral("ProductName")))
            productName = name->text();
        box->close();
    });
    action("MnInfo")->trigger();
    EXPECT_TRUE(modal);
    EXPECT_EQ(productName, QStringLiteral("Kelvane Version 4.7"));
}

TEST_F(MainWindowTest, PrinterSetupChoosesAPrinterOrSaysThereIsNone)
{
    QAction *setup = action("MnDruckerEinrichtung");
    ASSERT_TRUE(setup->isEnabled()); // no regatta needed
    // With no printer installed, setup only shows PrintPage's no-printer text; otherwise a dialog
    // titled Druckereinrichtung is opened and closed.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        setup->trigger();
        EXPECT_EQ(ui.texts(), QStringList{PrintPage::noPrinterText()});
        return;
    }
    QString title;
    QTimer::singleShot(0, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            title = dialog->windowTitle();
            dialog->close();
        }
    });
    setup->trigger();
    EXPECT_EQ(title, QStringLiteral("Druckereinrichtung"));
}

TEST(QtUserInterfaceTest, FiltersAndLineBreaks)
{
    // Filters come as label|pattern pairs. A label that already has parentheses is kept as it is;
    // otherwise its patterns are added in parentheses with ';' turned into ' ', as in
    // "Text|*.txt;*.csv" giving "Text (*.txt *.csv)". Pairs are joined with ";;".
    EXPECT_EQ(QtUserInterface::qtFilter(QStringLiteral("Regatta-Daten (*.r47)|*.r47")),
              QStringLiteral("Regatta-Daten (*.r47)"));
    EXPECT_EQ(QtUserInterface::qtFilter(QStringLiteral("Text|*.txt;*.csv|Alle Dateien (*.*)|*.*")),
              QStringLiteral("Text (*.txt *.csv);;Alle Dateien (*.*)"));
    // Both \r and \r\n become \n.
    EXPECT_EQ(QtUserInterface::displayText(QStringLiteral("a\rb\r\nc")), QStringLiteral("a\nb\nc"));
}

TEST(QtUserInterfaceTest, MessageBoxSpeaksGermanAndReportsTheButtonPressed)
{
    // Each case gives the kind and buttons asked for, the icon and German captions expected, the
    // caption to press and the answer that pressing it must return.
    struct Case {
        MsgKind kind;
        Buttons buttons;
        QMessageBox::Icon icon;
        QStringList captions;
        QString press;
        Answer expected;
    };
    const Case cases[] = {
        {MsgKind::Confirmation, Buttons::YesNoCancel, QMessageBox::Question, {"Ja", "Nein", "Abbrechen"}, "Nein",
         Answer::No},
        {MsgKind::Warning, Buttons::YesNo, QMessageBox::Warning, {"Ja", "Nein"}, "Ja", Answer::Yes},
        {MsgKind::Error, Buttons::Ok, QMessageBox::Critical, {"OK"}, "OK", Answer::Ok},
        {MsgKind::Information, Buttons::OkCancel, QMessageBox::Information, {"OK", "Abbrechen"}, "Abbrechen",
         Answer::Cancel},
    };
    QtUserInterface qtUi;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.press.toStdString());
        QStringList seen;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // One timer is set for each case, because each message call runs its own modal loop.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            icon = box->icon();
            for (QAbstractButton *b : box->buttons())
                seen << b->text();
            // Only the button with the scripted caption is clicked, which ends the box with that
            // button's answer.
            for (QAbstractButton *b : box->buttons())
                if (b->text() == c.press)
                    b->click();
        });
        EXPECT_EQ(qtUi.message(c.kind, QStringLiteral("Zeile 1\rZeile 2"), c.buttons), c.expected);
        EXPECT_EQ(text, QStringLiteral("Zeile 1\nZeile 2"));
        EXPECT_EQ(icon, c.icon);
        // Both lists are sorted, so the check ignores the order in which the box lays out its
        // buttons.
        seen.sort();
        QStringList captions = c.captions;
        captions.sort();
        EXPECT_EQ(seen, captions);
    }
}

TEST_F(MainWindowTest, ReceiptsOfTheMarkedEntriesOpenInThePreviewWindow)
{
    action("ActFileNew")->trigger();
    ui.discardPending();
    // The fixture is imported after a new group is made and pending answers are dropped; the class
    // cache is reloaded for the imported classes.
    ASSERT_TRUE(importFixture(program->dataModule(), program->fileGroup(), QStringLiteral("Kleinregatta_V4.7.csv")));
    program->entryTabs().rules().reloadClassCache();
    program->option().setClubText(TOption::Ort, QStringLiteral("Seehausen"));
    ASSERT_TRUE(program->formA().showTab(Tab::Segler));
    EntriesPage &entries = program->entryTabs().entries();
    // Class 1 is entered in the class field and the field is left; then multi-select is turned on
    // and rows 0 and 2 are marked.
    entries.setText("Ed2KlNr", "1");
    entries.exitControl("Ed2KlNr");
    action("ActSegMultiSel")->trigger();
    entries.setMarkedRows({0, 2});
    ui.messages.clear();

    // The window is made smaller the first time; the second time it opens in that size.
    ASSERT_TRUE(action("ActSegQuittung")->isEnabled());
    const auto showReceipts = [&] { action("ActSegQuittung")->trigger(); };
    // The first preview is resized to 720×640 before it closes. The second opens in that size,
    // still with two pages.
    EXPECT_EQ(lookIntoPreview(showReceipts, [](QPrintPreviewDialog &d) { d.resize(720, 640); }).pages, 2);
    const PreviewLook again = lookIntoPreview(showReceipts);
    EXPECT_EQ(again.pages, 2);
    EXPECT_EQ(again.size, QSize(720, 640));
    // The size is stored under "Vorschau" in the settings' window positions.
    const std::optional<WindowPosition> stored = program->settings().windowPositions().position(QStringLiteral("Vorschau"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->width, 720);
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
}

} // namespace
} // namespace kelvane
