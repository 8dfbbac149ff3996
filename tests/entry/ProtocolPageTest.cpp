/*
 * Drives the race-protocol page over a regatta with four classes typed through the classes page.
 * ProtocolPageTest adds to PageFixture: its SetUp types classes 1 to 4, tells the protocol page
 * the group is open, and wires the TDlgMehrKl selection dialog so that showing it ticks the boxes
 * listed in ticked and confirms right away. The type helper focuses, types and leaves a control as
 * a person would. The stored helper reads a record back through a separate TableView on the same
 * file, so tests see what was written rather than the page's open record. The tests cover class
 * choice, field layout, unit conversion, date and time checks, leaving the page, and several
 * classes sharing one race.
 */
#include "PageFixture.h"

#include "common/ValueChecks.h"
#include "entry/ProtocolPage.h"
#include "entry/TDlgMehrKl.h"

#include <QLocale>

namespace kelvane {
namespace {

/// A regatta with classes typed into the classes tab and the race-protocol tab beside them.
class ProtocolPageTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        typeClass(1, "Pirat");
        typeClass(2, "Yardstick");
        typeClass(3, "Kutter");
        typeClass(4, "Opti");
        protocol.groupOpened();
        // The dialog is shown from inside the page, so the test answers it here: each box from 1
        // to TDlgMehrKl::Boxes is ticked exactly when its number is in ticked, then OK is pressed.
        QObject::connect(&selection, &TDlgMehrKl::showRequested, [this] {
            for (int n = 1; n <= TDlgMehrKl::Boxes; ++n)
                selection.setTicked(n, std::find(ticked.begin(), ticked.end(), n) != ticked.end());
            selection.OKClick();
        });
    }

    void TearDown() override
    {
        // A protocol left half-typed is not the closing group's business.
        if (dm.Wf.isOpen())
            dm.Wf.cancel();
        PageFixture::TearDown();
    }

    /// The person goes into a field, types and leaves it; false when the field refused.
    bool type(const QString &control, const QString &text)
    {
        // Focusing first lets the refusal checks later observe focus coming back to the refused
        // field; the result is whatever exitControl returns.
        protocol.focusControl(control);
        protocol.setText(control, text);
        return protocol.exitControl(control);
    }
    void setScoringKind(int classNr, const char *code)
    {
        // RulesOff is held for the whole edit so Wert_Art can be set directly on the class record,
        // and the class cache is reloaded afterwards so it holds the new kind.
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Klassen.findKey({classNr}));
        ASSERT_TRUE(dm.Klassen.edit());
        dm.Klassen.setText("Wert_Art", QLatin1String(code));
        ASSERT_TRUE(dm.Klassen.post());
        rules.reloadClassCache();
    }
    void setRegattaUnits(const char *wind, const char *course)
    {
        ASSERT_TRUE(dm.Regatta.edit());
        dm.Regatta.setText("Wind", QLatin1String(wind));
        dm.Regatta.setText("Bahn", QLatin1String(course));
        ASSERT_TRUE(dm.Regatta.post());
    }
    /// A protocol stored as an earlier session left it.
    void addProtocol(const QString &key, const QString &start)
    {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Wf.insert());
        dm.Wf.setText("KlWf", key);
        // The key is split by position: two digits of class number, two of race number, then 'A'
        // for an abandoned race. For example "0104A1" gives class 1, race 4, "Abgebrochen", and
        // "0103G1" gives class 1, race 3, "Gültige Wf".
        dm.Wf.setText("KlNr", QString::number(key.left(2).toInt()));
        dm.Wf.setText("WfNr", QString::number(key.mid(2, 2).toInt()));
        dm.Wf.setText("WfArt", key.at(4) == u'A' ? QStringLiteral("Abgebrochen") : QStringLiteral("Gültige Wf"));
        dm.Wf.setText("WfStart", start);
        ASSERT_TRUE(dm.Wf.post());
    }
    QString stored(const QString &key, const QString &field)
    {
        // A fresh view opened on the same file path reads only what was posted; a key that is not
        // found gives "<missing>", so a failed lookup cannot pass for an empty field.
        TableView scan("check");
        scan.setFilePath(dm.Wf.filePath());
        scan.open();
        return scan.findKey({key}) ? scan.text(field) : QStringLiteral("<missing>");
    }

    std::vector<int> ticked;
    // selection is declared before protocol because protocol is built with it.
    TDlgMehrKl selection{dm.classCache};
    ProtocolPage protocol{dm, group, rules, selection, ui};
};

