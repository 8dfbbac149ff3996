/*
 * Tests for importing boat registrations from a CSV file into the regatta tables, and for the ini
 * file that maps CSV columns to fields. Each import test starts from the small regatta loaded by
 * ImportedRegatta. It writes a column map and a CSV file into the temporary folder and runs
 * RegistrationImport::importFile on them. It then reads the Segler, Crew and Ergeb tables back
 * with TableScan and checks the stored values, the keys, the protocol lines and the messages shown
 * to the user. The two RegistrationFieldMap tests stand alone: they build the map template and
 * restore the online map from its back-up.
 */
#include "common/TextFile.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "exchange/RegistrationFieldMap.h"
#include "exchange/RegistrationImport.h"
#include "exchange/RegistrationProtocol.h"
#include "support/ImportedRegatta.h"
#include "support/ExchangeFixtures.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kelvane;

namespace {

/// The columns of the registration files below.
const char *const DefaultMap = "[MeldeDatenfelder in der CSV-Datei]\r\n"
                               "Primärklassen-Nr=1\r\nLandesKenner=2\r\nSegel-Nr=3\r\nYacht-Name=4\r\n"
                               "Steuermann-Name=5\r\nSteuermann-Vorname=6\r\nSteuermann-Geburtstag=7\r\n"
                               "Steuermann-Jahrgang=8\r\nSteuermann-Club=9\r\nSteuermann-DSV-Nr=10\r\n"
                               "4.Crew-Name=11\r\nQuali für Gruppenwertung=12\r\nORC-TMF=13\r\nORC-GPH=14\r\n"
                               "Steuermann-Strasse=15\r\nYardstick=16\r\nBoots-Typ=\r\n";

// Expected tail of every import summary shown to the user; it is appended whether the protocol
// stayed empty or not.
const QString Hint = QStringLiteral(
    "\r\rWenn die Nummer der Primärklasse  n i c h t  importiert wurde, dann müssen \r"
    "die importierten Boote noch den Wertungsklassen zugeordnet werden.\r"
    "In der Funktion Segler wählen Sie bitte \"A\" für \"Alle Klassen\" und ordnen Sie\r"
    "die Boote in der Spalte \"P\" den entsprechenden Klassen zu.");

/// The small regatta of the fixtures: classes 1 to 3, all primary, class 3 with a crew of five
/// (so the crew table is open); boats 301 and 302 sail in class 3.
class RegistrationImportTest : public ImportedRegatta {
public:
    // Every test starts from the regatta loaded from this fixture file.
    RegistrationImportTest() : ImportedRegatta("Kleinregatta_V4.7.csv") {}
    // Collects the discrepancy lines of an import. The loops below compare it after each run with
    // only that run's line, so they rely on every importFile call starting with an empty protocol.
    RegistrationProtocol protocol;
    // Held by pointer because it can only be built once the base SetUp has created dm, group, ui
    // and rules, which it is given by reference.
    std::unique_ptr<RegistrationImport> import;

    // The base fixture must come first: the import is constructed on the data module and user
    // interface it sets up.
    void SetUp() override
    {
        ImportedRegatta::SetUp();
        import = std::make_unique<RegistrationImport>(dm, group, ui, *rules, protocol);
    }
    // The import is destroyed before the base fixture tears down the objects it refers to.
    void TearDown() override
    {
        import.reset();
        ImportedRegatta::TearDown();
    }

