#include "common/Numbers.h"

namespace kelvane {

namespace {

// Strict on purpose: QString::toInt() would take " 1", "+1" and "01".
std::optional<int> parseOneToFifteen(QStringView text)
{
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (text[0] == u'0' || value > 15)
        return std::nullopt;
    return value;
}

} // namespace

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
