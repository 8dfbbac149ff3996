#include "data/FileGroup.h"

#include "common/ErrorReport.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "data/TableDefs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <unistd.h>

namespace kelvane {

namespace {

const QString LettersRKSEW = QStringLiteral("RKSEW");
const QString OverwriteQuestion = QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?");

QString withoutExtension(const QString &path)
{
    return path.left(path.size() - 4);
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

/// The saved file of a group for a table letter: base + ".K47". On a case-sensitive file system
/// a group written elsewhere may carry ".k47"; such a file is found as well.
QString savedFile(const QString &base, QChar letter)
{
    const QString exact = base + QLatin1Char('.') + letter + QStringLiteral("47");
    if (QFileInfo::exists(exact))
        return exact;
    const QFileInfo info(exact);
    const QStringList hits = QDir(info.absolutePath()).entryList({info.fileName()}, QDir::Files | QDir::CaseSensitive);
    if (!hits.isEmpty())
        return exact;
    for (const QString &name : QDir(info.absolutePath()).entryList(QDir::Files))
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return info.absolutePath() + QLatin1Char('/') + name;
    return exact;
}

/// Copies several files so that either all targets are replaced or none is: each source goes
/// to a temporary file beside its target first, and only when every copy is on disk are the
/// temporaries renamed over the targets. `finish` may change a temporary before it is renamed
/// (it throws EngineError to refuse). Throws EngineError naming the file that failed.
void copyFilesTogether(const std::vector<std::pair<QString, QString>> &pairs,
                       const std::function<void(const QString &temp)> &finish = {})
{
    std::vector<QString> temps;
    auto removeTemps = [&] {
        for (const QString &t : temps)
            QFile::remove(t);
    };
    for (const auto &[source, target] : pairs) {
        const QString temp = target + QStringLiteral(".kvtmp");
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            removeTemps();
            throw EngineError(source, in.errorString());
        }
        QFile out(temp);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            removeTemps();
            throw EngineError(target, out.errorString());
        }
        temps.push_back(temp);
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
                removeTemps();
                throw EngineError(source, in.errorString());
            }
            if (out.write(chunk) != chunk.size()) {
                removeTemps();
                throw EngineError(target, out.errorString());
            }
        }
        if (!out.flush() || ::fsync(out.handle()) != 0) {
            removeTemps();
            throw EngineError(target, out.errorString());
        }
        out.close();
        if (finish) {
            try {
                finish(temp);
            } catch (const EngineError &) {
                removeTemps();
                throw EngineError(target, QStringLiteral("Datei kann nicht geschrieben werden"));
            }
        }
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (std::rename(QFile::encodeName(temps[i]).constData(), QFile::encodeName(pairs[i].second).constData()) != 0) {
            for (size_t j = i; j < temps.size(); ++j)
                QFile::remove(temps[j]);
            throw EngineError(pairs[i].second, QStringLiteral("Datei kann nicht ersetzt werden"));
        }
    }
}

} // namespace

FileGroup::FileGroup(TDataModule2 &dm, UserInterface &ui) : m_dm(dm), m_ui(ui) {}

void FileGroup::setObserver(FileGroupObserver *observer)
{
    m_observer = observer ? observer : &m_nullObserver;
}

QString FileGroup::workingPath(QChar letter) const
{
    return m_base.isEmpty() ? QString() : m_base + letter + QStringLiteral(".db");
}

QString FileGroup::title() const
{
    if (!isOpen())
        return QString();
    return m_untitled ? QStringLiteral("Unbenannt.r47") : m_currentPath;
}

void FileGroup::setBase(const QString &base)
{
    m_base = base;
}

QString FileGroup::describeFailure(const QString &path) const
{
    // A failing working file is named by the saved file it came from, which is what the person
    // at the desk knows.
    if (!m_untitled && !m_base.isEmpty()) {
        for (QChar letter : LettersRKSEW + QLatin1Char('C'))
            if (path == workingPath(letter))
                return letter == QLatin1Char('R') ? m_currentPath : savedFile(m_base, letter);
    }
    return path;
}

// --- changed state ----------------------------------------------------------------------------

void FileGroup::MarkChanged()
{
    m_saved = false;
    m_observer->savedStateChanged(false);
}

void FileGroup::MarkSaved()
{
    m_saved = true;
    m_observer->savedStateChanged(true);
}

