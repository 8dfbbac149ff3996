#pragma once

// Reading an exchange file is split from writing it into the tables: the whole file is read and
// checked first, so a file that cannot be imported is refused before a single record is posted,
// and the refusal can say where the file is wrong (line and field).

#include "exchange/ExchangeFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace kelvane {

/// One record of an exchange file, checked and ready to be written.
struct ExchangeRecord {
    ExchangeFormat::Section section = ExchangeFormat::Section::Regatta;
    int line = 0;       ///< line of the file the record starts on, counted from 1
    QStringList values; ///< one per column of the section in the file's version
};

/// Something wrong at a place of the file.
struct ExchangePlace {
    int line = 0;  ///< 0: the file as a whole
    QString field; ///< empty: the line as a whole
    QString text;  ///< German, what is wrong there

    /// "Zeile 12, Feld „KlNr“: " + text; without field "Zeile 12: " + text; without line the text.
    QString describe() const;
};

struct ExchangeFileContents {
    QString version; ///< of the regatta tag, "4.7" for "#Reg_V4.7;"
    /// The edition of the rules line; as before when the file has none (older writers) or it
    /// names no edition this program knows.
    RulesEdition rules = RulesEdition::Legacy;
    QVector<ExchangeRecord> records;

    /// Set when the file must not be imported at all.
    std::optional<ExchangePlace> refusal;
    /// The refusal is a value that is not a number: reported with the numbered error of its
    /// section (0 for any other refusal), as every failure inside a section is.
    int refusalStep = 0;

    /// Texts longer than the field they go into (the table keeps their beginning).
    int cutTexts = 0;
    ExchangePlace firstCut; ///< the first of them
};

/// Reads and checks a whole exchange file. Refused are: an empty file, a file that is no text
/// (a control character) or mixes encodings (UTF-16 with its mark is read),
/// a file whose first record is not the regatta's, a record cut short or running on past its
/// last column (a file whose line breaks were lost), a value that is not a number where the
/// column holds one, a number outside the range of its field (class and race numbers 1 to 15
/// and the settings with a fixed range) and a key that an earlier line of the file already used.
/// The step numbers are those of the import's sections, 852 regatta … 857 race protocols.
ExchangeFileContents readExchangeFile(const QByteArray &bytes);

/// The step number of the numbered error report while a section is imported.
int importStep(ExchangeFormat::Section section);

} // namespace kelvane
