#include "output/Report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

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
};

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
    take(captions, true);
    for (const Record &r : records) {
        take(r.cells, false);
        for (const QStringList &c : r.children)
            take(c, false);
    }
    const double gap = fontPt * 0.9;
    g.x.assign(n, 0.0);
    g.right.assign(n, false);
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
        if (!cells[static_cast<qsizetype>(i)].isEmpty())
            l.cells << Cell{cells[static_cast<qsizetype>(i)], g.x[i], g.width[i], g.right[i]};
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

    /// The first page's header, when it differs from the others (the logo beside it).
    void setFirstHeader(Band header) { m_firstHeader = std::move(header); }

    void startPage(const Band &header, const std::optional<Band> &titleBlock, const Band &columns)
    {
        pages.append(Page{});
        m_y = 0;
        place(pages.size() == 1 && m_firstHeader ? *m_firstHeader : header);
        if (titleBlock && pages.size() == 1)
            place(*titleBlock);
        place(columns);
        m_empty = true;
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
        if (band.kind == BandKind::Detail || band.kind == BandKind::Child || band.kind == BandKind::Summary
            || band.kind == BandKind::Signature)
            m_empty = false;
        pages.last().bands.append(std::move(band));
    }

    QList<Page> pages;

private:
    const Definition &m_def;
    double m_bottom;
    double m_y = 0;
    bool m_empty = true;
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
        const Grid grid = columnGrid(block.columns, rows, pt);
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
    static QImage probe = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(MeasureDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return QFontMetricsF(listFont(fontPt, bold), &probe).horizontalAdvance(text) * 72.0 / MeasureDpi;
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
    const Grid grid = columnGrid(d.columns, records, pt);

    // Free lines wider than the table widen the content too; whatever is wider than the
    // printable area is scaled down as a whole.
    double contentWidth = grid.total;
    const double headerGap = 3 * pt;
    // The time stamp stands in the title's line and is drawn in its font.
    contentWidth = std::max(contentWidth, textWidth(d.title, titlePt, true) + headerGap + textWidth(d.headerRight, titlePt, true));
    for (const QStringList *lines : {&d.subtitle, &d.titleBlock, &d.summary})
        for (const QString &l : *lines)
            contentWidth = std::max(contentWidth, textWidth(l, pt));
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

    Line title = textLine(d.title, titlePt, true, width);
    if (!d.headerRight.isEmpty())
        title.cells << Cell{d.headerRight, 0, width, true};
    QList<Line> headerLines{title};
    for (const QString &s : d.subtitle)
        headerLines << textLine(s, pt, d.subtitleBold, width);
    Band header = makeBand(BandKind::PageHeader, headerLines);
    header.ruleBelow = true;

    std::optional<Band> titleBlock;
    if (!d.titleBlock.isEmpty()) {
        QList<Line> lines;
        for (const QString &s : d.titleBlock)
            lines << textLine(s, pt, false, width);
        titleBlock = makeBand(BandKind::Title, lines);
    }
    Band columns = makeBand(BandKind::ColumnHeader, {gridLine(d.columns, grid, pt, true)});
    columns.ruleBelow = true;

    const double lineHeight = pt * LineFactor;
    const QSizeF bannerSize = fittedSize(d.banner, width);
    const double bannerGap = bannerSize.isEmpty() ? 0.0 : 0.5 * lineHeight;
    Paginator pages(d, height, lineHeight, bannerSize.height() + bannerGap);
    if (!logoSize.isEmpty())
        pages.setFirstHeader(headerWithLogo(header, d.logo, logoSize, logoGap));
    pages.startPage(header, titleBlock, columns);
    for (const Record &r : records) {
        Band detail = makeBand(BandKind::Detail, {gridLine(r.cells, grid, pt, false)});
        std::optional<Band> child;
        if (!r.children.isEmpty()) {
            QList<Line> lines;
            for (const QStringList &c : r.children)
                lines << gridLine(c, grid, pt, false);
            child = makeBand(BandKind::Child, lines);
        }
        if (!pages.fits(detail.height + (child ? child->height : 0.0)))
            pages.startPage(header, titleBlock, columns);
        pages.place(detail);
        if (child)
            pages.place(*child);
    }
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
        // Taller than a page (a long note): line by line, each with the rules under it.
        double top = 0;
        for (const Line &l : band.lines) {
            Band part = makeBand(band.kind, {l});
            for (const QLineF &r : band.rules)
                if (r.y1() > top && r.y1() <= top + l.height)
                    part.rules << r.translated(0, -top);
            top += l.height;
            if (!pages.hasRoom(part.height))
                pages.startPage(header, titleBlock, columns);
            pages.place(part);
        }
    }

    // The footer goes last: only now is the number of pages known.
    model.pages = pages.pages;
    const int count = static_cast<int>(model.pages.size());
    for (int i = 0; i < count; ++i) {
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
                const QRectF box(cell.x, line.y, std::max(cell.width, 1.0), line.height);
                painter.drawText(box, Qt::AlignVCenter | (cell.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextDontClip,
                                 cell.text);
            }
        }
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

bool writePdf(const PageModel &model, const QString &path)
{
    // Whole or not at all: the file replaces an older one only once every page is written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Kelvane"));
        pdf.setTitle(model.title);
        pdf.setResolution(600);
        if (!print(pdf, {model}, 1))
            return false;
    }
    return file.commit();
}

} // namespace kelvane::Report
