/*
 * Owns the record rules and the classes and entries pages, and ties them to the working window's
 * tabs and the frame's Bearbeiten commands. The constructor registers leave guards and enter
 * handlers for the Klassen and Segler tabs and wires the menu commands to the pages. It also
 * pushes each entries command's allowed flag to the frame whenever the entries page signals a
 * change. The destructor clears every hook and handler it set that captures this, so neither the
 * frame nor the working window can call into a destroyed object. The group-lifecycle methods pass
 * each event on to the rules and pages and end by refreshing the commands.
 */
#include "app/EntryTabs.h"

#include "app/FormAModel.h"
#include "app/MainFormModel.h"

namespace kelvane {

// The header declares m_rules before m_classes and m_entries, so it is fully constructed before
// both pages receive it; reordering those members would hand the pages an unbuilt object.
EntryTabs::EntryTabs(TDataModule2 &dm, FileGroup &group, UserInterface &ui, MainFormModel &mainForm, FormAModel &formA)
    : m_mainForm(mainForm),
      m_formA(formA),
      m_rules(dm, group, ui),
      m_classes(dm, group, m_rules, ui),
      m_entries(dm, group, m_rules, ui)
{
    // The cache summary decides whether the Gruppen and Finale tabs appear; if the tab in front is
    // hidden, setTabVisible moves the front to Klassen.
    m_rules.setClassCacheLoaded([this](const ClassCacheSummary &summary) {
        m_formA.setTabVisible(Tab::Gruppen, summary.showGroups);
        m_formA.setTabVisible(Tab::Finale, summary.showFinal);
    });
    // A refusal from the classes page keeps Klassen in front and skips the layout step.
    m_formA.setLeaveGuard(Tab::Klassen, [this] {
        if (!m_classes.leave())
            return false;
        // The entries panel is laid out for the crew size the classes now have.
        m_entries.applyLayout();
        return true;
    });
    m_formA.setLeaveGuard(Tab::Segler, [this] { return m_entries.leave(); });
    m_formA.setEnterHandler(Tab::Klassen, [this] { m_classes.enter(); });
    m_formA.setEnterHandler(Tab::Segler, [this] { m_entries.enter(); });

    m_mainForm.wire(QStringLiteral("ActKlBemerk"), [this] { m_classes.ActKlBemerk(); });
    m_mainForm.wire(QStringLiteral("ActSegSearch"), [this] { m_entries.setMode(EntryGridMode::Search); });
    m_mainForm.wire(QStringLiteral("ActSegEdit"), [this] { m_entries.setMode(EntryGridMode::Edit); });
    m_mainForm.wire(QStringLiteral("ActSegSingleSel"), [this] { m_entries.setMode(EntryGridMode::Single); });
    m_mainForm.wire(QStringLiteral("ActSegMultiSel"), [this] { m_entries.setMode(EntryGridMode::Multi); });
    m_mainForm.wire(QStringLiteral("ActMultSegDelete"), [this] { m_entries.deleteMarked(); });
    m_mainForm.wire(QStringLiteral("ActAllSegDelete"), [this] { m_entries.deleteAll(); });
    // The connection lives no longer than m_entries, a member, so it cannot outlive this object;
    // the direct call below seeds the flags before any signal arrives.
    QObject::connect(&m_entries, &EntriesPage::commandsChanged, &m_mainForm, [this] { updateCommands(); });
    updateCommands();
}

EntryTabs::~EntryTabs()
{
    // Every entries command except ActSegQuittung loses its handler, as does ActKlBemerk; an empty
    // function is how wire() and the tab hooks are cleared.
    for (const QString &name : EntriesPage::commandNames())
        if (name != QLatin1String("ActSegQuittung"))
            m_mainForm.wire(name, {});
    m_mainForm.wire(QStringLiteral("ActKlBemerk"), {});
    m_formA.setLeaveGuard(Tab::Klassen, {});
    m_formA.setLeaveGuard(Tab::Segler, {});
    m_formA.setEnterHandler(Tab::Klassen, {});
    m_formA.setEnterHandler(Tab::Segler, {});
}

// setAllowed asserts that each name exists in the frame's command table, so every name from
// commandNames must be a frame command.
void EntryTabs::updateCommands()
{
    for (const QString &name : EntriesPage::commandNames())
        m_mainForm.setAllowed(name, m_entries.commandAllowed(name));
}

// The class cache is reloaded before the pages are told, so they react to the new group against
// the reloaded rules.
void EntryTabs::groupOpened()
{
    m_rules.reloadClassCache();
    m_classes.groupOpened();
    m_entries.groupOpened();
    updateCommands();
}

void EntryTabs::rememberSelections()
{
    m_entries.rememberSelection();
}

// The classes page is re-entered as a whole, while only the entries page restores a remembered
// row.
void EntryTabs::restoreSelections()
{
    m_classes.enter();
    m_entries.restoreSelection();
    updateCommands();
}

void EntryTabs::groupClosed()
{
    m_classes.groupClosed();
    m_entries.groupClosed();
    updateCommands();
}

} // namespace kelvane
