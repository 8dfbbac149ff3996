/*
 * Fixture on top of ListsTest that turns team scoring on for class 1, both in the stored class
 * record and in dm.classCache, and assigns teams to three sailors. It then builds team lists
 * through list() or ListWriter and checks the text columns, the messages the UI receives, and the
 * bands of the PDF model. ui.messages collects what each build reports, so tests clear it between
 * builds.
 */
#include "output/ListsFixture.h"
#include "output/TeamScoring.h"

#include <QRegularExpression>

using namespace kelvane;

namespace {

/// The team list of class 1 of the small regatta (1207 and 988 in team 1, 1311 in team 2).
class TeamListTest : public ListsTest {
public:
    void SetUp() override
    {
        ListsTest::SetUp();
        // Stops the setup once the base has failed fatally, so no edits run on a data module it
        // did not finish preparing.
        if (HasFatalFailure())
            return;
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Klassen.findKey({1}));
        dm.Klassen.edit();
        dm.Klassen.setValue(QStringLiteral("TeamWertung"), true);
        dm.Klassen.post();
        // Sets the class cache as well as the record, so both hold the same team setting.
        dm.classCache[1].teamScoring = true;
        setTeam(QStringLiteral("00      1207GER&&&0100"), QStringLiteral("1"));
        setTeam(QStringLiteral("00       988GER&&&0100"), QStringLiteral("1"));
        setTeam(QStringLiteral("00      1311DEN&&&0100"), QStringLiteral("2"));
    }
    // An ASSERT failing here leaves only this helper; the calling test goes on.
    void setTeam(const QString &key, const QString &team)
    {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Segler.findKey({key}));
        dm.Segler.edit();
        dm.Segler.setValue(QStringLiteral("Team"), team);
        dm.Segler.post();
    }
    ListChoice team(int discards, int status = 0)
    {
        ListChoice c;
        c.listType = ListType::Team;
        c.teamDiscards = discards;
        c.status = status;
        return c;
    }
};

TEST_F(TeamListTest, TheTextListCarriesTeamColumnsAndTheTeamSummary)
{
    const QStringList lines = list(1, team(0), ListFormat::Text);
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
    const QString header = lines.value(lines.indexOf(QRegularExpression(QStringLiteral("^Rang\t.*"))));
    // The header row is found by its leading "Rang" and a tab; it must end in eight team columns,
    // each followed by a tab.
    EXPECT_TRUE(header.endsWith(QStringLiteral("T 1\tT 2\tT 3\tT 4\tT 5\tT 6\tT 7\tT 8\t"))) << header.toStdString();
    expectGolden(QStringLiteral("Team_Opti B.txt"), lines);
}

TEST_F(TeamListTest, RefusalsAndWarningsOfTheTeamList)
{
    // Team 2 has one boat: one discard would strike it whole.
    EXPECT_EQ(list(1, team(1), ListFormat::Text), QStringList{QStringLiteral("<nichts>")});
    EXPECT_EQ(ui.texts(), QStringList{TeamScoring::discardsRefusal()});
    // Cleared after each build, so the next check sees only that build's messages.
    ui.messages.clear();

    EXPECT_EQ(list(2, team(0), ListFormat::Text), QStringList{QStringLiteral("<nichts>")});
    EXPECT_EQ(ui.texts(), QStringList{TeamScoring::classRefusal()});
    ui.messages.clear();

    // No boat with a team: the warning, and the results without team columns.
    for (const char *key : {"00      1207GER&&&0100", "00       988GER&&&0100", "00      1311DEN&&&0100"})
        setTeam(QString::fromLatin1(key), QString());
    const QStringList lines = list(1, team(0), ListFormat::Text);
    EXPECT_EQ(ui.texts(), QStringList{TeamScoring::noTeamWarning(QStringLiteral("Opti B"))});
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("T 1")));
    EXPECT_FALSE(lines.join(u'\n').contains(TeamScoring::rankCaption()));
}

TEST_F(TeamListTest, FinalResultsPrintUnderTheTeamTitleWithTheSummaryAfterTheBoats)
{
    // Moving this boat to team 1 gives that team three boats, so one discard no longer strikes a
    // whole team.
    setTeam(QStringLiteral("00      1311DEN&&&0100"), QStringLiteral("1"));
    ListWriter writer(dm, ui, &group, clock);
    writer.setSeparator(u',');
    const std::optional<BuiltList> built = writer.build(1, team(1, 2), ListFormat::Pdf);
    ASSERT_TRUE(built) << ui.texts().join(u'|').toStdString();
    EXPECT_EQ(built->proposedName, QStringLiteral("Team_Opti B.pdf"));
    QStringList header, details, summary;
    for (const Report::Page &page : built->pages.pages)
        for (const Report::Band &band : page.bands)
            for (const Report::Line &line : band.lines)
                (band.kind == Report::BandKind::PageHeader ? header
                 : band.kind == Report::BandKind::Detail   ? details
                 : band.kind == Report::BandKind::Summary  ? summary
                                                           : header)
                    << line.text();
    EXPECT_TRUE(header.join(u'\n').contains(QStringLiteral("Team-Ergebnis:  Opti B"))) << header.join(u'\n').toStdString();
    // Three boats of team 1, one discard: the last one in parentheses.
    ASSERT_EQ(details.size(), 3);
    EXPECT_FALSE(details[1].contains(u'('));
    // The third boat's value must end in parentheses with digits, a comma and one digit.
    EXPECT_TRUE(details[2].contains(QRegularExpression(QStringLiteral("\\(\\d+,\\d\\)$")))) << details[2].toStdString();
    const QString s = summary.join(u'\n');
    EXPECT_TRUE(s.contains(TeamScoring::legend())) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Rangfolge | 1"))) << s.toStdString();
}

} // namespace
