#pragma once

#include "entry/EntryLookups.h"

#include <QString>

namespace kelvane {

class TDataModule2;
class TDlgBoSuche;
class TDlgClSuche;
class UserInterface;

/// The club, federation-number and boat-type lookups of the entry fields, on the lookup
/// cursors `Cl` and `Bo`. A lookup that finds nothing or several opens the club or boat-type
/// list; while a database is closed its lookups keep what was typed.
class ClubBoatLookup : public EntryLookups {
public:
    /// "Nil" and "LBox": the lookup found no candidate, or several to be shown in the list.
    static QString nil() { return QStringLiteral("Nil"); }
    static QString lBox() { return QStringLiteral("LBox"); }

    /// All must outlive the object.
    ClubBoatLookup(TDataModule2 &dm, UserInterface &ui, TDlgClSuche &clubList, TDlgBoSuche &boatList);

    /// The club lookup's result for an abbreviation: its federation number, "LBox" or "Nil".
    /// Of several clubs the one whose remark begins with "#" is taken when it is the only one.
    QString clubResult(const QString &club);
    /// The boat-type lookup's result: the yardstick as text, "LBox" or "Nil". When exactly one
    /// type is found, key receives its `BootIndex` and active whether it is active.
    QString boatResult(const QString &boat, QString *key = nullptr, bool *active = nullptr);

    // EntryLookups
    bool lookupClub(QString &club, QString &federationNr) override;
    bool lookupFederationNr(QString &federationNr, QString &club) override;
    bool lookupBoat(QString &boat, QString &yardstick) override;
    bool pickClub(QString &club, QString &federationNr) override;
    bool pickBoat(QString &boat, QString &yardstick) override;

private:
    bool numbersSuppressed() const;
    /// A table error during a lookup: told with its text, and the cursor's filter is removed.
    void reportFailure(const std::exception &e);

    TDataModule2 &m_dm;
    UserInterface &m_ui;
    TDlgClSuche &m_clubList;
    TDlgBoSuche &m_boatList;
};

} // namespace kelvane
