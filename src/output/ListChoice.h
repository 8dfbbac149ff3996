#pragma once

#include "scoring/ScoringParameters.h"

#include <QString>

#include <optional>

namespace kelvane {

/// List types of the print page (the tags of its list buttons).
namespace ListType {
inline constexpr int CheckInList = 11;
inline constexpr int EntryList = 12;
inline constexpr int ClubsList = 13;
inline constexpr int FeeStatement = 14;
inline constexpr int Receipt = 15;
inline constexpr int StartCheckList = 21;
inline constexpr int FinishCheckList = 22;
inline constexpr int MarkListWithSails = 23;
inline constexpr int MarkListWithoutSails = 24;
inline constexpr int FinishOrder = 25;
inline constexpr int BoatCheckList = 26;
inline constexpr int SingleRace = 131;
inline constexpr int Results3 = 233;
inline constexpr int Results4 = 235;
inline constexpr int Results4Times = 238;
inline constexpr int Team = 240;
inline constexpr int Results6 = 245;
inline constexpr int Results15 = 246;
inline constexpr int Certificates = 248;
inline constexpr int PrizeGiving = 249;
inline constexpr int Press = 250;

/// 131 and the series results lists 233 to 246 (team results aside).
inline bool isResultsList(int t)
{
    return t == SingleRace || t == Results3 || t == Results4 || t == Results4Times || t == Results6 || t == Results15;
}
/// Types that go through the scoring run before they are written.
inline bool needsScoring(int t)
{
    return isResultsList(t) || t == Certificates || t == PrizeGiving || t == Press || t == Team;
}
/// The clubs list and the entry-fee statement cover the whole regatta whatever classes are
/// chosen: they are made once, not once per class.
inline bool isRegattaWide(int t)
{
    return t == ClubsList || t == FeeStatement;
}
/// The check lists of race office and race committee (11, 21 to 24, 26): printed once for all
/// selected classes together, their boats mixed on the same sheets.
inline bool printsOnceForAllClasses(int t)
{
    return t == CheckInList || t == StartCheckList || t == FinishCheckList || t == MarkListWithSails
        || t == MarkListWithoutSails || t == BoatCheckList;
}
bool hasTextFile(int t);
bool hasHtmlFile(int t);
/// Races a list type has room for; 0 for no limit.
int raceCapacity(int t);
/// Parses "12", "131", …: 0 for a type that has neither a file form nor printed pages.
int fromText(const QString &text);
} // namespace ListType

/// "Drucken von ..." of the entry list.
enum class EntryListContent { ClubNames, BoatAndClasses, CorrectionReason, OrcFactors };

/// "Drucken ..." of the prize-giving and press lists.
enum class BoatSelection { All, FirstThird, FirstN };

/// "Segler drucken" of the check-in and entry lists.
enum class SailorChoice { All, WithCheckIn, WithoutCheckIn };

/// Whether a boat is listed under "Segler drucken": the choice means something only where the
/// regatta keeps check-in marks.
inline bool listedByCheckIn(SailorChoice choice, bool checkInUsed, bool checkedIn)
{
    if (!checkInUsed || choice == SailorChoice::All)
        return true;
    return checkedIn == (choice == SailorChoice::WithCheckIn);
}

/// What the print page chose for one list.
struct ListChoice {
    int listType = ListType::Results4;
    int status = -1;     ///< result status 0, 1, 2; -1: the class's own `Erg_Status`
    int race = 0;        ///< single-race list
    QString raceText;    ///< the race number as typed
    int printFlags = -1; ///< `DrProtokoll`; -1: the class's own
    EntryListContent content = EntryListContent::BoatAndClasses;
    BoatSelection boats = BoatSelection::All;
    int firstBoats = 0;
    bool withoutClubData = false; ///< prize-giving: "Ohne Club-Abkürz. u. DSV-Nr."
    bool homeTown = false;        ///< press: "Wohnort des Steuermannes"
    SailorChoice sailors = SailorChoice::All;
    int emptyRows = 0;   ///< "&Leerzeilen": empty rows after the boats (11, 21, 23)
    int pageColumns = 0; ///< "&Spalten": 1 to 3 page columns, 0 for "Auto" (21 to 24)
    int boatCount = 0;   ///< "Max. Anzahl Boote für Zieleinlauf": rows of 22 and 24
    int teamDiscards = 0; ///< team results (240): the worst boats struck per team, 0 to 3
    /// The regatta's list language unless set.
    std::optional<ListLanguage> language;

    bool singleRace() const { return listType == ListType::SingleRace; }
    /// The single-race list and the finish order list show the race of `race`.
    bool needsRace() const { return singleRace() || listType == ListType::FinishOrder; }
};

} // namespace kelvane
