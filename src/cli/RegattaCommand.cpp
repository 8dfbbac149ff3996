#include "cli/RegattaCommand.h"

#include "common/ProgramData.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <optional>

namespace kelvane {

ExitCode RegattaCommand::prepare(CommandCall &)
{
    return ExitCode::Done;
}

ExitCode RegattaCommand::run(CommandCall &call)
{
    if (const ExitCode code = prepare(call); code != ExitCode::Done)
        return code;
    BatchUserInterface &ui = call.ui();
    TDataModule2 dm;
    FileGroup group(dm, ui);
    group.setSystemFolders(ProgramData::systemFolders(QCoreApplication::applicationDirPath()));
    const QString path = QFileInfo(m_groupPath).absoluteFilePath();
    if (m_use == GroupUse::Create) {
        group.setDataFolder(QFileInfo(path).absolutePath());
        group.NewFileGroup(false);
    } else {
        // A command's changes are saved at its end or not at all: after a crash the group is as
        // it was before the command, and its working files need no syncs of their own.
        group.setKeepsNothing(m_use == GroupUse::ChangeForOutput || m_use == GroupUse::ChangeAndSave);
        group.openGroupAt(path);
    }
    call.err().flush();
    if (!group.isOpen())
        return ExitCode::Refused;

    ExitCode code = ExitCode::Refused;
    {
        std::optional<RecordRules> rules;
        if (m_use == GroupUse::ChangeForOutput || m_use == GroupUse::ChangeAndSave) {
            rules.emplace(dm, group, ui);
            rules->reloadClassCache();
        }
        OpenRegatta regatta{ui, dm, group, rules ? &*rules : nullptr};
        code = work(call, regatta);
    }
    if (m_use == GroupUse::Create && code == ExitCode::Done) {
        ui.queueFile(path);
        group.SaveFileGroupAs();
        if (group.untitled() || !group.IsSaved())
            code = ExitCode::Refused;
    }
    // A refused or failed command keeps nothing, and what served an output only is not kept.
    if (m_use == GroupUse::ChangeForOutput || (m_use != GroupUse::Read && code != ExitCode::Done))
        group.MarkSaved();
    group.CloseFileGroup();
    call.err().flush();
    return code;
}

} // namespace kelvane
