// The saved files of a regatta group under damaged files, crashes, failing renames and a second
// program: what is saved is never lost, reverted or mixed.
#include "data/FileGroup.h"
#include "data/GroupFiles.h"
#include "data/GroupLock.h"
#include "data/TDataModule2.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace kelvane;

namespace {

/// One program's objects on a group: its desk, data module and file group.
struct Desk {
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};

    explicit Desk(const QString &folder) { group.setDataFolder(folder); }

    void open(const QString &file)
    {
        ui.fileNext(file);
        group.OpenFileGroup();
    }

    /// Writes the generation mark into the regatta, the class, the entry and its crew.
    void mark(const QString &generation)
    {
        auto set = [&](TableView &v, const QString &field) {
            v.first();
            ASSERT_FALSE(v.eof());
            ASSERT_TRUE(v.edit());
            v.setText(field, generation);
            ASSERT_TRUE(v.post());
        };
        set(dm.Regatta, QStringLiteral("RegName"));
        set(dm.Klassen, QStringLiteral("KlName"));
        set(dm.Segler, QStringLiteral("YachtName"));
        dm.Crew.setMasterLinkActive(false);
        set(dm.Crew, QStringLiteral("Crew4Name"));
        dm.Crew.setMasterLinkActive(true);
        group.MarkChanged();
    }

    /// The generation marks of the open group, one per file that carries one.
    QStringList marks()
    {
        QStringList out;
        for (auto [view, field] : {std::pair{&dm.Regatta, "RegName"}, {&dm.Klassen, "KlName"}, {&dm.Segler, "YachtName"}}) {
            view->first();
            out << view->text(QString::fromLatin1(field));
        }
        dm.Crew.setMasterLinkActive(false);
        dm.Crew.first();
        out << dm.Crew.text(QStringLiteral("Crew4Name"));
        dm.Crew.setMasterLinkActive(true);
        return out;
    }
};

class GroupSafetyTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString kiel;

    void SetUp() override { kiel = tmp.filePath(QStringLiteral("Kiel.r47")); }
    void TearDown() override { GroupFiles::hooks() = {}; }

    QString path(const QString &name) const { return tmp.filePath(name); }

    /// A saved group Kiel.r47 of six files: a class of five, one entry with its crew, marked "A".
    void saveGroupA()
    {
        Desk d(tmp.path());
        d.group.NewFileGroup();
        ASSERT_TRUE(d.dm.Regatta.insert());
        ASSERT_TRUE(d.dm.Regatta.post());
        ASSERT_TRUE(d.dm.Klassen.insert());
        d.dm.Klassen.setInteger(QStringLiteral("KlNr"), 1);
        d.dm.Klassen.setText(QStringLiteral("Msch_St"), QStringLiteral("5"));
        ASSERT_TRUE(d.dm.Klassen.post());
        ASSERT_TRUE(d.dm.Segler.insert());
        d.dm.Segler.setText(QStringLiteral("SSNr"), QStringLiteral("E1"));
        d.dm.Segler.setText(QStringLiteral("PKl"), QStringLiteral("1"));
        ASSERT_TRUE(d.dm.Segler.post());
        d.dm.Crew.setMasterLinkActive(false);
        if (d.dm.Crew.recordCount() == 0) {
            ASSERT_TRUE(d.dm.Crew.insert());
            d.dm.Crew.setText(QStringLiteral("SSNr"), QStringLiteral("E1"));
            ASSERT_TRUE(d.dm.Crew.post());
        }
        d.dm.Crew.setMasterLinkActive(true);
        d.mark(QStringLiteral("A"));
        d.ui.fileNext(kiel);
        d.group.SaveCommand();
        d.group.CloseFileGroup();
        ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("Kiel.C47"))));
    }

    /// Every file in the folder with its bytes.
    std::map<QString, QByteArray> folderBytes() const
    {
        std::map<QString, QByteArray> out;
        for (const QString &name : QDir(tmp.path()).entryList(QDir::Files)) {
            QFile f(path(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            out[name] = f.readAll();
        }
        return out;
    }

    QStringList marksOfSavedGroup()
    {
        Desk d(tmp.path());
        d.open(kiel);
        EXPECT_TRUE(d.group.isOpen()) << d.ui.texts().join(QLatin1Char('|')).toStdString();
        if (!d.group.isOpen())
            return {};
        const QStringList m = d.marks();
        d.group.CloseFileGroup();
        return m;
    }

    static void writeFile(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    static qint64 deadPid()
    {
        QProcess p;
        p.start(QStringLiteral("true"), {});
        p.waitForFinished();
        return p.processId() > 0 ? p.processId() : 999999;
    }

    /// A lock as a program that was killed leaves it.
    static void writeStaleLock(const QString &lockFile, bool changed)
    {
        writeFile(lockFile, QStringLiteral("pid=%1\nhost=%2\nsince=2026-12-13T07:00:00\nchanged=%3\nend\n")
                                .arg(deadPid())
                                .arg(GroupLock::hostName())
                                .arg(changed ? 1 : 0)
                                .toUtf8());
    }
};

const QStringList A{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A")};
const QStringList B{QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("B")};

/// Opening and closing a group without a change goes around the save: no step of a replace is
/// taken, and the folder is as it was before; the first change and a save still work.
TEST_F(GroupSafetyTest, AnOpenWithoutChangesTakesNoStepOfASaveAndLeavesTheFolderAsItWas)
{
    saveGroupA();
    const auto before = folderBytes();
    QStringList steps;
    GroupFiles::hooks().step = [&](const QString &s) { steps << s; };
    {
        Desk d(tmp.path());
        d.open(kiel);
        ASSERT_TRUE(d.group.isOpen());
        EXPECT_EQ(d.marks(), A);
        d.group.CloseFileGroup();
    }
    EXPECT_TRUE(steps.isEmpty()) << steps.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(folderBytes(), before);
    GroupFiles::hooks() = {};

    Desk d(tmp.path());
    d.open(kiel);
    d.mark(QStringLiteral("B"));
    d.group.SaveCommand();
    ASSERT_TRUE(d.group.IsSaved());
    d.group.CloseFileGroup();
    EXPECT_EQ(marksOfSavedGroup(), B);
}

TEST_F(GroupSafetyTest, AFailedOpenNamesTheFileAndLeavesEverySavedFileAsItWas)
{
    saveGroupA();
    const QByteArray kBytes = [&] {
        QFile f(path(QStringLiteral("Kiel.K47")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    struct Case {
        const char *name;
        const char *file;      // replaced in the saved group
        QByteArray content;    // its new content
        const char *named;     // the file the message names
    };
    const std::vector<Case> cases{
        {"damaged regatta file", "Kiel.r47", QByteArray("SQLite format 3\0garbage", 23), "Kiel.r47"},
        {"damaged class file", "Kiel.K47", QByteArray(4096, 'x'), "Kiel.K47"},
        {"class file in place of the regatta file", "Kiel.r47", kBytes, "Kiel.r47"},
        {"damaged crew file", "Kiel.C47", QByteArray("nothing of ours"), "Kiel.C47"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir backup;
        for (const QString &name : QDir(tmp.path()).entryList(QDir::Files))
            QFile::copy(path(name), backup.filePath(name));
        writeFile(path(QString::fromLatin1(c.file)), c.content);
        const auto before = folderBytes();

        Desk d(tmp.path());
        d.open(kiel);
        EXPECT_FALSE(d.group.isOpen());
        ASSERT_FALSE(d.ui.messages.empty());
        EXPECT_EQ(d.ui.messages.back().text, QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!")
                                                 .arg(path(QString::fromLatin1(c.named))));
        EXPECT_EQ(folderBytes(), before); // the crew file above all: it used to be removed

        QFile::remove(path(QString::fromLatin1(c.file)));
        QFile::copy(backup.filePath(QString::fromLatin1(c.file)), path(QString::fromLatin1(c.file)));
    }
    EXPECT_EQ(marksOfSavedGroup(), A);
}

TEST_F(GroupSafetyTest, ASecondProgramIsRefusedUntilTheFirstClosesAndAStaleLockIsTakenOver)
{
    saveGroupA();
    Desk first(tmp.path());
    first.open(kiel);
    ASSERT_TRUE(first.group.isOpen());

    Desk second(tmp.path());
    second.open(kiel);
    EXPECT_FALSE(second.group.isOpen());
    ASSERT_EQ(second.ui.messages.size(), 1u);
    EXPECT_TRUE(second.ui.messages[0].text.startsWith(QStringLiteral("Die Regatta \"%1\" ist bereits geöffnet\r(Programm-Nr. ").arg(kiel)))
        << second.ui.messages[0].text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("KielR.db")))); // the first one's work is untouched

    // Save As or copy onto the open group is refused as well.
    second.group.NewFileGroup();
    second.ui.fileNext(kiel);
    second.ui.answerNext(Answer::Yes); // overwrite?
    second.group.SaveFileGroupAs();
    EXPECT_TRUE(second.ui.messages.back().text.startsWith(QStringLiteral("Die Regatta \"%1\" ist in einem anderen Programm geöffnet").arg(kiel)));
    EXPECT_TRUE(second.group.untitled());
    second.group.CloseFileGroup();

    first.group.CloseFileGroup();
    second.open(kiel);
    EXPECT_TRUE(second.group.isOpen());
    second.group.CloseFileGroup();

    // A lock whose program is gone is taken over without a question (nothing was changed).
    writeStaleLock(path(QStringLiteral("KielR.db.lock")), false);
    Desk third(tmp.path());
    third.open(kiel);
    EXPECT_TRUE(third.group.isOpen());
    EXPECT_TRUE(third.group.IsSaved());
    third.group.CloseFileGroup();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("KielR.db.lock"))));
}

TEST_F(GroupSafetyTest, SaveAsOverAGroupWithCrewsLeavesNoForeignCrewsBehind)
{
    // Kiel has a class of five and a crew file. Ost has a class of three and, once saved and
    // closed, no crew file; opened again and saved as Kiel, it must not take Kiel's crews.
    saveGroupA();
    const QString ost = path(QStringLiteral("Ost.r47"));
    {
        Desk d(tmp.path());
        d.group.NewFileGroup();
        ASSERT_TRUE(d.dm.Regatta.insert());
        ASSERT_TRUE(d.dm.Regatta.post());
        ASSERT_TRUE(d.dm.Klassen.insert());
        d.dm.Klassen.setInteger(QStringLiteral("KlNr"), 1);
        d.dm.Klassen.setText(QStringLiteral("Msch_St"), QStringLiteral("3"));
        ASSERT_TRUE(d.dm.Klassen.post());
        ASSERT_TRUE(d.dm.Segler.insert());
        d.dm.Segler.setText(QStringLiteral("SSNr"), QStringLiteral("E1"));
        d.dm.Segler.setText(QStringLiteral("PKl"), QStringLiteral("1"));
        ASSERT_TRUE(d.dm.Segler.post());
        d.group.MarkChanged();
        d.ui.fileNext(ost);
        d.group.SaveCommand();
        d.group.CloseFileGroup();
        ASSERT_FALSE(QFileInfo::exists(path(QStringLiteral("Ost.C47"))));
    }
    {
        Desk d(tmp.path());
        d.open(ost);
        ASSERT_TRUE(d.group.isOpen());
        ASSERT_FALSE(d.dm.Crew.isOpen());
        d.ui.fileNext(kiel);
        d.ui.answerNext(Answer::Yes); // overwrite?
        d.group.SaveFileGroupAs();
        ASSERT_EQ(d.group.savedPath(), kiel) << d.ui.texts().join(QLatin1Char('|')).toStdString();
        d.group.CloseFileGroup();
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Kiel.C47"))));

    Desk next(tmp.path());
    next.open(kiel);
    ASSERT_TRUE(next.group.isOpen()) << next.ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(next.ui.messages.empty()) << next.ui.texts().join(QLatin1Char('|')).toStdString();
    if (next.dm.Crew.isOpen()) {
        next.dm.Crew.setMasterLinkActive(false);
        EXPECT_EQ(next.dm.Crew.recordCount(), 0) << "the crews of the old Kiel";
        next.dm.Crew.setMasterLinkActive(true);
    }
    next.group.CloseFileGroup();
}

TEST_F(GroupSafetyTest, UnsavedWorkOfAProgramThatDiedIsOfferedBack)
{
    saveGroupA();
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Wiederherstellen" : "Verwerfen");
        QByteArray lock;
        {
            Desk d(tmp.path());
            d.open(kiel);
            d.mark(QStringLiteral("B")); // posted: on disk in the working files, not saved
            QFile f(d.group.lockPath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            lock = f.readAll();
            EXPECT_TRUE(lock.contains("changed=1"));
            // The program dies here: its working files and its lock stay behind.
        }
        ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("KielR.db"))));
        writeStaleLock(path(QStringLiteral("KielR.db.lock")), true);

        Desk d(tmp.path());
        d.ui.answerNext(answer);
        d.open(kiel);
        ASSERT_TRUE(d.group.isOpen());
        const auto &question = d.ui.messages.front();
        EXPECT_EQ(question.buttons, Buttons::RestoreDiscard);
        EXPECT_TRUE(question.text.startsWith(QStringLiteral("Die Regatta \"%1\" wurde zuletzt nicht ordnungsgemäß geschlossen.\r"
                                                            "Ihre Arbeitsdateien enthalten Änderungen, die nicht gesichert wurden\r"
                                                            "(letzte Änderung am ").arg(kiel)));
        EXPECT_EQ(d.marks(), answer == Answer::Yes ? B : A);
        EXPECT_EQ(d.group.IsSaved(), answer == Answer::No);
        if (answer == Answer::Yes)
            d.ui.answerNext(Answer::No); // do not save on close
        d.group.CloseFileGroup();
    }
    EXPECT_EQ(marksOfSavedGroup(), A);
}

