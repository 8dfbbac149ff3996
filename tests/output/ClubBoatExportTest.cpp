/*
 * Tests the club and boat spreadsheet export on a database fixture. Each test fills a database and
 * enters its tab page so a grid exists, then calls the exporter's run with the database kind, its
 * path and that grid. It checks the messages the fixture's ui recorded and the rows parsed back
 * from the written .xls file. The exporter and both tab pages share the fixture's ui, so an answer
 * queued on it is given to whichever question comes next. Target path derivation is tested
 * separately, without a database.
 */
#include "data/DatabaseFixture.h"
#include "entry/DatabaseTabPage.h"
#include "output/ClubBoatExport.h"

#include <QFile>
#include <QXmlStreamReader>

namespace kelvane {
namespace {

// Returns an empty array when the file cannot be opened, so a missing file simply compares unequal
// to any expected content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only returns from this helper on failure, so the calling test
// carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

/// The text cells of a written sheet, row by row; empty when it does not parse.
QList<QStringList> sheetRows(const QString &path)
{
    // Each Row element starts a new list and each Data element's text goes into the latest one, so
    // an empty cell still counts when it is written as a Data element.
    QList<QStringList> rows;
    QXmlStreamReader r(readAll(path));
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"Row")
            rows.append(QStringList());
        else if (r.isStartElement() && r.name() == u"Data")
            rows.last().append(r.readElementText());
    }
    // Any XML error throws away everything read, so a malformed file compares equal to an empty
    // list and fails every row expectation.
    return r.hasError() ? QList<QStringList>() : rows;
}

// Members are initialised after the DatabaseFixture base, so the tab pages and exporter can take
// its dm, dbs, rules and ui.
class ClubBoatExportTest : public DatabaseFixture {
protected:
    DatabaseTabPage clubs{LongLivedDb::Clubs, dm, dbs, rules, ui};
    DatabaseTabPage boats{LongLivedDb::Boats, dm, dbs, rules, ui};
    ClubBoatExport exporter{ui};
};

// Only the last extension is replaced: dots in folder names or earlier in the name stay, a name
// without extension gets .xls appended, an upper-case .DB is replaced too, and backslash
// separators are kept.
TEST(ClubBoatExportTargetTest, TheDatabaseExtensionBecomesXls)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/daten/Clubs-4_2013.db", "/daten/Clubs-4_2013.xls"},
        {"/daten/Clubs.alt.db", "/daten/Clubs.alt.xls"},
        {"/daten.v2/Boote", "/daten.v2/Boote.xls"},
        {"C:\\Regatta.2024\\Boote.DB", "C:\\Regatta.2024\\Boote.xls"},
    };
    for (const auto &[db, xls] : cases)
        EXPECT_EQ(ClubBoatExport::targetPath(QString::fromUtf8(db)), QString::fromUtf8(xls)) << db;
}

TEST_F(ClubBoatExportTest, ClubsGoBesideTheDatabaseAndAreReplacedOnlyAfterYes)
{
    // Markup characters, '&' and quotes check that the sheet escapes cells and that they parse
    // back unchanged.
    ASSERT_TRUE(addClub("SCA", "12001", "Segelclub <Alster> & Co", "Steg \"B\""));
    ASSERT_TRUE(addClub("YCN", "13002", "Yachtclub Nord"));
    // Entering the page fills the grid that the export reads.
    clubs.enter();
    const QString xls = path("Clubs.xls");
    // Message lines are separated by a carriage return, not a newline.
    const QString success = QStringLiteral("Die Clubdaten wurden erfolgreich als Excel-Tabelle unter \r\"%1\" gespeichert.").arg(xls);

    // No file exists yet, so the only message is the success message, of Information kind. The
    // sheet holds the grid captions, then one row per club, and the club without a remark gets an
    // empty last cell.
    ASSERT_TRUE(exporter.run(LongLivedDb::Clubs, clubsPath, clubs.grid()));
    EXPECT_EQ(ui.texts(), QStringList{success});
    EXPECT_EQ(ui.messages.back().kind, MsgKind::Information);
    EXPECT_EQ(sheetRows(xls), (QList<QStringList>{{"Club", "DSV-Nr.", "Club-Name", "Bemerkung"},
                                                  {"SCA", "12001", "Segelclub <Alster> & Co", "Steg \"B\""},
                                                  {"YCN", "13002", "Yachtclub Nord", ""}}));

    // The second export asks; No leaves the file as it was.
    ui.messages.clear();
    // Known content makes it visible whether the file was replaced.
    writeFile(xls, "alt");
    const QString question = QStringLiteral("Eine Datei mit dem Namen \r\"%1\" existiert bereits!\rÜberschreiben?").arg(xls);
    // The queued No answers the overwrite question, so run returns false and writes nothing.
    ui.answerNext(Answer::No);
    EXPECT_FALSE(exporter.run(LongLivedDb::Clubs, clubsPath, clubs.grid()));
    EXPECT_EQ(ui.texts(), QStringList{question});
    EXPECT_EQ(ui.messages.back().kind, MsgKind::Warning);
    EXPECT_EQ(ui.messages.back().buttons, Buttons::YesNo);
    EXPECT_EQ(readAll(xls), "alt");

    ui.messages.clear();
    // With Yes, the question and then the success message are recorded, and the file again holds
    // the header and both clubs.
    ui.answerNext(Answer::Yes);
    EXPECT_TRUE(exporter.run(LongLivedDb::Clubs, clubsPath, clubs.grid()));
    EXPECT_EQ(ui.texts(), (QStringList{question, success}));
    EXPECT_EQ(sheetRows(xls).size(), 3);
}

TEST_F(ClubBoatExportTest, BoatTypesShowTheGridsColumnsAndAnUnfinishedInsertIsLeftOut)
{
    // The header comes from the boat grid's seven columns. Only the first three cells of the boat
    // row are pinned, with "x" under Aktiv.
    ASSERT_TRUE(addBoat("Pirat", 116));
    boats.enter();
    boats.navInsert(); // a new row nobody typed into yet
    // The pending insert row is not exported, so the sheet holds the header and one boat.
    ASSERT_TRUE(exporter.run(LongLivedDb::Boats, boatsPath, boats.grid()));
    const QString xls = path("Boote.xls");
    EXPECT_EQ(ui.texts(),
              QStringList{QStringLiteral("Die Bootedaten wurden erfolgreich als Excel-Tabelle unter \r\"%1\" gespeichert.").arg(xls)});
    const QList<QStringList> rows = sheetRows(xls);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{"Aktiv", "Bootstyp", "Yardstick", "A/B", "Definition", "Kategorie", "Bemerkung"}));
    EXPECT_EQ(rows[1].mid(0, 3), (QStringList{"x", "Pirat", "116"}));
    // Cancels the insert this test opened.
    boats.navCancel();
}

TEST_F(ClubBoatExportTest, AFileThatCannotBeWrittenIsNamed)
{
    clubs.enter();
    const QString xls = path("Clubs.xls");
    ASSERT_TRUE(QDir().mkdir(xls)); // a folder in the file's place cannot be replaced
    // Yes carries the run past the overwrite question to the write itself, so the second of two
    // messages is the write error, naming the path with Error kind.
    ui.answerNext(Answer::Yes);
    EXPECT_FALSE(exporter.run(LongLivedDb::Clubs, clubsPath, clubs.grid()));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Beim Schreiben der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(xls));
    EXPECT_EQ(ui.messages[1].kind, MsgKind::Error);
}

} // namespace
} // namespace kelvane
