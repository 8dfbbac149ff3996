/*
 * Builds a saved group from the small fixture regatta, then drops the Regelwerk column and its row
 * in kelvane_fields through SQLite directly, so the file looks as if it were written before that
 * field existed. Each test reopens the file through FileGroup and scores class 1 over races 1 and
 * 2 with no discards. It then reads 988's race-2 points and total back from the tables. The tests
 * check three things: opening adds the field as Legacy, the edition decides how ZFP and UFD score,
 * and saving writes the field into the file.
 */
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/RulesEdition.h"
#include "data/TDataModule2.h"
#include "data/TableDefs.h"
#include "data/TableEngine.h"
#include "scoringrun/ScoringRun.h"
#include "support/ExchangeFixtures.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kelvane;

namespace {

// Key of boat 988 as Ergeb and Segler store it; findKey needs the whole text as it stands.
const QString K988 = QStringLiteral("00       988GER&&&0100");

/// The small regatta of the fixtures saved as a group written before the rules edition was
/// kept: its regatta file has no field for it. Class 1 has three boats; 988 sailed race 2
/// first with one ZFP.
class OldGroup : public ::testing::Test {
public:
    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};
    QString saved;

    void SetUp() override
    {
        group.setDataFolder(tmp.path());
        group.NewFileGroup();
        ASSERT_TRUE(group.isOpen());
        // The save goes through the scripted file dialog, which returns the path queued by
        // fileNext before SaveCommand asks for one.
        ASSERT_TRUE(importFixture(dm, group, "Kleinregatta_V4.7.csv"));
        saved = tmp.filePath(QStringLiteral("Alt.r47"));
        ui.fileNext(saved);
        group.SaveCommand();
        // Closing leaves the saved file alone on disk for the direct SQLite edit that follows.
        group.CloseFileGroup();
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(saved).constData(), &db), SQLITE_OK);
        // Both the column and the field's entry in kelvane_fields go, so the file keeps no trace
        // of Regelwerk; on failure sqlite's own message is printed.
        EXPECT_EQ(sqlite3_exec(db,
                               "ALTER TABLE \"Regatta\" DROP COLUMN \"Regelwerk\";"
                               "DELETE FROM kelvane_fields WHERE name = 'Regelwerk';",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
        // Proves the removal took: the file declares exactly one field fewer than TableDefs lists
        // for 'R'.
        ASSERT_EQ(Engine::fieldDefs(saved).size(), TableDefs::fields(QLatin1Char('R')).size() - 1);
    }
    void TearDown() override
    {
        // Marks the group saved so the close at teardown finds nothing pending from the test's
        // edits.
        group.MarkSaved();
        group.CloseFileGroup();
    }

    /// Scores class 1 over races 1 and 2 as the tab does; what 988 got in race 2 and in total.
    std::pair<QString, QString> scoreClass1()
    {
        // Rules and their class cache are built afresh for the file just opened, before the run
        // reads class settings.
        RecordRules rules{dm, group, ui};
        rules.reloadClassCache();
        ScoringRun run(dm, ui, &group);
        if (!run.selectClass(QStringLiteral("1")))
            return {};
        // Races 1 and 2 ticked, 3 to 15 unticked, no discards: the total is the plain sum of two
        // races.
        for (int w = 1; w <= 15; ++w)
            run.setRaceChecked(w, w <= 2);
        run.setDiscards(0);
        // A refused run returns a marker plus every message joined with '|', so a test can look
        // for the refusal text.
        if (!run.start())
            return {QStringLiteral("<refused>"), ui.texts().join(u'|')};
        dm.Ergeb.refresh();
        dm.Segler.refresh();
        // Clearing index and filter lets findKey reach 988 whatever view the run left on Segler.
        dm.Segler.setIndexAndFilter(QString(), QString(), false);
        const QString race2 = dm.Ergeb.findKey({K988, 2}) ? dm.Ergeb.text(QStringLiteral("WfPkt")) : QString();
        const QString total = dm.Segler.findKey({K988}) ? dm.Segler.text(QStringLiteral("GesamtPk")) : QString();
        // Comma turned to point so expectations read the same whatever separator the table wrote.
        return {QString(race2).replace(u',', u'.'), QString(total).replace(u',', u'.')};
    }
};

TEST_F(OldGroup, OpensWithTheFieldAddedAndScoresAsBefore)
{
    ui.fileNext(saved);
    group.OpenFileGroup();
    ASSERT_TRUE(group.isOpen());
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
    ASSERT_TRUE(dm.Regatta.hasField(QStringLiteral("Regelwerk")));
    // A file without the field opens as Legacy.
    EXPECT_EQ(rulesEditionOf(dm.Regatta), RulesEdition::Legacy);
    // As before: 1 + 0.2 × 3 = 1.6 → 2.
    EXPECT_EQ(scoreClass1(), std::make_pair(u"2.0z"_qs, u"4.0"_qs));

    // Under the 2025 rules 20 % of the DNF score 4 is 0.8 points.
    dm.Regatta.first();
    ASSERT_TRUE(dm.Regatta.edit());
    // Under Wr2025 the ZFP costs 0.8 instead of rounding up, so race 2 gives 1.8z and the total
    // 2.0 + 1.8 = 3.8.
    setRulesEdition(dm.Regatta, RulesEdition::Wr2025);
    ASSERT_TRUE(dm.Regatta.post());
    EXPECT_EQ(scoreClass1(), std::make_pair(u"1.8z"_qs, u"3.8"_qs));

    // Saved and opened again: the field holds the edition.
    group.MarkChanged();
    // saveAndClose writes the file with the full field list, which the count check below proves.
    ASSERT_TRUE(group.saveAndClose());
    EXPECT_EQ(Engine::fieldDefs(saved).size(), TableDefs::fields(QLatin1Char('R')).size());
    ui.fileNext(saved);
    group.OpenFileGroup();
    ASSERT_TRUE(group.isOpen());
    EXPECT_EQ(rulesEditionOf(dm.Regatta), RulesEdition::Wr2025);
}

TEST_F(OldGroup, UfdIsRefusedAsBeforeAndScoredUnderTheRules)
{
    ui.fileNext(saved);
    group.OpenFileGroup();
    ASSERT_TRUE(group.isOpen());
    {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Ergeb.findKey({K988, 2}));
        dm.Ergeb.edit();
        // UFD replaces the code and the sailed place is cleared, while the file still runs under
        // Legacy.
        dm.Ergeb.setText(QStringLiteral("DNF"), QStringLiteral("UFD"));
        dm.Ergeb.setText(QStringLiteral("GesegRang"), QString());
        ASSERT_TRUE(dm.Ergeb.post());
    }
    const auto refused = scoreClass1();
    // Legacy does not know UFD: the run stops with the code message and writes nothing.
    EXPECT_EQ(refused.first, QStringLiteral("<refused>"));
    EXPECT_TRUE(refused.second.contains(u"\"UFD\"  ist kein gültiges Kennzeichen"_qs)) << refused.second.toStdString();

    ui.messages.clear();
    dm.Regatta.first();
    ASSERT_TRUE(dm.Regatta.edit());
    // Wr2021 accepts UFD and scores it as DNF of three boats, 4, so with race 1's 2.0 the total is
    // 6.0.
    setRulesEdition(dm.Regatta, RulesEdition::Wr2021);
    ASSERT_TRUE(dm.Regatta.post());
    // DNF score of three boats: 4.
    EXPECT_EQ(scoreClass1(), std::make_pair(u"4.0 "_qs, u"6.0"_qs));
}

} // namespace
