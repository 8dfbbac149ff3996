#pragma once

#include "common/ClassKinds.h"

#include <QString>

#include <array>
#include <vector>

namespace kelvane {

class TableView;

/// The settings of a championship with a final as the regatta record keeps them: `HTM_Param`
/// (the final is planned), `MOF_FinWf` (the final race has been scored) and `MOF_Parameter`,
/// 20 characters of two-digit numbers.
struct FinalSeriesSettings {
    bool planned = false;
    bool finalPhase = false;
    int finalRace = 0;          ///< 0 to 15
    float multiplier = 2.0f;    ///< 1.0, 1.5 or 2.0
    int finalBoats = 10;
    int fleetGroups = 1;        ///< 1 to 3
    int finalClass = 0;
    std::array<int, 3> fleetClasses{};
    int fleetOverallClass = 0;
    int overallClass = 0;
    bool fleetFinalNotHeld = false;

    /// A text shorter than 20 characters reads as twenty "0"; a multiplier digit other than
    /// "1" to "3" leaves the multiplier as it is.
    void readParameters(const QString &text);
    /// The 20 characters; position 1 is always "1".
    QString parameterText() const;

    /// Where the overall ranks of a class start in a final series: behind the finalists for
    /// the fleet class of a single fleet group and for the fleet overall class of several
    /// groups, 0 (ranks without the cap at the ranked entries) for the overall class. -1 when
    /// the class ranks as usual.
    int rankOffset(int classNumber, FinalRole role) const;
    /// The classes re-scored before a combined class: the final class and the fleet classes of
    /// the fleet groups, as far as they are set.
    std::vector<int> finalClasses() const;

    /// From the current record of a regatta view (an empty or closed view gives the defaults).
    static FinalSeriesSettings read(const TableView &regatta);
    /// Into the current record of a regatta view; posts only when a field changes. false when
    /// the view has no record or a rule refused the post.
    bool write(TableView &regatta) const;

    friend bool operator==(const FinalSeriesSettings &, const FinalSeriesSettings &) = default;
};

} // namespace kelvane
