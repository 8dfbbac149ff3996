#pragma once

#include "output/ListSource.h"

#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace kelvane {

class TDataModule2;

/// One boat of a check list.
struct CheckListEntry {
    QString key, nationality, sailNumber, yachtName, bowNumber, boat;
    QString helmFamily, helmFirst;
    int primaryClass = 0; ///< `PKl`
    bool checkedIn = false, entryForm = false, instructions = false; ///< `CheckIn`, `MeldeKarte`, `SegelAnw`
    double fee = 0;  ///< `StGeld`
    QString payment; ///< `ZArt`
};

/// What the check lists of race office and race committee read, read once for the classes
/// chosen together; the list builders never touch a table.
struct CheckListSource {
    ListRegatta regatta;
    bool entryFormOption = false;   ///< `MeldeKarte`: receipt of the entry form is registered
    bool instructionsOption = false; ///< `SegelAnw`: hand-out of the sailing instructions is registered
    QString organiserShort;         ///< the organiser's club abbreviation (program settings)
    std::vector<std::pair<int, QString>> classes; ///< the chosen classes, ascending: number and name
    /// The boats whose primary class is one of the chosen classes, in entry-key order (which
    /// is the order of the sail numbers).
    std::vector<CheckListEntry> entries;

    QStringList classNames() const;
};

/// Reads the regatta settings, the names of the chosen classes and their boats (by primary
/// class only). The organiser's abbreviation is the caller's to add.
CheckListSource loadCheckListSource(TDataModule2 &dm, QList<int> classes);

/// The number of boats whose primary class is one of the classes.
int primaryClassBoats(TDataModule2 &dm, const QList<int> &classes);

} // namespace kelvane
