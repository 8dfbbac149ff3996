#include "data/RecordRules.h"

#include "data/Keys.h"
#include "data/TDataModule2.h"

namespace kelvane {

RecordRules::RecordRules(TDataModule2 &dm, FileGroup &group, UserInterface &ui) : m_ctx(dm, group, ui)
{
    install();
}

RecordRules::~RecordRules()
{
    uninstall();
}

void RecordRules::install()
{
    m_classes.install();
    m_entries.install();
    m_results.install();
    m_protocol.install();
    m_regatta.install();
    // The tables without rules of their own only change the group.
    for (TableView *v : {&m_ctx.dm.SeGr, &m_ctx.dm.SeMei, &m_ctx.dm.SeSta, &m_ctx.dm.Crew})
        v->events.afterPost = m_ctx.markAlways();
}

void RecordRules::uninstall()
{
    for (TableView *v : m_ctx.dm.regattaViews())
        v->events = TableView::Events{};
}

void RecordRules::resultStored(const QString &entryKey)
{
    if (!m_ctx.active() || m_ctx.dm.ruleFlags.scoringRunning)
        return;
    m_ctx.markChanged();
    m_ctx.markClassChangedSinceScored(Keys::classNrOf(entryKey));
}

} // namespace kelvane
