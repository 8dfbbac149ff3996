#pragma once

#include <QAbstractTableModel>

#include <vector>

namespace kelvane {

class ResultEntry;
class TDataModule2;

/// "Seglerwahl für Zieleinlauf": the boats of the chosen classes that have not finished yet, as
/// a table for the finish window. A click on a boat records its finish.
class TSeglerWahlZE : public QAbstractTableModel {
    Q_OBJECT
public:
    TSeglerWahlZE(ResultEntry &entry, TDataModule2 &dm, QObject *parent = nullptr);

    static QString title() { return QStringLiteral("Seglerwahl für Zieleinlauf"); }
    static QString text() { return QStringLiteral("Segler in Reihenfolge des Ziel- Durchgangs anklicken. Rang wird dann automatisch zugeordnet."); }
    /// The text under the list for the classes chosen: places are given by the click, finish
    /// times must be typed into the boat's line of the results grid.
    QString hint() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// The line of the results tab behind a row.
    int lineOfRow(int row) const { return row >= 0 && row < static_cast<int>(m_lines.size()) ? m_lines[static_cast<size_t>(row)] : -1; }
    /// A click on a row: the boat is recorded.
    bool rowClicked(int row);
    /// A click on the "Segel-Nr" header: ascending, descending …
    void toggleSailOrder();

private:
    void refill();

    ResultEntry &m_entry;
    TDataModule2 &m_dm;
    std::vector<int> m_lines;
    bool m_descending = false;
};

} // namespace kelvane
