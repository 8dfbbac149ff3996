// What the working window does on large regattas, without a screen: the page models with their
// Qt item models. 2000 entries in 4 classes of 500 over 12 races for the entries tab; one class
// of 1000 boats over 15 races for the Wertung tab.
#include "OpenRegatta.h"
#include "entry/EntriesPage.h"
#include "scoringrun/ScoringPage.h"

#include <benchmark/benchmark.h>

using namespace kelvane;

namespace {

using bench::OpenRegatta;

struct EntriesTab : OpenRegatta {
    EntriesPage page{dm, group, *rules, ui};
    EntriesTab() : OpenRegatta(bench::championship(2000, 4, 12)) { page.groupOpened(); }

    void choose(const QString &classText)
    {
        page.setText(QStringLiteral("Ed2KlNr"), classText);
        page.exitControl(QStringLiteral("Ed2KlNr"));
    }
};

void BM_EntriesChooseClass500(benchmark::State &state)
{
    EntriesTab tab;
    int k = 0;
    for (auto _ : state) {
        const int before = tab.page.grid().reloadCount();
        tab.choose(QString::number(k++ % 4 + 1));
        benchmark::DoNotOptimize(tab.page.grid().rowCount());
        state.counters["reloads"] = tab.page.grid().reloadCount() - before;
    }
    if (tab.page.grid().rowCount() != 500)
        state.SkipWithError("a class should show 500 rows");
}
BENCHMARK(BM_EntriesChooseClass500)->Unit(benchmark::kMillisecond);

/// Class 1, then all classes; range 1: the group holds unsaved work, 0: as just opened or saved.
void BM_EntriesAllClasses2000(benchmark::State &state)
{
    EntriesTab tab;
    if (state.range(0) == 0)
        tab.group.MarkSaved();
    for (auto _ : state) {
        state.PauseTiming();
        tab.choose(QStringLiteral("1"));
        state.ResumeTiming();
        const int before = tab.page.grid().reloadCount();
        tab.page.pickClass(0); // ">>>  Alle Klassen  <<<"
        benchmark::DoNotOptimize(tab.page.grid().rowCount());
        state.counters["reloads"] = tab.page.grid().reloadCount() - before;
    }
    if (tab.page.grid().rowCount() != 2000)
        state.SkipWithError("all classes should show 2000 rows");
}
BENCHMARK(BM_EntriesAllClasses2000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

/// Page Down through the grid of every class: each step moves the current row by a page.
void BM_EntriesMoveCurrentRow2000(benchmark::State &state)
{
    EntriesTab tab;
    tab.page.pickClass(0);
    const int rows = tab.page.grid().rowCount();
    int row = 0;
    for (auto _ : state) {
        row = (row + 25) % rows;
        tab.page.selectRow(row);
        benchmark::DoNotOptimize(tab.page.grid().currentRow());
    }
    if (tab.page.grid().currentRow() != row)
        state.SkipWithError("the current row did not follow");
}
BENCHMARK(BM_EntriesMoveCurrentRow2000)->Unit(benchmark::kMicrosecond);

/// Start on the Wertung tab until the grid holds the scored class.
void BM_ScoringStartAndGrid1000(benchmark::State &state)
{
    OpenRegatta regatta(bench::largeRegatta(1000));
    ScoringPage page(regatta.dm, regatta.ui, regatta.group);
    page.classFieldLeft(QStringLiteral("1"));
    for (auto _ : state) {
        page.start();
        benchmark::DoNotOptimize(page.grid().rowCount());
    }
    if (page.grid().rowCount() < 1000)
        state.SkipWithError(regatta.ui.last.toUtf8().constData());
}
BENCHMARK(BM_ScoringStartAndGrid1000)->Unit(benchmark::kMillisecond);

} // namespace
