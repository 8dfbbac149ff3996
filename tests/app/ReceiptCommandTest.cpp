/*
 * Opens a new regatta from the small fixture with club name, abbreviation and place set, routes
 * printed receipts into a list instead of a printer and shows the entries tab for class 1. The
 * test prints in multi-select mode and expects the receipts in the order the rows were marked,
 * then in single-select mode the current row alone. helmsmen reads the helmsman line off the first
 * page of each captured receipt, and helmsmanOf builds the expected name from the receipt data of
 * a grid row.
 */
#include "support/ExchangeFixtures.h"
#include "support/ProgramFixture.h"

#include "entry/EntriesPage.h"
#include "entry/ReceiptPrint.h"

namespace kelvane {
namespace {

/// "&Quittung drucken" of the whole program on the small regatta of the fixtures.
class ReceiptCommandTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(newRegattaFrom("Kleinregatta_V4.7.csv"));
        program->option().setClubText(TOption::Name, QStringLiteral("Segelverein Testsee"));
        program->option().setClubText(TOption::Abkuerzung, QStringLiteral("SVT"));
        program->option().setClubText(TOption::Ort, QStringLiteral("Seehausen"));
        program->receiptPrint().setPrintTarget([this](const QList<Report::PageModel> &r) { receipts << r; });
        ASSERT_TRUE(program->formA().showTab(Tab::Segler));
        entries().setText("Ed2KlNr", "1");
        entries().exitControl("Ed2KlNr");
        ui.messages.clear();
    }
    EntriesPage &entries() { return program->entryTabs().entries(); }
    /// The helmsman line of each receipt shown.
    QStringList helmsmen() const
    {
        QStringList out;
        for (const Report::PageModel &m : receipts)
            for (const Report::Band &b : m.pages[0].bands)
                for (const Report::Line &l : b.lines)
                    if (l.text().startsWith(QStringLiteral("Steuermann/frau: | ")))
                        out << l.text().mid(19);
        return out;
    }
    QString helmsmanOf(int row)
    {
        const std::optional<ReceiptData> d = loadReceipt(program->dataModule(), entries().grid().keyAt(row));
        // First and family name of the first person, joined by a space; empty when no receipt data
        // loads.
        return d ? d->persons[0].first + u' ' + d->persons[0].family : QString();
    }
    QList<Report::PageModel> receipts;
};

TEST_F(ReceiptCommandTest, PrintsTheMarkedRowsInTheOrderOfMarkingOrElseTheCurrentRow)
{
    MainFormModel &frame = program->mainForm();
    ASSERT_TRUE(frame.trigger("ActSegMultiSel"));
    entries().setMarkedRows({2});
    // Row 2 is marked before row 0, so the expected order is 2 then 0, not grid order.
    entries().setMarkedRows({0, 2});
    ASSERT_TRUE(frame.trigger("ActSegQuittung"));
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
    EXPECT_EQ(helmsmen(), (QStringList{helmsmanOf(2), helmsmanOf(0)}));

    receipts.clear();
    ASSERT_TRUE(frame.trigger("ActSegSingleSel"));
    entries().selectRow(1);
    ASSERT_TRUE(frame.trigger("ActSegQuittung"));
    EXPECT_EQ(helmsmen(), QStringList{helmsmanOf(1)});
}

} // namespace
} // namespace kelvane
