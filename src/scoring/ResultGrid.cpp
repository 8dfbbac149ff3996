/*
 * Builds the result grid of one scoring run as rows of text cells. fill() first clears any earlier
 * content. It then masks the requested detail bits with the ones the class allows and adds columns
 * in a fixed order: rank, optional nationality, sail number, optional yacht name, helm, club, boat
 * and rating, one group per race, then the totals. After two header rows (spanning labels, then
 * captions) it adds one row per entry in workspace order. Cells are put together in one reused
 * TextBuffer, so each helper clears it before writing.
 */
#include "scoring/ResultGrid.h"

#include "common/DecimalText.h"
#include "common/TextBuffer.h"
#include "scoring/ScoreText.h"

#include <cmath>

namespace kelvane {

namespace {

// Blanks written before a non-negative number, by its size: 4.4 gets 5 and becomes "     4.4",
// 12.0 gets 3, 123.0 gets 1.
int leadingBlanksFor(double value)
{
    return value < 10.0 ? 5 : value < 100.0 ? 3 : 1;
}

// Zero or negative seconds leave the cell empty. Corrected times go through here too, which gives
// the same text as correctedTimeText() for whole seconds.
QString timeCell(int seconds)
{
    return seconds > 0 ? sailedTimeText(seconds) : QString();
}

/// Every cell of the grid is one string: its parts are put together in a buffer first.
void appendGridPoints(TextBuffer &out, const RaceScore &score, QChar separator)
{
    const double value = score.points;
    // A negative value is written as its absolute value in parentheses, with two fewer blanks to
    // leave room for "(": −12.0 gives "  (12.0)".
    if (value >= 0.0) {
        out.fill(u' ', leadingBlanksFor(value));
        appendDecimalText(out, value, 1, separator);
    } else {
        out.fill(u' ', value > -10.0 ? 4 : value > -100.0 ? 2 : 0);
        out << u'(';
        appendDecimalText(out, std::fabs(value), 1, separator);
        out << u')';
    }
    // The marker is a blank when the score has none, so every points cell ends with one marker
    // character.
    out << scoreMarker(score);
}

/// The number right-aligned in `width` characters.
QString justifiedNumber(TextBuffer &buffer, int number, int width)
{
    // Clears the caller's buffer, so anything in it is lost. Rank 3 at width 5 gives "    3".
    buffer.clear();
    buffer << number;
    buffer.rightJustifyFrom(0, width);
    return buffer.toString();
}

} // namespace

// Worked bits: a class isHandicap() accepts, with a result kind other than Place and not a
// kangaroo class, gets 1|2|4|8 = 15. As a kangaroo class it loses DetailCorrectedTime and gets 7.
// A Place result with neither handicap nor kangaroo gets only 1.
int enabledResultDetails(const ScoringParameters &params, bool kangaroo)
{
    int bits = DetailClub;
    if (params.resultKind != ResultKind::Place)
        bits |= DetailSailedTime;
    const bool handicap = isHandicap(params.scoringKind);
    if (handicap || kangaroo)
        bits |= DetailBoat;
    if (handicap && !kangaroo)
        bits |= DetailCorrectedTime;
    return bits;
}

QString gridPointsText(const RaceScore &score, QChar separator)
{
    TextBuffer text;
    appendGridPoints(text, score, separator);
    return text.toString();
}

void ResultGrid::clear()
{
    m_columns.clear();
    m_rows.clear();
    m_fixedColumns = 0;
}

void ResultGrid::fill(const ScoringWorkspace &workspace, const ScoringParameters &params, const ResultGridOptions &options)
{
    clear();
    const QChar separator = options.decimalSeparator.isNull() ? scoringDecimalSeparator() : options.decimalSeparator;
    // Masking stops a box ticked for another class from adding a column this class cannot fill.
    const int details = options.details & enabledResultDetails(params, options.kangaroo);
    const bool sailed = details & DetailSailedTime;
    const bool corrected = details & DetailCorrectedTime;
    const bool boat = details & DetailBoat;
    // Every race up to the last counted one gets its column group. Races in between that do not
    // count still get the columns, but their cells stay empty.
    const int lastRace = params.marks.lastCountedRace();

    int longestSail = 0;
    for (const ScoringEntry &e : workspace)
        longestSail = std::max(longestSail, static_cast<int>(e.sailNumber.size()));
    // The sail column width comes from the longest sail number, clamped to 7–10 characters, which
    // selects index 0–3 of sailWidths: 12 characters clamp to 10 and give 65 pixels.
    // rightJustified() does not cut longer numbers.
    const int sailChars = std::clamp(longestSail, 7, 10);
    static const int sailWidths[] = {48, 55, 60, 65};

    QStringList top, captions;
    // Keeps the header rows and m_columns parallel. The row loop below must add exactly one cell
    // per column, in the same order and under the same conditions.
    auto addColumn = [&](const QString &header, const QString &caption, int width) {
        top << header;
        captions << caption;
        m_columns.push_back({caption, width});
    };
    addColumn(QString(), QStringLiteral("Rang"), 0);
    if (options.nationality)
        addColumn(QString(), QStringLiteral("Land"), 0);
    addColumn(QString(), QStringLiteral("Segel-Nr"), sailWidths[sailChars - 7]);
    if (options.yachtNames)
        addColumn(QString(), QStringLiteral("Yacht-Name"), 90);
    // Counts only the columns before the helm: 2 without nationality and yacht names, 4 with both.
    m_fixedColumns = static_cast<int>(m_columns.size());
    addColumn(QString(), QStringLiteral("Stmann/frau"), 70);
    if (details & DetailClub)
        addColumn(QString(), QStringLiteral(" Club"), 0);
    // Rating columns follow only when the boat column is shown. Class scoring gets a yardstick
    // column only as a kangaroo class.
    enum class Handicap { None, Yardstick, TimeFactor, Orc } handicap = Handicap::None;
    if (boat) {
        addColumn(QString(), QStringLiteral(" Boot"), 70);
        switch (params.scoringKind) {
        case ScoringKind::Yardstick:
        case ScoringKind::YardstickCurrent:
            handicap = Handicap::Yardstick;
            break;
        case ScoringKind::TimeOnTime:
            handicap = Handicap::TimeFactor;
            break;
        case ScoringKind::TimeOnDistance:
            handicap = Handicap::Orc;
            break;
        case ScoringKind::ClassScoring:
            handicap = options.kangaroo ? Handicap::Yardstick : Handicap::None;
            break;
        }
        if (handicap == Handicap::Yardstick)
            addColumn(QString(), QStringLiteral("  Yst"), 0);
        else if (handicap == Handicap::TimeFactor)
            addColumn(QString(), QStringLiteral("  TMF"), 0);
        else if (handicap == Handicap::Orc) {
            addColumn(QString(), QStringLiteral("  GPH"), 0);
            addColumn(QString(), QStringLiteral("  PLT"), 0);
            addColumn(QString(), QStringLiteral("  PLD"), 0);
        }
    }
    for (int w = 1; w <= lastRace; ++w) {
        const QString nr = QString::number(w);
        // A race takes 2, 3 or 4 columns depending on which times are shown. The top-row pieces
        // join into one label over the group, and one blank or "=" fewer for races 10 and above
        // keeps each piece 8 characters long: "1  ====>" and "10  ===>".
        if (!sailed && !corrected) {
            addColumn(QStringLiteral("<=== Wf"), QStringLiteral("  Rang"), 0);
            addColumn(nr + (w <= 9 ? QStringLiteral("  ====>") : QStringLiteral("  ===>")), QStringLiteral("    Pkt"), 0);
        } else if (sailed != corrected) {
            addColumn(QStringLiteral("<======="), QStringLiteral("  Rang"), 0);
            addColumn((w <= 9 ? QStringLiteral("    Wf ") : QStringLiteral("   Wf ")) + nr,
                      sailed ? QStringLiteral("Ges.Zeit") : QStringLiteral(" Ber.Zeit"), 0);
            addColumn(QStringLiteral("======>"), QStringLiteral("    Pkt"), 0);
        } else {
            addColumn(QStringLiteral("<======="), QStringLiteral("  Rang"), 0);
            addColumn(QStringLiteral("==== Wf"), QStringLiteral("Ges.Zeit"), 0);
            addColumn(nr + (w <= 9 ? QStringLiteral(" ======") : QStringLiteral(" =====")), QStringLiteral("Ber.Zeit"), 0);
            addColumn(QStringLiteral("======>"), QStringLiteral("    Pkt"), 0);
        }
    }
    // The total's heading spans two columns; without ranking-list points it needs a whole word.
    addColumn(params.rankingList ? QStringLiteral("<=== Ge") : QStringLiteral("Gesamt"), QStringLiteral("    Pkt"), 0);
    if (params.rankingList)
        addColumn(QStringLiteral("samt ==>"), QStringLiteral(" RL-Pkt"), 0);
    // One row per entry plus the two header rows.
    m_rows.reserve(static_cast<size_t>(workspace.size()) + HeaderRows);
    m_rows.push_back(top);
    m_rows.push_back(captions);

    TextBuffer cell;
    for (const ScoringEntry &e : workspace) {
        QStringList row;
        row.reserve(static_cast<qsizetype>(m_columns.size()));
        // An overall rank of 0, for example after startRun() reset it, leaves the cell empty.
        row << (e.overallRank > 0 ? justifiedNumber(cell, e.overallRank, 5) : QString());
        if (options.nationality)
            row << e.nationality;
        row << e.sailNumber.rightJustified(sailChars, u' ');
        if (options.yachtNames)
            row << e.yachtName;
        row << e.helm;
        if (details & DetailClub)
            row << e.club;
        if (boat) {
            row << e.boatType;
            if (handicap == Handicap::Yardstick) {
                QString y;
                // The yardstick is shown only when above 0, and its correction only when the
                // regatta uses corrections and the correction is not 0. 105 with +3 gives "
                // 105+3"; with −2 the sign comes from the number itself, giving "  105 -2".
                if (e.yardstick > 0) {
                    y = QStringLiteral("  ") + QString::number(e.yardstick);
                    if (params.yardstickCorrection && e.yardstickCorrection > 0)
                        y += u'+' + QString::number(e.yardstickCorrection);
                    else if (params.yardstickCorrection && e.yardstickCorrection < 0)
                        y += u' ' + QString::number(e.yardstickCorrection);
                }
                row << y;
            } else if (handicap == Handicap::TimeFactor) {
                row << (e.timeFactor > 0.0f ? u' ' + decimalText(e.timeFactor, 4, separator) : QString());
            } else if (handicap == Handicap::Orc) {
                row << (e.gph > 0.0f ? QStringLiteral("  ") + decimalText(e.gph, 1, separator) : QString())
                    << (e.plt > 0.0f ? QStringLiteral("  ") + decimalText(e.plt, 3, separator) : QString())
                    << (e.pld > 0.0f ? QStringLiteral("  ") + decimalText(e.pld, 1, separator) : QString());
            }
        }
        for (int w = 1; w <= lastRace; ++w) {
            // A race that does not count still adds one empty cell per column, so rows keep the
            // column count.
            const bool counted = params.marks.counts(w);
            const RaceScore &r = e.race(w);
            QString rank;
            if (counted) {
                // A finish code replaces the rank as two blanks plus the code text. Otherwise the
                // rank is right-justified in 7, and a rank of 0 stays empty.
                if (!r.code.isNone()) {
                    cell.clear();
                    cell << std::string_view("  ") << QStringView(r.code.text());
                    rank = cell.toString();
                } else if (r.computedRank > 0) {
                    rank = justifiedNumber(cell, r.computedRank, 7);
                }
            }
            row << rank;
            if (sailed)
                row << (counted ? timeCell(r.sailedTime) : QString());
            if (corrected)
                row << (counted ? timeCell(r.correctedTime) : QString());
            if (counted) {
                cell.clear();
                appendGridPoints(cell, r, separator);
                row << cell.toString();
            } else {
                row << QString();
            }
        }
        cell.clear();
        // The total and ranking points get the same size-based leading blanks, but no parentheses
        // or marker. Ranking points use two decimals.
        cell.fill(u' ', leadingBlanksFor(e.totalPoints));
        appendDecimalText(cell, e.totalPoints, 1, separator);
        row << cell.toString();
        if (params.rankingList) {
            cell.clear();
            cell.fill(u' ', leadingBlanksFor(e.rankingPoints));
            appendDecimalText(cell, e.rankingPoints, 2, separator);
            row << cell.toString();
        }
        m_rows.push_back(std::move(row));
    }
}

} // namespace kelvane
