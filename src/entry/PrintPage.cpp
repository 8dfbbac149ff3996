/*
 * Models the print tab: choosing a list type, choosing classes through the `printSelected` flags
 * of the class cache, per-class settings kept in the `Klassen` rows, and the options held in
 * control states. Text and HTML files are written through `m_writer`; printing and preview build
 * page models per class, or once, and hand them to the optional print target. `updateControls`
 * recomputes which controls are enabled and visible from the list type and the selection, and
 * emits `changed`. Each optional callback (settings, printer check, print target, stores) is used
 * only when it is set.
 */
#include "entry/PrintPage.h"

#include "common/ErrorReport.h"
#include "common/Numbers.h"
#include "common/UserInterface.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "entry/TDlgMehrKl.h"
#include "output/CheckListSource.h"
#include "output/PrintedLists.h"
#include "output/TeamScoring.h"

#include <QFileInfo>

namespace kelvane {

// The index in this list is the `group` value of the `ListButton` entries.
const QStringList &PrintPage::groupCaptions()
{
    static const QStringList captions{QStringLiteral("Listen für Meldebüro ..."),
                                      QStringLiteral("Listen für Wettfahrt-Leitung ..."),
                                      QStringLiteral("Ergebnis-Listen, 1 bis 4 Wettfahrten ..."),
                                      QStringLiteral("Ergebnis-Listen, 1 bis 15 Wettfahrten ...")};
    return captions;
}

// Each entry holds its group, its list-type tag and its caption. `setGroup` takes a group's first
// entry, so the order matters: group 1 opens at tag 21. Tag 131 appears in both groups 2 and 3.
const std::vector<PrintPage::ListButton> &PrintPage::listButtons()
{
    static const std::vector<ListButton> buttons{
        {0, 11, QStringLiteral("Check-Liste für Meldebüro ...")},
        {0, 12, QStringLiteral("Melde-Liste ...")},
        {0, 14, QStringLiteral("Meldegeld-Abrechnung ...")},
        {0, 15, QStringLiteral("Quittung für Segler...")},
        {0, 13, QStringLiteral("Club-Namen ...")},
        {0, 248, QStringLiteral("Text-Datei für Urkundendruck...")},
        {1, 21, QStringLiteral("Check-Liste für Start ...")},
        {1, 22, QStringLiteral("Liste für Zieleinlauf ...")},
        {1, 24, QStringLiteral("Bahnmarken-Konkrolle ohne Segel-Nrn. ...")},
        {1, 25, QStringLiteral("Zieleinlauf-Liste")},
        {1, 23, QStringLiteral("Bahnmarken-Kontrolle mit Segel-Nrn. ...")},
        {1, 249, QStringLiteral("Ergebnisliste für Siegerehrung ...")},
        {1, 250, QStringLiteral("Ergebnisliste für die Presse ...")},
        {1, 26, QStringLiteral("Boote Check-Out / Check-In ...")},
        {2, 131, QStringLiteral("Einzel-Wettfahrt-Ergebnis ...")},
        {2, 233, QStringLiteral("3 WF, einzeilig, 2 Mann-Boote ...")},
        {2, 235, QStringLiteral("4 WF, mehrzeilig, Rang + Punkte pro WF ...")},
        {2, 238, QStringLiteral("4 WF, mehrzeilig, Yardstick, ORC ...")},
        {2, 240, QStringLiteral("Teamwertung, 1 bis 8 Teams...")},
        {3, 131, QStringLiteral("Einzel-Wettfahrt-Ergebnis ...")},
        {3, 245, QStringLiteral("6 WF, mehrzeilig, Punkte pro WF ...")},
        {3, 246, QStringLiteral("15 WF, mehrzeilig, Punkte pro WF ...")},
    };
    return buttons;
}

// The index is `RGrErgStatus.index` and the value written to `Erg_Status`.
QStringList PrintPage::statusCaptions()
{
    return {QStringLiteral("Vorl. Zwischen-Ergebnis"), QStringLiteral("Zwischen-Ergebnis"), QStringLiteral("End-Ergebnis")};
}

// The order matches `RGrDruckenVon`, which `choice` clamps to 0..3.
QStringList PrintPage::contentCaptions()
{
    return {QStringLiteral("Club-Namen"), QStringLiteral("Bootstyp, Klassen-Zuordnung"),
            QStringLiteral("Grund für Yardstick-Korrektur"), QStringLiteral("ORC Club mit Faktoren")};
}

// The order matches `RGrSiegerehrung`; only the third entry enables the boat count.
QStringList PrintPage::boatSelectionCaptions()
{
    return {QStringLiteral("Alle Boote der Klasse"), QStringLiteral("Das erste Drittel der Boote"),
            QStringLiteral("Die ersten … Boote")};
}

// The index is `RGrSpalten.index`; 0 is "Auto".
QStringList PrintPage::pageColumnCaptions()
{
    return {QStringLiteral("Auto"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
}

// `setLanguage` stores the chosen caption text itself in the regatta's `Sprache` field.
QStringList PrintPage::languageCaptions()
{
    return {QStringLiteral("Deutsch"), QStringLiteral("Englisch")};
}

QString PrintPage::notAvailableText()
{
    // Shown for a list type the report engine has no layout for.
    return QStringLiteral("Diese Liste kann in dieser Version noch nicht gedruckt werden.");
}

// The "\r" separates the two lines of the message.
QString PrintPage::noPrinterText()
{
    return QStringLiteral("Es ist kein Drucker installiert.\r"
                          "Die Liste kann in der Vorschau angesehen oder als PDF-Datei gespeichert werden.");
}

// The defaults are set before `updateControls`, so the first enabling already reflects that no
// class is chosen.
PrintPage::PrintPage(TDataModule2 &dm, UserInterface &ui, FileGroup &group, TDlgMehrKl &classSelection,
                     const Clock &clock, QObject *parent)
    : QObject(parent), m_dm(dm), m_ui(ui), m_fileGroup(group), m_classSelection(classSelection),
      m_writer(dm, ui, &group, clock)
{
    RGrErgStatus.index = 0;
    RGrDruckenVon.index = 1;
    CBoxSprache.index = 0;
    SpinKopien.text = QStringLiteral("1");
    RGrSeglerDrucken.index = 0;
    SpinLeerzeilen.text = QStringLiteral("0");
    RGrSpalten.index = 0;
    RGrSiegerehrung.index = 0;
    SpinErsteBoote.text = QStringLiteral("3");
    SpinEdTeamStreich.text = QStringLiteral("0");
    updateControls();
}

void PrintPage::setGroup(int group)
{
    // An out-of-range group or the current group is ignored, so choosing the same group again
    // keeps the chosen list.
    if (group < 0 || group > 3 || group == m_group)
        return;
    m_group = group;
    // The group's first list becomes the chosen one.
    for (const ListButton &b : listButtons())
        if (b.group == group) {
            chooseList(b.tag);
            return;
        }
}

void PrintPage::chooseList(int listType)
{
    // The receipt button prints nothing here; it shows where receipts are printed, and the entry
    // list is chosen instead.
    if (listType == 15) {
        m_ui.message(MsgKind::Information,
                     QStringLiteral("Zum Drucken von Quittungen gehen Sie bitte in die Funktion  \"Segler\" !\r"
                                    "Markieren Sie dort im Datengitter den Segler, für den eine Quittung gedruckt werden soll.\r"
                                    "Den Druck starten Sie über Menü  \"Bearbeiten - Quittung\" ."),
                     Buttons::Ok);
        listType = ListType::EntryList;
    }
    m_listType = listType;
    // The boat count is preset before the team check, which may empty the selection, and the
    // controls follow both.
    presetBoatCount();
    teamCheck();
    updateControls();
}

bool PrintPage::teamCheck()
{
    if (m_listType != ListType::Team)
        return true;
    const QList<int> classes = selectedClasses();
    // A single chosen class without team scoring refuses the whole selection.
    const bool refused = std::any_of(classes.begin(), classes.end(),
                                     [this](int n) { return !m_dm.classCache[n].teamScoring; });
    if (!refused)
        return true;
    m_ui.message(MsgKind::Error, TeamScoring::classRefusal(), Buttons::Ok);
    // All chosen classes are deselected and both class fields cleared, so `loadClassSettings`
    // falls back to its defaults.
    for (int n : classes)
        m_dm.classCache[n].printSelected = false;
    EdDrKlNr.text.clear();
    EdDrKlName.text.clear();
    loadClassSettings();
    return false;
}

void PrintPage::setTeamDiscards(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Text that is not a number gives 0, and numbers are clamped: "-3" gives 0. The store receives
    // the clamped count.
    SpinEdTeamStreich.text = QString::number(ok ? std::clamp(n, 0, TeamScoring::MaxDiscards) : 0);
    if (m_teamDiscardsStore)
        m_teamDiscardsStore(teamDiscards());
    emit changed();
}

int PrintPage::teamDiscards() const
{
    // Reads the shown text back with the same clamp; non-numeric text gives 0.
    return std::clamp(SpinEdTeamStreich.text.trimmed().toInt(), 0, TeamScoring::MaxDiscards);
}

QList<int> PrintPage::selectedClasses() const
{
    QList<int> classes;
    if (!regattaOpen())
        return classes; // the cache still holds the closed regatta's classes
    // Classes are collected in ascending order.
    for (int n = 1; n <= MaxClasses; ++n)
        if (m_dm.classCache.exists(n) && m_dm.classCache[n].printSelected)
            classes << n;
    return classes;
}

void PrintPage::EdDrKlNrExit()
{
    const QString text = EdDrKlNr.text.trimmed();
    EdDrKlNr.modified = false;
    ClassCache &cache = m_dm.classCache;
    // "M" in either case opens the multi-class selection; any other text is taken as a single
    // class number.
    if (text.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0) {
        const TDlgMehrKl::Outcome outcome = m_classSelection.Show(ClassSelectionUse::Lists, m_listType);
        // The name field changes only for a confirmed, non-empty choice.
        if (outcome.ok && !outcome.choice.isEmpty())
            EdDrKlName.text = outcome.choice;
    } else {
        const std::optional<int> n = parseClassNumber(text);
        if (!n) {
            m_ui.message(MsgKind::Error,
                         text + QStringLiteral("  ist keine gültige Klassen-Nr.! \rGültige Klassennummern sind 1 bis 15 "),
                         Buttons::Ok);
            EdDrKlNr.text.clear();
        } else if (!cache.exists(*n)) {
            m_ui.message(MsgKind::Error, QStringLiteral("Die Klassen-Nr. %1  existiert nicht!").arg(*n), Buttons::Ok);
            EdDrKlNr.text.clear();
        } else {
            // A valid number selects exactly that class and deselects all others.
            for (int k = 1; k <= MaxClasses; ++k)
                cache[k].printSelected = k == *n;
            EdDrKlName.text = cache[*n].name;
        }
    }
    // After every exit the settings are reloaded, the team check runs and the controls follow.
    loadClassSettings();
    teamCheck();
    updateControls();
}

void PrintPage::loadClassSettings()
{
    const QList<int> classes = selectedClasses();
    // With no chosen class, or its row not found, the controls return to their defaults;
    // `m_firstBoatsMax` keeps its last value.
    if (classes.isEmpty() || !m_dm.Klassen.isOpen() || !m_dm.Klassen.findKey({classes.first()})) {
        RGrErgStatus.index = 0;
        ChBWindBahn.checked = ChBWfZeiten.checked = ChBHinweis.checked = false;
        MemoHinweis.text.clear();
        MemoHinweis.modified = false;
        return;
    }
    TableView &k = m_dm.Klassen;
    // Settings are read from the first chosen class only.
    const int status = k.integer(QStringLiteral("Erg_Status"));
    // A stored status other than 1 or 2 shows as 0.
    RGrErgStatus.index = status == 1 || status == 2 ? status : 0;
    const int flags = k.integer(QStringLiteral("DrProtokoll"));
    ChBWindBahn.checked = flags & PrintWindCourse;
    ChBWfZeiten.checked = flags & PrintRaceTimes;
    ChBHinweis.checked = flags & PrintNote;
    MemoHinweis.text = k.text(QStringLiteral("KlHinweis"));
    MemoHinweis.modified = false;
    // The largest entry count among the chosen classes, at least 1.
    m_firstBoatsMax = 1;
    for (int n : classes)
        m_firstBoatsMax = std::max(m_firstBoatsMax, m_dm.classCache[n].entryCount);
    presetBoatCount();
}

void PrintPage::presetBoatCount()
{
    // The finish and mark lists get a row for every boat of the chosen classes; the count
    // may be changed for boats that are still to come.
    if (m_listType == ListType::FinishCheckList || m_listType == ListType::MarkListWithoutSails)
        EdAnzBoote.text = QString::number(primaryClassBoats(m_dm, selectedClasses()));
}

// Writes the value into every chosen class whose row is found and skips the others; the file group
// is marked changed even when none was written.
void PrintPage::writeClassField(const char *field, const QVariant &value)
{
    TableView &k = m_dm.Klassen;
    if (!k.isOpen())
        return;
    for (int n : selectedClasses()) {
        if (!k.findKey({n}))
            continue;
        k.edit();
        k.setValue(QString::fromLatin1(field), value);
        k.post();
    }
    m_fileGroup.MarkChanged();
}

void PrintPage::setStatus(int status)
{
    if (status < 0 || status > 2)
        return;
    RGrErgStatus.index = status;
    writeClassField("Erg_Status", status);
    emit changed();
}

void PrintPage::setPrintFlag(int flag, bool on)
{
    if (flag == PrintWindCourse)
        ChBWindBahn.checked = on;
    else if (flag == PrintRaceTimes)
        ChBWfZeiten.checked = on;
    else if (flag == PrintNote)
        ChBHinweis.checked = on;
    // The value is rebuilt from all three boxes, so one change writes all three flags: wind on and
    // note on gives PrintWindCourse | PrintNote for each chosen class.
    const int value = (ChBWindBahn.checked ? PrintWindCourse : 0) | (ChBWfZeiten.checked ? PrintRaceTimes : 0)
        | (ChBHinweis.checked ? PrintNote : 0);
    writeClassField("DrProtokoll", value);
    emit changed();
}

void PrintPage::noteEdited(const QString &text)
{
    // Marking the note modified enables its OK and cancel buttons.
    MemoHinweis.text = text;
    MemoHinweis.modified = true;
    updateControls();
}

void PrintPage::BtnHinweisOkClick()
{
    const QList<int> classes = selectedClasses();
    // The note goes only to the first chosen class, whereas status and flags go to every chosen
    // class.
    if (!classes.isEmpty() && m_dm.Klassen.findKey({classes.first()})) {
        m_dm.Klassen.edit();
        m_dm.Klassen.setValue(QStringLiteral("KlHinweis"), MemoHinweis.text);
        m_dm.Klassen.post();
        m_fileGroup.MarkChanged();
    }
    MemoHinweis.modified = false;
    updateControls();
}

void PrintPage::BtnHinweisAbbrClick()
{
    // Reloading from the class row throws the typed note away.
    loadClassSettings();
    MemoHinweis.modified = false;
    updateControls();
}

void PrintPage::setLanguage(int index)
{
    if (index < 0 || index > 1)
        return;
    CBoxSprache.index = index;
    TableView &r = m_dm.Regatta;
    // The language is written to the regatta's first row only when the table is open and has a
    // row; the shown choice changes either way.
    if (r.isOpen() && !r.isEmpty()) {
        r.first();
        r.edit();
        r.setValue(QStringLiteral("Sprache"), languageCaptions()[index]);
        r.post();
        m_fileGroup.MarkChanged();
    }
    emit changed();
}

void PrintPage::setSailorChoice(int index)
{
    RGrSeglerDrucken.index = index;
    TableView &r = m_dm.Regatta;
    // The comma operator moves to the first row before `CheckIn` is read; a closed or empty table
    // counts as no check-in.
    const bool checkIn = r.isOpen() && !r.isEmpty() && (r.first(), r.logical(QStringLiteral("CheckIn")));
    // Any choice other than 0 without check-in is warned about and set back to 0.
    if (index != 0 && !checkIn) {
        m_ui.message(MsgKind::Warning, ListWriter::sailorChoiceWarning(), Buttons::Ok);
        RGrSeglerDrucken.index = 0;
    }
    emit changed();
}

// Called when check-in is turned off, so the sailor choice no longer relies on it.
void PrintPage::checkInSwitchedOff()
{
    RGrSeglerDrucken.index = 0;
    emit changed();
}

void PrintPage::setEmptyRows(const QString &text)
{
    // The text is kept as typed and parsed only in `choice`, where negatives become 0.
    SpinLeerzeilen.text = text.trimmed();
    emit changed();
}

void PrintPage::setPageColumns(int index)
{
    if (index < 0 || index > 3)
        return;
    RGrSpalten.index = index;
    emit changed();
}

void PrintPage::setBoatSelection(int index)
{
    if (index < 0 || index > 2)
        return;
    RGrSiegerehrung.index = index;
    // The store receives the index, and the controls are updated because the boat count's enabling
    // depends on it.
    if (m_boatSelectionStore)
        m_boatSelectionStore(index);
    updateControls();
}

void PrintPage::setFirstBoats(const QString &text)
{
    SpinErsteBoote.text = text.trimmed();
    emit changed();
}

void PrintPage::setWithoutClubData(bool on)
{
    ChBOhneClub.checked = on;
    emit changed();
}

void PrintPage::setHomeTown(bool on)
{
    ChBWohnort.checked = on;
    emit changed();
}

void PrintPage::enter()
{
    TableView &r = m_dm.Regatta;
    if (r.isOpen() && !r.isEmpty()) {
        r.first();
        // Only an English setting gives index 1; everything else gives German.
        CBoxSprache.index = listLanguageFromSetting(r.text(QStringLiteral("Sprache"))) == ListLanguage::English ? 1 : 0;
    }
    // A class typed for another regatta (before New or Open, or before it was closed) is not
    // chosen in this one.
    if (!regattaOpen() || selectedClasses().isEmpty()) {
        EdDrKlNr.text.clear();
        EdDrKlName.text.clear();
    }
    loadClassSettings();
    updateControls();
}

// Deselects every class, clears the class fields, resets the copies to 1 and asks for the class
// field's focus.
void PrintPage::startAfresh()
{
    for (int n = 1; n <= MaxClasses; ++n)
        if (m_dm.classCache.exists(n))
            m_dm.classCache[n].printSelected = false;
    EdDrKlNr.text.clear();
    EdDrKlName.text.clear();
    SpinKopien.text = QStringLiteral("1");
    loadClassSettings();
    updateControls();
    emit classFieldFocus();
}

void PrintPage::groupClosed()
{
    EdDrKlNr.text.clear();
    EdDrKlName.text.clear();
    // Closing the file group also clears the race number.
    EdWfNr.text.clear();
    SpinKopien.text = QStringLiteral("1");
    loadClassSettings();
    updateControls();
}

bool PrintPage::regattaOpen() const
{
    // Both the regatta and the class tables must be open.
    return m_dm.Regatta.isOpen() && m_dm.Klassen.isOpen();
}

void PrintPage::updateControls()
{
    // The list type is compared with named `ListType` values and with raw tags alike.
    const int t = m_listType;
    const bool open = regattaOpen();
    const bool classChosen = !selectedClasses().isEmpty();
    EdDrKlNr.enabled = open;
    QStringList stale;
    // Lists the chosen classes changed since scoring, for example "Kl. 2, 5".
    for (int n : selectedClasses())
        if (m_dm.classCache[n].changedSinceScored)
            stale << QString::number(n);
    LblGeaendert.text = stale.isEmpty() ? QString()
                                        : QStringLiteral("Seit der letzten Wertung geändert: Kl. ") + stale.join(QStringLiteral(", "));
    CBoxSprache.enabled = open;
    EdWfNr.enabled = open;
    // Both file commands first, then each off where the list has no such file.
    BtnTextDatei.enabled = classChosen && ListType::hasTextFile(t);
    BtnHtmlDatei.enabled = classChosen && ListType::hasHtmlFile(t);
    // Certificates have no preview or print, and printing is always enabled exactly when preview
    // is.
    BtnVorschau.enabled = classChosen && t != ListType::Certificates;
    BtnDrucken.enabled = BtnVorschau.enabled;
    EdWfNr.visible = t == 25 || t == ListType::SingleRace;
    RGrDruckenVon.visible = t == ListType::EntryList;
    RGrSeglerDrucken.visible = t == 11 || t == ListType::EntryList;
    EdAnzBoote.visible = t == 22 || t == 24;
    SpinLeerzeilen.visible = t == ListType::CheckInList || t == ListType::StartCheckList || t == ListType::MarkListWithSails;
    RGrSpalten.visible = t >= ListType::StartCheckList && t <= ListType::MarkListWithoutSails;
    const bool prizeGiving = t == ListType::PrizeGiving || t == ListType::Press;
    RGrSiegerehrung.visible = prizeGiving;
    SpinErsteBoote.visible = prizeGiving;
    // The first-boats count can be changed only with the third boat selection.
    SpinErsteBoote.enabled = RGrSiegerehrung.index == 2;
    ChBOhneClub.visible = t == ListType::PrizeGiving;
    ChBWohnort.visible = t == ListType::Press;
    SpinEdTeamStreich.visible = t == ListType::Team;
    SpinEdTeamStreich.enabled = open;
    // Status and protocol flags are enabled for scored lists only, certificates excluded.
    const bool results = ListType::needsScoring(t) && t != ListType::Certificates;
    RGrErgStatus.enabled = results && open;
    ChBWindBahn.enabled = ChBWfZeiten.enabled = ChBHinweis.enabled = results && open;
    MemoHinweis.enabled = open;
    // The note buttons act only on an unsaved edit.
    BtnHinweisOk.enabled = BtnHinweisAbbr.enabled = MemoHinweis.modified;
    emit changed();
}

bool PrintPage::checksBeforeList()
{
    const int t = m_listType;
    // For tags 22 and 24 a boat count of zero, or one that is not a number, refuses the list.
    if ((t == 22 || t == 24) && EdAnzBoote.text.trimmed().toInt() == 0) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Bitte die max. Anzahl Boote für ")
                         + (t == 22 ? QStringLiteral("den Zieleinlauf") : QStringLiteral("die Bahnmarken-Kontrolle"))
                         + QStringLiteral(" eingegeben!"),
                     Buttons::Ok);
        return false;
    }
    // The race number must parse through `parseClassNumber`, otherwise the list is refused.
    if ((t == ListType::FinishOrder || t == ListType::SingleRace) && !parseClassNumber(EdWfNr.text.trimmed())) {
        m_ui.message(MsgKind::Error, QStringLiteral("Bitte eine Wettfahrt-Nr. eingegeben!"), Buttons::Ok);
        return false;
    }
    if (selectedClasses().isEmpty()) {
        m_ui.message(MsgKind::Error, QStringLiteral("Bitte zuerst eine Klassen-Nr. eingeben!"), Buttons::Ok);
        return false;
    }
    // The writer's own check of the whole choice comes last; any non-empty text refuses.
    if (const QString refusal = ListWriter::choiceRefusal(choice()); !refusal.isEmpty()) {
        m_ui.message(MsgKind::Error, refusal, Buttons::Ok);
        return false;
    }
    return true;
}

// A snapshot of the controls: each index is clamped to its enum's range, and an unparsable race
// number gives 0.
ListChoice PrintPage::choice() const
{
    ListChoice c;
    c.listType = m_listType;
    c.status = RGrErgStatus.index;
    c.raceText = EdWfNr.text.trimmed();
    c.race = parseClassNumber(c.raceText).value_or(0);
    c.content = static_cast<EntryListContent>(std::clamp(RGrDruckenVon.index, 0, 3));
    c.boats = static_cast<BoatSelection>(std::clamp(RGrSiegerehrung.index, 0, 2));
    c.firstBoats = SpinErsteBoote.text.toInt();
    c.withoutClubData = ChBOhneClub.checked;
    c.homeTown = ChBWohnort.checked;
    c.sailors = static_cast<SailorChoice>(std::clamp(RGrSeglerDrucken.index, 0, 2));
    c.emptyRows = std::max(0, SpinLeerzeilen.text.toInt());
    c.pageColumns = std::clamp(RGrSpalten.index, 0, 3);
    c.boatCount = EdAnzBoote.text.trimmed().toInt();
    c.teamDiscards = teamDiscards();
    return c;
}

// Settings are taken again before every write, and the writing runs between `beginBusy` and
// `endBusy`.
void PrintPage::writeFiles(ListFormat format)
{
    if (!checksBeforeList())
        return;
    if (m_listSettings)
        m_writer.setSettings(m_listSettings());
    m_ui.beginBusy();
    m_writer.write(selectedClasses(), choice(), format);
    m_ui.endBusy();
    // The first-boats count follows any class that had fewer boats, and the copies return to 1.
    followLoweredFirstBoats(m_writer.firstBoatsLoweredTo());
    SpinKopien.text = QStringLiteral("1");
    emit changed();
}

void PrintPage::followLoweredFirstBoats(int boats)
{
    // More boats asked for than a class has: the count follows the class.
    if (boats > 0) {
        m_firstBoatsMax = boats;
        SpinErsteBoote.text = QString::number(boats);
    }
}

void PrintPage::BtnTextDateiClick()
{
    // Each click handler checks its button's enabled state, so a click on a disabled button does
    // nothing.
    if (BtnTextDatei.enabled)
        writeFiles(ListFormat::Text);
}

void PrintPage::BtnHtmlDateiClick()
{
    if (BtnHtmlDatei.enabled)
        writeFiles(ListFormat::Html);
}

void PrintPage::printLists(bool preview)
{
    if (!checksBeforeList())
        return;
    // Checks for the list come first, then whether it can be printed, then the printer; a preview
    // skips the printer check.
    if (!PrintedLists::isPrintable(m_listType)) {
        m_ui.message(MsgKind::Information, notAvailableText(), Buttons::Ok);
        return;
    }
    if (!preview && m_printerCheck && !m_printerCheck()) {
        m_ui.message(MsgKind::Information, noPrinterText(), Buttons::Ok);
        return;
    }
    // A failure while the lists are made or printed is reported with the step it happened
    // in; the lists made before it still go to the printer, the classes after it do not.
    const int listStep = ListType::printsOnceForAllClasses(m_listType) ? 404 : m_listType < 100 ? 402 : 403;
    QList<Report::PageModel> lists;
    // The print job is named as the list's file would be ("Mel_Opti B"): so it reads in the
    // printer queue, and printing to a file proposes that name.
    auto add = [&lists](BuiltList built) {
        // `completeBaseName` drops the directory and the last suffix: ".../Mel_Opti B.pdf" becomes
        // "Mel_Opti B".
        built.pages.title = QFileInfo(built.proposedName).completeBaseName();
        lists << std::move(built.pages);
    };
    // Keeps the smallest positive lowered count across classes: classes lowered to 5 and 3 give 3.
    int lowered = 0;
    bool failed = false;
    m_ui.beginBusy();
    try {
        // The settings are read at step 401, before the list step.
        setStepNumber(401);
        if (m_listSettings)
            m_writer.setSettings(m_listSettings());
        QList<int> classes = selectedClasses();
        // Classes are printed in ascending order.
        std::sort(classes.begin(), classes.end());
        setStepNumber(listStep);
        if (ListType::isRegattaWide(m_listType)) {
            // The clubs list and the fee statement cover the whole regatta: once, whatever
            // classes are chosen, or the same sheets would come out once per class.
            if (std::optional<BuiltList> built = m_writer.buildRegattaList(choice()))
                add(std::move(*built));
        } else if (ListType::printsOnceForAllClasses(m_listType)) {
            add(m_writer.buildForClasses(classes, choice()));
        } else {
            for (int n : classes) {
                setStepNumber(listStep); // the class's scoring run counts its own steps
                if (std::optional<BuiltList> built = m_writer.build(n, choice(), ListFormat::Pdf)) {
                    // Only a positive lowered count is taken, and it replaces the kept one only
                    // when smaller.
                    if (built->firstBoatsLoweredTo > 0 && (lowered == 0 || built->firstBoatsLoweredTo < lowered))
                        lowered = built->firstBoatsLoweredTo;
                    add(std::move(*built));
                }
            }
        }
    } catch (const std::exception &) {
        failed = true;
        if (stepNumber() == 0)
            setStepNumber(listStep);
    }
    m_ui.endBusy();
    // The error is reported only after the busy state ends.
    if (failed)
        showNumberedError(m_ui);
    followLoweredFirstBoats(lowered);
    // At least one copy; text that is not a number gives 1.
    const int copies = std::max(1, SpinKopien.text.trimmed().toInt());
    // Nothing goes to the printer when no list was built or no print target is set.
    if (!lists.isEmpty() && m_printTarget) {
        try {
            setStepNumber(listStep);
            m_printTarget(lists, preview, copies);
        } catch (const std::exception &) {
            showNumberedError(m_ui);
        }
    }
    // The step number and the copies are reset even after a failure.
    setStepNumber(0);
    SpinKopien.text = QStringLiteral("1");
    emit changed();
    emit classFieldFocus();
}

void PrintPage::BtnVorschauClick()
{
    if (BtnVorschau.enabled)
        printLists(true);
}

void PrintPage::BtnDruckenClick()
{
    if (BtnDrucken.enabled)
        printLists(false);
}

} // namespace kelvane