// --- copying ----------------------------------------------------------------------------------

void FileGroup::CopyFile(const QString &source, const QString &target)
{
    copyFilesTogether({{source, target}});
}

void FileGroup::CopyFileKeepDate(const QString &source, const QString &target)
{
    CopyFile(source, target);
    const QDateTime modified = QFileInfo(source).lastModified();
    QFile f(target);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(modified, QFileDevice::FileModificationTime);
}

// --- tables -----------------------------------------------------------------------------------

void FileGroup::PostAll()
{
    TDataModule2 &d = m_dm;
    for (TableView *v : {&d.Regatta, &d.Segler, &d.Seg, &d.SeGr, &d.SeMei, &d.SeSta})
        if (v->isOpen())
            v->postIfEditing();
    if (!IsSaved())
        recountEntries();
    // The views after Crew are not named by the original order; their pending edits would be
    // lost when the tables are closed, so they are posted last.
    for (TableView *v : {&d.Klassen, &d.Ergeb, &d.Wf, &d.Crew, &d.Klass, &d.KlassDr, &d.SegZE, &d.SegDr, &d.ErgDr, &d.WfDr})
        if (v->isOpen())
            v->postIfEditing();
}

void FileGroup::recountEntries()
{
    TableView &seg = m_dm.Seg;
    TableView &kl = m_dm.Klassen;
    if (!seg.isOpen() || !kl.isOpen())
        return;
    std::array<int, 16> counts{};
    // Only six fields of every entry matter: read them straight from the file.
    TableScan scan(seg.filePath(), {QStringLiteral("PKl"), QStringLiteral("SK1"), QStringLiteral("SK2"),
                                    QStringLiteral("SK3"), QStringLiteral("SK4"), QStringLiteral("SK5")},
                   QString(), TableScan::StoredOrder);
    while (scan.next()) {
        for (int f = 0; f < 6; ++f) {
            const QString t = scan.text(f).trimmed();
            if (t.isEmpty())
                continue;
            const int n = t.toInt();
            if (n >= 1 && n <= 15)
                ++counts[static_cast<size_t>(n)];
        }
    }

    kl.disableControls();
    const int keepPos = kl.recNo();
    for (kl.first(); !kl.eof(); kl.next()) {
        const int nr = kl.integer(QStringLiteral("KlNr"));
        if (nr < 1 || nr > 15)
            continue;
        const int count = counts[static_cast<size_t>(nr)];
        m_dm.classCache[nr].entryCount = count;
        if (kl.isNull(QStringLiteral("Anz_Segler")) || kl.integer(QStringLiteral("Anz_Segler")) != count) {
            if (kl.edit()) {
                kl.setInteger(QStringLiteral("Anz_Segler"), count);
                kl.post();
            }
        }
    }
    if (keepPos >= 0)
        kl.moveTo(keepPos);
    kl.enableControls();
}

void FileGroup::CloseAllTables()
{
    // The working files keep their indexes: the saved copies lose theirs as they are written
    // (writeSavedFiles), and a reopen need not build them again.
    for (QChar letter : LettersRKSEW + QLatin1Char('C')) {
        if (letter == QLatin1Char('C') && !QFileInfo::exists(workingPath(letter)))
            continue;
        for (TableView *v : m_dm.viewsOf(letter)) {
            v->close();
            v->setIndexName(QString());
        }
    }
}

void FileGroup::ensureIndexes(QChar letter)
{
    const QString primary = TableDefs::primaryIndex(letter);
    if (!primary.isEmpty())
        Engine::ensureIndexes(workingPath(letter), primary, TableDefs::secondaryIndexes(letter));
}

void FileGroup::pointViews()
{
    for (QChar letter : LettersRKSEW)
        for (TableView *v : m_dm.viewsOf(letter))
            v->setFilePath(workingPath(letter));
    m_dm.Crew.setFilePath(QFileInfo::exists(workingPath(QLatin1Char('C'))) ? workingPath(QLatin1Char('C')) : QString());
    m_dm.setDatabaseFolder(folderOf(workingPath(QLatin1Char('R'))));
}

