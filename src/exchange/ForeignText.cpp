#include "exchange/ForeignText.h"

#include "common/TextFile.h"

#include <QStringDecoder>

#include <algorithm>

namespace kelvane {

namespace {

const QString OneEncoding = QStringLiteral(
    "Bitte speichern Sie die Datei in einer einzigen Zeichencodierung (UTF-8 oder Windows-1252/ANSI) und importieren Sie sie erneut.");

/// Line of the byte at `at`, counted from 1 (LF and lone CR end a line).
int lineOfByte(QByteArrayView bytes, qsizetype at)
{
    int line = 1;
    for (qsizetype i = 0; i < at && i < bytes.size(); ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    return line;
}

/// Length of the well-formed UTF-8 sequence of two to four bytes at i, 0 when there is none.
qsizetype utf8SequenceAt(QByteArrayView bytes, qsizetype i)
{
    const auto b = [&](qsizetype k) { return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u; };
    const unsigned lead = b(i);
    const auto cont = [&](qsizetype k, unsigned lo = 0x80, unsigned hi = 0xBF) { return b(k) >= lo && b(k) <= hi; };
    if (lead >= 0xC2 && lead <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (lead == 0xE0)
        return cont(i + 1, 0xA0) && cont(i + 2) ? 3 : 0;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
        return cont(i + 1) && cont(i + 2) ? 3 : 0;
    if (lead == 0xED)
        return cont(i + 1, 0x80, 0x9F) && cont(i + 2) ? 3 : 0;
    if (lead == 0xF0)
        return cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3)
        return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (lead == 0xF4)
        return cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    return 0;
}

struct Utf8Scan {
    qsizetype firstSequence = -1; ///< first well-formed multi-byte sequence
    qsizetype firstInvalid = -1;  ///< first byte above 0x7F that is none
};

Utf8Scan scanUtf8(QByteArrayView bytes)
{
    Utf8Scan scan;
    for (qsizetype i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const qsizetype n = utf8SequenceAt(bytes, i);
        if (n == 0) {
            if (scan.firstInvalid < 0)
                scan.firstInvalid = i;
            ++i;
            continue;
        }
        if (scan.firstSequence < 0)
            scan.firstSequence = i;
        i += n;
    }
    return scan;
}

QString binaryText(int line)
{
    return QStringLiteral("Sie ist keine Textdatei: Zeile %1 enthält Binärdaten (Nullbytes oder Steuerzeichen), "
                          "wie sie in Bildern, Archiven oder Programmdateien stehen.\r"
                          "Bitte wählen Sie eine CSV-Datei (Text, Werte durch Semikolon getrennt).")
        .arg(line);
}

/// Where a text (or the bytes of one) stops being text: at its first NUL, or at its first
/// control character when there are more than a stray few (tab, line ends, form feed and a DOS
/// end-of-file mark at the very end do not count). -1 for a text. A stray control character in
/// a spreadsheet's export is no reason to refuse it; the import drops it.
template<typename Text, typename Code>
qsizetype binaryAt(const Text &text, Code code)
{
    qsizetype first = -1, count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned c = code(text[i]);
        if (c == 0)
            return i;
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        if (!control || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || (c == 0x1A && i + 1 == text.size()))
            continue;
        if (first < 0)
            first = i;
        ++count;
    }
    return count > std::max<qsizetype>(2, text.size() / 100) ? first : -1;
}

/// The refusal of a text that is none; empty for a text.
QString binaryRefusal(const QString &text)
{
    const qsizetype at = binaryAt(text, [](QChar c) { return unsigned(c.unicode()); });
    return at < 0 ? QString() : binaryText(static_cast<int>(TextFile::splitLines(QStringView(text).left(at + 1)).size()));
}

ForeignText checked(QString text, bool refuseBinary)
{
    ForeignText out;
    if (refuseBinary)
        out.refusal = binaryRefusal(text);
    if (out.refusal.isEmpty())
        out.text = std::move(text);
    return out;
}

ForeignText utf16(QByteArrayView bytes, QStringDecoder::Encoding encoding, bool refuseBinary)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes.sliced(2));
    if (decoder.hasError() || bytes.size() % 2 != 0)
        return {{}, QStringLiteral("Sie ist als UTF-16-Text gekennzeichnet, enthält aber ungültige Zeichen.\r") + OneEncoding};
    return checked(std::move(text), refuseBinary);
}

} // namespace

ForeignText decodeForeignText(QByteArrayView bytes, bool refuseBinary)
{
    if (bytes.startsWith("\xFF\xFE"))
        return utf16(bytes, QStringDecoder::Utf16LE, refuseBinary);
    if (bytes.startsWith("\xFE\xFF"))
        return utf16(bytes, QStringDecoder::Utf16BE, refuseBinary);
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArrayView body = mark ? bytes.sliced(3) : bytes;
    // The control bytes are the same in both 8-bit encodings: a picture, an archive or random
    // bytes are told before any question of encoding.
    const qsizetype control = binaryAt(body, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x80 ? unsigned(b) : 0x20u;
    });
    if (refuseBinary && control >= 0)
        return {{}, binaryText(lineOfByte(body, control))};
    const Utf8Scan scan = scanUtf8(body);
    if (scan.firstInvalid < 0)
        return checked(QString::fromUtf8(body), refuseBinary);
    // Bytes left to the caller's own check are no question of encoding either.
    if (control >= 0)
        return {TextFile::fromCp1252(body), {}};
    const int badLine = lineOfByte(body, scan.firstInvalid);
    if (mark)
        return {{}, QStringLiteral("Sie ist als UTF-8 gekennzeichnet, aber Zeile %1 ist kein gültiges UTF-8 "
                                   "(vermutlich Windows-1252).\r")
                            .arg(badLine)
                        + OneEncoding};
    if (scan.firstSequence >= 0)
        return {{}, QStringLiteral("Sie mischt zwei Zeichencodierungen: UTF-8 (zuerst in Zeile %1) und Windows-1252 (zuerst in Zeile %2).\r")
                            .arg(lineOfByte(body, scan.firstSequence))
                            .arg(badLine)
                        + OneEncoding};
    return checked(TextFile::fromCp1252(body), refuseBinary);
}

} // namespace kelvane
