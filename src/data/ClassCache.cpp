/*
 * Keeps the per-class settings cache; reset restores defaults but carries the three selection
 * flags over.
 */
#include "data/ClassCache.h"

#include <algorithm>

namespace kelvane {

void ClassCache::reset()
{
    for (auto &e : m_entries) {
        ClassCacheEntry fresh;
        fresh.resultSelected = e.resultSelected;
        fresh.printSelected = e.printSelected;
        fresh.protocolSelected = e.protocolSelected;
        e = fresh;
    }
    anyBirthYear = false;
    anyTimeResults = false;
}

int ClassCache::largestCrewSize() const
{
    int largest = 0;
    // Class 0 is skipped; only existing entries count.
    for (size_t i = 1; i < m_entries.size(); ++i)
        if (m_entries[i].exists)
            largest = std::max(largest, m_entries[i].crewSize);
    return largest;
}

} // namespace kelvane
