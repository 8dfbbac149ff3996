// Builds the help file beside the program from the user guide:
//   kelvane-helpfile docs/user-guide.md bin/Kelvane47Hilfe.html

#include "output/HelpFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

// Exit codes: 2 for a wrong number of arguments, 1 when the guide cannot be read or the help file
// cannot be written, 0 on success.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "Aufruf: kelvane-helpfile BENUTZERHANDBUCH.md HILFE.html\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Datei nicht lesbar: %s\n", qPrintable(args[1]));
        return 1;
    }
    // The guide is read as UTF-8, and the page title is fixed.
    const QString html = kelvane::HelpFile::htmlFromMarkdown(QString::fromUtf8(in.readAll()), QStringLiteral("Kelvane-Hilfe"));
    QSaveFile out(args[2]);
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves an existing help file untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(html.toUtf8()) < 0 || !out.commit()) {
        std::fprintf(stderr, "Datei nicht schreibbar: %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
