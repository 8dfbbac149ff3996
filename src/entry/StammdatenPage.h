#pragma once

#include "data/LongLivedDatabases.h"
#include "entry/TableGridModel.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <memory>

namespace kelvane {

class MasterTransfer;
class TDataModule2;

/// The tab "Stammdaten" as far as the master database's files and the copying of sailors need
/// it: the entries of the open group (`SeSta`) above, the master database (`Stamm`) below,
/// rows marked in either, and the commands that copy the marked rows into the other grid.
class StammdatenPage : public QObject {
    Q_OBJECT
public:
    /// All must outlive the page.
    StammdatenPage(TDataModule2 &dm, LongLivedDatabases &databases, MasterTransfer &transfer, QObject *parent = nullptr);
    ~StammdatenPage() override;

    static QString entriesHeading() { return QStringLiteral("    Aktuelle Segler-Datei"); }
    static QString masterHeading() { return QStringLiteral("    Segler-Stammdatenbank"); }
    QString caption() const { return m_databases.caption(LongLivedDb::Master); }

    TableGridModel &entriesGrid() { return *m_entriesGrid; }
    TableGridModel &masterGrid() { return *m_masterGrid; }

    /// The frame's commands this page decides on.
    static const QStringList &commandNames();
    bool commandAllowed(const QString &name) const;

    void setMarkedEntries(const QList<int> &rows);
    void setMarkedMaster(const QList<int> &rows);
    const QList<int> &markedEntries() const { return m_markedEntries; }
    const QList<int> &markedMaster() const { return m_markedMaster; }

    /// "Seglerdatei nach SeglerStamm" and "Seglerstamm nach Seglerdatei"; the marks are cleared
    /// afterwards.
    void copyEntriesToMaster();
    void copyMasterToEntries();

    /// The tab came to the front: both grids are read again.
    void enter();

signals:
    void changed();
    void commandsChanged();
    void marksCleared();

private:
    void clearMarks();

    TDataModule2 &m_dm;
    LongLivedDatabases &m_databases;
    MasterTransfer &m_transfer;
    std::unique_ptr<TableGridModel> m_entriesGrid;
    std::unique_ptr<TableGridModel> m_masterGrid;
    QList<int> m_markedEntries, m_markedMaster;
    int m_seStaWatcher = 0;
};

} // namespace kelvane
