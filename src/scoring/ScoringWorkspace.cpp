/*
 * Entries live in a fixed store and the scoring order is a list of indexes into it. Appending
 * extends both, clearing empties both with a run's findings, and permute rewrites a slice of the
 * order.
 */
#include "scoring/ScoringWorkspace.h"

namespace kelvane {

bool ScoringEntry::holdsSecondaryClass(int classNumber) const
{
    return std::find(secondaryClasses.begin(), secondaryClasses.end(), classNumber)
           != secondaryClasses.end();
}

ScoringEntry &ScoringWorkspace::append(ScoringEntry entry)
{
    m_order.push_back(static_cast<int>(m_entries.size()));
    m_entries.push_back(std::move(entry));
    return m_entries.back();
}

void ScoringWorkspace::clear()
{
    m_entries.clear();
    m_order.clear();
    m_statistics.fill(RaceStatistics{});
    flags = {};
    rankedCount = 0;
    countedRaceCount = 0;
    legend.clear();
}

void ScoringWorkspace::permute(int from, const std::vector<int> &newOrder)
{
    m_orderBuffer.resize(newOrder.size());
    // Gathered into a buffer first, since newOrder names old positions that copying in place could
    // overwrite before reading.
    for (size_t k = 0; k < newOrder.size(); ++k)
        m_orderBuffer[k] = m_order[static_cast<size_t>(from + newOrder[k])];
    std::copy(m_orderBuffer.begin(), m_orderBuffer.end(), m_order.begin() + from);
}

} // namespace kelvane
