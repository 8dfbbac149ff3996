#include "app/Program.h"
#include "output/ClubBoatExport.h"
#include "support/Printers.h"
#include "support/ProgramFixture.h"

#include <QFile>

namespace kelvane {
namespace {

class DatabaseExportCommandsTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(program->mainForm().trigger("ActFileNew"));
        ui.discardPending();
        ui.messages.clear();
    }
};

TEST_F(DatabaseExportCommandsTest, EachExportRunsOnItsTabWhileItsDatabaseIsOpen)
{
    MainFormModel &frame = program->mainForm();
    LongLivedDatabases &dbs = program->databaseTabs().databases();
    const struct {
        Tab tab;
        const char *command;
        LongLivedDb db;
        QString success;
    } cases[] = {
        {Tab::Clubs, "ActClExport", LongLivedDb::Clubs, "Die Clubdaten wurden erfolgreich als Excel-Tabelle unter \r\"%1\" gespeichert."},
        {Tab::Boote, "ActBoExport", LongLivedDb::Boats, "Die Bootedaten wurden erfolgreich als Excel-Tabelle unter \r\"%1\" gespeichert."},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(program->formA().showTab(c.tab));
        ASSERT_TRUE(dbs.isOpen(c.db)) << c.command;
        const QString xls = ClubBoatExport::targetPath(c.db == LongLivedDb::Clubs ? dbs.clubsPath() : dbs.boatsPath());
        ASSERT_TRUE(frame.trigger(c.command)) << c.command;
        EXPECT_EQ(ui.texts(), QStringList{c.success.arg(xls)});
        EXPECT_TRUE(QFile::exists(xls)) << c.command;
        ui.messages.clear();

        if (c.db == LongLivedDb::Clubs)
            dbs.CloseClubs();
        else
            dbs.CloseBoats();
        EXPECT_FALSE(frame.isEnabled(c.command)) << c.command;
    }
}

} // namespace
} // namespace kelvane
