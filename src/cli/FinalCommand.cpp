/*
 * Runs the Finale tab's three actions through FinalSeriesPage on an opened group. parse accepts
 * exactly one of --plan, --undo and --fleet-not-held, and collects the plan's numbers into a
 * FinalPlan. work loads the page and checks that the action fits the page's state. For --plan it
 * types each field in the tab's order and leaves each class field with its checks, then takes the
 * plan over. The group is marked changed and saved only when the action succeeded; every refusal
 * returns first.
 */
#include "cli/FinalCommand.h"

#include "common/Numbers.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"

namespace kelvane {

namespace {

// Reads a trimmed whole number from low to high, both included. For example, " 7 " with 1 to 15
// gives 7. On failure it returns false and leaves value as it was.
bool readNumber(const QString &text, int low, int high, int &value)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < low || n > high)
        return false;
    value = n;
    return true;
}

} // namespace

QList<CommandOption> FinalCommand::options() const
{
    return {{QStringLiteral("--plan"), QString()},
            {QStringLiteral("--race"), QStringLiteral("W")},
            {QStringLiteral("--boats"), QStringLiteral("N")},
            {QStringLiteral("--multiplier"), QStringLiteral("1.0|1.5|2.0")},
            {QStringLiteral("--final-class"), QStringLiteral("K")},
            {QStringLiteral("--fleet"), QStringLiteral("K1[,K2[,K3]]")},
            {QStringLiteral("--fleet-overall"), QStringLiteral("S")},
            {QStringLiteral("--overall"), QStringLiteral("S")},
            {QStringLiteral("--undo"), QString()},
            {QStringLiteral("--fleet-not-held"), QStringLiteral("yes|no")}};
}

ExitCode FinalCommand::parse(CommandCall &call, const QStringList &words)
{
    FinalOptions &o = m_options;
    // actions counts the action options, so none or two of them is a wrong call. planValues
    // records any plan field, so such a field can be refused outside --plan.
    int actions = 0;
    bool planValues = false;
    const ExitCode read = readArguments(call, words, [&](const CommandArgument &a) {
        const QString &opt = a.option;
        if (a.isPositional()) {
            m_groupPath = a.value;
        } else if (opt == QLatin1String("--plan")) {
            o.action = FinalOptions::Action::Plan;
            ++actions;
        } else if (opt == QLatin1String("--undo")) {
            o.action = FinalOptions::Action::Undo;
            ++actions;
        } else if (opt == QLatin1String("--fleet-not-held")) {
            o.action = FinalOptions::Action::FleetNotHeld;
            ++actions;
            // The action is counted before its value is checked.
            if (a.value != QLatin1String("yes") && a.value != QLatin1String("no"))
                return call.wrongCall(QStringLiteral("--fleet-not-held erwartet yes oder no"));
            o.fleetNotHeld = a.value == QLatin1String("yes");
        } else {
            planValues = true;
            if (opt == QLatin1String("--race")) {
                if (!readNumber(a.value, 1, MaxRaces, o.plan.finalRace))
                    return call.wrongCall(QStringLiteral("--race erwartet eine Wettfahrt-Nr. von 1 bis 15"));
            } else if (opt == QLatin1String("--boats")) {
                if (!readNumber(a.value, 2, 99, o.plan.finalBoats))
                    return call.wrongCall(QStringLiteral("--boats erwartet 2 bis 99 Boote"));
            } else if (opt == QLatin1String("--multiplier")) {
                // A decimal comma is accepted: "1,5" reads as 1.5, and "1" and "2" read as 1.0 and
                // 2.0.
                const QString m = QString(a.value).replace(u',', u'.');
                if (m == QLatin1String("1.0") || m == QLatin1String("1"))
                    o.plan.multiplier = 1.0f;
                else if (m == QLatin1String("1.5"))
                    o.plan.multiplier = 1.5f;
                else if (m == QLatin1String("2.0") || m == QLatin1String("2"))
                    o.plan.multiplier = 2.0f;
                else
                    return call.wrongCall(QStringLiteral("--multiplier erwartet 1.0, 1.5 oder 2.0"));
            } else if (opt == QLatin1String("--fleet")) {
                // For example, "3,4" gives fleetGroups 2 with classes 3 and 4. An empty part, as
                // in "3,", fails readNumber. Class 0 passes here.
                const QStringList parts = a.value.split(u',');
                if (parts.isEmpty() || parts.size() > 3)
                    return call.wrongCall(QStringLiteral("--fleet erwartet eine bis drei Klassen-Nr., z. B. 3,4"));
                o.plan.fleetGroups = static_cast<int>(parts.size());
                for (int g = 0; g < parts.size(); ++g)
                    if (!readNumber(parts[g], 0, 99, o.plan.fleetClasses[static_cast<size_t>(g)]))
                        return call.wrongCall(QStringLiteral("--fleet erwartet eine bis drei Klassen-Nr., z. B. 3,4"));
            } else {
                // The class fields: their checks tell what is wrong with a number.
                int *target = opt == QLatin1String("--final-class")     ? &o.plan.finalClass
                              : opt == QLatin1String("--fleet-overall") ? &o.plan.fleetOverallClass
                                                                        : &o.plan.overallClass;
                // Every option not matched above writes overallClass, and of the listed options
                // only --overall is left. Any number from 0 to 99 passes here; the page's checks
                // judge it later.
                if (!readNumber(a.value, 0, 99, *target))
                    return call.wrongCall(QStringLiteral("%1 erwartet eine Klassen-Nr.").arg(opt));
            }
        }
        return ExitCode::Done;
    });
    if (read != ExitCode::Done)
        return read;
    if (!isGroupFile(m_groupPath) || actions != 1)
        return call.wrongCall(QStringLiteral("final erwartet GRUPPE.r47 und genau eines von --plan, --undo, --fleet-not-held"));
    // Plan fields given with --undo or --fleet-not-held are refused, not ignored.
    if (planValues && o.action != FinalOptions::Action::Plan)
        return call.wrongCall(QStringLiteral("--race, --boats, --multiplier und die Klassen gehören zu --plan"));
    return ExitCode::Done;
}

