/*
 * Checks each numeric field of the classes and entries pages to make sure a refused input never
 * takes the place of the stored value. The fixture adds to PageFixture: it types class 1, leaves
 * the classes page, selects that class on the entries page and types entry "5", so both pages hold
 * a current record before any case runs. Each case first stores a good value, then types the
 * refused text twice: once leaving the field, so its exit check answers, and once without leaving,
 * so the post has to refuse it.
 */
#include "PageFixture.h"

namespace kelvane {
namespace {

// Every numeric field of the classes and entries pages: a refused number is reported, the field
// shows the stored value again, and neither leaving the field nor posting stores anything else.
class NumberFieldTest : public PageFixture {
protected:
    // The class is typed and the classes page left before it is selected on the entries page, and
    // the entry is typed into that class; clearing the messages last keeps whatever the setup
    // reported out of each test's checks.
    void SetUp() override
    {
        PageFixture::SetUp();
        typeClass(1, "Pirat");
        ASSERT_TRUE(classes.leave());
        selectClass("1");
        typeEntry("5");
        ui.messages.clear();
    }
};

// Only the example value differs between fields: the EdQFakt, ILC, GPH and PLT cases expect
// "1,25", the StGeld ones "120,35" and PLD "13,0".
const QString notANumber(const char *example)
{
    return QStringLiteral("Der eingegebene Wert ist ungültig! \rBeispiel:  %1  ist das Format eines gültigen Wertes!\r\r"
                          "Bitte überprüfen Sie ggf. die Einstellungen Ihres Rechners unter \"Systemsteuerung > "
                          "Regionaleinstellungen\".\rAls Dezimalzeichen muss hier das \"Komma\" eingestellt sein.")
        .arg(QLatin1String(example));
}

TEST_F(NumberFieldTest, ARefusedNumberNeverReplacesTheStoredValue)
{
    // good is typed and posted first, shown is how the page then shows it (StGeld "25" becomes
    // "25,00"), stored is the number the table must keep, and an empty message means the refused
    // text goes with no message at all, as QualRg with "1000".
    struct Case {
        const char *page; // "K" classes, "S" entries
        const char *control;
        const char *field;
        const char *good;
        const char *shown;
        double stored;
        const char *refused;
        QString message;
    };
    const QString tooLarge = QStringLiteral("Der eingegebene Wert  \"1000\"  ist zu groß! \rBitte nur Werte bis max.  999,9  eingeben! ");
    const Case cases[] = {
        {"K", "EdQFakt", "Q_Fakt", "1,25", "1,25", 1.25, "abc", notANumber("1,25")},
        {"K", "EdQFakt", "Q_Fakt", "1,25", "1,25", 1.25, "1.5", notANumber("1,25")},
        {"S", "StGeld", "StGeld", "25", "25,00", 25, "abc", notANumber("120,35")},
        {"S", "StGeld", "StGeld", "25", "25,00", 25, "1000",
         QStringLiteral("Der eingegebene Wert  \"1000\"  ist zu groß! \rDas Startgeld ist auf maximal  999,99  begrenzt! ")},
        {"S", "StGeld2", "StGeld2", "7,5", "7,50", 7.5, "x", notANumber("120,35")},
        {"S", "ILC", "ILC", "0,8539", "0,8539", 0.8539, "0,85,3", notANumber("1,25")},
        {"S", "GPH", "GPH", "785,2", "785,2", 785.2, "1000", tooLarge},
        {"S", "PLT", "PLT", "0,826", "0,826", 0.826, "-", notANumber("1,25")},
        {"S", "PLD", "PLD", "272,4", "272,4", 272.4, "abc", notANumber("13,0")},
        {"S", "QualRg", "QualRg", "12", "12", 12, "1a", QStringLiteral("Der eingegebene Wert  \"1a\"  ist ungültig! \rBitte nur numerische Werte eingeben!")},
        {"S", "QualRg", "QualRg", "12", "12", 12, "1000", {}},
    };
    for (const Case &c : cases) {
        // The page letter chooses both the table read back and the page that is typed into.
        const bool klassen = QLatin1String(c.page) == QLatin1String("K");
        TableView &view = klassen ? dm.Klassen : dm.Segler;
        // On the classes page the table is put into edit before typing; the entries page takes the
        // text directly. The ASSERT inside the lambda only leaves the lambda, not the loop.
        auto type = [&](const char *text, bool leave) {
            if (klassen) {
                ASSERT_TRUE(view.edit());
                classes.setText(c.control, text);
                if (leave)
                    classes.exitControl(c.control);
            } else {
                entries.setText(c.control, text);
                if (leave)
                    entries.exitControl(c.control);
            }
        };
        auto post = [&] { return klassen ? classes.navPost() : entries.navPost(); };
        auto shown = [&] { return klassen ? classes.control(c.control).text : entries.control(c.control).text; };
        const std::string name = std::string(c.control) + " " + c.refused;

        // A known good value is stored first, so every later check compares against a fixed
        // display and number.
        type(c.good, true);
        ASSERT_TRUE(post()) << name;
        EXPECT_EQ(shown(), c.shown) << name;

        // Left: the message, and the field shows the stored value again.
        ui.messages.clear();
        // Leaving the field runs its check: the expected message appears, or none for an empty
        // message, and the field falls back to the stored value's display.
        type(c.refused, true);
        EXPECT_EQ(ui.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << name;
        EXPECT_EQ(shown(), c.shown) << name;
        // The post after a refused exit succeeds and still holds the good number.
        EXPECT_TRUE(post()) << name;
        EXPECT_DOUBLE_EQ(view.real(c.field), c.stored) << name;

        // Not left: the post reads the field, refuses, and stores nothing.
        ui.messages.clear();
        // Not leaving skips the exit check, so the refused text reaches the post, which must fail;
        // the second post succeeding shows that the refused text did not stay behind in the field.
        type(c.refused, false);
        EXPECT_FALSE(post()) << name;
        EXPECT_EQ(shown(), c.shown) << name;
        EXPECT_TRUE(post()) << name;
        EXPECT_DOUBLE_EQ(view.real(c.field), c.stored) << name;
        // The refused text must not leave the field null either.
        EXPECT_FALSE(view.isNull(c.field)) << name;
    }
}

} // namespace
} // namespace kelvane