void FileGroup::OpenAllTables()
{
    BusyCursor busy(m_ui);
    pointViews();
    TDataModule2 &d = m_dm;
    QChar step = QLatin1Char('R');
    // Each file's connection is held from its indexes to its last view.
    auto indexAndOpen = [&](QChar letter, std::initializer_list<TableView *> views) {
        const FileHold hold(workingPath(letter));
        ensureIndexes(letter);
        for (TableView *v : views)
            v->open();
    };
    try {
        d.Regatta.open();
        step = QLatin1Char('K');
        indexAndOpen(step, {&d.Klassen, &d.Klass});
        step = QLatin1Char('S');
        indexAndOpen(step, {&d.Segler, &d.Seg, &d.SeGr, &d.SeMei, &d.SeSta, &d.SegZE, &d.SegDr});
        if (QFileInfo::exists(workingPath(QLatin1Char('C'))))
            indexAndOpen(QLatin1Char('C'), {&d.Crew});
        step = QLatin1Char('E');
        indexAndOpen(step, {&d.Ergeb, &d.ErgDr});
        step = QLatin1Char('W');
        indexAndOpen(step, {&d.Wf});
    } catch (const EngineError &) {
        m_failedPath = workingPath(step);
    }
}

void FileGroup::createTables()
{
    for (QChar letter : LettersRKSEW + QLatin1Char('C')) {
        const QString path = workingPath(letter);
        try {
            Engine::createTable(path, TableDefs::fields(letter), TableDefs::tableName(letter));
            ensureIndexes(letter);
            const auto views = m_dm.viewsOf(letter);
            for (TableView *v : views)
                v->setFilePath(path);
            // The print views are opened by the list code when it needs them.
            for (TableView *v : views)
                if (v != &m_dm.KlassDr && v != &m_dm.WfDr)
                    v->open();
        } catch (const EngineError &) {
            m_failedPath = path;
        }
    }
    m_dm.setDatabaseFolder(folderOf(workingPath(QLatin1Char('R'))));
}

void FileGroup::deleteWorkingFiles()
{
    for (QChar letter : LettersRKSEW + QLatin1Char('C')) {
        const QString path = workingPath(letter);
        if (!path.isEmpty()) {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
    }
}

bool FileGroup::writeSavedFiles(const QString &targetBase, bool withCrew)
{
    std::vector<std::pair<QString, QString>> copies;
    copies.emplace_back(workingPath(QLatin1Char('R')), m_savedPath);
    for (QChar letter : QStringLiteral("KSEW"))
        copies.emplace_back(workingPath(letter), targetBase + QLatin1Char('.') + letter + QStringLiteral("47"));
    if (withCrew)
        copies.emplace_back(workingPath(QLatin1Char('C')), targetBase + QStringLiteral(".C47"));
    try {
        // The saved files carry no index: the copies lose theirs, and the working files keep
        // them, so reopening after a save need not build them again.
        copyFilesTogether(copies, [](const QString &temp) { Engine::stripIndexesOfCopy(temp); });
    } catch (const EngineError &e) {
        m_ui.message(MsgKind::Warning, QStringLiteral("Beim Speichern der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(e.file()),
                     Buttons::Ok);
        return false;
    }
    return true;
}

bool FileGroup::crewRecordsEmpty()
{
    TableView &crew = m_dm.Crew;
    if (!crew.isOpen())
        return true;
    const bool link = crew.masterLinkActive();
    crew.disableControls();
    crew.setMasterLinkActive(false);
    bool empty = true;
    for (crew.first(); !crew.eof() && empty; crew.next()) {
        for (const FieldDef &f : crew.fieldDefs()) {
            if (f.name.compare(QLatin1String("SSNr"), Qt::CaseInsensitive) != 0 && !crew.isNull(f.name)) {
                empty = false;
                break;
            }
        }
    }
    crew.setMasterLinkActive(link);
    crew.enableControls();
    return empty;
}

int FileGroup::largestCrewSize()
{
    int largest = m_dm.classCache.largestCrewSize();
    TableView &kl = m_dm.Klass;
    if (!kl.isOpen())
        return largest;
    kl.disableControls();
    kl.refresh();
    for (kl.first(); !kl.eof(); kl.next())
        largest = std::max(largest, kl.text(QStringLiteral("Msch_St")).trimmed().toInt());
    kl.enableControls();
    return largest;
}

void FileGroup::EnsureCrewTable()
{
    const QString path = workingPath(QLatin1Char('C'));
    if (!isOpen() || QFileInfo::exists(path))
        return;
    TableView &seg = m_dm.Segler;
    TableView &crew = m_dm.Crew;
    setStepNumber(180);
    const QString index = seg.indexName(), filter = seg.filter();
    const bool filtered = seg.filtered();
    seg.disableControls();
    try {
        Engine::createTable(path, TableDefs::fields(QLatin1Char('C')), TableDefs::tableName(QLatin1Char('C')));
        ensureIndexes(QLatin1Char('C'));
        crew.setFilePath(path);
        crew.open();
        seg.setIndexAndFilter(QString(), filter, false);
        crew.setMasterLinkActive(false);
        {
            TransactionScope tx{&crew};
            for (seg.first(); !seg.eof(); seg.next()) {
                const QString key = seg.text(QStringLiteral("SSNr"));
                if (crew.findKey({key}))
                    continue;
                crew.insert();
                crew.setText(QStringLiteral("SSNr"), key);
                crew.post();
            }
        }
        crew.setMasterLinkActive(true);
        seg.setIndexAndFilter(index, filter, filtered);
        seg.enableControls();
        setStepNumber(0);
    } catch (const std::exception &) {
        crew.setMasterLinkActive(true);
        seg.enableControls();
        showNumberedError(m_ui);
    }
}

// --- life cycle -------------------------------------------------------------------------------

void FileGroup::NewFileGroup()
{
    CloseFileGroup();
    if (!IsSaved() || m_closeCancelled)
        return;
    m_untitled = true;
    m_savedPath.clear();
    m_failedPath.clear();
    m_currentPath = QDir(m_dataFolder).filePath(QStringLiteral("Unbenannt")) + QStringLiteral("R.db");
    setBase(withoutExtension(m_currentPath));
    m_observer->resetRegattaState();
    m_dm.classCache.reset();
    {
        BusyCursor busy(m_ui);
        createTables();
    }
    m_observer->openLongLivedDatabases();
    if (!m_failedPath.isEmpty()) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Beim Erzeugen der neuen Datei \"%1\"\rist ein Fehler aufgetreten!").arg(m_failedPath),
                     Buttons::Ok);
        CloseFileGroup();
        return;
    }
    m_observer->fillNewRegattaSettings();
    MarkSaved();
    m_observer->groupOpened(true);
    m_observer->titleChanged(title());
}

