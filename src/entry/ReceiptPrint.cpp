/*
 * Builds the receipt pages for a list of entry keys and hands them to a print target. build reads
 * the organiser once and forms the place line from today's date, then loads and formats each
 * receipt through the loader. print wraps build in the busy state and passes on only a non-empty
 * result.
 */
#include "entry/ReceiptPrint.h"

#include "common/Clock.h"
#include "common/ErrorReport.h"
#include "common/UserInterface.h"
#include "scoring/ScoreText.h"

#include <exception>

namespace kelvane {

// The default loader reads from the data module that this object refers to.
ReceiptPrint::ReceiptPrint(TDataModule2 &dm, UserInterface &ui, const Clock &clock)
    : m_dm(dm), m_ui(ui), m_clock(clock), m_loader([this](const QString &key) { return loadReceipt(m_dm, key); }),
      m_separator(scoringDecimalSeparator())
{
}

QList<Report::PageModel> ReceiptPrint::build(const QStringList &keys)
{
    QList<Report::PageModel> receipts;
    if (keys.isEmpty())
        return receipts;
    const Organiser organiser = m_organiser ? m_organiser() : Organiser{};
    const QString place = Receipts::placeLine(organiser, m_clock.now().date(), m_locale);
    // Once for the whole run: every receipt of it lacks the same line.
    if (place.isEmpty())
        m_ui.message(MsgKind::Warning, Receipts::townMissingText(), Buttons::Ok);
    for (const QString &key : keys) {
        // The step number is set before each receipt so that a thrown error is reported under it;
        // it is reset only after a success.
        setStepNumber(ErrorNumber);
        try {
            // A key the loader returns nothing for is skipped without a message.
            if (const std::optional<ReceiptData> data = m_loader(key))
                receipts << Receipts::pages(Receipts::receipt(*data, organiser, place, m_separator));
            setStepNumber(0);
        } catch (const std::exception &) {
            showNumberedError(m_ui);
        }
    }
    return receipts;
}

void ReceiptPrint::print(const QStringList &keys)
{
    m_ui.beginBusy();
    const QList<Report::PageModel> receipts = build(keys);
    m_ui.endBusy();
    if (!receipts.isEmpty() && m_target)
        m_target(receipts);
}

} // namespace kelvane
