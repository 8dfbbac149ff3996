/*
 * Tests the command-line tool end to end through runCli, which returns the exit code and the
 * captured standard output and error. The tests cover "new" writing a five-file regatta group,
 * "info" printing the header and the classes with their entry counts, exit codes for refusals and
 * wrong calls, and which argument lists need the GUI application. Each test works in its own
 * QTemporaryDir.
 */
#include "cli/CliApp.h"
#include "data/TableDefs.h"
#include "data/TableEngine.h"
#include "data/TableView.h"
#include "support/CliRunner.h"
#include "support/Printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvane;

namespace {

TEST(Cli, NewWritesAFiveFileGroupWithTheTablesFields)
{
    QTemporaryDir dir;
    // The group is named by its .r47 file; the other files share the base name and end in a table
    // letter followed by 47.
    const QString group = dir.filePath(QStringLiteral("Kiel.r47"));
    const CliRun r = runCli({QStringLiteral("new"), group});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, QStringList({"Kiel.E47", "Kiel.K47", "Kiel.S47", "Kiel.W47", "Kiel.r47"}));
    // 'R' maps to the group path itself, with a lowercase r; the other letters are built into
    // names. Each file's field names and widths must match TableDefs in the same order.
    for (QChar letter : QStringLiteral("RKSEW")) {
        const QString file = letter == QLatin1Char('R') ? group : dir.filePath(QStringLiteral("Kiel.") + letter + QStringLiteral("47"));
        const auto defs = Engine::fieldDefs(file);
        const auto &expected = TableDefs::fields(letter);
        ASSERT_EQ(defs.size(), expected.size()) << file.toStdString();
        for (int i = 0; i < defs.size(); ++i) {
            EXPECT_EQ(defs[i].name, expected[i].name);
            EXPECT_EQ(defs[i].width, expected[i].width);
        }
        // Every file that new writes must have no index.
        EXPECT_TRUE(Engine::indexDefs(file).isEmpty()) << "saved files carry no index";
    }

    // An existing group is only replaced with --yes.
    const CliRun refused = runCli({QStringLiteral("new"), group});
    // Without --yes the overwrite question is answered cautiously, which gives exit 1 and the
    // warning on stderr. With --yes the group is replaced and there are still five files.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, QStringLiteral("Warnung: Eine Datei mit diesem Namen existiert bereits!  Überschreiben?\n"));
    EXPECT_EQ(runCli({QStringLiteral("--yes"), QStringLiteral("new"), group}).exitCode, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5);
}

TEST(Cli, InfoListsHeaderAndClassesWithTheirEntries)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Kiel.r47"));
    ASSERT_EQ(runCli({QStringLiteral("new"), group}).exitCode, 0);
    {
        // Fill the saved files directly: a header, two classes and three entries.
        Engine::addPrimaryIndex(dir.filePath(QStringLiteral("Kiel.K47")), QStringLiteral("KlNr"));
        TableView r, k, s;
        r.setFilePath(group);
        k.setFilePath(dir.filePath(QStringLiteral("Kiel.K47")));
        s.setFilePath(dir.filePath(QStringLiteral("Kiel.S47")));
        r.open();
        k.open();
        s.open();
        r.edit(); // the record `new` wrote, or a new one
        r.setText(QStringLiteral("RegName"), QStringLiteral("Kieler Woche"));
        r.setText(QStringLiteral("RegDatum"), QStringLiteral("20.-28.06.2026"));
        r.post();
        for (int nr : {1, 2}) {
            k.insert();
            k.setInteger(QStringLiteral("KlNr"), nr);
            k.setText(QStringLiteral("KlName"), nr == 1 ? QStringLiteral("Optimist") : QStringLiteral("Laser"));
            k.setText(QStringLiteral("W_Art"), QStringLiteral("Klassen-Wertung"));
            k.post();
        }
        // Two entries in class 1 and one in class 2, so info must report the counts 2 and 1.
        const std::pair<const char *, const char *> entries[] = {{"A", "1"}, {"B", "1"}, {"C", "2"}};
        for (const auto &[key, pkl] : entries) {
            s.insert();
            s.setText(QStringLiteral("SSNr"), QLatin1String(key));
            s.setText(QStringLiteral("PKl"), QLatin1String(pkl));
            s.post();
        }
        r.close();
        k.close();
        s.close();
        Engine::dropPrimaryIndex(dir.filePath(QStringLiteral("Kiel.K47")));
    }
    const CliRun r = runCli({QStringLiteral("info"), group});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Header lines are tab-separated, with an empty Wettfahrtleiter and a Wettfahrtregeln value
    // not set here; the class table follows. fromUtf8 because the text holds a non-ASCII dash.
    EXPECT_EQ(r.out, QString::fromUtf8("Regatta\tKieler Woche\nDatum\t20.-28.06.2026\nWettfahrtleiter\t\n"
                                       "Wettfahrtregeln\tWR 2025–2028\n"
                                       "Klasse\tName\tWertung\tSegler\n1\tOptimist\tKlassen-Wertung\t2\n2\tLaser\tKlassen-Wertung\t1\n"));
    // The command must remove its .db working files.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.db")}, QDir::Files).size(), 0) << "working files removed";
}

TEST(Cli, RefusalsAndWrongUsage)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("None.r47"));
    const CliRun r = runCli({QStringLiteral("info"), missing});
    // Exit 1 for a refusal such as a missing group; exit 2 for no arguments, an unknown command or
    // a group not ending in .r47.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("Warnung: Die Datei  \"%1\"\nwurde nicht gefunden!\n").arg(missing));
    EXPECT_EQ(runCli({}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("frobnicate")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("new"), dir.filePath(QStringLiteral("x.txt"))}).exitCode, 2);
}

/// Only the commands that lay out printed lists start the GUI application; the command word is
/// found behind the tool's own options.
TEST(Cli, OnlyListCommandsNeedTheGuiApplication)
{
    // The command is found past --yes and --ini-folder with its value: in "--ini-folder list
    // publish" the word "list" is the folder, so the command is publish. list draws unless
    // --format is txt or html, kangaroo draws with pdf, and --help or an unknown word never draws.
    const struct {
        QStringList args;
        bool draws;
    } cases[] = {
        {{"info", "a.r47"}, false},
        {{"score", "a.r47", "--class", "1"}, false},
        {{"import-registration", "a.r47", "m.csv"}, false},
        {{"list", "a.r47", "--type", "246"}, true},
        {{"list", "a.r47", "--type", "246", "--format", "html"}, false},
        {{"--yes", "list", "a.r47", "--format", "txt", "--out", "out"}, false},
        {{"list", "a.r47", "--format", "pdf", "--type", "246"}, true},
        {{"--yes", "--ini-folder", "list", "publish", "a.r47"}, true},
        {{"--ini-folder", "publish", "info", "a.r47"}, false},
        {{"kangaroo", "a.r47", "--duration", "01:00", "--format", "pdf"}, true},
        {{"groups", "a.r47", "--reset"}, false},
        {{"--help", "list"}, false},
        {{"frobnicate"}, false},
        {{}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CliApp::drawsLists(c.args), c.draws) << c.args.join(u' ').toStdString();
}

} // namespace
