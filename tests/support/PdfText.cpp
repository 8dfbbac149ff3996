/*
 * Runs pdftotext on a PDF with the layout kept and UTF-8 output, then splits the output at form
 * feeds into one string per page. If the tool fails, the running test fails and the result is
 * empty.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace kelvane {

QStringList pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed or is missing (scripts/install-deps.sh installs poppler-utils): "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    // pdftotext ends every page with a form feed.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    // The form feed after the last page leaves an empty tail, which would otherwise count as one
    // page too many.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace kelvane
