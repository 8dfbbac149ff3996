#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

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

/// Writes each line followed by CR LF. The file is written beside the target under a
/// temporary name and renamed over it at the end, so a failure leaves the old file (or no
/// file) but never a half-written one. On failure returns false and, when error is given,
/// a German sentence naming the file and the cause.
bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);

/// Bytes as they are, written the same safe way (for files of other encodings).
bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

/// Like writeLines(), with the text written as it is: the caller supplies the line ends.
bool writeText(const QString &path, QStringView text, QString *error = nullptr);

/// The lines of a file; CR LF, LF and a lone CR all end a line, and the end of the last
/// line is optional. std::nullopt (with error set when given) when the file cannot be read.
std::optional<QStringList> readLines(const QString &path, QString *error = nullptr);

/// The whole file decoded, line ends untouched.
std::optional<QString> readText(const QString &path, QString *error = nullptr);

/// Splits text at CR LF, LF or CR; a line end at the very end adds no empty line.
QStringList splitLines(QStringView text);

} // namespace TextFile
} // namespace kelvane
