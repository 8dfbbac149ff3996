#pragma once

#include "common/ModalDialogModel.h"
#include "entry/ControlState.h"
#include "output/KangarooList.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kelvane {

class Clock;
class TDataModule2;
class UserInterface;

/// "Känguruh-Start": the pursuit start list of the first kangaroo class for a planned race
/// duration, shown as rows and printed. The duration and race number are kept in the program
/// ini, section "Kaenguruh", from one opening to the next.
class TKaenguruh : public ModalDialogModel {
    Q_OBJECT
public:
    TKaenguruh(TDataModule2 &dm, UserInterface &ui, const Clock &clock, QObject *parent = nullptr);

    static QString caption() { return QStringLiteral("Känguruh-Start"); }
    static QString durationHint();

    ControlState EdUKlNr, EdUKlName;
    ControlState SpinUWfNr;   ///< 1 to 15
    ControlState EdUWfDauer;  ///< "hh:mm"
    ControlState BtnStart, BtnVorschau, BtnDruck;
    ControlState SpinUKopie;  ///< copies, 1 to 99
    ControlState LaUNullboot; ///< the zero-boat note
    /// The list box's rows (tab-separated columns) under KangarooStart::listHeading().
    const QStringList &rows() const { return m_rows; }
    const KangarooStart::Result &result() const { return m_result; }

    /// The menu command: refused with a warning without a kangaroo class; otherwise the dialog
    /// opens with the settings of the last time and an empty list.
    void Show();
    /// The same without waiting for a view (tests, the command line): false when refused.
    bool prepare();

    void setRace(int race);
    void durationEdited(const QString &text);
    /// The duration field was left: checked when it changed.
    void EdUWfDauerExit();
    void BtnStartClick();
    void BtnVorschauClick();
    void BtnDruckClick();
    void setCopies(int copies);
    void BtnCancelClick();

    /// The program ini the section "Kaenguruh" is read from and written to.
    void setIniPathSource(std::function<QString()> source) { m_iniPath = std::move(source); }
    /// The organiser's club abbreviation for the printed list's header.
    void setOrganiserSource(std::function<QString()> source) { m_organiser = std::move(source); }
    /// Shows (preview) or prints the list, `copies` times.
    using PrintTarget = std::function<void(const Report::PageModel &list, bool preview, int copies)>;
    void setPrintTarget(PrintTarget target) { m_printTarget = std::move(target); }

    /// The laid-out start list of the last computation.
    Report::PageModel pages() const;

private:
    void clearResult();
    void readSettings();
    void writeSettings();
    void print(bool preview);
    bool durationValid() const;

    TDataModule2 &m_dm;
    UserInterface &m_ui;
    const Clock &m_clock;
    std::function<QString()> m_iniPath, m_organiser;
    PrintTarget m_printTarget;
    KangarooList::Source m_source;
    KangarooStart::Result m_result;
    QStringList m_rows;
};

} // namespace kelvane
