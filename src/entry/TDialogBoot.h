#pragma once

#include "common/ModalDialogModel.h"
#include "entry/ControlState.h"
#include "entry/LookupTarget.h"

#include <QHash>
#include <QStringList>

namespace kelvane {

class TDataModule2;
class UserInterface;

/// The dialog "  Neuen Boots-Typ speichern...": stores a boat type in the boat-type database
/// and hands type and yardstick to the entry it was opened for. Controls are named by the field
/// they edit: "Boot", "Yst", "AB", "Def", "Kategorie", "Bemerkung".
class TDialogBoot : public ModalDialogModel {
    Q_OBJECT
public:
    /// Both must outlive the model.
    TDialogBoot(TDataModule2 &dm, UserInterface &ui, QObject *parent = nullptr);

    static QString title() { return QStringLiteral("  Neuen Boots-Typ speichern..."); }
    static const QStringList &fields();
    static QString caption(const QString &field);
    static int maxLength(const QString &field);
    /// Items of the A/B box ("", "A", "B") and of the category box, which also takes new text.
    static const QStringList &abItems();
    static const QStringList &categoryItems();

    /// Shows the dialog modally on the target's type; returns whether a type was stored.
    bool Show(LookupTarget &target);
    const ControlState &control(const QString &field) const;
    const QString &focus() const { return m_focus; }
    void setText(const QString &field, const QString &text);
    /// A control is left: the yardstick is checked when it was changed.
    void exitControl(const QString &field);

    /// "&Speichern": returns whether the type was stored and the dialog closed.
    bool SpeichernClick();
    /// "A&bbrechen": closes without storing.
    void AbbrechenClick();

signals:
    void focusChanged(const QString &field);

private:
    bool checkYardstick();

    TDataModule2 &m_dm;
    UserInterface &m_ui;
    QHash<QString, ControlState> m_controls;
    LookupTarget *m_target = nullptr;
    QString m_focus;
    bool m_saved = false;
};

} // namespace kelvane
