#include "output/Report.h"

#include "common/TextFile.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace kelvane::Report {

namespace {

// Text is measured on a 720 dpi image, so widths in points come out to a tenth of a pixel
// whatever the screen is.
constexpr double MeasureDpi = 720.0;
constexpr double LineFactor = 1.3;  // line height per font size
constexpr double TitleFactor = 1.4; // the title's font against the list font

QFont listFont(double pointSize, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

/// The device texts are measured on.
QImage &measureProbe()
{
    static QImage probe = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(MeasureDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return probe;
}

/// The text cut short with "…" to fit a width in points.
QString elided(const QString &text, double fontPt, bool bold, double width)
{
    const QFontMetricsF fm(listFont(fontPt, bold), &measureProbe());
    return fm.elidedText(text, Qt::ElideRight, width * MeasureDpi / 72.0);
}

enum class CellKind { Number, Code, Text };

/// Ranks, points, times and amounts stand right in their column; a finishing code ("DNF",
/// "(OCS)") among them keeps the column right-aligned, but a column of codes alone (the
/// nationality) stays left.
CellKind cellKind(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\(?[0-9]+([.,:][0-9]+)*\)?[a-z]?$)"));
    static const QRegularExpression code(QStringLiteral(R"(^\(?[A-Z]{3}\)?$)"));
    const QString t = text.trimmed();
    if (number.match(t).hasMatch())
        return CellKind::Number;
    return code.match(t).hasMatch() ? CellKind::Code : CellKind::Text;
}

struct Grid {
    std::vector<double> x, width;
    std::vector<bool> right;
    double total = 0;
    std::vector<bool> cut; ///< fixed width: longer texts are cut short
};

/// Column captions split at "\n" into rows, each caption standing at the foot of the header:
/// a caption of one line beside one of two lines stands on the second row.
QList<QStringList> captionRows(const QStringList &captions)
{
    qsizetype rows = 1;
    for (const QString &c : captions)
        rows = std::max(rows, c.count(u'\n') + 1);
    QList<QStringList> out(rows, QStringList(captions.size()));
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const QStringList parts = captions[i].split(u'\n');
        for (qsizetype p = 0; p < parts.size(); ++p)
            out[rows - parts.size() + p][i] = parts[p];
    }
    return out;
}

Grid columnGrid(const QStringList &captions, const std::vector<Record> &records, double fontPt)
{
    size_t n = static_cast<size_t>(captions.size());
    for (const Record &r : records) {
        n = std::max(n, static_cast<size_t>(r.cells.size()));
        for (const QStringList &c : r.children)
            n = std::max(n, static_cast<size_t>(c.size()));
    }
    Grid g;
    g.width.assign(n, 0.0);
    std::vector<int> numeric(n, 0), texts(n, 0);
    auto take = [&](const QStringList &cells, bool bold) {
        for (size_t i = 0; i < static_cast<size_t>(cells.size()); ++i) {
            const QString &t = cells[static_cast<qsizetype>(i)];
            if (t.isEmpty())
                continue;
            g.width[i] = std::max(g.width[i], textWidth(t, fontPt, bold));
            if (bold)
                continue;
            const CellKind kind = cellKind(t);
            if (kind == CellKind::Number)
                ++numeric[i];
            else if (kind == CellKind::Text)
                ++texts[i];
        }
    };
    for (const QStringList &row : captionRows(captions))
        take(row, true);
    for (const Record &r : records) {
        take(r.cells, false);
        for (const QStringList &c : r.children)
            take(c, false);
    }
    const double gap = fontPt * 0.9;
    g.x.assign(n, 0.0);
    g.right.assign(n, false);
    g.cut.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
        g.x[i] = g.total;
        g.right[i] = numeric[i] > 0 && texts[i] == 0;
        g.total += g.width[i] + (i + 1 < n ? gap : 0.0);
    }
    return g;
}

Line textLine(const QString &text, double fontPt, bool bold, double width)
{
    Line l;
    l.fontPt = fontPt;
    l.bold = bold;
    l.height = fontPt * LineFactor;
    l.cells << Cell{text, 0, width, false};
    return l;
}

