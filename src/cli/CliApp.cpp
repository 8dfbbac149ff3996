#include "cli/CliApp.h"

#include "cli/BatchUserInterface.h"
#include "cli/CommandGroup.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "data/TableEngine.h"
#include "exchange/RegattaCsvExport.h"
#include "exchange/RegattaCsvImport.h"
#include "cli/EnterResultsCommand.h"
#include "cli/ListCommand.h"
#include "cli/PublishCommand.h"
#include "cli/RegistrationCommand.h"
#include "cli/ScoreCommand.h"

#include <QFileInfo>

namespace kelvane {

namespace {

bool isGroupFile(const QString &path)
{
    return path.endsWith(QLatin1String(".r47"), Qt::CaseInsensitive);
}

} // namespace

QString CliApp::usage()
{
    return QStringLiteral(
        "Aufruf: kelvane-cli [--ini-folder ORDNER] [--yes] BEFEHL …\n"
        "  new GRUPPE.r47     leere Regatta-Dateigruppe anlegen und speichern\n"
        "  info GRUPPE.r47    Regatta-Kopf und Klassen mit Anzahl der Segler (Tab-getrennt)\n"
        "  import-csv AUSTAUSCH.csv GRUPPE.r47\n"
        "                     neue Dateigruppe aus einer CSV-Austauschdatei, gespeichert als GRUPPE.r47\n"
        "  export-csv GRUPPE.r47 ZIEL.csv\n"
        "                     CSV-Austauschdatei schreiben (als ZIEL_V4.7.csv)\n"
        "  score GRUPPE.r47 --class N [--races LISTE] [--discards K] [--rules 2025|2021|bisher]\n"
        "                     Klasse N werten, zurückschreiben, speichern; Ergebnistabelle (Tab-getrennt)\n"
        "  enter-results GRUPPE.r47 --class N --race W DATEI\n"
        "                     Ergebnisse einer Wettfahrt aus DATEI eingeben (ersetzt die Wettfahrt), speichern\n"
        "  list GRUPPE.r47 --type T --class N[,N...]|all --format txt|html|pdf --out ORDNER\n"
        "       [--status S] [--race W] [--lang de|en] [--print-flags F] [--boats all|third|N] [--without-club]\n"
        "       [--home-town] [--sailors all|with-check-in|without-check-in] [--empty-rows N]\n"
        "       [--columns auto|1|2|3] [--boat-count N]\n"
        "                     Melde- oder Ergebnisliste je Klasse als Text-, HTML- oder PDF-Datei schreiben;\n"
        "                     Check-Listen (11, 21-24, 26) einmal für alle gewählten Klassen als PDF\n"
        "  publish GRUPPE.r47 --out ORDNER [--lang de|en] [--pdf]\n"
        "                     HTML-Ergebnislisten aller gewerteten Klassen und index.htm schreiben\n"
        "  import-registration GRUPPE.r47 MELDUNGEN.csv [--online] [--map FELDER.ini]\n"
        "                     Meldedaten importieren, speichern; Fehlerprotokoll auf stderr\n"
        "Rückgabe: 0 erledigt, 1 abgelehnt oder abgebrochen, 2 falscher Aufruf.\n");
}

int CliApp::usageError(const QString &why)
{
    if (!why.isEmpty())
        m_err << "Fehler: " << why << '\n';
    m_err << usage();
    m_err.flush();
    return 2;
}

int CliApp::run(const QStringList &arguments)
{
    // Whatever a command meets that it does not expect (a damaged or foreign file read halfway)
    // ends it with the program's message, never with an abort.
    try {
        return runCommand(arguments);
    } catch (const EngineError &e) {
        m_out.flush();
        m_err << "Fehler: " << QStringLiteral("Beim Lesen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(e.file()).replace(u'\r', u'\n')
              << '\n';
    } catch (const std::exception &e) {
        m_out.flush();
        m_err << "Fehler: " << QString::fromLocal8Bit(e.what()) << '\n';
    }
    m_err.flush();
    return 1;
}

int CliApp::runCommand(const QStringList &arguments)
{
    QStringList args;
    bool yes = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--yes")) {
            yes = true;
        } else if (a == QLatin1String("--ini-folder")) {
            // The settings folder only matters to commands that read program settings.
            if (++i >= arguments.size())
                return usageError(QStringLiteral("--ini-folder ohne Ordner"));
            m_iniFolder = arguments[i];
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            m_out << usage();
            m_out.flush();
            return 0;
        } else {
            args << a;
        }
    }
    if (args.isEmpty())
        return usageError(QString());
    const QString command = args.takeFirst();
    if (command == QLatin1String("new"))
        return cmdNew(args, yes);
    if (command == QLatin1String("info"))
        return cmdInfo(args, yes);
    if (command == QLatin1String("import-csv"))
        return cmdImportCsv(args, yes);
    if (command == QLatin1String("export-csv"))
        return cmdExportCsv(args, yes);
    if (command == QLatin1String("score"))
        return cmdScore(args, yes);
    if (command == QLatin1String("enter-results")) {
        const EnterResultsOptions options = parseEnterResultsOptions(args);
        if (!options.error.isEmpty())
            return usageError(options.error);
        return runEnterResultsCommand(options, yes, m_out, m_err);
    }
    if (command == QLatin1String("list"))
        return cmdList(args, yes);
    if (command == QLatin1String("publish"))
        return cmdPublish(args, yes);
    if (command == QLatin1String("import-registration")) {
        RegistrationOptions options = parseRegistrationOptions(args);
        if (!options.error.isEmpty())
            return usageError(options.error);
        options.iniFolder = m_iniFolder;
        return runRegistrationCommand(options, yes, m_out, m_err);
    }
    return usageError(QStringLiteral("unbekannter Befehl '%1'").arg(command));
}

