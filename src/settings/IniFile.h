#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kelvane {

/// One settings file: sections of key=value lines.
///
/// Section names and keys are looked up without regard to case. Rewriting a file keeps every
/// line the program does not touch as it was — comments, blank lines, sections and keys of other
/// programs or later versions — in its place; a changed key keeps its spelling and position, a new
/// key goes after the last key of its section, a new section to the end. Values are trimmed when
/// read, and one pair of enclosing double quotes is removed, so a value with significant outer
/// blanks survives when written quoted.
///
/// Files are read as UTF-8; a file that is not valid UTF-8 was written by an older installation
/// and is read as Windows-1252. Files are written as UTF-8 with CR LF line ends.
class IniFile {
public:
    IniFile() = default;
    /// An empty file that save() writes to path.
    explicit IniFile(const QString &path) : m_path(path) {}

    /// The file's content; a missing or unreadable file gives an empty one with the path kept,
    /// since settings that cannot be read are simply their defaults.
    static IniFile load(const QString &path);
    static IniFile fromText(const QString &text, const QString &path = QString());

    const QString &path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    bool hasSection(const QString &section) const;
    bool contains(const QString &section, const QString &key) const;
    /// The section names and a section's keys in file order, spelled as in the file.
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    QString value(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    /// "1", "-1", any other non-zero number, "true", "ja" and "yes" are true; "0", "false", "nein",
    /// "no" false; anything else (also an absent key) gives the default.
    bool boolValue(const QString &section, const QString &key, bool defaultValue = false) const;
    int intValue(const QString &section, const QString &key, int defaultValue = 0) const;
    /// Decimal comma or point.
    double realValue(const QString &section, const QString &key, double defaultValue = 0.0) const;

    void setValue(const QString &section, const QString &key, const QString &value);
    void setBool(const QString &section, const QString &key, bool value);
    void setInt(const QString &section, const QString &key, int value);
    /// Written with a decimal comma, as older installations wrote them.
    void setReal(const QString &section, const QString &key, double value);
    void removeKey(const QString &section, const QString &key);

    /// Replaces the whole content by another file's (a byte copy of one settings file onto
    /// another); the path stays.
    void copyContentFrom(const IniFile &other);

    /// The file as it would be written.
    QString text() const;
    /// Something was set that differs from what was read.
    bool isModified() const { return m_modified; }

    /// Writes the file through a temporary file that replaces it at the end, so a failure never
    /// leaves half a settings file. On failure returns false and, when error is given, the cause.
    bool save(QString *error = nullptr);
    /// save() only when modified; true when nothing needed writing.
    bool saveIfModified(QString *error = nullptr);

private:
    struct Line {
        enum Kind { Other, Section, Entry } kind = Other;
        QString raw;     ///< the line as read; empty for lines the program wrote
        QString name;    ///< section name, or key
        QString value;   ///< entry value as read (trimmed, quotes removed)
        bool dirty = false;
    };

    static Line parse(const QString &raw);
    static QString render(const Line &line);
    /// Index of the section header, -1 when absent; the lines before the first header form an
    /// unnamed section that has no header.
    int sectionStart(const QString &section) const;
    int sectionEnd(int headerIndex) const;
    int findEntry(const QString &section, const QString &key) const;

    QString m_path;
    std::vector<Line> m_lines;
    bool m_modified = false;
};

} // namespace kelvane
