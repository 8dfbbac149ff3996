#pragma once

#include "common/RulesEdition.h"

#include <QString>
#include <QStringView>

namespace kelvane {

/// The finishing codes in their fixed order. The value is the code index: it orders the coded
/// boats behind the finishers of a race. UFD and NSC came with the racing-rules editions and are
/// codes only under them; a regatta scored as before knows the first 15.
enum class Code : qint8 { RDG, ZFP, SCP, DNF, RET, OCS, DSQ, DNE, BFD, SRS, DNS, DNC, DNA, DGM, DPI, UFD, NSC };

inline constexpr int CodeCount = 17;
/// The codes a regatta scored as before knows: RDG to DPI.
inline constexpr int LegacyCodeCount = 15;

/// How many codes the edition knows (15 or 17).
int codeCountOf(RulesEdition edition);

/// 0 to 16, or -1 for an empty text or one outside the edition's list. Blanks around the
/// letters do not count; the letters must be upper case as the result entry stores them.
int codeIndex(QStringView text, RulesEdition edition = RulesEdition::Legacy);

/// "RDG, ZFP, … DGM und DPI" (with ", UFD und NSC" under the rules editions): the valid codes
/// as the refusal of an unknown one names them.
QString validCodesText(RulesEdition edition);

QString codeText(Code code);

/// The finishing code of one result as stored in its `DNF` field. The text is kept so that
/// the computed rank can be written back as the code the race office typed; its place in the
/// list is looked up once, because the scoring passes ask for it again and again.
class FinishCode {
public:
    FinishCode() = default;
    /// UFD and NSC are codes only under a rules edition; as before they are unknown texts.
    explicit FinishCode(const QString &text, RulesEdition edition = RulesEdition::Legacy);
    FinishCode(Code code);

    const QString &text() const { return m_text; }

    /// No code at all: a plain result.
    bool isNone() const { return m_index == None; }
    /// A text that is not in the code list (the result entry keeps such texts out). Such a
    /// result gets no points and no place among the other boats.
    bool isUnknown() const { return m_index == Unknown; }
    /// 0 to 16, or -1 for no code and for an unknown text.
    int index() const { return m_index >= 0 && m_index < CodeCount ? m_index : -1; }

    bool is(Code code) const { return m_index == static_cast<int>(code); }
    /// RDG, ZFP, SCP and DPI: the boat keeps the place it sailed.
    bool keepsPlace() const;
    /// DNF, RET, OCS, DSQ, DNE, BFD, SRS, DNS, DNC, DGM, UFD and NSC: scored with the DNF value.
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
