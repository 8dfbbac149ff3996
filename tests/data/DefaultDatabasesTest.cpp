/*
 * Checks the sample clubs and boat-type databases built from the lists shipped beside the program.
 * ensureDefaults builds them only for missing files at the default paths. The built files open
 * without messages and hold the expected "SCA" numbering and usable yardsticks. The last test
 * reads the example regatta's exchange file and looks up every club and boat pair it names in the
 * raw sample lists.
 */
#include "data/DefaultDatabases.h"
#include "data/LongLivedDatabases.h"
#include "data/TDataModule2.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

/// The tests run from the build's bin folder, which finds the lists as the program does.
QString programFolder()
{
    // The test binary's own folder, so sourceFolders searches the same places as for the program.
    return QCoreApplication::applicationDirPath();
}

TEST(DefaultDatabasesTest, TheSampleDatabasesAreBuiltOnceIntoTheIniFolderAndOpen)
{
    QTemporaryDir ini;
    ASSERT_TRUE(ini.isValid());
    const QString clubs = QDir(ini.path()).filePath(LongLivedDatabases::DefaultClubsFile);
    const QString boats = QDir(ini.path()).filePath(LongLivedDatabases::DefaultBoatsFile);
    // ensureDefaults returns the paths it built, here both.
    EXPECT_EQ(DefaultDatabases::ensureDefaults(ini.path(), programFolder(), clubs, boats), (QStringList{clubs, boats}));
    // Never over a file that is there, and never for a path that is not the default one.
    EXPECT_TRUE(DefaultDatabases::ensureDefaults(ini.path(), programFolder(), clubs, boats).isEmpty());
    QFile::remove(boats);
    // The boats file is gone, but the path given is not the default name, so nothing is built and
    // the list is empty.
    EXPECT_TRUE(DefaultDatabases::ensureDefaults(ini.path(), programFolder(), clubs, ini.path() + "/Andere.db").isEmpty());

    ScriptedUserInterface ui;
    TDataModule2 dm;
    LongLivedDatabases dbs(dm, ui);
    dbs.setClubsPath(clubs);
    dbs.AutoOpenClubs();
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_TRUE(dm.Clubs.isOpen());
    // At least ten clubs shows that the sample, not an empty table, was opened.
    EXPECT_GE(dm.Clubs.recordCount(), 10);
    // The sample shows the "#" rule: three clubs "SCA", one of them marked.
    int sca = 0, marked = 0;
    for (dm.Clubs.first(); !dm.Clubs.eof(); dm.Clubs.next()) {
        if (dm.Clubs.text("Club") != "SCA")
            continue;
        ++sca;
        marked += dm.Clubs.text("Bemerkung").startsWith('#') ? 1 : 0;
        // The running number counts the "SCA" clubs in view order: the first expects "SCA     01".
        // The "0%1" form holds only while fewer than ten such clubs exist.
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
    // Every folder is tried and the last one holding the list wins.
    for (const QString &folder : DefaultDatabases::sourceFolders(programFolder()))
        if (QFileInfo::exists(folder + "/Boote-4_2013.csv"))
            list = folder + "/Boote-4_2013.csv";
    ASSERT_FALSE(list.isEmpty());
    const QString db = dir.filePath("Boote.db");
    // buildBoats returns the number of boat types written, at least forty here.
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
        // The same 10 to 999 range that the boat rules enforce. "Ystick" must be the same value as
        // text.
        EXPECT_TRUE(yst >= 10 && yst <= 999) << dm.Boote.text("Boot").toStdString();
        EXPECT_EQ(dm.Boote.text("Ystick"), QString::number(yst));
        categories.insert(dm.Boote.text("Kategorie"));
    }
    // The sample spans exactly six categories.
    EXPECT_EQ(categories.size(), 6);
    dbs.CloseAll();
}

/// The records of an exchange file whose first field is kind, split at ";".
QList<QStringList> recordsOf(const QString &path, const char *kind)
{
    QFile f(path);
    // An unreadable file yields no records, so the callers' size assertions fail rather than index
    // into nothing.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // Windows-1252 read as Latin-1 differs only in characters these names do not use.
    const QString text = QString::fromLatin1(bytes);
    QList<QStringList> records;
    for (const QString &line : text.split(u'\n')) {
        // Trimming first drops the "\r" of CRLF lines, so the last field compares cleanly.
        const QStringList fields = line.trimmed().split(u';');
        if (fields.value(0) == QLatin1String(kind))
            records << fields;
    }
    return records;
}

// A newcomer's first lookup in the sample regatta finds its clubs and boat types.
TEST(DefaultDatabasesTest, TheSampleRegattaAndTheSampleDatabasesAgree)
{
    // The fixtures folder given at build time lies two levels below the source root.
    const QString root = QStringLiteral(KELVANE_FIXTURES "/../..");
    const QString regatta = root + "/examples/Beisp-Daten/Herbstpokal_V4.7.csv";
    QSet<QString> clubs, boats;
    QFile clubList(root + "/data/Clubs-4_2013.csv"), boatList(root + "/data/Boote-4_2013.csv");
    ASSERT_TRUE(clubList.open(QIODevice::ReadOnly));
    ASSERT_TRUE(boatList.open(QIODevice::ReadOnly));
    // A club is looked up by its first two fields joined with ";". A boat type is looked up by
    // fields 1 and 2.
    for (const QString &line : QString::fromUtf8(clubList.readAll()).split(u'\n'))
        clubs << line.section(u';', 0, 1);
    for (const QString &line : QString::fromUtf8(boatList.readAll()).split(u'\n'))
        boats << line.section(u';', 1, 2);

    const QList<QStringList> entries = recordsOf(regatta, "#Seg");
    ASSERT_GT(entries.size(), 40);
    int looked = 0;
    for (const QStringList &e : entries) {
        // An entry carries up to three club pairs, at fields 10/11, 16/17 and 22/23; an empty
        // abbreviation means that slot is unused.
        for (int club : {10, 16, 22}) {
            if (e.value(club).isEmpty())
                continue;
            EXPECT_TRUE(clubs.contains(e.value(club) + u';' + e.value(club + 1))) << e.value(club).toStdString();
            ++looked;
        }
        // The pair at fields 24 and 25 is looked up only when field 25 is neither empty nor "0".
        if (!e.value(25).isEmpty() && e.value(25) != QLatin1String("0")) {
            EXPECT_TRUE(boats.contains(e.value(24) + u';' + e.value(25))) << e.value(24).toStdString();
        }
    }
    // Crew records carry their club pairs at 6/7, 12/13 and 18/19.
    for (const QStringList &crew : recordsOf(regatta, "#Crw"))
        for (int club : {6, 12, 18})
            if (!crew.value(club).isEmpty()) {
                EXPECT_TRUE(clubs.contains(crew.value(club) + u';' + crew.value(club + 1))) << crew.value(club).toStdString();
            }
    // Only the entries' club lookups are counted, and more than a hundred shows the check did not
    // pass vacuously.
    EXPECT_GT(looked, 100);
}

} // namespace
} // namespace kelvane
