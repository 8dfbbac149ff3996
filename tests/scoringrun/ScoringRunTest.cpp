/*
 * Drives ScoringRun and ScoringPage against the small fixture regatta imported into a temporary
 * group, then reads the entry, result, class and race-protocol tables back to check what a run
 * wrote. The fixture's helpers store fields with the record rules off, reload the class cache
 * after class edits, and refresh a table and clear its filter before each lookup. The tests cover
 * handicap formulas, discards, stored-point parsing, write-back and its failures, final-series
 * settings, class notes and pre-checks. The pre-checks run as one parameterised suite: each case
 * puts one gap in the data and expects its message and an aborted run. A few plain tests exercise
 * StoredScores and FinalSeriesSettings alone.
 */
#include "data/FileGroup.h"
#include "data/FinalSeriesSettings.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "data/TableEngine.h"
#include "scoring/ResultGrid.h"
#include "scoring/ScoreText.h"
#include "scoringrun/ScoringPage.h"
#include "scoringrun/ScoringRun.h"
#include "support/ExchangeFixtures.h"
#include "support/ImportedRegatta.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <functional>
#include <optional>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kelvane;

namespace {

/// Numbers are written with the system's decimal separator; the cases below are written with
/// a point.
QString withPoint(QString text)
{
    // Only that separator is replaced, so a text that already holds a point comes back unchanged.
    return text.replace(scoringDecimalSeparator(), u'.');
}

// The summary shown after a pre-check's first message when the person answers Ok; a Cancel there
// ends the run before it.
const QString Incomplete = QStringLiteral(
    "Die gesegelten Ergebnisse für die zu wertenden Wettfahrten oder die Yardstickzahlen oder\r"
    "andere erforderliche Daten wurden unvollständig eingegeben!\r\rBitte überprüfen Sie die Ergebnis-Eingabe.\r"
    "Die Auswertung wurde abgebrochen!");

/// The small regatta of the fixtures: class 1 (places, low point, ranking list 1.25) with two
/// races of codes, class 2 (yardstick, stopped times) and class 3 (places) sharing boat G 7.
class ScoringRunTest : public ImportedRegatta {
public:
    // Each test starts from a fresh import of this fixture into a new group.
    ScoringRunTest() : ImportedRegatta("Kleinregatta_V4.7.csv") {}
    // The pre-check table's cases reach into the regatta from outside the fixture.
    using ImportedRegatta::dm;
    using ImportedRegatta::group;
    using ImportedRegatta::rules;
    using ImportedRegatta::tmp;
    using ImportedRegatta::ui;
    // Built in SetUp after the import so it works on the opened group, and reset in TearDown
    // before the group goes.
    std::unique_ptr<ScoringRun> run;

    void SetUp() override
    {
        ImportedRegatta::SetUp();
        run = std::make_unique<ScoringRun>(dm, ui, &group);
    }
    void TearDown() override
    {
        // The run was built on dm, ui and group, so it is destroyed before the base tear-down
        // closes them.
        run.reset();
        ImportedRegatta::TearDown();
    }