Line gridLine(const QStringList &cells, const Grid &g, double fontPt, bool bold)
{
    Line l;
    l.fontPt = fontPt;
    l.bold = bold;
    l.height = fontPt * LineFactor;
    for (size_t i = 0; i < static_cast<size_t>(cells.size()) && i < g.x.size(); ++i)
        if (!cells[static_cast<qsizetype>(i)].isEmpty()) {
            const QString &t = cells[static_cast<qsizetype>(i)];
            l.cells << Cell{g.cut[i] ? elided(t, fontPt, bold, g.width[i]) : t, g.x[i], g.width[i], g.right[i]};
        }
    return l;
}

Band makeBand(BandKind kind, QList<Line> lines)
{
    Band b;
    b.kind = kind;
    b.lines = std::move(lines);
    for (const Line &l : b.lines)
        b.height += l.height;
    return b;
}

// --- lists filled in by hand ---------------------------------------------------------------

/// Room between the cells of a ruled list and the frame around them, on each side.
double cellPadding(double fontPt)
{
    return fontPt * 0.3;
}

/// Gives the columns their minimum and fixed widths and, in a ruled list, room inside the
/// frames; the columns are placed anew.
void sizeColumns(Grid &g, const Definition &d, double fontPt)
{
    for (size_t i = 0; i < g.width.size() && i < static_cast<size_t>(d.columnSizes.size()); ++i) {
        const ColumnSize &size = d.columnSizes[static_cast<qsizetype>(i)];
        if (size.left)
            g.right[i] = false;
        if (size.fixedWidth > 0) {
            g.width[i] = size.fixedWidth;
            g.cut[i] = true;
        } else {
            g.width[i] = std::max(g.width[i], size.minWidth);
        }
    }
    // A ruled list frames every cell: the gap between two columns is twice the padding, and
    // the first frame starts at the margin.
    const double gap = d.ruled ? 2 * cellPadding(fontPt) : fontPt * 0.9;
    const double lead = d.ruled ? cellPadding(fontPt) : 0.0;
    g.total = lead;
    for (size_t i = 0; i < g.width.size(); ++i) {
        g.x[i] = g.total;
        g.total += g.width[i] + (i + 1 < g.width.size() ? gap : lead);
    }
}

/// The column that fills the page column takes what is left over of `columnWidth`.
void fillColumn(Grid &g, const Definition &d, double columnWidth)
{
    const double extra = columnWidth - g.total;
    if (extra <= 0)
        return;
    for (size_t i = 0; i < g.width.size() && i < static_cast<size_t>(d.columnSizes.size()); ++i)
        if (d.columnSizes[static_cast<qsizetype>(i)].fill) {
            g.width[i] += extra;
            for (size_t k = i + 1; k < g.x.size(); ++k)
                g.x[k] += extra;
            g.total += extra;
            return;
        }
}

/// The frames of a ruled row: each column's cell with its padding.
QList<Box> gridBoxes(const Grid &g, double fontPt)
{
    QList<Box> boxes;
    const double pad = cellPadding(fontPt);
    for (size_t i = 0; i < g.x.size(); ++i)
        boxes << Box{g.x[i] - pad, g.width[i] + 2 * pad};
    return boxes;
}

/// Width of page columns side by side, each `columnWidth` wide.
double pageColumnsWidth(double columnWidth, int pageColumns, double gutter)
{
    return pageColumns * columnWidth + (pageColumns - 1) * gutter;
}

double headerLineWidth(const HeaderLine &h, double fontPt)
{
    const double pt = fontPt * h.fontScale;
    const double gap = 3 * fontPt;
    double w = textWidth(h.left, pt, h.bold) + (h.writeOn > 0 ? fontPt * 0.5 + h.writeOn : 0.0);
    for (const QString *t : {&h.centre, &h.right})
        if (!t->isEmpty())
            w += gap + textWidth(QString(*t).replace(pageNumberField(), QStringLiteral("999"))
                                     .replace(pageCountField(), QStringLiteral("999")),
                                 pt, h.bold);
    return w;
}

Line headerLine(const HeaderLine &h, double fontPt, double width)
{
    const double pt = fontPt * h.fontScale;
    Line l = textLine(h.left, pt, h.bold, width);
    if (h.left.isEmpty())
        l.cells.clear();
    if (h.writeOn > 0) {
        Cell line;
        line.x = (h.left.isEmpty() ? 0.0 : textWidth(h.left, pt, h.bold) + fontPt * 0.5);
        line.width = h.writeOn;
        line.writeOn = true;
        l.cells << line;
    }
    if (!h.centre.isEmpty()) {
        Cell c{h.centre, 0, width, false};
        c.centred = true;
        l.cells << c;
    }
    if (!h.right.isEmpty())
        l.cells << Cell{h.right, 0, width, true};
    return l;
}

