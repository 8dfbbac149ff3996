#pragma once

#include "common/ModalDialogModel.h"

#include <QString>
#include <array>

namespace kelvane {

class ClassCache;

/// Where the class selection was opened from; each use keeps its own flags in the class cache.
enum class ClassSelectionUse { ResultEntry = 1, Lists = 2, Protocol = 3 };

/// The class selection "Auswahl von Klassen" (`TDlgMehrKl`): fifteen boxes, one per class
/// number, in which the person ticks the classes that result entry, the lists or the race
/// protocol work on together. Created once and reused; reads and writes only the flags of the
/// use it was opened for.
class TDlgMehrKl : public ModalDialogModel {
    Q_OBJECT
public:
    struct Box {
        bool ticked = false;
        bool enabled = false;
        QString caption; ///< "3  Pirat"
    };
    /// What the caller gets back when the dialog has closed.
    struct Outcome {
        bool ok = false;
        /// "1, 3, 12" for the class-name box; empty when nothing was ticked or on "Abbrechen"
        /// (the box then keeps what it shows).
        QString choice;
    };

    static constexpr int Boxes = 15;
    static QString title() { return QStringLiteral("Auswahl von Klassen"); }
    static QString okHint() { return QStringLiteral("Diese Klassen-Auswahl übernehmen."); }
    static QString cancelHint() { return QStringLiteral("Die Änderungen in der Klassen-Auswahl verwerfen."); }
    /// What the class-name box shows while several classes are being chosen.
    static QString severalClassesText() { return QStringLiteral(" >> Mehrere Klassen <<"); }

    explicit TDlgMehrKl(ClassCache &cache, QObject *parent = nullptr);

    /// Shows the dialog for one use and returns when it has closed. listType is the list chosen
    /// on the print page (only the lists use reads it).
    Outcome Show(ClassSelectionUse use, int listType = 0);

    ClassSelectionUse use() const { return m_use; }
    QString heading() const;
    /// The hint of a box; only boxes 1 to 3 carry one.
    QString hint(int classNr) const;
    const Box &box(int classNr) const { return m_boxes.at(static_cast<size_t>(classNr - 1)); }
    /// A click on a box; a disabled box keeps its state.
    void setTicked(int classNr, bool ticked);

    void OKClick();
    void AbbrechenClick();

    /// Set when a class with group scoring was chosen for result entry; cleared by the group
    /// scoring after it re-scored a re-opened group race.
    bool groupChosen() const { return m_groupChosen; }
    void clearGroupChosen() { m_groupChosen = false; }
    /// The class whose protocol the race-protocol tab shows first: the lowest class ticked for
    /// protocols, 0 for none.
    int currentProtocolClass() const { return m_currentProtocolClass; }
    void setCurrentProtocolClass(int classNr) { m_currentProtocolClass = classNr; }

private:
    bool &flagOf(int classNr);
    bool enabledFor(int classNr, int listType) const;

    ClassCache &m_cache;
    ClassSelectionUse m_use = ClassSelectionUse::ResultEntry;
    std::array<Box, Boxes> m_boxes{};
    Outcome m_outcome;
    bool m_groupChosen = false;
    int m_currentProtocolClass = 0;
};

} // namespace kelvane
