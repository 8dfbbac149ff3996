/*
 * Loads, edits and stores the results of one race for the selected primary classes.
 * selectClassText or selectFlaggedClasses picks the classes, and selectRace then loads a line per
 * entry from the entries table (Segler) and fills it from that race's records in Ergeb. Edits go
 * into a single copy, m_edit, for the current row. post() checks that copy in a fixed order,
 * writes it back and moves other ranks where needed. m_order maps display rows to line indexes and
 * m_rowOf maps them back. Every stored line is also queued in m_unwritten until flushWorkingCopy
 * copies its fields into the entry records. In finish mode, lines without a result wait off the
 * list, and recordFinish appends them in arrival order.
 */
#include "entry/ResultEntry.h"

#include "common/Numbers.h"
#include "common/TimeText.h"
#include "common/UserInterface.h"
#include "common/ValueChecks.h"
#include "data/EntryIdentity.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "data/ViewStateKeeper.h"

#include <algorithm>

namespace kelvane {

namespace {

// One bit per field in the m_modified mask: a field whose enum value is 2 gives 4.
unsigned bit(ResultField field) { return 1u << static_cast<unsigned>(field); }

/// The working fields of the entries table, in the order lineValues() gives them.
const QStringList &workingFields()
{
    // Built once; the nine names must stay in step with the nine values of lineValues(), because
    // TableUpdate pairs them by position.
    static const QStringList fields{QStringLiteral("GesegRg"), QStringLiteral("StartZt"), QStringLiteral("GestopZt"),
                                    QStringLiteral("GesegZt"), QStringLiteral("DNF"),     QStringLiteral("WiedGutPk"),
                                    QStringLiteral("AnzZFP"),  QStringLiteral("Count"),   QStringLiteral("Sort")};
    return fields;
}

QVariantList lineValues(const ResultLine &l)
{
    // Same order as workingFields(): rank, start, finish, sailed time, code, value, ZFP count,
    // count, sort key.
    return {l.rank, l.startTime, l.finishTime, l.sailedTime, l.code, l.value, l.zfpCount, l.count, l.sortKey};
}

/// Rank, times, code, value and ZFP count gone; the start time stays.
void clearResult(ResultLine &l)
{
    // The count and sort key are left alone: every caller refreshes the sort key afterwards, and
    // deleteLastFinish sets the count itself.
    l.rank.clear();
    l.finishTime.clear();
    l.sailedTime.clear();
    l.code.clear();
    l.value.clear();
    l.zfpCount = 0;
}

// Text that is not a number, including an empty rank, gives 0, which the rank code reads as "no
// place"; "007" gives 7.
int rankOf(const QString &text)
{
    bool ok = false;
    const int r = text.toInt(&ok);
    return ok ? r : 0;
}

} // namespace

// The class start string holds one 8-character slot per race, so race 3 reads characters 16 to 23.
// A string shorter than 120 characters, or a race outside 1..MaxRaces, gives the zero time for
// that class.
QString ResultClassInfo::startSlot(int race) const
{
    if (startTime.size() < 120 || race < 1 || race > MaxRaces)
        return TimeText::ZeroTime.toString();
    return startTime.mid((race - 1) * 8, 8);
}

ResultEntry::ResultEntry(TDataModule2 &dm, FileGroup &group, RecordRules &rules, UserInterface &ui)
    : m_dm(dm), m_group(group), m_rules(rules), m_ui(ui), m_groupSplit(dm, group, ui)
{
}

// --- class and race -----------------------------------------------------------------------------

ResultEntry::ClassChoice ResultEntry::selectClassText(const QString &text)
{
    // A pending edit must post first; if it is refused, the selection stays as it was.
    if (!post())
        return ClassChoice::Refused;
    QString t = text;
    t.remove(u' ');
    t = t.toUpper();
    // "M" asks for several classes; the caller makes that choice, and nothing is selected here.
    if (t == QLatin1String("M"))
        return ClassChoice::Several;
    const auto n = parseClassNumber(t);
    if (!n) {
        m_ui.message(MsgKind::Error, QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 bis 15! "), Buttons::Ok);
        return ClassChoice::Refused;
    }
    if (!m_dm.classCache.exists(*n)) {
        m_ui.message(MsgKind::Error, QStringLiteral("Die Klassen-Nr. %1 existiert nicht!").arg(*n), Buttons::Ok);
        return ClassChoice::Refused;
    }
    if (m_dm.classCache[*n].kind == ClassKind::Secondary) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die ausgewählte Klasse ist eine Sekundär-Klasse (S) !\rErgebnisse können aber nur für Primär-Klassen (P) eingegeben werden."),
                     Buttons::Ok);
        return ClassChoice::Refused;
    }
    // Exactly one class keeps the result flag, so selectFlaggedClasses below picks only class n.
    for (int k = 1; k <= MaxClasses; ++k)
        m_dm.classCache[k].resultSelected = k == *n;
    selectFlaggedClasses();
    return ClassChoice::Single;
}

void ResultEntry::selectFlaggedClasses()
{
    // Lines still waiting in m_unwritten are identified by index into m_lines, so they must be
    // written before m_lines is cleared below.
    flushWorkingCopy();
    emit aboutToReset();
    m_classes.clear();
    m_selected.fill(false);
    for (int k = 1; k <= MaxClasses; ++k) {
        const ClassCacheEntry &c = m_dm.classCache[k];
        // A flagged class is taken only if it exists and is not secondary; m_selected is indexed
        // by class number and is read by load().
        if (c.exists && c.resultSelected && c.kind != ClassKind::Secondary) {
            m_classes << k;
            m_selected[static_cast<size_t>(k)] = true;
        }
    }
    // With race 0 there are no lines until selectRace; reload, clearAll and startTimesChanged do
    // nothing until then.
    m_race = 0;
    m_lines.clear();
    m_order.clear();
    m_rowOf.clear();
    m_current = -1;
    m_editRow = -1;
    loadClassInfo();
    emit resetDone();
}