/// Puts the page's number and the number of pages into the header texts of a page.
void fillPageFields(Page &page, int number, int count)
{
    for (Band &band : page.bands)
        for (Line &line : band.lines)
            for (Cell &cell : line.cells)
                cell.text.replace(pageNumberField(), QString::number(number)).replace(pageCountField(), QString::number(count));
}

/// Cuts the bands into pages: page header, the title block on the first page, the column
/// header, as many detail bands (each with its child lines) as fit, the summary line by line,
/// then the summary's blocks.
class Paginator {
public:
    /// footerExtra: what the footer needs beyond its line (the banner under it).
    Paginator(const Definition &d, double pageHeight, double lineHeight, double footerExtra = 0)
        : m_def(d), m_bottom(pageHeight - 1.5 * lineHeight - footerExtra)
    {
    }

    /// Without a footer the bands may run down to the foot of the page.
    void setBottom(double bottom) { m_bottom = bottom; }
    /// Page columns side by side, each `offset` to the right of the one before.
    void setPageColumns(int count, double offset)
    {
        m_pageColumns = std::max(1, count);
        m_offset = offset;
    }
    /// The first page's header, when it differs from the others (the logo beside it).
    void setFirstHeader(Band header) { m_firstHeader = std::move(header); }

    void startPage(const Band &header, const std::optional<Band> &titleBlock, const Band &columns)
    {
        pages.append(Page{});
        m_y = 0;
        m_lowest = 0;
        m_column = 0;
        place(pages.size() == 1 && m_firstHeader ? *m_firstHeader : header);
        if (titleBlock && pages.size() == 1)
            place(*titleBlock);
        m_columnTop = m_y;
        place(columns);
        m_empty = true;
    }

    /// Goes on at the top of the next page column, or on the next page after the last one.
    void nextColumn(const Band &header, const std::optional<Band> &titleBlock, const Band &columns)
    {
        if (m_column + 1 >= m_pageColumns) {
            startPage(header, titleBlock, columns);
            return;
        }
        ++m_column;
        m_y = m_columnTop;
        place(columns);
        m_empty = true;
    }

    /// Back to the whole width, under the longest page column (for the summary).
    void leaveColumns()
    {
        m_y = std::max(m_y, m_lowest);
        m_column = 0;
    }

    bool fits(double height) const { return m_empty || m_y + height <= m_bottom; }
    /// Fits under what is on the page, even on a page without records yet.
    bool hasRoom(double height) const { return m_y + height <= m_bottom; }
    double bottom() const { return m_bottom; }

    void place(Band band)
    {
        if (m_def.beforeBand && !m_def.beforeBand(band, static_cast<int>(pages.size()) - 1))
            return;
        band.height = 0;
        for (Line &l : band.lines) {
            l.y = m_y + band.height;
            band.height += l.height;
        }
        band.top = m_y;
        // Pictures and rules come relative to their band and go where it was placed.
        for (Picture &p : band.pictures)
            p.box.translate(0, m_y);
        for (QLineF &r : band.rules)
            r.translate(0, m_y);
        m_y += band.height;
        m_lowest = std::max(m_lowest, m_y);
        if (band.kind == BandKind::Detail || band.kind == BandKind::Child || band.kind == BandKind::Summary
            || band.kind == BandKind::Signature)
            m_empty = false;
        band.pageColumn = m_column;
        if (const double shift = m_column * m_offset; shift != 0) {
            for (Line &l : band.lines)
                for (Cell &c : l.cells)
                    c.x += shift;
            for (Box &b : band.boxes)
                b.x += shift;
        }
        pages.last().bands.append(std::move(band));
    }

    QList<Page> pages;

private:
    const Definition &m_def;
    double m_bottom;
    double m_y = 0;
    bool m_empty = true;
    int m_pageColumns = 1, m_column = 0;
    double m_offset = 0, m_columnTop = 0, m_lowest = 0;
    std::optional<Band> m_firstHeader;
};

double mmToPt(double mm)
{
    return mm * 72.0 / 25.4;
}

