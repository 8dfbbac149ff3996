/*
 * Keeps a grid's column layout (display order, visibility, widths, sort field and direction) and
 * saves it in an INI section. The section holds one "field,visible,width" triple per column in
 * display order, plus the sort keys. The constructor builds a default state in model order, with
 * every fixed column and the listed optional ones visible. read() replaces the whole state, either
 * with a layout that passed every check or with that default. Visibility, sort and whole-state
 * changes emit changed(); width and order updates come from the view and emit nothing.
 */
#include "entry/GridColumnLayout.h"

#include "settings/IniFile.h"

#include <algorithm>
#include <optional>

namespace kelvane {

namespace {

const QString ColumnsKey = QStringLiteral("Spalten");
const QString SortKey = QStringLiteral("Sortierung");
const QString DescendingKey = QStringLiteral("Absteigend");
// Wider than any screen: a larger number is not a width someone dragged.
constexpr int MaxWidth = 10000;

// True only when order holds each index from 0 to n-1 exactly once. Sorting a copy and comparing
// it with 0, 1, 2, … catches duplicates and out-of-range values alike: {2,0,1} sorts to {0,1,2}
// and passes, while {0,0,2} fails at index 1.
bool isPermutation(const QVector<int> &order, int n)
{
    if (order.size() != n)
        return false;
    QVector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < n; ++i)
        if (sorted[i] != i)
            return false;
    return true;
}

} // namespace

GridColumnLayout::GridColumnLayout(const QString &name, const QString &standardName, QVector<Column> columns,
                                   const QStringList &defaultVisible, const QString &keyField, bool sortedAtStart,
                                   QObject *parent)
    : QObject(parent), m_name(name), m_standardName(standardName), m_keyField(keyField), m_columns(std::move(columns))
{
    // The default state lists the columns in model order, with width 0 so the view picks the
    // widths.
    const int n = static_cast<int>(m_columns.size());
    for (int c = 0; c < n; ++c) {
        m_default.order << c;
        m_default.visible << (m_columns[c].fixed() || defaultVisible.contains(m_columns[c].field));
        m_default.widths << 0;
    }
    // Without sortedAtStart the sort field stays empty, which means the table's own order.
    if (sortedAtStart)
        m_default.sortField = keyField;
    m_state = m_default;
}

