#pragma once

#include "common/Numbers.h"
#include "scoring/FinishCode.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace kelvane {

/// One entry's result in one race, as the scoring passes work on it.
struct RaceScore {
    qint16 sailedRank = 0;     ///< `GesegRang`; 0 when empty
    qint32 sailedTime = 0;     ///< seconds from start to finish; 0 when there is none
    qint32 correctedTime = 0;  ///< seconds after the handicap correction
    FinishCode code;           ///< the result's `DNF` field
    float redress = -1.0f;     ///< `WiedgutPkt`: redress points for RDG, penalty for SCP and DPI; -1 when empty
    qint16 computedRank = 0;   ///< the place scored in this race (`BerechRang`)
    float points = 0.0f;       ///< race points; negative while the race is discarded
    qint16 zfpCount = 0;       ///< `AnzZFP` of a ZFP; 0 when empty or not above 0, or another code

    bool isDiscarded() const { return points < 0.0f; }
    bool hasRedress() const { return redress > -1.0f; }
};

/// One entry of the class being scored, with its 15 races. The texts are what the result grid
/// and the lists show; the numbers are the entry's handicap and what the run computes.
struct ScoringEntry {
    QString entryKey;    ///< `SSNr`, 22 characters
    QString nationality; ///< `Nat`
    QString sailNumber;  ///< `SNr`
    QString yachtName;   ///< `YachtName`
    QString helm;        ///< `StmName` and the initial of `StmVName` (helmText())
    QString club;        ///< `StmClub`
    QString boatType;    ///< `Boot`
    qint16 yardstick = 0;           ///< `Ystck`; 0 when empty
    qint16 yardstickCorrection = 0; ///< `YstckK`, -9 to +9; 0 when empty
    float timeFactor = 0.0f;        ///< `ILC`, the ORC time-on-time factor (TMF)
    float gph = 0.0f;               ///< `GPH`, shown only
    float plt = 0.0f;               ///< `PLT`
    float pld = 0.0f;               ///< `PLD`
    qint16 primaryClass = 0;        ///< `PKl`; 0 when empty
    /// `SK1` to `SK5`: a secondary class taking over its primary class's scoring keeps the
    /// entries that name it here.
    std::array<qint16, 5> secondaryClasses{};
    qint16 overallRank = 0;    ///< `GesamtRg`
    float totalPoints = 0.0f;  ///< series total
    float rankingPoints = 0.0f;
    std::array<RaceScore, MaxRaces> races{};
    qint32 sortKey = 0;        ///< key of the latest sort

    RaceScore &race(int race) { return races[static_cast<size_t>(race - 1)]; }
    const RaceScore &race(int race) const { return races[static_cast<size_t>(race - 1)]; }
    bool holdsSecondaryClass(int classNumber) const;
};

/// Counts of one race, written to its race-protocol record.
struct RaceStatistics {
    int entered = 0;
    int started = 0;
    int timed = 0;
    int dnaCount = 0;
    float dnfValue = 0.0f; ///< the points a DNF-group boat actually got, 0 when none
    float dnaValue = 0.0f; ///< the points of a DNA boat, 0 when none
};

/// What a run met, for the legend of the lists and the run flags of the class cache.
struct ScoringFlags {
    bool discards = false;
    bool rdg = false;
    bool scpOrDpi = false;
    bool zfp = false;
    bool dnfGroup = false;
    bool dna = false;
    bool dpi = false;
    bool ufd = false;
    bool nsc = false;
    /// Not a code met but the edition the run scored under: the legend names it.
    RulesEdition rules = RulesEdition::Legacy;
};

/// The entries of the class being scored, in an order the scoring passes change: load order
/// first, then race order after each race, final order after ranking. Every list of results
/// reads the entries in this order. Beside them the workspace keeps what one run found: the
/// race statistics, the flags, N and S, and the legend.
///
/// Entries are stored once and the order is a list of indexes, so the sorts of a run move
/// integers, not entries.
class ScoringWorkspace {
public:
    template<typename Entry, typename Workspace>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ScoringEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = Entry *;
        using reference = Entry &;

