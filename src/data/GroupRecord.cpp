/*
 * Reads the group classes of a regatta from its class table, maps group letters to classes under a
 * pairing, and moves the group fields between a GroupRecord and the current regatta record. find
 * makes one pass over the table, then sorts the kept rows by class number, so the first four
 * primary classes and the lowest-numbered secondary class are the ones chosen. read repairs
 * out-of-range stored values on the way in; write compares before it edits, so an unchanged record
 * is never posted.
 */
#include "data/GroupRecord.h"

#include "common/ClassKinds.h"
#include "common/Numbers.h"
#include "data/TableBulk.h"
#include "data/TableView.h"

#include <algorithm>

namespace kelvane {

GroupClasses GroupClasses::find(const QString &classFile)
{
    GroupClasses found;
    TableScan scan(classFile, {QStringLiteral("KlNr"), QStringLiteral("Kl_Art"), QStringLiteral("Gr_Wert"),
                               QStringLiteral("Gewert_Wf")});
    std::vector<std::pair<int, std::pair<QString, QString>>> groupClasses;
    while (scan.next()) {
        // Column 2 is Gr_Wert: rows without group scoring are dropped before sorting.
        if (!scan.logical(2))
            continue;
        groupClasses.push_back({scan.integer(0), {scan.text(1), scan.text(3)}});
    }
    std::sort(groupClasses.begin(), groupClasses.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[nr, fields] : groupClasses) {
        // The range check comes after sorting, so a number out of range takes no place among the
        // four primaries.
        if (nr < 1 || nr > MaxClasses)
            continue;
        const auto kind = classKindFromCode(fields.first);
        // A fifth primary class is ignored, and only the kept ones can set racesSailed; a
        // Gewert_Wf text with a '1' or '2' anywhere in it, such as " 12", counts.
        if (kind == ClassKind::Primary && found.primaries.size() < 4) {
            found.primaries.push_back(nr);
            if (fields.second.contains(u'1') || fields.second.contains(u'2'))
                found.racesSailed = true;
        } else if (kind == ClassKind::Secondary && found.overall == 0) {
            found.overall = nr;
        }
    }
    return found;
}

bool GroupClasses::isPrimary(int classNr) const
{
    return std::find(primaries.begin(), primaries.end(), classNr) != primaries.end();
}

bool GroupClasses::holds(int primaryClass, const std::array<int, 5> &secondaryClasses) const
{
    // Class 0 is a boat left without class. overall is tested first because, with no overall class
    // (0), the zeros in empty secondary slots would otherwise match it.
    if (primaryClass == 0 || isPrimary(primaryClass))
        return true;
    return overall != 0
        && std::find(secondaryClasses.begin(), secondaryClasses.end(), overall) != secondaryClasses.end();
}

int GroupRecord::classOfLetter(QChar letter, int pairing, int firstClass, int secondClass)
{
    // The letters that sail in the second group class under each pairing.
    static const std::array<QString, 3> second{QStringLiteral("RY"), QStringLiteral("BR"), QStringLiteral("BY")};
    // Lowercase letters and pairings outside 1 to 3 give 0. Example: letter G, pairing 3, classes
    // 11 and 12: "BY" lacks G, so G sails in 11, while Y would sail in 12.
    if (pairing < 1 || pairing > 3 || !QStringLiteral("BGRY").contains(letter))
        return 0;
    return second[static_cast<size_t>(pairing - 1)].contains(letter) ? secondClass : firstClass;
}

QString GroupRecord::pairingText(int pairing)
{
    switch (pairing) {
    case 1: return QStringLiteral("B mit G    -    R mit Y");
    case 2: return QStringLiteral("B mit R    -    G mit Y");
    case 3: return QStringLiteral("B mit Y    -    G mit R");
    default: return {};
    }
}

namespace {
const QString Kind = QStringLiteral("GrupArt");
const QString Groups = QStringLiteral("GrupZahl");
const QString Pairing = QStringLiteral("GrupPaare");
const QString GoldBoats = QStringLiteral("GrupGoldZahl");
const QString GoldClass = QStringLiteral("GrupGoldKlNr");
const QString SilverClass = QStringLiteral("GrupSilberKlNr");
const QString RacesSailed = QStringLiteral("GrupWfn");
} // namespace

GroupRecord GroupRecord::read(const TableView &regatta)
{
    GroupRecord r;
    if (!regatta.isOpen() || regatta.isEmpty())
        return r;
    const int kind = regatta.integer(Kind);
    // Out-of-range values are repaired, not refused: kind 9 reads as None, groups 0 (an empty
    // field) as 2, pairing 7 as 3 and -1 as 0; the gold and silver fields are taken as stored.
    r.kind = kind >= 0 && kind <= 5 ? static_cast<GroupKind>(kind) : GroupKind::None;
    const int groups = regatta.integer(Groups);
    r.groups = groups >= 2 && groups <= 4 ? groups : 2;
    r.pairing = std::clamp(regatta.integer(Pairing), 0, 3);
    r.goldBoats = regatta.integer(GoldBoats);
    r.goldClass = regatta.integer(GoldClass);
    r.silverClass = regatta.integer(SilverClass);
    r.racesSailed = regatta.logical(RacesSailed);
    return r;
}

bool GroupRecord::write(TableView &regatta) const
{
    if (!regatta.isOpen() || regatta.isEmpty())
        return false;
    const bool finalPhase = kind == GroupKind::GoldSilver;
    // Outside the final phase the gold and silver fields are neither compared nor written, so
    // whatever stands there is kept.
    const bool same = regatta.integer(Kind) == static_cast<int>(kind) && regatta.integer(Groups) == groups
        && regatta.integer(Pairing) == pairing && regatta.integer(GoldBoats) == goldBoats
        && regatta.logical(RacesSailed) == racesSailed
        && (!finalPhase || (regatta.integer(GoldClass) == goldClass && regatta.integer(SilverClass) == silverClass));
    if (same)
        return true;
    // A refused edit returns false with nothing written.
    if (!regatta.edit())
        return false;
    regatta.setInteger(Kind, static_cast<int>(kind));
    regatta.setInteger(Groups, groups);
    regatta.setInteger(Pairing, pairing);
    regatta.setInteger(GoldBoats, goldBoats);
    regatta.setLogical(RacesSailed, racesSailed);
    if (finalPhase) {
        regatta.setInteger(GoldClass, goldClass);
        regatta.setInteger(SilverClass, silverClass);
    }
    return regatta.post();
}

} // namespace kelvane
