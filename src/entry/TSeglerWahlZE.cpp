/*
 * Shows the boats still waiting to finish as a six-column table. refill() copies the results-line
 * numbers from ResultEntry's waiting list whenever that list changes or the entry is reset, and
 * data() looks each row's line up in the entry again for nation, sail number, yacht, class and
 * helm. The order switches between the entry's own order and its reverse. A click turns a row back
 * into its results line and hands it to ResultEntry::recordFinish().
 */
#include "entry/TSeglerWahlZE.h"

#include "data/TDataModule2.h"
#include "entry/ResultEntry.h"

#include <algorithm>

namespace kelvane {

TSeglerWahlZE::TSeglerWahlZE(ResultEntry &entry, TDataModule2 &dm, QObject *parent) : QAbstractTableModel(parent), m_entry(entry), m_dm(dm)
{
    // The rows are line numbers into the entry, so a changed waiting list and a reset both make
    // them stale; each is answered with a full refill.
    connect(&m_entry, &ResultEntry::waitingChanged, this, &TSeglerWahlZE::refill);
    connect(&m_entry, &ResultEntry::resetDone, this, &TSeglerWahlZE::refill);
}

void TSeglerWahlZE::refill()
{
    // A model reset rather than row inserts: the whole list is replaced, so every index a view
    // holds becomes invalid.
    beginResetModel();
    m_lines = m_entry.waitingLines();
    if (m_descending)
        std::reverse(m_lines.begin(), m_lines.end());
    endResetModel();
}

QString TSeglerWahlZE::hint() const
{
    bool places = false, times = false;
    // Each chosen class marks whether place-scored or time-scored classes are present. With no
    // class chosen neither is set, and the plain text() is returned. Example: one place class and
    // one time class give the third, mixed hint.
    for (int k : m_entry.selectedClasses())
        (m_entry.classInfo(k).type == ResultKind::Place ? places : times) = true;
    if (!times)
        return text();
    if (!places)
        return QStringLiteral("Segler in Reihenfolge des Ziel-Durchgangs anklicken oder die Segel-Nr. im Suchfeld eingeben. Die "
                              "Zielzeit danach in der Zeile des Bootes im Hauptfenster eingeben (der Cursor steht dort) und "
                              "mit Enter bestätigen.");
    return QStringLiteral("Segler in Reihenfolge des Ziel-Durchgangs anklicken. Klassen nach Rang: der Rang wird automatisch "
                          "zugeordnet. Klassen nach Zeit: die Zielzeit danach in der Zeile des Bootes eingeben und mit Enter "
                          "bestätigen.");
}

void TSeglerWahlZE::toggleSailOrder()
{
    // The reversal itself happens in refill() on a fresh copy, so toggling twice gives the entry's
    // order back.
    m_descending = !m_descending;
    refill();
}

int TSeglerWahlZE::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

int TSeglerWahlZE::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant TSeglerWahlZE::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    // The row indexes m_lines, whose value is the line of the results tab; the line is read from
    // the entry at each call, not cached here.
    const ResultLine &l = m_entry.lineAtIndex(m_lines[static_cast<size_t>(index.row())]);
    switch (index.column()) {
    case 0: return l.nat;
    case 1: return l.sailNr;
    case 2: return l.yachtName;
    case 3: return l.classNr;
    case 4: return l.helmName;
    // Column 5 and any higher index land here; columnCount() keeps views to columns 0 to 5.
    default: return l.helmFirstName;
    }
}

QVariant TSeglerWahlZE::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const captions[] = {"Nat", "Segel-Nr", "Name der Yacht", "Kl", "Name", "Vorname"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
        return QString::fromUtf8(captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool TSeglerWahlZE::rowClicked(int row)
{
    return m_entry.recordFinish(lineOfRow(row));
}

} // namespace kelvane
