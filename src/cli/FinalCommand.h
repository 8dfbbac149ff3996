#pragma once

#include "cli/RegattaCommand.h"
#include "entry/FinalSeriesPage.h"

namespace kelvane {

/// What `kelvane-cli final` is asked to do.
struct FinalOptions {
    enum class Action { None, Plan, Undo, FleetNotHeld };
    Action action = Action::None;
    FinalPlan plan;
    bool fleetNotHeld = false;
};

/// `kelvane-cli final GRUPPE.r47 --plan … | --undo | --fleet-not-held yes|no`: the `Finale`
/// tab's steps through its own model. `--plan` is planning and "Übernehmen" in one: every
/// class field is left in the tab's order with its checks, and any refusal ends the command
/// with nothing saved. The questions are answered Yes only with `--yes`.
class FinalCommand : public RegattaCommand {
public:
    FinalCommand() : RegattaCommand(GroupUse::ChangeAndSave) {}

    QString name() const override { return QStringLiteral("final"); }
    QStringList synopsis() const override
    {
        return {QStringLiteral("GRUPPE.r47 --plan --race W --boats N [--multiplier 1.0|1.5|2.0]"),
                QStringLiteral("--final-class K --fleet K1[,K2[,K3]] [--fleet-overall S] [--overall S]"),
                QStringLiteral("GRUPPE.r47 --undo"), QStringLiteral("GRUPPE.r47 --fleet-not-held yes|no")};
    }
    QStringList description() const override
    {
        return {QStringLiteral("Finale planen und Boote zuordnen (--plan), die Planung zurücksetzen (--undo) oder"),
                QStringLiteral("das Flottenfinale als nicht gesegelt kennzeichnen; speichern")};
    }
    QList<CommandOption> options() const override;
    int maxPositionals() const override { return 1; }
    ExitCode parse(CommandCall &call, const QStringList &words) override;

protected:
    ExitCode work(CommandCall &call, OpenRegatta &regatta) override;

private:
    FinalOptions m_options;
};

} // namespace kelvane