    // Writes the map text to MeldeDaten.ini, replacing any earlier content, and loads it. A failed
    // open is recorded by EXPECT_TRUE, but the load still runs.
    RegistrationFieldMap map(const QByteArray &text = DefaultMap)
    {
        const QString path = tmp.filePath("MeldeDaten.ini");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        return RegistrationFieldMap::load(path);
    }
    // Writes the CSV bytes unchanged, so the encoding tests control every byte. It then imports
    // them with a map freshly loaded from mapText. With plausibility false, values are not checked
    // against clubs and classes.
    RegistrationImportResult run(const QByteArray &csv, bool plausibility = true, const QByteArray &mapText = DefaultMap)
    {
        const QString path = tmp.filePath("Meldungen.csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(csv);
        f.close();
        return import->importFile(path, map(mapText), plausibility);
    }
    /// Field values of the entry with the key, or of the crew record with crew = true.
    QStringList fields(const QString &key, const QStringList &names, bool crew = false)
    {
        TableScan scan(crew ? dm.Crew.filePath() : dm.Segler.filePath(), QStringList{"SSNr"} + names);
        while (scan.next()) {
            if (scan.text(0) != key)
                continue;
            QStringList out;
            for (int i = 1; i <= names.size(); ++i)
                out << scan.text(i);
            return out;
        }
        return {};
    }
    // Every SSNr of the entry table, or of the crew table, in table order; the tests use its size
    // to show that no entry was added.
    QStringList keys(bool crew = false)
    {
        QStringList out;
        TableScan scan(crew ? dm.Crew.filePath() : dm.Segler.filePath(), {"SSNr"});
        while (scan.next())
            out << scan.text(0);
        return out;
    }
    // Key of the first entry whose sail number matches exactly; empty when there is none, which
    // then makes fields() return an empty list.
    QString keyOf(const QString &sailNumber)
    {
        TableScan scan(dm.Segler.filePath(), {"SSNr", "SNr"});
        while (scan.next())
            if (scan.text(1) == sailNumber)
                return scan.text(0);
        return {};
    }
    // Counts result rows for the key; the comparison adds 1 for each match and 0 otherwise.
    int resultsOf(const QString &key)
    {
        int n = 0;
        TableScan scan(dm.Ergeb.filePath(), {"SSNr"});
        while (scan.next())
            n += scan.text(0) == key;
        return n;
    }
};

// The expected keys put the sail number right-aligned in ten places after "00", then the
// nationality, "&&&", the two-digit class and a two-digit counter. A sail number that is empty or
// a single blank becomes " SNr FEHLT", and the counter keeps Tim (00) apart from Tom (01). The
// heading line beginning with "##" adds no boat, so three are added.
TEST_F(RegistrationImportTest, NewBoatsAreEnteredUnderTheirKeysAndMissingSailNumbersCountUp)
{
    const auto result = run("## Meldeliste Frühjahrsregatta\r\n"
                            "1;GER;4711;Flink;Neumann;Lea\r\n"
                            ";GER;;;Ohnenummer;Tim\r\n"
                            ";GER; ;;Ohnenummer;Tom\r\n");
    EXPECT_TRUE(result.read);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(fields("00      4711GER&&&0100", {"SNr", "YachtName", "StmName", "StmVName", "PKl"}),
              (QStringList{"4711", "Flink", "Neumann", "Lea", "1"}));
    EXPECT_EQ(fields("00 SNr FEHLTGER&&&0000", {"StmVName"}), QStringList{"Tim"});
    EXPECT_EQ(fields("00 SNr FEHLTGER&&&0001", {"StmVName"}), QStringList{"Tom"});
    // While the regatta keeps a crew table, every new boat gets its crew record.
    EXPECT_TRUE(keys(true).contains("00      4711GER&&&0100"));
    // One information message sums up the import. A successful import leaves the group unsaved,
    // whereas a refused import below leaves IsSaved true.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Information);
    EXPECT_EQ(ui.messages[0].text, "Es wurden die Meldedaten von  3  Booten  erfolgreich importiert!" + Hint);
    EXPECT_TRUE(protocol.isEmpty());
    EXPECT_FALSE(group.IsSaved());
}

// Column 11 is 4.Crew-Name in the default map, so "Lund" goes to the crew record. The second line
// writes the nationality in lower case, and both lines are found again on the second run.
TEST_F(RegistrationImportTest, TheSameFileTwiceUpdatesInsteadOfDoubling)
{
    const QByteArray csv = "3;GER;501;Hai;Kruse;Eva;;;;;Lund\r\n2;ger;G 99;Wal;Ott;Max\r\n";
    run(csv);
    // Taken after the first run, so the second run must add nothing.
    const int count = keys().size();
    ui.messages.clear();
    const auto again = run("3;GER;501;Hai II;KRUSE;eva;;;;;Lund\r\n2;ger;G 99;Wal;Ott;Max\r\n");
    EXPECT_EQ(again.updated, 2);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(keys().size(), count);
    // The names that found the boat stay as they were entered; the rest follows the file.
    EXPECT_EQ(fields("00       501GER&&&0300", {"YachtName", "StmName", "StmVName"}), (QStringList{"Hai II", "Kruse", "Eva"}));
    EXPECT_EQ(fields("00       501GER&&&0300", {"Crew4Name"}, true), QStringList{"Lund"});
    EXPECT_EQ(ui.messages.back().text, "Es wurden die Meldedaten von  2  Booten  erfolgreich importiert!" + Hint);
}

// Moving 301 from class 3 to class 1 changes the class digits of the key from 03 to 01. The test
// checks that the result rows and the crew record are rekeyed with it rather than left under the
// old key.
TEST_F(RegistrationImportTest, ABoatThatChangesClassTakesItsResultsAndCrewAlong)
{
    const QString oldKey = "00       301GER&&&0300", newKey = "00       301GER&&&0100";
    const int results = resultsOf(oldKey);
    ASSERT_GT(results, 0);
    run("1;GER;301;Seeadler;Focke;Jan\r\n");
    EXPECT_TRUE(keys().contains(newKey));
    EXPECT_FALSE(keys().contains(oldKey));
    EXPECT_EQ(resultsOf(newKey), results);
    EXPECT_EQ(fields(newKey, {"Crew4Name"}, true), QStringList{"Lüth"});
    // A line without a class leaves the boat where it is.
    run(";GER;301;Seeadler;Focke;Jan\r\n");
    EXPECT_EQ(fields(newKey, {"PKl"}), QStringList{"1"});
}

TEST_F(RegistrationImportTest, ABoatIsFoundBySailNumberAndNationalityWhenItsHelmsmanIsNamedOtherwise)
{
    // 301 GER sails in class 3 with Jan Focke: the same sail number in the same class is the
    // same boat, whatever the file calls its helmsman. The names entered stay; the protocol
    // shows both.
    const int count = keys().size();
    // The file's helmsman differs from the entry, yet the boat is updated and not added.
    const auto result = run("3;GER;301;Kormoran;Lehmann;Ute\r\n");
    EXPECT_EQ(result.updated, 1);
    EXPECT_EQ(keys().size(), count);
    EXPECT_EQ(fields("00       301GER&&&0300", {"YachtName", "StmName", "StmVName", "PKl"}), (QStringList{"Kormoran", "Focke", "Jan", "3"}));
    EXPECT_EQ(protocol.lines(), QStringList{"       301\tGER\tLehmann\t\tBoot über Segel-Nr und Landeskenner gefunden und "
                                            "aktualisiert; Steuermann in der Datei „Lehmann, Ute“, eingetragen bleibt „Focke, Jan“"});
    // With protocol lines the summary uses the singular "Boot", drops "erfolgreich" and points to
    // the error protocol.
    EXPECT_EQ(ui.messages.back().text, "Es wurden die Meldedaten von  1  Boot  importiert!\rEs wurden aber Unstimmigkeiten bei den "
                                       "importierten Daten festgestellt (s. Fehlerprotokoll)!" + Hint);

    // A name corrected by hand after the first import: the file read again updates the boat
    // rather than entering it twice.
    run("1;GER;4711;Flink;Neuman;Lea\r\n");
    // The helmsman name is changed directly in the table, so the next run meets a file spelling
    // ("Neuman") that no longer matches the entry.
    const QString key = keyOf("4711");
    ASSERT_TRUE(dm.Segler.findKey({key}));
    ASSERT_TRUE(dm.Segler.edit());
    dm.Segler.setText("StmName", "Neumann");
    ASSERT_TRUE(dm.Segler.post());
    const auto again = run("1;ger;4711;Flink II;Neuman;Lea\r\n");
    EXPECT_EQ(again.updated, 1);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(keys().filter("4711").size(), 1);
    EXPECT_EQ(fields(key, {"YachtName", "StmName", "PKl"}), (QStringList{"Flink II", "Neumann", "1"}));

    // A boat entered by name keeps coming back to that entry after a class change, too.
    run("2;GER;301;Kormoran;Focke;Jan\r\n");
    run("3;GER;301;Kormoran;Focke;Jan\r\n");
    EXPECT_EQ(keys().filter("301GER").size(), 1);
    EXPECT_EQ(fields("00       301GER&&&0300", {"PKl"}), QStringList{"3"});

    // Boats without a sail number are never taken for one another.
    run(";GER;;;Ohne;Eins\r\n;GER;;;Ohne;Zwei\r\n");
    EXPECT_EQ(keys().filter("SNr FEHLT").size(), 2);
}

TEST_F(RegistrationImportTest, PrimaryClassNumbers)
{
    // Marks class 2 secondary for this test only, so the fixture's own class 2 stands for a class
    // that cannot be chosen.
    dm.classCache[2].kind = ClassKind::Secondary; // a secondary class takes no boats as their primary class
    struct Case {
        const char *value;
        const char *pkl;
        const char *protocolled;
    };
    // The expectations tell two kinds of failure apart. 15, and the now secondary 2, are reported
    // as not existing. 16, 00 and A are reported as invalid. "01" is read as 1, and an empty value
    // stores nothing and writes no protocol line. An empty protocolled text means the protocol
    // must stay empty.
    const Case cases[] = {
        {"1", "1", ""},
        {"01", "1", ""},
        {"3", "3", ""},
        {"15", "", "Primär-Klasse 15 existiert nicht!"},
        {"2", "", "Primär-Klasse 2 existiert nicht!"},
        {"16", "", "Primär-Klasse 16 ist ungültig!"},
        {"00", "", "Primär-Klasse 00 ist ungültig!"},
        {"A", "", "Primär-Klasse A ist ungültig!"},
        {"", "", ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Sail numbers 801, 802, … keep each case's boat separate, so keyOf finds only this run's
        // entry.
        const QString sail = QString::number(800 + ++n);
        // %1 is the class value and %2 the sail number, giving lines such as
        // "01;GER;802;;Peters;Nr802".
        run(QString("%1;GER;%2;;Peters;Nr%2\r\n").arg(c.value, sail).toUtf8());
        const QString key = keyOf(sail);
        EXPECT_EQ(fields(key, {"PKl"}), QStringList{c.pkl}) << c.value;
        // A protocol line is the sail number right-aligned in ten places, then tab, nationality,
        // tab, the file's helmsman name and two tabs before the message; seven spaces pad the
        // three-digit sail numbers used here.
        EXPECT_EQ(protocol.lines().join(""), QString(*c.protocolled ? "       " + sail + "\tGER\tPeters\t\t" + c.protocolled : ""))
            << c.value;
    }
}

TEST_F(RegistrationImportTest, ValuesAreCutAndCheckedByKind)
{
    struct Case {
        const char *column; ///< the line's columns 7 to 16 as written in the file
        QStringList stored; ///< StmJGL, StmJG, QualRg, ILC, GPH, StmStrasse, Ystck
        const char *protocolled;
    };
    // In the first case, the birthday 12.03.1988 is stored as "12.03.88" and yields the year "88".
    // The comma decimals 1,0234 and 612,3 are read as 1.0234 and 612.3. In the last case, the
    // 34-character street is cut to its first 30 characters and protocolled.
    const Case cases[] = {
        {"12.03.1988;;;;;7;1,0234;612,3;Hafenstr. 1;105",
         {"12.03.88", "88", "7", "1.0234", "612.3", "Hafenstr. 1", "105"}, ""},
        // Columns are read from left to right: the year after the date has the last word.
        {"12.03.88;1990;;;;;1.05;99,5;;1234", {"12.03.88", "90", "", "1.05", "0", "", "123"}, ""},
        {"1.3.1988;8;;;;x1;10,2;;\"Weg 2; Haus 3\";7", {"", "", "", "0", "0", "Weg 2; Haus 3", ""},
         "Quali-Rang \"x1\" ungültiger Wert. Der ungültige Wert wurde nicht übernommen."},
        {"31.12.2005;;;;;;;;\"Lange Straße 12345678901234567890\";AB", {"31.12.05", "05", "", "0", "0", "Lange Straße 12345678901234567", ""},
         "Steuermann-Strasse „Lange Straße 12345678901234567890“ ist länger als 30 Zeichen und wurde gekürzt"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString sail = QString::number(900 + ++n);
        run(QString("1;GER;%1;;Meyer;Nr%1;%2\r\n").arg(sail, QString::fromUtf8(c.column)).toUtf8());
        QStringList stored = fields(keyOf(sail), {"StmJGL", "StmJG", "QualRg", "ILC", "GPH", "StmStrasse", "Ystck"});
        if (stored.size() == 7) {
            stored[3] = QString::number(stored[3].toDouble());
            stored[4] = QString::number(stored[4].toDouble());
        }
        EXPECT_EQ(stored, c.stored) << c.column;
        EXPECT_EQ(protocol.lines().join(""), QString(*c.protocolled ? "       " + sail + "\tGER\tMeyer\t\t" + c.protocolled : ""))
            << c.column;
    }
}

TEST_F(RegistrationImportTest, FederationNumbersAreCheckedAgainstClubAndNationality)
{
    import->setClubs({{"B123", "SVT"}, {"NA123", "KYC"}});
    struct Case {
        const char *nat;
        const char *club;
        const char *number;
        const char *stored;
        const char *protocolled;
    };
    // Club and number are compared without regard to case, and the number is stored upper case.
    // The four refusals read differently: a wrong format, a well-formed number missing from the
    // club list, a number that does not fit, and a club without a number. For DEN the nationality
    // fills an empty number, and NED gets no check.
    const Case cases[] = {
        {"GER", "svt", "b123", "B123", ""},
        {"GER", "ABC", "B123", "B123", "Club-Abkürzung \"ABC\" und DSV-Nr \"B123\" stimmen nicht überein"},
        {"GER", "", "NA123", "NA123", ""},
        {"GER", "SVT", "NA12", "NA12", "DSV-Nr \"NA12\" hat ungültiges Format"},
        {"GER", "SVT", "N201", "N201", "DSV-Nr \"N201\" wurde in Club-Datei nicht gefunden"},
        {"GER", "SVT", "B12", "B12", "DSV-Nr \"B12\" ist falsch."},
        {"GER", "SVT", "X1234", "X1234", "DSV-Nr \"X1234\" hat ungültiges Format"},
        {"GER", "SVT", "", "", "DSV-Nr fehlt"},
        {"GER", "", "", "", ""},
        {"DEN", "KDY", "DEN", "DEN", ""},
        {"DEN", "KDY", "", "DEN", ""},
        {"NED", "", "", "", ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString sail = QString::number(700 + ++n);
        // Columns 9 and 10 carry the club and the DSV number in the default map.
        run(QString("1;%1;%2;;Wolf;Nr%2;;;%3;%4\r\n").arg(c.nat, sail, c.club, c.number).toUtf8());
        EXPECT_EQ(fields(keyOf(sail), {"StmDSV"}), QStringList{c.stored}) << c.nat << " " << c.number;
        EXPECT_EQ(protocol.lines().join(""),
                  QString(*c.protocolled ? QString("       %1\t%2\tWolf\t\t").arg(sail, c.nat) + c.protocolled : ""))
            << c.nat << " " << c.number;
    }
    // Without the plausibility check only the case changes.
    run("1;GER;799;;Wolf;Ohne;;;SVT;b12\r\n", false);
    EXPECT_EQ(fields(keyOf("799"), {"StmDSV"}), QStringList{"B12"});
    EXPECT_TRUE(protocol.isEmpty());
}

TEST_F(RegistrationImportTest, FilesOfEveryEncodingAndQuotingGiveTheSameEntries)
{
    // One line holding a semicolon inside quotes, a line break inside quotes (crew column 11) and
    // doubled quotes (street column 15).
    const QString line = QStringLiteral("1;GER;611;\"Möwe; die 2.\";Brügge;Öle;;;;;\"Hof\r\nWeg\";;;;\"Str. \"\"Alt\"\"\"\r\n");
    // The same line as plain UTF-8, as UTF-8 with a byte order mark, and as Windows-1252. The last
    // copy has LF line ends and comma separators; the yacht name's semicolon is put back because
    // the value is quoted.
    const QByteArray files[] = {
        line.toUtf8(),
        QByteArray("\xEF\xBB\xBF") + line.toUtf8(),
        TextFile::toCp1252(line),
        QString(line).replace("\r\n", "\n").replace(u';', u',').replace("Möwe, die 2.", "Möwe; die 2.").toUtf8(),
    };
    // All four files are imported into one regatta, so from the second file on the 611 entry is
    // updated, and exactly one entry must remain.
    for (const QByteArray &file : files) {
        run(file);
        EXPECT_EQ(fields("00       611GER&&&0100", {"YachtName", "StmName", "StmVName", "StmStrasse"}),
                  (QStringList{"Möwe; die 2.", "Brügge", "Öle", "Str. \"Alt\""}))
            << file.toHex().constData();
        // A line break inside a value becomes a blank: no stored text holds a control character.
        EXPECT_EQ(fields("00       611GER&&&0100", {"Crew4Name"}, true), QStringList{"Hof Weg"});
        EXPECT_EQ(keys().filter("611").size(), 1);
    }
}

TEST_F(RegistrationImportTest, AMapWithoutSailNumberImportsEveryBoatAsMissing)
{
    // The map names only the helmsman columns. No sail number, nationality or class is read even
    // though the file has them, so the keys show " SNr FEHLT", "###" and class 00, with counters
    // 00 and 01.
    run("1;GER;4711;Flink;Neumann;Lea\r\n1;GER;4712;Fix;Neumann;Tom\r\n", true,
        "[MeldeDatenfelder in der CSV-Datei]\r\nSteuermann-Name=5\r\nSteuermann-Vorname=6\r\n");
    EXPECT_EQ(fields("00 SNr FEHLT###&&&0000", {"StmVName"}), QStringList{"Lea"});
    EXPECT_EQ(fields("00 SNr FEHLT###&&&0001", {"StmVName"}), QStringList{"Tom"});
}

TEST_F(RegistrationImportTest, BrokenLinesAreProtocolledAndBlankLinesSkipped)
{
    const auto result = run("1;GER;621;\"Offen;Koch;Ina\r\n;;;;\r\n\r\n1;GER;622;Zu;Koch;Udo\r\n");
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(fields(keyOf("621"), {"YachtName", "StmName"}), (QStringList{"\"Offen", "Koch"}));
    EXPECT_EQ(protocol.lines(), QStringList{"       621\tGER\tKoch\t\tZeile 1: Anführungszeichen ohne Ende, die Zeile wurde ohne "
                                            "Anführungszeichen gelesen"});
}

TEST_F(RegistrationImportTest, AFileThatCannotBeReadImportsNothing)
{
    const int count = keys().size();
    const QString missing = tmp.filePath("fehlt.csv");
    // A missing file is reported by name, with native separators, and nothing is read.
    EXPECT_FALSE(import->importFile(missing, map(), true).read);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Die CSV-Datei mit den Meldedaten\r" + QDir::toNativeSeparators(missing) + "\rwurde nicht gefunden!");

    // A folder stands for a file another program holds locked.
    ASSERT_TRUE(QDir(tmp.path()).mkdir("gesperrt.csv"));
    // A folder with a .csv name cannot be read as a file, which brings up error 801 as an Error
    // message.
    EXPECT_FALSE(import->importFile(tmp.filePath("gesperrt.csv"), map(), true).read);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].kind, MsgKind::Error);
    EXPECT_EQ(ui.messages[1].text, "Fehler-Nr.:  801\rIn der Kelvane-Anwendung ist ein Fehler aufgetreten!\r\r"
                                   "Eine mögliche Ursache für diesen Fehler:\rWährend des Imports ist die CSV-Datei in Excel geöffnet.\r"
                                   "Bitte schliessen Sie die CSV-Datei in Excel, und starten Sie dann den Import erneut.");
    // Both failures leave the entries unchanged and the group still saved.
    EXPECT_EQ(keys().size(), count);
    EXPECT_TRUE(group.IsSaved());
}

TEST_F(RegistrationImportTest, WhatIsNoTextTableOrMixesEncodingsIsRefusedWhole)
{
    QByteArray random(4096, '\0');
    // A fixed seed makes the random bytes the same on every run.
    QRandomGenerator rng(24);
    for (char &b : random)
        b = static_cast<char>(rng.bounded(256));
    const QByteArray cp1252Line = "1;GER;4911;Wal;M\xFCller;Jan\r\n";
    const QString utf8Line = QStringLiteral("1;GER;4912;Hai;Jürgens;Eva\r\n");
    const QString accepted = QStringLiteral("1;GER;4913;Möwe;Müller;Öle\r\n");
    const QString hint = QStringLiteral("\rBitte speichern Sie die Datei in einer einzigen Zeichencodierung (UTF-8 oder "
                                        "Windows-1252/ANSI) und importieren Sie sie erneut.");
    const QString binary = QStringLiteral("Sie ist keine Textdatei: Zeile %1 enthält Binärdaten (Nullbytes oder Steuerzeichen), wie sie in "
                                          "Bildern, Archiven oder Programmdateien stehen.\rBitte wählen Sie eine CSV-Datei (Text, Werte "
                                          "durch Semikolon getrennt).");
    struct Case {
        const char *what;
        QByteArray bytes;
        QString refusal; ///< empty: imported, with the helmsman "Müller"; "?": refused for any reason
    };
    // The refused cases come before the accepted ones. This order matters because the key count
    // taken before the loop only holds until the first accepted case adds boat 4913.
    const Case cases[] = {
        {"random bytes", random, QStringLiteral("?")},
        {"a picture", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + random.left(200), binary.arg(3)},
        {"an archive", QByteArray("PK\x03\x04\x14\0\0\0", 8) + "Meldungen.csv", binary.arg(1)},
        {"NUL bytes", QByteArray(64, '\0'), binary.arg(1)},
        {"a UTF-8 mark over Windows-1252", "\xEF\xBB\xBF" + utf8Line.toUtf8() + cp1252Line,
         QStringLiteral("Sie ist als UTF-8 gekennzeichnet, aber Zeile 2 ist kein gültiges UTF-8 (vermutlich Windows-1252).") + hint},
        {"UTF-8 and Windows-1252 mixed", utf8Line.toUtf8() + "\r\n" + cp1252Line,
         QStringLiteral("Sie mischt zwei Zeichencodierungen: UTF-8 (zuerst in Zeile 1) und Windows-1252 (zuerst in Zeile 3).") + hint},
        {"UTF-16 LE", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(accepted.utf16()), accepted.size() * 2), {}},
        {"UTF-16 BE", [&] {
             // UTF-16 big endian is built by hand, high byte before low byte for each unit, after
             // the FE FF mark.
             QByteArray be("\xFE\xFF");
             for (QChar c : accepted) {
                 be += char(c.unicode() >> 8);
                 be += char(c.unicode() & 0xFF);
             }
             return be;
         }(),
         {}},
        {"UTF-8", accepted.toUtf8(), {}},
        {"Windows-1252", TextFile::toCp1252(accepted), {}},
    };
    const int count = keys().size();
    const QString path = QDir::toNativeSeparators(tmp.filePath("Meldungen.csv"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        // All cases write the same Meldungen.csv, whose path the expected message names.
        const auto result = run(c.bytes);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(result.read);
            EXPECT_EQ(fields("00      4913GER&&&0100", {"YachtName", "StmName", "StmVName"}), (QStringList{"Möwe", "Müller", "Öle"}));
            continue;
        }
        // A refusal reads nothing, adds no entry, keeps the group saved and shows exactly one
        // error message.
        EXPECT_FALSE(result.read);
        EXPECT_EQ(keys().size(), count);
        EXPECT_TRUE(group.IsSaved());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
        const QString head = "Die Datei\r" + path + "\rkann nicht als Meldedaten importiert werden.\r";
        // "?" accepts any reason, so only the common head is compared for the random bytes.
        if (c.refusal == QLatin1String("?"))
            EXPECT_TRUE(ui.messages[0].text.startsWith(head)) << ui.messages[0].text.toStdString();
        else
            EXPECT_EQ(ui.messages[0].text, head + c.refusal + "\rEs wurde nichts importiert.");
    }
}

TEST_F(RegistrationImportTest, AWebExportWithItsHeadingAndClassNamesImportsAsTheFormatDoes)
{
    struct Case {
        const char *what;
        const char *firstLine; ///< before the boat 4801 of class "kutter"
        bool skipped;
    };
    // A heading line, whether the web form's names or the map's field names written without regard
    // to case, is skipped. A first line that is a boat is imported, even without a sail number.
    const Case cases[] = {
        {"headings of the web form", "Klasse;Nation;Segelnummer;Yacht;Nachname;Vorname", true},
        {"the names of the map", "Primärklassen-Nr;landeskenner;Segel-Nr;Yacht-Name;Steuermann-Name;Steuermann-Vorname", true},
        {"a boat", "1;GER;4800;Erste;Vorn;Ada", false},
        {"a boat without sail number", "1;GER;;Zweite;Vorn;Bea", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds the fixture so that every first line meets the unchanged regatta; the
        // messages are cleared in between.
        TearDown();
        ui.messages.clear();
        SetUp();
        const int count = keys().size();
        const auto result = run(QByteArray(c.firstLine) + "\r\nkutter;GER;4801;Hai;Lang;Ina\r\n"
                                                          " ILCA 7 ;GER;4802;Wal;Lang;Ole\r\n");
        // Two boats when the first line was skipped as a heading, three when it was a boat.
        EXPECT_EQ(result.added, c.skipped ? 2 : 3);
        EXPECT_EQ(keys().size(), count + result.added);
        // The class by its name as the class page defines it, without regard to case.
        EXPECT_EQ(fields(keyOf("4801"), {"PKl"}), QStringList{"3"});
        // " ILCA 7 " names no class, so the class stays empty and is protocolled as invalid.
        EXPECT_EQ(fields(keyOf("4802"), {"PKl"}), QStringList{""});
        EXPECT_EQ(protocol.lines(), QStringList{"      4802\tGER\tLang\t\tPrimär-Klasse ILCA 7 ist ungültig!"});
    }
}

TEST_F(RegistrationImportTest, EveryCutTextIsProtocolledOncePerField)
{
    // The plausibility check is off, yet every cut is protocolled.
    run("1;GER;4821;Kieler Yachtclub Flotte;Lang;Ina;;;Kieler Yacht-Club\r\n"
        "1;GER;4822;Kieler Yachtclub Flotte 2;Lang;Ole\r\n"
        "1;GER;4823;Kieler Yachtclub Flotte 3;Lang;Uwe\r\n"
        "1;Germany;4824;Kurz;Lang;Eva\r\n",
        false);
    // The yacht name is cut to 16 characters and the club to 8, as the expected protocol states.
    EXPECT_EQ(fields(keyOf("4821"), {"YachtName", "StmClub"}), (QStringList{"Kieler Yachtclub", "Kieler Y"}));
    // The nationality keeps its first three characters as written ("Ger"), and the protocol line
    // shows it uncut.
    EXPECT_EQ(fields(keyOf("4824"), {"Nat"}), QStringList{"Ger"});
    // The same field cut on several boats gives a single line, on the first boat, with the number
    // of further boats. Each other field gets its own line.
    EXPECT_EQ(protocol.lines(),
              (QStringList{"      4821\tGER\tLang\t\tYacht-Name „Kieler Yachtclub Flotte“ ist länger als 16 Zeichen und wurde gekürzt "
                           "(ebenso bei 2 weiteren Booten)",
                           "      4821\tGER\tLang\t\tSteuermann-Club „Kieler Yacht-Club“ ist länger als 8 Zeichen und wurde gekürzt",
                           "      4824\tGermany\tLang\t\tLandesKenner „Germany“ ist länger als 3 Zeichen und wurde gekürzt"}));
}

TEST(RegistrationFieldMap, TemplateAndDialogList)
{
    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    const QString path = tmp.filePath("MeldeDaten.ini");
    // A missing map is created as a template, with one message naming the file.
    ASSERT_TRUE(RegistrationFieldMap::ensureExists(path, ui));
    EXPECT_EQ(ui.texts(), QStringList{"Die Ini-Datei zum Import der Meldedaten\r\r\"" + QDir::toNativeSeparators(path)
                                      + "\"\r\rwurde nicht gefunden.\rEs wird eine neue Ini-Datei angelegt."});
    // The file is read back and split into lines to check the template's layout.
    const QStringList lines = TextFile::splitLines(QString::fromUtf8([&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }()));
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"[Hinweis]",
                                            "Die Reihenfolge der Felder der CSV-Datei mit der entsprechenden Ziffer rechts vom Feldnamen=",
                                            "eingeben. Felder, die in der CSV-Datei nicht vorkommen, erhalten keine Ziffer.=",
                                            "Zum Schluß die Ini-Datei speichern.="}));
    const int section = lines.indexOf("[MeldeDatenfelder in der CSV-Datei]");
    ASSERT_GT(section, 0);
    EXPECT_EQ(lines.mid(section + 1, 9),
              (QStringList{"Primärklassen-Nr=", "Landeskenner=", "Segel-Nr=", "Yacht-Name=", "Steuermann-Name=", "Steuermann-Vorname=",
                           "Steuermann-Jahrgang=", "Steuermann-Geburtstag=", "Steuermann-Club="}));
    // Three hint entries and 54 field entries, each ending in "=".
    EXPECT_EQ(lines.filter("=").size(), 3 + 54);
    // The template gives no column numbers, so the loaded map has no items.
    EXPECT_TRUE(RegistrationFieldMap::load(path).items().isEmpty());
    // A second call finds the file and says nothing.
    EXPECT_TRUE(RegistrationFieldMap::ensureExists(path, ui));
    EXPECT_EQ(ui.messages.size(), 1u);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Section and field names are written in lower case here, and Yacht-Name has no number.
    f.write("[meldedatenfelder in der csv-datei]\nsegel-nr=3\nLandeskenner=12\nYacht-Name=x\nSteuermann-Name=1\n");
    f.close();
    // Entries are matched without regard to case, and the non-numeric one is dropped. Dialog lines
    // are sorted by column, with two-digit columns and the map's own spelling of the names.
    EXPECT_EQ(RegistrationFieldMap::load(path).dialogLines(), (QStringList{"\t01\tSteuermann-Name", "\t03\tSegel-Nr", "\t12\tLandesKenner"}));
}

