#pragma once

#include "output/Receipts.h"

#include <QList>
#include <QLocale>
#include <QStringList>

#include <functional>

namespace kelvane {

class Clock;
class TDataModule2;
class UserInterface;

/// "&Quittung drucken" of the entries tab: one receipt per marked entry, in the order of the
/// marking, shown in the preview window, from which they are printed.
class ReceiptPrint {
public:
    ReceiptPrint(TDataModule2 &dm, UserInterface &ui, const Clock &clock);

    /// The organiser data of the options, read when receipts are made.
    void setOrganiserSource(std::function<Organiser()> source) { m_organiser = std::move(source); }
    /// The locale of the date and the decimal separator of the amounts; the system's by default.
    void setLocale(const QLocale &locale) { m_locale = locale; }
    void setSeparator(QChar separator) { m_separator = separator; }
    /// Where a receipt's data come from; loadReceipt() on the data module by default.
    using Loader = std::function<std::optional<ReceiptData>(const QString &key)>;
    void setLoader(Loader loader) { m_loader = std::move(loader); }
    /// Shows the receipts (the preview window of the printed lists).
    using PrintTarget = std::function<void(const QList<Report::PageModel> &receipts)>;
    void setPrintTarget(PrintTarget target) { m_target = std::move(target); }

    /// The receipts of the entries with these keys, in this order. An empty town is warned
    /// about once and the receipts go without their place line; a receipt that fails is
    /// reported with its error number and the next one follows.
    QList<Report::PageModel> build(const QStringList &keys);
    /// build() and the receipts to the print target.
    void print(const QStringList &keys);

    static constexpr int ErrorNumber = 422;

private:
    TDataModule2 &m_dm;
    UserInterface &m_ui;
    const Clock &m_clock;
    std::function<Organiser()> m_organiser;
    Loader m_loader;
    PrintTarget m_target;
    QLocale m_locale = QLocale::system();
    QChar m_separator;
};

} // namespace kelvane