// These are the second halves of the time and date refusals; the test puts the typed value and the
// kind of field in front of them.
const QString ClockRange = QStringLiteral("Bitte Stunden 00 bis 23 und Minuten 00 bis 59 eingeben!");
const QString ClockDigits = QStringLiteral("Bitte Stunden und Minuten zweistellig eingegeben!");
const QString DateRange = QStringLiteral("Gültiges Format:  Tag = 01-31, Monat = 01-12 und Jahr = 00-99!");
const QString DateDigits = QStringLiteral("Bitte Tag, Monat und Jahr jeweils zweistellig eingegeben!");

TEST_F(ProtocolPageTest, ClassFieldChoosesOneClassOrRefusesWithTheRestDisabled)
{
    // With no class chosen yet, the race number field stays disabled.
    EXPECT_FALSE(protocol.control("EdWfNr").enabled);
    // 16 is outside the class numbers 1 to 15, and 7 is in range but was never typed as a class;
    // both are refused, the field is emptied, and focus stays in it.
    EXPECT_FALSE(type("EdWfKlNr", "16"));
    EXPECT_FALSE(type("EdWfKlNr", "7"));
    EXPECT_EQ(ui.texts(), (QStringList{"\"16\"  ist keine gültige Klassen-Nr.! \rGültige Klassennummern sind 1 bis 15 ",
                                       "Die Klassen-Nr. \"7\"  existiert nicht!"}));
    EXPECT_EQ(protocol.control("EdWfKlNr").text, "");
    EXPECT_EQ(protocol.focus(), "EdWfKlNr");
    EXPECT_FALSE(protocol.control("EdWfNr").enabled);
    EXPECT_FALSE(protocol.navigatorEnabled("insert"));

    // A leading blank is accepted: " 2" chooses Yardstick, enables the race number field and moves
    // focus to it.
    EXPECT_TRUE(type("EdWfKlNr", " 2"));
    EXPECT_EQ(protocol.control("EdWfKlName").text, "Yardstick");
    EXPECT_TRUE(protocol.control("EdWfNr").enabled);
    EXPECT_EQ(protocol.focus(), "EdWfNr");
    // The pick list starts with the "M" line for several classes, then one line per typed class,
    // each as a right-aligned number, a tab and the name.
    EXPECT_EQ(protocol.classPickList(), (QStringList{" M\t>> Mehrere Klassen <<", " 1\tPirat", " 2\tYardstick", " 3\tKutter",
                                                     " 4\tOpti"}));
}

TEST_F(ProtocolPageTest, FieldLayoutFollowsTheUnitOptionsAndTheScoringKind)
{
    struct Case {
        const char *wind;
        const char *course;
        const char *windControl;
        const char *courseControl;
    };
    // Each case names the only wind control and the only course control that may be visible for
    // the given regatta units: wind "1", "2" and "3" give EdWfWnd, EdWfWind and EdWfWindKn, an
    // empty wind gives EdWfWindKn, and course "1" gives EdWfBhn while "2" or empty give EdWfBahn.
    const Case cases[] = {{"1", "1", "EdWfWnd", "EdWfBhn"}, {"2", "2", "EdWfWind", "EdWfBahn"}, {"3", "", "EdWfWindKn", "EdWfBahn"},
                          {"", "1", "EdWfWindKn", "EdWfBhn"}};
    // Only class 2 gets scoring kind "S", so the current fields show for class 2 and stay hidden
    // for class 1.
    setScoringKind(2, "S");
    for (const Case &c : cases) {
        setRegattaUnits(c.wind, c.course);
        protocol.applyFieldLayout();
        for (const char *wind : {"EdWfWnd", "EdWfWind", "EdWfWindKn"})
            EXPECT_EQ(protocol.control(wind).visible, qstrcmp(wind, c.windControl) == 0) << c.wind << " " << wind;
        for (const char *course : {"EdWfBhn", "EdWfBahn"})
            EXPECT_EQ(protocol.control(course).visible, qstrcmp(course, c.courseControl) == 0) << c.course << " " << course;
        // The grid has a column for the visible wind control's field, and it lacks WindSt when
        // EdWfWind is shown and WindStaerke otherwise.
        EXPECT_NE(protocol.grid().columnOf(ProtocolPage::fieldOf(c.windControl)), -1);
        EXPECT_EQ(protocol.grid().columnOf(c.windControl == QLatin1String("EdWfWind") ? "WindSt" : "WindStaerke"), -1);
    }
    type("EdWfKlNr", "1");
    EXPECT_FALSE(protocol.control("EdWfStrom").visible);
    EXPECT_FALSE(protocol.control("EdWfStromFaktor").visible);
    type("EdWfKlNr", "2");
    EXPECT_TRUE(protocol.control("EdWfStrom").visible);
    EXPECT_TRUE(protocol.control("EdWfStromFaktor").visible);
    EXPECT_NE(protocol.grid().columnOf("StromG"), -1);

    // The boats entered and started belong to abandoned races only.
    protocol.navInsert();
    EXPECT_FALSE(protocol.control("EdWfGemeld").visible);
    // Choosing index 1 of the race kind combo is what makes the boat counts appear.
    protocol.setIndex("ComboWfArt", 1);
    EXPECT_TRUE(protocol.control("EdWfGemeld").visible);
    EXPECT_TRUE(protocol.control("EdWfGestart").visible);
}

