#pragma once

#include "output/ListCells.h"
#include "output/ListChoice.h"
#include "output/TextLists.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace kelvane {

/// The prize-giving list (249) and the press list (250) as a table, which the HTML page and
/// the printed list both lay out: rank, identity, persons, the helmsman's full club name and
/// the total points of the first boats of the boat selection.
struct PrizeGivingTable {
    enum class Column { Rank, Identity, Persons, BirthYears, HomeTown, Club, Federation, ClubName, Total, RankingPoints };
    struct Header {
        Column kind;
        QString caption;
        ListCells::Identity identity = ListCells::Identity::SailNumber; ///< of an identity column
    };
    /// A boat: per column the values of its persons (helmsman first, then each further crew
    /// member with a family name); columns that are not about persons hold one value.
    struct Row {
        QList<QStringList> cells;
    };

    QString title; ///< heading, class name and the boat selection's suffix
    int boats = 0;  ///< in the scoring workspace
    int listed = 0; ///< of them on the list
    QList<Header> columns;
    std::vector<Row> rows;

    /// Columns whose cells hold one value per person.
    static bool perPerson(Column kind);
};

PrizeGivingTable prizeGivingTable(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator);

} // namespace kelvane
