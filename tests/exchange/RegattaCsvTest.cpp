/*
 * Tests the regatta CSV import and export against a fresh, empty file group that each case sets up
 * in a temporary folder. Helpers build record lines from the section descriptors, with neutral
 * values except those given, and can shorten them to the column count of an older version. The
 * tests check several things: byte-exact round trips, reading 4.6 files, and that a broken file is
 * refused with one error naming its line and field while leaving the regatta unchanged. They also
 * cover stopping at a line the table refuses, cutting long texts, ignoring files of the open
 * group, writing exports by replacement, and sorting entries by key.
 */
#include "common/ErrorReport.h"
#include "common/TextFile.h"
#include "data/ClassCacheLoader.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "exchange/RegattaCsvExport.h"
#include "exchange/RegattaCsvImport.h"
#include "support/ExchangeFixtures.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace kelvane;
using namespace kelvane::ExchangeFormat;

namespace {

// The exact success message, with '\r' between its lines; many tests compare against it as the
// last or only message.
const QString Imported = QStringLiteral(
    "Die Regattadaten wurden erfolgreich aus der CSV-Datei importiert.\rWICHTIG:\r"
    "Vor der Verwendung dieser importierten Daten müssen Sie diese mit \"Speichern unter...\"\r"
    "unter einem Dateinamen Ihrer Wahl speichern.\r"
    "Danach können Sie diese neue Dateigruppe öffnen und verarbeiten.\rAnmerkung:\r"
    "Durch das Speichern und wieder Öffnen erfolgt die notwendige Initialisierung der importierten Daten.");
// The question asked before an existing export file is written over.
const QString Overwrite = QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?");

/// One record line with every column at its neutral value unless given.
QString record(Section section, const QMap<QString, QString> &values, const QString &tagText = {})
{
    // The tag is followed by every column in descriptor order, each ended by ';'. A logical column
    // not given gets "N", except TeamWertung, which is written as 0 or 1. Other non-text columns
    // get "0", and text columns stay empty.
    QString line = tagText.isEmpty() ? tag(section) : tagText;
    for (const FieldDescriptor &d : descriptors(section)) {
        QString v;
        if (values.contains(d.name))
            v = values[d.name];
        else if (d.type == ValueType::Logical)
            v = d.name == QLatin1String("TeamWertung") ? QStringLiteral("0") : QStringLiteral("N");
        else if (d.type != ValueType::Text)
            v = QStringLiteral("0");
        line += v + QLatin1Char(';');
    }
    return line;
}

/// A record line with only its first n columns, as an older version writes it.
QString firstColumns(const QString &line, int n)
{
    // The first ';' ends the tag, and each loop step moves past one more column. For n = 53 the
    // result keeps the tag and 53 values, each with its ';'.
    qsizetype end = line.indexOf(QLatin1Char(';'));
    for (int i = 0; i < n; ++i)
        end = line.indexOf(QLatin1Char(';'), end + 1);
    return line.left(end + 1);
}

/// The value of a column in a written line (the line must hold no ';' inside a value).
QString column(const QString &line, Section section, const QString &field)
{
    // Splits after the tag by ';'. QStringList::value returns an empty string for a missing index,
    // so a short line gives an empty value.
    const QStringList parts = line.mid(tag(section).size()).split(QLatin1Char(';'));
    for (qsizetype i = 0; i < descriptors(section).size(); ++i)
        if (descriptors(section)[i].name == field)
            return parts.value(i);
    return QStringLiteral("<no column>");
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // A missing file yields a fixed marker instead of empty bytes, so it cannot match an expected
    // empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class RegattaCsvTest : public ::testing::Test {
public: // the table of cases below checks through the fixture
    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};

    void SetUp() override
    {
        // Every case starts with a new group in the temporary folder. The looping tests call
        // TearDown and then SetUp to get an empty regatta for each case.
        group.setDataFolder(tmp.path());
        group.NewFileGroup();
        ASSERT_TRUE(group.isOpen());
    }
    void TearDown() override
    {
        // The step number is reset so the next case's check that it is 0 after an import starts
        // from 0; the group is marked saved and then closed.
        setStepNumber(0);
        group.MarkSaved();
        group.CloseFileGroup();
    }