        Iterator() = default;
        Iterator(Workspace *workspace, int position) : m_workspace(workspace), m_position(position) {}
        Entry &operator*() const { return m_workspace->at(m_position); }
        Entry *operator->() const { return &m_workspace->at(m_position); }
        Iterator &operator++() { ++m_position; return *this; }
        Iterator operator++(int) { Iterator old = *this; ++m_position; return old; }
        bool operator==(const Iterator &other) const { return m_position == other.m_position; }

    private:
        Workspace *m_workspace = nullptr;
        int m_position = 0;
    };
    using iterator = Iterator<ScoringEntry, ScoringWorkspace>;
    using const_iterator = Iterator<const ScoringEntry, const ScoringWorkspace>;

    /// Appends at the end of the current order. References to entries stay valid until the
    /// next append.
    ScoringEntry &append(ScoringEntry entry);
    /// Room for n entries, so that appending them moves none.
    void reserve(int n)
    {
        m_entries.reserve(static_cast<size_t>(std::max(n, 0)));
        m_order.reserve(static_cast<size_t>(std::max(n, 0)));
    }
    /// Drops every entry and everything a run found.
    void clear();

    /// n, the number of entries.
    int size() const { return static_cast<int>(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    /// The entry at a position of the current order, 0 for the first.
    ScoringEntry &at(int position) { return m_entries[static_cast<size_t>(m_order[static_cast<size_t>(position)])]; }
    const ScoringEntry &at(int position) const { return m_entries[static_cast<size_t>(m_order[static_cast<size_t>(position)])]; }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size()}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    /// Stable ascending sort by an integer key computed once per entry (stored as its sort
    /// key): entries with equal keys keep their order.
    template<typename KeyFunction>
    void sortBy(KeyFunction key);

    /// Reorders positions from, from + 1, …: the entry now at from + k is the one that was at
    /// from + newOrder[k].
    void permute(int from, const std::vector<int> &newOrder);

    /// Removes every entry the predicate holds for; the others keep their order.
    template<typename Predicate>
    void removeIf(Predicate predicate);

    RaceStatistics &statistics(int race) { return m_statistics[static_cast<size_t>(race - 1)]; }
    const RaceStatistics &statistics(int race) const { return m_statistics[static_cast<size_t>(race - 1)]; }
    void clearStatistics() { m_statistics.fill(RaceStatistics{}); }

    ScoringFlags flags;
    int rankedCount = 0;      ///< N: entries with a finishing result in a counted race
    int countedRaceCount = 0; ///< S: races marked "1" to "5"
    QString legend;           ///< up to four lines separated by "\r", for the lists

private:
    std::vector<ScoringEntry> m_entries;
    std::vector<int> m_order;
    std::array<RaceStatistics, MaxRaces> m_statistics{};
    std::vector<std::uint64_t> m_sortBuffer;
    std::vector<int> m_orderBuffer;
};

template<typename KeyFunction>
void ScoringWorkspace::sortBy(KeyFunction key)
{
    // Key and old position packed into one integer: sorting those is a stable sort by key
    // at the cost of sorting plain numbers.
    const size_t n = m_order.size();
    m_sortBuffer.resize(n);
    for (size_t i = 0; i < n; ++i) {
        ScoringEntry &entry = m_entries[static_cast<size_t>(m_order[i])];
        entry.sortKey = key(static_cast<const ScoringEntry &>(entry));
        const auto biased = static_cast<std::uint32_t>(entry.sortKey) ^ 0x80000000u;
        m_sortBuffer[i] = (static_cast<std::uint64_t>(biased) << 32) | static_cast<std::uint32_t>(i);
    }
    std::sort(m_sortBuffer.begin(), m_sortBuffer.end());
    m_orderBuffer.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_orderBuffer[i] = m_order[static_cast<size_t>(m_sortBuffer[i] & 0xffffffffu)];
    m_order.swap(m_orderBuffer);
}

template<typename Predicate>
void ScoringWorkspace::removeIf(Predicate predicate)
{
    std::erase_if(m_order, [&](int index) {
        return predicate(static_cast<const ScoringEntry &>(m_entries[static_cast<size_t>(index)]));
    });
}

} // namespace kelvane
