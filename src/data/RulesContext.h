#pragma once

// What the rules of every table share: the data module, the file group, the user interface,
// the pages that run their field checks first, and the marks a change leaves on the group and
// on the scores of a class.

#include "data/ClassCacheLoader.h"
#include "data/RecordForms.h"
#include "data/TableView.h"

#include <QString>

#include <functional>

namespace kelvane {

class FileGroup;
class TDataModule2;
class UserInterface;

class RulesContext {
public:
    RulesContext(TDataModule2 &dm, FileGroup &group, UserInterface &ui) : dm(dm), group(group), ui(ui) {}
    RulesContext(const RulesContext &) = delete;
    RulesContext &operator=(const RulesContext &) = delete;

    TDataModule2 &dm;
    FileGroup &group;
    UserInterface &ui;
    /// The pages whose field checks the rules run first; null without a working window.
    ClassForm *classForm = nullptr;
    EntryForm *entryForm = nullptr;
    ResultForm *resultForm = nullptr;
    ProtocolForm *protocolForm = nullptr;
    /// Told after the class cache was rebuilt.
    std::function<void(const ClassCacheSummary &)> cacheLoaded;
    /// Where the qualifying class of a final series is kept.
    std::function<int()> qualifyingClass;

    /// Every rule stands aside while the data module's rules are switched off (imports).
    bool active() const;
    /// A rule that runs only while the rules are active.
    TableView::Hook whenActive(TableView::Hook rule) const;
    /// Marks the group changed while the rules are active.
    TableView::Hook markAlways();

    void markChanged();
    /// The class's scores are out of date (see ClassCacheEntry::changedSinceScored); the class
    /// record learns it at once, without its views. With a group class the overall class of
    /// the group regatta too, which is scored from the groups' races.
    void markClassChangedSinceScored(int classNr);
    /// The same for this one class alone: a group split moves boats between the groups
    /// without changing the overall result (every race sailed is fixed with its points).
    void markOneClassChanged(int classNr);
    /// The classes whose scores a changed result of the entry touches: its primary class and
    /// the secondary classes it sails in.
    void markEntryClassesChanged(const TableView &entry);
    /// Rebuilds the class cache and tells the window.
    void reloadClassCache();
};

namespace rules {

inline const QString KlNr = QStringLiteral("KlNr");
inline const QString SSNr = QStringLiteral("SSNr");

/// Entry keys compare without regard to case.
bool sameKey(const QString &a, const QString &b);
/// The key case-folded, for lookups that compare as sameKey() does (ASCII, as keys nearly
/// always are, lowered without the Unicode tables).
QString foldedKey(const QString &key);
/// A class number as an entry field holds it (blanks allowed); 0 for none.
int classNumberOf(const QString &text);

/// Opens a private cursor on the file of a view, unordered and unfiltered.
void openScan(TableView &scan, const TableView &like);

/// Closes a private cursor when the operation is over, so that no connection stays on a
/// working file the group may copy or delete.
class ScanGuard {
public:
    explicit ScanGuard(TableView &v) : m_v(v) {}
    ~ScanGuard() { m_v.close(); }
    ScanGuard(const ScanGuard &) = delete;
    ScanGuard &operator=(const ScanGuard &) = delete;

private:
    TableView &m_v;
};

} // namespace rules
} // namespace kelvane
