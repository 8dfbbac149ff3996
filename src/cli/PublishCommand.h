#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kelvane {

/// `kelvane-cli publish GROUP.r47 --out DIR [--lang de|en] [--pdf]`: the HTML results list of
/// every scored class and an `index.htm` linking them, with the regatta's name, date and the
/// time of writing; with `--pdf` the printed pages of each list beside its page (the
/// `Publisher`). Files that exist are replaced only with `--yes`.
int runPublishCommand(const QStringList &args, const QString &iniFolder, bool yes, QTextStream &out, QTextStream &err,
                      QString &usageError);

} // namespace kelvane