void FileGroup::OpenFileGroup()
{
    FileDialogOptions options{QStringLiteral("Datei-Gruppe öffnen..."), QString::fromLatin1(FileFilter), QStringLiteral("r47"),
                              openDialogDir, openDialogFileName};
    const auto picked = m_ui.openFile(options);
    if (!picked)
        return;
    if (picked->isEmpty()) {
        m_failedPath = QStringLiteral("Abbruch");
        return;
    }
    OpenFileGroupPath(*picked);
}

void FileGroup::OpenFileGroupPath(const QString &picked)
{
    m_failedPath.clear();
    CloseFileGroup();
    if (!IsSaved() || m_closeCancelled)
        return;
    m_currentPath = picked;
    m_dataFolder = folderOf(picked);
    openDialogDir = saveDialogDir = m_dataFolder;
    m_observer->resetRegattaState();
    m_dm.classCache.reset();
    MarkSaved();
    setBase(withoutExtension(m_currentPath));
    m_untitled = false;

    for (QChar letter : LettersRKSEW) {
        const QString file = letter == QLatin1Char('R') ? m_currentPath : savedFile(m_base, letter);
        if (!QFileInfo::exists(file)) {
            const QString named = letter == QLatin1Char('R') ? m_currentPath : m_base + QLatin1Char('.') + letter + QStringLiteral("47");
            m_ui.message(MsgKind::Warning, QStringLiteral("Die Datei  \"%1\"\rwurde nicht gefunden!").arg(named), Buttons::Ok);
            setBase(QString());
            m_currentPath.clear();
            return;
        }
    }

    {
        BusyCursor busy(m_ui);
        std::vector<std::pair<QString, QString>> copies;
        copies.emplace_back(m_currentPath, workingPath(QLatin1Char('R')));
        for (QChar letter : QStringLiteral("KSEW"))
            copies.emplace_back(savedFile(m_base, letter), workingPath(letter));
        const QString crew = savedFile(m_base, QLatin1Char('C'));
        QFile::remove(workingPath(QLatin1Char('C'))); // a crew file left over from another run is not this group's
        if (QFileInfo::exists(crew))
            copies.emplace_back(crew, workingPath(QLatin1Char('C')));
        try {
            copyFilesTogether(copies);
            for (QChar letter : LettersRKSEW) // groups written before a field was widened
                Engine::widenTextFields(workingPath(letter), TableDefs::fields(letter));
            OpenAllTables();
        } catch (const EngineError &e) {
            m_failedPath = e.file();
        }
    }
    m_observer->openLongLivedDatabases();
    if (!m_failedPath.isEmpty()) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(describeFailure(m_failedPath)),
                     Buttons::Ok);
        CloseFileGroup();
        m_currentPath.clear();
        return;
    }
    m_savedPath = m_currentPath;
    MarkSaved();
    m_observer->applyRegattaSettings();
    m_observer->groupOpened(false);
    m_observer->titleChanged(title());
}

