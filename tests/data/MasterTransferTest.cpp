/*
 * Tests MasterTransfer, which copies records in both directions between the regatta's entries and
 * the sailor-master database, picked by row numbers of the views. The fixture builds a new file
 * group in a temporary folder, with a regatta record, two classes of kinds P and S and a newly
 * created open master file. It then marks the group saved, so each test sees whether the transfer
 * changed it. Members are initialised in declaration order. dm must therefore come before the
 * group, rules and dbs that take it, and rules before the transfer that keeps its address.
 */
#include "data/ClubBoatRules.h"
#include "data/FileGroup.h"
#include "data/Keys.h"
#include "data/LongLivedDatabases.h"
#include "data/MasterTransfer.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

/// A new regatta with two classes and an open master database.
class MasterTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        group.setDataFolder(tmp.path());
        group.NewFileGroup();
        ASSERT_TRUE(group.isOpen());
        // The regatta's name and date are later copied into master records by CopyEntriesToMaster.
        ASSERT_TRUE(dm.Regatta.insert());
        dm.Regatta.setText("RegName", "Frühjahrspreis");
        dm.Regatta.setText("RegDatum", "12.-13.04.2025");
        ASSERT_TRUE(dm.Regatta.post());
        addClass(1, "Pirat", "P");
        addClass(2, "Junioren", "S");
        // The new master file is first made in the ini folder; a folder of the test's own keeps
        // tests that run side by side from meeting there.
        dbs.setIniFolder(tmp.path());
        ui.fileNext(QDir(tmp.path()).filePath("Stamm.db"));
        dbs.NewMaster();
        ASSERT_TRUE(dm.Stamm.isOpen());
        // Marked saved after setup, so IsSaved in a test reflects only what the test itself
        // changed.
        group.MarkSaved();
    }
    void TearDown() override
    {
        // The databases and the group are closed so nothing stays open in the temporary folder.
        // The group is marked saved before CloseFileGroup, so the close meets no pending changes.
        dbs.CloseAll();
        group.MarkSaved();
        group.CloseFileGroup();
    }

    void addClass(int nr, const QString &name, const QString &kind)
    {
        TableView &k = dm.Klassen;
        ASSERT_TRUE(k.insert());
        k.setInteger("KlNr", nr);
        k.setText("KlName", name);
        ASSERT_TRUE(k.post());
        // A new class gets its defaults when posted; the kind is set afterwards.
        ASSERT_TRUE(k.edit());
        k.setText("Kl_Art", kind);
        ASSERT_TRUE(k.post());
        // The class cache is read again so the rules know the new class when entries are posted.
        rules.reloadClassCache();
    }

    /// An entry as the entries tab posts it; returns its key.
    QString addEntry(const QString &name, const QString &first, const QString &sailNr, const QString &pkl, const QString &sk1 = {})
    {
        TableView &s = dm.Segler;
        s.insert();
        s.setText("Nat", "GER");
        s.setText("SNr", sailNr);
        s.setText("StmName", name);
        s.setText("StmVName", first);
        s.setText("PKl", pkl);
        s.setText("SK1", sk1);
        s.setLogical("CheckIn", true);
        // EXPECT rather than ASSERT, because a helper returning a value cannot use ASSERT. A
        // refused post still lets the test go on.
        EXPECT_TRUE(s.post());
        // Read after post, so this is the key the rules gave the entry on posting, not anything
        // typed.
        return s.text("SSNr");
    }

    void addMaster(const QString &name, const QString &first, const QString &nat, const QString &sailNr, const QString &club = {})
    {
        TableView &m = dm.Stamm;
        ASSERT_TRUE(m.insert());
        // The search name is surname and first name joined with no blank, the form
        // CopyEntriesToMaster is expected to write.
        m.setText("IndName", name + first);
        m.setText("StmName", name);
        m.setText("StmVName", first);
        m.setText("Nat", nat);
        m.setText("SNr", sailNr);
        m.setText("StmClub", club);
        m.setText("Boot", "Pirat");
        m.setText("Ystck", "116");
        ASSERT_TRUE(m.post());
    }

    // Returns the record number of the first record whose field equals the value, or -1. On a
    // match the cursor is left on that record.
    int rowOf(TableView &v, const QString &field, const QString &value)
    {
        v.refresh();
        for (v.first(); !v.eof(); v.next())
            if (v.text(field) == value)
                return v.recNo();
        return -1;
    }

    QStringList column(TableView &v, const char *field)
    {
        QStringList values;
        // The master link is switched off while reading, so all records are listed and not just
        // those tied to the current record. The previous setting is restored afterwards.
        const bool link = v.masterLinkActive();
        v.setMasterLinkActive(false);
        v.refresh();
        for (v.first(); !v.eof(); v.next())
            values << v.text(QLatin1String(field));
        v.setMasterLinkActive(link);
        // Sorted so comparisons do not depend on index order.
        values.sort();
        return values;
    }

    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};
    RecordRules rules{dm, group, ui};
    LongLivedDatabases dbs{dm, ui};
    ClubBoatRules clubBoatRules{dm, ui};
    MasterTransfer transfer{dm, ui, &rules};
};