int CliApp::cmdNew(const QStringList &args, bool yes)
{
    if (args.size() != 1 || !isGroupFile(args[0]))
        return usageError(QStringLiteral("new erwartet genau eine Datei GRUPPE.r47"));
    const QString target = QFileInfo(args[0]).absoluteFilePath();
    BatchUserInterface ui(yes, &m_err);
    TDataModule2 dm;
    FileGroup group(dm, ui);
    group.setDataFolder(QFileInfo(target).absolutePath());
    group.NewFileGroup(false);
    if (!group.isOpen())
        return 1;
    // As the program's new regatta: scored under the rules in force.
    TableView &regatta = dm.Regatta;
    if (regatta.edit()) {
        setRulesEdition(regatta, NewRegattaEdition);
        regatta.post();
    }
    return saveNewGroup(ui, group, target, true);
}

bool CliApp::openGroup(FileGroup &group, const QString &path)
{
    return openGroupForCommand(group, path, m_err);
}

int CliApp::saveNewGroup(BatchUserInterface &ui, FileGroup &group, const QString &target, bool filled)
{
    bool saved = false;
    if (filled) {
        ui.queueFile(target);
        group.SaveFileGroupAs();
        saved = !group.untitled() && group.IsSaved();
    }
    if (!saved)
        group.MarkSaved(); // a refused or failed command leaves no group behind
    group.CloseFileGroup();
    m_err.flush();
    return saved ? 0 : 1;
}

int CliApp::cmdInfo(const QStringList &args, bool yes)
{
    if (args.size() != 1 || !isGroupFile(args[0]))
        return usageError(QStringLiteral("info erwartet genau eine Datei GRUPPE.r47"));
    BatchUserInterface ui(yes, &m_err);
    TDataModule2 dm;
    FileGroup group(dm, ui);
    if (!openGroup(group, args[0]))
        return 1;
    TableView &r = dm.Regatta;
    r.first();
    m_out << "Regatta\t" << r.text(QStringLiteral("RegName")) << '\n'
          << "Datum\t" << r.text(QStringLiteral("RegDatum")) << '\n'
          << "Wettfahrtleiter\t" << r.text(QStringLiteral("WfLeiter")) << '\n'
          << "Wettfahrtregeln\t" << rulesEditionCaption(rulesEditionOf(r)) << '\n'
          << "Klasse\tName\tWertung\tSegler\n";
    TableView &k = dm.Klassen;
    for (k.first(); !k.eof(); k.next()) {
        const int nr = k.integer(QStringLiteral("KlNr"));
        dm.FilterClassAnyResults(nr);
        m_out << nr << '\t' << k.text(QStringLiteral("KlName")) << '\t' << k.text(QStringLiteral("W_Art")) << '\t'
              << dm.Seg.recordCount() << '\n';
    }
    m_out.flush();
    group.CloseFileGroup();
    m_err.flush();
    return 0;
}

int CliApp::cmdImportCsv(const QStringList &args, bool yes)
{
    if (args.size() != 2 || !isGroupFile(args[1]))
        return usageError(QStringLiteral("import-csv erwartet eine CSV-Datei und eine Datei GRUPPE.r47"));
    const QString source = QFileInfo(args[0]).absoluteFilePath();
    const QString target = QFileInfo(args[1]).absoluteFilePath();
    BatchUserInterface ui(yes, &m_err);
    if (QFileInfo::exists(source) && RegattaCsvImport::isFileOfGroup(source, target)) {
        // Saving the import would replace the file it is read from.
        ui.message(MsgKind::Error, RegattaCsvImport::sameGroupText(source, target), Buttons::Ok);
        m_err.flush();
        return 1;
    }
    TDataModule2 dm;
    FileGroup group(dm, ui);
    group.setDataFolder(QFileInfo(target).absolutePath());
    group.NewFileGroup(false);
    if (!group.isOpen()) {
        m_err.flush();
        return 1;
    }
    const bool imported = RegattaCsvImport(dm, group, ui).importFile(source);
    return saveNewGroup(ui, group, target, imported);
}

int CliApp::cmdExportCsv(const QStringList &args, bool yes)
{
    if (args.size() != 2 || !isGroupFile(args[0]))
        return usageError(QStringLiteral("export-csv erwartet eine Datei GRUPPE.r47 und eine Zieldatei"));
    BatchUserInterface ui(yes, &m_err);
    TDataModule2 dm;
    FileGroup group(dm, ui);
    if (!openGroup(group, args[0]))
        return 1;
    ui.queueFile(QFileInfo(args[1]).absoluteFilePath());
    QString folder;
    const bool written = RegattaCsvExport(dm, group, ui).run(folder);
    group.CloseFileGroup();
    m_err.flush();
    return written ? 0 : 1;
}

int CliApp::cmdScore(const QStringList &args, bool yes)
{
    ScoreOptions options = parseScoreOptions(args);
    if (!options.error.isEmpty())
        return usageError(options.error);
    options.iniFolder = m_iniFolder;
    return runScoreCommand(options, yes, m_out, m_err);
}

int CliApp::cmdList(const QStringList &args, bool yes)
{
    ListOptions options = parseListOptions(args);
    if (!options.usageError.isEmpty())
        return usageError(options.usageError);
    if (!options.refusal.isEmpty()) {
        m_err << "Fehler: " << options.refusal << '\n';
        m_err.flush();
        return 1;
    }
    options.iniFolder = m_iniFolder;
    return runListCommand(options, yes, m_out, m_err);
}

int CliApp::cmdPublish(const QStringList &args, bool yes)
{
    QString why;
    const int code = runPublishCommand(args, m_iniFolder, yes, m_out, m_err, why);
    return code == 2 ? usageError(why) : code;
}

} // namespace kelvane
