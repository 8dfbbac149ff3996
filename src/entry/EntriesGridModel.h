#pragma once

#include "common/ValueChecks.h"
#include "entry/TableGridModel.h"

#include <QStringList>

#include <functional>
#include <span>

namespace kelvane {

namespace EntryFields {

/// An entry field that holds a decimal number: shown with this many decimals and the decimal
/// comma, and read as its kind.
struct DecimalField {
    const char *field;
    int decimals;
    ValueChecks::DecimalKind kind;
};

/// The decimal fields of an entry: TMF, GPH, PLT, PLD and the two fees.
std::span<const DecimalField> decimalFields();
/// The decimal field named field, or null.
const DecimalField *decimalField(const QString &field);
/// The check-in boxes: entry form, sailing instructions, check-in.
const QStringList &checkFields();

} // namespace EntryFields

/// The entries grid: the entries the tab shows, in its order; cells are editable in the
/// grid-editing mode only, and a cell edit goes through the page's field rules.
class EntriesGridModel : public TableGridModel {
    Q_OBJECT
public:
    EntriesGridModel(TableView &segler, QObject *parent = nullptr);
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    void setEditable(bool editable) { m_editable = editable; }
    /// Where a cell edit goes: row, field and typed text.
    void setCellEditor(std::function<bool(int, const QString &, const QString &)> editor) { m_editor = std::move(editor); }

protected:
    QString displayText(const TableView &record, const QString &field) const override;

private:
    bool m_editable = false;
    std::function<bool(int, const QString &, const QString &)> m_editor;
};

} // namespace kelvane
