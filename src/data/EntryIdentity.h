#pragma once

// The fields that name an entry on a list: read by one scan, in one order, wherever a list
// gathers its entries.

#include "data/TableBulk.h"

#include <QStringList>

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

/// Reads the identity columns of the scan's current row into an entry of a list.
template <typename Entry>
void readEntryIdentity(const TableScan &scan, Entry &entry)
{
    entry.key = scan.text(0);
    entry.nationality = scan.text(1);
    entry.sailNumber = scan.text(2);
    entry.yachtName = scan.text(3);
    entry.bowNumber = scan.text(4);
}

} // namespace kelvane
