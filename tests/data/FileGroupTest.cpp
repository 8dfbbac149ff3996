/*
 * Drives a regatta file group through new, save, save as, close, open, copy, delete and the crew
 * table, all inside a temporary data folder. The scripted interface answers file dialogs from
 * paths queued with fileNext and questions from answers queued with answerNext, in order. It also
 * records every message, which the tests read from the back. While open, a group works on files
 * named after the group plus a table letter and ".db". Saving writes files with the letter and
 * "47" as extension, beside the ".r47" name.
 */
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "data/TableDefs.h"
#include "data/TableEngine.h"
#include "support/ScriptedUserInterface.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvane;

namespace {

// Members are destroyed in reverse order, so the temporary folder outlives the group and the data
// module that hold files in it.
class FileGroupTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};

    // Working files of an untitled group land in the temporary folder, so each test starts empty.
    void SetUp() override { group.setDataFolder(tmp.path()); }

    QString path(const QString &name) const { return tmp.filePath(name); }

    // Adds a class with a crew size given as text. It marks the group changed, so IsSaved turns
    // false and closing asks to save.
    void addClass(int nr, const QString &crewSize = QStringLiteral("2"))
    {
        ASSERT_TRUE(dm.Klassen.insert());
        dm.Klassen.setInteger(QStringLiteral("KlNr"), nr);
        dm.Klassen.setText(QStringLiteral("KlName"), QStringLiteral("Klasse %1").arg(nr));
        dm.Klassen.setText(QStringLiteral("Msch_St"), crewSize);
        ASSERT_TRUE(dm.Klassen.post());
        group.MarkChanged();
    }

    // "PKl" is the entry's primary class and "SK1" a secondary one; both count toward a class's
    // number of entries.
    void addEntry(const QString &key, const QString &pkl, const QString &sk1 = {})
    {
        ASSERT_TRUE(dm.Segler.insert());
        dm.Segler.setText(QStringLiteral("SSNr"), key);
        dm.Segler.setText(QStringLiteral("PKl"), pkl);
        dm.Segler.setText(QStringLiteral("SK1"), sk1);
        ASSERT_TRUE(dm.Segler.post());
        group.MarkChanged();
    }

    /// A saved group "Kiel.r47" with one class and one entry, closed again.
    QString savedGroup()
    {
        group.NewFileGroup();
        addClass(1);
        addEntry(QStringLiteral("E1"), QStringLiteral("1"));
        const QString file = path(QStringLiteral("Kiel.r47"));
        ui.fileNext(file);
        // An untitled group's Save asks for a name and takes the queued path.
        group.SaveCommand();
        group.CloseFileGroup();
        return file;
    }

    void openPath(const QString &file)
    {
        // Queued first, because OpenFileGroup asks for the file through the dialog.
        ui.fileNext(file);
        group.OpenFileGroup();
    }
};

