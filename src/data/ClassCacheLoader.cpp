/*
 * Fills the class cache from the Klass table. loadClassCache resets the cache, then walks every
 * row with controls disabled. fillClassCacheEntry copies the fields and finalRoleOf decides the
 * final-series role, while the walk gathers the cache's flags and the returned summary. Afterwards
 * it may request the crew table and hide groups.
 */
#include "data/ClassCacheLoader.h"

#include "common/Numbers.h"
#include "data/FileGroup.h"
#include "data/FinalSeriesSettings.h"
#include "data/TDataModule2.h"

#include <algorithm>

namespace kelvane {

namespace {

const QString Kangaroo = QStringLiteral("Känguruh-Start");

} // namespace

void fillClassCacheEntry(const TableView &kl, ClassCacheEntry &e)
{
    e.exists = true;
    e.name = kl.text(QStringLiteral("KlName"));
    e.scoringKind = scoringKindFromCode(kl.text(QStringLiteral("Wert_Art")));
    e.resultKind = resultKindFromCode(kl.text(QStringLiteral("Erg_Art")));
    // A null Anz_Strei, or a Msch_St that is no integer, leaves the entry's value as it stood
    // (after reset: 0 discards, crew size 1).
    if (!kl.isNull(QStringLiteral("Anz_Strei")))
        e.discards = kl.integer(QStringLiteral("Anz_Strei"));
    e.pointsSystem = kl.text(QStringLiteral("Pkt_System"));
    e.rankingList = kl.logical(QStringLiteral("RL_Wert"));
    e.rankingFactor = static_cast<float>(kl.real(QStringLiteral("Q_Fakt")));
    bool ok = false;
    const int crew = kl.text(QStringLiteral("Msch_St")).trimmed().toInt(&ok);
    if (ok)
        e.crewSize = crew;
    e.birthYear = kl.logical(QStringLiteral("Jahrgang"));
    e.entryCount = kl.integer(QStringLiteral("Anz_Segler"));
    e.kind = classKindFromCode(kl.text(QStringLiteral("Kl_Art")));
    e.primaryScoring = kl.logical(QStringLiteral("PrimWert"));
    e.teamScoring = kl.logical(QStringLiteral("TeamWertung"));
    e.groupScoring = kl.logical(QStringLiteral("Gr_Wert"));
    e.finalSeries = kl.logical(QStringLiteral("MO-F"));
    e.kangaroo = kl.text(QStringLiteral("W_Art")) == Kangaroo;
    const QString marks = kl.text(QStringLiteral("Gewert_Wf"));
    // Any mark from 1 to 5 counts as scored; '0' padding does not.
    e.scored = std::any_of(marks.cbegin(), marks.cend(), [](QChar c) { return c >= u'1' && c <= u'5'; });
}

FinalRole finalRoleOf(int classNr, std::optional<ClassKind> kind, const QString &finalParameters, int qualifyingClass)
{
    FinalSeriesSettings settings;
    settings.readParameters(finalParameters);
    // Later assignments win, as they are made one after the other.
    FinalRole role = FinalRole::NoRole;
    if (qualifyingClass > 0 && classNr == qualifyingClass)
        role = FinalRole::Qualifying;
    if (classNr == settings.finalClass)
        role = FinalRole::Final;
    for (int fleet : settings.fleetClasses)
        if (classNr == fleet)
            role = FinalRole::Fleet;
    if (classNr == settings.fleetOverallClass)
        role = FinalRole::Combined;
    // Secondary overrides every other role. A qualifyingClass of 0 or below matches no class, and
    // a class that is both the final class and a fleet class ends up Fleet.
    if (kind == ClassKind::Secondary)
        role = FinalRole::Combined;
    return role;
}

ClassCacheSummary loadClassCache(TDataModule2 &dm, FileGroup *group, int qualifyingClass)
{
    ClassCache &cache = dm.classCache;
    cache.reset();
    ClassCacheSummary summary;
    TableView &kl = dm.Klass;
    if (!kl.isOpen())
        return summary;

    const QString finalParameters = dm.Regatta.isOpen() && !dm.Regatta.isEmpty()
        ? dm.Regatta.text(QStringLiteral("MOF_Parameter")) : QString();
    // Starts at 1, so the crew table is requested only when some class has a crew above 3.
    int largestCrew = 1;
    kl.disableControls();
    kl.refresh();
    for (kl.first(); !kl.eof(); kl.next()) {
        const int nr = kl.integer(QStringLiteral("KlNr"));
        // Rows outside 1..MaxClasses are skipped, so class 0 is never filled.
        if (nr < 1 || nr > MaxClasses)
            continue;
        ClassCacheEntry &e = cache[nr];
        fillClassCacheEntry(kl, e);
        // A class with no mark from 1 to 5 stays unchanged-since-scored whatever Gewert_Ok holds.
        e.changedSinceScored = e.scored && kl.text(QStringLiteral("Gewert_Ok")) == QLatin1String("N");
        if (e.resultKind == ResultKind::StoppedTime || e.resultKind == ResultKind::ClockTime)
            cache.anyTimeResults = true;
        if (e.birthYear)
            cache.anyBirthYear = true;
        largestCrew = std::max(largestCrew, e.crewSize);

        const QString marks = kl.text(QStringLiteral("Gewert_Wf"));
        // A marks text shorter than MaxRaces is padded with '0' to 15 characters and posted; when
        // edit() fails the row stays as it is.
        if (marks.size() < MaxRaces && kl.edit()) {
            kl.setText(QStringLiteral("Gewert_Wf"), marks.leftJustified(15, u'0'));
            kl.post();
        }
        e.finalRole = e.finalSeries ? finalRoleOf(nr, e.kind, finalParameters, qualifyingClass) : FinalRole::NoRole;
        summary.showGroups = summary.showGroups || e.groupScoring;
        summary.showFinal = summary.showFinal || e.finalSeries;
    }
    kl.enableControls();

    if (largestCrew > 3 && group)
        group->EnsureCrewTable();
    // A set MOF_FinWf in the regatta record hides groups even when some class has group scoring.
    if (summary.showGroups && dm.Regatta.isOpen() && !dm.Regatta.isEmpty()
        && dm.Regatta.logical(QStringLiteral("MOF_FinWf")))
        summary.showGroups = false;
    return summary;
}

} // namespace kelvane
