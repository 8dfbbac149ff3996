/*
 * Counts the boats of each class number from the entries' `PKl` field and answers two questions
 * from those counts: the largest fleet among the group's primary classes, and the size of one
 * given class. Every call scans the entry table afresh. Closed tables or class numbers outside 1
 * to MaxClasses give 0.
 */
#include "scoringrun/GroupScoring.h"

#include "common/Numbers.h"
#include "data/GroupRecord.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"

#include <algorithm>
#include <array>

namespace kelvane {

namespace {

/// Boats per class number by `PKl`.
std::array<int, MaxClasses + 1> boatsByPrimaryClass(TDataModule2 &dm)
{
    // Indexed by class number; slot 0 stays 0, and every slot stays 0 when `Seg` is closed.
    std::array<int, MaxClasses + 1> counts{};
    if (!dm.Seg.isOpen())
        return counts;
    TableScan scan(dm.Seg.filePath(), {QStringLiteral("PKl")}, QString(), TableScan::StoredOrder);
    while (scan.next()) {
        // A non-numeric text reads as 0 and, like numbers above MaxClasses, falls outside the
        // range check and is not counted.
        const int k = scan.text(0).trimmed().toInt();
        if (k >= 1 && k <= MaxClasses)
            ++counts[static_cast<size_t>(k)];
    }
    return counts;
}

} // namespace

int largestGroupFleet(TDataModule2 &dm)
{
    if (!dm.Klassen.isOpen())
        return 0;
    const GroupClasses classes = GroupClasses::find(dm.Klassen.filePath());
    if (classes.primaries.empty())
        return 0;
    const std::array<int, MaxClasses + 1> counts = boatsByPrimaryClass(dm);
    int largest = 0;
    for (int k : classes.primaries)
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
