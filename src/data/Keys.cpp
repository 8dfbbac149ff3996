/*
 * Builds and takes apart the regatta keys as fixed-position text: the 22-character entry key and
 * the protocol key of up to six characters. The readers cut at the same zero-based offsets that
 * the builder writes to.
 */
#include "data/Keys.h"

namespace kelvane::Keys {

namespace {

// Zero-based offsets: "00" at 0–1, sail number 2–11, nationality 12–14, "&&&" 15–17, class 18–19,
// counter 20–21.
constexpr int SailPos = 2, SailLen = 10;
constexpr int NatPos = 12, NatLen = 3;
constexpr int ClassPos = 18, CounterPos = 20;

QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

} // namespace

QString makeSSNr(const QString &sailNumber, const QString &nat, int classNr, int counter)
{
    const QString natPart = nat.trimmed().isEmpty()
        ? QStringLiteral("###")
        : nat.left(NatLen).leftJustified(NatLen, QLatin1Char('#'));
    // Example: sail "123", nationality "D", class 5, counter 0 give "00", seven blanks, then
    // "123D##&&&0500".
    return QStringLiteral("00") + sailNumber.left(SailLen).rightJustified(SailLen, QLatin1Char(' '))
        + natPart + QStringLiteral("&&&") + twoDigits(classNr > 0 ? classNr : 0)
        + twoDigits(counter);
}

QString withCounter(const QString &ssnr, int counter)
{
    return ssnr.left(CounterPos) + twoDigits(counter);
}

QString sailNumberOf(const QString &ssnr)
{
    return ssnr.mid(SailPos, SailLen).remove(QLatin1Char(' '));
}

QString nationalityOf(const QString &ssnr)
{
    return ssnr.mid(NatPos, NatLen).remove(QLatin1Char('#'));
}

int classNrOf(const QString &ssnr)
{
    return ssnr.mid(ClassPos, 2).toInt();
}

int counterOf(const QString &ssnr)
{
    return ssnr.mid(CounterPos, 2).toInt();
}

QString klWfPrefix(int classNr, const QString &raceNrText)
{
    const QString race = raceNrText.trimmed().left(2);
    // Example: class 3 with race text " 7 " gives "0307"; an empty race text gives just "03".
    return twoDigits(classNr > 0 ? classNr : 0)
        + (race.size() == 1 ? QStringLiteral("0") + race : race);
}

QString makeKlWf(int classNr, const QString &raceNrText, const QString &status, int sequence)
{
    QString key = klWfPrefix(classNr, raceNrText) + status.left(1);
    if (sequence >= 1 && sequence <= 9)
        key += QString::number(sequence);
    return key;
}

int klWfSequence(const QString &status, const QSet<int> &usedDigits)
{
    const QChar first = status.isEmpty() ? QChar() : status.at(0);
    // Only the first character decides, and case counts: a status "g" gets 0.
    if (first == u'G' || first == u'V' || first == u'K')
        return 1;
    if (first == u'A') {
        for (int d = 1; d <= 9; ++d)
            if (!usedDigits.contains(d))
                return d;
    }
    return 0;
}

} // namespace kelvane::Keys
