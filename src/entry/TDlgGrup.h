#pragma once

#include "common/ModalDialogModel.h"

#include <functional>
#include <vector>

namespace kelvane {

class GroupBuilding;

/// The dialog "Gruppen bilden für Gruppenwertung": fifteen pages walked with "Zurück",
/// "Weiter"/"Beenden" and "Abbrechen". Each page's choices are kept here; the checks and the
/// splits are the group building's. A check that refuses closes the dialog.
class TDlgGrup : public ModalDialogModel {
    Q_OBJECT
public:
    /// The command of the `Gruppen` tab that opened the dialog.
    enum class Command { First, New, Final };

    explicit TDlgGrup(GroupBuilding &building, QObject *parent = nullptr);

    /// "Diese Warnung nicht mehr zeigen.": read before every start, stored when ticked.
    void setWarningSetting(std::function<bool()> read, std::function<void(bool)> store);

    /// Starts the dialog for a command: checks whether it may start, then shows it modally
    /// (without a view it stays open for the caller to drive). false when it did not open.
    bool Show(Command command);
    /// The same without showing: for tests and the command line.
    bool begin(Command command);

    static QString caption() { return QStringLiteral("Gruppen bilden für Gruppenwertung"); }
    int page() const { return m_page; }
    QString header() const;
    /// What the page explains.
    QString text() const;
    /// "Weiter", or "Beenden" on the pages that do the work.
    QString nextCaption() const;
    bool backEnabled() const { return !m_history.empty(); }
    bool finished() const { return m_finished; }
    /// true when the last "Beenden" split the boats.
    bool done() const { return m_done; }

    // --- the pages' choices ---
    bool fixed = false;          ///< page 1: fixed letters B, G, R, Y instead of the meander
    int groups = 2;              ///< page 2: 2 to 4
    bool manual = false;         ///< pages 11 and 12
    int pairing = 1;             ///< pages 5 and 13: 1 to 3
    bool newLetters = false;     ///< page 7
    int goldBoats = 30;          ///< page 9: 2 to 200
    int goldClass = 0;           ///< page 9
    int silverClass = 0;         ///< page 9
    bool warningOff = false;     ///< page 10

    void WeiterClick();
    void ZurueckClick();
    void AbbrechenClick();

private:
    void go(int page);
    void finish(bool done);

    GroupBuilding &m_building;
    std::function<bool()> m_readWarning;
    std::function<void(bool)> m_storeWarning;
    int m_page = 0;
    int m_afterWarning = 0;
    bool m_pairsFromNew = false; ///< page 5 reached from page 7
    std::vector<int> m_history;
    bool m_finished = true;
    bool m_done = false;
};

} // namespace kelvane
