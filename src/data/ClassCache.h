#pragma once

#include "common/Numbers.h"
#include "common/ClassKinds.h"

#include <QString>
#include <array>
#include <optional>

namespace kelvane {

/// In-memory copy of the settings of class numbers 0 to MaxClasses, kept in step by the class rules.
struct ClassCacheEntry {
    bool exists = false;
    QString name;
    std::optional<ScoringKind> scoringKind; ///< `Wert_Art`; none for an unknown letter
    std::optional<ResultKind> resultKind;   ///< `Erg_Art`
    std::optional<ClassKind> kind;          ///< `Kl_Art`
    int crewSize = 1;
    int entryCount = 0;
    bool kangaroo = false;
    FinalRole finalRole = FinalRole::NoRole;
    int finishCounter = 0;
    int discards = 0;
    QString pointsSystem;
    bool rankingList = false;
    float rankingFactor = 0.0f;
    bool birthYear = false;
    bool teamScoring = false;
    bool groupScoring = false;
    bool finalSeries = false;
    bool primaryScoring = false;
    /// A result or a scoring setting of the class changed after its last scoring run: the
    /// stored ranks and points and the scoring tab's grid are out of date. Kept in the class
    /// record as `Gewert_Ok` "N" (a run writes "J"), so it is read again with the cache.
    bool changedSinceScored = false;
    bool scored = false; ///< `Gewert_Wf` marks a race as scored
    // Selection flags of result entry, printing and protocol survive reloads.
    bool resultSelected = false;
    bool printSelected = false;
    bool protocolSelected = false;
};

class ClassCache {
public:
    ClassCacheEntry &operator[](int classNr) { return m_entries.at(static_cast<size_t>(classNr)); }
    const ClassCacheEntry &operator[](int classNr) const { return m_entries.at(static_cast<size_t>(classNr)); }
    /// Clears everything but the selection flags.
    void reset();
    /// Largest crew size of the existing classes; 0 when there is none.
    int largestCrewSize() const;
    /// true for 1 to MaxClasses when the class exists.
    bool exists(int classNr) const
    {
        return classNr >= 1 && classNr <= MaxClasses && m_entries[static_cast<size_t>(classNr)].exists;
    }

    // Summary values, set while the cache is loaded.
    bool anyBirthYear = false;
    bool anyTimeResults = false; ///< some class has stopwatch or clock-time results

private:
    std::array<ClassCacheEntry, MaxClasses + 1> m_entries{};
};

} // namespace kelvane
