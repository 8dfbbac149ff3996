#pragma once

#include "entry/LookupTarget.h"

#include <QObject>
#include <QStringList>

namespace kelvane {

class TDataModule2;
class TDialogClub;

/// How a club or boat-type list ended.
enum class ListOutcome {
    None,    ///< nobody answered (no window): the entry keeps what was typed
    Chosen,  ///< a row was chosen
    Closed,  ///< "Schließen" without a choice: the entry loses name and number
    NewItem, ///< the new-club or new-boat-type dialog ran; the target holds its outcome
};

/// The club list "Segelclub suchen ...": every club as "abbreviation TAB number TAB name TAB
/// remark", opened at the nearest match of the text typed into the entry.
class TDlgClSuche : public QObject {
    Q_OBJECT
public:
    /// Both must outlive the model.
    TDlgClSuche(TDataModule2 &dm, TDialogClub &newClub, QObject *parent = nullptr);

    static QString title() { return QStringLiteral("Segelclub suchen ..."); }

    /// Shows the list modally; the target receives what was chosen. With federation numbers
    /// suppressed a chosen club brings no number.
    ListOutcome Show(LookupTarget &target, const QString &startText, bool numbersSuppressed);
    bool visible() const { return m_visible; }

    const QStringList &rows() const { return m_rows; }
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);

    /// Double click or Enter on a row.
    void choose(int row);
    /// "Schließen".
    void SchliessenClick();
    /// "Neuer Club": the list closes and the new-club dialog opens on the target.
    void NeuerClubClick();

signals:
    void changed();
    void showRequested();
    void closeRequested();

private:
    void finish(ListOutcome outcome);

    TDataModule2 &m_dm;
    TDialogClub &m_newClub;
    QStringList m_rows;
    QStringList m_clubs, m_numbers;
    LookupTarget *m_target = nullptr;
    ListOutcome m_outcome = ListOutcome::None;
    int m_current = -1;
    bool m_visible = false;
    bool m_numbersSuppressed = false;
};

/// Row of a sorted list where a typed text is found: the first row beginning with it (without
/// regard to case), else the first row after it, else the last row; 0 for an empty text.
int nearestRow(const QStringList &names, const QString &text);

} // namespace kelvane
