/*
 * Turns scored race points into the series order and the overall ranks. Discarding drops each
 * entry's worst series races from its total and marks them negative, which the ranking then reads,
 * so it comes first. The series ranking sorts by total in hundredths. Within each group of equal
 * totals it orders entries by their sorted race places and, where those match, by the points of
 * the last counted races. It then writes overall ranks, ranking-list points and the legend into
 * the workspace. A single race is sorted by its own points and skips the tie-breaker; only a
 * qualifying class reads the tie-breaker's marks of entries still equal, to share a rank.
 */
#include "scoring/SeriesRanking.h"

#include "common/Rounding.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace kelvane {

namespace {

// A result counts as finishing when it has no code or a code that keeps the place; N, the
// ranking-list points and the secondary-class ranks all rest on this.
bool isFinishingResult(const RaceScore &score)
{
    return score.code.isNone() || score.code.keepsPlace();
}

// Whether an entry has a finishing result in one of the races the predicate accepts.
template<typename RaceFilter>
bool hasFinishingResult(const ScoringEntry &entry, RaceFilter accepts)
{
    for (int race = 1; race <= MaxRaces; ++race) {
        if (accepts(race) && isFinishingResult(entry.race(race)))
            return true;
    }
    return false;
}

// Bonus points written back as the place they stand for.
int bonusPlaceOfValue(int value)
{
    // The thresholds step a rounded value back to a place: 8 gives place 4, 12 gives 6, and from
    // 13 on the place is the value less 6, so 13 gives 7.
    if (value <= 2)
        return 1;
    if (value <= 5)
        return 2;
    if (value <= 7)
        return 3;
    if (value <= 9)
        return 4;
    if (value <= 11)
        return 5;
    if (value == 12)
        return 6;
    return value - 6;
}

qint32 seriesKey(const ScoringEntry &entry)
{
    // Totals are compared in hundredths: 17.0 and 17.004 both give key 1700 and so go to the
    // tie-breaker as equal.
    return roundHalfEven(static_cast<double>(entry.totalPoints) * 100.0);
}

// The ascending places of one entry in its counted races, for counting places. Comparing two
// such lists element by element decides exactly as counting first places, then second places,
// and so on: at the first difference the smaller place is a place the other entry has fewer
// of; and an entry whose list goes on where the other's ends has one place more.
struct PlaceList {
    std::array<qint16, MaxRaces> places{};
    int count = 0;

    bool operator==(const PlaceList &other) const
    {
        return count == other.count && std::equal(places.begin(), places.begin() + count, other.places.begin());
    }
};

// Example: places {1, 2, 5} are ahead of {1, 3, 3}, decided at the second element; {1, 2} is
// behind {1, 2, 4}, which holds one place more.
bool isAhead(const PlaceList &a, const PlaceList &b)
{
    const int common = std::min(a.count, b.count);
    for (int i = 0; i < common; ++i) {
        if (a.places[static_cast<size_t>(i)] != b.places[static_cast<size_t>(i)])
            return a.places[static_cast<size_t>(i)] < b.places[static_cast<size_t>(i)];
    }
    return a.count > b.count;
}

// Points of the counted races from the last one down, absolute values for discarded races.
struct LastRaces {
    std::array<float, MaxRaces> points{};
    int count = 0;

    bool operator==(const LastRaces &other) const
    {
        return count == other.count && std::equal(points.begin(), points.begin() + count, other.points.begin());
    }
    // A smaller value in the last counted race wins; only when it matches does the race before it
    // decide, and so on.
    bool operator<(const LastRaces &other) const
    {
        return std::lexicographical_compare(points.begin(), points.begin() + count, other.points.begin(),
                                            other.points.begin() + other.count);
    }
};

// Breaks ties among entries of equal totals. The order is the one a walk over neighbouring
// pairs would reach by swapping and starting again after every swap, but sorted within each
// group of equal totals, so that a fleet of thousands with wide ties stays fast.
class TieBreaker {
public:
    TieBreaker(ScoringWorkspace &workspace, const ScoringParameters &params)
        : m_workspace(workspace), m_params(params), m_entered(workspace.size())
    {
        // Collected from the last counted race backwards, skipping races that do not count, so
        // that lastRacesOf lists the latest race first.
        for (int race = params.marks.lastCountedRace(); race >= 1; --race) {
            if (params.marks.counts(race))
                m_racesFromLast.push_back(race);
        }
        m_tiedWithPrevious.assign(static_cast<size_t>(m_entered), 0);
    }

