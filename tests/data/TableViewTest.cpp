/*
 * Exercises TableView, the record cursor over one SQLite table file, together with the Engine
 * schema calls, TableScan and TableUpdate bulk access, TransactionScope, HeldOrder and
 * LighterSync. Each test starts from a fresh file in its own temporary directory: a table named
 * "Segler" with EntryFields, a primary index on SSNr and secondaries "PKl" and "COUNT". Views
 * follow setFilePath, open, then insert or edit, set values and post. A view reads rows at first
 * use and sees other writers' posts only after refresh, or on edit, which rereads the record.
 * Several tests open the file with raw sqlite3 to check columns, index counts and locks.
 */
#include "data/TableBulk.h"
#include "data/TableEngine.h"
#include "data/TableFile.h"
#include "data/TableView.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kelvane;

namespace {

// Covers all four field types. Only text fields carry a width, and the others use 0. "MO-F" checks
// that a hyphenated name survives as a column name.
const QVector<FieldDef> EntryFields = {
    {"SSNr", FieldType::Text, 22}, {"SNr", FieldType::Text, 10}, {"PKl", FieldType::Text, 2},
    {"SK1", FieldType::Text, 2},   {"Count", FieldType::SmallInt, 0}, {"StGeld", FieldType::Float, 0},
    {"CheckIn", FieldType::Logical, 0}, {"MO-F", FieldType::Logical, 0}};

class TableViewTest : public ::testing::Test {
protected:
    // Declared before `path` because `path` is initialised from it, and members are initialised in
    // declaration order.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("testS.db"));

    void SetUp() override
    {
        // Each fixture builds its file before the test body runs, so every test opens an existing,
        // indexed table.
        Engine::createTable(path, EntryFields, QStringLiteral("Segler"));
        Engine::addPrimaryIndex(path, QStringLiteral("SSNr"));
        Engine::addSecondaryIndex(path, QStringLiteral("PKl"), QStringLiteral("PKl"));
        // The index name "COUNT" differs in case from its field "Count"; later tests select it as
        // "COUNT", "Count" or "pkl" alike.
        Engine::addSecondaryIndex(path, QStringLiteral("COUNT"), QStringLiteral("Count"));
    }

    // Inserts and posts one record. ASSERT_TRUE here returns only from this helper, so a failed
    // post is still reported but the test body goes on. Count is always written, so rows added
    // here never have a null Count.
    void add(TableView &v, const QString &key, const QString &snr, const QString &pkl, const QString &sk1 = {}, int count = 0)
    {
        ASSERT_TRUE(v.insert());
        v.setText(QStringLiteral("SSNr"), key);
        v.setText(QStringLiteral("SNr"), snr);
        v.setText(QStringLiteral("PKl"), pkl);
        v.setText(QStringLiteral("SK1"), sk1);
        v.setInteger(QStringLiteral("Count"), count);
        ASSERT_TRUE(v.post());
    }

    // Walks the view from first to eof in its current index and filter, leaving the cursor at eof,
    // and collects the SSNr keys.
    static QStringList keys(TableView &v)
    {
        QStringList out;
        for (v.first(); !v.eof(); v.next())
            out << v.text(QStringLiteral("SSNr"));
        return out;
    }
};

namespace {

// Counts, through a connection of its own, the indexes whose names start with "kelvane"; tests use
// this to tell built indexes from declared ones.
int sqlite3Indexes(const QString &file)
{
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='index' AND name LIKE 'kelvane%'", -1, &st, nullptr);
    sqlite3_step(st);
    const int n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

} // namespace

TEST_F(TableViewTest, FileHoldsColumnsNamedAsFieldsInOrderAndDefinitionsWithWidths)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA table_info(\"Segler\")", -1, &st, nullptr);
    QStringList cols;
    while (sqlite3_step(st) == SQLITE_ROW)
        cols << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(cols, QStringList({"SSNr", "SNr", "PKl", "SK1", "Count", "StGeld", "CheckIn", "MO-F"}));

    // Reading the definitions back shows that each field's width and type are kept in the file:
    // SNr keeps its 10, and StGeld is still Float.
    const auto defs = Engine::fieldDefs(path);
    ASSERT_EQ(defs.size(), EntryFields.size());
    EXPECT_EQ(defs[1].width, 10);
    EXPECT_EQ(defs[5].type, FieldType::Float);
}

// Field names are matched without regard to case ("ssnr", "COUNT", "mo-f").
TEST_F(TableViewTest, EmptyFieldsReadAsEmptyZeroFalseAndTextIsCutToWidth)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    ASSERT_TRUE(v.insert());
    v.setText(QStringLiteral("ssnr"), QStringLiteral("K1"));
    // Fourteen characters into a width-10 field are kept as "1234567890", with no error.
    v.setText(QStringLiteral("SNr"), QStringLiteral("12345678901234"));
    ASSERT_TRUE(v.post());
    EXPECT_EQ(v.text(QStringLiteral("SNr")), QStringLiteral("1234567890"));
    // Fields never set read as empty text, 0, 0.0 and false, and isNull tells them apart from
    // stored values.
    EXPECT_EQ(v.text(QStringLiteral("PKl")), QString());
    EXPECT_EQ(v.integer(QStringLiteral("COUNT")), 0);
    EXPECT_EQ(v.real(QStringLiteral("StGeld")), 0.0);
    EXPECT_FALSE(v.logical(QStringLiteral("CheckIn")));
    EXPECT_TRUE(v.isNull(QStringLiteral("Count")));
    // The index is the field's position in EntryFields, counted from 0.
    EXPECT_EQ(v.fieldIndex(QStringLiteral("mo-f")), 7);

