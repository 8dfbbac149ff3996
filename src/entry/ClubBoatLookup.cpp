/*
 * Resolves a typed club abbreviation, federation number or boat type against the lookup cursors Cl
 * and Bo, and falls back to the club or boat-type list dialog. clubResult and boatResult filter a
 * cursor, turn the match count into a value, "LBox" or "Nil", and remove the filter again. The
 * lookup methods turn that result into field changes or a list dialog. Table errors go to
 * reportFailure. The three lookup methods return true on every path; only the pick methods can
 * return false.
 */
#include "entry/ClubBoatLookup.h"

#include "common/UserInterface.h"
#include "data/ClubBoatRules.h"
#include "data/TDataModule2.h"
#include "entry/TDlgBoSuche.h"
#include "entry/TDlgClSuche.h"

namespace kelvane {

ClubBoatLookup::ClubBoatLookup(TDataModule2 &dm, UserInterface &ui, TDlgClSuche &clubList, TDlgBoSuche &boatList)
    : m_dm(dm), m_ui(ui), m_clubList(clubList), m_boatList(boatList)
{
}

// True only while the regatta table is open, has a record and its logical field "DSV" is set. Then
// a club lookup hands out no number and lookupFederationNr does nothing.
bool ClubBoatLookup::numbersSuppressed() const
{
    return m_dm.Regatta.isOpen() && !m_dm.Regatta.isEmpty() && m_dm.Regatta.logical(QStringLiteral("DSV"));
}

// Both cursors are checked because an exception in clubResult or boatResult skips their
// removeFilter call and would leave the filter standing.
void ClubBoatLookup::reportFailure(const std::exception &e)
{
    for (TableView *v : {&m_dm.Cl, &m_dm.Bo})
        if (v->isOpen() && v->filtered())
            ClubBoatKeys::removeFilter(*v);
    m_ui.message(MsgKind::Error, QString::fromLocal8Bit(e.what()), Buttons::Ok);
}

// No match gives "Nil" and one match gives its DSVNr. With several, the loop keeps the last club
// whose remark starts with '#': three matches with one marked give that club's number, while none
// or two marked give "LBox".
QString ClubBoatLookup::clubResult(const QString &club)
{
    TableView &cl = m_dm.Cl;
    ClubBoatKeys::filterOn(cl, QStringLiteral("Club"), club);
    QString result = nil();
    const int count = cl.recordCount();
    if (count == 1) {
        cl.first();
        result = cl.text(QStringLiteral("DSVNr"));
    } else if (count > 1) {
        int marked = 0;
        for (cl.first(); !cl.eof(); cl.next()) {
            if (cl.text(QStringLiteral("Bemerkung")).startsWith(QLatin1Char('#'))) {
                ++marked;
                result = cl.text(QStringLiteral("DSVNr"));
            }
        }
        if (marked != 1)
            result = lBox();
    }
    ClubBoatKeys::removeFilter(cl);
    return result;
}

// Unlike clubResult, several matches always give "LBox". key and active are written only for a
// single match.
QString ClubBoatLookup::boatResult(const QString &boat, QString *key, bool *active)
{
    TableView &bo = m_dm.Bo;
    ClubBoatKeys::filterOn(bo, QStringLiteral("Boot"), boat);
    QString result = nil();
    const int count = bo.recordCount();
    if (count == 1) {
        bo.first();
        result = bo.text(QStringLiteral("Ystick"));
        if (key)
            *key = bo.text(QStringLiteral("BootIndex"));
        if (active)
            *active = bo.text(QStringLiteral("Aktiv")).compare(QLatin1String("x"), Qt::CaseInsensitive) == 0;
    } else if (count > 1) {
        result = lBox();
    }
    ClubBoatKeys::removeFilter(bo);
    return result;
}

// Nothing changes while Cl is closed or after a table error. A single match sets the number, or
// empties it when numbers are suppressed. Otherwise the club list opens with the typed
// abbreviation only when several clubs matched, and its choice replaces both fields unless it
// returns None.
bool ClubBoatLookup::lookupClub(QString &club, QString &federationNr)
{
    if (!m_dm.Cl.isOpen())
        return true;
    if (club.isEmpty()) {
        federationNr.clear();
        return true;
    }
    QString result;
    try {
        result = clubResult(club);
    } catch (const std::exception &e) {
        reportFailure(e);
        return true;
    }
    if (result != nil() && result != lBox()) {
        federationNr = numbersSuppressed() ? QString() : result;
        return true;
    }
    // With no match the old number is dropped first, so a cancelled list leaves no stale number
    // beside the club.
    if (result == nil())
        federationNr.clear();
    LookupTarget target{club, federationNr};
    const ListOutcome outcome = m_clubList.Show(target, result == nil() ? QString() : club, numbersSuppressed());
    if (outcome != ListOutcome::None) {
        club = target.name;
        federationNr = target.number;
    }
    return true;
}

// A found number sets the club and keeps the number. An unknown number warns and clears both
// fields.
bool ClubBoatLookup::lookupFederationNr(QString &federationNr, QString &club)
{
    TableView &cl = m_dm.Cl;
    if (!cl.isOpen() || numbersSuppressed() || federationNr.trimmed().isEmpty())
        return true;
    try {
        // Read afresh: the clubs tab posts through another cursor.
        ClubBoatKeys::removeFilter(cl);
        if (cl.locate(QStringLiteral("DSVNr"), federationNr)) {
            club = cl.text(QStringLiteral("Club"));
            return true;
        }
    } catch (const std::exception &e) {
        reportFailure(e);
        return true;
    }
    m_ui.message(MsgKind::Warning,
                 QStringLiteral("Die DSV-Nr.  \"%1\"  wurde in der Clubs-Datei  n i c h t  gefunden!").arg(federationNr), Buttons::Ok);
    club.clear();
    federationNr.clear();
    return true;
}

// A single match that is inactive (Aktiv not "x") is activated through its BootIndex when the boat
// list auto-activates or the person answers Yes. The yardstick is taken either way.
bool ClubBoatLookup::lookupBoat(QString &boat, QString &yardstick)
{
    if (!m_dm.Bo.isOpen())
        return true;
    if (boat.trimmed().isEmpty()) {
        yardstick.clear();
        return true;
    }
    QString result, key;
    bool active = true;
    try {
        result = boatResult(boat, &key, &active);
    } catch (const std::exception &e) {
        reportFailure(e);
        return true;
    }
    if (result != nil() && result != lBox()) {
        if (!active
            && (m_boatList.autoActivate()
                || m_ui.message(MsgKind::Confirmation,
                                QStringLiteral("Der Boots-Typ   \"%1\"  wurde in der Boote-Datei\rals  i n a k t i v e r  Eintrag "
                                               "gefunden!\rSoll dieser Bootstyp in den  a k t i v e n  Bestand übernommen werden ?")
                                    .arg(boat),
                                Buttons::YesNo)
                       == Answer::Yes))
            TDlgBoSuche::activate(m_dm, key);
        yardstick = result;
        return true;
    }
    if (result == nil())
        yardstick.clear();
    LookupTarget target{boat, yardstick};
    const ListOutcome outcome = m_boatList.Show(target, result == nil() ? QString() : boat, result == lBox());
    if (outcome != ListOutcome::None) {
        boat = target.name;
        yardstick = target.number;
    }
    return true;
}

// False when Cl is closed or the list returns None; both fields are then untouched.
bool ClubBoatLookup::pickClub(QString &club, QString &federationNr)
{
    if (!m_dm.Cl.isOpen())
        return false;
    LookupTarget target{club, federationNr};
    if (m_clubList.Show(target, club, numbersSuppressed()) == ListOutcome::None)
        return false;
    club = target.name;
    federationNr = target.number;
    return true;
}

bool ClubBoatLookup::pickBoat(QString &boat, QString &yardstick)
{
    if (!m_dm.Bo.isOpen())
        return false;
    LookupTarget target{boat, yardstick};
    if (m_boatList.Show(target, boat, false) == ListOutcome::None)
        return false;
    boat = target.name;
    yardstick = target.number;
    return true;
}

} // namespace kelvane
