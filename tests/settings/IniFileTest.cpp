/*
 * Exercises IniFile through text and file round trips: a parsed text is queried, changed with
 * setValue and compared with what text() gives back, and files are written and read through QFile.
 * The expectations fix its rules. Lookups ignore the case of section and key. Rewritten text ends
 * every line with CR LF, and untouched lines and comments of other programs stay as they were.
 * isModified follows whether a set really changed a value. load and save are checked for two
 * encodings, a missing file and a target folder that does not exist.
 */
#include "settings/IniFile.h"
#include "support/Printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Gives an empty array when the file cannot be opened, so a failed read shows up as a mismatch in
// the comparison.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE only returns from this helper and not from the calling test, so a failed open is
// reported but the test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(IniFileTest, RewriteKeepsWhatItDoesNotTouchAndPlacesNewKeysInTheirSection)
{
    IniFile ini = IniFile::fromText(QStringLiteral("; Kelvane settings\n"
                                                   "[Fenster]\n"
                                                   "FormA=1,2,3,4,0\n"
                                                   "\n"
                                                   "[Fremd]\n"
                                                   "# a comment of another program\n"
                                                   "Schluessel = Wert mit Leerzeichen \n"
                                                   "\n"
                                                   "[daten]\n"
                                                   "wind=1\n"));
    // Section and key are found whatever their case; the value is trimmed.
    EXPECT_EQ(ini.value("DATEN", "Wind"), "1");
    EXPECT_EQ(ini.value("fremd", "SCHLUESSEL"), "Wert mit Leerzeichen");
    EXPECT_FALSE(ini.isModified());

    ini.setValue("Daten", "WIND", "3");     // keeps the file's spelling "wind"
    ini.setValue("Fenster", "Option", "5,6,7,8,0"); // after the last key, before the blank line
    ini.setValue("Verzeichnis", "DatenLesen", " /a b/ "); // new section; outer blanks kept by quoting
    EXPECT_TRUE(ini.isModified());

    // The untouched "Schluessel = Wert mit Leerzeichen " line keeps its blanks around "=" and its
    // trailing blank; only line ends become CR LF, and the new section follows a blank line at the
    // end.
    EXPECT_EQ(ini.text(), QStringLiteral("; Kelvane settings\r\n"
                                         "[Fenster]\r\n"
                                         "FormA=1,2,3,4,0\r\n"
                                         "Option=5,6,7,8,0\r\n"
                                         "\r\n"
                                         "[Fremd]\r\n"
                                         "# a comment of another program\r\n"
                                         "Schluessel = Wert mit Leerzeichen \r\n"
                                         "\r\n"
                                         "[daten]\r\n"
                                         "wind=3\r\n"
                                         "\r\n"
                                         "[Verzeichnis]\r\n"
                                         "DatenLesen=\" /a b/ \"\r\n"));
    // Reading the quoted value back drops the quotes and gives the outer blanks again.
    EXPECT_EQ(IniFile::fromText(ini.text()).value("verzeichnis", "datenlesen"), " /a b/ ");
    // Sections keep the file's order and spelling; the keys come in order, with the added one
    // last.
    EXPECT_EQ(ini.sections(), (QStringList{"Fenster", "Fremd", "daten", "Verzeichnis"}));
    EXPECT_EQ(ini.keys("fenster"), (QStringList{"FormA", "Option"}));

    // Setting what is already there changes nothing.
    IniFile same = IniFile::fromText(ini.text());
    // The key differs in case from the stored "wind" and the value is equal, so no change is
    // recorded.
    same.setValue("Daten", "Wind", "3");
    EXPECT_FALSE(same.isModified());
}

TEST(IniFileTest, TypedValuesAndTheirDefaults)
{
    const IniFile ini = IniFile::fromText(QStringLiteral("[S]\nA=1\nB=0\nC=-1\nD=true\nE=nein\nF=vielleicht\n"
                                                         "N= 42 \nR=12,5\nP=7.25\nX=abc\n"));
    const struct {
        const char *key;
        bool expected;
    } bools[] = {{"A", true}, {"B", false}, {"C", true}, {"D", true}, {"E", false}, {"F", true}, {"Missing", true}};
    // "F" and "Missing" are not logical values: they give the default, true here.
    for (const auto &c : bools)
        EXPECT_EQ(ini.boolValue("S", c.key, true), c.expected) << c.key;
    // Without a default argument, a missing key reads as false.
    EXPECT_FALSE(ini.boolValue("S", "Missing"));
    // The blanks around " 42 " are trimmed before the number is read.
    EXPECT_EQ(ini.intValue("S", "N"), 42);
    EXPECT_EQ(ini.intValue("S", "X", -1), -1);
    // "12,5" with a comma and "7.25" with a point are both read as decimals.
    EXPECT_DOUBLE_EQ(ini.realValue("S", "R"), 12.5);
    EXPECT_DOUBLE_EQ(ini.realValue("S", "P"), 7.25);

    IniFile out;
    out.setBool("S", "L", true);
    out.setReal("S", "R", 2.5);
    // setBool stores true as "1", and setReal writes a decimal comma, so 2.5 becomes "2,5".
    EXPECT_EQ(out.value("S", "L"), "1");
    EXPECT_EQ(out.value("S", "R"), "2,5");
}

TEST(IniFileTest, ReadsUtf8AndOlderWindows1252FilesAndWritesUtf8)
{
    QTemporaryDir dir;
    const QString utf8Path = dir.filePath("neu.ini");
    const QString cp1252Path = dir.filePath("alt.ini");
    // The key of the first file and the name in the second hold non-ASCII characters; the expected
    // strings below show how each must decode.
    writeBytes(utf8Path, QByteArray("\xEF\xBB\xBF[Drucken]\r\nListenr\xC3\xA4nder=1\r\n"));
    writeBytes(cp1252Path, QByteArray("[Club]\r\nName=Segelclub M\xFC" "ritz \x80 e.V.\r\n"));

    EXPECT_TRUE(IniFile::load(utf8Path).boolValue("Drucken", QStringLiteral("Listenränder")));
    IniFile old = IniFile::load(cp1252Path);
    EXPECT_EQ(old.value("Club", "Name"), QStringLiteral("Segelclub Müritz € e.V."));

    old.setValue("Club", "Ort", QStringLiteral("Röbel"));
    // Saving rewrites the whole file in UTF-8, including the line read in the older encoding, and
    // clears the modified flag.
    ASSERT_TRUE(old.save());
    EXPECT_EQ(readBytes(cp1252Path), QByteArray("[Club]\r\nName=Segelclub M\xC3\xBCritz \xE2\x82\xAC e.V.\r\nOrt=R\xC3\xB6" "bel\r\n"));
    EXPECT_FALSE(old.isModified());
}

TEST(IniFileTest, MissingFileReadsEmptyAndAnUnwritableTargetIsReported)
{
    QTemporaryDir dir;
    // load does not fail on a missing file: it reads as an empty one.
    IniFile missing = IniFile::load(dir.filePath("fehlt.ini"));
    EXPECT_TRUE(missing.sections().isEmpty());
    EXPECT_EQ(missing.value("Gemeinsamer", "Ordner", "x"), "x");

    IniFile nowhere(dir.filePath("kein/Ordner/da.ini"));
    nowhere.setValue("A", "B", "C");
    QString error;
    // The folders on the path do not exist, so save fails, fills the error text and keeps the
    // unsaved change marked.
    EXPECT_FALSE(nowhere.save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(nowhere.isModified());
}

} // namespace
} // namespace kelvane
