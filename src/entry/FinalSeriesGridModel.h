#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

namespace kelvane {

class TDataModule2;
class UserInterface;

/// The entry grid of the `Finale` tab (`tvGridSeMei`, "Bisheriges Ergebnis der Meisterschaft"):
/// every entry of the regatta with its qualifying rank and classes. Only the class columns can
/// be edited, with the entries tab's class checks; a changed class is posted through the
/// entries' record rules, so a new primary class takes the boat's results with it.
class FinalSeriesGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Order { Rank, SailAscending, SailDescending };

    FinalSeriesGridModel(TDataModule2 &dm, UserInterface &ui, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    /// The field a column shows.
    QString fieldOf(int column) const;
    /// Whether a column is shown: "S2" to "S5" as far as the regatta combines classes.
    bool columnVisible(int column) const;
    /// The sail-number heading was clicked: ascending, or descending when already ascending.
    void sailHeadingClicked();
    void setOrder(Order order);
    Order order() const { return m_order; }
    /// Reads the entries again.
    void reload();
    /// Key (`SSNr`) of a row.
    QString keyAt(int row) const;

private:
    void sortRows();

    TDataModule2 &m_dm;
    UserInterface &m_ui;
    QVector<QStringList> m_rows; // the columns' fields, then SSNr
    Order m_order = Order::Rank;
    int m_combined = 0;
};

} // namespace kelvane
