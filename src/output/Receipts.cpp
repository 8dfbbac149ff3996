/*
 * Builds a printable receipt for one entry's fees. `loadReceipt` gathers the entry, regatta, class
 * and extra crew records into a `ReceiptData`. `receipt` turns that data, together with the
 * organiser line and an optional place line, into a report definition whose rows are label/value
 * pairs. `pages` lays the definition out with `Report::layout` and then drops the footer bands.
 */
#include "output/Receipts.h"

#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "output/OfficeLists.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kelvane {

std::optional<ReceiptData> loadReceipt(TDataModule2 &dm, const QString &key)
{
    // Without an open entry table or without a key there is nothing to look up.
    if (!dm.Segler.isOpen() || key.isEmpty())
        return std::nullopt;
    ReceiptData d;
    QString primaryClass;
    {
        TableScan s(dm.Segler.filePath(),
                    {"SSNr", "PKl", "YachtName", "StGeld", "StGeld2", "StmName", "StmVName", "StmClub", "VschName",
                     "VschVName", "VschClub", "Vsch2Name", "Vsch2VName", "Vsch2Club"});
        bool found = false;
        // The first row whose `SSNr` equals the key is used, and the scan stops there.
        while (!found && s.next()) {
            if (s.text(0) != key)
                continue;
            found = true;
            d.key = key;
            // The class number is trimmed here and later matched against `KlNr` with `toInt`. A
            // non-numeric value becomes 0.
            primaryClass = s.text(1).trimmed();
            d.yachtName = s.text(2);
            d.fee = s.real(3);
            d.lateFee = s.real(4);
            for (int p = 0; p < 3; ++p)
                d.persons[static_cast<size_t>(p)] = {s.text(5 + 3 * p), s.text(6 + 3 * p), s.text(7 + 3 * p)};
        }
        if (!found)
            return std::nullopt;
    }
    if (dm.Regatta.isOpen()) {
        // Only the first regatta record is read. Without one, the name and date stay empty.
        TableScan r(dm.Regatta.filePath(), {"RegName", "RegDatum"});
        if (r.next()) {
            d.regattaName = r.text(0);
            d.regattaDate = r.text(1);
        }
    }
    if (dm.Klassen.isOpen() && !primaryClass.isEmpty()) {
        TableScan k(dm.Klassen.filePath(), {"KlNr", "KlName", "Msch_St"});
        while (k.next())
            if (k.integer(0) == primaryClass.toInt()) {
                d.className = k.text(1);
                // The crew size is clamped to 1 to 6. A value of "8" gives 6, and an empty or
                // non-numeric value gives 1.
                d.crewSize = std::clamp(k.text(2).trimmed().toInt(), 1, 6);
                break;
            }
    }
    // Crew members 4 to 6 are read only for classes with more than three aboard, from the first
    // crew row with the same key.
    if (d.crewSize > 3 && dm.Crew.isOpen()) {
        TableScan c(dm.Crew.filePath(),
                    {"SSNr", "Crew4Name", "Crew4VName", "Crew4Club", "Crew5Name", "Crew5VName", "Crew5Club",
                     "Crew6Name", "Crew6VName", "Crew6Club"},
                    QString(), TableScan::StoredOrder);
        while (c.next())
            if (c.text(0) == key) {
                for (int p = 0; p < 3; ++p)
                    d.persons[static_cast<size_t>(3 + p)] = {c.text(1 + 3 * p), c.text(2 + 3 * p), c.text(3 + 3 * p)};
                break;
            }
    }
    return d;
}

