#pragma once

// The regatta exchange file: one line per record, a section tag, then one value per field of the
// section, each value followed by ';'. The column lists are fixed: other installations and older
// program versions read and write exactly these, so names, types and order never change except
// by a new format version. The width of a text column may grow: a reader takes a value whole
// and leaves it to the table's field, so files with the narrower values read as before.

#include "data/RulesEdition.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVector>

#include <optional>

namespace kelvane::ExchangeFormat {

enum class Section { Regatta, Classes, Entries, Crews, Results, Protocols };

/// The sections in the order of the file.
inline constexpr Section AllSections[] = {Section::Regatta, Section::Classes, Section::Entries,
                                          Section::Crews,   Section::Results, Section::Protocols};

/// The version this program writes into the regatta tag.
inline constexpr QStringView CurrentVersion = u"4.7";
/// The one older version whose files have shorter lines.
inline constexpr QStringView OldVersion = u"4.6";

enum class ValueType {
    Logical,  ///< "J" / "N" (the class's team scoring: "1" / "0")
    Real,     ///< shortest general form, the system's decimal separator
    SmallInt, ///< decimal
    Text,     ///< as stored; see encodeText() for the few values that need more
};

struct FieldDescriptor {
    QString name;      ///< field of the regatta table (looked up without regard to case)
    ValueType type = ValueType::Text;
    int width = 0;     ///< text fields: the width the format names
};

/// The columns of a section, in file order.
const QVector<FieldDescriptor> &descriptors(Section section);

/// How many columns a line of the section holds in a file of the given version: files of
/// version 4.6 lack the last columns of the regatta, class, entry and result lines.
int fieldCount(Section section, QStringView version);

/// Letter of the regatta table a section fills ('R', 'K', 'S', 'C', 'E', 'W').
QChar tableLetter(Section section);

/// The tag a line of the section starts with when written: "#Reg_V4.7;", "#Kla;", …
QString tag(Section section);

/// The racing-rules edition of the regatta travels on a line of its own right after the regatta
/// record: "#Opt_Regelwerk;2025;" or "…;2021;". Its tag is no record tag of any reader (second
/// character "O"), so readers that do not know it skip it. A regatta scored as before writes no
/// such line, and a file without it reads as scored before ("bisher" is read too).
inline constexpr QStringView RulesTag = u"#Opt_Regelwerk;";
QString rulesLine(RulesEdition edition);
/// The edition a rules line names; std::nullopt when the line is none or names no edition.
std::optional<RulesEdition> rulesOfLine(QStringView line);

/// Section of a tag's name (its first four characters without '#': "Reg", "Kla", "Seg",
/// "Crw", "Er;", "WfP"); std::nullopt for any other name.
std::optional<Section> sectionOfName(QStringView name);

/// "J" or "N"; in the class's team-scoring column "1" or "0".
QString formatLogical(bool value, const QString &field);
bool parseLogical(QStringView value, const QString &field);

/// Shortest text that reads back as the same number, with the decimal separator of the given
/// locale and nothing else of it (no group separators, plain digits), so any installation can
/// read it.
QString formatReal(double value, const QLocale &locale);
/// Accepts a decimal comma as well as a decimal point, whatever the system uses, so a file
/// moves between a German and an English system. Blanks around the number are allowed.
std::optional<double> parseReal(QStringView text);
/// A decimal number within the 16-bit range of the field; blanks around it are allowed.
std::optional<int> parseSmallInt(QStringView text);

/// The regatta's graphics names ",logo;banner" as they go into the file: the ';' would end
/// the value, so the first one becomes ':'; a value without ';' is written ",:".
QString encodeGraphicsName(const QString &stored);
/// Back from the file: the first ':' becomes ';' again.
QString decodeGraphicsName(const QString &written);

/// A text value as it goes into the file. Most values go as they are stored. Control characters
/// (a line break, a tab, …) are written as one blank each, since a record is one line and no
/// list may show them. A value holding ';', or beginning with '"', is written in double quotes
/// with every '"' inside doubled, so its ';' does not end it. A class note (multiLine) keeps its
/// line breaks as CR LF and its ';' as they are: the reader counts its columns from the end of
/// the record.
QString encodeText(const QString &stored, bool multiLine = false);
/// Takes the value at pos of a record line (its text after the tag) up to and with its ';'.
/// A value in double quotes as encodeText() writes it comes back as it was stored; any other
/// value is the text up to the next ';', so files of older versions, which never quote, read
/// as before. False, pos unchanged, when no ';' is left.
bool takeValue(QStringView line, qsizetype &pos, QString &value);
/// Whether a character is a control character (C0, DEL or C1): none of them is text.
bool isControl(QChar c);

/// The name of the exchange file for a name chosen in the save dialog: "_V4.7" goes before
/// the last four characters (before ".csv"), so "Herbst.csv" becomes "Herbst_V4.7.csv". Only
/// the file name changes: a name of four characters or fewer gets it before its extension
/// (".csv" becomes "_V4.7.csv") or at its end.
QString versionedFileName(const QString &chosen);

/// The text of an exchange file. Files we write are Windows-1252, or UTF-8 with its byte-order
/// mark when a value holds a character Windows-1252 lacks; files that come from elsewhere are
/// often UTF-8, with or without byte-order mark, and are read as such.
QString decodeFile(const QByteArray &bytes);

} // namespace kelvane::ExchangeFormat
