#pragma once

#include "common/Numbers.h"
#include "output/ListCaptions.h"
#include "output/ListChoice.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace kelvane {

class TDataModule2;

/// The regatta record's settings the lists read.
struct ListRegatta {
    bool open = false; ///< the record exists; without it the lists write no header block
    QString name, date, raceOfficer, juryName;
    bool jury = false;            ///< `Schiedsrichter`
    bool nationality = false;     ///< `Land`
    bool yachtBesideSail = false; ///< `YachtNa_SNr`
    bool bowBesideSail = false;   ///< `BugNr_SNr`
    bool yachtOnly = false;       ///< `YNameListe`
    bool bowOnly = false;         ///< `BugNr_Liste`
    bool crewBeside = false;      ///< `NamenNeben`
    bool noFederation = false;    ///< `DSV`: federation numbers suppressed
    bool checkIn = false;         ///< `CheckIn`
    bool yardstickCorrection = false; ///< `IndYstK`
    int secondaryClasses = 0;     ///< `KombiWert`
    int groupKind = 0;            ///< `GrupArt`
    /// The boats sail in the fixed groups B, G, R and Y, dealt automatically (2) or by hand (5):
    /// the entry list shows their letters.
    bool fixedGroups() const { return groupKind == 2 || groupKind == 5; }
    int nameStructure = 1;        ///< `NamenStrukt`
    ListLanguage language = ListLanguage::German;
    int windUnit = 3, courseUnit = 2;
    bool htmlExtended = false;    ///< `HTM_KopfErweit`
    /// `HTM_Club`, `HTM_Veranst`, `HTM_ErgKl`, `HTM_Datum`, `HTM_PktSyst`, `HTM_WertArt`,
    /// `HTM_WFLTR`, `HTM_Jury`, `HTM_Revier`, in the order of `FontHTMKopf`.
    std::array<bool, 9> htmlLines{};
    QString htmlFontSizes; ///< `FontHTMKopf`
    /// Organiser settings of the program ini.
    QString organiserClub, racingArea;
    /// Printed lists: `MarginsErweit` with `TopMargin` and `BottomMargin` (mm added to the
    /// page's margins), `Grafik` (the logo) and `WerbeGraf` (the banner) with their names
    /// from `GrafikName`, `GrafikForm` (1 square, 2 or blank horizontal, 3 vertical).
    bool marginsEnlarged = false;
    double topMarginMm = 0, bottomMarginMm = 0;
    bool logo = false, banner = false;
    QString logoName, bannerName;
    int logoShape = 2;
    RulesEdition rules = RulesEdition::Legacy; ///< `Regelwerk`: named in the points-system line

    bool yachtMode() const { return yachtBesideSail || bowBesideSail; }
    bool onlyMode() const { return yachtOnly || bowOnly; }
    ListCaptions captions() const { return ListCaptions(language, windUnit, courseUnit); }
};

/// The class record's settings the lists read.
struct ListClass {
    int number = 0;
    QString name, pktSystem, note;
    std::optional<ScoringKind> scoringKind; ///< `Wert_Art`
    bool kangaroo = false, rankingList = false, birthYear = false, groupScoring = false, finalSeries = false;
    double rankingFactor = 0.0;
    int crewSize = 1;  ///< `Msch_St`, persons per boat 1 to 6
    int status = 0;    ///< `Erg_Status`
    int printFlags = 0; ///< `DrProtokoll`
    int finalRace = 0; ///< the final race of a final-series class, 0 for none

    bool handicapColumns() const { return scoringKind != ScoringKind::ClassScoring || kangaroo; }
    ScoringLineClass scoringLineClass() const;
};

/// `DrProtokoll` bits.
enum PrintFlag : int { PrintWindCourse = 1, PrintRaceTimes = 2, PrintNote = 4 };

struct ListPerson {
    QString family, first, birthYear, club, federation;
    QString fullClub; ///< the club database's name for club and federation number
    bool isEmpty() const { return family.trimmed().isEmpty() && first.trimmed().isEmpty(); }
};

struct ListEntry {
    QString key, nationality, sailNumber, yachtName, bowNumber;
    std::array<ListPerson, 6> persons; ///< helm, crew 2 and 3 of the entry, crew 4 to 6 of the crew table
    bool crewRecord = false;           ///< the crew table holds a record for the entry
    QString boat, yardstick, yardstickCorrection, correctionReason, group, homeTown;
    double ilc = 0, gph = 0, plt = 0, pld = 0;
    std::array<QString, 6> classes; ///< `PKl`, `SK1` to `SK5`
    bool checkedIn = false;
    QString overallRank, totalPoints, rankingPoints;
    QString team; ///< `Team`: one digit, blank for none
};

/// One race-protocol record ("G1") of the class.
struct ListRace {
    bool found = false;
    QString date, start, firstFinish, end, windDirection, windMs, windBft, windKn, courseKm, courseNm, speed, current;
};

/// Everything a list of one class reads from the tables, read once; the list builders never
/// touch a table.
struct ListSource {
    ListRegatta regatta;
    ListClass cls;
    std::vector<ListEntry> entries; ///< the entries of the class in the table's order
    QHash<QString, int> entryIndex; ///< `SSNr` → position in entries
    std::array<ListRace, MaxRaces> races{};

    const ListEntry *entry(const QString &key) const;
};

/// Reads the regatta record (without the organiser settings, which the caller adds).
ListRegatta loadListRegatta(TDataModule2 &dm);
/// Reads the class, its entries with their crews and full club names (when the club database
/// is open) and its race protocols. The data module's views keep their cursors and filters.
/// Numbers kept as typed (yardsticks, wind forces, course lengths, speeds, currents) come with
/// the list's decimal separator, so a list never shows two marks.
ListSource loadListSource(TDataModule2 &dm, int classNumber, QChar separator);

/// A number kept as text, typed with either mark ("8,40", "8.40"), with the separator in place
/// of its mark; the digits stay as typed. Any other text (a wind direction, a date) unchanged.
QString withDecimalMark(const QString &stored, QChar separator);

/// The entries in the order of the entry list: as loaded, or by yacht name or bow number where
/// that column stands alone beside the sail number; "Segler drucken" leaves boats out.
std::vector<const ListEntry *> entryListOrder(const ListSource &src, SailorChoice sailors = SailorChoice::All);

} // namespace kelvane
