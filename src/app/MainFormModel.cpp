/*
 * Builds the frame's command list from a static table and derives each command's enabled and
 * visible state. Each row carries a menu, caption, enable rule, tab code, shortcuts and hint. The
 * state also depends on three inputs set from outside (group open, group changed, shown tab), the
 * per-command allowed flag and whether the data module's Klassen table is open. Handlers are
 * attached by name through wire(): the frame's own file, quit, help and about commands in the
 * constructor, and the rest by whatever code calls wire(). trigger() is the gate that runs a
 * command: it checks isEnabled, copies the handler, runs the optional rescore hook, then the
 * handler, and turns any std::exception into a message. State setters emit changed() only on a
 * real change; wire() emits on every call.
 */
#include "app/MainFormModel.h"

#include "common/ErrorReport.h"
#include "common/ProgramData.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>

namespace kelvane {

namespace {

// Fields after caption have defaults, so a table row can stop after the last field it needs.
struct CommandDef {
    const char *name;
    Menu menu;
    const char *caption;
    EnableRule rule;
    int tabCode = 0;
    bool separatorBefore = false;
    // For example, "Ctrl+F;Ctrl+O" becomes two shortcuts with Ctrl+F first; "" becomes none.
    const char *shortcuts = "";  // ';'-separated, the one the menu shows first
    const char *hint = "";
    // Makes trigger run the before-group-command hook ahead of the handler.
    bool rescoreFirst = false;
    const char *section = ""; // a heading above the command in its menu, instead of a bare separator
};

constexpr EnableRule Always = EnableRule::Always;
constexpr EnableRule Open = EnableRule::GroupOpen;

// The frame's menus in the order the person sees them.
const CommandDef commandTable[] = {
    {"ActFileNew", Menu::Datei, "&Neu", Always, 0, false, "Ctrl+N",
     "Neu|Neue Regatta-Dateigruppe anlegen", true},
    // The menu has always shown Ctrl+F here while Ctrl+O opens as well; both keys keep working.
    {"ActFileOpen", Menu::Datei, "Oe&ffnen...", Always, 0, false, "Ctrl+F;Ctrl+O",
     "Öffnen|Vorhandene Regatta-Dateigruppe öffnen", true},
    {"ActFileClose", Menu::Datei, "S&chließen", Open, 0, false, "",
     "Schließen|Geöffnete Regatta-Dateigruppe schließen", true},
    {"ActFileSave", Menu::Datei, "&Speichern", EnableRule::GroupChanged, 0, false, "Ctrl+S",
     "Speichern|Geänderte Regatta-Dateigruppe speichern", true},
    {"ActFileSaveAs", Menu::Datei, "Speichern &Unter...", Open, 0, false, "",
     "Speichern unter|Regatta-Dateigruppe unter neuem Namen speichern", true},
    {"MnDatenKopieren", Menu::Datei, "Daten kopieren/sichern...", Always, 0, true, "",
     "Kopieren|Regatta-Dateigruppe kopieren oder sichern"},
    {"MnDateiLoeschen", Menu::Datei, "&Löschen Datei...", Always, 0, false, "",
     "Löschen|Regatta-Dateigruppe löschen"},
    {"ActImportCSVFile", Menu::Datei, "Dateigruppe von CSV-Datei importieren...", Open, 0, true, "", "", true},
    {"ActExportCSVFile", Menu::Datei, "Dateigruppe als CSV-Datei exportieren...", Open, 0, false, "", "", true},
    {"MnIniOrdner", Menu::Datei, "Ordner für Ini-Dateien wählen...", Always, 0, true},
    {"ActMeldeImport", Menu::Datei, "&Meldedaten importieren...", Open, 0, true, "Ctrl+M"},
    {"MnMeldeIni", Menu::Datei, "Meldedaten &Ini-Datei...", Always, 0, false, "Ctrl+I"},
    {"ActRaceOfficeImport", Menu::Datei, "RaceOffice Online-Meldungen importieren...", Open, 0, false,
     "Ctrl+R"},
    {"MnKaenguruh", Menu::Datei, "Känguruh-Startliste erstellen...", Open, 0, true, "Ctrl+U"},
    {"MnDruckerEinrichtung", Menu::Datei, "Drucker&einrichtung...", Always, 0, true},
    {"ActFilePrint", Menu::Datei, "&Drucken", Open, 0, false, "Ctrl+P",
     "Drucken|Listen drucken", true},
    {"MnVeroeffentlichen", Menu::Datei, "Ergebnisse &veröffentlichen...", Open, 0, false, "",
     "Veröffentlichen|Ergebnislisten aller gewerteten Klassen mit Übersichtsseite in einen Ordner schreiben", true},
    {"MnBeenden", Menu::Datei, "&Beenden", Always, 0, true, "", "Beenden|Kelvane beenden"},

    {"ActKlBemerk", Menu::Bearbeiten, "Regatta-&Bemerkung...", Always, 1},
    {"ActSegSearch", Menu::Bearbeiten, "S&uchen im Datengitter", Always, 2},
    {"ActSegEdit", Menu::Bearbeiten, "&Editieren im Datengitter", Always, 2},
    {"ActSegSingleSel", Menu::Bearbeiten, "Segler &Einzel-Auswahl", Always, 2},
    {"ActSegMultiSel", Menu::Bearbeiten, "Segler &Multi-Auswahl", Always, 2},
    {"ActMultSegDelete", Menu::Bearbeiten, "Markierte Segler Löschen", Always, 2, true},
    {"ActAllSegDelete", Menu::Bearbeiten, "Alle &Segler löschen", Always, 2},
    {"ActSegQuittung", Menu::Bearbeiten, "&Quittung drucken", Always, 2, true},
    {"ActErgListe", Menu::Bearbeiten, "Ergebnisse nach Seglerliste", Always, 3},
    {"ActErgZE", Menu::Bearbeiten, "Ergebnisse nach Zieleinlauf", Always, 3},
    {"ActErgLeDelete", Menu::Bearbeiten, "Letztes Ergebnis löschen", Always, 3, true},
    {"ActErgAllDelete", Menu::Bearbeiten, "Alle Ergebnisse löschen", Always, 3},
    {"ActErgZtVersatz", Menu::Bearbeiten, "Startzeit / Zeitversatz eingeben", Always, 3, true},

    {"ActStaNew", Menu::Stammdaten, "Neue Stammdatei", Always},
    {"ActStaOpen", Menu::Stammdaten, "Oeffnen...", Always},
    {"ActStaSaveAs", Menu::Stammdaten, "Speichern unter...", Always},
    {"ActStaDateiDelete", Menu::Stammdaten, "Stammdatei löschen...", Always},
    {"ActStaEdit", Menu::Stammdaten, "Stammdaten editieren", Always, 0, true},
    {"ActStaMultiSelect", Menu::Stammdaten, "Suchen und Multi-Auswahl", Always},
    {"ActMultStDelete", Menu::Stammdaten, "Markierte Segler löschen", Always},
    {"ActStaExport", Menu::Stammdaten, "Stammdaten exportieren", Always, 0, true},
    // The same three captions serve two grids; the headings above them and the hints tell them apart.
    {"ActStaAddCol", Menu::Stammdaten, "Spaltenanzeige ändern", Always, 0, true, "",
     "Spalten|Spalten des Stammdaten-Gitters ändern", false, "Segler-Stammdatenbank"},
    {"ActStaColSave", Menu::Stammdaten, "Als Standard speichern", Always, 0, false, "",
     "Speichern|Spalten des Stammdaten-Gitters als Standard speichern"},
    {"ActStaColRestore", Menu::Stammdaten, "Standard wiederherstellen", Always, 0, false, "",
     "Wiederherstellen|Standard-Spalten des Stammdaten-Gitters wiederherstellen"},
    {"ActStaSeAddCol", Menu::Stammdaten, "Spaltenanzeige ändern", Always, 0, true, "",
     "Spalten|Spalten des Segler-Gitters ändern", false, "Aktuelle Segler-Datei"},
    {"ActStaSeColSave", Menu::Stammdaten, "Als Standard speichern", Always, 0, false, "",
     "Speichern|Spalten des Segler-Gitters als Standard speichern"},
    {"ActStaSeColRestore", Menu::Stammdaten, "Standard wiederherstellen", Always, 0, false, "",
     "Wiederherstellen|Standard-Spalten des Segler-Gitters wiederherstellen"},
    {"ActSeToStamm", Menu::Stammdaten, "Seglerdatei nach SeglerStamm", Always, 0, true},
    {"ActStammToSe", Menu::Stammdaten, "Seglerstamm nach Seglerdatei", Always},

    {"ActClNew", Menu::Clubs, "Neue Clubsdatei erzeugen und speichern unter...", Always},
    {"ActClOpen", Menu::Clubs, "Clubsdatei öffnen...", Always},
    {"ActClSaveAs", Menu::Clubs, "Clubsdatei speichern unter...", Always},
    {"ActClExport", Menu::Clubs, "Clubs nach Excel exportieren", Always, 0, true},
    {"ActClEdit", Menu::Clubs, "Editieren und Einzei-Auswahl", Always, 0, true},
    {"ActClMultiSelect", Menu::Clubs, "Suchen und Multi-Auswahl", Always},
    {"ActClMultDelete", Menu::Clubs, "Markierte Clubs löschen", Always},

    {"ActBoNew", Menu::Boote, "Neue Bootedatei erzeugen und speichern unter...", Always},
    {"ActBoOpen", Menu::Boote, "Bootedatei öffnen...", Always},
    {"ActBoSaveAs", Menu::Boote, "Bootedatei speichern unter...", Always},
    {"ActBoExport", Menu::Boote, "Boote nach Excel exportieren", Always, 0, true},
    {"ActBoEdit", Menu::Boote, "Editieren und Einzel-Auswahl", Always, 0, true},
    {"ActBoMultiSelect", Menu::Boote, "Suchen und Multi-Auswahl", Always},
    {"ActBoMultDelete", Menu::Boote, "Markierte Boote löschen", Always},

    {"MnVeranstalter", Menu::Optionen, "&Veranstalter", Always},
    {"MnDaten", Menu::Optionen, "&Daten", Always},
    {"MnListenDruck", Menu::Optionen, "&ListenDruck", Always},
    {"MnHTMLDatei", Menu::Optionen, "&HTML-Datei", Always},

    {"MnHilfe", Menu::Hilfe, "Kelvane-&Hilfe", Always, 0, false, "",
     "Hilfe|Online-Hilfe zu Kelvane öffnen"},
    {"MnInfo", Menu::Hilfe, "Inf&o...", Always},

    // Only on the tool bar: the options dialog on the page it showed last.
    {"TbOptionen", Menu::None, "Optionen", Open, 0, false, "",
     "Optionen|Optionen der Regatta und des Programms einstellen"},
};

} // namespace

// Commands must exist before wireOwnCommands, since wire() looks names up and asserts on a miss.
// The tool-bar names must also match table rows.
MainFormModel::MainFormModel(UserInterface &ui, FileGroup &fileGroup, TDataModule2 &dm, QObject *parent)
    : QObject(parent), m_ui(ui), m_fileGroup(fileGroup), m_dm(dm)
{
    buildCommands();
    wireOwnCommands();
    m_toolBar = {QStringLiteral("ActFileNew"),   QStringLiteral("ActFileOpen"),
                 QStringLiteral("ActFileSave"),  QStringLiteral("ActFilePrint"),
                 QStringLiteral("TbOptionen"),   QStringLiteral("MnHilfe")};
    m_programFolder = QCoreApplication::applicationDirPath();
    m_programFileName = QCoreApplication::applicationFilePath();
}

QString MainFormModel::applicationTitle()
{
    return QStringLiteral("Kelvane Version 4.7");
}

QString MainFormModel::menuTitle(Menu menu)
{
    switch (menu) {
    case Menu::None:
        return {};
    case Menu::Datei:
        return QStringLiteral("&Datei");
    case Menu::Bearbeiten:
        return QStringLiteral("&Bearbeiten");
    case Menu::Stammdaten:
        return QStringLiteral("&Stammdaten");
    case Menu::Clubs:
        return QStringLiteral("&Clubs");
    case Menu::Boote:
        return QStringLiteral("B&oote");
    case Menu::Optionen:
        return QStringLiteral("O&ptionen");
    case Menu::Hilfe:
        return QStringLiteral("&?");
    }
    return {};
}

// A function-local static, built once on first use and shared by every caller.
const std::vector<Menu> &MainFormModel::menus()
{
    static const std::vector<Menu> order{Menu::Datei,  Menu::Bearbeiten, Menu::Stammdaten, Menu::Clubs,
                                         Menu::Boote,  Menu::Optionen,   Menu::Hilfe};
    return order;
}

// Names and shortcuts are read as Latin-1; captions, sections and hints are read as UTF-8 because
// they hold umlauts. SkipEmptyParts turns an empty shortcut string into an empty list rather than
// one blank entry.
void MainFormModel::buildCommands()
{
    m_commands.reserve(std::size(commandTable));
    for (const CommandDef &def : commandTable) {
        Command c;
        c.name = QString::fromLatin1(def.name);
        c.menu = def.menu;
        c.caption = QString::fromUtf8(def.caption);
        c.rule = def.rule;
        c.tabCode = def.tabCode;
        c.separatorBefore = def.separatorBefore;
        c.section = QString::fromUtf8(def.section);
        c.shortcuts = QString::fromLatin1(def.shortcuts).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        c.hint = QString::fromUtf8(def.hint);
        c.rescoreFirst = def.rescoreFirst;
        m_commands.push_back(std::move(c));
    }
}

void MainFormModel::wireOwnCommands()
{
    wire(QStringLiteral("ActFileNew"), [this] { m_fileGroup.NewFileGroup(); });
    wire(QStringLiteral("ActFileOpen"), [this] { m_fileGroup.OpenFileGroup(); });
    wire(QStringLiteral("ActFileClose"), [this] { m_fileGroup.CloseFileGroup(); });
    // Besides the GroupChanged rule that trigger checks, Save also needs the file group to report
    // itself open.
    wire(QStringLiteral("ActFileSave"), [this] {
        if (m_fileGroup.isOpen())
            m_fileGroup.SaveCommand();
    });
    wire(QStringLiteral("ActFileSaveAs"), [this] {
        m_fileGroup.PostAll();
        m_fileGroup.SaveFileGroupAs();
    });
    wire(QStringLiteral("MnDatenKopieren"), [this] { m_fileGroup.CopyFileGroup(); });
    wire(QStringLiteral("MnDateiLoeschen"), [this] { m_fileGroup.DeleteFileGroup(); });
    // Beenden only asks the view to close; the confirmation and closing of the group run later in
    // requestQuit.
    wire(QStringLiteral("MnBeenden"), [this] { emit closeRequested(); });
    wire(QStringLiteral("MnHilfe"), [this] { showHelp(); });
    // MnInfo does nothing until setAboutHandler has supplied a handler.
    wire(QStringLiteral("MnInfo"), [this] {
        if (m_about)
            m_about();
    });
}

// Results follow table order, which is menu order. The pointers stay valid because m_commands is
// filled only in buildCommands.
std::vector<const Command *> MainFormModel::commands(Menu menu) const
{
    std::vector<const Command *> result;
    for (const Command &c : m_commands)
        if (c.menu == menu)
            result.push_back(&c);
    return result;
}

// Linear search by exact, case-sensitive name; the first match wins.
const Command *MainFormModel::command(const QString &name) const
{
    for (const Command &c : m_commands)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Reuses the const lookup; casting const away is sound here because the object itself is not
// const.
Command *MainFormModel::find(const QString &name)
{
    return const_cast<Command *>(std::as_const(*this).command(name));
}

// An unknown name asserts in debug builds and is silently ignored otherwise. changed() is emitted
// on every call because a command's enabled state can depend on its handler.
void MainFormModel::wire(const QString &name, std::function<void()> handler)
{
    Command *c = find(name);
    Q_ASSERT_X(c, "MainFormModel::wire", qPrintable(name));
    if (!c)
        return;
    c->handler = std::move(handler);
    emit changed();
}

// An unknown name or an unchanged flag emits nothing.
void MainFormModel::setAllowed(const QString &name, bool allowed)
{
    Command *c = find(name);
    Q_ASSERT_X(c, "MainFormModel::setAllowed", qPrintable(name));
    if (!c || c->allowed == allowed)
        return;
    c->allowed = allowed;
    emit changed();
}

// Bearbeiten needs an open group, the Klassen table open and a page with an edit code; on Wertung
// editTabCode is 0, so the menu is off. Stammdaten, Clubs and Boote are enabled only while their
// own tab is in front. Menu::None, used by tool-bar-only commands, is always enabled.
bool MainFormModel::isMenuEnabled(Menu menu) const
{
    switch (menu) {
    case Menu::None:
    case Menu::Datei:
    case Menu::Hilfe:
        return true;
    case Menu::Bearbeiten:
        return m_groupOpen && m_dm.Klassen.isOpen() && editTabCode(m_shownTab) != 0;
    case Menu::Stammdaten:
        return m_shownTab == Tab::Stammdaten;
    case Menu::Clubs:
        return m_shownTab == Tab::Clubs;
    case Menu::Boote:
        return m_shownTab == Tab::Boote;
    case Menu::Optionen:
        return m_groupOpen;
    }
    return false;
}

// GroupChanged needs both flags, so a changed flag left set after a close does not enable Save.
bool MainFormModel::ruleHolds(const Command &command) const
{
    switch (command.rule) {
    case EnableRule::Always:
        return true;
    case EnableRule::GroupOpen:
        return m_groupOpen;
    case EnableRule::GroupChanged:
        return m_groupOpen && m_groupChanged;
    }
    return false;
}

// Only Bearbeiten commands depend on the tab: on Segler (code 2) ActSegSearch shows and
// ActErgListe (code 3) is hidden. Every other known command is always visible, and an unknown name
// is not.
bool MainFormModel::isVisible(const QString &name) const
{
    const Command *c = command(name);
    if (!c)
        return false;
    return c->menu != Menu::Bearbeiten || c->tabCode == editTabCode(m_shownTab);
}

// Example: on Segler, with a group open, Klassen open and a handler wired and allowed,
// ActSegSearch is enabled; once Ergebnisse is in front, isVisible fails and so does this.
bool MainFormModel::isEnabled(const QString &name) const
{
    const Command *c = command(name);
    // A command inside a disabled menu must not run through its shortcut either.
    return c && c->wired() && c->allowed && isVisible(name) && isMenuEnabled(c->menu) && ruleHolds(*c);
}

// Returns false without running anything when the command is disabled. It returns true once the
// command ran, even if its handler threw.
bool MainFormModel::trigger(const QString &name)
{
    if (!isEnabled(name))
        return false;
    // Copy: the handler may rewire commands while it runs.
    const Command &c = *command(name);
    const auto handler = c.handler;
    // The flag is read before the call as well, so a rewire during the hook or handler cannot
    // change this run.
    const bool rescoreFirst = c.rescoreFirst;
    try {
        // The hook runs inside the try, so an exception from it skips the handler and is reported
        // in the same way.
        if (rescoreFirst && m_beforeGroupCommand)
            m_beforeGroupCommand();
        handler();
    } catch (const std::exception &e) {
        // Nothing may escape into the event loop. A failure inside a numbered operation gets
        // the numbered report; anything else is at least told instead of ending the program.
        if (!showNumberedError(m_ui))
            m_ui.message(MsgKind::Error, QString::fromLocal8Bit(e.what()), Buttons::Ok);
    }
    return true;
}

// Each state setter is a no-op on an unchanged value, so changed() marks only real changes.
void MainFormModel::setGroupOpen(bool open)
{
    if (m_groupOpen == open)
        return;
    m_groupOpen = open;
    emit changed();
}

void MainFormModel::setGroupChanged(bool changed)
{
    if (m_groupChanged == changed)
        return;
    m_groupChanged = changed;
    // The parameter named changed hides the signal, hence the call through this.
    emit this->changed();
}

void MainFormModel::setShownTab(Tab tab)
{
    if (m_shownTab == tab)
        return;
    m_shownTab = tab;
    emit changed();
}

void MainFormModel::setProgramLocation(const QString &folder, const QString &fileName)
{
    m_programFolder = folder;
    m_programFileName = fileName;
}

// The path comes from ProgramData::find with m_programFolder and the fixed help file name.
QString MainFormModel::helpFilePath() const
{
    return ProgramData::find(m_programFolder, QString::fromLatin1(HelpFileName));
}

void MainFormModel::setOpenDocumentHandler(std::function<void(const QString &)> handler)
{
    m_openDocument = std::move(handler);
}

void MainFormModel::setAboutHandler(std::function<void()> handler)
{
    m_about = std::move(handler);
}

void MainFormModel::setBeforeGroupCommand(std::function<void()> hook)
{
    m_beforeGroupCommand = std::move(hook);
}

void MainFormModel::setShutdownHandler(std::function<void()> handler)
{
    m_shutdown = std::move(handler);
}

// A missing file gives a warning naming both the expected path and the program file, and nothing
// is opened. An existing file with no open handler set also opens nothing, without any message.
void MainFormModel::showHelp()
{
    const QString path = helpFilePath();
    if (!QFileInfo(path).isFile()) {
        // The opening quote without a closing one is how the message has always read.
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Die Online-Hilfe für Kelvane \r\"") + QDir::toNativeSeparators(path)
                         + QStringLiteral("\rwurde nicht gefunden!\rDies Programm wird im gleichen "
                                          "Verzeichnis wie ")
                         + QDir::toNativeSeparators(m_programFileName) + QStringLiteral(" erwartet."),
                     Buttons::Ok);
        return;
    }
    if (m_openDocument)
        m_openDocument(path);
}

QString MainFormModel::helpNotOpenedText(const QString &path)
{
    return QStringLiteral("Die Hilfe konnte nicht in einem Browser geöffnet werden.\r"
                          "Bitte öffnen Sie die Datei\r")
        + QDir::toNativeSeparators(path) + QStringLiteral("\rselbst in einem Browser.");
}

void MainFormModel::helpNotOpened(const QString &path)
{
    m_ui.message(MsgKind::Warning, helpNotOpenedText(path), Buttons::Ok);
}

// Only Yes goes on; No and Cancel both keep the program running. The shutdown handler runs only
// after the Klassen table is confirmed closed.
bool MainFormModel::requestQuit()
{
    if (m_ui.message(MsgKind::Confirmation, QStringLiteral("Möchten Sie Kelvane wirklich beenden?"),
                     Buttons::YesNoCancel)
        != Answer::Yes)
        return false;
    m_fileGroup.CloseFileGroup();
    // The save question of the close was cancelled: the group stays and so does the program.
    if (m_dm.Klassen.isOpen())
        return false;
    if (m_shutdown)
        m_shutdown();
    return true;
}

} // namespace kelvane