bool ResultEntry::selectRace(const QString &text)
{
    if (!post())
        return false;
    QString t = text;
    t.remove(u' ');
    // Empty text or no selected class returns false silently, without a message.
    if (t.isEmpty() || m_classes.isEmpty())
        return false;
    const auto w = parseRaceNumber(t);
    if (!w) {
        m_ui.message(MsgKind::Error, QStringLiteral("Eine ungültige Wettfahrt-Nr. wurde eingegeben! \rGültige Wettfahrt-Nrn. sind 1 bis %1 !").arg(MaxRaces),
                     Buttons::Ok);
        return false;
    }
    // Another race is sailed in the current split: a race of an earlier one opened before
    // is scored and the current split comes back first.
    if (m_groupSplit.race() != *w)
        m_groupSplit.finish();
    // Class info is reread after the split may have changed, so the marks checked below are
    // current.
    loadClassInfo();
    for (int k : std::as_const(m_classes)) {
        const QString &marks = m_info[static_cast<size_t>(k)].marks;
        // Only classes whose mark for this race is '2' are checked for the final-series lock and
        // for group scoring.
        if (marks.size() < *w || marks[*w - 1] != u'2')
            continue;
        const ClassCacheEntry &c = m_dm.classCache[k];
        if (c.finalSeries) {
            m_ui.message(MsgKind::Information,
                         QStringLiteral("Die Wettfahrt  %1  gehört zu einer MO-F Wertungsklasse und ist fixiert!\r\rDie Ergenisse dieser Wettfahrt können  n i c h t  mehr geändert werden.\rWenn eine Änderung zwingend erforderlich ist, so muß auf die Sicherungskopie,\rdie nach Abschluß der Qualifikationswettfahrten erstellt wurde, zurückgegriffen werden.\rAuf der Basis der Sicherungskopie müssen die Parameter und Ergebnisse des Finales\rerneut eingegeben werden und der Wertungslauf der Finalwettfahrt durchgeführt werden.")
                             .arg(*w),
                         Buttons::Ok);
            // The previous race, if any, stays loaded, because m_race has not changed yet.
            return false;
        }
        if (c.groupScoring) {
            // This question is asked once for each selected class that uses group scoring; any No
            // leaves the previous race in place.
            if (m_ui.message(MsgKind::Confirmation,
                             QStringLiteral("Die Wettfahrt  %1  wurde in einer anderen Gruppeneinteilung gesegelt!\rMöchten Sie trotzdem die Ergebnisse dieser Wettfahrt ändern? \r\rBeim Verlassen der Funktion \"Ergebnisse\" erfolgt dann eine automatische Wertung,\rdie die Ergebnisse neu berechnet!")
                                 .arg(*w),
                             Buttons::YesNo)
                != Answer::Yes)
                return false;
            m_groupSplit.open(*w);
            m_ui.message(MsgKind::Information,
                         QStringLiteral("Die Gruppeneinteilung entspricht jetzt wieder der, in der die Wettfahrt  %1  gesegelt wurde.\r\rSie können nun die Ergebnisse dieser Wettfahrt ändern!").arg(*w),
                         Buttons::Ok);
        }
    }
    m_race = *w;
    // Reset so that the missing clock-start warning in checkFinish appears at most once per race.
    m_clockWarned = false;
    m_dm.ruleFlags.writeThroughRace = m_race;
    load();
    return true;
}

void ResultEntry::reload()
{
    if (m_race <= 0)
        return;
    // The result of post() is ignored: cancel() then drops an edit that was refused, so reload
    // always rereads the stored state.
    post();
    cancel();
    loadClassInfo();
    load();
}

void ResultEntry::clear()
{
    // Unlike selectFlaggedClasses, this does not flush the lines listed in m_unwritten; it only
    // empties the list. m_info is kept.
    m_unwritten.clear();
    m_groupSplit.forget();
    emit aboutToReset();
    m_classes.clear();
    m_selected.fill(false);
    m_race = 0;
    m_lines.clear();
    m_order.clear();
    m_rowOf.clear();
    m_current = -1;
    m_editRow = -1;
    m_modified = 0;
    emit resetDone();
}

void ResultEntry::loadClassInfo()
{
    // Each class defaults to a place result when the cache has no result kind. If the class table
    // is closed, marks and start strings stay empty, and every startSlot gives the zero time.
    m_info.fill(ResultClassInfo{});
    for (int k = 1; k <= MaxClasses; ++k)
        m_info[static_cast<size_t>(k)].type = m_dm.classCache[k].resultKind.value_or(ResultKind::Place);
    if (!m_dm.Klassen.isOpen())
        return;
    TableScan scan(m_dm.Klassen.filePath(), {QStringLiteral("KlNr"), QStringLiteral("Gewert_Wf"), QStringLiteral("StartZeit")});
    while (scan.next()) {
        const int k = scan.integer(0);
        // Rows with a class number outside 1..MaxClasses are skipped.
        if (k < 1 || k > MaxClasses)
            continue;
        m_info[static_cast<size_t>(k)].marks = scan.text(1);
        m_info[static_cast<size_t>(k)].startTime = scan.text(2);
    }
}