    ASSERT_TRUE(v.edit());
    // An out-of-range value for a small integer field and non-numeric text for it both throw
    // instead of being stored.
    EXPECT_THROW(v.setInteger(QStringLiteral("Count"), 40000), EngineError);
    EXPECT_THROW(v.setText(QStringLiteral("Count"), QStringLiteral("abc")), EngineError);
    EXPECT_THROW(v.value(QStringLiteral("NoSuchField")), EngineError);
    v.cancel();
    TableView browse;
    browse.setFilePath(path);
    browse.open();
    // A view in browse state, neither inserting nor editing, refuses every set.
    EXPECT_THROW(browse.setText(QStringLiteral("SNr"), QStringLiteral("1")), EngineError);
}

// Rows go in as C(PKl "2", Count 1), A(PKl "3", Count 3) and B(PKl "1", Count 2). PKl order is
// then B, C, A, and Count order is C, B, A.
TEST_F(TableViewTest, IndexNamesAreCaseInsensitiveAndDroppingThePrimaryDropsAll)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    add(v, "C", "3", "2", {}, 1);
    add(v, "A", "1", "3", {}, 3);
    add(v, "B", "2", "1", {}, 2);
    EXPECT_EQ(keys(v), QStringList({"A", "B", "C"})); // natural order follows the primary key
    v.setIndexName(QStringLiteral("pkl"));
    EXPECT_EQ(keys(v), QStringList({"B", "C", "A"}));
    v.setIndexName(QStringLiteral("Count"));
    EXPECT_EQ(keys(v), QStringList({"C", "B", "A"}));
    // An unknown index name throws.
    EXPECT_THROW(v.setIndexName(QStringLiteral("Nope")), EngineError);
    // An empty index name returns the view to primary-key order.
    v.setIndexName(QString());
    v.close();

    // The primary index comes first, followed by the secondaries in the order they were added.
    auto defs = Engine::indexDefs(path);
    ASSERT_EQ(defs.size(), 3);
    EXPECT_TRUE(defs[0].primary());
    EXPECT_EQ(defs[1].name, QStringLiteral("PKl"));
    // Dropping the primary index also removes the secondaries.
    Engine::dropPrimaryIndex(path);
    EXPECT_TRUE(Engine::indexDefs(path).isEmpty());

    v.open();
    // Without any key, the natural order is insertion order.
    EXPECT_EQ(keys(v), QStringList({"C", "A", "B"})); // insertion order without a key
}

TEST_F(TableViewTest, KeyOrderComparesKeysWithoutRegardToCaseAndSecondaryIndexesRegardIt)
{
    // Sail numbers typed in small letters sort with their capitals, in views and scans alike,
    // once the file is indexed as a regatta's table.
    Engine::ensureIndexes(path, QStringLiteral("SSNr"), {});
    // After ensureIndexes, the primary key orders "G 122", "g 123", "G 124" without regard to
    // case, while the PKl secondary still orders by case.
    TableView v;
    v.setFilePath(path);
    v.open();
    add(v, QStringLiteral("00     G 124GER&&&0100"), QStringLiteral("G 124"), QStringLiteral("a"));
    add(v, QStringLiteral("00     g 123GER&&&0100"), QStringLiteral("g 123"), QStringLiteral("B"));
    add(v, QStringLiteral("00     G 122GER&&&0100"), QStringLiteral("G 122"), QStringLiteral("b"));
    const QStringList byKey{"00     G 122GER&&&0100", "00     g 123GER&&&0100", "00     G 124GER&&&0100"};
    EXPECT_EQ(keys(v), byKey);
    QStringList scanned;
    // A TableScan with a filter returns the keys in the same case-insensitive key order as the
    // view.
    for (TableScan scan(path, {"SSNr"}, QStringLiteral("SNr >= 'G'")); scan.next();)
        scanned << scan.text(0);
    EXPECT_EQ(scanned, byKey);
    v.setIndexName(QStringLiteral("PKl"));
    // PKl values are "b", "B" and "a" for keys 122, 123 and 124. Compared with regard to case, "B"
    // < "a" < "b", which gives 123, 124, 122.
    EXPECT_EQ(keys(v), QStringList({"00     g 123GER&&&0100", "00     G 124GER&&&0100", "00     G 122GER&&&0100"}));
    v.close();

    // The order's index goes with the primary index, so a saved file carries none.
    auto indexCount = [&] { return sqlite3Indexes(path); };
    // Four indexes: the primary, its key-order companion, PKl and COUNT.
    EXPECT_EQ(indexCount(), 4);
    Engine::dropPrimaryIndex(path);
    EXPECT_EQ(indexCount(), 0);
}

TEST_F(TableViewTest, PrimaryKeyRefusesDuplicatesAndStaysInEditState)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    add(v, "A", "1", "1");
    ASSERT_TRUE(v.insert());
    v.setText(QStringLiteral("SSNr"), QStringLiteral("A"));
    // A duplicate primary key makes post throw, and the view stays in Insert with its values kept.
    EXPECT_THROW(v.post(), EngineError);
    EXPECT_EQ(v.state(), ViewState::Insert);
    v.cancel();
    // Cancel drops the pending insert, so only the first record remains.
    EXPECT_EQ(v.recordCount(), 1);
}

