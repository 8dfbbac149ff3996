#pragma once

#include "app/WindowPositions.h"

#include <QString>

#include <functional>

namespace kelvane {

class FileGroup;
class ProgramOptions;
class SettingsFiles;

/// The initial folders of the file dialogs that have no home in the file group (section
/// "Verzeichnis"). Each feature reads its folder before its dialog and stores the folder the
/// person went to afterwards; everything is written when the program ends. The file group's own
/// dialogs keep theirs in FileGroup (openDialogDir, saveDialogDir, copySourceDir, copyTargetDir).
struct DialogFolders {
    QString textList;        ///< TextDatei: save text list
    QString htmlList;        ///< HtmlDatei: save HTML list
    QString csvImport;       ///< CSVImportDatei: open CSV exchange file
    QString csvExport;       ///< CSVExportDatei: save CSV exchange file
    QString registrationCsv; ///< MeldeCSVDatei: open registration CSV file
    QString masterOpen;      ///< StammLesen
    QString masterSaveAs;    ///< StammSpeichern
    QString masterDelete;    ///< StammLoeschen
    QString masterExport;    ///< StammExport
    QString publish;         ///< Veroeffentlichen: the folder results are published into
    /// ClubLesen and BootLesen are the full paths of the two databases; their folders are the
    /// initial folders of the clubs and boat-type dialogs.
    QString clubsDatabase;
    QString boatsDatabase;
};

/// The program-wide settings read at start and written at quit (program ini): window positions,
/// dialog folders, the HTML font sizes, the prize-giving choice and the team discards.
class ProgramSettings {
public:
    /// Both must outlive the settings.
    ProgramSettings(SettingsFiles &files, FileGroup &fileGroup);

    /// At start: window positions, dialog folders (the file group's into the file group),
    /// FontGroesse, Siegerehrung, TeamStreicher.
    void ReadProgramSettings();
    /// At quit. Returns false, with the cause in error, when the program ini could not be written.
    bool WriteProgramSettings(QString *error = nullptr);

    /// Writes options into the program ini at once (for settings written when they change, such
    /// as the current factor). Returns whether the file was written.
    bool storeOptions(const std::function<void(ProgramOptions &)> &change);

    WindowPositions &windowPositions() { return m_positions; }
    const WindowPositions &windowPositions() const { return m_positions; }

    DialogFolders folders;
    /// FontGroesse: nine digits, the font sizes of the extended HTML heading.
    QString htmlFontSizes = QStringLiteral("111111111");
    /// Siegerehrung: prize-giving list of the printing tab, 1 all boats, 2 the first third,
    /// 3 the first n boats.
    int prizeGivingChoice = 1;
    /// TeamStreicher: discards of the team scoring; -1 when never set.
    int teamDiscards = -1;
    /// QualiPKl (section "MO-Finale"): read again whenever a group is opened; the final series
    /// stores a new value with storeOptions().
    int qualifyingClass = 0;

private:
    SettingsFiles &m_files;
    FileGroup &m_fileGroup;
    WindowPositions m_positions;
};

} // namespace kelvane