void ResultEntry::load()
{
    // Load creates one line per entry of a selected class and collects the keys of all other
    // entries, whose working fields are blanked further down.
    m_unwritten.clear(); // every entry's working fields are written below
    emit aboutToReset();
    m_lines.clear();
    m_editRow = -1;
    m_modified = 0;
    m_current = -1;
    QStringList otherKeys;
    QHash<QString, int> byKey;
    {
        // Positions of the three extra columns after the identity columns.
        constexpr int PKl = EntryIdentityColumns, StmName = PKl + 1, StmVName = PKl + 2;
        TableScan seg(m_dm.Segler.filePath(),
                      entryIdentityFields() << QStringLiteral("PKl") << QStringLiteral("StmName") << QStringLiteral("StmVName"));
        while (seg.next()) {
            EntryIdentity id = entryIdentity(seg);
            // A class that cannot be parsed gives 0, so that entry counts as belonging to another
            // class.
            const int k = parseClassNumber(seg.text(PKl).trimmed()).value_or(0);
            if (k < 1 || !m_selected[static_cast<size_t>(k)]) {
                otherKeys << id.key;
                continue;
            }
            ResultLine l;
            l.key = std::move(id.key);
            l.classNr = k;
            l.nat = std::move(id.nationality);
            l.sailNr = std::move(id.sailNumber);
            l.yachtName = std::move(id.yachtName);
            l.bowNr = std::move(id.bowNumber);
            l.helmName = seg.text(StmName);
            l.helmFirstName = seg.text(StmVName);
            const ResultKind type = m_info[static_cast<size_t>(k)].type;
            // Stopped-time and clock-time lines share their class's start for this race;
            // individual-start lines take theirs from the result record below.
            if (type == ResultKind::StoppedTime || type == ResultKind::ClockTime)
                l.startTime = m_info[static_cast<size_t>(k)].startSlot(m_race);
            // Upper-case keys make the match with SSNr case-insensitive. With two entries whose
            // keys differ only in case, the later index replaces the earlier one, and only that
            // line gets a result.
            byKey.insert(l.key.toUpper(), static_cast<int>(m_lines.size()));
            m_lines.push_back(std::move(l));
        }
    }
    bool negative = false;
    {
        TableScan erg(m_dm.Ergeb.filePath(),
                      {QStringLiteral("SSNr"), QStringLiteral("GesegRang"), QStringLiteral("IndStartZt"), QStringLiteral("GestopZeit"),
                       QStringLiteral("DNF"), QStringLiteral("WiedgutPkt"), QStringLiteral("AnzZFP")},
                      QStringLiteral("Wf = %1").arg(m_race), TableScan::StoredOrder);
        while (erg.next()) {
            const auto it = byKey.constFind(erg.text(0).toUpper());
            if (it == byKey.cend())
                continue;
            ResultLine &l = m_lines[static_cast<size_t>(*it)];
            l.rank = erg.text(1).trimmed();
            l.finishTime = ResultChecks::normalTime(erg.text(3));
            l.code = erg.text(4).trimmed().toUpper();
            l.value = erg.text(5).trimmed();
            // A negative ZFP count in the table becomes 0.
            l.zfpCount = std::max(0, erg.integer(6));
            if (typeOf(l) == ResultKind::IndividualStart)
                l.startTime = ResultChecks::normalTime(erg.text(2));
            // Place lines have no sailed time. A negative difference from any line is only
            // collected here, so a single warning is shown after the views are reset.
            if (typeOf(l) != ResultKind::Place) {
                bool neg = false;
                l.sailedTime = ResultChecks::sailedTime(l.startTime, l.finishTime, &neg);
                negative = negative || neg;
            }
        }
    }
    for (ResultLine &l : m_lines)
        refreshSortKey(l);
    // In finish mode, lines for which open() holds get count 3000 and no row. The others are
    // numbered 1, 2, 3, … in sort-key order, with ties broken by key. The next recordFinish gives
    // 1001, so recorded arrivals always come after these.
    if (m_finishMode) {
        // Boats with a result keep their numbers in result order; the others wait.
        std::vector<int> done;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].open())
                m_lines[i].count = 3000;
            else
                done.push_back(static_cast<int>(i));
        }
        std::sort(done.begin(), done.end(), [this](int a, int b) {
            const ResultLine &la = m_lines[static_cast<size_t>(a)], &lb = m_lines[static_cast<size_t>(b)];
            const int c = la.sortKey.compare(lb.sortKey);
            return c != 0 ? c < 0 : la.key.compare(lb.key, Qt::CaseInsensitive) < 0;
        });
        for (size_t j = 0; j < done.size(); ++j)
            m_lines[static_cast<size_t>(done[j])].count = static_cast<int>(j) + 1;
        for (int k : std::as_const(m_classes))
            m_dm.classCache[k].finishCounter = highestRank(k);
        m_recorded = 1;
        buildOrder();
        m_current = static_cast<int>(m_order.size()) - 1;
    } else {
        buildOrder();
        // Outside finish mode, the count is the line's display row at load time plus one.
        for (size_t row = 0; row < m_order.size(); ++row)
            m_lines[static_cast<size_t>(m_order[row])].count = static_cast<int>(row) + 1;
        m_current = m_order.empty() ? -1 : 0;
    }

    // The working copy lives in the entry records: every entry of another class is cleared.
    if (m_dm.Segler.isOpen()) {
        TransactionScope scope({&m_dm.Seg});
        TableUpdate update(m_dm.Segler.filePath(), workingFields());
        // Nine blank values matching workingFields(), with 0 for the two numeric ones.
        const QVariantList empty{QString(), QString(), QString(), QString(), QString(), QString(), 0, 0, QString()};
        for (const QString &key : std::as_const(otherKeys))
            update.apply({key}, empty);
        for (const ResultLine &l : m_lines)
            update.apply({l.key}, lineValues(l));
        scope.commit();
        if (m_dm.Seg.isOpen())
            m_dm.Seg.refresh();
    }
    emit resetDone();
    emit currentRowChanged(m_current);
    if (negative)
        m_ui.message(MsgKind::Warning, ResultChecks::negativeTimeMessage(), Buttons::Ok);
}

// --- order -------------------------------------------------------------------------------------

void ResultEntry::refreshSortKey(ResultLine &l) const
{
    // Sort key order: time lines ("3000" + finish) come before place lines ("5" + rank padded to
    // 3), which come before code lines ("7" + code). Rank 7 gives "5  7" and rank 12 gives "5 12",
    // so numeric order holds up to 999. An empty rank gives "5   " and sorts before rank 1,
    // because a space sorts below the digits.
    if (!l.code.isEmpty())
        l.sortKey = QStringLiteral("7") + l.code;
    else if (typeOf(l) != ResultKind::Place)
        l.sortKey = QStringLiteral("3000") + l.finishTime;
    else
        l.sortKey = QStringLiteral("5") + l.rank.rightJustified(3, u' ');
}

void ResultEntry::buildOrder()
{
    // In finish mode, only lines with a count below 3000 (loaded results and recorded arrivals)
    // get a row.
    m_order.clear();
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (!m_finishMode || m_lines[i].count < 3000)
            m_order.push_back(static_cast<int>(i));
    const auto byKey = [this](int a, int b) {
        return m_lines[static_cast<size_t>(a)].key.compare(m_lines[static_cast<size_t>(b)].key, Qt::CaseInsensitive) < 0;
    };
    if (m_finishMode) {
        // In arrival order; column sorting is off.
        std::sort(m_order.begin(), m_order.end(), [this](int a, int b) { return m_lines[static_cast<size_t>(a)].count < m_lines[static_cast<size_t>(b)].count; });
    } else {
    switch (m_orderKind) {
    case Order::SailAscending:
        // Both sail orders compare the line key case-insensitively. std::sort is not stable, so
        // keys that differ only in case may come in either order.
        std::sort(m_order.begin(), m_order.end(), byKey);
        break;
    case Order::SailDescending:
        std::sort(m_order.begin(), m_order.end(), [&](int a, int b) { return byKey(b, a); });
        break;
    case Order::SortKey:
        std::sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const int c = m_lines[static_cast<size_t>(a)].sortKey.compare(m_lines[static_cast<size_t>(b)].sortKey);
            return c != 0 ? c < 0 : byKey(a, b);
        });
        break;
    }
    }
    // Lines without a row keep -1, which rowOfKey and post rely on.
    m_rowOf.assign(m_lines.size(), -1);
    for (size_t row = 0; row < m_order.size(); ++row)
        m_rowOf[static_cast<size_t>(m_order[row])] = static_cast<int>(row);
}

