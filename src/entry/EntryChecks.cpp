/*
 * Checks what is typed into entry fields and turns each failure into an EntryRefusal, a message
 * kind plus its text. Checks return either no value or a CheckedValue that pairs the cleaned text
 * with an optional refusal. Class numbers are checked against the ClassCache, including whether a
 * class is primary or secondary. Birth dates are split into a date and a two-digit year, from
 * which birthSortKey builds a sortable key. showRefusal hands a refusal to the UserInterface.
 */
#include "entry/EntryChecks.h"

#include "common/Numbers.h"
#include "common/ValueChecks.h"
#include "data/ClassCache.h"

#include <algorithm>

namespace kelvane {

namespace EntryChecks {

namespace {

EntryRefusal error(const QString &text)
{
    return {MsgKind::Error, text};
}

bool isDigitOneToNine(QChar c)
{
    return c >= u'1' && c <= u'9';
}

} // namespace

std::optional<EntryRefusal> checkClassChoice(const QString &typed, const ClassCache &classes)
{
    // "A" is accepted without a cache lookup, since it stands for all classes.
    if (typed == QLatin1String("A"))
        return std::nullopt;
    const auto n = parseClassNumber(typed);
    if (n && classes.exists(*n))
        return std::nullopt;
    // A number that parses but is missing from the cache gets its own message; any text that does
    // not parse gets the general one.
    if (n)
        return error(QStringLiteral("Die Klassen-Nr. %1 existiert nicht!").arg(*n));
    return error(QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 bis 15 oder "
                                "\"A\" für Alle Klassen."));
}

EntryRefusal secondaryClassChosen(int classNr)
{
    return {MsgKind::Information,
            QStringLiteral("Die Klassen-Nr  %1  kennzeichnet eine sekundäre Wertungsklasse! \rDiese Daten werden hier nur "
                           "angezeigt und sollten nicht geändert werden!\rBitte wählen Sie die entsprechende primäre "
                           "Klasse um Seglerdaten einzugeben bzw. zu ändern.")
                .arg(classNr)};
}

CheckedValue checkClassField(const QString &typed, ClassKind wanted, const ClassCache &classes)
{
    QString text = typed;
    // Spaces are removed before parsing, and the cleaned text is what the caller gets back. Empty
    // input is accepted and means no class assignment.
    text.remove(u' ');
    if (text.isEmpty())
        return {text, std::nullopt};
    const auto n = parseClassNumber(text);
    if (!n)
        return {text, error(QStringLiteral("Eine ungültige Klassen-Nr wurde eingegeben! \rGültige Klassennummern sind 1 bis "
                                           "15.\rEine Leereingabe wird auch akzeptiert und bedeutet,\rdass keine Zuordnung "
                                           "des Seglers zu einer Klasse besteht."))};
    if (!classes.exists(*n))
        return {text, error(QStringLiteral("Klassen-Nr %1 existiert nicht!\r\rWenn diese Klasse benötigt wird, muss sie "
                                           "mit\rder Funktion \"Klassen\" vorher definiert werden.")
                                .arg(*n))};
    // The kind is optional. A class with no kind passes both kind checks below, because neither
    // comparison matches it.
    const std::optional<ClassKind> kind = classes[*n].kind;
    if (wanted == ClassKind::Primary && kind == ClassKind::Secondary)
        return {text, error(QStringLiteral("Die Klassen-Nr  %1  kennzeichnet eine sekundäre Wertungsklasse! \rBitte geben "
                                           "Sie hier die Klassen-Nr einer primären Wertungsklasse ein.")
                                .arg(*n))};
    if (wanted == ClassKind::Secondary && kind == ClassKind::Primary)
        return {text, error(QStringLiteral("Die Klassen-Nr  %1  kennzeichnet eine primäre Wertungsklasse! \rBitte geben "
                                           "Sie hier die Klassen-Nr einer sekundären Wertungsklasse ein.")
                                .arg(*n))};
    return {text, std::nullopt};
}

std::optional<EntryRefusal> checkBirthYear(const QString &typed)
{
    if (ValueChecks::isDigits(typed))
        return std::nullopt;
    return error(QStringLiteral("Bitte die letzten beiden Stellen des Geburtsjahrganges als Ziffern eingeben!"));
}

BirthDate birthDateOf(const QString &typed)
{
    BirthDate result;
    // The typed date is kept only if it holds at least one digit; otherwise the date stays empty.
    if (std::any_of(typed.cbegin(), typed.cend(), [](QChar ch) { return ch.isDigit(); }))
        result.date = typed;
    const QString &date = result.date;
    // The year is taken only from an eight-character date with digits at positions 6 and 7, e.g.
    // "12.05.87" gives year "87".
    if (date.size() == 8 && date.at(6).isDigit() && date.at(7).isDigit())
        result.year = date.mid(6, 2);
    return result;
}

QString birthSortKey(const QString &date, const QString &year, bool longDates)
{
    // Two-digit years up to 30 get the century 20, later ones get 19: "30" becomes "2030" and "31"
    // becomes "1931".
    auto century = [](const QString &yy) { return (yy.toInt() <= 30 ? QStringLiteral("20") : QStringLiteral("19")) + yy; };
    auto twoDigits = [](const QString &t) { return t.size() == 2 && t.at(0).isDigit() && t.at(1).isDigit(); };
    if (longDates) {
        // Day, month and year are read at fixed positions and the separators are not checked, so
        // "12.05.87" gives "19870512". A date that does not fit gives an empty key.
        if (date.size() == 8 && twoDigits(date.mid(6, 2)) && twoDigits(date.mid(3, 2)) && twoDigits(date.left(2)))
            return century(date.mid(6, 2)) + date.mid(3, 2) + date.left(2);
        return {};
    }
    // Without long dates the key is only the four-digit year.
    return twoDigits(year) ? century(year) : QString();
}

CheckedValue checkYardstickCorrection(const QString &typed)
{
    QString t = typed;
    t.remove(u' ');
    if (t.isEmpty())
        return {};
    // A single digit is taken as positive, so "5" is stored as "+5".
    if (t.size() == 1 && isDigitOneToNine(t.at(0)))
        return {QLatin1Char('+') + t, std::nullopt};
    if (t.size() == 2 && (t.at(0) == u'+' || t.at(0) == u'-') && isDigitOneToNine(t.at(1)))
        return {t, std::nullopt};
    // A refused value comes back with empty text.
    return {QString(), error(QStringLiteral("Als Yardstick-Korrektur bitte Werte zwischen  +1 bis +9  oder  -1 bis -9  eingeben!"))};
}

std::optional<EntryRefusal> checkTeam(const QString &typed)
{
    // Only the first character is checked, so "12" passes and "0" is refused. Empty input is
    // accepted.
    if (typed.isEmpty() || isDigitOneToNine(typed.at(0)))
        return std::nullopt;
    return error(QStringLiteral("Zur Kennzeichnung der Teams geben Sie bitte die Ziffern 1 bis 9 ein!"));
}

} // namespace EntryChecks

void showRefusal(UserInterface &ui, const EntryRefusal &refusal)
{
    ui.message(refusal.kind, refusal.text, Buttons::Ok);
}

} // namespace kelvane
