#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "support/ExchangeFixtures.h"
#include "support/ScriptedUserInterface.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvane;

namespace {

struct CliRun {
    int exitCode;
    QString out, err;
};

CliRun cli(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KELVANE_CLI_BINARY), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

/// Reads fields of the saved group the way the program opens it.
QStringList savedFields(const QString &group, QChar table, const QVariantList &key, const QStringList &fields)
{
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup g(dm, ui);
    g.OpenFileGroupPath(group);
    QStringList values;
    TableView &v = table == u'S' ? dm.Segler : dm.Klassen;
    v.setIndexAndFilter(QString(), QString(), false);
    if (v.findKey(key))
        for (const QString &f : fields)
            values << v.text(f);
    g.CloseFileGroup();
    return values;
}

TEST(ScoreCli, ScoresWritesBackSavesAndPrintsTheGrid)
{
    QTemporaryDir dir;
    const QString group = dir.filePath("Klein.r47");
    ASSERT_EQ(cli({"import-csv", fixturePath("Kleinregatta_V4.7.csv"), group}).exitCode, 0);

    const CliRun score = cli({"score", group, "--class", "1", "--races", "1-2", "--discards", "0"});
    ASSERT_EQ(score.exitCode, 0) << score.err.toStdString();
    EXPECT_EQ(score.err, QString());
    // The regatta enters yacht names, so their column is there (empty for these boats).
    EXPECT_EQ(score.out, QStringLiteral(
        "\t\t\t\t\t<=== Wf\t1  ====>\t<=== Wf\t2  ====>\t<=== Ge\tsamt ==>\n"
        "Rang\tLand\tSegel-Nr\tYacht-Name\tStmann/frau\t  Rang\t    Pkt\t  Rang\t    Pkt\t    Pkt\t RL-Pkt\n"
        "    1\tGER\t    988\t\tBrügge  O.\t      2\t     2.0 \t  ZFP\t     2.0z\t     4.0\t 125.00\n"
        "    2\tGER\t   1207\t\tAhlers  P.\t      1\t     1.0 \t  DPI\t     4.0d\t     5.0\t   83.33\n"
        "    3\tDEN\t   1311\t\tSørensen  M.\t  RET\t     4.0 \t  RDG\t     2.5w\t     6.5\t   41.67\n"));
    EXPECT_EQ(savedFields(group, u'S', {"00       988GER&&&0100"}, {"GesamtRg", "GesamtPk", "RLPk"}),
              QStringList({"1", "4.0", "125.00"}));
    EXPECT_EQ(savedFields(group, u'K', {1}, {"Gewert_Ok", "Gewert_Wf", "Anz_Strei"}),
              QStringList({"J", "110000000000000", "0"}));
}

TEST(ScoreCli, ARefusedRunWritesNothingAndSaysWhy)
{
    QTemporaryDir dir;
    const QString group = dir.filePath("Klein.r47");
    ASSERT_EQ(cli({"import-csv", fixturePath("Kleinregatta_V4.7.csv"), group}).exitCode, 0);

    const CliRun score = cli({"--yes", "score", group, "--class", "3", "--races", "1"});
    EXPECT_EQ(score.exitCode, 1);
    EXPECT_EQ(score.out, QString());
    EXPECT_EQ(score.err, QStringLiteral(
        "Fehler: Segel-Nr. GER G 7   Wettfahrt 1\nErgebnis-Daten unvollständig eingegeben!\n"
        "Auswertung kann nicht durchgeführt werden!\n"
        "Fehler: Die gesegelten Ergebnisse für die zu wertenden Wettfahrten oder die Yardstickzahlen oder\n"
        "andere erforderliche Daten wurden unvollständig eingegeben!\n\nBitte überprüfen Sie die Ergebnis-Eingabe.\n"
        "Die Auswertung wurde abgebrochen!\n"));
    EXPECT_EQ(savedFields(group, u'S', {"00       301GER&&&0300"}, {"GesamtRg", "GesamtPk"}),
              QStringList({"0", ""}));

    EXPECT_EQ(cli({"score", group, "--class", "1", "--races", "1-3"}).exitCode, 1);
    EXPECT_EQ(cli({"score", group, "--class", "16"}).exitCode, 2);
}

} // namespace