void ResultEntry::sortLines()
{
    // Line indexes are remembered before the rebuild, so the current row and the edit row follow
    // their lines to their new rows.
    const int currentLine = m_current >= 0 ? indexOfRow(m_current) : -1;
    const int editLine = m_editRow >= 0 ? indexOfRow(m_editRow) : -1;
    emit aboutToReorder();
    buildOrder();
    m_current = currentLine >= 0 ? m_rowOf[static_cast<size_t>(currentLine)] : -1;
    m_editRow = editLine >= 0 ? m_rowOf[static_cast<size_t>(editLine)] : -1;
    emit reordered();
}

void ResultEntry::setOrder(Order order)
{
    // Sorting by column is off in finish mode; a refused post also keeps the current order.
    if (m_finishMode || !post())
        return;
    m_orderKind = order;
    sortLines();
}

void ResultEntry::toggleSailOrder()
{
    setOrder(m_orderKind == Order::SailAscending ? Order::SailDescending : Order::SailAscending);
}

// --- lines --------------------------------------------------------------------------------------

const ResultLine &ResultEntry::line(int row) const
{
    // The row being edited shows the unposted copy, so views display the typed values. The row
    // must be valid; there is no bounds check.
    if (row == m_editRow)
        return m_edit;
    return m_lines[static_cast<size_t>(m_order[static_cast<size_t>(row)])];
}

int ResultEntry::rowOfKey(const QString &key) const
{
    // Linear scan that returns the row of the first key matching case-insensitively.
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return m_rowOf[i]; // -1 while it waits in the finish window
    return -1;
}

