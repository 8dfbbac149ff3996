/*
 * Turns the regatta, class and entry data of a list into the texts of headers and table cells for
 * the text and HTML lists. Column choices are made by functions such as identityColumns,
 * personCaption and listedRaces. The header and cell functions for those columns take the same
 * regatta and class settings, so each header lines up with its cell. Unset or non-positive values
 * give empty cells rather than zeros. raceDataTable gathers the race protocol rows that stand
 * under a results table.
 */
#include "output/ListCells.h"

#include "common/DecimalText.h"
#include "common/Numbers.h"
#include "common/TextBuffer.h"
#include "common/TimeText.h"
#include "output/ListChoice.h"
#include "scoring/SeriesRanking.h"

#include <cmath>

namespace kelvane::ListCells {

QList<Identity> identityColumns(const ListRegatta &r)
{
    // Only mode combined with yacht mode leaves the yacht column alone, dropping nationality and
    // sail number.
    if (r.yachtMode() && r.onlyMode())
        return {Identity::Yacht};
    QList<Identity> columns;
    if (r.nationality)
        columns << Identity::Nationality;
    columns << Identity::SailNumber;
    if (r.yachtMode())
        columns << Identity::Yacht;
    return columns;
}

QString identityHeader(Identity column, const ListRegatta &r, const ListCaptions &captions)
{
    switch (column) {
    case Identity::Nationality:
        return captions(2);
    case Identity::SailNumber:
        return captions(59);
    case Identity::Yacht:
        break;
    }
    // The yacht column is headed by caption 5 when the yacht name stands beside the sail number,
    // else by "Bug-Nr". identityCell makes the same choice, so the header matches its cell.
    return r.yachtBesideSail ? captions(5) : QStringLiteral("Bug-Nr");
}

QString identityCell(Identity column, const ListRegatta &r, const ListEntry &e)
{
    switch (column) {
    case Identity::Nationality:
        return e.nationality;
    case Identity::SailNumber:
        return e.sailNumber;
    case Identity::Yacht:
        break;
    }
    return r.yachtBesideSail ? e.yachtName : e.bowNumber;
}

int personCaption(const ListRegatta &r, const ListClass &c)
{
    if (r.crewBeside)
        return 6;
    return c.crewSize == 1 ? 78 : 56;
}

QStringList personHeaders(int caption, const ListRegatta &r, const ListClass &c, const ListCaptions &captions)
{
    // This order must match personCells: name, the optional birth year, club, then the optional
    // federation number.
    QStringList h{captions(caption)};
    if (c.birthYear)
        h << captions(10);
    h << QStringLiteral("Club");
    if (!r.noFederation)
        h << QStringLiteral("DSV-Nr");
    return h;
}

QString displayName(const ListPerson &p, const ListRegatta &r)
{
    return joinNames(p.family, p.first, r.nameStructure);
}

QStringList personCells(const ListPerson &p, const ListRegatta &r, const ListClass &c)
{
    QStringList cells{displayName(p, r)};
    if (c.birthYear)
        cells << p.birthYear;
    cells << p.club;
    if (!r.noFederation)
        cells << p.federation;
    return cells;
}

QList<int> crewWithNames(const ListEntry &e, const ListRegatta &r, const ListClass &c)
{
    QList<int> crew;
    // The scan starts at index 1, so index 0 is never examined, and it stops before 6 whatever the
    // crew size. A crew size of 8 therefore looks only at persons 1 to 5. A person whose joined
    // name is empty is left out.
    for (int p = 1; p < c.crewSize && p < 6; ++p)
        if (!displayName(e.persons[static_cast<size_t>(p)], r).isEmpty())
            crew << p;
    return crew;
}

QString handicapHeader(const ListClass &c)
{
    if (c.scoringKind == ScoringKind::TimeOnTime)
        return QStringLiteral("TMF");
    if (c.scoringKind == ScoringKind::TimeOnDistance)
        return QStringLiteral("GPH");
    return QStringLiteral("Yst");
}

QString handicapCell(const ListEntry &e, const ListRegatta &r, const ListClass &c, QChar separator)
{
    // Time-on-time classes show ILC and time-on-distance classes show GPH. Every other kind, an
    // unset one included, shows the stored yardstick text.
    if (c.scoringKind == ScoringKind::TimeOnTime)
        return decimalText(e.ilc, 4, separator);
    if (c.scoringKind == ScoringKind::TimeOnDistance)
        return decimalText(e.gph, 1, separator);
    QString yst = e.yardstick;
    // The correction is appended only when the regatta uses it and the entry has one. Example:
    // yardstick "105" with correction "+2" gives "105+2".
    if (r.yardstickCorrection && !e.yardstickCorrection.isEmpty())
        yst += e.yardstickCorrection;
    return yst;
}

QString placeCell(const RaceScore &s)
{
    // A code takes precedence over any computed rank, and a rank of 0 or less gives an empty cell.
    if (!s.code.isNone())
        return s.code.text().trimmed();
    return s.computedRank > 0 ? QString::number(s.computedRank) : QString();
}

QString timeCell(int seconds)
{
    if (seconds <= 0)
        return {};
    return TimeText::fromSeconds(seconds);
}

QString pointsCell(const RaceScore &s, QChar separator, bool codeForPoints)
{
    const bool discarded = s.isDiscarded();
    // With codeForPoints, a code that does not keep the place replaces the points. An unknown code
    // then gives an empty cell, and a discard wraps the code in parentheses.
    if (codeForPoints && !s.code.isNone() && !s.code.keepsPlace()) {
        if (s.code.isUnknown())
            return {};
        const QString code = s.code.text().trimmed();
        return discarded ? u'(' + code + u')' : code;
    }
    TextBuffer text;
    if (discarded)
        text << u'(';
    // The absolute value of the points is written with one decimal. Example: a discarded ZFP worth
    // 12 points with separator ',' gives "(12,0)z".
    appendDecimalText(text, std::fabs(s.points), 1, separator);
    if (discarded)
        text << u')';
    // A mark letter is added only for a ZFP code or a redress. Within that, RDG, DPI, SCP and ZFP
    // are checked in this order, so only the first match adds its letter.
    if (s.code.is(Code::ZFP) || s.hasRedress()) {
        if (s.code.is(Code::RDG))
            text << u'w';
        else if (s.code.is(Code::DPI))
            text << u'd';
        else if (s.code.is(Code::SCP))
            text << u's';
        else if (s.code.is(Code::ZFP))
            text << u'z';
    }
    return text.toString();
}

QList<int> listedRaces(const RaceMarks &marks)
{
    QList<int> races;
    for (int k = 1; k <= MaxRaces; ++k)
        if (marks.counts(k))
            races << k;
    return races;
}

QList<int> racesOnPaper(const RaceMarks &marks, int listType)
{
    // A capacity of 0 means no limit; otherwise the later races are cut off. Example: five listed
    // races on Results4 keep the first four.
    QList<int> races = listedRaces(marks);
    const int capacity = ListType::raceCapacity(listType);
    if (capacity > 0 && races.size() > capacity)
        races.resize(capacity);
    return races;
}

QString rankCell(const ScoringEntry &e)
{
    return e.overallRank > 0 ? QString::number(e.overallRank) : QString();
}

QStringList legendLines(const ScoringFlags &f, const ListCaptions &cap)
{
    QStringList legend;
    if (f.rdg)
        legend << cap(51);
    // A DPI flag adds its own English-only line and suppresses caption 52. The rules-edition lines
    // always come last.
    if (f.dpi)
        legend << QStringLiteral("d = Discretionary Penalty (DPI)");
    else if (f.scpOrDpi)
        legend << cap(52);
    if (f.zfp)
        legend << cap(53);
    legend << rulesLegendLines(f, cap.language());
    return legend;
}

RaceDataTable raceDataTable(const ListSource &src, const QList<int> &races)
{
    const ListRegatta &r = src.regatta;
    const ListClass &c = src.cls;
    const ListCaptions cap = r.captions();
    const bool raceTimes = c.printFlags & PrintRaceTimes;
    const bool windCourse = c.printFlags & PrintWindCourse;
    RaceDataTable table;
    table.corner = cap(4);
    for (int k : races)
        table.races << QStringLiteral("%1 %2").arg(cap.english() ? QStringLiteral("R") : QStringLiteral("W")).arg(k);
    // With neither flag set, the table keeps only its corner and race headers, so the current row
    // below also needs at least one flag.
    if (!raceTimes && !windCourse)
        return table;
    // Each row holds one value per race, in header order. A race number outside 1 to MaxRaces, or
    // a race whose record was not found, gives an empty value, and every value is cut to six
    // characters.
    auto row = [&](int caption, auto value) {
        RaceDataTable::Row out{cap(caption), {}};
        for (int k : races) {
            const ListRace *race = k >= 1 && k <= MaxRaces ? &src.races[static_cast<size_t>(k - 1)] : nullptr;
            out.values << (race && race->found ? value(*race).left(6) : QString());
        }
        table.rows << out;
    };
    if (raceTimes) {
        row(39, [](const ListRace &x) { return x.date; });
        row(40, [](const ListRace &x) { return x.start; });
        row(41, [](const ListRace &x) { return x.firstFinish; });
        row(42, [](const ListRace &x) { return x.end; });
    }
    if (windCourse) {
        row(43, [](const ListRace &x) { return x.windDirection; });
        // Wind and course pick the value by the same unit numbers as ListCaptions, so the caption
        // of rows 44 and 45 names the unit of the value shown.
        row(44, [&](const ListRace &x) { return r.windUnit == 1 ? x.windMs : r.windUnit == 2 ? x.windBft : x.windKn; });
        row(45, [&](const ListRace &x) { return r.courseUnit == 1 ? x.courseKm : x.courseNm; });
    }
    if (raceTimes && windCourse)
        row(46, [](const ListRace &x) { return x.speed; });
    if (c.scoringKind == ScoringKind::YardstickCurrent)
        row(47, [](const ListRace &x) { return x.current; });
    return table;
}

} // namespace kelvane::ListCells