TEST_F(ProtocolPageTest, TypedProtocolGetsItsKeyAndTheOtherUnits)
{
    // With units "2" and "2", EdWfWind and EdWfBahn are the typed fields, and the hidden unit
    // fields are filled by conversion.
    setRegattaUnits("2", "2");
    type("EdWfKlNr", "3");
    protocol.navInsert();
    EXPECT_EQ(protocol.focus(), "EdWfNr");
    EXPECT_TRUE(type("EdWfNr", "7"));
    EXPECT_EQ(protocol.control("ComboWfArt").index, 0);
    EXPECT_TRUE(type("EdStartDatum", "14.09.25"));
    EXPECT_TRUE(type("EdWfStart", "10:00"));
    EXPECT_TRUE(type("EdWfZiel1", "10:40"));
    // "3-4" is converted end by end: it shows as "4-7" in EdWfWnd and is stored as "8-13" in
    // WindStKn, the same figures ProtocolTextsTest checks.
    EXPECT_TRUE(type("EdWfWind", "3-4"));
    EXPECT_EQ(protocol.control("EdWfWnd").text, "4-7");
    // The typed 10 is shown with two decimals, and its partner is 10 × 1,852 = "18,52", the
    // nautical-mile to kilometre figure ProtocolTextsTest checks.
    EXPECT_TRUE(type("EdWfBahn", "10"));
    EXPECT_EQ(protocol.control("EdWfBahn").text, "10,00");
    EXPECT_EQ(protocol.control("EdWfBhn").text, "18,52");
    ASSERT_TRUE(protocol.navPost());
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join('|').toStdString();

    // The key follows the same layout addProtocol splits: class 03, race 07, G for a valid race.
    const QString key = QStringLiteral("0307G1");
    // MGeschw is stored with the system decimal point, unlike the fixed commas of the other
    // fields: a length of 10 over the 40 minutes from 10:00 to 10:40 gives 15 per hour.
    const QString point = QLocale::system().decimalPoint();
    const std::pair<const char *, QString> fields[] = {
        {"KlNr", "3"},         {"WfNr", "7"},           {"WfArt", "Gültige Wf"}, {"StartDatum", "14.09.25"},
        {"WindStaerke", "3-4"}, {"WindSt", "4-7"},      {"WindStKn", "8-13"},    {"BahnLaenge", "10,00"},
        {"BahnL", "18,52"},    {"MGeschw", "15" + point + "0"}};
    for (const auto &[field, value] : fields)
        EXPECT_EQ(stored(key, QLatin1String(field)), value) << field;

    // Emptying a wind field empties its partners, in the record and on the panel.
    EXPECT_TRUE(type("EdWfWind", ""));
    EXPECT_EQ(protocol.control("EdWfWindKn").text, "");
    ASSERT_TRUE(protocol.navPost());
    EXPECT_EQ(stored(key, "WindSt"), "");
    // The posts leave the group with unsaved changes.
    EXPECT_FALSE(group.IsSaved());
}

