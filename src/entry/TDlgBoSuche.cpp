/*
 * Fills the boat-type lookup list from the boat table and hands the chosen type and yardstick to
 * the target. readRows keeps each listed record's BootIndex and active flag in step with the rows,
 * so takeRow can activate an inactive choice. Show rebuilds the rows each time, and so does
 * changing the only-active box while the list is open.
 */
#include "entry/TDlgBoSuche.h"

#include "data/ClubBoatRules.h"
#include "data/TDataModule2.h"
#include "entry/NewLookupRecord.h"
#include "entry/TDialogBoot.h"

namespace kelvane {

TDlgBoSuche::TDlgBoSuche(TDataModule2 &dm, TDialogBoot &newBoat, QObject *parent)
    : LookupListModel(parent), m_dm(dm), m_newBoat(newBoat)
{
}

void TDlgBoSuche::readRows(const QString &startText)
{
    // The rows, keys and flags are cleared and filled together, so row i, m_keys[i] and
    // m_active[i] always describe the same record.
    clearRows();
    m_keys.clear();
    m_active.clear();
    TableView &bo = m_dm.Bo;
    if (!bo.isOpen())
        return;
    // The filter is removed first, so every type is read and none stays hidden by a filter set
    // elsewhere.
    ClubBoatKeys::removeFilter(bo);
    for (bo.first(); !bo.eof(); bo.next()) {
        // "x" and "X" both count as active.
        const bool active = bo.text(QStringLiteral("Aktiv")).compare(QLatin1String("x"), Qt::CaseInsensitive) == 0;
        // Inactive types are skipped only when only-active is on and Show did not ask for all
        // types.
        if (m_onlyActive && !m_allTypes && !active)
            continue;
        const QString type = bo.text(QStringLiteral("Boot")), yst = bo.text(QStringLiteral("Ystick"));
        m_keys << bo.text(QStringLiteral("BootIndex"));
        m_active << active;
        QStringList cells{type, yst};
        for (const char *f : {"AB", "Def", "Kategorie", "Bemerkung"})
            cells << bo.text(QLatin1String(f));
        appendRow(type, yst, cells);
    }
    placeAt(startText);
}

ListOutcome TDlgBoSuche::Show(LookupTarget &target, const QString &startText, bool allTypes)
{
    if (!m_dm.Bo.isOpen())
        return ListOutcome::None;
    m_allTypes = allTypes;
    readRows(startText);
    return run(target);
}

void TDlgBoSuche::setOnlyActive(bool on)
{
    if (m_onlyActive == on)
        return;
    m_onlyActive = on;
    // While open, the list is rebuilt and placed at the current row's type. When closed, the next
    // Show reads the rows anyway.
    if (visible())
        readRows(name(currentRow()));
    emit changed();
}

void TDlgBoSuche::setAutoActivate(bool on)
{
    if (m_autoActivate == on)
        return;
    m_autoActivate = on;
    emit changed();
}

void TDlgBoSuche::activate(TDataModule2 &dm, const QString &bootIndex)
{
    TableView &bo = dm.Bo;
    if (!bo.isOpen())
        return;
    ClubBoatKeys::removeFilter(bo);
    // Nothing changes when the key is not found or the record cannot be edited.
    if (!bo.findKey({bootIndex}) || !bo.edit())
        return;
    bo.setText(QStringLiteral("Aktiv"), QStringLiteral("x"));
    // A failed post is cancelled, so the table is not left in edit state.
    if (!bo.post())
        bo.cancel();
    refreshLookupGrid(dm.Boote);
}

void TDlgBoSuche::takeRow(int row, LookupTarget &target)
{
    target.name = name(row);
    target.number = number(row);
    // The flag read with the rows decides whether to write: only an inactive choice made with
    // auto-activate on is activated.
    if (m_autoActivate && !m_active[row])
        activate(m_dm, m_keys[row]);
}

void TDlgBoSuche::showNewItemDialog(LookupTarget &target)
{
    m_newBoat.Show(target);
}

} // namespace kelvane
