#pragma once

#include "data/GroupRecord.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kelvane {

class FileGroup;
class RecordRules;
class TDataModule2;
class UserInterface;

/// The group number (1 to `groups`) of each position of a list walked down by the meander
/// system: 1, 2, …, G, G, G−1, …, 1, 1, 2, …
std::vector<int> meanderGroups(int count, int groups);

/// One boat of a group regatta as the `Gruppen` grid shows it.
struct GroupEntry {
    QString key;        ///< `SSNr`
    QString sailNumber; ///< `SNr`
    QString name;       ///< `StmName`
    int quali = 0;      ///< `QualRg`, 0 when blank
    int rank = 0;       ///< `GesamtRg`, 0 when blank
    QString letter;     ///< `Gruppe`
    int primaryClass = 0;
    std::array<int, 5> secondaryClasses{};
};

/// How a command of the `Gruppen` tab may start the group dialog.
enum class GroupStart {
    Go,      ///< the dialog opens
    Refused, ///< its message was shown (or the question answered No)
    Idle,    ///< a manual building is still open: the command does nothing
};

/// The group building of a group regatta, without widgets: the group record, the checks of the
/// dialog `TDlgGrup`, the splits (meander, fixed letters with their pairs, gold and silver), the
/// manual assignment in the grid, random qualifying ranks and the reset. Only the boats of the
/// group classes are assigned or cleared; an ordinary class beside them keeps its boats. Every
/// message goes through the user interface.
class GroupBuilding {
public:
    GroupBuilding(TDataModule2 &dm, UserInterface &ui, FileGroup *group, RecordRules *rules = nullptr);

    /// Reads the group record from the regatta and finds the group classes; the races-sailed
    /// flag follows the classes' race marks.
    void reload();
    const GroupRecord &record() const { return m_record; }
    const GroupClasses &classes() const { return m_classes; }
    /// The boats of the group classes in key order.
    std::vector<GroupEntry> entries() const;

    /// The current time seeds the random qualifying ranks unless a seed is given (tests).
    void setRandomSeed(std::optional<unsigned> seed) { m_seed = seed; }

    // --- starting the dialog ---
    GroupStart startFirst();
    /// "Neue Gruppen nach gesegelten Wettfahrten" (`finalCommand` false) and "Gruppenbildung
    /// für Final-Wettfahrten".
    GroupStart startNew(bool finalCommand);

    // --- the dialog's checks, each an error that closes the dialog ---
    bool checkMeanderClasses(int groups);
    bool checkFixedClasses();
    bool checkQualiRanks();
    bool checkFinalClasses(int goldClass, int silverClass);
    /// The classes used, before the first race only.
    void showClassUsage(bool fixed, int groups);

    // --- the splits; each saves the group record ---
    bool firstMeander(int groups);
    bool firstFixed(int pairing);
    /// Pages 14 and 15: the kind waits for the end of the manual building; before the first
    /// race the letters and classes of the boats are cleared.
    bool startManual(bool fixed, int groups, int pairing);
    /// Page 6: re-scores the overall class and splits by overall rank.
    bool newMeander();
    /// Pages 7 and 5: new pairs; new letters only after the confirmation (asked here unless
    /// the dialog asked it already).
    bool newFixed(int pairing, bool newLetters, bool confirmed = false);
    /// "Möchten Sie wirklich die Gruppen B, G, R, Y neu einteilen?…"
    bool confirmNewLetters();
    /// Page 9.
    bool finalSplit(int goldBoats, int goldClass, int silverClass);

    // --- the grid and the tab's commands ---
    /// The letter column is typed in (kinds 2 and 5).
    bool letterEditable() const;
    /// The class column is typed in (kinds 1, 3 and 4).
    bool classEditable() const;
    bool setLetter(const QString &key, const QString &text);
    bool setClass(const QString &key, const QString &text);
    /// The qualifying rank typed into the grid: a whole number up to 999, empty clears it.
    bool setQuali(const QString &key, const QString &text);
    bool endManual();
    bool randomQuali();
    bool reset();

    /// Every "1" of the primary group classes' race marks becomes "2".
    bool fixRaces();
    /// The overall class scored silently, after the check that every boat sails in it.
    /// unchanged: the boats as read, when no run changed their ranks.
    bool rescoreOverall(std::optional<std::vector<GroupEntry>> *unchanged = nullptr);
    /// The overall class's stored ranks are those of its last run: nothing changed since.
    bool overallUpToDate() const;
    bool saveRecord();

private:
    struct Change {
        QString key;
        std::optional<QString> letter;
        std::optional<int> primaryClass; ///< 0 clears
        bool overallInSk1 = false;
    };
    bool writeEntries(const std::vector<Change> &changes);
    bool writeEntriesIn(const std::vector<Change> &changes);
    bool checkOverallClass();
    /// The boats ordered by overall rank (after races) or qualifying rank (before them).
    std::vector<GroupEntry> ordered(bool byRank, std::optional<std::vector<GroupEntry>> read = std::nullopt) const;
    bool dealLetters(std::vector<Change> &changes, bool byRank) const;
    int letterClass(QChar letter, int pairing) const;
    bool abandonWrite();

    TDataModule2 &m_dm;
    UserInterface &m_ui;
    FileGroup *m_group;
    RecordRules *m_rules;
    GroupRecord m_record;
    GroupClasses m_classes;
    std::optional<unsigned> m_seed;
};

} // namespace kelvane
