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
};

struct Line {
    double y = 0, height = 0; ///< from the top of the printable area
    double fontPt = 0;        ///< in layout units
    bool bold = false;
    QList<Cell> cells;

    /// The cells' texts joined by " | ", empty cells left out.
    QString text() const;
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

/// Writes the pages as a PDF file, one copy.
bool writePdf(const PageModel &model, const QString &path);

} // namespace Report
} // namespace kelvane