TEST_F(TableViewTest, FiltersCompareDigitTextsAsNumbersAndJoinWithAndOr)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    // Data for the filter cases: A(PKl "3", Count 5), B(PKl "12", SK1 "3", Count 10), C(PKl empty,
    // Count 15) and D(PKl "03", Count 20).
    add(v, "A", "abc", "3", {}, 5);
    add(v, "B", "ABC", "12", "3", 10);
    add(v, "C", "x", "", {}, 15);
    add(v, "D", "y", "03", {}, 20);

    struct Case { const char *filter; bool noCase; QStringList expected; };
    const Case cases[] = {
        {"PKl = 3", false, {"A", "D"}},          // "03" spells 3
        {"PKl = '3'", false, {"A"}},             // a text constant compares as text
        {"PKl = 3 or SK1 = 3", false, {"A", "B", "D"}},
        {"Count >= 10 and Count < 20", false, {"B", "C"}},
        {"Count <= 5 or PKl = 12 and SK1 = 3", false, {"A", "B"}},
        {"(Count <= 5 or PKl = 12) and SK1 = 3", false, {"B"}},
        {"SNr = 'abc'", false, {"A"}},
        {"SNr = 'abc'", true, {"A", "B"}},
        {"PKl = 16", false, {}},
    };
    // Filters are applied one after another on the same view; each case resets the case option and
    // the expression before filtering.
    for (const Case &c : cases) {
        v.setCaseInsensitiveFilter(c.noCase);
        v.setFilter(QString::fromUtf8(c.filter));
        v.setFiltered(true);
        EXPECT_EQ(keys(v), c.expected) << c.filter;
    }
    // Turning filtering off brings back all four records.
    v.setFiltered(false);
    EXPECT_EQ(v.recordCount(), 4);
    // A syntax error is raised as soon as the filter is set.
    EXPECT_THROW(v.setFilter(QStringLiteral("PKl = = 3")), EngineError);
    // An unknown field is accepted by setFilter and only raised once filtering is switched on.
    v.setFilter(QStringLiteral("Nope = 3"));
    EXPECT_THROW(v.setFiltered(true), EngineError);
}

TEST_F(TableViewTest, BeforeEventsAbortSilentlyAndNothingIsWritten)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    add(v, "A", "1", "1");
    int afterPosts = 0;
    // Throwing Abort from a before-event cancels the operation without an exception reaching the
    // caller.
    v.events.beforePost = [](TableView &view) {
        if (view.text(QStringLiteral("PKl")) == QLatin1String("99"))
            throw Abort{};
    };
    v.events.afterPost = [&](TableView &) { ++afterPosts; };
    v.events.beforeDelete = [](TableView &) { throw Abort{}; };

    ASSERT_TRUE(v.edit());
    v.setText(QStringLiteral("PKl"), QStringLiteral("99"));
    // The aborted post returns false, leaves the view in Edit and skips afterPost.
    EXPECT_FALSE(v.post());
    EXPECT_EQ(v.state(), ViewState::Edit);
    EXPECT_EQ(afterPosts, 0);
    v.setText(QStringLiteral("PKl"), QStringLiteral("2"));
    EXPECT_TRUE(v.post());
    EXPECT_EQ(afterPosts, 1);
    // beforeDelete aborts every delete, so remove returns false and the record stays.
    EXPECT_FALSE(v.remove());
    EXPECT_EQ(v.recordCount(), 1);

    TableView other;
    other.setFilePath(path);
    other.open();
    // A fresh view reads "2": the aborted "99" never reached the file.
    EXPECT_EQ(other.text(QStringLiteral("PKl")), QStringLiteral("2"));
}

TEST_F(TableViewTest, OtherViewsSeeAPostAfterTheirRefreshAndFindByKeyOrLocate)
{
    TableView a, b;
    a.setFilePath(path);
    b.setFilePath(path);
    a.open();
    b.open();
    // isEmpty makes b read its rows now, so the later adds stay invisible to b until it refreshes.
    EXPECT_TRUE(b.isEmpty()); // b has read its rows
    add(a, "K1", "Ger 1", "1");
    add(a, "K2", "Ger 2", "2");
    EXPECT_TRUE(b.isEmpty());
    {
        // A view opened but not yet read reads its rows at its first use.
        TableView c;
        c.setFilePath(path);
        c.open();
        // c has been opened but has read nothing yet, so it picks up this post at its first use.
        add(a, "K0", "Ger 0", "0");
        EXPECT_EQ(c.recordCount(), 3);
        // The first record is K0 because it is the smallest key.
        EXPECT_EQ(c.text(QStringLiteral("SSNr")), QStringLiteral("K0"));
        ASSERT_TRUE(a.findKey({QStringLiteral("K0")}));
        ASSERT_TRUE(a.remove());
    }
    // refresh rereads, so b now sees the two posts and the deletion of K0.
    b.refresh();
    EXPECT_EQ(b.recordCount(), 2);

    EXPECT_TRUE(b.findKey({QStringLiteral("K2")}));
    EXPECT_EQ(b.text(QStringLiteral("SNr")), QStringLiteral("Ger 2"));
    // A failed findKey leaves the cursor on its previous record, K2.
    EXPECT_FALSE(b.findKey({QStringLiteral("K3")}));
    EXPECT_EQ(b.text(QStringLiteral("SSNr")), QStringLiteral("K2"));
    // Both the field name and the value are matched without regard to case: "GER 1" finds "Ger 1".
    EXPECT_TRUE(b.locate(QStringLiteral("snr"), QStringLiteral("GER 1")));
    EXPECT_EQ(b.text(QStringLiteral("SSNr")), QStringLiteral("K1"));

    // Editing starts from what is on disk, not from what the view read earlier.
    ASSERT_TRUE(a.findKey({QStringLiteral("K2")}));
    ASSERT_TRUE(a.edit());
    a.setText(QStringLiteral("SNr"), QStringLiteral("Ger 22"));
    ASSERT_TRUE(a.post());
    ASSERT_TRUE(b.findKey({QStringLiteral("K2")}));
    EXPECT_EQ(b.text(QStringLiteral("SNr")), QStringLiteral("Ger 2")); // not refreshed yet
    // edit rereads the record from disk, replacing the value b read earlier.
    ASSERT_TRUE(b.edit());
    EXPECT_EQ(b.text(QStringLiteral("SNr")), QStringLiteral("Ger 22"));
    b.cancel();
    // Cancel keeps the value reread at edit, not the stale one.
    EXPECT_EQ(b.text(QStringLiteral("SNr")), QStringLiteral("Ger 22"));

    // A record edited in one view and moved in the order keeps the cursor on it.
    a.setIndexName(QStringLiteral("PKL"));
    ASSERT_TRUE(a.findKey({QStringLiteral("K1")}));
    ASSERT_TRUE(a.edit());
    a.setText(QStringLiteral("PKl"), QStringLiteral("9"));
    // Under PKl order, K1's new value "9" sorts it after K2. The cursor follows it to position 1,
    // counted from 0.
    ASSERT_TRUE(a.post());
    EXPECT_EQ(a.text(QStringLiteral("SSNr")), QStringLiteral("K1"));
    EXPECT_EQ(a.recNo(), 1);
}

