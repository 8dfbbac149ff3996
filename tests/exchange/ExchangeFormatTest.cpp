/*
 * Tests the free functions of the exchange format. It checks the column lists against the table
 * definitions per file version, reading and writing reals and 16-bit integers, how graphics names
 * and texts are encoded, how the version is put into file names, and whether file bytes are
 * decoded as UTF-8 or Windows-1252. A local helper, takeAll, splits a record line with the same
 * takeValue the reader uses, so written text can be checked as it reads back.
 */
#include "data/TableDefs.h"
#include "exchange/ExchangeFormat.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace kelvane;
using namespace kelvane::ExchangeFormat;

namespace {

// A misspelt column would silently drop a field from every file, so each one must name a field
// of its table, with the type the table gives it.
TEST(ExchangeFormat, EveryColumnIsAFieldOfItsTableAndTheCountsHoldPerVersion)
{
    struct Counts {
        Section section;
        int full, old;
    };
    // Columns per section for version 4.7 and for 4.6. For example, a 4.6 regatta line has 53
    // columns where 4.7 has 56, while crews and protocols are the same length in both.
    const Counts counts[] = {{Section::Regatta, 56, 53}, {Section::Classes, 29, 28}, {Section::Entries, 74, 69},
                             {Section::Crews, 19, 19},   {Section::Results, 21, 19}, {Section::Protocols, 25, 25}};
    for (const auto &[section, full, old] : counts) {
        EXPECT_EQ(fieldCount(section, u"4.7"), full);
        EXPECT_EQ(fieldCount(section, u"4.6"), old);
        EXPECT_EQ(fieldCount(section, u"4.5"), full) << "only 4.6 has shorter lines";
        const auto &table = TableDefs::fields(tableLetter(section));
        for (const FieldDescriptor &d : descriptors(section)) {
            // Names are matched regardless of case, so a column spelt in another case still counts
            // as its field.
            const auto it = std::find_if(table.begin(), table.end(), [&](const FieldDef &f) {
                return f.name.compare(d.name, Qt::CaseInsensitive) == 0;
            });
            ASSERT_NE(it, table.end()) << d.name.toStdString();
            // Text columns are not checked for type. Logical must be a Logical field, Real a Float
            // field, and every other non-text type a SmallInt field.
            if (d.type != ValueType::Text) {
                const FieldType expected = d.type == ValueType::Logical ? FieldType::Logical
                                         : d.type == ValueType::Real    ? FieldType::Float
                                                                        : FieldType::SmallInt;
                EXPECT_EQ(it->type, expected) << d.name.toStdString();
            }
        }
    }
}

TEST(ExchangeFormat, RealsAreWrittenShortestWithTheSystemSeparatorAndReadWithEither)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(formatReal(1.25, german), QStringLiteral("1,25"));
    // The shortest form: 45 is written as "45", not "45,0", and no thousands separator is ever
    // written.
    EXPECT_EQ(formatReal(1234.5, german), QStringLiteral("1234,5")) << "no group separator";
    EXPECT_EQ(formatReal(0.1, QLocale::c()), QStringLiteral("0.1"));
    EXPECT_EQ(formatReal(45, german), QStringLiteral("45"));
    EXPECT_EQ(formatReal(0, german), QStringLiteral("0"));

    const struct {
        const char *text;
        std::optional<double> value;
    } reals[] = {{"1,25", 1.25}, {"1.25", 1.25}, {" 7 ", 7.0}, {"-0,5", -0.5}, {"1e3", 1000.0},
                 {"", std::nullopt}, {"zehn", std::nullopt}, {"1.234,5", std::nullopt}, {"nan", std::nullopt}};
    // Either ',' or '.' is accepted as the separator, and surrounding blanks and an exponent are
    // allowed. An empty text, a word, a number with a thousands separator, and "nan" give no
    // value.
    for (const auto &c : reals)
        EXPECT_EQ(parseReal(QString::fromUtf8(c.text)), c.value) << c.text;

