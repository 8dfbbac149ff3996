#pragma once

// The field map of the registration import: which column of a registration file holds which
// item of an entry. The map is a settings file the race office edits with a text editor
// ("MeldeDaten.ini"; the online service's download has "MeldeDatenRaceOffice.ini").

#include <QString>
#include <QStringList>
#include <QVector>

#include <span>

namespace kelvane {

class UserInterface;

/// One item the import can take from a column.
struct RegistrationItem {
    const char *key;    ///< name in the map file
    const char *target; ///< field of the entries (or, for crew members 4 to 6, of the crew table)
    int width;          ///< imported values are cut to this many characters
    bool crew;          ///< goes to the crew table

    QString keyText() const { return QString::fromUtf8(key); }
    QString targetText() const { return QString::fromLatin1(target); }
    /// "Primärklassen-Nr=PKl02"
    QString mapEntry() const;
};

/// The 54 items in their fixed order.
std::span<const RegistrationItem> registrationItems();
/// nullptr for a target that is no item's.
const RegistrationItem *registrationItemOf(const QString &target);

/// An item with the column the map gives it.
struct MappedItem {
    const RegistrationItem *item = nullptr;
    int column = 0; ///< counted from 1
};

class RegistrationFieldMap {
public:
    static constexpr const char *FileName = "MeldeDaten.ini";
    static constexpr const char *OnlineFileName = "MeldeDatenRaceOffice.ini";
    static constexpr const char *OnlineBackupFileName = "MeldeDatenRaceOfficeBU.ini";
    static constexpr const char *Section = "MeldeDatenfelder in der CSV-Datei";

    /// Reads the map; a missing file or section maps nothing. Items without a column number (or
    /// with one that is not a number from 1) are not imported.
    static RegistrationFieldMap load(const QString &path);

    /// The mapped items in ascending column order (items of one column in list order).
    const QVector<MappedItem> &items() const { return m_items; }
    bool maps(const char *target) const;
    /// The list of the import dialog: per mapped item a tab, the two-digit column, a tab and
    /// the key, sorted.
    QStringList dialogLines() const;

    /// The template written when the map is missing: a note and every item without a column.
    static QString templateText();
    /// Writes the template to path; false (with the cause) when it cannot be written.
    static bool writeTemplate(const QString &path, QString *error = nullptr);
    /// "Die Ini-Datei zum Import der Meldedaten\r\r"…"\r\rwurde nicht gefunden.\rEs wird eine
    /// neue Ini-Datei angelegt."
    static QString missingText(const QString &path);
    /// When path is missing: says so and writes the template. Returns whether the file exists
    /// afterwards (a template that cannot be written is reported).
    static bool ensureExists(const QString &path, UserInterface &ui);

    /// The map of the online download in folder: restored from its back-up when missing, with
    /// the warnings of both files. The back-up is delivered with the program (data folder) and
    /// placed in folder when it is not there yet (an empty programFolder looks for none). Returns whether the map file exists afterwards.
    static bool ensureOnlineMap(const QString &folder, const QString &programFolder, UserInterface &ui);

private:
    QVector<MappedItem> m_items;
};

} // namespace kelvane
