/*
 * Holds the German and English caption table behind ListCaptions and builds the recurring text
 * pieces of the lists from it: result titles, the points-system and scoring lines, joined names,
 * the time stamp, the footer text and file names. A ListCaptions object fixes one language and
 * builds unit-dependent texts for captions 44 and 45 once, in its constructor. Every other caption
 * number is looked up in the static table through fixed. The line builders take a ListCaptions and
 * choose caption numbers by status or class settings, so their output follows that object's
 * language and units.
 */
#include "output/ListCaptions.h"

#include "common/DecimalText.h"

#include <array>

namespace kelvane {

namespace {

// One row of the table, indexed by caption number. Both texts are UTF-16 literals with static
// storage, which fixed turns into a QString on each call.
struct CaptionPair {
    const char16_t *german;
    const char16_t *english;
};

// Trailing blanks belong to the captions.
constexpr std::array<CaptionPair, ListCaptions::Count> Table{{
    {u"Ges", u""},
    {u"Pl", u"Pos"},
    {u"Land", u"Ctry"},
    {u"Segel-Nr.", u"Sail No"},
    {u"Wettfahrt", u"Race"},
    {u"Yachtname", u"Boat Name"},
    {u"Steuermann/frau", u"Helmsman"},
    {u"Steuermann", u"Helmsman"},
    {u"Vorschoter", u"Crew"},
    {u"Vorname", u"First Name"},
    {u"JG", u"YB"}, // 10
    {u"Geburts-", u"Birth"},
    {u"Datum: ", u"Date: "},
    {u"1. Wettf.", u"Race 1"},
    {u"2. Wettf.", u"Race 2"},
    {u"3. Wettf.", u"Race 3"},
    {u"4. Wettf.", u"Race 4"},
    {u"Wf", u"R"},
    {u"Geseg.", u"Elapsed"},
    {u"Berechn.", u"Correct."},
    {u"Platz", u"Place"}, // 20
    {u"Rang", u"Pos"},
    {u"Pkt", u"Pts"},
    {u"Ges Pk", u"Tot Pts"},
    {u"Wf-Ltr: ", u"Race Mgr: "},
    {u"Punktsystem: ", u"Scoring System: "},
    {u"Wertung: ", u"Scoring: "},
    {u"Vorläufiges Zwischenergebnis:  ", u"Preliminary Results:  "},
    {u"Zwischenergebnis:  ", u"Preliminary Results:  "},
    {u"Ergebnis:  ", u"Results:  "},
    {u"Klassen-Wertung", u"Class Scoring"}, // 30
    {u"Yardstick-Wertung", u"Yardstick"},
    {u"Yardstick/Strom-Wertung", u"Yardstick/River"},
    {u"ORC Club  Zeit/Zeit", u"ORC Club Time-on-Time"},
    {u"ORC Club  Zeit/Distanz", u"ORC Club Time-on-Distance"},
    {u"Gruppen-Wertung", u"Group Scoring"},
    {u"Wertung / RL-F: ", u"Scoring / RL-F: "},
    {u"Ges", u"Total"},
    {u"Seite: ", u"Page: "},
    {u"Wettfahrtdatum", u"Racing date"},
    {u"Wettfahrtstart", u"Race starting time"}, // 40
    {u"Zieleinlauf des Ersten", u"Finishing time of the winner"},
    {u"Wettfahrtende", u"Race finishing time"},
    {u"Windrichtung", u"Wind direction"},
    {u"Windstärke (Bft)", u"Wind forse (Bft)"},
    {u"Bahnlänge (sm)", u"Course length (nm)"},
    {u"Mittl. Geschwindigkeit (kn)", u"Average speed (kn)"},
    {u"Stromstärke (km/h)", u"Stromstärke (km/h)"},
    {u"Hinweis:", u"Remarks:"},
    {u"Revier:", u"Racing Area:"},
    {u"( ) = Streicher", u"( ) = Discards"}, // 50
    {u"w = Wiedergutmachung", u"w = Redress given (RDG)"},
    {u"s = Wertungsstrafe (SCP)", u"s = Scoring Penalty (SCP)"},
    {u"z = Z-Flaggenstrafe (ZFP)", u"z = Z-Flag Penalty (ZFP)"},
    {u"Stand:  ", u"Produced:  "},
    {u"Steuermann/Vorsch.", u"Helmsman/Crew"},
    {u"Steuermann/Crew", u"Helmsman/Crew"},
    {u"Bootstyp", u"Boat Type"},
    {u"RL-Pkt", u"RL-Pts"},
    {u"Segel_Nr", u"Sail_No"},
    {u"Ergebnis Wettfahrt ", u"Results Race "}, // 60
    {u" sm", u" nm"},
    {u"Punkte pro Wettfahrt", u"Points per Race"},
    {u"W 1", u"R 1"},
    {u"W 2", u"R 2"},
    {u"W 3", u"R 3"},
    {u"W 4", u"R 4"},
    {u"W 5", u"R 5"},
    {u"W 6", u"R 6"},
    {u"W 7", u"R 7"},
    {u"W 8", u"R 8"}, // 70
    {u"W 9", u"R 9"},
    {u"W 10", u"R 10"},
    {u"W 11", u"R 11"},
    {u"W 12", u"R 12"},
    {u"Punkte für DNC, DNS, DNF, DSQ..", u"Points for DNC, DNS, DNF, DSQ.."},
    {u"Punkte für DNA (nicht angereist)", u"Points for DNA"},
    {u"Veranstalter:", u"Organizer:"},
    {u"Segler", u"Sailor"},
    {u"Stm-Club", u"Club"},
    {u"1. Wettfahrt", u"Race 1"}, // 80
    {u"2. Wettfahrt", u"Race 2"},
    {u"3. Wettfahrt", u"Race 3"},
    {u"4. Wettfahrt", u"Race 4"},
    {u"Zeit", u"Time"},
    {u"Ges.", u"Elap."},
    {u"Ber.", u"Corr."},
    {u"Meldeliste:  ", u"Entry List:  "},
    {u"Gruppe", u"Group"},
    {u"Geburts-", u"Birth"},
    {u"Datum", u"Date"}, // 90
    {u"Segel-Club", u"Sailing Club"},
    {u"Klassen", u"Classes"},
    {u"Lfd ", u""},
    {u"Nr", u"No"},
    {u"Veranstaltung: ", u"Event: "},
    {u"Klasse: ", u"Class: "},
    {u"W", u"R"},
    {u"Gesegelt", u"Elapsed"},
    {u"Berechnet", u"Corrected"},
    {u"Ges.Pkt", u"Tot.Pts"}, // 100
    {u"3.Mann/Frau", u"Crew"},
    {u"Schiedsr: ", u"Jury: "},
    {u"Stm-", u""},
    {u"Känguruh-Start", u"Kangaroo Start"},
    {u"Finale", u"Final"},
    {u"Punkte", u"Points"},
    {u"Heimatort", u"Home Town"},
    {u"Auslaufen", u"Check-Out"},
    {u"Rückkehr", u"Check-In"},
    {u"Unterschrift Steuermann/frau", u"Helmsman`s Signature"}, // 110
    {u"Bahn:", u"Course:"},
    {u"Boote Check-Out / Check-In", u"Boat Check-Out / Check-In"},
    {u"Wettfahrt:", u"Race:"},
    {u"Gesegelt", u"Sailed"},
    {u"W´gutm./Strafe", u"Redress/Penalty"},
    {u"Berech.Rang", u"Corrected.Pos."},
    {u"Gesamtpunkte pro Boot und Team", u"Team Results"},
    {u"Team-Ergebnis:  ", u"Team Results:  "},
}};

} // namespace

ListCaptions::ListCaptions(ListLanguage language, int windUnit, int courseUnit) : m_language(language)
{
    // english() already sees m_language here, because the initializer list sets it before the body
    // runs.
    const bool en = english();
    // Any windUnit not handled by a case falls to the default branch, so 0 or 7 gives knots, the
    // same as 3.
    switch (windUnit) {
    case 1:
        m_wind = en ? QStringLiteral("Wind force (m/s)") : QStringLiteral("Windstärke (m/s)");
        break;
    case 2:
        m_wind = en ? QStringLiteral("Wind force (Bft)") : QStringLiteral("Windstärke (Bft)");
        break;
    default:
        m_wind = en ? QStringLiteral("Wind force (Kn)") : QStringLiteral("Windstärke (Kn)");
    }
    // Only courseUnit 1 gives kilometres; every other value gives nautical miles.
    m_course = courseUnit == 1 ? (en ? QStringLiteral("Course length (km)") : QStringLiteral("Bahnlänge (km)"))
                               : (en ? QStringLiteral("Course length (nm)") : QStringLiteral("Bahnlänge (sm)"));
}

QString ListCaptions::fixed(ListLanguage language, int number)
{
    // The range check keeps the lookup inside the 119 rows. A negative or too large number yields
    // an empty QString, so fixed(German, 119) is empty while fixed(English, 4) is "Race".
    if (number < 0 || number >= Count)
        return {};
    const CaptionPair &p = Table[static_cast<size_t>(number)];
    // Any language other than English reads the German text.
    return QString::fromUtf16(language == ListLanguage::English ? p.english : p.german);
}

QString ListCaptions::operator()(int number) const
{
    // Only 44 and 45 are replaced by the unit texts from the constructor. All other numbers,
    // including those out of range, go through fixed.
    if (number == 44)
        return m_wind;
    if (number == 45)
        return m_course;
    return fixed(m_language, number);
}

ListLanguage listLanguageFromSetting(const QString &sprache)
{
    // Surrounding blanks are ignored, so " Englisch " selects English. The comparison is
    // case-sensitive, so "englisch" gives German.
    return sprache.trimmed() == QLatin1String("Englisch") ? ListLanguage::English : ListLanguage::German;
}

QString listLanguageSetting(ListLanguage language)
{
    return language == ListLanguage::English ? QStringLiteral("Englisch") : QStringLiteral("Deutsch");
}

int resultStatusOf(int stored)
{
    // Example: 1 and 2 pass through unchanged, while 3 or -1 become 0, the preliminary status.
    return stored == 1 || stored == 2 ? stored : 0;
}

QString spacedResultTitle(ListLanguage language, int status)
{
    // The status is normalised first, so any out-of-range value takes the default text. English
    // knows only two titles, which means statuses 0 and 1 share the preliminary one, while German
    // tells all three apart.
    status = resultStatusOf(status);
    if (language == ListLanguage::English)
        return status == 2 ? QStringLiteral("R E S U L T S") : QStringLiteral("P R E L I M I N A R Y   R E S U L T S");
    switch (status) {
    case 2:
        return QStringLiteral("E N D G Ü L T I G E S   E R G E B N I S");
    case 1:
        return QStringLiteral("Z W I S C H E N - E R G E B N I S");
    default:
        return QStringLiteral("V O R L Ä U F I G E S   Z W I S C H E N - E R G E B N I S");
    }
}

QString resultTitleCaption(const ListCaptions &captions, int status)
{
    // Status 2 gives caption 29, status 1 gives 28 and anything else gives 27, following the same
    // order as spacedResultTitle.
    switch (resultStatusOf(status)) {
    case 2:
        return captions(29);
    case 1:
        return captions(28);
    default:
        return captions(27);
    }
}

QString pointsSystemLine(const ListCaptions &captions, const QString &pktSystem, RulesEdition rules)
{
    // Only the exact text "BPS" selects the bonus-point system; every other value reads as
    // low-point. Example: German captions, "BPS" and Wr2021 give "Punktsystem: Bonuspunkt-System
    // (WR 2021–2024)".
    QString line = captions(25)
        + (pktSystem == QLatin1String("BPS") ? QStringLiteral("Bonuspunkt-System") : QStringLiteral("Low-Point-System"));
    if (rules != RulesEdition::Legacy) {
        // Any edition other than Legacy and Wr2021 is printed as 2025–2028.
        const QString years = rules == RulesEdition::Wr2021 ? QString::fromUtf8("2021–2024") : QString::fromUtf8("2025–2028");
        line += (captions.english() ? QStringLiteral(" (RRS ") : QStringLiteral(" (WR ")) + years + u')';
    }
    return line;
}

QString scoringLine(const ListCaptions &captions, const ScoringLineClass &cls, ScoringLineForm form, bool singleRace,
                    QChar separator, const QString &courseLength)
{
    // The result is lead, kind and factor concatenated. A ranking-list class outside the
    // single-race list switches the lead to caption 36 and appends its factor with two decimals,
    // except that -1 is printed bare. Example: a German yardstick class in text form with factor
    // -1 gives "Wertung / RL-F: Yardstick-Wertung / -1".
    QString lead = captions(26);
    QString factor;
    if (cls.rankingList && !singleRace) {
        lead = captions(36);
        factor = QStringLiteral(" / ")
            + (cls.rankingFactor == -1.0 ? QStringLiteral("-1") : decimalText(cls.rankingFactor, 2, separator));
    }
    QString kind;
    const std::optional<ScoringKind> w = cls.scoringKind;
    // The branches are tried in order: group scoring comes before a final series, and both come
    // before the scoring kind. With no kind set or none matched, kind stays empty and the line
    // holds only the lead and the factor.
    if (cls.groupScoring)
        kind = captions(35);
    else if (cls.finalSeries)
        kind = QStringLiteral("MO-Finale");
    else if (w == ScoringKind::ClassScoring)
        kind = captions(cls.kangaroo ? 104 : 30);
    else if (w == ScoringKind::Yardstick)
        kind = form == ScoringLineForm::Html ? QStringLiteral("Yardstick") : captions(31);
    else if (w == ScoringKind::YardstickCurrent)
        kind = form == ScoringLineForm::Html ? QStringLiteral("Yardstick/Strom") : captions(32);
    else if (w == ScoringKind::TimeOnTime)
        kind = captions(33);
    else if (w == ScoringKind::TimeOnDistance) {
        kind = captions(34);
        // Only a null QString is skipped, so an empty course-length text still appends " / " and
        // the unit. Example: German, "12,5" gives "ORC Club  Zeit/Distanz / 12,5 sm".
        if (singleRace && !courseLength.isNull())
            kind += QStringLiteral(" / ") + courseLength + captions(61);
    }
    return lead + kind + factor;
}

QString joinNames(const QString &family, const QString &first, int structure)
{
    // Only leading blanks are removed from each part; trailing blanks stay in the joined name.
    auto leadingTrimmed = [](const QString &s) {
        int i = 0;
        while (i < s.size() && s[i] == u' ')
            ++i;
        return s.mid(i);
    };
    const QString f = leadingTrimmed(family);
    const QString v = leadingTrimmed(first);
    QString joined;
    // Structure 2 and the default always insert one blank, so two empty names give " ", which the
    // last line turns into an empty QString. Structure 3 leaves out the comma when either part is
    // empty, so a family name without a first name stands alone.
    switch (structure) {
    case 2:
        joined = f + u' ' + v;
        break;
    case 3:
        if (f.isEmpty())
            joined = v;
        else if (v.isEmpty())
            joined = f;
        else
            joined = f + QStringLiteral(", ") + v;
        break;
    default:
        joined = v + u' ' + f;
    }
    return joined == QLatin1String(" ") ? QString() : joined;
}

QString listTimeStamp(const QDateTime &now, const QLocale &locale)
{
    // The long format without its time-zone name, so that "14:05:33 MESZ" is written "14:05".
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Removing every 't' drops the time-zone field from the format, and trimmed() then removes the
    // blank that stood before it.
    format.remove(u't');
    QString time = locale.toString(now.time(), format.trimmed());
    // The seconds go: ":ss" at the end. (Looking for the colon five from the end would keep
    // them on every two-digit hour.)
    if (time.size() >= 3 && time[time.size() - 3] == u':')
        time.chop(3);
    return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral("  ") + time;
}

QString listFooterText(ListLanguage language)
{
    return language == ListLanguage::English ? QStringLiteral("Created with Kelvane 4.7")
                                             : QStringLiteral("Erstellt mit Kelvane 4.7");
}

QString safeFileName(QString name)
{
    // Each of the nine characters is replaced in place by a blank, so the length is kept: "A/B: C"
    // becomes "A B  C".
    for (QChar &c : name)
        if (QStringView(u"\"*/:<>?\\|").contains(c))
            c = u' ';
    return name;
}

} // namespace kelvane
