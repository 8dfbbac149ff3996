#pragma once

#include "cli/Command.h"

#include <memory>
#include <vector>

namespace kelvane {

/// The commands of kelvane-cli in the order the usage lists them. Dispatch, `--help` and the
/// usage of a wrong call are made from it.
class CommandRegistry {
public:
    /// Every command of the tool, made afresh.
    CommandRegistry();

    /// The command of that name; none for a name the tool does not know.
    Command *find(const QString &name) const;
    const std::vector<std::unique_ptr<Command>> &commands() const { return m_commands; }

    /// The usage: the call, each command with its synopsis and description, the exit codes.
    QString usage() const;

private:
    std::vector<std::unique_ptr<Command>> m_commands;
};

} // namespace kelvane