    // Unticks all 15 race boxes first, so only the listed races end up checked; an empty list
    // leaves none ticked.
    void tick(std::initializer_list<int> races)
    {
        for (int w = 1; w <= 15; ++w)
            run->setRaceChecked(w, false);
        for (int w : races)
            run->setRaceChecked(w, true);
    }
    /// A championship with a final: the classes take part, the regatta gets the settings.
    void setUpFinalSeries(const FinalSeriesSettings &final, std::initializer_list<int> classes)
    {
        {
            // Rules off so the MO-F flags and the final settings go in exactly as written; the
            // cache reload afterwards lets classCache show the new roles.
            TDataModule2::RulesOff off(dm);
            for (int n : classes) {
                ASSERT_TRUE(dm.Klassen.findKey({n}));
                dm.Klassen.edit();
                dm.Klassen.setLogical("MO-F", true);
                dm.Klassen.post();
            }
            dm.Regatta.first();
            ASSERT_TRUE(final.write(dm.Regatta));
        }
        rules->reloadClassCache();
    }
    /// Writes fields of one record as it stands in the tables, without the record rules.
    void store(TableView &view, const QVariantList &key, std::initializer_list<std::pair<const char *, QVariant>> fields)
    {
        // Finds the record by key after clearing index and filter and inserts one if none exists,
        // so the same helper both changes and creates rows; a refused post fails the test at once.
        TDataModule2::RulesOff off(dm);
        view.setIndexAndFilter(QString(), QString(), false);
        if (view.findKey(key)) {
            view.edit();
        } else {
            view.insert();
        }
        for (const auto &[field, value] : fields)
            view.setValue(QString::fromLatin1(field), value);
        ASSERT_TRUE(view.post());
    }
    /// Class 2 (G 7 and G 41, stopped times) as another kind of handicap class.
    void makeClass2(const char *kind)
    {
        // Writes the kind into Wert_Art and reloads the class cache so the next selectClass sees
        // the new kind.
        store(dm.Klassen, {2}, {{"Wert_Art", QString::fromLatin1(kind)}});
        rules->reloadClassCache();
    }
    void protocolOfClass2Race1(const char *key, std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        // The first store creates or keys the protocol row with class 2, race 1 and its type: a
        // key ending in G1 is the valid race, any other is abandoned. The second store adds the
        // test's values.
        store(dm.Wf, {QString::fromLatin1(key)},
              {{"KlWf", QString::fromLatin1(key)}, {"KlNr", "2"}, {"WfNr", "1"},
               {"WfArt", QString::fromLatin1(key).endsWith(u"G1") ? "Gültige Wf" : "Abgebrochen"}});
        store(dm.Wf, {QString::fromLatin1(key)}, values);
    }
    // Each reader refreshes first so it sees what the run wrote, and gives <missing> for an absent
    // key, which keeps a missing record apart from an empty field.
    QString entryField(const QString &key, const QString &field)
    {
        dm.Segler.refresh();
        dm.Segler.setIndexAndFilter(QString(), QString(), false);
        return dm.Segler.findKey({key}) ? withPoint(dm.Segler.text(field)) : QStringLiteral("<missing>");
    }
    QString resultField(const QString &key, int race, const QString &field)
    {
        dm.Ergeb.refresh();
        return dm.Ergeb.findKey({key, race}) ? withPoint(dm.Ergeb.text(field)) : QStringLiteral("<missing>");
    }
    QString classField(int n, const QString &field)
    {
        dm.Klassen.refresh();
        return dm.Klassen.findKey({n}) ? dm.Klassen.text(field) : QStringLiteral("<missing>");
    }
    QStringList protocol(const QString &key)
    {
        dm.Wf.refresh();
        dm.Wf.setIndexAndFilter(QString(), QString(), false);
        if (!dm.Wf.findKey({key}))
            return {QStringLiteral("<missing>")};
        QStringList v;
        // The six protocol fields the tests compare, trimmed and with a decimal point, always in
        // this order.
        for (const char *f : {"WfArt", "SegGemeldet", "SegGestartet", "SegGezeitet", "PkDnf", "PkDna"})
            v << withPoint(dm.Wf.text(QString::fromLatin1(f)).trimmed());
        return v;
    }
};

// The fixture's boats as the tables key them: the first three sail in class 1, G 7 and G 41 in
// class 2.
const QString K1207 = QStringLiteral("00      1207GER&&&0100");
const QString K988 = QStringLiteral("00       988GER&&&0100");
const QString K1311 = QStringLiteral("00      1311DEN&&&0100");
const QString G7 = QStringLiteral("00       G 7GER&&&0200");
const QString G41 = QStringLiteral("00      G 41GER&&&0200");

TEST_F(ScoringRunTest, AYardstickClassWithCurrentReadsCourseLengthAndCurrentOfItsValidProtocol)
{
    // An abandoned start of race 1 without values, then the valid race: 12.5 km against
    // 2.4 km/h, current factor 0.8. The course length in nautical miles belongs to other classes.
    makeClass2("S");
    // The abandoned start comes first with empty values; the run must pass over it and read 12.5
    // km and 2.4 km/h from the valid row.
    protocolOfClass2Race1("0201A1", {{"BahnL", ""}, {"StromG", ""}});
    protocolOfClass2Race1("0201G1", {{"BahnL", "12,5"}, {"StromG", "2,4"}, {"BahnLaenge", "7"}});
    // The current factor is set on the run itself, not in the tables, before the class is chosen.
    run->setCurrentFactor(0.8);
    ASSERT_TRUE(run->selectClass(QStringLiteral("2")));
    tick({1});
    ASSERT_TRUE(run->start());
    // No message means no pre-check fired and no time came out negative.
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('|').toStdString();
    // 3520 s on yardstick 108 and 3723 s on 111 through the Schabrod steps in single precision.
    EXPECT_EQ(resultField(G7, 1, "BerechZeit"), "01:03:55");
    EXPECT_EQ(resultField(G41, 1, "BerechZeit"), "01:06:27");
    // G 7's corrected time is shorter, so it places first.
    EXPECT_EQ(resultField(G7, 1, "WfPkt"), "1.0 ");
    EXPECT_EQ(resultField(G41, 1, "WfPkt"), "2.0 ");
}

TEST_F(ScoringRunTest, ACourseLengthGivenInOneUnitOnlyServesBothFormulas)
{
    // Protocols imported from a file may hold the length in nautical miles alone: 6.75 nm is
    // 12.50 km as the protocol tab stores it, so the race scores as with 12.5 km typed.
    makeClass2("S");
    // Only BahnLaenge is given; 6.75 nm comes to 12.50 km, the same course length the test above
    // types in.
    protocolOfClass2Race1("0201G1", {{"StromG", "2,4"}, {"BahnLaenge", "6,75"}});
    run->setCurrentFactor(0.8);
    ASSERT_TRUE(run->selectClass(QStringLiteral("2")));
    tick({1});
    ASSERT_TRUE(run->start());
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('|').toStdString();
    // Identical corrected times to the test above show the converted length matches the typed 12.5
    // km.
    EXPECT_EQ(resultField(G7, 1, "BerechZeit"), "01:03:55");
    EXPECT_EQ(resultField(G41, 1, "BerechZeit"), "01:06:27");
}

TEST_F(ScoringRunTest, ATimeOnDistanceClassReadsTheCourseLengthInNauticalMiles)
{
    // 5.5 nm; the course length in km (9) is the current formula's and must not be read.
    makeClass2("G");
    // PLT and PLD per boat: corrected time is sailed time × PLT − course length × PLD.
    store(dm.Segler, {G7}, {{"PLT", 1.05}, {"PLD", 150.0}});
    store(dm.Segler, {G41}, {{"PLT", 0.98}, {"PLD", 160.0}});
    // BahnL and StromG are present so a run that read them would give other times.
    protocolOfClass2Race1("0201G1", {{"BahnLaenge", "5,5"}, {"BahnL", "9"}, {"StromG", "2"}});
    ASSERT_TRUE(run->selectClass(QStringLiteral("2")));
    tick({1});
    ASSERT_TRUE(run->start());
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('|').toStdString();
    // G 7: 3520 × 1.05 − 5.5 × 150 = 2871 s; G 41: 3723 × 0.98 − 5.5 × 160 = 2768.54 → 2769 s.
    EXPECT_EQ(resultField(G7, 1, "BerechZeit"), "00:47:51");
    EXPECT_EQ(resultField(G41, 1, "BerechZeit"), "00:46:09");
    // G 41's 2769 s beats G 7's 2871 s, so the handicap reverses the finishing order.
    EXPECT_EQ(resultField(G41, 1, "WfPkt"), "1.0 ");
    EXPECT_EQ(resultField(G7, 1, "WfPkt"), "2.0 ");
}

/// One pre-check of the run: what the tables lack, the message it gives, the class and races.
struct PreCheckCase {
    // name serves as the gtest case name through the lambda at the end of the suite; arrange gets
    // the fixture to change the tables before the class is chosen.
    const char *name;
    std::function<void(ScoringRunTest &)> arrange;
    const char *classNumber;
    std::vector<int> races;
    QString message;
};

// Lets gtest print a failing case by its name instead of by its bytes.
void PrintTo(const PreCheckCase &c, std::ostream *os) { *os << c.name; }

// Takes the whole fixture so each case's arrange can call store, makeClass2 and
// protocolOfClass2Race1.
class PreCheck : public ScoringRunTest, public ::testing::WithParamInterface<PreCheckCase> {};


TEST_F(ScoringRunTest, AWholeClassIsWrittenBackFieldByField)
{
    // Race 1 as a short race: the run makes it the valid race of its key.
    {
        // Rekeys race 1's protocol as a short race; after the run only 0101G1 exists, as the
        // checks at the end show.
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Wf.findKey({QStringLiteral("0101G1")}));
        dm.Wf.edit();
        dm.Wf.setText("KlWf", "0101K1");
        dm.Wf.setText("WfArt", "Kurz-Wf");
        dm.Wf.post();
    }
    // A leading space is accepted; classFieldText gives the number right-aligned in three
    // characters.
    ASSERT_TRUE(run->selectClass(QStringLiteral(" 1")));
    EXPECT_EQ(run->classFieldText(), QStringLiteral("  1"));
    // Class 1 has results in races 1 and 2 only, so boxes above 2 stay disabled; with two races
    // discards are enabled, and a plain class shows no fixed-race boxes.
    EXPECT_EQ(run->highestClassRace(), 2);
    EXPECT_TRUE(run->raceBoxEnabled(2));
    EXPECT_FALSE(run->raceBoxEnabled(3));
    EXPECT_TRUE(run->discardsEnabled());
    EXPECT_FALSE(run->fixBoxesVisible());
    tick({1, 2});
    run->setDiscards(0);
    ASSERT_TRUE(run->start());
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('|').toStdString();
    // A run that writes leaves the group unsaved.
    EXPECT_FALSE(group.IsSaved());

    // Totals with no discard: 988 2 + 2 = 4, 1207 1 + 4 = 5, 1311 4 + 2.5 = 6.5; RLPk falls from
    // 125 by a third of 125 per rank.
    struct Entry { QString key, rank, total, rl; } entries[] = {
        {K988, "1", "4.0", "125.00"}, {K1207, "2", "5.0", "83.33"}, {K1311, "3", "6.5", "41.67"}};
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.key.toStdString());
        EXPECT_EQ(entryField(e.key, "GesamtRg"), e.rank);
        EXPECT_EQ(entryField(e.key, "GesamtPk"), e.total);
        EXPECT_EQ(entryField(e.key, "RLPk"), e.rl);
    }
    // Each code adds its letter to the points: z for ZFP, d for DPI, w for RDG, a space for a
    // plain place; a class scored by places leaves BerechZeit empty.
    struct Result { QString key; int race; QString rank, points; } results[] = {
        {K1207, 1, "1", "1.0 "}, {K988, 1, "2", "2.0 "},  {K1311, 1, "RET", "4.0 "},
        {K988, 2, "ZFP", "2.0z"}, {K1207, 2, "DPI", "4.0d"}, {K1311, 2, "RDG", "2.5w"}};
    for (const Result &r : results) {
        SCOPED_TRACE(r.key.toStdString() + " race " + std::to_string(r.race));
        EXPECT_EQ(resultField(r.key, r.race, "BerechRang"), r.rank);
        EXPECT_EQ(resultField(r.key, r.race, "WfPkt"), r.points);
        EXPECT_EQ(resultField(r.key, r.race, "BerechZeit"), QString());
    }
    // Gewert_Wf holds one column per race up to 15, here 1 for each race scored; Anz_Strei keeps
    // the discards used.
    EXPECT_EQ(classField(1, "Gewert_Ok"), "J");
    EXPECT_EQ(classField(1, "Gewert_Wf"), "110000000000000");
    EXPECT_EQ(classField(1, "Anz_Strei"), "0");
    dm.Klassen.findKey({1});
    EXPECT_FALSE(dm.Klassen.logical("PrimWert"));
    // The short race's row was rekeyed to the valid race, so its own key is gone.
    EXPECT_EQ(protocol("0101K1"), QStringList{"<missing>"});
    // Race 1: three entered, three started, two finished and a DNF score of 4.0; race 2 had no
    // DNF, so PkDnf stays empty.
    EXPECT_EQ(protocol("0101G1"), QStringList({"Gültige Wf", "3", "3", "2", "4.0", ""}));
    EXPECT_EQ(protocol("0102G1"), QStringList({"Gültige Wf", "3", "3", "3", "", ""}));

    ResultGrid grid;
    // The grid reads the workspace and parameters the last run left; row 0 is the banner, row 1
    // the titles, row 2 the first-ranked boat.
    grid.fill(run->workspace(), run->parameters(), ResultGridOptions{true, false, false, 0, {}});
    ASSERT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.row(0).join('|'), "||||<=== Wf|1  ====>|<=== Wf|2  ====>|<=== Ge|samt ==>");
    EXPECT_EQ(grid.row(1).join('|'), "Rang|Land|Segel-Nr|Stmann/frau|  Rang|    Pkt|  Rang|    Pkt|    Pkt| RL-Pkt");
    EXPECT_EQ(withPoint(grid.row(2).join('|')), "    1|GER|    988|Brügge  O.|      2|     2.0 |  ZFP|     2.0z|     4.0| 125.00");
}

