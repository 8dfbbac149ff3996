#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

namespace kelvane {

/// A grid as it is handed to other programs: the column captions and the rows' cell texts,
/// each row as long as the captions.
struct GridTable {
    QStringList captions;
    QList<QStringList> rows;
};

/// Writers of a grid to a spreadsheet, an HTML table or tab-separated text. Each file is
/// written under a temporary name beside the target and renamed over it only when complete,
/// so a failure leaves the old file (or none) but never half of one. On failure a writer
/// returns false and, when error is given, a German sentence naming the file and the cause.
namespace GridExport {

/// The captions of the model's horizontal header and the display texts of every row, in the
/// model's column order.
GridTable fromModel(const QAbstractItemModel &model);
/// Only the given rows of the model, in the given order; rows outside the model are skipped.
GridTable fromModel(const QAbstractItemModel &model, const QList<int> &rows);

/// Spreadsheet XML that spreadsheet programs open from a ".xls" name: one sheet named
/// sheetName, the captions as its first row, every cell a text cell.
QString spreadsheetXml(const GridTable &table, const QString &sheetName);
bool writeSpreadsheet(const QString &path, const GridTable &table, const QString &sheetName, QString *error = nullptr);

/// A small UTF-8 HTML document with one table headed by the captions, title as its caption.
QString htmlDocument(const GridTable &table, const QString &title);
bool writeHtml(const QString &path, const GridTable &table, const QString &title, QString *error = nullptr);

/// The captions and then each row on a line of its own, cells separated by a tab; Windows-1252
/// with CR LF. A tab or line break inside a cell becomes a blank so the columns stay in line.
QStringList textLines(const GridTable &table);
bool writeText(const QString &path, const GridTable &table, QString *error = nullptr);

} // namespace GridExport
} // namespace kelvane
