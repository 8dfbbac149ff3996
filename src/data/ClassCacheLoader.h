#pragma once

#include "common/ClassKinds.h"

#include <QString>
#include <optional>

namespace kelvane {

class FileGroup;
class TDataModule2;
class TableView;
struct ClassCacheEntry;

/// What the working window shows after the class cache was loaded.
struct ClassCacheSummary {
    bool showGroups = false; ///< some class has group scoring and the final race is not reached
    bool showFinal = false;  ///< some class has a final series
};

/// The class settings of the current record of a class view, copied into a cache entry.
/// Selection flags and finish counter are left alone.
void fillClassCacheEntry(const TableView &klassen, ClassCacheEntry &entry);

/// Rebuilds the class cache from the class table through the second class view. A race-mark
/// text shorter than 15 characters is padded with "0" and written back. When a class needs
/// more than three crew members the group gets its crew table. qualifyingClass is the
/// qualifying class of a final series (kept in the settings file), 0 when there is none.
ClassCacheSummary loadClassCache(TDataModule2 &dm, FileGroup *group, int qualifyingClass = 0);

/// Final-series role of a class as the cache load assigns it from the regatta's final
/// parameters (20 characters) and the qualifying class.
FinalRole finalRoleOf(int classNr, std::optional<ClassKind> kind, const QString &finalParameters, int qualifyingClass);

} // namespace kelvane
