#include "app/Program.h"

#include <QCoreApplication>
#include <QDir>

namespace kelvane {

ProgramLocation ProgramLocation::current()
{
    return {QCoreApplication::applicationDirPath(), QCoreApplication::applicationFilePath()};
}

Program::Program(UserInterface &ui, const ProgramLocation &location)
    : m_ui(ui),
      m_location(location),
      m_fileGroup(m_dm, ui),
      m_mainForm(ui, m_fileGroup, m_dm),
      m_formA(ui)
{
    // The frame: title and commands come from its model; with no group every group command
    // and the Bearbeiten and Optionen menus start disabled.
    m_mainForm.setProgramLocation(m_location.folder, m_location.fileName);
    m_mainForm.setShutdownHandler([this] { shutdown(); });

    // The working window: it follows the file group, starts with the classes page in front,
    // and the program's folder is where a new group is made until one is opened elsewhere.
    m_fileGroup.setObserver(this);
    m_fileGroup.MarkSaved();
    m_fileGroup.setDataFolder(m_location.folder);
    QObject::connect(&m_formA, &FormAModel::changed, &m_mainForm,
                     [this] { m_mainForm.setShownTab(m_formA.shownTab()); });
    m_mainForm.setShownTab(m_formA.shownTab());
    // Ini folder, program settings and list captions are read here once they exist.

    pointDataModuleAtProgramFolder();
}

Program::~Program()
{
    m_fileGroup.setObserver(nullptr);
}

void Program::pointDataModuleAtProgramFolder()
{
    const QString folder = m_location.folder;
    // Without a valid folder nothing is lost yet: every group is opened by its path later.
    if (!m_dm.setDatabaseFolder(folder))
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Ein ungültiges Verzeichnis  ") + QDir::toNativeSeparators(folder)
                         + QStringLiteral("\r  wurde als Database-Name zugeordnet!"),
                     Buttons::Ok);
}

void Program::savedStateChanged(bool saved)
{
    m_mainForm.setGroupChanged(!saved);
}

void Program::titleChanged(const QString &title)
{
    m_formA.setTitle(title);
}

void Program::groupOpened(bool /*isNew*/)
{
    m_formA.enterGroupOpenState();
    m_mainForm.setGroupOpen(true);
}

void Program::groupClosed()
{
    m_mainForm.setGroupOpen(false);
    m_formA.leaveGroupOpenState();
}

void Program::shutdown()
{
    // Closing the master, boat-type and clubs databases, writing window positions and dialog
    // folders to the program ini and the master-data grid layouts to "GridView.ini" go here.
}

} // namespace kelvane
