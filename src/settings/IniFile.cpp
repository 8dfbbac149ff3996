/*
 * Keeps a settings file as a list of parsed lines, so it can be read, changed and written back
 * with every untouched line reproduced exactly from its raw text. load() decodes the bytes and
 * fromText() turns each line into a Line through parse(). Lookups scan that list and track the
 * current section header. Setters mark single lines dirty, so render() rebuilds only those. text()
 * joins the rendered lines and save() writes them through QSaveFile; m_modified records whether a
 * setter changed anything since loading or the last successful save.
 */
#include "settings/IniFile.h"

#include "common/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace kelvane {

namespace {

QString decode(const QByteArray &bytes)
{
    QByteArrayView data(bytes);
    // A leading UTF-8 byte order mark is dropped before decoding, so it does not end up in the
    // first line's text, where it would hide a header or key.
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    // The stateless decoder runs over the whole buffer. Any invalid sequence sets hasError(), and
    // then the whole file, not only the bad part, is decoded again through TextFile::fromCp1252.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(data);
    if (!utf8.hasError())
        return text;
    return TextFile::fromCp1252(data);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquoted(const QString &value)
{
    // Exactly one enclosing pair is removed: `""x""` becomes `"x"`. A lone `"` is shorter than two
    // characters and stays.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

QString quotedIfNeeded(const QString &value)
{
    // Quoting is needed when trimming on the next read would lose blanks, or when unquoted() would
    // strip quotes that belong to the value. So " a" is written `" a"` and `"a"` is written
    // `""a""`, and both read back unchanged.
    const bool outerBlanks = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    const bool looksQuoted = value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
    return outerBlanks || looksQuoted ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

} // namespace

IniFile::Line IniFile::parse(const QString &raw)
{
    Line line;
    line.raw = raw;
    // Classification works on the trimmed text, while raw keeps the original spacing for render().
    const QString t = raw.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return line;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        // Text after the closing bracket is ignored. A line that starts with '[' but has no ']'
        // stays Other, and "[]" gives a section with an empty name.
        if (close > 0) {
            line.kind = Line::Section;
            line.name = t.mid(1, close - 1).trimmed();
        }
        return line;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // A line with no '=', or one that starts with '=', is not an entry. For "a=b=c" the key is "a"
    // and the value is "b=c".
    if (eq <= 0)
        return line;
    const QString key = t.left(eq).trimmed();
    if (key.isEmpty())
        return line;
    line.kind = Line::Entry;
    line.name = key;
    // Example: `  Wind =  " 3 "  ` gives the key "Wind" and the value " 3 ".
    line.value = unquoted(t.mid(eq + 1).trimmed());
    return line;
}

QString IniFile::render(const Line &line)
{
    // Lines that were never changed come back exactly as read, including their spacing, comments
    // after a header and quoting style.
    if (!line.dirty)
        return line.raw;
    if (line.kind == Line::Section)
        return QLatin1Char('[') + line.name + QLatin1Char(']');
    if (line.kind == Line::Entry)
        return line.name + QLatin1Char('=') + quotedIfNeeded(line.value);
    // Lines the program adds as Line{} have an empty raw and render as blank lines.
    return line.raw;
}

IniFile IniFile::fromText(const QString &text, const QString &path)
{
    IniFile ini(path);
    for (const QString &raw : TextFile::splitLines(text))
        ini.m_lines.push_back(parse(raw));
    return ini;
}

IniFile IniFile::load(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty, unmodified content, and save() later creates
    // the file at path.
    if (!file.open(QIODevice::ReadOnly))
        return IniFile(path);
    return fromText(decode(file.readAll()), path);
}

int IniFile::sectionStart(const QString &section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Section && sameName(m_lines[i].name, section))
            return static_cast<int>(i);
    return -1;
}

int IniFile::sectionEnd(int headerIndex) const
{
    // The range runs from the line after the header to the next header or the end. With
    // headerIndex -1 it spans the unnamed part before the first header.
    size_t i = static_cast<size_t>(headerIndex + 1);
    while (i < m_lines.size() && m_lines[i].kind != Line::Section)
        ++i;
    return static_cast<int>(i);
}

int IniFile::findEntry(const QString &section, const QString &key) const
{
    QString current; // entries before the first header belong to the unnamed section
    // Every header is followed, so entries under a repeated header of the same section are found
    // too. The first matching entry in file order wins.
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line &l = m_lines[i];
        if (l.kind == Line::Section)
            current = l.name;
        else if (l.kind == Line::Entry && sameName(current, section) && sameName(l.name, key))
            return static_cast<int>(i);
    }
    return -1;
}

bool IniFile::hasSection(const QString &section) const
{
    return sectionStart(section) >= 0;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return findEntry(section, key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line &l : m_lines)
        if (l.kind == Line::Section)
            names << l.name;
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    QString current;
    // As in findEntry(), every header with a matching name contributes, so keys of a repeated
    // section are listed in file order, duplicates included.
    for (const Line &l : m_lines) {
        if (l.kind == Line::Section)
            current = l.name;
        else if (l.kind == Line::Entry && sameName(current, section))
            names << l.name;
    }
    return names;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int i = findEntry(section, key);
    return i < 0 ? defaultValue : m_lines[static_cast<size_t>(i)].value;
}

bool IniFile::boolValue(const QString &section, const QString &key, bool defaultValue) const
{
    const QString v = value(section, key).trimmed().toLower();
    bool isNumber = false;
    // Numbers are checked first: "2" and "-1" are true and "0" is false. The words are compared
    // after lower-casing, so "Yes" and "JA" also count.
    const int n = v.toInt(&isNumber);
    if (isNumber)
        return n != 0;
    if (v == QLatin1String("true") || v == QLatin1String("ja") || v == QLatin1String("yes"))
        return true;
    if (v == QLatin1String("false") || v == QLatin1String("nein") || v == QLatin1String("no"))
        return false;
    return defaultValue;
}

int IniFile::intValue(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    const int n = value(section, key).trimmed().toInt(&ok);
    return ok ? n : defaultValue;
}

double IniFile::realValue(const QString &section, const QString &key, double defaultValue) const
{
    QString v = value(section, key).trimmed();
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : defaultValue;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const int found = findEntry(section, key);
    if (found >= 0) {
        Line &l = m_lines[static_cast<size_t>(found)];
        // Setting the value a key already has leaves the file unmodified, so saveIfModified() does
        // not rewrite it.
        if (l.value == value)
            return;
        l.value = value;
        l.dirty = true;
        m_modified = true;
        return;
    }
    Line entry;
    entry.kind = Line::Entry;
    entry.name = key;
    entry.value = value;
    entry.dirty = true;
    m_modified = true;

    // The empty section name stands for the unnamed part before the first header, which never gets
    // a header of its own.
    const int header = section.isEmpty() ? -1 : sectionStart(section);
    if (header < 0 && !section.isEmpty()) {
        // A blank line separates a new section from the text before it, unless the file is empty
        // or already ends with a blank line.
        if (!m_lines.empty() && !render(m_lines.back()).trimmed().isEmpty()) {
            m_lines.push_back(Line{});
        }
        Line h;
        h.kind = Line::Section;
        h.name = section;
        h.dirty = true;
        m_lines.push_back(h);
        m_lines.push_back(entry);
        return;
    }
    // After the section's last key, so blank lines and comments that separate it from the next
    // section stay where they are.
    const int end = sectionEnd(header);
    // If the section has no entries, the key goes right after the header. Example: header at 3,
    // entry at 4, blank at 5 and the next header at 6 gives end 6 and at 5.
    int at = header + 1;
    for (int i = header + 1; i < end; ++i)
        if (m_lines[static_cast<size_t>(i)].kind == Line::Entry)
            at = i + 1;
    m_lines.insert(m_lines.begin() + at, entry);
}

void IniFile::setBool(const QString &section, const QString &key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::setInt(const QString &section, const QString &key, int value)
{
    setValue(section, key, QString::number(value));
}

void IniFile::setReal(const QString &section, const QString &key, double value)
{
    QString text = QString::number(value, 'g', 15);
    // Uses a decimal comma, and 15 significant digits in 'g' format write 2.5 as "2,5" and 1.0 as
    // "1".
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    setValue(section, key, text);
}

void IniFile::removeKey(const QString &section, const QString &key)
{
    const int i = findEntry(section, key);
    if (i < 0)
        return;
    // Only the first matching entry is removed. A duplicate further down stays and becomes the one
    // value() finds.
    m_lines.erase(m_lines.begin() + i);
    m_modified = true;
}

void IniFile::copyContentFrom(const IniFile &other)
{
    // Contents are compared as rendered text, so copying an identical file leaves this one
    // unmodified.
    if (text() == other.text())
        return;
    m_lines = other.m_lines;
    m_modified = true;
}

QString IniFile::text() const
{
    QString out;
    for (const Line &l : m_lines) {
        out += render(l);
        out += QLatin1String("\r\n");
    }
    return out;
}

bool IniFile::save(QString *error)
{
    // QSaveFile replaces m_path only at commit(). The flag is cleared only after that succeeds, so
    // a failed save is tried again by the next saveIfModified().
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The output is always UTF-8, also for a file read as Windows-1252, so such a file is
    // converted on its first save.
    file.write(text().toUtf8());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    m_modified = false;
    return true;
}

bool IniFile::saveIfModified(QString *error)
{
    // An unmodified file is not written at all and counts as success.
    return !m_modified || save(error);
}

} // namespace kelvane
