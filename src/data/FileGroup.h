#pragma once

#include "common/UserInterface.h"
#include "data/GroupFiles.h"
#include "data/GroupLock.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kelvane {

class TDataModule2;

/// What the file group needs from the windows around it. Every method has a neutral default so
/// the command line and the data-layer tests run without windows.
class FileGroupObserver {
public:
    virtual ~FileGroupObserver() = default;
    /// Save enabled exactly while the group is changed.
    virtual void savedStateChanged(bool /*saved*/) {}
    /// Title of the working window: the group's path, "Unbenannt.r47", or "" with no group.
    virtual void titleChanged(const QString & /*title*/) {}
    /// A group was created or opened: group-open state of the working window and the commands.
    virtual void groupOpened(bool /*isNew*/) {}
    /// No group is open any more: disable the commands that need one.
    virtual void groupClosed() {}
    /// Reset the program-wide regatta state and the class cache.
    virtual void resetRegattaState() {}
    /// New group: fill the regatta record's settings from the program settings.
    virtual void fillNewRegattaSettings() {}
    /// Opened group: apply the regatta record's settings to the options and the working window.
    virtual void applyRegattaSettings() {}
    /// Open the clubs and boat-type databases automatically.
    virtual void openLongLivedDatabases() {}
    /// Save remembers the classes and races selected on the tabs and gives them back afterwards.
    virtual void rememberSelections() {}
    virtual void restoreSelections() {}
    virtual void closeFinishWindow() {}
};

/// The regatta file group: the saved files base.R47 … base.C47, their working copies
/// baseR.db … baseC.db while open, and the life cycle New, Open, Save, Save As, Close, Delete
/// and Copy with every question and message of these paths.
class FileGroup {
public:
    static constexpr const char *FileFilter = "Regatta-Daten (*.r47)|*.r47";

    FileGroup(TDataModule2 &dm, UserInterface &ui);

    /// Asked on open about the unreadable intent file of an interrupted save (Yes removes it).
    static QString damagedIntentQuestion(const QString &file);

    void setObserver(FileGroupObserver *observer);

    /// offerRecovery: a new group left unsaved by a program that died is offered back (the
    /// program's New); the command line's new and import start empty.
    void NewFileGroup(bool offerRecovery = true);
    void OpenFileGroup();
    /// Opens the given R file without the dialog (command line, recent files).
    void openGroupAt(const QString &path);
    /// Returns whether the group was written and reopened.
    bool SaveFileGroup(bool saveAsMode = false);
    void SaveFileGroupAs();
    /// The Save command: post, then Save As for an untitled group, else Save.
    void SaveCommand();
    void CloseFileGroup();
    /// Close with the saved files written, without asking: what answering Yes to Close's
    /// question does, for a group that has a name. false when the group stays open (no group,
    /// an untitled one, or the saved files could not be written; that was reported).
    bool saveAndClose();
    void DeleteFileGroup();
    void CopyFileGroup();

    void MarkChanged();
    void MarkSaved();
    /// For the opens that follow: the working files are never offered back after a crash,
    /// because the group's changes only serve an output (a command-line list with its silent
    /// scoring runs) or are saved by the same command at its end (any changing command-line
    /// command: a crash before its save leaves the group as it was before the command). Fresh
    /// working files then commit without syncing, and a change does not tell the lock that
    /// there is work to recover; the save itself is synced as always.
    void setKeepsNothing(bool keepsNothing) { m_keepsNothing = keepsNothing; }
    bool IsSaved() const { return m_saved; }
    /// Whether a crash would offer the working files back (the lock says "changed"). Before
    /// that, a crash copies the saved files afresh, so writes to the working files need not
    /// reach the disk; the first change syncs them whole.
    bool workingFilesHoldWork() const { return m_lock.held() && m_lock.changed(); }

    void PostAll();
    /// Edits a page holds outside the views (a results line being typed), posted first by PostAll().
    void setPendingEditsPoster(std::function<void()> poster) { m_postPendingEdits = std::move(poster); }
    /// Closes every view of the regatta tables; the working files keep their indexes.
    void CloseAllTables();
    void OpenAllTables();
    void EnsureCrewTable();

    static void CopyFile(const QString &source, const QString &target);         // throws EngineError
    static void CopyFileKeepDate(const QString &source, const QString &target); // throws EngineError

