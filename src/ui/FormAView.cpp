/*
 * Builds the main working widget: a highlighted caption label above a QTabWidget with one empty
 * page per model page, which features later fill through setPageContent(). sync() copies tab
 * visibility, the shown tab and the title from FormAModel. A tab the person picks is offered to
 * the model through showTab(), and a refusal re-syncs so the model's tab comes back.
 */
#include "ui/FormAView.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvane {

FormAView::FormAView(FormAModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("FormA"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The maximised child window's caption: where the person reads which group is open.
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("FormACaption"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setContentsMargins(6, 3, 6, 3);
    m_caption->setAutoFillBackground(true);
    QPalette pal = m_caption->palette();
    // Uses the active highlight colours so the label reads like the title bar of a selected
    // window.
    pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Active, QPalette::HighlightedText));
    m_caption->setPalette(pal);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    layout->addWidget(m_caption);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl"));
    // page() and sync() use a Tab's value as its tab index; this holds only if pages() lists its
    // pages in Tab order.
    for (const FormAModel::Page &p : m_model.pages()) {
        auto *page = new QWidget(m_tabs);
        page->setObjectName(QStringLiteral("Tab") + p.caption);
        m_tabs->addTab(page, p.caption);
    }
    layout->addWidget(m_tabs, 1);

    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // setCurrentIndex in sync() emits currentChanged too, and an index of -1 means no tab is
        // current.
        if (m_syncing || index < 0)
            return;
        // If the model refuses the tab, sync() puts the model's shown tab back.
        if (!m_model.showTab(static_cast<Tab>(index)))
            sync();
    });
    connect(&m_model, &FormAModel::changed, this, &FormAView::sync);
    sync();
}

QWidget *FormAView::page(Tab tab) const
{
    return m_tabs->widget(static_cast<int>(tab));
}

void FormAView::setPageContent(Tab tab, QWidget *content)
{
    QWidget *holder = page(tab);
    // A page that already has a layout keeps it, so a second content is stacked below the first.
    auto *layout = holder->layout() ? holder->layout() : new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(holder);
    layout->addWidget(content);
}

void FormAView::sync()
{
    m_syncing = true;
    for (const FormAModel::Page &p : m_model.pages())
        m_tabs->setTabVisible(static_cast<int>(p.tab), p.visible);
    m_tabs->setCurrentIndex(static_cast<int>(m_model.shownTab()));
    m_syncing = false;

    setWindowTitle(m_model.title());
    m_caption->setText(m_model.title());
    // An empty title hides the bar rather than showing an empty strip.
    m_caption->setVisible(!m_model.title().isEmpty());
}

} // namespace kelvane
