#include "app/Program.h"

#include "common/ProgramData.h"
#include "exchange/RegattaCsvExport.h"
#include "exchange/RegattaCsvImport.h"
#include "exchange/RegistrationImport.h"
#include "settings/IniFile.h"
#include "settings/IniFolderRules.h"
#include "settings/ProgramOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kelvane {

ProgramLocation ProgramLocation::current()
{
    return {QCoreApplication::applicationDirPath(), QCoreApplication::applicationFilePath(),
            SettingsFiles::defaultUserFolder()};
}

Program::Program(UserInterface &ui, const ProgramLocation &location)
    : m_ui(ui),
      m_location(location),
      m_fileGroup(m_dm, ui),
      m_mainForm(ui, m_fileGroup, m_dm),
      m_formA(ui),
      m_settingsFiles(location.folder, location.fileName, location.userFolder),
      m_settings(m_settingsFiles, m_fileGroup),
      m_option(ui, m_dm, m_fileGroup, m_settingsFiles, m_settings),
      m_userPath(ui, m_settingsFiles),
      m_entryTabs(m_dm, m_fileGroup, ui, m_mainForm, m_formA),
      m_databaseTabs(m_dm, ui, m_mainForm, m_formA, m_entryTabs, m_option),
      m_scoringPage(m_dm, ui, m_fileGroup),
      m_finalSeriesPage(m_dm, ui, &m_fileGroup),
      m_finalSeriesGrid(m_dm, ui),
      m_classSelection(m_dm.classCache),
      m_protocolPage(m_dm, m_fileGroup, m_entryTabs.rules(), m_classSelection, ui),
      m_resultsPage(m_dm, m_fileGroup, m_entryTabs.rules(), ui),
      m_groupsPage(m_dm, m_fileGroup, m_entryTabs.rules(), ui),
      m_printPage(m_dm, ui, m_fileGroup, m_classSelection, m_clock),
      m_publisher(m_dm, ui, &m_fileGroup, m_clock),
      m_receiptPrint(m_dm, ui, m_clock),
      m_meldeImpProt(ui),
      m_meldeImp(m_dm, m_fileGroup, ui, m_entryTabs.rules(), m_meldeImpProt),
      m_kaenguruh(m_dm, ui, m_clock)
{
    // The frame: title and commands come from its model; with no group every group command
    // and the Bearbeiten and Optionen menus start disabled.
    m_mainForm.setProgramLocation(m_location.folder, m_location.fileName);
    m_mainForm.setShutdownHandler([this] { shutdown(); });

    // The working window: it follows the file group, starts with the classes page in front,
    // and the program's folder is where a new group is made until one is opened elsewhere.
    m_fileGroup.setObserver(this);
    m_fileGroup.MarkSaved();
    m_fileGroup.setDataFolder(m_location.folder);
    m_fileGroup.setSystemFolders(ProgramData::systemFolders(m_location.folder));
    QObject::connect(&m_formA, &FormAModel::changed, &m_mainForm,
                     [this] { m_mainForm.setShownTab(m_formA.shownTab()); });
    m_mainForm.setShownTab(m_formA.shownTab());
    // The ini folder before any setting is read, then the program settings and the options'
    // stored values. List captions are read here once they exist.
    m_settingsFiles.ResolveIniFolder(m_ui);
    m_settings.ReadProgramSettings();
    m_option.loadProgramIniValues();
    m_databaseTabs.readSettings(m_settings.folders, m_settingsFiles.iniFolder(), m_location.folder);
    m_databaseTabs.stammdatenPage().setLayoutFile(
        [this] { return m_settingsFiles.iniFolderFile(QString::fromLatin1(IniFolderRules::GridViewFile)); });
    m_databaseTabs.stammdatenPage().restoreLayouts();
    wireSettingsCommands();
    m_entryTabs.rules().setQualifyingClassSource([this] { return m_settings.qualifyingClass; });
    m_scoringPage.setCurrentFactorSource([this] { return QString(m_option.currentFactor()).replace(u',', u'.').toDouble(); });
    m_scoringPage.setYachtNamesSource(
        [this] { return m_dm.Regatta.isOpen() && !m_dm.Regatta.isEmpty() && m_dm.Regatta.logical(QStringLiteral("YachtNa_SNr")); });
    m_formA.setEnterHandler(Tab::Gruppen, [this] { m_groupsPage.enter(); });
    m_groupsPage.dialog().setWarningSetting(
        [this] {
            IniFile ini = m_settingsFiles.loadProgramIni();
            return ProgramOptions(ini).groupWarningOff();
        },
        [this](bool off) { m_settings.storeOptions([off](ProgramOptions &o) { o.setGroupWarningOff(off); }); });
    // Once the final race has been scored, groups are no longer built.
    m_scoringPage.run().setFinalPhaseHandler([this] {
        m_formA.setTabVisible(Tab::Gruppen, false);
        m_finalSeriesPage.finalPhaseOpened();
    });
    // A loaded class lives as long as the tab is shown: the other tabs may change its results.
    m_formA.setLeaveGuard(Tab::Wertung, [this] {
        m_scoringPage.clear();
        return true;
    });
    wireExchangeCommands();
    wireProtocolTab();
    wireResultCommands();
    wirePrintTab();
    wireReceipts();
    wireFinalTab();

    pointDataModuleAtProgramFolder();
}

