#pragma once

#include "output/ListChoice.h"
#include "output/ListWriter.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kelvane {

/// `kelvane-cli list GROUP.r47 --type T [--class N[,N…]|all] --format txt|html|pdf --out DIR
/// [--status S] [--race W] [--lang de|en] [--print-flags F] [--boats all|third|N] [--without-club]
/// [--home-town] [--sailors all|with-check-in|without-check-in] [--empty-rows N]
/// [--columns auto|1|2|3] [--boat-count N]`.
struct ListOptions {
    QString groupPath;
    QString outFolder;
    ListChoice choice;
    ListFormat format = ListFormat::Text;
    QList<int> classNumbers; ///< empty: every class (and the lists of the whole regatta, which need none)
    bool boatCountGiven = false; ///< else the boats of the chosen classes (22, 24)
    QString iniFolder;
    QString usageError; ///< wrong usage (exit 2)
    QString refusal;    ///< a value the command does not know (exit 1)
};

ListOptions parseListOptions(const QStringList &args);

/// Writes the list of each chosen class into the folder under its proposed name (a check list
/// once for all chosen classes). Exit code 0
/// when every chosen class was written, 1 when none was, a file failed or an existing file
/// was kept (each named).
int runListCommand(const ListOptions &options, bool yes, QTextStream &out, QTextStream &err);

/// `--lang de|en`; false for anything else.
bool parseListLanguage(const QString &text, ListChoice &choice);
/// A file kept because the overwrite question was answered No (without --yes): the class
/// counts as not written.
QString notOverwrittenMessage(const QString &file);
/// A folder the lists can be written into; the refusal text, empty when fine.
QString outputFolderRefusal(const QString &folder);

} // namespace kelvane