TEST_F(FileGroupTest, NewCreatesSixWorkingTablesWithTheirFieldsAndIndexes)
{
    // The working files of a new group use the name "Unbenannt" with one letter each, for R, K, S,
    // E, W and C.
    group.NewFileGroup();
    EXPECT_TRUE(group.isOpen());
    // A freshly made group counts as saved until something is marked changed.
    EXPECT_TRUE(group.IsSaved());
    EXPECT_EQ(group.title(), QStringLiteral("Unbenannt.r47"));
    for (QChar letter : QStringLiteral("RKSEWC")) {
        const QString file = path(QStringLiteral("Unbenannt") + letter + QStringLiteral(".db"));
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        const auto defs = Engine::fieldDefs(file);
        // Each working file has exactly the field names of its table definition, in the same
        // order.
        ASSERT_EQ(defs.size(), TableDefs::fields(letter).size());
        for (int i = 0; i < defs.size(); ++i)
            EXPECT_EQ(defs[i].name, TableDefs::fields(letter)[i].name);
    }
    EXPECT_TRUE(dm.Crew.isOpen());
    EXPECT_TRUE(dm.Klassen.isOpen());
    dm.Segler.setIndexName(QStringLiteral("yachtname")); // secondary indexes exist
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileGroupTest, LifeCycleKeepsTheDataAndWritesFiveOrSixFiles)
{
    group.NewFileGroup();
    addClass(1);
    addClass(2);
    addEntry(QStringLiteral("E1"), QStringLiteral("1"), QStringLiteral("2"));
    addEntry(QStringLiteral("E2"), QStringLiteral("2"));
    EXPECT_FALSE(group.IsSaved());

    // Save of an untitled group asks for a name.
    const QString kiel = path(QStringLiteral("Kiel.r47"));
    ui.fileNext(kiel);
    group.SaveCommand();
    // Exactly one dialog so far, the Save As for the untitled group.
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].options.title, QStringLiteral("Datei-Gruppe Speichern unter..."));
    EXPECT_TRUE(group.IsSaved());
    EXPECT_EQ(group.title(), kiel);
    EXPECT_FALSE(group.untitled());
    for (const char *ext : {".K47", ".S47", ".E47", ".W47", ".C47"})
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Kiel") + QLatin1String(ext)))) << ext;
    // The working files are renamed with the group: "KielR.db" exists and "UnbenanntR.db" is gone.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("KielR.db"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("UnbenanntR.db"))));

    // The recount ran when saving: class 2 has two entries (primary and secondary).
    ASSERT_TRUE(dm.Klassen.findKey({2}));
    // Class 2 counts E2 as primary and E1 through its secondary class "2", which gives 2.
    EXPECT_EQ(dm.Klassen.integer(QStringLiteral("Anz_Segler")), 2);

    // Close removes the working files and, with an empty crew table and small crews, the C47.
    group.CloseFileGroup();
    EXPECT_FALSE(group.isOpen());
    // A closed group has an empty title.
    EXPECT_EQ(group.title(), QString());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("KielR.db"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Kiel.C47"))));
    EXPECT_TRUE(ui.messages.empty());

    openPath(kiel);
    ASSERT_TRUE(group.isOpen());
    EXPECT_EQ(group.title(), kiel);
    // No crew file was written, so the crew view stays closed after opening.
    EXPECT_FALSE(dm.Crew.isOpen());
    EXPECT_EQ(dm.Segler.recordCount(), 2);
    // The data folder follows the folder of the opened file.
    EXPECT_EQ(group.dataFolder(), QFileInfo(kiel).absolutePath());

    // Save of a named group writes back without a dialog.
    ASSERT_TRUE(dm.Segler.findKey({QStringLiteral("E2")}));
    ASSERT_TRUE(dm.Segler.edit());
    dm.Segler.setText(QStringLiteral("StmName"), QStringLiteral("Müller"));
    ASSERT_TRUE(dm.Segler.post());
    group.MarkChanged();
    group.SaveCommand();
    // Still two dialogs, the first Save As and the open. Saving a named group adds none.
    EXPECT_EQ(ui.fileDialogs.size(), 2u);
    EXPECT_TRUE(group.IsSaved());
    // The saved files carry no index; the working files keep theirs for the open group.
    for (const char *ext : {".K47", ".S47", ".E47", ".W47"})
        EXPECT_TRUE(Engine::indexDefs(path(QStringLiteral("Kiel") + QLatin1String(ext))).isEmpty()) << ext;
    EXPECT_FALSE(Engine::indexDefs(path(QStringLiteral("KielE.db"))).isEmpty());
    EXPECT_TRUE(dm.Segler.findKey({QStringLiteral("E1")}));
    group.CloseFileGroup();
    openPath(kiel);
    ASSERT_TRUE(dm.Segler.findKey({QStringLiteral("E2")}));
    EXPECT_EQ(dm.Segler.text(QStringLiteral("StmName")), QStringLiteral("Müller"));
    group.CloseFileGroup();

    // Copy keeps the modification times; delete removes every file of the group.
    const QString copy = path(QStringLiteral("Backup.r47"));
    ui.fileNext(kiel);
    ui.fileNext(copy);
    // Copy asks for the source and then the target, consuming the two queued paths in that order.
    group.CopyFileGroup();
    for (const char *ext : {".K47", ".S47", ".E47", ".W47"}) {
        const QFileInfo src(path(QStringLiteral("Kiel") + QLatin1String(ext))), dst(path(QStringLiteral("Backup") + QLatin1String(ext)));
        ASSERT_TRUE(dst.exists()) << ext;
        // Compared in whole seconds, the precision of the check.
        EXPECT_EQ(dst.lastModified().toSecsSinceEpoch(), src.lastModified().toSecsSinceEpoch());
    }
    ui.fileNext(copy);
    ui.answerNext(Answer::Yes);
    group.DeleteFileGroup();
    // Delete confirms first, naming the ".r47" file; the queued Yes lets it go ahead.
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Wollen Sie die Datei \"%1\" wirklich löschen?").arg(copy));
    EXPECT_TRUE(QDir(tmp.path()).entryList({QStringLiteral("Backup*")}).isEmpty());
}

