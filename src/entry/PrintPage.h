#pragma once

#include "entry/ControlState.h"
#include "output/ListChoice.h"
#include "output/ListWriter.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kelvane {

class Clock;
class FileGroup;
class TDataModule2;
class TDlgMehrKl;
class UserInterface;

/// The `Drucken` tab: the list buttons in their four groups, the class choice (a number or
/// "M" for the class selection), result status, print flags and class note stored per class,
/// the list language, the page options by list type and the commands that produce a list.
/// Text and HTML files are written here; the printed lists are laid out here and handed to the
/// print target (the view's preview window or printer dialog).
class PrintPage : public QObject {
    Q_OBJECT
public:
    struct ListButton {
        int group;       ///< 0 to 3
        int tag;         ///< the list type
        QString caption;
    };

    PrintPage(TDataModule2 &dm, UserInterface &ui, FileGroup &group, TDlgMehrKl &classSelection, const Clock &clock,
              QObject *parent = nullptr);

    static QString groupBoxCaption() { return QStringLiteral("Auswahl der Druckliste ..."); }
    static const QStringList &groupCaptions();
    static const std::vector<ListButton> &listButtons();
    static QStringList statusCaptions();
    static QStringList contentCaptions();
    static QStringList languageCaptions();
    /// The description memo of a list type.
    static QStringList descriptionLines(int listType);
    static QString notAvailableText();

    // --- list choice ---
    int group() const { return m_group; }
    void setGroup(int group);
    int listType() const { return m_listType; }
    /// A click on a list button. Type 15 (receipts) is printed from the entries tab: the page
    /// says so and stays on the entry list.
    void chooseList(int listType);

    // --- class choice ---
    ControlState EdDrKlNr;   ///< class number or "M"
    ControlState EdDrKlName; ///< the class's name, or " >> Mehrere Klassen <<"
    /// The class field was left after a change.
    void EdDrKlNrExit();
    /// The classes selected for printing, ascending.
    QList<int> selectedClasses() const;
    /// Beside the class line: the chosen classes whose results or scoring settings changed
    /// after their last run ("Seit der letzten Wertung geändert: Kl. 1, 3"); empty for none.
    ControlState LblGeaendert;

    // --- per-class settings ---
    ControlState RGrErgStatus;     ///< index 0 to 2
    void setStatus(int status);
    ControlState ChBWindBahn, ChBWfZeiten, ChBHinweis;
    void setPrintFlag(int flag, bool on);
    ControlState MemoHinweis;      ///< the class note
    ControlState BtnHinweisOk, BtnHinweisAbbr;
    void noteEdited(const QString &text);
    void BtnHinweisOkClick();
    void BtnHinweisAbbrClick();

    // --- options ---
    ControlState CBoxSprache;      ///< 0 Deutsch, 1 Englisch: the regatta's list language
    void setLanguage(int index);
    ControlState EdWfNr;           ///< race number: 25 and 131
    ControlState RGrDruckenVon;    ///< entry list content
    ControlState EdAnzBoote;       ///< boats for the finish and mark lists (22, 24)
    ControlState SpinKopien;       ///< copies
    ControlState RGrSeglerDrucken; ///< "Alle", "Nur mit Check-In", "Nur ohne Check-In" (11, 12)
    void setSailorChoice(int index);
    /// The check-in marks were switched off in the options: the choice goes back to "Alle".
    void checkInSwitchedOff();
    /// "&Leerzeilen": empty rows after the boats, for sailors not yet recorded (11, 21, 23).
    ControlState SpinLeerzeilen;
    void setEmptyRows(const QString &text);
    /// "&Spalten": "Auto", "1", "2", "3" page columns (21 to 24).
    ControlState RGrSpalten;
    void setPageColumns(int index);
    static QStringList pageColumnCaptions();
    /// "Drucken ..." of the prize-giving and press lists (249, 250): all boats, the first
    /// third, the first n boats; kept in the program settings as `Siegerehrung` 1 to 3.
    ControlState RGrSiegerehrung;
    void setBoatSelection(int index);
    /// Where a changed boat selection is kept (the program settings).
    void setBoatSelectionStore(std::function<void(int)> store) { m_boatSelectionStore = std::move(store); }
    ControlState SpinErsteBoote;   ///< n of "Die ersten … Boote", 1 to firstBoatsMax()
    void setFirstBoats(const QString &text);
    int firstBoatsMax() const { return m_firstBoatsMax; }
    ControlState ChBOhneClub;      ///< "Ohne Club-Abkürz. u. DSV-Nr." (249)
    ControlState ChBWohnort;       ///< "Wohnort des Steuermannes" (250)
    void setWithoutClubData(bool on);
    void setHomeTown(bool on);
    static QStringList boatSelectionCaptions();
    /// "Team-Streicher" of the team results (240), 0 to 3, with its hint; kept in the program
    /// settings as `TeamStreicher` (a value never set counts as 0).
    ControlState SpinEdTeamStreich;
    void setTeamDiscards(const QString &text);
    int teamDiscards() const;
    void setTeamDiscardsStore(std::function<void(int)> store) { m_teamDiscardsStore = std::move(store); }

    // --- commands ---
    ControlState BtnVorschau, BtnDrucken, BtnTextDatei, BtnHtmlDatei;
    void BtnTextDateiClick();
    void BtnHtmlDateiClick();
    void BtnVorschauClick();
    void BtnDruckenClick();

    /// Coming to the front: the class settings are read anew.
    void enter();
    /// The menu's "Drucken": no class chosen yet, one copy.
    void startAfresh();
    /// The regatta was closed: the page forgets its classes and offers nothing until the next
    /// regatta is open.
    void groupClosed();
    /// A regatta is open; without one the class field and every command are off.
    bool regattaOpen() const;
    /// The program options the lists take (organiser, graphics folder, current factor), read
    /// afresh for every list written or printed.
    void setListSettingsSource(std::function<ListSettings()> source) { m_listSettings = std::move(source); }
    ListWriter &writer() { return m_writer; }
    /// Shows (preview) or prints the laid-out lists of the chosen classes, `copies` times.
    using PrintTarget = std::function<void(const QList<Report::PageModel> &lists, bool preview, int copies)>;
    void setPrintTarget(PrintTarget target) { m_printTarget = std::move(target); }
    /// Whether a printer is installed; without one "Drucken" says so and prints nothing.
    void setPrinterCheck(std::function<bool()> check) { m_printerCheck = std::move(check); }
    static QString noPrinterText();

signals:
    void changed();
    /// After printing and on the print command, the class field is where typing goes on.
    void classFieldFocus();

private:
    void updateControls();
    void loadClassSettings();
    void presetBoatCount();
    void writeClassField(const char *field, const QVariant &value);
    bool checksBeforeList();
    ListChoice choice() const;
    void writeFiles(ListFormat format);
    void printLists(bool preview);
    void followLoweredFirstBoats(int boats);
    /// Team results only for classes with team scoring: otherwise the refusal, and the class
    /// field is cleared. false when refused.
    bool teamCheck();

    TDataModule2 &m_dm;
    UserInterface &m_ui;
    FileGroup &m_fileGroup;
    TDlgMehrKl &m_classSelection;
    ListWriter m_writer;
    std::function<ListSettings()> m_listSettings;
    std::function<void(int)> m_boatSelectionStore;
    std::function<void(int)> m_teamDiscardsStore;
    PrintTarget m_printTarget;
    std::function<bool()> m_printerCheck;
    int m_group = 0;
    int m_listType = ListType::EntryList;
    int m_firstBoatsMax = 999;
};

} // namespace kelvane
