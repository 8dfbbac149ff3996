#pragma once

// Small classes for the scoring tests, written the way a result sheet reads.

#include "scoring/ScoringParameters.h"
#include "scoring/ScoringWorkspace.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace kelvane::test {

/// One result as the race office notes it: "3" (place 3), "DNF", "RDG:3.5" (redress points),
/// "9 SCP:5" (place 9, penalty 5), "3 ZFP:2" (place 3, two ZFP penalties), "" (nothing). UFD
/// and NSC are codes only under a rules edition.
inline RaceScore placeResult(const QString &text, RulesEdition rules = RulesEdition::Legacy)
{
    RaceScore score;
    for (const QString &token : text.split(u' ', Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const int place = token.toInt(&isNumber);
        if (isNumber) {
            score.sailedRank = static_cast<qint16>(place);
            continue;
        }
        const QStringList parts = token.split(u':');
        score.code = FinishCode(parts.at(0), rules);
        if (parts.size() > 1) {
            if (score.code.is(Code::ZFP))
                score.zfpCount = static_cast<qint16>(parts.at(1).toInt());
            else
                score.redress = parts.at(1).toFloat();
        }
    }
    return score;
}

/// Entries with sail numbers "1", "2", … in this order, each with its results of races 1, 2, ….
inline ScoringWorkspace placesClass(std::initializer_list<std::initializer_list<const char *>> boats,
                                    RulesEdition rules = RulesEdition::Legacy)
{
    ScoringWorkspace workspace;
    int number = 0;
    for (const auto &results : boats) {
        ScoringEntry entry;
        entry.sailNumber = QString::number(++number);
        entry.nationality = QStringLiteral("GER");
        int race = 0;
        for (const char *result : results)
            entry.race(++race) = placeResult(QString::fromUtf8(result), rules);
        workspace.append(entry);
    }
    return workspace;
}

inline ScoringParameters placesParameters(const char *marks, PointsSystem system = PointsSystem::LowPoint)
{
    ScoringParameters params;
    params.classNumber = 3;
    params.scoringKind = ScoringKind::ClassScoring;
    params.resultKind = ResultKind::Place;
    params.pointsSystem = system;
    params.marks = RaceMarks::fromText(QString::fromLatin1(marks));
    return params;
}

/// Sail numbers in the workspace's current order.
inline QStringList sailNumbers(const ScoringWorkspace &workspace)
{
    QStringList list;
    for (const ScoringEntry &entry : workspace)
        list << entry.sailNumber;
    return list;
}

inline const ScoringEntry &boat(const ScoringWorkspace &workspace, const QString &sailNumber)
{
    for (const ScoringEntry &entry : workspace) {
        if (entry.sailNumber == sailNumber)
            return entry;
    }
    throw std::logic_error("no such boat");
}

inline const ScoringEntry &boat(const ScoringWorkspace &workspace, int sailNumber)
{
    return boat(workspace, QString::number(sailNumber));
}

} // namespace kelvane::test

namespace kelvane::test {

/// A result taken with its stored points (races marked "2" or "5"): points and computed rank
/// as read back from the result table.
inline RaceScore fixedResult(float points, int rank = 0, const char *code = "")
{
    RaceScore score;
    score.points = points;
    score.computedRank = static_cast<qint16>(rank);
    score.code = FinishCode(QString::fromLatin1(code));
    return score;
}

/// Entries with sail numbers "1", "2", … whose races are given as stored results.
inline ScoringWorkspace fixedClass(std::initializer_list<std::initializer_list<RaceScore>> boats)
{
    ScoringWorkspace workspace;
    int number = 0;
    for (const auto &results : boats) {
        ScoringEntry entry;
        entry.sailNumber = QString::number(++number);
        int race = 0;
        for (const RaceScore &result : results)
            entry.race(++race) = result;
        workspace.append(entry);
    }
    return workspace;
}

} // namespace kelvane::test