TEST_F(ScoringRunTest, DiscardsCountOnlyWhereTheClassHasRacesToDiscard)
{
    // Class 2 has results of race 1 only: whatever its record says, the tab shows and the run
    // uses and stores no discard. Class 1 has two races: the person's choice stands, and as
    // many discards as races are asked about.
    const QString tooMany = QStringLiteral(
        "WARNUNG !\rDie Anzahl Streicher ist gleich oder größer als die Anzahl der zu wertenden Wettfahrten !\r\r"
        "Die Auswertung abbrechen?");
    const QString g7 = QStringLiteral("00       G 7GER&&&0200"), g41 = QStringLiteral("00      G 41GER&&&0200");
    // stored is Anz_Strei before the run, chosen what the person sets, enabled whether the
    // discards box is live, storedAfter what the record holds after the run.
    struct Case {
        int cls, stored, chosen;
        std::vector<int> races;
        std::optional<Answer> answer; // to the discards warning, when it is asked
        bool enabled, scored;
        QString storedAfter;
        std::vector<std::pair<QString, QString>> totals;
    } cases[] = {
        {2, 0, 0, {1}, {}, false, true, "0", {{g7, "1.0"}, {g41, "2.0"}}},
        {2, 2, 2, {1}, {}, false, true, "0", {{g7, "1.0"}, {g41, "2.0"}}},
        {1, 0, 1, {1, 2}, {}, true, true, "1", {{K988, "2.0"}, {K1311, "2.5"}}},
        {1, 1, 2, {1, 2}, Answer::Yes, true, false, "1", {{K988, "2.0"}, {K1311, "2.5"}}},
        {1, 1, 2, {1, 2}, Answer::No, true, true, "2", {{K988, "0.0"}, {K1311, "0.0"}}},
        {1, 2, 1, {1}, Answer::No, true, true, "1", {{K988, "0.0"}, {K1311, "0.0"}}},
    };
    // One page for every case; classFieldLeft loads the class as leaving the class field would.
    ScoringPage page(dm, ui, group);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.cls << ", stored " << c.stored << ", chosen " << c.chosen);
        {
            TDataModule2::RulesOff off(dm);
            ASSERT_TRUE(dm.Klassen.findKey({c.cls}));
            dm.Klassen.edit();
            // Rules off so the stored count goes in as written, even where the class has fewer
            // races.
            dm.Klassen.setInteger("Anz_Strei", c.stored);
            dm.Klassen.post();
        }
        rules->reloadClassCache();
        ui.messages.clear();
        page.classFieldLeft(QString::number(c.cls));
        ScoringRun &r = page.run();
        ASSERT_TRUE(r.hasClass());
        EXPECT_EQ(r.discardsEnabled(), c.enabled);
        // With discards disabled the box shows 0 whatever is stored, as the class-2 case with 2
        // stored proves.
        EXPECT_EQ(r.discards(), c.enabled ? c.stored : 0) << "what the spin edit shows";
        for (int w = 1; w <= 15; ++w)
            r.setRaceChecked(w, std::find(c.races.begin(), c.races.end(), w) != c.races.end());
        r.setDiscards(c.chosen);
        if (c.answer)
            ui.answerNext(*c.answer);
        // The warning is asked when the chosen discards reach the count of ticked races: 2 of 2
        // races, or 1 of 1.
        page.start();
        // Yes aborts, so no result and Anz_Strei keeps 1; No goes on and stores the chosen count.
        EXPECT_EQ(r.hasResult(), c.scored);
        EXPECT_EQ(ui.texts(), c.answer ? QStringList{tooMany} : QStringList{});
        EXPECT_EQ(classField(c.cls, "Anz_Strei"), c.storedAfter);
        // One discard over two races keeps the better score: 988 2.0, 1311 2.5; with every race
        // discarded the totals are 0.0.
        if (c.scored)
            for (const auto &[key, total] : c.totals) {
                EXPECT_EQ(entryField(key, "GesamtPk"), total) << key.toStdString();
            }
    }
}

TEST_F(ScoringRunTest, StoredPointsReadTheSameWithEitherDecimalMarkAndATextThatIsNoneIsRefused)
{
    // Class 1 as a group class takes race 1 with its stored points, written by computers with
    // either separator; race 2 is scored.
    auto store = [&](const QString &key, int race, const char *field, const char *text) {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Ergeb.findKey({key, race}));
        dm.Ergeb.edit();
        dm.Ergeb.setText(QString::fromLatin1(field), QString::fromLatin1(text));
        ASSERT_TRUE(dm.Ergeb.post());
    };
    {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Klassen.findKey({1}));
        dm.Klassen.edit();
        // GR_Wert makes class 1 a group class; with race 1's fixed-race box ticked below, the run
        // takes its stored points as read.
        dm.Klassen.setLogical("GR_Wert", true);
        dm.Klassen.post();
    }
    rules->reloadClassCache();
    store(K1207, 1, "WfPkt", "1,5 ");
    store(K988, 1, "WfPkt", "1.5 ");
    // Brackets mark a discarded score; the value inside is still read, 4.0 here.
    store(K1311, 1, "WfPkt", " (4,0) ");
    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    tick({1, 2});
    run->setFixChecked(1, true);
    run->setDiscards(0);
    ASSERT_TRUE(run->start());
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('|').toStdString();
    // 1207: 1.5 + 4 = 5.5; 988: 1.5 + 2 = 3.5; 1311: 4 + 2.5 = 6.5; comma and point read alike.
    EXPECT_EQ(entryField(K1207, "GesamtPk"), "5.5");
    EXPECT_EQ(entryField(K988, "GesamtPk"), "3.5");
    EXPECT_EQ(entryField(K1311, "GesamtPk"), "6.5");

    // Each text is no number: two separators, a trailing word, or a code letter in WiedgutPkt.
    struct Bad { QString key; int race; const char *field, *text; } bad[] = {
        {K1311, 1, "WfPkt", "4,0,0"},
        {K1207, 2, "WfPkt", "4.0 Pkt"},
        {K1311, 2, "WiedgutPkt", "2.5w"},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.text);
        store(b.key, b.race, b.field, b.text);
        ui.messages.clear();
        // The bad text is found while the class is read, so selectClass already fails and no class
        // stays loaded.
        EXPECT_FALSE(run->selectClass(QStringLiteral("1")));
        EXPECT_FALSE(run->hasClass());
        // The message names the results file, the boat as country and number, the race, the field
        // and the text.
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Beim Lesen der Datei \"%1\"\rist ein Fehler aufgetreten!\r\r"
                                                         "Segel-Nr. %2   Wettfahrt %3\rIm Feld \"%4\" steht \"%5\": "
                                                         "das ist keine Zahl.\rDie Klasse kann so nicht gewertet werden.")
                                              .arg(dm.Ergeb.filePath(), b.key == K1311 ? "DEN 1311" : "GER 1207",
                                                   QString::number(b.race), b.field, b.text)});
        // Each bad text is cleared again so the next case finds only its own fault.
        store(b.key, b.race, b.field, "");
    }
}

