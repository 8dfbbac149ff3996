/*
 * Models the group tab without widgets. It holds a copy of the group building's entries and the
 * open flag that `enter` sets when the regatta and sailor tables are open. Cell edits and the six
 * commands go to the group building or its dialog by the row's key, then `refresh` reloads the
 * building, copies its entries again and emits `changed`. While the page is not open the grid is
 * empty, nothing is editable, every button is off and the click handlers change nothing.
 */
#include "entry/GroupsPage.h"

#include "common/UserInterface.h"
#include "data/TDataModule2.h"

namespace kelvane {

// The building gets the file group and record rules by pointer, and the dialog is built over the
// building, so `m_building` must be constructed before `m_dialog`; the header declares them in
// that order. `m_open` starts false, so the grid stays empty until `enter`.
GroupsPage::GroupsPage(TDataModule2 &dm, FileGroup &group, RecordRules &rules, UserInterface &ui, QObject *parent)
    : QObject(parent), m_dm(dm), m_ui(ui), m_building(dm, ui, &group, &rules), m_dialog(m_building)
{
}

// Captions follow the `Column` enum; `ColumnCount` or any other value gives an empty caption.
QString GroupsPage::columnCaption(int column)
{
    switch (column) {
    case SailNumber: return QStringLiteral("Segel-Nr.");
    case Name: return QStringLiteral("Name");
    case Quali: return QStringLiteral("Quali");
    case Rank: return QStringLiteral("Rang");
    case Letter: return QStringLiteral("Gruppe");
    case Primary: return QStringLiteral("P-Kl");
    case Secondary: return QStringLiteral("S-Kl");
    default: return {};
    }
}

// Built once and returned by reference; `buttonCaption` and `buttonEnabled` match these exact
// names.
const QStringList &GroupsPage::buttonNames()
{
    static const QStringList names{QStringLiteral("BtnAnfang"),         QStringLiteral("BtnGrNeu"),
                                   QStringLiteral("BtnFinal"),          QStringLiteral("BtnManualDone"),
                                   QStringLiteral("BtnRandomizeQuali"), QStringLiteral("BtnReset")};
    return names;
}

// A name not in `buttonNames` gets an empty caption.
QString GroupsPage::buttonCaption(const QString &button)
{
    if (button == QLatin1String("BtnAnfang"))
        return QStringLiteral("Gruppenbildung vor dem ersten Start");
    if (button == QLatin1String("BtnGrNeu"))
        return QStringLiteral("Neue Gruppen nach gesegelten Wettfahrten");
    if (button == QLatin1String("BtnFinal"))
        return QStringLiteral("Gruppenbildung für Final-Wettfahrten");
    if (button == QLatin1String("BtnManualDone"))
        return QStringLiteral("Ende der Manuellen Gruppenbildung.");
    if (button == QLatin1String("BtnRandomizeQuali"))
        return QStringLiteral("Quali-Spalte mit Zufallszahlen füllen ");
    if (button == QLatin1String("BtnReset"))
        return QStringLiteral("Grundstellung:  Gruppen löschen");
    return {};
}

void GroupsPage::enter()
{
    // Both the regatta and the sailor tables must be open; otherwise `refresh` empties the grid.
    m_open = m_dm.Regatta.isOpen() && m_dm.Segler.isOpen();
    refresh();
}

// The rows are dropped without going through `refresh`, so the building is not reloaded over the
// closed group.
void GroupsPage::groupClosed()
{
    m_open = false;
    m_rows.clear();
    emit changed();
}

void GroupsPage::refresh()
{
    if (m_open) {
        // The building is reloaded first, so the copy taken next reflects what was last stored.
        m_building.reload();
        m_rows = m_building.entries();
    } else {
        m_rows.clear();
    }
    emit changed();
}

QString GroupsPage::cell(int row, int column) const
{
    // A row outside the copied entries reads as an empty cell.
    if (row < 0 || row >= rowCount())
        return {};
    const GroupEntry &e = m_rows[static_cast<size_t>(row)];
    // Zero or negative numbers show as an empty cell: a rank of 0 gives "", a rank of 7 gives "7".
    auto number = [](int n) { return n > 0 ? QString::number(n) : QString(); };
    switch (column) {
    case SailNumber: return e.sailNumber;
    case Name: return e.name;
    case Quali: return number(e.quali);
    case Rank: return number(e.rank);
    case Letter: return e.letter;
    case Primary: return number(e.primaryClass);
    // Only the first of the secondary classes is shown.
    case Secondary: return number(e.secondaryClasses[0]);
    default: return {};
    }
}

// Quali is editable whenever the page is open; the letter and primary-class columns follow what
// the building currently allows.
bool GroupsPage::cellEditable(int column) const
{
    if (!m_open)
        return false;
    if (column == Quali)
        return true;
    if (column == Letter)
        return m_building.letterEditable();
    if (column == Primary)
        return m_building.classEditable();
    return false;
}

void GroupsPage::cellEdited(int row, int column, const QString &text)
{
    // Text that is equal to the shown cell after trimming changes nothing: " 5" typed over "5"
    // makes no call and no reload.
    if (row < 0 || row >= rowCount() || !cellEditable(column) || text.trimmed() == cell(row, column).trimmed())
        return;
    // The edit is addressed by the entry's key, not by its row index, and the key is copied before
    // the building is called.
    const QString key = m_rows[static_cast<size_t>(row)].key;
    // Only Quali, Letter and Primary can pass `cellEditable`, so the last branch is reached only
    // for the primary class.
    if (column == Quali)
        m_building.setQuali(key, text);
    else if (column == Letter)
        m_building.setLetter(key, text);
    else
        m_building.setClass(key, text);
    // The reload shows what the building actually stored, which can differ from the typed text.
    refresh();
}

bool GroupsPage::buttonEnabled(const QString &button) const
{
    if (!m_open)
        return false;
    // "Manual done" is offered only while the record is in a manual kind; every other button is on
    // whenever the page is open.
    if (button == QLatin1String("BtnManualDone"))
        return m_building.record().manual();
    return true;
}

QString GroupsPage::status() const
{
    if (!m_open)
        return {};
    const GroupRecord &r = m_building.record();
    // A kind outside the listed ones falls through to the empty text after the switch.
    switch (r.kind) {
    case GroupKind::None: return QStringLiteral("Noch keine Gruppen gebildet.");
    case GroupKind::Meander: return QStringLiteral("Wechselnde Gruppen nach dem Meandersystem, %1 Gruppen.").arg(r.groups);
    case GroupKind::Fixed: return QStringLiteral("Feste Gruppen B, G, R, Y: %1").arg(GroupRecord::pairingText(r.pairing));
    case GroupKind::GoldSilver:
        // The arguments fill %1, %2 and %3 in order: gold boats, gold class, silver class.
        return QStringLiteral("Finalläufe: %1 Boote in der Goldgruppe (Klasse %2), Silbergruppe Klasse %3.")
            .arg(r.goldBoats)
            .arg(r.goldClass)
            .arg(r.silverClass);
    case GroupKind::ManualMeander: return QStringLiteral("Manuelle Gruppenbildung: bitte die Spalte \"P-Kl\" füllen.");
    case GroupKind::ManualFixed: return QStringLiteral("Manuelle Gruppenbildung: bitte die Spalte \"Gruppe\" füllen.");
    }
    return {};
}

// Every click handler works only while the page is open but refreshes either way, so the grid is
// read again and `changed` is emitted.
void GroupsPage::BtnAnfangClick()
{
    if (m_open)
        m_dialog.Show(TDlgGrup::Command::First);
    refresh();
}

void GroupsPage::BtnGrNeuClick()
{
    if (m_open)
        m_dialog.Show(TDlgGrup::Command::New);
    refresh();
}

void GroupsPage::BtnFinalClick()
{
    if (m_open)
        m_dialog.Show(TDlgGrup::Command::Final);
    refresh();
}

void GroupsPage::BtnManualDoneClick()
{
    // Ends manual building directly, without the dialog.
    if (m_open)
        m_building.endManual();
    refresh();
}

void GroupsPage::BtnRandomizeQualiClick()
{
    if (m_open)
        m_building.randomQuali();
    refresh();
}

void GroupsPage::BtnResetClick()
{
    if (m_open)
        m_building.reset();
    refresh();
}

} // namespace kelvane
