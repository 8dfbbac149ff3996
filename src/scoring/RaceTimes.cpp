/*
 * Turns finish and start texts into sailed seconds, and sailed seconds into corrected times by the
 * class's handicap formula. sailedTime takes the start from the individual start or from the
 * class's per-race start string. correctedTime picks the formula by scoringKind, with each
 * intermediate step rounded through single() before the final half-to-even rounding.
 * computeCorrectedTimes first lets correctionProblem refuse input the formulas cannot use, then
 * writes every entry's corrected time, capped at MaxTimeSeconds with a warning.
 */
#include "scoring/RaceTimes.h"

#include "common/Rounding.h"
#include "common/TimeText.h"
#include "scoring/ScoreText.h"

namespace kelvane {

QString negativeSailedTimeMessage()
{
    return QStringLiteral("Die errechnete gesegelte Zeit hat einen negativen Wert!\rDie gesegelte Zeit wurde deshalb auf 00:00:00 gesetzt!\r\rBitte überprüfen Sie die eingegebene Zielzeit des Seglers und\rdie Startzeit bzw. den Zeitversatz für diese Klasse und Wettfahrt.");
}

namespace {

int digitAt(QStringView text, qsizetype pos)
{
    // Positions past the end and non-digit characters count as 0, so a short or malformed text
    // reads without an error.
    if (pos >= text.size())
        return 0;
    const QChar c = text[pos];
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
}

int twoDigitsAt(QStringView text, qsizetype pos)
{
    return digitAt(text, pos) * 10 + digitAt(text, pos + 1);
}

ScoringMessage refusal(QString text)
{
    return {MsgKind::Error, std::move(text), Buttons::Ok};
}

int yardstickCorrected(int seconds, int yardstick)
{
    // Example: 3600 seconds with yardstick 120 → 3000 seconds; with yardstick 90 → 4000 seconds.
    return roundHalfEven(single(seconds / static_cast<double>(yardstick) * 100.0));
}

// The Schabrod steps as the rule states them, each kept in single precision.
float schabrodHours(int seconds)
{
    // Splits the seconds into hours, minutes and seconds, then rebuilds decimal hours: 5400 → 1.5.
    const int h = seconds / 3600;
    const int m = seconds % 3600 / 60;
    const int s = seconds % 60;
    return single(h + m / 60.0 + s / 3600.0);
}

float schabrodDenominator(float hours, int yardstick, const ScoringParameters &params,
                          const RaceProtocolValues &protocol)
{
    // q = hours × currentFactor / courseLengthKm × currentKmh, then f = 1 − q, and the result is
    // yardstick × f. Example: 1 hour, factor 1, 10 km, 2 km/h → q 0.2, f 0.8; yardstick 100 → 80.
    const float q = single(static_cast<double>(hours) * params.currentFactor
                           / protocol.courseLengthKm * protocol.currentKmh);
    const float f = single(1.0 - static_cast<double>(q));
    return single(yardstick * static_cast<double>(f));
}

int schabrodCorrected(int seconds, int yardstick, const ScoringParameters &params,
                      const RaceProtocolValues &protocol)
{
    const float hours = schabrodHours(seconds);
    const float denominator = schabrodDenominator(hours, yardstick, params, protocol);
    // Continuing the example: 1 × 100 / 80 = 1.25 hours → 4500 seconds.
    const float correctedHours = single(static_cast<double>(hours) * 100.0 / denominator);
    return roundHalfEven(single(static_cast<double>(correctedHours) * 3600.0));
}

int timeOnTimeCorrected(int seconds, float timeFactor)
{
    return roundHalfEven(single(seconds * static_cast<double>(timeFactor)));
}

int timeOnDistanceCorrected(int seconds, float plt, float pld, double courseLengthNm)
{
    // The course length is narrowed to single precision first. The result is seconds × plt minus
    // distance × pld.
    const float distance = single(courseLengthNm);
    const float timeAllowance = single(seconds * static_cast<double>(plt));
    const float distanceAllowance = single(static_cast<double>(distance) * pld);
    return roundHalfEven(single(static_cast<double>(timeAllowance) - distanceAllowance));
}

} // namespace

int timeTextSeconds(QStringView text)
{
    if (TimeText::isEmptyTime(text))
        return 0;
    // Reads "hh:mm:ss" at offsets 0, 3 and 6: "01:02:03" → 3723.
    return twoDigitsAt(text, 0) * 3600 + twoDigitsAt(text, 3) * 60 + twoDigitsAt(text, 6);
}

QString startTimeSlot(QStringView startZeit, int race)
{
    QString padded = startZeit.toString();
    // Each race has an 8-character slot, so race 3 reads characters 16 to 23. A short string is
    // padded with TimeText::ZeroTime first.
    while (padded.size() < 8 * race)
        padded += TimeText::ZeroTime;
    return padded.mid(8 * (race - 1), 8);
}

SailedTime sailedTime(ResultKind kind, QStringView finish, QStringView individualStart,
                      QStringView classStartTimes, int race)
{
    // Place results, an empty finish and an empty start all give a default SailedTime.
    if (kind == ResultKind::Place || TimeText::isEmptyTime(finish))
        return {};
    const QString start = kind == ResultKind::IndividualStart ? individualStart.toString()
                                                              : startTimeSlot(classStartTimes, race);
    if (TimeText::isEmptyTime(start))
        return {};
    const int seconds = timeTextSeconds(finish) - timeTextSeconds(start);
    // A finish before the start gives 0 seconds with the flag set, instead of a negative time.
    if (seconds < 0)
        return {0, true};
    return {seconds, false};
}

int effectiveYardstick(const ScoringEntry &entry, const ScoringParameters &params)
{
    // Example: yardstick 105 with correction -3 gives 102, but only when the class option is set.
    return entry.yardstick + (params.yardstickCorrection ? entry.yardstickCorrection : 0);
}

int correctedTime(const ScoringEntry &entry, int race, const ScoringParameters &params)
{
    const int seconds = entry.race(race).sailedTime;
    // Protocol values are stored per race at index race − 1.
    const RaceProtocolValues &protocol = params.protocol[static_cast<size_t>(race - 1)];
    switch (params.scoringKind) {
    case ScoringKind::Yardstick:
        return yardstickCorrected(seconds, effectiveYardstick(entry, params));
    case ScoringKind::YardstickCurrent:
        return schabrodCorrected(seconds, effectiveYardstick(entry, params), params, protocol);
    case ScoringKind::TimeOnTime:
        return timeOnTimeCorrected(seconds, entry.timeFactor);
    case ScoringKind::TimeOnDistance:
        return timeOnDistanceCorrected(seconds, entry.plt, entry.pld, protocol.courseLengthNm);
    case ScoringKind::ClassScoring:
        // Class scoring keeps the sailed seconds unchanged.
        break;
    }
    return seconds;
}

std::optional<ScoringMessage> correctionProblem(const ScoringWorkspace &workspace,
                                                const ScoringParameters &params, int race)
{
    const RaceProtocolValues &protocol = params.protocol[static_cast<size_t>(race - 1)];
    // Only YardstickCurrent (km) and TimeOnDistance (nm) need a course length; the other kinds use
    // 1.0 and pass. The negated comparison also refuses NaN.
    const double courseLength = params.scoringKind == ScoringKind::YardstickCurrent ? protocol.courseLengthKm
                                : params.scoringKind == ScoringKind::TimeOnDistance ? protocol.courseLengthNm
                                                                                     : 1.0;
    if (!(courseLength > 0.0)) {
        return refusal(QStringLiteral("Klasse %1   Wettfahrt %2\r"
                                      "Im Wettfahrt-Protokoll ist keine Bahnlänge größer als 0 eingegeben!\r"
                                      "Ohne Bahnlänge kann keine Berechnete Zeit ermittelt werden.\r\r"
                                      "Die Auswertung wird abgebrochen!")
                           .arg(params.classNumber)
                           .arg(race));
    }
    const bool byYardstick = params.scoringKind == ScoringKind::Yardstick
                             || params.scoringKind == ScoringKind::YardstickCurrent;
    if (!byYardstick)
        return std::nullopt;
    for (const ScoringEntry &entry : workspace) {
        const int yardstick = effectiveYardstick(entry, params);
        // Stops at the first entry whose effective yardstick is 0 or below, since both yardstick
        // formulas divide by it.
        if (yardstick <= 0) {
            return refusal(classBoatRaceLabel(params.classNumber, entry, race)
                           + QStringLiteral("\rDie Yardstick-Zahl ergibt mit der Yardstick-Korrektur den Wert  %1 !\r"
                                            "Eine Berechnete Zeit kann nur mit einer Yardstick-Zahl größer als 0 "
                                            "ermittelt werden.\r\r"
                                            "Die Auswertung wird abgebrochen!")
                                 .arg(yardstick));
        }
        if (params.scoringKind != ScoringKind::YardstickCurrent)
            continue;
        const int seconds = entry.race(race).sailedTime;
        // Uses the same helpers as the computation, so this check sees exactly the denominator
        // that schabrodCorrected would divide by.
        if (schabrodDenominator(schabrodHours(seconds), yardstick, params, protocol) <= 0.0f) {
            return refusal(classBoatRaceLabel(params.classNumber, entry, race)
                           + QStringLiteral("\rDie Schabrod-Strom-Formel ergibt für die gesegelte Zeit von  %1  "
                                            "keine Berechnete Zeit:\r"
                                            "Der Nenner  Yardstick × (1 - Strom-Faktor × Stromstärke × Zeit ÷ Bahnlänge)  "
                                            "ist 0 oder negativ.\r\r"
                                            "Bitte überprüfen Sie die gesegelte Zeit sowie Bahnlänge und Stromstärke "
                                            "im Wettfahrt-Protokoll.\r"
                                            "Die Auswertung wird abgebrochen!")
                                 .arg(TimeText::fromSeconds(seconds)));
        }
    }
    return std::nullopt;
}

bool computeCorrectedTimes(ScoringWorkspace &workspace, const ScoringParameters &params, int race,
                           std::vector<ScoringMessage> &messages)
{
    // A refusal returns before any corrected time is written, so the race's corrected times stay
    // as they were.
    if (auto problem = correctionProblem(workspace, params, race)) {
        messages.push_back(std::move(*problem));
        return false;
    }
    for (ScoringEntry &entry : workspace) {
        int seconds = correctedTime(entry, race, params);
        // Each capped entry gets its own warning, naming the uncapped seconds, the race and the
        // sail number.
        if (seconds > MaxTimeSeconds) {
            messages.push_back(
                {MsgKind::Warning,
                 QStringLiteral("Die Berechnete Zeit von  %1  Sekunden in der WF  %2  der Segel-Nr  %3  "
                                "ergibt mehr als 99 Stunden. \r"
                                "Die Stundenzahl der Berechneten Zeit darf nicht dreistellig sein!\r"
                                "Die Berechnete Zeit vergrößert sich u. a. durch eine Yardstickzahl < 100.\r\r"
                                "Achtung, die Berechnete Zeit wird auf  99:59:59  begrenzt!")
                     .arg(seconds)
                     .arg(race)
                     .arg(entry.sailNumber),
                 Buttons::Ok});
            seconds = MaxTimeSeconds;
        }
        // This is the value raceOrderKey sorts handicap classes by.
        entry.race(race).correctedTime = seconds;
    }
    return true;
}

} // namespace kelvane
