/*
 * Reads typed class and race numbers strictly, as plain ASCII digits from 1 to 15, and stored
 * integers leniently through QString::toInt.
 */
#include "common/Numbers.h"

namespace kelvane {

namespace {

// Strict on purpose: QString::toInt() would take " 1", "+1" and "01".
std::optional<int> parseOneToFifteen(QStringView text)
{
    const std::optional<int> value = plainDigits(text, 2);
    // A leading zero rejects both "0" and "05"; two digits above 15, such as "16", are rejected
    // too.
    if (!value || text[0] == u'0' || *value > 15)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> plainDigits(QStringView text, qsizetype maxDigits)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    // With at most 9 digits the largest value, 999999999, still fits an int.
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

std::optional<int> parseClassNumber(QStringView text)
{
    return parseOneToFifteen(text);
}

std::optional<int> parseRaceNumber(QStringView text)
{
    return parseOneToFifteen(text);
}

int storedInteger(QStringView text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace kelvane