    QString path(const QString &name) const { return tmp.filePath(name); }
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    QString writeLines(const QString &name, const QStringList &lines) const
    {
        // Lines are joined with CR LF, a final CR LF is added, and the whole is encoded as
        // Windows-1252.
        return writeFile(name, TextFile::toCp1252(lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")));
    }
    bool import(const QString &file) { return RegattaCsvImport(dm, group, ui).importFile(file); }
    QByteArray exported()
    {
        RegattaCsvExport out(dm, group, ui);
        // The C locale writes reals with '.', as the fixtures hold them.
        out.setLocale(QLocale::c());
        EXPECT_TRUE(out.writeFile(path("out.csv")));
        return readBytes(path("out.csv"));
    }
    int count(TableView &v)
    {
        // Refreshed first so that records written by an import are counted.
        v.refresh();
        return v.recordCount();
    }
};

// The small regatta, and the same with its third class numbered 15, the highest number.
class RoundTrip : public RegattaCsvTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(RoundTrip, ExportAfterImportGivesTheSameBytes)
{
    // An import opens exactly one busy phase and closes every phase it opens.
    const int busy = ui.busyBegun;
    ASSERT_TRUE(import(fixturePath(QString::fromLatin1(GetParam()))));
    EXPECT_EQ(ui.texts(), QStringList{Imported});
    EXPECT_EQ(ui.busyBegun, busy + 1);
    EXPECT_EQ(ui.busyEnded, ui.busyBegun);
    EXPECT_FALSE(group.IsSaved()) << "the imported regatta waits to be saved";
    EXPECT_EQ(stepNumber(), 0);
    // The fixture is compared with its entries put into key order, because the export writes
    // entries in key order whatever the file had.
    EXPECT_EQ(exported(), entriesInKeyOrder(readBytes(fixturePath(QString::fromLatin1(GetParam())))));
}

INSTANTIATE_TEST_SUITE_P(RegattaCsv, RoundTrip, ::testing::Values("Kleinregatta_V4.7.csv", "Klasse15_V4.7.csv"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // Each test gets its name from the file name up to '_':
                             // "Kleinregatta" and "Klasse15".
                             return std::string(info.param).substr(0, std::string(info.param).find('_'));
                         });

TEST_F(RegattaCsvTest, ClassFifteenIsCachedAndCountedLikeEveryOther)
{
    ASSERT_TRUE(import(fixturePath("Klasse15_V4.7.csv")));
    // The cache is filled from the imported class table, which makes class 15 visible through the
    // cache.
    loadClassCache(dm, &group);
    ASSERT_TRUE(dm.classCache.exists(15));
    EXPECT_EQ(dm.classCache[15].name, QStringLiteral("Kutter"));
    EXPECT_EQ(dm.classCache[15].crewSize, 5);

    // Two boats of its own and G 7 as a secondary class: the recount of a save finds all three.
    {
        // With the record rules off, the stored count is forced to 0 inside this scope. The cache
        // count is also set to 0, so only the recount done by the save can produce 3.
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Klassen.findKey({15}));
        dm.Klassen.edit();
        dm.Klassen.setInteger("Anz_Segler", 0);
        ASSERT_TRUE(dm.Klassen.post());
    }
    dm.classCache[15].entryCount = 0;
    group.MarkChanged();
    group.PostAll();
    dm.Klassen.refresh();
    ASSERT_TRUE(dm.Klassen.findKey({15}));
    // Two boats of its own plus one entry that has class 15 as a secondary class give 3.
    EXPECT_EQ(dm.Klassen.integer("Anz_Segler"), 3);
    EXPECT_EQ(dm.classCache[15].entryCount, 3);
}

// The old format lacks the last columns of four sections, wrote reals with the system's comma
// and knew two codes under other names; it describes the same regatta as the new fixture.
TEST_F(RegattaCsvTest, AnOldFileIsReadWithItsShorterLinesAndOldCodes)
{
    TableView &r = dm.Regatta;
    // The value is put in before the import. The 4.6 file carries only 53 regatta columns, so this
    // field beyond them must keep it.
    ASSERT_TRUE(r.edit());
    r.setText("FontHTMKopf", "123456789");
    ASSERT_TRUE(r.post());

    ASSERT_TRUE(import(fixturePath("Altregatta_V4.6.csv")));
    r.first();
    EXPECT_EQ(r.text("RegName"), QStringLiteral("Frühjahrsregatta Testsee"));
    EXPECT_EQ(r.text("GrafikName"), QStringLiteral(",Logo;Banner"));
    EXPECT_EQ(r.real("TopMargin"), 12.5);
    EXPECT_EQ(r.text("FontHTMKopf"), QStringLiteral("123456789")) << "beyond the 53 regatta columns of 4.6";

    TableView &k = dm.Klassen;
    ASSERT_EQ(count(k), 3);
    ASSERT_TRUE(k.findKey({1}));
    EXPECT_EQ(k.text("KlHinweis"), QStringLiteral("Startgruppe A; B gemeinsam\r\nZweite Zeile der Bemerkung"));
    EXPECT_EQ(k.real("Q_Fakt"), 1.25);
    EXPECT_TRUE(k.logical("TeamWertung"));

    EXPECT_EQ(count(dm.Segler), 7);
    EXPECT_EQ(count(dm.Wf), 2);
    TableView &e = dm.Ergeb;
    ASSERT_EQ(count(e), 10);
    // The 4.6 file's old codes come back as RET and DPI, in both DNF and BerechRang.
    ASSERT_TRUE(e.findKey({QStringLiteral("00      1311DEN&&&0100"), 1}));
    EXPECT_EQ(e.text("DNF"), QStringLiteral("RET"));
    ASSERT_TRUE(e.findKey({QStringLiteral("00      1207GER&&&0100"), 2}));
    EXPECT_EQ(e.text("DNF"), QStringLiteral("DPI"));
    EXPECT_EQ(e.text("BerechRang"), QStringLiteral("DPI"));

    TableView &c = dm.Crew;
    // The master link is switched off so locate is not bounded by it and can find the crew record
    // by its key.
    c.setMasterLinkActive(false);
    ASSERT_TRUE(c.locate("SSNr", QStringLiteral("00       301GER&&&0300")));
    EXPECT_EQ(c.text("Crew4Name"), QStringLiteral("Lüth"));
    EXPECT_EQ(c.text("Crew5VName"), QStringLiteral("Bo"));
}

TEST_F(RegattaCsvTest, LinesAreReadAsTheirTagAndVersionSay)
{
    struct Case {
        const char *what;
        QStringList lines;
        std::function<void(RegattaCsvTest &)> check;
    };
    // Includes fields beyond column 53, so the 4.6 case can show them left at their defaults while
    // the 4.7 case reads them. The graphics name is given with ':' as it is written in files.
    const QMap<QString, QString> regatta{{"RegName", "Neu"},    {"ResA5", "abc"}, {"FontHTMKopf", "999999999"},
                                         {"NmGeld", "J"},       {"ReservB", "J"}, {"GrafikName", ",a:b"}};
    // In a class line, KlHinweis is the column before ResB, which is last; the record ends "erste;
    // Zeile;J;".
    const QString note = record(Section::Classes, {{"KlNr", "4"}, {"KlHinweis", "erste; Zeile"}, {"ResB", "J"}});
    // Each case is one file of lines and a check run on the freshly imported regatta.
    const Case cases[] = {
        {"a 4.6 regatta line is read up to its 53rd column",
         {firstColumns(record(Section::Regatta, regatta, "#Reg_V4.6;"), 53)},
         [](RegattaCsvTest &t) {
             // From "#Reg_V4.6;" with 53 columns, FontHTMKopf and NmGeld stay at their defaults
             // and the graphics name ",a:b" becomes ",a;b".
             TableView &r = t.dm.Regatta;
             r.first();
             EXPECT_EQ(r.text("RegName"), QStringLiteral("Neu"));
             EXPECT_EQ(r.text("ResA5"), QStringLiteral("abc"));
             EXPECT_EQ(r.text("FontHTMKopf"), QString());
             EXPECT_FALSE(r.logical("NmGeld"));
             EXPECT_EQ(r.text("GrafikName"), QStringLiteral(",a;b"));
         }},
        {"a 4.7 regatta line is read whole",
         {record(Section::Regatta, regatta)},
         [](RegattaCsvTest &t) {
             TableView &r = t.dm.Regatta;
             r.first();
             EXPECT_EQ(r.text("FontHTMKopf"), QStringLiteral("999999999"));
             EXPECT_TRUE(r.logical("NmGeld"));
             EXPECT_TRUE(r.logical("ReservB"));
         }},
        {"a class note continues on the lines without tag, ';' and all",
         {note.left(note.size() - 3), QStringLiteral("zweite Zeile;J;"), record(Section::Classes, {{"KlNr", "5"}, {"Q_Fakt", "0"}})},
         [](RegattaCsvTest &t) {
             // The first line is the note record with its last three characters, ";J;", cut off.
             // The untagged next line "zweite Zeile;J;" supplies the rest of the note and ResB, so
             // the note gains a CR LF and the ';' inside it stays.
             TableView &k = t.dm.Klassen;
             ASSERT_EQ(t.count(k), 2);
             ASSERT_TRUE(k.findKey({4}));
             EXPECT_EQ(k.text("KlHinweis"), QStringLiteral("erste; Zeile\r\nzweite Zeile"));
             EXPECT_TRUE(k.logical("ResB"));
             ASSERT_TRUE(k.findKey({5}));
             // Q_Fakt "0" leaves the field null rather than storing 0.
             EXPECT_TRUE(k.isNull("Q_Fakt")) << "a factor of 0 leaves the class its default";
         }},
        {"old codes become today's",
         {record(Section::Results, {{"SSNr", "A"}, {"Wfx", "1"}, {"Wf", "1"}, {"DNF", "RAF"}, {"BerechRang", "DPL"}}),
          record(Section::Results, {{"SSNr", "A"}, {"Wfx", "2"}, {"Wf", "2"}, {"DNF", "DPL"}, {"BerechRang", "RAF"}})},
         [](RegattaCsvTest &t) {
             // The old code RAF reads as RET and DPL as DPI, whichever of the two columns it
             // stands in.
             TableView &e = t.dm.Ergeb;
             ASSERT_TRUE(e.findKey({QStringLiteral("A"), 1}));
             EXPECT_EQ(e.text("DNF") + e.text("BerechRang"), QStringLiteral("RETDPI"));
             ASSERT_TRUE(e.findKey({QStringLiteral("A"), 2}));
             EXPECT_EQ(e.text("DNF") + e.text("BerechRang"), QStringLiteral("DPIRET"));
         }},
        {"lines of no section and tags ending too early are skipped",
         {QStringLiteral("Kommentar;zur;Datei;"), record(Section::Regatta, {{"RegName", "Kopf"}}), QStringLiteral("#X;1;2;3;"),
          QStringLiteral("#K;1;Pirat;"), QStringLiteral("#Kl;1;Pirat;"), QStringLiteral("#Seglerliste"),
          QStringLiteral("#Sonst;1;2;"), QStringLiteral("#Reg_V4.7"), record(Section::Entries, {{"SSNr", "B"}}),
          record(Section::Classes, {{"KlNr", "1"}, {"KlName", "Pirat"}})},
         [](RegattaCsvTest &t) {
             // The untagged comment line, the unknown tags "#X", "#K", "#Kl", "#Sonst" and
             // "#Seglerliste", and "#Reg_V4.7" without its ';' are all skipped. Only the regatta
             // line, one entry and one class are read.
             EXPECT_EQ(t.count(t.dm.Segler), 1);
             ASSERT_EQ(t.count(t.dm.Klassen), 1);
             t.dm.Klassen.first();
             EXPECT_EQ(t.dm.Klassen.text("KlName"), QStringLiteral("Pirat"));
             t.dm.Regatta.first();
             EXPECT_EQ(t.dm.Regatta.text("RegName"), QStringLiteral("Kopf"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The old group is closed and a new one opened, so each case imports into an empty regatta
        // with no earlier messages.
        TearDown();
        ui.messages.clear();
        SetUp();
        // Every exchange file starts with its regatta line.
        QStringList lines = c.lines;
        // A neutral regatta line is put first unless the case supplies its own regatta line or
        // starts with the comment line.
        if (!lines.first().startsWith(QLatin1String("#Reg")) && !lines.first().startsWith(QLatin1String("Kommentar")))
            lines.prepend(record(Section::Regatta, {}));
        ASSERT_TRUE(import(writeLines("in.csv", lines))) << ui.texts().join("\n").toStdString();
        EXPECT_EQ(ui.texts(), QStringList{Imported});
        c.check(*this);
    }
}

TEST_F(RegattaCsvTest, ExportWritesEachValueInTheFormOfTheFile)
{
    TableView &r = dm.Regatta;
    ASSERT_TRUE(r.edit());
    r.setText("RegName", "Pokal");
    r.setText("GrafikName", "");
    r.setLogical("Land", true);
    r.setReal("TopMargin", 12.5);
    ASSERT_TRUE(r.post());
    TableView &k = dm.Klassen;
    // Class 2 is inside the range 1 to 15 and class 16 is outside it; both get TeamWertung and a
    // two-line note.
    for (int nr : {2, 16}) {
        ASSERT_TRUE(k.insert());
        k.setInteger("KlNr", nr);
        k.setLogical("TeamWertung", true);
        k.setText("KlHinweis", "oben\nunten");
        ASSERT_TRUE(k.post());
    }
    TableView &s = dm.Segler;
    ASSERT_TRUE(s.insert());
    s.setText("SSNr", "K1");
    // The entry is stored with AnzZFP 0 and with values in Sort and Count, to show which of them
    // the export changes.
    s.setInteger("AnzZFP", 0);
    s.setText("Sort", "zzz");
    s.setInteger("Count", 7);
    ASSERT_TRUE(s.post());

    RegattaCsvExport out(dm, group, ui);
    // The German locale makes reals come out with ','.
    out.setLocale(QLocale(QLocale::German, QLocale::Germany));
    const QStringList reg = out.sectionLines(Section::Regatta);
    ASSERT_EQ(reg.size(), 1);
    EXPECT_TRUE(reg[0].startsWith(QStringLiteral("#Reg_V4.7;Pokal;")));
    // An empty graphics name is written as ",:", logicals as J or N, 12.5 as "12,5" and an unset
    // number as "0".
    EXPECT_EQ(column(reg[0], Section::Regatta, "GrafikName"), QStringLiteral(",:"));
    EXPECT_EQ(column(reg[0], Section::Regatta, "Land"), QStringLiteral("J"));
    EXPECT_EQ(column(reg[0], Section::Regatta, "Grafik"), QStringLiteral("N"));
    EXPECT_EQ(column(reg[0], Section::Regatta, "TopMargin"), QStringLiteral("12,5"));
    EXPECT_EQ(column(reg[0], Section::Regatta, "KombiWert"), QStringLiteral("0"));

    const QStringList classes = out.sectionLines(Section::Classes);
    // Only class 2 is written; class 16 is left out.
    ASSERT_EQ(classes.size(), 1) << "class numbers outside 1 to 15 are not written";
    EXPECT_EQ(column(classes[0], Section::Classes, "TeamWertung"), QStringLiteral("1"));
    // The note keeps a real CR LF line break, and the line ends with ResB written as "N".
    EXPECT_TRUE(classes[0].endsWith(QStringLiteral(";oben\r\nunten;N;")));

    const QStringList entries = out.sectionLines(Section::Entries);
    ASSERT_EQ(entries.size(), 1);
    // An AnzZFP of 0 goes out as 1, Sort goes out empty, Count keeps 7 and an unset StGeld is "0".
    EXPECT_EQ(column(entries[0], Section::Entries, "AnzZFP"), QStringLiteral("1"));
    EXPECT_EQ(column(entries[0], Section::Entries, "Sort"), QString());
    EXPECT_EQ(column(entries[0], Section::Entries, "Count"), QStringLiteral("7"));
    EXPECT_EQ(column(entries[0], Section::Entries, "StGeld"), QStringLiteral("0"));
    // 75 semicolons: one after the tag and one after each of the 74 entry columns.
    EXPECT_EQ(entries[0].count(QLatin1Char(';')), 75);
    EXPECT_TRUE(ui.messages.empty());
}

// A file is read whole before anything of it is written: whatever is wrong with it is named by
// line and field, and the regatta stays as it was.
TEST_F(RegattaCsvTest, AFileThatIsNotWholeAndRightIsRefusedAndNothingIsImported)
{
    // Good lines for each section. The cases below put a broken line in place of one of them, or
    // leave lines out.
    const QString reg = record(Section::Regatta, {{"RegName", "Neu"}});
    const QString klasse = record(Section::Classes, {{"KlNr", "1"}, {"KlName", "Pirat"}});
    const QString entry = record(Section::Entries, {{"SSNr", "A"}, {"PKl", "1"}, {"AnzZFP", "1"}});
    const QString noted = record(Section::Classes, {{"KlNr", "1"}, {"KlHinweis", "Startgruppe A"}});
    const QString named = record(Section::Entries, {{"SSNr", "A"}, {"StmName", "Meyer"}});
    const QString result = record(Section::Results, {{"SSNr", "A"}, {"Wfx", "1"}, {"Wf", "1"}});
    const QString protocol = record(Section::Protocols, {{"KlWf", "0101G1"}, {"KlNr", "1"}, {"WfNr", "1"}});
    auto file = [&](const QStringList &lines) {
        return TextFile::toCp1252(lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
    };
    // Replaces line `at` (0 regatta, 1 class, 2 entry, 3 result, 4 protocol) of the good file, so
    // the error names line at + 1.
    auto with = [&](int at, const QString &line) {
        QStringList lines{reg, klasse, entry, result, protocol};
        lines[at] = line;
        return file(lines);
    };
    // 300 bytes from a fixed formula, so the same bytes are refused on every run.
    QByteArray noise(300, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 256);
    const QByteArray whole = file({reg, klasse, entry, result, protocol});
    // Value errors come under this numbered error text, in full and without the file-name frame.
    const QString numbered854 = numberedErrorText(854);

    struct Case {
        const char *what;
        QByteArray bytes;
        QString message; ///< after "Die CSV-Datei … kann nicht importiert werden.\r", or whole when numbered
        bool numbered = false;
    };
    const Case cases[] = {
        {"an empty file", "", "Die Datei ist leer."},
        {"blanks only", " \r\n\r\n", "Die Datei ist leer."},
        {"random bytes", noise, "Zeile 2: Die Zeile enthält Steuerzeichen; die Datei ist keine Textdatei."},
        {"no regatta line", file({klasse, entry}),
         "Zeile 1: Vor dieser Zeile fehlt die Zeile mit den Regattadaten („#Reg_V4.7;…“); "
         "die Datei ist keine vollständige CSV-Datei mit Regattadaten."},
        {"text without a record", "Name;Vorname;Club\r\nMeyer;Jan;KYC\r\n",
         "Die Datei enthält keine Zeile mit den Regattadaten („#Reg_V4.7;…“); sie ist keine CSV-Datei mit Regattadaten."},
        {"line breaks removed", QByteArray(whole).replace("\r\n", ""),
         "Zeile 1, Feld „ReservB“: Nach dem letzten Feld folgen weitere Werte; sind Zeilenumbrüche verloren gegangen?"},
        {"an entry cut in the middle", with(2, named.left(named.indexOf("Meyer") + 3)),
         "Zeile 3, Feld „StmName“: Der Datensatz endet vor diesem Feld; die Zeile ist unvollständig."},
        {"a class cut in its note", with(1, noted.left(noted.indexOf("Startgruppe") + 5)),
         "Zeile 2, Feld „KlHinweis“: Der Datensatz endet vor diesem Feld; die Zeile ist unvollständig."},
        {"a class followed by a stray line", file({reg, klasse, "Nachtrag", entry}),
         "Zeile 2, Feld „ResB“: Nach dem letzten Feld folgen weitere Werte; sind Zeilenumbrüche verloren gegangen?"},
        {"class 0", with(1, record(Section::Classes, {{"KlNr", "0"}})),
         "Zeile 2, Feld „KlNr“: „0“ ist keine Klassen-Nr. von 1 bis 15."},
        {"class 16", with(1, record(Section::Classes, {{"KlNr", "16"}})),
         "Zeile 2, Feld „KlNr“: „16“ ist keine Klassen-Nr. von 1 bis 15."},
        {"class -1", with(1, record(Section::Classes, {{"KlNr", "-1"}})),
         "Zeile 2, Feld „KlNr“: „-1“ ist keine Klassen-Nr. von 1 bis 15."},
        {"class 99 of an entry", with(2, record(Section::Entries, {{"SSNr", "A"}, {"PKl", "99"}})),
         "Zeile 3, Feld „PKl“: „99“ ist keine Klassen-Nr. von 1 bis 15."},
        {"race 0", with(3, record(Section::Results, {{"SSNr", "A"}, {"Wfx", "0"}, {"Wf", "0"}})),
         "Zeile 4, Feld „Wfx“: „0“ ist keine Wettfahrt-Nr. von 1 bis 15."},
        {"race 16 of a protocol", with(4, record(Section::Protocols, {{"KlWf", "0116G1"}, {"KlNr", "1"}, {"WfNr", "1"}})),
         "Zeile 5, Feld „KlWf“: „0116G1“ nennt keine Klasse und Wettfahrt von 1 bis 15."},
        {"seven discards", with(1, record(Section::Classes, {{"KlNr", "1"}, {"Anz_Strei", "7"}})),
         "Zeile 2, Feld „Anz_Strei“: „7“ liegt nicht im Bereich von 0 bis 6."},
        {"a margin of 75 mm", with(0, record(Section::Regatta, {{"TopMargin", "75,5"}})),
         "Zeile 1, Feld „TopMargin“: „75,5“ liegt nicht im Bereich von 0 bis 60."},
        {"an entry twice", file({reg, klasse, entry, result, entry}),
         "Zeile 5, Feld „SSNr“: Derselbe Schlüssel steht schon in Zeile 3."},
        {"no number where one belongs", with(2, record(Section::Entries, {{"SSNr", "A"}, {"StGeld", "zehn"}})),
         numbered854 + "\rZeile 3, Feld „StGeld“: „zehn“ ist keine Zahl.\rEs wurde nichts importiert.", true},
        {"a number beyond 16 bits", with(2, record(Section::Entries, {{"SSNr", "A"}, {"LNr", "40000"}})),
         numbered854 + "\rZeile 3, Feld „LNr“: „40000“ ist keine ganze Zahl von -32768 bis 32767.\rEs wurde nichts importiert.",
         true},
    };
    // Each case gets a new empty group, exactly one Error message, a step number of 0, closed busy
    // phases, and a group still saved with empty tables.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        ui.messages.clear();
        SetUp();
        const QString in = writeFile("in.csv", c.bytes);
        EXPECT_FALSE(import(in));
        // Unnumbered messages sit between the file-name header and "Es wurde nichts importiert.",
        // each part on its own '\r'-separated line.
        const QString expected = c.numbered ? c.message
                                            : QStringLiteral("Die CSV-Datei\r") + in + QStringLiteral("\rkann nicht importiert werden.\r")
                + c.message + QStringLiteral("\rEs wurde nichts importiert.");
        EXPECT_EQ(ui.texts(), QStringList{expected});
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
        EXPECT_EQ(stepNumber(), 0);
        EXPECT_TRUE(group.IsSaved()) << "nothing was written";
        // The tables are still empty, and the regatta record still has no name, so nothing of the
        // file reached them.
        for (TableView *v : {&dm.Klassen, &dm.Segler, &dm.Ergeb, &dm.Wf})
            EXPECT_EQ(count(*v), 0) << v->name().toStdString();
        dm.Regatta.first();
        EXPECT_EQ(dm.Regatta.text("RegName"), QString());
        EXPECT_EQ(ui.busyBegun, ui.busyEnded);
    }
}

// Refusals of the table itself come only while the records are written (here a key the regatta
// already holds): the import stops at that line with the numbered error of its section.
TEST_F(RegattaCsvTest, AFailureWhileWritingStopsAtItsLineAndKeepsWhatCameBefore)
{
    TableView &s = dm.Segler;
    ASSERT_TRUE(s.insert());
    s.setText("SSNr", "A");
    ASSERT_TRUE(s.post());
    const QStringList lines{record(Section::Regatta, {{"RegName", "Richtig"}}), record(Section::Classes, {{"KlNr", "1"}}),
                            record(Section::Entries, {{"SSNr", "A"}}), record(Section::Classes, {{"KlNr", "3"}})};
    EXPECT_FALSE(import(writeLines("in.csv", lines)));
    EXPECT_EQ(ui.texts(), QStringList{numberedErrorText(854) + "\rZeile 3: Der Datensatz konnte nicht gespeichert werden."});
    EXPECT_EQ(stepNumber(), 0);
    dm.Regatta.first();
    EXPECT_EQ(dm.Regatta.text("RegName"), QStringLiteral("Richtig"));
    EXPECT_EQ(count(dm.Klassen), 1);
    EXPECT_EQ(count(dm.Segler), 1);
    // No view is left in insert mode after the stop, and the group counts as changed.
    for (TableView *v : dm.regattaViews())
        EXPECT_NE(v->state(), ViewState::Insert) << v->name().toStdString();
    EXPECT_FALSE(group.IsSaved());
    EXPECT_EQ(ui.busyBegun, ui.busyEnded);
}

TEST_F(RegattaCsvTest, TextsLongerThanTheirFieldAreCutWithOneWarning)
{
    const QStringList lines{record(Section::Regatta, {}),
                            record(Section::Entries, {{"SSNr", "A"}, {"YachtName", "Sturmvogel der Ostsee"}}),
                            record(Section::Entries, {{"SSNr", "B"}, {"StmName", QString(30, u'x')}})};
    ASSERT_TRUE(import(writeLines("in.csv", lines)));
    // One Warning counts every cut and describes only the first. YachtName holds 16 characters, so
    // the 21-character name becomes "Sturmvogel der O".
    EXPECT_EQ(ui.texts(), (QStringList{"Beim Import wurden Texte gekürzt, die länger als ihr Feld sind (Anzahl: 2).\r"
                                       "Erster Fall: Zeile 2, Feld „YachtName“: Der Text hat 21 Zeichen, das Feld fasst 16.",
                                       Imported}));
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
    ASSERT_TRUE(dm.Segler.findKey({QStringLiteral("A")}));
    EXPECT_EQ(dm.Segler.text("YachtName"), QStringLiteral("Sturmvogel der O"));
}

// Reading a file of the group as its own exchange file would read the group while it is written.
TEST_F(RegattaCsvTest, AFileOfTheOpenGroupIsNotImported)
{
    // The group is saved under a name so its files exist on disk and the group is no longer
    // untitled.
    ASSERT_TRUE(importFixture(dm, group, "Kleinregatta_V4.7.csv"));
    ui.fileNext(path("Kiel.r47"));
    group.SaveFileGroupAs();
    ASSERT_FALSE(group.untitled());
    ui.messages.clear();
    // A symbolic link with a .csv name, pointing to a group file, must also be recognised.
    ASSERT_TRUE(QFile::link(path("Kiel.E47"), path("verweis.csv")));
    // Checks the main file, a table file, the link, and the group's working file for 'S'. Each
    // must be refused with the same-group text and left unchanged byte for byte.
    for (const QString &file : {path("Kiel.r47"), path("Kiel.K47"), path("verweis.csv"), group.workingPath(QLatin1Char('S'))}) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray before = readBytes(file);
        ui.messages.clear();
        EXPECT_FALSE(import(file));
        // A working file ending in ".db" is named by the group's base name plus ".r47"; the others
        // name the saved main file.
        EXPECT_EQ(ui.texts(), QStringList{RegattaCsvImport::sameGroupText(file, file.endsWith(".db") ? group.base() + ".r47" : path("Kiel.r47"))});
        EXPECT_EQ(readBytes(file), before);
    }
    EXPECT_TRUE(group.IsSaved());
    // A file outside the group is not counted as one of its files.
    EXPECT_FALSE(RegattaCsvImport::isFileOfGroup(fixturePath("Kleinregatta_V4.7.csv"), path("Kiel.r47")));
}

// A few mangled copies of a good file (the long run is scripts/fuzz-csv-import.py): each is
// imported whole or refused with one message that names its line, and a refused one leaves the
// regatta untouched.
TEST_F(RegattaCsvTest, AMangledFileIsImportedWholeOrRefusedWithoutATrace)
{
    const QByteArray good = readBytes(fixturePath("Kleinregatta_V4.7.csv"));
    // A fixed seed gives the same 24 mangled files on every run. The six kinds of damage take four
    // rounds each: cut the file, drop a line, join a line to the next after removing its last
    // byte, change one byte, repeat a line, or overwrite a byte with ';'.
    QRandomGenerator random(4711);
    for (int round = 0; round < 24; ++round) {
        QByteArray bytes = good;
        QList<QByteArray> lines = bytes.split('\n');
        const int at = random.bounded(static_cast<int>(bytes.size()));
        // Bounded one below the line count so that line + 1 exists for the join.
        const int line = random.bounded(static_cast<int>(lines.size() - 1));
        switch (round % 6) {
        case 0: bytes.truncate(at); break;
        case 1: lines.removeAt(line); bytes = lines.join('\n'); break;
        case 2: lines[line].chop(1); lines[line] += lines.takeAt(line + 1); bytes = lines.join('\n'); break;
        case 3: bytes[at] = static_cast<char>(random.bounded(256)); break;
        case 4: lines.insert(line, lines[line]); bytes = lines.join('\n'); break;
        case 5: bytes.replace(at, 1, ";"); break;
        }
        SCOPED_TRACE(round);
        TearDown();
        ui.messages.clear();
        SetUp();
        // Whether it imports or not, at least one message must come, the step number stays 0 and
        // the busy phases are closed.
        const bool imported = import(writeFile("in.csv", bytes));
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(stepNumber(), 0);
        EXPECT_EQ(ui.busyBegun, ui.busyEnded);
        if (imported) {
            EXPECT_EQ(ui.messages.back().text, Imported);
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u) << ui.texts().join("\n").toStdString();
        EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
        EXPECT_TRUE(ui.messages[0].text.contains(QLatin1String("Zeile ")) || ui.messages[0].text.contains(QLatin1String("Die Datei ")))
            << ui.messages[0].text.toStdString();
        // A refusal by the table while writing may keep what came before, as the earlier test
        // shows. Every other refusal must leave the group saved and the tables empty.
        if (!ui.messages[0].text.contains(QLatin1String("konnte nicht gespeichert werden"))) {
            EXPECT_TRUE(group.IsSaved());
            for (TableView *v : {&dm.Klassen, &dm.Segler, &dm.Ergeb, &dm.Wf})
                EXPECT_EQ(count(*v), 0) << v->name().toStdString();
        }
    }
}

TEST_F(RegattaCsvTest, Utf8AndBothDecimalSeparatorsAreRead)
{
    // "SEP" is a marker in the entry line; each file replaces it with 37,5 or 37.5.
    const QString line = record(Section::Regatta, {}) + "\r\n"
        + record(Section::Entries, {{"SSNr", "A"}, {"StmName", "Weiß"}, {"StmVName", "Jürgen"}, {"StGeld", "SEP"}});
    // The same content as UTF-8 with a byte order mark, as plain UTF-8 with a point, and as
    // Windows-1252; all must read the names and 37.5 alike.
    const struct {
        const char *what;
        QByteArray bytes;
    } files[] = {
        {"UTF-8 with BOM, comma", "\xEF\xBB\xBF" + QString(line).replace("SEP", "37,5").toUtf8()},
        {"UTF-8, point", QString(line).replace("SEP", "37.5").toUtf8() + "\r\n"},
        {"Windows-1252, comma", TextFile::toCp1252(QString(line).replace("SEP", "37,5"))},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(import(writeFile("in.csv", f.bytes))) << ui.texts().join("\n").toStdString();
        TableView &s = dm.Segler;
        ASSERT_EQ(count(s), 1);
        s.first();
        EXPECT_EQ(s.text("StmVName") + QLatin1Char(' ') + s.text("StmName"), QStringLiteral("Jürgen Weiß"));
        EXPECT_EQ(s.real("StGeld"), 37.5);
    }
}

TEST_F(RegattaCsvTest, AMissingFileIsNamedAndNothingIsImported)
{
    // The file dialog returns a path that does not exist.
    const QString missing = path("fehlt.csv");
    ui.fileNext(missing);
    QString folder = QStringLiteral("/vorher");
    EXPECT_FALSE(RegattaCsvImport(dm, group, ui).run(folder));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Die CSV-Datei mit den Regattadaten\r") + missing
                                      + QStringLiteral("\rwurde nicht gefunden!")});
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
    // The folder passed by reference is left as it was when nothing is imported; after a
    // successful import it becomes the file's folder, as the next test shows.
    EXPECT_EQ(folder, QStringLiteral("/vorher"));
    EXPECT_TRUE(group.IsSaved());
    EXPECT_EQ(count(dm.Regatta), 0);
}

TEST_F(RegattaCsvTest, TheImportDialogRemembersTheFolderOfTheFile)
{
    QString folder = tmp.path();
    // No file is returned, as when the dialog is cancelled: run returns false and shows no
    // message.
    ui.fileNext(std::nullopt);
    EXPECT_FALSE(RegattaCsvImport(dm, group, ui).run(folder));
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].kind, ScriptedUserInterface::DialogKind::Open);
    EXPECT_EQ(ui.fileDialogs[0].options.title, QStringLiteral("CSV-Datei mit Regatta-Daten öffnen..."));
    EXPECT_EQ(ui.fileDialogs[0].options.filter, QStringLiteral("CSV-Datei (*.csv)|*.csv"));
    // The dialog opens in the folder passed in.
    EXPECT_EQ(ui.fileDialogs[0].options.initialDir, tmp.path());
    EXPECT_TRUE(ui.messages.empty());

