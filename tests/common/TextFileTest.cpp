/*
 * Tests TextFile, which reads and writes text as Windows-1252 with CRLF line ends. Writing goes
 * through a temporary file that replaces the target only once it is complete. So a failed write
 * leaves the old file and no stray file behind, a link at the target is replaced rather than
 * followed, and permissions carry over. Reading accepts LF, CR or CRLF. Failures are reported with
 * the path in the error text. WriteHooks replace the block write and the rename so that failures
 * can be simulated.
 */
#include "common/TextFile.h"
#include "support/Printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

// Returns a marker instead of failing, so a missing file shows up as a mismatch in the comparison
// that uses it.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot open>";
    return file.readAll();
}

// Writes raw bytes without going through TextFile, so the files to be read or replaced are set up
// independently of the code under test.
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

    // Every line ends with CRLF, including the last one, and the empty middle line becomes a bare
    // CRLF.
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
    // A final line end closes the last line without starting an empty one. So "" gives no lines
    // and "\r\n" gives one empty line. CR followed by LF counts as one line end.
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
    // Each unmappable code point becomes a single '?', so a surrogate pair gives one '?', not two.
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
    // All 256 bytes must survive the round trip, including the five that have no Windows-1252
    // character and decode to the matching C1 controls.
    EXPECT_EQ(TextFile::toCp1252(decoded), all);

    // Qt's own converter is used only as a reference, and the comparison is skipped where it is
    // missing.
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
    // QDir::Hidden is included so that a dot-named temporary left next to the target would also be
    // caught.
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

TEST_F(CommonTextFile, AFailedWriteOrRenameLeavesTheOldFileWholeAndNamesIt)
{
    const QString target = path("Erg_Pirat.htm");
    // 4000 copies of the 12-byte line make 48000 bytes, and the new content is 240000 bytes, so
    // both span several blocks.
    const QByteArray old = QByteArray("alte Liste\r\n").repeated(4000); // several blocks
    putBytes(target, old);
    const QByteArray big = QByteArray("neue Liste\r\n").repeated(20000);

    struct Case {
        const char *name;
        TextFile::WriteHooks hooks;
    };
    // The counter is captured by reference and reset in each case, so the hook lets exactly two
    // blocks succeed and then fails the third.
    int blocks = 0;
    const Case cases[] = {
        {"full disk at the first block", {[](const QString &) { return false; }, {}}},
        {"full disk after two blocks", {[&](const QString &) { return ++blocks <= 2; }, {}}},
        {"rename fails", {{}, [](const QString &, const QString &) { return false; }}},
    };
    for (const Case &c : cases) {
        blocks = 0;
        // writeHooks() returns the hooks that writeBytes uses; an empty member leaves that step to
        // the real file operations.
        TextFile::writeHooks() = c.hooks;
        QString error;
        EXPECT_FALSE(TextFile::writeBytes(target, big, &error)) << c.name;
        // The hooks are cleared before the EXPECTs, so a failure here cannot leave later tests
        // with a failing disk.
        TextFile::writeHooks() = {};
        EXPECT_TRUE(error.startsWith(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: ").arg(target)))
            << c.name << ": " << error.toStdString();
        EXPECT_EQ(fileBytes(target), old) << c.name;
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"Erg_Pirat.htm"}))
            << c.name;
    }
    QString error;
    // For a target that does not exist yet, a write failure must not create it, and the message
    // ends with the no-space text.
    TextFile::writeHooks().write = [](const QString &) { return false; };
    EXPECT_FALSE(TextFile::writeBytes(path("neu.htm"), big, &error));
    TextFile::writeHooks() = {};
    EXPECT_TRUE(error.endsWith(QStringLiteral("Kein Speicherplatz mehr auf dem Datenträger"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path("neu.htm")));
}

TEST_F(CommonTextFile, ALinkAtTheTargetIsReplacedNeverWrittenThrough)
{
    QTemporaryDir outside;
    const QString victim = outside.filePath("victim.txt");
    putBytes(victim, "unberührt");
    // A link to a file, a dangling link and a link named like a temporary of ours.
    ASSERT_TRUE(QFile::link(victim, path("index.htm")));
    ASSERT_TRUE(QFile::link(outside.filePath("nichtda.txt"), path("Erg_Pirat.txt")));

    for (const char *name : {"index.htm", "Erg_Pirat.txt"}) {
        ASSERT_TRUE(TextFile::writeLines(path(name), {QStringLiteral("neu")})) << name;
        EXPECT_FALSE(QFileInfo(path(name)).isSymLink()) << name;
        EXPECT_EQ(fileBytes(path(name)), QByteArray("neu\r\n")) << name;
    }
    EXPECT_EQ(fileBytes(victim), QByteArray("unberührt"));
    EXPECT_FALSE(QFile::exists(outside.filePath("nichtda.txt")));
}

TEST_F(CommonTextFile, AFileWrittenOverKeepsItsPermissions)
{
    const QString target = path("liste.txt");
    putBytes(target, "alt");
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    // A read-only target can still be replaced because the rename works on the folder, and the new
    // file must keep the read-only permissions.
    ASSERT_TRUE(QFile::setPermissions(target, readOnly));
    ASSERT_TRUE(TextFile::writeLines(target, {QStringLiteral("neu")}));
    EXPECT_EQ(QFile::permissions(target) & QFile::Permissions(0x7077), readOnly);
    EXPECT_EQ(fileBytes(target), QByteArray("neu\r\n"));
}

TEST_F(CommonTextFile, ReadingAMissingFileNamesIt)
{
    QString error;
    // A missing file gives std::nullopt rather than an empty list, and the error text names its
    // path.
    EXPECT_FALSE(TextFile::readLines(path("nichtda.txt"), &error).has_value());
    EXPECT_TRUE(error.contains(path("nichtda.txt"))) << error.toStdString();
}

} // namespace
