#pragma once

#include "entry/LookupListModel.h"

namespace kelvane {

class TDataModule2;
class TDialogClub;

/// The club list "Segelclub suchen ...": every club as "abbreviation TAB number TAB name TAB
/// remark", opened at the nearest match of the text typed into the entry.
class TDlgClSuche : public LookupListModel {
    Q_OBJECT
public:
    /// Both must outlive the model.
    TDlgClSuche(TDataModule2 &dm, TDialogClub &newClub, QObject *parent = nullptr);

    static QString title() { return QStringLiteral("Segelclub suchen ..."); }

    /// Shows the list modally; the target receives what was chosen. With federation numbers
    /// suppressed a chosen club brings no number.
    ListOutcome Show(LookupTarget &target, const QString &startText, bool numbersSuppressed);

    /// "Neuer Club": the list closes and the new-club dialog opens on the target.
    void NeuerClubClick() { requestNewItem(); }

private:
    void takeRow(int row, LookupTarget &target) override;
    void showNewItemDialog(LookupTarget &target) override;

    TDataModule2 &m_dm;
    TDialogClub &m_newClub;
    bool m_numbersSuppressed = false;
};

} // namespace kelvane