void FileGroup::SaveFileGroupAs()
{
    FileDialogOptions options{QStringLiteral("Datei-Gruppe Speichern unter..."), QString::fromLatin1(FileFilter),
                              QStringLiteral("r47"), saveDialogDir, m_untitled ? QString() : m_currentPath};
    const auto picked = m_ui.saveFile(options);
    const QString keptSavedPath = m_untitled ? QString() : m_currentPath;
    if (!picked || picked->isEmpty()) {
        m_savedPath = keptSavedPath;
        return;
    }
    if (picked->startsWith(QLatin1String("A:")) || picked->startsWith(QLatin1String("a:"))) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Das Speichern der Dateigruppe mit \"Speichern unter..\" auf ein\rDiskettenlaufwerk ist nicht möglich!\r\r"
                                    "Bitte schließen Sie die Dateigruppe in Kelvane, und kopieren Sie\rdann die Dateigruppe (5 oder 6 Dateien) "
                                    "mit dem Explorer auf die Diskette."),
                     Buttons::Ok);
        return;
    }
    if (QFileInfo::exists(*picked)
        && m_ui.message(MsgKind::Warning, OverwriteQuestion, Buttons::YesNo) != Answer::Yes) {
        m_savedPath = keptSavedPath;
        return;
    }
    const QString previousCurrent = m_currentPath, previousSaved = m_savedPath;
    m_savedPath = m_currentPath = *picked;
    saveDialogDir = openDialogDir = folderOf(*picked);
    openDialogFileName = *picked;
    if (SaveFileGroup(true)) {
        m_untitled = false;
        m_observer->titleChanged(title());
    } else if (isOpen()) {
        m_currentPath = previousCurrent;
        m_savedPath = previousSaved;
    }
}

bool FileGroup::SaveFileGroup(bool saveAsMode)
{
    if (!isOpen())
        return false;
    TDataModule2 &d = m_dm;
    m_observer->rememberSelections();
    const std::vector<TableView *> quiet{&d.Klassen, &d.Segler, &d.Seg, &d.SegZE};
    for (TableView *v : quiet)
        v->disableControls();
    auto enableAll = [&] {
        for (TableView *v : quiet)
            v->enableControls();
    };

    PostAll();
    CloseAllTables();
    const QString newBase = withoutExtension(m_savedPath);
    const bool hasCrew = QFileInfo::exists(workingPath(QLatin1Char('C')));
    {
        BusyCursor busy(m_ui);
        if (!writeSavedFiles(newBase, hasCrew)) {
            // Nothing was replaced: the working files are untouched, so the group simply stays
            // open and changed, and the person can save elsewhere.
            m_failedPath.clear();
            OpenAllTables();
            enableAll();
            if (!m_failedPath.isEmpty()) {
                m_ui.message(MsgKind::Warning,
                             QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(m_failedPath), Buttons::Ok);
                return false;
            }
            m_observer->restoreSelections();
            MarkChanged();
            return false;
        }
        // A crew file of a group saved earlier under this name does not belong to this one.
        if (!hasCrew)
            QFile::remove(newBase + QStringLiteral(".C47"));
    }

    m_failedPath.clear();
    if (saveAsMode) {
        deleteWorkingFiles();
        m_currentPath = m_savedPath;
        setBase(newBase);
        std::vector<std::pair<QString, QString>> copies;
        copies.emplace_back(m_savedPath, workingPath(QLatin1Char('R')));
        for (QChar letter : QStringLiteral("KSEW"))
            copies.emplace_back(newBase + QLatin1Char('.') + letter + QStringLiteral("47"), workingPath(letter));
        if (QFileInfo::exists(newBase + QStringLiteral(".C47")))
            copies.emplace_back(newBase + QStringLiteral(".C47"), workingPath(QLatin1Char('C')));
        try {
            copyFilesTogether(copies);
        } catch (const EngineError &e) {
            m_failedPath = e.file();
        }
        m_untitled = false;
    }
    if (m_failedPath.isEmpty())
        OpenAllTables();
    enableAll();
    if (!m_failedPath.isEmpty()) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(describeFailure(m_failedPath)),
                     Buttons::Ok);
        MarkSaved(); // the saved files are complete; the close may remove the working files
        CloseFileGroup();
        return false;
    }
    d.Klassen.refresh();
    m_observer->restoreSelections();
    m_observer->titleChanged(title());
    MarkSaved();
    return true;
}

