/*
 * Maps finishing-code texts to their place in one fixed table, and wraps a stored result code with
 * that place looked up once. codeIndex trims the text and compares it against the first 15 entries
 * under the legacy edition or all 17 otherwise. The FinishCode constructor stores that index, the
 * Unknown marker for a non-blank text that is not found, or leaves None for a blank one. The
 * predicates then read only the cached index.
 */
#include "scoring/FinishCode.h"

#include <array>

namespace kelvane {

namespace {

// The order must match enum Code: codeText indexes this table by the enum value, and codeIndex
// returns positions that are read as Code values.
constexpr std::array<QStringView, CodeCount> CodeTexts = {
    u"RDG", u"ZFP", u"SCP", u"DNF", u"RET", u"OCS", u"DSQ", u"DNE",
    u"BFD", u"SRS", u"DNS", u"DNC", u"DNA", u"DGM", u"DPI", u"UFD", u"NSC",
};

} // namespace

int codeCountOf(RulesEdition edition)
{
    // The legacy list stops before UFD and NSC, which are the last two entries.
    return edition == RulesEdition::Legacy ? LegacyCodeCount : CodeCount;
}

int codeIndex(QStringView text, RulesEdition edition)
{
    text = text.trimmed();
    if (text.isEmpty())
        return -1;
    const int count = codeCountOf(edition);
    // The comparison is exact and case-sensitive, so "dnf" gives -1, and so does "UFD" under the
    // legacy edition.
    for (int i = 0; i < count; ++i) {
        if (text == CodeTexts[static_cast<size_t>(i)])
            return i;
    }
    return -1;
}

QString validCodesText(RulesEdition edition)
{
    const int count = codeCountOf(edition);
    QString text;
    for (int i = 0; i < count; ++i) {
        // Example with count 3: "RDG", then ", ZFP", then " und SCP".
        if (i > 0)
            text += i == count - 1 ? QStringLiteral(" und ") : QStringLiteral(", ");
        text += CodeTexts[static_cast<size_t>(i)];
    }
    return text;
}

QString codeText(Code code)
{
    return CodeTexts[static_cast<size_t>(code)].toString();
}

FinishCode::FinishCode(const QString &text, RulesEdition edition)
    : m_text(text)
{
    const int index = codeIndex(text, edition);
    // An index of -1 means either blank or not found. The trimmed check separates the two: "  "
    // stays None, while "XYZ" becomes Unknown (17).
    if (index >= 0)
        m_index = static_cast<qint8>(index);
    else if (!QStringView(text).trimmed().isEmpty())
        m_index = Unknown;
}

FinishCode::FinishCode(Code code)
    : m_text(codeText(code)), m_index(static_cast<qint8>(code))
{
}

bool FinishCode::keepsPlace() const
{
    return is(Code::RDG) || is(Code::ZFP) || is(Code::SCP) || is(Code::DPI);
}

bool FinishCode::isDnfGroup() const
{
    // Takes the range DNF (3) to NSC (16) without DNA (12) and DPI (14). None (-1) fails the lower
    // bound and Unknown (17) fails the upper one.
    return m_index >= static_cast<int>(Code::DNF) && m_index < CodeCount && !is(Code::DNA)
           && !is(Code::DPI);
}

} // namespace kelvane
