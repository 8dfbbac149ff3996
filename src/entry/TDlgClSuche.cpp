#include "entry/TDlgClSuche.h"

#include "data/ClubBoatRules.h"
#include "data/TDataModule2.h"
#include "entry/TDialogClub.h"

namespace kelvane {

int nearestRow(const QStringList &names, const QString &text)
{
    const QString wanted = text.trimmed().toLower();
    if (wanted.isEmpty() || names.isEmpty())
        return names.isEmpty() ? -1 : 0;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].toLower().startsWith(wanted))
            return i;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].toLower() > wanted)
            return i;
    return static_cast<int>(names.size()) - 1;
}

TDlgClSuche::TDlgClSuche(TDataModule2 &dm, TDialogClub &newClub, QObject *parent)
    : QObject(parent), m_dm(dm), m_newClub(newClub)
{
}

ListOutcome TDlgClSuche::Show(LookupTarget &target, const QString &startText, bool numbersSuppressed)
{
    m_rows.clear();
    m_clubs.clear();
    m_numbers.clear();
    TableView &cl = m_dm.Cl;
    if (!cl.isOpen())
        return ListOutcome::None;
    ClubBoatKeys::removeFilter(cl);
    for (cl.first(); !cl.eof(); cl.next()) {
        const QString club = cl.text(QStringLiteral("Club")), number = cl.text(QStringLiteral("DSVNr"));
        m_clubs << club;
        m_numbers << number;
        m_rows << club + QLatin1Char('\t') + number + QLatin1Char('\t') + cl.text(QStringLiteral("ClubName")) + QLatin1Char('\t')
                      + cl.text(QStringLiteral("Bemerkung"));
    }
    m_current = nearestRow(m_clubs, startText);
    m_target = &target;
    m_numbersSuppressed = numbersSuppressed;
    m_outcome = ListOutcome::None;
    m_visible = true;
    emit changed();
    emit showRequested();
    m_visible = false;
    if (m_outcome == ListOutcome::NewItem)
        m_newClub.Show(target);
    m_target = nullptr;
    return m_outcome;
}

void TDlgClSuche::setCurrentRow(int row)
{
    if (row < -1 || row >= m_rows.size() || row == m_current)
        return;
    m_current = row;
    emit changed();
}

void TDlgClSuche::finish(ListOutcome outcome)
{
    m_outcome = outcome;
    m_visible = false;
    emit changed();
    emit closeRequested();
}

void TDlgClSuche::choose(int row)
{
    if (!m_visible || !m_target || row < 0 || row >= m_rows.size())
        return;
    m_target->name = m_clubs[row];
    m_target->number = m_numbersSuppressed ? QString() : m_numbers[row];
    finish(ListOutcome::Chosen);
}

void TDlgClSuche::SchliessenClick()
{
    if (!m_visible || !m_target)
        return;
    m_target->clear();
    finish(ListOutcome::Closed);
}

void TDlgClSuche::NeuerClubClick()
{
    if (m_visible)
        finish(ListOutcome::NewItem);
}

} // namespace kelvane