TEST_F(TableViewTest, EventHandlersMayRunTheSameLookupOnTheSameFileWhileItIsRunning)
{
    TableView a, b;
    a.setFilePath(path);
    b.setFilePath(path);
    a.open();
    add(a, "K1", "1", "1");
    add(a, "K2", "2", "1");
    b.open();
    QString seenByB;
    // While a's findKey is under way, this handler runs another lookup on the same file through b.
    // ASSERT_TRUE here returns only from the lambda.
    a.events.afterScroll = [&](TableView &) {
        ASSERT_TRUE(b.findKey({QStringLiteral("K1")}));
        seenByB = b.text(QStringLiteral("SNr"));
    };
    ASSERT_TRUE(a.findKey({QStringLiteral("K2")}));
    EXPECT_EQ(a.text(QStringLiteral("SNr")), QStringLiteral("2"));
    EXPECT_EQ(seenByB, QStringLiteral("1"));
}

TEST_F(TableViewTest, EditsThatKeepTheOrderNeitherMoveTheCursorNorLoseTheValues)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    // Builds 300 rows with PKl = i % 3 + 1 and Count = i, so exactly 100 rows have PKl "2". Keys
    // are zero-padded, as in K007, so text order matches number order.
    for (int i = 0; i < 300; ++i)
        add(v, QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')), QString::number(i), QString::number(i % 3 + 1), {}, i);
    v.setIndexName(QStringLiteral("COUNT"));
    v.setFilter(QStringLiteral("PKl = 2"));
    v.setFiltered(true);
    int n = 0;
    // Editing SK1, which is neither the index field nor the filter field, leaves each record in
    // place. The walk therefore visits each of the 100 records once.
    for (v.first(); !v.eof(); v.next()) {
        ASSERT_TRUE(v.edit());
        v.setText(QStringLiteral("SK1"), QStringLiteral("9"));
        ASSERT_TRUE(v.post());
        ++n;
    }
    EXPECT_EQ(n, 100);
    // An edit of a filtered field still takes the record out of the view.
    v.first();
    ASSERT_TRUE(v.edit());
    v.setText(QStringLiteral("PKl"), QStringLiteral("3"));
    ASSERT_TRUE(v.post());
    // Changing PKl to "3" moves the record out of the filtered view: 100 becomes 99.
    EXPECT_EQ(v.recordCount(), 99);
    TableView other;
    other.setFilePath(path);
    other.open();
    other.setFilter(QStringLiteral("SK1 = 9"));
    other.setFiltered(true);
    // The moved record kept its SK1 "9", so another view still finds all 100 edited records.
    EXPECT_EQ(other.recordCount(), 100);
}

// A post that changes nothing leaves the file untouched (a save need not copy it again), and
// keeps what another writer put into the record while it was being edited.
TEST_F(TableViewTest, APostThatChangesNothingWritesNothing)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    add(v, QStringLiteral("K1"), QStringLiteral("1"), QStringLiteral("1"));
    // The change counter exists once a post has been made, and is the measure here of whether the
    // file was written.
    const std::optional<quint32> before = Engine::changeCounter(path);
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(v.edit());
    // Sets PKl to the value it already holds, so the post has nothing to write.
    v.setText(QStringLiteral("PKl"), QStringLiteral("1"));
    // Another writer changes SK1 of the same record between edit and post.
    TableUpdate(path, {QStringLiteral("SK1")}).apply({QStringLiteral("K1")}, {QStringLiteral("7")});
    ASSERT_TRUE(v.post());
    TableScan scan(path, {QStringLiteral("PKl"), QStringLiteral("SK1")});
    ASSERT_TRUE(scan.next());
    // "1" + "7": the post wrote only fields that differed, so the other writer's SK1 survived.
    EXPECT_EQ(scan.text(0) + scan.text(1), QStringLiteral("17"));

    const std::optional<quint32> afterOther = Engine::changeCounter(path);
    ASSERT_TRUE(v.edit());
    v.setText(QStringLiteral("SNr"), QStringLiteral("1"));
    ASSERT_TRUE(v.post());
    // A post whose only set value equals the stored one leaves the change counter as it was.
    EXPECT_EQ(Engine::changeCounter(path), afterOther);
    EXPECT_NE(afterOther, before); // the other writer's change did count
}

TEST_F(TableViewTest, AHeldOrderKeepsRecordsWhoseKeyChangedInPlaceUntilItEnds)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    add(v, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
    add(v, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("1"));
    add(v, QStringLiteral("C"), QStringLiteral("3"), QStringLiteral("1"));
    auto rekey = [&](const char *from, const char *to) {
        ASSERT_TRUE(v.findKey({QString::fromLatin1(from)}));
        ASSERT_TRUE(v.edit());
        v.setText(QStringLiteral("SSNr"), QString::fromLatin1(to));
        ASSERT_TRUE(v.post());
    };
    {
        // While held, the order keeps records at their positions even when their keys change in
        // place. The order is A, B, C at positions 0, 1, 2.
        HeldOrder held(v);
        rekey("A", "D");
        rekey("C", "0");
        // C, rekeyed to "0", stays at position 2 instead of moving to the front.
        EXPECT_EQ(v.recNo(), 2);
        ASSERT_TRUE(v.findKey({QStringLiteral("D")}));
        EXPECT_EQ(v.recNo(), 0);
        EXPECT_EQ(v.text(QStringLiteral("SNr")), QStringLiteral("1"));
        // An insert rereads the rows, giving 0, B, D, E, with E at position 3.
        add(v, QStringLiteral("E"), QStringLiteral("5"), QStringLiteral("1")); // an insert reads the rows
        EXPECT_EQ(v.recNo(), 3);
        rekey("B", "F");
        // After the reread, B is rekeyed to F in place, so the held order is 0, F, D, E.
        ASSERT_TRUE(v.findKey({QStringLiteral("D")}));
    }
    EXPECT_EQ(v.text(QStringLiteral("SSNr")), QStringLiteral("D")); // the cursor stays on its record
    // Once the hold ends the rows sort by key as 0, D, E, F, and the cursor stays on D, now at
    // position 1.
    EXPECT_EQ(v.recNo(), 1);
    EXPECT_EQ(keys(v), (QStringList{"0", "D", "E", "F"}));
}

