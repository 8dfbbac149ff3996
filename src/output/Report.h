#pragma once

#include <QImage>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPainter;

namespace kelvane {

/// The banded report engine of the printed lists. A definition says what goes on the pages;
/// layout() cuts it into pages of bands, lines and cells (the page model, which tests read),
/// and one painter routine puts a page of the model onto a PDF file, a printer or the preview.
namespace Report {

enum class BandKind { PageHeader, Title, ColumnHeader, Detail, Child, Summary, Footer, Signature };

/// Positions and sizes are in layout units: points of the page, divided by the model's scale.
struct Cell {
    QString text;
    double x = 0, width = 0;
    bool right = false; ///< right-aligned in its width
    bool centred = false; ///< centred in its width
    /// A line to write or sign on along the foot of the cell (the cell holds no text then).
    bool writeOn = false;
    /// Bold in a line that is not (set by a definition's beforeBand hook).
    bool bold = false;
};

struct Line {
    double y = 0, height = 0; ///< from the top of the printable area
    double fontPt = 0;        ///< in layout units
    bool bold = false;
    QList<Cell> cells;

    /// The cells' texts joined by " | ", empty cells left out.
    QString text() const;
};

/// A frame drawn around one cell over the band's height (a ruled list).
struct Box {
    double x = 0, width = 0;
};

/// An image on the page (the logo, the banner), fitted into its box with its proportions kept.
struct Picture {
    QImage image;
    QRectF box;     ///< layout units, from the top left of the printable area
    QString source; ///< the file it came from, for the reader of the model
};

struct Band {
    BandKind kind = BandKind::Detail;
    double top = 0, height = 0;
    bool ruleBelow = false;
    QList<Line> lines;
    /// Of a list printed in page columns: the page column (from 0) the band stands in.
    int pageColumn = 0;
    QList<Box> boxes; ///< the cells' frames of a ruled list, one per column
    QList<Picture> pictures;
    QList<QLineF> rules; ///< free rules in layout units: the lines to sign on
};

struct Page {
    QList<Band> bands;

    QList<const Band *> bandsOf(BandKind kind) const;
};

struct PageModel {
    QPageLayout layout;
    /// Below 1 when the widest line did not fit the page width: everything is drawn smaller,
    /// never cut off.
    double scale = 1.0;
    int copies = 1;
    QString title; ///< the document title of a PDF
    QList<Page> pages;
};

/// One detail record: its line and the child lines that belong to it (kept on one page).
struct Record {
    QStringList cells;
    QList<QStringList> children;
};

/// Sizes of a column beyond its content, for columns that are filled in by hand.
struct ColumnSize {
    double minWidth = 0;   ///< points: at least this wide, even when the column holds no text
    double fixedWidth = 0; ///< points: exactly this wide; a longer text is cut short with "…"
    bool fill = false;     ///< takes the width left over in the page column
    /// Left-aligned even when every cell holds a number: names such as sail numbers.
    bool left = false;
};

/// A free line of the page header or of the first-page block: a text left, one centred and
/// one right; after the left text optionally a line to write or sign on. The texts may hold
/// pageNumberField() and pageCountField().
struct HeaderLine {
    QString left, centre, right;
    double writeOn = 0; ///< points: length of the line to write on; 0 for none
    bool bold = false;
    double fontScale = 1.0; ///< against the list font
};

/// Stand-ins in header texts for the page's number and the number of pages.
QString pageNumberField();
QString pageCountField();

/// Points in a millimetre: room for handwriting is easier to think of on paper.
inline constexpr double PointsPerMm = 72.0 / 25.4;

/// A graphic of the list and the box it is fitted into.
struct Graphic {
    QImage image;
    QSizeF boxMm;   ///< a width of 0 means the full width of the printable area
    QString source;

    bool isNull() const { return image.isNull(); }
};

/// A part of the summary after its free lines, kept on one page where it fits on one: a bold
/// heading, free lines, a small table with columns of its own, or fields to sign.
struct Block {
    QString heading;
    QStringList lines;
    QStringList columns;     ///< the table's captions (bold, ruled below) …
    QList<QStringList> rows; ///< … and its rows, the columns as wide as this table needs
    bool valuesRight = false; ///< the columns after the first stand right, whatever they hold
    /// Captions under lines to sign on, side by side over the width; each may have a second
    /// line under it (a name).
    QList<QStringList> signatures;
};

struct Definition {
    QString title;         ///< first line of the page header, on every page
    QString headerRight;   ///< right of the title: the list time stamp
    QStringList subtitle;  ///< further page-header lines, on every page
    QStringList titleBlock; ///< first page only, under the page header
    QStringList columns;   ///< column captions, repeated on every page
    /// Supplies the detail records in the program's order until it returns nothing.
    std::function<std::optional<Record>()> nextRecord;
    QStringList summary;   ///< after the last record
    QList<Block> blocks;   ///< after the summary lines
    QString footer;        ///< left in the footer of every page
    QString pageCaption = QStringLiteral("Seite: "); ///< before "n / m" right in the footer
    /// Runs before a band is placed: it may change the band's lines; false leaves the band out.
    std::function<bool(Band &band, int pageIndex)> beforeBand;

    // Lists filled in by hand (check lists). Column captions may hold "\n" for captions of
    // several lines, which then stand at the foot of the column header.
    /// Replaces title, headerRight and subtitle when given: the page header of every page.
    QList<HeaderLine> pageHeader;
    /// First page only, under the page header and the title block.
    QList<HeaderLine> firstPageBlock;
    /// Sizes of the columns by position; a column without one is as wide as its content.
    QList<ColumnSize> columnSizes;
    bool ruled = false;   ///< a frame around every cell of the column header and the detail rows
    double rowHeight = 0; ///< points: detail rows at least this tall
    /// More than 0: detail rows tall enough for so many of them to fill a page column of the
    /// first page (the rows of a form).
    int rowsPerPageColumn = 0;
    /// 1 to 3: the detail records run down the first page column, then the next, then onto
    /// the next page; the column captions stand over every page column.
    int pageColumns = 1;
    bool showFooter = true; ///< false: no footer (a list that numbers its pages in the header)

    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double fontPt = 9;
    QMarginsF marginsMm{15, 10, 10, 10};
    int copies = 1;

    bool subtitleBold = true;
    /// Top left in the page header of the first page; the header's lines stand right of it.
    Graphic logo;
    /// At the foot of every page, under the footer line, centred.
    Graphic banner;
};

/// Pulls every record and lays the list out on A4 pages.
PageModel layout(const Definition &definition);

/// The printable area of the definition's page in points (orientation and margins applied).
QSizeF printableSize(const Definition &definition);
/// The size of the title's font (the title and the time stamp beside it).
double titleFontPt(const Definition &definition);

/// Width of a text in the list font, in points.
double textWidth(const QString &text, double fontPt, bool bold = false);

/// Paints one page of the model. The painter's origin is the top left of the printable area
/// (as a QPdfWriter or QPrinter set up with the model's page layout gives it).
void paintPage(QPainter &painter, const PageModel &model, int pageIndex);

/// Paints every page of the lists, one after the other, onto a paged device (a printer, the
/// preview's printer, a PDF writer), `copies` times. False when the painter could not be
/// opened on the device.
bool print(QPagedPaintDevice &device, const QList<PageModel> &lists, int copies = 1);

/// Writes the pages as a PDF file, one copy, whole or not at all (as TextFile::writeBytes()).
/// On failure returns false and, when error is given, a German sentence naming the file.
bool writePdf(const PageModel &model, const QString &path, QString *error = nullptr);

} // namespace Report
} // namespace kelvane
