/*
 * Tests the club, boat and sailor-master databases kept by the fixture's dbs object. The scripted
 * ui hands out queued file-dialog choices and yes/no answers in order, and records every message
 * it is asked to show. Each test runs a command such as OpenClubs, NewMaster or DeleteMasterFile.
 * It then checks the recorded messages, the open state of the dm views, the stored paths and the
 * files on disk. A primary index in a file goes with the file being open, so hasPrimaryIndex tells
 * whether a command left a file open or closed. Answers and file names must be queued before the
 * command that takes them.
 */
#include "data/DatabaseFixture.h"
#include "data/TableDefs.h"

#include <QFile>
#include <QFileInfo>

namespace kelvane {
namespace {

// Adds two helpers to the shared fixture: one reads a file's index definitions by path, the other
// writes raw bytes over a file.
class LongLivedDatabasesTest : public DatabaseFixture {
protected:
    bool hasPrimaryIndex(const QString &file)
    {
        const auto defs = Engine::indexDefs(file);
        // True as soon as any index definition of the file is marked primary.
        return std::any_of(defs.begin(), defs.end(), [](const IndexDef &d) { return d.primary(); });
    }
    void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        // An ASSERT in a void helper returns only from the helper. The calling test goes on, so a
        // failed open then also shows up as failures further on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(LongLivedDatabasesTest, CaptionsNameTheOpenFile)
{
    // While a database is open its caption ends with its path in brackets. No master has been
    // opened here, so its caption is the bare title.
    EXPECT_EQ(dbs.caption(LongLivedDb::Clubs), "   Club-Datenbank  -  [" + clubsPath + "]");
    EXPECT_EQ(dbs.caption(LongLivedDb::Boats), "   Boote-Datenbank  -  [" + boatsPath + "]");
    EXPECT_EQ(dbs.caption(LongLivedDb::Master), "   Segler-Stammdatenbank");
    dbs.CloseAll();
    EXPECT_EQ(dbs.caption(LongLivedDb::Clubs), "   Club-Datenbank");
    EXPECT_EQ(dbs.caption(LongLivedDb::Boats), "   Boote-Datenbank");
}

TEST_F(LongLivedDatabasesTest, TheIndexIsInTheFileOnlyWhileItIsOpen)
{
    EXPECT_TRUE(hasPrimaryIndex(clubsPath));
    dbs.CloseClubs();
    EXPECT_FALSE(dm.Clubs.isOpen());
    EXPECT_FALSE(dm.Cl.isOpen());
    EXPECT_FALSE(hasPrimaryIndex(clubsPath));
    // Automatic opening reopens from the stored clubs path and must bring both the Clubs and the
    // Cl view back without a message.
    dbs.AutoOpenClubs();
    EXPECT_TRUE(dm.Clubs.isOpen());
    EXPECT_TRUE(dm.Cl.isOpen());
    EXPECT_TRUE(hasPrimaryIndex(clubsPath));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LongLivedDatabasesTest, AFileOfAnotherFormatIsRefusedAndLeavesTheDatabaseClosed)
{
    // The boat-type file's first field is 32 characters wide, not 10.
    dbs.CloseBoats();
    // The next file dialog returns the boat file, so OpenClubs tries to open a boat-type table as
    // a clubs file.
    ui.fileNext(boatsPath);
    dbs.OpenClubs();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(ui.messages[0].text,
              "Das Dateiformat von\r\"" + boatsPath + "\"\rentspricht  n i c h t  dem Format einer Clubsdatei !");
    EXPECT_FALSE(dm.Clubs.isOpen());
    EXPECT_FALSE(dm.Cl.isOpen());
    // The refused file does not replace the stored clubs path, and it gains no index, which shows
    // it was not kept open.
    EXPECT_EQ(dbs.clubsPath(), clubsPath);
    EXPECT_FALSE(hasPrimaryIndex(boatsPath));

    // The same check in the other direction: a clubs file offered to OpenBoats gets the boat-file
    // wording.
    ui.messages.clear();
    ui.fileNext(clubsPath);
    dbs.OpenBoats();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Das Dateiformat von\r\"" + clubsPath + "\"\rentspricht  n i c h t  dem Format einer Bootedatei !");
}

TEST_F(LongLivedDatabasesTest, AFileThatIsNoTableFileGivesTheNumberedOpenFailure)
{
    const QString junk = path("Kaputt.db");
    // Four kilobytes of one repeated character, so the engine cannot read it as a table and
    // OpenClubs gives the numbered failure instead of the format message.
    writeBytes(junk, QByteArray(4096, 'x'));
    ui.fileNext(junk);
    dbs.OpenClubs();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Fehler-Nr.:  520\rBeim Öffnen der Clubsdatei\r\"" + junk
                  + "\"\rist ein Fehler aufgetreten!\rMöglicherweise hat diese Datei  n i c h t  das Format einer Clubsdatei."
                    "\rBitte öffnen Sie die gewünschte Clubsdatei mit dem Öffnen-Dialog.");
    EXPECT_FALSE(dm.Clubs.isOpen());
    // The failed open must not truncate or rewrite the file it could not read.
    EXPECT_EQ(QFile(junk).size(), 4096);
}

TEST_F(LongLivedDatabasesTest, AMissingFileIsReportedOnItsTabAndKeepsThePreviousPath)
{
    const QString missing = path("Fehlt.db");
    for (const bool tabShown : {false, true}) {
        SCOPED_TRACE(tabShown);
        ui.messages.clear();
        // Only the boats tab counts as shown, and only in the second round. The missing-file
        // message must appear only then, while in both rounds the open boats database and its path
        // stay unchanged.
        dbs.setTabShownQuery([tabShown](LongLivedDb db) { return tabShown && db == LongLivedDb::Boats; });
        ui.fileNext(missing);
        dbs.OpenBoats();
        EXPECT_EQ(dbs.boatsPath(), boatsPath);
        EXPECT_TRUE(dm.Boote.isOpen());
        if (tabShown) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, "Die Bootedatei\r\"" + missing + "\"\rwurde  n i c h t  gefunden!");
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
    }
}

