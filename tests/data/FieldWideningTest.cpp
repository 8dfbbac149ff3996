#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "data/TableDefs.h"
#include "data/TableEngine.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kelvane;

namespace {

/// The scoring fields that earlier versions of the files held narrower, with those widths and
/// a value as the scoring run writes it for a large class.
struct Widened {
    char table;
    const char *field;
    int oldWidth;
    const char *before, *after; // as the old file holds it; as it is written now
} const widened[] = {
    {'S', "GesamtPk", 5, "110.5", "1109.5"},
    {'E', "BerechRang", 3, "999", "1000"},
    {'E', "WfPkt", 9, " (12.0)s", " (1002.0)z"},
    {'W', "SegGemeldet", 3, "999", "1001"},
    {'W', "SegGestartet", 3, "998", "1000"},
    {'W', "SegGezeitet", 3, "997", "1000"},
    {'W', "PkDnf", 5, "999.0", "1002.0"},
    {'W', "PkDna", 5, "998.0", "1001.0"},
    {'W', "PkDns", 5, "997.0", "1003.0"},
};

TEST(FieldWidening, AGroupWithTheOldWidthsOpensWidenedAndKeepsWhatItHeld)
{
    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group(dm, ui);
    group.setDataFolder(tmp.path());
    auto view = [&](char table) -> TableView & { return table == 'S' ? dm.Segler : table == 'E' ? dm.Ergeb : dm.Wf; };
    auto key = [](char table) -> QVariantList {
        if (table == 'S')
            return {QStringLiteral("E1")};
        if (table == 'E')
            return {QStringLiteral("E1"), 1};
        return {QStringLiteral("0101G1")};
    };

    // A group as an earlier version wrote it: one record per table, the old widths in the files.
    group.NewFileGroup();
    {
        TDataModule2::RulesOff off(dm);
        for (char table : {'S', 'E', 'W'}) {
            TableView &v = view(table);
            ASSERT_TRUE(v.insert());
            const QVariantList k = key(table);
            v.setText(table == 'W' ? QStringLiteral("KlWf") : QStringLiteral("SSNr"), k[0].toString());
            if (table == 'E') {
                v.setInteger(QStringLiteral("Wfx"), 1);
                v.setInteger(QStringLiteral("Wf"), 1);
            }
            for (const Widened &w : widened)
                if (w.table == table)
                    v.setText(QString::fromLatin1(w.field), QString::fromLatin1(w.before));
            ASSERT_TRUE(v.post());
        }
    }
    group.MarkChanged();
    const QString saved = tmp.filePath(QStringLiteral("Alt.r47"));
    ui.fileNext(saved);
    group.SaveCommand();
    group.CloseFileGroup();
    auto savedFile = [&](char table) { return tmp.filePath(QStringLiteral("Alt.") + QLatin1Char(table) + QStringLiteral("47")); };
    for (const Widened &w : widened) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(savedFile(w.table)).constData(), &db), SQLITE_OK);
        const QByteArray sql = QStringLiteral("UPDATE kelvane_fields SET width = %1 WHERE name = '%2'")
                                   .arg(w.oldWidth).arg(QLatin1String(w.field)).toUtf8();
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Opened: every field as wide as the program writes it, every value as it was.
    ui.fileNext(saved);
    group.OpenFileGroup();
    ASSERT_TRUE(group.isOpen());
    EXPECT_TRUE(ui.messages.empty());
    for (const Widened &w : widened) {
        SCOPED_TRACE(w.field);
        TableView &v = view(w.table);
        v.setIndexAndFilter(QString(), QString(), false);
        ASSERT_TRUE(v.findKey(key(w.table)));
        EXPECT_EQ(v.text(QString::fromLatin1(w.field)), QString::fromLatin1(w.before));
        v.edit();
        v.setText(QString::fromLatin1(w.field), QString::fromLatin1(w.after));
        ASSERT_TRUE(v.post());
    }
    group.MarkChanged();
    ASSERT_TRUE(group.saveAndClose());

    // Saved and opened again: the values are whole, the saved files carry the new widths.
    auto widthIn = [](const QVector<FieldDef> &fields, const char *field) {
        for (const FieldDef &f : fields)
            if (f.name == QLatin1String(field))
                return f.width;
        return -1;
    };
    for (const Widened &w : widened)
        EXPECT_EQ(widthIn(Engine::fieldDefs(savedFile(w.table)), w.field),
                  widthIn(TableDefs::fields(QLatin1Char(w.table)), w.field))
            << w.field;
    ui.fileNext(saved);
    group.OpenFileGroup();
    ASSERT_TRUE(group.isOpen());
    for (const Widened &w : widened) {
        SCOPED_TRACE(w.field);
        TableView &v = view(w.table);
        v.setIndexAndFilter(QString(), QString(), false);
        ASSERT_TRUE(v.findKey(key(w.table)));
        EXPECT_EQ(v.text(QString::fromLatin1(w.field)), QString::fromLatin1(w.after));
    }
    group.CloseFileGroup();
}

} // namespace