TEST_F(ScoringRunTest, ScoringAClassMarksTheClassesSharingItsEntriesUnscored)
{
    {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Klassen.findKey({3}));
        dm.Klassen.edit();
        // Class 3 starts as scored; it shares G 7 with class 2.
        dm.Klassen.setText("Gewert_Ok", "J");
        dm.Klassen.post();
    }
    ASSERT_TRUE(run->selectClass(QStringLiteral("2")));
    EXPECT_FALSE(run->discardsEnabled());
    tick({1});
    ASSERT_TRUE(run->start());
    const QString g7 = QStringLiteral("00       G 7GER&&&0200");
    EXPECT_EQ(resultField(g7, 1, "GesegZeit"), "00:58:40");
    EXPECT_EQ(resultField(g7, 1, "BerechZeit"), "00:54:19"); // 3520 s × 100 / 108
    EXPECT_EQ(resultField(g7, 1, "WfPkt"), "1.0 ");
    EXPECT_EQ(entryField(g7, "GesamtRg"), "1");
    // Class 2 gives no ranking-list points.
    EXPECT_EQ(entryField(g7, "RLPk"), "");
    EXPECT_EQ(classField(2, "Gewert_Ok"), "J");
    // Scoring class 2 rewrites G 7's data, so class 3, which shares that entry, drops back to N.
    EXPECT_EQ(classField(3, "Gewert_Ok"), "N");
}

TEST_F(ScoringRunTest, StartingAgainWithOtherDiscardsRewritesWhatChanged)
{
    // Write-back skips what the tables already hold; starting twice on one selection must
    // still leave every changed value in the tables.
    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    tick({1, 2});
    // 1311's race 1 (4.0) is its worst: one discard brackets it and leaves 2.5, none gives 6.5;
    // the third step goes back to show the second write left no stale value.
    struct Step { int discards; QString race1, total; } steps[] = {
        {1, " (4.0) ", "2.5"}, {0, "4.0 ", "6.5"}, {1, " (4.0) ", "2.5"}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.discards);
        run->setDiscards(step.discards);
        ASSERT_TRUE(run->start());
        EXPECT_EQ(resultField(K1311, 1, "WfPkt"), step.race1);
        EXPECT_EQ(resultField(K1311, 2, "WfPkt"), "2.5w");
        EXPECT_EQ(entryField(K1311, "GesamtPk"), step.total);
        EXPECT_EQ(classField(1, "Anz_Strei"), QString::number(step.discards));
    }
}

TEST_F(ScoringRunTest, ARunThatChangesNothingLeavesTheClassAndProtocolFilesAsTheyWere)
{
    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    tick({1, 2});
    run->setDiscards(0);
    ASSERT_TRUE(run->start());
    // Engine::changeCounter of a file moves when that file is written, so equal counters mean
    // nothing was written.
    const auto counters = [&] {
        return std::pair{Engine::changeCounter(dm.Klassen.filePath()), Engine::changeCounter(dm.Wf.filePath())};
    };
    const auto before = counters();
    ASSERT_TRUE(before.first && before.second);

    // The cache may know of a change the class record never heard of; a run puts it right
    // whether or not it writes the record.
    dm.classCache[1].changedSinceScored = true;
    ASSERT_TRUE(run->start());
    EXPECT_EQ(counters(), before) << "nothing changed, nothing is written";
    EXPECT_FALSE(dm.classCache[1].changedSinceScored);
    EXPECT_EQ(protocol("0102G1"), QStringList({"Gültige Wf", "3", "3", "3", "", ""}));

    // A race no longer scored loses its statistics; the other keeps them.
    tick({1});
    ASSERT_TRUE(run->start());
    EXPECT_NE(counters().second, before.second);
    EXPECT_EQ(classField(1, "Gewert_Wf"), "100000000000000");
    EXPECT_EQ(protocol("0101G1"), QStringList({"Gültige Wf", "3", "3", "2", "4.0", ""}));
    EXPECT_EQ(protocol("0102G1"), QStringList({"Gültige Wf", "", "", "", "", ""}));
}

TEST_F(ScoringRunTest, AFinishBeforeTheStartIsReadAsNoTimeWithItsWarning)
{
    {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Klassen.findKey({2}));
        dm.Klassen.edit();
        // Fifteen eight-character times: the first 01:00:00, the rest 00:00:00.
        dm.Klassen.setText("StartZeit", QStringLiteral("01:00:00") + QStringLiteral("00:00:00").repeated(14));
        dm.Klassen.post();
    }
    // G 7 finished at 00:58:40; G 41 at 01:02:03. One warning for the race.
    ASSERT_TRUE(run->selectClass(QStringLiteral("2")));
    // The warning already comes in selectClass, where the times are read, and only once for the
    // race.
    EXPECT_EQ(ui.texts(), QStringList{"Die errechnete gesegelte Zeit hat einen negativen Wert!\r"
                                      "Die gesegelte Zeit wurde deshalb auf 00:00:00 gesetzt!\r\r"
                                      "Bitte überprüfen Sie die eingegebene Zielzeit des Seglers und\r"
                                      "die Startzeit bzw. den Zeitversatz für diese Klasse und Wettfahrt."});
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
    const auto &ws = run->workspace();
    ASSERT_EQ(ws.size(), 2);
    // G 7's negative time becomes 0; G 41 finished 01:02:03 − 01:00:00 = 123 s after its start.
    for (const ScoringEntry &e : ws)
        EXPECT_EQ(e.race(1).sailedTime, e.sailNumber == QLatin1String("G 7") ? 0 : 123) << e.sailNumber.toStdString();
}

TEST_F(ScoringRunTest, FinalSeriesMarksTheFinalRaceByRoleAndFillsAFleetFinalThatWasNotSailed)
{
    // Race 2 is the final: class 1 sails it as the final class, class 3 is the fleet, whose
    // final was not sailed.
    FinalSeriesSettings final;
    // Race 2 is the final, class 1 the final class, class 3 the only fleet class, and the fleet
    // final is marked as not held.
    final.finalRace = 2;
    final.finalClass = 1;
    final.fleetClasses = {3, 0, 0};
    final.fleetFinalNotHeld = true;
    setUpFinalSeries(final, {1, 3});
    // The class cache gives class 3 role 4 from these settings.
    ASSERT_EQ(dm.classCache[3].finalRole, 4);

    ASSERT_TRUE(run->selectClass(QStringLiteral("3")));
    EXPECT_EQ(run->highestClassRace(), 1);
    EXPECT_TRUE(run->raceBoxEnabled(2)) << "the final race of a fleet final that was not sailed";
    tick({2});
    ASSERT_TRUE(run->start());
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('|').toStdString();
    // The fleet final that was not held is marked 4 in its race column.
    EXPECT_EQ(classField(3, "Gewert_Wf"), "040000000000000");
    for (const char *key : {"00       301GER&&&0300", "00       302GER&&&0300"}) {
        SCOPED_TRACE(key);
        // Both fleet boats get 20.0 with ranks 0 and PKlGr 3 for the race they did not sail.
        EXPECT_EQ(resultField(QString::fromLatin1(key), 2, "WfPkt"), "20.0 ");
        EXPECT_EQ(resultField(QString::fromLatin1(key), 2, "BerechRang"), "0");
        EXPECT_EQ(resultField(QString::fromLatin1(key), 2, "GesegRang"), "0");
        EXPECT_EQ(resultField(QString::fromLatin1(key), 2, "PKlGr"), "3");
    }
    dm.Regatta.first();
    // Scoring a fleet class does not open the final phase.
    EXPECT_FALSE(dm.Regatta.logical("MOF_FinWf"));

    // The final class: its final race is marked "3", and scoring it opens the final phase.
    int opened = 0;
    // The handler counts how often the run reports the start of the final phase.
    run->setFinalPhaseHandler([&opened] { ++opened; });
    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    tick({1, 2});
    ASSERT_TRUE(run->start());
    // The final class's final race is marked 3, and MOF_FinWf is now set.
    EXPECT_EQ(classField(1, "Gewert_Wf"), "130000000000000");
    dm.Regatta.first();
    EXPECT_TRUE(dm.Regatta.logical("MOF_FinWf"));
    EXPECT_EQ(opened, 1);
    // A second run leaves the count at 1 because the phase has begun already.
    ASSERT_TRUE(run->start());
    EXPECT_EQ(opened, 1) << "told once, when the phase begins";
    // MOF_Parameter holds the settings' text exactly as parameterText builds it.
    EXPECT_EQ(dm.Regatta.text("MOF_Parameter"), final.parameterText());

    // Once the final is planned, a class outside the final series may not be scored.
    {
        TDataModule2::RulesOff off(dm);
        FinalSeriesSettings planned = FinalSeriesSettings::read(dm.Regatta);
        // planned set: from now on a class without MO-F is refused.
        planned.planned = true;
        ASSERT_TRUE(planned.write(dm.Regatta));
    }
    ui.messages.clear();
    ASSERT_TRUE(run->selectClass(QStringLiteral("2")));
    tick({1});
    // selectClass succeeds; the refusal comes at start with an Ok-only error and the run marked
    // aborted.
    EXPECT_FALSE(run->start());
    EXPECT_TRUE(run->aborted());
    EXPECT_EQ(ui.texts(), QStringList{"Die Klasse 2 hat kein \"MO-F\"-Kennzeichen und darf nicht gewertet werden, da die\r"
                                      "Phase der Finalwettfahrten bereits begonnen hat!\r\r"
                                      "Der Wertungslauf einer Klasse ohne \"MO-F\"-Kennzeichen würde zu Fehlern im Ergebnis führen!\r"
                                      "Die Wertung wird abgebrochen."});
    EXPECT_EQ(ui.messages[0].buttons, Buttons::Ok);
}