/// Changes that only serve an output (a command-line list) are never offered back: the lock of
/// a program that died with them does not say "changed", and the next open starts afresh.
TEST_F(GroupSafetyTest, ChangesThatServeAnOutputOnlyAreNotOfferedBack)
{
    saveGroupA();
    {
        Desk d(tmp.path());
        d.group.setKeepsNothing(true);
        d.open(kiel);
        d.mark(QStringLiteral("B"));
        EXPECT_EQ(d.marks(), B);
        QFile f(d.group.lockPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains("changed=0"));
        // The program dies here: its working files and its lock stay behind.
    }
    writeStaleLock(path(QStringLiteral("KielR.db.lock")), false);
    Desk d(tmp.path());
    d.open(kiel);
    ASSERT_TRUE(d.group.isOpen());
    EXPECT_TRUE(d.ui.messages.empty()) << d.ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(d.marks(), A);
    d.group.CloseFileGroup();
}

/// A command-line command that changes and saves works on such working files too: its save keeps
/// all it changed, on disk, although the working files were never synced.
TEST_F(GroupSafetyTest, ScratchWorkingFilesSaveWhatWasChanged)
{
    saveGroupA();
    {
        Desk d(tmp.path());
        d.group.setKeepsNothing(true);
        d.open(kiel);
        d.mark(QStringLiteral("B"));
        d.group.SaveCommand();
        EXPECT_TRUE(d.group.IsSaved());
        d.group.CloseFileGroup();
    }
    EXPECT_EQ(marksOfSavedGroup(), B);
}

