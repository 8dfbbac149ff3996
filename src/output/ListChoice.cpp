/*
 * Tells per list type which file forms it has and how many races it fits. It also parses a typed
 * type number, accepting it only when the type has a text file, an HTML file or printed pages.
 */
#include "output/ListChoice.h"

#include "output/PrintedLists.h"

namespace kelvane::ListType {

bool hasTextFile(int t)
{
    // Team results as text too, so a script can read them.
    return t == EntryList || isResultsList(t) || t == Certificates || t == Team;
}

bool hasHtmlFile(int t)
{
    return t == EntryList || isResultsList(t) || t == PrizeGiving || t == Press;
}

int raceCapacity(int t)
{
    // Only the three fixed-width results lists have a race limit.
    switch (t) {
    case Results3:
        return 3;
    case Results4:
    case Results4Times:
        return 4;
    case Results6:
        return 6;
    default:
        return 0;
    }
}

int fromText(const QString &text)
{
    bool ok = false;
    const int t = text.trimmed().toInt(&ok);
    // Text that is not a number gives 0, just like a number that has no output form.
    return ok && (hasTextFile(t) || hasHtmlFile(t) || PrintedLists::isPrintable(t)) ? t : 0;
}

} // namespace kelvane::ListType
