/*
 * Turns each boat's stored team digit and total into team columns, team discards and team ranks,
 * and supplies the German texts the team list prints. A Count is filled with add() over all
 * entries of the class, and refused() is checked against the discards before score() runs. score()
 * walks the boats in final order: each team's first boats, up to its counted number, add to its
 * total, and its later boats are struck in parentheses. Averages are rounded as they are printed
 * before the teams are ranked.
 */
#include "output/TeamScoring.h"

#include "common/DecimalText.h"

#include <algorithm>
#include <cmath>

namespace kelvane::TeamScoring {

// Only a single digit left after trimming counts, so "12", "a" and blank all give 0, and "0" gives
// 0 as well.
int teamOf(const QString &stored)
{
    const QString t = stored.trimmed();
    if (t.size() != 1 || !t[0].isDigit())
        return 0;
    return t[0].digitValue();
}

// Teams outside 1 to 9, including 0, are ignored. Team 9 is tallied on its own and never sets
// anyTeam.
void Count::add(int team)
{
    if (team >= 1 && team <= Teams) {
        ++boats[static_cast<size_t>(team)];
        anyTeam = true;
    } else if (team == Teams + 1) {
        ++ninthTeam;
    }
}

// Example: with 2 discards a team of 2 boats would have 0 counted, so the list is refused. Teams
// without boats are not checked, and a class with no team 1 to 8 is never refused here.
bool Count::refused(int discards) const
{
    if (!anyTeam)
        return false;
    for (int t = 1; t <= Teams; ++t)
        if (boats[static_cast<size_t>(t)] > 0 && boats[static_cast<size_t>(t)] - discards <= 0)
            return true;
    return false;
}

QString number(float value, QChar separator)
{
    // Five significant digits first, then one decimal: 14.66667 → 14.667 → 14.7.
    const double five = QString::number(static_cast<double>(value), 'g', 5).toDouble();
    return decimalText(five, 1, separator);
}

Result score(const std::vector<Boat> &boats, const Count &count, int discards)
{
    Result r;
    // Negative discards count as zero.
    r.discards = std::max(0, discards);
    for (int t = 1; t <= Teams; ++t)
        r.counted[static_cast<size_t>(t)] = count.boats[static_cast<size_t>(t)] - r.discards;
    r.cells.reserve(boats.size());
    for (const Boat &b : boats) {
        Result::Cell cell;
        const std::optional<double> value = readDecimalText(b.total);
        // A boat without team 1 to 8, or without a total, keeps an empty cell and does not advance
        // printed. An unreadable total is shown but adds 0.
        if (b.team >= 1 && b.team <= Teams && !b.total.trimmed().isEmpty()) {
            const auto t = static_cast<size_t>(b.team);
            cell.team = b.team;
            ++r.printed[t];
            // Because boats arrive in final order, the struck boats are each team's last ones.
            // Example: team 3 has 4 boats and 1 discard, so counted is 3; its fourth listed boat
            // makes printed 4 > 3 and is shown as "(41)" without being added.
            const bool struck = r.printed[t] > r.counted[t];
            if (!struck)
                r.total[t] += static_cast<float>(value.value_or(0.0));
            cell.text = struck ? u'(' + b.total.trimmed() + u')' : b.total.trimmed();
        }
        r.cells.push_back(cell);
    }

    // Rank by the average as printed (one decimal), then by team number.
    std::vector<std::pair<long long, int>> order;
    for (int t = 1; t <= Teams; ++t) {
        const auto i = static_cast<size_t>(t);
        // Teams skipped here keep no average and rank 0, so hasResult() is false for them.
        if (r.printed[i] < 1 || r.counted[i] < 1)
            continue;
        const float average = r.total[i] / static_cast<float>(r.counted[i]);
        r.average[i] = average;
        const double shown = QString::number(static_cast<double>(average), 'g', 5).toDouble();
        // Example: 14.66667 becomes 14.667 at five significant digits, then 146.67, rounded to
        // 147. Because the pairs sort by key and then by team, equal printed averages are ordered
        // by team number, and the lower average ranks first.
        order.emplace_back(std::llround(shown * 10.0), t);
    }
    std::sort(order.begin(), order.end());
    int rank = 0;
    // Ranks are consecutive even where keys tie: 1, 2, 3.
    for (const auto &[key, team] : order)
        r.rank[static_cast<size_t>(team)] = ++rank;
    return r;
}

QString classRefusal()
{
    return QStringLiteral("Diese Klasse ist nicht als \"Teamwertung\" gekennzeichnet!\r"
                          "Bitte setzen Sie dieses Kennzeichen in der Funktion \"Klassen\".");
}

QString discardsRefusal()
{
    return QStringLiteral("Bei mindestens einem Team ist die Zahl der Boote des Teams\r"
                          "gleich oder kleiner als die Team-Streicher!\r"
                          "Bitte reduzieren Sie die Anzahl der Streicher.");
}

QString noTeamWarning(const QString &className)
{
    return QStringLiteral("Die Klasse %1 ist als Teamwertung gekennzeichnet.\r"
                          "Den Teams wurden aber keine Boote zugeordnet!\r"
                          "Bitte nehmen Sie in der Funktion \"Segler\" Teamzuordnungen vor.")
        .arg(className);
}

QString discardsHint()
{
    return QStringLiteral("Anzahl Team-Streicher. Pro Team werden die Boote mit den schlechtesten  Gesamtpunkten "
                          "gestrichen und in der Teamwertung nicht berücksichtigt.");
}

QString legend()
{
    return QStringLiteral("() = Team-Streicher");
}

QString totalCaption()
{
    return QStringLiteral("Gesamtpunkte pro Team");
}

QString averageCaption()
{
    return QStringLiteral("Punktedurchschnitt pro Team");
}

QString rankCaption()
{
    return QStringLiteral("Rangfolge");
}

QString nineNote(int boats)
{
    return boats == 1 ? QStringLiteral("1 Boot mit Team 9 ist in der Teamwertung (Teams 1 bis 8) nicht berücksichtigt.")
                      : QStringLiteral("%1 Boote mit Team 9 sind in der Teamwertung (Teams 1 bis 8) nicht berücksichtigt.").arg(boats);
}

QStringList columnCaptions()
{
    QStringList captions;
    for (int t = 1; t <= Teams; ++t)
        captions << QStringLiteral("T %1").arg(t);
    return captions;
}

} // namespace kelvane::TeamScoring