TEST_F(ScoringRunTest, ACombinedClassScoresTheFinalClassesFirstAndRanksWithoutTheCap)
{
    // Class 4 adds up final (class 1) and fleet (class 3, not sailed); race 2 is the final.
    FinalSeriesSettings final;
    final.finalRace = 2;
    final.finalClass = 1;
    final.fleetClasses = {3, 0, 0};
    final.overallClass = 4;
    final.fleetFinalNotHeld = true;
    const QString k301 = QStringLiteral("00       301GER&&&0300"), k302 = QStringLiteral("00       302GER&&&0300");
    {
        TDataModule2::RulesOff off(dm);
        // Both classes take part; class 1 marks races 1 and 2 scored, class 3 only race 2.
        for (auto [n, marks] : {std::pair{1, "110000000000000"}, std::pair{3, "010000000000000"}}) {
            ASSERT_TRUE(dm.Klassen.findKey({n}));
            dm.Klassen.edit();
            dm.Klassen.setLogical("MO-F", true);
            dm.Klassen.setText("Gewert_Wf", QString::fromLatin1(marks));
            dm.Klassen.post();
        }
        // Class 4 is created as a new class with no race scored, and every boat of classes 1 and 3
        // gets 4 in SK2.
        dm.Klassen.insert();
        dm.Klassen.setInteger("KlNr", 4);
        dm.Klassen.setText("KlName", "Gesamt");
        dm.Klassen.setText("Wert_Art", "K");
        dm.Klassen.setText("Erg_Art", "R");
        dm.Klassen.setText("Pkt_System", "LPS");
        dm.Klassen.setText("Kl_Art", "S");
        dm.Klassen.setLogical("MO-F", true);
        dm.Klassen.setText("Gewert_Wf", "000000000000000");
        ASSERT_TRUE(dm.Klassen.post());
        dm.Segler.setIndexAndFilter(QString(), QString(), false);
        for (const QString &key : {K1207, K988, K1311, k301, k302}) {
            ASSERT_TRUE(dm.Segler.findKey({key}));
            dm.Segler.edit();
            dm.Segler.setText("SK2", "4");
            ASSERT_TRUE(dm.Segler.post());
        }
        dm.Regatta.first();
        ASSERT_TRUE(final.write(dm.Regatta));
    }
    rules->reloadClassCache();
    // Role 5 for the overall class.
    ASSERT_EQ(dm.classCache[4].finalRole, 5);
    // 988 has no race-2 points yet, so any after the run come from class 1 being scored on the
    // way.
    ASSERT_EQ(resultField(K988, 2, "WfPkt"), "");

    ASSERT_TRUE(run->selectClass(QStringLiteral("4")));
    ASSERT_TRUE(run->fixBoxesVisible());
    tick({2});
    ASSERT_TRUE(run->start());
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('|').toStdString();
    // The final and fleet classes were scored on the way, with their own marks.
    EXPECT_EQ(resultField(K988, 2, "WfPkt"), "4.0z") << "the final counts twice";
    EXPECT_EQ(resultField(k301, 2, "WfPkt"), "20.0 ");
    // The overall class marks race 2 with 5.
    EXPECT_EQ(classField(4, "Gewert_Wf"), "050000000000000");
    // The overall class ranks every entry by position: no N + 1 for anybody.
    QStringList ranks;
    for (const QString &key : {K1207, K988, K1311, k301, k302})
        ranks << entryField(key, "GesamtRg");
    ranks.sort();
    EXPECT_EQ(ranks, QStringList({"1", "2", "3", "4", "5"}));
    // 301 keeps the 20.0 of the fleet final that was not held as its total.
    EXPECT_EQ(entryField(k301, "GesamtPk"), "20.0");
}

TEST_F(ScoringRunTest, TheClassNoteIsEditedOnTheTabAndKeptWhenTheClassIsLeft)
{
    const QString full = QStringLiteral("Sie haben für diesen Hinweis 250 Zeichen eingegeben.\rDies ist leider die maximal mögliche Anzahl!");
    ScoringPage page(dm, ui, group);
    // A note typed with no class loaded is dropped.
    page.classNoteEdited(QStringLiteral("ohne Klasse"));
    EXPECT_EQ(page.classNote(), QString()) << "no class, no note";
    page.classFieldLeft(QStringLiteral("1"));
    ASSERT_TRUE(page.run().hasClass());
    EXPECT_EQ(page.classNote(), classField(1, "KlHinweis"));

    // 250 characters is the most a note keeps: from 250 on the person is told, and 251 is cut to
    // 250.
    struct Step { int length; bool warned; } steps[] = {{249, false}, {250, true}, {251, true}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.length);
        ui.messages.clear();
        page.classNoteEdited(QString(step.length, u'x'));
        EXPECT_EQ(page.classNote().size(), std::min(step.length, 250));
        EXPECT_EQ(ui.texts(), step.warned ? QStringList{full} : QStringList{});
    }
    // Edits stay on the page until the class is left.
    EXPECT_TRUE(group.IsSaved()) << "nothing is written while typing";

    // Typing another class number leaves the class: the note is written first.
    page.classNoteEdited(QStringLiteral("Bahn A"));
    // classFieldEdited writes the pending note into KlHinweis and leaves the class, so the page
    // shows no note.
    page.classFieldEdited();
    EXPECT_EQ(classField(1, "KlHinweis"), "Bahn A");
    EXPECT_FALSE(group.IsSaved());
    EXPECT_EQ(page.classNote(), QString());
}

TEST_F(ScoringRunTest, AFailedWriteLeavesEveryTableAsItWasAndNamesTheFile)
{
    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    tick({1, 2});
    run->setDiscards(0);
    // One field from each of the entry, result and class tables, compared before and after the
    // failed run.
    auto tables = [&] {
        return QStringList{entryField(K988, "GesamtPk"), resultField(K988, 1, "WfPkt"), classField(1, "Gewert_Ok"),
                           classField(1, "Gewert_Wf")};
    };
    const QStringList before = tables();
    // The results file refuses every change, as a full disk would; the entries are written
    // before it.
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dm.Ergeb.filePath()).constData(), &db), SQLITE_OK);
        // A trigger aborting every update of Ergeb makes the results write fail after the entries
        // were written; the run must undo those.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE UPDATE ON Ergeb BEGIN SELECT RAISE(ABORT, 'voll'); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    EXPECT_FALSE(run->start());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Beim Schreiben der Wertung in die Datei \"%1\"\rist ein Fehler "
                                                     "aufgetreten!\rDie Daten der Regatta sind unverändert.")
                                          .arg(dm.Ergeb.filePath())});
    // The failure is an error message that names the results file.
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
    EXPECT_FALSE(run->hasClass()) << "the class is loaded anew before the next run";
    // Entries, results and class fields are all as before, and the group is still saved.
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(group.IsSaved());
}