    void run()
    {
        // Groups are found as runs of equal sortKey at neighbouring positions, so the workspace
        // must have been sorted by series key just before.
        int first = 0;
        while (first < m_entered) {
            int last = first + 1;
            while (last < m_entered && m_workspace.at(last).sortKey == m_workspace.at(first).sortKey)
                ++last;
            if (last - first > 1)
                breakByPlaces(first, last);
            first = last;
        }
    }

    /// After run(): whether the entry at a position is still tied with the one before it.
    bool tiedWithPrevious(int position) const { return m_tiedWithPrevious[static_cast<size_t>(position)] != 0; }

private:
    PlaceList placesOf(const ScoringEntry &entry) const
    {
        PlaceList list;
        for (int race = 1; race <= MaxRaces; ++race) {
            const RaceScore &score = entry.race(race);
            if (!m_params.marks.counts(race) || score.isDiscarded())
                continue;
            // Places outside 1 to entered + 2 are left out, among them the 0 that tieBreakPlace
            // gives to codes without a place.
            const int place = tieBreakPlace(score, m_entered, m_params.pointsSystem);
            if (place >= 1 && place <= m_entered + 2)
                list.places[static_cast<size_t>(list.count++)] = static_cast<qint16>(place);
        }
        // Sorted ascending so that two lists compare as counts of first places, second places and
        // so on.
        std::sort(list.places.begin(), list.places.begin() + list.count);
        return list;
    }

    LastRaces lastRacesOf(const ScoringEntry &entry) const
    {
        LastRaces list;
        for (const int race : m_racesFromLast)
            list.points[static_cast<size_t>(list.count++)] = std::fabs(entry.race(race).points);
        return list;
    }

    void breakByPlaces(int first, int last)
    {
        const size_t size = static_cast<size_t>(last - first);
        m_places.resize(size);
        for (size_t i = 0; i < size; ++i)
            m_places[i] = placesOf(m_workspace.at(first + static_cast<int>(i)));
        m_order.resize(size);
        std::iota(m_order.begin(), m_order.end(), 0);
        // Stable, so entries with equal place lists keep the order the series sort gave them.
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](int a, int b) { return isAhead(m_places[static_cast<size_t>(a)], m_places[static_cast<size_t>(b)]); });
        m_workspace.permute(first, m_order);

        // Runs of equal places go on to the last races.
        size_t begin = 0;
        while (begin < size) {
            size_t end = begin + 1;
            // m_places is indexed by the positions before the permute, hence the lookup through
            // m_order.
            const PlaceList &places = m_places[static_cast<size_t>(m_order[begin])];
            while (end < size && m_places[static_cast<size_t>(m_order[end])] == places)
                ++end;
            if (end - begin > 1)
                breakByLastRaces(first + static_cast<int>(begin), first + static_cast<int>(end));
            begin = end;
        }
    }

    void breakByLastRaces(int first, int last)
    {
        const size_t size = static_cast<size_t>(last - first);
        std::vector<LastRaces> lists(size);
        for (size_t i = 0; i < size; ++i)
            lists[i] = lastRacesOf(m_workspace.at(first + static_cast<int>(i)));
        std::vector<int> order(size);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return lists[static_cast<size_t>(a)] < lists[static_cast<size_t>(b)]; });
        m_workspace.permute(first, order);
        // This is the only place an entry is marked tied: equal totals, equal place lists and
        // equal last-race points. The mark sits at the entry's new position, never at the first of
        // the run.
        for (size_t k = 1; k < size; ++k) {
            if (lists[static_cast<size_t>(order[k])] == lists[static_cast<size_t>(order[k - 1])])
                m_tiedWithPrevious[static_cast<size_t>(first) + k] = 1;
        }
    }

    ScoringWorkspace &m_workspace;
    const ScoringParameters &m_params;
    const int m_entered;
    std::vector<int> m_racesFromLast;
    std::vector<char> m_tiedWithPrevious;
    std::vector<PlaceList> m_places;
    std::vector<int> m_order;
};