TEST_F(GroupSafetyTest, AJournalLeftByAKillIsNotReplayedIntoFreshCopies)
{
    saveGroupA();
    // A hot journal of the class file holding the pages of "A", as a kill mid-transaction leaves.
    const QString scratch = path(QStringLiteral("scratch.db"));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("Kiel.K47")), scratch));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(scratch.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; BEGIN; UPDATE Klassen SET KlName='X';", nullptr, nullptr, nullptr), SQLITE_OK);
    QFile::copy(scratch + QStringLiteral("-journal"), path(QStringLiteral("hot-journal")));
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile::remove(scratch);

    // The group is saved as "B" since; then the old journal turns up beside its working file.
    {
        Desk d(tmp.path());
        d.open(kiel);
        d.mark(QStringLiteral("B"));
        d.group.SaveCommand();
        d.group.CloseFileGroup();
    }
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("hot-journal")), path(QStringLiteral("KielK.db-journal"))));
    EXPECT_EQ(marksOfSavedGroup(), B);
}

TEST_F(GroupSafetyTest, AMissingCrewFileIsAskedAboutBeforeAnythingIsWritten)
{
    saveGroupA();
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Kiel.C47"))));
    const auto before = folderBytes();
    Desk d(tmp.path());
    d.ui.answerNext(Answer::No);
    d.open(kiel);
    EXPECT_FALSE(d.group.isOpen());
    ASSERT_EQ(d.ui.messages.size(), 1u);
    EXPECT_EQ(d.ui.messages[0].text,
              QStringLiteral("Die Datei  \"%1\"\rwurde nicht gefunden!\r"
                             "Die Regatta hat Klassen mit mehr als drei Personen an Bord; ohne diese Datei sind ihre Mannschaften leer.\r\r"
                             "Die Regatta trotzdem öffnen?")
                  .arg(path(QStringLiteral("Kiel.C47"))));
    EXPECT_EQ(folderBytes(), before);

    d.ui.answerNext(Answer::Yes);
    d.open(kiel);
    EXPECT_TRUE(d.group.isOpen());
    d.group.CloseFileGroup();
}

