/*
 * Tests the CSV reader: splitting text into records, choosing the separator, recording the line
 * each record starts on, decoding bytes, and surviving arbitrary input. Csv::decode turns bytes
 * into text and Csv::parse turns text into records, each with its values, start line and an
 * unclosed-quote flag. The fuzz part feeds both with mutated corpus files and checks bounds that
 * must hold for any input.
 */
#include "common/CsvReader.h"

#include "common/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

/// Records written as the values joined by "|", one string per record.
QStringList shape(const QVector<Csv::Record> &records)
{
    // Joining hides the difference between no value and one empty value; the fuzz driver
    // separately requires every record to have at least one value.
    QStringList out;
    for (const Csv::Record &r : records)
        out << r.values.join(u'|');
    return out;
}

TEST(CsvReader, RecordsOfTheFilesRegistrationsArriveAs)
{
    struct Case {
        const char *name;
        const char *text;
        QStringList expected;
    };
    // An unclosed quote is kept as a plain character and ends at its own line, and ## lines are
    // skipped only before the first record.
    const Case cases[] = {
        {"semicolons, CR LF", "GER;1207;Ahlers\r\nDEN;1311;Sorensen\r\n", {"GER|1207|Ahlers", "DEN|1311|Sorensen"}},
        {"commas, LF, no end at the end", "GER,1207,Ahlers\nDEN,1311,Sorensen", {"GER|1207|Ahlers", "DEN|1311|Sorensen"}},
        {"lone CR", "a;b\rc;d\r", {"a|b", "c|d"}},
        {"quoted separator", "GER;\"Ahlers; Pia\";x\r\n", {"GER|Ahlers; Pia|x"}},
        {"doubled quote", "\"Yacht \"\"Möwe\"\"\";2\n", {"Yacht \"Möwe\"|2"}},
        {"line break in quotes (CR LF)", "1;\"Hafenstr. 5\r\nHinterhaus\";3\r\n4;5;6\r\n", {"1|Hafenstr. 5\nHinterhaus|3", "4|5|6"}},
        {"empty values kept", ";;x;\n", {"||x|"}},
        {"quote inside an unquoted value is a character", "O'Neil;5\"2;x\n", {"O'Neil|5\"2|x"}},
        {"text after a closing quote stays", "\"ab\"cd;e\n", {"abcd|e"}},
        {"empty line is a record of one empty value", "a;b\n\nc;d\n", {"a|b", "", "c|d"}},
        {"unclosed quote reads its own line plainly", "1;\"open;2\n3;4\n", {"1|\"open|2", "3|4"}},
        {"leading comments skipped", "## Meldeliste\r\n## Stand 1.5.\r\nGER;1\r\n## kept later\r\n",
         {"GER|1", "## kept later"}},
    };
    // Every case parses with ## as the comment prefix, so only the last case loses lines, and only
    // its first two.
    for (const Case &c : cases) {
        Csv::Options options;
        options.leadingCommentPrefix = QStringLiteral("##");
        EXPECT_EQ(shape(Csv::parse(QString::fromUtf8(c.text), options)), c.expected) << c.name;
    }
}

TEST(CsvReader, SeparatorIsChosenFromTheFirstRecordLineOutsideQuotes)
{
    struct Case {
        const char *text;
        char16_t expected;
    };
    // Separators are counted outside quotes on the first record line only; a tie, or no separator
    // at all, gives ';'.
    const Case cases[] = {
        {"a;b;c\n", u';'},
        {"a,b,c\n", u','},
        {"\"Müller; Hans\",GER,1207\n", u','},
        {"\"Müller, Hans\";GER;1207\n", u';'},
        {"a,b;c\n", u';'}, // a tie takes the semicolon
        {"single\n", u';'},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Csv::separatorOf(QString::fromUtf8(c.text)), QChar(c.expected)) << c.text;
    // The comment lines do not count.
    Csv::Options options;
    options.leadingCommentPrefix = QStringLiteral("##");
    // The comment line has more semicolons, yet ',' is chosen, because comment lines are skipped
    // before the separator is picked.
    EXPECT_EQ(shape(Csv::parse(u"## a;b;c;d\nx,y\n", options)), QStringList{"x|y"});
}

