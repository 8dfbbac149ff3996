#pragma once

#include "common/UserInterface.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace kelvane {

class FileGroup;
class RecordRules;
class RegistrationFieldMap;
class RegistrationProtocol;
class TDataModule2;

/// What one import did.
struct RegistrationImportResult {
    bool read = false; ///< the file was read and the run ended without failure
    int added = 0;
    int updated = 0;
    QString lastKey; ///< key of the last boat imported
    int boats() const { return added + updated; }
};

/// Reads a registration file into the entries of the open regatta through a field map: new
/// boats are added, boats already entered are updated (found by sail number and helmsman's
/// names, else by sail number and nationality), and every inconsistency goes into the protocol.
/// A heading line at the top is skipped; a class may be given by number or by name. A file
/// that is no text table, or mixes encodings, is refused as a whole. No widgets: the import dialog and the command
/// line share it.
///
/// The whole run is one transaction over entries, crews and results: a failure on the way
/// (numbered report 802 while a line is read, 803 while it is written) leaves the regatta as it
/// was. Problems of single values never stop the run.
class RegistrationImport {
public:
    static constexpr const char *DialogTitle = "CSV-Datei mit Meldedaten öffnen...";
    static constexpr const char *DialogFilter = "Meldedaten (*.csv)|*.csv";

    /// rules moves results and crew records with an entry whose key changes; all must outlive
    /// the object.
    RegistrationImport(TDataModule2 &dm, FileGroup &group, UserInterface &ui, RecordRules &rules, RegistrationProtocol &protocol);

    /// The clubs by federation number (upper case), for the plausibility check; without them
    /// every number counts as not found. clubsOfFile() reads them from a clubs database.
    void setClubs(QHash<QString, QString> clubOfNumber) { m_clubOfNumber = std::move(clubOfNumber); }
    static QHash<QString, QString> clubsOfFile(const QString &path);
    /// The time the protocol's caption shows; the current time when not set.
    void setNow(const QDateTime &now) { m_now = now; }

    /// Imports the file: says when it is missing or cannot be read, reports a failure with the
    /// numbered error, and shows the summary when at least one boat was read.
    RegistrationImportResult importFile(const QString &path, const RegistrationFieldMap &map, bool plausibility);

    /// The summary message of a run that read boats.
    static QString summaryText(int boats, bool discrepancies);
    /// The message of a file that could not be read (a spreadsheet holding it, for instance).
    static QString unreadableText();
    /// The message of a file that is no text table, or whose encoding is not one: why says
    /// what it is (see decodeForeignText).
    static QString refusalText(const QString &path, const QString &why);

private:
    class Run;

    TDataModule2 &m_dm;
    FileGroup &m_group;
    UserInterface &m_ui;
    RecordRules &m_rules;
    RegistrationProtocol &m_protocol;
    QHash<QString, QString> m_clubOfNumber;
    QDateTime m_now;
};

} // namespace kelvane
