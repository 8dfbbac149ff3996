#include "entry/StammdatenPage.h"

#include "data/MasterTransfer.h"
#include "data/TDataModule2.h"

namespace kelvane {

namespace {

QVector<TableGridModel::Column> personColumns()
{
    return {{QStringLiteral("StmName"), QStringLiteral("St´mann-Name")},
            {QStringLiteral("StmVName"), QStringLiteral("Vorname")}};
}

QVector<TableGridModel::Column> detailColumns()
{
    return {{QStringLiteral("Nat"), QStringLiteral("Land")},
            {QStringLiteral("SNr"), QStringLiteral("Segel-Nr")},
            {QStringLiteral("YachtName"), QStringLiteral("Name der Yacht")},
            {QStringLiteral("StmJG"), QStringLiteral("1. JG")},
            {QStringLiteral("StmClub"), QStringLiteral("1. Club")},
            {QStringLiteral("StmDSV"), QStringLiteral("1. DSV")},
            {QStringLiteral("Boot"), QStringLiteral("Bootstyp")},
            {QStringLiteral("Ystck"), QStringLiteral("Yst")},
            {QStringLiteral("VschName"), QStringLiteral("2. Crew Name")},
            {QStringLiteral("VschVName"), QStringLiteral("2. Vorname")}};
}

} // namespace

StammdatenPage::StammdatenPage(TDataModule2 &dm, LongLivedDatabases &databases, MasterTransfer &transfer, QObject *parent)
    : QObject(parent), m_dm(dm), m_databases(databases), m_transfer(transfer)
{
    m_entriesGrid = std::make_unique<TableGridModel>(dm.SeSta, QStringLiteral("SSNr"));
    m_entriesGrid->setColumns(personColumns() + QVector<TableGridModel::Column>{{QStringLiteral("PKl"), QStringLiteral("Kl")}}
                              + detailColumns());
    m_masterGrid = std::make_unique<TableGridModel>(dm.Stamm, QStringLiteral("IndName"));
    m_masterGrid->setColumns(personColumns() + detailColumns()
                             + QVector<TableGridModel::Column>{{QStringLiteral("RegName"), QStringLiteral("Regatta-Veranstaltung")},
                                                               {QStringLiteral("RegDatum"), QStringLiteral("Regatta-Datum")},
                                                               {QStringLiteral("KlName"), QStringLiteral("Wertungsklasse")}});
    connect(&m_databases, &LongLivedDatabases::changed, this, [this](LongLivedDb db) {
        if (db != LongLivedDb::Master)
            return;
        m_markedMaster.clear();
        emit marksCleared();
        emit changed();
        emit commandsChanged();
    });
    // The entries come and go with the file group.
    m_seStaWatcher = m_dm.SeSta.addWatcher([this] { emit commandsChanged(); });
}

StammdatenPage::~StammdatenPage()
{
    m_dm.SeSta.removeWatcher(m_seStaWatcher);
}

const QStringList &StammdatenPage::commandNames()
{
    static const QStringList names{QStringLiteral("ActStaNew"),    QStringLiteral("ActStaOpen"),
                                   QStringLiteral("ActStaSaveAs"), QStringLiteral("ActStaDateiDelete"),
                                   QStringLiteral("ActSeToStamm"), QStringLiteral("ActStammToSe")};
    return names;
}

bool StammdatenPage::commandAllowed(const QString &name) const
{
    const bool masterOpen = m_dm.Stamm.isOpen();
    if (name == QLatin1String("ActStaSaveAs"))
        return masterOpen;
    if (name == QLatin1String("ActSeToStamm"))
        return masterOpen && m_dm.SeSta.isOpen() && !m_markedEntries.isEmpty();
    if (name == QLatin1String("ActStammToSe"))
        return masterOpen && m_dm.SeSta.isOpen() && !m_markedMaster.isEmpty();
    return commandNames().contains(name);
}

void StammdatenPage::setMarkedEntries(const QList<int> &rows)
{
    if (rows == m_markedEntries)
        return;
    m_markedEntries = rows;
    emit commandsChanged();
}

void StammdatenPage::setMarkedMaster(const QList<int> &rows)
{
    if (rows == m_markedMaster)
        return;
    m_markedMaster = rows;
    emit commandsChanged();
}

void StammdatenPage::clearMarks()
{
    m_markedEntries.clear();
    m_markedMaster.clear();
    emit marksCleared();
    emit commandsChanged();
}

void StammdatenPage::copyEntriesToMaster()
{
    QList<int> positions;
    for (int row : std::as_const(m_markedEntries))
        if (const int pos = m_entriesGrid->viewPosition(row); pos >= 0)
            positions << pos;
    m_transfer.CopyEntriesToMaster(positions);
    m_masterGrid->reload();
    clearMarks();
    emit changed();
}

void StammdatenPage::copyMasterToEntries()
{
    QList<int> positions;
    for (int row : std::as_const(m_markedMaster))
        if (const int pos = m_masterGrid->viewPosition(row); pos >= 0)
            positions << pos;
    m_transfer.CopyMasterToEntries(positions);
    m_entriesGrid->reload();
    clearMarks();
    emit changed();
}

void StammdatenPage::enter()
{
    for (TableView *v : {&m_dm.Stamm, &m_dm.SeSta})
        if (v->isOpen() && v->state() == ViewState::Browse)
            v->refresh();
    m_entriesGrid->reload();
    m_masterGrid->reload();
    emit changed();
    emit commandsChanged();
}

} // namespace kelvane