/// The graphic's size in layout units, fitted into its box with its proportions kept;
/// `fullWidth` stands for a box width of 0.
QSizeF fittedSize(const Graphic &g, double fullWidth)
{
    if (g.isNull() || g.image.width() <= 0 || g.image.height() <= 0)
        return QSizeF(0, 0);
    const QSizeF box(g.boxMm.width() > 0 ? mmToPt(g.boxMm.width()) : fullWidth, mmToPt(g.boxMm.height()));
    if (box.width() <= 0 || box.height() <= 0)
        return QSizeF(0, 0);
    return QSizeF(g.image.size()).scaled(box, Qt::KeepAspectRatio);
}

/// The header of the first page with the logo top left: the lines move right of it and the
/// band is at least as tall as the logo.
Band headerWithLogo(Band header, const Graphic &logo, QSizeF size, double gap)
{
    const double indent = size.width() + gap;
    for (Line &l : header.lines)
        for (Cell &c : l.cells) {
            c.x += indent;
            c.width = std::max(0.0, c.width - indent);
        }
    double height = 0;
    for (const Line &l : header.lines)
        height += l.height;
    if (height < size.height() + gap / 2) {
        Line spacer;
        spacer.height = size.height() + gap / 2 - height;
        header.lines << spacer;
        header.height += spacer.height;
    }
    header.pictures << Picture{logo.image, QRectF(QPointF(0, 0), size), logo.source};
    return header;
}

/// The lines of a summary block, with the rules it draws relative to its top.
Band blockBand(const Block &block, double pt, double width)
{
    const double lh = pt * LineFactor;
    Band band;
    band.kind = block.signatures.isEmpty() ? BandKind::Summary : BandKind::Signature;
    double y = 0;
    auto add = [&](Line line) {
        y += line.height;
        band.lines << std::move(line);
    };
    Line space;
    space.height = lh * 0.6; // apart from what stands above
    add(space);
    if (!block.heading.isEmpty())
        add(textLine(block.heading, pt, true, width));
    for (const QString &l : block.lines)
        add(textLine(l, pt, false, width));
    if (!block.columns.isEmpty() || !block.rows.isEmpty()) {
        std::vector<Record> rows;
        for (const QStringList &r : block.rows)
            rows.push_back(Record{r, {}});
        Grid grid = columnGrid(block.columns, rows, pt);
        if (block.valuesRight)
            std::fill(grid.right.begin() + std::min<std::ptrdiff_t>(1, std::ssize(grid.right)), grid.right.end(), true);
        if (!block.columns.isEmpty()) {
            add(gridLine(block.columns, grid, pt, true));
            band.rules << QLineF(0, y, grid.total, y);
        }
        for (const Record &r : rows)
            add(gridLine(r.cells, grid, pt, false));
    }
    if (!block.signatures.isEmpty()) {
        // Room to sign in, then one line per field to sign on with its caption under it.
        const qsizetype n = block.signatures.size();
        const double slot = width / static_cast<double>(n);
        const double field = std::min(slot - 3 * pt, mmToPt(70));
        Line room;
        room.height = 3 * lh;
        add(room);
        for (qsizetype i = 0; i < n; ++i)
            band.rules << QLineF(slot * static_cast<double>(i), y, slot * static_cast<double>(i) + field, y);
        qsizetype depth = 0;
        for (const QStringList &s : block.signatures)
            depth = std::max(depth, s.size());
        for (qsizetype row = 0; row < depth; ++row) {
            Line line;
            line.fontPt = pt;
            line.height = lh;
            for (qsizetype i = 0; i < n; ++i)
                if (row < block.signatures[i].size() && !block.signatures[i][row].isEmpty())
                    line.cells << Cell{block.signatures[i][row], slot * static_cast<double>(i), field, false};
            add(line);
        }
    }
    band.height = y;
    return band;
}

} // namespace

QString Line::text() const
{
    QStringList parts;
    for (const Cell &c : cells)
        if (!c.text.isEmpty())
            parts << c.text;
    return parts.join(QStringLiteral(" | "));
}

QList<const Band *> Page::bandsOf(BandKind kind) const
{
    QList<const Band *> found;
    for (const Band &b : bands)
        if (b.kind == kind)
            found << &b;
    return found;
}

double textWidth(const QString &text, double fontPt, bool bold)
{
    return QFontMetricsF(listFont(fontPt, bold), &measureProbe()).horizontalAdvance(text) * 72.0 / MeasureDpi;
}

