/*
 * Drives the options dialog through the whole program to check where its values live: in the
 * regatta record and in the program ini, and what a new, opened or cancelled regatta takes from
 * each. The fixture helpers open an empty group with ActFileNew, save and close it through a
 * scripted file dialog, read or rewrite the program ini and draw small bitmap files under the
 * temporary folder. The tests cover wind unit and rules edition, the interlock of the yacht name
 * and bow number boxes, logo and banner picks, Cancel, blank defaults, preview sizes, the page
 * each command opens and the signals sent while the dialog is open.
 */
#include "app/Program.h"
#include "settings/IniFile.h"
#include "support/Printers.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

class TOptionTest : public ProgramFixture {
protected:

    TOption &options() { return program->option(); }
    FileGroup &group() { return program->fileGroup(); }
    TableView &regatta() { return program->dataModule().Regatta; }
    bool trigger(const char *command) { return program->mainForm().trigger(command); }
    // A failed assertion here ends only this helper, not the calling test, as with any gtest fatal
    // assertion outside the test body.
    void newGroup()
    {
        ASSERT_TRUE(trigger("ActFileNew"));
        ASSERT_TRUE(group().isOpen());
    }
    void saveAndClose(const QString &path)
    {
        // The path is queued before the save so the scripted file dialog answers with it.
        ui.fileNext(path);
        group().SaveFileGroupAs();
        ASSERT_TRUE(group().IsSaved());
        group().CloseFileGroup();
        ASSERT_FALSE(group().isOpen());
    }
    IniFile programIni() { return program->settingsFiles().loadProgramIni(); }
    // Loads, changes and saves a copy of the program ini, so the next load, such as the one a new
    // group makes, sees the value.
    void setIni(const char *section, const char *key, const QString &value)
    {
        IniFile ini = programIni();
        ini.setValue(section, key, value);
        ASSERT_TRUE(ini.save());
    }
    // A 20 by 12 dark blue BMP under Grafik in the temporary folder; the folder is made first
    // because QImage::save does not create it. The path is returned even when saving failed, which
    // shows only as a non-fatal expectation.
    QString bitmap(const QString &name)
    {
        QImage image(20, 12, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        const QString path = dir.filePath("Grafik/" + name);
        QDir().mkpath(dir.filePath("Grafik"));
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

};

TEST_F(TOptionTest, KnotsStayWithTheRegattaAndGoOnToTheNextNewOne)
{
    setIni("Daten", "Wind", "1"); // the last regatta measured wind in m/s
    newGroup();
    EXPECT_EQ(regatta().text("Wind"), "1");

    // MnDaten opens the dialog on the Daten page, where the wind unit shows the regatta's 1.
    ASSERT_TRUE(trigger("MnDaten"));
    EXPECT_EQ(options().currentPage(), OptionPage::Daten);
    EXPECT_EQ(options().windUnit(), 1);
    options().setWindUnit(3);
    ASSERT_TRUE(options().OK());
    EXPECT_FALSE(options().isShowing());
    // OK writes the unit into the regatta record, leaves the group unsaved and copies the unit to
    // the program ini.
    EXPECT_EQ(regatta().text("Wind"), "3");
    EXPECT_FALSE(group().IsSaved());
    EXPECT_EQ(programIni().value("Daten", "Wind"), "3");
    EXPECT_EQ(options().windCaption(1), QStringLiteral("Windstärke (Kn)"));
    EXPECT_EQ(options().windCaption(2), "Wind force (Kn)");

    const QString path = dir.filePath("Kiel.r47");
    saveAndClose(path);
    setIni("Daten", "Wind", "1"); // another installation's regatta in between

    // The ini now holds 1 from the setIni above, while the saved regatta holds 3.
    group().openGroupAt(path);
    ASSERT_TRUE(group().isOpen());
    EXPECT_EQ(programIni().value("Daten", "Wind"), "3"); // the opened regatta's options go to the ini
    ASSERT_TRUE(trigger("MnDaten"));
    EXPECT_EQ(options().windUnit(), 3);
    options().Cancel();
    group().CloseFileGroup();

    newGroup();
    // The new regatta takes the 3 that the opened one put into the ini.
    EXPECT_EQ(regatta().text("Wind"), "3");
    ASSERT_TRUE(trigger("MnDaten"));
    EXPECT_EQ(options().windUnit(), 3);
    options().Cancel();
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TOptionTest, RulesEditionStaysWithTheRegattaAndANewOneTakesTheRulesInForce)
{
    newGroup();
    EXPECT_EQ(rulesEditionOf(regatta()), RulesEdition::Wr2025);
    ASSERT_TRUE(trigger("MnDaten"));
    EXPECT_EQ(options().rulesEdition(), RulesEdition::Wr2025);
    options().setRulesEdition(RulesEdition::Legacy);
    // Cancel after a change leaves the record at Wr2025.
    options().Cancel();
    EXPECT_EQ(rulesEditionOf(regatta()), RulesEdition::Wr2025);

    ASSERT_TRUE(trigger("MnDaten"));
    EXPECT_EQ(options().rulesEdition(), RulesEdition::Wr2025);
    options().setRulesEdition(RulesEdition::Wr2021);
    ASSERT_TRUE(options().OK());
    // OK stores the edition as the text 2021 and marks the group unsaved.
    EXPECT_EQ(regatta().text("Regelwerk"), "2021");
    EXPECT_FALSE(group().IsSaved());

    const QString path = dir.filePath("Kiel.r47");
    saveAndClose(path);
    newGroup(); // not from the program ini: always the rules in force
    EXPECT_EQ(rulesEditionOf(regatta()), RulesEdition::Wr2025);
    // Marked saved so that closing this new group leaves no message for the check at the end.
    group().MarkSaved();
    group().CloseFileGroup();

    group().openGroupAt(path);
    ASSERT_TRUE(group().isOpen());
    ASSERT_TRUE(trigger("MnDaten"));
    // The saved regatta brings back its own edition, not the one the new group had.
    EXPECT_EQ(options().rulesEdition(), RulesEdition::Wr2021);
    options().Cancel();
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TOptionTest, YachtNameAndBowNumberExcludeEachOther)
{
    newGroup();
    ASSERT_TRUE(trigger("MnDaten"));
    const QStringList names{"YachtNa_SNr", "YNameListe", "BugNr_SNr", "BugNr_Liste"};
    // After each click: checked and enabled state of the four boxes in the order above.
    const struct Step {
        const char *click;
        bool checked;
        const char *state; // per box: "C" checked, "c" unchecked; enabled "E", disabled "e"
    } steps[] = {
        {"", false, "cE ce cE ce"},
        {"BugNr_SNr", true, "ce ce CE cE"},
        {"YachtNa_SNr", true, "ce ce CE cE"}, // disabled: the click is lost
        {"BugNr_Liste", true, "ce ce CE CE"},
        {"BugNr_SNr", false, "cE ce cE ce"}, // the list option goes with it
        {"YachtNa_SNr", true, "CE cE ce ce"},
        {"YNameListe", true, "CE CE ce ce"},
        {"YachtNa_SNr", false, "cE ce cE ce"},
    };
    // Each step clicks one box, or none for the first step, which checks the state the dialog
    // opens with, then compares all four boxes.
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.click) + (s.checked ? " on" : " off"));
        if (*s.click)
            options().setChecked(s.click, s.checked);
        // The state string splits into four two-letter tokens, one per box; letter 0 is checked
        // and letter 1 is enabled, so "cE" reads unchecked but enabled.
        const QStringList state = QString::fromLatin1(s.state).split(' ');
        for (int i = 0; i < names.size(); ++i) {
            EXPECT_EQ(options().isChecked(names[i]), state[i][0] == 'C') << names[i].toStdString();
            EXPECT_EQ(options().isEnabled(names[i]), state[i][1] == 'E') << names[i].toStdString();
        }
    }
}

