/*
 * Runs the command-line program in-process against a group imported from the team sample, and
 * checks the kangaroo command and the team ranking of the list command. The kangaroo checks cover
 * its rows on standard output, its text and PDF files in an output folder, and the refusals that
 * leave both empty. Each test gets a fresh temporary folder from the fixture. Its SetUp imports
 * the CSV into a group file and creates the output folder before any test body runs. run()
 * prepends the --ini-folder option, so every call reads its settings from that same temporary
 * folder.
 */
#include "common/TextFile.h"
#include "support/CliRunner.h"
#include "support/ExchangeFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvane;

namespace {

/// The sample with teams in its Pirat class and the kangaroo class "Känguruh Kielboote".
const QString TeamSample = QStringLiteral(KELVANE_FIXTURES "/../../examples/Beisp-Daten/Teampokal_V4.7.csv");

class KangarooCli : public ::testing::Test {
public:
    QTemporaryDir dir;
    QString group, out;

    // Stops the test before its body if the output folder cannot be made or the import exits
    // non-zero, printing the import's standard error.
    void SetUp() override
    {
        group = dir.filePath("Teampokal.r47");
        out = dir.filePath("druck");
        ASSERT_TRUE(QDir().mkpath(out));
        const CliRun imported = runCliInProcess({"--ini-folder", dir.path(), "import-csv", TeamSample, group});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    }
    CliRun run(const QStringList &args)
    {
        return runCliInProcess(QStringList{"--ini-folder", dir.path()} + args);
    }
};

TEST_F(KangarooCli, RowsGoToStandardOutputAndFilesIntoTheFolder)
{
    // Without --out, the rows go to standard output, one tab-separated line per boat.
    CliRun r = run({"kangaroo", group, "--duration", "01:30"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList rows = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 15);
    // The two Kielzugvögel (115) start first, by sail number; a Dehler 25 (100) starts last:
    // 15 / 115 of 90 minutes.
    EXPECT_EQ(rows[0], QStringLiteral("115\t00:00:00\tG 246\tKormoran\tKielzugvogel\tTill Carstens"));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("115\t00:00:00\tG 785\t")));
    // The last start is 15/115 of 90 minutes after the first: 5400 s × 15 / 115 ≈ 704.3 s, shown
    // as 00:11:44.
    EXPECT_TRUE(rows[14].startsWith(QStringLiteral("100\t00:11:44\t"))) << rows[14].toStdString();

    r = run({"kangaroo", group, "--duration", "01:30", "--race", "3", "--format", "txt", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The file name carries the class name and Wf3 from --race 3, and standard output then holds
    // only the file's absolute path.
    const QString file = QDir(out).filePath(QStringLiteral("Kaenguruh_Känguruh Kielboote_Wf3.txt"));
    EXPECT_EQ(r.out.trimmed(), QFileInfo(file).absoluteFilePath());
    const QStringList lines = TextFile::readLines(file).value_or(QStringList());
    // A header row plus the same 15 boats.
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("Ystick\tStartzeit\tSegel-Nr.\tYachtname\tBootstyp\tSteuermann/frau"));

    // With no --race the name ends in Wf1.
    r = run({"kangaroo", group, "--duration", "01:30", "--format", "pdf", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(out).filePath(QStringLiteral("Kaenguruh_Känguruh Kielboote_Wf1.pdf"))));
}

TEST_F(KangarooCli, RefusesBadDurationsAndWritesNothing)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char *message;
    };
    const Case cases[] = {
        {{"--duration", "01:75"}, 1, "Der Minutenwert darf 59 nicht übersteigen!"},
        {{"--duration", "00:00"}, 1, "Eine geplante Dauer von 00:00 ergibt keine Startliste."},
        {{"--duration", "1:30"}, 1, "--duration erwartet die geplante Dauer als hh:mm"},
        {{"--duration", "01:30", "--race", "16"}, 1, "--race erwartet eine Wettfahrt-Nr. von 1 bis 15"},
        {{"--duration", "01:30", "--format", "html", "--out", out}, 1, "--format erwartet txt oder pdf"},
        {{"--duration", "01:30", "--format", "pdf"}, 2, "kangaroo erwartet GRUPPE.r47 --duration hh:mm"},
        {{}, 2, "kangaroo erwartet GRUPPE.r47 --duration hh:mm"},
    };
    // Every case must fail with its exit code and message and print nothing to standard output.
    // Bad values give 1; a missing --duration, or pdf without --out, gives 2 with the usage line.
    for (const Case &c : cases) {
        const CliRun r = run(QStringList{"kangaroo", group} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.args.join(u' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // No refused run may leave a file, not even the html case that named the folder.
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
}

TEST_F(KangarooCli, TheTeamListOfTheSampleRanksItsFourTeams)
{
    // List type 240 with one team discard writes Team_Pirat.txt into the folder.
    const CliRun r = run({"list", group, "--type", "240", "--class", "1", "--format", "txt", "--out", out, "--team-discards", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = TextFile::readLines(QDir(out).filePath(QStringLiteral("Team_Pirat.txt"))).value_or(QStringList());
    // Finds the first line that starts with Rangfolge and a tab.
    const qsizetype rank = lines.indexOf(QRegularExpression(QStringLiteral("^Rangfolge\\t.*")));
    ASSERT_GE(rank, 0);
    EXPECT_EQ(lines[rank], QStringLiteral("Rangfolge\t1\t4\t3\t2\t\t\t\t\t"));
    EXPECT_TRUE(lines.contains(QStringLiteral("\t() = Team-Streicher")));
}

} // namespace