Program::~Program()
{
    m_fileGroup.setObserver(nullptr);
    m_formA.setLeaveGuard(Tab::WfProtokoll, {});
    m_formA.setEnterHandler(Tab::WfProtokoll, {});
    m_formA.setEnterHandler(Tab::Drucken, {});
    m_formA.setEnterHandler(Tab::Finale, {});
}

void Program::wireFinalTab()
{
    // The qualifying class is kept in the settings file, beside the regatta's own settings.
    m_finalSeriesPage.setQualifyingClassStore([this](int classNr) {
        m_settings.qualifyingClass = classNr;
        m_settings.storeOptions([classNr](ProgramOptions &options) { options.setQualifyingClass(classNr); });
    });
    m_formA.setEnterHandler(Tab::Finale, [this] { m_finalSeriesPage.shown(); });
}

void Program::openAtStart(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    if (file.suffix().compare(QStringLiteral("r47"), Qt::CaseInsensitive) != 0) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Die Datei \"%1\"\rist keine Regatta-Datei (*.r47) und wird nicht geöffnet.")
                         .arg(QDir::toNativeSeparators(file.absoluteFilePath())),
                     Buttons::Ok);
        return;
    }
    m_fileGroup.openGroupAt(file.absoluteFilePath());
}

void Program::pointDataModuleAtProgramFolder()
{
    const QString folder = m_location.folder;
    // Without a valid folder nothing is lost yet: every group is opened by its path later.
    if (!m_dm.setDatabaseFolder(folder))
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Ein ungültiges Verzeichnis  ") + QDir::toNativeSeparators(folder)
                         + QStringLiteral("\r  wurde als Database-Name zugeordnet!"),
                     Buttons::Ok);
}

void Program::wireSettingsCommands()
{
    const std::pair<const char *, OptionPage> pages[] = {
        {"MnVeranstalter", OptionPage::Veranstalter},
        {"MnDaten", OptionPage::Daten},
        {"MnListenDruck", OptionPage::ListenDruck},
        {"MnHTMLDatei", OptionPage::HtmlDatei},
    };
    for (const auto &[name, page] : pages)
        m_mainForm.wire(QString::fromLatin1(name), [this, page = page] { m_option.Show(page); });
    m_mainForm.wire(QStringLiteral("TbOptionen"), [this] { m_option.ShowLastPage(); });
    m_mainForm.wire(QStringLiteral("MnIniOrdner"), [this] { m_userPath.Show(); });
}

