/*
 * Builds the report definitions of the check lists: the check-in list, the start and mark lists
 * with sails, the finish and mark lists without sails, and the boat check list. Each list is
 * described as Column values whose functions fill the cells of a row. form() adds the common
 * header and a record source that starts again after its last row. pageColumns() picks one to
 * three page columns, for the start and mark lists by trial layouts when set to automatic. build()
 * dispatches on the list type, and any other type gives the boat check list.
 */
#include "output/CheckLists.h"

#include "output/ListCaptions.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace kelvane::CheckLists {

namespace {

constexpr double Mm = Report::PointsPerMm;
// Class names are added to the first header line while it stays within 75 characters; the rest go
// to a second line.
constexpr int MaxHeaderChars = 75;

/// One column of a check list: its caption, its room for handwriting and what it shows of a
/// boat (nothing for the columns that are filled in by hand).
struct Column {
    QString caption;
    Report::ColumnSize size{};
    std::function<QString(const CheckListEntry &)> value{};
};

// Column sizes are given in millimetres and converted to points; filling() differs from minimum()
// only in its third field.
Report::ColumnSize minimum(double mm)
{
    return {mm * Mm, 0, false};
}

Report::ColumnSize filling(double mm)
{
    return {mm * Mm, 0, true};
}

/// The sail number: left-aligned like the names, with room to write one in.
Report::ColumnSize sailNumberSize(double mm)
{
    return {mm * Mm, 0, false, true};
}

bool hasBoatName(const ListRegatta &r)
{
    // The boat name column exists when the yacht name or the bow number is entered beside the sail
    // number.
    return r.yachtBesideSail || r.bowBesideSail;
}

/// The boat name column: the bow number wins when both are entered beside the sail number.
QString boatName(const ListRegatta &r, const CheckListEntry &e)
{
    if (r.bowBesideSail)
        return e.bowNumber;
    return r.yachtBesideSail ? e.yachtName : QString();
}

QString familyFirst(const CheckListEntry &e)
{
    // The outer trim drops the joining blank when one part is empty: family "" and first "Anna"
    // give "Anna".
    return (e.helmFamily.trimmed() + u' ' + e.helmFirst.trimmed()).trimmed();
}

/// Title; date, organiser and time stamp; the class names with the page number beside them.
QList<Report::HeaderLine> commonHeader(const CheckListSource &src, const QString &title, const QString &timeStamp,
                                       const QString &pageCaption)
{
    QList<Report::HeaderLine> header;
    Report::HeaderLine top;
    top.left = title;
    top.bold = true;
    top.fontScale = 1.4;
    header << top;
    Report::HeaderLine event;
    event.left = src.regatta.date;
    event.centre = src.organiserShort;
    event.right = QStringLiteral("Gedruckt:  ") + timeStamp;
    header << event;
    const QStringList classLines = classNameLines(src.classNames());
    // At least one class line is made even without classes, so the page number, which stands on
    // the first line only, is always printed.
    for (qsizetype i = 0; i < std::max<qsizetype>(1, classLines.size()); ++i) {
        Report::HeaderLine line;
        line.left = classLines.value(i);
        line.bold = true;
        if (i == 0)
            line.right = pageCaption + Report::pageNumberField() + QStringLiteral(" / ") + Report::pageCountField();
        header << line;
    }
    return header;
}

/// A ruled form: the columns, one record per row, the common header, no footer.
Report::Definition form(const CheckListSource &src, const QString &title, const QString &timeStamp,
                        const QList<Column> &columns, std::vector<QStringList> rows,
                        const QString &pageCaption = QStringLiteral("Seite: "))
{
    Report::Definition d;
    d.title = title;
    d.pageHeader = commonHeader(src, title, timeStamp, pageCaption);
    for (const Column &c : columns) {
        d.columns << c.caption;
        d.columnSizes << c.size;
    }
    d.ruled = true;
    d.showFooter = false;
    // The rows are shared, so copies of the record function read the same rows and the same
    // position.
    auto shared = std::make_shared<std::vector<QStringList>>(std::move(rows));
    auto next = std::make_shared<size_t>(0);
    // After the last row the rows start again, so the list can be laid out more than once
    // (to see whether it fits).
    d.nextRecord = [shared, next]() -> std::optional<Report::Record> {
        // The position is reset before the end is reported, so the next layout pass starts at row
        // one again.
        if (*next >= shared->size()) {
            *next = 0;
            return std::nullopt;
        }
        return Report::Record{(*shared)[(*next)++], {}};
    };
    return d;
}

QStringList rowOf(const QList<Column> &columns, const CheckListEntry &e)
{
    QStringList cells;
    for (const Column &c : columns)
        cells << (c.value ? c.value(e) : QString());
    return cells;
}

bool twoClassLines(const CheckListSource &src)
{
    // True when the class names need a second header line; this takes a row from each page column.
    return classNameLines(src.classNames()).size() > 1;
}

/// Font of the finish and mark lists: smaller as the page columns narrow.
double pageColumnFont(int pageColumns)
{
    // Three page columns give 9 pt, two give 10 pt, and one gives 11 pt.
    return pageColumns >= 3 ? 9.0 : pageColumns == 2 ? 10.0 : 11.0;
}

// --- the lists ---------------------------------------------------------------------------

Report::Definition checkInList(const CheckListSource &src, const ListChoice &choice, QChar separator,
                               const QString &timeStamp)
{
    const ListRegatta &r = src.regatta;
    // The running number is counted over the printed rows; the cell is filled in below.
    QList<Column> columns{{QStringLiteral("Lfd\nNr"), minimum(8)}};
    if (r.nationality)
        columns << Column{QStringLiteral("Nat"), {}, [](const CheckListEntry &e) { return e.nationality; }};
    columns << Column{QStringLiteral("Segel-Nr"), sailNumberSize(14), [](const CheckListEntry &e) { return e.sailNumber; }};
    if (hasBoatName(r))
        columns << Column{QStringLiteral("Yacht-Name"), {}, [r](const CheckListEntry &e) { return boatName(r, e); }};
    const int structure = r.nameStructure;
    columns << Column{QStringLiteral("Steuermann / frau"), {}, [structure](const CheckListEntry &e) {
                          return joinNames(e.helmFamily, e.helmFirst, structure);
                      }};
    auto yes = [](bool flag) { return flag ? QStringLiteral("Ja") : QString(); };
    if (r.checkIn) {
        columns << Column{QStringLiteral("Check-In\nerledigt"), minimum(15),
                          [yes](const CheckListEntry &e) { return yes(e.checkedIn); }};
        if (src.entryFormOption)
            columns << Column{QStringLiteral("Meldekarte\nvollständig\nausgefüllt"), minimum(15),
                              [yes](const CheckListEntry &e) { return yes(e.entryForm); }};
        if (src.instructionsOption)
            columns << Column{QStringLiteral("Segel-\nAnweisung\nausgegeben"), minimum(15),
                              [yes](const CheckListEntry &e) { return yes(e.instructions); }};
    }
    columns << Column{QStringLiteral("Meldegeld\nentrichtet\n(Euro)"), minimum(18), [separator](const CheckListEntry &e) {
                          // The fee cell stays empty when the fee is zero, unless the payment is
                          // "F". A fee of 25.5 with separator ',' and payment "B" gives "25,50
                          // B".
                          if (e.payment != QLatin1String("F") && e.fee == 0)
                              return QString();
                          return QString::number(e.fee, 'f', 2).replace(u'.', separator) + QStringLiteral("  ") + e.payment;
                      }};
    columns << Column{QStringLiteral("Bemerkung"), filling(30)};

    std::vector<QStringList> rows;
    for (const CheckListEntry *e : entryOrder(src)) {
        // Boats are filtered by the check-in choice first, so the running number counts only
        // printed rows and has no gaps.
        if (!listedByCheckIn(choice.sailors, r.checkIn, e->checkedIn))
            continue;
        QStringList cells = rowOf(columns, *e);
        cells[0] = QString::number(rows.size() + 1);
        rows.push_back(cells);
    }
    // Empty rows continue the numbering: 12 listed boats and 3 empty rows give 13 to 15.
    for (int i = 0; i < choice.emptyRows; ++i) {
        QStringList cells(columns.size());
        cells[0] = QString::number(rows.size() + 1);
        rows.push_back(cells);
    }

    Report::Definition d = form(src, QStringLiteral("Check-Liste fürs Meldebüro"), timeStamp, columns, std::move(rows));
    Report::HeaderLine signer;
    signer.left = QStringLiteral("Listenführer:");
    signer.writeOn = 70 * Mm;
    d.firstPageBlock << Report::HeaderLine{} << signer << Report::HeaderLine{};
    d.fontPt = 10;
    // The row height follows the font: 1.9 × 10 gives 19 points.
    d.rowHeight = 1.9 * d.fontPt;
    return d;
}

/// `pageColumns` 1 to 3. Narrow captions stand on two lines: always in page columns, and in
/// one page column when the captions on one line would not let the list fit the page.
Report::Definition startOrMarkList(const CheckListSource &src, const ListChoice &choice, const QString &timeStamp,
                                   int pageColumns, bool narrowCaptions = false)
{
    const ListRegatta &r = src.regatta;
    const bool start = choice.listType == ListType::StartCheckList;
    // Only one page column has room for names and for captions on one line; narrowCaptions forces
    // two lines even there.
    const bool wide = pageColumns == 1;
    const bool oneLine = wide && !narrowCaptions;
    QList<Column> columns{{QStringLiteral("Land"), {}, [](const CheckListEntry &e) { return e.nationality; }},
                          {QStringLiteral("Segel-Nr"), sailNumberSize(wide ? 14 : 11), [](const CheckListEntry &e) { return e.sailNumber; }}};
    // In page columns side by side the names give way to the columns to write in; in three
    // only the sail number, the codes and the remark keep their room.
    if (wide) {
        if (hasBoatName(r))
            columns << Column{QStringLiteral("Yacht-Name"), {}, [r](const CheckListEntry &e) { return boatName(r, e); }};
        columns << Column{QStringLiteral("Bootstyp"), {}, [](const CheckListEntry &e) { return e.boat; }}
                << Column{QStringLiteral("Steuermann"), {}, familyFirst};
    }
    // The check-in, start and finish columns belong to the start list only, and not when it is
    // split into three page columns.
    if (start && pageColumns < 3) {
        if (r.checkIn)
            columns << Column{oneLine ? QStringLiteral("Check-In") : QStringLiteral("Check-\nIn"), {},
                              [](const CheckListEntry &e) { return e.checkedIn ? QStringLiteral("Ja") : QString(); }};
        // "am Start" and "im Ziel" have no value function and stay empty for marking by hand.
        columns << Column{QStringLiteral("am\nStart"), minimum(wide ? 12 : 8)}
                << Column{QStringLiteral("im\nZiel"), minimum(wide ? 12 : 8)};
    }
    columns << Column{oneLine ? QStringLiteral("DNF, OCS...") : wide ? QStringLiteral("DNF,\nOCS...") : QStringLiteral("DNF..."),
                      minimum(wide ? 16 : 9)};
    QString remark;
    // Three page columns get a one-word remark caption; otherwise the caption is on one line or
    // split onto two.
    if (pageColumns >= 3)
        remark = start ? QStringLiteral("Anmeldung") : QStringLiteral("Bemerkung");
    else
        remark = oneLine ? (start ? QStringLiteral(" Anmeldung / Bemerkung") : QStringLiteral(" Abhaken / Bemerkung"))
                      : (start ? QStringLiteral("Anmeldung /\nBemerkung") : QStringLiteral("Abhaken /\nBemerkung"));
    columns << Column{remark, filling(wide ? 35 : 12)};

    std::vector<QStringList> rows;
    // Rows follow entryOrder(), so a yacht or bow number sorting chosen for the regatta applies
    // here.
    for (const CheckListEntry *e : entryOrder(src))
        rows.push_back(rowOf(columns, *e));
    for (int i = 0; i < choice.emptyRows; ++i)
        rows.push_back(QStringList(columns.size()));

    Report::Definition d =
        form(src, start ? QStringLiteral("Check-Liste für den Start") : QStringLiteral("Bahnmarken-Kontrolle"), timeStamp,
             columns, std::move(rows));
    d.firstPageBlock << Report::HeaderLine{};
    d.pageColumns = pageColumns;
    // The font and the row height follow the width: 11 pt and 22 points in one page column, 9 pt
    // and 18 points otherwise.
    d.fontPt = wide ? 11.0 : 9.0;
    d.rowHeight = 2.0 * d.fontPt;
    return d;
}

/// The start or mark list in `pageColumns`; in one page column with its captions on two lines
/// where on one the list would have to be drawn smaller.
Report::Definition startOrMarkListIn(const CheckListSource &src, const ListChoice &choice, const QString &timeStamp,
                                     int pageColumns)
{
    Report::Definition d = startOrMarkList(src, choice, timeStamp, pageColumns);
    // Only one page column is laid out again, and only when the first layout had to be shrunk; the
    // second result is used even if it still shrinks.
    if (pageColumns == 1 && Report::layout(d).scale < 1.0)
        d = startOrMarkList(src, choice, timeStamp, pageColumns, true);
    return d;
}

Report::Definition finishList(const CheckListSource &src, const ListChoice &choice, const QString &timeStamp,
                              int pageColumns)
{
    const ListRegatta &r = src.regatta;
    const bool finish = choice.listType == ListType::FinishCheckList;
    // Land and sail number shrink with the page columns: 25 mm become 20 mm in two page columns
    // and 16.25 mm in three.
    const double narrow = pageColumns >= 3 ? 0.65 : pageColumns == 2 ? 0.8 : 1.0;
    QList<Column> columns{{QStringLiteral("Pl."), minimum(7)},
                          {QStringLiteral("Land"), minimum(12 * narrow)},
                          {QStringLiteral("Segel-Nr"), minimum(25 * narrow)}};
    if (hasBoatName(r))
        columns << Column{r.bowBesideSail ? QStringLiteral("Bug-Nr") : QStringLiteral("Yacht-Name"), minimum(40)};
    columns << Column{pageColumns == 1 ? QStringLiteral("Uhrzeit / Bemerkung") : QStringLiteral("Uhrzeit /\nBemerkung"),
                      filling(30 * narrow)};

    std::vector<QStringList> rows;
    // The rows are numbered places from 1 to boatCount with every other cell blank; the entries
    // are not used.
    for (int i = 1; i <= choice.boatCount; ++i) {
        QStringList cells(columns.size());
        cells[0] = QString::number(i);
        rows.push_back(cells);
    }
    Report::Definition d = form(src, finish ? QStringLiteral("Liste für Zieleinlauf") : QStringLiteral("Bahnmarken-Kontrolle"),
                                timeStamp, columns, std::move(rows));
    Report::HeaderLine race;
    race.left = QStringLiteral("Wettfahrt-Nr:");
    race.writeOn = 25 * Mm;
    race.bold = true;
    d.firstPageBlock << Report::HeaderLine{} << race << Report::HeaderLine{};
    d.pageColumns = pageColumns;
    d.fontPt = pageColumnFont(pageColumns);
    // The rows per page column are fixed, so the sheet breaks at the same place however the rows
    // fill it.
    d.rowsPerPageColumn = formRowsPerPageColumn(choice.listType, twoClassLines(src));
    return d;
}

Report::Definition boatCheckList(const CheckListSource &src, const QString &timeStamp)
{
    const ListRegatta &r = src.regatta;
    const ListCaptions captions = r.captions();
    const bool english = captions.english();
    // Captions come from the regatta's caption set by number; the sail number and boat name use it
    // only in English, and fixed German words otherwise.
    QList<Column> columns{{captions(2), {}, [](const CheckListEntry &e) { return e.nationality; }},
                          {english ? captions(3) : QStringLiteral("Segel-Nr"), sailNumberSize(14),
                           [](const CheckListEntry &e) { return e.sailNumber; }}};
    if (hasBoatName(r))
        columns << Column{r.bowBesideSail ? QStringLiteral("Bug-Nr") : english ? captions(5) : QStringLiteral("YachtName"), {},
                          [r](const CheckListEntry &e) { return boatName(r, e); }};
    columns << Column{captions(6), {}, familyFirst} << Column{captions(108), minimum(25)}
            << Column{captions(109), minimum(25)} << Column{captions(110), filling(45)};

    // In the order of the sail numbers, which is the order of the entry keys.
    std::vector<QStringList> rows;
    // These rows keep the order of src.entries, so a yacht or bow number sorting is not applied
    // here.
    for (const CheckListEntry &e : src.entries)
        rows.push_back(rowOf(columns, e));
    // The page number is preceded by a caption from the caption set instead of "Seite: ".
    Report::Definition d = form(src, captions(112), timeStamp, columns, std::move(rows), captions(38));
    d.firstPageBlock << Report::HeaderLine{};
    d.fontPt = 11;
    d.rowHeight = 2.3 * d.fontPt;
    return d;
}

} // namespace

