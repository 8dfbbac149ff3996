/*
 * Builds the Känguruh-Start dialog over a TKaenguruh model and keeps the two in step. Edits and
 * clicks go to the model's handlers, and the model's changed signal runs sync, which copies texts,
 * values, enabled states and list rows back into the widgets. m_syncing is set while sync writes
 * the spin boxes, so their valueChanged handlers do not echo those values back to the model. The
 * model also drives the dialog's life: showRequested runs exec, closeRequested ends it, and reject
 * sends a close through the model while the model reports itself visible.
 */
#include "ui/KaenguruhView.h"

#include "entry/TKaenguruh.h"
#include "ui/PageBinding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvane {

KaenguruhView::KaenguruhView(TKaenguruh &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("Kaenguruh"));
    setWindowTitle(TKaenguruh::caption());
    auto *layout = new QVBoxLayout(this);

    auto *fields = new QGridLayout;
    m_classNumber = new QLineEdit(this);
    m_classNumber->setObjectName(QStringLiteral("EdUKlNr"));
    m_classNumber->setReadOnly(true);
    // Class number and name are shown only; NoFocus keeps Tab and Enter from stopping in them.
    m_classNumber->setFocusPolicy(Qt::NoFocus);
    m_classNumber->setFixedWidth(40);
    m_className = new QLineEdit(this);
    m_className->setObjectName(QStringLiteral("EdUKlName"));
    m_className->setReadOnly(true);
    m_className->setFocusPolicy(Qt::NoFocus);
    m_race = new QSpinBox(this);
    m_race->setObjectName(QStringLiteral("SpinUWfNr"));
    m_race->setRange(1, 15);
    m_race->setFixedWidth(60);
    m_duration = new QLineEdit(this);
    m_duration->setObjectName(QStringLiteral("EdUWfDauer"));
    // With this mask an empty field reads back as ":", which is why the handlers and sync below
    // treat ":" as empty.
    m_duration->setInputMask(QStringLiteral("99:99;_"));
    m_duration->setFixedWidth(70);
    m_duration->setToolTip(TKaenguruh::durationHint());
    // Each label is its field's buddy, so the & mnemonic in the caption moves the focus to that
    // field.
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    fields->addWidget(label(QStringLiteral("KlNr"), m_classNumber), 0, 0);
    fields->addWidget(label(QStringLiteral("Klassen-Name"), m_className), 0, 1);
    fields->addWidget(label(QStringLiteral("&Wf-Nr"), m_race), 0, 2);
    fields->addWidget(label(QStringLiteral("&Geplante WF-Dauer"), m_duration), 0, 3);
    fields->addWidget(m_classNumber, 1, 0);
    fields->addWidget(m_className, 1, 1);
    fields->addWidget(m_race, 1, 2);
    fields->addWidget(m_duration, 1, 3);
    fields->setColumnStretch(1, 1);
    layout->addLayout(fields);

    // The rows' tab-separated columns under the heading's captions.
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lbKaenguruh"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    // The heading is split at spaces into the column captions, with empty parts dropped.
    m_list->setHeaderLabels(KangarooStart::listHeading().split(u' ', Qt::SkipEmptyParts));
    m_list->setToolTip(KangarooStart::listHeading().simplified());
    m_list->setMinimumSize(720, 260);
    layout->addWidget(m_list, 1);
    // The note's \r line breaks become \n for the label.
    m_zeroBoat = new QLabel(KangarooStart::zeroBoatNote().replace(u'\r', u'\n'), this);
    m_zeroBoat->setObjectName(QStringLiteral("LaUNullboot"));
    layout->addWidget(m_zeroBoat);

    auto *buttons = new QHBoxLayout;
    m_start = new QPushButton(QStringLiteral("&Startliste"), this);
    m_start->setObjectName(QStringLiteral("BtnStart"));
    m_preview = new QPushButton(QStringLiteral("&Vorschau"), this);
    m_preview->setObjectName(QStringLiteral("BtnVorschau"));
    m_print = new QPushButton(QStringLiteral("&Drucken"), this);
    m_print->setObjectName(QStringLiteral("BtnDruck"));
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("SpinUKopie"));
    m_copies->setRange(1, 99);
    m_close = new QPushButton(QStringLiteral("S&chließen"), this);
    m_close->setObjectName(QStringLiteral("BtnCancel"));
    for (QPushButton *b : {m_preview, m_print, m_close})
        b->setAutoDefault(false);
    // Enter in the duration moves on to "Startliste", and Enter there makes the list; the list
    // itself only shows and comes last.
    m_start->setAutoDefault(true);
    buttons->addWidget(m_start);
    buttons->addWidget(m_preview);
    buttons->addWidget(m_print);
    buttons->addWidget(label(QStringLiteral("&Anzahl Drucklisten"), m_copies));
    buttons->addWidget(m_copies);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    // Each neighbouring pair in this array is chained with setTabOrder, so Tab runs from the race
    // number through the buttons to the list.
    QWidget *order[] = {m_race, m_duration, m_start, m_preview, m_print, m_copies, m_close, m_list};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Each edit goes to the model with the mask's empty ":" turned into an empty string; the
    // second callback runs the model's exit check.
    bindLineEdit(
        m_duration, [this](const QString &text) { m_model.durationEdited(text == QLatin1String(":") ? QString() : text); },
        [this] {
            // typed is read before the check, so a field that is empty afterwards means the model
            // refused a duration, not that nothing was typed.
            const bool typed = !m_model.EdUWfDauer.text.isEmpty();
            m_model.EdUWfDauerExit();
            // A refused duration is cleared and typed again in place.
            // (after the message box has given the focus back to where it was)
            if (typed && m_model.EdUWfDauer.text.isEmpty())
                QTimer::singleShot(0, m_duration, [this] {
                    m_duration->setFocus(Qt::OtherFocusReason);
                    m_duration->setCursorPosition(0);
                });
        });
    connect(m_race, &QSpinBox::valueChanged, this, [this](int n) {
        // The guard stops the value that sync itself sets from going back to the model as an edit.
        if (!m_syncing)
            m_model.setRace(n);
    });
    connect(m_copies, &QSpinBox::valueChanged, this, [this](int n) {
        if (!m_syncing)
            m_model.setCopies(n);
    });
    connect(m_start, &QPushButton::clicked, this, [this] {
        m_model.EdUWfDauerExit(); // a duration typed and not yet left counts
        m_model.BtnStartClick();
    });
    connect(m_preview, &QPushButton::clicked, this, [this] { m_model.BtnVorschauClick(); });
    connect(m_print, &QPushButton::clicked, this, [this] { m_model.BtnDruckClick(); });
    connect(m_close, &QPushButton::clicked, this, &KaenguruhView::reject);
    connect(&m_model, &TKaenguruh::changed, this, &KaenguruhView::sync);
    // exec shows the dialog modally until done or reject ends it.
    connect(&m_model, &TKaenguruh::showRequested, this, [this] { exec(); });
    connect(&m_model, &TKaenguruh::closeRequested, this, [this] { done(QDialog::Rejected); });
    EnterAsTab::install(this);
    sync();
}