TEST_F(FileGroupTest, CloseAsksToSaveAndCancelLeavesEverythingAsItWas)
{
    group.NewFileGroup();
    addClass(1);
    // Cancel on the save question leaves the group open, changed and its tables open.
    ui.answerNext(Answer::Cancel);
    group.CloseFileGroup();
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Daten in  'Unbenannt.R47'  geändert und  n i c h t  gesichert!   Sichern?"));
    EXPECT_EQ(ui.messages.back().kind, MsgKind::Confirmation);
    EXPECT_EQ(ui.messages.back().buttons, Buttons::YesNoCancel);
    EXPECT_TRUE(group.isOpen());
    EXPECT_FALSE(group.IsSaved());
    EXPECT_TRUE(dm.Klassen.isOpen());

    // A following New asks again and, cancelled, does nothing.
    ui.answerNext(Answer::Cancel);
    // New closes the current group first, so it asks the same question, and Cancel stops it before
    // anything is created.
    group.NewFileGroup();
    EXPECT_EQ(dm.Klassen.recordCount(), 1);

    // No on a new group: nothing written, working files gone.
    ui.answerNext(Answer::No);
    group.CloseFileGroup();
    EXPECT_FALSE(group.isOpen());
    // No on an untitled group writes nothing and removes every working file, leaving the folder
    // empty.
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(FileGroupTest, CloseWithYesWritesANamedGroup)
{
    const QString kiel = savedGroup();
    openPath(kiel);
    addEntry(QStringLiteral("E9"), QStringLiteral("1"));
    ui.answerNext(Answer::Yes);
    group.CloseFileGroup();
    // The question names the saved file. Yes writes to it without a Save As dialog.
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Daten in  'Kiel.r47'  geändert und  n i c h t  gesichert!   Sichern?"));
    EXPECT_FALSE(group.isOpen());
    openPath(kiel);
    EXPECT_TRUE(dm.Segler.findKey({QStringLiteral("E9")}));
}

TEST_F(FileGroupTest, SaveAndCloseWritesWithoutAskingOnlyForANamedGroup)
{
    group.NewFileGroup();
    addClass(1);
    // Untitled groups cannot be saved without a name, so saveAndClose refuses and keeps the group
    // open.
    EXPECT_FALSE(group.saveAndClose()) << "an untitled group needs Save As";
    EXPECT_TRUE(group.isOpen());
    ui.answerNext(Answer::No);
    group.CloseFileGroup();

    const QString kiel = savedGroup();
    openPath(kiel);
    ui.messages.clear();
    addEntry(QStringLiteral("E9"), QStringLiteral("1"));
    // A named group is written and closed with no question, its working files removed and its
    // saved files again without index.
    EXPECT_TRUE(group.saveAndClose());
    EXPECT_FALSE(group.isOpen());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("KielR.db"))));
    openPath(kiel);
    EXPECT_TRUE(dm.Segler.findKey({QStringLiteral("E9")}));
    EXPECT_TRUE(Engine::indexDefs(path(QStringLiteral("Kiel.S47"))).isEmpty());
}