int GridColumnLayout::columnOf(const QString &field) const
{
    // Case is ignored, so a field written in another case in the file still finds its column; -1
    // means no column has that field.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void GridColumnLayout::setState(const State &state)
{
    m_state = state;
    emit changed();
}

void GridColumnLayout::setVisible(int column, bool visible)
{
    // Out-of-range indexes and fixed columns are ignored, and an unchanged value emits nothing, so
    // the view does not apply the layout again for no change.
    if (column < 0 || column >= m_columns.size() || m_columns[column].fixed() || m_state.visible[column] == visible)
        return;
    m_state.visible[column] = visible;
    emit changed();
}

void GridColumnLayout::setWidth(int column, int width)
{
    // Negative widths and widths above MaxWidth are dropped without a message.
    if (column >= 0 && column < m_columns.size() && width >= 0 && width <= MaxWidth)
        m_state.widths[column] = width;
}

void GridColumnLayout::setOrder(const QVector<int> &order)
{
    // A list that leaves out a column or repeats one is ignored, so the visible and width vectors
    // always match the order.
    if (isPermutation(order, static_cast<int>(m_columns.size())))
        m_state.order = order;
}

void GridColumnLayout::setSort(const QString &field, bool descending)
{
    // Unlike read(), this does not check the field against the columns or the key field.
    m_state.sortField = field;
    m_state.descending = descending;
    emit changed();
}

QVector<int> GridColumnLayout::optionalColumns() const
{
    // Optional columns in model order; chooser item i is the i-th index in this list.
    QVector<int> result;
    for (int c = 0; c < m_columns.size(); ++c)
        if (!m_columns[c].fixed())
            result << c;
    return result;
}

QStringList GridColumnLayout::chooserItems() const
{
    QStringList items;
    for (int c : optionalColumns())
        items << m_columns[c].item;
    return items;
}

bool GridColumnLayout::itemTicked(int item) const
{
    // An item index out of range becomes -1, which isVisible reads as false through
    // QVector::value's default.
    return isVisible(optionalColumns().value(item, -1));
}

void GridColumnLayout::setItemTicked(int item, bool ticked)
{
    // An out-of-range item becomes -1, which setVisible ignores.
    setVisible(optionalColumns().value(item, -1), ticked);
}

void GridColumnLayout::write(IniFile &file, const QString &section) const
{
    QStringList parts;
    // Walks the display order so the file lists the columns left to right, e.g.
    // "SNr,1,80;Name,0,0".
    for (int c : m_state.order)
        parts << QStringLiteral("%1,%2,%3").arg(m_columns[c].field).arg(m_state.visible[c] ? 1 : 0).arg(m_state.widths[c]);
    file.setValue(section, ColumnsKey, parts.join(u';'));
    file.setValue(section, SortKey, m_state.sortField);
    file.setBool(section, DescendingKey, m_state.descending);
}

bool GridColumnLayout::read(const IniFile &file, const QString &section)
{
    // All or nothing: half a layout from a damaged file would hide columns nobody chose to hide.
    auto parsed = [&]() -> std::optional<State> {
        if (!file.contains(section, ColumnsKey))
            return std::nullopt;
        // Starting from the default keeps the visible and width vectors sized for every column;
        // only the order is rebuilt from the file.
        State s = m_default;
        s.order.clear();
        const QStringList parts = file.value(section, ColumnsKey).split(u';');
        for (const QString &part : parts) {
            const QStringList bits = part.split(u',');
            if (bits.size() != 3)
                return std::nullopt;
            const int c = columnOf(bits[0].trimmed());
            bool okVisible = false, okWidth = false;
            const int visible = bits[1].trimmed().toInt(&okVisible);
            const int width = bits[2].trimmed().toInt(&okWidth);
            // Refuses an unknown field, a column listed twice, a part that is not an integer, a
            // visible value other than 0 or 1, and a width outside 0 to MaxWidth.
            if (c < 0 || s.order.contains(c) || !okVisible || (visible != 0 && visible != 1) || !okWidth || width < 0
                || width > MaxWidth)
                return std::nullopt;
            s.order << c;
            // A fixed column is shown even when the file marks it 0.
            s.visible[c] = visible == 1 || m_columns[c].fixed();
            s.widths[c] = width;
        }
        // Also refuses a section that names fewer columns than the model has.
        if (!isPermutation(s.order, static_cast<int>(m_columns.size())))
            return std::nullopt;
        // Only what the table surely has: an unknown field would fail when the table is opened.
        const QString sort = file.value(section, SortKey);
        // The key field and the column fields are stored in the layout's own spelling; an empty
        // value means table order.
        if (sort.isEmpty())
            s.sortField.clear();
        else if (sort.compare(m_keyField, Qt::CaseInsensitive) == 0)
            s.sortField = m_keyField;
        else if (columnOf(sort) >= 0)
            s.sortField = m_columns[columnOf(sort)].field;
        else
            return std::nullopt;
        // A missing key reads as "0", ascending; any value other than "0" or "1" refuses the whole
        // section.
        const QString desc = file.value(section, DescendingKey, QStringLiteral("0"));
        if (desc != QLatin1String("0") && desc != QLatin1String("1"))
            return std::nullopt;
        s.descending = desc == QLatin1String("1");
        return s;
    }();
    // setState emits changed() in both cases, so the view applies the layout even when the default
    // was taken.
    setState(parsed.value_or(m_default));
    return parsed.has_value();
}

} // namespace kelvane
