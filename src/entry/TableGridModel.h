#pragma once

#include "data/TableView.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

namespace kelvane {

/// A read-mostly grid over a table view. The rows are a snapshot read through a private
/// cursor with the view's order and filter whenever the view reports a change, so showing the
/// grid never moves the view's own cursor. The row the view is editing shows the view's record
/// buffer; a record being inserted shows as an extra last row.
class TableGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
        bool operator==(const Column &other) const = default;
    };

    /// keyField identifies a row (the table's primary key).
    TableGridModel(TableView &view, const QString &keyField, QObject *parent = nullptr);
    ~TableGridModel() override;

    void setColumns(const QVector<Column> &columns);
    const QVector<Column> &columns() const { return m_columns; }
    /// -1 when the field is not a column.
    int columnOf(const QString &field) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// Grid row of the view's cursor; -1 without records.
    int currentRow() const;
    /// Position in the view of a grid row (rows run backwards while reversed).
    int viewPosition(int row) const;
    /// Key of a grid row; "" for the row being inserted.
    QString keyAt(int row) const;
    int rowOfKey(const QString &key) const;
    /// Shows the rows last to first (a descending sort on top of the view's ascending order).
    void setReversed(bool reversed);
    bool reversed() const { return m_reversed; }

    /// Reads the rows again.
    void reload();
    /// How often the rows were read (tests check that moving the cursor reads nothing).
    int reloadCount() const { return m_reloads; }
    /// The edited row's buffer changed without the view reporting it (typing in a form).
    void currentRowEdited();

    TableView &view() { return m_view; }

signals:
    void currentRowChanged(int row);

protected:
    /// How a field of the current record of a cursor is shown.
    virtual QString displayText(const TableView &record, const QString &field) const;

private:
    QStringList readRow(const TableView &record) const;
    bool inserting() const;
    /// The view told us something: a move of its cursor needs no new snapshot.
    void viewChanged();
    void followCurrent();

    TableView &m_view;
    QString m_keyField;
    TableView m_reader;
    int m_watcher = 0;
    QVector<Column> m_columns;
    QVector<QStringList> m_rows;
    QStringList m_keys;
    bool m_hasInsertRow = false;
    bool m_reversed = false;
    int m_lastCurrent = -2;
    quint64 m_readVersion = ~quint64(0); // the view's content version the snapshot was read at
    ViewState m_lastState = ViewState::Inactive;
    int m_reloads = 0;
};

} // namespace kelvane
