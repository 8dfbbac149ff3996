// The regatta exchange file of a championship: 1000 boats in 10 classes with 15 races each
// (15000 result lines) and a crew line per boat. The import must stay linear in the number of
// lines; the export reads every table once.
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

class SilentUi : public UserInterface {
public:
    Answer message(MsgKind, const QString &, Buttons) override { return Answer::Yes; }
    std::optional<QString> openFile(const FileDialogOptions &) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogOptions &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
};

QString line(Section section, const QMap<QString, QString> &values)
{
    QString text = tag(section);
    for (const FieldDescriptor &d : descriptors(section)) {
        QString v = values.value(d.name);
        if (v.isEmpty() && d.type == ValueType::Logical)
            v = QStringLiteral("N");
        else if (v.isEmpty() && d.type != ValueType::Text)
            v = QStringLiteral("0");
        text += v + QLatin1Char(';');
    }
    return text;
}

QString championship(int boats, int classes, int races)
{
    QStringList lines{line(Section::Regatta, {{"RegName", "Meisterschaft"}})};
    for (int k = 1; k <= classes; ++k)
        lines << line(Section::Classes, {{"KlNr", QString::number(k)}, {"KlName", QStringLiteral("Klasse %1").arg(k)},
                                         {"Msch_St", "4"}, {"Gewert_Wf", QString(15, u'0')}});
    QStringList keys;
    for (int i = 0; i < boats; ++i) {
        const int k = i % classes + 1;
        const QString snr = QString::number(1000 + i);
        const QString key = QStringLiteral("00") + snr.rightJustified(10) + QStringLiteral("GER&&&")
            + QString::number(k).rightJustified(2, u'0') + QStringLiteral("00");
        keys << key;
        lines << line(Section::Entries, {{"SSNr", key}, {"SNr", snr}, {"Nat", "GER"}, {"PKl", QString::number(k)},
                                         {"YachtName", QStringLiteral("Yacht %1").arg(i * 7 % boats)}, {"AnzZFP", "1"}});
    }
    for (const QString &key : keys)
        lines << line(Section::Crews, {{"SSNr", key}, {"Crew4Name", "Vierte"}});
    for (const QString &key : keys)
        for (int r = 1; r <= races; ++r)
            lines << line(Section::Results, {{"SSNr", key}, {"Wfx", QString::number(r)}, {"Wf", QString::number(r)},
                                             {"GesegRang", QString::number(r)}});
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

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
        group.MarkSaved();
        group.CloseFileGroup();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportChampionship)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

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