/// A save of "B" over "A", stopped at every step it takes: by a crash (the next open finds the
/// rest) or by a rename that fails (the save says so). Either way the group is "A" or "B", whole.
TEST_F(GroupSafetyTest, ASaveStoppedAtAnyStepLeavesTheOldGroupOrTheNewOneWhole)
{
    saveGroupA();
    const auto bytesA = folderBytes();
    QStringList steps;
    {
        QTemporaryDir probe;
        for (const auto &[name, bytes] : bytesA)
            writeFile(probe.filePath(name), bytes);
        Desk d(probe.path());
        d.open(probe.filePath(QStringLiteral("Kiel.r47")));
        d.mark(QStringLiteral("B"));
        GroupFiles::hooks().step = [&](const QString &s) { steps << s; };
        d.group.SaveCommand();
        GroupFiles::hooks() = {};
        d.group.CloseFileGroup();
    }
    ASSERT_GE(steps.size(), 12) << steps.join(QLatin1Char(' ')).toStdString();

    auto restoreA = [&] {
        for (const QString &name : QDir(tmp.path()).entryList(QDir::Files))
            QFile::remove(path(name));
        for (const auto &[name, bytes] : bytesA)
            writeFile(path(name), bytes);
    };
    for (const QString &stop : steps) {
        SCOPED_TRACE(stop.toStdString());
        // A crash at this step.
        restoreA();
        {
            Desk d(tmp.path());
            d.open(kiel);
            d.mark(QStringLiteral("B"));
            GroupFiles::hooks().step = [&](const QString &s) {
                if (s == stop)
                    throw GroupFiles::SimulatedCrash{};
            };
            EXPECT_THROW(d.group.SaveCommand(), GroupFiles::SimulatedCrash);
            GroupFiles::hooks() = {};
        }
        const QStringList seen = marksOfSavedGroup();
        EXPECT_TRUE(seen == A || seen == B) << seen.join(QLatin1Char(',')).toStdString();
        if (seen == A) {
            EXPECT_EQ(folderBytes(), bytesA);
        }
        if (!stop.startsWith(QLatin1String("rename")))
            continue;
        // A rename that fails at this step while the program runs: the old group, and the message.
        restoreA();
        Desk d(tmp.path());
        d.open(kiel);
        d.mark(QStringLiteral("B"));
        int renames = 0;
        const int failAt = stop.mid(7).toInt();
        GroupFiles::hooks().rename = [&](const QString &from, const QString &to) {
            if (from.endsWith(QLatin1String(".kvtmp")) && renames++ == failAt)
                return false;
            return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        };
        d.group.SaveCommand();
        GroupFiles::hooks() = {};
        EXPECT_TRUE(d.ui.messages.back().text.startsWith(QStringLiteral("Beim Speichern der Datei \"")));
        EXPECT_FALSE(d.group.IsSaved());
        EXPECT_EQ(d.marks(), B); // the work is still open
        d.ui.answerNext(Answer::No);
        d.group.CloseFileGroup();
        EXPECT_EQ(folderBytes(), bytesA);
    }
}

