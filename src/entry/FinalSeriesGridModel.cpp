/*
 * Holds the regatta's entries as text rows read straight from the Segler file and serves them to a
 * table view. reload reads all thirteen fields of each entry, trimmed, and sorts the rows by the
 * current order. setData checks an edited class field with EntryChecks and posts it to the Segler
 * record found by the row's SSNr. It then reloads the whole grid, so the rows mirror the file
 * rather than the edit. m_combined, read from the regatta record, decides how many secondary class
 * columns columnVisible reports as shown.
 */
#include "entry/FinalSeriesGridModel.h"

#include "common/ClassKinds.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "data/TableEngine.h"
#include "data/ViewStateKeeper.h"
#include "entry/EntryChecks.h"

#include <algorithm>
#include <array>
#include <climits>

namespace kelvane {

namespace {

// Pairs a Segler field name with its column heading; the array's order fixes the column numbers
// the constants below use.
struct GridColumn {
    const char *field;
    const char *caption;
};

// The captions as the tab shows them.
constexpr std::array<GridColumn, 13> Columns{{
    {"Nat", "Land"},
    {"SNr", "Segel-Nr"},
    {"StmName", "St\u00b4mann-Name"},
    {"StmVName", "Vorname"},
    {"StmClub", "Club"},
    {"GesamtRg", "Rang"},
    {"PKl", "P"},
    {"SK1", "S1"},
    {"SK2", "S2"},
    {"SK3", "S3"},
    {"SK4", "S4"},
    {"SK5", "S5"},
    {"SSNr", ""},
}};
// The last entry, SSNr, is read into each row but never shown, so the view sees twelve columns and
// the key sits at index 12 of every row.
constexpr int ShownColumns = 12;
constexpr int RankColumn = 5;
constexpr int FirstClassColumn = 6;
constexpr int KeyColumn = 12;

} // namespace

FinalSeriesGridModel::FinalSeriesGridModel(TDataModule2 &dm, UserInterface &ui, QObject *parent)
    : QAbstractTableModel(parent), m_dm(dm), m_ui(ui)
{
}

int FinalSeriesGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int FinalSeriesGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ShownColumns;
}

QString FinalSeriesGridModel::fieldOf(int column) const
{
    // Columns outside 0 to 11, the hidden key column among them, give an empty field name.
    return column >= 0 && column < ShownColumns ? QString::fromLatin1(Columns[static_cast<size_t>(column)].field) : QString();
}

bool FinalSeriesGridModel::columnVisible(int column) const
{
    // "S1" always; "S2" to "S5" as far as the regatta combines classes.
    const int secondary = column - FirstClassColumn; // 1 for S1
    // Every column left of P gives a negative value and passes here together with P and S1.
    if (secondary < 2)
        return column >= 0 && column < ShownColumns;
    // With KombiWert 3, for example, S2 and S3 (values 2 and 3) are shown and S4 and S5 hidden; a
    // value of 0 or 1 still shows S1 only.
    return secondary <= std::max(1, m_combined) && column < ShownColumns;
}

QVariant FinalSeriesGridModel::data(const QModelIndex &index, int role) const
{
    // The column needs no check: a valid index lies within columnCount, so below 12.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QString &text = m_rows[index.row()][index.column()];
        // An entry without a qualifying rank stores 0, which is shown as a blank cell.
        return index.column() == RankColumn && text == QLatin1String("0") ? QString() : text;
    }
    // The rank and all class columns hold numbers and are right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() >= RankColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant FinalSeriesGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ShownColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(Columns[static_cast<size_t>(section)].caption);
}

Qt::ItemFlags FinalSeriesGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() >= FirstClassColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

bool FinalSeriesGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the P and S1 to S5 columns take edits, matching flags.
    if (!index.isValid() || role != Qt::EditRole || index.column() < FirstClassColumn || index.row() >= m_rows.size())
        return false;
    const QString field = fieldOf(index.column());
    // P is the only primary class field; S1 to S5 want secondary classes.
    const ClassKind wanted = field == QLatin1String("PKl") ? ClassKind::Primary : ClassKind::Secondary;
    const CheckedValue checked = EntryChecks::checkClassField(value.toString(), wanted, m_dm.classCache);
    if (checked.refusal) {
        showRefusal(m_ui, *checked.refusal);
        return false;
    }
    // checkClassField strips blanks, so retyping the stored value with spaces writes nothing and
    // still counts as accepted.
    if (checked.value == m_rows[index.row()][index.column()])
        return true;
    bool posted = false;
    try {
        ViewStateKeeper keep(m_dm.Segler);
        // The grid's rows are copies with no record position, so the record is found again by
        // SSNr; a key no longer in the file or a refused edit leaves posted false.
        if (m_dm.Segler.findKey({keyAt(index.row())}) && m_dm.Segler.edit()) {
            m_dm.Segler.setText(field, checked.value);
            posted = m_dm.Segler.post();
        }
    } catch (const EngineError &e) {
        m_ui.message(MsgKind::Error, QString::fromUtf8(e.what()), Buttons::Ok);
    }
    // Reloaded whether or not the write went through, so the cell shows what the file holds
    // afterwards rather than the refused text.
    reload();
    return posted;
}

void FinalSeriesGridModel::sailHeadingClicked()
{
    setOrder(m_order == Order::SailAscending ? Order::SailDescending : Order::SailAscending);
}

void FinalSeriesGridModel::setOrder(Order order)
{
    beginResetModel();
    m_order = order;
    sortRows();
    endResetModel();
}

void FinalSeriesGridModel::reload()
{
    beginResetModel();
    m_rows.clear();
    // Reset first, so a closed Segler table, or a closed or empty regatta record, leaves
    // m_combined at 0 and only S1 shown.
    m_combined = 0;
    if (m_dm.Segler.isOpen()) {
        QStringList fields;
        for (const GridColumn &c : Columns)
            fields << QString::fromLatin1(c.field);
        try {
            TableScan scan(m_dm.Segler.filePath(), fields);
            while (scan.next()) {
                QStringList row;
                for (int i = 0; i < fields.size(); ++i)
                    row << scan.text(i).trimmed();
                m_rows.push_back(row);
            }
        } catch (const EngineError &) {
            // A failing scan empties the grid rather than showing part of the entries.
            m_rows.clear();
        }
        if (m_dm.Regatta.isOpen() && !m_dm.Regatta.isEmpty())
            m_combined = m_dm.Regatta.integer(QStringLiteral("KombiWert"));
    }
    sortRows();
    endResetModel();
}

QString FinalSeriesGridModel::keyAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row][KeyColumn] : QString();
}

void FinalSeriesGridModel::sortRows()
{
    switch (m_order) {
    case Order::Rank:
        // Ranked boats first, best first; the rest after them.
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const QStringList &a, const QStringList &b) {
            // A rank of 0 or below becomes INT_MAX, so unranked boats sort after every ranked one;
            // stable_sort keeps them, and equal ranks, in file order.
            const int ra = a[RankColumn].toInt() > 0 ? a[RankColumn].toInt() : INT_MAX;
            const int rb = b[RankColumn].toInt() > 0 ? b[RankColumn].toInt() : INT_MAX;
            return ra < rb;
        });
        break;
    case Order::SailAscending:
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [](const QStringList &a, const QStringList &b) { return a[KeyColumn].compare(b[KeyColumn], Qt::CaseInsensitive) < 0; });
        break;
    case Order::SailDescending:
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [](const QStringList &a, const QStringList &b) { return a[KeyColumn].compare(b[KeyColumn], Qt::CaseInsensitive) > 0; });
        break;
    }
}

} // namespace kelvane
