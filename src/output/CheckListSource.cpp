/*
 * Reads the regatta options, the chosen classes and their boats from the tables in one pass each,
 * so the list builders work on plain values. Requested class numbers are sorted and freed of
 * duplicates, and only those found in the classes table count. A boat is taken when its primary
 * class is one of the counted classes. primaryClassBoats() counts boats by primary class without
 * this check against the classes table.
 */
#include "output/CheckListSource.h"

#include "common/Numbers.h"
#include "data/EntryIdentity.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"

#include <algorithm>

namespace kelvane {

QStringList CheckListSource::classNames() const
{
    QStringList names;
    for (const auto &[number, name] : classes)
        names << name;
    return names;
}

CheckListSource loadCheckListSource(TDataModule2 &dm, QList<int> classes)
{
    CheckListSource src;
    src.regatta = loadListRegatta(dm);
    if (src.regatta.open) {
        TableScan r(dm.Regatta.filePath(), {"MeldeKarte", "SegelAnw"});
        // Only the first record of the regatta table is read; when there is none, both options
        // stay false.
        if (r.next()) {
            src.entryFormOption = r.logical(0);
            src.instructionsOption = r.logical(1);
        }
    }

    // Sorting and removing duplicates makes a class requested twice count once.
    std::sort(classes.begin(), classes.end());
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    if (dm.Klassen.isOpen()) {
        TableScan k(dm.Klassen.filePath(), {"KlNr", "KlName"});
        while (k.next())
            if (classes.contains(k.integer(0)))
                src.classes.emplace_back(k.integer(0), k.text(1));
        // Sorted by number, then by name, whatever order the table stores.
        std::sort(src.classes.begin(), src.classes.end());
    }

    QList<int> known;
    for (const auto &c : src.classes)
        known << c.first;
    // A class missing from the classes table is dropped, so when none is found no boat is read,
    // even if the entries table holds some.
    if (known.isEmpty() || !dm.Segler.isOpen())
        return src;
    // The reads below take the appended fields from index 5 on (Boot 5, PKl 8, ZArt 13), so they
    // count on entryIdentityFields() supplying five fields ahead of them.
    TableScan seg(dm.Segler.filePath(), entryIdentityFields() << QStringList{"Boot", "StmName", "StmVName", "PKl", "CheckIn",
                                                                              "MeldeKarte", "SegelAnw", "StGeld", "ZArt"});
    while (seg.next()) {
        // The primary class is read as text and converted by storedInteger() before it is
        // compared.
        const int pkl = storedInteger(seg.text(8));
        if (!known.contains(pkl))
            continue;
        CheckListEntry e;
        readEntryIdentity(seg, e);
        e.boat = seg.text(5);
        e.helmFamily = seg.text(6);
        e.helmFirst = seg.text(7);
        e.primaryClass = pkl;
        e.checkedIn = seg.logical(9);
        e.entryForm = seg.logical(10);
        e.instructions = seg.logical(11);
        e.fee = seg.real(12);
        e.payment = seg.text(13);
        src.entries.push_back(std::move(e));
    }
    return src;
}

int primaryClassBoats(TDataModule2 &dm, const QList<int> &classes)
{
    if (classes.isEmpty() || !dm.Segler.isOpen())
        return 0;
    int boats = 0;
    // Stored order is enough for counting; the classes are not checked against the classes table
    // here.
    TableScan seg(dm.Segler.filePath(), {"PKl"}, QString(), TableScan::StoredOrder);
    while (seg.next())
        if (classes.contains(storedInteger(seg.text(0))))
            ++boats;
    return boats;
}

} // namespace kelvane
