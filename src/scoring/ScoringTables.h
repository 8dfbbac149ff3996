#pragma once

#include "scoring/ScoringParameters.h"
#include "scoring/ScoringWorkspace.h"

#include <QSet>
#include <QString>

namespace kelvane {

class TDataModule2;

/// What loading a class found beside the entries.
struct WorkspaceLoad {
    int highestRaceWithResults = 0; ///< highest `Wfx` the result table holds at all
    int highestClassRace = 0;       ///< highest `Wf` among the results read for the class
    bool onePrimaryClass = false;   ///< every entry has the same `PKl`
    int primaryClass = 0;           ///< that `PKl` when onePrimaryClass
    int negativeTimes = 0;          ///< finish before start, read as 0
};

/// The class settings, regatta options and protocol values of a class, as a run needs them.
/// The caller sets the marks and what group and final-series rules decide.
ScoringParameters loadParameters(TDataModule2 &dm, int classNumber);

/// Fills the workspace with the entries of a class in the natural order of the entries table
/// (its key, `SSNr`; that order decides among equal keys in the first race sort) and their
/// results. Reads through views of its own, so the views of the tabs keep index, filter and
/// position.
WorkspaceLoad loadWorkspace(TDataModule2 &dm, int classNumber, const ScoringParameters &params,
                            ScoringWorkspace &workspace);

/// Writes a scored workspace into entries, results, classes and race protocols, inside one
/// transaction. `takeOver` is stored as `PrimWert`; `storeClassSettings` is false for the
/// temporary re-scorings of group classes, which leave `Gewert_Wf` and `Anz_Strei` alone.
void writeBack(TDataModule2 &dm, int classNumber, const ScoringParameters &params,
               const ScoringWorkspace &workspace, int highestRaceWithResults, bool takeOver,
               bool storeClassSettings = true);

/// The decimal separator of written numbers, as the race office's system uses it.
QChar scoringDecimalSeparator();

} // namespace kelvane
