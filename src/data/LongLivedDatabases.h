#pragma once

#include "common/UserInterface.h"

#include <QObject>
#include <QString>
#include <functional>

namespace kelvane {

class TableView;
class TDataModule2;

/// The three databases that outlive a regatta.
enum class LongLivedDb { Master, Clubs, Boats };

/// The file operations of the master (`Stamm`), clubs (`Clubs`, `Cl`) and boat-type (`Boote`,
/// `Bo`) databases with their dialogs, format checks, captions, step numbers and messages, and
/// the club-name lookup of the lists.
///
/// The clubs and boat-type files carry their primary index only while open, so that a closed
/// file can be copied alone. A file of the wrong format is refused and leaves its database
/// closed with the previous path kept; nothing is ever deleted that the person did not ask to
/// delete or create.
class LongLivedDatabases : public QObject {
    Q_OBJECT
public:
    static constexpr const char *DefaultClubsFile = "Clubs-4_2013.db";
    static constexpr const char *DefaultBoatsFile = "Boote-4_2013.db";

    /// Both must outlive the object.
    LongLivedDatabases(TDataModule2 &dm, UserInterface &ui, QObject *parent = nullptr);
    ~LongLivedDatabases() override;

    /// Where a new master database is made while none has been opened, and where the default
    /// clubs and boat-type files live.
    void setIniFolder(const QString &folder) { m_iniFolder = folder; }
    const QString &iniFolder() const { return m_iniFolder; }
    /// Whether the tab of a database is in front: a missing file is reported only then.
    void setTabShownQuery(std::function<bool(LongLivedDb)> query) { m_tabShown = std::move(query); }

    // --- master database ---
    void NewMaster();
    void OpenMaster();
    /// OpenMaster without the dialog.
    void OpenMasterFile(const QString &path);
    void SaveMasterAs();
    void DeleteMasterFile();
    void CloseMaster();
    /// Empty until one is created or opened in this run.
    const QString &masterPath() const { return m_masterPath; }
    /// Initial folders of the master dialogs (StammLesen, StammSpeichern, StammLoeschen).
    QString masterOpenDir, masterSaveDir, masterDeleteDir;

    // --- clubs ---
    void NewClubs();
    void OpenClubs();
    void AutoOpenClubs();
    /// As AutoOpenClubs(), with the same checks and messages, for a reader that only scans the
    /// clubs (a list of the command line): the file is not written, not even an index, so a
    /// program that has it open at the same time keeps it as it is. Closed by CloseClubs().
    void AutoOpenClubsForReading();
    void SaveClubsAs();
    void CloseClubs();
    /// ClubLesen; its folder becomes the dialogs' initial folder.
    const QString &clubsPath() const { return m_clubs.path; }
    void setClubsPath(const QString &path);

    // --- boat types ---
    void NewBoats();
    void OpenBoats();
    void AutoOpenBoats();
    void SaveBoatsAs();
    void CloseBoats();
    /// BootLesen; its folder becomes the dialogs' initial folder.
    const QString &boatsPath() const { return m_boats.path; }
    void setBoatsPath(const QString &path);

    /// Both clubs and boat types, as with every new or opened regatta.
    void AutoOpenClubsAndBoats();
    /// Master, boat types and clubs, as the program ends.
    void CloseAll();

    bool isOpen(LongLivedDb db) const;
    /// "   Club-Datenbank" while closed; with "  -  [path]" while open.
    QString caption(LongLivedDb db) const;

    /// Full name of the club with this abbreviation and federation number (both without regard
    /// to case); "" when there is none or the clubs database is closed.
    QString ClubNameOf(const QString &club, const QString &number);

signals:
    /// After every operation on a database: captions and commands follow.
    void changed(LongLivedDb db);

private:
    struct Kind;
    static const Kind &clubsKind();
    static const Kind &boatsKind();
    struct State {
        const Kind *kind = nullptr;
        QString path;
        QString dialogDir;
        bool forReading = false; ///< to be opened only to be read: the file is not written
        bool deferred = false;   ///< the views are open with the file's index put off
    };

    void newDatabase(State &s);
    void openDatabase(State &s);
    void openExisting(State &s, const QString &previousPath, bool automatic);
    void autoOpen(State &s);
    void saveAs(State &s);
    void closeDatabase(State &s);
    /// Posts and closes both views of s and drops the index of the file they were open on.
    void closeViews(State &s);
    TableView &mainView(const State &s) const;
    TableView &lookupView(const State &s) const;
    bool tabShown(LongLivedDb db) const;
    void saveMasterAs(bool newMode, const QString &createdFile);

    TDataModule2 &m_dm;
    UserInterface &m_ui;
    QString m_iniFolder;
    std::function<bool(LongLivedDb)> m_tabShown;
    QString m_masterPath;
    State m_clubs, m_boats;
};

} // namespace kelvane
