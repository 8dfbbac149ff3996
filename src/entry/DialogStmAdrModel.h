#pragma once

#include "entry/ControlState.h"

#include <QHash>
#include <QObject>
#include <QStringList>

namespace kelvane {

class TableView;

/// The helmsman's address dialog (`TDialogStmAdr`): name, first name, street, postcode and
/// town, telephone, e-mail and "Sonstiges" of the entry being edited. Typing writes the entry's
/// fields; OK posts the entry, "Abbrechen" cancels its edit.
class DialogStmAdrModel : public QObject {
    Q_OBJECT
public:
    explicit DialogStmAdrModel(TableView &segler, QObject *parent = nullptr);

    static QString title() { return QStringLiteral("Steuerman/frau Adressen-Eingabe"); }
    /// The entry fields the dialog edits, in the order of its controls.
    static const QStringList &fields();
    static QString caption(const QString &field);

    bool visible() const { return m_visible; }
    const ControlState &control(const QString &field) const;

    /// Puts the entry into edit state (a new one when there is none) and shows the dialog.
    bool open();
    void setText(const QString &field, const QString &text);
    /// OK: posts the entry; returns whether it was posted. The dialog closes either way, a
    /// refused entry stays in edit state on the page.
    bool ok();
    void cancel();

signals:
    void changed();

private:
    TableView &m_segler;
    QHash<QString, ControlState> m_controls;
    bool m_visible = false;
};

} // namespace kelvane
