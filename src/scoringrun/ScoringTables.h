#pragma once

#include "data/FinalSeriesSettings.h"
#include "data/TableEngine.h"
#include "scoring/ScoringParameters.h"
#include "scoring/ScoringWorkspace.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

#include <array>
#include <bitset>
#include <string>
#include <vector>

namespace kelvane {

class TDataModule2;

/// The scored fields as the tables held them when the workspace was loaded: write-back
/// writes only what differs, and keeps this up to date with what it wrote. The race texts of
/// all entries lie one after another in one buffer; an entry holds where each one lies.
class StoredScores {
public:
    enum ResultField { Rank, Corrected, Sailed, Points, ResultFields };
    /// Where a text lies in the buffer.
    struct TextSpan {
        quint32 at = 0, size = 0;
    };
    using RaceTexts = std::array<TextSpan, ResultFields>;
    struct Entry {
        QString overallRank, totalPoints, rankingPoints;
        std::array<RaceTexts, MaxRaces> races;
        std::bitset<MaxRaces> hasResult; ///< a result record exists for the race
        qint64 entryRow = 0;                    ///< where the entry lies in its file; 0 unknown
        std::array<qint64, MaxRaces> raceRows{}; ///< where each result lies; 0 unknown
    };

    Entry &add(QStringView key);
    /// The entry of `SSNr` key; the last one added under it.
    Entry *find(QStringView key);
    const Entry *find(QStringView key) const;
    /// Its position among the entries in load order; -1 when there is none.
    int positionOf(QStringView key) const;
    Entry &at(int position) { return m_entries[static_cast<size_t>(position)]; }
    int size() const { return static_cast<int>(m_entries.size()); }

    QStringView text(const RaceTexts &race, ResultField field) const
    {
        const TextSpan span = race[field];
        return QStringView(m_texts.data() + span.at, static_cast<qsizetype>(span.size));
    }
    /// Keeps a copy of the text; where it lies.
    TextSpan keep(QStringView text);
    /// Room for the texts of `races` results, against growing step by step while loading.
    void reserveTexts(qsizetype races);
    /// Room for n entries and their keys.
    void reserve(int n);

private:
    int slotOf(QStringView key, quint64 hash) const;
    void growSlots();

    std::vector<Entry> m_entries; ///< in load order
    std::u16string m_texts;
    // The `SSNr`s, one after another, and an open-addressing table of their positions: a
    // result row finds its entry without a string of its own.
    std::u16string m_keys;
    std::vector<quint32> m_keyStarts; ///< per position, where its key begins in m_keys; one more at the end
    std::vector<int> m_slots;         ///< position, or -1 for a free slot
};

/// A stored number of the class that is none, such as a text in a points field: the class is
/// not loaded rather than scored with a guess. Names the file, the field, the text and the
/// record (`place`, as messages name a boat and race).
class StoredNumberError : public EngineError {
public:
    StoredNumberError(const QString &file, const QString &field, const QString &text, const QString &place)
        : EngineError(file, field + QStringLiteral(": ") + text), m_field(field), m_text(text), m_place(place)
    {
    }
    const QString &field() const { return m_field; }
    const QString &text() const { return m_text; }
    const QString &place() const { return m_place; }

private:
    QString m_field, m_text, m_place;
};

/// What loading a class found beside the entries.
struct WorkspaceLoad {
    int highestRaceWithResults = 0; ///< highest `Wfx` the result table holds at all
    int highestClassRace = 0;       ///< highest `Wf` among the results read for the class
    bool onePrimaryClass = false;   ///< every entry has the same `PKl`
    int primaryClass = 0;           ///< that `PKl` when onePrimaryClass
    QSet<int> negativeTimeRaces;    ///< races with a finish before the start, read as 0
    StoredScores stored;
};

/// The final-series settings of the regatta record, read without moving the tabs' view.
FinalSeriesSettings loadFinalSeriesSettings(TDataModule2 &dm);
/// Writes them into the regatta record (only when something changed) and lets the tabs' view
/// see them when it is not being edited.
void storeFinalSeriesSettings(TDataModule2 &dm, const FinalSeriesSettings &settings);

/// The class settings, regatta options and protocol values of a class, as a run needs them.
/// The caller sets the marks and what group and final-series rules decide.
ScoringParameters loadParameters(TDataModule2 &dm, int classNumber);

/// Fills the workspace with the entries of a class in the natural order of the entries table
/// (its key, `SSNr`; that order decides among equal keys in the first race sort) and their
/// results. Reads through views of its own, so the views of the tabs keep index, filter and
/// position.
WorkspaceLoad loadWorkspace(TDataModule2 &dm, int classNumber, const ScoringParameters &params,
                            ScoringWorkspace &workspace);

/// Writes a scored workspace into entries, results, classes and race protocols, inside one
/// transaction; entry and result fields only where they differ from `load.stored`, which is
/// brought up to date. Entries without a result record in a race marked "4" of a fleet final
/// that was not held get one. A failure (EngineError) leaves every table as it was, but
/// `load.stored` no longer matches them: the class must be loaded again. `takeOver` is stored as `PrimWert`; `storeClassSettings` is false for
/// the temporary re-scorings of group classes, which leave `Gewert_Wf`, `Anz_Strei` and the
/// entries' totals alone and mark the class out of date.
void writeBack(TDataModule2 &dm, int classNumber, const ScoringParameters &params,
               const ScoringWorkspace &workspace, WorkspaceLoad &load, bool takeOver,
               bool storeClassSettings = true);


} // namespace kelvane
