#include "output/PrintedLists.h"

#include "output/ListCaptions.h"

#include <memory>

namespace kelvane::PrintedLists {

bool isPrintable(int listType)
{
    return listType == ListType::EntryList || ListType::isResultsList(listType) || listType == ListType::ClubsList
        || listType == ListType::FeeStatement || listType == ListType::FinishOrder
        || ListType::printsOnceForAllClasses(listType);
}

Report::Definition fromTable(const ListTable &table, const ListSource &src, const QString &timeStamp)
{
    Report::Definition d;
    d.title = table.title;
    d.headerRight = timeStamp;
    QString sub = src.cls.name;
    if (src.regatta.open && !src.regatta.name.isEmpty())
        sub += QStringLiteral("  -  ") + src.regatta.name;
    d.subtitle << sub;
    d.titleBlock = table.headBlock;
    while (!d.titleBlock.isEmpty() && d.titleBlock.last().isEmpty())
        d.titleBlock.removeLast();
    if (!d.titleBlock.isEmpty())
        d.titleBlock << QString(); // a line's space above the column captions
    d.columns = table.columns;

    // The text list's closing lines are tab-separated; on paper the legend needs no columns.
    const QString footer = listFooterText();
    for (const QString &line : table.closing) {
        const QString text = QString(line).replace(u'\t', u' ').trimmed();
        if (text == footer)
            d.footer = footer;
        else
            d.summary << text;
    }
    while (!d.summary.isEmpty() && d.summary.last().isEmpty())
        d.summary.removeLast();
    d.pageCaption = src.regatta.captions()(38);

    auto rows = std::make_shared<std::vector<ListTable::Row>>(table.rows);
    auto next = std::make_shared<size_t>(0);
    d.nextRecord = [rows, next]() -> std::optional<Report::Record> {
        if (*next >= rows->size())
            return std::nullopt;
        const ListTable::Row &row = (*rows)[(*next)++];
        return Report::Record{row.cells, row.children};
    };
    return d;
}

Report::Definition results(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                           const QString &timeStamp)
{
    Report::Definition d = fromTable(TextLists::resultsTable(src, scored, choice, separator), src, timeStamp);
    d.fontPt = 8;
    if (choice.listType == ListType::Results4Times || choice.listType == ListType::Results15)
        d.orientation = QPageLayout::Landscape;
    return d;
}

Report::Definition entries(const ListSource &src, const ListChoice &choice, QChar separator, const QString &timeStamp)
{
    Report::Definition d = fromTable(TextLists::entriesTable(src, choice, separator), src, timeStamp);
    d.fontPt = 10;
    if (d.footer.isEmpty())
        d.footer = listFooterText();
    return d;
}

} // namespace kelvane::PrintedLists
