#pragma once

#include "entry/ResultFile.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kelvane {

/// The arguments of `kelvane-cli enter-results GROUP.r47 --class N --race W FILE`.
struct EnterResultsOptions {
    QString groupPath;
    int classNumber = 0;
    int race = 0;
    QString file;
    QString error; ///< why the arguments were refused; empty when fine
};

EnterResultsOptions parseEnterResultsOptions(const QStringList &args);

/// Opens the group, clears the race of the class and enters the file's lines one by one
/// through the results tab's model with its checks and messages; saves and exits 0, or saves
/// nothing and exits 1 at the first refused line, naming its number. A boat named twice in the
/// file is refused as well: the later line would silently replace the earlier one.
int runEnterResultsCommand(const EnterResultsOptions &options, bool yes, QTextStream &out, QTextStream &err);

} // namespace kelvane
