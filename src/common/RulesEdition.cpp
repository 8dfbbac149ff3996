/*
 * Converts the rules edition to and from its stored text, caption, list index and command-line
 * word; unknown input maps to the legacy edition, or to std::nullopt for a word.
 */
#include "common/RulesEdition.h"

namespace kelvane {

QString rulesEditionStored(RulesEdition edition)
{
    switch (edition) {
    case RulesEdition::Legacy: return {};
    case RulesEdition::Wr2021: return QStringLiteral("2021");
    case RulesEdition::Wr2025: return QStringLiteral("2025");
    }
    return {};
}

RulesEdition rulesEditionFromStored(const QString &stored)
{
    // Blanks around it are ignored: " 2025 " reads as Wr2025, any other text as legacy.
    const QString text = stored.trimmed();
    if (text == QLatin1String("2021"))
        return RulesEdition::Wr2021;
    if (text == QLatin1String("2025"))
        return RulesEdition::Wr2025;
    return RulesEdition::Legacy;
}

QString rulesEditionCaption(RulesEdition edition)
{
    // Captions are indexed by the enum's value, so their order must follow the enumerators.
    return rulesEditionCaptions().at(rulesEditionIndex(edition));
}

const QStringList &rulesEditionCaptions()
{
    static const QStringList captions{QStringLiteral("wie bisher"), QString::fromUtf8("WR 2021–2024"),
                                      QString::fromUtf8("WR 2025–2028")};
    return captions;
}

RulesEdition rulesEditionAt(int index)
{
    switch (index) {
    case 1: return RulesEdition::Wr2021;
    case 2: return RulesEdition::Wr2025;
    default: return RulesEdition::Legacy;
    }
}

std::optional<RulesEdition> rulesEditionFromWord(const QString &word)
{
    // Compared as given, without the trimming the stored text gets.
    if (word == QLatin1String("bisher"))
        return RulesEdition::Legacy;
    if (word == QLatin1String("2021"))
        return RulesEdition::Wr2021;
    if (word == QLatin1String("2025"))
        return RulesEdition::Wr2025;
    return std::nullopt;
}

} // namespace kelvane
