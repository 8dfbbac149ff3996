#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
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

enum class BandKind { PageHeader, Title, ColumnHeader, Detail, Child, Summary, Footer };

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

struct Band {
    BandKind kind = BandKind::Detail;
    double top = 0, height = 0;
    bool ruleBelow = false;
    QList<Line> lines;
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

struct Definition {
    QString title;         ///< first line of the page header, on every page
    QString headerRight;   ///< right of the title: the list time stamp
    QStringList subtitle;  ///< further page-header lines, on every page
    QStringList titleBlock; ///< first page only, under the page header
    QStringList columns;   ///< column captions, repeated on every page
    /// Supplies the detail records in the program's order until it returns nothing.
    std::function<std::optional<Record>()> nextRecord;
    QStringList summary;   ///< after the last record
    QString footer;        ///< left in the footer of every page
    QString pageCaption = QStringLiteral("Seite: "); ///< before "n / m" right in the footer
    /// Runs before a band is placed: it may change the band's lines; false leaves the band out.
    std::function<bool(Band &band, int pageIndex)> beforeBand;

    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double fontPt = 9;
    QMarginsF marginsMm{15, 10, 10, 10};
    int copies = 1;
};

/// Pulls every record and lays the list out on A4 pages.
PageModel layout(const Definition &definition);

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
