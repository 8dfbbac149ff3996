#pragma once

#include <QString>
#include <QStringList>

namespace kelvane {

class IniFile;

/// The program options as the program ini keeps them: the options last accepted in the options
/// dialog (a new regatta takes its settings from them), the organiser's club, the dialog folders
/// and the few choices the program keeps between runs. Every section and key of these options is
/// spelled here and nowhere else: the options dialog, the program, the command line and the
/// registration import read and write them through this class.
///
/// It works on a loaded ini (SettingsFiles::loadProgramIni()); the caller saves it. Values come
/// back as they are stored, with the defaults of a missing key; what a value means for a dialog
/// (clamping, the blank choice) stays with the dialog.
class ProgramOptions {
public:
    /// The organiser's club ("Veranstaltender Club").
    enum ClubField { ClubAbbreviation, ClubName, ClubStreet, ClubTown, ClubPhone, ClubArea, ClubFieldCount };

    /// The folders and files of the file dialogs (section "Verzeichnis").
    enum class Folder {
        TextList,        ///< save text list
        HtmlList,        ///< save HTML list
        CsvImport,       ///< open CSV exchange file
        CsvExport,       ///< save CSV exchange file
        RegistrationCsv, ///< open registration CSV file
        MasterOpen,
        MasterSaveAs,
        MasterDelete,
        MasterExport,
        Publish,         ///< the folder results are published into
        ClubsDatabase,   ///< the club database's full path
        BoatsDatabase,   ///< the boat-type database's full path
        GroupOpen,       ///< the file group's dialogs
        GroupSave,
        BackupSource,
        BackupTarget,
    };

    /// Where the ini keeps a value, for the folder rules that move folders between drives.
    struct Key {
        QString section;
        QString key;
    };
    static Key folderKey(Folder which);
    static Key graphicsFolderKey();

    explicit ProgramOptions(IniFile &ini) : m_ini(ini) {}

    /// "0,75" … "1,00"
    static const QStringList &currentFactors();
    /// A stored current factor as the options show it: one of currentFactors(), the smallest
    /// for anything that is none.
    static QString normalisedFactor(const QString &text);

    // --- yes/no options, named after the regatta field they mirror ("ImmerYstick" is kept only
    //     here); an unknown name reads false and is not written ---
    bool flag(const QString &name) const;
    void setFlag(const QString &name, bool on);

    // --- section "Daten" ---
    int secondaryScorings() const;
    void setSecondaryScorings(int count);
    QString windUnit() const;
    void setWindUnit(int unit);
    QString courseUnit() const;
    void setCourseUnit(int unit);
    /// Normalised (normalisedFactor()).
    QString currentFactor() const;
    void setCurrentFactor(const QString &factor);

    // --- section "Drucken" ---
    QString nameLayout() const;
    void setNameLayout(int layout);
    QString logoShape() const;
    void setLogoShape(int shape);
    double topMargin() const;
    void setTopMargin(double mm);
    double bottomMargin() const;
    void setBottomMargin(double mm);
    QString language() const;
    void setLanguage(const QString &language);
    QString logoPath() const;
    void setLogoPath(const QString &path);
    QString bannerPath() const;
    void setBannerPath(const QString &path);
    /// The folder of the logo and banner bitmaps, ending with its separator; programFolder when
    /// none is kept.
    QString graphicsFolder(const QString &programFolder) const;
    void setGraphicsFolder(const QString &folder);
    /// The prize-giving list of the printing tab: 1 all boats, 2 the first third, 3 the first n.
    int prizeGivingChoice() const;
    void setPrizeGivingChoice(int choice);
    /// The discards of the team scoring; -1 when never set.
    int teamDiscards() const;
    void setTeamDiscards(int discards);

    // --- section "HTML" ---
    /// The font sizes of the extended HTML heading as stored (nine digits when set).
    QString htmlFontSizes() const;
    void setHtmlFontSizes(const QString &digits);

    // --- section "Club" ---
    QString club(ClubField field) const;
    void setClub(ClubField field, const QString &text);

    // --- section "Verzeichnis" ---
    QString folder(Folder which) const;
    void setFolder(Folder which, const QString &path);

    // --- section "MO-Finale" ---
    /// The class the final series qualifies from; 0 when none.
    int qualifyingClass() const;
    void setQualifyingClass(int classNr);

    // --- section "Gruppen" ---
    /// "Diese Warnung nicht mehr zeigen." of the group dialog's warning page.
    bool groupWarningOff() const;
    void setGroupWarningOff(bool off);

private:
    IniFile &m_ini;
};

} // namespace kelvane