QString pageNumberField()
{
    return QStringLiteral("{Seite}");
}

QString pageCountField()
{
    return QStringLiteral("{Seiten}");
}

PageModel layout(const Definition &d)
{
    PageModel model;
    model.copies = std::max(1, d.copies);
    model.title = d.title;
    model.layout = QPageLayout(QPageSize(QPageSize::A4), d.orientation, d.marginsMm, QPageLayout::Millimeter);
    const QRectF area = model.layout.paintRect(QPageLayout::Point);

    std::vector<Record> records;
    if (d.nextRecord)
        while (std::optional<Record> r = d.nextRecord())
            records.push_back(std::move(*r));

    const double pt = d.fontPt;
    const double titlePt = pt * TitleFactor;
    Grid grid = columnGrid(d.columns, records, pt);
    sizeColumns(grid, d, pt);
    const int pageColumns = std::clamp(d.pageColumns, 1, 3);
    const double gutter = 1.5 * pt;

    // Free lines wider than the table widen the content too; whatever is wider than the
    // printable area is scaled down as a whole.
    double contentWidth = pageColumnsWidth(grid.total, pageColumns, gutter);
    const double headerGap = 3 * pt;
    // The time stamp stands in the title's line and is drawn in its font.
    if (d.pageHeader.isEmpty())
        contentWidth = std::max(contentWidth, textWidth(d.title, titlePt, true) + headerGap + textWidth(d.headerRight, titlePt, true));
    for (const QList<HeaderLine> *lines : {&d.pageHeader, &d.firstPageBlock})
        for (const HeaderLine &h : *lines)
            contentWidth = std::max(contentWidth, headerLineWidth(h, pt));
    for (const QStringList *lines : {&d.subtitle, &d.titleBlock, &d.summary})
        for (const QString &l : *lines)
            contentWidth = std::max(contentWidth, textWidth(l, pt));
    if (d.showFooter)
        contentWidth = std::max(contentWidth, textWidth(d.footer, pt) + headerGap + textWidth(d.pageCaption + QStringLiteral("999 / 999"), pt));
    for (const Block &b : d.blocks) {
        contentWidth = std::max(contentWidth, textWidth(b.heading, pt, true));
        for (const QString &l : b.lines)
            contentWidth = std::max(contentWidth, textWidth(l, pt));
        std::vector<Record> rows;
        for (const QStringList &r : b.rows)
            rows.push_back(Record{r, {}});
        contentWidth = std::max(contentWidth, columnGrid(b.columns, rows, pt).total);
    }
    // The first page's header stands right of the logo.
    const double logoGap = pt;
    const QSizeF logoSize = fittedSize(d.logo, area.width());
    if (!logoSize.isEmpty()) {
        double header = textWidth(d.title, titlePt, true) + headerGap + textWidth(d.headerRight, titlePt, true);
        for (const QString &l : d.subtitle)
            header = std::max(header, textWidth(l, pt, d.subtitleBold));
        contentWidth = std::max(contentWidth, logoSize.width() + logoGap + header);
    }
    model.scale = contentWidth > area.width() ? area.width() / contentWidth : 1.0;
    const double width = area.width() / model.scale;
    const double height = area.height() / model.scale;
    const double columnWidth = (width - (pageColumns - 1) * gutter) / pageColumns;
    fillColumn(grid, d, columnWidth);

    QList<Line> headerLines;
    if (d.pageHeader.isEmpty()) {
        Line title = textLine(d.title, titlePt, true, width);
        if (!d.headerRight.isEmpty())
            title.cells << Cell{d.headerRight, 0, width, true};
        headerLines << title;
        for (const QString &s : d.subtitle)
            headerLines << textLine(s, pt, d.subtitleBold, width);
    } else {
        for (const HeaderLine &h : d.pageHeader)
            headerLines << headerLine(h, pt, width);
    }
    Band header = makeBand(BandKind::PageHeader, headerLines);
    header.ruleBelow = true;

    std::optional<Band> titleBlock;
    if (!d.titleBlock.isEmpty() || !d.firstPageBlock.isEmpty()) {
        QList<Line> lines;
        for (const QString &s : d.titleBlock)
            lines << textLine(s, pt, false, width);
        for (const HeaderLine &h : d.firstPageBlock)
            lines << headerLine(h, pt, width);
        titleBlock = makeBand(BandKind::Title, lines);
    }
    QList<Line> captionLines;
    for (const QStringList &row : captionRows(d.columns))
        captionLines << gridLine(row, grid, pt, true);
    Band columns = makeBand(BandKind::ColumnHeader, captionLines);
    columns.ruleBelow = !d.ruled;
    if (d.ruled)
        columns.boxes = gridBoxes(grid, pt);

    // The banner stands under the footer line; a list without a footer has no banner.
    const double lineHeight = pt * LineFactor;
    const QSizeF bannerSize = d.showFooter ? fittedSize(d.banner, width) : QSizeF();
    const double bannerGap = bannerSize.isEmpty() ? 0.0 : 0.5 * lineHeight;
    const double bottom = d.showFooter ? height - 1.5 * lineHeight - bannerSize.height() - bannerGap : height;
    double rowHeight = d.rowHeight;
    if (d.rowsPerPageColumn > 0) {
        const double firstPage = bottom - header.height - (titleBlock ? titleBlock->height : 0.0) - columns.height;
        rowHeight = std::max(rowHeight, std::floor(firstPage / d.rowsPerPageColumn * 1000.0) / 1000.0);
    }

    Paginator pages(d, height, lineHeight);
    pages.setBottom(bottom);
    pages.setPageColumns(pageColumns, columnWidth + gutter);
    if (!logoSize.isEmpty())
        pages.setFirstHeader(headerWithLogo(header, d.logo, logoSize, logoGap));
    pages.startPage(header, titleBlock, columns);
    for (const Record &r : records) {
        Band detail = makeBand(BandKind::Detail, {gridLine(r.cells, grid, pt, false)});
        if (rowHeight > detail.height) {
            detail.lines[0].height = rowHeight;
            detail.height = rowHeight;
        }
        if (d.ruled)
            detail.boxes = gridBoxes(grid, pt);
        std::optional<Band> child;
        if (!r.children.isEmpty()) {
            QList<Line> lines;
            for (const QStringList &c : r.children)
                lines << gridLine(c, grid, pt, false);
            child = makeBand(BandKind::Child, lines);
        }
        if (!pages.fits(detail.height + (child ? child->height : 0.0)))
            pages.nextColumn(header, titleBlock, columns);
        pages.place(detail);
        if (child)
            pages.place(*child);
    }
    pages.leaveColumns();
    for (const QString &s : d.summary) {
        Band line = makeBand(BandKind::Summary, {textLine(s, pt, false, width)});
        if (!pages.fits(line.height))
            pages.startPage(header, titleBlock, columns);
        pages.place(line);
    }
    const double freshRoom = pages.bottom() - header.height - columns.height;
    for (const Block &b : d.blocks) {
        Band band = blockBand(b, pt, width);
        if (band.height <= freshRoom) {
            // A block stays together: it goes to the next page when it does not fit here.
            if (!pages.hasRoom(band.height))
                pages.startPage(header, titleBlock, columns);
            pages.place(band);
            continue;
        }
        // Taller than a page (a long note): line by line, each with the rules under it; the
        // space above and the heading keep to the first line, so "Hinweis:" never ends a page.
        const qsizetype lead = std::min<qsizetype>(band.lines.size(), b.heading.isEmpty() ? 2 : 3);
        double top = 0;
        for (qsizetype i = 0; i < band.lines.size();) {
            const qsizetype end = i == 0 ? lead : i + 1;
            Band part = makeBand(band.kind, band.lines.mid(i, end - i));
            for (const QLineF &r : band.rules)
                if (r.y1() > top && r.y1() <= top + part.height)
                    part.rules << r.translated(0, -top);
            top += part.height;
            i = end;
            if (!pages.hasRoom(part.height))
                pages.startPage(header, titleBlock, columns);
            pages.place(part);
        }
    }

    // The footer goes last: only now is the number of pages known.
    model.pages = pages.pages;
    const int count = static_cast<int>(model.pages.size());
    for (int i = 0; i < count; ++i) {
        fillPageFields(model.pages[i], i + 1, count);
        if (!d.showFooter)
            continue;
        Line foot = textLine(d.footer, pt, false, width);
        foot.cells << Cell{d.pageCaption + QStringLiteral("%1 / %2").arg(i + 1).arg(count), 0, width, true};
        foot.y = height - foot.height - bannerSize.height() - bannerGap;
        Band band = makeBand(BandKind::Footer, {foot});
        band.top = foot.y;
        if (!bannerSize.isEmpty()) {
            // The banner stands under the footer line, centred at the foot of the page.
            band.height += bannerGap + bannerSize.height();
            band.pictures << Picture{d.banner.image,
                                     QRectF(QPointF((width - bannerSize.width()) / 2, height - bannerSize.height()), bannerSize),
                                     d.banner.source};
        }
        model.pages[i].bands.append(band);
    }
    return model;
}

