// The whole scoring run of a 1000-boat class over 15 races as the Wertung tab and
// `kelvane-cli score` perform it: load the workspace from the tables, check, score, write back
// into entries, results, class and race protocols. The group is built once from an exchange
// file made up here; every iteration scores it again.
#include "common/TextFile.h"
#include "common/UserInterface.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "exchange/RegattaCsvImport.h"
#include "scoring/ScoringRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace kelvane;

namespace {

class SilentUserInterface : public UserInterface {
public:
    Answer message(MsgKind, const QString &text, Buttons buttons) override
    {
        last = text;
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::No : Answer::Ok;
    }
    std::optional<QString> openFile(const FileDialogOptions &) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogOptions &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    QString last;
};

/// 1000 boats, 15 races, one result in twenty with a code.
QString largeRegatta(int boats)
{
    QStringList lines{
        QStringLiteral("#Reg_V4.7;Bench;02.-03.05.2026;Gesa Ahrens;N;;J;GER;J;N;N;N;0;N;N;N;2;2;3;N;N;12.5;0;N;Deutsch;J;,Logo:Banner;1;0;0;0;0;0;0;N;N;;00000000000000000000;N;N;N;N;N;N;N;N;N;N;N;N;N;N;0;;111111111;J;N;"),
        QStringLiteral("#Kla;1;Gross;K;Klassen-Wertung;R;Rangplatz;LPS;J;0;1;N;P;N;N;0;2;000000000000000000000000;;111111111111111;J;") + QStringLiteral("00:00:00").repeated(15) + QStringLiteral(";0;1;0;0;0;;;N;")};
    auto key = [](int b) { return QStringLiteral("00") + QString::number(10000 + b).rightJustified(10, u' ') + QStringLiteral("GER&&&0100"); };
    for (int b = 0; b < boats; ++b)
        lines << QStringLiteral("#Seg;%1;%2;GER;%3;;Name%2;Vor;14;;SVT;N 201;;;;;;;;;;;;;;;;;0;0;0;0;1;;;;;;;0;;12.5;B;N;N;N;;;;;;;;;;;;;0;;;;;;;;;;N;1;;;0;;0;")
                     .arg(key(b)).arg(b + 1).arg(10000 + b);
    std::mt19937 random(7);
    const char *codes[] = {"DNF", "DNC", "OCS", "DSQ", "RET", "DNS", "BFD", "ZFP"};
    std::vector<int> order(static_cast<size_t>(boats));
    std::iota(order.begin(), order.end(), 0);
    for (int q = 1; q <= 15; ++q) {
        std::shuffle(order.begin(), order.end(), random);
        int place = 0;
        for (int b : order) {
            QString rank = QString::number(++place), code;
            if (random() % 20 == 0) {
                code = QString::fromLatin1(codes[random() % std::size(codes)]);
                if (code != QLatin1String("ZFP"))
                    rank.clear();
            }
            lines << QStringLiteral("#Er;%1;%2;%2;%3;GER;%4;;;;;;;;;;%5;;%6;;0;;")
                         .arg(key(b)).arg(q).arg(10000 + b).arg(rank, code, code == QLatin1String("ZFP") ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

/// state.range(1) = 1: every iteration scores with another number of discards, so that
/// totals and discarded races change and write-back writes rows; 0: the class is scored
/// again as it is, and write-back finds nothing to write after the first run.
void BM_ScoringRunWholePath(benchmark::State &state)
{
    QTemporaryDir dir;
    SilentUserInterface ui;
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
        f.write(TextFile::toCp1252(largeRegatta(static_cast<int>(state.range(0)))));
    }
    if (!RegattaCsvImport(dm, group, ui).importFile(csv)) {
        state.SkipWithError("the exchange file was not imported");
        return;
    }
    {
        RecordRules rules{dm, group, ui};
        rules.reloadClassCache();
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
    group.MarkSaved();
    group.CloseFileGroup();
}
BENCHMARK(BM_ScoringRunWholePath)
    ->ArgNames({"boats", "rewrite"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

} // namespace
