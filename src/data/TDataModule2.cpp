/*
 * Holds the program's table views and the filter operations that narrow them. Each Filter method
 * rewrites one view's index and filter through setIndexAndFilter. A zero argument (below one for
 * FilterRace) keeps the view's current filter text but switches filtering off. ClassHasEntries
 * borrows Seg for a count and then puts back its index, filter and filtered state.
 */
#include "data/TDataModule2.h"

#include <QDir>

namespace kelvane {

TDataModule2::TDataModule2()
{
    // These views compare filter text without regard to case; Segler and the other views not
    // listed keep the default.
    for (TableView *v : {&Seg, &SegZE, &Ergeb, &WfDr, &Clubs, &Cl, &Boote, &Bo})
        v->setCaseInsensitiveFilter(true);
    // Segler starts on the YACHTNAME index, one of the secondary indexes the table definitions
    // give the Segler file.
    Segler.setIndexName(QStringLiteral("YACHTNAME"));
    // Crew follows the current Segler record through the SSNr field of both.
    Crew.setMaster(&Segler, QStringLiteral("SSNr"), QStringLiteral("SSNr"));
}

std::vector<TableView *> TDataModule2::viewsOf(QChar tableLetter)
{
    // The letter is upper-cased first, so 'e' and 'E' give the same views; a character outside
    // Latin-1 becomes 0 and falls to the empty default.
    switch (tableLetter.toUpper().toLatin1()) {
    case 'R': return {&Regatta};
    case 'K': return {&Klassen, &Klass, &KlassDr};
    case 'S': return {&Segler, &Seg, &SeGr, &SeMei, &SeSta, &SegZE, &SegDr};
    case 'E': return {&Ergeb, &ErgDr};
    case 'W': return {&Wf, &WfDr};
    case 'C': return {&Crew};
    default: return {};
    }
}

std::vector<TableView *> TDataModule2::regattaViews()
{
    // Views are gathered in the order R, K, S, E, W, C. Stamm, Clubs, Cl, Boote and Bo belong to
    // no letter and are left out.
    std::vector<TableView *> all;
    for (QChar letter : {'R', 'K', 'S', 'E', 'W', 'C'}) {
        const auto views = viewsOf(letter);
        all.insert(all.end(), views.begin(), views.end());
    }
    return all;
}

bool TDataModule2::setDatabaseFolder(const QString &folder)
{
    if (folder.isEmpty() || !QDir(folder).exists())
        return false;
    m_databaseFolder = folder;
    return true;
}

QString TDataModule2::classAnyFilter(int n)
{
    // For n = 3 this yields "PKl = 3 or SK1 = 3 … or SK5 = 3". An entry matches when n is its
    // primary class or any of its five secondary ones.
    return QStringLiteral("PKl = %1 or SK1 = %1 or SK2 = %1 or SK3 = %1 or SK4 = %1 or SK5 = %1").arg(n);
}

void TDataModule2::FilterClassAny(int n)
{
    // With n = 0 the filter text stays as it was but filtering is switched off, so every Segler
    // record shows.
    Segler.setIndexAndFilter(QString(), n == 0 ? Segler.filter() : classAnyFilter(n), n != 0);
}

void TDataModule2::FilterClassAnyResults(int n)
{
    // Clearing the class also returns Seg to the PKl index; choosing one leaves it on the empty
    // index name.
    if (n == 0)
        Seg.setIndexAndFilter(QStringLiteral("PKl"), Seg.filter(), false);
    else
        Seg.setIndexAndFilter(QString(), classAnyFilter(n), true);
}

void TDataModule2::FilterClassAnyPrint(int n)
{
    SegDr.setIndexAndFilter(QString(), n == 0 ? SegDr.filter() : classAnyFilter(n), n != 0);
}

void TDataModule2::FilterNoEntries()
{
    // The filter is fixed to PKl = 16, outside the class numbers 1 to 15 the other filters take.
    Seg.setIndexAndFilter(QString(), QStringLiteral("PKl = 16"), true);
}

void TDataModule2::FilterCountRange(int n, int m)
{
    // Only both bounds zero clears the filter. The range is half-open, so n = 100, m = 200 shows
    // Count 100 to 199 on the COUNT index.
    if (n == 0 && m == 0)
        Seg.setIndexAndFilter(QString(), Seg.filter(), false);
    else
        Seg.setIndexAndFilter(QStringLiteral("COUNT"), QStringLiteral("Count >= %1 and Count < %2").arg(n).arg(m), true);
}

bool TDataModule2::FilterFinishWindow(int n, int m)
{
    // For 3000 and 4000, Count is matched exactly and m is ignored; any other n takes the
    // half-open range [n, m). The current index is kept.
    const QString filter = (n == 3000 || n == 4000) ? QStringLiteral("Count = %1").arg(n)
                                                    : QStringLiteral("Count >= %1 and Count < %2").arg(n).arg(m);
    SegZE.setIndexAndFilter(SegZE.indexName(), filter, true);
    // A closed view is neither refreshed nor reported as holding entries.
    if (!SegZE.isOpen())
        return false;
    SegZE.refresh();
    return !SegZE.isEmpty();
}

void TDataModule2::FilterRace(int n)
{
    // Race numbers below 1 switch the filter off and keep the index. The filter is set even on a
    // closed view; only the refresh waits until the view is open.
    Ergeb.setIndexAndFilter(Ergeb.indexName(), n < 1 ? Ergeb.filter() : QStringLiteral("Wf = %1").arg(n), n >= 1);
    if (Ergeb.isOpen())
        Ergeb.refresh();
}

void TDataModule2::FilterProtocolClass(int n)
{
    // A closed Wf view is left untouched, filter included.
    if (!Wf.isOpen())
        return;
    Wf.setIndexAndFilter(Wf.indexName(), n == 0 ? Wf.filter() : QStringLiteral("KlNr = %1").arg(n), n != 0);
}

bool TDataModule2::ClassHasEntries(int n)
{
    if (!Seg.isOpen())
        return false;
    const QString index = Seg.indexName(), filter = Seg.filter();
    const bool filtered = Seg.filtered();
    // Bound controls are disabled so the temporary filter does not reach the user interface. They
    // are enabled again only after the old index, filter and filtered state are back. With n = 0
    // the test asks whether Seg holds any record at all, since FilterClassAnyResults(0) switches
    // filtering off.
    Seg.disableControls();
    FilterClassAnyResults(n);
    const bool has = !Seg.isEmpty();
    Seg.setIndexAndFilter(index, filter, filtered);
    Seg.enableControls();
    return has;
}

} // namespace kelvane
