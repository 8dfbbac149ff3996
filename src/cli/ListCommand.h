#pragma once

#include "cli/RegattaCommand.h"
#include "output/ListChoice.h"
#include "output/ListWriter.h"


namespace kelvane {

/// `kelvane-cli list GROUP.r47 --type T [--class N[,N…]|all] --format txt|html|pdf --out DIR
/// [--status S] [--race W] [--lang de|en] [--print-flags F] [--boats all|third|N] [--without-club]
/// [--home-town] [--sailors all|with-check-in|without-check-in] [--empty-rows N]
/// [--columns auto|1|2|3] [--boat-count N]`.
struct ListOptions {
    QString outFolder;
    ListChoice choice;
    ListFormat format = ListFormat::Text;
    QList<int> classNumbers; ///< empty: every class (and the lists of the whole regatta, which need none)
    bool boatCountGiven = false; ///< else the boats of the chosen classes (22, 24)
};

/// Writes the list of each chosen class into the folder under its proposed name (a check list
/// once for all chosen classes). Exit code 0 when every chosen class was written, 1 when none
/// was, a file failed or an existing file was kept (each named); a value the command does not
/// know is refused with 1 too.
class ListCommand : public RegattaCommand {
public:
    ListCommand() : RegattaCommand(GroupUse::ChangeForOutput) {}

    QString name() const override { return QStringLiteral("list"); }
    QStringList synopsis() const override;
    QStringList description() const override;
    QList<CommandOption> options() const override;
    int maxPositionals() const override { return 1; }
    ExitCode parse(CommandCall &call, const QStringList &words) override;
    /// Text and HTML lists are written without drawing: only a call that names one of these
    /// formats starts without the GUI application, whose end alone would load the fonts.
    bool drawsLists(const QStringList &words) const override;

protected:
    ExitCode prepare(CommandCall &call) override;
    ExitCode work(CommandCall &call, OpenRegatta &regatta) override;

private:
    ListOptions m_options;
};

/// `--lang de|en`; false for anything else.
bool parseListLanguage(const QString &text, ListChoice &choice);
/// A file kept because the overwrite question was answered No (without --yes): the class
/// counts as not written.
QString notOverwrittenMessage(const QString &file);
/// A folder the lists can be written into; the refusal text, empty when fine.
QString outputFolderRefusal(const QString &folder);

} // namespace kelvane
