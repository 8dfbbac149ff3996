/*
 * Drives the scoring tab on top of one ScoringRun: the class field, the boxes and Start go to the
 * run, detail bits go to `WeDetails`, a scored result fills the grid model, and each handler ends
 * by emitting changed. A typed note waits in m_note until the memo is left. Handlers that change
 * or clear the class call classNoteLeft first, so the note lands on the class it was typed for.
 */
#include "scoringrun/ScoringPage.h"

#include "common/UserInterface.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"

namespace kelvane {

ScoringPage::ScoringPage(TDataModule2 &dm, UserInterface &ui, FileGroup &group)
    : m_dm(dm), m_group(group), m_ui(ui), m_run(dm, ui, &group)
{
}

void ScoringPage::classFieldLeft(const QString &text)
{
    classNoteLeft();
    m_grid.clear();
    // The factor is passed before selecting because loading a class copies the run's current
    // factor into its parameters.
    if (m_currentFactor)
        m_run.setCurrentFactor(m_currentFactor());
    if (m_run.selectClass(text))
        readDetails();
    // Taken even after a failed selection: the run cleared the class then, so the memo empties.
    m_note = m_run.classNote();
    emit changed();
}

void ScoringPage::classFieldEdited()
{
    // With nothing selected and nothing shown, typing changes nothing, so no signal is emitted.
    if (!m_run.hasClass() && m_grid.rowCount() == 0)
        return;
    classNoteLeft();
    m_run.clearClass();
    m_note.clear();
    m_grid.clear();
    emit changed();
}

void ScoringPage::clear()
{
    classNoteLeft();
    m_run.clearClass();
    m_note.clear();
    m_grid.clear();
    m_details = 0;
    emit changed();
}

QString ScoringPage::staleText()
{
    return QStringLiteral("Seit der letzten Wertung geändert: Start wertet die Klasse neu.");
}

QString ScoringPage::staleNote() const
{
    const int n = m_run.classNumber();
    return m_dm.classCache.exists(n) && m_dm.classCache[n].changedSinceScored ? staleText() : QString();
}

void ScoringPage::classNoteEdited(const QString &text)
{
    if (!m_run.hasClass())
        return;
    // Text beyond 250 characters is cut. The warning comes at 250 or more, so each further
    // keystroke at the limit warns again.
    m_note = text.left(250);
    m_noteChanged = true;
    if (text.size() >= 250)
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Sie haben für diesen Hinweis 250 Zeichen eingegeben.\rDies ist leider die maximal mögliche Anzahl!"),
                     Buttons::Ok);
    emit changed();
}

void ScoringPage::classNoteLeft()
{
    if (!m_noteChanged)
        return;
    m_noteChanged = false;
    if (!m_run.hasClass() || !m_dm.Klassen.isOpen())
        return;
    TableView &k = m_dm.Klassen;
    // The shared Klassen view's current record is remembered and restored, so the lookup does not
    // move what other tabs show; a negative position is not restored.
    const int position = k.recNo();
    // Written only when the note differs; the group is marked changed only if posting succeeded.
    if (k.findKey({m_run.classNumber()}) && k.text(QStringLiteral("KlHinweis")) != m_note) {
        k.edit();
        k.setText(QStringLiteral("KlHinweis"), m_note);
        if (k.post())
            m_group.MarkChanged();
    }
    if (position >= 0)
        k.moveTo(position);
}

void ScoringPage::raceBoxClicked(int race, bool on)
{
    m_run.clickRaceBox(race, on);
    emit changed();
}

void ScoringPage::fixBoxClicked(int race, bool on)
{
    m_run.clickFixBox(race, on);
    emit changed();
}

void ScoringPage::start()
{
    if (!m_run.hasClass())
        return;
    classNoteLeft();
    m_grid.clear();
    readDetails();
    // The grid is filled only after a successful run that is not silent.
    if (m_run.start() && !m_run.silent())
        fillGrid();
    emit changed();
}

void ScoringPage::cancel()
{
    classNoteLeft();
    m_note.clear();
    m_run.cancel();
    m_grid.clear();
    emit changed();
}

int ScoringPage::enabledDetails() const
{
    if (!m_run.hasClass())
        return 0;
    return enabledResultDetails(m_run.parameters(), m_dm.classCache[m_run.classNumber()].kangaroo);
}

QString ScoringPage::boatDetailCaption() const
{
    const ScoringKind kind = m_run.parameters().scoringKind;
    return m_run.hasClass() && (kind == ScoringKind::TimeOnTime || kind == ScoringKind::TimeOnDistance)
        ? QStringLiteral("Boot/ORC")
        : QStringLiteral("Boot/Yardstick");
}

void ScoringPage::readDetails()
{
    if (m_run.hasClass() && m_dm.Klassen.isOpen()) {
        // A separate view over the class file reads `WeDetails` without moving the shared cursor;
        // when the record is not found, m_details keeps its previous value.
        auto klassen = std::make_unique<TableView>(QStringLiteral("KlassenDetails"));
        klassen->setFilePath(m_dm.Klassen.filePath());
        klassen->open();
        if (klassen->findKey({m_run.classNumber()}))
            m_details = klassen->integer(QStringLiteral("WeDetails"));
    }
}

void ScoringPage::setDetail(int bit, bool on)
{
    if (!m_run.hasClass())
        return;
    // Example: details 0b0101 with bit 0b0010 ticked gives 0b0111; with enabled bits 0b0011 the
    // stored value becomes 0b0011.
    m_details = on ? (m_details | bit) : (m_details & ~bit);
    m_details &= enabledDetails();
    TableView &k = m_dm.Klassen;
    const int position = k.recNo();
    if (k.findKey({m_run.classNumber()})) {
        k.edit();
        k.setInteger(QStringLiteral("WeDetails"), m_details);
        k.post();
        if (position >= 0)
            k.moveTo(position);
    }
    if (m_run.hasResult())
        fillGrid();
    emit changed();
}

void ScoringPage::fillGrid()
{
    ResultGridOptions options;
    auto regatta = std::make_unique<TableView>(QStringLiteral("RegattaWertung"));
    regatta->setFilePath(m_dm.Regatta.filePath());
    regatta->open();
    regatta->first();
    // Nationality follows `Land` of the first regatta record, and an empty regatta table gives
    // false; an unset yacht-name source below also gives false.
    options.nationality = !regatta->isEmpty() && regatta->logical(QStringLiteral("Land"));
    options.yachtNames = m_yachtNames && m_yachtNames();
    options.kangaroo = m_dm.classCache[m_run.classNumber()].kangaroo;
    options.details = details();
    options.decimalSeparator = u','; // the working window shows numbers as they are typed into it
    ResultGrid grid;
    grid.fill(m_run.workspace(), m_run.parameters(), options);
    m_grid.setGrid(std::move(grid));
}

} // namespace kelvane
