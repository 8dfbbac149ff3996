/*
 * Reads and writes the final-series settings kept in three fields of a regatta record, packing the
 * numbers into a fixed 20-character parameter text and unpacking them by 1-based position. read()
 * and write() go through the current record of a TableView, while rankOffset() and finalClasses()
 * answer scoring questions from the unpacked fields.
 */
#include "data/FinalSeriesSettings.h"

#include "common/Numbers.h"
#include "data/TableView.h"

#include <algorithm>

namespace kelvane {

namespace {

const QString Planned = QStringLiteral("HTM_Param");
const QString FinalPhase = QStringLiteral("MOF_FinWf");
const QString Parameters = QStringLiteral("MOF_Parameter");

QString twoDigits(int n)
{
    // Keeps only the last two digits: 7 gives "07", 123 gives "23".
    return QString::number(n).rightJustified(2, u'0').right(2);
}

} // namespace

void FinalSeriesSettings::readParameters(const QString &text)
{
    const QString p = text.size() < 20 ? QString(20, u'0') : text;
    // Positions are 1-based, as in the text layout; a slice that is not a number reads as 0
    // through toInt().
    auto number = [&](int position, int length) { return p.mid(position - 1, length).toInt(); };
    finalRace = number(2, 2);
    // Index 3 is position 4, the multiplier digit.
    switch (p.at(3).unicode()) {
    case u'1': multiplier = 1.0f; break;
    case u'2': multiplier = 1.5f; break;
    case u'3': multiplier = 2.0f; break;
    default: break;
    }
    finalBoats = number(5, 2);
    fleetGroups = number(7, 1);
    finalClass = number(8, 2);
    for (int k = 0; k < 3; ++k)
        fleetClasses[static_cast<size_t>(k)] = number(10 + 2 * k, 2);
    fleetOverallClass = number(16, 2);
    overallClass = number(18, 2);
    // Index 19 is position 20, the last character.
    fleetFinalNotHeld = p.at(19) == u'1';
}

QString FinalSeriesSettings::parameterText() const
{
    // Picks the nearest of the three multipliers, so 1.4 writes "2" and reads back as 1.5.
    const QChar multiplierDigit = multiplier < 1.25f ? u'1' : multiplier < 1.75f ? u'2' : u'3';
    QString text = QStringLiteral("1") + twoDigits(finalRace) + multiplierDigit + twoDigits(finalBoats)
                   + QString::number(std::clamp(fleetGroups, 0, 9)) + twoDigits(finalClass);
    for (int c : fleetClasses)
        text += twoDigits(c);
    text += twoDigits(fleetOverallClass) + twoDigits(overallClass) + (fleetFinalNotHeld ? u'1' : u'0');
    return text;
}

int FinalSeriesSettings::rankOffset(int classNumber, FinalRole role) const
{
    if (role == FinalRole::Fleet && classNumber == fleetClasses[0] && fleetGroups == 1)
        return finalBoats;
    // Checked before the overall class, so with two or more groups a class that is both the fleet
    // overall and the overall class gets finalBoats, not 0.
    if (role == FinalRole::Combined && classNumber == fleetOverallClass && fleetGroups >= 2)
        return finalBoats;
    if (role == FinalRole::Combined && classNumber == overallClass)
        return 0;
    return -1;
}

std::vector<int> FinalSeriesSettings::finalClasses() const
{
    std::vector<int> classes;
    if (finalClass >= 1 && finalClass <= MaxClasses)
        classes.push_back(finalClass);
    // A fleetGroups of 0 still reads the first fleet class, and one above 3 reads only three.
    for (int g = 0; g < std::clamp(fleetGroups, 1, 3); ++g)
        if (const int c = fleetClasses[static_cast<size_t>(g)]; c >= 1 && c <= MaxClasses)
            classes.push_back(c);
    return classes;
}

FinalSeriesSettings FinalSeriesSettings::read(const TableView &regatta)
{
    FinalSeriesSettings s;
    if (!regatta.isOpen() || regatta.isEmpty())
        return s;
    s.planned = regatta.logical(Planned);
    s.finalPhase = regatta.logical(FinalPhase);
    s.readParameters(regatta.text(Parameters));
    return s;
}

bool FinalSeriesSettings::write(TableView &regatta) const
{
    if (!regatta.isOpen() || regatta.isEmpty())
        return false;
    const QString text = parameterText();
    // When nothing differs, edit() and post() are skipped and true is returned.
    if (regatta.logical(Planned) == planned && regatta.logical(FinalPhase) == finalPhase
        && regatta.text(Parameters) == text)
        return true;
    if (!regatta.edit())
        return false;
    regatta.setLogical(Planned, planned);
    regatta.setLogical(FinalPhase, finalPhase);
    regatta.setText(Parameters, text);
    return regatta.post();
}

} // namespace kelvane