TEST_F(ProtocolPageTest, RefusedDatesAndTimesAreClearedAndKeepTheFieldInEdit)
{
    struct Case {
        const char *control;
        const char *typed;
        QString refusal; ///< "" accepted
    };
    // An empty refusal means the text is accepted. Input made only of blanks and separators, such
    // as "  :  " or "  .  .  ", is accepted as empty. "31.02.24" is accepted because only the day
    // and month ranges are refused.
    const Case cases[] = {
        {"EdWfStart", "24:00", ClockRange},   {"EdWfZiel1", "12:60", ClockRange}, {"EdWfEnde", "9:30 ", ClockDigits},
        {"EdWfEnde", "  :  ", ""},            {"EdWfStart", "23:59", ""},         {"EdStartDatum", "31.02.24", ""},
        {"EdStartDatum", "32.01.24", DateRange}, {"EdStartDatum", "01.13.24", DateRange},
        {"EdStartDatum", "1.1.24  ", DateDigits}, {"EdStartDatum", "  .  .  ", ""},
    };
    type("EdWfKlNr", "1");
    protocol.navInsert();
    type("EdWfNr", "2");
    for (const Case &c : cases) {
        const QString control = QLatin1String(c.control);
        ui.messages.clear();
        // Focus is moved away each time, so finding it back on the control afterwards shows that
        // the refusal put it there.
        protocol.focusControl("EdWfNr");
        const bool accepted = type(control, QLatin1String(c.typed));
        EXPECT_EQ(accepted, c.refusal.isEmpty()) << c.typed;
        // Neither a refusal nor an acceptance ends the insert.
        EXPECT_EQ(dm.Wf.state(), ViewState::Insert) << c.typed;
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(ui.texts().isEmpty()) << c.typed;
            const QString typed = QString::fromLatin1(c.typed);
            // An accepted pattern of only blanks and separators must store an empty field, and any
            // other accepted text is stored as typed.
            const bool pattern = QString(typed).remove(' ').remove(':').remove('.').isEmpty();
            EXPECT_EQ(dm.Wf.text(ProtocolPage::fieldOf(control)), pattern ? QString() : typed) << c.typed;
            continue;
        }
        // The refusal reads: the typed value in quotes, then the date or time wording, then the
        // range or digits hint.
        const QString kind = control == QLatin1String("EdStartDatum") ? QStringLiteral("ist kein gültiges Datum!\r")
                                                                      : QStringLiteral("stellt keine gültige Zeit dar!\r");
        EXPECT_EQ(ui.texts(), QStringList{"Der eingegebene Wert \"" + QLatin1String(c.typed) + "\" " + kind + c.refusal});
        EXPECT_EQ(protocol.control(control).text, "") << c.typed;
        EXPECT_EQ(dm.Wf.text(ProtocolPage::fieldOf(control)), "") << c.typed;
        EXPECT_EQ(protocol.focus(), control) << c.typed;
    }

    // A negative course length is refused with its message, the length in the other unit with it.
    ui.messages.clear();
    // The accepted 10 fills the other unit first, so refusing -5 must also clear that partner
    // BahnL.
    EXPECT_TRUE(type("EdWfBahn", "10"));
    EXPECT_FALSE(type("EdWfBahn", "-5"));
    EXPECT_EQ(ui.texts(), QStringList{"Der eingegebene Wert \"-5\" ist ungültig!\rBitte einen Wert von 0 bis 999,9 eingeben."});
    EXPECT_EQ(protocol.control("EdWfBahn").text, "");
    EXPECT_EQ(dm.Wf.text(QStringLiteral("BahnL")), "");
    EXPECT_EQ(protocol.focus(), "EdWfBahn");
}

TEST_F(ProtocolPageTest, RaceNumberAndBoatCountsAreCheckedAsTheyAreTyped)
{
    type("EdWfKlNr", "1");
    protocol.navInsert();
    // setText alone runs this check: "16" is refused as soon as it is typed, without leaving the
    // field.
    protocol.setText("EdWfNr", "1");
    protocol.setText("EdWfNr", "16");
    EXPECT_EQ(ui.texts(), QStringList{"\"16\"  ist eine ungültige WettFahrt-Nummer!\rGültige Wettfahrt-Nummern sind  1  bis  15!"});
    EXPECT_EQ(protocol.control("EdWfNr").text, "");
    EXPECT_EQ(protocol.focus(), "EdWfNr");
    protocol.setText("EdWfNr", "4");
    protocol.exitControl("EdWfNr");
    // The abandoned kind shows the boat counts, and the key becomes "0104A1".
    protocol.setIndex("ComboWfArt", 1);
    ui.messages.clear();
    protocol.setText("EdWfGemeld", "1x");
    EXPECT_EQ(ui.texts(), QStringList{"Der eingegebene Wert  \"1x\"  ist ungültig! \rBitte nur numerische Werte eingeben!"});
    EXPECT_EQ(protocol.control("EdWfGemeld").text, "");
    protocol.setText("EdWfGemeld", "12");
    ASSERT_TRUE(protocol.navPost());
    EXPECT_EQ(stored("0104A1", "SegGemeldet"), "12");
}