void Program::wireExchangeCommands()
{
    // Both need the regatta record, which is open exactly while a group is.
    m_mainForm.wire(QStringLiteral("ActImportCSVFile"), [this] {
        if (m_dm.Regatta.isOpen())
            RegattaCsvImport(m_dm, m_fileGroup, m_ui).run(m_settings.folders.csvImport);
    });
    m_mainForm.wire(QStringLiteral("ActExportCSVFile"), [this] {
        if (m_dm.Regatta.isOpen())
            RegattaCsvExport(m_dm, m_fileGroup, m_ui).run(m_settings.folders.csvExport);
    });
    // The registration imports read their field maps from the ini folder.
    m_meldeImp.setIniFolderSource([this] { return m_settingsFiles.iniFolder(); });
    m_meldeImp.setProgramFolder(m_location.folder);
    m_meldeImp.setDialogFolder(&m_settings.folders.registrationCsv);
    m_meldeImp.setClubsSource([this] {
        return m_dm.Clubs.isOpen() ? RegistrationImport::clubsOfFile(m_dm.Clubs.filePath()) : QHash<QString, QString>();
    });
    m_mainForm.wire(QStringLiteral("ActMeldeImport"), [this] {
        if (m_dm.Segler.isOpen())
            m_meldeImp.Show(false);
    });
    m_mainForm.wire(QStringLiteral("ActRaceOfficeImport"), [this] {
        if (m_dm.Segler.isOpen())
            m_meldeImp.Show(true);
    });
    m_mainForm.wire(QStringLiteral("MnMeldeIni"), [this] { m_meldeImp.OpenIniFile(); });
    m_kaenguruh.setIniPathSource([this] { return m_settingsFiles.programIniPath(); });
    m_kaenguruh.setOrganiserSource([this] { return m_option.clubText(TOption::Abkuerzung); });
    m_mainForm.wire(QStringLiteral("MnKaenguruh"), [this] {
        m_fileGroup.PostAll();
        m_kaenguruh.Show();
    });
}

void Program::wireProtocolTab()
{
    // A protocol being typed is checked and posted before the tab is left, or the tab stays.
    m_formA.setLeaveGuard(Tab::WfProtokoll, [this] { return m_protocolPage.leave(); });
    m_formA.setEnterHandler(Tab::WfProtokoll, [this] { m_protocolPage.enter(); });
    QObject::connect(&m_option, &TOption::fieldLayoutChanged, &m_protocolPage, &ProtocolPage::applyFieldLayout);
    QObject::connect(&m_option, &TOption::currentFactorChanged, &m_protocolPage, &ProtocolPage::setCurrentFactor);
    m_protocolPage.setCurrentFactor(m_option.currentFactor());
    // The tab's current factor is the program's: kept by the options and written at once.
    m_protocolPage.setCurrentFactorStore([this](const QString &factor) {
        m_option.setCurrentFactor(factor);
        m_settings.storeOptions([&factor](ProgramOptions &ini) { ini.setCurrentFactor(factor); });
    });
}

void Program::wireResultCommands()
{
    m_formA.setLeaveGuard(Tab::Ergebnisse, [this] { return m_resultsPage.leave(); });
    m_formA.setEnterHandler(Tab::Ergebnisse, [this] { m_resultsPage.enter(); });
    m_resultsPage.setClassSelection([this] {
        const TDlgMehrKl::Outcome outcome = m_classSelection.Show(ClassSelectionUse::ResultEntry);
        return outcome.ok ? outcome.choice : QString();
    });
    m_mainForm.wire(QStringLiteral("ActErgAllDelete"), [this] { m_resultsPage.clearAllClicked(); });
    m_mainForm.wire(QStringLiteral("ActErgZtVersatz"), [this] { m_resultsPage.startTimesCommand(); });
    m_mainForm.wire(QStringLiteral("ActErgZE"), [this] { m_resultsPage.setFinishMode(true); });
    m_mainForm.wire(QStringLiteral("ActErgListe"), [this] { m_resultsPage.setFinishMode(false); });
    m_mainForm.wire(QStringLiteral("ActErgLeDelete"), [this] { m_resultsPage.deleteLastClicked(); });
    // The last finish can be taken back only while finishes are recorded and lines are shown.
    const auto followFinishMode = [this] {
        const ResultEntry &e = m_resultsPage.entry();
        m_mainForm.setAllowed(QStringLiteral("ActErgLeDelete"), e.finishMode() && e.rowCount() > 0);
    };
    QObject::connect(&m_resultsPage, &ResultsPage::changed, &m_mainForm, followFinishMode);
    followFinishMode();
    // A line being typed is posted before the group is saved or closed.
    m_fileGroup.setPendingEditsPoster([this] {
        m_resultsPage.entry().post();
        m_resultsPage.entry().flushWorkingCopy();
        m_resultsPage.entry().finishGroupRace();
    });
}

