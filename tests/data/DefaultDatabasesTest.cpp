#include "data/DefaultDatabases.h"
#include "data/LongLivedDatabases.h"
#include "data/TDataModule2.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(DefaultDatabasesTest, TheSampleDatabasesAreBuiltOnceIntoTheIniFolderAndOpen)
{
    QTemporaryDir ini;
    ASSERT_TRUE(ini.isValid());
    const QString clubs = QDir(ini.path()).filePath(LongLivedDatabases::DefaultClubsFile);
    const QString boats = QDir(ini.path()).filePath(LongLivedDatabases::DefaultBoatsFile);
    EXPECT_EQ(DefaultDatabases::ensureDefaults(ini.path(), ini.path(), clubs, boats), (QStringList{clubs, boats}));
    // Never over a file that is there, and never for a path that is not the default one.
    EXPECT_TRUE(DefaultDatabases::ensureDefaults(ini.path(), ini.path(), clubs, boats).isEmpty());
    QFile::remove(boats);
    EXPECT_TRUE(DefaultDatabases::ensureDefaults(ini.path(), ini.path(), clubs, ini.path() + "/Andere.db").isEmpty());

    ScriptedUserInterface ui;
    TDataModule2 dm;
    LongLivedDatabases dbs(dm, ui);
    dbs.setClubsPath(clubs);
    dbs.AutoOpenClubs();
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_TRUE(dm.Clubs.isOpen());
    EXPECT_GE(dm.Clubs.recordCount(), 10);
    // The sample shows the "#" rule: three clubs "SCA", one of them marked.
    int sca = 0, marked = 0;
    for (dm.Clubs.first(); !dm.Clubs.eof(); dm.Clubs.next()) {
        if (dm.Clubs.text("Club") != "SCA")
            continue;
        ++sca;
        marked += dm.Clubs.text("Bemerkung").startsWith('#') ? 1 : 0;
        EXPECT_EQ(dm.Clubs.text("ClubIndex"), QString("SCA     0%1").arg(sca));
    }
    EXPECT_EQ(sca, 3);
    EXPECT_EQ(marked, 1);
    dbs.CloseAll();
}

TEST(DefaultDatabasesTest, TheSampleBoatListHoldsUsableYardsticks)
{
    QTemporaryDir dir;
    QString list;
    for (const QString &folder : DefaultDatabases::sourceFolders(dir.path()))
        if (QFileInfo::exists(folder + "/Boote-4_2013.csv"))
            list = folder + "/Boote-4_2013.csv";
    ASSERT_FALSE(list.isEmpty());
    const QString db = dir.filePath("Boote.db");
    EXPECT_GE(DefaultDatabases::buildBoats(list, db), 40);

    ScriptedUserInterface ui;
    TDataModule2 dm;
    LongLivedDatabases dbs(dm, ui);
    dbs.setBoatsPath(db);
    dbs.AutoOpenBoats();
    ASSERT_TRUE(dm.Boote.isOpen());
    QSet<QString> categories;
    for (dm.Boote.first(); !dm.Boote.eof(); dm.Boote.next()) {
        const int yst = dm.Boote.integer("Yst");
        EXPECT_TRUE(yst >= 10 && yst <= 999) << dm.Boote.text("Boot").toStdString();
        EXPECT_EQ(dm.Boote.text("Ystick"), QString::number(yst));
        categories.insert(dm.Boote.text("Kategorie"));
    }
    EXPECT_EQ(categories.size(), 6);
    dbs.CloseAll();
}

} // namespace
} // namespace kelvane
