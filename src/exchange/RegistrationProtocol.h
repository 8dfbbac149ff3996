#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kelvane {

/// The error protocol of a registration import (the window `TMeldeImpProt`): one line per
/// problem, kept until the next import.
class RegistrationProtocol {
public:
    static constexpr const char *WindowTitle = "Fehlerprotokoll für Meldedaten-Import";

    /// Empties the list; the caption becomes the list time stamp of now.
    void clear(const QDateTime &now);
    /// "  1207\tGER\tAhlers\t\tmessage": the sail number right-aligned in 10, nationality and
    /// helmsman's family name.
    void add(const QString &sailNumber, const QString &nat, const QString &name, const QString &message);

    const QStringList &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const QString &caption() const { return m_caption; }

    /// What "Drucken" prints: heading, time stamp, column line, a blank line and the entries.
    QStringList printLines() const;
    /// Saves printLines() as a Windows-1252 text file with CR LF; false with the cause in error.
    bool saveText(const QString &path, QString *error = nullptr) const;

    /// The time stamp of lists: short date, two blanks, long time without its seconds.
    static QString listTimeStamp(const QDateTime &now);

private:
    QStringList m_lines;
    QString m_caption;
};

} // namespace kelvane
