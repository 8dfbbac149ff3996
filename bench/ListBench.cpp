// The results list of a 1000-boat class over 15 races as the print page and `kelvane-cli list`
// produce it: the silent scoring run of the class, then the lines of the text or HTML list.
// Writing the file is left out (one buffered write of the finished lines). The printed list of
// a 300-boat class is laid out and written as a PDF file, as the preview and `--format pdf` do.
// The entry list and the check-in list of a 2000-boat class are laid out and written likewise.
#include "OpenRegatta.h"
#include "common/Clock.h"
#include "output/ListWriter.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace kelvane;

namespace {

void resultsList(benchmark::State &state, ListFormat format, int boats, int listType = ListType::Results15)
{
    if (format == ListFormat::Pdf && !QGuiApplication::instance()) {
        // The report engine measures text: a GUI application without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "kelvane_bench";
        static char *argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    bench::OpenRegatta regatta(bench::largeRegatta(boats));
    if (!regatta.imported) {
        state.SkipWithError(regatta.ui.last.toUtf8().constData());
        return;
    }
    bench::SilentUi &ui = regatta.ui;
    {
        SystemClock clock;
        ListWriter writer(regatta.dm, ui, &regatta.group, clock);
        ListChoice choice;
        choice.listType = listType;
        for (auto _ : state) {
            const std::optional<BuiltList> list = ListType::printsOnceForAllClasses(listType)
                ? std::optional<BuiltList>(writer.buildForClasses({1}, choice))
                : writer.build(1, choice, format);
            if (!list) {
                state.SkipWithError(ui.last.toUtf8().constData());
                break;
            }
            if (format == ListFormat::Pdf && !Report::writePdf(list->pages, regatta.dir.filePath(QStringLiteral("Erg.pdf")))) {
                state.SkipWithError("the PDF file was not written");
                break;
            }
            if (format == ListFormat::Pdf)
                state.counters["pages"] = static_cast<double>(list->pages.pages.size());
            benchmark::DoNotOptimize(list->lines.size());
        }
    }
}

void BM_ListResultsText1000(benchmark::State &state)
{
    resultsList(state, ListFormat::Text, 1000);
}
void BM_ListResultsHtml1000(benchmark::State &state)
{
    resultsList(state, ListFormat::Html, 1000);
}
void BM_ListResultsPdf300(benchmark::State &state)
{
    resultsList(state, ListFormat::Pdf, 300);
}
// The race office's lists of a large fleet on paper: every boat of a 2000-boat class.
void BM_ListEntriesPdf2000(benchmark::State &state)
{
    resultsList(state, ListFormat::Pdf, 2000, ListType::EntryList);
}
void BM_ListCheckInPdf2000(benchmark::State &state)
{
    resultsList(state, ListFormat::Pdf, 2000, ListType::CheckInList);
}

} // namespace

BENCHMARK(BM_ListResultsText1000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ListResultsHtml1000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ListResultsPdf300)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ListEntriesPdf2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListCheckInPdf2000)->Unit(benchmark::kMillisecond)->Iterations(3);