void assignRankingListPoints(ScoringWorkspace &workspace, const ScoringParameters &params)
{
    // Cleared first, so entries skipped below and classes without a ranking list end with 0.
    for (ScoringEntry &entry : workspace)
        entry.rankingPoints = 0.0f;
    const int discards = std::max(params.discards, 0);
    const int ranked = workspace.rankedCount;
    // Nothing is given without a ranking list, when the discards leave no race to count, or when
    // no entry is ranked; the last also keeps the division by ranked away from zero.
    if (!params.rankingList || params.marks.countedRaces() - discards < 1 || ranked <= 0)
        return;
    int counter = 0;
    for (ScoringEntry &entry : workspace) {
        if (!hasFinishingResult(entry, [&](int race) { return params.marks.isSeriesRace(race); }))
            continue;
        ++counter;
        // An overall rank above N, such as an unranked entry's N + 1 or a rank raised by an
        // offset, is replaced by the entry's count among those with a finishing series result.
        const int rank = entry.overallRank <= ranked ? entry.overallRank : counter;
        // Example: with N = 20, rank 1 gives 100 and rank 20 gives 100 × 1 / 20 = 5; a
        // rankingFactor of 1.2 then makes them 120 and 6.
        float points = single(100.0 * (ranked + 1 - rank) / ranked);
        if (params.rankingFactor != 0.0)
            points = single(static_cast<double>(points) * params.rankingFactor);
        entry.rankingPoints = points;
    }
}

void rank(ScoringWorkspace &workspace, const ScoringParameters &params, int singleRace)
{
    if (singleRace > 0) {
        // The absolute value lets a discarded race sort by the points it had.
        workspace.sortBy([&](const ScoringEntry &entry) {
            return roundHalfEven(std::fabs(static_cast<double>(entry.race(singleRace).points)) * 100.0);
        });
    } else {
        workspace.sortBy(seriesKey);
    }
    // Built in either case, but run only for the series ranking, and only then are its tied marks
    // read.
    TieBreaker ties(workspace, params);
    if (singleRace == 0)
        ties.run();

    const int ranked = rankedEntryCount(workspace, params.marks);
    workspace.rankedCount = ranked;
    // Gold ahead of silver: a stable sort keeps the order of the totals within each group.
    const bool goldAhead = params.goldClass != 0 && singleRace == 0;
    if (goldAhead)
        workspace.sortBy([&](const ScoringEntry &entry) { return entry.primaryClass == params.goldClass ? 0 : 1; });
    const bool sharedRanks = params.finalRole == FinalRole::Qualifying && singleRace == 0 && !goldAhead;
    for (int position = 1; position <= workspace.size(); ++position) {
        // Example without offset or gold class: 10 entries with N = 8 give positions 9 and 10 the
        // rank 9; with rankOffset 12, position 1 ranks 13.
        int overall = params.rankOffset ? *params.rankOffset + position
                      : goldAhead       ? position
                                        : (position <= ranked ? position : ranked + 1);
        // This reads the entry before, already ranked in this loop, so a whole run of tied entries
        // takes the rank of its first: tied positions 4 and 5 both rank 4, and position 6 ranks 6.
        if (sharedRanks && ties.tiedWithPrevious(position - 1))
            overall = workspace.at(position - 2).overallRank;
        workspace.at(position - 1).overallRank = static_cast<qint16>(overall);
    }

    // Comes after the overall ranks, which it reads.
    assignRankingListPoints(workspace, params);
    workspace.legend = legendText(workspace.flags, params.language);
}

} // namespace

int rankedEntryCount(const ScoringWorkspace &workspace, const RaceMarks &marks)
{
    int count = 0;
    for (const ScoringEntry &entry : workspace)
        count += hasFinishingResult(entry, [&](int race) { return marks.counts(race); }) ? 1 : 0;
    return count;
}

void discardRaces(ScoringWorkspace &workspace, const ScoringParameters &params)
{
    // Each pass drops one more race per entry; a race already discarded holds negative points and
    // so is never the worst again.
    for (int pass = 0; pass < params.discards; ++pass) {
        for (ScoringEntry &entry : workspace) {
            int worst = 0;
            float worstPoints = 0.0f;
            for (int race = 1; race <= MaxRaces; ++race) {
                const RaceScore &score = entry.race(race);
                // Strictly greater, starting from 0: among equal worst points the earliest race
                // goes, and a race with 0 points is never discarded. Example: points 3, 7, 7, 2
                // with two discards drop races 2 and 3.
                if (params.marks.isSeriesRace(race) && score.code.isDiscardable() && score.points > worstPoints) {
                    worst = race;
                    worstPoints = score.points;
                }
            }
            // An entry with fewer discardable races holding points than there are passes is left
            // alone in the later passes.
            if (worst == 0)
                continue;
            entry.totalPoints = entry.totalPoints - worstPoints;
            entry.race(worst).points = -worstPoints;
            workspace.flags.discards = true;
        }
    }
}