double titleFontPt(const Definition &d)
{
    return d.fontPt * TitleFactor;
}

QSizeF printableSize(const Definition &d)
{
    return QPageLayout(QPageSize(QPageSize::A4), d.orientation, d.marginsMm, QPageLayout::Millimeter)
        .paintRect(QPageLayout::Point)
        .size();
}

void paintPage(QPainter &painter, const PageModel &model, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= model.pages.size())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double dpiX = painter.device()->logicalDpiX();
    const double dpiY = painter.device()->logicalDpiY();
    painter.scale(dpiX / 72.0 * model.scale, dpiY / 72.0 * model.scale);
    const double width = model.layout.paintRect(QPageLayout::Point).width() / model.scale;
    painter.setPen(QPen(Qt::black, 0.5));
    for (const Band &band : model.pages[pageIndex].bands) {
        if (band.kind == BandKind::Footer)
            painter.drawLine(QPointF(0, band.top), QPointF(width, band.top));
        for (const Line &line : band.lines) {
            if (line.cells.isEmpty())
                continue; // a space
            // Qt turns the point size into pixels by the device's resolution; the painter's
            // scale already does that, so the size is given back in device terms.
            painter.setFont(listFont(line.fontPt * 72.0 / dpiY, line.bold));
            for (const Cell &cell : line.cells) {
                if (cell.writeOn) {
                    const double foot = line.y + line.height - line.fontPt * 0.2;
                    painter.drawLine(QPointF(cell.x, foot), QPointF(cell.x + cell.width, foot));
                    continue;
                }
                if (cell.bold && !line.bold)
                    painter.setFont(listFont(line.fontPt * 72.0 / dpiY, true));
                const QRectF box(cell.x, line.y, std::max(cell.width, 1.0), line.height);
                const Qt::Alignment across = cell.right ? Qt::AlignRight : cell.centred ? Qt::AlignHCenter : Qt::AlignLeft;
                painter.drawText(box, Qt::AlignVCenter | across | Qt::TextDontClip, cell.text);
                if (cell.bold && !line.bold)
                    painter.setFont(listFont(line.fontPt * 72.0 / dpiY, false));
            }
        }
        for (const Box &box : band.boxes)
            painter.drawRect(QRectF(box.x, band.top, box.width, band.height));
        if (band.ruleBelow)
            painter.drawLine(QPointF(0, band.top + band.height), QPointF(width, band.top + band.height));
        for (const QLineF &rule : band.rules)
            painter.drawLine(rule);
        for (const Picture &picture : band.pictures)
            if (!picture.image.isNull())
                painter.drawImage(picture.box, picture.image);
    }
    painter.restore();
}

bool print(QPagedPaintDevice &device, const QList<PageModel> &lists, int copies)
{
    if (lists.isEmpty())
        return false;
    device.setPageLayout(lists.first().layout);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    bool first = true;
    for (int c = 0; c < std::max(1, copies); ++c)
        for (const PageModel &model : lists)
            for (int i = 0; i < model.pages.size(); ++i) {
                if (!first) {
                    device.setPageLayout(model.layout);
                    device.newPage();
                }
                first = false;
                paintPage(painter, model, i);
            }
    return painter.end();
}

bool writePdf(const PageModel &model, const QString &path, QString *error)
{
    // The pages are made in memory first and then written whole or not at all, as every list
    // file is: a full disk or a failing rename leaves the older file as it was.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Kelvane"));
        pdf.setTitle(model.title);
        pdf.setResolution(600);
        if (!print(pdf, {model}, 1)) {
            if (error)
                *error = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: Die Seiten konnten nicht erzeugt werden")
                             .arg(path);
            return false;
        }
    }
    return TextFile::writeBytes(path, buffer.data(), error);
}

} // namespace kelvane::Report