TEST_F(TOptionTest, LogoAndBannerNamesMayHaveEighteenCharacters)
{
    const QString accepted = bitmap("Logo_SegelClub.bmp"); // 18 characters
    const QString tooLong = bitmap("Logo_SegelClub1.bmp"); // 19
    // Never created, so picking it gives the not-found message.
    const QString missing = dir.filePath("Grafik/fehlt.bmp");
    QFile broken(dir.filePath("Grafik/kaputt.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Plain text under a .bmp name, for the load-failure case further down.
    broken.write("keine Grafik");
    broken.close();

    newGroup();
    ASSERT_TRUE(trigger("MnListenDruck"));
    // With Grafik unchecked the logo controls start disabled; both boxes below are checked before
    // any pick.
    EXPECT_FALSE(options().logoControlsEnabled());
    options().setChecked("Grafik", true);
    options().setChecked("WerbeGraf", true);

    const struct Pick {
        bool logo;
        QString path;
        QString message; // "" when the file is taken
        MsgKind kind;
    } picks[] = {
        {true, tooLong,
         "Der Dateiname der Logo-Datei \"Logo_SegelClub1.bmp\" ist zu lang!\rMaximal sind 18 Zeichen erlaubt.",
         MsgKind::Error},
        {true, missing, QStringLiteral("Die Grafik für das Logo oben links\r") + missing + "\rwurde nicht gefunden!",
         MsgKind::Information},
        {true, accepted, "", MsgKind::Information},
        {false, tooLong,
         "Der Dateiname der Werbegrafik \"Logo_SegelClub1.bmp\" ist zu lang!\rMaximal sind 18 Zeichen erlaubt.",
         MsgKind::Error},
        {false, missing, QStringLiteral("Die Werbegrafik für den unteren Seitenrand\r") + missing + "\rwurde nicht gefunden!",
         MsgKind::Information},
        {false, accepted, "", MsgKind::Information},
    };
    // Each pick queues its path for the next file dialog and clicks the logo or banner browse
    // button. A name over 18 characters is an error, a missing file is information, and the
    // accepted file raises no message.
    for (const Pick &p : picks) {
        SCOPED_TRACE(p.path.toStdString());
        ui.messages.clear();
        ui.fileNext(p.path);
        if (p.logo)
            options().LogoBrowseClick();
        else
            options().BannerBrowseClick();
        if (p.message.isEmpty()) {
            EXPECT_TRUE(ui.messages.empty());
        } else {
            ASSERT_EQ(ui.texts(), QStringList{p.message});
            EXPECT_EQ(ui.messages[0].kind, p.kind);
        }
    }
    // Six dialogs were opened, three for the logo and then three for the banner, so index 3 is the
    // first banner dialog.
    EXPECT_EQ(ui.fileDialogs[0].options.title, QStringLiteral("Öffnen Logo-Grafik"));
    EXPECT_EQ(ui.fileDialogs[0].options.filter, "Logo oben links (*.bmp)|*.bmp");
    EXPECT_EQ(ui.fileDialogs[3].options.title, "Öffnen Werbebanner");
    EXPECT_EQ(ui.fileDialogs[3].options.filter, QStringLiteral("Werbebanner für Fußzeile (*.bmp)|*.bmp"));
    // The last pick for each was the accepted file, so logo and banner carry the same name.
    EXPECT_EQ(options().logoFileName(), "Logo_SegelClub.bmp");
    EXPECT_EQ(options().bannerFileName(), "Logo_SegelClub.bmp");
    EXPECT_TRUE(options().logoPreviewVisible());
    EXPECT_EQ(options().graphicName(), ",Logo_SegelClub;Logo_SegelClub");

    // A file that is no picture: told, and the preview goes away.
    ui.messages.clear();
    ui.fileNext(broken.fileName());
    // The load failure hides the preview that the accepted logo had shown.
    options().LogoBrowseClick();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Beim Laden der Grafik \"") + broken.fileName()
                                      + QStringLiteral("\"\rist ein Fehler aufgetreten!")});
    EXPECT_FALSE(options().logoPreviewVisible());

    ui.messages.clear();
    // The accepted file is picked again so that OK stores a loadable logo.
    ui.fileNext(accepted);
    options().LogoBrowseClick();
    ASSERT_TRUE(options().OK());
    EXPECT_EQ(regatta().text("GrafikName"), ",Logo_SegelClub;Logo_SegelClub");
    EXPECT_TRUE(regatta().logical("Grafik"));
    // The folder of the picked file goes to the ini with a trailing slash.
    EXPECT_EQ(programIni().value("Drucken", "GrafikDir"), dir.filePath("Grafik") + "/");

    // Once the files are gone, opening the dialog says so.
    QFile::remove(accepted);
    // Reopening the dialog checks both files again; logo and banner share the removed file, so
    // both messages name the same path.
    ASSERT_TRUE(trigger("MnListenDruck"));
    const QString hint = QStringLiteral("\rwurde nicht gefunden!\rBitte wählen Sie unter \"Optionen > Listendruck\" eine Grafikdatei.");
    EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Die Grafik für das Logo oben links\r") + accepted + hint,
                                       QStringLiteral("Die Werbegrafik für den unteren Seitenrand\r") + accepted + hint}));
    EXPECT_FALSE(options().logoPreviewVisible());
    options().Cancel();
}

