/*
 * Turns an item model's display texts into a GridTable and renders that table as spreadsheet XML,
 * an HTML table or tab-separated lines, each with its own text escaping. fromModel reads captions
 * from the horizontal header and cells by DisplayRole, and the renderers only read the table. The
 * write functions hand the rendered text to TextFile as UTF-8 bytes (spreadsheet), Windows-1252
 * bytes (HTML) or lines (text). escaped serves both the XML and HTML paths, and htmlText adds
 * character references for what Windows-1252 cannot hold.
 */
#include "output/GridExport.h"

#include "common/TextFile.h"

#include <QAbstractItemModel>

namespace kelvane::GridExport {

namespace {

// Text for XML and HTML: the markup characters as entities, a line break as lineBreak, and the
// control characters XML does not allow at all dropped (a grid cell may hold anything that
// was typed or imported, and a file a parser refuses would be worse than a lost control byte).
QString escaped(const QString &text, QLatin1String lineBreak)
{
    QString out;
    // An eighth extra is reserved as room for entities; longer output still grows as needed.
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        // CR LF is one break and a lone CR is one too: "a\r\nb" with "&#10;" gives "a&#10;b", not
        // two breaks.
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += lineBreak;
            break;
        case u'\n': out += lineBreak; break;
        case u'\t': out += c; break;
        default:
            // Tab, CR and LF were handled above, so this drops only the other C0 controls and the
            // noncharacters U+FFFE and U+FFFF.
            if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                break;
            // A high half followed by a low half is copied as a pair. A lone low half, or a high
            // half followed by anything else, is dropped, and the following character is handled
            // in the next iteration.
            if (c.isSurrogate()) {
                // Only a proper pair is a character; a stray half makes the file unreadable.
                if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                    out += c;
                    out += text[++i];
                }
                break;
            }
            out += c;
        }
    }
    return out;
}

QString xmlText(const QString &text)
{
    // The break is written as a character reference so the spreadsheet keeps it inside the cell
    // text.
    return escaped(text, QLatin1String("&#10;"));
}

