/*
 * Checks that the exchange CSV reader picks up an "#Opt_Regelwerk" line placed after the regatta
 * line and maps it to a RulesEdition without disturbing the records. It also checks that an
 * edition set on an imported regatta is written by the export as the file's second line and comes
 * back when that file is imported into a fresh group. The helpers read a fixture's raw bytes and
 * splice an extra line in after the first CRLF.
 */
#include "common/TextFile.h"
#include "data/FileGroup.h"
#include "data/RulesEdition.h"
#include "data/TDataModule2.h"
#include "exchange/RegattaCsvExport.h"
#include "exchange/RegattaCsvImport.h"
#include "exchange/RegattaCsvReader.h"
#include "support/ExchangeFixtures.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvane;

namespace {

// Returns an empty array when the file cannot be opened, so a missing fixture fails the assertions
// on the parse rather than throwing.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The fixture's lines with `extra` put in after the regatta line.
QByteArray withLineAfterRegatta(const QByteArray &extra)
{
    QByteArray bytes = bytesOf(fixturePath(QStringLiteral("Kleinregatta_V4.7.csv")));
    // The end index lies just past the first CRLF, e.g. a 20-byte regatta line gives end 22, so
    // the new line starts the second line.
    const qsizetype end = bytes.indexOf("\r\n") + 2;
    return bytes.left(end) + extra + "\r\n" + bytes.mid(end);
}

TEST(RulesLine, ReadWhereItStandsAndSkippedWhereItIsNone)
{
    const ExchangeFileContents plain = readExchangeFile(bytesOf(fixturePath(QStringLiteral("Kleinregatta_V4.7.csv"))));
    ASSERT_FALSE(plain.refusal);
    EXPECT_EQ(plain.rules, RulesEdition::Legacy) << "a file of an older writer is scored as before";

    // Both an unknown year (2029) and the word "bisher" are read as Legacy instead of refusing the
    // file.
    struct Case {
        const char *line;
        RulesEdition rules;
    } const cases[] = {
        {"#Opt_Regelwerk;2025;", RulesEdition::Wr2025},
        {"#Opt_Regelwerk;2021;", RulesEdition::Wr2021},
        {"#Opt_Regelwerk;bisher;", RulesEdition::Legacy},
        {"#Opt_Regelwerk;2029;", RulesEdition::Legacy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const ExchangeFileContents read = readExchangeFile(withLineAfterRegatta(c.line));
        // gtest builds the streamed message only when the assertion fails, which is exactly when
        // there is a refusal to describe.
        ASSERT_FALSE(read.refusal) << read.refusal->describe().toStdString();
        EXPECT_EQ(read.rules, c.rules);
        // The records are the same as without the line.
        ASSERT_EQ(read.records.size(), plain.records.size());
        // Equal values at each index show that the rules line is consumed by the reader and never
        // turned into a record.
        for (qsizetype i = 0; i < read.records.size(); ++i)
            EXPECT_EQ(read.records[i].values, plain.records[i].values);
    }
}

TEST(RulesLine, TravelsWithTheRegattaAndIsWrittenOnlyUnderTheRules)
{
    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};
    // The temporary directory takes the group's files and is removed with `tmp` when the test
    // ends.
    group.setDataFolder(tmp.path());
    group.NewFileGroup();
    ASSERT_TRUE(group.isOpen());
    ASSERT_TRUE(importFixture(dm, group, QStringLiteral("Kleinregatta_V4.7.csv")));
    EXPECT_EQ(rulesEditionOf(dm.Regatta), RulesEdition::Legacy);

    // The edition lives in the regatta record, so it is changed inside an edit and committed with
    // post before the export reads it.
    dm.Regatta.first();
    ASSERT_TRUE(dm.Regatta.edit());
    setRulesEdition(dm.Regatta, RulesEdition::Wr2021);
    ASSERT_TRUE(dm.Regatta.post());
    const QString file = tmp.filePath(QStringLiteral("out.csv"));
    {
        RegattaCsvExport out(dm, group, ui);
        // The C locale keeps the written numbers the same on every test machine.
        out.setLocale(QLocale::c());
        ASSERT_TRUE(out.writeFile(file));
    }
    // The export writes CP1252 text with CRLF line ends, so the bytes are decoded and split on
    // CRLF to compare whole lines.
    const QStringList lines = TextFile::fromCp1252(bytesOf(file)).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u"#Reg_V4.7;"));
    EXPECT_EQ(lines[1], QStringLiteral("#Opt_Regelwerk;2021;"));
    // Marked saved before closing, so the close has no unsaved changes to handle.
    group.MarkSaved();
    group.CloseFileGroup();

    // Into a new group: the edition comes back.
    group.NewFileGroup();
    ASSERT_TRUE(group.isOpen());
    // The same data module is reused, so the edition can only be Wr2021 here if the import
    // restored it from the file.
    ASSERT_TRUE(RegattaCsvImport(dm, group, ui).importFile(file));
    EXPECT_EQ(rulesEditionOf(dm.Regatta), RulesEdition::Wr2021);
    group.MarkSaved();
    group.CloseFileGroup();
}

} // namespace
