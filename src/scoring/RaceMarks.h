#pragma once

#include "common/Numbers.h"

#include <QString>
#include <QStringView>

#include <array>

namespace kelvane {

/// How each race of a class takes part in a scoring run: one mark per race 1 to 15, the
/// working copy of `Gewert_Wf`.
///
/// "0" not scored, "1" scored from its results, "2" fixed (its stored points are taken as they
/// are), "3" final race (scored, points multiplied), "4" fleet-final race (scored, points
/// changed), "5" final-phase race taken with its stored points.
class RaceMarks {
public:
    RaceMarks() { m_marks.fill('0'); }

    /// Reads `Gewert_Wf`; a short text is padded with "0", and any character that is not a mark
    /// counts as "0".
    static RaceMarks fromText(QStringView text);
    /// 15 characters, as stored in `Gewert_Wf`.
    QString text() const;

    char at(int race) const { return m_marks[static_cast<size_t>(race - 1)]; }
    void set(int race, char mark);

    /// Marks "1" to "5": the race adds to the totals.
    bool counts(int race) const { return at(race) >= '1' && at(race) <= '5'; }
    /// Marks "1", "3", "4": the race is scored from its results in this run.
    bool isComputed(int race) const { return at(race) == '1' || at(race) == '3' || at(race) == '4'; }
    /// Marks "2", "5": the race contributes its stored points.
    bool isFixed(int race) const { return at(race) == '2' || at(race) == '5'; }
    /// Marks "1", "2": races of the series proper; the final phase is never discarded.
    bool isSeriesRace(int race) const { return at(race) == '1' || at(race) == '2'; }

    /// S, the number of races marked "1" to "5".
    int countedRaces() const;
    /// The highest race marked "1" to "5", 0 when there is none.
    int lastCountedRace() const;

private:
    std::array<char, MaxRaces> m_marks;
};

} // namespace kelvane
