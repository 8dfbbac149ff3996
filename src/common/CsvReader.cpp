/*
 * Turns CSV text into records. decode picks the encoding of the bytes. parse skips leading comment
 * lines, takes the given separator or guesses it from the first line, then reads record after
 * record with readRecord, keeping the line each record starts on. A record whose quote never
 * closes is read again without quote handling and flagged.
 */
#include "common/CsvReader.h"

#include "common/TextFile.h"

#include <QStringDecoder>

namespace kelvane::Csv {

namespace {

constexpr QChar Quote = u'"';

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

/// Steps over one line end at pos (CR LF, LF or a lone CR); returns the new position.
qsizetype pastLineEnd(QStringView text, qsizetype pos)
{
    // `\r\n` steps over both characters, and `\n` or a lone `\r` over one; anywhere else pos stays
    // where it is.
    if (pos < text.size() && text[pos] == u'\r')
        ++pos;
    else if (pos < text.size() && text[pos] == u'\n')
        return pos + 1;
    if (pos < text.size() && text[pos] == u'\n' && pos > 0 && text[pos - 1] == u'\r')
        ++pos;
    return pos;
}

/// Reads one record from pos. Returns false when a quoted value is still open at the end of the
/// text; pos and lines then mean nothing.
bool readRecord(QStringView text, QChar separator, bool quotes, qsizetype &pos, int &lines, QStringList &values)
{
    values.clear();
    QString value;
    const qsizetype n = text.size();
    for (;;) {
        // One value.
        value.clear();
        // Only a quote at the very start of a value opens a quoted value; a quote further in stays
        // part of the text.
        if (quotes && pos < n && text[pos] == Quote) {
            ++pos;
            bool closed = false;
            while (pos < n) {
                const QChar c = text[pos];
                if (c == Quote) {
                    if (pos + 1 < n && text[pos + 1] == Quote) {
                        value += Quote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                // A line break inside quotes becomes a single `\n` whatever its form, and it is
                // counted, so later records keep their line numbers.
                if (isLineEnd(c)) {
                    pos = pastLineEnd(text, pos);
                    ++lines;
                    value += u'\n';
                    continue;
                }
                value += c;
                ++pos;
            }
            if (!closed)
                return false;
        }
        // Unquoted text, or what follows a closing quote up to the separator (kept as written).
        const qsizetype start = pos;
        while (pos < n && text[pos] != separator && !isLineEnd(text[pos]))
            ++pos;
        value += text.mid(start, pos - start);
        values << value;
        if (pos < n && text[pos] == separator) {
            ++pos;
            continue;
        }
        // At the end of the text, no line end is counted.
        if (pos < n) {
            pos = pastLineEnd(text, pos);
            ++lines;
        }
        return true;
    }
}

} // namespace

bool Record::isBlank() const
{
    // Blank means every value is empty after trimming; a blank line reads as one empty value.
    for (const QString &v : values)
        if (!v.trimmed().isEmpty())
            return false;
    return true;
}

QString decode(QByteArrayView bytes)
{
    // A UTF-8 byte order mark decides the encoding. Otherwise strict UTF-8 is tried, and on any
    // error Windows-1252 is used.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return TextFile::fromCp1252(bytes);
}

QChar separatorOf(QStringView text)
{
    qsizetype semicolons = 0, commas = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == Quote)
            quoted = !quoted;
        else if (!quoted && isLineEnd(c))
            break;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
    }
    // Separators are counted outside quotes on the first line only. Commas must be strictly more
    // than semicolons, so `a,b;c`, or a line with neither, gives a semicolon.
    return commas > semicolons ? QChar(u',') : QChar(u';');
}

qsizetype skipLeadingLines(QStringView text, QStringView prefix, int *linesSkipped)
{
    qsizetype pos = 0;
    int lines = 0;
    // An empty prefix skips nothing.
    while (!prefix.isEmpty() && pos < text.size() && text.sliced(pos).startsWith(prefix)) {
        while (pos < text.size() && !isLineEnd(text[pos]))
            ++pos;
        pos = pastLineEnd(text, pos);
        ++lines;
    }
    if (linesSkipped)
        *linesSkipped = lines;
    return pos;
}

QVector<Record> parse(QStringView text, const Options &options)
{
    int line = 1;
    int skipped = 0;
    qsizetype pos = skipLeadingLines(text, options.leadingCommentPrefix, &skipped);
    line += skipped;
    const QChar separator = options.separator.isNull() ? separatorOf(text.sliced(pos)) : options.separator;

    QVector<Record> records;
    while (pos < text.size()) {
        Record record;
        record.line = line;
        const qsizetype start = pos;
        int lines = 0;
        // Reading again from the start without quotes ends the record at its own line end instead
        // of at the end of the text; the quote characters then stay in the values.
        if (!readRecord(text, separator, true, pos, lines, record.values)) {
            pos = start;
            lines = 0;
            readRecord(text, separator, false, pos, lines, record.values);
            record.unclosedQuote = true;
        }
        line += lines;
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace kelvane::Csv
