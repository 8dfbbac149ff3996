#pragma once

// The edition of the racing rules a regatta is scored under, kept in the regatta record's field
// `Regelwerk`. Groups written before the field existed hold nothing there and keep the scoring
// they always had.

#include <QString>
#include <QStringList>

#include <optional>

namespace kelvane {

enum class RulesEdition {
    Legacy, ///< "wie bisher": ZFP places from the entries, UFD and NSC unknown
    Wr2021, ///< racing rules 2021–2024
    Wr2025, ///< racing rules 2025–2028
};

/// What a new regatta starts with.
inline constexpr RulesEdition NewRegattaEdition = RulesEdition::Wr2025;

/// `Regelwerk` as stored: "" (wie bisher), "2021", "2025".
QString rulesEditionStored(RulesEdition edition);
/// The stored text back; an empty or unknown text reads as wie bisher.
RulesEdition rulesEditionFromStored(const QString &stored);

/// "wie bisher", "WR 2021–2024", "WR 2025–2028": the options dialog's choices and what `info`
/// prints.
QString rulesEditionCaption(RulesEdition edition);
/// The three captions in the order the options dialog lists them.
const QStringList &rulesEditionCaptions();
inline int rulesEditionIndex(RulesEdition edition) { return static_cast<int>(edition); }
RulesEdition rulesEditionAt(int index);

/// The command line's words "bisher", "2021", "2025"; std::nullopt for anything else.
std::optional<RulesEdition> rulesEditionFromWord(const QString &word);

} // namespace kelvane
