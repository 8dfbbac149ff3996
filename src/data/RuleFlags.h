#pragma once

namespace kelvane {

/// Program-wide switches the record rules read. Whoever sets one clears it again when its
/// work is done (the write-through requests and the protocol-write flag are cleared by the
/// rule that consumes them).
struct RuleFlags {
    /// The scoring run writes: class, result, protocol and results-view posts leave the
    /// changed state alone.
    bool scoringRunning = false;
    /// The exchange import writes: the entry and protocol post checks are skipped.
    bool exchangeImport = false;
    /// The scoring run writes race statistics into a protocol record: its post check is
    /// skipped once.
    bool protocolWrite = false;
    /// Running numbers are being rewritten: the entry edit and post rules stand aside.
    bool renumbering = false;
    /// The results tab is entering results: posts of the results views mark the group changed.
    bool resultsEntryActive = false;
    /// Write the posted line's result of writeThroughRace into the results table.
    bool writeThroughSeg = false;
    bool writeThroughSegZE = false;
    bool writeThroughSegDr = false;
    /// The race chosen for result entry (1 to 15).
    int writeThroughRace = 0;
    /// The options dialog posts the regatta record: that post marks the group changed.
    bool optionsPosted = false;
    /// The entries grid looks up a club or boat typed into a cell itself.
    bool clubBoatChecksOff = false;
    /// Many boats change class at once (the group building): a rekey leaves the results views
    /// as they are, and the writer refreshes them once at the end.
    bool resultViewsRefreshedLater = false;
};

} // namespace kelvane
