/*
 * Tests the kangaroo start dialog on an imported small regatta, driving it as a user would and
 * checking its fields, buttons, message texts, rows, settings file and printed pages. Each test
 * builds a fresh dialog in SetUp, then usually calls makeKangarooClass before prepare, because
 * prepare refuses to open while no class has that start type. A duration is typed and confirmed by
 * leaving the field, and only then can BtnStartClick fill the rows. Printing goes to a replaceable
 * print target, so tests capture the page model or make printing fail.
 */
#include "common/Clock.h"
#include "entry/TKaenguruh.h"
#include "settings/IniFile.h"
#include "support/ImportedRegatta.h"

using namespace kelvane;

namespace {

class FixedClock final : public Clock {
public:
    // A fixed time keeps anything the dialog stamps with the clock the same on every run.
    QDateTime now() const override { return QDateTime(QDate(2026, 5, 3), QTime(9, 30)); }
};

/// The dialog on the small regatta, its yardstick class 2 made a kangaroo class with the boats
/// G 7 (120) and G 41 (110).
class KangarooDialogTest : public ImportedRegatta {
public:
    KangarooDialogTest() : ImportedRegatta("Kleinregatta_V4.7.csv") {}

    FixedClock clock;
    std::unique_ptr<TKaenguruh> dialog;

    void SetUp() override
    {
        ImportedRegatta::SetUp();
        // If the base setup failed to import the regatta, no dialog is built and the test stops
        // there.
        if (HasFatalFailure())
            return;
        dialog = std::make_unique<TKaenguruh>(dm, ui, clock);
        // The settings file is redirected into the temporary directory, so stored duration and
        // race never leave the test and can be reloaded below.
        dialog->setIniPathSource([this] { return tmp.filePath(QStringLiteral("Kelvane.ini")); });
    }
    void makeKangarooClass()
    {
        {
            // The guard only lives inside this inner block; it ends before reloadClassCache, so
            // the cache is rebuilt with rules on again and sees the changed W_Art.
            TDataModule2::RulesOff off(dm);
            ASSERT_TRUE(dm.Klassen.findKey({2}));
            dm.Klassen.edit();
            dm.Klassen.setValue(QStringLiteral("W_Art"), QStringLiteral("Känguruh-Start"));
            dm.Klassen.post();
        }
        rules->reloadClassCache();
        setYardstick("00       G 7GER&&&0200", "120");
        setYardstick("00      G 41GER&&&0200", "110");
    }
    // Rewrites one boat's Ystck with rules off; an empty yardstick is allowed here to produce a
    // boat without one.
    void setYardstick(const char *key, const char *yardstick)
    {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Segler.findKey({QString::fromLatin1(key)}));
        dm.Segler.edit();
        dm.Segler.setValue(QStringLiteral("Ystck"), QString::fromLatin1(yardstick));
        dm.Segler.post();
    }
    void typeDuration(const char *text)
    {
        dialog->durationEdited(QString::fromLatin1(text));
        // The duration is only checked on leaving the field, so both calls are needed to mimic
        // typing and tabbing away.
        dialog->EdUWfDauerExit();
    }
};

TEST_F(KangarooDialogTest, WithoutAKangarooClassTheDialogDoesNotOpen)
{
    EXPECT_FALSE(dialog->prepare());
    EXPECT_EQ(ui.texts(), QStringList{KangarooStart::noClassWarning()});
}

