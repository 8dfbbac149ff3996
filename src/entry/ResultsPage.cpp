/*
 * Holds the results tab's control states by name and the name of the control that gets the focus,
 * while the ResultEntry keeps the lines and their rules. Each handler calls into the entry, sets
 * m_focus and ends in refreshControls. That method works out enabled flags, visibility, captions
 * and texts from the entry's current line and emits changed. The entry's row and line signals also
 * trigger it. Choices among several classes or matches go through the chooser callbacks that were
 * set. Without a match chooser the first match is taken; without a class chooser the name box
 * keeps the "several classes" text.
 */
#include "entry/ResultsPage.h"

#include "common/TimeText.h"
#include "common/UserInterface.h"
#include "data/TDataModule2.h"
#include "entry/ResultRows.h"

namespace kelvane {

namespace {

const QString SeveralClasses = QStringLiteral(" >> Mehrere Klassen <<");

} // namespace

ResultsPage::ResultsPage(TDataModule2 &dm, FileGroup &group, RecordRules &rules, UserInterface &ui)
    : m_dm(dm), m_ui(ui), m_entry(dm, group, rules, ui), m_grid(m_entry), m_startTimes(dm, group, ui), m_finishWindow(m_entry, dm)
{
    // Every known control gets a default state up front, so control() finds it before any handler
    // has touched it.
    for (const char *name : {"EdEKlNr", "EdEKlName", "EdEWfNr", "EdESNr", "EdEKl", "EdEStartZt", "EdEWiedGut", "BtnDNC", "BtnDNA", "tvGrid"})
        m_controls[QLatin1String(name)] = ControlState{};
    connect(&m_entry, &ResultEntry::currentRowChanged, this, [this] { refreshControls(); });
    // The range is inclusive. A change to lines other than the current one leaves the read-only
    // fields as they are.
    connect(&m_entry, &ResultEntry::linesChanged, this, [this](int first, int last) {
        if (m_entry.currentRow() >= first && m_entry.currentRow() <= last)
            refreshControls();
    });
    refreshControls();
}

const ControlState &ResultsPage::control(const QString &name) const
{
    // An unknown name yields one shared default state instead of a new map entry, which keeps this
    // lookup const.
    static const ControlState none;
    const auto it = m_controls.find(name);
    return it == m_controls.end() ? none : it->second;
}

ControlState &ResultsPage::state(const QString &name)
{
    // Unlike control(), an unknown name adds a default entry here.
    return m_controls[name];
}

bool ResultsPage::nationalityShown() const
{
    return m_dm.Regatta.isOpen() && !m_dm.Regatta.isEmpty() && m_dm.Regatta.logical(QStringLiteral("Land"));
}

bool ResultsPage::bowNumbers() const
{
    return m_dm.Regatta.isOpen() && !m_dm.Regatta.isEmpty() && m_dm.Regatta.logical(QStringLiteral("BugNr_SNr"));
}

bool ResultsPage::yachtColumnShown() const
{
    // Bow numbers imply the yacht column, whatever the yacht option says.
    return bowNumbers() || (m_dm.Regatta.isOpen() && !m_dm.Regatta.isEmpty() && m_dm.Regatta.logical(QStringLiteral("YachtNa_SNr")));
}

ResultColumn ResultsPage::focusColumn() const
{
    const int row = m_entry.currentRow();
    // No current line: the rank column is the default.
    if (row < 0)
        return ResultColumn::Rank;
    switch (m_entry.typeOf(m_entry.line(row))) {
    case ResultKind::Place: return ResultColumn::Rank;
    case ResultKind::IndividualStart: return ResultColumn::StartTime;
    default: return ResultColumn::FinishTime;
    }
}

void ResultsPage::refreshControls()
{
    const bool classChosen = !m_entry.selectedClasses().isEmpty();
    const bool lines = m_entry.loaded() && m_entry.rowCount() > 0;
    state(QStringLiteral("EdEWfNr")).enabled = classChosen;
    const bool finishing = m_entry.finishMode();
    // The search is enabled in finish mode even with no lines in the grid, as long as a race is
    // loaded.
    state(QStringLiteral("EdESNr")).enabled = m_entry.loaded() && (lines || finishing);
    state(QStringLiteral("tvGrid")).enabled = lines;
    // The bulk code buttons need lines and are disabled while finishes are taken from the finish
    // window.
    for (const char *name : {"BtnDNC", "BtnDNA"})
        state(QLatin1String(name)).enabled = lines && !finishing;

    ControlState &kl = state(QStringLiteral("EdEKl"));
    ControlState &start = state(QStringLiteral("EdEStartZt"));
    ControlState &value = state(QStringLiteral("EdEWiedGut"));
    const int row = m_entry.currentRow();
    // With no line to show, the read-only fields are emptied and the start field is hidden, so
    // nothing from a previous line stays visible.
    if (!lines || row < 0) {
        kl.text.clear();
        start.text.clear();
        start.visible = false;
        value.enabled = false;
    } else {
        const ResultLine &l = m_entry.line(row);
        const ResultKind type = m_entry.typeOf(l);
        kl.text = QString::number(l.classNr);
        // Every kind except Place shows the start field. Stopped time calls it a time offset, and
        // individual starts show the line's own start time rather than the class's start slot for
        // the race.
        start.visible = type != ResultKind::Place;
        start.caption = type == ResultKind::StoppedTime ? QStringLiteral("Zeitversatz") : QStringLiteral("Startzeit");
        const QString slot = m_entry.classInfo(l.classNr).startSlot(m_entry.race());
        start.text = type == ResultKind::IndividualStart ? l.startTime : slot;
        // The caption and hint are set even when the field is disabled. RDG gets the
        // redress-points wording and every other code gets the penalty-places wording.
        value.enabled = ResultChecks::isValueCode(l.code);
        if (l.code == QLatin1String("RDG")) {
            value.caption = QStringLiteral("W´&GutPkt");
            value.text = QStringLiteral("Wettfahrtpunkte für Wiedergutmachung (RDG) eingeben. Diese Punkte ersetzen die gesegelten Punkte.");
        } else {
            value.caption = QStringLiteral("Strafe");
            value.text = QStringLiteral("Strafplätze für DPI oder SCP eingeben. Der gesegelte Rang wird um diese Plätze erhöht.");
        }
    }
    emit changed();
}

void ResultsPage::classFieldLeft(const QString &text)
{
    ControlState &field = state(QStringLiteral("EdEKlNr"));
    ControlState &name = state(QStringLiteral("EdEKlName"));
    // The field shows the trimmed, upper-cased text at once. A refused choice clears it again
    // below.
    field.text = text.trimmed().toUpper();
    switch (m_entry.selectClassText(text)) {
    case ResultEntry::ClassChoice::Refused:
        field.text.clear();
        name.text.clear();
        m_focus = QStringLiteral("EdEKlNr");
        refreshControls();
        return;
    case ResultEntry::ClassChoice::Several:
        name.text = SeveralClasses;
        if (m_chooseClasses) {
            const QString choice = m_chooseClasses();
            if (!choice.isEmpty())
                name.text = choice;
        }
        // This runs after the chooser so that the classes it flagged are the ones selected. With
        // no chooser the flags already set are taken.
        m_entry.selectFlaggedClasses();
        break;
    case ResultEntry::ClassChoice::Single:
        // A single choice shows the name of the first selected class from the class cache.
        name.text = m_dm.classCache[m_entry.selectedClasses().front()].name;
        break;
    }
    // A race is loaded only from the race field: the number it still shows is proposed, not
    // taken, so that a digit typed next cannot land in a line of the new class.
    m_focus = QStringLiteral("EdEWfNr");
    refreshControls();
}

void ResultsPage::raceFieldConfirmed(const QString &text)
{
    // Example: race 3 is loaded and the field holds " 3 ". The trimmed text equals "3", so nothing
    // is reloaded, and the focus moves to the grid only if it has lines.
    if (m_entry.loaded() && text.trimmed() == QString::number(m_entry.race())) {
        if (m_entry.rowCount() > 0)
            m_focus = QStringLiteral("tvGrid");
        refreshControls();
        return;
    }
    raceFieldLeft(text);
}

bool ResultsPage::clearCell(ResultColumn column)
{
    const int row = m_entry.currentRow();
    const auto field = ResultRows::fieldOf(column);
    // This is refused with no current line, for a column that only shows, or for a field the line
    // does not allow to edit.
    if (row < 0 || !field || !m_entry.fieldEnabled(row, *field))
        return false;
    // As a blank typed into the cell and confirmed: the field is emptied and the line posted.
    const bool posted = m_entry.setField(*field, QString(), false) && m_entry.post();
    m_focus = QStringLiteral("tvGrid");
    refreshControls();
    return posted;
}

void ResultsPage::raceFieldLeft(const QString &text)
{
    ControlState &race = state(QStringLiteral("EdEWfNr"));
    race.text = text.trimmed();
    // An empty race field sends the focus back to the class field. A failed selection clears the
    // field and keeps the focus on it.
    if (race.text.isEmpty()) {
        m_focus = QStringLiteral("EdEKlNr");
    } else if (m_entry.selectRace(race.text)) {
        m_focus = m_entry.rowCount() > 0 ? QStringLiteral("tvGrid") : QStringLiteral("EdEWfNr");
        m_dm.ruleFlags.resultsEntryActive = true;
    } else {
        race.text.clear();
        m_focus = QStringLiteral("EdEWfNr");
    }
    refreshControls();
}

void ResultsPage::searchLeft(const QString &text)
{
    ControlState &search = state(QStringLiteral("EdESNr"));
    search.text = text.trimmed();
    // An empty search or no loaded race returns before refreshControls, leaving the trimmed text
    // in the field.
    if (search.text.isEmpty() || !m_entry.loaded())
        return;
    if (m_entry.finishMode()) {
        // In finish mode the matches are indexes of waiting boats, read with lineAtIndex, not grid
        // rows.
        const std::vector<int> waiting = m_entry.findWaiting(search.text);
        int chosen = -1;
        if (waiting.size() == 1) {
            chosen = waiting.front();
        } else if (waiting.size() > 1) {
            QStringList choices;
            for (int i : waiting) {
                const ResultLine &l = m_entry.lineAtIndex(i);
                QString row = l.nat + u'\t' + l.sailNr + u'\t' + QString::number(l.classNr);
                // The class name column is added only when several classes could match.
                if (m_entry.selectedClasses().size() > 1)
                    row += u'\t' + m_dm.classCache[l.classNr].name;
                choices << row;
            }
            const int c = m_chooseMatch ? m_chooseMatch(choices) : 0;
            // A chooser answer outside the list, such as -1, means that no boat is chosen.
            chosen = c >= 0 && c < static_cast<int>(waiting.size()) ? waiting[static_cast<size_t>(c)] : -1;
        } else if (!m_entry.findSailNumber(search.text).isEmpty()) {
            m_ui.message(MsgKind::Warning, QStringLiteral("Diese Segel-Nr. wurde im Hauptfenster gefunden und hat bereits Ergebnisse!"), Buttons::Ok);
        } else {
            m_ui.message(MsgKind::Error,
                         QStringLiteral("Diese Segel-Nr. wurde  w e d e r  im Zieleinlauf-Fenster  n o c h  im Hauptfenster gefunden!"),
                         Buttons::Ok);
        }
        search.text.clear();
        m_focus = QStringLiteral("EdESNr");
        // A timed finish sends the focus to the grid to type the time. The flag brings it back to
        // the search after that line is posted. A Place finish keeps the focus in the search.
        if (chosen >= 0 && m_entry.recordFinish(chosen) && m_entry.typeOf(m_entry.lineAtIndex(chosen)) != ResultKind::Place) {
            m_focus = QStringLiteral("tvGrid");
            m_focusSearchAfterPost = true;
        }
        refreshControls();
        return;
    }
    const QList<int> rows = m_entry.findSailNumber(search.text);
    int row = -1;
    if (rows.isEmpty()) {
        m_ui.message(MsgKind::Warning, QStringLiteral("Diese Segel-Nr. wurde in der ausgewählten Klasse  n i c h t  gefunden!"), Buttons::Ok);
    } else if (rows.size() == 1) {
        row = rows.front();
    } else {
        QStringList choices;
        for (int r : rows) {
            const ResultLine &l = m_entry.line(r);
            choices << l.nat + u'\t' + l.sailNr + u'\t' + QString::number(l.classNr) + u'\t' + m_dm.classCache[l.classNr].name;
        }
        const int chosen = m_chooseMatch ? m_chooseMatch(choices) : 0;
        // Outside finish mode the list always carries the class name, and a choice outside the
        // list selects nothing.
        row = chosen >= 0 && chosen < rows.size() ? rows[chosen] : -1;
    }
    search.text.clear();
    // setCurrentRow can refuse when the pending line is not accepted. Then the focus stays in the
    // search.
    if (row >= 0 && m_entry.setCurrentRow(row)) {
        m_focus = QStringLiteral("tvGrid");
        m_focusSearchAfterPost = true;
    } else {
        m_focus = QStringLiteral("EdESNr");
    }
    refreshControls();
}

bool ResultsPage::currentRowChosen(int row)
{
    const bool moved = m_entry.setCurrentRow(row);
    refreshControls();
    return moved;
}

void ResultsPage::gridEnter()
{
    const int row = m_entry.currentRow();
    if (row < 0)
        return;
    // The line that follows goes next, wherever the post sorts this one.
    const QString next = row + 1 < m_entry.rowCount() ? m_entry.line(row + 1).key : QString();
    // A refused post keeps the cursor on the line and the focus in the grid.
    if (!m_entry.post()) {
        m_focus = QStringLiteral("tvGrid");
        refreshControls();
        return;
    }
    if (m_focusSearchAfterPost) {
        // The flag holds for one post only.
        m_focusSearchAfterPost = false;
        m_focus = QStringLiteral("EdESNr");
    } else {
        if (!next.isEmpty())
            m_entry.setCurrentRow(m_entry.rowOfKey(next));
        m_focus = QStringLiteral("tvGrid");
    }
    refreshControls();
}

void ResultsPage::clearAllClicked()
{
    m_entry.clearAll(true);
    refreshControls();
}

void ResultsPage::startTimesCommand()
{
    // The start time dialog opens only with a loaded race and after the pending line was posted.
    if (!m_entry.loaded() || !m_entry.post())
        return;
    m_startTimes.Show(m_entry.race(), &m_entry);
    refreshControls();
}

void ResultsPage::setFinishMode(bool on)
{
    m_entry.setFinishMode(on);
    m_focus = on ? QStringLiteral("EdESNr") : QStringLiteral("tvGrid");
    emit finishWindowShown(on);
    refreshControls();
}

void ResultsPage::deleteLastClicked()
{
    m_entry.deleteLastFinish();
    refreshControls();
}

void ResultsPage::finishRowClicked(int row)
{
    // The line index is read before the click is handled, and its kind decides the focus
    // afterwards.
    const int line = m_finishWindow.lineOfRow(row);
    if (!m_finishWindow.rowClicked(row))
        return;
    const bool timed = m_entry.typeOf(m_entry.lineAtIndex(line)) != ResultKind::Place;
    m_focus = timed ? QStringLiteral("tvGrid") : QStringLiteral("EdESNr");
    // A timed line waits in the grid for its time, and the search gets the focus back after it is
    // posted.
    m_focusSearchAfterPost = timed;
    refreshControls();
    // The click came from the finish window, outside the tab's own controls, so the view is told
    // to move the focus.
    emit focusMoved();
}

void ResultsPage::headerClicked(ResultColumn column)
{
    // Sail number toggles the sail order. Any column with an editable field, and the sailed time,
    // switch to sort-key order. Other headers leave the order.
    if (column == ResultColumn::SailNr)
        m_entry.toggleSailOrder();
    else if (ResultRows::fieldOf(column) || column == ResultColumn::SailedTime)
        m_entry.setOrder(ResultEntry::Order::SortKey);
    refreshControls();
}

QStringList ResultsPage::codePickList() const
{
    return ResultChecks::codePickList(rulesEditionOf(m_dm.Regatta));
}

void ResultsPage::codeChosen(const QString &pickLine)
{
    if (m_entry.currentRow() < 0)
        return;
    // The code is the pick line's first three characters; the post's result is not checked.
    m_entry.setField(ResultField::Code, pickLine.left(3));
    m_entry.post();
    refreshControls();
}

bool ResultsPage::leave()
{
    // A refused post keeps the tab in front and skips everything below.
    if (!m_entry.post())
        return false;
    m_entry.flushWorkingCopy();
    m_entry.finishGroupRace();
    m_dm.ruleFlags.resultsEntryActive = false;
    // The finish window goes with the tab; the mode stays.
    emit finishWindowShown(false);
    // Other tabs read the entries through their own views: they see the working copy now.
    for (TableView *v : {&m_dm.Seg, &m_dm.Segler, &m_dm.Ergeb})
        if (v->isOpen() && v->state() == ViewState::Browse)
            v->refresh();
    return true;
}

void ResultsPage::enter()
{
    // The working copy is reloaded only when a race was loaded before the tab was left.
    if (m_entry.loaded()) {
        m_dm.ruleFlags.resultsEntryActive = true;
        m_entry.reload();
    }
    if (m_entry.finishMode())
        emit finishWindowShown(true);
    refreshControls();
}

void ResultsPage::groupClosed()
{
    m_entry.clear();
    // Only the texts are cleared. refreshControls then sets the enabled flags from the emptied
    // entry.
    for (auto &[name, c] : m_controls)
        c.text.clear();
    m_focus = QStringLiteral("EdEKlNr");
    refreshControls();
}

} // namespace kelvane
