// The regatta exchange file of a championship: 1000 boats in 10 classes with 15 races each
// (15000 result lines) and a crew line per boat. The import must stay linear in the number of
// lines; the export reads every table once.
#include "BenchRegattas.h"
#include "common/TextFile.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/RegattaCsvExport.h"
#include "exchange/RegattaCsvImport.h"

#include <QMap>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvane;
using namespace kelvane::ExchangeFormat;

namespace {

using bench::championship;
using SilentUi = bench::SilentUi;

// state.range(0) is the number of boats, spread over 10 classes with 15 races. Only importFile()
// is timed. Building a fresh data module and group, and closing it afterwards, run with the timer
// paused, so every iteration imports into an empty regatta.
void BM_ImportChampionship(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Meisterschaft_V4.7.csv"));
    TextFile::writeText(file, championship(static_cast<int>(state.range(0)), 10, 15));
    SilentUi ui;
    for (auto _ : state) {
        state.PauseTiming();
        TDataModule2 dm;
        FileGroup group(dm, ui);
        group.setDataFolder(dir.path());
        group.NewFileGroup();
        state.ResumeTiming();
        const bool ok = RegattaCsvImport(dm, group, ui).importFile(file);
        state.PauseTiming();
        if (!ok)
            state.SkipWithError("import failed");
        // The group is marked saved before it is closed, as OpenRegatta does for a group it closes
        // without saving.
        group.MarkSaved();
        group.CloseFileGroup();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportChampionship)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

// The championship is imported once, outside the loop. Each iteration then writes the whole
// regatta again to the same copy file, overwriting the previous one.
void BM_ExportChampionship(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Meisterschaft_V4.7.csv"));
    TextFile::writeText(file, championship(1000, 10, 15));
    SilentUi ui;
    TDataModule2 dm;
    FileGroup group(dm, ui);
    group.setDataFolder(dir.path());
    group.NewFileGroup();
    if (!RegattaCsvImport(dm, group, ui).importFile(file))
        state.SkipWithError("import failed");
    RegattaCsvExport out(dm, group, ui);
    for (auto _ : state)
        benchmark::DoNotOptimize(out.writeFile(dir.filePath(QStringLiteral("Kopie_V4.7.csv"))));
    group.MarkSaved();
    group.CloseFileGroup();
}
BENCHMARK(BM_ExportChampionship)->Unit(benchmark::kMillisecond);

} // namespace
