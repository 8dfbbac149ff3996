/*
 * Loads the small fixture regatta into a new file, switches class 2 to yardstick scoring with
 * current and sets the regatta's Bahn field to 1, then types a protocol on the protocol tab as a
 * person would. Leaving the tab posts it. The test then checks the stored protocol fields, the
 * current factor in the options and in the program ini, and finally scores race 1 of class 2 alone
 * and compares the calculated times of two boats.
 */
#include "support/ExchangeFixtures.h"
#include "support/ProgramFixture.h"

#include "settings/IniFile.h"

namespace kelvane {
namespace {

/// The small regatta of the fixtures in the whole program; its yardstick class 2 sails with
/// current and the regatta keeps course lengths in kilometres.
class ProtocolTabTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(program->mainForm().trigger("ActFileNew"));
        ui.discardPending();
        ui.messages.clear();
        TDataModule2 &dm = program->dataModule();
        ASSERT_TRUE(importFixture(dm, program->fileGroup(), "Kleinregatta_V4.7.csv"));
        {
            // The edits below run while this object lives; it goes out of scope at the closing
            // brace, before the class cache is reloaded.
            TDataModule2::RulesOff off(dm);
            ASSERT_TRUE(dm.Klassen.findKey({2}));
            ASSERT_TRUE(dm.Klassen.edit());
            dm.Klassen.setText("Wert_Art", "S");
            dm.Klassen.setText("W_Art", "Yardstick/Strom");
            ASSERT_TRUE(dm.Klassen.post());
            dm.Regatta.first();
            ASSERT_TRUE(dm.Regatta.edit());
            dm.Regatta.setText("Bahn", "1");
            ASSERT_TRUE(dm.Regatta.post());
        }
        // Reloaded after the edits so the changed class record is read again before the tab is
        // used.
        program->entryTabs().rules().reloadClassCache();
    }

    // Focus, text, then exit, so whatever runs when a person leaves the control also runs here.
    void type(const QString &control, const QString &text)
    {
        ProtocolPage &page = program->protocolPage();
        page.focusControl(control);
        page.setText(control, text);
        page.exitControl(control);
    }
    // Refreshed first so rows written by the scoring run are seen; a missing race 1 row yields a
    // marker that fails the comparison readably.
    QString result(const QString &key, const QString &field)
    {
        TableView &e = program->dataModule().Ergeb;
        e.refresh();
        return e.findKey({key, 1}) ? e.text(field) : QStringLiteral("<missing>");
    }
};

TEST_F(ProtocolTabTest, ProtocolTypedOnTheTabCarriesCourseCurrentAndFactorIntoTheScoringRun)
{
    ASSERT_TRUE(program->formA().showTab(Tab::WfProtokoll));
    ProtocolPage &page = program->protocolPage();
    type("EdWfKlNr", "2");
    ASSERT_TRUE(page.control("EdWfBhn").visible);
    ASSERT_TRUE(page.control("EdWfStrom").visible);
    page.navInsert();
    type("EdWfNr", "1");
    type("EdWfBhn", "10");
    type("EdWfStrom", "2");
    page.setText("EdWfStromFaktor", "0,90");
    // Leaving the tab posts the protocol.
    ASSERT_TRUE(program->formA().showTab(Tab::Wertung));
    EXPECT_EQ(program->dataModule().Wf.text("KlWf"), "0201G1");
    EXPECT_EQ(program->dataModule().Wf.text("BahnLaenge"), "5,40");
    EXPECT_EQ(program->option().currentFactor(), "0,90");
    EXPECT_EQ(program->settingsFiles().loadProgramIni().value("Daten", "StromFaktor"), "0,90");

    ScoringPage &scoring = program->scoringPage();
    scoring.classFieldLeft("2");
    // Only race 1, the race the protocol was typed for, is scored.
    for (int w = 2; w <= 15; ++w)
        scoring.run().setRaceChecked(w, false);
    scoring.run().setRaceChecked(1, true);
    scoring.start();
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join('|').toStdString();
    // Schabrod with 10 km, 2 km/h and the factor 0,90: G 7 (yardstick 108) sailed 00:58:40,
    // G 41 (111) 01:02:03.
    EXPECT_EQ(result("00       G 7GER&&&0200", "BerechZeit"), "01:05:55");
    EXPECT_EQ(result("00      G 41GER&&&0200", "BerechZeit"), "01:08:41");
}

} // namespace
} // namespace kelvane