TEST_F(ProtocolPageTest, LeavingTheTabOrClassChecksTheRecordBeingTyped)
{
    type("EdWfKlNr", "1");
    // A new record nothing was typed into goes away without a word.
    protocol.navInsert();
    EXPECT_TRUE(protocol.leave());
    EXPECT_EQ(dm.Wf.state(), ViewState::Browse);
    EXPECT_TRUE(dm.Wf.isEmpty());

    // A time still being typed is checked before anything is posted.
    protocol.navInsert();
    type("EdWfNr", "2");
    // "25:00" is typed but the field is not left, so only leave() can check it.
    protocol.setText("EdWfStart", "25:00");
    EXPECT_FALSE(protocol.leave());
    EXPECT_EQ(ui.texts().size(), 1);
    EXPECT_EQ(dm.Wf.state(), ViewState::Insert);
    EXPECT_EQ(protocol.focus(), "EdWfStart");

    // Choosing another class posts the record, checked, into the class it was typed for.
    protocol.setText("EdWfStart", "10:05");
    // The class change posts the record under class 1's key "0102G1", and class 2's grid starts
    // out empty.
    EXPECT_TRUE(type("EdWfKlNr", "2"));
    EXPECT_EQ(stored("0102G1", "WfStart"), "10:05");
    EXPECT_EQ(protocol.grid().rowCount(), 0);

    // A record the rules refuse keeps the class it belongs to.
    type("EdWfKlNr", "1");
    protocol.navInsert();
    type("EdWfNr", "2");
    ui.messages.clear();
    // Race 2 of class 1 already has a protocol from the earlier post, so the post that the class
    // change triggers is refused, and the page stays on class 1 with the record still in insert.
    EXPECT_FALSE(type("EdWfKlNr", "3"));
    EXPECT_EQ(ui.texts(), QStringList{"Für die Wettfahrt  2  ist bereits ein Protokoll vorhanden!"});
    EXPECT_EQ(protocol.control("EdWfKlNr").text, "1");
    EXPECT_EQ(protocol.selectedClass(), 1);
    EXPECT_EQ(dm.Wf.state(), ViewState::Insert);
}

TEST_F(ProtocolPageTest, SeveralClassesShareATypedStartTimeForTheSameRace)
{
    // Race 3 has a protocol in every class, with class 3's abandoned; race 4 has abandoned
    // attempts in classes 1 and 2 only.
    addProtocol("0103G1", "10:00");
    addProtocol("0203G1", "10:00");
    addProtocol("0303A1", "10:00");
    addProtocol("0403G1", "10:00");
    addProtocol("0104A1", "11:00");
    addProtocol("0204A1", "11:00");
    // The dialog handler wired in SetUp reads ticked when "m" opens it.
    ticked = {1, 2, 3};
    EXPECT_TRUE(type("EdWfKlNr", "m"));
    EXPECT_TRUE(protocol.severalClasses());
    EXPECT_EQ(protocol.control("EdWfKlName").text, "1, 2, 3");
    EXPECT_EQ(protocol.grid().rowCount(), 6);
    EXPECT_EQ(dm.Wf.text("KlWf"), "0103G1");

    // A start time typed for "0103G1" reaches the valid race-3 protocol of class 2 before any
    // post, but not class 3's abandoned one or class 4, which was not ticked.
    EXPECT_TRUE(type("EdWfStart", "10:15"));
    EXPECT_TRUE(type("EdWfWdRicht", "SW"));
    EXPECT_EQ(stored("0203G1", "WfStart"), "10:15");
    EXPECT_EQ(stored("0203G1", "WindRichtung"), "SW");
    EXPECT_EQ(stored("0303A1", "WfStart"), "10:00"); // another status
    EXPECT_EQ(stored("0403G1", "WfStart"), "10:00"); // not chosen
    ASSERT_TRUE(protocol.navPost());
    EXPECT_EQ(stored("0103G1", "WfStart"), "10:15");

    // Abandoned attempts are each their own.
    protocol.selectRow(protocol.grid().rowOfKey("0104A1"));
    EXPECT_TRUE(type("EdWfStart", "11:20"));
    ASSERT_TRUE(protocol.navPost());
    EXPECT_EQ(stored("0204A1", "WfStart"), "11:00");
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join('|').toStdString();
}

} // namespace
} // namespace kelvane
