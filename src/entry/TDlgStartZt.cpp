/*
 * Edits the start time or stopwatch offset of one race per class. The values are kept in the class
 * table's StartZeit text as one 8-character slot per race. fill builds a row for each class,
 * enables only existing primary classes with stopped or clock-time results, and reads each enabled
 * class's slot. OkClick checks every enabled row, writes the slots back and tells the results tab.
 * takeProtocolStart is a separate static path: it copies a race-protocol start into a clock-time
 * class whose slot is still unset or still holds the earlier protocol start.
 */
#include "entry/TDlgStartZt.h"

#include "common/Numbers.h"
#include "common/TimeText.h"
#include "common/UserInterface.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "data/ViewStateKeeper.h"
#include "entry/ResultEntry.h"

namespace kelvane {

TDlgStartZt::TDlgStartZt(TDataModule2 &dm, FileGroup &group, UserInterface &ui, QObject *parent)
    : ModalDialogModel(parent), m_dm(dm), m_group(group), m_ui(ui)
{
}

QString TDlgStartZt::title() const
{
    return QStringLiteral("Startzeit oder Zeitversatz pro Klasse eingeben für Wettfahrt ") + QString::number(m_race);
}

QString TDlgStartZt::hint()
{
    return QStringLiteral("Startuhrzeit oder bei Stoppuhr den Zeitversatz eingeben. Zeitversatz ist die Differenz in Minuten zwischen dem Start der Stoppuhr und dem Startschuss der Klasse.");
}

void TDlgStartZt::fill(int race)
{
    m_race = race;
    // Every row starts out blank, disabled and at zero time, so classes absent from the table keep
    // that state.
    m_rows.fill(Row{});
    for (int k = 1; k <= MaxClasses; ++k) {
        Row &r = m_rows[static_cast<size_t>(k - 1)];
        r.time = TimeText::ZeroTime.toString();
        const ClassCacheEntry &c = m_dm.classCache[k];
        r.label = QString::number(k) + QStringLiteral("  ") + (c.exists ? c.name : QString());
        // A class with no result kind counts as Place, which leaves its row disabled.
        const ResultKind type = c.resultKind.value_or(ResultKind::Place);
        r.enabled = c.exists && c.kind == ClassKind::Primary && (type == ResultKind::StoppedTime || type == ResultKind::ClockTime);
    }
    if (!m_dm.Klassen.isOpen())
        return;
    TableScan scan(m_dm.Klassen.filePath(), {QStringLiteral("KlNr"), QStringLiteral("StartZeit")});
    while (scan.next()) {
        const int k = scan.integer(0);
        // Disabled or out-of-range classes are skipped, so their stored slot is never shown or
        // overwritten.
        if (k < 1 || k > MaxClasses || !m_rows[static_cast<size_t>(k - 1)].enabled)
            continue;
        ResultClassInfo info;
        info.startTime = scan.text(1);
        m_rows[static_cast<size_t>(k - 1)].time = info.startSlot(race);
    }
    emit changed();
}

void TDlgStartZt::Show(int race, ResultEntry *entry)
{
    // A race outside 1..MaxRaces shows nothing.
    if (race < 1 || race > MaxRaces)
        return;
    m_entry = entry;
    fill(race);
    runModal();
    // Cleared after closing so that later calls do not touch the results tab.
    m_entry = nullptr;
}

void TDlgStartZt::setTime(int classNr, const QString &time)
{
    // at() throws for a class number outside the rows; a disabled row ignores the typed time.
    Row &r = m_rows.at(static_cast<size_t>(classNr - 1));
    if (r.enabled)
        r.time = time;
}

namespace {

/// "hh:mm" of a protocol as a start slot; empty as "00:00:00".
QString slotOfClock(const QString &clock)
{
    // "14:05" becomes "14:05:00", longer text is cut to its first five characters, and "" or ":"
    // becomes the zero time.
    const QString t = clock.trimmed();
    if (t.isEmpty() || t == QLatin1String(":"))
        return TimeText::ZeroTime.toString();
    return t.left(5) + QStringLiteral(":00");
}

} // namespace

bool TDlgStartZt::takeProtocolStart(TDataModule2 &dm, int classNr, int race, const QString &before, const QString &now)
{
    if (classNr < 1 || classNr > MaxClasses || race < 1 || race > MaxRaces || !dm.Klassen.isOpen())
        return false;
    const ClassCacheEntry &c = dm.classCache[classNr];
    // Only a time of day is a start time; a stopwatch class keeps its offset.
    if (!c.exists || c.kind != ClassKind::Primary || c.resultKind.value_or(ResultKind::Place) != ResultKind::ClockTime)
        return false;
    const QString wanted = slotOfClock(now);
    TableView &kl = dm.Klassen;
    if (kl.state() != ViewState::Browse)
        return false; // the classes tab is in the middle of its own edit
    ViewStateKeeper keep(kl);
    if (!kl.findKey({classNr}))
        return false;
    ResultClassInfo info;
    info.startTime = kl.text(QStringLiteral("StartZeit"));
    const QString slot = info.startSlot(race);
    // The slot changes only when it differs from the new start and is still zero or still the
    // previous protocol start. With before "10:00" and now "10:30", a slot of "10:00:00" becomes
    // "10:30:00", while a typed "09:55:00" stays. An empty now writes the zero time.
    if (slot == wanted || (slot != TimeText::ZeroTime.toString() && slot != slotOfClock(before)))
        return false;
    if (!kl.edit())
        return false;
    QString classTimes = info.startTime;
    // A StartZeit shorter than 120 characters is replaced by all-zero slots, which keeps the
    // replace below in range.
    if (classTimes.size() < 120)
        classTimes = TimeText::ZeroTime.toString().repeated(MaxRaces);
    // Race 3 occupies characters 16 to 23.
    classTimes.replace((race - 1) * 8, 8, wanted);
    kl.setText(QStringLiteral("StartZeit"), classTimes);
    if (!kl.post()) {
        kl.cancel();
        return false;
    }
    return true;
}

bool TDlgStartZt::OkClick()
{
    // The typed times follow the rules of the results tab: a clock time up to 23 hours, an
    // offset up to 99.
    for (int k = 1; k <= MaxClasses; ++k) {
        const Row &r = m_rows[static_cast<size_t>(k - 1)];
        if (!r.enabled)
            continue;
        const auto msg = ResultChecks::checkFinishTime(r.time, QString(), m_dm.classCache[k].resultKind.value_or(ResultKind::Place));
        // The first refused row shows its message and stops OK before anything is written.
        if (msg) {
            m_ui.message(MsgKind::Error, *msg, Buttons::Ok);
            return false;
        }
    }
    m_group.MarkChanged();
    if (m_dm.Klassen.isOpen()) {
        TableView &kl = m_dm.Klassen;
        ViewStateKeeper keep(kl);
        for (int k = 1; k <= MaxClasses; ++k) {
            const Row &r = m_rows[static_cast<size_t>(k - 1)];
            // Classes that cannot be found or edited are skipped without a message.
            if (!r.enabled || !kl.findKey({k}) || !kl.edit())
                continue;
            QString classTimes = kl.text(QStringLiteral("StartZeit"));
            if (classTimes.size() < 120)
                classTimes = TimeText::ZeroTime.toString().repeated(MaxRaces);
            // leftJustified pads or cuts the time to exactly 8 characters, so the neighbouring
            // slots do not shift; an empty time is stored as the zero time.
            const QString time = TimeText::isEmptyTime(r.time) ? TimeText::ZeroTime.toString() : r.time;
            classTimes.replace((m_race - 1) * 8, 8, time.leftJustified(8, u' ', true));
            kl.setText(QStringLiteral("StartZeit"), classTimes);
            // A failed post is cancelled and the loop goes on; OK still closes and returns true.
            if (!kl.post())
                kl.cancel();
        }
    }
    // The results tab is updated only when it shows the same race.
    if (m_entry && m_entry->race() == m_race)
        m_entry->startTimesChanged();
    close();
    return true;
}

void TDlgStartZt::AbbrechenClick()
{
    close();
}

} // namespace kelvane
