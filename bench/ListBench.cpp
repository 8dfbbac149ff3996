// The results list of a 1000-boat class over 15 races as the print page and `kelvane-cli list`
// produce it: the silent scoring run of the class, then the lines of the text or HTML list.
// Writing the file is left out (one buffered write of the finished lines).
#include "BenchRegattas.h"
#include "common/Clock.h"
#include "common/TextFile.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "exchange/RegattaCsvImport.h"
#include "output/ListWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvane;

namespace {

void resultsList(benchmark::State &state, ListFormat format)
{
    QTemporaryDir dir;
    bench::SilentUi ui;
    TDataModule2 dm;
    FileGroup group(dm, ui);
    group.setDataFolder(dir.path());
    group.NewFileGroup();
    const QString csv = dir.filePath(QStringLiteral("Gross_V4.7.csv"));
    {
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the exchange file");
            return;
        }
        f.write(TextFile::toCp1252(bench::largeRegatta(1000)));
    }
    if (!RegattaCsvImport(dm, group, ui).importFile(csv)) {
        state.SkipWithError("the exchange file was not imported");
        return;
    }
    {
        RecordRules rules{dm, group, ui};
        rules.reloadClassCache();
        SystemClock clock;
        ListWriter writer(dm, ui, &group, clock);
        ListChoice choice;
        choice.listType = ListType::Results15;
        for (auto _ : state) {
            const std::optional<BuiltList> list = writer.build(1, choice, format);
            if (!list) {
                state.SkipWithError(ui.last.toUtf8().constData());
                break;
            }
            benchmark::DoNotOptimize(list->lines.size());
        }
    }
    group.MarkSaved();
    group.CloseFileGroup();
}

void BM_ListResultsText1000(benchmark::State &state)
{
    resultsList(state, ListFormat::Text);
}
void BM_ListResultsHtml1000(benchmark::State &state)
{
    resultsList(state, ListFormat::Html);
}

} // namespace

BENCHMARK(BM_ListResultsText1000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ListResultsHtml1000)->Unit(benchmark::kMillisecond)->Iterations(6);