QStringList classNameLines(const QStringList &names)
{
    const QString joint = QStringLiteral(",  ");
    QString first, second;
    qsizetype i = 0;
    for (; i < names.size(); ++i) {
        // The first name is always taken, even when it alone is longer than 75 characters.
        const QString longer = first.isEmpty() ? names[i] : first + joint + names[i];
        // With two names of 40 characters, the joined text would be 83 characters, so the second
        // name starts the next line.
        if (!first.isEmpty() && longer.size() > MaxHeaderChars)
            break;
        first = longer;
    }
    QStringList lines{first};
    // At most two lines result: every remaining name is joined onto the second line, however long
    // it gets.
    if (i < names.size())
        lines << names.mid(i).join(joint);
    return lines;
}

std::vector<const CheckListEntry *> entryOrder(const CheckListSource &src)
{
    const ListRegatta &r = src.regatta;
    std::vector<const CheckListEntry *> order;
    for (const CheckListEntry &e : src.entries)
        order.push_back(&e);
    // The stable sort keeps the entry-key order among equal yacht names or bow numbers.
    if (r.yachtBesideSail && r.yachtOnly) {
        std::stable_sort(order.begin(), order.end(), [](auto *a, auto *b) { return a->yachtName < b->yachtName; });
    } else if (r.bowBesideSail && r.bowOnly) {
        auto key = [](const QString &bow) {
            // Bow numbers starting with a digit are padded with blanks to 12, so "9" sorts before
            // "10"; other bow numbers are compared as they stand.
            return !bow.isEmpty() && bow[0].isDigit() ? bow.rightJustified(12, u' ') : bow;
        };
        std::stable_sort(order.begin(), order.end(),
                         [&key](auto *a, auto *b) { return key(a->bowNumber) < key(b->bowNumber); });
    }
    return order;
}

