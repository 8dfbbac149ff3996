/*
 * Turns typed values into numbers or refusals for the forms. readCommaNumber is the single parser
 * behind parseDecimal, parseDecimalQuiet and isNegativeNumber, while the clock and date refusals
 * rest on TimeText's checks. Refusals reach the person through UserInterface::message with an Ok
 * button, "\r" marking line breaks, and numeric refusals return -1.
 */
#include "common/ValueChecks.h"

#include "common/TimeText.h"
#include "common/UserInterface.h"

#include <QLocale>

#include <optional>

namespace kelvane::ValueChecks {

namespace {

QString exampleOf(DecimalKind kind)
{
    switch (kind) {
    case DecimalKind::Factor: return QStringLiteral("1,25");
    case DecimalKind::Length:
    case DecimalKind::LengthMax: return QStringLiteral("13,0");
    case DecimalKind::Amount:
    case DecimalKind::Fee: return QStringLiteral("120,35");
    case DecimalKind::SmallMax: return QStringLiteral("8,50");
    }
    // Reached only for a value outside the enumerators; the message then shows no example.
    return {};
}

} // namespace

bool isDigits(QStringView text)
{
    // Only ASCII digits count, and an empty field passes.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool checkDigits(const QString &text, UserInterface &ui)
{
    if (isDigits(text))
        return true;
    ui.message(MsgKind::Error,
               QStringLiteral("Der eingegebene Wert  \"%1\"  ist ungültig! \rBitte nur numerische Werte eingeben!").arg(text),
               Buttons::Ok);
    return false;
}

static std::optional<double> readCommaNumber(const QString &text)
{
    // Only the comma is a decimal separator here: a point would be read as one by the C
    // library and silently turn "1.250" into 1,25 instead of refusing it.
    const QString t = text.trimmed();
    int i = 0;
    const int n = static_cast<int>(t.size());
    // Accepted shape after trimming: an optional sign, digits, then an optional comma followed by
    // digits, with at least one digit in all. "1,25", ",5" and "5," pass; "-", "1.250" and "1 000"
    // fail.
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int digits = 0;
    auto isAsciiDigit = [&](int k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    for (; isAsciiDigit(i); ++i)
        ++digits;
    if (i < n && t[i] == u',')
        for (++i; isAsciiDigit(i); ++i)
            ++digits;
    if (i != n || digits == 0)
        return std::nullopt;
    QString c = t;
    c.replace(u',', u'.');
    bool ok = false;
    const double v = c.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

bool isNegativeNumber(const QString &text)
{
    const std::optional<double> read = readCommaNumber(text);
    // "-0" reads as -0.0, which is not below zero, so it gives false while "-0,5" gives true.
    return read && *read < 0;
}

double parseDecimalQuiet(const QString &text)
{
    // A typed "-1" also returns -1, the same as a refused text.
    return readCommaNumber(text).value_or(-1);
}

double parseDecimal(const QString &text, DecimalKind kind, UserInterface &ui)
{
    const std::optional<double> read = readCommaNumber(text);
    if (!read) {
        ui.message(MsgKind::Error,
                   QStringLiteral("Der eingegebene Wert ist ungültig! \rBeispiel:  %1  ist das Format eines gültigen Wertes!\r\r"
                                  "Bitte überprüfen Sie ggf. die Einstellungen Ihres Rechners unter \"Systemsteuerung > "
                                  "Regionaleinstellungen\".\rAls Dezimalzeichen muss hier das \"Komma\" eingestellt sein.")
                       .arg(exampleOf(kind)),
                   Buttons::Ok);
        return -1;
    }
    const double v = *read;
    // Limits are tested only after a successful read, and negative values pass. With LengthMax,
    // "999,95" is refused because 999.95 exceeds 999.9.
    if ((kind == DecimalKind::LengthMax || kind == DecimalKind::SmallMax) && v > 999.9) {
        ui.message(MsgKind::Error,
                   QStringLiteral("Der eingegebene Wert  \"%1\"  ist zu groß! \rBitte nur Werte bis max.  999,9  eingeben! ").arg(text),
                   Buttons::Ok);
        return -1;
    }
    if (kind == DecimalKind::Fee && v > 999.99) {
        ui.message(MsgKind::Error,
                   QStringLiteral("Der eingegebene Wert  \"%1\"  ist zu groß! \rDas Startgeld ist auf maximal  999,99  begrenzt! ").arg(text),
                   Buttons::Ok);
        return -1;
    }
    return v;
}

QString formatDecimal(double value, int width, int decimals)
{
    // Exactly -1, the refusal value, is written without decimals. Any other value gets a point,
    // then the system separator: 1.5 with width 6 and 2 decimals gives "  1,50" on a comma system.
    // A longer result is not cut to width.
    QString s = value == -1 ? QStringLiteral("-1") : QString::number(value, 'f', decimals);
    if (value != -1)
        s.replace(u'.', QLocale::system().decimalPoint());
    return width > 0 ? s.rightJustified(width, u' ') : s;
}

QString commaDecimal(double value, int decimals)
{
    // Always a comma, whatever the system uses, so parseDecimal reads the text back: 13 with 1
    // decimal gives "13,0".
    return QString::number(value, 'f', decimals).replace(u'.', u',');
}

QString clockRefusal(const QString &text)
{
    switch (TimeText::checkClock(text)) {
    case TimeText::FieldCheck::Valid:
    case TimeText::FieldCheck::Empty:
        // Valid and empty give the same empty text, so the two cannot be told apart from the
        // result.
        return {};
    case TimeText::FieldCheck::NotTwoDigits:
        return QStringLiteral("Der eingegebene Wert \"%1\" stellt keine gültige Zeit dar!\rBitte Stunden und Minuten zweistellig eingegeben!").arg(text);
    case TimeText::FieldCheck::OutOfRange:
        return QStringLiteral("Der eingegebene Wert \"%1\" stellt keine gültige Zeit dar!\rBitte Stunden 00 bis 23 und Minuten 00 bis 59 eingeben!").arg(text);
    }
    return {};
}

bool checkClockReported(const QString &text, UserInterface &ui)
{
    const QString refusal = clockRefusal(text);
    if (!refusal.isEmpty())
        ui.message(MsgKind::Error, refusal, Buttons::Ok);
    return refusal.isEmpty();
}

QString dateRefusal(const QString &text)
{
    switch (TimeText::checkDate(text)) {
    case TimeText::FieldCheck::Valid:
    case TimeText::FieldCheck::Empty:
        return {};
    case TimeText::FieldCheck::NotTwoDigits:
        return QStringLiteral("Der eingegebene Wert \"%1\" ist kein gültiges Datum!\rBitte Tag, Monat und Jahr jeweils zweistellig eingegeben!").arg(text);
    case TimeText::FieldCheck::OutOfRange:
        return QStringLiteral("Der eingegebene Wert \"%1\" ist kein gültiges Datum!\rGültiges Format:  Tag = 01-31, Monat = 01-12 und Jahr = 00-99!").arg(text);
    }
    return {};
}

} // namespace kelvane::ValueChecks
