/*
 * Converts the letter codes of class records to and from enums, using one table per field shared
 * by two generic helpers. Each field needs its own table because a letter such as S means
 * something different in each.
 */
#include "common/ClassKinds.h"

namespace kelvane {

namespace {

// Blanks around the code are trimmed and exactly one letter must remain, compared
// case-sensitively: ` S ` reads as Secondary in Kl_Art, while `SS` or `s` read as none.
template <typename Kind, size_t N>
std::optional<Kind> fromCode(QStringView text, const std::pair<Kind, char16_t> (&codes)[N])
{
    const QStringView code = text.trimmed();
    if (code.size() == 1)
        for (const auto &[kind, letter] : codes)
            if (code.at(0) == QChar(letter))
                return kind;
    return std::nullopt;
}

template <typename Kind, size_t N>
QString toCode(std::optional<Kind> kind, const std::pair<Kind, char16_t> (&codes)[N])
{
    // No kind, or one missing from the table, gives an empty string.
    if (kind)
        for (const auto &[k, letter] : codes)
            if (k == *kind)
                return QString(QChar(letter));
    return {};
}

const std::pair<ClassKind, char16_t> ClassKindCodes[] = {
    {ClassKind::Primary, u'P'},
    {ClassKind::Secondary, u'S'},
};

const std::pair<ScoringKind, char16_t> ScoringKindCodes[] = {
    {ScoringKind::ClassScoring, u'K'},   {ScoringKind::Yardstick, u'Y'},      {ScoringKind::YardstickCurrent, u'S'},
    {ScoringKind::TimeOnTime, u'I'},     {ScoringKind::TimeOnDistance, u'G'},
};

const std::pair<ResultKind, char16_t> ResultKindCodes[] = {
    {ResultKind::Place, u'R'},
    {ResultKind::StoppedTime, u'Z'},
    {ResultKind::ClockTime, u'U'},
    {ResultKind::IndividualStart, u'S'},
};

} // namespace

std::optional<ClassKind> classKindFromCode(QStringView klArt) { return fromCode(klArt, ClassKindCodes); }
std::optional<ScoringKind> scoringKindFromCode(QStringView wertArt) { return fromCode(wertArt, ScoringKindCodes); }
std::optional<ResultKind> resultKindFromCode(QStringView ergArt) { return fromCode(ergArt, ResultKindCodes); }

QString classKindCode(std::optional<ClassKind> kind) { return toCode(kind, ClassKindCodes); }
QString scoringKindCode(std::optional<ScoringKind> kind) { return toCode(kind, ScoringKindCodes); }
QString resultKindCode(std::optional<ResultKind> kind) { return toCode(kind, ResultKindCodes); }

} // namespace kelvane
