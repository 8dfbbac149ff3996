#pragma once

#include <QChar>
#include <QString>

#include <array>
#include <vector>

namespace kelvane {

class TableView;

/// How the boats of a group regatta are split (`GrupArt`).
enum class GroupKind {
    None = 0,          ///< no group building yet
    Meander = 1,       ///< changing groups by the meander system
    Fixed = 2,         ///< fixed groups B, G, R, Y sailing in pairs
    GoldSilver = 3,    ///< gold and silver groups of the final phase
    ManualMeander = 4, ///< changing groups assigned by hand (until the end of the manual building)
    ManualFixed = 5,   ///< fixed groups assigned by hand (likewise)
};

/// The group letters in dealing order.
inline constexpr std::array<QChar, 4> GroupLetters{u'B', u'G', u'R', u'Y'};

/// The classes of a group regatta: up to four primary classes with group scoring in
/// class-number order (the groups) and the first secondary class with group scoring (the
/// overall class), with whether any of the groups has a race marked "1" or "2".
struct GroupClasses {
    std::vector<int> primaries;
    int overall = 0;
    bool racesSailed = false;

    /// Read from the class table (`Kl_Art`, `Gr_Wert`, `Gewert_Wf`) in one pass.
    static GroupClasses find(const QString &classFile);
    bool isPrimary(int classNr) const;
    /// A boat of the group regatta: its primary class is a group, or one of its secondary
    /// classes is the overall class, or it has no class at all (a group reset left it so).
    bool holds(int primaryClass, const std::array<int, 5> &secondaryClasses) const;
};

/// The group record as the regatta record keeps it.
struct GroupRecord {
    GroupKind kind = GroupKind::None; ///< `GrupArt`
    int groups = 2;                   ///< `GrupZahl`: 2 to 4 for the meander, 2 for fixed groups
    int pairing = 0;                  ///< `GrupPaare`: 1 "B mit G", 2 "B mit R", 3 "B mit Y"
    int goldBoats = 0;                ///< `GrupGoldZahl`
    int goldClass = 0;                ///< `GrupGoldKlNr`
    int silverClass = 0;              ///< `GrupSilberKlNr`
    bool racesSailed = false;         ///< `GrupWfn`

    /// The primary class of a letter under the pairing, given the first and second group
    /// class; 0 for another letter or pairing.
    static int classOfLetter(QChar letter, int pairing, int firstClass, int secondClass);
    /// The pairing's caption ("B mit G    -    R mit Y"); empty for 0.
    static QString pairingText(int pairing);
    /// A kind still waiting for the end of the manual building.
    bool manual() const { return kind == GroupKind::ManualMeander || kind == GroupKind::ManualFixed; }
    /// Fixed letters (kinds 2 and 5).
    bool fixedLetters() const { return kind == GroupKind::Fixed || kind == GroupKind::ManualFixed; }
    /// The final phase with two distinct classes: the silver boats rank behind the gold ones.
    bool goldAndSilver() const
    {
        return kind == GroupKind::GoldSilver && goldClass != 0 && silverClass != 0 && goldClass != silverClass;
    }

    /// From the current record of a regatta view (an empty or closed view gives the defaults).
    static GroupRecord read(const TableView &regatta);
    /// Writes `GrupArt`, `GrupZahl`, `GrupPaare`, `GrupGoldZahl`, `GrupWfn` and, in kind 3, the
    /// gold and silver classes into the current regatta record; posts only when a field
    /// changes. false when the view has no record or a rule refused the post.
    bool write(TableView &regatta) const;

    friend bool operator==(const GroupRecord &, const GroupRecord &) = default;
};

} // namespace kelvane
