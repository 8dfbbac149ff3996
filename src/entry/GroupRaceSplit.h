#pragma once

#include <QString>

#include <set>
#include <vector>

namespace kelvane {

class FileGroup;
class TDataModule2;
class UserInterface;

/// A race of an earlier group split opened again on the results tab. Opening puts every boat
/// with a result of the race back into the class it sailed the race in (`PKlGr`), keeping its
/// current class in `SavePKl`, so the race's lines show as they were sailed. Finishing scores
/// the race again in each of those classes, silently, alone and without discards, and puts the
/// current split back.
class GroupRaceSplit {
public:
    GroupRaceSplit(TDataModule2 &dm, FileGroup &group, UserInterface &ui);

    /// Puts the boats into the split in which `race` was sailed.
    void open(int race);
    /// The race whose split is open; 0 when none is.
    int race() const { return m_race; }
    /// Scores the open race in its split, restores the current split and says so. Nothing
    /// when no race is open.
    void finish();
    /// The regatta was closed: nothing is open any more.
    void forget()
    {
        m_race = 0;
        m_classes.clear();
    }

    /// After "Alle Ergebnisse löschen": when no primary group class has a race marked "1" or
    /// "2" any more, no group race counts as sailed and the first split may be made again.
    static void clearRacesSailedWhenNoneIs(TDataModule2 &dm);

private:
    struct ClassChange {
        qint64 row;
        QString key, primaryClass, savedClass; ///< `SSNr`, new `PKl`, new `SavePKl`
    };
    /// Every entry with a class in `SavePKl` gets it back into `PKl`.
    void restoreCurrentSplit();
    void writeClasses(const std::vector<ClassChange> &changes);
    void refreshViews();

    TDataModule2 &m_dm;
    FileGroup &m_group;
    UserInterface &m_ui;
    int m_race = 0;
    std::set<int> m_classes; ///< the classes the race was sailed in
};

} // namespace kelvane