TEST_F(TableViewTest, DetailFollowsItsMasterAndTheLinkCanBeLifted)
{
    const QString crewPath = dir.filePath(QStringLiteral("testC.db"));
    // A second file with a two-field table of its own, used as the detail side of a master link.
    Engine::createTable(crewPath, {{"SSNr", FieldType::Text, 22}, {"Crew4Name", FieldType::Text, 20}});
    Engine::addPrimaryIndex(crewPath, QStringLiteral("SSNr"));
    TableView master, crew;
    master.setFilePath(path);
    crew.setFilePath(crewPath);
    master.open();
    crew.open();
    add(master, "A", "1", "1");
    add(master, "B", "2", "1");
    // Links the crew to the master through SSNr on both sides, so the crew view follows the
    // master's current record.
    crew.setMaster(&master, QStringLiteral("SSNr"), QStringLiteral("SSNr"));
    for (const char *k : {"A", "B"}) {
        ASSERT_TRUE(master.findKey({QString::fromUtf8(k)}));
        ASSERT_TRUE(crew.insert());
        // An insert into the detail takes its link field from the master's current record.
        EXPECT_EQ(crew.text(QStringLiteral("SSNr")), QString::fromUtf8(k)); // taken from the master
        crew.setText(QStringLiteral("Crew4Name"), QStringLiteral("Crew ") + QString::fromUtf8(k));
        ASSERT_TRUE(crew.post());
    }
    // Moving the master filters the detail down to the one crew row with the master's key.
    master.first();
    EXPECT_EQ(crew.recordCount(), 1);
    EXPECT_EQ(crew.text(QStringLiteral("Crew4Name")), QStringLiteral("Crew A"));
    master.next();
    EXPECT_EQ(crew.text(QStringLiteral("Crew4Name")), QStringLiteral("Crew B"));

    // Lifting the link shows every crew row, and restoring it filters again.
    crew.setMasterLinkActive(false);
    EXPECT_EQ(crew.recordCount(), 2);
    crew.setMasterLinkActive(true);
    EXPECT_EQ(crew.recordCount(), 1);

    // With the master's display disabled the detail waits, and catches up when enabled again.
    master.disableControls();
    // The second call nests, so two enableControls are needed before the detail follows the master
    // again.
    master.disableControls();
    master.first();
    // The master has moved to A, but the detail still shows B.
    EXPECT_EQ(crew.text(QStringLiteral("Crew4Name")), QStringLiteral("Crew B"));
    master.enableControls();
    // One enable of two leaves the master's controls disabled.
    EXPECT_TRUE(master.controlsDisabled());
    EXPECT_EQ(crew.text(QStringLiteral("Crew4Name")), QStringLiteral("Crew B"));
    master.enableControls();
    EXPECT_FALSE(master.controlsDisabled());
    // The last enable brings the detail up to the master's current record, A.
    EXPECT_EQ(crew.text(QStringLiteral("Crew4Name")), QStringLiteral("Crew A"));
}

TEST_F(TableViewTest, ClosedTableIsOneFileThatCanBeCopiedAlone)
{
    {
        TableView v;
        v.setFilePath(path);
        v.open();
        add(v, "A", "1", "1");
        // isInUse is true while a view holds the file open, and false once the last view is gone.
        EXPECT_TRUE(Engine::isInUse(path));
    }
    EXPECT_FALSE(Engine::isInUse(path));
    Engine::dropPrimaryIndex(path);
    // With SQLite, a leftover -journal or -wal file would hold data outside the main file. With
    // none present, copying the one file is enough.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    // The copy gets a different extension and still opens as a table.
    const QString copy = dir.filePath(QStringLiteral("copy.S47"));
    ASSERT_TRUE(QFile::copy(path, copy));
    TableView v;
    v.setFilePath(copy);
    v.open();
    EXPECT_EQ(v.recordCount(), 1);
    EXPECT_EQ(v.text(QStringLiteral("PKl")), QStringLiteral("1"));
}

TEST_F(TableViewTest, ForeignFilesFailToOpenWithTheirPath)
{
    struct Case { const char *name; QByteArray bytes; };
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray good = original.readAll();
    // Files that are not tables: filler bytes, CSV-like text, the first 1500 bytes of a real table
    // file, and an empty file.
    const Case cases[] = {
        {"random.K47", QByteArray(4096, '\x5a')},
        {"text.K47", QByteArray("KlNr;KlName\r\n1;Optimist\r\n")},
        {"truncated.K47", good.left(1500)},
        {"empty.K47", QByteArray()},
    };
    for (const Case &c : cases) {
        const QString p = dir.filePath(QString::fromUtf8(c.name));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        TableView v;
        v.setFilePath(p);
        // Opening must throw an EngineError carrying the path it was given, and must leave the
        // view closed.
        try {
            v.open();
            ADD_FAILURE() << c.name << " opened";
        } catch (const EngineError &e) {
            EXPECT_EQ(e.file(), p) << c.name;
        }
        EXPECT_FALSE(v.isOpen());
    }
    TableView missing;
    missing.setFilePath(dir.filePath(QStringLiteral("missing.db")));
    // A missing file throws too; open does not create it.
    EXPECT_THROW(missing.open(), EngineError);
}

