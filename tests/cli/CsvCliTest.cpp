/*
 * Tests the import-csv and export-csv commands through runCli, which can also set the locale and
 * the working directory. The tests cover a full round trip of the sample regatta, decimal numbers
 * carried between German and default systems, and imports that fail or are refused without
 * creating or changing a group. They also cover where exports land for a folder or a short name,
 * overwrite questions and wrong calls. Exports are compared with entriesInKeyOrder applied to the
 * source bytes, not with the raw source.
 */
#include "common/ErrorReport.h"
#include "support/CliRunner.h"
#include "support/ExchangeFixtures.h"
#include "support/Printers.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvane;

namespace {

// An unreadable file yields "<missing>", so it never compares equal to an empty file.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Found relative to the fixtures folder given by KELVANE_FIXTURES.
const QString SampleRegatta = QStringLiteral(KELVANE_FIXTURES "/../../examples/Beisp-Daten/Herbstpokal_V4.7.csv");

// Printed on stderr after a successful import even with exit 0; it also precedes the overwrite
// warning when the target exists.
const QString ImportedInfo = QStringLiteral(
    "Information: Die Regattadaten wurden erfolgreich aus der CSV-Datei importiert.\nWICHTIG:\n"
    "Vor der Verwendung dieser importierten Daten müssen Sie diese mit \"Speichern unter...\"\n"
    "unter einem Dateinamen Ihrer Wahl speichern.\n"
    "Danach können Sie diese neue Dateigruppe öffnen und verarbeiten.\nAnmerkung:\n"
    "Durch das Speichern und wieder Öffnen erfolgt die notwendige Initialisierung der importierten Daten.\n");

TEST(CsvCli, TheSampleRegattaRoundTripsByteForByte)
{
    QTemporaryDir dir;
    const QString group = dir.filePath("Herbstpokal.r47");
    const CliRun in = runCli({"import-csv", SampleRegatta, group});
    ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
    EXPECT_EQ(in.err, ImportedInfo);
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    files.sort();
    // Six files, with the C47 crew file, because one class sails with six.
    EXPECT_EQ(files, QStringList({"Herbstpokal.C47", "Herbstpokal.E47", "Herbstpokal.K47", "Herbstpokal.S47",
                                  "Herbstpokal.W47", "Herbstpokal.r47"}))
        << "a class sails with six, so the group keeps its crew file";

    const CliRun info = runCli({"info", group});
    // Entry counts 25, 15 and 8 for the three classes.
    EXPECT_TRUE(info.out.endsWith("1\tPirat\tKlassen-Wertung\t25\n2\tYardstick Kielboote\tYardstick-Wertung\t15\n"
                                  "3\tKutter ZK 10\tKlassen-Wertung\t8\n"))
        << info.out.toStdString();

    // The sample holds no fractions, so it reads the same whatever the system's separator.
    for (const char *locale : {"C.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        // The name comes from the locale before its dot, giving "zurueck-C" or "zurueck-de_DE";
        // export then writes it with "_V4.7" appended.
        const QString name = QStringLiteral("zurueck-") + QString::fromLatin1(locale).section(QLatin1Char('.'), 0, 0);
        const CliRun out = runCli({"export-csv", group, dir.filePath(name + ".csv")}, QString::fromLatin1(locale));
        ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
        EXPECT_EQ(out.err, "Information: Die Regattadaten wurden in die CSV-Datei\n" + dir.filePath(name + "_V4.7.csv") + "\nexportiert.\n");
        EXPECT_EQ(bytesOf(dir.filePath(name + "_V4.7.csv")), entriesInKeyOrder(bytesOf(SampleRegatta)));
    }
}

TEST(CsvCli, AFileMovesBetweenAGermanAndAnEnglishSystem)
{
    QTemporaryDir dir;
    ASSERT_EQ(runCli({"import-csv", fixturePath("Kleinregatta_V4.7.csv"), dir.filePath("A.r47")}).exitCode, 0);
    ASSERT_EQ(runCli({"export-csv", dir.filePath("A.r47"), dir.filePath("de.csv")}, "de_DE.UTF-8").exitCode, 0);
    const QByteArray german = bytesOf(dir.filePath("de_V4.7.csv"));
    // The German locale writes decimal commas, for example "12,5" and "1,25".
    EXPECT_TRUE(german.contains(";Deutsch;J;,Logo:Banner;") && german.contains(";N;N;12,5;0;N;"))
        << "the German system writes its decimal comma";
    EXPECT_TRUE(german.contains(";LPS;J;1,25;"));

    // The comma-written file is imported and exported without the German locale, and must still
    // reproduce the original fixture in key order.
    ASSERT_EQ(runCli({"import-csv", dir.filePath("de_V4.7.csv"), dir.filePath("B.r47")}).exitCode, 0);
    ASSERT_EQ(runCli({"export-csv", dir.filePath("B.r47"), dir.filePath("en.csv")}).exitCode, 0);
    EXPECT_EQ(bytesOf(dir.filePath("en_V4.7.csv")), entriesInKeyOrder(bytesOf(fixturePath("Kleinregatta_V4.7.csv"))));
}

TEST(CsvCli, AFailedImportLeavesNoGroupAndTheExitCodeSaysSo)
{
    QTemporaryDir dir;
    const QString group = dir.filePath("G.r47");
    const QString missing = dir.filePath("fehlt.csv");
    CliRun r = runCli({"import-csv", missing, group});
    // A missing source gives exit 1 and a warning that names it.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("Warnung: Die CSV-Datei mit den Regattadaten\n%1\nwurde nicht gefunden!\n").arg(missing));

    QFile bad(dir.filePath("kaputt.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("#Kla;1;Pirat;K;\r\n#Seg;00       101GER&&&0100;eins;GER;101;\r\n");
    bad.close();
    r = runCli({"import-csv", bad.fileName(), group});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("Fehler: Die CSV-Datei\n%1\nkann nicht importiert werden.\n"
                                    "Zeile 1: Vor dieser Zeile fehlt die Zeile mit den Regattadaten („#Reg_V4.7;…“); "
                                    "die Datei ist keine vollständige CSV-Datei mit Regattadaten.\n"
                                    "Es wurde nichts importiert.\n")
                         .arg(bad.fileName()));
    // Neither group files nor .db working files remain after the failed import.
    EXPECT_EQ(QDir(dir.path()).entryList({"G.*", "*.db"}, QDir::Files), QStringList());

    // An existing group is replaced only with --yes, as with "new".
    ASSERT_EQ(runCli({"new", group}).exitCode, 0);
    // Without --yes the import reads the file and reports success before the overwrite question is
    // refused, so stderr holds both texts.
    r = runCli({"import-csv", fixturePath("Kleinregatta_V4.7.csv"), group});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ImportedInfo + QStringLiteral("Warnung: Eine Datei mit diesem Namen existiert bereits!  Überschreiben?\n"));
    EXPECT_EQ(runCli({"--yes", "import-csv", fixturePath("Kleinregatta_V4.7.csv"), group}).exitCode, 0);
}

// With --yes an import replaces an existing group; a refused one must leave it as it was, and a
// group can never be its own source.
TEST(CsvCli, ARefusedImportLeavesTheExistingGroupByteForByte)
{
    QTemporaryDir dir;
    const QString group = dir.filePath("G.r47");
    ASSERT_EQ(runCli({"import-csv", fixturePath("Kleinregatta_V4.7.csv"), group}).exitCode, 0);
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // Maps each file name to its bytes, so comparing two snapshots catches added, removed and
    // changed files.
    auto snapshot = [&] {
        QMap<QString, QByteArray> bytes;
        for (const QString &f : QDir(dir.path()).entryList(QDir::Files))
            bytes[f] = bytesOf(dir.filePath(f));
        return bytes;
    };
    const auto before = snapshot();

    // Both the group's main file and one of its member files are refused as a source, even with
    // --yes.
    for (const char *name : {"G.r47", "G.K47"}) {
        SCOPED_TRACE(name);
        const QString source = dir.filePath(name);
        const CliRun r = runCli({"--yes", "import-csv", source, group});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, QStringLiteral("Fehler: Die Datei\n%1\ngehört zur Regatta-Dateigruppe\n%2\n"
                                        "und ist keine CSV-Datei mit Regattadaten. Quelle und Ziel des Imports müssen verschieden sein.\n"
                                        "Es wurde nichts importiert.\n")
                             .arg(source, group));
        EXPECT_EQ(snapshot(), before);
    }

    QByteArray wrong = bytesOf(fixturePath("Kleinregatta_V4.7.csv"));
    ASSERT_TRUE(wrong.contains("#Kla;1;"));
    // Class number 16 makes the second line invalid, because the error allows numbers 1 to 15.
    wrong.replace("#Kla;1;", "#Kla;16;");
    QFile bad(dir.filePath("klasse16.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(wrong);
    bad.close();
    const CliRun r = runCli({"--yes", "import-csv", bad.fileName(), group});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Zeile 2, Feld „KlNr“: „16“ ist keine Klassen-Nr. von 1 bis 15.")) << r.err.toStdString();
    // Removed before the snapshot, so only the group's files are compared.
    QFile::remove(bad.fileName());
    EXPECT_EQ(snapshot(), before);
}

// A folder as the target gets the group's name in it; nothing is written outside of it.
TEST(CsvCli, ExportIntoAFolderOrUnderAShortName)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("sub");
    const QString sub = dir.filePath("sub");
    ASSERT_EQ(runCli({"import-csv", fixturePath("Kleinregatta_V4.7.csv"), dir.filePath("sub/G.r47")}).exitCode, 0);
    const QByteArray expected = entriesInKeyOrder(bytesOf(fixturePath("Kleinregatta_V4.7.csv")));
    // The working directory is sub: "." writes G_V4.7.csv after the group, while "a" and "b.csv"
    // give a_V4.7.csv and b_V4.7.csv, so a .csv ending is dropped before "_V4.7.csv" is added.
    for (const char *target : {".", "a", "b.csv"}) {
        SCOPED_TRACE(target);
        const CliRun r = runCli({"export-csv", "G.r47", target}, QStringLiteral("C.UTF-8"), sub);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    // The same file again, reached two other ways.
    EXPECT_EQ(runCli({"--yes", "export-csv", "G.r47", "./"}, QStringLiteral("C.UTF-8"), sub).exitCode, 0);
    EXPECT_EQ(runCli({"--yes", "export-csv", dir.filePath("sub/G.r47"), sub}).exitCode, 0);
    QStringList written = QDir(sub).entryList({"*.csv"}, QDir::Files);
    written.sort();
    EXPECT_EQ(written, QStringList({"G_V4.7.csv", "a_V4.7.csv", "b_V4.7.csv"}));
    EXPECT_EQ(bytesOf(dir.filePath("sub/G_V4.7.csv")), expected);
    // The parent holds only "sub", so no export was written outside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"sub"});
    // A target in a folder that does not exist is refused with exit 1.
    EXPECT_EQ(runCli({"export-csv", dir.filePath("sub/G.r47"), dir.filePath("fehlt/")}).exitCode, 1);
}

TEST(CsvCli, ExportAsksBeforeOverwritingAndRefusesWrongUsage)
{
    QTemporaryDir dir;
    const QString group = dir.filePath("G.r47");
    ASSERT_EQ(runCli({"import-csv", fixturePath("Kleinregatta_V4.7.csv"), group}).exitCode, 0);
    ASSERT_EQ(runCli({"export-csv", group, dir.filePath("x.csv")}).exitCode, 0);
    // x.csv maps to x_V4.7.csv, which the first export created, so the second one asks and is
    // refused.
    const CliRun again = runCli({"export-csv", group, dir.filePath("x.csv")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, QStringLiteral("Warnung: Eine Datei mit diesem Namen existiert bereits!  Überschreiben?\n"));
    EXPECT_EQ(runCli({"--yes", "export-csv", group, dir.filePath("x.csv")}).exitCode, 0);

    // Exit 2 for a missing target, swapped arguments, a missing group argument, or a group not
    // ending in .r47.
    EXPECT_EQ(runCli({"export-csv", group}).exitCode, 2);
    EXPECT_EQ(runCli({"export-csv", dir.filePath("x.csv"), group}).exitCode, 2);
    EXPECT_EQ(runCli({"import-csv", fixturePath("Kleinregatta_V4.7.csv")}).exitCode, 2);
    EXPECT_EQ(runCli({"import-csv", fixturePath("Kleinregatta_V4.7.csv"), dir.filePath("G.txt")}).exitCode, 2);
}

} // namespace
