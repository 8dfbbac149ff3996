#pragma once

#include "common/UserInterface.h"
#include "exchange/ExchangeFormat.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <iterator>
#include <memory>
#include <optional>

namespace kelvane {

class FileGroup;
class TDataModule2;
class TableAppender;
class TableView;
class TransactionScope;
struct ExchangeRecord;

/// Reads an exchange file into the open regatta (normally a new, empty one): regatta record,
/// classes, entries, crews, results and race protocols, with the record rules switched off.
///
/// The whole file is read and checked before anything is written (see readExchangeFile): a file
/// that is no exchange file, or has a record or value the tables cannot take, is refused naming
/// line and field, and nothing of it is imported. Texts longer than their field are cut, with one
/// warning for the whole file.
///
/// Records are added, never replaced: importing into a regatta that already holds the same
/// keys ends with the table engine's key violation. Such a failure while writing stops the import
/// at its line with the numbered error; what was imported before it stays. The group counts as
/// changed as soon as anything was imported.
class RegattaCsvImport {
public:
    static constexpr const char *DialogTitle = "CSV-Datei mit Regatta-Daten öffnen...";
    static constexpr const char *DialogFilter = "CSV-Datei (*.csv)|*.csv";

    /// The references must outlive the object.
    RegattaCsvImport(TDataModule2 &dm, FileGroup &group, UserInterface &ui);
    ~RegattaCsvImport();
    RegattaCsvImport(const RegattaCsvImport &) = delete;
    RegattaCsvImport &operator=(const RegattaCsvImport &) = delete;

    /// The frame's command: asks for the file (starting in dialogFolder, which follows a file
    /// that exists) and imports it. Returns whether the whole file was imported.
    bool run(QString &dialogFolder);

    /// Imports the file without a dialog: says so when it does not exist, reports a failure with
    /// the numbered error, and on success shows the message that asks to save the imported
    /// group under a name of its own. Returns whether the whole file was imported.
    /// Refuses a file of the open group itself (saved or working file).
    bool importFile(const QString &path);

    /// Whether `file` is one of the files of the group saved as `groupFile` (base.r47): a saved
    /// file base.R47 … base.C47 or a working file baseR.db … baseC.db, by any name or link that
    /// leads to it. Reading such a file as the exchange file of the same group would read the
    /// group while it is being replaced.
    static bool isFileOfGroup(const QString &file, const QString &groupFile);
    /// "Die Datei … gehört zur Regatta-Dateigruppe …": the refusal of such an import.
    static QString sameGroupText(const QString &file, const QString &groupFile);

private:
    /// Posts the records of a checked file; false after a failure (failedLine names its line,
    /// the step number its section), with the records before it posted.
    bool writeRecords(const QVector<ExchangeRecord> &records, int &failedLine);
    void importRecord(ExchangeFormat::Section section, const QStringList &values);
    void importCrew(const QStringList &values);
    bool entryExists(const QString &key);
    /// The keys of a table's records, upper case (keys are compared without regard to case).
    static QSet<QString> keysOf(const TableView &like);
    void write(TableView &view, ExchangeFormat::Section section, const QStringList &values);
    void beginSection(ExchangeFormat::Section section, TableView &view);
    /// The view new records of a section are posted through.
    TableView &appendView(ExchangeFormat::Section section);

    TDataModule2 &m_dm;
    FileGroup &m_group;
    UserInterface &m_ui;

    // State of one import.
    bool m_classCacheLoaded = false;
    RulesEdition m_rules = RulesEdition::Legacy; ///< of the file being imported
    bool m_wroteAny = false;
    TableView *m_editing = nullptr;
    std::optional<ExchangeFormat::Section> m_section;
    std::unique_ptr<TransactionScope> m_transaction;
    std::unique_ptr<TableAppender> m_appenders[std::size(ExchangeFormat::AllSections)];
    std::optional<QSet<QString>> m_entryKeys;
    std::optional<QSet<QString>> m_crewKeys;
    std::unique_ptr<TableView> m_crewScan;
    bool m_crewScanStale = false;
};

} // namespace kelvane
