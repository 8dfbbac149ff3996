#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace kelvane {

/// Text, HTML and CSV files of the program: 8-bit Windows-1252 with CR LF line ends.
///
/// The code page is our own table rather than Qt's ICU converter: ICU replaces characters
/// it cannot encode with the control character 0x1A, and the files must carry '?' instead,
/// as every Windows program reading them expects.
namespace TextFile {

/// Characters without a Windows-1252 byte become '?' (a surrogate pair becomes one '?').
QByteArray toCp1252(QStringView text);

/// Every byte has a character; the five bytes Windows leaves unassigned (0x81, 0x8D, 0x8F,
/// 0x90, 0x9D) come back as the C1 controls of the same value, so they survive a round trip.
QString fromCp1252(QByteArrayView bytes);

/// Writes each line followed by CR LF. The file is written whole or not at all: the bytes go
/// to a temporary file of our own beside the target (created new, never through an existing
/// name), every write is checked, the temporary is synced and renamed over the target, and
/// the folder is synced. A failure anywhere removes the temporary and leaves the old file (or
/// no file). A symbolic link standing at the target's name is replaced by the new file; what
/// it points to is never written. An existing file keeps its permissions. On failure returns
/// false and, when error is given, a German sentence naming the file and the cause.
bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);

/// Bytes as they are, written the same safe way (for files of other encodings, PDF pages).
bool writeBytes(const QString &path, QByteArrayView bytes, QString *error = nullptr);

/// Like writeLines(), with the text written as it is: the caller supplies the line ends.
bool writeText(const QString &path, QStringView text, QString *error = nullptr);

/// The lines of a file; CR LF, LF and a lone CR all end a line, and the end of the last
/// line is optional. std::nullopt (with error set when given) when the file cannot be read.
std::optional<QStringList> readLines(const QString &path, QString *error = nullptr);

/// The whole file decoded, line ends untouched.
std::optional<QString> readText(const QString &path, QString *error = nullptr);

/// Seams for tests: `write` is asked before each block goes to the temporary file of the
/// target (false fails the write as a full disk does); `commit` replaces the rename of the
/// temporary over the target (false fails it).
struct WriteHooks {
    std::function<bool(const QString &target)> write;
    std::function<bool(const QString &temp, const QString &target)> commit;
};
WriteHooks &writeHooks();

/// The cause of a failed file operation (an errno value) in the program's words:
/// "Kein Speicherplatz mehr auf dem Datenträger", "Zugriff verweigert" …
QString causeOf(int error);

/// Splits text at CR LF, LF or CR; a line end at the very end adds no empty line.
QStringList splitLines(QStringView text);

} // namespace TextFile
} // namespace kelvane