TEST_F(TableViewTest, TransactionScopeCommitsWhatWasPostedOrRollsBack)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    {
        // This scope ends without commit or rollback, and the test expects A and B to stay.
        TransactionScope tx{&v};
        add(v, "A", "1", "1");
        add(v, "B", "2", "1");
    }
    {
        TransactionScope tx{&v};
        add(v, "C", "3", "1");
        // An explicit rollback discards C.
        tx.rollback();
    }
    TableView other;
    other.setFilePath(path);
    other.open();
    EXPECT_EQ(keys(other), QStringList({"A", "B"}));
}

TEST_F(TableViewTest, NestedScopesEndAsOneTransaction)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    add(v, "A", "1", "1");
    TableView other;
    other.setFilePath(path);
    other.open();

    // An inner rollback takes the outer scope with it; the outer commit reports that nothing
    // was committed instead of passing for a success.
    {
        TransactionScope outer{&v};
        add(v, "B", "2", "1");
        {
            TransactionScope inner{&v};
            add(v, "C", "3", "1");
            inner.rollback();
        }
        add(v, "D", "4", "1");
        // The inner rollback has already ended the transaction, so D goes nowhere and the outer
        // commit throws instead of passing as a success.
        EXPECT_THROW(outer.commit(), EngineError);
    }
    other.refresh();
    EXPECT_EQ(keys(other), QStringList{"A"});

    // An inner commit is part of the outer scope: the outer rollback undoes it.
    {
        TransactionScope outer{&v};
        add(v, "B", "2", "1");
        {
            TransactionScope inner{&v};
            add(v, "C", "3", "1");
            inner.commit();
        }
        // The outer rollback discards B as well as the inner scope's committed C.
        outer.rollback();
    }
    other.refresh();
    EXPECT_EQ(keys(other), QStringList{"A"});

    // Both committed: both stay, and the next scope starts clean.
    {
        TransactionScope outer{&v};
        add(v, "B", "2", "1");
        {
            TransactionScope inner{&v};
            add(v, "C", "3", "1");
            inner.commit();
        }
        outer.commit();
    }
    other.refresh();
    // Both scopes committed, so B and C join A, and the previous failures left nothing open.
    EXPECT_EQ(keys(other), QStringList({"A", "B", "C"}));
}

TEST_F(TableViewTest, AScopeOverSeveralFilesThatCannotCommitOneLeavesEveryFileAsItWas)
{
    const QString second = dir.filePath(QStringLiteral("testE.db"));
    Engine::createTable(second, EntryFields, QStringLiteral("Ergeb"));
    Engine::addPrimaryIndex(second, QStringLiteral("SSNr"));
    TableView first, results;
    first.setFilePath(path);
    first.open();
    results.setFilePath(second);
    results.open();
    add(first, "A", "1", "1");
    add(results, "A", "1", "1");

    // Another program reads the second file all the while: its lock keeps every write out.
    sqlite3 *reader = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(second).constData(), &reader), SQLITE_OK);
    // An open read transaction on its own connection holds SQLite's shared lock on the second
    // file, which keeps another connection from committing a write to it.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM Ergeb;", nullptr, nullptr, nullptr), SQLITE_OK);
    // The commit, or a post inside the scope, fails on the second file. The EngineError names that
    // file, and the first file's posts are undone too.
    try {
        TransactionScope tx{&first, &results};
        add(first, "B", "2", "1");
        add(results, "B", "2", "1");
        tx.commit();
        ADD_FAILURE() << "the second file was written under another program's read lock";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.file(), second);
    }
    sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    // Fresh views confirm that neither file kept B.
    TableView check1, check2;
    check1.setFilePath(path);
    check1.open();
    check2.setFilePath(second);
    check2.open();
    EXPECT_EQ(keys(check1), QStringList{"A"});
    EXPECT_EQ(keys(check2), QStringList{"A"});

    // No transaction is left open on either file: the next post is on disk at once, and the
    // next scope commits as one.
    add(first, "C", "3", "1");
    {
        TransactionScope tx{&first, &results};
        add(results, "C", "3", "1");
        tx.commit();
    }
    // Neither file's shared connection is left inside a transaction after the failed scope and the
    // good one.
    EXPECT_FALSE(TableFile::acquire(second)->inTransaction());
    EXPECT_FALSE(TableFile::acquire(path)->inTransaction());
    // A raw count shows that C in the first file is on disk. It was posted outside any scope, so
    // no commit was needed.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM Segler", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(TableViewTest, DeleteKeepsThePositionAndEmptyTableIsEofAndBof)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    EXPECT_TRUE(v.isEmpty());
    // On an empty table, first() leaves the view at both eof and bof.
    v.first();
    EXPECT_TRUE(v.eof());
    EXPECT_TRUE(v.bof());
    add(v, "A", "1", "1");
    add(v, "B", "2", "1");
    add(v, "C", "3", "1");
    ASSERT_TRUE(v.findKey({QStringLiteral("B")}));
    ASSERT_TRUE(v.remove());
    // After deleting B, the cursor sits on the record that followed it, C.
    EXPECT_EQ(v.text(QStringLiteral("SSNr")), QStringLiteral("C"));
    EXPECT_EQ(keys(v), QStringList({"A", "C"}));
}

} // namespace

// --- bulk access --------------------------------------------------------------------------------

