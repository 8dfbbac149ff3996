// Result entry on a 300-boat class whose 15 races all hold results: posting one changed line
// (checks, re-sort by the sort key, the entry's working fields and its stored result in
// `Ergeb`), and moving the current line, which must not touch the tables at all.
#include "common/TextFile.h"
#include "common/UserInterface.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "entry/ResultEntry.h"
#include "exchange/RegattaCsvImport.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace kelvane;

namespace {

// YesNo and YesNoCancel questions are answered No. Every other kind, YesCancel included, gets Ok.
// The last text is kept so a failure can report it.
class QuietUserInterface : public UserInterface {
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

QString regatta(int boats)
{
    // The class record carries the fleet size, and all 15 races are filled in, with no codes.
    QStringList lines{
        QStringLiteral("#Reg_V4.7;Bench;02.-03.05.2026;Gesa Ahrens;N;;J;GER;J;N;N;N;0;N;N;N;2;2;3;N;N;12.5;0;N;Deutsch;J;,Logo:Banner;1;0;0;0;0;0;0;N;N;;00000000000000000000;N;N;N;N;N;N;N;N;N;N;N;N;N;N;0;;111111111;J;N;"),
        QStringLiteral("#Kla;1;Gross;K;Klassen-Wertung;R;Rangplatz;LPS;J;0;1;N;P;N;N;0;%1;000000000000000000000000;;111111111111111;J;").arg(boats)
            + QStringLiteral("00:00:00").repeated(15) + QStringLiteral(";0;1;0;0;0;;;N;")};
    auto key = [](int b) { return QStringLiteral("00") + QString::number(10000 + b).rightJustified(10, u' ') + QStringLiteral("GER&&&0100"); };
    for (int b = 0; b < boats; ++b)
        lines << QStringLiteral("#Seg;%1;%2;GER;%3;;Name%2;Vor;14;;SVT;N 201;;;;;;;;;;;;;;;;;0;0;0;0;1;;;;;;;0;;12.5;B;N;N;N;;;;;;;;;;;;;0;;;;;;;;;;N;1;;;0;;0;")
                     .arg(key(b)).arg(b + 1).arg(10000 + b);
    for (int q = 1; q <= 15; ++q)
        for (int b = 0; b < boats; ++b)
            lines << QStringLiteral("#Er;%1;%2;%2;%3;GER;%4;;;;;;;;;;;;0;;0;;").arg(key(b)).arg(q).arg(10000 + b).arg((b * 7 + q) % boats + 1);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

/// A group with the class imported and the race chosen on a result entry.
struct Fixture {
    QTemporaryDir dir;
    QuietUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};
    std::unique_ptr<RecordRules> rules;
    std::unique_ptr<ResultEntry> entry;

    // Fails if the file cannot be written, the import fails, class 1 is not a single class, race 7
    // cannot be chosen, or the rows do not number `boats`.
    bool open(int boats)
    {
        group.setDataFolder(dir.path());
        group.NewFileGroup();
        const QString csv = dir.filePath(QStringLiteral("Gross_V4.7.csv"));
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // The text is written as CP1252 bytes.
        f.write(TextFile::toCp1252(regatta(boats)));
        f.close();
        if (!RegattaCsvImport(dm, group, ui).importFile(csv))
            return false;
        rules = std::make_unique<RecordRules>(dm, group, ui);
        rules->reloadClassCache();
        entry = std::make_unique<ResultEntry>(dm, group, *rules, ui);
        // The order is set before the class and race are chosen, so the rows load sorted by the
        // sort key.
        entry->setOrder(ResultEntry::Order::SortKey);
        return entry->selectClassText(QStringLiteral("1")) == ResultEntry::ClassChoice::Single && entry->selectRace(QStringLiteral("7"))
               && entry->rowCount() == boats;
    }
    ~Fixture()
    {
        // The entry is given *rules, so it is destroyed before the rules. The group is marked
        // saved before it is closed.
        entry.reset();
        rules.reset();
        group.MarkSaved();
        group.CloseFileGroup();
    }
};

void BM_ResultEntryPostLine(benchmark::State &state)
{
    Fixture f;
    if (!f.open(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the regatta was not set up");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // A code given and taken back in turn: the line changes its sort key every time.
        const int row = (i * 37) % f.entry->rowCount();
        f.entry->setCurrentRow(row);
        // A line without a code gets DSQ; a line with one has it taken back.
        const bool giving = f.entry->line(row).code.isEmpty();
        f.entry->setField(ResultField::Code, giving ? QStringLiteral("DSQ") : QString());
        if (!f.entry->post()) {
            state.SkipWithError(f.ui.last.toUtf8().constData());
            break;
        }
        // i advances only after the code is taken back, so each row takes two iterations and ends
        // unchanged.
        if (!giving)
            ++i;
    }
}
BENCHMARK(BM_ResultEntryPostLine)->ArgName("boats")->Arg(300)->Unit(benchmark::kMillisecond);

void BM_ResultEntryMoveCurrentRow(benchmark::State &state)
{
    Fixture f;
    if (!f.open(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the regatta was not set up");
        return;
    }
    int row = 0;
    for (auto _ : state) {
        // Only the current row moves, cycling through all rows, so the timing covers selection
        // alone, in microseconds.
        row = (row + 1) % f.entry->rowCount();
        f.entry->setCurrentRow(row);
        benchmark::DoNotOptimize(f.entry->currentRow());
    }
}
BENCHMARK(BM_ResultEntryMoveCurrentRow)->ArgName("boats")->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

} // namespace
