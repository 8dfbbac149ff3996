#pragma once

#include "common/UserInterface.h"
#include "exchange/ExchangeFormat.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace kelvane {

class FileGroup;
class TDataModule2;
class TableView;

/// Writes the open regatta (regatta record, classes, entries, crews, results, race protocols)
/// as one exchange file that another installation or a newer program version imports again.
///
/// Reads the working files through cursors of its own, so no view of the program moves, changes
/// its order or filter, or loses a pending edit while the file is written.
class RegattaCsvExport {
public:
    static constexpr const char *DialogTitle = "CSV-Datei Speichern unter...";
    static constexpr const char *DialogFilter = "CSV-Datei (*.csv)|*.csv";

    /// The references must outlive the object.
    RegattaCsvExport(TDataModule2 &dm, FileGroup &group, UserInterface &ui);

    /// Reals are written with this locale's decimal separator; the system's by default.
    void setLocale(const QLocale &locale) { m_locale = locale; }

    /// The frame's command: proposes the group's name with ".csv", asks for the file (starting
    /// in dialogFolder, which then follows the file), adds "_V4.7" to the name, asks before
    /// overwriting, writes and says that it wrote the file. A folder chosen instead of a file
    /// gets the proposed name in it; the file is always written into the folder chosen. Returns
    /// whether the file was written completely; every refusal and failure has been reported by
    /// then, a cancelled dialog silently.
    bool run(QString &dialogFolder);

    /// Writes the file at exactly this path (no dialog, no question). The file is written whole
    /// or not at all: it goes beside the target under a temporary name and is renamed over it,
    /// so a failure (reported with its cause) or a kill leaves the earlier file as it was.
    bool writeFile(const QString &path);

    /// "Die Regattadaten wurden in die CSV-Datei … exportiert.": the message after an export.
    static QString writtenText(const QString &path);

    /// The lines of one section as they go into the file, in the order of the table's key (a
    /// class note with line breaks spreads one record over several lines).
    QStringList sectionLines(ExchangeFormat::Section section);

private:
    QString recordLine(ExchangeFormat::Section section, const TableView &view) const;
    QString value(const ExchangeFormat::FieldDescriptor &d, ExchangeFormat::Section section, const TableView &view) const;
    QString proposedFileName() const;
    /// The file a chosen name stands for, before the version goes into it.
    QString exportFileName(const QString &chosen) const;

    TDataModule2 &m_dm;
    FileGroup &m_group;
    UserInterface &m_ui;
    QLocale m_locale = QLocale::system();
};

} // namespace kelvane