TEST_F(TableViewTest, ScanReadsChosenFieldsInKeyOrOrStoredOrderAsAViewShowsThem)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    // C gets Count 7 and, below, StGeld 12.5 and CheckIn true. A is left with defaults, and B gets
    // SK1 "3".
    add(v, QStringLiteral("C"), QStringLiteral("3"), QStringLiteral("3"), QString(), 7);
    add(v, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("3"));
    add(v, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("3"));
    ASSERT_TRUE(v.findKey({QStringLiteral("C")}));
    v.edit();
    v.setReal(QStringLiteral("StGeld"), 12.5);
    v.setLogical(QStringLiteral("CheckIn"), true);
    ASSERT_TRUE(v.post());

    const QStringList fields{"SSNr", "Count", "StGeld", "CheckIn", "SK1"};
    // Reads the chosen fields as text, one row per record. For each row it moves the view to the
    // same key, checking the typed reads against the view's.
    auto read = [&](const QString &filter, TableScan::Order order) {
        QStringList rows;
        TableScan scan(path, fields, filter, order);
        while (scan.next()) {
            QStringList row;
            for (int i = 0; i < fields.size(); ++i)
                row << scan.text(i);
            // Typed reads agree with the view's.
            EXPECT_TRUE(v.findKey({scan.text(0)}));
            EXPECT_EQ(scan.integer(1), v.integer(QStringLiteral("Count")));
            EXPECT_EQ(scan.real(2), v.real(QStringLiteral("StGeld")));
            EXPECT_EQ(scan.logical(3), v.logical(QStringLiteral("CheckIn")));
            rows << row.join(u'|');
        }
        return rows;
    };
    // Every row passes the filter: A and C on PKl "3", B on SK1 "3". Null float and logical fields
    // read as empty text, and true reads as "True".
    EXPECT_EQ(read(QStringLiteral("PKl = 3 or SK1 = 3"), TableScan::KeyOrder),
              QStringList({"A|0|||", "B|0|||3", "C|7|12.5|True|"}));
    // Stored order is the insertion order, C, A, B, not key order.
    EXPECT_EQ(read(QString(), TableScan::StoredOrder), QStringList({"C|7|12.5|True|", "A|0|||", "B|0|||3"}));
    // An unknown field name makes the scan's constructor throw.
    EXPECT_THROW(TableScan(path, {"Nope"}), EngineError);
}

TEST_F(TableViewTest, ScanViewsReadAsTheTextsOfTheirFields)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    // Non-ASCII and empty text values check that views decode and keep each column's text.
    add(v, QStringLiteral("A"), QStringLiteral("Zoë 7"), QStringLiteral("3"), QString(), 7);
    add(v, QStringLiteral("B"), QString(), QStringLiteral("4"), QStringLiteral("12"));
    add(v, QStringLiteral("C"), QStringLiteral("ÅÄÖ-€"), QString());
    ASSERT_TRUE(v.findKey({QStringLiteral("B")}));
    v.edit();
    v.setReal(QStringLiteral("StGeld"), 12.5);
    v.setLogical(QStringLiteral("CheckIn"), true);
    ASSERT_TRUE(v.post());

    // Text, number and logical fields, empty or not, ASCII or not; each column's view stays
    // as it was while the others are read.
    const QStringList fields{"SSNr", "SNr", "PKl", "SK1", "Count", "StGeld", "CheckIn"};
    int rows = 0;
    for (TableScan scan(path, fields); scan.next(); ++rows) {
        std::vector<QStringView> views;
        // All seven views are taken before any is compared, so reading a later column must not
        // invalidate an earlier view.
        for (int i = 0; i < fields.size(); ++i)
            views.push_back(scan.textView(i));
        for (int i = 0; i < fields.size(); ++i)
            EXPECT_EQ(views[static_cast<size_t>(i)].toString(), scan.text(i)) << fields[i].toStdString() << " of " << scan.text(0).toStdString();
    }
    // No filter or order was given, and every record is read.
    EXPECT_EQ(rows, 3);
}

TEST_F(TableViewTest, UpdateByKeyWritesOnlyWhatDiffersAndCutsToTheWidth)
{
    TableView v;
    v.setFilePath(path);
    v.open();
    add(v, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("3"));
    // The update names the fields to write; each apply passes the key first and then the values in
    // this field order.
    TableUpdate update(path, {"SNr", "Count"});
    // "123456789012" is cut to width 10, and the text "5" is taken for the small integer.
    EXPECT_TRUE(update.apply({"A"}, {"123456789012", "5"}));
    // The same values, here with 5 as a number, return false because nothing differs.
    EXPECT_FALSE(update.apply({"A"}, {"1234567890", 5})) << "the row holds these values already";
    EXPECT_FALSE(update.apply({"Z"}, {"1", 1})) << "no row has the key";
    // Non-numeric text for Count throws.
    EXPECT_THROW(update.apply({"A"}, {"1", "x"}), EngineError);

    // By the row id a scan gave, and only while the row still has the key.
    add(v, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("3"));
    // Finds B's row id with a scan, which applyToRow then targets directly.
    qint64 rowOfB = -1;
    for (TableScan scan(path, {"SSNr"}); scan.next();)
        if (scan.text(0) == QLatin1String("B"))
            rowOfB = scan.rowId();
    ASSERT_GE(rowOfB, 0);
    // The row id belongs to B, so a key of "A" does not match and nothing is written.
    EXPECT_FALSE(update.applyToRow(rowOfB, {"A"}, {"9", 9}));
    EXPECT_TRUE(update.applyToRow(rowOfB, {"B"}, {"9", 9}));
    v.refresh();
    ASSERT_TRUE(v.findKey({QStringLiteral("B")}));
    EXPECT_EQ(v.text(QStringLiteral("SNr")), QStringLiteral("9"));
    ASSERT_TRUE(v.findKey({QStringLiteral("A")}));
    // A still holds the values written by the first apply, and PKl, which the update does not
    // name, is untouched.
    EXPECT_EQ(v.text(QStringLiteral("SNr")), QStringLiteral("1234567890"));
    EXPECT_EQ(v.integer(QStringLiteral("Count")), 5);
    EXPECT_EQ(v.text(QStringLiteral("PKl")), QStringLiteral("3"));
}

