#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <charconv>
#include <cstdint>

namespace kelvane {

/// A text put together on the stack: the numbers, times and points of the stored fields and
/// the lists are written into it piece by piece and become one QString at the end, or are
/// compared with a stored text as they are. Short texts never touch the heap; longer ones
/// grow as a QString would.
class TextBuffer {
public:
    TextBuffer &operator<<(QChar c)
    {
        m_text.append(c.unicode());
        return *this;
    }
    TextBuffer &operator<<(char16_t c)
    {
        m_text.append(c);
        return *this;
    }
    TextBuffer &operator<<(QStringView text)
    {
        m_text.append(text.utf16(), text.size());
        return *this;
    }
    /// ASCII only: digits, blanks and marks.
    TextBuffer &operator<<(std::string_view ascii)
    {
        for (const char c : ascii)
            m_text.append(static_cast<char16_t>(c));
        return *this;
    }
    /// The whole number as QString::number() writes it.
    TextBuffer &operator<<(std::int64_t value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return *this << std::string_view(digits, static_cast<size_t>(end - digits));
    }
    TextBuffer &operator<<(int value) { return *this << static_cast<std::int64_t>(value); }
    /// `count` copies of c.
    void fill(char16_t c, qsizetype count)
    {
        for (qsizetype i = 0; i < count; ++i)
            m_text.append(c);
    }
    /// Blanks inserted before what was written from `from` on, so that it takes at least
    /// `width` characters, as QString::rightJustified() pads.
    void rightJustifyFrom(qsizetype from, qsizetype width)
    {
        const qsizetype missing = width - (size() - from);
        if (missing <= 0)
            return;
        m_text.insert(m_text.begin() + from, missing, u' ');
    }

    qsizetype size() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    void clear() { m_text.clear(); }
    QStringView view() const { return QStringView(m_text.constData(), m_text.size()); }
    /// Empty as a null QString, as the texts built with QString operations come out empty.
    QString toString() const { return isEmpty() ? QString() : view().toString(); }

private:
    QVarLengthArray<char16_t, 64> m_text;
};

} // namespace kelvane
