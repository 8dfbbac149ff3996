#pragma once

#include <QString>
#include <QStringList>

namespace kelvane {

/// The text of each page of a PDF file, as pdftotext reads it (layout kept). Fails the
/// running test when pdftotext is missing (scripts/install-deps.sh installs it).
QStringList pdfPages(const QString &path);

} // namespace kelvane
