#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kelvane {

/// `kelvane-cli publish GROUP.r47 --out DIR [--lang de|en] [--pdf]`: the HTML results list of
/// every scored class and an `index.htm` linking them, with the regatta's name, date and the
/// time of writing; with `--pdf` the printed pages of each list beside its page.
int runPublishCommand(const QStringList &args, const QString &iniFolder, bool yes, QTextStream &out, QTextStream &err,
                      QString &usageError);

/// One results list on the index page: the class, its HTML page and, with `--pdf`, its
/// printed pages.
struct PublishedList {
    QString className, page, pdf;
};

/// The page that links the results lists, in class order.
QStringList publishIndexPage(const QString &regattaName, const QString &regattaDate, const QString &stamp,
                             const QList<PublishedList> &lists, bool english);

} // namespace kelvane
