/*
 * Prints a tab-separated summary of an opened regatta: the header fields, one row per class with
 * its sailor count, then the final-series and group settings when they apply. parse accepts
 * exactly one word, a group file path, and stores it for opening; work then reads only from the
 * data module. The class rows come from walking the Klassen table, with each count taken from
 * dm.Seg after it is filtered for that class. The Regatta cursor is reset to its first row before
 * the header, the final-series settings and the group settings are each read.
 */
#include "cli/InfoCommand.h"

#include "data/GroupRecord.h"
#include "data/FinalSeriesSettings.h"
#include "data/RulesEdition.h"
#include "data/TDataModule2.h"

#include <algorithm>

namespace kelvane {

ExitCode InfoCommand::parse(CommandCall &call, const QStringList &words)
{
    // No word, more than one word, or a path that isGroupFile rejects is a wrong call; the file
    // itself is not opened here.
    if (words.size() != 1 || !isGroupFile(words[0]))
        return call.wrongCall(QStringLiteral("info erwartet genau eine Datei GRUPPE.r47"));
    m_groupPath = words[0];
    return ExitCode::Done;
}

ExitCode InfoCommand::work(CommandCall &call, OpenRegatta &regatta)
{
    TDataModule2 &dm = regatta.dm;
    QTextStream &out = call.out();
    TableView &r = dm.Regatta;
    r.first();
    out << "Regatta\t" << r.text(QStringLiteral("RegName")) << '\n'
        << "Datum\t" << r.text(QStringLiteral("RegDatum")) << '\n'
        << "Wettfahrtleiter\t" << r.text(QStringLiteral("WfLeiter")) << '\n'
        << "Wettfahrtregeln\t" << rulesEditionCaption(rulesEditionOf(r)) << '\n'
        << "Klasse\tName\tWertung\tSegler\n";
    TableView &k = dm.Klassen;
    bool finalSeries = false;
    for (k.first(); !k.eof(); k.next()) {
        const int nr = k.integer(QStringLiteral("KlNr"));
        // The count written on the next line is dm.Seg's record count right after this filter for
        // class nr, so the filter has to run before the row is written.
        dm.FilterClassAnyResults(nr);
        out << nr << '\t' << k.text(QStringLiteral("KlName")) << '\t' << k.text(QStringLiteral("W_Art")) << '\t'
            << dm.Seg.recordCount() << '\n';
        // One class with MO-F set is enough to print the final block, even when the stored
        // settings are not planned.
        finalSeries = finalSeries || k.logical(QStringLiteral("MO-F"));
    }
    r.first();
    const FinalSeriesSettings f = FinalSeriesSettings::read(r);
    if (finalSeries || f.planned) {
        // Class numbers of 0 or below print as "-".
        auto classNr = [](int n) { return n > 0 ? QString::number(n) : QStringLiteral("-"); };
        QStringList fleets;
        // fleetGroups is clamped to 1..3, so fleetClasses is read at indexes 0 to 2 at most and at
        // least one entry is listed; for example, 0 lists one class and 5 lists three.
        for (int g = 0; g < std::clamp(f.fleetGroups, 1, 3); ++g)
            fleets << classNr(f.fleetClasses[static_cast<size_t>(g)]);
        // finalPhase wins over planned when both are set.
        out << "Finale\t"
            << (f.finalPhase ? "Finalwettfahrt gewertet" : f.planned ? "geplant, Boote zugeordnet" : "nicht geplant") << '\n';
        // With only a MO-F class flagged and nothing planned, just the status line "nicht geplant"
        // appears.
        if (f.planned || f.finalPhase)
            out << "Finalwettfahrt\t" << f.finalRace << '\n'
                << "Boote im Finale\t" << f.finalBoats << '\n'
                << "Multiplikator\t" << QString::number(f.multiplier, 'f', 1) << '\n'
                << "Finalklasse\t" << classNr(f.finalClass) << '\n'
                << "Flottenklassen\t" << fleets.join(u',') << '\n'
                << "Flotten-Gesamtklasse\t" << classNr(f.fleetOverallClass) << '\n'
                << "Gesamtklasse\t" << classNr(f.overallClass) << '\n'
                << "Flottenfinale nicht gesegelt\t" << (f.fleetFinalNotHeld ? "ja" : "nein") << '\n';
    }
    r.first();
    const GroupRecord groups = GroupRecord::read(r);
    if (groups.kind != GroupKind::None) {
        // The group kind is printed as its enum's integer value, next to the pairing number and
        // its text.
        out << "Gruppenart\t" << static_cast<int>(groups.kind) << '\n'
            << "Gruppenzahl\t" << groups.groups << '\n'
            << "Gruppenpaare\t" << groups.pairing << '\t' << GroupRecord::pairingText(groups.pairing) << '\n';
        if (groups.kind == GroupKind::GoldSilver)
            out << "Gold\t" << groups.goldBoats << "\tKlasse\t" << groups.goldClass << '\n'
                << "Silber\tKlasse\t" << groups.silverClass << '\n';
    }
    out.flush();
    return ExitCode::Done;
}

} // namespace kelvane
