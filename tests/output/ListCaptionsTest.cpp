/*
 * Tests list captions and the helpers built on them. It covers caption lookup by number in German
 * and English, and unit captions chosen by wind and course settings. It also checks spaced result
 * titles, scoring and points-system lines, name joining, time stamps and file-name cleaning, and
 * which list types offer text or HTML files and how many races they hold. A local clock with a
 * fixed moment makes the time stamp predictable.
 */
#include "common/Clock.h"
#include "output/ListCaptions.h"
#include "output/ListChoice.h"

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

class FixedClock final : public Clock {
public:
    // A fixed moment lets the stamp be compared exactly.
    QDateTime now() const override { return QDateTime(QDate(2026, 5, 3), QTime(17, 45, 12)); }
};

// ---------------------------------------------------------------- captions

TEST(ListCaptionsTest, TableUnitsAndTitles)
{
    // Default-built captions are German.
    const ListCaptions de, en(ListLanguage::English);
    EXPECT_EQ(de(0), QStringLiteral("Ges"));
    // English has no text for these numbers, although German has one for 0.
    for (int n : {0, 93, 103})
        EXPECT_TRUE(en(n).isEmpty()) << n;
    EXPECT_EQ(de(27), QStringLiteral("Vorläufiges Zwischenergebnis:  "));
    EXPECT_EQ(en(110), QStringLiteral("Helmsman`s Signature"));
    EXPECT_EQ(de(118), QStringLiteral("Team-Ergebnis:  "));
    EXPECT_TRUE(de(119).isEmpty());

    // The wind and course numbers choose the units that captions 44 and 45 show.
    struct UnitCase { ListLanguage lang; int wind, course; const char16_t *c44, *c45; };
    const UnitCase units[] = {
        {ListLanguage::English, 1, 1, u"Wind force (m/s)", u"Course length (km)"},
        {ListLanguage::English, 0, 0, u"Wind force (Kn)", u"Course length (nm)"},
        {ListLanguage::German, 2, 2, u"Windstärke (Bft)", u"Bahnlänge (sm)"},
        {ListLanguage::German, 3, 1, u"Windstärke (Kn)", u"Bahnlänge (km)"},
    };
    for (const UnitCase &u : units) {
        const ListCaptions c(u.lang, u.wind, u.course);
        EXPECT_EQ(c(44), QString::fromUtf16(u.c44));
        EXPECT_EQ(c(45), QString::fromUtf16(u.c45));
        // Caption 61 follows only the language: German with course 1, shown as km in caption 45,
        // still gives " sm".
        EXPECT_EQ(c(61), u.lang == ListLanguage::English ? QStringLiteral(" nm") : QStringLiteral(" sm"));
    }

    // Letters are separated by one space and words by three, and the hyphen counts as a letter.
    EXPECT_EQ(spacedResultTitle(ListLanguage::German, 2), QStringLiteral("E N D G Ü L T I G E S   E R G E B N I S"));
    EXPECT_EQ(spacedResultTitle(ListLanguage::German, 7),
              QStringLiteral("V O R L Ä U F I G E S   Z W I S C H E N - E R G E B N I S"));
    EXPECT_EQ(spacedResultTitle(ListLanguage::English, 1), QStringLiteral("P R E L I M I N A R Y   R E S U L T S"));
    EXPECT_EQ(resultTitleCaption(en, 2), QStringLiteral("Results:  "));
    // An empty setting falls back to German.
    EXPECT_EQ(listLanguageFromSetting(QString()), ListLanguage::German);
    EXPECT_EQ(listLanguageFromSetting(QStringLiteral("Englisch")), ListLanguage::English);
}