QList<int> ResultEntry::findSailNumber(const QString &sailNr) const
{
    QList<int> rows;
    const QString wanted = sailNr.trimmed();
    if (wanted.isEmpty())
        return rows;
    // Rows are returned in display order; an empty search returns no rows.
    for (int row = 0; row < rowCount(); ++row)
        if (line(row).sailNr.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            rows << row;
    return rows;
}

bool ResultEntry::setCurrentRow(int row)
{
    // A row out of range returns false, except -1 while no row is current. The row that is already
    // current returns true without a signal.
    if (row < 0 || row >= rowCount() || row == m_current)
        return row == m_current;
    // The line index is taken before post(), because post() may re-sort the lines under SortKey
    // order and move this line to another row.
    const int target = indexOfRow(row);
    if (!post())
        return false;
    m_current = m_rowOf[static_cast<size_t>(target)];
    emit currentRowChanged(m_current);
    return true;
}

// --- editing ------------------------------------------------------------------------------------

bool ResultEntry::setField(ResultField field, const QString &text, bool checkNow)
{
    if (m_current < 0)
        return false;
    // The first change opens the edit: it copies the current line and remembers its rank for
    // checkRank, which compares against m_rankAtStart.
    if (m_editRow < 0) {
        m_editRow = m_current;
        m_edit = lineAt(m_current);
        m_rankAtStart = m_edit.rank;
        m_modified = 0;
        m_silentGap = false;
    }
    switch (field) {
    case ResultField::Rank: m_edit.rank = text.trimmed(); break;
    case ResultField::StartTime: m_edit.startTime = ResultChecks::normalTime(text); break;
    case ResultField::FinishTime: m_edit.finishTime = ResultChecks::normalTime(text); break;
    case ResultField::Code: m_edit.code = text.trimmed().toUpper(); break;
    case ResultField::Value: m_edit.value = text.trimmed(); break;
    case ResultField::ZfpCount:
        // A refused count keeps the one the line has; empty means one penalty.
        if (const auto msg = ResultChecks::checkZfpCount(text)) {
            refuse(ResultField::ZfpCount, *msg);
            return false;
        }
        // Only counts that pass checkZfpCount get here, so toInt gives 1 to 5.
        m_edit.zfpCount = text.trimmed().isEmpty() ? 1 : text.trimmed().toInt();
        break;
    }
    // The bit marks the field for its check in post(). Each check clears its own bit, so it runs
    // once per change, and an immediate check here is not repeated at post.
    m_modified |= bit(field);
    bool ok = true;
    if (checkNow && field == ResultField::Code)
        ok = checkCode();
    else if (checkNow && field == ResultField::Value)
        ok = checkValue();
    // The signal is sent even after a refusal, so the view shows the restored values.
    emit linesChanged(m_editRow, m_editRow);
    return ok;
}

void ResultEntry::cancel()
{
    if (m_editRow < 0)
        return;
    const int row = m_editRow;
    // m_edit is left as it is but unused; line(row) shows the stored line again.
    m_editRow = -1;
    m_modified = 0;
    m_silentGap = false;
    emit linesChanged(row, row);
}

void ResultEntry::refuse(ResultField field, const QString &message)
{
    // m_refused records which field was refused; the message goes through the shared UI with an Ok
    // button.
    m_refused = field;
    m_ui.message(MsgKind::Error, message, Buttons::Ok);
}

bool ResultEntry::checkCode()
{
    // Nothing is checked unless the code changed since the last check.
    if (!(m_modified & bit(ResultField::Code)))
        return true;
    m_modified &= ~bit(ResultField::Code);
    const QString code = m_edit.code;
    if (const auto msg = ResultChecks::checkCode(code, rulesEditionOf(m_dm.Regatta))) {
        // The line keeps the code and value it had: posting it again must not lose them.
        const ResultLine &held = lineAt(m_editRow);
        m_edit.code = held.code;
        m_edit.value = held.value;
        m_edit.zfpCount = held.zfpCount;
        refuse(ResultField::Code, *msg);
        return false;
    }
    // Only RDG, SCP and DPI keep a value. Only ZFP keeps a count, with at least 1, so an empty
    // count still counts one penalty.
    if (!ResultChecks::isValueCode(code))
        m_edit.value.clear();
    if (code == QLatin1String("ZFP"))
        m_edit.zfpCount = std::max(1, m_edit.zfpCount);
    else
        m_edit.zfpCount = 0;
    const ResultKind type = typeOf(m_edit);
    // A no-finish code on a time line clears the finish and sailed time. A rank is also dropped,
    // and m_silentGap tells checkRank to close the gap without asking. Example: DNF on the line
    // ranked 4 moves ranks 5, 6, … up by one at post, unless another line also holds 4.
    // Individual-start lines keep their finish here.
    if (ResultChecks::isNoFinishCode(code) && type != ResultKind::IndividualStart) {
        m_edit.finishTime.clear();
        m_edit.sailedTime.clear();
        if (!m_edit.rank.isEmpty()) {
            m_edit.rank.clear();
            m_modified &= ~bit(ResultField::Rank);
            m_silentGap = true;
        }
    }
    // A not-started code on an individual-start line clears its start, so no sailed time remains.
    if (ResultChecks::isNotStartedCode(code) && type == ResultKind::IndividualStart) {
        m_edit.startTime.clear();
        m_edit.sailedTime.clear();
    }
    return true;
}

bool ResultEntry::checkValue()
{
    if (!(m_modified & bit(ResultField::Value)))
        return true;
    m_modified &= ~bit(ResultField::Value);
    // An empty value is accepted, which clears it.
    if (m_edit.value.isEmpty())
        return true;
    // A refused value gives the line back the value it had, so that posting it again keeps
    // what was stored.
    const QString held = lineAt(m_editRow).value;
    if (m_edit.value.startsWith(u'-')) {
        const QString typed = m_edit.value;
        m_edit.value = held;
        refuse(ResultField::Value, ResultChecks::negativeValueMessage(typed));
        return false;
    }
    // A negative result from parseDecimal is taken as a refusal, with no message from this method.
    const double v = ValueChecks::parseDecimal(m_edit.value, ValueChecks::DecimalKind::LengthMax, m_ui);
    if (v < 0) {
        m_edit.value = held;
        m_refused = ResultField::Value;
        return false;
    }
    const ClassCacheEntry &c = m_dm.classCache[m_edit.classNr];
    // The value is truncated before it is compared with the class's entry count: with 20 entries,
    // "20,9" passes and "21" is refused.
    if (ResultChecks::isValueCode(m_edit.code) && static_cast<int>(v) > c.entryCount) {
        m_edit.value = held;
        refuse(ResultField::Value, ResultChecks::valueAboveEntriesMessage(c.entryCount));
        return false;
    }
    // Under LPS scoring, RDG with 0 points is refused.
    if (m_edit.code == QLatin1String("RDG") && c.pointsSystem.trimmed() == QLatin1String("LPS") && v == 0.0) {
        m_edit.value = held;
        refuse(ResultField::Value, ResultChecks::redressZeroMessage());
        return false;
    }
    // An accepted value is rewritten by commaDecimal with one decimal place.
    m_edit.value = ValueChecks::commaDecimal(v, 1);
    return true;
}

int ResultEntry::highestRank(int classNr) const
{
    // Ranks that are not numbers count as 0, so a class with no rank gives 0.
    int highest = 0;
    for (const ResultLine &l : m_lines)
        if (l.classNr == classNr)
            highest = std::max(highest, rankOf(l.rank));
    return highest;
}

bool ResultEntry::rankHeldElsewhere(int lineIndex, int classNr, int rank) const
{
    // The given line is skipped, so a line never ties with itself.
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (static_cast<int>(i) != lineIndex && m_lines[i].classNr == classNr && rankOf(m_lines[i].rank) == rank)
            return true;
    return false;
}

void ResultEntry::closeGap(int lineIndex, int classNr, int rank, std::vector<std::pair<int, QString>> &moved) const
{
    // Every higher rank of the class moves down by one. With ranks 1..6 and 4 removed, 5 becomes 4
    // and 6 becomes 5. The moves are applied later in post().
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const int r = rankOf(m_lines[i].rank);
        if (static_cast<int>(i) != lineIndex && m_lines[i].classNr == classNr && r > rank)
            moved.emplace_back(static_cast<int>(i), QString::number(r - 1));
    }
}

bool ResultEntry::checkRank(std::vector<std::pair<int, QString>> &moved)
{
    // This runs on every post, whatever the modified bits say, because it compares the rank with
    // the one the edit started from.
    const int self = indexOfRow(m_editRow);
    const int k = m_edit.classNr;
    const QString rank = m_edit.rank;
    m_modified &= ~bit(ResultField::Rank);
    if (rank.isEmpty()) {
        // A deleted rank leaves a gap the person may close.
        const int r = rankOf(m_rankAtStart);
        // A gap is closed only when the old rank was a number above 0 and no other line shares it,
        // because a tie leaves no gap. In finish mode, a place line also lowers the class's
        // counter by one, but never below 0.
        if (r > 0 && !rankHeldElsewhere(self, k, r)
            && (m_silentGap || m_ui.message(MsgKind::Confirmation, ResultChecks::rankDeletedQuestion(), Buttons::YesNo) == Answer::Yes)) {
            closeGap(self, k, r, moved);
            if (m_finishMode && typeOf(m_edit) == ResultKind::Place)
                m_dm.classCache[k].finishCounter = std::max(0, m_dm.classCache[k].finishCounter - 1);
        }
        return true;
    }
    // An unchanged rank passes with no checks at all, even if it is not a number.
    if (rank == m_rankAtStart)
        return true;
    const auto refuseRank = [this](const QString *message) {
        // A refused rank cancels the whole edit, so every typed field of the line is lost, not
        // just the rank. A null message means the person answered No and needs no further message.
        cancel();
        m_refused = ResultField::Rank;
        if (message)
            m_ui.message(MsgKind::Error, *message, Buttons::Ok);
        return false;
    };
    if (const auto msg = ResultChecks::checkRankText(rank))
        return refuseRank(&*msg);
    // Stored as a plain number: "007" becomes "7", and r below is read from the same text.
    m_edit.rank = QString::number(rankOf(rank)); // "007" is place 7
    if (ResultChecks::isNoPlaceCode(m_edit.code)) {
        const QString msg = ResultChecks::rankWithCodeMessage(m_edit.code);
        return refuseRank(&msg);
    }
    const int r = rankOf(rank);
    const int entries = m_dm.classCache[k].entryCount;
    // A rank above the entry count is allowed only after a Yes.
    if (r > entries && m_ui.message(MsgKind::Confirmation, ResultChecks::rankAboveEntriesQuestion(), Buttons::YesNo) != Answer::Yes)
        return refuseRank(nullptr);
    if (!rankHeldElsewhere(self, k, r))
        return true;
    // Yes keeps a tie. After a No, the insert question follows, and a No to that refuses the rank.
    if (m_ui.message(MsgKind::Confirmation, ResultChecks::rankTieQuestion(), Buttons::YesNo) == Answer::Yes)
        return true;
    if (m_ui.message(MsgKind::Confirmation, ResultChecks::rankInsertQuestion(), Buttons::YesNo) != Answer::Yes)
        return refuseRank(nullptr);
    // Insert: the places from r up to the first free one move down by one.
    QSet<int> held;
    int highest = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (static_cast<int>(i) == self || m_lines[i].classNr != k)
            continue;
        const int h = rankOf(m_lines[i].rank);
        if (h > 0) {
            held.insert(h);
            highest = std::max(highest, h);
        }
    }
    // Example: other lines hold 1, 2, 3 and 5, there are 10 entries, and 2 is typed. The first
    // free rank from 2 is 4, so 2 becomes 3 and 3 becomes 4, while 5 stays. If no rank up to the
    // limit is free, every rank from r up moves.
    const int limit = std::max(highest, entries);
    int freeRank = limit + 1;
    for (int f = r; f <= limit; ++f)
        if (!held.contains(f)) {
            freeRank = f;
            break;
        }
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const int h = rankOf(m_lines[i].rank);
        if (static_cast<int>(i) != self && m_lines[i].classNr == k && h >= r && h < freeRank)
            moved.emplace_back(static_cast<int>(i), QString::number(h + 1));
    }
    return true;
}

