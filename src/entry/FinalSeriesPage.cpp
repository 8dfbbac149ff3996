/*
 * Drives the tab that plans the final series. The person ticks the plan and fills the race, boat
 * count, group count and class numbers into m_plan. takeOver writes them as settings, moves each
 * boat of the qualifying class into the final or a fleet class, and sets the race marks and
 * discards of the final classes, all in one transaction. Unticking undoes this through
 * clearAssignments unless the stored settings mark the final phase. Class roles live in the shared
 * class cache and are set as fields are left, while the changed signal asks the view to redraw
 * from the page's state.
 */
#include "entry/FinalSeriesPage.h"

#include "common/Numbers.h"
#include "common/UserInterface.h"
#include "data/ClassCacheLoader.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "data/TableEngine.h"
#include "data/ViewStateKeeper.h"
#include "scoringrun/ScoringTables.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <stdexcept>

namespace kelvane {

namespace {

const QString SSNr = QStringLiteral("SSNr");
const QString PKl = QStringLiteral("PKl");
const QString SK1 = QStringLiteral("SK1");
const QString SK2 = QStringLiteral("SK2");

/// A table write refused on the way: the transaction is rolled back.
struct TakeOverFailed {};

/// Runs `work` in one transaction over `views`: committed when it ends, rolled back when a
/// write is refused (TakeOverFailed) or the engine fails, which `failure` reports with the
/// engine's text in place of %1. True when committed.
bool writeAllOrNothing(std::initializer_list<TableView *> views, UserInterface &ui, const QString &failure,
                       const std::function<void()> &work)
{
    try {
        // The scope is opened inside the outer try, so an engine error raised while opening it is
        // reported like one raised by the work.
        TransactionScope tx{views};
        try {
            work();
            tx.commit();
            return true;
        } catch (...) {
            tx.rollback();
            throw;
        }
    } catch (const TakeOverFailed &) {
    } catch (const EngineError &e) {
        ui.message(MsgKind::Error, failure.arg(QString::fromUtf8(e.what())), Buttons::Ok);
    }
    // TakeOverFailed shows no message here, while an EngineError shows failure with the engine
    // text in place of %1; both end with false.
    return false;
}

bool isPrimaryField(FinalField f)
{
    // The final class and the three fleet group classes want primary classes; FleetOverall and
    // Overall, added in isClassField, want secondary ones.
    return f == FinalField::FinalClass || f == FinalField::Fleet1 || f == FinalField::Fleet2 || f == FinalField::Fleet3;
}

bool isClassField(FinalField f)
{
    return isPrimaryField(f) || f == FinalField::FleetOverall || f == FinalField::Overall;
}

QString planningQuestion()
{
    return QStringLiteral(
        "WICHTIG!\rDas Gesamtergebnis der Qualifikation muß als letzte Wertung durchgeführt worden sein,\r"
        "bevor die Parameter für die Finalwettfahrt gesetzt werden!\r\r"
        "Es ist sehr zu empfehlen, dass Sie nach Abschluß der Qualifikationswettfahrten\r"
        "eine Sicherungskopie der Regatta-Dateigruppe erstellen!\r"
        "Bei eventuellen Wertungsproblemen der Finalwettfahrt können Sie dann auf die Sicherungskopie zurückgreifen.\r\r"
        "Möchten Sie die Vorbereitung des Finales fortsetzen  o d e r  diesen Vorgang abbrechen, um eine Sicherungskopie zu erstellen?");
}

QString finalPhaseRefusal()
{
    return QStringLiteral(
        "Die Finalwettfahrt wurde bereits gewertet!\r\r"
        "Die Parameter des Finales können  n i c h t  mehr geändert werden!\r"
        "Wenn eine Änderung der Finalwertung zwingend erforderlich ist, so muß auf die\r"
        "Sicherungskopie, die nach Abschluß der Qualifikationswettfahrten erstellt wurde,\r"
        "zurückgegriffen werden.\r"
        "Auf der Basis der Sicherungskopie müssen die Parameter und Ergebnisse des Finales\r"
        "erneut eingegeben werden und der Wertungslauf der Finalwettfahrt durchgeführt werden.");
}

/// One entry of the regatta as the assignment reads it.
struct RankedEntry {
    QString key;
    int rank = 0;
    int primaryClass = 0;
};

/// Ranked entries first, best rank first; unranked entries (rank 0) after them; equal ranks
/// keep the key order.
std::vector<RankedEntry> entriesByRank(const TableView &segler)
{
    std::vector<RankedEntry> entries;
    TableScan scan(segler.filePath(), {SSNr, QStringLiteral("GesamtRg"), PKl});
    while (scan.next())
        entries.push_back({scan.text(0), scan.integer(1), scan.text(2).trimmed().toInt()});
    std::stable_sort(entries.begin(), entries.end(), [](const RankedEntry &a, const RankedEntry &b) {
        const int ra = a.rank > 0 ? a.rank : INT_MAX;
        const int rb = b.rank > 0 ? b.rank : INT_MAX;
        return ra < rb;
    });
    return entries;
}

QString classText(int classNr)
{
    // Numbers outside 1 to MaxClasses give an empty text, which empties the class field it is
    // written to; an unfilled field's 0 clears it this way.
    return classNr >= 1 && classNr <= MaxClasses ? QString::number(classNr) : QString();
}

} // namespace

QString finalRaceMarks(const QString &qualifyingMarks, int finalRace)
{
    // Marks of exactly MaxRaces characters come from the qualifying class: each '1' becomes '2'
    // and other characters are kept.
    if (qualifyingMarks.size() == MaxRaces) {
        QString marks = qualifyingMarks;
        marks.replace(u'1', u'2');
        return marks;
    }
    // Otherwise the marks are built: with finalRace 4, races 1 to 3 get '2' and race 4 onward '0';
    // finalRace 0 gives all '0'.
    QString marks;
    for (int w = 1; w <= MaxRaces; ++w)
        marks += w < finalRace ? u'2' : u'0';
    return marks;
}

int fleetGroupOf(int k, int groups)
{
    if (groups <= 1)
        return 1;
    // Deals the fleet back and forth over 2 × groups positions: with 3 groups, k = 0 to 5 gives
    // groups 1, 2, 3, 3, 2, 1 and k = 6 starts over at 1; with 2 groups the order is 1, 2, 2, 1.
    const int position = k % (2 * groups);
    return position < groups ? position + 1 : 2 * groups - position;
}

FinalSeriesPage::FinalSeriesPage(TDataModule2 &dm, UserInterface &ui, FileGroup *group, QObject *parent)
    : QObject(parent), m_dm(dm), m_ui(ui), m_group(group)
{
}

int &FinalSeriesPage::field(FinalField f)
{
    // Returns a reference, so setValue, leaveClassField and the reset paths write the plan through
    // this one switch.
    switch (f) {
    case FinalField::FinalRace: return m_plan.finalRace;
    case FinalField::FinalBoats: return m_plan.finalBoats;
    case FinalField::FinalClass: return m_plan.finalClass;
    case FinalField::FleetGroups: return m_plan.fleetGroups;
    case FinalField::Fleet1: return m_plan.fleetClasses[0];
    case FinalField::Fleet2: return m_plan.fleetClasses[1];
    case FinalField::Fleet3: return m_plan.fleetClasses[2];
    case FinalField::FleetOverall: return m_plan.fleetOverallClass;
    case FinalField::Overall: return m_plan.overallClass;
    case FinalField::Multiplier: break;
    }
    // The float multiplier has no int field; setValue and value handle it apart, so reaching this
    // is a logic error.
    throw std::logic_error("the multiplier is no whole number");
}

int FinalSeriesPage::value(FinalField f) const
{
    if (f == FinalField::Multiplier)
        return static_cast<int>(m_plan.multiplier * 10.0f + 0.5f);
    return const_cast<FinalSeriesPage *>(this)->field(f);
}

bool FinalSeriesPage::fieldEnabled(FinalField f) const
{
    // Every field is locked while the plan box is closed, as load, takeOver and unticking leave
    // it.
    if (!m_boxOpen)
        return false;
    // Group 2 and the group overall class only matter with two or more groups, group 3 only with
    // three.
    if (f == FinalField::Fleet2 || f == FinalField::FleetOverall)
        return m_plan.fleetGroups >= 2;
    if (f == FinalField::Fleet3)
        return m_plan.fleetGroups >= 3;
    return true;
}

bool FinalSeriesPage::fleetBoxEnabled() const
{
    // The fleet-not-held box needs both a ticked plan and stored settings that mark the final
    // phase.
    return m_planTicked && stored().finalPhase;
}

FinalSeriesSettings FinalSeriesPage::stored() const
{
    // Read anew from the tables on each call, so it reflects writes made just before.
    return loadFinalSeriesSettings(m_dm);
}

int FinalSeriesPage::role(int classNr) const
{
    // Class numbers outside 1 to MaxClasses, such as an unfilled 0, give role 0, and setRole
    // ignores them.
    return classNr >= 1 && classNr <= MaxClasses ? m_dm.classCache[classNr].finalRole : 0;
}

void FinalSeriesPage::setRole(int classNr, FinalRole role)
{
    if (classNr >= 1 && classNr <= MaxClasses)
        m_dm.classCache[classNr].finalRole = role;
}

void FinalSeriesPage::setValue(FinalField f, int value)
{
    if (f == FinalField::Multiplier) {
        // The multiplier arrives in tenths: 15 sets 1.5.
        setMultiplier(static_cast<float>(value) / 10.0f);
        return;
    }
    // Limits by field: race 0 to MaxRaces, boats 2 to 99, groups 1 to 3.
    int low = 0, high = MaxClasses;
    if (f == FinalField::FinalRace)
        high = MaxRaces;
    else if (f == FinalField::FinalBoats)
        low = 2, high = 99;
    else if (f == FinalField::FleetGroups)
        low = 1, high = 3;
    // The class fields take any number typed; leaving them tells what is wrong with it.
    if (!isClassField(f))
        value = std::clamp(value, low, high);
    int &v = field(f);
    if (v == value)
        return;
    v = value;
    // Only changes to the race, boat count, final class and overall class enable applying, and
    // only while the plan is ticked; a changed fleet class does not.
    if (m_planTicked
        && (f == FinalField::FinalRace || f == FinalField::FinalBoats || f == FinalField::FinalClass || f == FinalField::Overall))
        m_applyEnabled = true;
    emit changed();
}

void FinalSeriesPage::setMultiplier(float value)
{
    // Steps of 0.5 from 1.0 to 2.0.
    const float stepped = std::clamp(static_cast<float>(static_cast<int>(value * 2.0f + 0.5f)) / 2.0f, 1.0f, 2.0f);
    if (stepped == m_plan.multiplier)
        return;
    m_plan.multiplier = stepped;
    emit changed();
}

bool FinalSeriesPage::leaveClassField(FinalField f)
{
    if (!isClassField(f))
        return true;
    const int n = field(f);
    // An unfilled class field is always accepted here; checkBeforeTakeOver catches the required
    // ones.
    if (n == 0)
        return true;
    const bool primaryField = isPrimaryField(f);
    QString refusal;
    // The checks run in this order and only the first failing one is shown.
    if (n < 0 || n > MaxClasses) {
        refusal = QStringLiteral("Ungültige Klassennummer!\r1 bis 15 sind gültige Klassennummern.");
    } else if (!m_dm.classCache.exists(n)) {
        refusal = QStringLiteral("Klassennummer %1 existiert nicht!\rDie Klassen für die Finalwertung müssen in der Funktion "
                                 "\"Klassen\" definiert werden.")
                      .arg(n);
    } else if (primaryField && m_dm.classCache[n].kind == ClassKind::Secondary) {
        refusal = QStringLiteral("Klassennummer %1 ist eine Sekundärklasse!").arg(n);
    } else if (!primaryField && m_dm.classCache[n].kind == ClassKind::Primary) {
        refusal = QStringLiteral("Klassennummer %1 ist eine Primärklasse!").arg(n);
    } else if (!m_dm.classCache[n].finalSeries) {
        refusal = QStringLiteral("Die Klassennummer %1 wurde nicht als MO_F-Klasse gekenzeichnet!").arg(n);
    } else if (f == FinalField::FinalClass && role(n) == 4) {
        refusal = QStringLiteral("Die Klassennummer %1 ist zur Wertung des Flottenfinales vorgesehen!").arg(n);
    } else if (primaryField && f != FinalField::FinalClass && role(n) == 3) {
        refusal = QStringLiteral("Die Klassennummer %1 ist zur Wertung des Finales vorgesehen!").arg(n);
    }
    if (!refusal.isEmpty()) {
        m_ui.message(MsgKind::Error, refusal, Buttons::Ok);
        // The refused number is cleared and the focus put back on the field, so the tab never
        // keeps a class it refused.
        field(f) = 0;
        m_focus = static_cast<int>(f);
        emit changed();
        return false;
    }
    // On success the class's role in the cache is set at once: Final for the final class, Fleet
    // for the group classes, Combined for the two secondary fields; a class typed into two fields
    // keeps the role of the last one left.
    setRole(n, f == FinalField::FinalClass ? FinalRole::Final : primaryField ? FinalRole::Fleet : FinalRole::Combined);
    return true;
}

void FinalSeriesPage::leaveFinalBoats()
{
    // Only a warning: any count from 2 to 99 is kept.
    if (m_plan.finalBoats == 10)
        return;
    m_ui.message(MsgKind::Warning,
                 QStringLiteral("Sie haben %1 Boote für das Finale geplant.\rBitte beachten Sie, dass die MO-F die 10 punktbesten Boote "
                                "für das Finale vorsieht.\r\rBei Bedarf kann mit Kelvane allerdings auch eine von 10 abweichende "
                                "Bootezahl als Finale gewertet werden.")
                     .arg(m_plan.finalBoats),
                 Buttons::Ok);
}

void FinalSeriesPage::resetTab()
{
    // Taken before the plan is cleared: clearAssignments reads it to know whether the taken-over
    // plan filled SK2.
    m_fleetInGroups = m_plan.fleetGroups > 1;
    m_plan = FinalPlan{};
    // Only roles 3 to 5 are cleared; other roles in the cache stay as they were.
    for (int n = 1; n <= MaxClasses; ++n)
        if (const int r = role(n); r >= 3 && r <= 5)
            setRole(n, FinalRole::NoRole);
}

void FinalSeriesPage::assignRoles()
{
    // Unfilled fields hold 0, which setRole skips; group 2, group 3 and the group overall class
    // are skipped when the group count does not use them, even if their fields still hold numbers.
    setRole(m_plan.finalClass, FinalRole::Final);
    setRole(m_plan.fleetClasses[0], FinalRole::Fleet);
    if (m_plan.fleetGroups >= 2) {
        setRole(m_plan.fleetClasses[1], FinalRole::Fleet);
        setRole(m_plan.fleetOverallClass, FinalRole::Combined);
    }
    if (m_plan.fleetGroups >= 3)
        setRole(m_plan.fleetClasses[2], FinalRole::Fleet);
    setRole(m_plan.overallClass, FinalRole::Combined);
}

void FinalSeriesPage::planClicked(bool ticked)
{
    m_focus = -1;
    if (!ticked) {
        // Undo the plan.
        m_applyEnabled = false;
        // Once the final has been scored the plan is locked: the tick is put back and the box
        // stays closed.
        if (stored().finalPhase) {
            m_planTicked = true;
            m_boxOpen = false;
            emit changed();
            m_ui.message(MsgKind::Information, finalPhaseRefusal(), Buttons::Ok);
            return;
        }
        // A plan never taken over has moved no boats, so the reset tab is stored at once without
        // touching the entries.
        if (!stored().planned) {
            resetTab();
            m_planTicked = false;
            m_boxOpen = false;
            storeSettings(true, false);
            storeQualifyingClass();
        } else if (m_ui.message(MsgKind::Confirmation,
                                QStringLiteral("Die nächste Wettfahrt ist als Finale geplant!\rMöchten Sie die Planung des Finales ändern "
                                               "oder rückgängig machen?"),
                                Buttons::YesNo)
                   == Answer::Yes) {
            // The stored settings still name the classes whose boats clearAssignments moves back;
            // storeSettings overwrites them only after that move succeeded.
            const FinalSeriesSettings before = stored();
            resetTab();
            m_planTicked = false;
            m_boxOpen = false;
            if (!clearAssignments(before)) {
                // Nothing was changed in the tables: the plan stands as it was.
                load(m_qualifyingClass);
                return;
            }
            m_fleetInGroups = false;
            m_fleetNotHeld = false;
            // With the tick removed, planned is stored false, the reset tab's values replace the
            // old plan, and clearPhase also clears the final phase flag.
            storeSettings(true, true);
            storeQualifyingClass();
            emit entriesChanged();
        } else {
            // Answered No: the plan stays ticked and the box closes again.
            m_planTicked = true;
        }
        m_boxOpen = false;
        emit changed();
        return;
    }

    // Plan the final: the best boat of the qualifying result names the qualifying class.
    {
        const std::vector<RankedEntry> entries = entriesByRank(m_dm.Segler);
        // Only a best-ranked entry with a class sets it; otherwise the qualifying class known
        // before is kept.
        if (!entries.empty() && entries.front().primaryClass > 0)
            m_qualifyingClass = entries.front().primaryClass;
    }
    // Cancelling leaves everything as it was except the qualifying class taken just above.
    if (m_ui.message(MsgKind::Confirmation, planningQuestion(), Buttons::YesCancel) != Answer::Yes) {
        m_planTicked = false;
        emit changed();
        return;
    }
    m_planTicked = true;
    // A new plan starts from the defaults and clears the old plan's roles in the cache.
    resetTab();
    m_boxOpen = true;
    m_applyEnabled = false;
    m_focus = static_cast<int>(FinalField::FinalRace); // the fields are filled from the top
    emit changed();
}

void FinalSeriesPage::resetClicked()
{
    m_applyEnabled = false;
    // Resetting goes through the untick path, with its confirmation and its final-phase lock.
    if (m_planTicked)
        planClicked(false);
}

bool FinalSeriesPage::checkBeforeTakeOver()
{
    struct Check {
        bool failed;
        FinalField field;
        const char *text;
    };
    const bool groups2 = m_plan.fleetGroups >= 2;
    // Every failing check is reported, each with its own message.
    const Check checks[] = {
        {m_plan.finalRace == 0, FinalField::FinalRace, "Bitte wählen Sie die Wettfahrt für das Finale!"},
        {m_plan.finalClass == 0, FinalField::FinalClass, "Für das Finale muß eine Primärklassen-Nr. angegeben werden!"},
        {m_plan.fleetClasses[0] == 0, FinalField::Fleet1,
         "Für das Flottenfinale muß eine Primärklassen-Nr. angegeben werden!\rAuch wenn das Flottenfinale nicht gesegelt wird, "
         "ist die Angabe der Primärklasse erforderlich."},
        {groups2 && m_plan.fleetClasses[1] == 0, FinalField::Fleet2,
         "Da das Flottenfinale in Gruppen gesegelt werden soll, muß eine Primärklassen-Nr. für die Gruppe 2 angegeben werden!\r"
         "Auch wenn das Flottenfinale nicht gesegelt wird, ist die Angabe der Primärklasse erforderlich."},
        {m_plan.fleetGroups >= 3 && m_plan.fleetClasses[2] == 0, FinalField::Fleet3,
         "Das Flottenfinale soll in drei Gruppen gesegelt werden. Es muß eine Primärklassen-Nr. für die Gruppe 3 angegeben werden!\r"
         "Auch wenn das Flottenfinale nicht gesegelt wird, ist die Angabe der Primärklasse erforderlich."},
        {groups2 && m_plan.fleetOverallClass == 0, FinalField::FleetOverall,
         "Das Flottenfinale soll in Gruppen gesegelt werden. Es muß eine Sekundärklassen-Nr. zur Ermittlung des "
         "Gruppengesamtergebnisses angegeben werden!\rAuch wenn das Flottenfinale nicht gesegelt wird, ist die Angabe der "
         "Primärklasse erforderlich."},
    };
    bool ok = true;
    for (const Check &c : checks) {
        if (!c.failed)
            continue;
        m_ui.message(MsgKind::Error, QString::fromUtf8(c.text), Buttons::Ok);
        // Focus goes to the first failing field in the order of this list.
        if (ok)
            m_focus = static_cast<int>(c.field);
        ok = false;
    }
    return ok;
}

bool FinalSeriesPage::takeOver()
{
    m_focus = -1;
    // Works only on an open, ticked plan.
    if (!m_planTicked || !m_boxOpen)
        return false;
    if (!checkBeforeTakeOver()) {
        emit changed();
        return false;
    }
    BusyCursor busy(m_ui);
    // An entry or class still being edited on another tab is posted first, never dropped.
    if (m_group)
        m_group->PostAll();
    const FinalSeriesSettings before = stored();
    // The race marks are worked out when nothing was planned before or when load or groupClosed
    // cleared them; the last Klassen row with the qualifying class's number supplies its marks,
    // and without one they are built from the final race alone.
    if ((!before.planned || m_finalMarks.isEmpty()) && m_qualifyingClass >= 0) {
        QString qualifyingMarks;
        if (m_dm.classCache.exists(m_qualifyingClass) && m_dm.Klassen.isOpen()) {
            TableScan scan(m_dm.Klassen.filePath(), {QStringLiteral("KlNr"), QStringLiteral("Gewert_Wf")});
            while (scan.next())
                if (scan.integer(0) == m_qualifyingClass)
                    qualifyingMarks = scan.text(1);
        }
        m_finalMarks = finalRaceMarks(qualifyingMarks, m_plan.finalRace);
    }
    // Every final class gets the qualifying class's discards, or 0 when that class does not exist.
    const int discards = m_dm.classCache.exists(m_qualifyingClass) ? m_dm.classCache[m_qualifyingClass].discards : 0;

    // All or nothing: settings, boats and class marks are written in one transaction, so a
    // refusal on the way leaves no fleet half assigned.
    const bool written = writeAllOrNothing(
        {&m_dm.Regatta, &m_dm.Segler, &m_dm.Ergeb, &m_dm.Crew, &m_dm.Klassen}, m_ui,
        QStringLiteral("Die Boote konnten nicht den Klassen des Finales zugeordnet werden:\r%1\r\rEs wurde nichts geändert."), [&] {
            // Settings come first so assignBoats works from what was just stored; with the plan
            // ticked, storeSettings also puts the tab's roles into the class cache, which the loop
            // below reads.
            storeSettings(true, false);
            const FinalSeriesSettings s = stored();
            assignBoats(s);
            ViewStateKeeper keep(m_dm.Klassen);
            for (int n = 1; n <= MaxClasses; ++n) {
                const ClassCacheEntry &cls = m_dm.classCache[n];
                // Only existing final-series classes whose cached role is a final-phase role get
                // the marks and discards.
                if (!cls.exists || !cls.finalSeries || !isFinalPhaseRole(cls.finalRole))
                    continue;
                // A missing class record, a refused edit or a refused post aborts the whole
                // transaction.
                if (!m_dm.Klassen.findKey({n}) || !m_dm.Klassen.edit())
                    throw TakeOverFailed{};
                m_dm.Klassen.setText(QStringLiteral("Gewert_Wf"), m_finalMarks);
                m_dm.Klassen.setInteger(QStringLiteral("Anz_Strei"), discards);
                if (!m_dm.Klassen.post())
                    throw TakeOverFailed{};
            }
        });
    // Runs after either outcome, so the browsing views show the committed or rolled-back files.
    refreshViews();
    if (!written) {
        // The tables are as before; the cache follows them again with the roles the tab's
        // fields gave, and the tab stays open for correction.
        loadClassCache(m_dm, m_group, m_qualifyingClass);
        assignRoles();
        emit changed();
        return false;
    }
    if (m_group)
        m_group->MarkChanged();
    storeQualifyingClass();
    m_applyEnabled = false;
    // Closing the box locks the fields; changing the plan afterwards goes through unticking and
    // its confirmation.
    m_boxOpen = false;
    emit changed();
    emit entriesChanged();
    return true;
}

void FinalSeriesPage::assignBoats(const FinalSeriesSettings &s)
{
    ViewStateKeeper keep(m_dm.Segler);
    // Unranked entries come last and so always fall into the fleet.
    std::vector<RankedEntry> entries = entriesByRank(m_dm.Segler);
    // With a known qualifying class, boats of other classes are left alone; with 0 every entry is
    // reassigned.
    if (m_qualifyingClass > 0)
        std::erase_if(entries, [&](const RankedEntry &e) { return e.primaryClass != m_qualifyingClass; });
    const int groups = std::clamp(s.fleetGroups, 1, 3);
    // i is the boat's 1-based place among the remaining entries.
    int i = 0;
    for (const RankedEntry &e : entries) {
        ++i;
        if (!m_dm.Segler.findKey({e.key}) || !m_dm.Segler.edit())
            throw TakeOverFailed{};
        // The best finalBoats boats go to the final class; with groups their SK2 is emptied, since
        // the group overall class is written only for fleet boats.
        if (i <= s.finalBoats) {
            m_dm.Segler.setText(PKl, classText(s.finalClass));
            if (groups >= 2)
                m_dm.Segler.clearField(SK2);
        } else if (groups == 1) {
            m_dm.Segler.setText(PKl, classText(s.fleetClasses[0]));
        } else {
            // Fleet boats are counted from 0: with finalBoats 10 and 2 groups, places 11 to 14 go
            // to groups 1, 2, 2, 1.
            const int group = fleetGroupOf(i - s.finalBoats - 1, groups);
            m_dm.Segler.setText(PKl, classText(s.fleetClasses[static_cast<size_t>(group - 1)]));
            m_dm.Segler.setText(SK2, classText(s.fleetOverallClass));
        }
        // SK1 gets the overall class for final and fleet boats alike, or is emptied when none is
        // planned.
        if (s.overallClass > 0)
            m_dm.Segler.setText(SK1, classText(s.overallClass));
        else
            m_dm.Segler.clearField(SK1);
        if (!m_dm.Segler.post())
            throw TakeOverFailed{};
    }
}

bool FinalSeriesPage::clearAssignments(const FinalSeriesSettings &before)
{
    // The boats of the final and fleet classes go back into the qualifying class; entries of
    // other classes are left alone.
    std::vector<int> classes = before.finalClasses();
    int qualifying = m_qualifyingClass;
    // 0 also after groupClosed, which clears the qualifying class.
    if (qualifying == 0) {
        // Not kept beside this regatta (the command line): the one other primary class of the
        // final series is the qualifying class.
        int found = 0, count = 0;
        for (int n = 1; n <= MaxClasses; ++n) {
            const ClassCacheEntry &cls = m_dm.classCache[n];
            if (cls.exists && cls.finalSeries && cls.kind == ClassKind::Primary
                && std::find(classes.begin(), classes.end(), n) == classes.end())
                found = n, ++count;
        }
        // With no candidate or several, qualifying stays 0 and classText(0) leaves the moved boats
        // with an empty primary class.
        if (count == 1)
            qualifying = found;
    }
    // Pending edits on other tabs are posted before the transaction reads the entries.
    if (m_group)
        m_group->PostAll();
    const bool written = writeAllOrNothing(
        {&m_dm.Segler, &m_dm.Ergeb, &m_dm.Crew}, m_ui,
        QStringLiteral("Die Zuordnung der Boote konnte nicht aufgehoben werden:\r%1\r\rEs wurde nichts geändert."), [&] {
            ViewStateKeeper keep(m_dm.Segler);
            for (const RankedEntry &e : entriesByRank(m_dm.Segler)) {
                if (std::find(classes.begin(), classes.end(), e.primaryClass) == classes.end())
                    continue;
                if (!m_dm.Segler.findKey({e.key}) || !m_dm.Segler.edit())
                    throw TakeOverFailed{};
                m_dm.Segler.setText(PKl, classText(qualifying));
                m_dm.Segler.clearField(SK1);
                // SK2 is emptied only when the plan used groups, since only then did assignBoats
                // fill it with the group overall class.
                if (m_fleetInGroups)
                    m_dm.Segler.clearField(SK2);
                if (!m_dm.Segler.post())
                    throw TakeOverFailed{};
            }
        });
    refreshViews();
    // A qualifying class found by the search is kept for the next plan; a failed write keeps the
    // old value.
    if (written && qualifying > 0)
        m_qualifyingClass = qualifying;
    return written;
}

void FinalSeriesPage::refreshViews()
{
    // Rolled back or written: the tabs' views read the files again.
    for (TableView *v : {&m_dm.Regatta, &m_dm.Segler, &m_dm.Ergeb, &m_dm.Crew, &m_dm.Klassen})
        if (v->isOpen() && v->state() == ViewState::Browse)
            v->refresh();
}

void FinalSeriesPage::storeSettings(bool copyTab, bool clearPhase)
{
    FinalSeriesSettings s = stored();
    // planned always follows the tick, whichever way storeSettings is called.
    s.planned = m_planTicked;
    // With copyTab false and no tick, the stored plan values are kept, so saving the fleet box
    // leaves them untouched.
    if (copyTab || m_planTicked) {
        s.finalRace = m_plan.finalRace;
        s.multiplier = m_plan.multiplier;
        s.finalBoats = m_plan.finalBoats;
        s.fleetGroups = m_plan.fleetGroups;
        s.finalClass = m_plan.finalClass;
        s.fleetClasses = m_plan.fleetClasses;
        s.fleetOverallClass = m_plan.fleetOverallClass;
        s.overallClass = m_plan.overallClass;
    }
    if (m_planTicked)
        assignRoles();
    s.fleetFinalNotHeld = m_fleetNotHeld;
    // Only the untick after a successful clearAssignments clears the phase.
    if (clearPhase)
        s.finalPhase = false;
    storeFinalSeriesSettings(m_dm, s);
    if (m_group)
        m_group->MarkChanged();
}

void FinalSeriesPage::saveSettings()
{
    storeSettings(false, false);
}

void FinalSeriesPage::storeQualifyingClass()
{
    // The callback is optional; without it the qualifying class is kept only in the page.
    if (m_storeQualifying)
        m_storeQualifying(m_qualifyingClass);
}

void FinalSeriesPage::fleetNotHeldClicked(bool ticked)
{
    // Ignored unless the box is enabled; a tick that matches the current state does nothing.
    if (!fleetBoxEnabled() || ticked == m_fleetNotHeld)
        return;
    m_fleetNotHeld = ticked;
    if (ticked)
        m_ui.message(MsgKind::Information,
                     QStringLiteral("Das Flottenfinale wurde nicht durchgeführt, obwohl das Finale der punktbesten Boote gültig gewertet "
                                    "wurde!\r\rIn der Funktion \"Wertung\" führen Sie bitte eine Wertung der Finalwettfahrt der "
                                    "Flottenklasse durch,\rdamit jedem Boot der Flotte die vorgesehenen 20 Punkte zugeordnet "
                                    "werden!\rErgebnisse müssen hierfür nicht eingegeben werden."),
                     Buttons::Ok);
    else
        m_ui.message(MsgKind::Information,
                     QStringLiteral("Das Flottenfinale wurde gesegelt und soll gewertet werden!\r\rFür die Flottenklasse die Ergebnisse der "
                                    "Finalwettfahrt eingeben und den Wertungslauf durchführen!"),
                     Buttons::Ok);
    // Saved at once; the plan fields are copied only when the plan is ticked.
    saveSettings();
    emit changed();
}

void FinalSeriesPage::help()
{
    m_ui.message(MsgKind::Information,
                 QStringLiteral("Für eine sichere Durchführung einer MO-Final-Wertung ist ein gutes Verständnis dieser\r"
                                "Anwendungsfunktion sehr WICHTIG!\r\r"
                                "Bitte rufen Sie die HILFE auf und lesen Sie den Abschnitt \"Funktionsbeschreibung / Funktion MO-Finale\".\r"
                                "Im Installationsverzeichnis von Kelvane finden Sie Datenbeispiele im Unterverzeichnis\r"
                                "\"Beisp \\ MO-Finale\", die die einzelnen Phasen dieser Wertung zeigen.\r"
                                "Die Datenbeispiele sind wiederum in der Hilfe im Abschnitt \"Datenbeispiele / Beispiel MO-Finale\" erklärt."),
                 Buttons::Ok);
}

void FinalSeriesPage::load(int qualifyingClass)
{
    const FinalSeriesSettings s = stored();
    m_plan.finalRace = s.finalRace;
    m_plan.multiplier = s.multiplier;
    // A regatta that never planned a final stores zeros; the tab shows its defaults then.
    m_plan.finalBoats = s.finalBoats >= 2 ? s.finalBoats : FinalPlan{}.finalBoats;
    // Clamped to 1 to 3 so the field enabling and the fleet class index in assignBoats stay in
    // range.
    m_plan.fleetGroups = std::clamp(s.fleetGroups, 1, 3);
    m_plan.finalClass = s.finalClass;
    m_plan.fleetClasses = s.fleetClasses;
    m_plan.fleetOverallClass = s.fleetOverallClass;
    m_plan.overallClass = s.overallClass;
    m_fleetNotHeld = s.fleetFinalNotHeld;
    m_planTicked = s.planned;
    // Not kept in the record: a plan taken over in groups put the fleet overall class into SK2.
    m_fleetInGroups = s.planned && s.fleetGroups > 1;
    m_qualifyingClass = qualifyingClass;
    // Cleared so the next takeOver reads the race marks from the class table again.
    m_finalMarks.clear();
    m_applyEnabled = false;
    // The tab always opens with the box closed; a stored plan is changed by unticking first.
    m_boxOpen = false;
    m_focus = -1;
    emit changed();
    emit entriesChanged();
}

void FinalSeriesPage::groupClosed()
{
    m_plan = FinalPlan{};
    m_planTicked = false;
    m_boxOpen = false;
    m_applyEnabled = false;
    m_fleetNotHeld = false;
    m_fleetInGroups = false;
    m_finalMarks.clear();
    // 0 makes clearAssignments search for the qualifying class itself and lets assignBoats
    // reassign every entry.
    m_qualifyingClass = 0;
    m_focus = -1;
    emit changed();
    emit entriesChanged();
}

void FinalSeriesPage::shown()
{
    // Only asks the view to redraw; the page's state is not read again.
    emit changed();
    emit entriesChanged();
}

void FinalSeriesPage::finalPhaseOpened()
{
    // fleetBoxEnabled reads the stored phase on each call, so a redraw is enough once the phase
    // changes.
    emit changed();
}

} // namespace kelvane
