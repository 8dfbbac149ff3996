/*
 * Builds the sample clubs and boat-type database files from ';'-separated text lists. readList
 * turns a list into a header and rows. build creates the table in a temporary file, lets a fill
 * function post the records and renames the file over the target. buildClubs and buildBoats supply
 * fill functions that number the keys as ClubBoatKeys does. ensureDefaults runs at start and
 * builds a file only when its configured path is the default file of the ini folder and that file
 * does not exist yet.
 */
#include "data/DefaultDatabases.h"

#include "common/ProgramData.h"
#include "data/ClubBoatRules.h"
#include "data/LongLivedDatabases.h"
#include "data/TableDefs.h"
#include "data/TableView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace kelvane::DefaultDatabases {

namespace {

const QString ClubsList = QStringLiteral("Clubs-4_2013.csv");
const QString BoatsList = QStringLiteral("Boote-4_2013.csv");

struct TextList {
    QStringList header;
    QVector<QStringList> rows;
    QString value(const QStringList &row, const QString &field) const
    {
        // A column missing from the header, or a row shorter than the header, yields an empty
        // string.
        const qsizetype i = header.indexOf(field);
        return i < 0 ? QString() : row.value(i).trimmed();
    }
};

TextList readList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(path, file.errorString());
    const QString text = QStringDecoder(QStringDecoder::Utf8)(file.readAll());
    TextList list;
    // Lines are split on '\n' and the '\r' of CRLF endings is dropped. Cells are split on ';'
    // without quoting, so a ';' inside a value splits that value. Only a '#' in the first column
    // marks a comment.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char(';'));
        // The first line that is neither blank nor a comment becomes the header; its cells are
        // trimmed after the loop.
        if (list.header.isEmpty())
            list.header = cells;
        else
            list.rows << cells;
    }
    for (QString &h : list.header)
        h = h.trimmed();
    return list;
}

/// Builds into a temporary file and renames it over the target only when complete, so that a
/// failure never leaves half a database under the name the program opens.
template <typename Fill>
int build(const QString &dbPath, const QVector<FieldDef> &fields, const QString &tableName, const QString &primary, Fill fill)
{
    // The temporary file lies beside the target, e.g. "clubs.db" is built as "clubs.db.kvtmp".
    const QString temp = dbPath + QStringLiteral(".kvtmp");
    int count = 0;
    try {
        Engine::createTable(temp, fields, tableName);
        Engine::addPrimaryIndex(temp, primary);
        {
            TableView main(QStringLiteral("Build"));
            // The lookup reads the same temporary file with a case-insensitive filter. Each new
            // key is numbered against the records of the same name that the fill has already
            // posted there.
            TableView lookup(QStringLiteral("BuildLookup"));
            main.setFilePath(temp);
            lookup.setFilePath(temp);
            lookup.setCaseInsensitiveFilter(true);
            main.open();
            lookup.open();
            TransactionScope tx{&main};
            count = fill(main, lookup);
        }
        // Closed files carry no index: the program adds it when it opens them.
        Engine::dropPrimaryIndex(temp);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    // The old target is removed first, because QFile::rename fails when the new name exists. If
    // the rename then fails, neither file remains.
    QFile::remove(dbPath);
    if (!QFile::rename(temp, dbPath)) {
        QFile::remove(temp);
        throw EngineError(dbPath, QStringLiteral("Datei kann nicht angelegt werden"));
    }
    return count;
}

} // namespace

QStringList sourceFolders(const QString &programFolder)
{
    return ProgramData::folders(programFolder);
}

