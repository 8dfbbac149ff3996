#pragma once

#include "cli/Command.h"

namespace kelvane {

class FileGroup;
class RecordRules;
class TDataModule2;

/// How a command uses its regatta file group, and so what is kept of it.
enum class GroupUse {
    /// A new group, filled by the command and saved under the path given; when filling or
    /// saving fails nothing is left behind.
    Create,
    /// An existing group, read and closed as it was opened.
    Read,
    /// An existing group with the record rules installed; what the command changes on the way
    /// (silent scoring runs) only serves its output and is never kept: its working files are
    /// scratch (FileGroup::setKeepsNothing()).
    ChangeForOutput,
    /// An existing group with the record rules installed; the command saves its work, and a
    /// refused or failed one keeps nothing. Its working files are scratch too: a crash before
    /// the save leaves the group as it was before the command.
    ChangeAndSave,
};

/// The group a command works on.
struct OpenRegatta {
    BatchUserInterface &ui;
    TDataModule2 &dm;
    FileGroup &group;
    /// Installed with the class cache loaded when the command changes the group; none else.
    RecordRules *rules;
};

/// A command on one regatta file group: opens (or makes) the group the call names, runs the
/// command's work on it and ends as its use says: saved, or closed without keeping anything,
/// with standard error flushed.
class RegattaCommand : public Command {
public:
    ExitCode run(CommandCall &call) final;

protected:
    explicit RegattaCommand(GroupUse use) : m_use(use) {}

    /// Checks made before the group is opened (files and folders the command needs); Done to
    /// go on.
    virtual ExitCode prepare(CommandCall &call);
    /// The command's work on the open group. A command that saves returns Done only when it
    /// was saved (`saveAndClose`); a made group is saved here when its work is Done.
    virtual ExitCode work(CommandCall &call, OpenRegatta &regatta) = 0;

    /// GRUPPE.r47 as the call names it
    QString m_groupPath;

private:
    GroupUse m_use;
};

} // namespace kelvane
