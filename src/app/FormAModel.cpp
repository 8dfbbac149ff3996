/*
 * Keeps the working window's tab state: eleven pages with caption and visibility, the page in
 * front, the title and whether a group is open. Guards and enter handlers run only in showTab. It
 * runs the leave guard of the page in front, switches, emits changed() and then runs the new
 * page's enter handler. setTabVisible and the group-state methods move the front straight to
 * Klassen without guards or handlers. editTabCode ties a tab to the Bearbeiten menu's tags, which
 * the frame model matches against.
 */
#include "app/FormAModel.h"

namespace kelvane {

// For example, Segler gives 2, so the frame shows only Bearbeiten commands tagged 2; Wertung gives
// 0, which disables that menu.
int editTabCode(Tab tab)
{
    switch (tab) {
    case Tab::Klassen:
        return 1;
    case Tab::Segler:
        return 2;
    case Tab::Ergebnisse:
        return 3;
    default:
        return 0;
    }
}

QString FormAModel::caption(Tab tab)
{
    switch (tab) {
    case Tab::Klassen:
        return QStringLiteral("Klassen");
    case Tab::Segler:
        return QStringLiteral("Segler");
    case Tab::Gruppen:
        return QStringLiteral("Gruppen");
    case Tab::Finale:
        return QStringLiteral("Finale");
    case Tab::Ergebnisse:
        return QStringLiteral("Ergebnisse");
    case Tab::Wertung:
        return QStringLiteral("Wertung");
    case Tab::WfProtokoll:
        return QStringLiteral("Wf-Protokoll");
    case Tab::Drucken:
        return QStringLiteral("Drucken");
    case Tab::Stammdaten:
        return QStringLiteral("Stammdaten");
    case Tab::Clubs:
        return QStringLiteral("Clubs");
    case Tab::Boote:
        return QStringLiteral("Boote");
    }
    return {};
}

FormAModel::FormAModel(UserInterface &ui, QObject *parent)
    : QObject(parent), m_ui(ui)
{
    // Pages are indexed by the enum's value, e.g. Tab::Finale is index 3; TabCount must equal the
    // enum's eleven members.
    for (int i = 0; i < TabCount; ++i) {
        const auto tab = static_cast<Tab>(i);
        m_pages[static_cast<size_t>(i)] = Page{tab, caption(tab), true};
    }
    // Group and final series pages appear only once a class is split into groups or a final is set up.
    m_pages[static_cast<size_t>(Tab::Gruppen)].visible = false;
    m_pages[static_cast<size_t>(Tab::Finale)].visible = false;
    m_shownTab = Tab::Klassen;
}

// Asking for the page already in front returns true and runs neither guard nor enter handler.
bool FormAModel::showTab(Tab tab)
{
    if (!page(tab).visible)
        return false;
    if (m_shownTab != tab) {
        const auto &guard = m_leaveGuards[static_cast<size_t>(m_shownTab)];
        if (guard && !guard())
            return false;
        m_shownTab = tab;
        emit changed();
        // The enter handler runs after changed(), so listeners already see the new tab in front.
        if (const auto &enter = m_enterHandlers[static_cast<size_t>(tab)])
            enter();
    }
    return true;
}

void FormAModel::setLeaveGuard(Tab tab, std::function<bool()> guard)
{
    m_leaveGuards[static_cast<size_t>(tab)] = std::move(guard);
}

void FormAModel::setEnterHandler(Tab tab, std::function<void()> handler)
{
    m_enterHandlers[static_cast<size_t>(tab)] = std::move(handler);
}

// Setting the visibility a page already has is a no-op with no signal.
void FormAModel::setTabVisible(Tab tab, bool visible)
{
    auto &p = m_pages[static_cast<size_t>(tab)];
    if (p.visible == visible)
        return;
    p.visible = visible;
    // A page that goes away while in front hands the front to the classes page, as the tab
    // control itself would move to a neighbour otherwise and leave the menus out of step.
    if (!visible && m_shownTab == tab)
        m_shownTab = Tab::Klassen;
    emit changed();
}

void FormAModel::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit changed();
}

// Forces Klassen to the front with no leave guard or enter handler, and emits even if nothing
// changed.
void FormAModel::enterGroupOpenState()
{
    m_groupOpen = true;
    m_shownTab = Tab::Klassen;
    emit changed();
}

// Only Finale is hidden here; Gruppen keeps whatever visibility it had.
void FormAModel::leaveGroupOpenState()
{
    m_groupOpen = false;
    auto &finale = m_pages[static_cast<size_t>(Tab::Finale)];
    finale.visible = false;
    if (m_shownTab == Tab::Finale)
        m_shownTab = Tab::Klassen;
    emit changed();
}

// Only an exact width of 640 warns; 600 or 800 pass silently.
void FormAModel::checkScreenWidth(int width)
{
    if (width == 640)
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die eingestellte Bildschirmauflösung beträgt 640 x 480 !\r"
                                    "Kelvane benötigt mindestens eine Auflösung von 800 x 600 !\r"
                                    "Eine Auflösung von 1024 x 768 ist aber sehr wünschenswert und "
                                    "erleichtert die Arbeit."),
                     Buttons::Ok);
}

} // namespace kelvane
