#pragma once

#include "cli/RegattaCommand.h"

#include <QList>

namespace kelvane {

/// The arguments of `kelvane-cli enter-results GROUP.r47 --class N --race W FILE`.
struct EnterResultsOptions {
    int classNumber = 0;
    int race = 0;
    QString file;
};

/// One line of a results file: `sail number;place or finish time;code;redress value;ZFP count;
/// individual start time`, trailing fields optional, the sail number possibly preceded by the
/// nationality and a blank.
struct ResultFileLine {
    int lineNumber = 0;
    QString nationality, sailNumber;
    QString placeOrTime, code, value, zfpCount, startTime;
};

/// The result lines of a file's text (Windows-1252 or UTF-8, with or without BOM): empty lines
/// and lines beginning with "#" are skipped.
QList<ResultFileLine> parseResultFile(const QByteArray &bytes);

/// Opens the group, clears the race of the class and enters the file's lines one by one
/// through the results tab's model with its checks and messages; saves and exits 0, or saves
/// nothing and exits 1 at the first refused line, naming its number.
class EnterResultsCommand : public RegattaCommand {
public:
    EnterResultsCommand() : RegattaCommand(GroupUse::ChangeAndSave) {}

    QString name() const override { return QStringLiteral("enter-results"); }
    QStringList synopsis() const override { return {QStringLiteral("GRUPPE.r47 --class N --race W DATEI")}; }
    QStringList description() const override
    {
        return {QStringLiteral("Ergebnisse einer Wettfahrt aus DATEI eingeben (ersetzt die Wettfahrt), speichern")};
    }
    QList<CommandOption> options() const override;
    int maxPositionals() const override { return 2; }
    ExitCode parse(CommandCall &call, const QStringList &words) override;

protected:
    ExitCode prepare(CommandCall &call) override;
    ExitCode work(CommandCall &call, OpenRegatta &regatta) override;

private:
    EnterResultsOptions m_options;
    QList<ResultFileLine> m_lines;
};

} // namespace kelvane
