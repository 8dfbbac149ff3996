/*
 * Opens, creates, copies, deletes and closes the three long-lived databases (sailor master data,
 * clubs, boat types) through file dialogs and messages, and emits changed(db) after each action so
 * captions and tabs can follow. The master database has its own methods; clubs and boat types
 * share one path of private methods, steered by a static Kind record (which module views, fields,
 * widths, texts, step numbers) and a per-database State (path, dialog folder, reading flags). Each
 * risky step first sets a step number, which showNumberedError reports when an exception is
 * caught. A file is checked by the widths of its first fields before it is opened, and a failed
 * open or creation puts the previous path back.
 */
#include "data/LongLivedDatabases.h"

#include "common/ErrorReport.h"
#include "data/ClubBoatRules.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "data/TableDefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kelvane {

namespace {

const QString MasterFilter = QStringLiteral("Segler-Stammdaten (*.db)|*.db");

/// The folder of a file with its separator, as every folder in the settings is written.
QString folderOf(const QString &path)
{
    // Always ends in '/', so a folder from here can be compared with or joined like the folders
    // held in the settings.
    return QFileInfo(path).absolutePath() + QLatin1Char('/');
}

bool sameFile(const QString &a, const QString &b)
{
    // Compares absolute paths as text, so a relative and an absolute spelling of one file count as
    // the same.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

QString inQuotes(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

void ensurePrimaryIndex(const QString &path, const QString &fields)
{
    // Adds the primary index only when the file has none, so opening the same file again does not
    // stack a second one.
    const auto defs = Engine::indexDefs(path);
    if (std::none_of(defs.begin(), defs.end(), [](const IndexDef &d) { return d.primary(); }))
        Engine::addPrimaryIndex(path, fields);
}

} // namespace

/// What tells the clubs database from the boat-type database.
struct LongLivedDatabases::Kind {
    LongLivedDb db;
    // Member pointers into TDataModule2, resolved by mainView and lookupView against m_dm, so one
    // static Kind serves the module this object works on.
    TableView TDataModule2::*main;
    TableView TDataModule2::*lookup;
    // Function pointers giving the field list for a new table and the fields of its primary index.
    const QVector<FieldDef> &(*fields)();
    QString (*primaryIndex)();
    const char *tableName;
    // The widths the first two fields of a file must have before openExisting accepts it.
    int firstWidth, secondWidth;
    /// "Clubsdatei": the word every message uses for the file.
    const char *word;
    /// The one automatic-open message that has always spelt the word its own way.
    const char *autoFailureWord;
    const char *filter;
    const char *openTitle, *newTitle, *saveAsTitle;
    // Bases for setStepNumber: openDatabase goes through stepOpen, +1 and +2, the automatic open
    // through stepAuto and +1, saveAs through stepSaveAs, +1 and +2.
    int stepNew, stepOpen, stepAuto, stepSaveAs;
    const char *closedCaption;
};

const LongLivedDatabases::Kind &LongLivedDatabases::clubsKind()
{
    // Built once on first call; the constructor stores its address in m_clubs, which stays valid
    // for the rest of the program.
    static const Kind kind{LongLivedDb::Clubs,
                           &TDataModule2::Clubs,
                           &TDataModule2::Cl,
                           &TableDefs::clubsFields,
                           &TableDefs::clubsPrimaryIndex,
                           "Clubs",
                           10,
                           8,
                           "Clubsdatei",
                           "ClubsDatei",
                           "Club-Daten (*.db)|*.db",
                           "Clubsdatei öffnen...",
                           "Neue Clubsdatei speichern unter...",
                           "Clubsdatei speichern unter...",
                           515,
                           520,
                           525,
                           530,
                           "   Club-Datenbank"};
    return kind;
}

const LongLivedDatabases::Kind &LongLivedDatabases::boatsKind()
{
    static const Kind kind{LongLivedDb::Boats,
                           &TDataModule2::Boote,
                           &TDataModule2::Bo,
                           &TableDefs::bootsFields,
                           &TableDefs::bootsPrimaryIndex,
                           "Boote",
                           32,
                           1,
                           "Bootedatei",
                           "Bootedatei",
                           "Boote-Daten (*.db)|*.db",
                           "Boote-Datei öffnen...",
                           "Neue Bootedatei speichern unter...",
                           "Bootedatei speichern unter...",
                           565,
                           570,
                           575,
                           580,
                           "   Boote-Datenbank"};
    return kind;
}

LongLivedDatabases::LongLivedDatabases(TDataModule2 &dm, UserInterface &ui, QObject *parent)
    : QObject(parent), m_dm(dm), m_ui(ui)
{
    m_clubs.kind = &clubsKind();
    m_boats.kind = &boatsKind();
}

LongLivedDatabases::~LongLivedDatabases() = default;

TableView &LongLivedDatabases::mainView(const State &s) const
{
    return m_dm.*(s.kind->main);
}

TableView &LongLivedDatabases::lookupView(const State &s) const
{
    return m_dm.*(s.kind->lookup);
}

bool LongLivedDatabases::tabShown(LongLivedDb db) const
{
    // With no callback set the tab counts as hidden, and the not-found warnings gated by it stay
    // silent.
    return m_tabShown && m_tabShown(db);
}

void LongLivedDatabases::setClubsPath(const QString &path)
{
    m_clubs.path = path;
    // An empty path leaves the last dialog folder in place.
    if (!path.isEmpty())
        m_clubs.dialogDir = folderOf(path);
}

void LongLivedDatabases::setBoatsPath(const QString &path)
{
    m_boats.path = path;
    if (!path.isEmpty())
        m_boats.dialogDir = folderOf(path);
}

bool LongLivedDatabases::isOpen(LongLivedDb db) const
{
    switch (db) {
    case LongLivedDb::Master:
        return m_dm.Stamm.isOpen();
    case LongLivedDb::Clubs:
        return m_dm.Clubs.isOpen();
    case LongLivedDb::Boats:
        return m_dm.Boote.isOpen();
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

QString LongLivedDatabases::caption(LongLivedDb db) const
{
    QString closed;
    QString path;
    switch (db) {
    case LongLivedDb::Master:
        closed = QStringLiteral("   Segler-Stammdatenbank");
        path = m_dm.Stamm.filePath();
        break;
    case LongLivedDb::Clubs:
        closed = QString::fromUtf8(clubsKind().closedCaption);
        path = m_dm.Clubs.filePath();
        break;
    case LongLivedDb::Boats:
        closed = QString::fromUtf8(boatsKind().closedCaption);
        path = m_dm.Boote.filePath();
        break;
    }
    if (!isOpen(db))
        return closed;
    // Example: an open clubs file gives "   Club-Datenbank  -  [" followed by its path and "]".
    return closed + QStringLiteral("  -  [") + path + QLatin1Char(']');
}

// --- master database --------------------------------------------------------------------------

void LongLivedDatabases::CloseMaster()
{
    // Pending edits are posted before closing so they are not lost; changed is emitted even when
    // nothing was open.
    TableView &stamm = m_dm.Stamm;
    if (stamm.isOpen()) {
        stamm.postIfEditing();
        stamm.close();
    }
    emit changed(LongLivedDb::Master);
}

void LongLivedDatabases::NewMaster()
{
    CloseMaster();
    // The new file goes beside the current master file, or into the settings folder when there is
    // none yet.
    const QString folder = m_masterPath.isEmpty() ? m_iniFolder : folderOf(m_masterPath);
    QString file;
    // Takes the first free name: with Unbenannt1.db and Unbenannt2.db present, Unbenannt3.db is
    // made.
    for (int n = 1;; ++n) {
        file = QDir(folder).filePath(QStringLiteral("Unbenannt%1.db").arg(n));
        if (!QFileInfo::exists(file))
            break;
    }
    setStepNumber(760);
    // Set only once the file exists on disk, so the error path removes a file only when this call
    // made it.
    bool created = false;
    try {
        Engine::createTable(file, TableDefs::stammFields(), QStringLiteral("Stamm"));
        created = true;
        m_dm.Stamm.setFilePath(file);
        m_dm.Stamm.open();
        setStepNumber(0);
    } catch (const std::exception &) {
        showNumberedError(m_ui);
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Beim Erzeugen einer neuen Segler-Stammdatei\r%1\rist ein Fehler aufgetreten!").arg(inQuotes(file)),
                     Buttons::Ok);
        m_dm.Stamm.close();
        if (created)
            QFile::remove(file);
        emit changed(LongLivedDb::Master);
        return;
    }
    emit changed(LongLivedDb::Master);
    // A new database goes straight into Save As with the new file proposed; cancelling there
    // removes it again.
    saveMasterAs(true, file);
}

void LongLivedDatabases::SaveMasterAs()
{
    saveMasterAs(false, QString());
}

void LongLivedDatabases::saveMasterAs(bool newMode, const QString &createdFile)
{
    TableView &stamm = m_dm.Stamm;
    const FileDialogOptions options{QStringLiteral("Segler-Stammdatei Speichern unter..."), MasterFilter, QStringLiteral("db"),
                                    newMode ? folderOf(createdFile) : masterSaveDir,
                                    newMode ? createdFile : m_masterPath};
    const auto picked = m_ui.saveFile(options);
    // Leaving the new-database question unanswered leaves no "Unbenannt" file behind.
    auto giveUp = [&] {
        stamm.close();
        if (newMode)
            QFile::remove(createdFile);
        emit changed(LongLivedDb::Master);
    };
    if (!picked || picked->isEmpty()) {
        giveUp();
        return;
    }
    // Choosing the freshly made file itself is no overwrite and is not asked about.
    const bool isCreated = newMode && sameFile(*picked, createdFile);
    if (QFileInfo::exists(*picked) && !isCreated
        && !mayOverwrite(m_ui, *picked)) {
        // A refused overwrite in plain Save As leaves the open master database as it was; only the
        // new-database flow gives up and removes its file.
        if (newMode)
            giveUp();
        return;
    }
    setStepNumber(754);
    try {
        const QString current = newMode ? createdFile : m_masterPath;
        stamm.postIfEditing();
        stamm.close();
        setStepNumber(755);
        // Copies only when there is a source and the target differs from it; the temporary
        // "Unbenannt" file goes once copied. If the target is that file, it is simply kept and
        // opened.
        if ((newMode || QFileInfo::exists(current)) && !current.isEmpty() && !sameFile(*picked, current)) {
            FileGroup::CopyFile(current, *picked);
            if (newMode)
                QFile::remove(createdFile);
        }
        setStepNumber(756);
        m_masterPath = *picked;
        setStepNumber(0);
    } catch (const std::exception &) {
        showNumberedError(m_ui);
        stamm.close();
        emit changed(LongLivedDb::Master);
        return;
    }
    // The chosen file is reopened through OpenMasterFile, which also moves the dialog folders to
    // it.
    OpenMasterFile(*picked);
}

void LongLivedDatabases::OpenMaster()
{
    const auto picked = m_ui.openFile({QStringLiteral("Segler-Stammdatei öffnen..."), MasterFilter, QStringLiteral("db"),
                                       masterOpenDir, QString()});
    if (!picked || picked->isEmpty())
        return;
    OpenMasterFile(*picked);
}

void LongLivedDatabases::OpenMasterFile(const QString &path)
{
    TableView &stamm = m_dm.Stamm;
    // m_masterPath is set at once and put back on every failure below; the open and save folders
    // follow the path even then.
    const QString previous = m_masterPath;
    m_masterPath = path;
    masterOpenDir = masterSaveDir = folderOf(path);
    if (!QFileInfo::exists(path)) {
        if (tabShown(LongLivedDb::Master))
            m_ui.message(MsgKind::Warning,
                         QStringLiteral("Die Seglerstammdatei\r%1\rwurde  n i c h t  gefunden!").arg(inQuotes(path)),
                         Buttons::Ok);
        m_masterPath = previous;
        emit changed(LongLivedDb::Master);
        return;
    }
    setStepNumber(751);
    try {
        stamm.postIfEditing();
        stamm.close();
        setStepNumber(752);
        // The widths are read before the table is opened: a file of another kind is never
        // worked on, not even for a moment.
        const QVector<FieldDef> fields = Engine::fieldDefs(path);
        // An empty field list counts as a foreign file, like a first field whose width is not 35.
        if (fields.isEmpty() || fields.first().width != 35) {
            setStepNumber(0);
            m_ui.message(MsgKind::Error,
                         QStringLiteral("Das Datei-Format von\r%1\rentspricht  n i c h t  dem Format einer Seglerstammdatei !")
                             .arg(inQuotes(path)),
                         Buttons::Ok);
            m_masterPath = previous;
            emit changed(LongLivedDb::Master);
            return;
        }
        stamm.setFilePath(path);
        stamm.open();
        setStepNumber(753);
        stamm.first();
        setStepNumber(0);
    } catch (const std::exception &) {
        showNumberedError(m_ui, QStringLiteral("\rBeim Öffnen der Seglerstammdatei\r%1\rist ein Fehler aufgetreten!\rMöglicherweise "
                                               "hat diese Datei  n i c h t  das Format einer Seglerstammdatei.\rBitte öffnen Sie "
                                               "die gewünschte Seglerstammdatei mit dem Öffnen-Dialog.")
                                    .arg(inQuotes(path)));
        // The view stays closed after a failure; the master database is then shown as closed.
        stamm.close();
        m_masterPath = previous;
    }
    emit changed(LongLivedDb::Master);
}

void LongLivedDatabases::DeleteMasterFile()
{
    const auto picked = m_ui.openFile({QStringLiteral("Segler-Stammdatei löschen..."), MasterFilter, QStringLiteral("db"),
                                       masterDeleteDir, QString()});
    if (!picked || picked->isEmpty())
        return;
    masterDeleteDir = folderOf(*picked);
    if (m_ui.message(MsgKind::Warning,
                     QStringLiteral("Soll die Segler-Stammdatei\r%1\rgelöscht werden?").arg(inQuotes(*picked)), Buttons::YesNo)
        != Answer::Yes)
        return;
    setStepNumber(761);
    try {
        TableView &stamm = m_dm.Stamm;
        // Only the view showing this very file is closed; another open master file stays open.
        if (stamm.isOpen() && sameFile(stamm.filePath(), *picked)) {
            stamm.postIfEditing();
            stamm.close();
        }
        setStepNumber(762);
        if (QFileInfo::exists(*picked)) {
            QFile file(*picked);
            // A refused removal is turned into an EngineError so that it gets the same numbered
            // report as engine failures.
            if (!file.remove())
                throw EngineError(*picked, file.errorString());
        } else {
            m_ui.message(MsgKind::Warning,
                         QStringLiteral("Die zu löschende Segler-Stammdatei\r%1\rwurde  n i c h t  gefunden!").arg(inQuotes(*picked)),
                         Buttons::Ok);
        }
        setStepNumber(0);
    } catch (const std::exception &) {
        showNumberedError(m_ui);
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Beim Löschen der Seglerstamm-Datei\r%1\rist ein Fehler aufgetreten!").arg(inQuotes(*picked)),
                     Buttons::Ok);
    }
    emit changed(LongLivedDb::Master);
}

// --- clubs and boat types ---------------------------------------------------------------------

void LongLivedDatabases::NewClubs() { newDatabase(m_clubs); }
void LongLivedDatabases::OpenClubs() { openDatabase(m_clubs); }
void LongLivedDatabases::AutoOpenClubs() { autoOpen(m_clubs); }
void LongLivedDatabases::AutoOpenClubsForReading()
{
    // The flag stays set until closeDatabase clears it, so it also covers later reopenings of the
    // clubs file.
    m_clubs.forReading = true;
    autoOpen(m_clubs);
}
void LongLivedDatabases::SaveClubsAs() { saveAs(m_clubs); }
void LongLivedDatabases::CloseClubs() { closeDatabase(m_clubs); }
void LongLivedDatabases::NewBoats() { newDatabase(m_boats); }
void LongLivedDatabases::OpenBoats() { openDatabase(m_boats); }
void LongLivedDatabases::AutoOpenBoats() { autoOpen(m_boats); }
void LongLivedDatabases::SaveBoatsAs() { saveAs(m_boats); }
void LongLivedDatabases::CloseBoats() { closeDatabase(m_boats); }

void LongLivedDatabases::AutoOpenClubsAndBoats()
{
    // Clubs first, then boats; each reports its own failure and neither stops the other.
    AutoOpenClubs();
    AutoOpenBoats();
}

void LongLivedDatabases::CloseAll()
{
    // Closing never asks anything, so all three are closed in one go.
    CloseMaster();
    CloseBoats();
    CloseClubs();
}

void LongLivedDatabases::closeViews(State &s)
{
    TableView &main = mainView(s), &lookup = lookupView(s);
    QString file;
    // Both views are posted and closed; file ends up as the path of the last open one, which is
    // the file whose index is cleaned up below.
    for (TableView *v : {&main, &lookup}) {
        if (!v->isOpen())
            continue;
        file = v->filePath();
        v->postIfEditing();
        v->close();
    }
    // The deferred flag is cleared here, so the next open starts in the normal way unless
    // forReading asks again.
    if (s.deferred) {
        s.deferred = false;
        if (!file.isEmpty() && !Engine::isInUse(file)) {
            // Only an index a search built here goes again.
            if (Engine::indexOnlyCommits(file) > 0 && QFileInfo::exists(file))
                Engine::dropPrimaryIndex(file);
            Engine::forgetDeferredIndexes(file);
        }
        return;
    }
    // The primary index that openExisting or saveAs ensured is dropped on close, but never while
    // the engine reports the file in use elsewhere.
    if (!file.isEmpty() && QFileInfo::exists(file) && !Engine::isInUse(file))
        Engine::dropPrimaryIndex(file);
}

void LongLivedDatabases::closeDatabase(State &s)
{
    // Only an EngineError is swallowed here; forReading is reset and changed emitted in every
    // case.
    if (mainView(s).isOpen()) {
        try {
            closeViews(s);
        } catch (const EngineError &) {
            // The index stays in a file that could not be written; it is rebuilt when opened.
        }
    }
    s.forReading = false;
    emit changed(s.kind->db);
}

void LongLivedDatabases::newDatabase(State &s)
{
    const Kind &k = *s.kind;
    const QString word = QString::fromUtf8(k.word);
    const auto picked = m_ui.saveFile({QString::fromUtf8(k.newTitle), QString::fromUtf8(k.filter), QStringLiteral("db"),
                                       s.dialogDir, QString()});
    if (!picked || picked->isEmpty())
        return;
    if (QFileInfo::exists(*picked)
        && m_ui.message(MsgKind::Warning,
                        QStringLiteral("Die Datei  %1  existiert bereits!  \rÜberschreiben?").arg(inQuotes(*picked)), Buttons::YesNo)
            != Answer::Yes)
        return;
    // The previous path is put back if creation fails, so the database keeps naming its last file.
    const QString previous = s.path;
    s.path = *picked;
    TableView &main = mainView(s), &lookup = lookupView(s);
    setStepNumber(k.stepNew);
    bool created = false;
    try {
        // The old file's views are closed, and its index is handled, before the new table is made.
        closeViews(s);
        Engine::createTable(s.path, k.fields(), QString::fromLatin1(k.tableName));
        created = true;
        Engine::addPrimaryIndex(s.path, k.primaryIndex());
        main.setFilePath(s.path);
        main.open();
        lookup.setFilePath(s.path);
        lookup.open();
        setStepNumber(0);
    } catch (const std::exception &) {
        showNumberedError(m_ui);
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Beim Erzeugen einer neuen %1\r%2\rist ein Fehler aufgetreten!").arg(word, inQuotes(s.path)),
                     Buttons::Ok);
        main.close();
        lookup.close();
        if (created)
            QFile::remove(s.path);
        s.path = previous;
    }
    emit changed(k.db);
}

void LongLivedDatabases::openDatabase(State &s)
{
    const Kind &k = *s.kind;
    const auto picked = m_ui.openFile({QString::fromUtf8(k.openTitle), QString::fromUtf8(k.filter), QStringLiteral("db"),
                                       s.dialogDir, QString()});
    if (!picked || picked->isEmpty())
        return;
    const QString previous = s.path;
    s.path = *picked;
    if (QFileInfo::exists(s.path)) {
        s.dialogDir = folderOf(s.path);
        // The dialog folder moves only to a file that exists.
        openExisting(s, previous, false);
    } else {
        if (tabShown(k.db))
            m_ui.message(MsgKind::Warning,
                         QStringLiteral("Die %1\r%2\rwurde  n i c h t  gefunden!").arg(QString::fromUtf8(k.word), inQuotes(s.path)),
                         Buttons::Ok);
        s.path = previous;
    }
    emit changed(k.db);
}

void LongLivedDatabases::openExisting(State &s, const QString &previousPath, bool automatic)
{
    const Kind &k = *s.kind;
    const QString word = QString::fromUtf8(k.word);
    const QString openHint = QStringLiteral("Bitte öffnen Sie die gewünschte %1 mit dem Öffnen-Dialog.").arg(word);
    TableView &main = mainView(s), &lookup = lookupView(s);
    setStepNumber(automatic ? k.stepAuto : k.stepOpen);
    try {
        closeViews(s);
        // The widths are read before anything is done to the file: the primary index is
        // created only in a file that is one of ours.
        const QVector<FieldDef> fields = Engine::fieldDefs(s.path);
        // At least two fields are needed: clubs must start with widths 10 and 8, boat types with
        // 32 and 1.
        if (fields.size() < 2 || fields[0].width != k.firstWidth || fields[1].width != k.secondWidth) {
            setStepNumber(0);
            QString text = QStringLiteral("Das Dateiformat von\r%1\rentspricht  n i c h t  dem Format einer %2 !")
                               .arg(inQuotes(s.path), word);
            if (automatic)
                text += QLatin1Char('\r') + openHint;
            m_ui.message(MsgKind::Error, text, Buttons::Ok);
            // The views were already closed above, so after a rejected file the database is left
            // closed with its previous path.
            s.path = previousPath;
            return;
        }
        // A reader finds the file in key order without an index being built.
        if (s.forReading) {
            Engine::deferIndexes(s.path, k.primaryIndex(), {}, false);
            s.deferred = true;
        } else {
            ensurePrimaryIndex(s.path, k.primaryIndex());
        }
        if (!automatic)
            setStepNumber(k.stepOpen + 1);
        main.setFilePath(s.path);
        main.open();
        setStepNumber(automatic ? k.stepAuto + 1 : k.stepOpen + 2);
        lookup.setFilePath(s.path);
        lookup.open();
        setStepNumber(0);
    } catch (const std::exception &) {
        // The automatic open uses autoFailureWord in the fourth place; the hint to use the open
        // dialog ends every variant.
        const QString rest = QStringLiteral("\rBeim %1 der %2\r%3\rist ein Fehler aufgetreten!\rMöglicherweise hat diese Datei  "
                                            "n i c h t  das Format einer %4.\r%5")
                                 .arg(automatic ? QStringLiteral("automatischen Öffnen") : QStringLiteral("Öffnen"), word,
                                      inQuotes(s.path), automatic ? QString::fromUtf8(k.autoFailureWord) : word, openHint);
        showNumberedError(m_ui, rest);
        main.close();
        lookup.close();
        s.path = previousPath;
    }
}

void LongLivedDatabases::autoOpen(State &s)
{
    const Kind &k = *s.kind;
    const QString word = QString::fromUtf8(k.word);
    const QString openHint = QStringLiteral("Bitte öffnen Sie die gewünschte %1 mit dem Öffnen-Dialog.").arg(word);
    // With no remembered path there is nothing to try; the warning asks for the open dialog
    // instead.
    if (s.path.isEmpty()) {
        m_ui.message(MsgKind::Warning, QStringLiteral("Das automatische Öffnen der %1 ist fehlgeschlagen!\r%2").arg(word, openHint),
                     Buttons::Ok);
        emit changed(k.db);
        return;
    }
    if (!QFileInfo::exists(s.path)) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Die %1\r%2\rwurde  n i c h t  gefunden!\r%3").arg(word, inQuotes(s.path), openHint), Buttons::Ok);
        emit changed(k.db);
        return;
    }
    TableView &main = mainView(s), &lookup = lookupView(s);
    main.postIfEditing();
    lookup.postIfEditing();
    // An open view on the same file is kept as it is; only a view on another file is closed, and
    // if closing fails the views are closed without cleanup.
    if (main.isOpen() && !sameFile(main.filePath(), s.path)) {
        try {
            closeViews(s);
        } catch (const EngineError &) {
            main.close();
            lookup.close();
        }
    }
    if (!main.isOpen()) {
        // The current path is passed as the one to restore, so a failed automatic open keeps it
        // for the next attempt.
        openExisting(s, s.path, true);
    } else if (!lookup.isOpen()) {
        lookup.setFilePath(s.path);
        // Only the missing lookup view is opened here, without the width check, because the main
        // view already holds this file.
        lookup.open();
    }
    emit changed(k.db);
}

