#pragma once

#include "entry/LookupListModel.h"

#include <QList>

namespace kelvane {

class TDataModule2;
class TDialogBoot;

/// The boat-type list "Bootstyp suchen ...": every type as "type TAB yardstick TAB A/B TAB
/// definition TAB category TAB remark", opened at the nearest match of the text typed into the
/// entry. Its two check boxes keep their state between openings.
class TDlgBoSuche : public LookupListModel {
    Q_OBJECT
public:
    /// Both must outlive the model.
    TDlgBoSuche(TDataModule2 &dm, TDialogBoot &newBoat, QObject *parent = nullptr);

    static QString title() { return QStringLiteral("Bootstyp suchen ..."); }
    static QString onlyActiveCaption() { return QStringLiteral("Nur aktivierte (x) Boote zeigen?"); }
    static QString autoActivateCaption() { return QStringLiteral("Gewählte Boote automatisch aktivieren (x)?"); }

    /// Shows the list modally; the target receives what was chosen. allTypes lists inactive
    /// types too, whatever the check box says (a lookup that found several).
    ListOutcome Show(LookupTarget &target, const QString &startText, bool allTypes);

    bool onlyActive() const { return m_onlyActive; }
    void setOnlyActive(bool on);
    bool autoActivate() const { return m_autoActivate; }
    void setAutoActivate(bool on);

    /// "Neuer Bootstyp": the list closes and the new-boat-type dialog opens on the target.
    void NeuerBootstypClick() { requestNewItem(); }

    /// Makes a boat type active ("x") in the database; used by the list and the lookup.
    static void activate(TDataModule2 &dm, const QString &bootIndex);

private:
    void readRows(const QString &startText);
    void takeRow(int row, LookupTarget &target) override;
    void showNewItemDialog(LookupTarget &target) override;

    TDataModule2 &m_dm;
    TDialogBoot &m_newBoat;
    QStringList m_keys;
    QList<bool> m_active;
    bool m_allTypes = false;
    bool m_onlyActive = true;
    bool m_autoActivate = true;
};

} // namespace kelvane
