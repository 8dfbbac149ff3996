/*
 * Builds the groups of a group regatta through GroupBuilding, the model behind the Gruppen tab.
 * parse records exactly one action plus the values that action needs, and rejects a call missing
 * any of them. work sets the seed, reloads the building, and runs the action's start, checks and
 * building steps in order, stopping at the first that fails. The group is saved only when the
 * action succeeded.
 */
#include "cli/GroupsCommand.h"

#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "entry/GroupBuilding.h"

namespace kelvane {

namespace {

// Reads a whole number from `from` to `to`, both included. Unlike readNumber in FinalCommand, the
// text is not trimmed, and value is written even on failure, so only the returned bool tells.
bool number(const QString &text, int from, int to, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= from && value <= to;
}

} // namespace

QStringList GroupsCommand::synopsis() const
{
    return {QStringLiteral("GRUPPE.r47 --first meander --groups N | --first fixed --pairing P"),
            QStringLiteral("| --new [--pairing P] [--new-letters] | --final --gold N --gold-class A --silver-class B"),
            QStringLiteral("| --random-quali [--seed S] | --reset")};
}

QStringList GroupsCommand::description() const
{
    return {QStringLiteral("Gruppen der Gruppenwertung bilden (wie der Dialog der Seite \"Gruppen\"), speichern")};
}

QList<CommandOption> GroupsCommand::options() const
{
    return {{QStringLiteral("--first"), QStringLiteral("meander|fixed")},
            {QStringLiteral("--groups"), QStringLiteral("N")},
            {QStringLiteral("--pairing"), QStringLiteral("P")},
            {QStringLiteral("--new"), QString()},
            {QStringLiteral("--new-letters"), QString()},
            {QStringLiteral("--final"), QString()},
            {QStringLiteral("--gold"), QStringLiteral("N")},
            {QStringLiteral("--gold-class"), QStringLiteral("A")},
            {QStringLiteral("--silver-class"), QStringLiteral("B")},
            {QStringLiteral("--random-quali"), QString()},
            {QStringLiteral("--seed"), QStringLiteral("S")},
            {QStringLiteral("--reset"), QString()}};
}

ExitCode GroupsCommand::parse(CommandCall &call, const QStringList &words)
{
    using Action = GroupsOptions::Action;
    GroupsOptions &o = m_options;
    int actions = 0;
    // act records and counts each action, so the later check can demand exactly one.
    auto act = [&](Action a) {
        o.action = a;
        ++actions;
    };
    const ExitCode read = readArguments(call, words, [&](const CommandArgument &a) {
        const QString &opt = a.option;
        if (opt == QLatin1String("--first")) {
            if (a.value == QLatin1String("meander"))
                act(Action::FirstMeander);
            else if (a.value == QLatin1String("fixed"))
                act(Action::FirstFixed);
            else
                return call.wrongCall(QStringLiteral("--first erwartet meander oder fixed"));
        } else if (opt == QLatin1String("--groups")) {
            // --groups and --pairing only store their values; the check after reading decides
            // which action needs them.
            if (!number(a.value, 2, 4, o.groups))
                return call.wrongCall(QStringLiteral("--groups erwartet 2 bis 4"));
        } else if (opt == QLatin1String("--pairing")) {
            if (!number(a.value, 1, 3, o.pairing))
                return call.wrongCall(QStringLiteral("--pairing erwartet 1 bis 3"));
        } else if (opt == QLatin1String("--new")) {
            act(Action::New);
        } else if (opt == QLatin1String("--new-letters")) {
            o.newLetters = true;
        } else if (opt == QLatin1String("--final")) {
            act(Action::Final);
        } else if (opt == QLatin1String("--gold")) {
            if (!number(a.value, 2, 200, o.goldBoats))
                return call.wrongCall(QStringLiteral("--gold erwartet 2 bis 200"));
        } else if (opt == QLatin1String("--gold-class") || opt == QLatin1String("--silver-class")) {
            // c names the field for the option, so both class options share one range check of 1
            // to 15.
            int &c = opt == QLatin1String("--gold-class") ? o.goldClass : o.silverClass;
            if (!number(a.value, 1, 15, c))
                return call.wrongCall(opt + QStringLiteral(" erwartet eine Klassen-Nr. von 1 bis 15"));
        } else if (opt == QLatin1String("--random-quali")) {
            act(Action::RandomQuali);
        } else if (opt == QLatin1String("--seed")) {
            bool ok = false;
            o.seed = a.value.toUInt(&ok);
            if (!ok)
                return call.wrongCall(QStringLiteral("--seed erwartet eine Zahl"));
            // seedGiven lets 0 be used as a real seed.
            o.seedGiven = true;
        } else if (opt == QLatin1String("--reset")) {
            act(Action::Reset);
        } else {
            // Any argument not taken by a branch above is the group file.
            m_groupPath = a.value;
        }
        return ExitCode::Done;
    });
    if (read != ExitCode::Done)
        return read;
    if (!isGroupFile(m_groupPath) || actions != 1)
        return call.wrongCall(QStringLiteral("groups erwartet GRUPPE.r47 und genau eine von --first, --new, --final, "
                                             "--random-quali, --reset"));
    // 0 means the option was not given. --new needs no value: without --pairing it uses the
    // group's own pairing.
    if (o.action == Action::FirstMeander && o.groups == 0)
        return call.wrongCall(QStringLiteral("--first meander erwartet --groups N"));
    if (o.action == Action::FirstFixed && o.pairing == 0)
        return call.wrongCall(QStringLiteral("--first fixed erwartet --pairing P"));
    if (o.action == Action::Final && (o.goldBoats == 0 || o.goldClass == 0 || o.silverClass == 0))
        return call.wrongCall(QStringLiteral("--final erwartet --gold N, --gold-class A und --silver-class B"));
    return ExitCode::Done;
}

ExitCode GroupsCommand::work(CommandCall &, OpenRegatta &regatta)
{
    using Action = GroupsOptions::Action;
    const GroupsOptions &o = m_options;
    auto &[ui, dm, group, rules] = regatta;
    GroupBuilding building(dm, ui, &group, rules);
    if (o.seedGiven)
        building.setRandomSeed(o.seed);
    building.reload();
    // Only Go lets an action go on. Idle also prints the reason, and any other start result just
    // stops.
    auto started = [&](GroupStart start) {
        // The tab's button does nothing while a manual building is open; the command says why.
        if (start == GroupStart::Idle)
            ui.message(MsgKind::Error,
                       QStringLiteral("Die Manuelle Gruppenbildung ist noch nicht beendet!\r"
                                      "Bitte ordnen Sie alle Boote einer Gruppe zu und beenden Sie sie auf der Seite \"Gruppen\"."),
                       Buttons::Ok);
        return start == GroupStart::Go;
    };
    bool done = false;
    switch (o.action) {
    case Action::FirstMeander:
        // Each check runs only if the previous one passed. The class usage is shown, and the
        // groups are built for o.groups, only after all of them pass.
        done = started(building.startFirst()) && building.checkQualiRanks() && building.checkMeanderClasses(o.groups);
        if (done) {
            building.showClassUsage(false, o.groups);
            done = building.firstMeander(o.groups);
        }
        break;
    case Action::FirstFixed:
        done = started(building.startFirst()) && building.checkFixedClasses() && building.checkQualiRanks();
        if (done) {
            building.showClassUsage(true, 2);
            done = building.firstFixed(o.pairing);
        }
        break;
    case Action::New:
        if (!started(building.startNew(false)))
            break;
        // The kind of the current record decides the path. Fixed groups take --pairing, or the
        // record's pairing when it is 0, and honour --new-letters; meander groups use neither.
        if (building.record().kind == GroupKind::Fixed)
            done = building.newFixed(o.pairing ? o.pairing : building.record().pairing, o.newLetters);
        else
            done = building.newMeander();
        break;
    case Action::Final:
        done = started(building.startNew(true)) && building.finalSplit(o.goldBoats, o.goldClass, o.silverClass);
        break;
    // Random quali and reset skip started, so an open manual building does not stop them here.
    case Action::RandomQuali:
        done = building.randomQuali();
        break;
    case Action::Reset:
        done = building.reset();
        break;
    case Action::None:
        break;
    }
    if (!done)
        return ExitCode::Refused;
    return group.saveAndClose() ? ExitCode::Done : ExitCode::Refused;
}

} // namespace kelvane
