#pragma once

#include "common/ModalDialogModel.h"
#include "entry/ControlState.h"
#include "entry/LookupTarget.h"

#include <QHash>
#include <QStringList>

namespace kelvane {

class TDataModule2;
class UserInterface;

/// The dialog "  Neuen Segelclub speichern...": stores a club in the clubs database and hands
/// abbreviation and federation number to the entry it was opened for. Controls are named by the
/// field they edit: "Club", "DSVNr", "ClubName", "Bemerkung".
class TDialogClub : public ModalDialogModel {
    Q_OBJECT
public:
    /// Both must outlive the model.
    TDialogClub(TDataModule2 &dm, UserInterface &ui, QObject *parent = nullptr);

    static QString title() { return QStringLiteral("  Neuen Segelclub speichern..."); }
    static const QStringList &fields();
    static QString caption(const QString &field);
    static int maxLength(const QString &field);

    /// Shows the dialog modally on the target's abbreviation and number; returns whether a
    /// club was stored. The target holds what the entry takes over afterwards.
    bool Show(LookupTarget &target, bool abbreviationEditable = true);
    const ControlState &control(const QString &field) const;
    void setText(const QString &field, const QString &text);

    /// "&Speichern": returns whether the club was stored and the dialog closed.
    bool SpeichernClick();
    /// "&Abbrechen": nothing is stored, the entry loses club and number.
    void AbbrechenClick();

private:
    TDataModule2 &m_dm;
    UserInterface &m_ui;
    QHash<QString, ControlState> m_controls;
    LookupTarget *m_target = nullptr;
    bool m_saved = false;
};

} // namespace kelvane