int formRowsPerPageColumn(int listType, bool twoClassLines)
{
    // A mark list without sails holds 33 rows per page column and the other lists 25, one less
    // with two class lines.
    const int rows = listType == ListType::MarkListWithoutSails ? 33 : 25;
    return twoClassLines ? rows - 1 : rows;
}

int autoPageColumns(int listType, int rows, bool twoClassLines)
{
    const int perColumn = formRowsPerPageColumn(listType, twoClassLines);
    // With 25 rows per page column, 25 rows give 1, 40 give 2, and 60 or even 100 give 3.
    return rows <= perColumn ? 1 : rows <= 2 * perColumn ? 2 : 3;
}

int pageColumns(const CheckListSource &src, const ListChoice &choice)
{
    const int t = choice.listType;
    // Only 1 to 3 counts as a choice; any other value means automatic.
    const bool chosen = choice.pageColumns >= 1 && choice.pageColumns <= 3;
    // These lists always use one page column when a boat name column is shown; otherwise they take
    // the choice, or the count that holds boatCount rows.
    if (t == ListType::FinishCheckList || t == ListType::MarkListWithoutSails) {
        // The boat name needs the width of the page.
        if (hasBoatName(src.regatta))
            return 1;
        return chosen ? choice.pageColumns : autoPageColumns(t, choice.boatCount, twoClassLines(src));
    }
    // The check-in and boat check lists are never split into page columns.
    if (t != ListType::StartCheckList && t != ListType::MarkListWithSails)
        return 1;
    if (chosen)
        return choice.pageColumns;
    // "Auto": the names need the width of the page; otherwise as few page columns as hold
    // every row on one sheet, three when even they take more.
    if (hasBoatName(src.regatta))
        return 1;
    // Trial layouts without a time stamp try one page column, then two, and take the first that
    // fits on one sheet.
    for (int columns = 1; columns < 3; ++columns)
        if (Report::layout(startOrMarkListIn(src, choice, QString(), columns)).pages.size() == 1)
            return columns;
    return 3;
}

Report::Definition build(const CheckListSource &src, const ListChoice &choice, QChar separator, const QString &timeStamp)
{
    // Any list type not named here builds the boat check list.
    switch (choice.listType) {
    case ListType::CheckInList:
        return checkInList(src, choice, separator, timeStamp);
    case ListType::StartCheckList:
    case ListType::MarkListWithSails:
        return startOrMarkListIn(src, choice, timeStamp, pageColumns(src, choice));
    case ListType::FinishCheckList:
    case ListType::MarkListWithoutSails:
        return finishList(src, choice, timeStamp, pageColumns(src, choice));
    default:
        return boatCheckList(src, timeStamp);
    }
}

} // namespace kelvane::CheckLists
