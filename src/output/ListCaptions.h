#pragma once

#include "scoring/ScoringParameters.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace kelvane {

/// The fixed words of every list in the two list languages, numbered 0 to 118. Captions 44
/// (wind) and 45 (course length) follow the regatta's units; every other caption is fixed.
class ListCaptions {
public:
    static constexpr int Count = 119;

    /// windUnit: `Wind` (1 m/s, 2 Beaufort, 3 or anything else knots); courseUnit: `Bahn`
    /// (1 kilometres, anything else nautical miles).
    explicit ListCaptions(ListLanguage language = ListLanguage::German, int windUnit = 3, int courseUnit = 2);

    ListLanguage language() const { return m_language; }
    bool english() const { return m_language == ListLanguage::English; }
    /// Caption `number` in the list language; empty outside 0 to 118.
    QString operator()(int number) const;

    /// The table as filled at program start (captions 44 and 45 before any units are applied).
    static QString fixed(ListLanguage language, int number);

private:
    ListLanguage m_language;
    QString m_wind, m_course;
};

/// `Sprache`: "Englisch" gives English, anything else (an empty field included) German.
ListLanguage listLanguageFromSetting(const QString &sprache);
/// The two entries of the options dialog in their order.
QString listLanguageSetting(ListLanguage language);

/// `Erg_Status`: 0, 1 or 2; any other value counts as 0.
int resultStatusOf(int stored);

/// The spaced title line of the text results list for a result status.
QString spacedResultTitle(ListLanguage language, int status);
/// The title of printed and HTML results lists: caption 29, 28 or 27 by status (without the
/// class name).
QString resultTitleCaption(const ListCaptions &captions, int status);

/// Caption 25 and "Bonuspunkt-System" or "Low-Point-System" (German in both languages); under a
/// racing-rules edition followed by the edition, " (WR 2025–2028)" or in English
/// " (RRS 2025–2028)".
QString pointsSystemLine(const ListCaptions &captions, const QString &pktSystem,
                         RulesEdition rules = RulesEdition::Legacy);

/// The class settings the scoring line is built from.
struct ScoringLineClass {
    std::optional<ScoringKind> scoringKind; ///< `Wert_Art`
    bool kangaroo = false;
    bool rankingList = false;
    double rankingFactor = 0.0;
    bool groupScoring = false;
    bool finalSeries = false;
};

enum class ScoringLineForm { Text, Html };

/// Lead, kind and factor: "Wertung / RL-F: Klassen-Wertung / 1,50". On the single-race list no
/// ranking-list factor; `courseLength` (the race's `BahnLaenge`, or a null text when the race
/// record is missing) is appended for time-on-distance classes there.
QString scoringLine(const ListCaptions &captions, const ScoringLineClass &cls, ScoringLineForm form, bool singleRace,
                    QChar separator, const QString &courseLength = QString());

/// Family and first name joined by `NamenStrukt` (1 "First Family", 2 "Family First",
/// 3 "Family, First"; anything else counts as 1).
QString joinNames(const QString &family, const QString &first, int structure);

/// The date in the locale's short format, two blanks, the time in its long format without
/// the seconds.
QString listTimeStamp(const QDateTime &now, const QLocale &locale = QLocale::system());

/// The last line of the text and HTML lists, and the foot of every printed page, in the
/// list's language.
QString listFooterText(ListLanguage language = ListLanguage::German);

/// The nine characters a file name cannot hold become blanks.
QString safeFileName(QString name);

} // namespace kelvane
