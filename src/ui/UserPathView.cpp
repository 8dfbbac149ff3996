/*
 * Dialog view over TUserPath. The folder field and the browse button forward to the model, and
 * sync copies the model's text and accept state back whenever it reports a change. The dialog
 * closes as accepted only when AcceptClick returns true.
 */
#include "ui/UserPathView.h"

#include "app/TUserPath.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvane {

UserPathView::UserPathView(TUserPath &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("UserPath"));
    setWindowTitle(TUserPath::title());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Ordner, in dem Kelvane seine Ini-Dateien ablegt:"), this));
    auto *row = new QHBoxLayout;
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("EdOrdner"));
    m_folder->setMinimumWidth(420);
    row->addWidget(m_folder);
    m_browse = new QPushButton(QStringLiteral("Durchsuchen..."), this);
    m_browse->setObjectName(QStringLiteral("BtnDurchsuchen"));
    m_browse->setAutoDefault(false);
    row->addWidget(m_browse);
    layout->addLayout(row);

    auto *buttons = new QDialogButtonBox(this);
    m_accept = buttons->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::AcceptRole);
    m_accept->setObjectName(QStringLiteral("BtnUebernehmen"));
    m_cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // textEdited fires only on user typing, not on setText, so sync writing the field does not
    // loop back into the model.
    connect(m_folder, &QLineEdit::textEdited, &m_model, &TUserPath::setFolderText);
    connect(m_browse, &QPushButton::clicked, &m_model, &TUserPath::BrowseClick);
    // When AcceptClick refuses, the dialog stays open.
    connect(m_accept, &QPushButton::clicked, this, [this] {
        if (m_model.AcceptClick())
            QDialog::accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &UserPathView::reject);
    connect(&m_model, &TUserPath::changed, this, &UserPathView::sync);
    sync();
}

void UserPathView::sync()
{
    // Writing only when the text differs leaves the cursor where the user is typing, since setText
    // moves it to the end.
    if (m_folder->text() != m_model.folderText())
        m_folder->setText(m_model.folderText());
    m_accept->setEnabled(m_model.acceptEnabled());
}

// Escape, the window's close button and "Abbrechen" all end here. CancelClick runs only while the
// model reports it is showing, and the dialog closes in any case.
void UserPathView::reject()
{
    if (m_model.isShowing())
        m_model.CancelClick();
    QDialog::reject();
}

} // namespace kelvane