/// A full disk at any write of a save, with links planted where the save puts its temporaries:
/// the old group stays whole, nothing of the save is left behind and nothing is written through
/// a link.
TEST_F(GroupSafetyTest, AFullDiskOrAPlantedLinkDuringSaveLeavesTheOldGroupWhole)
{
    saveGroupA();
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim"));
    writeFile(victim, "unberührt");
    const auto bytesA = folderBytes();
    const QStringList planted{QStringLiteral("Kiel.S47.kvtmp"), QStringLiteral("Kiel.K47.kvalt")};

    struct Case {
        const char *name;
        QString failing; // the end of the file whose write fails
        int atWrite;     // the how-manieth write to such a file fails
    };
    const Case cases[] = {
        {"the intent in prepare", QStringLiteral(".kvsave.neu"), 1},
        {"a temporary", QStringLiteral("Kiel.C47.kvtmp"), 1}, // the last one the save writes
        {"the intent in commit", QStringLiteral(".kvsave.neu"), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Desk d(tmp.path());
        d.open(kiel);
        ASSERT_TRUE(d.group.isOpen());
        d.mark(QStringLiteral("B"));
        for (const QString &name : planted)
            ASSERT_TRUE(QFile::link(victim, path(name)));
        int writes = 0;
        GroupFiles::hooks().write = [&](const QString &file) { return !(file.endsWith(c.failing) && ++writes == c.atWrite); };
        d.group.SaveCommand();
        GroupFiles::hooks() = {};
        ASSERT_GE(writes, c.atWrite);
        EXPECT_TRUE(d.ui.messages.back().text.startsWith(QStringLiteral("Beim Speichern der Datei \"%1").arg(path(QStringLiteral("Kiel")))))
            << d.ui.messages.back().text.toStdString();
        EXPECT_FALSE(d.group.IsSaved());
        d.ui.answerNext(Answer::No);
        d.group.CloseFileGroup();
        for (const QString &name : planted)
            QFile::remove(path(name)); // a link that was never reached may stay; it is not the save's
        EXPECT_EQ(folderBytes(), bytesA); // no temporary, backup or intent left
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::ReadOnly));
        EXPECT_EQ(v.readAll(), QByteArray("unberührt"));
    }
    // The links once more, and a save that goes through: the new group, the victim untouched.
    {
        Desk d(tmp.path());
        d.open(kiel);
        d.mark(QStringLiteral("B"));
        for (const QString &name : planted)
            ASSERT_TRUE(QFile::link(victim, path(name)));
        d.group.SaveCommand();
        EXPECT_TRUE(d.group.IsSaved());
        d.group.CloseFileGroup();
    }
    EXPECT_EQ(marksOfSavedGroup(), B);
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("unberührt"));
}

TEST_F(GroupSafetyTest, AReadOnlyGroupKeepsItsModeAfterASave)
{
    saveGroupA();
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    for (const char *name : {"Kiel.r47", "Kiel.S47"})
        ASSERT_TRUE(QFile::setPermissions(path(QString::fromLatin1(name)), readOnly));
    Desk d(tmp.path());
    d.open(kiel);
    d.mark(QStringLiteral("B"));
    d.group.SaveCommand();
    ASSERT_TRUE(d.group.IsSaved());
    d.group.CloseFileGroup();
    for (const char *name : {"Kiel.r47", "Kiel.S47"})
        EXPECT_EQ(QFile::permissions(path(QString::fromLatin1(name))) & QFile::Permissions(0x7077), readOnly) << name;
    EXPECT_EQ(QFile::permissions(path(QStringLiteral("Kiel.K47"))) & QFile::WriteOwner, QFile::WriteOwner);
    EXPECT_EQ(marksOfSavedGroup(), B);
}

