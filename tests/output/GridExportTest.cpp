/*
 * Tests the three grid writers (spreadsheet XML, HTML and tab-separated text) on one table of
 * awkward cells by reading each written file back. The spreadsheet goes through an XML parser and
 * must yield the same cells. The HTML is decoded as Windows-1252 and searched for fragments, and
 * the text is compared byte for byte. A final test checks that each writer names the target in its
 * error text and leaves no file behind. Each test writes into its own temporary folder.
 */
#include "common/TextFile.h"
#include "output/GridExport.h"
#include "support/Printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

namespace kelvane {
namespace {

// Empty on any open failure.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Cells that break naive writers: markup characters, the text separator, a line break inside
/// a cell, characters outside ASCII and one outside Windows-1252.
GridTable awkwardTable()
{
    // Three rows under three captions, with one empty cell and a caption containing '&', so empty
    // cells and escaped captions are covered as well.
    GridTable t;
    t.captions = {QStringLiteral("Club & Co"), QStringLiteral("Name"), QStringLiteral("Bemerkung")};
    t.rows = {{QStringLiteral("<&>\""), QStringLiteral("a;b"), QStringLiteral("x\ty")},
              {QStringLiteral("Müller €"), QStringLiteral("Zeile 1\nZeile 2"), QString()},
              {QStringLiteral("Łódź"), QStringLiteral("ok"), QStringLiteral("ende")}};
    return t;
}

/// The sheet's cells read back with an XML parser, row by row.
QList<QStringList> parsedSheet(const QByteArray &xml, QString *sheetName, QString *parseError)
{
    // Checks through EXPECT_EQ that every cell is typed String. Rows are returned even after a
    // parse error, and the error text is handed out separately so a test can show it.
    QList<QStringList> rows;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"Worksheet")
            *sheetName = r.attributes().value(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"), QStringLiteral("Name")).toString();
        if (r.isStartElement() && r.name() == u"Row")
            rows.append(QStringList());
        if (r.isStartElement() && r.name() == u"Data") {
            EXPECT_EQ(r.attributes().value(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"), QStringLiteral("Type")), u"String");
            rows.last().append(r.readElementText());
        }
    }
    *parseError = r.hasError() ? r.errorString() : QString();
    return rows;
}

class GridExportTest : public ::testing::Test {
protected:
    // Every path resolves inside the temporary folder, which goes away with the fixture.
    QString path(const char *name) const { return QDir(tmp.path()).filePath(QString::fromUtf8(name)); }
    QTemporaryDir tmp;
};

TEST_F(GridExportTest, TheSpreadsheetParsesBackToTheSameCells)
{
    const GridTable t = awkwardTable();
    // The third argument becomes the worksheet's name.
    ASSERT_TRUE(GridExport::writeSpreadsheet(path("a.xls"), t, QStringLiteral("Clubs")));
    const QByteArray xml = readAll(path("a.xls"));
    // The file must open with the XML declaration, the mso-application instruction and the
    // Workbook root in the spreadsheet namespace, each line ending in CRLF.
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
                               "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\""));
    QString sheet, error;
    const QList<QStringList> rows = parsedSheet(xml, &sheet, &error);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(sheet, "Clubs");
    // One caption row plus three data rows. Every cell must come back exactly, including the line
    // break, the tab and letters outside Windows-1252.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], t.captions);
    for (int i = 0; i < t.rows.size(); ++i)
        EXPECT_EQ(rows[i + 1], t.rows[i]) << i;
}

TEST_F(GridExportTest, ControlCharactersInACellDoNotSpoilTheSpreadsheet)
{
    GridTable t;
    t.captions = {QStringLiteral("A")};
    // 0x01 is not allowed in XML 1.0 and 0xD800 is a lone high surrogate. Both must be dropped so
    // that the file parses and the cell reads "abc".
    t.rows = {{QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0xD800) + QStringLiteral("c")}};
    ASSERT_TRUE(GridExport::writeSpreadsheet(path("c.xls"), t, QStringLiteral("S")));
    QString sheet, error;
    const QList<QStringList> rows = parsedSheet(readAll(path("c.xls")), &sheet, &error);
    EXPECT_EQ(error, QString());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1], QStringList{"abc"});
}

