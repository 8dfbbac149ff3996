/*
 * Keeps one mark character per race, with race numbers 1 to MaxRaces mapped to array index race −
 * 1. Every write passes through set, which turns anything but '0' to '5' into '0'.
 */
#include "scoring/RaceMarks.h"

namespace kelvane {

RaceMarks RaceMarks::fromText(QStringView text)
{
    RaceMarks marks;
    // Characters beyond MaxRaces are ignored, and races beyond a short text keep the constructor's
    // '0'.
    for (int race = 1; race <= MaxRaces && race <= text.size(); ++race)
        marks.set(race, text[race - 1].toLatin1());
    return marks;
}

QString RaceMarks::text() const
{
    // Always MaxRaces characters long; the array holds no terminator.
    return QString::fromLatin1(m_marks.data(), MaxRaces);
}

void RaceMarks::set(int race, char mark)
{
    m_marks[static_cast<size_t>(race - 1)] = (mark >= '0' && mark <= '5') ? mark : '0';
}

int RaceMarks::countedRaces() const
{
    int count = 0;
    for (int race = 1; race <= MaxRaces; ++race)
        count += counts(race) ? 1 : 0;
    return count;
}

int RaceMarks::lastCountedRace() const
{
    for (int race = MaxRaces; race >= 1; --race) {
        if (counts(race))
            return race;
    }
    return 0;
}

} // namespace kelvane
