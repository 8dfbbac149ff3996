/*
 * Exports the clubs or boats grid to a spreadsheet file named after the database path. targetPath
 * swaps the extension for ".xls", and run asks before replacing an existing file. run then copies
 * the grid through GridExport, drops blank trailing rows, writes the file and reports the outcome
 * in a message box. Every dialog goes through the UserInterface reference held for the object's
 * life.
 */
#include "output/ClubBoatExport.h"

#include "common/UserInterface.h"
#include "output/GridExport.h"

#include <QAbstractItemModel>
#include <QFileInfo>

#include <algorithm>

namespace kelvane {

namespace {

QString inQuotes(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

} // namespace

ClubBoatExport::ClubBoatExport(UserInterface &ui) : m_ui(ui) {}

QString ClubBoatExport::targetPath(const QString &databasePath)
{
    // Only a dot in the file name itself starts the extension, not one in a folder's name.
    const qsizetype separator = std::max(databasePath.lastIndexOf(u'/'), databasePath.lastIndexOf(u'\\'));
    const qsizetype dot = databasePath.lastIndexOf(u'.');
    // A dot counts only if it comes after the first character of the file name:
    // "C:/data.dir/regatta" becomes "C:/data.dir/regatta.xls", and "/x/.hidden" (separator 2, dot
    // 3) becomes "/x/.hidden.xls".
    const QString stem = dot > separator + 1 ? databasePath.left(dot) : databasePath;
    return stem + QStringLiteral(".xls");
}

bool ClubBoatExport::run(LongLivedDb db, const QString &databasePath, const QAbstractItemModel &grid)
{
    const QString file = targetPath(databasePath);
    // The question is only asked when the file exists, and any answer other than Yes returns false
    // with the file untouched.
    if (QFileInfo::exists(file)
        && m_ui.message(MsgKind::Warning,
                        QStringLiteral("Eine Datei mit dem Namen \r") + inQuotes(file)
                            + QStringLiteral(" existiert bereits!\rÜberschreiben?"),
                        Buttons::YesNo)
               != Answer::Yes)
        return false;

    const bool clubs = db == LongLivedDb::Clubs;
    GridTable table = GridExport::fromModel(grid);
    // A row being inserted that holds nothing yet is no data of the database.
    while (!table.rows.isEmpty() && table.rows.last().join(QString()).trimmed().isEmpty())
        table.rows.removeLast();

    bool written = false;
    {
        // The inner block ends BusyCursor's lifetime before either message box is shown.
        BusyCursor busy(m_ui);
        // The sheet is named "Clubs" or "Boote" by the tab the grid came from.
        written = GridExport::writeSpreadsheet(file, table, clubs ? QStringLiteral("Clubs") : QStringLiteral("Boote"));
    }
    if (!written) {
        m_ui.message(MsgKind::Error, QStringLiteral("Beim Schreiben der Datei %1\rist ein Fehler aufgetreten!").arg(inQuotes(file)),
                     Buttons::Ok);
        return false;
    }
    m_ui.message(MsgKind::Information,
                 (clubs ? QStringLiteral("Die Clubdaten wurden erfolgreich als Excel-Tabelle unter \r")
                        : QStringLiteral("Die Bootedaten wurden erfolgreich als Excel-Tabelle unter \r"))
                     + inQuotes(file) + QStringLiteral(" gespeichert."),
                 Buttons::Ok);
    return true;
}

} // namespace kelvane