TEST_F(FileGroupTest, SaveAsRefusalsKeepTheGroupsName)
{
    const QString kiel = savedGroup();
    openPath(kiel);
    group.MarkChanged();

    // A path on drive "A:" is treated as a floppy drive and refused before anything is written.
    ui.fileNext(QStringLiteral("A:\\Regatta\\Kiel.r47"));
    group.SaveFileGroupAs();
    EXPECT_EQ(ui.messages.back().kind, MsgKind::Error);
    EXPECT_EQ(ui.messages.back().text,
              QStringLiteral("Das Speichern der Dateigruppe mit \"Speichern unter..\" auf ein\rDiskettenlaufwerk ist nicht möglich!\r\r"
                             "Bitte schließen Sie die Dateigruppe in Kelvane, und kopieren Sie\rdann die Dateigruppe (5 oder 6 Dateien) "
                             "mit dem Explorer auf die Diskette."));
    EXPECT_EQ(group.title(), kiel);
    EXPECT_FALSE(group.IsSaved());

    // The overwrite question, answered No.
    const QString other = path(QStringLiteral("Other.r47"));
    // Creates an empty file so the target already exists and the overwrite question comes up.
    QFile(other).open(QIODevice::WriteOnly);
    ui.fileNext(other);
    ui.answerNext(Answer::No);
    group.SaveFileGroupAs();
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?"));
    EXPECT_EQ(group.savedPath(), kiel);
    EXPECT_FALSE(group.IsSaved());
    // Answering No leaves the existing file untouched, still zero bytes, and the group keeps its
    // saved path.
    EXPECT_EQ(QFileInfo(other).size(), 0);
}

TEST_F(FileGroupTest, SaveAsIntoAFolderThatCannotBeWrittenNamesTheFileAndKeepsTheGroupChanged)
{
    group.NewFileGroup();
    addClass(1);
    // The folders in this path do not exist, so writing fails.
    const QString target = path(QStringLiteral("missing/folder/Kiel.r47"));
    ui.fileNext(target);
    group.SaveCommand();
    ASSERT_FALSE(ui.messages.empty());
    // The error names the target path. The group stays untitled, changed and with its data.
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Beim Speichern der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(target));
    EXPECT_TRUE(group.isOpen());
    EXPECT_FALSE(group.IsSaved());
    EXPECT_TRUE(group.untitled());
    EXPECT_EQ(group.title(), QStringLiteral("Unbenannt.r47"));
    EXPECT_EQ(dm.Klassen.recordCount(), 1);
}

TEST_F(FileGroupTest, OpenNamesTheFirstMissingOrDamagedFileAndLeavesNoGroupOpen)
{
    const QString kiel = savedGroup();
    const QString s47 = path(QStringLiteral("Kiel.S47"));
    // Moving the S47 file away makes opening fail on that file; it is moved back for the next
    // case.
    ASSERT_TRUE(QFile::rename(s47, s47 + QStringLiteral(".bak")));
    openPath(kiel);
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Die Datei  \"%1\"\rwurde nicht gefunden!").arg(s47));
    EXPECT_FALSE(group.isOpen());
    ASSERT_TRUE(QFile::rename(s47 + QStringLiteral(".bak"), s47));

    const QString k47 = path(QStringLiteral("Kiel.K47"));
    QFile k(k47);
    ASSERT_TRUE(k.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A plain text file in place of the class file makes opening fail with the read error naming
    // it.
    k.write("KlNr;KlName\r\n1;Optimist\r\n");
    k.close();
    openPath(kiel);
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(k47));
    EXPECT_FALSE(group.isOpen());
    EXPECT_FALSE(dm.Regatta.isOpen());
    // A failed open leaves no group, no open regatta view and no working file behind.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("KielR.db"))));
}

