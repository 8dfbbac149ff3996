#pragma once

#include "cli/RegattaCommand.h"
#include "output/ListChoice.h"

namespace kelvane {

/// `kelvane-cli publish GROUP.r47 --out DIR [--lang de|en] [--pdf]`: the HTML results list of
/// every scored class and an `index.htm` linking them, with the regatta's name, date and the
/// time of writing; with `--pdf` the printed pages of each list beside its page (the
/// `Publisher`). Files that exist are replaced only with `--yes`.
class PublishCommand : public RegattaCommand {
public:
    PublishCommand() : RegattaCommand(GroupUse::ChangeForOutput) {}

    QString name() const override { return QStringLiteral("publish"); }
    QStringList synopsis() const override { return {QStringLiteral("GRUPPE.r47 --out ORDNER [--lang de|en] [--pdf]")}; }
    QStringList description() const override
    {
        return {QStringLiteral("HTML-Ergebnislisten aller gewerteten Klassen und index.htm schreiben")};
    }
    QList<CommandOption> options() const override;
    int maxPositionals() const override { return 1; }
    ExitCode parse(CommandCall &call, const QStringList &words) override;
    bool drawsLists(const QStringList &) const override { return true; }

protected:
    ExitCode prepare(CommandCall &call) override;
    ExitCode work(CommandCall &call, OpenRegatta &regatta) override;

private:
    QString m_folder;
    ListChoice m_choice;
    bool m_pdf = false;
};

} // namespace kelvane
