#pragma once

#include "common/ModalDialogModel.h"
#include "common/Numbers.h"

#include <QString>

#include <array>

namespace kelvane {

class FileGroup;
class ResultEntry;
class TDataModule2;
class UserInterface;

/// "Startzeit / Zeitversatz eingeben": per class the start time (result type "U") or the time
/// offset of the stopwatch (result type "Z") of one race, kept in the class record's fifteen
/// slots of `StartZeit`. OK stores them and brings the results tab's lines up to date.
class TDlgStartZt : public ModalDialogModel {
    Q_OBJECT
public:
    struct Row {
        QString label; ///< class number, two blanks, class name
        QString time;  ///< "hh:mm:ss" as the field shows it
        bool enabled = false;
    };

    TDlgStartZt(TDataModule2 &dm, FileGroup &group, UserInterface &ui, QObject *parent = nullptr);

    /// Fills the rows for race w and shows the dialog modally. entry, when given, is the
    /// results tab whose working copy OK updates.
    void Show(int race, ResultEntry *entry);
    /// Fills the rows without showing (the command line and tests).
    void fill(int race);

    QString title() const;
    static QString hint();
    const Row &row(int classNr) const { return m_rows.at(static_cast<size_t>(classNr - 1)); }
    void setTime(int classNr, const QString &time);

    /// The race protocol's start time ("hh:mm") of a race was stored as `now`, where it held
    /// `before`: a class with clock-time results whose start of that race is still empty, or
    /// still the protocol's earlier start, takes it over (an empty one clears it again). A
    /// start typed here stays. true when the class's start changed.
    static bool takeProtocolStart(TDataModule2 &dm, int classNr, int race, const QString &before, const QString &now);

    /// "OK": false when a typed time is refused (its message shown); the dialog stays open.
    bool OkClick();
    void AbbrechenClick();

private:
    TDataModule2 &m_dm;
    FileGroup &m_group;
    UserInterface &m_ui;
    ResultEntry *m_entry = nullptr;
    int m_race = 0;
    std::array<Row, MaxClasses> m_rows{};
};

} // namespace kelvane
