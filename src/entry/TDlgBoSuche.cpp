#include "entry/TDlgBoSuche.h"

#include "data/ClubBoatRules.h"
#include "data/TDataModule2.h"
#include "entry/TDialogBoot.h"

namespace kelvane {

TDlgBoSuche::TDlgBoSuche(TDataModule2 &dm, TDialogBoot &newBoat, QObject *parent) : QObject(parent), m_dm(dm), m_newBoat(newBoat) {}

void TDlgBoSuche::readRows(const QString &startText)
{
    m_rows.clear();
    m_keys.clear();
    m_types.clear();
    m_yardsticks.clear();
    m_active.clear();
    TableView &bo = m_dm.Bo;
    if (!bo.isOpen())
        return;
    ClubBoatKeys::removeFilter(bo);
    for (bo.first(); !bo.eof(); bo.next()) {
        const bool active = bo.text(QStringLiteral("Aktiv")).compare(QLatin1String("x"), Qt::CaseInsensitive) == 0;
        if (m_onlyActive && !m_allTypes && !active)
            continue;
        const QString type = bo.text(QStringLiteral("Boot")), yst = bo.text(QStringLiteral("Ystick"));
        m_keys << bo.text(QStringLiteral("BootIndex"));
        m_types << type;
        m_yardsticks << yst;
        m_active << active;
        QStringList cells{type, yst};
        for (const char *f : {"AB", "Def", "Kategorie", "Bemerkung"})
            cells << bo.text(QLatin1String(f));
        m_rows << cells.join(QLatin1Char('\t'));
    }
    m_current = nearestRow(m_types, startText);
}

ListOutcome TDlgBoSuche::Show(LookupTarget &target, const QString &startText, bool allTypes)
{
    if (!m_dm.Bo.isOpen())
        return ListOutcome::None;
    m_allTypes = allTypes;
    readRows(startText);
    m_target = &target;
    m_outcome = ListOutcome::None;
    m_visible = true;
    emit changed();
    emit showRequested();
    m_visible = false;
    if (m_outcome == ListOutcome::NewItem)
        m_newBoat.Show(target);
    m_target = nullptr;
    return m_outcome;
}

void TDlgBoSuche::setCurrentRow(int row)
{
    if (row < -1 || row >= m_rows.size() || row == m_current)
        return;
    m_current = row;
    emit changed();
}

void TDlgBoSuche::setOnlyActive(bool on)
{
    if (m_onlyActive == on)
        return;
    m_onlyActive = on;
    if (m_visible) {
        const QString at = m_current >= 0 ? m_types.value(m_current) : QString();
        readRows(at);
    }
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
    if (!bo.findKey({bootIndex}) || !bo.edit())
        return;
    bo.setText(QStringLiteral("Aktiv"), QStringLiteral("x"));
    if (!bo.post())
        bo.cancel();
    if (dm.Boote.isOpen() && dm.Boote.state() == ViewState::Browse)
        dm.Boote.refresh();
}

void TDlgBoSuche::finish(ListOutcome outcome)
{
    m_outcome = outcome;
    m_visible = false;
    emit changed();
    emit closeRequested();
}

void TDlgBoSuche::choose(int row)
{
    if (!m_visible || !m_target || row < 0 || row >= m_rows.size())
        return;
    m_target->name = m_types[row];
    m_target->number = m_yardsticks[row];
    if (m_autoActivate && !m_active[row])
        activate(m_dm, m_keys[row]);
    finish(ListOutcome::Chosen);
}

void TDlgBoSuche::SchliessenClick()
{
    if (!m_visible || !m_target)
        return;
    m_target->clear();
    finish(ListOutcome::Closed);
}

void TDlgBoSuche::NeuerBootstypClick()
{
    if (m_visible)
        finish(ListOutcome::NewItem);
}

} // namespace kelvane
