/*
 * Builds the start list for a pursuit start. compute reads each boat's yardstick text and may add
 * its signed correction. Boats with a blank or non-positive result go into the Result's warning
 * fields, and the rest are sorted and each gets a start offset derived from the largest yardstick.
 * durationSeconds turns the planned "hh:mm" into the duration that compute needs. The remaining
 * functions return the fixed display and message texts.
 */
#include "scoring/KangarooStart.h"

#include "common/DecimalText.h"
#include "common/Rounding.h"
#include "common/TimeText.h"

#include <algorithm>

namespace kelvane::KangarooStart {

namespace {

QString yardstickText(double y)
{
    // Whole values are padded to three digits (95 → "095", 112 → "112"). Others get one decimal
    // with a comma (97.5 → "97,5").
    if (y == std::floor(y))
        return QStringLiteral("%1").arg(static_cast<qlonglong>(y), 3, 10, QLatin1Char('0'));
    return decimalText(y, 1, u',');
}

/// A correction as stored: "-3", "+2", "4".
std::optional<double> signedNumber(const QString &stored)
{
    QString t = stored.trimmed();
    // The sign is stripped before the number is read and then applied again: "-3" → -3, "+2" → 2,
    // "4" → 4. A rest that is not a number gives std::nullopt.
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        t = t.mid(1);
    const std::optional<double> v = readDecimalText(t);
    if (!v)
        return std::nullopt;
    return negative ? -*v : *v;
}

int compareText(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

} // namespace

QString Row::line() const
{
    return yardstickText + u'\t' + offsetText + u'\t' + sailNumber + u'\t' + yachtName + u'\t' + boatType.left(21) + u'\t'
        + helm;
}

std::optional<int> durationSeconds(const QString &text)
{
    // Only the exact form "hh:mm" passes: five characters, a colon at index 2 and digits
    // elsewhere. "1:30" and "01.30" fail.
    if (text.size() != 5 || text[2] != u':')
        return std::nullopt;
    for (int i : {0, 1, 3, 4})
        if (!text[i].isDigit())
            return std::nullopt;
    const int hours = text.left(2).toInt();
    const int minutes = text.mid(3, 2).toInt();
    // "01:30" → 5400 seconds. "00:00" and "00:60" are refused, and hours may reach 99.
    if (minutes > 59 || (hours == 0 && minutes == 0))
        return std::nullopt;
    return hours * 3600 + minutes * 60;
}

Result compute(const std::vector<Boat> &boats, int duration, bool individualCorrection)
{
    Result r;
    for (const Boat &b : boats) {
        // A blank yardstick only sets the flag. No sail number is recorded for it, unlike an
        // invalid one.
        if (b.yardstick.trimmed().isEmpty()) {
            r.yardstickMissing = true;
            continue;
        }
        std::optional<double> y = readDecimalText(b.yardstick);
        // The correction is added only with the option set and a non-blank correction. 105 with
        // "-3" gives 102, while an unreadable correction makes the whole yardstick invalid.
        if (y && individualCorrection && !b.correction.trimmed().isEmpty()) {
            const std::optional<double> k = signedNumber(b.correction);
            y = k ? std::optional<double>(*y + *k) : std::nullopt;
        }
        // Values of zero or below are listed by trimmed sail number. This keeps every row's
        // yardstick above 0, so zeroYardstick is above 0 whenever there are rows.
        if (!y || *y <= 0) {
            r.invalidYardsticks << b.sailNumber.trimmed();
            continue;
        }
        Row row;
        row.yardstick = *y;
        row.yardstickText = yardstickText(*y);
        row.sailNumber = b.sailNumber.trimmed().rightJustified(10, u' ');
        row.yachtName = b.yachtName;
        row.boatType = b.boatType;
        row.helm = b.helm;
        // The zero boat's yardstick is the largest accepted one. It stays 0 when no boat is
        // accepted.
        r.zeroYardstick = std::max(r.zeroYardstick, *y);
        r.rows.push_back(std::move(row));
    }
    // By yardstick as a number (a yardstick of 200 and more too), then the texts.
    std::stable_sort(r.rows.begin(), r.rows.end(), [](const Row &a, const Row &b) {
        // Highest yardstick first, so the zero boat is row 0. Ties are ordered case-insensitively
        // by the right-justified sail number, where padding puts "9" before "10", then by the
        // other texts. The stable sort keeps input order for full ties.
        if (a.yardstick != b.yardstick)
            return a.yardstick > b.yardstick;
        for (auto [x, y] : {std::pair{&a.sailNumber, &b.sailNumber}, std::pair{&a.yachtName, &b.yachtName},
                            std::pair{&a.boatType, &b.boatType}, std::pair{&a.helm, &b.helm}})
            if (const int c = compareText(*x, *y); c != 0)
                return c < 0;
        return false;
    });
    for (size_t i = 0; i < r.rows.size(); ++i) {
        Row &row = r.rows[i];
        // Example: zero yardstick 120, yardstick 100, duration 3600 gives 20 × 3600 / 120 = 600
        // seconds ("00:10:00"). The zero boat itself gets 0.
        const double seconds = (r.zeroYardstick - row.yardstick) * duration / r.zeroYardstick;
        // Halves go to the even neighbour, so 602.5 becomes 602.
        row.offset = roundHalfEven(seconds);
        row.offsetText = TimeText::fromSeconds(row.offset);
        // This relies on the sort, which puts equal yardsticks next to each other: the flag marks
        // the first row and every change of yardstick.
        row.firstOfGroup = i == 0 || r.rows[i - 1].yardstick != row.yardstick;
    }
    return r;
}

QString listHeading()
{
    return QStringLiteral("  Ystick     Startzeit          Segel-Nr.      Yachtname            Bootstyp                          "
                          "Steuermann/frau");
}

QString zeroBoatNote()
{
    return QStringLiteral("Das Boot mit dem höchsten Yardstick startet zuerst. \rDies ist das sogenannte Nullboot.");
}

QString noClassWarning()
{
    return QStringLiteral("Es wurde keine Klasse mit der Wertungsart \"Känguruh-Start\" gefunden!\r"
                          "In der Funktion \"Klassen\" definieren Sie bitte eine Klasse mit \"Känguruh-Start.");
}

QString minutesError()
{
    return QStringLiteral("Ungültige Eingabe!\rDer Minutenwert darf 59 nicht übersteigen!");
}

QString missingYardstickWarning()
{
    return QStringLiteral("Mindestens ein Boot hat  k e i n e n  Yardstick!\r\r"
                          "Für Boote ohne eingegebene Yardstick-Zahl kann keine\r"
                          "Känguruh-Startzeit berechnet werden.");
}

QString invalidYardstickWarning(const QStringList &sailNumbers)
{
    // The sail numbers are joined with ", " into the one placeholder.
    return QStringLiteral("Die Yardstick-Zahl dieser Boote ist keine Zahl über 0:\r%1\r\r"
                          "Für sie kann keine Känguruh-Startzeit berechnet werden.")
        .arg(sailNumbers.join(QStringLiteral(", ")));
}

QString noBoatsWarning(int classNumber)
{
    return QStringLiteral("In der Klasse %1 ist kein Boot gemeldet!").arg(classNumber);
}

} // namespace kelvane::KangarooStart
