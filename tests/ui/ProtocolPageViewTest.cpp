/*
 * Checks keyboard entry on the protocol tab of the real main window: Enter moves the focus from
 * field to field, time fields take bare digits through their input pattern and keep the focus on a
 * time they refuse, and typing into a stored record puts it into edit. SetUp opens a new file,
 * posts class 1 on the classes page and shows the WfProtokoll tab. TearDown cancels any protocol
 * still in edit before it marks the file saved and closes it.
 */
#include "app/Program.h"
#include "support/ProgramFixture.h"
#include "ui/MainFormView.h"
#include "ui/ProtocolPageView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

class ProtocolPageViewTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        frame = std::make_unique<MainFormView>(*program);
        frame->resize(1280, 800);
        frame->show();
        frame->activateWindow();
        // Focus and key clicks only reach an active window, so the test waits for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        ASSERT_TRUE(program->mainForm().trigger("ActFileNew"));
        ClassesPage &classes = program->entryTabs().classes();
        // The protocol rows below are for class 1, which is posted here through the classes page.
        classes.setText("EdKlNr", "1");
        classes.exitControl("EdKlNr");
        ASSERT_TRUE(classes.navPost());
        ASSERT_TRUE(program->formA().showTab(Tab::WfProtokoll));
        view = frame->findChild<ProtocolPageView *>();
        ASSERT_TRUE(view);
    }
    void TearDown() override
    {
        program->dataModule().Wf.cancel();
        program->fileGroup().MarkSaved();
        program->fileGroup().CloseFileGroup();
        frame.reset();
        ProgramFixture::TearDown();
    }

    /// Types into a field as the person does and leaves it with Enter.
    void type(const char *control, const QString &text)
    {
        QWidget *w = view->control(QLatin1String(control));
        w->setFocus();
        // Selecting the text first makes typing replace it instead of appending.
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->selectAll();
        QTest::keyClicks(w, text);
        QTest::keyClick(w, Qt::Key_Return);
    }
    // Gives the object name of the focus widget, or an empty string when nothing has the focus.
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    QString shown(const char *control) const { return qobject_cast<QLineEdit *>(view->control(QLatin1String(control)))->text(); }

    std::unique_ptr<MainFormView> frame;
    ProtocolPageView *view = nullptr;
};

TEST_F(ProtocolPageViewTest, TimesAreTypedThroughTheirPatternAndEnterMovesOn)
{
    type("EdWfKlNr", "1");
    EXPECT_EQ(focused(), "EdWfNr");
    QTest::mouseClick(view->navigatorButton("insert"), Qt::LeftButton);
    type("EdWfNr", "2");
    EXPECT_EQ(focused(), "ComboWfArt");
    type("EdWfStart", "1030");
    EXPECT_EQ(focused(), "EdWfZiel1");
    // 2500 is refused as a time: the focus stays, one message is shown and the field keeps only
    // its separator.
    type("EdWfZiel1", "2500");
    EXPECT_EQ(focused(), "EdWfZiel1");
    EXPECT_EQ(ui.texts().size(), 1);
    EXPECT_EQ(shown("EdWfZiel1"), ":");
    QTest::mouseClick(view->navigatorButton("post"), Qt::LeftButton);
    // Post stores the start as 10:30, the pattern having put in the colon.
    EXPECT_EQ(program->dataModule().Wf.text("WfStart"), "10:30");

    // Typing into a stored protocol puts it into edit without losing the keys typed.
    type("EdWfStart", "1100");
    // The keys reach the stored record without a message, and 1100 becomes 11:00.
    EXPECT_EQ(program->dataModule().Wf.text("WfStart"), "11:00");
    EXPECT_EQ(ui.texts().size(), 1);
}

} // namespace
} // namespace kelvane