TEST_F(KangarooDialogTest, TheDurationIsCheckedWhenLeftAndAChangeClearsTheList)
{
    makeKangarooClass();
    ASSERT_TRUE(dialog->prepare());
    EXPECT_EQ(dialog->EdUKlNr.text, QStringLiteral("2"));
    EXPECT_EQ(dialog->EdUKlName.text, QStringLiteral("Yardstick"));
    EXPECT_FALSE(dialog->BtnStart.enabled);

    // 75 minutes is rejected with the minutes error and the field is cleared.
    typeDuration("01:75");
    EXPECT_EQ(ui.texts(), QStringList{KangarooStart::minutesError()});
    EXPECT_TRUE(dialog->EdUWfDauer.text.isEmpty());
    EXPECT_FALSE(dialog->BtnStart.enabled);
    // Clearing here makes the next emptiness check cover only "00:00", which is cleared without
    // any message.
    ui.messages.clear();
    typeDuration("00:00");
    EXPECT_TRUE(dialog->EdUWfDauer.text.isEmpty());
    EXPECT_FALSE(dialog->BtnStart.enabled);
    EXPECT_TRUE(ui.messages.empty());

    typeDuration("00:45");
    ASSERT_TRUE(dialog->BtnStart.enabled);
    dialog->BtnStartClick();
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
    ASSERT_EQ(dialog->rows().size(), 2);
    // The boat with the highest yardstick, 120, starts first at zero.
    EXPECT_TRUE(dialog->rows()[0].startsWith(QStringLiteral("120\t00:00:00\t       G 7\t"))) << dialog->rows()[0].toStdString();
    // The expected offset 00:03:45 equals 45 minutes times (120 - 110) / 120, which is 3.75
    // minutes.
    EXPECT_TRUE(dialog->rows()[1].startsWith(QStringLiteral("110\t00:03:45\t      G 41\t"))) << dialog->rows()[1].toStdString();
    EXPECT_TRUE(dialog->LaUNullboot.visible);
    EXPECT_TRUE(dialog->BtnVorschau.enabled && dialog->BtnDruck.enabled);

    // Another race number: the list goes.
    dialog->setRace(2);
    EXPECT_TRUE(dialog->rows().isEmpty());
    EXPECT_FALSE(dialog->BtnVorschau.enabled || dialog->BtnDruck.enabled || dialog->LaUNullboot.visible);
    EXPECT_TRUE(dialog->BtnStart.enabled);

    // Closing keeps duration and race for the next opening.
    dialog->BtnCancelClick();
    // Cancelling writes the settings file, read back here directly before a second dialog is
    // opened on it.
    const IniFile ini = IniFile::load(tmp.filePath(QStringLiteral("Kelvane.ini")));
    EXPECT_EQ(ini.value(QStringLiteral("Kaenguruh"), QStringLiteral("WfDauer")), QStringLiteral("00:45"));
    EXPECT_EQ(ini.intValue(QStringLiteral("Kaenguruh"), QStringLiteral("WfNr")), 2);
    EXPECT_EQ(ini.intValue(QStringLiteral("Kaenguruh"), QStringLiteral("TagWfDauer")), 1);
    // A new dialog on the same file restores duration and race, so Start is enabled at once, but
    // the rows start empty.
    TKaenguruh again(dm, ui, clock);
    again.setIniPathSource([this] { return tmp.filePath(QStringLiteral("Kelvane.ini")); });
    ASSERT_TRUE(again.prepare());
    EXPECT_EQ(again.EdUWfDauer.text, QStringLiteral("00:45"));
    EXPECT_EQ(again.SpinUWfNr.text, QStringLiteral("2"));
    EXPECT_TRUE(again.BtnStart.enabled);
    EXPECT_TRUE(again.rows().isEmpty());
}

TEST_F(KangarooDialogTest, AMissingYardstickIsToldAndTheListCannotBePrinted)
{
    makeKangarooClass();
    // Clearing G 41's yardstick leaves only one row and a warning, and printing stays disabled.
    setYardstick("00      G 41GER&&&0200", "");
    ASSERT_TRUE(dialog->prepare());
    typeDuration("01:00");
    dialog->BtnStartClick();
    EXPECT_EQ(ui.texts(), QStringList{KangarooStart::missingYardstickWarning()});
    EXPECT_EQ(dialog->rows().size(), 1);
    EXPECT_FALSE(dialog->BtnVorschau.enabled || dialog->BtnDruck.enabled || dialog->LaUNullboot.visible);
}

TEST_F(KangarooDialogTest, PrintingHandsTheCopiesOnAndAFailureIsReportedAs820)
{
    makeKangarooClass();
    ASSERT_TRUE(dialog->prepare());
    typeDuration("01:00");
    dialog->BtnStartClick();
    int copiesGiven = 0;
    Report::PageModel printed;
    dialog->setPrintTarget([&](const Report::PageModel &m, bool, int copies) {
        printed = m;
        copiesGiven = copies;
    });
    dialog->setCopies(3);
    // The copy count goes to the print target, and afterwards the spin box is back at 1.
    dialog->BtnDruckClick();
    EXPECT_EQ(copiesGiven, 3);
    EXPECT_EQ(dialog->SpinUKopie.text, QStringLiteral("1"));
    ASSERT_EQ(printed.pages.size(), 1);
    QStringList header;
    for (const Report::Band *band : printed.pages[0].bandsOf(Report::BandKind::PageHeader))
        for (const Report::Line &line : band->lines)
            header << line.text();
    const QString h = header.join(u'\n');
    EXPECT_TRUE(h.contains(QStringLiteral("Wertungsklasse:  2 - Yardstick"))) << h.toStdString();
    EXPECT_TRUE(h.contains(QStringLiteral("Nullboot-Yardstick:  120"))) << h.toStdString();
    EXPECT_TRUE(h.contains(QStringLiteral("Geplante WF-Dauer:  01:00"))) << h.toStdString();

    // A throwing target makes the preview fail, which must turn into exactly one message carrying
    // error number 820.
    dialog->setPrintTarget([](const Report::PageModel &, bool, int) { throw std::runtime_error("printer gone"); });
    dialog->BtnVorschauClick();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Fehler-Nr.:  820"))) << ui.messages[0].text.toStdString();
}

} // namespace