TEST_F(FileGroupTest, CopyAndDeleteRefusals)
{
    const QString kiel = savedGroup();
    openPath(kiel);
    ui.fileNext(kiel);
    // Copy and delete both refuse a group that is currently open.
    group.CopyFileGroup();
    EXPECT_EQ(ui.messages.back().text,
              QStringLiteral("Die zu kopierende Datei-Gruppe ist geöffnet!\rBitte schliessen Sie die Datei-Grupe in Kelvane und "
                             "wiederholen Sie dann den Kopiervorgang."));
    ui.fileNext(kiel);
    group.DeleteFileGroup();
    EXPECT_EQ(ui.messages.back().text,
              QStringLiteral("Die zu löschende Regatta-Datei ist geöffnet!\rBitte schliessen Sie die Datei und wiederholen Sie dann den Löschvorgang."));
    group.CloseFileGroup();

    ui.fileNext(kiel);
    ui.fileNext(kiel);
    // The same path for source and target is refused.
    group.CopyFileGroup();
    EXPECT_EQ(ui.messages.back().text,
              QStringLiteral("Die Datei  %1\rkann nicht unter gleichem Namen in das gleiche Verzeichnis kopiert werden!\r"
                             "Quell-Datei und Ziel-Datei sind gleich!").arg(kiel));

    // A source group with a file missing leaves no partial copy behind.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Kiel.W47"))));
    ui.fileNext(kiel);
    ui.fileNext(path(QStringLiteral("Copy.r47")));
    group.CopyFileGroup();
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Die zu kopierende Datei \r%1\rwurde nicht gefunden!").arg(path(QStringLiteral("Kiel.W47"))));
    // The missing W47 is reported, and no file of the target "Copy" is left.
    EXPECT_TRUE(QDir(tmp.path()).entryList({QStringLiteral("Copy*")}).isEmpty());

    // Deleting asks first; No keeps the files.
    ui.fileNext(kiel);
    ui.answerNext(Answer::No);
    // No on the delete question keeps all the files.
    group.DeleteFileGroup();
    EXPECT_TRUE(QFileInfo::exists(kiel));
}

TEST_F(FileGroupTest, CrewTableIsCreatedForLargeCrewsAndKeptOnClose)
{
    group.NewFileGroup();
    addClass(1);
    addEntry(QStringLiteral("E1"), QStringLiteral("1"));
    const QString kiel = path(QStringLiteral("Kiel.r47"));
    ui.fileNext(kiel);
    group.SaveCommand();
    group.CloseFileGroup(); // five files now
    ASSERT_FALSE(QFileInfo::exists(path(QStringLiteral("Kiel.C47"))));

    openPath(kiel);
    // A class with crew size "5" on an entry makes EnsureCrewTable create and open the crew table.
    addClass(2, QStringLiteral("5"));
    addEntry(QStringLiteral("E2"), QStringLiteral("2"));
    group.EnsureCrewTable();
    ASSERT_TRUE(dm.Crew.isOpen());
    // With the master link off, the count is not limited to the current entry; the link is turned
    // back on before closing.
    dm.Crew.setMasterLinkActive(false);
    EXPECT_EQ(dm.Crew.recordCount(), 2);
    dm.Crew.setMasterLinkActive(true);
    ui.answerNext(Answer::Yes);
    group.CloseFileGroup();
    // A crew table for large crews is saved as "Kiel.C47" and kept on close, so the next open
    // opens the crew view again.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Kiel.C47"))));
    openPath(kiel);
    EXPECT_TRUE(dm.Crew.isOpen());
}

} // namespace
