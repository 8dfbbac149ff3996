#pragma once

// What the record rules need of the working window's pages. A page implements its interface
// and registers itself with the rules when the working window is built; without a window (the
// command line, data-layer tests) no form is set and the rules read the record itself.

#include <QString>

namespace kelvane {

/// The classes page.
class ClassForm {
public:
    virtual ~ClassForm() = default;
    /// Text of the class-number field, and whether it was changed since it was last checked.
    virtual QString classNumberText() const = 0;
    virtual bool classNumberModified() const = 0;
    virtual void setClassNumberModified(bool modified) = 0;
    /// Puts the focus into the class-number field (and selects its text).
    virtual void focusClassNumber() = 0;
    /// The class view was closed: the controls that depend on classes are reset.
    virtual void classesClosed() = 0;
};

/// The entries page.
class EntryForm {
public:
    virtual ~EntryForm() = default;
    /// The single class the page shows (1 to 15), or 0 for all classes or none.
    virtual int selectedClass() const = 0;
    /// The checks of the changed fields of the form: birth dates, primary and secondary
    /// classes. false refuses the post (the refusing check has told the person).
    virtual bool runFieldChecks() = 0;
    /// The club and boat-type lookups of changed fields; false refuses the post.
    virtual bool runClubAndBoatChecks() = 0;
    /// The yardstick-correction check of a changed field; false refuses the post.
    virtual bool runYardstickCorrectionCheck() = 0;
    virtual void focusSailNumber() = 0;
    /// A new entry is about to be inserted: the grid or the sail-number field gets the focus.
    virtual void entryInserting() = 0;
    /// The entries went from none to some or back: the entries commands are evaluated again.
    virtual void entriesCountChanged() = 0;
    /// An entry was posted (its key possibly changed); the form clears its marks and writes
    /// what it still holds for the entry's crew record.
    virtual void entryPosted(bool wasNew, bool keyFieldsChanged) = 0;
    /// Deleting in multi-selection mode renumbers once at the end, not per entry.
    virtual bool multiSelectMode() const = 0;
    virtual void entriesClosed() = 0;
};

/// The results page.
class ResultForm {
public:
    virtual ~ResultForm() = default;
    /// The checks of the changed fields of a result line: code, redress points, rank,
    /// individual start time, finishing time. false refuses the post.
    virtual bool runFieldChecks() = 0;
    virtual bool displayDisabled() const = 0;
    virtual void refreshResultFields() = 0;
    virtual void resultsClosed() = 0;
};

/// The race-protocol page.
class ProtocolForm {
public:
    virtual ~ProtocolForm() = default;
    /// The class chosen on the page (1 to 15); 0 keeps the record's own class.
    virtual int selectedClass() const = 0;
    /// Puts the focus into the control of a protocol field ("WfNr", "WfArt", "StartDatum" …).
    virtual void focusField(const QString &field) = 0;
    virtual bool classFieldHasFocus() const = 0;
    /// Another record is shown: abandoned-race fields, remark, and the race number for a new one.
    virtual void recordShown(bool abandoned, const QString &remark, bool inserting) = 0;
    virtual void protocolClosed() = 0;
};

} // namespace kelvane
