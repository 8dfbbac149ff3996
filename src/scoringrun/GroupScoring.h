#pragma once

namespace kelvane {

class TDataModule2;

/// The largest number of boats sailing in one of the group's primary classes (entries with the
/// class as `PKl`), counted from the entries as they stand: a split moves boats between the
/// classes long before the stored entry counts are brought up to date. The group classes are
/// the regatta's `GroupClasses`.
int largestGroupFleet(TDataModule2 &dm);

/// The boats of the gold class (entries with it as `PKl`): the silver boats rank behind them.
int goldFleetSize(TDataModule2 &dm, int goldClass);

} // namespace kelvane