    bool isOpen() const { return !m_base.isEmpty(); }
    const QString &currentPath() const { return m_currentPath; }
    const QString &savedPath() const { return m_savedPath; }
    const QString &base() const { return m_base; }
    /// base + letter + ".db"; beside the saved files, or in the program's own folder of working
    /// files where the group's folder cannot be written or the names would be too long.
    QString workingPath(QChar letter) const;
    /// The lock file held while the group is open (empty with no group).
    QString lockPath() const;
    bool untitled() const { return m_untitled; }
    const QString &dataFolder() const { return m_dataFolder; }
    void setDataFolder(const QString &folder) { m_dataFolder = folder; }
    /// The folders of an installation (its program folder and shared data folder). A group in
    /// one of them (a new group starts in the program's folder, the samples lie in the shared
    /// one) keeps its working files in the program's own folder of working files, even where the
    /// person (root) could write there.
    void setSystemFolders(const QStringList &folders) { m_systemFolders = folders; }
    const QString &failedPath() const { return m_failedPath; }
    bool closeCancelled() const { return m_closeCancelled; }
    QString title() const;

    // Dialog folders and names remembered between calls (kept in the settings file).
    QString openDialogDir, openDialogFileName;
    QString saveDialogDir;
    QString deleteDialogFileName;
    QString copySourceDir, copyTargetDir;

private:
    void recountEntries();
    void finishClose(bool writeBack, bool crewExists, bool crewEmpty, int crewSize);
    bool crewRecordsEmpty();
    int largestCrewSize();
    void createTables();
    void deleteWorkingFiles();
    /// Working files onto the saved files of targetBase (R onto the saved path); all or none.
    /// A failure is reported naming the file.
    bool writeSavedFiles(const QString &targetBase, bool withCrew);
    void setBase(const QString &base);
    /// Takes the group's lock, refusing a group another program has open. false when refused
    /// (that was said).
    bool lockGroup();
    enum class WorkStart { Fresh, Recovered };
    /// With the lock held: offers the unsaved work a program that ended abnormally left in the
    /// working files, or clears them (and any journal beside them) for fresh copies.
    WorkStart startWorkingFiles(const std::optional<GroupLock::Holder> &previous, bool offerRecovery = true);
    /// A failed open: no group open, the saved files untouched, the working files removed.
    void abandonOpen(bool keepWork);
    /// Asks whether to open a group whose crew file is missing although a class needs one.
    bool crewFileMissingAccepted();
    QString groupName() const;
    void ensureIndexes(QChar letter);
    /// Puts the working files on disk whole (each file, then their folder once).
    void syncWorkingFiles();
    void pointViews();
    QString describeFailure(const QString &path) const;
    /// Notes that the working file of `letter` is a fresh copy of `saved` (or, after a save,
    /// that `saved` holds what it holds now).
    void rememberSavedCopy(QChar letter, const QString &saved);
    /// The same for every working file among fresh copies (source: the saved file).
    void rememberSavedCopies(const std::vector<GroupFiles::Replacement> &copies);
    /// The working file has not been written since it was copied from `saved` or saved to it,
    /// and `saved` is still the file it was: a save in place can leave it alone.
    bool savedCopyCurrent(QChar letter, const QString &saved) const;

    /// While the working files are fresh copies of the saved ones (nothing depends on them
    /// before the first change), their indexes are built without syncing.
    bool m_keepsNothing = false;
    /// The working files are scratch (see setKeepsNothing()) until they are deleted.
    bool m_scratch = false;
    TDataModule2 &m_dm;
    UserInterface &m_ui;
    FileGroupObserver m_nullObserver;
    FileGroupObserver *m_observer = &m_nullObserver;

    struct SavedCopy {
        QString saved;
        quint32 changeCounter = 0;
        quint32 indexOnlyCommits = 0; // of the working file, then
        qint64 size = -1;
        qint64 modified = 0;
    };
    std::map<QChar, SavedCopy> m_savedCopies;
    GroupLock m_lock;
    std::optional<GroupLock::Holder> m_previousHolder; // the stale lock found by lockGroup()
    QString m_workBase;
    bool m_complete = false; // the group was opened whole: its files may be judged on close
    QString m_currentPath;
    QString m_savedPath;
    QString m_base;
    QString m_dataFolder;
    QStringList m_systemFolders;
    QString m_failedPath;
    bool m_untitled = false;
    bool m_saved = true;
    bool m_closeCancelled = false;
    std::function<void()> m_postPendingEdits;
};

} // namespace kelvane
