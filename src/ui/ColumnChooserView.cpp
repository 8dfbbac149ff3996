/*
 * Builds a modal dialog that lists the chooser items of a GridColumnLayout, where a click on a
 * line flips that item's tick in the layout. The list never sets its own check marks. Instead, the
 * layout's changed signal drives sync, which copies every tick from the layout back onto the
 * items, so the layout alone decides what is ticked.
 */
#include "ui/ColumnChooserView.h"

#include "entry/GridColumnLayout.h"
#include "entry/StammdatenPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvane {

ColumnChooserView::ColumnChooserView(GridColumnLayout &layout, QWidget *parent) : QDialog(parent), m_layout(layout)
{
    setObjectName(QStringLiteral("ColumnChooserView"));
    setWindowTitle(layout.chooserTitle());
    setModal(true);
    auto *box = new QVBoxLayout(this);
    auto *heading = new QLabel(StammdatenPage::chooserHeading(), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    box->addWidget(heading);

    m_items = new QListWidget(this);
    m_items->setObjectName(QStringLiteral("LbSpalten"));
    m_items->setToolTip(layout.chooserHint());
    m_items->setStatusTip(layout.chooserHint());
    for (const QString &item : layout.chooserItems()) {
        auto *entry = new QListWidgetItem(item, m_items);
        // Not user-checkable: a click anywhere on the line toggles, exactly once.
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    box->addWidget(m_items, 1);
    // The clicked line's row is used as the layout's item index. This holds because the items were
    // added in the order chooserItems returned them.
    connect(m_items, &QListWidget::itemClicked, this, [this](QListWidgetItem *entry) {
        const int row = m_items->row(entry);
        m_layout.setItemTicked(row, !m_layout.itemTicked(row));
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *close = new QPushButton(StammdatenPage::chooserCloseCaption(), this);
    close->setObjectName(QStringLiteral("BtnSchliessen"));
    close->setToolTip(StammdatenPage::chooserCloseHint());
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    box->addLayout(buttons);

    connect(&m_layout, &GridColumnLayout::changed, this, &ColumnChooserView::sync);
    // Run once here, so the check marks match the layout before the first changed signal arrives.
    sync();
    resize(300, 480);
}

void ColumnChooserView::sync()
{
    // Index i serves for both the list row and the layout item, so both must keep the length and
    // order built in the constructor.
    for (int i = 0; i < m_items->count(); ++i)
        m_items->item(i)->setCheckState(m_layout.itemTicked(i) ? Qt::Checked : Qt::Unchecked);
}

} // namespace kelvane
