/*
 * Models two windows without widgets. TMeldeImp prepares the field map and shows it, asks for the
 * CSV file on "Weiter", and runs a RegistrationImport into the protocol owned by the TMeldeImpProt
 * window. It brings that window up only after a run that read boats and protocolled something.
 * TMeldeImpProt only tracks visibility and emits signals for the view, and its "Drucken" writes
 * the protocol to a text file. The folder of the file dialog belongs to the caller and is reached
 * through a pointer that may be null.
 */
#include "exchange/TMeldeImp.h"

#include "common/UserInterface.h"
#include "data/FileGroup.h"
#include "exchange/RegistrationFieldMap.h"
#include "exchange/RegistrationImport.h"

#include <QDir>
#include <QFileInfo>

namespace kelvane {

// --- protocol window -------------------------------------------------------------------------------

TMeldeImpProt::TMeldeImpProt(UserInterface &ui, QObject *parent) : QObject(parent), m_ui(ui) {}

// visible() changes before the signals go out, so a listener reading it sees the new state.
void TMeldeImpProt::Show()
{
    m_visible = true;
    emit changed();
    emit showRequested();
}

void TMeldeImpProt::SchliessenClick()
{
    m_visible = false;
    emit changed();
    emit hideRequested();
}

bool TMeldeImpProt::DruckenClick()
{
    FileDialogOptions options;
    options.title = QStringLiteral("Drucken in Datei: ");
    options.filter = QStringLiteral("Textdatei (*.txt)|*.txt");
    options.defaultExt = QStringLiteral("txt");
    options.initialDir = printFolder;
    options.fileName = QStringLiteral("Fehlerprotokoll.txt");
    // A cancelled dialog or an empty name returns false and leaves printFolder unchanged.
    const std::optional<QString> path = m_ui.saveFile(options);
    if (!path || path->isEmpty())
        return false;
    // The folder is remembered before the write, so it is kept even when saving then fails.
    printFolder = QFileInfo(*path).absolutePath();
    QString error;
    if (!m_protocol.saveText(*path, &error)) {
        m_ui.message(MsgKind::Error, error, Buttons::Ok);
        return false;
    }
    return true;
}

// --- import dialog ---------------------------------------------------------------------------------

TMeldeImp::TMeldeImp(TDataModule2 &dm, FileGroup &group, UserInterface &ui, RecordRules &rules, TMeldeImpProt &protocolWindow,
                     QObject *parent)
    : ModalDialogModel(parent), m_dm(dm), m_group(group), m_ui(ui), m_rules(rules), m_protocolWindow(protocolWindow)
{
}

QString TMeldeImp::mapPath() const
{
    // Without an ini folder source the folder is empty, and the result is the bare map file name.
    const QString folder = m_iniFolder ? m_iniFolder() : QString();
    return QDir(folder).filePath(QString::fromLatin1(m_online ? RegistrationFieldMap::OnlineFileName : RegistrationFieldMap::FileName));
}

QString TMeldeImp::note() const
{
    if (!m_online)
        return {};
    return QStringLiteral("Die Reihenfolge der aufgelisteten Felder entspricht der CSV-Datei, die Sie bei RaceOffice "
                          "heruntergeladen haben. Diese Liste darf nicht verändert werden.\r"
                          "Klicken Sie auf \"Weiter\" und wählen Sie die heruntergeladene CSV-Datei.");
}

void TMeldeImp::setPlausibility(bool on)
{
    if (m_plausibility == on)
        return;
    m_plausibility = on;
    emit changed();
}

void TMeldeImp::Show(bool online)
{
    m_online = online;
    const QString folder = m_iniFolder ? m_iniFolder() : QString();
    // mapPath() depends on m_online, so m_online must be set before the map is prepared and
    // loaded.
    if (online)
        RegistrationFieldMap::ensureOnlineMap(folder, m_programFolder, m_ui);
    else
        RegistrationFieldMap::ensureExists(mapPath(), m_ui);
    // The dialog lines come from the map as it is on disk after it was prepared.
    m_lines = RegistrationFieldMap::load(mapPath()).dialogLines();
    runModal();
}

void TMeldeImp::OpenIniFile()
{
    // The editor always edits the ordinary map: the online one follows the service's download.
    const bool online = m_online;
    // m_online is switched only for mapPath(), so that it names the ordinary map, and is restored
    // at once.
    m_online = false;
    const QString path = mapPath();
    m_online = online;
    // The handler runs only when the map exists or could be created; without a handler nothing
    // opens.
    if (RegistrationFieldMap::ensureExists(path, m_ui) && m_openDocument)
        m_openDocument(path);
}

void TMeldeImp::AbbrechenClick()
{
    close();
}

void TMeldeImp::WeiterClick()
{
    FileDialogOptions options;
    options.title = QString::fromUtf8(RegistrationImport::DialogTitle);
    options.filter = QString::fromUtf8(RegistrationImport::DialogFilter);
    options.defaultExt = QStringLiteral("csv");
    options.initialDir = m_dialogFolder ? *m_dialogFolder : QString();
    const std::optional<QString> chosen = m_ui.openFile(options);
    if (!chosen || chosen->isEmpty())
        return;
    // The dialog folder is updated only when the chosen file exists and a folder pointer was
    // given.
    if (m_dialogFolder && QFileInfo::exists(*chosen))
        *m_dialogFolder = QFileInfo(*chosen).absolutePath();
    // The dialog is closed before the import runs, so the import's messages and summary appear
    // without it.
    close();
    // The map as it is now: the person may have edited it while the dialog stood open.
    const RegistrationFieldMap map = RegistrationFieldMap::load(mapPath());
    // The import object lives for this run only and writes into the protocol the window keeps for
    // printing.
    RegistrationImport import(m_dm, m_group, m_ui, m_rules, m_protocolWindow.protocol());
    if (m_clubs)
        import.setClubs(m_clubs());
    const RegistrationImportResult result = import.importFile(*chosen, map, m_plausibility);
    // This is overwritten on every run, also with an empty key when the run failed.
    m_lastKey = result.lastKey;
    // The window opens only when the run ended without failure, wrote at least one boat and the
    // protocol holds lines.
    if (result.read && result.boats() > 0 && !m_protocolWindow.protocol().isEmpty())
        m_protocolWindow.Show();
    emit changed();
}

} // namespace kelvane
