/*
 * Runs the group-building wizard as a page state machine. begin asks the group building whether
 * the command may start, loads the stored choices into the public fields and picks the first page.
 * WeiterClick either runs the current page's check and moves on through go, or, on a "Beenden"
 * page, calls the group building's split and ends through finish. go pushes the page it leaves
 * onto m_history so ZurueckClick can step back. finish marks the run finished, and after that
 * every button does nothing until begin runs again.
 */
#include "entry/TDlgGrup.h"

#include "entry/GroupBuilding.h"

#include <algorithm>

namespace kelvane {

TDlgGrup::TDlgGrup(GroupBuilding &building, QObject *parent) : ModalDialogModel(parent), m_building(building)
{
}

void TDlgGrup::setWarningSetting(std::function<bool()> read, std::function<void(bool)> store)
{
    m_readWarning = std::move(read);
    m_storeWarning = std::move(store);
}

bool TDlgGrup::Show(Command command)
{
    // A refused start shows nothing and reports false.
    if (!begin(command))
        return false;
    runModal();
    // runModal can return without any button having finished the run, for instance when the view
    // is closed; that counts as a cancel, so done() stays false.
    if (!m_finished)
        finish(false);
    return true;
}

bool TDlgGrup::begin(Command command)
{
    // The run counts as finished until the start check passes, so the buttons stay inert after a
    // refused start.
    m_history.clear();
    m_finished = true;
    m_done = false;
    m_pairsFromNew = false;
    // First uses startFirst; New and Final both use startNew, which gets true only for Final.
    const GroupStart start = command == Command::First ? m_building.startFirst() : m_building.startNew(command == Command::Final);
    if (start != GroupStart::Go)
        return false;
    const GroupRecord &record = m_building.record();
    const std::vector<int> &primaries = m_building.classes().primaries;
    fixed = record.fixedLetters();
    groups = record.groups;
    // A stored pairing of 0 or less becomes 1.
    pairing = record.pairing >= 1 ? record.pairing : 1;
    newLetters = false;
    manual = false;
    // A stored value below 2 falls back to 30, and one above 200 is capped: 250 becomes 200.
    goldBoats = record.goldBoats >= 2 ? std::min(record.goldBoats, 200) : 30;
    // A class of 0 means none stored; the first or second primary class is used instead, or 0 when
    // there are too few.
    goldClass = record.goldClass ? record.goldClass : primaries.size() > 0 ? primaries[0] : 0;
    silverClass = record.silverClass ? record.silverClass : primaries.size() > 1 ? primaries[1] : 0;
    // Without a reader the warning counts as switched on.
    warningOff = m_readWarning && m_readWarning();
    m_finished = false;
    // The first page: First opens page 1; New opens 7 for fixed letters and 6 otherwise; Final
    // opens 8.
    int target = 1;
    if (command == Command::New)
        target = record.kind == GroupKind::Fixed ? 7 : 6;
    else if (command == Command::Final)
        target = 8;
    // New and Final put the warning page 10 first unless it was switched off; m_afterWarning keeps
    // the page it leads on to.
    if (command != Command::First && !warningOff) {
        m_afterWarning = target;
        target = 10;
    }
    m_page = target;
    emit changed();
    return true;
}

QString TDlgGrup::header() const
{
    // Before begin the page is 0, which yields an empty header, as any unknown page does.
    switch (m_page) {
    case 1: return QStringLiteral("Art der Gruppenwertung . . .");
    case 2:
    case 11:
    case 12: return QStringLiteral("Gruppenbildung vor dem ersten Start . . .");
    case 3: return QStringLiteral("Automatische Gruppenbildung . . .");
    case 4: return QStringLiteral("Automatische Gruppenbildung B, G, R, Y . . .");
    case 5:
    case 13: return QStringLiteral("Wahl der Gruppenpaare . . .");
    case 6: return QStringLiteral("Neue Gruppenbildung . . .");
    case 7: return newLetters ? QStringLiteral("Neue Gruppenbildung B, G, R, Y . . .") : QStringLiteral("Wahl der Gruppenpaare . . .");
    case 8: return QStringLiteral("Vorbereitung für Finalläufe . . .");
    case 9: return QStringLiteral("Informationen für Finalläufe . . .");
    case 10: return QStringLiteral("Warnung !!!");
    case 14:
    case 15: return QStringLiteral("Manuelle Gruppenbildung . . .");
    default: return {};
    }
}

QString TDlgGrup::text() const
{
    switch (m_page) {
    case 1: return QStringLiteral("Wie sollen die Boote auf die Gruppen verteilt werden?");
    case 2: return QStringLiteral("Wie viele Gruppen sollen gebildet werden?");
    case 3:
        return QStringLiteral("Die Boote werden nach ihrem Qualifikations-Rang (\"Quali\") im Meandersystem auf die %1 Gruppen verteilt.")
            .arg(groups);
    case 4:
        return QStringLiteral("Die Boote werden nach ihrem Qualifikations-Rang (\"Quali\") im Meandersystem auf die Gruppen "
                              "B, G, R und Y verteilt.");
    case 5:
    case 13: return QStringLiteral("Welche Gruppen segeln zusammen?");
    case 6:
        return QStringLiteral("Das Gesamtergebnis wird neu gewertet; danach werden die Boote nach ihrem Gesamtrang im "
                              "Meandersystem neu auf die Gruppen verteilt.\rDie bisher gewerteten Wettfahrten der Gruppen "
                              "werden fixiert.");
    case 7: return QStringLiteral("Sollen nur neue Gruppenpaare gebildet oder die Gruppen B, G, R, Y neu eingeteilt werden?");
    case 8:
        return QStringLiteral("Für die Finalläufe werden die Boote nach ihrem Gesamtrang in eine Gold- und eine Silbergruppe geteilt.");
    case 9: return QStringLiteral("Klasse der Goldgruppe, Klasse der Silbergruppe und Anzahl der Boote in der Goldgruppe:");
    case 10:
        return QStringLiteral("Eine neue Gruppeneinteilung ändert die Gruppen aller Boote der Gruppenwertung.\r"
                              "Die bisher gewerteten Wettfahrten der Gruppen werden dabei fixiert.\r"
                              "Bitte speichern Sie die Regatta, bevor Sie fortfahren.");
    case 11:
    case 12: return QStringLiteral("Sollen die Gruppen automatisch oder von Hand gebildet werden?");
    case 14:
        return QStringLiteral("Tragen Sie auf der Seite \"Gruppen\" in der Spalte \"Gruppe\" für jedes Boot B, G, R oder Y ein\r"
                              "und klicken Sie danach auf \"Ende der Manuellen Gruppenbildung.\".");
    case 15:
        return QStringLiteral("Tragen Sie auf der Seite \"Gruppen\" in der Spalte \"P-Kl\" für jedes Boot die Klasse seiner Gruppe ein\r"
                              "und klicken Sie danach auf \"Ende der Manuellen Gruppenbildung.\".");
    default: return {};
    }
}

// These are the pages whose "Weiter" runs the split and ends the dialog.
QString TDlgGrup::nextCaption() const
{
    switch (m_page) {
    case 3:
    case 5:
    case 6:
    case 9:
    case 14:
    case 15: return QStringLiteral("Beenden");
    default: return QStringLiteral("Weiter");
    }
}

void TDlgGrup::go(int page)
{
    // The page being left is recorded so that "Zurück" returns to it.
    m_history.push_back(m_page);
    m_page = page;
    emit changed();
}

void TDlgGrup::finish(bool done)
{
    // Also reached with false when a check refuses; the history is dropped, so "Zurück" stays
    // disabled afterwards.
    m_finished = true;
    m_done = done;
    m_history.clear();
    emit changed();
    close();
}

void TDlgGrup::WeiterClick()
{
    // Clicks after the run ended are ignored.
    if (m_finished)
        return;
    GroupBuilding &b = m_building;
    switch (m_page) {
    case 1:
        // A refused check closes the dialog as not done.
        if (fixed && !b.checkFixedClasses())
            return finish(false);
        if (!b.checkQualiRanks())
            return finish(false);
        // Fixed letters always use two groups, so page 2 is skipped and page 12 asks for automatic
        // or manual.
        if (fixed) {
            b.showClassUsage(true, 2);
            groups = 2;
            return go(12);
        }
        return go(2);
    case 2:
        if (!b.checkMeanderClasses(groups))
            return finish(false);
        b.showClassUsage(false, groups);
        return go(11);
    // Page 11 is the meander's automatic/manual choice: manual goes to 15, automatic to 3.
    case 11: return go(manual ? 15 : 3);
    case 12:
        if (manual)
            return go(13);
        // The automatic fixed path always uses new letters; m_pairsFromNew false makes page 5 call
        // firstFixed.
        newLetters = true;
        m_pairsFromNew = false;
        return go(4);
    case 4: return go(5);
    case 13: return go(14);
    case 7:
        if (!b.checkFixedClasses())
            return finish(false);
        // If the group building declines new letters, only the pairs are rebuilt.
        if (newLetters && !b.confirmNewLetters())
            newLetters = false;
        m_pairsFromNew = true;
        return go(5);
    case 8: return go(9);
    case 10: {
        // Only a ticked "don't show again" is stored; unticking never stores false here.
        if (m_storeWarning && warningOff)
            m_storeWarning(true);
        const int target = m_afterWarning;
        // Page 10 goes onto the history like any other page, so "Zurück" from the next page shows
        // the warning again.
        m_history.push_back(m_page);
        m_page = target;
        emit changed();
        return;
    }
    // The split's result becomes done().
    case 3: return finish(b.firstMeander(groups));
    // Page 5 reached from page 7 rebuilds the pairs with newFixed; reached from page 4 it does the
    // first fixed split.
    case 5: return finish(m_pairsFromNew ? b.newFixed(pairing, newLetters, true) : b.firstFixed(pairing));
    case 6: return finish(b.newMeander());
    case 9: return finish(b.finalSplit(goldBoats, goldClass, silverClass));
    // Manual fixed letters always use two groups plus the chosen pairing; the manual meander uses
    // the chosen group count with no pairing.
    case 14: return finish(b.startManual(true, 2, pairing));
    case 15: return finish(b.startManual(false, groups, 0));
    default: return;
    }
}

void TDlgGrup::ZurueckClick()
{
    if (m_history.empty() || m_finished)
        return;
    // Stepping back restores the page only; the choices made on later pages stay in the fields.
    m_page = m_history.back();
    m_history.pop_back();
    emit changed();
}

void TDlgGrup::AbbrechenClick()
{
    if (!m_finished)
        finish(false);
}

} // namespace kelvane
