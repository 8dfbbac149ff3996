/*
 * Describes how entry fields are shown and edited in the entries grid, keyed by SSNr. EntryFields
 * lists the fields stored as decimals, with their decimal count and kind, and the check-box
 * fields. displayText formats decimals through ValueChecks::commaDecimal and shows check fields as
 * "x" or empty. Cell edits go to an editor callback, and LNr and Ystck are never editable.
 */
#include "entry/EntriesGridModel.h"

#include "data/TableView.h"

namespace kelvane {

namespace EntryFields {

namespace {

using ValueChecks::DecimalKind;

// Each entry gives a field name, its decimal count and its kind; decimalField searches it
// linearly.
const DecimalField Decimals[] = {
    {"ILC", 4, DecimalKind::Factor},   {"GPH", 1, DecimalKind::LengthMax}, {"PLT", 3, DecimalKind::Factor},
    {"PLD", 1, DecimalKind::LengthMax}, {"StGeld", 2, DecimalKind::Fee},   {"StGeld2", 2, DecimalKind::Fee},
};

} // namespace

std::span<const DecimalField> decimalFields()
{
    return Decimals;
}

const DecimalField *decimalField(const QString &field)
{
    for (const DecimalField &d : Decimals)
        if (field == QLatin1String(d.field))
            return &d;
    return nullptr;
}

const QStringList &checkFields()
{
    static const QStringList list{QStringLiteral("MeldeKarte"), QStringLiteral("SegelAnw"), QStringLiteral("CheckIn")};
    return list;
}

} // namespace EntryFields

using EntryFields::DecimalField;
using EntryFields::decimalField;

EntriesGridModel::EntriesGridModel(TableView &segler, QObject *parent) : TableGridModel(segler, QStringLiteral("SSNr"), parent) {}

// Invalid indexes have no flags at all; other cells become editable in edit mode except LNr and
// Ystck.
Qt::ItemFlags EntriesGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const QString field = columns().value(index.column()).field;
    if (m_editable && field != QLatin1String("LNr") && field != QLatin1String("Ystck"))
        f |= Qt::ItemIsEditable;
    return f;
}

// The flags are checked again, so a read-only column rejects an edit even when a view offers one.
bool EntriesGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !m_editor)
        return false;
    return m_editor(index.row(), columns().value(index.column()).field, value.toString());
}

// Null fields show empty text. For example, StGeld is formatted with the 2 decimals its entry
// lists.
QString EntriesGridModel::displayText(const TableView &record, const QString &field) const
{
    if (record.isNull(field))
        return {};
    if (const DecimalField *d = decimalField(field))
        return ValueChecks::commaDecimal(record.real(field), d->decimals);
    if (EntryFields::checkFields().contains(field))
        return record.logical(field) ? QStringLiteral("x") : QString();
    return record.text(field);
}

} // namespace kelvane
