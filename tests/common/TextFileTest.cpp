#include "common/TextFile.h"
#include "support/Printers.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot open>";
    return file.readAll();
}

void putBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class CommonTextFile : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(CommonTextFile, WritesUmlautsAndEuroAsCp1252WithCrLfAndReadsThemBack)
{
    const QStringList lines = {QStringLiteral("äöüßÄÖÜ€"), QString(), QStringLiteral("Zeile;3;")};

    QString error;
    ASSERT_TRUE(TextFile::writeLines(path("liste.txt"), lines, &error)) << error.toStdString();

    EXPECT_EQ(fileBytes(path("liste.txt")),
              QByteArray("\xE4\xF6\xFC\xDF\xC4\xD6\xDC\x80\r\n\r\nZeile;3;\r\n"));
    EXPECT_EQ(TextFile::readLines(path("liste.txt")), lines);
}

TEST_F(CommonTextFile, ReadsFilesWithLfOrCrLineEnds)
{
    putBytes(path("lf.csv"), "#Kla;\n1;Opti \xC4;\n\nende");
    putBytes(path("cr.csv"), "#Kla;\r1;Opti \xC4;\r\rende\r");

    const QStringList expected = {QStringLiteral("#Kla;"), QStringLiteral("1;Opti Ä;"), QString(),
                                  QStringLiteral("ende")};
    EXPECT_EQ(TextFile::readLines(path("lf.csv")), expected);
    EXPECT_EQ(TextFile::readLines(path("cr.csv")), expected);
}

struct SplitCase {
    const char *text;
    QStringList lines;
};

TEST(CommonTextFileSplit, EveryLineEndEndsOneLine)
{
    const SplitCase cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR is two line ends, not one
    };
    for (const SplitCase &c : cases)
        EXPECT_EQ(TextFile::splitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

struct EncodeCase {
    const char16_t *text;
    QByteArray bytes;
};

TEST(CommonTextFileCodec, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    const EncodeCase cases[] = {
        {u"\u20AC\u201E\u0178\u2122", "\x80\x84\x9F\x99"},
        {u"\u00A0\u00FF", "\xA0\xFF"},
        {u"\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D"},
        {u"\u0080\u009F", "??"},               // C1 controls that have no byte of their own
        {u"\u0141\u00F3d\u017A", "?\xF3" "d?"}, // Łódź
        {u"a\U0001F600b", "a?b"},              // one character, one '?', though two UTF-16 units
        {u"x\xD800y", "x?y"},                  // a lone surrogate
    };
    for (const EncodeCase &c : cases)
        EXPECT_EQ(TextFile::toCp1252(QStringView(c.text)), c.bytes)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(CommonTextFileCodec, AllBytesDecodeLikeWindowsAndEncodeBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));

    const QString decoded = TextFile::fromCp1252(all);
    EXPECT_EQ(TextFile::toCp1252(decoded), all);

    QStringDecoder reference("windows-1252");
    if (!reference.isValid())
        GTEST_SKIP() << "Qt was built without a windows-1252 converter to compare with";
    EXPECT_EQ(decoded, QString(reference.decode(all)));
}

TEST_F(CommonTextFile, OverwritingReplacesTheWholeFileAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE(TextFile::writeLines(path("liste.txt"), {QStringLiteral("eine lange erste Zeile"),
                                                         QStringLiteral("und noch eine")}));
    ASSERT_TRUE(TextFile::writeLines(path("liste.txt"), {QStringLiteral("kurz")}));

    EXPECT_EQ(fileBytes(path("liste.txt")), QByteArray("kurz\r\n"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"liste.txt"}));
}

TEST_F(CommonTextFile, FailedWriteNamesTheFile)
{
    const QString target = path("fehlt/liste.txt");
    QString error;
    EXPECT_FALSE(TextFile::writeLines(target, {QStringLiteral("x")}, &error));
    EXPECT_TRUE(error.contains(target)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(CommonTextFile, ReadingAMissingFileNamesIt)
{
    QString error;
    EXPECT_FALSE(TextFile::readLines(path("nichtda.txt"), &error).has_value());
    EXPECT_TRUE(error.contains(path("nichtda.txt"))) << error.toStdString();
}

} // namespace