TEST_F(LongLivedDatabasesTest, AutomaticOpeningTellsWhyItFailed)
{
    dbs.CloseAll();
    const QString hint = "\rBitte öffnen Sie die gewünschte Clubsdatei mit dem Öffnen-Dialog.";
    const QString missing = path("Fehlt.db");
    struct Case {
        QString path;
        QString message;
    } cases[] = {
        {QString(), "Das automatische Öffnen der Clubsdatei ist fehlgeschlagen!" + hint},
        {missing, "Die Clubsdatei\r\"" + missing + "\"\rwurde  n i c h t  gefunden!" + hint},
        {boatsPath, "Das Dateiformat von\r\"" + boatsPath + "\"\rentspricht  n i c h t  dem Format einer Clubsdatei !" + hint},
    };
    // An empty stored path, a missing file and a file of the wrong format each give their own
    // single message, all ending with the same hint, and the clubs view stays closed.
    for (const Case &c : cases) {
        ui.messages.clear();
        dbs.setClubsPath(c.path);
        dbs.AutoOpenClubs();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_FALSE(dm.Clubs.isOpen());
    }
}

TEST_F(LongLivedDatabasesTest, NewAndSaveAsAskBeforeOverwritingAndSaveAsCopies)
{
    ASSERT_TRUE(addClub("SCA", "12001", "Segelclub Am Altsee"));
    const QString copy = path("Kopie.db");
    ui.fileNext(copy);
    // Save as moves the open database to the copy with its one record. The old file loses its
    // index because it is no longer open.
    dbs.SaveClubsAs();
    EXPECT_EQ(dbs.clubsPath(), copy);
    EXPECT_EQ(dm.Clubs.filePath(), copy);
    EXPECT_EQ(dm.Clubs.recordCount(), 1);
    EXPECT_FALSE(hasPrimaryIndex(clubsPath));

    // No to the question keeps the file and the open database.
    ui.fileNext(clubsPath);
    ui.answerNext(Answer::No);
    // The file already exists, so NewClubs asks with Yes and No. The queued No leaves the copy
    // open and the original file on disk.
    dbs.NewClubs();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Die Datei  \"" + clubsPath + "\"  existiert bereits!  \rÜberschreiben?");
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(dm.Clubs.filePath(), copy);
    EXPECT_TRUE(QFileInfo::exists(clubsPath));
}

TEST_F(LongLivedDatabasesTest, ClubNameOfMatchesAbbreviationAndNumberWithoutRegardToCase)
{
    ASSERT_TRUE(addClub("SCA", "12001", "Segelclub Am Altsee"));
    ASSERT_TRUE(addClub("SCA", "H 77", "Segel-Club Aarwiesen"));
    // Both abbreviation and number are matched without regard to case. A club with the same
    // abbreviation but another number is a different club.
    EXPECT_EQ(dbs.ClubNameOf("sca", "h 77"), "Segel-Club Aarwiesen");
    EXPECT_EQ(dbs.ClubNameOf("SCA", "12001"), "Segelclub Am Altsee");
    EXPECT_EQ(dbs.ClubNameOf("SCA", "99999"), "");
    EXPECT_EQ(dbs.ClubNameOf("XYZ", "12001"), "");
    dbs.CloseClubs();
    // With the clubs database closed no name is found, even for a club that is in the file.
    EXPECT_EQ(dbs.ClubNameOf("SCA", "12001"), "");
}

