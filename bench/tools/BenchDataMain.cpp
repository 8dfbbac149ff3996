// Writes the made-up regattas of the benchmarks as files, for timing the command-line tool as
// a whole process (bench/commands.sh): kelvane_benchdata FOLDER
#include "BenchRegattas.h"
#include "common/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("usage: kelvane_benchdata FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(args[1]);
    if (!QDir().mkpath(folder.path())) {
        std::fputs("cannot make the folder\n", stderr);
        return 1;
    }
    using namespace kelvane;
    // one 1,000-boat class over 15 races
    TextFile::writeText(folder.filePath(QStringLiteral("Gross_V4.7.csv")), bench::largeRegatta(1000));
    // five classes, 100 boats, and 500 registration lines of 54 columns for them
    TextFile::writeText(folder.filePath(QStringLiteral("Meisterschaft_V4.7.csv")), bench::championship(100, 5, 2));
    TextFile::writeText(folder.filePath(QStringLiteral("Meldungen.csv")), bench::registrationFile(500));
    TextFile::writeText(folder.filePath(QStringLiteral("MeldeDaten.ini")), bench::registrationMap());
    // group racing: 400 boats in four groups over 12 races, the last split's races to score
    TextFile::writeText(folder.filePath(QStringLiteral("Gruppen_V4.7.csv")), bench::groupRegatta(400, 4, 12));
    return 0;
}