TEST_F(TableViewTest, AStrippedCopyLosesItsIndexesAndTheOriginalKeepsThem)
{
    const QString copy = dir.filePath(QStringLiteral("copyS.db"));
    ASSERT_TRUE(QFile::copy(path, copy));
    // Stripping a copy removes its indexes and leaves no journal behind, while the original's
    // three index definitions remain.
    Engine::stripIndexesOfCopy(copy);
    EXPECT_TRUE(Engine::indexDefs(copy).isEmpty());
    EXPECT_EQ(Engine::indexDefs(path).size(), 3);
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-journal")));
    TableView v;
    v.setFilePath(copy);
    v.open();
    // The stripped copy still opens with every field.
    EXPECT_EQ(v.fieldCount(), EntryFields.size());
}

// Values the program derives again are committed with one sync of journal and file each, or
// none while the file holds no work; the file's own level comes back afterwards, and scratch
// files and outer transactions are left alone.
TEST_F(TableViewTest, LighterSyncLowersTheSyncLevelOnlyForItsOwnCommits)
{
    auto level = [&] {
        // Reads the level through the file's shared connection, the one LighterSync changes.
        // SQLite's synchronous levels are 0 OFF, 1 NORMAL and 2 FULL.
        Statement st = TableFile::acquire(path)->prepare(QStringLiteral("PRAGMA synchronous"));
        return st.step() ? st.columnInt64(0) : -1;
    };
    TableView v;
    v.setFilePath(path);
    v.open();
    add(v, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(level(), 2); // FULL
    {
        const LighterSync lighter(path);
        EXPECT_EQ(level(), 1); // NORMAL: the rollback journal still comes first
        TransactionScope tx{&v};
        TableUpdate update(path, {QStringLiteral("Count")});
        // The view holds only A, so the first row id in order is A's.
        EXPECT_TRUE(update.applyToRow(v.rowIdsInOrder().front(), {QStringLiteral("A")}, {7}));
        tx.commit();
    }
    EXPECT_EQ(level(), 2);
    v.refresh();
    EXPECT_EQ(v.integer(QStringLiteral("Count")), 7);
    {
        // With the second argument false the level drops to 0 instead of 1.
        const LighterSync lighter(path, false);
        EXPECT_EQ(level(), 0) << "a file that holds no work yet is not synced at all";
    }
    EXPECT_EQ(level(), 2);
    {
        // Inside an outer transaction, LighterSync leaves the level at 2.
        TransactionScope outer{&v};
        const LighterSync lighter(path);
        EXPECT_EQ(level(), 2) << "an outer transaction's commit keeps its level";
    }
    // A scratch file runs at level 0, and a LighterSync ending on it keeps 0 rather than restoring
    // 2.
    Engine::setScratch(path, true);
    {
        const LighterSync lighter(path);
        EXPECT_EQ(level(), 0);
    }
    EXPECT_EQ(level(), 0);
    Engine::setScratch(path, false);
    // Clearing the scratch flag brings back the file's own level, 2.
    EXPECT_EQ(level(), 2);
}


// A working copy declares its indexes without building them: it reads as if they were there,
// a command that only reads never builds them, and the key stays unique from the first write.
TEST_F(TableViewTest, DeferredIndexesReadAsIfBuiltAndAreThereForTheFirstWrite)
{
    // The original holds keys "b 2", "A 1" and "C 3"; the copy is stripped and then given deferred
    // indexes.
    const QString copy = dir.filePath(QStringLiteral("workS.db"));
    {
        TableView v;
        v.setFilePath(path);
        v.open();
        add(v, QStringLiteral("b 2"), QStringLiteral("2"), QStringLiteral("1"));
        add(v, QStringLiteral("A 1"), QStringLiteral("1"), QStringLiteral("2"));
        add(v, QStringLiteral("C 3"), QStringLiteral("3"), QStringLiteral("1"));
    }
    ASSERT_TRUE(QFile::copy(path, copy));
    Engine::stripIndexesOfCopy(copy);
    // Declares the SSNr primary and one secondary, PKl, on the copy without building them.
    Engine::deferIndexes(copy, QStringLiteral("SSNr"), {{QStringLiteral("PKl"), QStringLiteral("PKl")}}, false);
    const auto built = [&] { return sqlite3Indexes(copy); };

    TableView v;
    v.setFilePath(copy);
    v.open();
    // Without built indexes the view still orders keys without regard to case.
    EXPECT_EQ(keys(v), QStringList({"A 1", "b 2", "C 3"})); // key order without regard to case
    for (TableScan scan(copy, {"SSNr"}); scan.next();)
        ;
    // Neither the view nor a full scan built any index.
    EXPECT_EQ(built(), 0) << "reading builds nothing";

    // Built inside a transaction that is rolled back, they are gone with it and deferred again.
    {
        TransactionScope tx{&v};
        // This first write in the scope builds the deferred indexes.
        add(v, QStringLiteral("D 4"), QStringLiteral("4"), QStringLiteral("1"));
        ASSERT_TRUE(v.insert());
        v.setText(QStringLiteral("SSNr"), QStringLiteral("D 4"));
        // D 4 already exists from the post above, so the key's uniqueness holds inside the scope.
        EXPECT_THROW(v.post(), EngineError);
        v.cancel();
        tx.rollback();
    }
    // The rollback takes the built indexes and D 4 with it, leaving the indexes deferred again.
    EXPECT_EQ(built(), 0);
    v.refresh();
    EXPECT_EQ(v.recordCount(), 3);
    ASSERT_TRUE(v.insert());
    v.setText(QStringLiteral("SSNr"), QStringLiteral("A 1"));
    // Outside a transaction, a duplicate of an existing key still throws, and this write leaves
    // the indexes built.
    EXPECT_THROW(v.post(), EngineError);
    v.cancel();
    EXPECT_EQ(built(), 3); // the primary index, its key order and the one secondary declared
    v.setIndexName(QStringLiteral("pkl"));
    // PKl values are "1" for b 2 and C 3 and "2" for A 1, so b 2 comes first in PKl order.
    EXPECT_EQ(keys(v).first(), QStringLiteral("b 2"));
    v.close();
    Engine::forgetDeferredIndexes(copy);
}