    ui.fileNext(fixturePath("Kleinregatta_V4.7.csv"));
    EXPECT_TRUE(RegattaCsvImport(dm, group, ui).run(folder));
    EXPECT_EQ(folder, QStringLiteral(KELVANE_FIXTURES));
}

TEST_F(RegattaCsvTest, TheExportNamesItsFileWithTheVersionAndAsksBeforeOverwriting)
{
    ASSERT_TRUE(importFixture(dm, group, "Kleinregatta_V4.7.csv"));
    QDir(tmp.path()).mkdir("aus");
    QString folder = tmp.filePath("aus");
    const QString chosen = tmp.filePath("aus/Herbst.csv");
    const QString written = tmp.filePath("aus/Herbst_V4.7.csv");
    RegattaCsvExport out(dm, group, ui);
    out.setLocale(QLocale::c());

    ui.fileNext(chosen);
    // The chosen name is not written; the file gets the versioned name beside it. The dialog is a
    // Save dialog with a .csv default and proposes "Unbenannt.csv" for an untitled group.
    ASSERT_TRUE(out.run(folder));
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    const FileDialogOptions &o = ui.fileDialogs[0].options;
    EXPECT_EQ(ui.fileDialogs[0].kind, ScriptedUserInterface::DialogKind::Save);
    EXPECT_EQ(o.title, QStringLiteral("CSV-Datei Speichern unter..."));
    EXPECT_EQ(o.filter, QStringLiteral("CSV-Datei (*.csv)|*.csv"));
    EXPECT_EQ(o.defaultExt, QStringLiteral("csv"));
    EXPECT_EQ(o.fileName, QStringLiteral("Unbenannt.csv"));
    EXPECT_EQ(o.initialDir, tmp.filePath("aus"));
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_EQ(readBytes(written), entriesInKeyOrder(readBytes(fixturePath("Kleinregatta_V4.7.csv"))));
    // The window says that the file was written, and which.
    ASSERT_EQ(ui.texts(), QStringList{"Die Regattadaten wurden in die CSV-Datei\r" + QDir::toNativeSeparators(written) + "\rexportiert."});
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Information);

    writeFile("aus/Herbst_V4.7.csv", "alt");
    // The question is a YesNo Warning. No leaves the old bytes and run returns false; Yes writes
    // the file and adds the export message, making two texts.
    for (Answer a : {Answer::No, Answer::Yes}) {
        ui.messages.clear();
        ui.fileNext(chosen);
        ui.answerNext(a);
        EXPECT_EQ(out.run(folder), a == Answer::Yes);
        ASSERT_EQ(ui.texts().value(0), Overwrite);
        EXPECT_EQ(ui.texts().size(), a == Answer::Yes ? 2 : 1);
        EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
        EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
        EXPECT_EQ(readBytes(written) == "alt", a == Answer::No);
    }

    // A named group proposes its own name; the folder follows the file written last.
    ui.fileNext(path("Kiel.r47"));
    // Once the group is named, the proposed file name is the group's name with .csv, and the
    // folder becomes that of the file written last.
    group.SaveFileGroupAs();
    ui.fileNext(path("Kiel.csv"));
    ASSERT_TRUE(out.run(folder));
    EXPECT_EQ(ui.fileDialogs.back().options.fileName, QStringLiteral("Kiel.csv"));
    EXPECT_EQ(folder, tmp.path());
    EXPECT_TRUE(QFile::exists(path("Kiel_V4.7.csv")));
}