ExitCode FinalCommand::work(CommandCall &call, OpenRegatta &regatta)
{
    auto &[ui, dm, group, rules] = regatta;
    // load(0) fills the page before planTicked is first read.
    FinalSeriesPage page(dm, ui, &group);
    page.load(0);
    bool ok = true;
    switch (m_options.action) {
    case FinalOptions::Action::Plan: {
        // A plan already taken over must be undone first.
        if (page.planTicked()) {
            ui.message(MsgKind::Error,
                       QStringLiteral("Das Finale ist bereits geplant und die Boote sind zugeordnet!\r"
                                      "Bitte setzen Sie die Planung zuerst zurück (--undo)."),
                       Buttons::Ok);
            return ExitCode::Refused;
        }
        page.planClicked(true);
        // If planClicked leaves the box unticked, the command ends without saving.
        if (!page.planTicked())
            return ExitCode::Refused;
        const FinalPlan &p = m_options.plan;
        // Field by field as the tab takes them, each class field checked when it is left.
        page.setValue(FinalField::FinalRace, p.finalRace);
        page.setValue(FinalField::FinalBoats, p.finalBoats);
        page.leaveFinalBoats();
        page.setMultiplier(p.multiplier);
        page.setValue(FinalField::FinalClass, p.finalClass);
        // leaveClassField is called before `&& ok`, so every later field is still checked and
        // shows its message after an earlier failure.
        ok = page.leaveClassField(FinalField::FinalClass) && ok;
        page.setValue(FinalField::FleetGroups, p.fleetGroups);
        const FinalField fleets[] = {FinalField::Fleet1, FinalField::Fleet2, FinalField::Fleet3};
        for (int g = 0; g < p.fleetGroups; ++g) {
            page.setValue(fleets[g], p.fleetClasses[static_cast<size_t>(g)]);
            ok = page.leaveClassField(fleets[g]) && ok;
        }
        // A fleet overall class needs at least two fleet groups. With fewer groups, a nonzero
        // value is an error and 0 just leaves it unset.
        if (p.fleetGroups >= 2) {
            page.setValue(FinalField::FleetOverall, p.fleetOverallClass);
            ok = page.leaveClassField(FinalField::FleetOverall) && ok;
        } else if (p.fleetOverallClass != 0) {
            ui.message(MsgKind::Error,
                       QStringLiteral("Eine Sekundärklasse für das Flotten-Gesamtergebnis gibt es nur bei einem Flottenfinale in "
                                      "Gruppen."),
                       Buttons::Ok);
            ok = false;
        }
        page.setValue(FinalField::Overall, p.overallClass);
        ok = page.leaveClassField(FinalField::Overall) && ok;
        // takeOver runs only if every field passed.
        if (!ok || !page.takeOver())
            return ExitCode::Refused;
        break;
    }
    case FinalOptions::Action::Undo:
        if (!page.planTicked()) {
            ui.message(MsgKind::Information, QStringLiteral("Es ist kein Finale geplant."), Buttons::Ok);
            return ExitCode::Refused;
        }
        page.planClicked(false);
        // If the box is still ticked, the undo did not happen.
        if (page.planTicked())
            return ExitCode::Refused;
        break;
    case FinalOptions::Action::FleetNotHeld:
        // A disabled fleet box is refused with the tab's reason instead of being clicked.
        if (!page.fleetBoxEnabled()) {
            ui.message(MsgKind::Error,
                       QStringLiteral("Das Flottenfinale kann erst gekennzeichnet werden, wenn das Finale geplant und die "
                                      "Finalwettfahrt gewertet ist."),
                       Buttons::Ok);
            return ExitCode::Refused;
        }
        page.fleetNotHeldClicked(m_options.fleetNotHeld);
        break;
    case FinalOptions::Action::None:
        // parse lets no call through with action None.
        return ExitCode::WrongCall;
    }
    // Each action that reaches this point marks the group changed before the save. A failed save
    // exits Refused.
    group.MarkChanged();
    if (!group.saveAndClose())
        return ExitCode::Refused;
    call.out().flush();
    return ExitCode::Done;
}

} // namespace kelvane
