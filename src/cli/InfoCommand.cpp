#include "cli/InfoCommand.h"

#include "data/GroupRecord.h"
#include "data/RulesEdition.h"
#include "data/TDataModule2.h"

namespace kelvane {

ExitCode InfoCommand::parse(CommandCall &call, const QStringList &words)
{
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
    for (k.first(); !k.eof(); k.next()) {
        const int nr = k.integer(QStringLiteral("KlNr"));
        dm.FilterClassAnyResults(nr);
        out << nr << '\t' << k.text(QStringLiteral("KlName")) << '\t' << k.text(QStringLiteral("W_Art")) << '\t'
            << dm.Seg.recordCount() << '\n';
    }
    r.first();
    const GroupRecord groups = GroupRecord::read(r);
    if (groups.kind != GroupKind::None) {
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
