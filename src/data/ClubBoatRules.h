#pragma once

#include "data/TableView.h"

#include <QString>
#include <functional>

namespace kelvane {

class TDataModule2;
class UserInterface;

/// Keys of the clubs and boat-type databases: the name padded with blanks to its width and a
/// two-digit sequence number that tells records of the same name apart.
namespace ClubBoatKeys {

/// `ClubIndex`: the abbreviation padded to 8 characters + the number as two digits.
QString clubIndex(const QString &club, int sequence);
/// `BootIndex`: the type padded to 30 characters + the number as two digits.
QString bootIndex(const QString &boat, int sequence);

/// The first number from 1 upwards that no record shown by `lookup` holds in the last two
/// characters of keyField; the record whose key is skipKey (the one being edited) does not count.
int firstFreeSequence(TableView &lookup, const QString &keyField, const QString &skipKey = {});

/// Filters a case-insensitive lookup view to one value of a field ("Club = '…'").
void filterOn(TableView &lookup, const QString &field, const QString &value);
void removeFilter(TableView &lookup);

} // namespace ClubBoatKeys

/// The record rules of the clubs (`Clubs`), boat-type (`Boote`) and master (`Stamm`) views:
/// installed when constructed, removed when destroyed; they stand aside while the data module's
/// rules are switched off.
class ClubBoatRules {
public:
    /// What the rules ask of the grid of the clubs or boat-type tab; every hook may be empty.
    struct GridHooks {
        std::function<void()> focusFirstColumn;
        /// A refused duplicate: the grid leaves multi-selection for edit mode.
        std::function<void()> switchToEditMode;
        std::function<void()> commandsChanged;
    };

    ClubBoatRules(TDataModule2 &dm, UserInterface &ui);
    ~ClubBoatRules();
    ClubBoatRules(const ClubBoatRules &) = delete;
    ClubBoatRules &operator=(const ClubBoatRules &) = delete;

    void setClubsHooks(GridHooks hooks) { m_clubsHooks = std::move(hooks); }
    void setBoatsHooks(GridHooks hooks) { m_boatsHooks = std::move(hooks); }

private:
    void clubBeforePost(TableView &v);
    void boatBeforePost(TableView &v);
    /// A private cursor on the file of v, filtered to one name, for numbering and duplicates.
    TableView &scanOf(const TableView &v, const QString &field, const QString &value);

    TDataModule2 &m_dm;
    UserInterface &m_ui;
    GridHooks m_clubsHooks, m_boatsHooks;

    QString m_oldClub, m_oldDsv;
    QString m_oldBoat;
    int m_oldYst = 0;
    QString m_oldMasterSNr;
    TableView m_scan{QStringLiteral("ClubBootScan")};
};

} // namespace kelvane