TEST_F(ScoringRunTest, AResultsFileAnotherProgramReadsLeavesEveryTableAsItWas)
{
    // The entries are written before the results: a results file that cannot take the
    // write-back must not leave the entries with totals of a run that never was.
    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    tick({1, 2});
    run->setDiscards(0);
    auto tables = [&] {
        return QStringList{entryField(K988, "GesamtPk"), entryField(K1311, "GesamtRg"), resultField(K988, 1, "WfPkt"),
                           classField(1, "Gewert_Ok"), classField(1, "Gewert_Wf")};
    };
    const QStringList before = tables();
    sqlite3 *reader = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dm.Ergeb.filePath()).constData(), &reader), SQLITE_OK);
    // A second connection holds a read transaction on the results file while start runs, and the
    // write-back is expected to fail with it open.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM Ergeb;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(run->start());
    // The read transaction ends only after start has returned.
    sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Beim Schreiben der Wertung in die Datei \"%1\"\rist ein Fehler "
                                                     "aufgetreten!\rDie Daten der Regatta sind unverändert.")
                                          .arg(dm.Ergeb.filePath())});
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(group.IsSaved());

    // Once the other program is done, the run writes everything.
    ui.messages.clear();
    // A failed write drops the class, so it is chosen again before the run.
    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    tick({1, 2});
    run->setDiscards(0);
    ASSERT_TRUE(run->start());
    EXPECT_EQ(entryField(K988, "GesamtPk"), "4.0");
}

TEST_F(ScoringRunTest, BoxClicksOfAFinalClassSetTheFinalRaceAndKeepThePairConsistent)
{
    FinalSeriesSettings final;
    final.finalRace = 5;
    final.finalClass = 1;
    setUpFinalSeries(final, {1});
    // Final race 5 for class 1 gives it role 3 in the cache.
    ASSERT_EQ(dm.classCache[1].finalRole, 3);
    auto storedFinalRace = [&] {
        dm.Regatta.refresh();
        return FinalSeriesSettings::read(dm.Regatta).finalRace;
    };

    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    ASSERT_TRUE(run->fixBoxesVisible());
    // In the final class, clicking race 2's fixed-race box ticks the race instead, leaves that box
    // clear and stores 2 as the final race at once, marking the group changed.
    run->clickFixBox(2, true);  // the final class scores its final: the fix box goes again
    EXPECT_TRUE(run->raceChecked(2));
    EXPECT_FALSE(run->fixChecked(2));
    EXPECT_EQ(run->finalRace(), 2);
    EXPECT_EQ(storedFinalRace(), 2);
    EXPECT_FALSE(group.IsSaved());

    run->setFixChecked(1, true);
    // With race 1 ticked in both boxes, unticking its race box clears the other too, and the
    // stored final race becomes 1.
    run->clickRaceBox(1, false);  // unticking one box of a race unticks the other
    EXPECT_FALSE(run->raceChecked(1));
    EXPECT_FALSE(run->fixChecked(1));
    EXPECT_EQ(storedFinalRace(), 1);

    // Once the final is planned its race stays stored; a tick still takes the race for the run.
    {
        TDataModule2::RulesOff off(dm);
        FinalSeriesSettings planned = FinalSeriesSettings::read(dm.Regatta);
        planned.planned = true;
        planned.finalRace = 2;
        ASSERT_TRUE(planned.write(dm.Regatta));
    }
    // Once planned, clicks move the run's final race but the stored one stays 2.
    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    run->clickRaceBox(1, true);
    EXPECT_EQ(run->finalRace(), 1);
    EXPECT_EQ(storedFinalRace(), 2);
    run->clickRaceBox(2, true);
    ASSERT_TRUE(run->start());
    EXPECT_EQ(classField(1, "Gewert_Wf"), "130000000000000") << "the last race ticked is scored as the final";
}

TEST(StoredScores, FindsEveryEntryByItsKeyAndKeepsTheTextsAsRead)
{
    // Enough entries for the key table to grow several times; a key loaded twice stands for
    // the later entry.
    StoredScores stored;
    // The number is right-aligned in ten characters, so keyOf(1500) would equal the literal looked
    // up below.
    auto keyOf = [](int n) { return QStringLiteral("00%1GER&&&0100").arg(n, 10); };
    for (int n = 0; n < 1500; ++n)
        stored.add(keyOf(n)).entryRow = n;
    // Key 7 added a second time: find returns this later entry.
    stored.add(keyOf(7)).entryRow = 1500;
    // positionOf gives the order in which each key was added.
    for (int n : {0, 1, 63, 64, 1023, 1499}) {
        SCOPED_TRACE(n);
        ASSERT_NE(stored.find(keyOf(n)), nullptr);
        EXPECT_EQ(stored.find(keyOf(n))->entryRow, n);
        EXPECT_EQ(stored.positionOf(keyOf(n)), n);
    }
    EXPECT_EQ(stored.find(keyOf(7))->entryRow, 1500);
    EXPECT_EQ(stored.find(QStringLiteral("00      1500GER&&&0100")), nullptr);
    // A key cut to 21 characters matches nothing; lookups need the whole key.
    EXPECT_EQ(stored.positionOf(keyOf(5).left(21)), -1);

    StoredScores::RaceTexts &race = stored.at(3).races[0];
    // keep stores a text and returns what the race slot holds; five thousand more keeps must not
    // spoil the earlier ones.
    race[StoredScores::Points] = stored.keep(u"12,5w");
    race[StoredScores::Rank] = stored.keep(u"Ü 3");
    for (int n = 0; n < 5000; ++n)
        stored.keep(u"moved");
    EXPECT_EQ(stored.text(race, StoredScores::Points), QStringLiteral("12,5w"));
    EXPECT_EQ(stored.text(race, StoredScores::Rank), QStringLiteral("Ü 3"));
    // A slot never set reads as an empty text.
    EXPECT_TRUE(stored.text(race, StoredScores::Corrected).isEmpty());
}

TEST(FinalSeriesSettings, ParametersReadAndWriteTheirTwentyCharacters)
{
    FinalSeriesSettings s;
    // Reading the text fills every field, and parameterText writes the same twenty characters
    // back.
    s.readParameters(QStringLiteral("10231220304050607081"));
    EXPECT_EQ(s.finalRace, 2);
    EXPECT_EQ(s.multiplier, 2.0f);
    EXPECT_EQ(s.finalBoats, 12);
    EXPECT_EQ(s.fleetGroups, 2);
    EXPECT_EQ(s.finalClass, 3);
    EXPECT_EQ(s.fleetClasses, (std::array<int, 3>{4, 5, 6}));
    EXPECT_EQ(s.fleetOverallClass, 7);
    EXPECT_EQ(s.overallClass, 8);
    EXPECT_TRUE(s.fleetFinalNotHeld);
    EXPECT_EQ(s.parameterText(), QStringLiteral("10231220304050607081"));

    s.multiplier = 1.5f;
    s.readParameters(QStringLiteral("1029"));  // too short: twenty "0"; "0" keeps the multiplier
    EXPECT_EQ(s.finalRace, 0);
    EXPECT_EQ(s.multiplier, 1.5f);
    EXPECT_FALSE(s.fleetFinalNotHeld);
    // After the short text, parameterText still gives twenty characters.
    EXPECT_EQ(s.parameterText(), QStringLiteral("10020000000000000000"));
}

