/*
 * Model of the dialog that moves the program's ini files into another folder, with no widget code
 * of its own: a view reads folderText(), acceptEnabled() and isShowing() again on each changed()
 * signal. Show() seeds the field from SettingsFiles, so it must come before the other calls.
 * Typing and browsing edit the field and enable accepting. AcceptClick() refuses the folder
 * already in use, offers to create a missing folder, then has SettingsFiles move the files and
 * closes the dialog. Both closing paths go through close().
 */
#include "app/TUserPath.h"

#include "settings/IniFolderRules.h"
#include "settings/SettingsFiles.h"

#include <QDir>
#include <QFileInfo>

namespace kelvane {

TUserPath::TUserPath(UserInterface &ui, SettingsFiles &files, QObject *parent)
    : QObject(parent), m_ui(ui), m_files(files)
{
}

QString TUserPath::title()
{
    return QStringLiteral("Ordner für Ini-Dateien wählen...");
}

void TUserPath::Show()
{
    m_folderText = m_files.iniFolder();
    m_acceptEnabled = false;
    m_showing = true;
    emit changed();
    emit showRequested();
}

void TUserPath::setFolderText(const QString &text)
{
    // Equal text is ignored only while accepting is already enabled, so after Show() re-entering
    // the unchanged current folder still enables "Übernehmen".
    if (text == m_folderText && m_acceptEnabled)
        return;
    m_folderText = text;
    m_acceptEnabled = true;
    emit changed();
}

void TUserPath::BrowseClick()
{
    const auto picked = m_ui.chooseFolder(title(), m_folderText);
    // A cancelled folder dialog (nullopt) or an empty pick leaves both the field and the button as
    // they were.
    if (!picked || picked->isEmpty())
        return;
    m_folderText = IniFolderRules::withTrailingSeparator(*picked);
    m_acceptEnabled = true;
    emit changed();
}

bool TUserPath::AcceptClick()
{
    const QString current = m_files.iniFolder();
    // The dialog stays open with accepting disabled, so the user has to change the field again
    // before a second try.
    if (IniFolderRules::sameFolder(m_folderText, current)) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Das ursprüngliche Verzeichnisses\r%1\rwurde nicht geändert!\r"
                                    "Bitte ein anderes Verzeichnis wählen oder abbrechen!")
                         .arg(m_folderText),
                     Buttons::Ok);
        m_acceptEnabled = false;
        emit changed();
        return false;
    }

    // Only this trimmed copy goes to the file system; every message shows the field text as typed.
    QString folder = m_folderText.trimmed();
    // A relative folder would move with the working directory from one start to the next.
    if (!IniFolderRules::isWindowsStyle(folder) && !folder.isEmpty() && QDir::isRelativePath(folder))
        folder = QFileInfo(folder).absoluteFilePath();

    // A path that exists but is a file also fails isDir() and leads to the creation question.
    if (!QFileInfo(folder).isDir()) {
        const Answer a = m_ui.message(MsgKind::Confirmation,
                                      QStringLiteral("Das Verzeichnis\r%1\rexistiert nicht!\r"
                                                     "Soll das Verzeichnis erzeugt werden?")
                                          .arg(m_folderText),
                                      Buttons::YesNo);
        bool created = false;
        if (a == Answer::Yes) {
            // An empty folder is never created; mkpath also creates missing parent folders.
            created = !folder.isEmpty() && QDir().mkpath(folder);
            if (!created)
                m_ui.message(MsgKind::Error,
                             QStringLiteral("Beim erzeugen des Verzeichnisses\r%1\rist ein Fehler aufgetreten!\r"
                                            "Bitte überprüfen Sie, ob die Eingabe evtl. ungültige Zeichen enthält!")
                                 .arg(m_folderText),
                             Buttons::Ok);
        }
        // Both "No" and a failed creation put the current folder back into the field and keep the
        // dialog open.
        if (!created) {
            m_folderText = current;
            emit changed();
            return false;
        }
    }

    QString error;
    // A failed transfer is only reported: the dialog still closes and accepts.
    if (!m_files.changeIniFolder(folder, &error))
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die Ini-Dateien konnten nicht vollständig in den Ordner\r%1\r"
                                    "übertragen werden:\r%2")
                         .arg(IniFolderRules::withTrailingSeparator(folder), error),
                     Buttons::Ok);
    close(true);
    // Sends the folder SettingsFiles reports afterwards, not the typed text.
    emit iniFolderChanged(m_files.iniFolder());
    return true;
}

void TUserPath::CancelClick()
{
    close(false);
}

void TUserPath::close(bool accepted)
{
    m_showing = false;
    emit changed();
    emit closed(accepted);
}

} // namespace kelvane
