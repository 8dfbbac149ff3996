#pragma once

#include "entry/ResultChecks.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kelvane {

/// One line of a results file: `sail number;place or finish time;code;redress value;ZFP count;
/// individual start time`, trailing fields optional, the sail number possibly preceded by the
/// nationality and a blank.
struct ResultFileLine {
    int lineNumber = 0;
    QString nationality, sailNumber;
    QString placeOrTime, code, value, zfpCount, startTime;
    /// Fields up to the last one that holds something: more than six is a line the file's
    /// writer meant differently (empty fields a spreadsheet adds at the end do not count).
    int usedFields = 0;
};

/// The result lines of a file's text (Windows-1252 or UTF-8, with or without BOM): empty lines
/// and lines beginning with "#" are skipped.
QList<ResultFileLine> parseResultFile(const QByteArray &bytes);

/// What the results tab cannot be told by a file line alone and so checks before the line is
/// entered: the number of fields, a ZFP count (1 to 5, and only with the code ZFP), a value
/// only with RDG, SCP or DPI, an individual start time only for a class with individual starts.
/// The refusal, or nothing. A code the tab does not know is left to the tab's own message.
std::optional<QString> checkResultFileLine(const ResultFileLine &line, ResultKind classType);

/// The same boat a second time in one file.
QString boatTwiceMessage(const QString &boat, int firstLine);

} // namespace kelvane