TEST_F(ScoringRunTest, ASingleRaceListWritesNothingAndASilentRunLeavesTheGroupUnmarked)
{
    auto tables = [&] {
        return QStringList{resultField(K1207, 1, "WfPkt"), entryField(K1207, "GesamtRg"), classField(1, "Gewert_Ok"),
                           classField(1, "Gewert_Wf")};
    };
    const QStringList before = tables();
    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    tick({1});
    // With a single-race list the run ranks into the workspace but writes no table.
    run->setSingleRaceList(true);
    ASSERT_TRUE(run->start());
    EXPECT_EQ(run->workspace().at(0).overallRank, 1);
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(group.IsSaved());

    run->setSingleRaceList(false);
    // A silent run writes the results yet leaves the group marked saved.
    run->setSilent(true);
    ASSERT_TRUE(run->start());
    EXPECT_EQ(resultField(K1207, 1, "WfPkt"), "1.0 ");
    EXPECT_TRUE(group.IsSaved());
}

TEST_F(ScoringRunTest, ClassSelectionRefusesWhatIsNoClassWithItsMessage)
{
    // Numbers outside 1 to 15, with a leading zero, or not numbers get the range message; 9 is in
    // range but has no class record.
    struct Case { const char *typed; QString message; } cases[] = {
        {"16", "16  ist keine gültige Klassen-Nr.! \rGültige Klassennummern sind 1 bis 15 "},
        {"07", "07  ist keine gültige Klassen-Nr.! \rGültige Klassennummern sind 1 bis 15 "},
        {"x", "x  ist keine gültige Klassen-Nr.! \rGültige Klassennummern sind 1 bis 15 "},
        {"9", "Die Klassen-Nr. 9  existiert nicht!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ui.messages.clear();
        EXPECT_FALSE(run->selectClass(QString::fromLatin1(c.typed)));
        EXPECT_EQ(ui.texts(), QStringList{c.message});
        EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
        EXPECT_FALSE(run->hasClass());
        // A refused choice also empties the class field.
        EXPECT_EQ(run->classFieldText(), QString());
    }
}

TEST_F(ScoringRunTest, PreChecksNameBoatAndRaceAndAbortBeforeAnythingIsWritten)
{
    // G 7 sails in class 3 as a secondary class, but has a time where class 3 needs a place.
    ASSERT_TRUE(run->selectClass(QStringLiteral("3")));
    tick({1});
    // Ok to the boat's message goes on to the summary; the run still aborts.
    ui.answerNext(Answer::Ok);
    EXPECT_FALSE(run->start());
    EXPECT_TRUE(run->aborted());
    EXPECT_EQ(ui.texts(), QStringList({"Segel-Nr. GER G 7   Wettfahrt 1\rErgebnis-Daten unvollständig eingegeben!\r"
                                       "Auswertung kann nicht durchgeführt werden!",
                                       Incomplete}));
    EXPECT_EQ(ui.messages[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(ui.messages[1].buttons, Buttons::Ok);
    // 301 of class 3 has no computed rank: nothing was written.
    EXPECT_EQ(resultField(QStringLiteral("00       301GER&&&0300"), 1, "BerechRang"), "");
    EXPECT_TRUE(group.IsSaved());

    // Cancel stops at once: no summary.
    ui.messages.clear();
    ui.answerNext(Answer::Cancel);
    // Cancel ends at the first message.
    EXPECT_FALSE(run->start());
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(ScoringRunTest, RedressWithoutCodeNoRacesAndTooManyDiscardsAreAsked)
{
    {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Ergeb.findKey({K988, 1}));
        dm.Ergeb.edit();
        dm.Ergeb.setText("WiedgutPkt", "3");
        dm.Ergeb.post();
    }
    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    tick({});
    // No race ticked is refused before any boat is checked.
    EXPECT_FALSE(run->start());
    EXPECT_EQ(ui.texts(), QStringList{"Es wurden keine Wettfahrten zur Wertung markiert!"});

    ui.messages.clear();
    tick({1, 2});
    ui.answerNext(Answer::Ok);
    EXPECT_FALSE(run->start());
    EXPECT_EQ(ui.texts(), QStringList({"Segel-Nr. GER 988   Wettfahrt 1\rWiedergutmachung bzw. Strafe eingegeben,\r"
                                       "aber keine Kennzeichen RDG, SCP oder DPI vorhanden!\r"
                                       "Auswertung kann nicht durchgeführt werden!",
                                       Incomplete}));

    {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Ergeb.findKey({K988, 1}));
        dm.Ergeb.edit();
        dm.Ergeb.setText("WiedgutPkt", "");
        dm.Ergeb.post();
    }
    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    tick({1, 2});
    run->setDiscards(2);
    ui.messages.clear();
    // Two discards over two races asks; No goes on and stores 2.
    ui.answerNext(Answer::No);
    EXPECT_TRUE(run->start());
    EXPECT_EQ(ui.texts(), QStringList{"WARNUNG !\rDie Anzahl Streicher ist gleich oder größer als die Anzahl der "
                                      "zu wertenden Wettfahrten !\r\rDie Auswertung abbrechen?"});
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(classField(1, "Anz_Strei"), "2");
}

TEST_F(ScoringRunTest, ALateEntryIsOfferedDncForTheRacesItHasNoResultOf)
{
    {
        TDataModule2::RulesOff off(dm);
        for (int w : {1, 2}) {
            ASSERT_TRUE(dm.Ergeb.findKey({K1207, w}));
            // Removing both results of 1207 makes it look like a late entry.
            ASSERT_TRUE(dm.Ergeb.remove());
        }
    }
    // Saved again so any later change comes from the run.
    group.MarkSaved();
    const QString question = QStringLiteral(
        "Segel-Nr. GER 1207   Wettfahrt 1, 2\rErgebnis-Daten unvollständig eingegeben!\r\rDas Boot hat in diesen "
        "Wettfahrten kein Ergebnis (z.B. bei einer Nachmeldung).\rSoll dafür DNC eingetragen und die Wertung fortgesetzt werden?");

    // No: the run is refused as before, race by race, and nothing is written.
    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    tick({1, 2});
    // No to DNC, then Ok to each race's message and to the summary: four messages in all.
    ui.answerNext(Answer::No);
    ui.answerNext(Answer::Ok);
    ui.answerNext(Answer::Ok);
    EXPECT_FALSE(run->start());
    ASSERT_EQ(ui.messages.size(), 4u);
    EXPECT_EQ(ui.messages[0].text, question);
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(ui.messages[3].text, Incomplete);
    EXPECT_EQ(resultField(K1207, 1, "DNF"), "<missing>");
    EXPECT_TRUE(group.IsSaved());

    // Yes: DNC for both races, and the run goes on and scores them.
    ui.messages.clear();
    ui.answerNext(Answer::Yes);
    // Yes writes DNC into both results, scores them and marks the group changed.
    EXPECT_TRUE(run->start());
    EXPECT_EQ(ui.texts(), QStringList{question});
    for (int w : {1, 2}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(resultField(K1207, w, "DNF"), "DNC");
        EXPECT_NE(resultField(K1207, w, "WfPkt"), "");
    }
    EXPECT_FALSE(group.IsSaved());
    // The next run finds the results in place and asks nothing.
    ui.messages.clear();
    ASSERT_TRUE(run->selectClass(QStringLiteral("1")));
    tick({1, 2});
    EXPECT_TRUE(run->start());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(PreCheck, StopsTheRunWithItsMessageBeforeAnythingIsWritten)
{
    const PreCheckCase &c = GetParam();
    c.arrange(*this);
    // Saved after arrange, so IsSaved afterwards proves the run wrote nothing.
    group.MarkSaved();
    // Gewert_Ok read first so it can be checked unchanged.
    const QString before = classField(QString::fromLatin1(c.classNumber).toInt(), "Gewert_Ok");
    ASSERT_TRUE(run->selectClass(QString::fromLatin1(c.classNumber)));
    // The empty list unticks every race; then only the case's races are ticked.
    tick(std::initializer_list<int>{});
    for (int w : c.races)
        run->setRaceChecked(w, true);
    ui.messages.clear();
    // Ok goes past the case's message to the summary; the second half answers Cancel and expects
    // the message alone.
    ui.answerNext(Answer::Ok);
    EXPECT_FALSE(run->start());
    EXPECT_TRUE(run->aborted());
    EXPECT_EQ(ui.texts(), QStringList({c.message, Incomplete}));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(ui.messages[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(ui.messages[1].buttons, Buttons::Ok);
    EXPECT_FALSE(run->hasResult());
    EXPECT_TRUE(group.IsSaved());
    EXPECT_EQ(classField(QString::fromLatin1(c.classNumber).toInt(), "Gewert_Ok"), before);

    // Cancel ends the run at that message.
    ui.messages.clear();
    ui.answerNext(Answer::Cancel);
    EXPECT_FALSE(run->start());
    EXPECT_TRUE(run->aborted());
    EXPECT_EQ(ui.texts(), QStringList{c.message});
}

// Shared message heads and tails; CannotScore and CannotRun differ in wording, so each case ends
// with the one its check gives.
const QString CannotScore = QStringLiteral("\rDie Auswertung kann nicht durchgeführt werden!");
const QString CannotRun = QStringLiteral("\rAuswertung kann nicht durchgeführt werden!");
const QString ProtocolHead = QStringLiteral("In der Klasse  \"2\"  wurde für die Wettfahrt  \"1\"  ");
const QString EnterInProtocol = QStringLiteral(
    "\r\rBitte legen Sie in der Funktion \"Wf-Protokoll\" für jede zu wertende Wettfahrt\r"
    "einen Protokollsatz an und geben Sie dort die ");

// The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    ScoringRun, PreCheck,
    ::testing::Values(
        PreCheckCase{"MissingYardstick",
                     [](ScoringRunTest &t) { t.store(t.dm.Segler, {G41}, {{"Ystck", ""}}); }, "2", {1},
                     "Segel-Nr. GER G 41\rEs wurde keine Yardstick-Zahl eingegeben, \robwohl Yardstick-Wertung "
                     "vorgesehen ist!\r" + CannotScore},
        PreCheckCase{"MissingTimeFactor",
                     [](ScoringRunTest &t) {
                         t.makeClass2("I");
                         t.store(t.dm.Segler, {G7}, {{"ILC", 0.95}});
                     },
                     "2", {1},
                     "Segel-Nr. GER G 41\rEs wurde kein Zeit-Faktor (TMF) eingegeben, \robwohl ORC-Club-Wertung nach "
                     "dem Zeit/Zeit-System vorgesehen ist!\r" + CannotScore},
        PreCheckCase{"MissingPldOnDistance",
                     [](ScoringRunTest &t) {
                         t.makeClass2("G");
                         t.store(t.dm.Segler, {G7}, {{"PLT", 1.05}, {"PLD", 150.0}});
                         // G 41 has PLT but no PLD.
                         t.store(t.dm.Segler, {G41}, {{"PLT", 0.98}});
                         t.protocolOfClass2Race1("0201G1", {{"BahnLaenge", "5,5"}});
                     },
                     "2", {1},
                     "Segel-Nr. GER G 41\rEs wurde kein PLT-Faktor oder kein PLD-Faktor eingegeben, \robwohl "
                     "ORC-Club-Wertung nach dem Zeit/Distanz-System vorgesehen ist!\r" + CannotScore},
        PreCheckCase{"CodeWithoutRedress",
                     [](ScoringRunTest &t) { t.store(t.dm.Ergeb, {K1207, 2}, {{"WiedgutPkt", ""}}); }, "1", {1, 2},
                     "Segel-Nr. GER 1207   Wettfahrt 2\rKennzeichen RDG, SCP oder DPI, aber keine \rWiedergutmachung "
                     "bzw. Strafe eingegeben!" + CannotRun},
        PreCheckCase{"RedressWithoutCode",
                     [](ScoringRunTest &t) { t.store(t.dm.Ergeb, {K988, 1}, {{"WiedgutPkt", "3"}}); }, "1", {1, 2},
                     "Segel-Nr. GER 988   Wettfahrt 1\rWiedergutmachung bzw. Strafe eingegeben,\raber keine "
                     "Kennzeichen RDG, SCP oder DPI vorhanden!" + CannotRun},
        PreCheckCase{"ZfpWithoutSailedPlace",
                     [](ScoringRunTest &t) { t.store(t.dm.Ergeb, {K988, 2}, {{"GesegRang", ""}}); }, "1", {1, 2},
                     "Segel-Nr. GER 988   Wettfahrt 2\rKennzeichen \"ZFP\"  (Z-Flaggen-Strafe), aber es wurde kein "
                     "gesegelter Rang \rbzw. keine gesegelte Zeit eingegeben!" + CannotRun},
        PreCheckCase{"ZfpWithoutSailedTime",
                     [](ScoringRunTest &t) {
                         // ZFP in the timed class with the stopped time cleared.
                         t.store(t.dm.Ergeb, {G41, 1}, {{"DNF", "ZFP"}, {"AnzZFP", 1}, {"GestopZeit", ""}});
                     },
                     "2", {1},
                     "Segel-Nr. GER G 41   Wettfahrt 1\rKennzeichen \"ZFP\"  (Z-Flaggen-Strafe), aber es wurde kein "
                     "gesegelter Rang \rbzw. keine gesegelte Zeit eingegeben!" + CannotRun},
        PreCheckCase{"MissingCourseLengthWithCurrent",
                     [](ScoringRunTest &t) {
                         t.makeClass2("S");
                         // Current given, but no course length.
                         t.protocolOfClass2Race1("0201G1", {{"StromG", "2,4"}});
                     },
                     "2", {1},
                     ProtocolHead + "keine gesegelte Bahnlänge eingegeben!\r\rFür eine Yardstick-Wertung mit der "
                     "Schabrod-Strom-Formel  (Wertungsart \"Yardstick/Strom\")\rmuss die Bahnlänge pro Wettfahrt im "
                     "Wettfahrt-Protokoll  v o r  dem Wertungslauf\reingegeben werden!" + EnterInProtocol
                         + "gesegelte Bahnlänge ein."},
        PreCheckCase{"MissingCurrent",
                     [](ScoringRunTest &t) {
                         t.makeClass2("S");
                         // Course length given, but no current.
                         t.protocolOfClass2Race1("0201G1", {{"BahnL", "12,5"}});
                     },
                     "2", {1},
                     ProtocolHead + "keine Stromstärke eingegeben!\r\rFür eine Yardstick-Wertung mit der "
                     "Schabrod-Strom-Formel  (Wertungsart \"Yardstick/Strom\")\rmuss die Stromstärke in km/h pro "
                     "Wettfahrt im Wettfahrt-Protokoll  v o r  dem\rWertungslauf eingegeben werden!" + EnterInProtocol
                         + "Stromstärke ein."},
        PreCheckCase{"MissingCourseLengthOnDistance",
                     [](ScoringRunTest &t) {
                         t.makeClass2("G");
                         t.store(t.dm.Segler, {G7}, {{"PLT", 1.05}, {"PLD", 150.0}});
                         t.store(t.dm.Segler, {G41}, {{"PLT", 0.98}, {"PLD", 160.0}});
                         // Both boats have factors, but the protocol holds only StromG.
                         t.protocolOfClass2Race1("0201G1", {{"StromG", "2"}});
                     },
                     "2", {1},
                     ProtocolHead + "keine gesegelte Bahnlänge eingegeben!\r\rFür eine ORC-Club-Wertung nach dem "
                     "Zeit/Distanz-System muss die Bahnlänge pro Wettfahrt\rim Wettfahrt-Protokoll  v o r  dem "
                     "Wertungslauf eingegeben werden!" + EnterInProtocol + "gesegelte Bahnlänge ein."},
        PreCheckCase{"IncompleteResults",
                     [](ScoringRunTest &t) { t.store(t.dm.Ergeb, {K1207, 1}, {{"GesegRang", ""}}); }, "1", {1, 2},
                     "Segel-Nr. GER 1207   Wettfahrt 1\rErgebnis-Daten unvollständig eingegeben!" + CannotRun}),
    [](const ::testing::TestParamInfo<PreCheckCase> &info) { return std::string(info.param.name); });

} // namespace
