/*
 * Holds the result codes, their groups and the checks of typed ranks, times and ZFP counts, each
 * check returning a German refusal text or nothing. The code lists depend on the rules edition:
 * Legacy knows 15 codes, and every other edition adds UFD and NSC. The code groups do not depend
 * on the edition. The sailed time is derived from the start and finish times, and the remaining
 * functions only supply message and question texts.
 */
#include "entry/ResultChecks.h"

#include "common/TimeText.h"
#include "common/ValueChecks.h"

namespace kelvane {

namespace ResultChecks {

namespace {

// The comparison is exact and case-sensitive, so "dnf" matches nothing.
bool inList(const QString &code, std::initializer_list<const char *> list)
{
    for (const char *c : list)
        if (code == QLatin1String(c))
            return true;
    return false;
}

QString timeFormatMessage(const QString &time)
{
    return QStringLiteral("Der eingegebene Wert \"%1\" stellt keine gültige Zeit dar!\rStunden, Minuten und Sekunden müssen zweistellig eingegeben werden.").arg(time);
}

QString minutesMessage(const QString &time)
{
    return QStringLiteral("Der eingegebene Wert \"%1\" stellt keine gültige Zeit dar!\rMinuten bzw. Sekunden dürfen den Wert 59 nicht überschreiten.").arg(time);
}

} // namespace

// Both lists are built once as statics and returned by reference, giving 15 codes for Legacy and
// 17 for the other editions.
const QStringList &codes(RulesEdition edition)
{
    static const QStringList list{QStringLiteral("RDG"), QStringLiteral("ZFP"), QStringLiteral("SCP"), QStringLiteral("DNF"),
                                  QStringLiteral("RET"), QStringLiteral("OCS"), QStringLiteral("DSQ"), QStringLiteral("DNE"),
                                  QStringLiteral("BFD"), QStringLiteral("SRS"), QStringLiteral("DNS"), QStringLiteral("DNC"),
                                  QStringLiteral("DNA"), QStringLiteral("DGM"), QStringLiteral("DPI")};
    static const QStringList withRules = list + QStringList{QStringLiteral("UFD"), QStringLiteral("NSC")};
    return edition == RulesEdition::Legacy ? list : withRules;
}

bool isCode(const QString &code, RulesEdition edition) { return codes(edition).contains(code); }
// The groups nest: every not-started code is also a no-finish code, and every no-finish code is
// also a no-place code. They are edition-independent, so UFD counts here even under Legacy.
bool isNoPlaceCode(const QString &code) { return inList(code, {"DNF", "OCS", "BFD", "UFD", "SRS", "DNS", "DNC", "DNA", "DGM"}); }
bool isNoFinishCode(const QString &code) { return inList(code, {"DNF", "OCS", "BFD", "UFD", "DNS", "DNC", "DNA"}); }
bool isNotStartedCode(const QString &code) { return inList(code, {"OCS", "BFD", "UFD", "DNS", "DNC", "DNA"}); }
bool isValueCode(const QString &code) { return inList(code, {"RDG", "SCP", "DPI"}); }

// Each row is "code TAB description". The newer list copies the Legacy rows and inserts UFD after
// the BFD row and NSC after the RET row. Both lookup strings must equal the Legacy rows exactly,
// because a missed indexOf gives -1 and the new row would then stand first.
const QStringList &codePickList(RulesEdition edition)
{
    if (edition != RulesEdition::Legacy) {
        // UFD beside BFD, NSC beside RET.
        static const QStringList withRules = [] {
            // Built once inside the static initialiser; the call only enters the Legacy branch.
            QStringList list = codePickList(RulesEdition::Legacy);
            list.insert(list.indexOf(QStringLiteral("BFD\tDisqualifiziert (Schwarze Flagge) nach Regel 30.3")) + 1,
                        QStringLiteral("UFD\tDisqualifiziert (U-Flagge) nach Regel 30.3"));
            list.insert(list.indexOf(QStringLiteral("RET\tAufgegeben,  n a c h  Zieldurchgang")) + 1,
                        QStringLiteral("NSC\tBahn nicht abgesegelt"));
            return list;
        }();
        return withRules;
    }
    static const QStringList list{
        QStringLiteral("DNC\tNicht gestartet, Boot war n i c h t im Startgebiet"),
        QStringLiteral("DNS\tNicht gestartet, Boot war im Startgebiet"),
        QStringLiteral("OCS\tFrühstarter nach Regel 29.1 oder 30.1"),
        QStringLiteral("ZFP\t20%-Strafe (Z-Flagge) nach Regel 30.2"),
        QStringLiteral("BFD\tDisqualifiziert (Schwarze Flagge) nach Regel 30.3"),
        QStringLiteral("SCP\tWertungsstrafe nach Regel 44.3"),
        QStringLiteral("DNF\tAufgegeben,  n i c h t  durchs Ziel gegangen"),
        QStringLiteral("RET\tAufgegeben,  n a c h  Zieldurchgang"),
        QStringLiteral("DSQ\tDisqualifiziert, Streicher möglich"),
        QStringLiteral("DNE\tDisqualifiziert(anders als DGM), Streicher nicht möglich, Regel 90.3(b)"),
        QStringLiteral("DGM\tDisqualifiziert, Streicher nicht möglich, Regel 69"),
        QStringLiteral("SRS\tWertung aus der Serie genommen"),
        QStringLiteral("RDG\tWiedergutmachung gewährt"),
        QStringLiteral("DPI\tDiscretionary Penalty"),
        QStringLiteral("DNA\tNicht angereist, bei längerer Wettfahrt-Serie"),
    };
    return list;
}

std::optional<QString> checkCode(const QString &code, RulesEdition edition)
{
    if (code.isEmpty() || isCode(code, edition))
        return std::nullopt;
    // The list of valid codes is fixed text, kept apart from codes(), so the two must be changed
    // together.
    const QString valid = edition == RulesEdition::Legacy
        ? QStringLiteral("BFD, DGM, DPI, DNA, DNC, DNE, DNF, DNS, DSQ, OCS, RET, RDG, SCP, SRS, ZFP")
        : QStringLiteral("BFD, DGM, DPI, DNA, DNC, DNE, DNF, DNS, DSQ, NSC, OCS, RET, RDG, SCP, SRS, UFD, ZFP");
    return QStringLiteral("Der eingegebener Wert \"%1\" ist ungültig! \r\rGültige Werte sind:\r%2 oder Leereingabe.\r\rMit Doppelklick auf das Feld \"DNF..\" erhalten Sie eine Auswahlliste.")
        .arg(code, valid);
}

// The digits check runs first, and the leading zeros go only afterwards. For example, "007"
// becomes "7" and passes, "000" keeps one "0" and gets the zero message, and "01000" becomes
// "1000", whose four digits are refused.
std::optional<QString> checkRankText(const QString &rank)
{
    if (!ValueChecks::isDigits(rank))
        return QStringLiteral("\"%1\"  ist kein gültiger Rang!\rBitte den gesegelten Rang in Ziffern eingeben!").arg(rank);
    // Leading zeros aside, a place has at most three digits; "0" is no place at all (it would
    // read as "no place" and tie with every open line).
    QString digits = rank;
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    if (digits == QLatin1String("0"))
        return redressZeroMessage();
    if (digits.size() > 3)
        return QStringLiteral("\"%1\"  ist kein gültiger Rang!\rEin Rang kann höchstens %2 sein.").arg(rank).arg(MaxRank);
    return std::nullopt;
}

QString rankWithCodeMessage(const QString &code)
{
    return QStringLiteral("Für diese Wettfahrt wurde bereits  \"%1\"  als Ergebnis eingegeben!\rEin Rang kann nicht eingegeben werden, da kein Zieldurchgang vorliegt!").arg(code);
}

std::optional<QString> checkStartTime(const QString &time, const QString &code)
{
    // An empty time is accepted before the code is looked at, so a not-started code refuses only a
    // start time that was actually typed.
    if (TimeText::isEmptyTime(time))
        return std::nullopt;
    if (isNotStartedCode(code))
        return QStringLiteral("Für diese Wettfahrt wurde bereits  \"%1\"  als Ergebnis eingegeben!\rEine Startzeit kann nicht eingegeben werden, da dies Boot nicht gestartet ist!").arg(code);
    switch (TimeText::checkTime(time, TimeText::TimeOfDayMaxHours)) {
    case TimeText::TimeCheck::NotTwoDigits:
        return timeFormatMessage(time);
    case TimeText::TimeCheck::HoursTooLarge:
        return QStringLiteral("Der eingegebene Wert \"%1\" stellt keine gültige Uhrzeit dar!\rFür die Startzeit darf die Stundenzahl max. 23 sein.").arg(time);
    case TimeText::TimeCheck::MinutesOrSecondsTooLarge:
        return minutesMessage(time);
    // Any other check result counts as a valid time.
    default:
        return std::nullopt;
    }
}

std::optional<QString> checkFinishTime(const QString &time, const QString &code, ResultKind kind)
{
    if (TimeText::isEmptyTime(time))
        return std::nullopt;
    if (isNoFinishCode(code))
        return QStringLiteral("Für diese Wettfahrt wurde bereits  \"%1\"  als Ergebnis eingegeben!\rEine Gestoppte Zeit kann nicht eingegeben werden, da kein Zieldurchgang vorliegt!").arg(code);
    // Clock-time and individual-start results are limited to the hours of a day, and the other
    // kinds to the stopwatch limit. The message text for too many hours names 23 and 99, while the
    // actual limits come from TimeText.
    const bool clock = kind == ResultKind::ClockTime || kind == ResultKind::IndividualStart;
    switch (TimeText::checkTime(time, clock ? TimeText::TimeOfDayMaxHours : TimeText::StopwatchMaxHours)) {
    case TimeText::TimeCheck::NotTwoDigits:
        return timeFormatMessage(time);
    case TimeText::TimeCheck::HoursTooLarge:
        return QStringLiteral("Der eingegebene Wert \"%1\" stellt keine gültige Uhrzeit dar!\rFür die Ergebnisart \"Uhrzeit/Funkuhr\" darf die Stundenzahl max. 23 sein.\rFür mehrtägige Wettfahrten bitte eine Stoppuhr verwenden.\rDie gestoppte Zeit kann bis zu 99 Stunden betragen.").arg(time);
    case TimeText::TimeCheck::MinutesOrSecondsTooLarge:
        return minutesMessage(time);
    default:
        return std::nullopt;
    }
}

QString normalTime(const QString &time)
{
    // Every form that TimeText counts as empty collapses to "", and any other time is kept exactly
    // as typed.
    return TimeText::isEmptyTime(time) ? QString() : time;
}

QString sailedTime(const QString &start, const QString &finish, bool *negative)
{
    // The flag is cleared first so that the caller reads false after every early return.
    if (negative)
        *negative = false;
    // An empty or unreadable time on either side gives "" and no flag.
    if (TimeText::isEmptyTime(start) || TimeText::isEmptyTime(finish))
        return {};
    const auto s = TimeText::toSeconds(start), f = TimeText::toSeconds(finish);
    if (!s || !f)
        return {};
    // The times are compared as seconds of one day, so a finish at 00:10:00 after a start at
    // 23:50:00 counts as negative and yields the zero time with the flag set.
    if (*f < *s) {
        if (negative)
            *negative = true;
        return TimeText::ZeroTime.toString();
    }
    // For example, a start at 10:15:00 and a finish at 11:02:30 are 2850 seconds apart, and that
    // difference is formatted back into a time.
    return TimeText::fromSeconds(*f - *s);
}

QString negativeTimeMessage()
{
    return QStringLiteral("Die errechnete gesegelte Zeit hat einen negativen Wert!\rDie gesegelte Zeit wurde deshalb auf 00:00:00 gesetzt!\r\rBitte überprüfen Sie die eingegebene Zielzeit des Seglers und\rdie Startzeit bzw. den Zeitversatz für diese Klasse und Wettfahrt.");
}

// The question texts only ask; the caller decides on the answer.
QString rankAboveEntriesQuestion()
{
    return QStringLiteral("Der eingegebene Rangplatz ist grösser als die Zahl der Segler in dieser Klasse!\rMöchten Sie diesen Rang trotzdem eingeben?");
}

QString rankTieQuestion()
{
    return QStringLiteral("Der eingegebene Rangplatz existiert in dieser Klasse schon! \rSoll dies als Totes Rennen gewertet werden? ");
}

QString rankInsertQuestion()
{
    return QStringLiteral("Der eingegebene Rangplatz existiert in dieser Klasse schon! \rSoll dieser Rangplatz eingefügt werden? \r(Die nachfolgenden Ränge werden dann um jeweils einen Platz erhöht)");
}

QString rankDeletedQuestion()
{
    return QStringLiteral("Sie haben den Rang gelöscht!\rSoll die dadurch entstandene Lücke geschlossen werden? \r(Die höheren Ränge werden dann um jeweils einen Platz verkleinert)");
}

QString timeTieQuestion()
{
    return QStringLiteral("Die eingegebene Zeit existiert in dieser Klasse schon! \rSoll dies als Totes Rennen gewertet werden? ");
}

QString valueAboveEntriesMessage(int entries)
{
    return QStringLiteral("Der eingegebene Wert übersteigt die Anzahl der Boote dieser Klasse.\rIn dieser Klasse sind %1 Boote gemeldet").arg(entries);
}

QString negativeValueMessage(const QString &value)
{
    return QStringLiteral("Der eingegebene Wert \"%1\" ist ungültig!\rBitte einen Wert von 0 bis 999,9 eingeben.").arg(value);
}

QString redressZeroMessage()
{
    return QStringLiteral("Der Wert 0 ist kein gültiger Rangplatz");
}

std::optional<QString> checkZfpCount(const QString &count)
{
    // Surrounding blanks are dropped before the check, so " 3 " passes as 3, and a refusal quotes
    // the trimmed text.
    const QString t = count.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    // The text must be digits only, convert without error and lie between 1 and MaxZfpCount.
    if (ValueChecks::isDigits(t) && ok && n >= 1 && n <= MaxZfpCount)
        return std::nullopt;
    return QStringLiteral("Der eingegebene Wert \"%1\" ist ungültig!\rDie Anzahl der ZFP-Strafen kann 1 bis %2 sein.").arg(t).arg(MaxZfpCount);
}

QString clockStartMissingMessage(int classNr)
{
    return QStringLiteral("Für die Klasse %1 wurde als Ergebnisart \"Uhrzeit\" definiert!\rBitte geben Sie die Startzeit für diese Klasse und Wettfahrt ein.\r(Menü \"Bearbeiten / Startzeit eingeben\")").arg(classNr);
}

} // namespace ResultChecks
} // namespace kelvane
