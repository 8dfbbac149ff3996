/*
 * Tests the checks for typed values. checkDigits and parseDecimal report a refused entry through
 * the user interface as an Error box. parseDecimal reads a comma decimal, caps it according to its
 * DecimalKind and returns -1 when it refuses an entry. The formatters write numbers with the
 * system separator or always with a comma.
 */
#include "common/ValueChecks.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using ValueChecks::DecimalKind;

// Builds the standard invalid-value message, with the example format that belongs to the kind
// being checked.
QString notANumber(const char *example)
{
    return QStringLiteral("Der eingegebene Wert ist ungültig! \rBeispiel:  %1  ist das Format eines gültigen Wertes!\r\r"
                          "Bitte überprüfen Sie ggf. die Einstellungen Ihres Rechners unter \"Systemsteuerung > "
                          "Regionaleinstellungen\".\rAls Dezimalzeichen muss hier das \"Komma\" eingestellt sein.")
        .arg(QLatin1String(example));
}

TEST(ValueChecks, DigitsTestReportsAnythingButDigits)
{
    ScriptedUserInterface ui;
    // An empty entry passes, just as a string of digits does, and neither shows a message.
    EXPECT_TRUE(ValueChecks::checkDigits("", ui));
    EXPECT_TRUE(ValueChecks::checkDigits("0123", ui));
    EXPECT_TRUE(ui.texts().isEmpty());
    EXPECT_FALSE(ValueChecks::checkDigits("12 ", ui));
    EXPECT_FALSE(ValueChecks::isDigits(u"-1"));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Der eingegebene Wert  \"12 \"  ist ungültig! \rBitte nur numerische Werte eingeben!")});
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
}

TEST(ValueChecks, DecimalParserReadsTheCommaAndTellsWhatItRefuses)
{
    const QString tooBig999_9 = QStringLiteral("Der eingegebene Wert  \"1000\"  ist zu groß! \rBitte nur Werte bis max.  999,9  eingeben! ");
    const QString feeTooBig = QStringLiteral("Der eingegebene Wert  \"1000\"  ist zu groß! \rDas Startgeld ist auf maximal  999,99  begrenzt! ");
    struct Case {
        const char *text;
        DecimalKind kind;
        double value;
        QString message;
    };
    // LengthMax and SmallMax cap at 999.9 and Fee at 999.99, while Amount accepts 1000.
    // Surrounding spaces are allowed, but a dot, an empty entry or a second comma is refused, with
    // a single message giving the example for that kind.
    const Case cases[] = {
        {"1,25", DecimalKind::Factor, 1.25, {}},
        {" 13 ", DecimalKind::Length, 13.0, {}},
        {"-2,5", DecimalKind::Amount, -2.5, {}},
        {"999,9", DecimalKind::LengthMax, 999.9, {}},
        {"999,99", DecimalKind::Fee, 999.99, {}},
        {"1000", DecimalKind::Amount, 1000.0, {}},
        {"1000", DecimalKind::LengthMax, -1, tooBig999_9},
        {"1000", DecimalKind::SmallMax, -1, tooBig999_9},
        {"1000", DecimalKind::Fee, -1, feeTooBig},
        {"1.25", DecimalKind::Factor, -1, notANumber("1,25")},
        {"", DecimalKind::Length, -1, notANumber("13,0")},
        {"x", DecimalKind::LengthMax, -1, notANumber("13,0")},
        {",", DecimalKind::Amount, -1, notANumber("120,35")},
        {"1,2,3", DecimalKind::Fee, -1, notANumber("120,35")},
        {"8.5", DecimalKind::SmallMax, -1, notANumber("8,50")},
    };
    for (const Case &c : cases) {
        ScriptedUserInterface ui;
        EXPECT_DOUBLE_EQ(ValueChecks::parseDecimal(QString::fromLatin1(c.text), c.kind, ui), c.value) << c.text;
        EXPECT_EQ(ui.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.text;
    }
}

TEST(ValueChecks, FormatterUsesWidthDecimalsAndTheSystemSeparator)
{
    const QString sep = QLocale::system().decimalPoint();
    // The width covers the whole text: "4" padded to 3 spaces, then the separator and one decimal,
    // gives 6 characters; a width of 0 adds no padding.
    EXPECT_EQ(ValueChecks::formatDecimal(4.24, 6, 1), QStringLiteral("   4") + sep + QStringLiteral("2"));
    EXPECT_EQ(ValueChecks::formatDecimal(12.0, 0, 2), QStringLiteral("12") + sep + QStringLiteral("00"));
    // -1 is written as a bare "-1" padded to the width, with no decimals.
    EXPECT_EQ(ValueChecks::formatDecimal(-1, 6, 2), QStringLiteral("    -1"));
    // commaDecimal always uses a comma, whatever the system's locale.
    EXPECT_EQ(ValueChecks::commaDecimal(0.8539, 4), QStringLiteral("0,8539"));
}

} // namespace
} // namespace kelvane
