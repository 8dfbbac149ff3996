/*
 * Fills the club lookup list from the clubs table on each Show and hands the chosen abbreviation
 * and DSV number to the target. When numbers are suppressed, only the abbreviation is handed on.
 * The new-club dialog opens on the same target.
 */
#include "entry/TDlgClSuche.h"

#include "data/ClubBoatRules.h"
#include "data/TDataModule2.h"
#include "entry/TDialogClub.h"

namespace kelvane {

TDlgClSuche::TDlgClSuche(TDataModule2 &dm, TDialogClub &newClub, QObject *parent)
    : LookupListModel(parent), m_dm(dm), m_newClub(newClub)
{
}

ListOutcome TDlgClSuche::Show(LookupTarget &target, const QString &startText, bool numbersSuppressed)
{
    // The rows are cleared before the open check, so a closed table leaves an empty list behind.
    clearRows();
    TableView &cl = m_dm.Cl;
    if (!cl.isOpen())
        return ListOutcome::None;
    ClubBoatKeys::removeFilter(cl);
    for (cl.first(); !cl.eof(); cl.next()) {
        const QString club = cl.text(QStringLiteral("Club")), number = cl.text(QStringLiteral("DSVNr"));
        appendRow(club, number, {club, number, cl.text(QStringLiteral("ClubName")), cl.text(QStringLiteral("Bemerkung"))});
    }
    placeAt(startText);
    // The flag is kept until the next Show, and takeRow reads it for the chosen row.
    m_numbersSuppressed = numbersSuppressed;
    return run(target);
}

void TDlgClSuche::takeRow(int row, LookupTarget &target)
{
    target.name = name(row);
    // When suppressed, the target's number is emptied rather than kept.
    target.number = m_numbersSuppressed ? QString() : number(row);
}

void TDlgClSuche::showNewItemDialog(LookupTarget &target)
{
    m_newClub.Show(target);
}

} // namespace kelvane