void FileGroup::SaveCommand()
{
    if (!isOpen())
        return;
    PostAll();
    if (QFileInfo(m_base).fileName() == QLatin1String("Unbenannt"))
        SaveFileGroupAs();
    else
        SaveFileGroup();
}

void FileGroup::CloseFileGroup()
{
    m_closeCancelled = false;
    if (!isOpen()) {
        MarkSaved();
        m_observer->groupClosed();
        return;
    }
    const bool crewExists = QFileInfo::exists(workingPath(QLatin1Char('C')));
    const bool crewEmpty = crewExists ? crewRecordsEmpty() : true;
    PostAll();
    const int crewSize = largestCrewSize();

    bool writeBack = false;
    bool ranSaveAs = false;
    if (!IsSaved()) {
        const QString name = m_savedPath.isEmpty() ? QStringLiteral("Unbenannt.R47") : QFileInfo(m_savedPath).fileName();
        const Answer a = m_ui.message(MsgKind::Confirmation,
                                      QStringLiteral("Daten in  '%1'  geändert und  n i c h t  gesichert!   Sichern?").arg(name),
                                      Buttons::YesNoCancel);
        if (a == Answer::Cancel) {
            m_closeCancelled = true;
            return;
        }
        if (a == Answer::No) {
            if (m_untitled)
                m_untitled = false;
            MarkSaved();
        } else if (m_untitled) {
            ranSaveAs = true;
            SaveFileGroupAs();
        } else {
            writeBack = true;
        }
    }
    if (ranSaveAs && (!IsSaved() || !isOpen())) {
        if (isOpen())
            m_closeCancelled = true;
        return;
    }
    finishClose(writeBack, crewExists, crewEmpty, crewSize);
}

bool FileGroup::SaveAndCloseFileGroup()
{
    m_closeCancelled = false;
    if (!isOpen() || m_untitled)
        return false;
    const bool crewExists = QFileInfo::exists(workingPath(QLatin1Char('C')));
    const bool crewEmpty = crewExists ? crewRecordsEmpty() : true;
    PostAll();
    const int crewSize = largestCrewSize();
    finishClose(true, crewExists, crewEmpty, crewSize);
    return !isOpen();
}

void FileGroup::finishClose(bool writeBack, bool crewExists, bool crewEmpty, int crewSize)
{
    CloseAllTables();

    if (writeBack) {
        if (!writeSavedFiles(m_base, crewExists)) {
            // The working files keep the only copy of the changes: reopen them instead of
            // deleting them, and keep the group open and changed.
            m_failedPath.clear();
            OpenAllTables();
            m_closeCancelled = true;
            return;
        }
        MarkSaved();
    }

    deleteWorkingFiles();
    if (crewSize < 4 && crewEmpty) {
        const QString crewSaved = savedFile(m_base, QLatin1Char('C'));
        if (!m_untitled && QFileInfo::exists(crewSaved))
            QFile::remove(crewSaved);
    }
    m_observer->closeFinishWindow();
    m_dm.classCache.reset();
    setBase(QString());
    m_observer->titleChanged(QString());
    m_observer->groupClosed();
}