int buildClubs(const QString &csvPath, const QString &dbPath)
{
    const TextList list = readList(csvPath);
    return build(dbPath, TableDefs::clubsFields(), QStringLiteral("Clubs"), TableDefs::clubsPrimaryIndex(),
                 [&](TableView &main, TableView &lookup) {
                     int n = 0;
                     for (const QStringList &row : list.rows) {
                         const QString club = list.value(row, QStringLiteral("Club"));
                         // Rows without an abbreviation are skipped and not counted in the
                         // returned total.
                         if (club.isEmpty())
                             continue;
                         ClubBoatKeys::filterOn(lookup, QStringLiteral("Club"), club);
                         const int seq = ClubBoatKeys::firstFreeSequence(lookup, QStringLiteral("ClubIndex"));
                         main.insert();
                         main.setText(QStringLiteral("ClubIndex"), ClubBoatKeys::clubIndex(club, seq));
                         main.setText(QStringLiteral("Club"), club);
                         main.setText(QStringLiteral("DSVNr"), list.value(row, QStringLiteral("DSVNr")).toUpper());
                         main.setText(QStringLiteral("ClubName"), list.value(row, QStringLiteral("ClubName")));
                         main.setText(QStringLiteral("Bemerkung"), list.value(row, QStringLiteral("Bemerkung")));
                         main.post();
                         ++n;
                     }
                     return n;
                 });
}

int buildBoats(const QString &csvPath, const QString &dbPath)
{
    const TextList list = readList(csvPath);
    return build(dbPath, TableDefs::bootsFields(), QStringLiteral("Boote"), TableDefs::bootsPrimaryIndex(),
                 [&](TableView &main, TableView &lookup) {
                     int n = 0;
                     for (const QStringList &row : list.rows) {
                         const QString boat = list.value(row, QStringLiteral("Boot"));
                         const int yst = list.value(row, QStringLiteral("Yst")).toInt();
                         // A yardstick that is not a number reads as 0, so such rows are skipped
                         // along with those outside 10..999, the range boatBeforePost accepts.
                         if (boat.isEmpty() || yst < 10 || yst > 999)
                             continue;
                         ClubBoatKeys::filterOn(lookup, QStringLiteral("Boot"), boat);
                         const int seq = ClubBoatKeys::firstFreeSequence(lookup, QStringLiteral("BootIndex"));
                         main.insert();
                         main.setText(QStringLiteral("BootIndex"), ClubBoatKeys::bootIndex(boat, seq));
                         main.setText(QStringLiteral("Aktiv"), list.value(row, QStringLiteral("Aktiv")));
                         main.setText(QStringLiteral("Boot"), boat);
                         main.setInteger(QStringLiteral("Yst"), yst);
                         main.setText(QStringLiteral("Ystick"), QString::number(yst));
                         for (const char *f : {"AB", "Def", "Kategorie", "Bemerkung"})
                             main.setText(QLatin1String(f), list.value(row, QLatin1String(f)));
                         main.post();
                         ++n;
                     }
                     return n;
                 });
}

QStringList ensureDefaults(const QString &iniFolder, const QString &programFolder, const QString &clubsPath,
                           const QString &boatsPath)
{
    QStringList built;
    // Without an ini folder there is no default location, so nothing is built.
    if (iniFolder.isEmpty())
        return built;
    struct Default {
        QString path;
        const char *fileName;
        QString listName;
        int (*builder)(const QString &, const QString &);
    };
    const Default defaults[] = {
        {clubsPath, LongLivedDatabases::DefaultClubsFile, ClubsList, &buildClubs},
        {boatsPath, LongLivedDatabases::DefaultBoatsFile, BoatsList, &buildBoats},
    };
    for (const Default &d : defaults) {
        const QString target = QDir(iniFolder).absoluteFilePath(QString::fromLatin1(d.fileName));
        // Skips a database whose configured path is not the ini folder's default file, and any
        // target that already exists.
        if (QFileInfo(d.path).absoluteFilePath() != target || QFileInfo::exists(target))
            continue;
        for (const QString &folder : sourceFolders(programFolder)) {
            const QString list = QDir(folder).absoluteFilePath(d.listName);
            if (!QFileInfo::exists(list))
                continue;
            try {
                d.builder(list, target);
                built << target;
            } catch (const EngineError &) {
                // Without the sample the program still runs; opening the database tells why.
            }
            // Only the first folder that holds the list is tried. A failed build is not retried
            // from later folders and is left out of the returned list; exceptions other than
            // EngineError pass through.
            break;
        }
    }
    return built;
}

} // namespace kelvane::DefaultDatabases