TEST_F(GridExportTest, HtmlIsACompleteWindows1252DocumentWithEscapedCells)
{
    // The title is escaped both in the title element and in the table caption.
    ASSERT_TRUE(GridExport::writeHtml(path("a.htm"), awkwardTable(), QStringLiteral("Clubs <alle>")));
    const QString html = TextFile::fromCp1252(readAll(path("a.htm")));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n<title>Clubs &lt;alle&gt;</title>"));
    EXPECT_TRUE(html.contains("<caption>Clubs &lt;alle&gt;</caption>"));
    EXPECT_TRUE(html.contains("<tr><th>Club &amp; Co</th><th>Name</th><th>Bemerkung</th></tr>"));
    EXPECT_TRUE(html.contains("<tr><td>&lt;&amp;&gt;&quot;</td><td>a;b</td><td>x\ty</td></tr>"));
    // A newline in a cell becomes <br>, while letters the code page has, such as ü and €, are
    // written as they are.
    EXPECT_TRUE(html.contains("<tr><td>Müller €</td><td>Zeile 1<br>Zeile 2</td><td></td></tr>"));
    EXPECT_TRUE(html.contains("<td>&#321;ód&#378;</td>")) << "letters the code page lacks as references";
    EXPECT_TRUE(html.endsWith("</table>\r\n</body>\r\n</html>\r\n"));
}

TEST_F(GridExportTest, TextIsTabSeparatedWindows1252WithCrLf)
{
    ASSERT_TRUE(GridExport::writeText(path("a.txt"), awkwardTable()));
    // A tab or line break inside a cell would shift the columns; ';' and quotes stay as typed.
    const QByteArray expected = QByteArray("Club & Co\tName\tBemerkung\r\n"
                                           "<&>\"\ta;b\tx y\r\n"
                                           "M\xFCller \x80\tZeile 1 Zeile 2\t\r\n"
                                           "?\xF3" "d?\tok\tende\r\n");
    // The tab in "x\ty" and the newline in "Zeile 1\nZeile 2" both become spaces. ü is byte 0xFC
    // and € byte 0x80, while Ł and ź, lacking in the code page, become '?'. The split literal
    // "\xF3" "d?" keeps the hex escape from taking the 'd'.
    EXPECT_EQ(readAll(path("a.txt")), expected);
}

TEST_F(GridExportTest, AFailedWriteNamesTheFileAndLeavesNothing)
{
    // The folder "fehlt" is never created, so opening the target fails for every writer.
    const QString target = QDir(tmp.path()).filePath(QStringLiteral("fehlt/a.out"));
    using Writer = std::function<bool(QString *)>;
    // All three writers take the same target and an error string, so one loop checks each of them.
    const std::pair<const char *, Writer> writers[] = {
        {"spreadsheet", [&](QString *e) { return GridExport::writeSpreadsheet(target, awkwardTable(), "S", e); }},
        {"html", [&](QString *e) { return GridExport::writeHtml(target, awkwardTable(), "T", e); }},
        {"text", [&](QString *e) { return GridExport::writeText(target, awkwardTable(), e); }},
    };
    for (const auto &[name, write] : writers) {
        QString error;
        EXPECT_FALSE(write(&error)) << name;
        // Only the prefix with the quoted path is checked; the system's reason after the colon may
        // vary.
        EXPECT_TRUE(error.startsWith(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: ").arg(target))) << name;
        // No partial file may remain after a failed write.
        EXPECT_FALSE(QFile::exists(target)) << name;
    }
}

} // namespace
} // namespace kelvane