TEST(RegistrationFieldMap, TheOnlineMapIsRestoredFromItsBackUp)
{
    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    // The folder ends with a separator because file names are appended to it directly.
    const QString folder = tmp.path() + "/";
    // Without a program folder neither the map nor its back-up is found, giving two messages and
    // false.
    EXPECT_FALSE(RegistrationFieldMap::ensureOnlineMap(folder, QString(), ui));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].text.contains("wurde nicht gefunden.\rEs wird deshalb eine Ini-Datei mit gleichem Inhalt aus einem Back-Up erstellt."));
    EXPECT_TRUE(ui.messages[1].text.contains("MeldeDatenRaceOfficeBU.ini"));
    EXPECT_TRUE(ui.messages[1].text.endsWith("wurde auch nicht gefunden!"));
    ui.messages.clear();

    // The back-up delivered with an installation is placed in the folder and restores the map.
    const QString programFolder = tmp.filePath("prog/bin");
    ASSERT_TRUE(QDir().mkpath(programFolder));
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("prog/share/kelvane")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELVANE_FIXTURES "/../../data/MeldeDatenRaceOfficeBU.ini"), tmp.filePath("prog/share/kelvane/MeldeDatenRaceOfficeBU.ini")));
    // One message, for the missing map; the map is then restored from the back-up.
    EXPECT_TRUE(RegistrationFieldMap::ensureOnlineMap(folder, programFolder, ui));
    EXPECT_EQ(ui.messages.size(), 1u);
    const RegistrationFieldMap online = RegistrationFieldMap::load(folder + "MeldeDatenRaceOffice.ini");
    ASSERT_FALSE(online.items().isEmpty());
    EXPECT_TRUE(online.maps("SNr"));
    // The back-up is also copied into the folder next to the restored map.
    EXPECT_TRUE(QFile::exists(folder + "MeldeDatenRaceOfficeBU.ini"));
}

} // namespace
