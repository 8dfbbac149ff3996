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

void importRegistrations(benchmark::State &state, int boats, bool again)
{
    QTemporaryDir dir;
    const QString regatta = dir.filePath(QStringLiteral("Meisterschaft_V4.7.csv"));
    TextFile::writeText(regatta, bench::championship(100, 5, 2));
    const QString file = dir.filePath(QStringLiteral("Meldungen.csv"));
    TextFile::writeText(file, bench::registrationFile(boats));
    const QString mapPath = dir.filePath(QStringLiteral("MeldeDaten.ini"));
    TextFile::writeText(mapPath, bench::registrationMap());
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
