#pragma once

#include "cli/RegattaCommand.h"

namespace kelvane {

/// `kelvane-cli kangaroo GROUP.r47 --duration hh:mm [--race N] [--format txt|pdf] [--out DIR]`:
/// the pursuit start list of the regatta's kangaroo class. Without --format the rows go to
/// standard output, tab-separated; with it a file is written into DIR.
class KangarooCommand : public RegattaCommand {
public:
    KangarooCommand() : RegattaCommand(GroupUse::ChangeForOutput) {}

    QString name() const override { return QStringLiteral("kangaroo"); }
    QStringList synopsis() const override;
    QStringList description() const override;
    QList<CommandOption> options() const override;
    int maxPositionals() const override { return 1; }
    ExitCode parse(CommandCall &call, const QStringList &words) override;
    bool drawsLists(const QStringList &) const override { return true; }

protected:
    ExitCode prepare(CommandCall &call) override;
    ExitCode work(CommandCall &call, OpenRegatta &regatta) override;

private:
    enum class Output { Rows, Text, Pdf };
    QString m_duration;
    int m_race = 1;
    Output m_output = Output::Rows;
    QString m_outFolder;
};

} // namespace kelvane
