#pragma once

#include "output/ListSource.h"
#include "output/Report.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace kelvane {

class TDataModule2;

/// A class as the race-office lists see it.
struct OfficeClass {
    int number = 0;
    QString name;
    int crewSize = 1;   ///< `Msch_St`, 1 to 6
    QString resultType; ///< `Erg_Art`: "R" places, anything else times
    bool groupScoring = false;
};

struct OfficePerson {
    QString family, first, club, federation;
};

/// An entry of the regatta, whatever its class.
struct OfficeEntry {
    QString key, primaryClass; ///< `SSNr`, `PKl` as stored
    QString nationality, sailNumber, yachtName, bowNumber;
    std::array<OfficePerson, 3> persons; ///< helmsman, crew 2 and 3
    double fee = 0;       ///< `StGeld`, an empty field counts 0
    QString feeKind;      ///< `ZArt`
    bool lateFeeGiven = false; ///< `StGeld2` is not empty
    double lateFee = 0;   ///< `StGeld2`
};

/// A record of the clubs database.
struct ClubRecord {
    QString club, federation, name;
};

/// A stored result of the race the finish order list shows.
struct OfficeResult {
    QString key, nationality, sailNumber; ///< as kept with the result
    QString rank, time, code, groupClass; ///< `GesegRang`, `GesegZeit`, `DNF`, `PKlGr`
};

/// Everything the race-office lists read, loaded once for the whole regatta; the builders
/// below never touch a table, so tests give them plain data.
struct OfficeSource {
    ListRegatta regatta;
    std::vector<OfficeClass> classes;  ///< ascending class number
    std::vector<OfficeEntry> entries;  ///< in key order
    bool clubsOpen = false;            ///< the clubs database is open
    std::vector<ClubRecord> clubs;     ///< in key order
    int race = 0;                      ///< the race of `results`, 0 for none loaded
    std::vector<OfficeResult> results; ///< every stored result of that race

    const OfficeClass *cls(int number) const;
    const OfficeEntry *entry(const QString &key) const;
};

/// Reads regatta, classes, every entry and the clubs database (when open); with a race 1 to 15
/// also the stored results of that race. The data module's views keep cursors and filters.
OfficeSource loadOfficeSource(TDataModule2 &dm, int race = 0);

/// The race-office lists that exist only on paper: the clubs list (13), the entry-fee
/// statement (14) and the finish order list of one race (25).
namespace OfficeLists {

// --- clubs list ---------------------------------------------------------------------------

struct ClubRow {
    QString club, federation, name;
};

/// The distinct pairs of club abbreviation and federation number of helmsman and crew 2 and 3
/// (as far as the class's crew size reaches) over every entry with a primary class, sorted,
/// each with its name from the clubs database or the reason there is none.
std::vector<ClubRow> clubRows(const OfficeSource &src);
Report::Definition clubs(const OfficeSource &src, const QString &timeStamp);
/// Why the clubs list is refused while federation numbers are suppressed.
QString clubsListRefusal();

// --- entry-fee statement ------------------------------------------------------------------

/// One class's money, or the totals.
struct FeeSums {
    int boats = 0, notPaid = 0, exempt = 0;
    double cash = 0, cheque = 0, transfer = 0;
    double sum() const { return cash + cheque + transfer; }
};

struct FeeClassRow {
    int classNumber = 0;
    QString className;
    FeeSums fees;
    bool lateLine = false; ///< some entry of the class has a late-entry fee field filled in
    double lateFees = 0;   ///< the late-entry fees above 0, all booked as cash
};

struct FeeStatement {
    std::vector<FeeClassRow> rows; ///< classes with entries, in the text order of `PKl`
    FeeSums total;                 ///< late-entry fees included in cash
    double totalSum = 0;           ///< the row sums added up
};

FeeStatement feeStatement(const OfficeSource &src);
/// Two decimals with the separator given.
QString amountText(double amount, QChar separator);
Report::Definition fees(const OfficeSource &src, QChar separator, const QString &timeStamp);

// --- finish order list --------------------------------------------------------------------

struct FinishRow {
    QString shown, nationality, sailNumber, boatName, helmsman;
};

/// The results of the loaded race that belong to the class, ranks first, then times, then the
/// coded results by their code; empty when there is none.
std::vector<FinishRow> finishRows(const OfficeSource &src, int classNumber);
Report::Definition finishOrder(const OfficeSource &src, int classNumber, const QString &timeStamp);
/// " \tFür die Wettfahrt … keine Ergebnisse gefunden!": the part before the tab stands in the
/// rank column.
QString noResultsText(int race);

/// The boat name column of the race-office lists: the bow number when it is kept beside the
/// sail number, else the yacht name when that is, else nothing.
QString boatNameCell(const ListRegatta &r, const QString &yachtName, const QString &bowNumber);
QString boatNameCaption(const ListRegatta &r, const ListCaptions &captions);

} // namespace OfficeLists
} // namespace kelvane