TEST_F(RegattaCsvTest, AnExportIsWrittenWholeBesideItsTargetOrNotAtAll)
{
    ASSERT_TRUE(importFixture(dm, group, "Kleinregatta_V4.7.csv"));
    RegattaCsvExport out(dm, group, ui);
    out.setLocale(QLocale::c());
    // Fixed start of the error message; the file name follows it.
    const QString cannot = QStringLiteral("Fehler beim Speichern der CSV-Datei!\rMöglicherweise enthält der Dateiname unerlaubte Zeichen\r");
    // A path into a folder that does not exist gives one message naming the file, and the step
    // number stays 0.
    EXPECT_FALSE(out.writeFile(path("kein/Ordner_V4.7.csv")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(cannot)) << ui.messages[0].text.toStdString();
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Ordner_V4.7.csv")));
    EXPECT_EQ(stepNumber(), 0);

    // The earlier export is replaced, never written over in place: a second name for its bytes
    // (a hard link, or a reader that has it open) keeps them whole.
    writeFile("alt_V4.7.csv", "die alte Ausfuhr");
    // A hard link shares the old file's bytes. After the export the link must still hold them,
    // which shows the target was replaced and not written over in place.
    ASSERT_EQ(::link(QFile::encodeName(path("alt_V4.7.csv")).constData(), QFile::encodeName(path("link.csv")).constData()), 0);
    ui.messages.clear();
    EXPECT_TRUE(out.writeFile(path("alt_V4.7.csv")));
    EXPECT_EQ(readBytes(path("alt_V4.7.csv")), entriesInKeyOrder(readBytes(fixturePath("Kleinregatta_V4.7.csv"))));
    EXPECT_EQ(readBytes(path("link.csv")), "die alte Ausfuhr");
    EXPECT_TRUE(ui.messages.empty());
    // Only the target matches "alt_V4.7.csv*", so nothing written on the way is left beside it.
    EXPECT_EQ(QDir(tmp.path()).entryList({"alt_V4.7.csv*"}, QDir::Files | QDir::Hidden), QStringList{"alt_V4.7.csv"});
}

TEST_F(RegattaCsvTest, EntriesGoOutInTheOrderOfTheirKeyWhateverTheEntriesPageShows)
{
    ASSERT_TRUE(importFixture(dm, group, "Kleinregatta_V4.7.csv"));
    const QByteArray expected = exported();
    // The entries page sorted by yacht name and filtered to one class.
    dm.Segler.setIndexAndFilter(QString(), QStringLiteral("PKl = '3'"), true);
    // Sorting the entries page by yacht name and filtering it to class 3 must not change the
    // exported bytes.
    dm.Segler.setIndexFieldNames(QStringLiteral("YachtName"));
    EXPECT_EQ(exported(), expected);
    QStringList keys;
    // The value after the tag of each entry line is its key; the keys must come out sorted and be
    // more than three.
    for (const QString &line : RegattaCsvExport(dm, group, ui).sectionLines(Section::Entries))
        keys << line.section(QLatin1Char(';'), 1, 1);
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(keys, sorted);
    EXPECT_GT(keys.size(), 3);
}

// Whatever a grid or a registration file put into the tables comes back from the regatta's
// own exchange file: ';', quotes and characters beyond Windows-1252 exactly, control
// characters (which no list may show) as blanks.
TEST_F(RegattaCsvTest, WhatTheTablesHoldComesBackFromItsOwnFile)
{
    ASSERT_TRUE(importFixture(dm, group, "Kleinregatta_V4.7.csv"));
    const QString key = QStringLiteral("00       301GER&&&0300");
    struct Value {
        TableView *view;
        const char *field;
        QString stored;
        QString readBack;
    };
    // Each value names its view, field, stored text and expected read-back. Only the texts with CR
    // LF, a tab or 0x01 change, their control characters becoming blanks; the class note keeps its
    // CR LF lines.
    const QVector<Value> values{
        {&dm.Regatta, "RegName", "Pokal; Kiel", "Pokal; Kiel"},
        {&dm.Regatta, "WfLeiter", "\"Käpt'n\" Ahab", "\"Käpt'n\" Ahab"},
        {&dm.Segler, "YachtName", "Flink; \"schnell\"", "Flink; \"schnell\""},
        {&dm.Segler, "StmVName", "Łukasz", "Łukasz"},
        {&dm.Segler, "Boot", "\"", "\""},
        {&dm.Segler, "StmStrasse", "Hof\r\nWeg", "Hof Weg"},
        {&dm.Segler, "Sonstiges", "a\tb\x01" "c", "a b c"},
        {&dm.Crew, "Crew4Name", "Lüth; jun.", "Lüth; jun."},
        {&dm.Klassen, "KlHinweis", "Start 10:00; Bahn 2\r\n#2 Ersatz\r\nEnde;", "Start 10:00; Bahn 2\r\n#2 Ersatz\r\nEnde;"},
    };
    // Entries and crews are found by the entry key, classes by number 3, and the regatta by its
    // first record.
    const auto position = [&](TableView &v) {
        if (&v == &dm.Segler || &v == &dm.Crew)
            return v.findKey({key});
        if (&v == &dm.Klassen)
            return v.findKey({3});
        v.first();
        return !v.eof();
    };
    for (const Value &v : values) {
        ASSERT_TRUE(position(*v.view)) << v.field;
        ASSERT_TRUE(v.view->edit());
        v.view->setText(QString::fromLatin1(v.field), v.stored);
        ASSERT_TRUE(v.view->post()) << v.field;
    }
    const QByteArray first = exported();
    // "Łukasz" has no Windows-1252 byte, so the file is written as UTF-8 with a byte order mark.
    EXPECT_TRUE(first.startsWith("\xEF\xBB\xBF")) << "Łukasz has no Windows-1252 byte";

    // A new empty group, so the import starts from nothing and the values can only come from the
    // file.
    TearDown();
    ui.messages.clear();
    SetUp();
    ASSERT_TRUE(import(writeFile("wieder.csv", first))) << ui.texts().join("\n").toStdString();
    for (const Value &v : values) {
        ASSERT_TRUE(position(*v.view)) << v.field;
        EXPECT_EQ(v.view->text(QString::fromLatin1(v.field)), v.readBack) << v.field;
    }
    // And the file of the imported regatta is the same file.
    EXPECT_EQ(exported(), first);
}

} // namespace