    const struct {
        const char *text;
        std::optional<int> value;
    } ints[] = {{"12", 12}, {" -3", -3}, {"32767", 32767}, {"32768", std::nullopt}, {"", std::nullopt},
                {"1,5", std::nullopt}, {"x", std::nullopt}};
    // Only whole numbers from -32768 to 32767 pass; 32768 and a decimal such as "1,5" give no
    // value.
    for (const auto &c : ints)
        EXPECT_EQ(parseSmallInt(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ExchangeFormat, GraphicsNamesHideTheirSemicolon)
{
    const std::pair<const char *, const char *> written[] = {
        {",Logo;Banner", ",Logo:Banner"}, {",;", ",:"}, {"", ",:"}, {",Logo", ",:"}, {",a;b;c", ",a:b;c"}};
    for (const auto &[stored, file] : written)
        EXPECT_EQ(encodeGraphicsName(QString::fromUtf8(stored)), QString::fromUtf8(file)) << stored;
    EXPECT_EQ(decodeGraphicsName(QStringLiteral(",Logo:Banner")), QStringLiteral(",Logo;Banner"));
    EXPECT_EQ(decodeGraphicsName(QStringLiteral(",:")), QStringLiteral(",;"));
}

TEST(ExchangeFormat, TheVersionGoesBeforeTheExtension)
{
    // The version goes before the last dot of the file's own name. A dot in a folder name does not
    // count, and a name with no dot simply gets the version appended.
    EXPECT_EQ(versionedFileName(QStringLiteral("/daten/Herbst.csv")), QStringLiteral("/daten/Herbst_V4.7.csv"));
    EXPECT_EQ(versionedFileName(QStringLiteral("Kiel.CSV")), QStringLiteral("Kiel_V4.7.CSV"));
    // Never into the folder above the file, however short its name.
    EXPECT_EQ(versionedFileName(QStringLiteral("/daten/.csv")), QStringLiteral("/daten/_V4.7.csv"));
    EXPECT_EQ(versionedFileName(QStringLiteral("/daten/a.b")), QStringLiteral("/daten/a_V4.7.b"));
    EXPECT_EQ(versionedFileName(QStringLiteral("/da.ten/x")), QStringLiteral("/da.ten/x_V4.7"));
    EXPECT_EQ(versionedFileName(QStringLiteral("C:\\daten\\x")), QStringLiteral("C:\\daten\\x_V4.7"));
}

TEST(ExchangeFormat, FilesAreReadAsUtf8WhenTheyAreAndAsWindows1252Otherwise)
{
    const QString text = QStringLiteral("#Reg_V4.7;Jürgen Weiß – Ärger;");
    // A leading byte order mark is dropped. Text that is valid UTF-8 is read as UTF-8 even without
    // the mark; anything else is read as Windows-1252.
    EXPECT_EQ(decodeFile("\xEF\xBB\xBF" + text.toUtf8()), text);
    EXPECT_EQ(decodeFile(text.toUtf8()), text);
    EXPECT_EQ(decodeFile(QByteArray("#Reg_V4.7;J\xFCrgen Wei\xDF \x96 \xC4rger;")), text);
    EXPECT_EQ(decodeFile(QByteArray("plain")), QStringLiteral("plain"));
}

} // namespace

namespace {

/// The values of a record line as the reader takes them.
QStringList takeAll(const QString &line)
{
    // takeValue moves `pos` past each value and its ';', and returns false once the line holds no
    // further value.
    QStringList values;
    qsizetype pos = 0;
    QString value;
    while (takeValue(line, pos, value))
        values << value;
    return values;
}

} // namespace

TEST(ExchangeFormat, EveryStoredTextReadsBackAsItWasWritten)
{
    struct Case {
        const char *stored;
        const char *written;
        const char *readBack; ///< when the file cannot keep it: control characters become blanks
    };
    // A value is quoted when it contains ';' or begins with a quote, and its quotes are then
    // doubled; "a\"b" stays as it is. A CR LF pair becomes one blank, and a tab, 0x01 or 0x7F each
    // become one blank.
    const Case cases[] = {
        {"Flink", "Flink", nullptr},
        {"Flink; schnell", "\"Flink; schnell\"", nullptr},
        {";", "\";\"", nullptr},
        {"\"Flink\"", "\"\"\"Flink\"\"\"", nullptr},
        {"Der \"Hai\"; II", "\"Der \"\"Hai\"\"; II\"", nullptr},
        {"\"", "\"\"\"\"", nullptr},
        {"a\"b", "a\"b", nullptr},
        {"Hof\r\nWeg", "Hof Weg", "Hof Weg"},
        {"A\tB\x01" "C\x7F", "A B C ", "A B C "},
        {"", "", nullptr},
    };
    for (const Case &c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        const QString written = encodeText(stored);
        // Each written text is read back twice in one line: after "x;" and before an unquoted
        // "\"y\"". This last value must keep its quotes, showing that the reader does not strip
        // them from old-style values.
        EXPECT_EQ(written, QString::fromUtf8(c.written)) << c.stored;
        // Between other values of a line, and last on it.
        EXPECT_EQ(takeAll(QStringLiteral("x;") + written + QStringLiteral(";\"y\";")),
                  (QStringList{"x", c.readBack ? QString::fromUtf8(c.readBack) : stored, "\"y\""}))
            << c.stored;
    }
    // A class note keeps its lines and its ';'.
    EXPECT_EQ(encodeText(QStringLiteral("oben; mitte\nunten\r"), true), QStringLiteral("oben; mitte\r\nunten\r\n"));
    // What older versions wrote (never quoted) reads as before, quotes and all.
    EXPECT_EQ(takeAll(QStringLiteral("\"Flink\";\"a\"\"b\";\"\";;")), (QStringList{"\"Flink\"", "\"a\"\"b\"", "\"\"", ""}));
}