/// A group in a folder of the installation, or in a folder marked read-only for everyone, keeps
/// its working files and lock in the program's own folder, even for root, who could write
/// there; a new group started in the installation's program folder does the same.
TEST_F(GroupSafetyTest, AGroupInAnInstallationOrReadOnlyFolderWorksInTheProgramsOwnFolder)
{
    QTemporaryDir cache;
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QString own = cache.filePath(QStringLiteral("kelvane/Arbeitsdateien/"));
    saveGroupA();
    const auto before = folderBytes();
    const QFile::Permissions readOnlyFolder =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions oldMode = QFile::permissions(tmp.path());
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "installation" : "read-only folder");
        Desk d(tmp.path());
        if (installed)
            d.group.setSystemFolders({QDir(tmp.path()).filePath(QStringLiteral("../") + QDir(tmp.path()).dirName())});
        else
            ASSERT_TRUE(QFile::setPermissions(tmp.path(), readOnlyFolder));
        d.open(kiel);
        ASSERT_TRUE(d.group.isOpen()) << d.ui.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(d.group.workingPath(QLatin1Char('R')).startsWith(own)) << d.group.workingPath(QLatin1Char('R')).toStdString();
        EXPECT_TRUE(d.group.lockPath().startsWith(own));
        EXPECT_EQ(folderBytes(), before);
        EXPECT_EQ(d.marks(), A);
        d.group.CloseFileGroup();
        if (installed) {
            d.group.NewFileGroup();
            ASSERT_TRUE(d.group.isOpen());
            EXPECT_TRUE(d.group.workingPath(QLatin1Char('R')).startsWith(own));
            EXPECT_EQ(folderBytes(), before);
            d.group.CloseFileGroup();
        }
        ASSERT_TRUE(QFile::setPermissions(tmp.path(), oldMode));
        EXPECT_EQ(folderBytes(), before);
    }
    if (oldCache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", oldCache);
}

TEST_F(GroupSafetyTest, AFullDiskWhileTakingTheLockRefusesTheOpenAndLeavesNoLock)
{
    saveGroupA();
    const auto before = folderBytes();
    GroupLock::writeHook() = [](const QString &) { return false; };
    Desk d(tmp.path());
    d.open(kiel);
    GroupLock::writeHook() = {};
    EXPECT_FALSE(d.group.isOpen());
    const QString lock = path(QStringLiteral("KielR.db.lock"));
    ASSERT_FALSE(d.ui.messages.empty());
    EXPECT_EQ(d.ui.messages.back().text, QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!\r"
                                                         "Kein Speicherplatz mehr auf dem Datenträger")
                                             .arg(lock));
    EXPECT_EQ(folderBytes(), before);

    // Rewriting the lock when the group changes: the old lock stays whole, and a later change
    // writes it again.
    d.open(kiel);
    ASSERT_TRUE(d.group.isOpen());
    GroupLock::writeHook() = [](const QString &) { return false; };
    d.mark(QStringLiteral("B"));
    GroupLock::writeHook() = {};
    ASSERT_TRUE(GroupLock::read(lock).has_value());
    EXPECT_FALSE(GroupLock::read(lock)->changed);
    EXPECT_FALSE(QFileInfo::exists(lock + QStringLiteral(".neu")));
    d.group.MarkChanged();
    EXPECT_TRUE(GroupLock::read(lock)->changed);
    d.ui.answerNext(Answer::No);
    d.group.CloseFileGroup();
}

TEST_F(GroupSafetyTest, AnUnreadableIntentOfAnInterruptedSaveIsOfferedForRemoval)
{
    saveGroupA();
    const QString intent = path(QStringLiteral("Kiel.r47.kvsave"));
    const QString question = FileGroup::damagedIntentQuestion(intent);
    EXPECT_TRUE(question.startsWith(QStringLiteral("Die Datei \"%1\"\r").arg(intent)));
    for (const QByteArray &junk : {QByteArray(), QByteArray("Kelvane-Speichern 1\ncommit\nkaputt\n")}) {
        writeFile(intent, junk);
        Desk no(tmp.path());
        no.ui.answerNext(Answer::No);
        no.open(kiel);
        EXPECT_FALSE(no.group.isOpen());
        EXPECT_EQ(no.ui.texts(), (QStringList{question, QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(intent)}));
        EXPECT_TRUE(QFileInfo::exists(intent));

        Desk yes(tmp.path());
        yes.ui.answerNext(Answer::Yes);
        yes.open(kiel);
        EXPECT_TRUE(yes.group.isOpen());
        EXPECT_EQ(yes.ui.texts(), QStringList{question});
        EXPECT_FALSE(QFileInfo::exists(intent));
        EXPECT_EQ(yes.marks(), A);
        yes.group.CloseFileGroup();
    }
}