TEST_F(TOptionTest, CancelBringsBackTheValuesLastAccepted)
{
    newGroup();
    // This first OK sets the values Cancel must later bring back; MarkSaved then lets IsSaved show
    // that Cancel left the group untouched.
    ASSERT_TRUE(trigger("MnVeranstalter"));
    options().setClubText(TOption::Name, "Segelclub Müritz");
    options().setChecked("Land", true);
    options().setChecked("BugNr_SNr", true);
    options().setChecked("ImmerYstick", true);
    options().setWindUnit(2);
    ASSERT_TRUE(options().OK());
    group().MarkSaved();

    ASSERT_TRUE(trigger("MnDaten"));
    options().setClubText(TOption::Name, "Anderer Club");
    options().setChecked("Land", false);
    options().setChecked("BugNr_SNr", false);
    options().setChecked("ImmerYstick", false);
    options().setChecked("CheckIn", true);
    options().setWindUnit(1);
    // Cancel must restore 0,75, the factor a new group shows, as in the blank-record test.
    options().setCurrentFactor("0,90");
    options().setExtendedHtmlHeading(true);
    EXPECT_FALSE(options().nationalityUsed()); // followed while the dialog is open
    options().Cancel();

    EXPECT_FALSE(options().isShowing());
    EXPECT_EQ(options().clubText(TOption::Name), QStringLiteral("Segelclub Müritz"));
    EXPECT_TRUE(options().isChecked("Land"));
    EXPECT_TRUE(options().nationalityUsed());
    EXPECT_TRUE(options().isChecked("BugNr_SNr"));
    EXPECT_TRUE(options().isChecked("ImmerYstick"));
    EXPECT_TRUE(options().alwaysLookUpYardstick());
    EXPECT_FALSE(options().isChecked("CheckIn"));
    EXPECT_EQ(options().windUnit(), 2);
    EXPECT_EQ(options().currentFactor(), "0,75");
    EXPECT_FALSE(options().extendedHtmlHeading());
    // The regatta record and the program ini also keep the accepted values.
    EXPECT_TRUE(regatta().logical("BugNr_SNr"));
    EXPECT_EQ(regatta().text("Wind"), "2");
    EXPECT_TRUE(group().IsSaved());
    EXPECT_EQ(programIni().value("Club", "Name"), QStringLiteral("Segelclub Müritz"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TOptionTest, ABlankRecordShowsTheDefaultChoices)
{
    newGroup(); // nothing in the program ini: every choice stays blank in the record
    EXPECT_EQ(regatta().text("Wind"), "");
    EXPECT_EQ(regatta().text("GrafikForm"), "");
    ASSERT_TRUE(trigger("MnHTMLDatei"));
    // The record is blank, so these are the choices the dialog falls back on.
    EXPECT_EQ(options().windUnit(), 3);
    EXPECT_EQ(options().courseUnit(), 2);
    EXPECT_EQ(options().nameLayout(), 1);
    EXPECT_EQ(options().logoShape(), 2);
    EXPECT_EQ(options().language(), "Deutsch");
    EXPECT_EQ(options().currentFactor(), "0,75");
    // Without the extended heading the HTML size controls stay disabled.
    EXPECT_FALSE(options().htmlLinesEnabled());
    EXPECT_FALSE(options().isEnabled("HTM_Club"));

    // The sizes of the extended heading are written only with the extended heading.
    options().setExtendedHtmlHeading(true);
    EXPECT_TRUE(options().isEnabled("HTM_Club"));
    options().setFontSize(0, 4);
    options().setFontSize(8, 2);
    ASSERT_TRUE(options().OK());
    // Nine digits: index 0 was set to 4 and index 8 to 2, so the seven untouched sizes read 1,
    // giving 4, seven 1s, then 2.
    EXPECT_EQ(regatta().text("FontHTMKopf"), "411111112");
    // OK also writes the shown defaults for wind and course into the blank record.
    EXPECT_EQ(regatta().text("Wind"), "3");
    EXPECT_EQ(regatta().text("Bahn"), "2");
    EXPECT_EQ(regatta().text("Sprache"), "Deutsch");
    EXPECT_EQ(programIni().value("HTML", "FontGroesse"), "411111112");
    EXPECT_EQ(program->settings().htmlFontSizes, "411111112");
}

TEST_F(TOptionTest, PreviewSizeFollowsTheLogoShape)
{
    newGroup();
    ASSERT_TRUE(trigger("MnListenDruck"));
    options().setChecked("Grafik", true);
    const struct {
        int shape;
        QSize size;
    } cases[] = {{1, {74, 74}}, {2, {90, 55}}, {3, {74, 90}}};
    // Each shape sets its own preview size: shape 1 is square at 74, shape 2 is wider than high
    // and shape 3 is higher than wide.
    for (const auto &c : cases) {
        options().setLogoShape(c.shape);
        EXPECT_EQ(options().logoPreviewSize(), c.size) << c.shape;
    }
    options().Cancel();
}

TEST_F(TOptionTest, MenuItemsOpenTheirPageAndTheToolButtonTheLastOne)
{
    // Before any group is open, the organiser item and the tool button are disabled.
    for (const char *command : {"MnVeranstalter", "TbOptionen"})
        EXPECT_FALSE(program->mainForm().isEnabled(command)) << command;
    newGroup();
    const struct {
        const char *command;
        OptionPage page;
    } cases[] = {{"MnVeranstalter", OptionPage::Veranstalter}, {"MnListenDruck", OptionPage::ListenDruck},
                 {"MnHTMLDatei", OptionPage::HtmlDatei},      {"TbOptionen", OptionPage::HtmlDatei},
                 {"MnDaten", OptionPage::Daten},              {"TbOptionen", OptionPage::Daten}};
    // Each TbOptionen case follows a menu item and expects that item's page, since the button
    // opens the page shown last.
    for (const auto &c : cases) {
        ASSERT_TRUE(trigger(c.command)) << c.command;
        EXPECT_TRUE(options().isShowing());
        EXPECT_EQ(options().currentPage(), c.page) << c.command;
        options().Cancel();
    }
    // The page the person turned to last is the one the button opens.
    ASSERT_TRUE(trigger("MnDaten"));
    // Turning to a page counts even when the dialog is then cancelled.
    options().setCurrentPage(OptionPage::ListenDruck);
    options().Cancel();
    ASSERT_TRUE(trigger("TbOptionen"));
    EXPECT_EQ(options().currentPage(), OptionPage::ListenDruck);
    options().Cancel();
}

TEST_F(TOptionTest, OtherWindowsAreToldWhileTheDialogIsOpen)
{
    newGroup();
    QStringList told;
    TOption *o = &options();
    // Each handler records a short tag, so the order of emissions can be compared as one list.
    QObject::connect(o, &TOption::nationalityUsedChanged, [&](bool on) { told << QStringLiteral("Land %1").arg(on); });
    QObject::connect(o, &TOption::juryFieldVisibleChanged, [&](bool on) { told << QStringLiteral("Jury %1").arg(on); });
    QObject::connect(o, &TOption::checkInSwitchedOff, [&] { told << QStringLiteral("CheckIn aus"); });
    QObject::connect(o, &TOption::yardstickReasonChoiceEnabled, [&](bool on) { told << QStringLiteral("YKGrund %1").arg(on); });
    QObject::connect(o, &TOption::currentFactorChanged, [&](const QString &f) { told << QStringLiteral("Strom ") + f; });
    QObject::connect(o, &TOption::clubNameChoicesEnabled, [&](bool on) { told << QStringLiteral("Clubnamen %1").arg(on); });
    QObject::connect(o, &TOption::fieldLayoutChanged, [&] { told << QStringLiteral("Felder"); });

    ASSERT_TRUE(trigger("MnDaten"));
    options().setChecked("Land", true);
    options().setChecked("Schiedsrichter", true);
    options().setChecked("CheckIn", true);
    // Switching CheckIn on sends nothing connected here; switching it off sends
    // checkInSwitchedOff.
    options().setChecked("CheckIn", false);
    options().setChecked("IndYstK", true);
    options().setCurrentFactor("0,85");
    // DSV sends nothing connected here while the dialog is open.
    options().setChecked("DSV", true);
    EXPECT_EQ(told, (QStringList{"Land 1", "Jury 1", "CheckIn aus", "YKGrund 1", "Strom 0,85"}));

    told.clear();
    ASSERT_TRUE(options().OK());
    // OK sends its own set in this order, with the yardstick reason choice sent again and the
    // field layout last.
    EXPECT_EQ(told, (QStringList{"Clubnamen 0", "YKGrund 1", "Felder"}));
    // The factor reaches the program ini only on OK.
    EXPECT_EQ(programIni().value("Daten", "StromFaktor"), "0,85");
}

} // namespace
} // namespace kelvane