bool ResultEntry::checkStart()
{
    if (!(m_modified & bit(ResultField::StartTime)))
        return true;
    m_modified &= ~bit(ResultField::StartTime);
    // Start times are checked only for individual-start classes; other time classes take their
    // start from the class slot at post.
    if (typeOf(m_edit) != ResultKind::IndividualStart)
        return true;
    if (m_edit.startTime.isEmpty()) {
        m_edit.sailedTime.clear();
        return true;
    }
    // A refused start time is cleared, not restored, and the sailed time goes with it.
    if (const auto msg = ResultChecks::checkStartTime(m_edit.startTime, m_edit.code)) {
        m_edit.startTime.clear();
        m_edit.sailedTime.clear();
        refuse(ResultField::StartTime, *msg);
        return false;
    }
    return true;
}

bool ResultEntry::checkFinish()
{
    if (!(m_modified & bit(ResultField::FinishTime)))
        return true;
    m_modified &= ~bit(ResultField::FinishTime);
    // An empty finish time is accepted and leaves no sailed time.
    if (m_edit.finishTime.isEmpty()) {
        m_edit.sailedTime.clear();
        return true;
    }
    const ResultKind type = typeOf(m_edit);
    if (const auto msg = ResultChecks::checkFinishTime(m_edit.finishTime, m_edit.code, type)) {
        m_edit.finishTime.clear();
        m_edit.sailedTime.clear();
        refuse(ResultField::FinishTime, *msg);
        return false;
    }
    const int k = m_edit.classNr;
    // For a clock-time class with no start for this race, a warning is shown once per race, and
    // the finish is still accepted.
    if (type == ResultKind::ClockTime && m_info[static_cast<size_t>(k)].startSlot(m_race) == TimeText::ZeroTime && !m_clockWarned) {
        m_clockWarned = true;
        m_ui.message(MsgKind::Warning, ResultChecks::clockStartMissingMessage(k), Buttons::Ok);
    }
    // For stopped or clock times, the question is asked once if any other line of the class has
    // the same finish text. A No clears the finish and refuses it with no further message.
    // Individual-start lines are not compared.
    if (type == ResultKind::StoppedTime || type == ResultKind::ClockTime) {
        const int self = indexOfRow(m_editRow);
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (static_cast<int>(i) == self || m_lines[i].classNr != k || m_lines[i].finishTime != m_edit.finishTime)
                continue;
            if (m_ui.message(MsgKind::Confirmation, ResultChecks::timeTieQuestion(), Buttons::YesNo) != Answer::Yes) {
                m_edit.finishTime.clear();
                m_edit.sailedTime.clear();
                m_refused = ResultField::FinishTime;
                return false;
            }
            break;
        }
    }
    return true;
}

bool ResultEntry::post()
{
    if (m_editRow < 0)
        return true;
    std::vector<std::pair<int, QString>> moved;
    // The code is checked first, so the value and rank checks see the final code: a no-finish code
    // has already dropped the rank, and a no-place code makes a typed rank refused. A refusal
    // leaves the edit open, except for a rank refusal, which cancels it.
    if (!checkCode() || !checkValue() || !checkRank(moved) || !checkStart() || !checkFinish())
        return false;
    const ResultKind type = typeOf(m_edit);
    if (type != ResultKind::Place) {
        // Stopped and clock-time lines take their class's start for this race at each post, and
        // the sailed time is recomputed from it.
        if (type != ResultKind::IndividualStart)
            m_edit.startTime = m_info[static_cast<size_t>(m_edit.classNr)].startSlot(m_race);
        bool negative = false;
        m_edit.sailedTime = ResultChecks::sailedTime(m_edit.startTime, m_edit.finishTime, &negative);
        if (negative)
            m_ui.message(MsgKind::Warning, ResultChecks::negativeTimeMessage(), Buttons::Ok);
    }
    refreshSortKey(m_edit);
    const int self = indexOfRow(m_editRow);
    const int row = m_editRow;
    // The checked copy replaces the stored line, then the ranks moved by checkRank are applied.
    // All changed lines are stored in one write.
    m_lines[static_cast<size_t>(self)] = m_edit;
    m_editRow = -1;
    m_modified = 0;
    m_silentGap = false;
    std::vector<int> changed{self};
    for (const auto &[i, rank] : moved) {
        ResultLine &l = m_lines[static_cast<size_t>(i)];
        l.rank = rank;
        refreshSortKey(l);
        changed.push_back(i);
    }
    store(changed);
    // Under SortKey order, the changed rank, time or code can move lines, so everything is
    // re-sorted. Otherwise only the edited row and the moved rows are repainted; moved lines still
    // waiting in finish mode have no row.
    if (m_orderKind == Order::SortKey && !m_finishMode) {
        sortLines();
    } else {
        emit linesChanged(row, row);
        for (const auto &move : moved) {
            const int movedRow = m_rowOf[static_cast<size_t>(move.first)];
            if (movedRow >= 0)
                emit linesChanged(movedRow, movedRow);
        }
    }
    return true;
}

