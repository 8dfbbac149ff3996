/*
 * Shared state and helpers for the rule classes. whenActive and markAlways wrap hooks so they act
 * only while the data module's rules are on. markChanged flags the file group, and the
 * class-marking functions set a class's changedSinceScored in the cache and write "N" to Gewert_Ok
 * in its class record. reloadClassCache rebuilds the cache and hands the summary to the window's
 * handler. The rules namespace holds key comparison and folding, class-number parsing and
 * scan-view setup.
 */
#include "data/RulesContext.h"

#include "common/Numbers.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"

namespace kelvane {

bool RulesContext::active() const
{
    return dm.rulesActive();
}

TableView::Hook RulesContext::whenActive(TableView::Hook rule) const
{
    // The hook holds this, so it must be removed before the context goes away, as RecordRules does
    // when destroyed.
    return [this, rule = std::move(rule)](TableView &v) {
        if (active())
            rule(v);
    };
}

TableView::Hook RulesContext::markAlways()
{
    // This marks even during a scoring run, because only active() is checked.
    return [this](TableView &) {
        if (active())
            markChanged();
    };
}

void RulesContext::markChanged()
{
    group.MarkChanged();
}

void RulesContext::markClassChangedSinceScored(int classNr)
{
    // These checks must come before classCache[classNr] is read below.
    if (dm.ruleFlags.scoringRunning || !dm.classCache.exists(classNr))
        return;
    markOneClassChanged(classNr);
    // The overall class of a group regatta is scored from its groups' races: what changes a
    // group changes the overall result (a new split relies on it being up to date).
    const ClassCacheEntry &changed = dm.classCache[classNr];
    // For example, a change to group-scored primary class 2 also marks every existing group-scored
    // secondary class.
    if (changed.groupScoring && changed.kind == ClassKind::Primary)
        for (int n = 1; n <= MaxClasses; ++n)
            if (dm.classCache.exists(n) && dm.classCache[n].groupScoring && dm.classCache[n].kind == ClassKind::Secondary)
                markOneClassChanged(n);
}

void RulesContext::markOneClassChanged(int classNr)
{
    // A class already marked stops here, so its record is written at most once until the flag is
    // cleared; unscored classes are never marked.
    if (dm.ruleFlags.scoringRunning || !dm.classCache.exists(classNr) || !dm.classCache[classNr].scored
        || dm.classCache[classNr].changedSinceScored)
        return;
    // The cache flag is set before the file write, so a failed write still leaves the session
    // knowing.
    dm.classCache[classNr].changedSinceScored = true;
    if (!dm.Klassen.isOpen())
        return;
    try {
        TableUpdate(dm.Klassen.filePath(), {QStringLiteral("Gewert_Ok")}).apply({classNr}, {QStringLiteral("N")});
    } catch (const EngineError &) {
        // The cache knows it for this session; the class record learns it with the next run.
    }
}

void RulesContext::markEntryClassesChanged(const TableView &entry)
{
    // Fields the view does not have are skipped.
    for (const char *field : {"PKl", "SK1", "SK2", "SK3", "SK4", "SK5"})
        if (entry.fieldIndex(QLatin1String(field)) >= 0)
            markClassChangedSinceScored(rules::classNumberOf(entry.text(QLatin1String(field))));
}

void RulesContext::reloadClassCache()
{
    // Without a qualifying-class source, 0 is passed.
    const ClassCacheSummary summary = loadClassCache(dm, &group, qualifyingClass ? qualifyingClass() : 0);
    if (cacheLoaded)
        cacheLoaded(summary);
}

namespace rules {

bool sameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString foldedKey(const QString &key)
{
    // An ASCII key without capitals is returned unchanged and a key with a non-ASCII character
    // gets full case folding; otherwise only A to Z are lowered, so "GER 12" becomes "ger 12".
    bool upper = false;
    for (const QChar c : key) {
        if (c.unicode() >= 0x80)
            return key.toCaseFolded();
        upper = upper || (c >= u'A' && c <= u'Z');
    }
    if (!upper)
        return key;
    QString folded = key;
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

int classNumberOf(const QString &text)
{
    // Blanks are removed from a copy first, so "1 2" is parsed as "12"; text that does not parse
    // gives 0.
    return parseClassNumber(QString(text).remove(u' ')).value_or(0);
}

void openScan(TableView &scan, const TableView &like)
{
    // Closed first so the new file path and the cleared index and filter take effect on open.
    scan.close();
    scan.setFilePath(like.filePath());
    scan.setIndexAndFilter(QString(), QString(), false);
    scan.open();
}

} // namespace rules
} // namespace kelvane