void KaenguruhView::sync()
{
    m_syncing = true;
    m_classNumber->setText(m_model.EdUKlNr.text);
    m_className->setText(m_model.EdUKlName.text);
    m_race->setValue(m_model.SpinUWfNr.text.toInt());
    // An untouched masked field reads ":", so it counts as empty. The text is replaced only when
    // it differs from the model's, so a field that already holds the model's text is not reset
    // while being typed in.
    const QString shown = m_duration->text() == QLatin1String(":") ? QString() : m_duration->text();
    if (shown != m_model.EdUWfDauer.text)
        m_duration->setText(m_model.EdUWfDauer.text);
    m_copies->setValue(m_model.SpinUKopie.text.toInt());
    m_start->setEnabled(m_model.BtnStart.enabled);
    m_preview->setEnabled(m_model.BtnVorschau.enabled);
    m_print->setEnabled(m_model.BtnDruck.enabled);
    m_zeroBoat->setVisible(m_model.LaUNullboot.visible);
    // The list is rebuilt only when the rows differ from those last shown, so a change to the
    // copies alone leaves the list, its scroll position and its selection as they were.
    if (m_shownRows != m_model.rows()) {
        m_shownRows = m_model.rows();
        m_list->clear();
        for (const QString &row : m_shownRows) {
            // Each row is split at tabs into its columns, and the first three columns are
            // right-aligned.
            auto *item = new QTreeWidgetItem(row.split(u'\t'));
            for (int c : {0, 1, 2})
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            m_list->addTopLevelItem(item);
        }
        // The column widths follow the new content after each rebuild.
        for (int c = 0; c < m_list->columnCount(); ++c)
            m_list->resizeColumnToContents(c);
    }
    m_syncing = false;
}

void KaenguruhView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // sync runs again on show so the widgets hold the model's current state; then the cursor goes
    // to the start of the duration mask.
    sync();
    m_duration->setFocus(Qt::OtherFocusReason);
    m_duration->setCursorPosition(0);
}

void KaenguruhView::reject()
{
    // While the model reports itself visible, Escape and Schließen go to its cancel handler; only
    // otherwise does the base reject close the dialog.
    if (m_model.visible()) {
        m_model.BtnCancelClick();
        return; // closeRequested ends the dialog
    }
    QDialog::reject();
}

} // namespace kelvane