void ResultEntry::store(const std::vector<int> &lineIndexes)
{
    // With no lines or a closed result table nothing is written, and nothing is queued for the
    // working copy either.
    if (lineIndexes.empty() || !m_dm.Ergeb.isOpen())
        return;
    std::vector<ResultBuffer> results;
    results.reserve(lineIndexes.size());
    for (int i : lineIndexes) {
        const ResultLine &l = m_lines[static_cast<size_t>(i)];
        ResultBuffer &b = results.emplace_back();
        b.key = l.key;
        b.race = m_race;
        b.rank = l.rank;
        // Only individual-start lines write a start time; the other time classes keep theirs in
        // the class record.
        if (typeOf(l) == ResultKind::IndividualStart)
            b.startTime = l.startTime;
        b.finishTime = l.finishTime;
        b.sailedTime = l.sailedTime;
        b.redress = l.value;
        b.code = l.code;
        b.zfpCount = l.zfpCount;
        // Group-scoring classes also write the class number into the group field.
        if (m_dm.classCache[l.classNr].groupScoring)
            b.groupClass = QString::number(l.classNr);
        // Queued so that flushWorkingCopy later copies this line's fields into its entry record.
        m_unwritten.push_back(i);
    }
    {
        TransactionScope scope({&m_dm.Ergeb});
        m_store.write(m_race, results);
        scope.commit();
    }
    // The file group is marked changed only after the transaction has been committed.
    m_group.MarkChanged();
}

void ResultEntry::flushWorkingCopy()
{
    // If the entries table is closed, the queue is dropped without being written.
    if (m_unwritten.empty() || !m_dm.Segler.isOpen()) {
        m_unwritten.clear();
        return;
    }
    // A line stored several times is written only once; indexes beyond the current lines are
    // skipped.
    std::sort(m_unwritten.begin(), m_unwritten.end());
    m_unwritten.erase(std::unique(m_unwritten.begin(), m_unwritten.end()), m_unwritten.end());
    {
        TransactionScope scope({&m_dm.Seg});
        TableUpdate update(m_dm.Segler.filePath(), workingFields());
        for (int i : m_unwritten)
            if (i < static_cast<int>(m_lines.size()))
                update.apply({m_lines[static_cast<size_t>(i)].key}, lineValues(m_lines[static_cast<size_t>(i)]));
        scope.commit();
    }
    m_unwritten.clear();
    // Seg is refreshed only while it is in Browse state.
    if (m_dm.Seg.isOpen() && m_dm.Seg.state() == ViewState::Browse)
        m_dm.Seg.refresh();
}

// --- layout --------------------------------------------------------------------------------------

bool ResultEntry::fieldEnabled(int row, ResultField field) const
{
    // A row out of range enables nothing; otherwise the line's result kind and code decide which
    // fields are enabled.
    if (row < 0 || row >= rowCount())
        return false;
    const ResultLine &l = line(row);
    const ResultKind type = typeOf(l);
    switch (field) {
    case ResultField::Rank: return type == ResultKind::Place;
    case ResultField::StartTime: return type == ResultKind::IndividualStart;
    case ResultField::FinishTime: return type != ResultKind::Place;
    case ResultField::Code: return true;
    case ResultField::Value: return ResultChecks::isValueCode(l.code);
    case ResultField::ZfpCount: return l.code == QLatin1String("ZFP");
    }
    return false;
}

bool ResultEntry::showsRank() const
{
    // Columns are shown when at least one selected class needs them; with no class selected, all
    // three give false.
    return std::any_of(m_classes.begin(), m_classes.end(), [this](int k) { return m_info[static_cast<size_t>(k)].type == ResultKind::Place; });
}

bool ResultEntry::showsTimes() const
{
    return std::any_of(m_classes.begin(), m_classes.end(), [this](int k) { return m_info[static_cast<size_t>(k)].type != ResultKind::Place; });
}

bool ResultEntry::showsIndividualStart() const
{
    return std::any_of(m_classes.begin(), m_classes.end(),
                       [this](int k) { return m_info[static_cast<size_t>(k)].type == ResultKind::IndividualStart; });
}

// --- bulk actions -------------------------------------------------------------------------------

void ResultEntry::assignCodeToRest(const QString &code)
{
    // Not in finish mode, and only after a pending edit has posted. Each line for which open()
    // holds gets the code as given, without ResultChecks::checkCode, and loses its value and ZFP
    // count.
    if (m_race <= 0 || m_finishMode || !post())
        return;
    std::vector<int> changed;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        ResultLine &l = m_lines[i];
        if (!l.open())
            continue;
        l.code = code;
        l.zfpCount = 0;
        l.value.clear();
        // A not-started code also removes the start of individual-start lines, as checkCode does
        // for a single line.
        if (ResultChecks::isNotStartedCode(code) && typeOf(l) == ResultKind::IndividualStart) {
            l.startTime.clear();
            l.sailedTime.clear();
        }
        refreshSortKey(l);
        changed.push_back(static_cast<int>(i));
    }
    store(changed);
    sortLines();
}

bool ResultEntry::clearAll(bool ask)
{
    if (m_race <= 0)
        return false;
    if (!post())
        return false;
    if (ask
        && m_ui.message(MsgKind::Warning, QStringLiteral("Wollen Sie die Ergebnisse dieser Wettfahrt \rder hier angezeigten Klasse(n) wirklich löschen?"),
                        Buttons::YesNo)
               != Answer::Yes)
        return false;
    std::vector<int> changed;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        ResultLine &l = m_lines[i];
        // Every line of the selected classes is cleared, including the starts of individual-start
        // lines, and all of them are stored.
        clearResult(l);
        if (typeOf(l) == ResultKind::IndividualStart)
            l.startTime.clear();
        refreshSortKey(l);
        changed.push_back(static_cast<int>(i));
    }
    store(changed);
    // The race's mark is reset in each class. The group-split helper runs only if some selected
    // class uses group scoring.
    writeMarks();
    if (std::any_of(m_classes.cbegin(), m_classes.cend(), [&](int k) { return m_dm.classCache[k].groupScoring; }))
        GroupRaceSplit::clearRacesSailedWhenNoneIs(m_dm);
    // In finish mode, a full reload sends every line back to waiting with count 3000.
    if (m_finishMode)
        load();
    else
        sortLines();
    return true;
}

