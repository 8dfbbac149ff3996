#pragma once

#include "cli/BatchUserInterface.h"
#include "cli/ExitCode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace kelvane {

/// One call of kelvane-cli: its streams, the tool's own options and the batch user interface
/// every message of the command goes through.
class CommandCall {
public:
    CommandCall(QTextStream &out, QTextStream &err, bool yes, const QString &iniFolder, const QString &usage);

    QTextStream &out() { return m_out; }
    QTextStream &err() { return m_err; }
    /// `--ini-folder`: where the program settings are read; empty: found as the program finds it
    const QString &iniFolder() const { return m_iniFolder; }
    BatchUserInterface &ui() { return m_ui; }

    /// A wrong call: "Fehler: why" (when there is a why) and the usage on standard error.
    ExitCode wrongCall(const QString &why);
    /// A refusal of the command: its message on standard error like every other message.
    ExitCode refuse(const QString &text);

private:
    QTextStream &m_out;
    QTextStream &m_err;
    QString m_iniFolder;
    QString m_usage;
    BatchUserInterface m_ui;
};

/// An option a command reads: a flag, or an option that takes the next word as its value.
struct CommandOption {
    QString name;  ///< "--class"
    QString value; ///< what the value is ("N"); empty for a flag
};

/// One option with its value, or one positional word (no option), as the call gave them.
struct CommandArgument {
    QString option;
    QString value;

    bool isPositional() const { return option.isEmpty(); }
};

/// A command of kelvane-cli. It names itself, says what the usage shows of it, reads its own
/// words and runs. Commands are made afresh for each call (see CommandRegistry).
class Command {
public:
    virtual ~Command() = default;

    virtual QString name() const = 0;
    /// The arguments after the name as the usage shows them, one entry per line.
    virtual QStringList synopsis() const = 0;
    /// What the command does, as the usage says it, one entry per line.
    virtual QStringList description() const = 0;
    /// The options the command reads. A command without options takes every word as a
    /// positional argument and counts them itself.
    virtual QList<CommandOption> options() const { return {}; }
    /// The most positional words the command takes; one more is an unknown argument. -1: any
    /// number, the command counts them itself.
    virtual int maxPositionals() const { return -1; }

    /// Reads the words after the command's name (the tool's own options taken out): Done when
    /// the command can run, else what the call ends with, its message printed.
    virtual ExitCode parse(CommandCall &call, const QStringList &words) = 0;
    /// Whether the command called with `words` (those after its name) lays out printed lists
    /// (fonts, pictures, PDF), which needs the GUI application; the others start without it.
    virtual bool drawsLists(const QStringList &words) const
    {
        Q_UNUSED(words);
        return false;
    }
    virtual ExitCode run(CommandCall &call) = 0;

protected:
    using ArgumentHandler = std::function<ExitCode(const CommandArgument &)>;

    /// Hands the options with their values, the flags and the positional words to `take` in the
    /// order given, and stops at the first answer that is not Done. A word that is no option of
    /// the command, an option without its value, or a positional word more than the command
    /// takes ends the call as wrong: "NAME: unbekanntes Argument '…'".
    ExitCode readArguments(CommandCall &call, const QStringList &words, const ArgumentHandler &take) const;
};

/// Whether a path names a regatta file group (GRUPPE.r47).
bool isGroupFile(const QString &path);

} // namespace kelvane
