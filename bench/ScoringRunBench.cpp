// The whole scoring run of a 1000-boat class over 15 races as the Wertung tab and
// `kelvane-cli score` perform it: load the workspace from the tables, check, score, write back
// into entries, results, class and race protocols. The group is built once from an exchange
// file made up here; every iteration scores it again.
#include "OpenRegatta.h"
#include "scoring/ResultGrid.h"
#include "scoringrun/ScoringRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace kelvane;

namespace {

using bench::largeRegatta;
using SilentUserInterface = bench::SilentUi;

/// state.range(1) = 1: every iteration scores with another number of discards, so that
/// totals and discarded races change and write-back writes rows; 0: the class is scored
/// again as it is, and write-back finds nothing to write after the first run.
void BM_ScoringRunWholePath(benchmark::State &state)
{
    bench::OpenRegatta regatta(largeRegatta(static_cast<int>(state.range(0))));
    if (!regatta.imported) {
        state.SkipWithError(regatta.ui.last.toUtf8().constData());
        return;
    }
    TDataModule2 &dm = regatta.dm;
    SilentUserInterface &ui = regatta.ui;
    FileGroup &group = regatta.group;
    {
        int iteration = 0;
        for (auto _ : state) {
            ScoringRun run(dm, ui, &group);
            if (!run.selectClass(QStringLiteral("1"))) {
                state.SkipWithError("class not selected");
                break;
            }
            run.setDiscards(state.range(1) == 1 ? 2 + iteration++ % 2 : 2);
            if (!run.start()) {
                state.SkipWithError(ui.last.toUtf8().constData());
                break;
            }
            benchmark::DoNotOptimize(run.workspace().at(0).overallRank);
        }
    }
}
BENCHMARK(BM_ScoringRunWholePath)
    ->ArgNames({"boats", "rewrite"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

/// Selecting the 1000-boat class: its settings, entries and 15,000 results read into the
/// workspace, as the Wertung tab and `kelvane-cli score` do before Start.
void BM_ScoringSelectClass1000(benchmark::State &state)
{
    bench::OpenRegatta regatta(largeRegatta(1000));
    if (!regatta.imported) {
        state.SkipWithError(regatta.ui.last.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        ScoringRun run(regatta.dm, regatta.ui, &regatta.group);
        if (!run.selectClass(QStringLiteral("1"))) {
            state.SkipWithError("class not selected");
            break;
        }
        benchmark::DoNotOptimize(run.workspace().size());
    }
}
BENCHMARK(BM_ScoringSelectClass1000)->Unit(benchmark::kMillisecond);

/// The cells of the result grid of the scored 1000-boat class, with every detail column.
void BM_ResultGridFill1000(benchmark::State &state)
{
    bench::OpenRegatta regatta(largeRegatta(1000));
    ScoringRun run(regatta.dm, regatta.ui, &regatta.group);
    if (!regatta.imported || !run.selectClass(QStringLiteral("1")) || !run.start()) {
        state.SkipWithError(regatta.ui.last.toUtf8().constData());
        return;
    }
    ResultGridOptions options;
    options.nationality = true;
    options.yachtNames = true;
    options.details = DetailClub | DetailBoat | DetailSailedTime | DetailCorrectedTime;
    for (auto _ : state) {
        ResultGrid grid;
        grid.fill(run.workspace(), run.parameters(), options);
        benchmark::DoNotOptimize(grid.rowCount());
    }
}
BENCHMARK(BM_ResultGridFill1000)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

/// The overall class of group racing, 400 boats in 4 groups over 12 races, as Start on the
/// Wertung tab scores it once the class is selected: the four groups silently (races 10 to 12
/// scored, the others fixed), then the overall class with every race taken from its group.
void BM_GroupOverallScore400(benchmark::State &state)
{
    bench::OpenRegatta regatta(bench::groupRegatta(400, 4, 12));
    if (!regatta.imported) {
        state.SkipWithError(regatta.ui.last.toUtf8().constData());
        return;
    }
    ScoringRun run(regatta.dm, regatta.ui, &regatta.group);
    if (!run.selectClass(QStringLiteral("5"))) {
        state.SkipWithError(regatta.ui.last.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        if (!run.start()) {
            state.SkipWithError(regatta.ui.last.toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(run.workspace().at(0).overallRank);
    }
}
BENCHMARK(BM_GroupOverallScore400)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
