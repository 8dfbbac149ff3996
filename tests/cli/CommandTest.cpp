/*
 * Tests the usage text and the shared argument reader that commands use. The first test pins the
 * whole German usage. It checks that --help after a command still prints that usage on stdout with
 * exit 0. It also checks that an unknown command gives an error line followed by the usage on
 * stderr, with exit 2. The second test feeds word lists to a small command that records what
 * readArguments hands it, which shows the order and the stopping rules for options, flags,
 * positionals and refusals.
 */
#include "cli/CliApp.h"
#include "cli/Command.h"
#include "cli/CommandRegistry.h"
#include "support/CliRunner.h"

#include <QTextStream>

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

TEST(CliCommands, TheUsageListsEveryCommandOfTheRegistryAndTheExitCodes)
{
    // Matched exactly, so any change to a command's synopsis or description, or to the exit code
    // line, fails this comparison.
    const QString usage = QStringLiteral(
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
        "  groups GRUPPE.r47 --first meander --groups N | --first fixed --pairing P\n"
        "         | --new [--pairing P] [--new-letters] | --final --gold N --gold-class A --silver-class B\n"
        "         | --random-quali [--seed S] | --reset\n"
        "                     Gruppen der Gruppenwertung bilden (wie der Dialog der Seite \"Gruppen\"), speichern\n"
        "  list GRUPPE.r47 --type T --class N[,N...]|all --format txt|html|pdf --out ORDNER\n"
        "       [--status S] [--race W] [--lang de|en] [--print-flags F] [--boats all|third|N] [--without-club]\n"
        "       [--home-town] [--sailors all|with-check-in|without-check-in] [--empty-rows N]\n"
        "       [--columns auto|1|2|3] [--boat-count N] [--team-discards K]\n"
        "                     Melde- oder Ergebnisliste je Klasse als Text-, HTML- oder PDF-Datei schreiben;\n"
        "                     Check-Listen (11, 21-24, 26) einmal für alle gewählten Klassen als PDF\n"
        "  kangaroo GRUPPE.r47 --duration hh:mm [--race N] [--format txt|pdf] [--out ORDNER]\n"
        "                     Känguruh-Startliste der Klasse mit Känguruh-Start: ohne --format Tab-getrennt auf die\n"
        "                     Standardausgabe, sonst als Text- oder PDF-Datei in ORDNER\n"
        "  publish GRUPPE.r47 --out ORDNER [--lang de|en] [--pdf]\n"
        "                     HTML-Ergebnislisten aller gewerteten Klassen und index.htm schreiben\n"
        "  import-registration GRUPPE.r47 MELDUNGEN.csv [--online] [--map FELDER.ini]\n"
        "                     Meldedaten importieren, speichern; Fehlerprotokoll auf stderr\n"
        "  final GRUPPE.r47 --plan --race W --boats N [--multiplier 1.0|1.5|2.0]\n"
        "        --final-class K --fleet K1[,K2[,K3]] [--fleet-overall S] [--overall S]\n"
        "        GRUPPE.r47 --undo\n"
        "        GRUPPE.r47 --fleet-not-held yes|no\n"
        "                     Finale planen und Boote zuordnen (--plan), die Planung zurücksetzen (--undo) oder\n"
        "                     das Flottenfinale als nicht gesegelt kennzeichnen; speichern\n"
        "Rückgabe: 0 erledigt, 1 abgelehnt oder abgebrochen, 2 falscher Aufruf.\n");
    EXPECT_EQ(CliApp::usage(), usage);

    // The help asked for after "list" is the general usage, not a text for that command.
    const CliRun help = runCliInProcess({"list", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, usage);
    EXPECT_TRUE(help.err.isEmpty());

    // The global --yes ahead of the unknown word is accepted; the error quotes the word, and the
    // usage follows it.
    const CliRun unknown = runCliInProcess({"--yes", "frobnicate", "G.r47"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, "Fehler: unbekannter Befehl 'frobnicate'\n" + usage);
    EXPECT_TRUE(unknown.out.isEmpty());
}

/// A command with a value option, a flag and one positional argument, which records what it
/// was handed.
class EchoCommand : public Command {
public:
    // Each argument in the order handed over: a positional as its value, an option as
    // "option=value", and a flag with nothing after the '='.
    QStringList taken;
    // When an argument's value equals this, the callback refuses with "nein"; left empty, it never
    // refuses.
    QString refuseAt;

    QString name() const override { return QStringLiteral("echo"); }
    QStringList synopsis() const override { return {}; }
    QStringList description() const override { return {}; }
    // An empty value name makes --flag take no value; "V" makes --value take the next word.
    QList<CommandOption> options() const override { return {{"--value", "V"}, {"--flag", QString()}}; }
    // A second positional is reported as an unknown argument.
    int maxPositionals() const override { return 1; }
    ExitCode parse(CommandCall &call, const QStringList &words) override
    {
        return readArguments(call, words, [&](const CommandArgument &a) {
            taken << (a.isPositional() ? a.value : a.option + u'=' + a.value);
            // The callback's return steers the reader: Done goes on, and the refusal's code stops
            // it at once.
            return !refuseAt.isEmpty() && a.value == refuseAt ? call.refuse(QStringLiteral("nein")) : ExitCode::Done;
        });
    }
    ExitCode run(CommandCall &) override { return ExitCode::Done; }
};

TEST(CliCommands, TheArgumentReaderHandsOverOptionsFlagsAndPositionalsInOrder)
{
    struct Case {
        QStringList words;
        QString refuseAt;
        ExitCode code;
        QStringList taken;
        QString err; ///< the first line of standard error
    };
    // A trailing --value without a word, a second positional and an unknown option are each
    // reported as unknown arguments, after whatever came before was taken. A refusal gives Refused
    // before the later unknown word is seen.
    const Case cases[] = {
        {{"G.r47", "--value", "1", "--flag"}, {}, ExitCode::Done, {"G.r47", "--value=1", "--flag="}, {}},
        // An option's value is the next word, whatever it looks like.
        {{"--value", "--flag", "G.r47"}, {}, ExitCode::Done, {"--value=--flag", "G.r47"}, {}},
        {{"G.r47", "--value"}, {}, ExitCode::WrongCall, {"G.r47"}, "Fehler: echo: unbekanntes Argument '--value'"},
        {{"G.r47", "H.r47", "--flag"}, {}, ExitCode::WrongCall, {"G.r47"}, "Fehler: echo: unbekanntes Argument 'H.r47'"},
        {{"--other", "G.r47"}, {}, ExitCode::WrongCall, {}, "Fehler: echo: unbekanntes Argument '--other'"},
        // The first refusal ends the reading, before a later unknown word.
        {{"--value", "x", "--other"}, "x", ExitCode::Refused, {"--value=x"}, "Fehler: nein"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words.join(u' ').toStdString());
        QString out, err;
        QTextStream o(&out), e(&err);
        // Only the first line of err is compared below, so text after the error line does not
        // affect a case.
        CommandCall call(o, e, false, QString(), QStringLiteral("Aufruf\n"));
        // A fresh command per case, so taken starts empty.
        EchoCommand echo;
        echo.refuseAt = c.refuseAt;
        EXPECT_EQ(echo.parse(call, c.words), c.code);
        EXPECT_EQ(echo.taken, c.taken);
        EXPECT_EQ(err.section(u'\n', 0, 0), c.err);
    }
}

} // namespace
