#pragma once

#include "entry/ResultRows.h"

#include <QAbstractTableModel>

namespace kelvane {

/// The results grid as a table model over a ResultEntry. It holds nothing itself: a post tells
/// the rows it changed, a re-sort moves the persistent indexes with their lines, and only a new
/// class or race resets the model. Moving the current row costs nothing here.
class ResultLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultLinesModel(ResultEntry &entry, QObject *parent = nullptr);

    void setBowNumbers(bool on);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Typing into a cell: the value goes into the current line's edit; checks wait for the post.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    ResultEntry &m_entry;
    bool m_bowNumbers = false;
    QStringList m_keysBeforeReorder;
};

} // namespace kelvane