void ResultEntry::writeMarks()
{
    if (!m_dm.Klassen.isOpen())
        return;
    ViewStateKeeper keep(m_dm.Klassen);
    for (int k : std::as_const(m_classes)) {
        // Classes not found or not editable are skipped; a failed post is cancelled, but m_info
        // still takes the new marks.
        if (!m_dm.Klassen.findKey({k}) || !m_dm.Klassen.edit())
            continue;
        // The marks are padded with '0' or cut to MaxRaces characters before this race's position
        // is set to '0'.
        QString marks = m_dm.Klassen.text(QStringLiteral("Gewert_Wf")).leftJustified(MaxRaces, u'0', true);
        marks[m_race - 1] = u'0';
        m_dm.Klassen.setText(QStringLiteral("Gewert_Wf"), marks);
        if (!m_dm.Klassen.post())
            m_dm.Klassen.cancel();
        m_info[static_cast<size_t>(k)].marks = marks;
    }
}

// --- finish recording --------------------------------------------------------------------------

void ResultEntry::setFinishMode(bool on)
{
    // The mode changes only after a pending edit has posted; with a race loaded, the lines are
    // reloaded so their counts and order fit the new mode.
    if (!post())
        return;
    m_finishMode = on;
    if (m_race > 0)
        load();
    emit waitingChanged();
}

std::vector<int> ResultEntry::waitingLines() const
{
    std::vector<int> waiting;
    if (!m_finishMode)
        return waiting;
    // Waiting lines are those with count 3000, sorted by key case-insensitively; outside finish
    // mode, the list is empty.
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].count == 3000)
            waiting.push_back(static_cast<int>(i));
    std::sort(waiting.begin(), waiting.end(), [this](int a, int b) {
        return m_lines[static_cast<size_t>(a)].key.compare(m_lines[static_cast<size_t>(b)].key, Qt::CaseInsensitive) < 0;
    });
    return waiting;
}

std::vector<int> ResultEntry::findWaiting(const QString &sailNr) const
{
    std::vector<int> found;
    // Unlike findSailNumber, an empty search here matches waiting lines with an empty sail number.
    for (int i : waitingLines())
        if (m_lines[static_cast<size_t>(i)].sailNr.trimmed().compare(sailNr.trimmed(), Qt::CaseInsensitive) == 0)
            found.push_back(i);
    return found;
}

bool ResultEntry::recordFinish(int lineIndex)
{
    // Only a line that is still waiting can be recorded, and only after a pending edit has posted.
    if (!m_finishMode || lineIndex < 0 || lineIndex >= static_cast<int>(m_lines.size()) || m_lines[static_cast<size_t>(lineIndex)].count != 3000)
        return false;
    if (!post())
        return false;
    ResultLine &l = m_lines[static_cast<size_t>(lineIndex)];
    if (typeOf(l) == ResultKind::Place)
        l.rank = QString::number(++m_dm.classCache[l.classNr].finishCounter);
    // The count 1000 + m_recorded keeps arrivals after the loaded lines and in the order they were
    // recorded.
    l.count = 1000 + m_recorded++;
    refreshSortKey(l);
    const int row = rowCount();
    emit aboutToAppendRow(row);
    // The row is appended at the end without re-sorting, between the append signals, and becomes
    // current.
    m_order.push_back(lineIndex);
    m_rowOf[static_cast<size_t>(lineIndex)] = row;
    emit rowAppended();
    store({lineIndex});
    m_current = row;
    emit currentRowChanged(row);
    emit waitingChanged();
    return true;
}

bool ResultEntry::deleteLastFinish()
{
    if (!m_finishMode || m_order.empty() || !post())
        return false;
    // The last row's line loses its rank, finish, code, value and ZFP count, but keeps its start.
    // It goes back to waiting and is stored.
    const int row = rowCount() - 1;
    const int i = m_order.back();
    ResultLine &l = m_lines[static_cast<size_t>(i)];
    clearResult(l);
    l.count = 3000;
    refreshSortKey(l);
    store({i});
    emit aboutToRemoveRow(row);
    m_order.pop_back();
    m_rowOf[static_cast<size_t>(i)] = -1;
    emit rowRemoved();
    // The counter is recomputed from the highest remaining rank of the class, not just lowered by
    // one.
    if (typeOf(l) == ResultKind::Place)
        m_dm.classCache[l.classNr].finishCounter = highestRank(l.classNr);
    m_recorded = std::max(1, m_recorded - 1);
    // The current row moves up when it was the removed one, and becomes -1 when no row is left.
    m_current = std::min(m_current, rowCount() - 1);
    emit currentRowChanged(m_current);
    emit waitingChanged();
    return true;
}

void ResultEntry::startTimesChanged()
{
    if (m_race <= 0)
        return;
    // The result of post() is ignored; the class starts are reread before each stopped or
    // clock-time line takes its new start.
    post();
    loadClassInfo();
    bool negative = false;
    std::vector<int> changed;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        ResultLine &l = m_lines[i];
        const ResultKind type = typeOf(l);
        if (type != ResultKind::StoppedTime && type != ResultKind::ClockTime)
            continue;
        l.startTime = m_info[static_cast<size_t>(l.classNr)].startSlot(m_race);
        bool neg = false;
        l.sailedTime = ResultChecks::sailedTime(l.startTime, l.finishTime, &neg);
        negative = negative || neg;
        changed.push_back(static_cast<int>(i));
    }
    // Any negative sailed time gives one warning, then all changed lines are stored and repainted.
    if (negative)
        m_ui.message(MsgKind::Warning, ResultChecks::negativeTimeMessage(), Buttons::Ok);
    store(changed);
    if (!changed.empty())
        emit linesChanged(0, rowCount() - 1);
}

} // namespace kelvane
