/*
 * Tests MasterDataExport against a fake grid of four rows and a scripted user interface. Each run
 * shows the save dialog first, then the overwrite question if the file exists, then the question
 * whether all rows or only the marked rows are saved. The scripted answers are used in that order.
 * Yes saves all rows, No saves only the marked rows in the order they were marked, and Cancel
 * stops the run. The tests cover the dialog options, the format chosen from the extension, keeping
 * an existing file, the remembered folder and the numbered error report when a write fails.
 */
#include "common/ErrorReport.h"
#include "common/TextFile.h"
#include "output/MasterDataExport.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// The grid has two columns. selectedRows returns rows in the order of the indices in selected, so
// {3, 1} gives Dieter and then Bernd.
class FakeMasterGrid : public MasterExportSource {
public:
    QStringList captions() const override { return {QStringLiteral("Segel-Nr"), QStringLiteral("Name")}; }
    QList<QStringList> allRows() const override { return rows; }
    QList<QStringList> selectedRows() const override
    {
        QList<QStringList> picked;
        for (int i : selected)
            picked.append(rows[i]);
        return picked;
    }

    QList<QStringList> rows{{"GER 1", "Anna"}, {"GER 2", "Bernd"}, {"GER 3", "Clara"}, {"GER 4", "Dieter"}};
    QList<int> selected;
};

const QString RowsQuestion = QStringLiteral(
    "Sie können wählen:\rNur die  m a r k i e r t e n  oder  a l l e  Zeilen des Datengitters speichern!"
    "\r\rMöchten Sie  a l l e  Zeilen speichern?");

// A file that cannot be opened reads as empty, so a file that was never written compares equal to
// an empty array.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MasterDataExportTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return QDir(tmp.path()).filePath(name); }

    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    FakeMasterGrid grid;
    // The exporter keeps dialogDir between runs, and the tests check it after a success and after
    // a cancelled run.
    MasterDataExport exporter{ui};
};

TEST_F(MasterDataExportTest, NoExportsExactlyTheMarkedRowsAndTheFolderIsKept)
{
    // The dialog opens in the preset folder. After a successful export, dialogDir takes the folder
    // of the file that was chosen.
    exporter.dialogDir = QStringLiteral("/anderswo");
    grid.selected = {3, 1};
    const QString file = path("stamm.txt");
    ui.fileNext(file);
    ui.answerNext(Answer::No);
    ASSERT_TRUE(exporter.run(grid));

    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    const FileDialogOptions &o = ui.fileDialogs[0].options;
    EXPECT_EQ(ui.fileDialogs[0].kind, ScriptedUserInterface::DialogKind::Save);
    EXPECT_EQ(o.title, "Segler-Stammdaten exportieren als Text-, Excel- oder HTML-Datei ... ");
    EXPECT_EQ(o.filter, "Text-Dateien (*.txt)|*.txt|Excel-Tabellen (*.xls)|*.xls|HTML-Dateien (*.htm)|*.htm");
    EXPECT_EQ(o.defaultExt, "txt");
    EXPECT_EQ(o.initialDir, "/anderswo");
    EXPECT_EQ(ui.texts(), QStringList{RowsQuestion});
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNoCancel);
    // The header line comes first, then only the marked rows in their marked order, with fields
    // separated by tabs.
    EXPECT_EQ(TextFile::readLines(file), (QStringList{"Segel-Nr\tName", "GER 4\tDieter", "GER 2\tBernd"}));
    EXPECT_EQ(exporter.dialogDir, tmp.path());
}

TEST_F(MasterDataExportTest, TheFirstLetterOfTheExtensionChoosesTheFormat)
{
    struct Case {
        const char *file;
        QByteArray begins; // empty: nothing may be written
    };
    // The first letter of the extension decides the format, whatever its case or length: h gives
    // HTML, x gives an XML spreadsheet, t gives text. "csv" and a name with no extension make the
    // run fail, write nothing and raise no message.
    const Case cases[] = {
        {"a.html", "<!DOCTYPE html>"},
        {"b.HTM", "<!DOCTYPE html>"},
        {"c.xls", "<?xml version=\"1.0\""},
        {"d.xlsx", "<?xml version=\"1.0\""},
        {"e.txt", "Segel-Nr\tName\r\nGER 1\tAnna\r\n"},
        {"f.csv", ""},
        {"g", ""},
    };
    for (const Case &c : cases) {
        const QString file = path(QString::fromLatin1(c.file));
        ui.fileNext(file);
        ui.answerNext(Answer::Yes);
        EXPECT_EQ(exporter.run(grid), !c.begins.isEmpty()) << c.file;
        EXPECT_EQ(QFile::exists(file), !c.begins.isEmpty()) << c.file;
        if (!c.begins.isEmpty()) {
            EXPECT_TRUE(readAll(file).startsWith(c.begins)) << c.file;
        }
        EXPECT_EQ(ui.texts(), QStringList{RowsQuestion}) << c.file; // no message about the format
        ui.messages.clear();
    }
}

TEST_F(MasterDataExportTest, AnExistingFileIsKeptUnlessReplacingIsConfirmed)
{
    const QString file = path("stamm.htm");
    ASSERT_TRUE(TextFile::writeText(file, u"alt"));
    const QString question = QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?");

    ui.fileNext(file);
    ui.answerNext(Answer::No);
    // Answering No to the overwrite warning ends the run before the rows question, and the old
    // content is kept.
    EXPECT_FALSE(exporter.run(grid));
    EXPECT_EQ(ui.texts(), QStringList{question});
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(readAll(file), "alt");

    // Cancel at the rows question ends it too, before the folder is taken over.
    ui.messages.clear();
    ui.fileNext(file);
    ui.answerNext(Answer::Yes);
    ui.answerNext(Answer::Cancel);
    EXPECT_FALSE(exporter.run(grid));
    EXPECT_EQ(ui.texts(), (QStringList{question, RowsQuestion}));
    EXPECT_EQ(readAll(file), "alt");
    // No run has succeeded yet, so dialogDir is still empty.
    EXPECT_EQ(exporter.dialogDir, QString());

    // A cancelled file dialog makes the run fail before any question is asked.
    ui.fileNext(std::nullopt);
    EXPECT_FALSE(exporter.run(grid));
}

TEST_F(MasterDataExportTest, AFailedWriteGivesTheNumberedReport)
{
    // The folder is missing, so the write fails only after the rows question has been answered.
    // The error then comes as the second message, of kind Error.
    ui.fileNext(path("fehlt/stamm.xls"));
    ui.answerNext(Answer::Yes);
    EXPECT_FALSE(exporter.run(grid));
    EXPECT_EQ(ui.texts(), (QStringList{RowsQuestion,
                                       "Fehler-Nr.:  770\rIn der Kelvane-Anwendung ist ein Fehler aufgetreten!"
                                       "\rBitte notieren Sie die Fehler-Nr. und die Umstände unter denen der"
                                       "\rFehler auftrat, bzw. unter denen sich der Fehler reproduzieren lässt."}));
    EXPECT_EQ(ui.messages[1].kind, MsgKind::Error);
    EXPECT_EQ(stepNumber(), 0);
}

} // namespace
} // namespace kelvane
