#pragma once

#include <QString>
#include <QStringView>

namespace kelvane {

/// The finishing codes in their fixed order. The value is the code index: it orders the coded
/// boats behind the finishers of a race.
enum class Code : qint8 { RDG, ZFP, SCP, DNF, RET, OCS, DSQ, DNE, BFD, SRS, DNS, DNC, DNA, DGM, DPI };

inline constexpr int CodeCount = 15;

/// 0 to 14, or -1 for an empty text or one outside the list. Blanks around the letters do not
/// count; the letters must be upper case as the result entry stores them.
int codeIndex(QStringView text);

QString codeText(Code code);

/// The finishing code of one result as stored in its `DNF` field. The text is kept so that
/// the computed rank can be written back as the code the race office typed; its place in the
/// list is looked up once, because the scoring passes ask for it again and again.
class FinishCode {
public:
    FinishCode() = default;
    explicit FinishCode(const QString &text);
    FinishCode(Code code);

    const QString &text() const { return m_text; }

    /// No code at all: a plain result.
    bool isNone() const { return m_index == None; }
    /// A text that is not in the code list (the result entry keeps such texts out). Such a
    /// result gets no points and no place among the other boats.
    bool isUnknown() const { return m_index == Unknown; }
    /// 0 to 14, or -1 for no code and for an unknown text.
    int index() const { return m_index >= 0 && m_index < CodeCount ? m_index : -1; }

    bool is(Code code) const { return m_index == static_cast<int>(code); }
    /// RDG, ZFP, SCP and DPI: the boat keeps the place it sailed.
    bool keepsPlace() const;
    /// DNF, RET, OCS, DSQ, DNE, BFD, SRS, DNS, DNC and DGM: scored with the DNF value.
    bool isDnfGroup() const;
    /// DNE and DGM may never be discarded.
    bool isDiscardable() const { return !is(Code::DNE) && !is(Code::DGM); }

private:
    static constexpr qint8 None = -1;
    static constexpr qint8 Unknown = CodeCount;

    QString m_text;
    qint8 m_index = None;
};

} // namespace kelvane
