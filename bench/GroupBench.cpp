// A new split of a group regatta as "Neue Gruppen nach gesegelten Wettfahrten" and
// `kelvane-cli groups --new` perform it: the overall class scored silently where it is out of
// date (before the first split; a split leaves it up to date), 400 boats dealt by overall rank
// over four groups (rekeying their results), the groups' races fixed. Every iteration splits
// the same regatta again, so every boat moves.
#include "OpenRegatta.h"
#include "entry/GroupBuilding.h"

#include <benchmark/benchmark.h>

using namespace kelvane;

namespace {

/// Four group classes and the overall class 5; all boats start in group 1 with three races
/// scored there.
QString groupRegatta(int boats)
{
    const QString classLine = QStringLiteral("#Kla;%1;Gruppe %1;K;Klassen-Wertung;R;Rangplatz;LPS;N;0;1;N;%2;J;N;0;2;000000000000000000000000;;%3;J;")
        + QStringLiteral("00:00:00").repeated(15) + QStringLiteral(";0;1;0;0;0;;;N;");
    QStringList lines;
    for (const QString &line : bench::largeRegatta(boats).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("#Kla"))) {
            for (int c = 1; c <= 5; ++c)
                lines << classLine.arg(c).arg(c == 5 ? QStringLiteral("S") : QStringLiteral("P")).arg(c == 1 || c == 5 ? QStringLiteral("111000000000000")
                                                                                          : QStringLiteral("000000000000000"));
        } else if (line.startsWith(QLatin1String("#Seg"))) {
            QStringList parts = line.split(u';');
            parts[1 + 31] = QStringLiteral("1");                       // PKl
            parts[1 + 33] = QStringLiteral("5");                       // SK1
            parts[1 + 38] = QString::number(lines.size());             // QualRg
            lines << parts.join(u';');
        } else if (line.startsWith(QLatin1String("#Er"))) {
            if (line.section(u';', 2, 2).toInt() <= 3)
                lines << line;
        } else {
            lines << line;
        }
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void BM_GroupSplit400(benchmark::State &state)
{
    bench::OpenRegatta regatta(groupRegatta(400));
    if (!regatta.imported) {
        state.SkipWithError(regatta.ui.last.toUtf8().constData());
        return;
    }
    GroupBuilding building(regatta.dm, regatta.ui, &regatta.group, regatta.rules.get());
    building.reload();
    if (!building.firstMeander(4)) {
        state.SkipWithError(regatta.ui.last.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        if (!building.newMeander()) {
            state.SkipWithError(regatta.ui.last.toUtf8().constData());
            break;
        }
    }
}
BENCHMARK(BM_GroupSplit400)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
