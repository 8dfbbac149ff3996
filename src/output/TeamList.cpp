/*
 * Builds the team versions of the result lists for a class: it counts the teams with boats in the
 * class, scores those teams over the boats in the final order, and adds the team columns and team
 * summary to the results. table() extends the plain results table with one column per team and
 * puts a tab-separated summary before its closing lines. printed() starts from the printed results
 * definition, takes its columns and records from table(), and puts a summary block first. When no
 * team is counted, both return the plain results under the team title.
 */
#include "output/TeamList.h"

#include "output/ListCaptions.h"
#include "output/PrintedLists.h"

namespace kelvane::TeamList {

namespace {

/// The team scoring over the boats in the final order.
TeamScoring::Result teamResult(const ListSource &src, const ScoredClass &scored, const TeamScoring::Count &count,
                               int discards, QChar separator, std::vector<const ListEntry *> &listed)
{
    // Boats whose entry key finds no entry are skipped, so listed and boats keep the workspace's
    // order and stay the same length.
    std::vector<TeamScoring::Boat> boats;
    for (const ScoringEntry &boat : scored.workspace) {
        const ListEntry *e = src.entry(boat.entryKey);
        if (!e)
            continue;
        listed.push_back(e);
        // The total points are passed as text with the list's decimal mark.
        boats.push_back({TeamScoring::teamOf(e->team), withDecimalMark(e->totalPoints, separator)});
    }
    return TeamScoring::score(boats, count, discards);
}

/// The list's title: the team title for final results.
QString title(const ListSource &src, const ListChoice &choice, bool onPaper)
{
    const ListCaptions cap = src.regatta.captions();
    // Status 2 takes caption 118 on paper and on screen alike.
    if (choice.status == 2)
        return cap(118) + src.cls.name;
    return onPaper ? resultTitleCaption(cap, choice.status) + src.cls.name : spacedResultTitle(src.regatta.language, choice.status);
}

/// Caption 117 over the team columns, its words spread over the first columns' captions.
QStringList teamCaptions(const ListCaptions &cap)
{
    QStringList captions = TeamScoring::columnCaptions();
    // With two words and team captions A, B, C the captions become "word1\nA", "word2\nB", C.
    // Words beyond the number of team columns are dropped.
    const QStringList words = cap(117).split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size() && i < captions.size(); ++i)
        captions[i] = words[i] + u'\n' + captions[i];
    return captions;
}

} // namespace

TeamScoring::Count count(const ListSource &src, bool primaryClass)
{
    TeamScoring::Count c;
    const QString mine = QString::number(src.cls.number);
    for (const ListEntry &e : src.entries) {
        bool member = false;
        // The primary class is read from the first class field only; otherwise any later field may
        // match. Each entry adds its team at most once either way.
        if (primaryClass) {
            member = e.classes[0].trimmed() == mine;
        } else {
            for (size_t k = 1; k < e.classes.size(); ++k)
                member = member || e.classes[k].trimmed() == mine;
        }
        if (member)
            c.add(TeamScoring::teamOf(e.team));
    }
    return c;
}

QList<QStringList> summaryRows(const TeamScoring::Result &r, QChar separator)
{
    QStringList totals{TeamScoring::totalCaption()}, averages{TeamScoring::averageCaption()}, ranks{TeamScoring::rankCaption()};
    // Teams are numbered from 1, and r.total, r.average and r.rank are indexed by that number.
    // Each row starts with its caption, so it holds Teams + 1 cells, and a team without a result
    // gets empty cells.
    for (int t = 1; t <= TeamScoring::Teams; ++t) {
        const auto i = static_cast<size_t>(t);
        const bool has = r.hasResult(t);
        totals << (has ? TeamScoring::number(r.total[i], separator) : QString());
        averages << (has ? TeamScoring::number(*r.average[i], separator) : QString());
        ranks << (has ? QString::number(r.rank[i]) : QString());
    }
    return {totals, averages, ranks};
}

ListTable table(const ListSource &src, const ScoredClass &scored, const ListChoice &given, QChar separator,
                const TeamScoring::Count &count, bool onPaper)
{
    ListChoice choice = given;
    choice.listType = ListType::Team;
    ListTable table = TextLists::resultsTable(src, scored, choice, separator, onPaper);
    table.title = title(src, choice, onPaper);
    if (!count.anyTeam)
        return table;

    std::vector<const ListEntry *> listed;
    const TeamScoring::Result result = teamResult(src, scored, count, choice.teamDiscards, separator, listed);
    // Rows shorter than the result columns are padded up to before, so the team cells stand under
    // the team captions.
    const qsizetype before = table.columns.size();
    table.columns << (onPaper ? teamCaptions(src.regatta.captions()) : TeamScoring::columnCaptions());
    // Row i takes result cell i, up to the shorter of the two lists.
    for (size_t i = 0; i < table.rows.size() && i < result.cells.size(); ++i) {
        QStringList &cells = table.rows[i].cells;
        while (cells.size() < before)
            cells << QString();
        QStringList teams(TeamScoring::Teams, QString());
        // Team 0 has no column, so its row keeps all team cells empty; team t goes in column t -
        // 1.
        if (result.cells[i].team > 0)
            teams[result.cells[i].team - 1] = result.cells[i].text;
        cells << teams;
    }

    // The team summary goes before the list's last line.
    QStringList summary;
    // The empty first line sets the summary apart from the rows above it.
    summary << QString();
    if (choice.teamDiscards > 0)
        summary << u'\t' + TeamScoring::legend();
    for (const QStringList &row : summaryRows(result, separator)) {
        QString line;
        for (const QString &cell : row)
            line += cell + u'\t';
        summary << line;
    }
    if (count.ninthTeam > 0)
        summary << u'\t' + TeamScoring::nineNote(count.ninthTeam);
    table.closing = summary + table.closing;
    return table;
}

Report::Definition printed(const ListSource &src, const ScoredClass &scored, const ListChoice &given, QChar separator,
                           const QString &timeStamp, const TeamScoring::Count &count, const ListGraphics &graphics)
{
    ListChoice choice = given;
    choice.listType = ListType::Team;
    Report::Definition d = PrintedLists::results(src, scored, choice, separator, timeStamp, graphics);
    d.title = title(src, choice, true);
    if (!count.anyTeam)
        return d;

    // onPaper is true here so the captions carry caption 117's words over "\n", which the report
    // lays out as captions of several lines.
    const ListTable t = table(src, scored, choice, separator, count, true);
    d.columns = t.columns;
    d.nextRecord = PrintedLists::recordsOf(t.rows);

    std::vector<const ListEntry *> listed;
    const TeamScoring::Result result = teamResult(src, scored, count, choice.teamDiscards, separator, listed);
    Report::Block summary;
    summary.heading = src.regatta.captions()(117);
    // The empty first caption stands over the row captions (total, average, rank).
    summary.columns = QStringList{QString()} + TeamScoring::columnCaptions();
    summary.rows = summaryRows(result, separator);
    summary.valuesRight = true;
    if (choice.teamDiscards > 0)
        summary.lines << TeamScoring::legend();
    if (count.ninthTeam > 0)
        summary.lines << TeamScoring::nineNote(count.ninthTeam);
    // Prepended, so the team block comes before the other blocks of the results.
    d.blocks.prepend(summary);
    return d;
}

} // namespace kelvane::TeamList