/// HTML files are Windows-1252 like every text file of the program: a character that code page
/// has no byte for is written as a character reference, so nothing is lost.
QString htmlText(const QString &text)
{
    // Escaping comes first, so the entities and "<br>" it inserts are ASCII and pass unchanged
    // through the loop below.
    const QString plain = escaped(text, QLatin1String("<br>"));
    QString out;
    out.reserve(plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain[i];
        if (c.unicode() < 0x80) {
            out += c;
            continue;
        }
        char32_t codePoint = c.unicode();
        // A surrogate pair is joined into one code point so the pair is judged and referenced as
        // one character.
        if (c.isHighSurrogate() && i + 1 < plain.size() && plain[i + 1].isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(c, plain[++i]);
        const QString one = QString::fromUcs4(&codePoint, 1);
        // A character is kept only if it survives a round trip through Windows-1252. "€" (U+20AC)
        // has a byte there and stays, while "Ł" (U+0141) has none and becomes "&#321;". Code
        // points above U+FFFF always become references.
        if (codePoint <= 0xFFFF && TextFile::fromCp1252(TextFile::toCp1252(one)) == one)
            out += one;
        else
            out += QStringLiteral("&#%1;").arg(static_cast<uint>(codePoint));
    }
    return out;
}

// Each tab, CR or LF becomes one blank, so a CR LF inside a cell becomes two blanks.
QString textCell(QString text)
{
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

} // namespace

// The list of all row numbers goes through the other overload, so both share one way of reading
// cells.
GridTable fromModel(const QAbstractItemModel &model)
{
    QList<int> rows;
    const int count = model.rowCount();
    rows.reserve(count);
    for (int row = 0; row < count; ++row)
        rows.append(row);
    return fromModel(model, rows);
}

GridTable fromModel(const QAbstractItemModel &model, const QList<int> &rows)
{
    GridTable table;
    // Only top-level rows and columns are read. Every row gets exactly this many cells, so rows
    // line up with the captions.
    const int columns = model.columnCount();
    for (int column = 0; column < columns; ++column)
        table.captions.append(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    const int count = model.rowCount();
    for (int row : rows) {
        // Rows outside the model are skipped silently, and a row number given twice appears twice.
        if (row < 0 || row >= count)
            continue;
        QStringList cells;
        cells.reserve(columns);
        for (int column = 0; column < columns; ++column)
            cells.append(model.data(model.index(row, column), Qt::DisplayRole).toString());
        table.rows.append(cells);
    }
    return table;
}

QString spreadsheetXml(const GridTable &table, const QString &sheetName)
{
    QString xml;
    xml += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                         "<?mso-application progid=\"Excel.Sheet\"?>\r\n"
                         "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\""
                         " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n"
                         " <Styles>\r\n"
                         "  <Style ss:ID=\"Caption\"><Font ss:Bold=\"1\"/></Style>\r\n"
                         " </Styles>\r\n");
    // The sheet name is escaped like cell text because it sits inside an attribute value.
    xml += QLatin1String(" <Worksheet ss:Name=\"") + xmlText(sheetName) + QLatin1String("\">\r\n  <Table>\r\n");
    auto addRow = [&xml](const QStringList &cells, bool caption) {
        xml += QLatin1String("   <Row>");
        for (const QString &cell : cells) {
            // The caption row refers to the bold "Caption" style declared in Styles above.
            xml += caption ? QLatin1String("<Cell ss:StyleID=\"Caption\">") : QLatin1String("<Cell>");
            // Every cell is typed String, so the spreadsheet takes the text as shown rather than
            // reading it as a number or date.
            xml += QLatin1String("<Data ss:Type=\"String\">") + xmlText(cell) + QLatin1String("</Data></Cell>");
        }
        xml += QLatin1String("</Row>\r\n");
    };
    addRow(table.captions, true);
    for (const QStringList &row : table.rows)
        addRow(row, false);
    xml += QLatin1String("  </Table>\r\n </Worksheet>\r\n</Workbook>\r\n");
    return xml;
}

bool writeSpreadsheet(const QString &path, const GridTable &table, const QString &sheetName, QString *error)
{
    // The XML declaration names UTF-8 and the text is encoded with toUtf8, so declaration and
    // bytes agree.
    return TextFile::writeBytes(path, spreadsheetXml(table, sheetName).toUtf8(), error);
}

QString htmlDocument(const GridTable &table, const QString &title)
{
    QString html;
    const QString escapedTitle = htmlText(title);
    // The meta charset matches the Windows-1252 bytes writeHtml produces. The title is escaped
    // once and used both as the page title and as the table caption.
    html += QLatin1String("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n<title>") + escapedTitle
            + QLatin1String("</title>\r\n<style>\r\n"
                            "body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; }\r\n"
                            "table { border-collapse: collapse; }\r\n"
                            "caption { font-weight: bold; font-size: 12pt; text-align: left; padding: 4px 0; }\r\n"
                            "th, td { border: 1px solid #808080; padding: 2px 6px; text-align: left; vertical-align: top; }\r\n"
                            "th { background: #e0e0e0; }\r\n"
                            "</style>\r\n</head>\r\n<body>\r\n<table>\r\n<caption>")
            + escapedTitle + QLatin1String("</caption>\r\n<thead>\r\n<tr>");
    for (const QString &caption : table.captions)
        html += QLatin1String("<th>") + htmlText(caption) + QLatin1String("</th>");
    html += QLatin1String("</tr>\r\n</thead>\r\n<tbody>\r\n");
    for (const QStringList &row : table.rows) {
        html += QLatin1String("<tr>");
        for (const QString &cell : row)
            html += QLatin1String("<td>") + htmlText(cell) + QLatin1String("</td>");
        html += QLatin1String("</tr>\r\n");
    }
    html += QLatin1String("</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n");
    return html;
}

bool writeHtml(const QString &path, const GridTable &table, const QString &title, QString *error)
{
    // Any character Windows-1252 lacks is already a character reference after htmlText, so this
    // conversion has nothing left to replace.
    return TextFile::writeBytes(path, TextFile::toCp1252(htmlDocument(table, title)), error);
}

QStringList textLines(const GridTable &table)
{
    QStringList lines;
    lines.reserve(table.rows.size() + 1);
    // Cleaning each cell first leaves the joining tabs as the only tabs on the line.
    auto line = [](const QStringList &cells) {
        QStringList clean;
        clean.reserve(cells.size());
        for (const QString &cell : cells)
            clean.append(textCell(cell));
        return clean.join(QLatin1Char('\t'));
    };
    lines.append(line(table.captions));
    for (const QStringList &row : table.rows)
        lines.append(line(row));
    return lines;
}

bool writeText(const QString &path, const GridTable &table, QString *error)
{
    return TextFile::writeLines(path, textLines(table), error);
}

} // namespace kelvane::GridExport
