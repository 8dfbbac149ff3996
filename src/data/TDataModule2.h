#pragma once

#include "data/ClassCache.h"
#include "data/RuleFlags.h"
#include "data/TableView.h"

#include <vector>

namespace kelvane {

/// Owns every table view of the program for the whole run, and the view filter operations.
/// Record rules are attached to the views' events by the code that owns them.
class TDataModule2 {
public:
    TDataModule2();

    // Regatta tables
    TableView Regatta{"Regatta"};
    TableView Klassen{"Klassen"}, Klass{"Klass"}, KlassDr{"KlassDr"};
    TableView Segler{"Segler"}, Seg{"Seg"}, SegZE{"SegZE"}, SegDr{"SegDr"}, SeGr{"SeGr"},
        SeMei{"SeMei"}, SeSta{"SeSta"};
    TableView Ergeb{"Ergeb"}, ErgDr{"ErgDr"};
    TableView Wf{"Wf"}, WfDr{"WfDr"};
    TableView Crew{"Crew"};
    // Long-lived databases
    TableView Stamm{"Stamm"};
    TableView Clubs{"Clubs"}, Cl{"Cl"};
    TableView Boote{"Boote"}, Bo{"Bo"};

    ClassCache classCache;
    /// Switches the record rules read (scoring running, imports, write-through requests …).
    RuleFlags ruleFlags;

    /// The record rules run only while this is true. Imports and other bulk writers switch them
    /// off with RulesOff for the duration of their work.
    bool rulesActive() const { return m_rulesOff == 0; }
    class RulesOff {
    public:
        explicit RulesOff(TDataModule2 &dm) : m_dm(dm) { ++m_dm.m_rulesOff; }
        ~RulesOff() { --m_dm.m_rulesOff; }
        RulesOff(const RulesOff &) = delete;
        RulesOff &operator=(const RulesOff &) = delete;

    private:
        TDataModule2 &m_dm;
    };

    /// The views of one regatta table, by its letter R, K, S, E, W or C.
    std::vector<TableView *> viewsOf(QChar tableLetter);
    /// Every view of the regatta tables.
    std::vector<TableView *> regattaViews();
    /// Folder the regatta views point at while no group is open.
    /// false when the folder does not exist; the previous folder stays.
    bool setDatabaseFolder(const QString &folder);
    const QString &databaseFolder() const { return m_databaseFolder; }

    // View filter operations; n is a class number 1 to 15, 0 means all.
    void FilterClassAny(int n);
    void FilterClassAnyResults(int n);
    void FilterClassAnyPrint(int n);
    void FilterNoEntries();
    void FilterCountRange(int n, int m);
    /// Returns whether the window shows any entry (the finish grid is enabled only then).
    bool FilterFinishWindow(int n, int m);
    void FilterRace(int n);
    void FilterProtocolClass(int n);
    bool ClassHasEntries(int n);

    /// "PKl = n or SK1 = n or … or SK5 = n"
    static QString classAnyFilter(int n);

private:
    QString m_databaseFolder;
    int m_rulesOff = 0;
};

} // namespace kelvane