TEST_F(GroupSafetyTest, AGroupWithAVeryLongNameIsSavedAndOpened)
{
    const QString longName = QString(249, QLatin1Char('k'));
    const QString file = path(longName + QStringLiteral(".r47"));
    {
        Desk d(tmp.path());
        d.group.NewFileGroup();
        ASSERT_TRUE(d.dm.Klassen.insert());
        d.dm.Klassen.setInteger(QStringLiteral("KlNr"), 1);
        d.dm.Klassen.setText(QStringLiteral("KlName"), QStringLiteral("Lang"));
        ASSERT_TRUE(d.dm.Klassen.post());
        d.group.MarkChanged();
        d.ui.fileNext(file);
        d.group.SaveCommand();
        EXPECT_TRUE(d.group.IsSaved()) << d.ui.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(d.group.workingPath(QLatin1Char('R')).startsWith(tmp.path())); // too long to live beside it
        d.group.CloseFileGroup();
    }
    Desk d(tmp.path());
    d.open(file);
    ASSERT_TRUE(d.group.isOpen()) << d.ui.texts().join(QLatin1Char('|')).toStdString();
    d.dm.Klassen.first();
    EXPECT_EQ(d.dm.Klassen.text(QStringLiteral("KlName")), QStringLiteral("Lang"));
    d.group.CloseFileGroup();
}

} // namespace

// A save in place writes only the files changed since the open or the last save (and always the
// regatta record, whose name anchors the save); a saved file changed from outside is written
// again, whatever its working copy.
TEST_F(GroupSafetyTest, SaveWritesOnlyChangedFilesAndAFileChangedFromOutsideAgain)
{
    saveGroupA();
    auto inodes = [&] {
        std::map<QString, ino_t> out;
        for (const char *name : {"Kiel.r47", "Kiel.K47", "Kiel.S47", "Kiel.E47", "Kiel.W47", "Kiel.C47"}) {
            struct stat st {};
            EXPECT_EQ(::stat(QFile::encodeName(path(QLatin1String(name))).constData(), &st), 0);
            out[QLatin1String(name)] = st.st_ino;
        }
        return out;
    };
    auto rewritten = [&](const std::map<QString, ino_t> &before) {
        QStringList names;
        for (const auto &[name, inode] : inodes())
            if (before.at(name) != inode)
                names << name;
        return names.join(u' ');
    };
    Desk d(tmp.path());
    d.open(kiel);
    ASSERT_TRUE(d.group.isOpen());
    auto renameClass = [&](const QString &name) {
        d.dm.Klassen.first();
        ASSERT_TRUE(d.dm.Klassen.edit());
        d.dm.Klassen.setText(QStringLiteral("KlName"), name);
        ASSERT_TRUE(d.dm.Klassen.post());
        d.group.MarkChanged();
    };
    auto before = inodes();
    renameClass(QStringLiteral("Erste"));
    d.group.SaveCommand();
    EXPECT_TRUE(d.group.IsSaved());
    EXPECT_EQ(rewritten(before), QStringLiteral("Kiel.K47 Kiel.r47"));

    QFile::remove(path(QStringLiteral("Kiel.S47")));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("Kiel.C47")), path(QStringLiteral("Kiel.S47")))); // not what it was
    before = inodes();
    renameClass(QStringLiteral("Zweite"));
    d.group.SaveCommand();
    EXPECT_EQ(rewritten(before), QStringLiteral("Kiel.K47 Kiel.S47 Kiel.r47"));

    // A search that builds a working file's indexes changes nothing a save writes.
    before = inodes();
    ASSERT_TRUE(d.dm.Seg.isOpen());
    d.dm.Seg.findKey({QStringLiteral("nobody")});
    d.dm.Ergeb.findKey({QStringLiteral("nobody"), 1});
    d.group.MarkChanged();
    d.group.SaveCommand();
    EXPECT_EQ(rewritten(before), QStringLiteral("Kiel.r47"));
    d.group.CloseFileGroup();
    EXPECT_EQ(marksOfSavedGroup(), QStringList({"A", "Zweite", "A", "A"}));
}
