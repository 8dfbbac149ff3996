#include "scoringrun/GroupScoring.h"

#include "common/Numbers.h"
#include "data/ClassCache.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"

#include <array>

namespace kelvane {

namespace {

/// Boats per class number by `PKl`.
std::array<int, MaxClasses + 1> boatsByPrimaryClass(TDataModule2 &dm)
{
    std::array<int, MaxClasses + 1> counts{};
    if (!dm.Seg.isOpen())
        return counts;
    TableScan scan(dm.Seg.filePath(), {QStringLiteral("PKl")}, QString(), TableScan::StoredOrder);
    while (scan.next()) {
        const int k = scan.text(0).trimmed().toInt();
        if (k >= 1 && k <= MaxClasses)
            ++counts[static_cast<size_t>(k)];
    }
    return counts;
}

} // namespace

GroupRacing GroupRacing::read(TDataModule2 &dm)
{
    GroupRacing g;
    if (!dm.Regatta.isOpen())
        return g;
    TableView regatta(QStringLiteral("RegattaGruppen"));
    regatta.setFilePath(dm.Regatta.filePath());
    regatta.open();
    regatta.first();
    if (regatta.isEmpty())
        return g;
    g.kind = regatta.integer(QStringLiteral("GrupArt"));
    g.goldBoats = regatta.integer(QStringLiteral("GrupGoldZahl"));
    g.goldClass = regatta.integer(QStringLiteral("GrupGoldKlNr"));
    g.silverClass = regatta.integer(QStringLiteral("GrupSilberKlNr"));
    return g;
}

std::vector<int> groupPrimaryClasses(const ClassCache &cache)
{
    std::vector<int> classes;
    for (int k = 1; k <= MaxClasses && classes.size() < 4; ++k)
        if (cache.exists(k) && cache[k].groupScoring && cache[k].kind == ClassKind::Primary)
            classes.push_back(k);
    return classes;
}

int largestGroupFleet(TDataModule2 &dm)
{
    const std::array<int, MaxClasses + 1> counts = boatsByPrimaryClass(dm);
    int largest = 0;
    for (int k : groupPrimaryClasses(dm.classCache))
        largest = std::max(largest, counts[static_cast<size_t>(k)]);
    return largest;
}

int goldFleetSize(TDataModule2 &dm, int goldClass)
{
    if (goldClass < 1 || goldClass > MaxClasses)
        return 0;
    return boatsByPrimaryClass(dm)[static_cast<size_t>(goldClass)];
}

} // namespace kelvane
