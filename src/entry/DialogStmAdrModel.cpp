/*
 * Backs the helmsman address dialog with one ControlState per address field of the Segler entry.
 * open puts the entry into edit state and copies its field texts into the controls. setText writes
 * each change straight into the entry, so ok only needs to post it. cancel drops the whole edit
 * instead. setText is ignored unless open has made the dialog visible.
 */
#include "entry/DialogStmAdrModel.h"

#include "data/TableView.h"

namespace kelvane {

// Every field gets a control up front, so control() and setText recognise it before open.
DialogStmAdrModel::DialogStmAdrModel(TableView &segler, QObject *parent) : QObject(parent), m_segler(segler)
{
    for (const QString &f : fields())
        m_controls.insert(f, ControlState{});
}

const QStringList &DialogStmAdrModel::fields()
{
    static const QStringList list{QStringLiteral("StmName"),   QStringLiteral("StmVName"), QStringLiteral("StmStrasse"),
                                  QStringLiteral("StmPLZOrt"), QStringLiteral("StmTel"),   QStringLiteral("StmEMail"),
                                  QStringLiteral("Sonstiges")};
    return list;
}

QString DialogStmAdrModel::caption(const QString &field)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("StmName"), QStringLiteral("Name")},
        {QStringLiteral("StmVName"), QStringLiteral("Vorname")},
        {QStringLiteral("StmStrasse"), QStringLiteral("Straße")},
        {QStringLiteral("StmPLZOrt"), QStringLiteral("PLZ / Ort")},
        {QStringLiteral("StmTel"), QStringLiteral("Telefon")},
        {QStringLiteral("StmEMail"), QStringLiteral("E-Mail")},
        {QStringLiteral("Sonstiges"), QStringLiteral("Sonstiges")},
    };
    return captions.value(field);
}

// Unknown fields get a shared default state instead of an inserted entry.
const ControlState &DialogStmAdrModel::control(const QString &field) const
{
    static const ControlState none;
    auto it = m_controls.constFind(field);
    return it == m_controls.constEnd() ? none : it.value();
}

// Fails without showing when Segler is closed or refuses edit. Otherwise every control is reloaded
// and marked unmodified.
bool DialogStmAdrModel::open()
{
    if (!m_segler.isOpen() || !m_segler.edit())
        return false;
    for (const QString &f : fields()) {
        ControlState &c = m_controls[f];
        c.text = m_segler.text(f);
        c.modified = false;
    }
    m_visible = true;
    emit changed();
    return true;
}

// Ignored while hidden, for unknown fields, or once the entry is back in browse state.
void DialogStmAdrModel::setText(const QString &field, const QString &text)
{
    if (!m_visible || !m_controls.contains(field) || m_segler.state() == ViewState::Browse)
        return;
    ControlState &c = m_controls[field];
    c.text = text;
    c.modified = true;
    m_segler.setText(field, text);
}

// A browsing entry has nothing to post and counts as posted.
bool DialogStmAdrModel::ok()
{
    const bool posted = m_segler.state() == ViewState::Browse || m_segler.post();
    m_visible = false;
    emit changed();
    return posted;
}

void DialogStmAdrModel::cancel()
{
    if (m_segler.isOpen())
        m_segler.cancel();
    m_visible = false;
    emit changed();
}

} // namespace kelvane
