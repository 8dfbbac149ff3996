#pragma once

#include "BenchRegattas.h"
#include "common/TextFile.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "exchange/RegattaCsvImport.h"
#include "scoring/ScoreText.h"
#include "support/ScriptedUserInterface.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {

/// A new group filled from an exchange file made in the test (`bench::ExchangeText`), with the
/// record rules on it and its saved state clean, and readers of the stored fields.
class MadeRegatta : public ::testing::Test {
protected:
    void open(const QString &exchangeText)
    {
        group.setDataFolder(tmp.path());
        group.NewFileGroup();
        ASSERT_TRUE(group.isOpen());
        const QString file = tmp.filePath(QStringLiteral("Made_V4.7.csv"));
        TextFile::writeText(file, exchangeText);
        ScriptedUserInterface quiet;
        ASSERT_TRUE(RegattaCsvImport(dm, group, quiet).importFile(file)) << quiet.texts().join('|').toStdString();
        rules = std::make_unique<RecordRules>(dm, group, ui);
        rules->reloadClassCache();
        group.MarkSaved();
    }
    void TearDown() override
    {
        rules.reset();
        group.MarkSaved();
        if (group.isOpen())
            group.CloseFileGroup();
    }

    /// Numbers as stored, with a point for the decimal mark whatever the system's is.
    static QString withPoint(QString text) { return text.replace(scoringDecimalSeparator(), u'.'); }
    QString entryField(const QString &key, const char *field)
    {
        dm.Segler.refresh();
        dm.Segler.setIndexAndFilter(QString(), QString(), false);
        return dm.Segler.findKey({key}) ? withPoint(dm.Segler.text(QString::fromLatin1(field))) : QStringLiteral("<missing>");
    }
    QString resultField(const QString &key, int race, const char *field)
    {
        dm.Ergeb.refresh();
        return dm.Ergeb.findKey({key, race}) ? withPoint(dm.Ergeb.text(QString::fromLatin1(field))) : QStringLiteral("<missing>");
    }
    QString classField(int n, const char *field)
    {
        dm.Klassen.refresh();
        return dm.Klassen.findKey({n}) ? dm.Klassen.text(QString::fromLatin1(field)) : QStringLiteral("<missing>");
    }

    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};
    std::unique_ptr<RecordRules> rules;
};

/// Group racing made in the tests.
namespace groupfixtures {

using bench::entryKey;
using bench::ExchangeText;

inline ExchangeText::Fields groupClass(int k, const char *kind, const char *marks)
{
    return {{"KlNr", QString::number(k)}, {"KlName", QStringLiteral("Gruppe %1").arg(k)}, {"Wert_Art", "K"},
            {"Erg_Art", "R"}, {"Pkt_System", "LPS"}, {"Msch_St", "1"}, {"Kl_Art", kind}, {"Gr_Wert", "J"},
            {"Anz_Strei", "0"}, {"Gewert_Wf", QString::fromLatin1(marks).leftJustified(15, u'0')}};
}

/// One boat of a made regatta: sail number, class, overall class, and per race its place or
/// code, the class it sailed in and the points stored (empty: not scored yet).
struct Boat {
    int sailNumber, primaryClass, overallClass;
    struct Race {
        QString place;
        int sailedIn;
        QString points;
    };
    std::vector<Race> races;
};

inline void add(ExchangeText &file, const Boat &b)
{
    const QString key = entryKey(b.sailNumber, 1);
    file.entry({{"SSNr", key}, {"SNr", QString::number(b.sailNumber)}, {"Nat", "GER"},
                {"StmName", QStringLiteral("Name%1").arg(b.sailNumber)}, {"PKl", QString::number(b.primaryClass)},
                {"SK1", QString::number(b.overallClass)}});
    for (size_t r = 0; r < b.races.size(); ++r) {
        const Boat::Race &race = b.races[r];
        const bool code = !race.place.isEmpty() && !race.place[0].isDigit();
        file.result({{"SSNr", key}, {"Wfx", QString::number(r + 1)}, {"Wf", QString::number(r + 1)},
                     {"SNr", QString::number(b.sailNumber)}, {"Nat", "GER"}, {"GesegRang", code ? QString() : race.place},
                     {"DNF", code ? race.place : QString()}, {"PKlGr", QString::number(race.sailedIn)},
                     {"WfPkt", race.points}});
    }
}

/// Two groups after a new split: class 1 with three boats (1, 2, 3), class 2 with four (4 to 7),
/// the overall class 3. Race 1 was sailed in the split before (fixed, its points stored; boats
/// 1 and 7 have changed groups since), race 2 in this one and is still to be scored.
inline QString twoGroupsAfterASplit()
{
    ExchangeText file;
    file.regatta({{"RegName", "Gruppen"}, {"GrupArt", "1"}, {"GrupZahl", "2"}, {"GrupWfn", "J"}});
    file.addClass(groupClass(1, "P", "21")).addClass(groupClass(2, "P", "21")).addClass(groupClass(3, "S", "22"));
    const Boat boats[] = {
        {1, 1, 3, {{"3", 2, "3.0 "}, {"1", 1, ""}}}, {2, 1, 3, {{"1", 1, "1.0 "}, {"2", 1, ""}}},
        {3, 1, 3, {{"2", 1, "2.0 "}, {"DNF", 1, ""}}}, {4, 2, 3, {{"1", 2, "1.0 "}, {"1", 2, ""}}},
        {5, 2, 3, {{"4", 2, "4.0 "}, {"2", 2, ""}}},   {6, 2, 3, {{"2", 2, "2.0 "}, {"3", 2, ""}}},
        {7, 2, 3, {{"3", 1, "3.0 "}, {"DNF", 2, ""}}},
    };
    for (const Boat &b : boats)
        add(file, b);
    return file.text();
}

} // namespace groupfixtures

} // namespace kelvane
