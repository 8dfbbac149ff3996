/*
 * Turns scoring values into the texts written to tables and messages, and reads stored points
 * back. Each string function has an append form for a TextBuffer that writes the same text. Time
 * texts are empty for zero or negative seconds, and points carry a one-character marker that
 * storedPointsValue() strips again when reading.
 */
#include "scoring/ScoreText.h"

#include "common/DecimalText.h"
#include "common/TextBuffer.h"
#include "common/TimeText.h"

#include <QLocale>

namespace kelvane {

QChar scoringDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    // Only the first character of the system locale's decimal point is used. If it is empty, "."
    // is used.
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}

QString helmText(QStringView name, QStringView firstName)
{
    if (firstName.isEmpty())
        return name.toString();
    // Name "Ab" with first name "Cd" gives "Ab  C.".
    return name.toString() + QStringLiteral("  ") + firstName.left(1).toString() + u'.';
}

QString sailNumberLabel(const ScoringEntry &entry)
{
    return QStringLiteral("Segel-Nr. ") + entry.nationality + u' ' + entry.sailNumber;
}

QString classBoatRaceLabel(int classNumber, const ScoringEntry &entry, int race)
{
    return QStringLiteral("Klasse %1   %2   Wettfahrt %3")
        .arg(QString::number(classNumber), sailNumberLabel(entry), QString::number(race));
}

QChar scoreMarker(const RaceScore &score)
{
    // DPI gets "d" only when a redress value exists. Otherwise it falls through to the blank.
    if (score.code.is(Code::RDG))
        return u'w';
    if (score.code.is(Code::SCP))
        return u's';
    if (score.code.is(Code::DPI) && score.hasRedress())
        return u'd';
    if (score.code.is(Code::ZFP))
        return u'z';
    return u' ';
}

QString storedPointsText(const RaceScore &score, QChar separator)
{
    TextBuffer text;
    appendStoredPointsText(text, score, separator);
    return text.toString();
}

void appendStoredPointsText(TextBuffer &out, const RaceScore &score, QChar separator)
{
    // The value is negated before writing: −12.0 is written " (12.0)" followed by the marker.
    if (score.isDiscarded()) {
        out << std::string_view(" (");
        appendDecimalText(out, -static_cast<double>(score.points), 1, separator);
        out << u')';
    } else {
        appendDecimalText(out, score.points, 1, separator);
    }
    out << scoreMarker(score);
}

std::optional<float> storedPointsValue(QStringView text)
{
    // Trimming removes a blank marker. A letter marker is then chopped and parentheses stripped: "
    // (12.0)s" becomes "(12.0)s", then "(12.0)", then "12.0", read as 12.0.
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return 0.0f;
    if (QStringView(u"wsdz").contains(t.back()))
        t.chop(1);
    if (t.startsWith(u'(') && t.endsWith(u')'))
        t = t.sliced(1, t.size() - 2);
    const std::optional<double> value = readDecimalText(t);
    if (!value)
        return std::nullopt;
    return static_cast<float>(*value);
}

QString computedRankText(const RaceScore &score)
{
    // Code texts are stored padded, so they are trimmed here. A rank of 0 or less gives an empty
    // text.
    if (!score.code.isNone())
        return score.code.text().trimmed();
    return score.computedRank > 0 ? QString::number(score.computedRank) : QString();
}

void appendComputedRankText(TextBuffer &out, const RaceScore &score)
{
    if (!score.code.isNone())
        out << QStringView(score.code.text()).trimmed();
    else if (score.computedRank > 0)
        out << static_cast<int>(score.computedRank);
}

QString correctedTimeText(int seconds)
{
    return seconds >= 1 ? TimeText::fromSeconds(seconds) : QString();
}

QString sailedTimeText(int seconds)
{
    return seconds > 0 ? TimeText::fromSeconds(seconds) : QString();
}

void appendCorrectedTimeText(TextBuffer &out, int seconds)
{
    if (seconds >= 1)
        TimeText::appendFromSeconds(out, seconds);
}

void appendSailedTimeText(TextBuffer &out, int seconds)
{
    if (seconds > 0)
        TimeText::appendFromSeconds(out, seconds);
}

QString totalPointsText(float total, QChar separator)
{
    return decimalText(total, 1, separator);
}

QString rankingPointsText(float points, QChar separator)
{
    return decimalText(points, 2, separator);
}

// Zero or negative values write an empty field.
QString raceValueText(float value, QChar separator)
{
    return value > 0.0f ? decimalText(value, 1, separator) : QString();
}

} // namespace kelvane