int tieBreakPlace(const RaceScore &score, int entered, PointsSystem system)
{
    const FinishCode &code = score.code;
    // A result without a code ties on the place computed in that race.
    if (code.isNone())
        return score.computedRank;
    if (code.keepsPlace()) {
        // RDG ties on its redress points, and other place-keeping codes on their race points;
        // under bonus point the value is turned back into a place.
        const int value = roundHalfEven(code.is(Code::RDG) ? score.redress : score.points);
        return system == PointsSystem::BonusPoint ? bonusPlaceOfValue(value) : value;
    }
    // DNA ties behind a DNF-group result, and both behind any finishing place up to the number of
    // entries.
    if (code.is(Code::DNA))
        return entered + 2;
    if (code.isDnfGroup())
        return entered + 1;
    return 0;
}

void rankSeries(ScoringWorkspace &workspace, const ScoringParameters &params)
{
    rank(workspace, params, 0);
}

void rankSingleRace(ScoringWorkspace &workspace, const ScoringParameters &params, int race)
{
    rank(workspace, params, race);
}

void reduceToSecondaryClass(ScoringWorkspace &workspace, const ScoringParameters &params,
                            int secondaryClass)
{
    // The kept entries stay in their order, so the ranks below follow the current order without a
    // new sort.
    workspace.removeIf([&](const ScoringEntry &entry) { return !entry.holdsSecondaryClass(secondaryClass); });
    // N is counted again over the remaining entries only, on series races.
    int ranked = 0;
    for (const ScoringEntry &entry : workspace)
        ranked += hasFinishingResult(entry, [&](int race) { return params.marks.isSeriesRace(race); }) ? 1 : 0;
    workspace.rankedCount = ranked;
    int position = 0;
    for (ScoringEntry &entry : workspace) {
        ++position;
        // As in the series ranking, entries without a finishing result all share N + 1.
        entry.overallRank = static_cast<qint16>(position <= ranked ? position : ranked + 1);
    }
}

QString legendText(const ScoringFlags &flags, ListLanguage language)
{
    const bool english = language == ListLanguage::English;
    QStringList lines;
    if (flags.discards)
        lines << (english ? QStringLiteral("( ) = Discards") : QStringLiteral("( ) = Streicher"));
    if (flags.rdg)
        lines << (english ? QStringLiteral("w = Redress given (RDG)") : QStringLiteral("w = Wiedergutmachung (RDG)"));
    // The DPI line takes the place of the SCP line when both were met.
    if (flags.dpi)
        lines << QStringLiteral("d = Discretionary Penalty (DPI)");
    else if (flags.scpOrDpi)
        lines << (english ? QStringLiteral("s = Scoring Penalty (SCP)") : QStringLiteral("s = Wertungsstrafe (SCP)"));
    if (flags.zfp)
        lines << (english ? QStringLiteral("z = Z-Flag Penalty (ZFP)") : QStringLiteral("z = Z-Flaggenstrafe (ZFP)"));
    // The rules lines always close the legend.
    lines << rulesLegendLines(flags, language);
    return lines.join(u'\r');
}

QStringList rulesLegendLines(const ScoringFlags &flags, ListLanguage language)
{
    const bool english = language == ListLanguage::English;
    QStringList lines;
    if (flags.ufd)
        lines << (english ? QStringLiteral("UFD = U flag disqualification (rule 30.3)")
                          : QStringLiteral("UFD = Disqualifiziert (U-Flagge) nach Regel 30.3"));
    if (flags.nsc)
        lines << (english ? QStringLiteral("NSC = Did not sail the course") : QStringLiteral("NSC = Bahn nicht abgesegelt"));
    // Legacy adds no line.
    switch (flags.rules) {
    case RulesEdition::Legacy: break;
    case RulesEdition::Wr2021:
        lines << (english ? QString::fromUtf8("Scored under the Racing Rules of Sailing 2021–2024")
                          : QString::fromUtf8("Wertung nach den Wettfahrtregeln 2021–2024"));
        break;
    case RulesEdition::Wr2025:
        lines << (english ? QString::fromUtf8("Scored under the Racing Rules of Sailing 2025–2028")
                          : QString::fromUtf8("Wertung nach den Wettfahrtregeln 2025–2028"));
        break;
    }
    return lines;
}

} // namespace kelvane
