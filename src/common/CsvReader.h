#pragma once

// Reading delimited text files that come from elsewhere: spreadsheets, registration forms,
// downloads of online services. Such files arrive in UTF-8 (with or without byte-order mark) or
// in Windows-1252, with ";" or "," between the values, with values in double quotes that hold the
// separator, doubled quotes or line breaks, and with CR LF or LF line ends. This reader takes
// them all; it is meant for tolerant reading, never for files that must be read byte-exact
// (the regatta exchange file has its own reader).

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

namespace kelvane::Csv {

/// One record: the values of one line, or of several lines when a quoted value holds line breaks.
struct Record {
    QStringList values;
    int line = 0; ///< line of the text the record starts on, counted from 1
    /// A quote opened a value and was never closed before the end of the text. Rather than
    /// swallowing the rest of the file, the record was read again as its own line only, with
    /// every quote taken as a plain character.
    bool unclosedQuote = false;

    /// No value holds anything but blanks (an empty line, or a line of separators only).
    bool isBlank() const;
};

struct Options {
    /// The separator; a null QChar lets separatorOf() choose it from the first record line.
    QChar separator;
    /// Leading lines that start with this text are skipped (comments or headings before the
    /// first record); empty: none.
    QString leadingCommentPrefix;
};

/// The text of the file's bytes: UTF-8 when they start with its byte-order mark (which is
/// dropped) or are valid UTF-8 as a whole, else Windows-1252.
QString decode(QByteArrayView bytes);

/// ";" or ",": whichever occurs more often outside quotes in the first line of text (from the
/// start of the first record); ";" when neither occurs or both equally.
QChar separatorOf(QStringView text);

/// The records of the text. Line breaks inside quoted values come back as "\n". A line end after
/// the last record adds no empty record. Never fails: any text gives records.
QVector<Record> parse(QStringView text, const Options &options = {});

/// Index of the first character after the leading lines starting with prefix; 0 without prefix.
qsizetype skipLeadingLines(QStringView text, QStringView prefix, int *linesSkipped = nullptr);

} // namespace kelvane::Csv
