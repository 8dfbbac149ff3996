/*
 * Tests how the entry tabs steer the main form's commands: which sailor commands are enabled
 * before and after an entry exists, the switch to multi selection, and the classes tab's remark
 * command. It also checks that the entries tab cannot be left while its new entry is refused.
 */
#include "support/ProgramFixture.h"
#include "app/Program.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

class EntryTabsTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(program->mainForm().trigger("ActFileNew"));
        ui.discardPending();
        ui.messages.clear();
    }
};

TEST_F(EntryTabsTest, EntriesCommandsFollowTheEntriesShown)
{
    MainFormModel &frame = program->mainForm();
    EntryTabs &tabs = program->entryTabs();
    ClassesPage &classes = tabs.classes();
    classes.setText("EdKlNr", "1"); // typing into an empty class table starts a class
    classes.setText("EdKlName", "Laser");
    ASSERT_TRUE(program->formA().showTab(Tab::Segler));
    EXPECT_TRUE(program->dataModule().classCache[1].exists); // leaving the classes tab posted it
    EntriesPage &entries = tabs.entries();
    entries.setText("Ed2KlNr", "1");
    // With class 1 chosen but no entry yet, every listed entries command is disabled and only
    // single selection is enabled.
    entries.exitControl("Ed2KlNr");
    for (const QString &name : {QStringLiteral("ActSegSearch"), QStringLiteral("ActSegEdit"), QStringLiteral("ActSegMultiSel"),
                                QStringLiteral("ActMultSegDelete"), QStringLiteral("ActAllSegDelete")})
        EXPECT_FALSE(frame.isEnabled(name)) << name.toStdString();
    EXPECT_TRUE(frame.isEnabled("ActSegSingleSel"));

    // A new entry given a sail number is accepted without any message and enables all six
    // commands.
    entries.navInsert();
    entries.setText("SNr", "4711");
    entries.exitControl("SNr");
    EXPECT_TRUE(ui.texts().isEmpty());
    for (const QString &name : {QStringLiteral("ActSegSearch"), QStringLiteral("ActSegEdit"), QStringLiteral("ActSegSingleSel"),
                                QStringLiteral("ActSegMultiSel"), QStringLiteral("ActMultSegDelete"), QStringLiteral("ActAllSegDelete")})
        EXPECT_TRUE(frame.isEnabled(name)) << name.toStdString();
    ASSERT_TRUE(frame.trigger("ActSegMultiSel"));
    EXPECT_EQ(entries.mode(), EntryGridMode::Multi);
    // Right after switching to multi mode, the delete-marked command is disabled again.
    EXPECT_FALSE(frame.isEnabled("ActMultSegDelete"));

    // The classes tab's own command shows the remark panel there.
    ASSERT_TRUE(program->formA().showTab(Tab::Klassen));
    ASSERT_TRUE(frame.trigger("ActKlBemerk"));
    EXPECT_TRUE(classes.remarkPanelVisible());
}

// A new entry with a name but no sail number makes the tab switch fail: the sailor tab stays shown
// and exactly one message appears.
TEST_F(EntryTabsTest, EntriesTabIsNotLeftWhileItsEntryIsRefused)
{
    EntryTabs &tabs = program->entryTabs();
    // Typing a number into the empty class table starts class 3, which the switch to the sailor
    // tab posts.
    tabs.classes().setText("EdKlNr", "3");
    ASSERT_TRUE(program->formA().showTab(Tab::Segler));
    EntriesPage &entries = tabs.entries();
    entries.setText("Ed2KlNr", "3");
    entries.exitControl("Ed2KlNr");
    entries.navInsert();
    entries.setText("StmName", "Ohne Nummer");
    EXPECT_FALSE(program->formA().showTab(Tab::Klassen));
    EXPECT_EQ(program->formA().shownTab(), Tab::Segler);
    EXPECT_EQ(ui.texts().size(), 1);
}

} // namespace
} // namespace kelvane
