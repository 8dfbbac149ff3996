#include "common/ProgramData.h"
#include "data/DefaultDatabases.h"
#include "settings/IniFolderRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A build keeps help and samples beside the program and the lists in share/kelvane; an
// installation keeps all of them in share/kelvane. Either is found from the program's folder,
// wherever the tree has been put.
TEST(ProgramDataTest, DataIsFoundRelativeToTheProgramInABuildAndInAnInstallation)
{
    struct Case {
        const char *layout;
        QStringList files;
        const char *help, *samples, *clubs;
        bool installation;
    };
    const Case cases[] = {
        {"build",
         {"bin/Kelvane47Hilfe.html", "bin/Beisp-Daten/Herbstpokal.r47", "share/kelvane/Clubs-4_2013.csv"},
         "bin/Kelvane47Hilfe.html", "bin/Beisp-Daten/", "share/kelvane/Clubs-4_2013.csv", false},
        {"installation",
         {"share/kelvane/Kelvane47Hilfe.html", "share/kelvane/Beisp-Daten/Herbstpokal.r47", "share/kelvane/Clubs-4_2013.csv"},
         "share/kelvane/Kelvane47Hilfe.html", "share/kelvane/Beisp-Daten/", "share/kelvane/Clubs-4_2013.csv", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        for (const QString &f : c.files)
            touch(tmp.filePath("first/" + f));
        QDir().mkpath(tmp.filePath("first/bin"));
        ASSERT_TRUE(QDir().rename(tmp.filePath("first"), tmp.filePath("moved")));
        const QString root = tmp.filePath("moved/");
        const QString bin = root + "bin";

        EXPECT_EQ(ProgramData::find(bin, "Kelvane47Hilfe.html"), root + c.help);
        EXPECT_EQ(IniFolderRules::sampleDataFolder(bin + "/"), root + c.samples);
        EXPECT_EQ(ProgramData::isInstallation(bin), c.installation);
        QString clubs;
        for (const QString &folder : DefaultDatabases::sourceFolders(bin))
            if (clubs.isEmpty() && QFileInfo::exists(folder + "/Clubs-4_2013.csv"))
                clubs = folder + "/Clubs-4_2013.csv";
        EXPECT_EQ(clubs, root + c.clubs);
        // Missing: named where it is looked for first.
        EXPECT_EQ(ProgramData::find(bin, "Fehlt.txt"), bin + "/Fehlt.txt");
    }
}

// The build tree is laid out as an installation for the lists: the tests' own binary finds them.
TEST(ProgramDataTest, TheBuiltProgramFindsTheDefaultListsBesideItself)
{
    const QString bin = QCoreApplication::applicationDirPath();
    for (const char *name : {"Clubs-4_2013.csv", "Boote-4_2013.csv", "MeldeDatenRaceOfficeBU.ini"})
        EXPECT_TRUE(QFileInfo::exists(ProgramData::find(bin, QString::fromLatin1(name)))) << name;
}

} // namespace
} // namespace kelvane
