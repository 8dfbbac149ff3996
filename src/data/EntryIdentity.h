#pragma once

// The fields that name an entry on a list: read by one scan, in one order, wherever a list
// gathers its entries.

#include "data/TableBulk.h"

#include <QStringList>

#include <utility>

namespace kelvane {

/// Key, nationality, sail number, yacht name and bow number: the first columns of a scan that
/// reads an entry through readEntryIdentity(); a caller appends its own fields after them.
inline QStringList entryIdentityFields()
{
    return {QStringLiteral("SSNr"), QStringLiteral("Nat"), QStringLiteral("SNr"), QStringLiteral("YachtName"),
            QStringLiteral("BugNr")};
}

/// Number of columns entryIdentityFields() takes.
inline constexpr int EntryIdentityColumns = 5;

/// The identity of one entry as a scan reads it.
struct EntryIdentity {
    QString key;         ///< `SSNr`
    QString nationality; ///< `Nat`
    QString sailNumber;  ///< `SNr`
    QString yachtName;   ///< `YachtName`
    QString bowNumber;   ///< `BugNr`
};

/// The identity columns of the scan's current row.
inline EntryIdentity entryIdentity(const TableScan &scan)
{
    return {scan.text(0), scan.text(1), scan.text(2), scan.text(3), scan.text(4)};
}

/// Reads the identity columns of the scan's current row into an entry of a list.
template <typename Entry>
void readEntryIdentity(const TableScan &scan, Entry &entry)
{
    EntryIdentity id = entryIdentity(scan);
    entry.key = std::move(id.key);
    entry.nationality = std::move(id.nationality);
    entry.sailNumber = std::move(id.sailNumber);
    entry.yachtName = std::move(id.yachtName);
    entry.bowNumber = std::move(id.bowNumber);
}

} // namespace kelvane