void FileGroup::DeleteFileGroup()
{
    FileDialogOptions options{QStringLiteral("Datei-Gruppe löschen..."), QString::fromLatin1(FileFilter), QStringLiteral("r47"),
                              openDialogDir, deleteDialogFileName};
    const auto picked = m_ui.openFile(options);
    if (!picked || picked->isEmpty())
        return;
    if (isOpen() && *picked == m_currentPath) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die zu löschende Regatta-Datei ist geöffnet!\rBitte schliessen Sie die Datei und wiederholen Sie dann den Löschvorgang."),
                     Buttons::Ok);
        return;
    }
    if (!QFileInfo::exists(*picked))
        return;
    if (m_ui.message(MsgKind::Warning, QStringLiteral("Wollen Sie die Datei \"%1\" wirklich löschen?").arg(*picked), Buttons::YesNo)
        != Answer::Yes)
        return;
    QFile::remove(*picked);
    const QString base = withoutExtension(*picked);
    for (QChar letter : QStringLiteral("KSEWC")) {
        const QString f = savedFile(base, letter);
        if (QFileInfo::exists(f))
            QFile::remove(f);
    }
    deleteDialogFileName.clear();
}

void FileGroup::CopyFileGroup()
{
    const auto source = m_ui.openFile({QStringLiteral("Welche Datei-Gruppe soll kopiert/gesichert werden?"), QString::fromLatin1(FileFilter),
                                       QStringLiteral("r47"), copySourceDir, QString()});
    if (!source || source->isEmpty() || !QFileInfo::exists(*source))
        return;
    if (isOpen() && *source == m_currentPath) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die zu kopierende Datei-Gruppe ist geöffnet!\rBitte schliessen Sie die Datei-Grupe in Kelvane und "
                                    "wiederholen Sie dann den Kopiervorgang."),
                     Buttons::Ok);
        return;
    }
    const auto target = m_ui.saveFile({QStringLiteral("Pfad/Dateiname der kopierten/gesicherten Datei-Gruppe?"), QString::fromLatin1(FileFilter),
                                       QStringLiteral("r47"), copyTargetDir, QFileInfo(*source).fileName()});
    if (!target || target->isEmpty())
        return;
    if (*target == *source) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die Datei  %1\rkann nicht unter gleichem Namen in das gleiche Verzeichnis kopiert werden!\r"
                                    "Quell-Datei und Ziel-Datei sind gleich!").arg(*source),
                     Buttons::Ok);
        return;
    }
    if (QFileInfo::exists(*target) && m_ui.message(MsgKind::Warning, OverwriteQuestion, Buttons::YesNo) != Answer::Yes)
        return;

    const QString sourceBase = withoutExtension(*source), targetBase = withoutExtension(*target);
    auto targetFile = [&](QChar letter) {
        return letter == QLatin1Char('R') ? *target : targetBase + QLatin1Char('.') + letter + QStringLiteral("47");
    };
    auto removeTargets = [&] {
        for (QChar letter : QStringLiteral("RKSEWC"))
            QFile::remove(targetFile(letter));
    };
    setStepNumber(621);
    try {
        copySourceDir = folderOf(*source);
        copyTargetDir = folderOf(*target);
        BusyCursor busy(m_ui);
        setStepNumber(622);
        QString missing;
        for (QChar letter : LettersRKSEW) {
            const QString file = letter == QLatin1Char('R') ? *source : savedFile(sourceBase, letter);
            if (QFileInfo::exists(file))
                CopyFileKeepDate(file, targetFile(letter));
            else
                missing = sourceBase + QLatin1Char('.') + letter + QStringLiteral("47");
        }
        const QString crew = savedFile(sourceBase, QLatin1Char('C'));
        if (QFileInfo::exists(crew))
            CopyFileKeepDate(crew, targetFile(QLatin1Char('C')));
        else
            QFile::remove(targetFile(QLatin1Char('C'))); // an older group's crew file must not join this copy
        setStepNumber(0);
        if (!missing.isEmpty()) {
            m_ui.message(MsgKind::Error, QStringLiteral("Die zu kopierende Datei \r%1\rwurde nicht gefunden!").arg(missing), Buttons::Ok);
            removeTargets();
        }
    } catch (const std::exception &) {
        showNumberedError(m_ui);
        removeTargets();
    }
}

} // namespace kelvane
