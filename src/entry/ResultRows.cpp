/*
 * Maps the grid's columns to their captions, to the text each cell shows from a ResultLine, to
 * whether a column is shown, and both ways between columns and typed fields. Every function is a
 * stateless switch. ResultLinesModel builds headers and cells with caption and cell, and decides
 * editability with fieldEnabled on the field given by fieldOf. columnShown reads the entry's class
 * selection and its rank and time flags.
 */
#include "entry/ResultRows.h"

namespace kelvane::ResultRows {

QString caption(ResultColumn column, bool bowNumbers)
{
    switch (column) {
    case ResultColumn::Nat: return QStringLiteral("Nat");
    case ResultColumn::SailNr: return QStringLiteral("Segel-Nr");
    // The bow-number flag swaps this column's caption here and its contents in cell, so the two
    // must change together.
    case ResultColumn::Yacht: return bowNumbers ? QStringLiteral("Bug-Nr") : QStringLiteral("Name der Yacht");
    case ResultColumn::Helm: return QStringLiteral("Steuermann");
    case ResultColumn::Class: return QStringLiteral("Kl");
    case ResultColumn::Rank: return QStringLiteral("Rang");
    case ResultColumn::StartTime: return QStringLiteral("Startzeit");
    case ResultColumn::FinishTime: return QStringLiteral("Zielzeit");
    case ResultColumn::SailedTime: return QStringLiteral("Ges. Zeit");
    case ResultColumn::Code: return QStringLiteral("DNF..");
    case ResultColumn::Value: return QStringLiteral("Wert");
    case ResultColumn::ZfpCount: return QStringLiteral("ZFP");
    }
    return {};
}

QString cell(const ResultLine &l, ResultColumn column, bool bowNumbers)
{
    switch (column) {
    case ResultColumn::Nat: return l.nat;
    case ResultColumn::SailNr: return l.sailNr;
    case ResultColumn::Yacht: return bowNumbers ? l.bowNr : l.yachtName;
    case ResultColumn::Helm:
        // "Name, First name" is used only when a first name exists, so a boat without one shows no
        // trailing comma.
        return l.helmFirstName.isEmpty() ? l.helmName : l.helmName + QStringLiteral(", ") + l.helmFirstName;
    case ResultColumn::Class: return QString::number(l.classNr);
    case ResultColumn::Rank: return l.rank;
    case ResultColumn::StartTime: return l.startTime;
    case ResultColumn::FinishTime: return l.finishTime;
    case ResultColumn::SailedTime: return l.sailedTime;
    case ResultColumn::Code: return l.code;
    case ResultColumn::Value: return l.value;
    // A count of 0, the default, shows an empty cell rather than "0".
    case ResultColumn::ZfpCount: return l.zfpCount > 0 ? QString::number(l.zfpCount) : QString();
    }
    return {};
}

bool columnShown(const ResultEntry &entry, ResultColumn column, bool nationality, bool yachtColumn)
{
    switch (column) {
    case ResultColumn::Nat: return nationality;
    case ResultColumn::Yacht: return yachtColumn;
    // The class column appears only with more than one selected class; with one, every row would
    // show the same number.
    case ResultColumn::Class: return entry.selectedClasses().size() > 1;
    case ResultColumn::Rank: return entry.showsRank();
    case ResultColumn::StartTime:
    case ResultColumn::FinishTime:
    case ResultColumn::SailedTime: return entry.showsTimes();
    // Every other column, such as sail number, helm, code, value and ZFP count, is always shown.
    default: return true;
    }
}

std::optional<ResultField> fieldOf(ResultColumn column)
{
    switch (column) {
    case ResultColumn::Rank: return ResultField::Rank;
    case ResultColumn::StartTime: return ResultField::StartTime;
    case ResultColumn::FinishTime: return ResultField::FinishTime;
    case ResultColumn::Code: return ResultField::Code;
    case ResultColumn::Value: return ResultField::Value;
    case ResultColumn::ZfpCount: return ResultField::ZfpCount;
    // Nat, sail number, yacht, helm, class and sailed time have no field, so flags never makes
    // them editable and setData rejects them.
    default: return std::nullopt;
    }
}

ResultColumn columnOf(ResultField field)
{
    switch (field) {
    case ResultField::Rank: return ResultColumn::Rank;
    case ResultField::StartTime: return ResultColumn::StartTime;
    case ResultField::FinishTime: return ResultColumn::FinishTime;
    case ResultField::Code: return ResultColumn::Code;
    case ResultField::Value: return ResultColumn::Value;
    case ResultField::ZfpCount: return ResultColumn::ZfpCount;
    }
    // This fallback follows a switch over every ResultField and is reached only by a value outside
    // the enum.
    return ResultColumn::Rank;
}

} // namespace kelvane::ResultRows
