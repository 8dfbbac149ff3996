#pragma once

#include <QString>

namespace kelvane {

/// The club and boat-type lookups an entry's fields call. The lookups work on the clubs and
/// boat-type databases; until those are open (or without a window) the null lookups keep
/// what was typed.
class EntryLookups {
public:
    virtual ~EntryLookups() = default;
    /// Club abbreviation left after a change: may complete the club and fill its federation
    /// number. false refuses the value (the lookup has told the person).
    virtual bool lookupClub(QString &club, QString &federationNr) = 0;
    /// Federation number left after a change: may fill the club.
    virtual bool lookupFederationNr(QString &federationNr, QString &club) = 0;
    /// Boat type left after a change: may complete the type and fill its yardstick.
    virtual bool lookupBoat(QString &boat, QString &yardstick) = 0;
    /// Double click on a club or boat field: the pick lists.
    virtual bool pickClub(QString & /*club*/, QString & /*federationNr*/) { return false; }
    virtual bool pickBoat(QString & /*boat*/, QString & /*yardstick*/) { return false; }
};

/// Keeps every value as typed.
class NullEntryLookups : public EntryLookups {
public:
    bool lookupClub(QString &, QString &) override { return true; }
    bool lookupFederationNr(QString &, QString &) override { return true; }
    bool lookupBoat(QString &, QString &) override { return true; }
};

} // namespace kelvane