TEST(CsvReader, RecordsKnowTheLineTheyStartOn)
{
    Csv::Options options;
    options.leadingCommentPrefix = QStringLiteral("##");
    const auto records = Csv::parse(u"## head\r\na;\"1\r\n2\"\r\nb;\"open\r\nc;3\r\n", options);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].line, 2);
    EXPECT_EQ(records[1].line, 4);
    EXPECT_TRUE(records[1].unclosedQuote);
    EXPECT_EQ(records[2].line, 5);
    EXPECT_FALSE(records[2].unclosedQuote);
}

TEST(CsvReader, DecodesUtf8WithAndWithoutMarkAndWindows1252)
{
    const QString expected = QStringLiteral("Brügge;Öhlschläger;€");
    EXPECT_EQ(Csv::decode(expected.toUtf8()), expected);
    EXPECT_EQ(Csv::decode(QByteArray("\xEF\xBB\xBF") + expected.toUtf8()), expected);
    // The € sign is checked too, which Windows-1252 encodes as a single byte.
    EXPECT_EQ(Csv::decode(TextFile::toCp1252(expected)), expected);
    // One byte that cannot be UTF-8 makes the whole file Windows-1252, also its ASCII part.
    EXPECT_EQ(Csv::decode(QByteArray("Str. 5\xE4;x")), QStringLiteral("Str. 5ä;x"));
    // isBlank counts values of only spaces or tabs as empty; one non-empty value makes the record
    // not blank.
    Csv::Record blank, filled;
    blank.values = QStringList{" ", "", "\t"};
    filled.values = QStringList{"", "x"};
    EXPECT_TRUE(blank.isBlank());
    EXPECT_FALSE(filled.isBlank());
}

/// The fuzz driver: any bytes are read to records without a crash or a hang, and reading never
/// takes more records than the text has line ends plus one.
void readAnything(const QByteArray &bytes)
{
    const QString text = Csv::decode(bytes);
    Csv::Options options;
    options.leadingCommentPrefix = QStringLiteral("##");
    const auto records = Csv::parse(text, options);
    // CR and LF are counted separately, so a CR LF pair counts twice; the bound is loose for such
    // files but must still hold.
    qsizetype lineEnds = text.count(u'\n') + text.count(u'\r');
    ASSERT_LE(records.size(), lineEnds + 1);
    int lastLine = 0;
    for (const Csv::Record &r : records) {
        // Start lines must rise strictly from record to record, and no record may come back
        // without values.
        ASSERT_GT(r.line, lastLine);
        ASSERT_FALSE(r.values.isEmpty());
        lastLine = r.line;
    }
}

TEST(CsvReader, FuzzCorpusAndMutationsReadWithoutCrashOrHang)
{
    QDir corpus(QStringLiteral(KELVANE_FIXTURES "/csv-corpus"));
    QList<QByteArray> seeds;
    for (const QString &name : corpus.entryList(QDir::Files)) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        seeds << f.readAll();
    }
    ASSERT_FALSE(seeds.isEmpty());
    // The alphabet mixes separators, quotes, line ends, the comment sign, the UTF-8 mark bytes, a
    // byte invalid as UTF-8, and NUL.
    const char alphabet[] = {';', ',', '"', '\r', '\n', '#', 'a', ' ', '\xEF', '\xBB', '\xBF', '\xE4', '\0'};
    // A fixed seed makes every run apply the same mutations, so a failing input can be found
    // again.
    QRandomGenerator random(47);
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = seeds[random.bounded(seeds.size())];
        const int edits = 1 + random.bounded(8);
        for (int e = 0; e < edits; ++e) {
            // A position equal to the size lets an insert append at the end.
            const int at = bytes.isEmpty() ? 0 : random.bounded(bytes.size() + 1);
            const char c = alphabet[random.bounded(int(sizeof alphabet))];
            switch (random.bounded(3)) {
            case 0: bytes.insert(at, c); break;
            // Replacing needs a byte at that position, so a position at the end replaces nothing.
            case 1: if (at < bytes.size()) bytes[at] = c; break;
            // Removes 0 to 3 bytes; removal past the end is cut short by QByteArray.
            default: bytes.remove(at, random.bounded(4)); break;
            }
        }
        readAnything(bytes);
        // An ASSERT inside readAnything only returns from it, so the fatal failure is checked here
        // to stop and print the input as hex.
        if (HasFatalFailure())
            FAIL() << "input: " << bytes.toHex().constData();
    }
    // Linear reading: a file of 20,000 quotes and separators is read at once.
    readAnything(QByteArray(20000, '"') + QByteArray(20000, ';'));
    EXPECT_LT(timer.elapsed(), 20000);
}

} // namespace