TEST(ListCaptionsTest, ScoringAndPointsLines)
{
    const ListCaptions de;
    ScoringLineClass k{ScoringKind::ClassScoring, false, true, 1.5, false, false};
    // The line shows the factor 1.5 with two decimals and the given separator, giving "1,50";
    // passing true instead leaves the factor out.
    EXPECT_EQ(scoringLine(de, k, ScoringLineForm::Text, false, u','), QStringLiteral("Wertung / RL-F: Klassen-Wertung / 1,50"));
    EXPECT_EQ(scoringLine(de, k, ScoringLineForm::Text, true, u','), QStringLiteral("Wertung: Klassen-Wertung"));
    k.rankingFactor = -1;
    // A factor of -1 is printed as "-1", without decimals.
    EXPECT_EQ(scoringLine(de, k, ScoringLineForm::Text, false, u','), QStringLiteral("Wertung / RL-F: Klassen-Wertung / -1"));

    const ScoringLineClass y{ScoringKind::Yardstick}, g{ScoringKind::TimeOnDistance}, kangaroo{ScoringKind::ClassScoring, true};
    const ScoringLineClass group{ScoringKind::Yardstick, false, false, 0, true}, final{ScoringKind::Yardstick, false, false, 0, false, true};
    EXPECT_EQ(scoringLine(de, y, ScoringLineForm::Text, false, u','), QStringLiteral("Wertung: Yardstick-Wertung"));
    // The Html form uses the shorter yardstick name.
    EXPECT_EQ(scoringLine(de, y, ScoringLineForm::Html, false, u','), QStringLiteral("Wertung: Yardstick"));
    EXPECT_EQ(scoringLine(de, kangaroo, ScoringLineForm::Text, false, u','), QStringLiteral("Wertung: Känguruh-Start"));
    EXPECT_EQ(scoringLine(de, group, ScoringLineForm::Text, false, u','), QStringLiteral("Wertung: Gruppen-Wertung"));
    EXPECT_EQ(scoringLine(de, final, ScoringLineForm::Text, false, u','), QStringLiteral("Wertung: MO-Finale"));
    // A kilometre course still says " nm" on an English list.
    EXPECT_EQ(scoringLine(ListCaptions(ListLanguage::English, 3, 1), g, ScoringLineForm::Text, true, u'.', QStringLiteral("4.2")),
              QStringLiteral("Scoring: ORC Club Time-on-Distance / 4.2 nm"));
    EXPECT_EQ(scoringLine(de, g, ScoringLineForm::Text, true, u'.'), QStringLiteral("Wertung: ORC Club  Zeit/Distanz"));

    // The points-system code becomes its German name even on an English list.
    EXPECT_EQ(pointsSystemLine(ListCaptions(ListLanguage::English), QStringLiteral("BPS")),
              QStringLiteral("Scoring System: Bonuspunkt-System"));
    EXPECT_EQ(pointsSystemLine(de, QStringLiteral("LPS")), QStringLiteral("Punktsystem: Low-Point-System"));
}

TEST(ListCaptionsTest, NamesStampsAndFileNames)
{
    struct NameCase { int structure; const char *family, *first, *joined; };
    // In this table, structure 1 puts the first name first, 2 puts the family name first and trims
    // blanks, and 3 adds a comma after the family name. 0 behaves like 1, and an empty part drops
    // its separator.
    const NameCase names[] = {
        {1, "Mustermann", "Hans", "Hans Mustermann"}, {2, "  Mustermann", " Hans", "Mustermann Hans"},
        {3, "Mustermann", "Hans", "Mustermann, Hans"}, {3, "Mustermann", "", "Mustermann"},
        {3, "", "Hans", "Hans"}, {3, "", "", ""}, {1, "", "", ""}, {0, "Ahlers", "Pia", "Pia Ahlers"},
    };
    for (const NameCase &n : names)
        EXPECT_EQ(joinNames(QString::fromUtf8(n.family), QString::fromUtf8(n.first), n.structure), QString::fromUtf8(n.joined))
            << n.structure << n.family << n.first;

    // Two-digit year and the time without seconds, with two spaces between.
    EXPECT_EQ(listTimeStamp(FixedClock().now(), QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("03.05.26  17:45"));
    // Each character not allowed in a file name becomes one space, while the dot and the extension
    // stay.
    EXPECT_EQ(safeFileName(QStringLiteral("Erg_\"*/:<>?\\|.txt")), QStringLiteral("Erg_         .txt"));
}

TEST(ListTypesTest, FileCommandsAndCapacity)
{
    // list type, text file, HTML file, race capacity
    const int cases[][4] = {{11, 0, 0, 0},   {12, 1, 1, 0},   {13, 0, 0, 0},   {14, 0, 0, 0},   {21, 0, 0, 0},
                            {25, 0, 0, 0},   {26, 0, 0, 0},   {131, 1, 1, 0},  {233, 1, 1, 3},  {235, 1, 1, 4},
                            {238, 1, 1, 4},  {240, 1, 0, 0},  {245, 1, 1, 6},  {246, 1, 1, 0},  {248, 1, 0, 0},
                            {249, 0, 1, 0},  {250, 0, 1, 0}};
    // For each list type, checks whether it writes a text file and an HTML file and how many races
    // it holds.
    for (const auto &c : cases) {
        EXPECT_EQ(ListType::hasTextFile(c[0]), c[1] == 1) << c[0];
        EXPECT_EQ(ListType::hasHtmlFile(c[0]), c[2] == 1) << c[0];
        EXPECT_EQ(ListType::raceCapacity(c[0]), c[3]) << c[0];
    }
}

} // namespace
