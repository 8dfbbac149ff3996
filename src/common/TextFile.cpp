/*
 * Converts text to and from a single-byte code page, reads files through it and writes files so
 * that the target holds either its old content or the complete new one. writeBytes creates a
 * uniquely named temporary beside the target, gives it a replaced regular file's permissions,
 * writes and syncs it, renames it over the target and syncs the folder; a failure on the way
 * unlinks the temporary. writeHooks() can make writes fail and replace the rename. Errors become
 * German messages built from errno.
 */
#include "common/TextFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane::TextFile {

namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// Codes below 0x80 and from 0xA0 to 0xFF map to the same byte; anything else is looked up in
// HighControls, and a character with no byte there becomes '?'.
char encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

QString fileError(const QString &path, const QString &what, const QString &cause)
{
    return QStringLiteral("Die Datei \"%1\" %2: %3").arg(path, what, cause);
}

} // namespace

QByteArray toCp1252(QStringView text)
{
    // One byte per character, fewer after surrogate pairs: written straight into the array,
    // as whole lists of several megabytes go through here.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    const char16_t *in = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            continue;
        }
        // A surrogate pair is one character: the low half is skipped and the high half, which has
        // no byte, is written as a single '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(in[i + 1]))
            ++i;
        *out++ = encodeChar(c);
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

QString fromCp1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Only bytes 0x80 to 0x9F go through the table; every other byte keeps its value as the
        // code point.
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(HighControls[b - 0x80]) : QChar(static_cast<char16_t>(b));
    }
    return text;
}

WriteHooks &writeHooks()
{
    static WriteHooks hooks;
    return hooks;
}

QString causeOf(int error)
{
    // ENOSPC, EDQUOT and the other listed codes get their own German cause; every other errno
    // falls back to the C library's text in the local encoding.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Kein Speicherplatz mehr auf dem Datenträger");
    case EACCES:
    case EPERM:
        return QStringLiteral("Zugriff verweigert");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Der Ordner existiert nicht");
    case EISDIR:
        return QStringLiteral("Unter diesem Namen steht ein Ordner");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

namespace {

/// A fresh temporary beside the target, created exclusively (O_EXCL never follows or reuses
/// an existing name, a planted link included). Returns the descriptor, -1 with errno set.
int createTemporary(const QString &target, QString &temp)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        // A random base-36 tag; 16 attempts that each meet an existing name end in EEXIST.
        const QString tag = QString::number(QRandomGenerator::global()->generate(), 36);
        QString name = info.fileName() + u'.' + tag + QStringLiteral(".kvtmp");
        // A name past 255 bytes is replaced by the first 16 hex digits of the SHA-1 of the file
        // name, keeping the tag and suffix.
        if (name.toUtf8().size() > 255) {
            const QByteArray hash =
                QCryptographicHash::hash(info.fileName().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
            name = QStringLiteral("~kv") + QString::fromLatin1(hash) + u'.' + tag + QStringLiteral(".kvtmp");
        }
        temp = info.absolutePath() + u'/' + name;
        const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name clash is retried; any other error returns -1 at once with errno from open().
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QString &target, QByteArrayView bytes)
{
    constexpr qsizetype Block = 1 << 16;
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A write hook returning false ends the write as if the disk were full.
        if (writeHooks().write && !writeHooks().write(target)) {
            errno = ENOSPC;
            return false;
        }
        const qsizetype n = std::min(Block, bytes.size() - done);
        const ssize_t wrote = ::write(fd, bytes.data() + done, static_cast<size_t>(n));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // Zero bytes written makes no progress and is reported as a full disk.
            if (wrote == 0)
                errno = ENOSPC;
            return false;
        }
        done += wrote;
    }
    return true;
}

void syncFolderOf(const QString &file)
{
    // Syncing the folder makes the rename itself durable; a folder that cannot be opened is passed
    // over without error.
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool writeBytes(const QString &path, QByteArrayView bytes, QString *error)
{
    const QString target = QFileInfo(path).absoluteFilePath(); // a link at the name stays a name
    const QByteArray targetName = QFile::encodeName(target);
    auto fail = [&](const QString &what, int cause) {
        if (error)
            *error = fileError(path, what, causeOf(cause));
        return false;
    };
    struct stat old {};
    const bool exists = ::lstat(targetName.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(QStringLiteral("kann nicht angelegt werden"), EISDIR);

    QString temp;
    const int fd = createTemporary(target, temp);
    if (fd < 0)
        return fail(QStringLiteral("kann nicht angelegt werden"), errno);
    const QByteArray tempName = QFile::encodeName(temp);
    auto abandon = [&](int cause) {
        ::unlink(tempName.constData());
        return fail(QStringLiteral("kann nicht geschrieben werden"), cause);
    };
    // A file written over keeps its permissions (a read-only list stays read-only to others).
    if (exists && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
        const int cause = errno;
        ::close(fd);
        return abandon(cause);
    }
    // The data reaches the disk before the rename, so the target never names a partly written
    // file.
    if (!writeAll(fd, target, bytes) || ::fsync(fd) != 0) {
        const int cause = errno;
        ::close(fd);
        return abandon(cause);
    }
    if (::close(fd) != 0)
        return abandon(errno);
    // A commit hook takes the place of rename(); its failure carries no errno, so EIO is reported.
    const bool committed = writeHooks().commit ? writeHooks().commit(temp, target)
                                               : ::rename(tempName.constData(), targetName.constData()) == 0;
    if (!committed)
        return abandon(writeHooks().commit ? EIO : errno);
    syncFolderOf(target);
    return true;
}

bool writeText(const QString &path, QStringView text, QString *error)
{
    return writeBytes(path, toCp1252(text), error);
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QString text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return writeText(path, text, error);
}

std::optional<QString> readText(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = fileError(path, QStringLiteral("kann nicht geöffnet werden"), file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = fileError(path, QStringLiteral("kann nicht gelesen werden"), file.errorString());
        return std::nullopt;
    }
    // The bytes are taken as the single-byte code page whatever they hold; no UTF-8 check is made.
    return fromCp1252(bytes);
}

std::optional<QStringList> readLines(const QString &path, QString *error)
{
    const std::optional<QString> text = readText(path, error);
    if (!text)
        return std::nullopt;
    return splitLines(*text);
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // CR, LF and CR LF each end a line: "a\r\nb\r\rc" gives "a", "b", "", "c".
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start).toString());
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Text after the last line end is a line; a trailing line end adds no empty one, and an empty
    // text gives no lines.
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

} // namespace kelvane::TextFile
