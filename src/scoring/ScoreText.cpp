#include "scoring/ScoreText.h"

#include "common/DecimalText.h"
#include "common/TimeText.h"

#include <QLocale>

#include <charconv>

namespace kelvane {

QChar scoringDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}

QString helmText(QStringView name, QStringView firstName)
{
    if (firstName.isEmpty())
        return name.toString();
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
    if (score.isDiscarded())
        return QStringLiteral(" (") + decimalText(-static_cast<double>(score.points), 1, separator) + u')'
               + scoreMarker(score);
    return decimalText(score.points, 1, separator) + scoreMarker(score);
}

float storedPointsValue(QStringView text, QChar separator)
{
    // Read once per entry and race when a class is loaded: no allocation on the way.
    char number[64];
    size_t length = 0;
    for (const QChar c : text) {
        if (length == sizeof number)
            return 0.0f;
        if (c >= u'0' && c <= u'9')
            number[length++] = static_cast<char>(c.unicode());
        else if (c == separator)
            number[length++] = '.';
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number, number + length, value);
    return error == std::errc() && end == number + length ? static_cast<float>(value) : 0.0f;
}

QString computedRankText(const RaceScore &score)
{
    if (!score.code.isNone())
        return score.code.text().trimmed();
    return score.computedRank > 0 ? QString::number(score.computedRank) : QString();
}

QString correctedTimeText(int seconds)
{
    return seconds >= 1 ? TimeText::fromSeconds(seconds) : QString();
}

QString sailedTimeText(int seconds)
{
    return seconds > 0 ? TimeText::fromSeconds(seconds) : QString();
}

QString totalPointsText(float total, QChar separator)
{
    return decimalText(total, 1, separator);
}

QString rankingPointsText(float points, QChar separator)
{
    return decimalText(points, 2, separator);
}

QString raceValueText(float value, QChar separator)
{
    return value > 0.0f ? decimalText(value, 1, separator) : QString();
}

} // namespace kelvane
