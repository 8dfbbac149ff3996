// The scoring engine on fleets of championship size: one class of 1000 boats and one of 5000
// over 15 races, low point with two discards, codes, shared places and tied series mixed in.
// Only the scoring is timed; each iteration starts from a fresh copy of the loaded workspace.
#include "scoring/ScoringEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

using namespace kelvane;

namespace {

constexpr int Races = 15;

// One in twenty results carries a code, one finisher in twenty shares its place with the boat
// before it, and every fiftieth boat copies the results of the boat before it, so that the
// series has fully tied entries for both tie-break steps.
ScoringWorkspace placesClass(int boats, std::uint32_t seed)
{
    std::mt19937 random(seed);
    const char *codes[] = {"DNF", "DNC", "OCS", "DSQ", "DNE", "RET", "DNS", "BFD", "RDG", "ZFP", "SCP", "DNA"};
    std::vector<ScoringEntry> entries(static_cast<size_t>(boats));
    for (int i = 0; i < boats; ++i) {
        entries[static_cast<size_t>(i)].sailNumber = QString::number(i + 1);
        entries[static_cast<size_t>(i)].nationality = QStringLiteral("GER");
    }
    std::vector<int> finish(static_cast<size_t>(boats));
    std::iota(finish.begin(), finish.end(), 0);
    for (int race = 1; race <= Races; ++race) {
        std::shuffle(finish.begin(), finish.end(), random);
        int place = 0;
        for (int boat : finish) {
            RaceScore &score = entries[static_cast<size_t>(boat)].race(race);
            if (place == 0 || random() % 20 != 0)
                ++place;
            score.sailedRank = static_cast<qint16>(place);
            if (random() % 20 == 0) {
                const char *code = codes[random() % std::size(codes)];
                score.code = FinishCode(QString::fromLatin1(code));
                if (score.code.is(Code::RDG)) {
                    score.sailedRank = 0;
                    score.redress = static_cast<float>(1 + random() % 40) / 2.0f;
                } else if (score.code.is(Code::SCP)) {
                    score.redress = static_cast<float>(1 + random() % 5);
                } else if (score.code.is(Code::ZFP)) {
                    score.zfpCount = 1;
                } else {
                    score.sailedRank = 0;
                }
            }
        }
    }
    for (int i = 49; i < boats; i += 50)
        entries[static_cast<size_t>(i)].races = entries[static_cast<size_t>(i - 1)].races;

    ScoringWorkspace workspace;
    for (ScoringEntry &entry : entries)
        workspace.append(std::move(entry));
    return workspace;
}

ScoringParameters lowPointWithTwoDiscards()
{
    ScoringParameters params;
    params.classNumber = 1;
    params.scoringKind = ScoringKind::ClassScoring;
    params.resultKind = ResultKind::Place;
    params.pointsSystem = PointsSystem::LowPoint;
    params.marks = RaceMarks::fromText(u"111111111111111");
    params.discards = 2;
    params.rankingList = true;
    return params;
}

void scoreRepeatedly(benchmark::State &state, const ScoringWorkspace &loaded, const ScoringParameters &params)
{
    std::vector<ScoringMessage> messages;
    for (auto _ : state) {
        state.PauseTiming();
        ScoringWorkspace workspace = loaded;
        messages.clear();
        state.ResumeTiming();
        const bool scored = scoreClass(workspace, params, messages);
        benchmark::DoNotOptimize(workspace.at(0).overallRank);
        if (!scored || !messages.empty()) {
            state.SkipWithError("the class was not scored cleanly");
            break;
        }
    }
}

void BM_ScoreClassByPlaces(benchmark::State &state)
{
    const ScoringWorkspace loaded = placesClass(static_cast<int>(state.range(0)), 4711);
    scoreRepeatedly(state, loaded, lowPointWithTwoDiscards());
}
BENCHMARK(BM_ScoreClassByPlaces)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Yardstick with current: every race corrected through the single-precision Schabrod steps.
void BM_ScoreClassSchabrod(benchmark::State &state)
{
    ScoringWorkspace loaded = placesClass(static_cast<int>(state.range(0)), 815);
    std::mt19937 random(42);
    for (ScoringEntry &entry : loaded) {
        entry.yardstick = static_cast<qint16>(90 + random() % 40);
        for (RaceScore &score : entry.races)
            score.sailedTime = score.sailedRank > 0 ? 3000 + score.sailedRank * 3 : 0;
    }
    ScoringParameters params = lowPointWithTwoDiscards();
    params.scoringKind = ScoringKind::YardstickCurrent;
    params.resultKind = ResultKind::StoppedTime;
    for (RaceProtocolValues &race : params.protocol)
        race = {12.0, 1.5, 6.5};
    scoreRepeatedly(state, loaded, params);
}
BENCHMARK(BM_ScoreClassSchabrod)->Arg(1000)->Unit(benchmark::kMillisecond);

// The worst case for the tie-breaks: every boat has the same total (fixed races of equal
// points), so the whole fleet is one tie group ordered by its places and last races.
void BM_ScoreClassAllTied(benchmark::State &state)
{
    std::mt19937 random(7);
    ScoringWorkspace loaded;
    for (int i = 0; i < state.range(0); ++i) {
        ScoringEntry entry;
        entry.sailNumber = QString::number(i + 1);
        for (RaceScore &score : entry.races) {
            score.points = 10.0f;
            score.computedRank = static_cast<qint16>(1 + random() % 30);
        }
        loaded.append(std::move(entry));
    }
    ScoringParameters params = lowPointWithTwoDiscards();
    params.marks = RaceMarks::fromText(u"222222222222222");
    scoreRepeatedly(state, loaded, params);
}
BENCHMARK(BM_ScoreClassAllTied)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
