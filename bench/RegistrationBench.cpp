// A registration file of 500 boats, every one of the 54 items filled, read into a regatta of
// five classes that already holds 100 boats: the import of the race office's typical file has to
// take well under a second, both the first time (all boats new) and again (all boats updated).
// A file of 2,000 boats (a big championship's web export) must stay within half a second: the
// import costs the same per line however many boats the regatta holds.
#include "BenchRegattas.h"
#include "common/TextFile.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "exchange/RegattaCsvImport.h"
#include "exchange/RegistrationFieldMap.h"
#include "exchange/RegistrationImport.h"
#include "exchange/RegistrationProtocol.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvane;

namespace {

/// The map numbering every item in list order from column 1.
QString fullMap()
{
    QString text = QStringLiteral("[MeldeDatenfelder in der CSV-Datei]\r\n");
    int column = 0;
    for (const RegistrationItem &item : registrationItems())
        text += item.keyText() + QStringLiteral("=%1\r\n").arg(++column);
    return text;
}

/// One line per boat in the map's column order; classes 1 to 5, every tenth federation number
/// wrong, every value of its kind.
QString registrationFile(int boats)
{
    QString text = QStringLiteral("## Meldeliste\r\n");
    for (int i = 1; i <= boats; ++i) {
        QStringList v;
        for (const RegistrationItem &item : registrationItems()) {
            const QString t = item.targetText();
            if (t == QLatin1String("PKl"))
                v << QString::number(1 + i % 5);
            else if (t == QLatin1String("Nat"))
                v << QStringLiteral("GER");
            else if (t == QLatin1String("SNr"))
                v << QString::number(10000 + i);
            else if (t.endsWith(QLatin1String("JGL")))
                v << QStringLiteral("%1.05.19%2").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(60 + i % 40);
            else if (t.endsWith(QLatin1String("JG")))
                v << QString::number(1960 + i % 40);
            else if (t.endsWith(QLatin1String("DSV")))
                v << (i % 10 == 0 ? QStringLiteral("X12") : QStringLiteral("N%1").arg(100 + i % 900));
            else if (t.endsWith(QLatin1String("Club")))
                v << QStringLiteral("SV%1").arg(i % 50);
            else if (t == QLatin1String("Ystck"))
                v << QStringLiteral("105");
            else if (t == QLatin1String("QualRg"))
                v << QString::number(i);
            else if (t == QLatin1String("ILC") || t == QLatin1String("PLT"))
                v << QStringLiteral("1,0234");
            else if (t == QLatin1String("GPH") || t == QLatin1String("PLD"))
                v << QStringLiteral("612,3");
            else
                v << QStringLiteral("\"%1 %2; Text\"").arg(t).arg(i);
        }
        text += v.join(u';') + QStringLiteral("\r\n");
    }
    return text;
}

void importRegistrations(benchmark::State &state, int boats, bool again)
{
    QTemporaryDir dir;
    const QString regatta = dir.filePath(QStringLiteral("Meisterschaft_V4.7.csv"));
    TextFile::writeText(regatta, bench::championship(100, 5, 2));
    const QString file = dir.filePath(QStringLiteral("Meldungen.csv"));
    TextFile::writeText(file, registrationFile(boats));
    const QString mapPath = dir.filePath(QStringLiteral("MeldeDaten.ini"));
    TextFile::writeText(mapPath, fullMap());
    const RegistrationFieldMap map = RegistrationFieldMap::load(mapPath);
    bench::SilentUi ui;
    for (auto _ : state) {
        state.PauseTiming();
        TDataModule2 dm;
        FileGroup group(dm, ui);
        group.setDataFolder(dir.path());
        group.NewFileGroup();
        RegattaCsvImport(dm, group, ui).importFile(regatta);
        {
            RecordRules rules(dm, group, ui);
            rules.reloadClassCache();
            RegistrationProtocol protocol;
            RegistrationImport import(dm, group, ui, rules, protocol);
            if (again)
                import.importFile(file, map, true);
            state.ResumeTiming();
            const RegistrationImportResult result = import.importFile(file, map, true);
            state.PauseTiming();
            if (result.boats() != boats)
                state.SkipWithError("not every boat was imported");
        }
        group.MarkSaved();
        group.CloseFileGroup();
        state.ResumeTiming();
    }
}

void BM_RegistrationImport(benchmark::State &state)
{
    importRegistrations(state, 500, state.range(0) == 1);
}
BENCHMARK(BM_RegistrationImport)->Arg(0)->Arg(1)->ArgName("again")->Unit(benchmark::kMillisecond);

void BM_RegistrationImport2000(benchmark::State &state)
{
    importRegistrations(state, 2000, state.range(0) == 1);
}
BENCHMARK(BM_RegistrationImport2000)->Arg(0)->Arg(1)->ArgName("again")->Unit(benchmark::kMillisecond);

} // namespace