void LongLivedDatabases::saveAs(State &s)
{
    const Kind &k = *s.kind;
    const auto picked = m_ui.saveFile({QString::fromUtf8(k.saveAsTitle), QString::fromUtf8(k.filter), QStringLiteral("db"),
                                       s.dialogDir, s.path});
    if (!picked || picked->isEmpty())
        return;
    if (QFileInfo::exists(*picked)
        && m_ui.message(MsgKind::Warning,
                        QStringLiteral("Die Datei  %1  existiert bereits!  \rÜberschreiben?").arg(inQuotes(*picked)), Buttons::YesNo)
            != Answer::Yes)
        return;
    TableView &main = mainView(s), &lookup = lookupView(s);
    setStepNumber(k.stepSaveAs);
    try {
        closeViews(s);
        // changed is emitted while closed, so the display shows the database closed during the
        // copy.
        emit changed(k.db);
        setStepNumber(k.stepSaveAs + 1);
        // The copy is skipped when the source is missing or is the chosen file itself.
        if (QFileInfo::exists(s.path) && !sameFile(s.path, *picked))
            FileGroup::CopyFile(s.path, *picked);
        s.path = *picked;
        setStepNumber(k.stepSaveAs + 2);
        ensurePrimaryIndex(s.path, k.primaryIndex());
        main.setFilePath(s.path);
        main.open();
        lookup.setFilePath(s.path);
        lookup.open();
        // The dialog folder moves to the new file only after both views have opened.
        s.dialogDir = folderOf(s.path);
        setStepNumber(0);
    } catch (const std::exception &) {
        showNumberedError(m_ui);
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Beim Speichern unter.. der %1\rist ein Fehler aufgetreten!").arg(QString::fromUtf8(k.word)),
                     Buttons::Ok);
        main.close();
        lookup.close();
    }
    emit changed(k.db);
}

// --- club names -------------------------------------------------------------------------------

QString LongLivedDatabases::ClubNameOf(const QString &club, const QString &number)
{
    TableView &cl = m_dm.Cl;
    if (!cl.isOpen() || club.isEmpty())
        return {};
    const QString filter = cl.filter();
    const bool filtered = cl.filtered();
    // Controls are disabled so that widgets bound to the view do not follow the scan from record
    // to record.
    cl.disableControls();
    QString name;
    ClubBoatKeys::filterOn(cl, QStringLiteral("Club"), club);
    // The club number is compared in upper case on both sides, so "ab12" finds "AB12"; the first
    // matching record wins.
    const QString wanted = number.toUpper();
    for (cl.first(); !cl.eof(); cl.next()) {
        if (cl.text(QStringLiteral("DSVNr")).toUpper() == wanted) {
            name = cl.text(QStringLiteral("ClubName"));
            break;
        }
    }
    // The view's own index is set again together with the filter text and filtered flag saved
    // before the scan.
    cl.setIndexAndFilter(cl.indexName(), filter, filtered);
    cl.enableControls();
    return name;
}

} // namespace kelvane