namespace Receipts {

QString townMissingText()
{
    return QStringLiteral("Der Ort des Veranstalters fehlt!\r"
                          "Bitte geben Sie unter \"Optionen - Veranstalter\" den Ort des veranstaltenden Clubs ein.");
}

QString organiserLine(const Organiser &organiser)
{
    // No lone " / " on a receipt while the options hold no organiser yet.
    if (organiser.name.trimmed().isEmpty() && organiser.abbreviation.trimmed().isEmpty())
        return {};
    // Only the name is cut, to 40 characters. With just an abbreviation "XYZ", the line reads " /
    // XYZ".
    return organiser.name.left(40) + QStringLiteral(" / ") + organiser.abbreviation;
}

QString placeLine(const Organiser &organiser, const QDate &today, const QLocale &locale)
{
    const QString town = organiser.town.trimmed();
    if (town.isEmpty())
        return {};
    // A town "Musterstadt" gives "Musterstadt, den " followed by the date in the locale's short
    // format.
    return town + QStringLiteral(", den ") + locale.toString(today, QLocale::ShortFormat);
}

namespace {

QString personName(const ReceiptPerson &p)
{
    // Trimming the joined name as well removes the blank when the first or the family name is
    // empty.
    return (p.first.trimmed() + u' ' + p.family.trimmed()).trimmed();
}

} // namespace

Report::Definition receipt(const ReceiptData &data, const Organiser &organiser, const QString &placeLine,
                           QChar separator)
{
    Report::Definition d;
    d.title = QStringLiteral("Quittung");
    d.fontPt = 12;
    d.marginsMm = {25, 20, 20, 20};

    // Label and value side by side; crew members 4 to 6 show their club after the name.
    std::vector<Report::Record> records;
    auto add = [&records](const QStringList &cells) { records.push_back({cells, {}}); };
    add({QStringLiteral("Veranstalter:"), organiserLine(organiser)});
    add({});
    add({QStringLiteral("Regatta:"), data.regattaName});
    add({QStringLiteral("Datum:"), data.regattaDate});
    add({QStringLiteral("Klasse:"), data.className});
    add({});
    add({QStringLiteral("Steuermann/frau:"), personName(data.persons[0])});
    // The "Mannschaft:" label stands only on the first crew line shown; later crew lines have an
    // empty label.
    QString crewLabel = QStringLiteral("Mannschaft:");
    for (int p = 1; p < 3; ++p)
        if (data.persons[static_cast<size_t>(p)].hasName()) {
            add({crewLabel, personName(data.persons[static_cast<size_t>(p)])});
            crewLabel.clear();
        }
    // Persons 4 to 6 show only when the class's crew size exceeds three, even if names are stored
    // for them.
    if (data.crewSize > 3)
        for (int p = 3; p < 6; ++p)
            if (const ReceiptPerson &person = data.persons[static_cast<size_t>(p)]; person.hasName()) {
                const QString club = person.club.trimmed();
                add({crewLabel, club.isEmpty() ? personName(person) : personName(person) + QStringLiteral("  (") + club + u')'});
                crewLabel.clear();
            }
    add({});
    add({QStringLiteral("mit der Yacht")});
    add({QStringLiteral("Yachtname:"), data.yachtName});
    add({});
    // Both fees always print, formatted with the given decimal separator. A fee of 0 still shows
    // an amount.
    add({QStringLiteral("Meldegeld:"), OfficeLists::amountText(data.fee, separator) + QStringLiteral(" Euro")});
    add({QStringLiteral("Nachmeldegeld:"), OfficeLists::amountText(data.lateFee, separator) + QStringLiteral(" Euro")});

    // The rows and the cursor are shared pointers so the copyable callback can advance them. After
    // one full pass it returns nothing, and every copy of the definition shares the same cursor.
    auto rows = std::make_shared<std::vector<Report::Record>>(std::move(records));
    auto next = std::make_shared<size_t>(0);
    d.nextRecord = [rows, next]() -> std::optional<Report::Record> {
        if (*next >= rows->size())
            return std::nullopt;
        return (*rows)[(*next)++];
    };

    d.summary << QString() << QStringLiteral("Die Beträge wurden dankend erhalten.") << QString();
    // An empty place line adds no line, so the receipt carries no place and date.
    if (!placeLine.isEmpty())
        d.summary << placeLine;
    // The blank lines leave room to sign above the signature line.
    d.summary << QString() << QString() << QString() << QStringLiteral("______________________________")
              << QStringLiteral("Unterschrift");
    // A receipt has no column captions.
    d.beforeBand = [](Report::Band &band, int) { return band.kind != Report::BandKind::ColumnHeader; };
    return d;
}

Report::PageModel pages(const Report::Definition &definition)
{
    Report::PageModel model = Report::layout(definition);
    // `layout` adds footer bands with page numbers. Removing them leaves a receipt without a
    // footer line or page number.
    for (Report::Page &page : model.pages)
        page.bands.removeIf([](const Report::Band &b) { return b.kind == Report::BandKind::Footer; });
    return model;
}

} // namespace Receipts
} // namespace kelvane