void Program::wirePrintTab()
{
    m_mainForm.wire(QStringLiteral("ActFilePrint"), [this] {
        m_fileGroup.PostAll();
        if (m_formA.showTab(Tab::Drucken))
            m_printPage.startAfresh();
    });
    m_formA.setEnterHandler(Tab::Drucken, [this] { m_printPage.enter(); });
    m_printPage.setBoatSelection(m_settings.prizeGivingChoice - 1);
    m_printPage.setBoatSelectionStore([this](int index) { m_settings.prizeGivingChoice = index + 1; });
    m_printPage.setListSettingsSource([this] { return m_option.listSettings(); });
    // A team-discards setting never written counts as none.
    m_printPage.setTeamDiscards(QString::number(std::max(0, m_settings.teamDiscards)));
    m_printPage.setTeamDiscardsStore([this](int discards) { m_settings.teamDiscards = discards; });
    QObject::connect(&m_option, &TOption::checkInSwitchedOff, &m_printPage, &PrintPage::checkInSwitchedOff);

    // "Ergebnisse veröffentlichen...": the lists as the print page writes them, into the folder
    // chosen last.
    m_mainForm.wire(QStringLiteral("MnVeroeffentlichen"), [this] {
        m_publisher.writer().setSettings(m_option.listSettings());
        m_publisher.publishFromWindow(m_settings.folders.publish);
    });
}

void Program::wireReceipts()
{
    m_receiptPrint.setOrganiserSource([this] {
        return Organiser{m_option.clubText(TOption::Name), m_option.clubText(TOption::Abkuerzung),
                         m_option.clubText(TOption::Ort)};
    });
    // The marked rows in the order they were marked; with none marked, the current row. What
    // is being typed is posted first, so the receipt shows what is stored.
    m_mainForm.wire(QStringLiteral("ActSegQuittung"), [this] {
        EntriesPage &entries = m_entryTabs.entries();
        if (!entries.commandAllowed(QStringLiteral("ActSegQuittung")) || !entries.leave())
            return;
        QStringList keys = entries.markedKeys();
        if (keys.isEmpty() && m_dm.Segler.isOpen() && !m_dm.Segler.isEmpty())
            keys << m_dm.Segler.text(QStringLiteral("SSNr"));
        m_receiptPrint.print(keys);
    });
}

void Program::savedStateChanged(bool saved)
{
    m_mainForm.setGroupChanged(!saved);
}

void Program::titleChanged(const QString &title)
{
    m_formA.setTitle(title);
}

void Program::groupOpened(bool /*isNew*/)
{
    m_entryTabs.groupOpened();
    m_protocolPage.groupOpened();
    m_groupsPage.enter();
    m_finalSeriesPage.load(m_settings.qualifyingClass);
    m_formA.enterGroupOpenState();
    m_mainForm.setGroupOpen(true);
}

void Program::groupClosed()
{
    m_mainForm.setGroupOpen(false);
    m_formA.leaveGroupOpenState();
    m_entryTabs.groupClosed();
    m_protocolPage.groupClosed();
    m_scoringPage.clear();
    m_resultsPage.groupClosed();
    m_printPage.groupClosed();
    m_groupsPage.groupClosed();
    m_finalSeriesPage.groupClosed();
}

void Program::fillNewRegattaSettings()
{
    m_option.fillNewRegattaSettings();
}

void Program::applyRegattaSettings()
{
    m_option.ApplyRegattaSettings();
}

void Program::rememberSelections()
{
    m_entryTabs.rememberSelections();
}

void Program::restoreSelections()
{
    m_entryTabs.restoreSelections();
    m_protocolPage.restoreSelection();
}

void Program::openLongLivedDatabases()
{
    m_databaseTabs.openLongLivedDatabases();
}

void Program::shutdown()
{
    m_databaseTabs.close(m_settings.folders);
    // A layout that cannot be written is only a layout: the next start shows the default.
    m_databaseTabs.stammdatenPage().saveLayouts();
    QString error;
    if (!m_settings.WriteProgramSettings(&error))
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Die Einstellungen konnten nicht in die Datei\r%1\rgeschrieben werden:\r%2")
                         .arg(QDir::toNativeSeparators(m_settingsFiles.programIniPath()), error),
                     Buttons::Ok);
}

} // namespace kelvane
