#pragma once

// The small regatta of the fixtures, scored, as the list tests start from it.
#include "common/Clock.h"
#include "common/TextFile.h"
#include "output/ListWriter.h"
#include "scoringrun/ScoringRun.h"
#include "support/ExchangeFixtures.h"
#include "support/ImportedRegatta.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kelvane {

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 5, 3), QTime(17, 45, 12)); }
};

/// The small regatta of the fixtures, every class scored over the races it has: class 1 places
/// with ZFP and DPI and a ranking list, class 2 yardstick with stopped times, class 3 a crew
/// of five with crew records.
class ListsTest : public ImportedRegatta {
public:
    ListsTest() : ImportedRegatta("Kleinregatta_V4.7.csv") {}

    FixedClock clock;

    void SetUp() override
    {
        ImportedRegatta::SetUp();
        if (HasFatalFailure())
            return;
        {
            // Boat G 7 sails in class 3 as well: its place there.
            TDataModule2::RulesOff off(dm);
            ASSERT_TRUE(dm.Ergeb.findKey({QStringLiteral("00       G 7GER&&&0200"), 1}));
            dm.Ergeb.edit();
            dm.Ergeb.setValue(QStringLiteral("GesegRang"), QStringLiteral("3"));
            dm.Ergeb.post();
        }
        for (int n : {1, 2, 3}) {
            ScoringRun run(dm, ui, &group);
            ASSERT_TRUE(run.selectClass(QString::number(n)));
            for (int w = 1; w <= run.highestClassRace(); ++w)
                run.setRaceChecked(w, true);
            ASSERT_TRUE(run.start()) << n << ui.texts().join(u'|').toStdString();
        }
        group.MarkSaved();
        ui.messages.clear();
    }

    void setRegatta(const char *field, const QVariant &value)
    {
        TDataModule2::RulesOff off(dm);
        dm.Regatta.first();
        dm.Regatta.edit();
        dm.Regatta.setValue(QString::fromLatin1(field), value);
        dm.Regatta.post();
    }

    QStringList list(int classNumber, ListChoice choice, ListFormat format)
    {
        ListWriter writer(dm, ui, &group, clock);
        writer.setSeparator(u',');
        writer.setLocale(QLocale(QLocale::German, QLocale::Germany));
        writer.setOrganiser(QStringLiteral("Segelclub Testsee e.V."), QStringLiteral("Testsee Nord"));
        const std::optional<BuiltList> built = writer.build(classNumber, choice, format);
        return built ? built->lines : QStringList{QStringLiteral("<nichts>")};
    }

    /// The list's bytes against tests/fixtures/lists/<name>, as the file would hold them.
    void expectGolden(const QString &name, const QStringList &lines)
    {
        QByteArray bytes;
        for (const QString &l : lines)
            bytes += TextFile::toCp1252(l) + "\r\n";
        const QString path = fixturePath(QStringLiteral("lists/") + name);
        if (qEnvironmentVariableIsSet("KELVANE_WRITE_GOLDEN")) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            return;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray expected = f.readAll();
        EXPECT_TRUE(bytes == expected) << name.toStdString() << ":\n" << TextFile::fromCp1252(bytes).toStdString();
    }
};

inline ListChoice choiceOf(int type, int race = 0)
{
    ListChoice c;
    c.listType = type;
    c.race = race;
    c.raceText = race ? QString::number(race) : QString();
    return c;
}

} // namespace kelvane
