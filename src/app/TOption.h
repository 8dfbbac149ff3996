#pragma once

#include "common/UserInterface.h"
#include "data/RulesEdition.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace kelvane {

class FileGroup;
struct ListSettings;
class ProgramOptions;
class ProgramSettings;
class SettingsFiles;
class TDataModule2;
class TableView;

enum class OptionPage { Veranstalter, Daten, ListenDruck, HtmlDatei };
inline constexpr int OptionPageCount = 4;

/// The options dialog (TOption, "Optionen..."): the regatta-level settings of the open group and
/// the organiser's club data.
///
/// The regatta-level values live in the regatta record, so each regatta keeps its own; the
/// values last accepted are also kept in the program ini, from which a new regatta takes its
/// settings. While the dialog is open its values are held here and reach the regatta record only
/// with OK, so Cancel leaves the record as it was.
///
/// Other windows follow some options while the dialog is still open (nationality letters, the
/// jury field, print choices, the current factor); they connect to the signals below.
class TOption : public QObject {
    Q_OBJECT
public:
    static constexpr int LogoStep = 700;
    static constexpr int BannerStep = 702;
    /// A bitmap's file name, ".bmp" included; two of them without extension fill `GrafikName`.
    static constexpr int MaxBitmapNameLength = 18;

    enum ClubField { Abkuerzung, Name, Strasse, Ort, Tel, Revier, ClubFieldCount };
    static constexpr int HtmlLineCount = 9;

    /// A check box of the dialog. name is the regatta field it edits (or the ini key for
    /// "ImmerYstick", which lives only in the program ini).
    struct CheckBox {
        QString name;
        QString caption;
        OptionPage page;
    };

    /// All references must outlive the model.
    TOption(UserInterface &ui, TDataModule2 &dm, FileGroup &fileGroup, SettingsFiles &files, ProgramSettings &settings,
            QObject *parent = nullptr);

    static QString title();
    static QString pageCaption(OptionPage page);
    static QString clubCaption(ClubField field);
    /// The check boxes in the order they stand, page by page; the nine HTML heading lines are
    /// the last nine.
    static const std::vector<CheckBox> &checkBoxes();
    static const QStringList &htmlLineNames();
    /// "0,75" … "1,00"
    static const QStringList &currentFactors();
    static const QStringList &languages();

    // --- life cycle ---
    /// At program start, once the ini folder is known: the club data, ImmerYstick, the graphics
    /// folder and the current factor from the program ini.
    void loadProgramIniValues();
    /// A menu item: the dialog on its page. Needs an open regatta record.
    void Show(OptionPage page);
    /// The tool-bar button: the dialog on the page it showed last.
    void ShowLastPage();
    bool isShowing() const { return m_showing; }
    OptionPage currentPage() const { return m_page; }
    void setCurrentPage(OptionPage page);
    /// "&OK": into the regatta record and the program ini; false when the record refused the
    /// post (the dialog stays open).
    bool OK();
    /// "&Abbrechen": the values last accepted come back.
    void Cancel();
    /// After a group was opened: the record's options become the dialog's and the program ini's.
    void ApplyRegattaSettings();
    /// A new group: its regatta record takes the options of the program ini.
    void fillNewRegattaSettings();

    // --- "Veranstaltender Club" ---
    QString clubText(ClubField field) const { return m_values.club[static_cast<size_t>(field)]; }
    void setClubText(ClubField field, const QString &text);

    // --- check boxes ---
    bool isChecked(const QString &name) const;
    bool isEnabled(const QString &name) const;
    /// A click on the box: ignored while the box is disabled; runs the dependencies.
    void setChecked(const QString &name, bool checked);

    // --- "Daten-Konfiguration" ---
    int secondaryScorings() const { return m_values.kombiWert; } ///< "Anzahl Sekundär-Wertungen?"
    void setSecondaryScorings(int count);
    /// 1 m/s, 2 Beaufort, 3 knots
    int windUnit() const;
    void setWindUnit(int unit);
    /// 1 km, 2 nautical miles
    int courseUnit() const;
    void setCourseUnit(int unit);
    QString currentFactor() const { return m_values.currentFactor; }
    void setCurrentFactor(const QString &factor);
    /// "Wettfahrtregeln": the edition the regatta is scored under (`Regelwerk`). Kept per
    /// regatta only: a new regatta always starts with the rules in force.
    RulesEdition rulesEdition() const { return m_values.rules; }
    void setRulesEdition(RulesEdition edition);

    // --- "Listen-Druck/Text-Datei" ---
    /// 1 "Hans Mustermann", 2 "Mustermann Hans", 3 "Mustermann, Hans"
    int nameLayout() const;
    void setNameLayout(int layout);
    int topMargin() const { return m_values.topMargin; }
    int bottomMargin() const { return m_values.bottomMargin; }
    void setTopMargin(int mm);
    void setBottomMargin(int mm);
    bool marginsEnabled() const;
    /// 1 square/circle, 2 horizontal rectangle, 3 vertical rectangle
    int logoShape() const;
    void setLogoShape(int shape);
    QSize logoPreviewSize() const;
    QString language() const;
    void setLanguage(const QString &language);

