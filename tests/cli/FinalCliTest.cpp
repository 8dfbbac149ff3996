/*
 * Tests the final command on a championship imported from a fixture, with class 1 scored over
 * races 1 to 6 in SetUp. Refused plans must leave entries and the info output unchanged. An
 * accepted plan must write the same entry and class fields as the final-series page does on a copy
 * of the group. Race 7 is then entered per class with enterFinalRace and scored, and points,
 * overall ranks and info lines are checked. The checks also cover undo after scoring and the
 * fleet-not-held switch. savedRows reopens the saved file each time, so every check reads what was
 * written to disk.
 */
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "entry/FinalSeriesPage.h"
#include "support/CliRunner.h"
#include "support/ExchangeFixtures.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvane;

namespace {

/// Rows of a table of a saved group, each the chosen fields joined by "|", in key order.
QStringList savedRows(const QString &group, QChar table, const QStringList &fields)
{
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup g(dm, ui);
    g.openGroupAt(group);
    QStringList rows;
    // 'S' selects Segler and 'E' selects Ergeb; any other letter selects Klassen.
    TableView &v = table == u'S' ? dm.Segler : table == u'E' ? dm.Ergeb : dm.Klassen;
    {
        TableScan scan(v.filePath(), fields);
        while (scan.next()) {
            QStringList row;
            for (int i = 0; i < fields.size(); ++i)
                row << scan.text(i);
            rows << row.join(u'|');
        }
    }
    g.CloseFileGroup();
    return rows;
}

class FinalCli : public ::testing::Test {
protected:
    // dir is built before SetUp runs, so each test gets its own M.r47 that is already imported
    // with --yes and scored for races 1 to 6.
    void SetUp() override
    {
        path = dir.filePath("M.r47");
        ASSERT_EQ(runCliInProcess({"--yes", "import-csv", fixturePath("Meisterschaft_V4.7.csv"), path}).exitCode, 0);
        ASSERT_EQ(cli({"score", path, "--class", "1", "--races", "1-6"}).exitCode, 0);
    }
    CliRun cli(const QStringList &args)
    {
        CliRun run = runCliInProcess(args);
        return run;
    }
    /// Enters race 7 of a class: the boats in the order of their sail numbers, highest first.
    void enterFinalRace(int classNr)
    {
        QStringList sailNrs;
        // Each row holds only SNr and PKl, so section(u'|', 1) is exactly the primary class.
        for (const QString &row : savedRows(path, u'S', {"SNr", "PKl"}))
            if (row.section(u'|', 1) == QString::number(classNr))
                sailNrs << row.section(u'|', 0, 0);
        // Sail numbers are compared as integers, highest first. For example, 5, 12 and 3 give the
        // lines "12;1", "5;2" and "3;3".
        std::sort(sailNrs.begin(), sailNrs.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
        QFile file(dir.filePath(QStringLiteral("race7_%1.txt").arg(classNr)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < sailNrs.size(); ++i)
            file.write(QStringLiteral("%1;%2\n").arg(sailNrs[i]).arg(i + 1).toLatin1());
        file.close();
        ASSERT_EQ(cli({"enter-results", path, "--class", QString::number(classNr), "--race", "7", file.fileName()}).exitCode, 0);
    }
    QString info() { return cli({"info", path}).out; }

    QTemporaryDir dir;
    QString path;
};

TEST_F(FinalCli, RefusedPlansWriteNothing)
{
    const QStringList before = savedRows(path, u'S', {"SSNr", "PKl", "SK1", "SK2"});
    const QStringList plan = {"final", path, "--plan", "--race", "7", "--boats", "10", "--final-class", "2", "--fleet", "3,4",
                              "--fleet-overall", "5", "--overall", "6"};
    // Without --yes the planning question is answered Cancel.
    CliRun run = cli(plan);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Möchten Sie die Vorbereitung des Finales fortsetzen")) << run.err.toStdString();

    struct Case {
        QStringList change;
        QString message;
    };
    const Case cases[] = {
        {{"--final-class", "5"}, "Fehler: Klassennummer 5 ist eine Sekundärklasse!"},
        {{"--overall", "7"}, "Fehler: Klassennummer 7 ist eine Primärklasse!"},
        {{"--fleet", "3,7"}, "Fehler: Die Klassennummer 7 wurde nicht als MO_F-Klasse gekenzeichnet!"},
        {{"--fleet", "3,2"}, "Fehler: Die Klassennummer 2 ist zur Wertung des Finales vorgesehen!"},
        {{"--fleet-overall", "0"}, "Fehler: Das Flottenfinale soll in Gruppen gesegelt werden."},
    };
    for (const Case &c : cases) {
        // Each case prefixes --yes so the question is not what refuses it. It changes only the
        // value after the named option; for example, "--overall" 6 becomes 7.
        QStringList args = QStringList{"--yes"} + plan;
        const int at = static_cast<int>(args.indexOf(c.change[0]));
        args[at + 1] = c.change[1];
        run = cli(args);
        EXPECT_EQ(run.exitCode, 1) << c.message.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // After all the refusals the entry fields are unchanged, info still reports no plan, and undo
    // fails because there is nothing to undo.
    EXPECT_EQ(savedRows(path, u'S', {"SSNr", "PKl", "SK1", "SK2"}), before);
    EXPECT_TRUE(info().contains("Finale\tnicht geplant\n"));
    EXPECT_EQ(cli({"final", path, "--undo"}).exitCode, 1);
}

TEST_F(FinalCli, AWholeChampionshipWithFinalAndFleetGroups)
{
    // What the tab does on a copy of the qualified regatta, for comparison.
    const QString tabCopy = dir.filePath("Tab.r47");
    {
        ScriptedUserInterface ui;
        TDataModule2 dm;
        FileGroup g(dm, ui);
        g.openGroupAt(path);
        RecordRules rules(dm, g, ui);
        // The class cache is reloaded before the page is built. answerNext(Yes) answers the
        // question that planClicked asks.
        rules.reloadClassCache();
        FinalSeriesPage page(dm, ui, &g);
        page.load(1);
        ui.answerNext(Answer::Yes);
        page.planClicked(true);
        page.setValue(FinalField::FinalRace, 7);
        for (auto [field, value] : {std::pair{FinalField::FinalClass, 2}, {FinalField::Fleet1, 3}}) {
            page.setValue(field, value);
            // Each class field is checked through leaveClassField after it is set. FleetGroups is
            // set to 2 between Fleet1 and Fleet2.
            ASSERT_TRUE(page.leaveClassField(field));
        }
        page.setValue(FinalField::FleetGroups, 2);
        for (auto [field, value] : {std::pair{FinalField::Fleet2, 4}, {FinalField::FleetOverall, 5}, {FinalField::Overall, 6}}) {
            page.setValue(field, value);
            ASSERT_TRUE(page.leaveClassField(field));
        }
        ASSERT_TRUE(page.takeOver());
        // fileNext supplies the name that SaveFileGroupAs asks for, so the page's result lands in
        // tabCopy and not in path.
        ui.fileNext(tabCopy);
        g.SaveFileGroupAs();
        g.CloseFileGroup();
    }

    CliRun run = cli({"--yes", "final", path, "--plan", "--race", "7", "--boats", "10", "--multiplier", "2.0", "--final-class", "2",
                      "--fleet", "3,4", "--fleet-overall", "5", "--overall", "6"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList entryFields = {"SSNr", "GesamtRg", "PKl", "SK1", "SK2"};
    const QStringList classFields = {"KlNr", "Gewert_Wf", "Anz_Strei"};
    // Entry and class fields written by the CLI plan must match the page's copy row for row, in
    // key order.
    EXPECT_EQ(savedRows(path, u'S', entryFields), savedRows(tabCopy, u'S', entryFields));
    EXPECT_EQ(savedRows(path, u'K', classFields), savedRows(tabCopy, u'K', classFields));
    EXPECT_TRUE(info().contains("Finale\tgeplant, Boote zugeordnet\nFinalwettfahrt\t7\nBoote im Finale\t10\nMultiplikator\t2.0\n"
                                "Finalklasse\t2\nFlottenklassen\t3,4\nFlotten-Gesamtklasse\t5\nGesamtklasse\t6\n"))
        << info().toStdString();

    // The final race, entered and scored in every class of the final.
    for (int c : {2, 3, 4})
        enterFinalRace(c);
    for (const char *c : {"2", "3", "4", "5", "6"})
        ASSERT_EQ(cli({"score", path, "--class", c, "--races", "1-7"}).exitCode, 0) << c;
    const QStringList results = savedRows(path, u'E', {"SSNr", "Wf", "GesegRang", "WfPkt"});
    QStringList finalPoints;
    for (const QString &row : results)
        if (row.section(u'|', 1, 1) == "7" && row.section(u'|', 2, 2) == "3")
            finalPoints << row.section(u'|', 0, 0).right(4).left(2) + ":" + row.section(u'|', 3, 3).replace(u',', u'.').trimmed();
    finalPoints.sort();
    // Third of the final: 3 × 2.0; third of a fleet group: 3 × 2.0 + 20.
    EXPECT_EQ(finalPoints, (QStringList{"02:6.0", "03:26.0", "04:26.0"}));

    const QStringList entries = savedRows(path, u'S', {"PKl", "GesamtRg", "SK2"});
    QList<int> fleetOverallRanks;
    for (const QString &row : entries)
        if (row.section(u'|', 2, 2) == "5")
            fleetOverallRanks << row.section(u'|', 1, 1).toInt();
    std::sort(fleetOverallRanks.begin(), fleetOverallRanks.end());
    ASSERT_EQ(fleetOverallRanks.size(), 20);
    EXPECT_EQ(fleetOverallRanks.front(), 11) << "the fleet ranks behind the finalists";
    EXPECT_TRUE(info().contains("Finale\tFinalwettfahrt gewertet\n"));

    // The final phase has begun: the plan stays.
    run = cli({"--yes", "final", path, "--undo"});
    // Once the final race is scored, undo is refused and the plan stays.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Information: Die Finalwettfahrt wurde bereits gewertet!")) << run.err.toStdString();

    // Had the fleet not sailed, every fleet boat gets 20 points and no computed rank.
    run = cli({"final", path, "--fleet-not-held", "yes"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(info().contains("Flottenfinale nicht gesegelt\tja\n"));
    ASSERT_EQ(cli({"score", path, "--class", "3", "--races", "1-7"}).exitCode, 0);
    // A key ending in "0300" selects class 3's boats. section(u'|', 2) yields "BerechRang|WfPkt",
    // so "|20.0" means an empty computed rank and 20 points.
    for (const QString &row : savedRows(path, u'E', {"SSNr", "Wf", "BerechRang", "WfPkt"}))
        if (row.section(u'|', 0, 0).endsWith("0300") && row.section(u'|', 1, 1) == "7")
            EXPECT_EQ(row.section(u'|', 2).replace(u',', u'.').trimmed(), "|20.0") << "no computed rank: " << row.toStdString();
}

TEST_F(FinalCli, OneFleetGroupRanksTheFleetBehindTheFinalists)
{
    // With one fleet class only, the 20 class-3 boats rank from 11 upward. The fifth-best
    // therefore has rank 15.
    ASSERT_EQ(cli({"--yes", "final", path, "--plan", "--race", "7", "--boats", "10", "--final-class", "2", "--fleet", "3"}).exitCode, 0);
    for (int c : {2, 3})
        enterFinalRace(c);
    ASSERT_EQ(cli({"score", path, "--class", "3", "--races", "1-7"}).exitCode, 0);
    const QStringList entries = savedRows(path, u'S', {"SNr", "PKl", "GesamtRg"});
    QList<int> ranks;
    for (const QString &row : entries)
        if (row.section(u'|', 1, 1) == "3")
            ranks << row.section(u'|', 2, 2).toInt();
    std::sort(ranks.begin(), ranks.end());
    ASSERT_EQ(ranks.size(), 20);
    EXPECT_EQ(ranks[4], 15) << "the 5th of the fleet";
    EXPECT_EQ(ranks.front(), 11);
}

} // namespace
