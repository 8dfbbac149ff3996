#pragma once

#include "common/UserInterface.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

namespace kelvane {

/// The tab pages of the working window, in the order they stand.
enum class Tab {
    Klassen,
    Segler,
    Gruppen,
    Finale,
    Ergebnisse,
    Wertung,
    WfProtokoll,
    Drucken,
    Stammdaten,
    Clubs,
    Boote,
};

inline constexpr int TabCount = 11;

/// The tab code the Bearbeiten menu's items are tagged with: 1 classes, 2 entries, 3 results,
/// 0 for every other page (the menu is disabled there).
int editTabCode(Tab tab);

/// The main working window (TFormA): its tab pages, which of them is shown, and its title.
/// The pages' own models are added by the features that fill them.
class FormAModel : public QObject {
    Q_OBJECT
public:
    struct Page {
        Tab tab;
        QString caption;
        bool visible = true;
    };

    explicit FormAModel(UserInterface &ui, QObject *parent = nullptr);

    const std::array<Page, TabCount> &pages() const { return m_pages; }
    const Page &page(Tab tab) const { return m_pages[static_cast<size_t>(tab)]; }
    static QString caption(Tab tab);

    Tab shownTab() const { return m_shownTab; }
    /// Shows the page; a hidden page cannot be shown (returns false).
    bool showTab(Tab tab);
    void setTabVisible(Tab tab, bool visible);
    /// Asked before the page is left; false keeps it in front (a pending edit was refused).
    void setLeaveGuard(Tab tab, std::function<bool()> guard);
    /// Runs after the page came to the front.
    void setEnterHandler(Tab tab, std::function<void()> handler);

    /// The group's path, "Unbenannt.r47" for a new group, "" with no group.
    const QString &title() const { return m_title; }
    void setTitle(const QString &title);

    bool groupOpen() const { return m_groupOpen; }
    /// After New and Open: the classes page comes to the front.
    void enterGroupOpenState();
    /// After the group was closed: the final series is reset, so its page goes away.
    void leaveGroupOpenState();

    /// Kelvane's pages do not fit on a 640 x 480 screen; the person is told and may go on.
    void checkScreenWidth(int width);

signals:
    void changed();

private:
    UserInterface &m_ui;
    std::array<Page, TabCount> m_pages;
    std::array<std::function<bool()>, TabCount> m_leaveGuards;
    std::array<std::function<void()>, TabCount> m_enterHandlers;
    Tab m_shownTab = Tab::Klassen;
    QString m_title;
    bool m_groupOpen = false;
};

} // namespace kelvane