TEST_F(LongLivedDatabasesTest, NewMasterTakesTheNextFreeNameAndRemovesItWhenTheDialogIsCancelled)
{
    const QString first = path("Unbenannt1.db");
    // Creating the first default name beforehand makes NewMaster offer the next number.
    Engine::createTable(first, TableDefs::stammFields(), "Stamm");
    // An empty optional makes the scripted file dialog report a cancel.
    ui.fileNext(std::nullopt);
    dbs.NewMaster();
    ASSERT_EQ(ui.fileDialogs.size(), 3u);
    const FileDialogOptions &o = ui.fileDialogs.back().options;
    EXPECT_EQ(o.title, "Segler-Stammdatei Speichern unter...");
    EXPECT_EQ(o.fileName, path("Unbenannt2.db"));
    EXPECT_EQ(o.filter, "Segler-Stammdaten (*.db)|*.db");
    // The file made under the offered name is removed again on cancel. The file that existed
    // before is left alone.
    EXPECT_FALSE(QFileInfo::exists(path("Unbenannt2.db")));
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_FALSE(dm.Stamm.isOpen());

    // Taking the offered name keeps the new file open.
    ui.fileNext(path("Unbenannt2.db"));
    dbs.NewMaster();
    EXPECT_TRUE(dm.Stamm.isOpen());
    EXPECT_EQ(dbs.masterPath(), path("Unbenannt2.db"));
    EXPECT_EQ(dbs.caption(LongLivedDb::Master), "   Segler-Stammdatenbank  -  [" + path("Unbenannt2.db") + "]");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LongLivedDatabasesTest, NewMasterUnderAnotherNameLeavesOnlyThatFile)
{
    const QString target = path("Stamm2024.db");
    ui.fileNext(target);
    dbs.NewMaster();
    EXPECT_EQ(dbs.masterPath(), target);
    EXPECT_TRUE(dm.Stamm.isOpen());
    // Choosing another name leaves no file under the default name behind.
    EXPECT_FALSE(QFileInfo::exists(path("Unbenannt1.db")));
}

TEST_F(LongLivedDatabasesTest, OpeningAClubsFileAsMasterIsRefused)
{
    ui.fileNext(clubsPath);
    dbs.OpenMaster();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Das Datei-Format von\r\"" + clubsPath + "\"\rentspricht  n i c h t  dem Format einer Seglerstammdatei !");
    EXPECT_FALSE(dm.Stamm.isOpen());
    // No master was open before, so the stored master path stays empty after the refusal.
    EXPECT_EQ(dbs.masterPath(), "");
}

TEST_F(LongLivedDatabasesTest, DeletingAMasterFileAsksAndClosesItFirst)
{
    const QString master = path("Stamm.db");
    ui.fileNext(master);
    dbs.NewMaster();
    ASSERT_TRUE(dm.Stamm.isOpen());

    ui.fileNext(master);
    ui.answerNext(Answer::No);
    // No keeps both the file and the open database.
    dbs.DeleteMasterFile();
    EXPECT_TRUE(QFileInfo::exists(master));

    ui.fileNext(master);
    ui.answerNext(Answer::Yes);
    dbs.DeleteMasterFile();
    EXPECT_FALSE(QFileInfo::exists(master));
    EXPECT_FALSE(dm.Stamm.isOpen());

    ui.fileNext(master);
    ui.answerNext(Answer::Yes);
    // The file is gone by now: the question still comes first, and only after the Yes is the
    // missing file reported.
    dbs.DeleteMasterFile();
    const QStringList expected{
        "Soll die Segler-Stammdatei\r\"" + master + "\"\rgelöscht werden?",
        "Soll die Segler-Stammdatei\r\"" + master + "\"\rgelöscht werden?",
        "Soll die Segler-Stammdatei\r\"" + master + "\"\rgelöscht werden?",
        "Die zu löschende Segler-Stammdatei\r\"" + master + "\"\rwurde  n i c h t  gefunden!",
    };
    // ui.texts lists the texts in the order they were shown, so the three questions come before
    // the single not-found message.
    EXPECT_EQ(ui.texts(), expected);
}

} // namespace
} // namespace kelvane