TEST_F(MasterTransferTest, AMasterSailorOverAnEntryOfTheSameNameClearsItsClassesAndTakesResultsAndCrewAlong)
{
    // An entry with primary class 1 and secondary class 2, whose key therefore carries class 1.
    const QString oldKey = addEntry("Meier", "Anna", "123", "1", "2");
    addEntry("Schulz", "Uwe", "77", "1");
    {
        TableView &e = dm.Ergeb;
        ASSERT_TRUE(e.insert());
        e.setText("SSNr", oldKey);
        e.setInteger("Wf", 1);
        e.setInteger("Wfx", 1);
        e.setText("GesegRang", "3");
        ASSERT_TRUE(e.post());
    }
    group.EnsureCrewTable();
    ASSERT_TRUE(dm.Crew.isOpen());
    addMaster("MEIER", "anna", "GER", "4711", "SCA");
    group.MarkSaved();

    // Row 0 is the one master record. The return value is the number of records copied.
    EXPECT_EQ(transfer.CopyMasterToEntries({0}), 1);

    // The master's sail number and nationality give the new key. The classes are cleared, so its
    // class part is 0.
    const QString newKey = Keys::makeSSNr("4711", "GER", 0, 0);
    TableView &s = dm.SeSta;
    s.refresh();
    // Still two entries, so the entry with the matching name was replaced and no record was added
    // beside it.
    EXPECT_EQ(s.recordCount(), 2);
    ASSERT_TRUE(s.findKey({newKey}));
    EXPECT_EQ(s.text("StmName"), "Meier");
    EXPECT_EQ(s.text("SNr"), "4711");
    EXPECT_EQ(s.text("StmClub"), "SCA");
    EXPECT_EQ(s.text("Boot"), "Pirat");
    // All six class fields, primary and secondary, are expected empty after the copy.
    for (const char *f : {"PKl", "SK1", "SK2", "SK3", "SK4", "SK5"})
        EXPECT_EQ(s.text(QLatin1String(f)), "") << f;
    EXPECT_FALSE(s.logical("CheckIn"));
    EXPECT_EQ(column(dm.Ergeb, "SSNr"), QStringList{newKey});
    // The other entry's crew record keeps its own key with class 1. Only the replaced entry's crew
    // moves.
    QStringList crew{newKey, Keys::makeSSNr("77", "GER", 1, 0)};
    crew.sort();
    EXPECT_EQ(column(dm.Crew, "SSNr"), crew);
    // The transfer changed the regatta, so the group is no longer marked saved.
    EXPECT_FALSE(group.IsSaved());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MasterTransferTest, NewEntriesFromTheMasterGetFreeKeysWithoutClass)
{
    addEntry("Schulz", "Uwe", "77", "");
    addMaster("Berg", "Jan", "GER", "77");
    addMaster("Kraus", "Eva", "", "501");
    EXPECT_EQ(transfer.CopyMasterToEntries({0, 1}), 2);
    // The key without class of Schulz's entry is taken: Berg's is counted up.
    QStringList expected{Keys::makeSSNr("501", "", 0, 0), Keys::makeSSNr("77", "GER", 0, 0), Keys::makeSSNr("77", "GER", 0, 1)};
    expected.sort();
    // The entry without class already holds counter 0 for its sail number and nationality, so the
    // master sailor with the same pair gets counter 1.
    EXPECT_EQ(column(dm.SeSta, "SSNr"), expected);
}

TEST_F(MasterTransferTest, EntriesGoIntoTheMasterUnderTheirSearchNameOnce)
{
    // The leading blank in the surname must not reach the search name checked below.
    addEntry(" Meier", "Anna", "123", "1");
    TableView &s = dm.Segler;
    ASSERT_TRUE(s.edit());
    s.setReal("ILC", 1.234);
    ASSERT_TRUE(s.post());
    const int row = rowOf(dm.SeSta, "SNr", "123");
    ASSERT_GE(row, 0);

    EXPECT_EQ(transfer.CopyEntriesToMaster({row}), 1);
    TableView &m = dm.Stamm;
    m.refresh();
    ASSERT_EQ(m.recordCount(), 1);
    m.first();
    EXPECT_EQ(m.text("IndName"), "MeierAnna");
    // The master's key field keeps only the sail number, right-aligned in its ten-character field.
    EXPECT_EQ(m.text("SSNr"), "       123");
    EXPECT_EQ(m.text("KlName"), "Pirat");
    EXPECT_EQ(m.text("RegName"), "Frühjahrspreis");
    EXPECT_EQ(m.text("RegDatum"), "12.-13.04.2025");
    // The entry's ILC value travels into the master record.
    EXPECT_DOUBLE_EQ(m.real("ILC"), 1.234);

    // Again, after the ORC value was removed: the same record is overwritten and keeps it.
    ASSERT_TRUE(s.edit());
    s.setReal("ILC", 0);
    s.setText("StmClub", "YCN");
    ASSERT_TRUE(s.post());
    EXPECT_EQ(transfer.CopyEntriesToMaster({rowOf(dm.SeSta, "SNr", "123")}), 1);
    m.refresh();
    ASSERT_EQ(m.recordCount(), 1);
    m.first();
    EXPECT_EQ(m.text("StmClub"), "YCN");
    // A zero ILC in the entry does not overwrite the value already stored in the master.
    EXPECT_DOUBLE_EQ(m.real("ILC"), 1.234);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MasterTransferTest, NothingIsCopiedWithoutAMasterDatabase)
{
    addEntry("Meier", "Anna", "123", "1");
    addMaster("Berg", "Jan", "GER", "77");
    dbs.CloseMaster();
    // With the master closed, both directions return 0 copied records.
    EXPECT_EQ(transfer.CopyEntriesToMaster({0}), 0);
    EXPECT_EQ(transfer.CopyMasterToEntries({0}), 0);
    // The entries still hold only the one record added before.
    EXPECT_EQ(column(dm.SeSta, "SSNr").size(), 1);
}

} // namespace
} // namespace kelvane