    const QString &graphicsFolder() const { return m_graphicsFolder; }
    /// The logo's and the banner's file name as shown ("Logo.bmp"), "" when none.
    QString logoFileName() const;
    QString bannerFileName() const;
    QString logoPath() const;
    QString bannerPath() const;
    /// "," + logo + ";" + banner, as `GrafikName` holds it.
    QString graphicName() const;
    bool logoControlsEnabled() const;
    bool bannerControlsEnabled() const;
    const QImage &logoPreview() const { return m_logoPreview; }
    bool logoPreviewVisible() const { return m_logoPreviewVisible; }
    /// "Durchsuchen..." of the logo and of the banner.
    void LogoBrowseClick();
    void BannerBrowseClick();

    // --- "HTML-Datei" ---
    bool extendedHtmlHeading() const;
    void setExtendedHtmlHeading(bool extended);
    bool htmlLinesEnabled() const { return extendedHtmlHeading(); }
    /// Font size 1 to 4 of heading line 0 … 8.
    int fontSize(int line) const;
    void setFontSize(int line, int size);

    // --- what other windows follow ---
    /// Program-wide: nationality letters are entered and shown ("Landes-Kennzeichen").
    bool nationalityUsed() const { return m_nationalityUsed; }
    /// The jury chairman field of the classes tab is shown.
    bool juryFieldVisible() const { return m_juryFieldVisible; }
    /// "Yardstick immer einsteuern ?": the boat-type lookup always sets the yardstick.
    bool alwaysLookUpYardstick() const { return isChecked(QStringLiteral("ImmerYstick")); }
    /// Unit captions of the protocol lists for the regatta applied or accepted last;
    /// languageIndex 1 German, 2 English.
    QString windCaption(int languageIndex) const;
    /// What the lists take from the options: organiser, graphics folder, current factor.
    ListSettings listSettings() const;
    QString courseCaption(int languageIndex) const;

signals:
    void changed();
    /// The dialog is to be shown (modal); the view answers with OK() or Cancel().
    void showRequested();
    void closed(bool accepted);

    void nationalityUsedChanged(bool used);
    void juryFieldVisibleChanged(bool visible);
    /// "Check-In-Kennzeichen verwenden?" unchecked: the printing tab's "Segler drucken" goes
    /// back to "Alle".
    void checkInSwitchedOff();
    /// The printing tab's choice "Grund für Yardstick-Korrektur" is available only with
    /// individual yardstick corrections; when it goes away while selected, the tab selects
    /// "Bootstyp, Klassen-Zuordnung".
    void yardstickReasonChoiceEnabled(bool enabled);
    /// At OK: the printing tab's club-name choices are available only while federation numbers
    /// are not suppressed; a selected "Segelclub-Namen oder ..." becomes
    /// "Bootstyp, Klassen-Zuordnung".
    void clubNameChoicesEnabled(bool enabled);
    /// The current factor changed: the protocol tab's current-factor field takes it.
    void currentFactorChanged(const QString &factor);
    /// A group was opened: the final-series and group-racing controls read their settings
    /// (`MOF_Parameter`, `HTM_Param`, `MOF_FinWf`, `Grup…`) from the regatta record.
    void regattaSettingsApplied();
    /// The entries, results and protocol tabs adjust which fields they show.
    void fieldLayoutChanged();

private:
    struct Values {
        QHash<QString, bool> checks;
        int kombiWert = 0;
        int wind = 0;        ///< 0: blank in the record
        int bahn = 0;
        int namenStrukt = 0;
        int grafikForm = 0;
        int topMargin = 0;
        int bottomMargin = 0;
        QString sprache;
        QString fontSizes;
        QString logoName;    ///< without ".bmp"
        QString bannerName;
        QString currentFactor = QStringLiteral("0,75");
        RulesEdition rules = RulesEdition::Legacy;
        std::array<QString, ClubFieldCount> club;
    };

    void readRecord(const TableView &record);
    void writeRecord(TableView &record) const;
    Values valuesFromIni(const ProgramOptions &ini) const;
    void writeNewRecord(TableView &record, const Values &values) const;
    void writeOptionsToIni(ProgramOptions &ini) const;
    void writeClubToIni(ProgramOptions &ini) const;
    void readClubFromIni(const ProgramOptions &ini);
    void readGraphicsFolder(const ProgramOptions &ini);
    bool writeProgramIni(bool withClub);
    void loadLogoPreview(bool reportFailure);
    void checkBitmapsOnShow();
    void browseBitmap(bool logo);
    void followAcceptedValues();
    void setNationalityUsed(bool used);
    void setJuryFieldVisible(bool visible);
    void close(bool accepted);

    UserInterface &m_ui;
    TDataModule2 &m_dm;
    FileGroup &m_fileGroup;
    SettingsFiles &m_files;
    ProgramSettings &m_settings;

    Values m_values;
    QString m_graphicsFolder;
    QImage m_logoPreview;
    bool m_logoPreviewVisible = false;
    bool m_showing = false;
    OptionPage m_page = OptionPage::Veranstalter;
    bool m_nationalityUsed = false;
    bool m_juryFieldVisible = false;
    int m_appliedWind = 3;
    int m_appliedCourse = 2;
};

} // namespace kelvane
