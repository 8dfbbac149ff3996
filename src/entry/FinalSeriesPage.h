#pragma once

#include "data/FinalSeriesSettings.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

namespace kelvane {

class FileGroup;
class TDataModule2;
class UserInterface;

/// The fields of the `Finale` tab, in the order the tab shows them.
enum class FinalField {
    FinalRace,    ///< `SpinEdFinalWF`
    FinalBoats,   ///< `SpinEdFinalBoote`
    Multiplier,   ///< `SpinEdPktMulti`
    FinalClass,   ///< `SpinEdFinalPKl`
    FleetGroups,  ///< `SpinEdFlottGrup`
    Fleet1,       ///< `SpinEdFlott1PKl`
    Fleet2,       ///< `SpinEdFlott2PKl`
    Fleet3,       ///< `SpinEdFlott3PKl`
    FleetOverall, ///< `SpinEdFlottenSKl`
    Overall,      ///< `SpinEdGesamtSKl`
};
inline constexpr int FinalFieldCount = 10;

/// The final race and the classes of a final series as the tab or the command line give them.
struct FinalPlan {
    int finalRace = 0;
    int finalBoats = 10;
    float multiplier = 2.0f;
    int finalClass = 0;
    int fleetGroups = 1;
    std::array<int, 3> fleetClasses{};
    int fleetOverallClass = 0;
    int overallClass = 0;
};

/// Race marks of the final classes built from the qualifying class's marks: a full text of 15
/// marks keeps its scored races as fixed ("1" becomes "2"), otherwise the races before the
/// final race are fixed and the rest are not scored.
QString finalRaceMarks(const QString &qualifyingMarks, int finalRace);
/// Start group (1 to groups) of the k-th fleet boat (k from 0) dealt out in a meander:
/// 1, 2, …, G, G, G−1, …, 1, 1, 2, …
int fleetGroupOf(int k, int groups);

/// The `Finale` tab ("Meisterschaft mit Finale") without its widgets: planning a final,
/// checking its classes, moving the boats into the final and fleet classes, undoing the plan
/// and the flag of a fleet final that was not sailed. The command line drives the same model.
class FinalSeriesPage : public QObject {
    Q_OBJECT
public:
    FinalSeriesPage(TDataModule2 &dm, UserInterface &ui, FileGroup *group = nullptr, QObject *parent = nullptr);

    /// Where the qualifying class is kept beside the regatta (the settings file); the command
    /// line keeps it nowhere.
    void setQualifyingClassStore(std::function<void(int)> store) { m_storeQualifying = std::move(store); }

    // --- state shown by the tab ---
    int value(FinalField f) const;
    float multiplier() const { return m_plan.multiplier; }
    bool fieldEnabled(FinalField f) const;
    bool planTicked() const { return m_planTicked; }
    bool groupBoxOpen() const { return m_boxOpen; }
    bool applyEnabled() const { return m_applyEnabled; }
    bool fleetNotHeld() const { return m_fleetNotHeld; }
    bool fleetBoxEnabled() const;
    int qualifyingClass() const { return m_qualifyingClass; }
    /// The field that should have the focus after a refusal; none when -1.
    int focusField() const { return m_focus; }
    /// The view moved the focus there.
    void focusTaken() { m_focus = -1; }
    const FinalPlan &plan() const { return m_plan; }
    /// The settings as the regatta record holds them now.
    FinalSeriesSettings stored() const;

    // --- the person's actions ---
    /// A field changed by typing or its arrows (the multiplier steps by 0.5 within 1.0 to 2.0).
    void setValue(FinalField f, int value);
    void setMultiplier(float value);
    /// A class field was left: checked, the class takes its role or the field goes back to 0.
    bool leaveClassField(FinalField f);
    /// "Boote für das Finale" was left.
    void leaveFinalBoats();
    /// `CbFinalParam` clicked by the person: ticked plans the final, unticked undoes it.
    void planClicked(bool ticked);
    /// "Übernehmen": false when a check failed or the tables could not be written.
    bool takeOver();
    /// "Zurücksetzen".
    void resetClicked();
    /// `ChBoxFinalFlotte` clicked by the person.
    void fleetNotHeldClicked(bool ticked);
    /// "Hilfe".
    void help();

    // --- the program's calls ---
    /// A regatta was opened: the settings come from its record, the qualifying class from
    /// the settings file.
    void load(int qualifyingClass);
    /// The regatta was closed.
    void groupClosed();
    /// The tab came to the front.
    void shown();
    /// The final race was scored (the run stored the final phase).
    void finalPhaseOpened();
    /// Takes the tab into the settings and writes them into the regatta record.
    void saveSettings();

signals:
    void changed();
    /// The classes of the entries changed (boats assigned or put back), or another regatta.
    void entriesChanged();

private:
    void resetTab();
    void assignRoles();
    bool checkBeforeTakeOver();
    void assignBoats(const FinalSeriesSettings &s);
    bool clearAssignments(const FinalSeriesSettings &before);
    void storeSettings(bool copyTab, bool clearPhase);
    void storeQualifyingClass();
    void refreshViews();
    int role(int classNr) const;
    void setRole(int classNr, FinalRole role);
    int &field(FinalField f);

    TDataModule2 &m_dm;
    UserInterface &m_ui;
    FileGroup *m_group;
    std::function<void(int)> m_storeQualifying;

    FinalPlan m_plan;
    bool m_planTicked = false;
    bool m_boxOpen = false;
    bool m_applyEnabled = false;
    bool m_fleetNotHeld = false;
    bool m_fleetInGroups = false;
    QString m_finalMarks;
    int m_qualifyingClass = 0;
    int m_focus = -1;
};

} // namespace kelvane
