#pragma once

#include <QString>

#include <vector>

namespace kelvane {

class ClassCache;
class TDataModule2;

/// What a scoring run needs to know of the regatta's group racing: the group kind and the gold
/// and silver settings of the regatta record, the group classes of the class cache and the
/// sizes of the groups as the entries stand now. Read in this one place.
struct GroupRacing {
    int kind = 0;        ///< `GrupArt`: 0 none, 1 meander, 2 fixed B/G/R/Y, 3 gold and silver, 4 and 5 by hand
    int goldBoats = 0;   ///< `GrupGoldZahl`
    int goldClass = 0;   ///< `GrupGoldKlNr`
    int silverClass = 0; ///< `GrupSilberKlNr`

    bool goldAndSilver() const { return kind == 3 && goldClass != 0 && silverClass != 0 && goldClass != silverClass; }

    /// The regatta record's fields, read without moving the tabs' view; none when no regatta
    /// is open.
    static GroupRacing read(TDataModule2 &dm);
};

/// The primary classes with group scoring, the first four in class-number order.
std::vector<int> groupPrimaryClasses(const ClassCache &cache);

/// The largest number of boats sailing in one of the group's primary classes (entries with the
/// class as `PKl`), counted from the entries as they stand: a split moves boats between the
/// classes long before the stored entry counts are brought up to date.
int largestGroupFleet(TDataModule2 &dm);

/// The boats of the gold class (entries with it as `PKl`): the silver boats rank behind them.
int goldFleetSize(TDataModule2 &dm, int goldClass);

} // namespace kelvane
