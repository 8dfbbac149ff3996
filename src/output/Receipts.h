#pragma once

#include "output/Report.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <array>
#include <optional>

namespace kelvane {

class TDataModule2;

/// The organising club as the options keep it.
struct Organiser {
    QString name, abbreviation, town;
};

struct ReceiptPerson {
    QString family, first, club;
    bool hasName() const { return !family.trimmed().isEmpty() || !first.trimmed().isEmpty(); }
};

/// What one receipt shows of an entry, read once.
struct ReceiptData {
    QString key;
    QString regattaName, regattaDate, className;
    int crewSize = 1;
    QString yachtName;
    std::array<ReceiptPerson, 6> persons; ///< helmsman, crew 2 and 3, crew 4 to 6 of the crew record
    double fee = 0, lateFee = 0;          ///< `StGeld`, `StGeld2`; empty counts 0
};

/// Reads the entry with the key, its class, its crew record and the regatta record; nothing
/// when there is no such entry.
std::optional<ReceiptData> loadReceipt(TDataModule2 &dm, const QString &key);

/// The receipt for an entry's fees: one page per entry.
namespace Receipts {

QString townMissingText();
/// The first 40 characters of the club name, " / " and the abbreviation; empty without both.
QString organiserLine(const Organiser &organiser);
/// The town without surrounding blanks, ", den " and the date in the locale's short format;
/// empty when the town is.
QString placeLine(const Organiser &organiser, const QDate &today, const QLocale &locale);

/// The receipt; without a place line the receipt has none.
Report::Definition receipt(const ReceiptData &data, const Organiser &organiser, const QString &placeLine,
                           QChar separator);
/// The receipt laid out on its page (a receipt carries no page number).
Report::PageModel pages(const Report::Definition &definition);

} // namespace Receipts
} // namespace kelvane
