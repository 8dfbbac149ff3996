/*
 * Gives page tests a new regatta in a temporary folder, with the classes and entries pages driven
 * by setText, exitControl and navigator calls the way a person would drive them. SetUp opens a new
 * file group in that folder, posts one regatta record, reloads the class cache and tells both
 * pages that the group is open. TearDown marks the group saved and then closes it. The helpers
 * type a class, switch a regatta option, choose a class on the entries page and type an entry, and
 * each one leaves every field it types so that field's exit check runs.
 */
#pragma once

#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "entry/ClassesPage.h"
#include "entry/EntriesPage.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvane {

/// A new regatta with the classes and entries pages on it, driven as a person would.
class PageFixture : public ::testing::Test {
protected:
    // Each step needs the one before it: the folder must exist before the group is created in it,
    // and the regatta record is posted before the class cache is reloaded and the pages are told
    // the group is open.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        group.setDataFolder(tmp.path());
        group.NewFileGroup();
        ASSERT_TRUE(group.isOpen());
        ASSERT_TRUE(dm.Regatta.insert());
        ASSERT_TRUE(dm.Regatta.post());
        rules.reloadClassCache();
        classes.groupOpened();
        entries.groupOpened();
    }
    void TearDown() override
    {
        group.MarkSaved();
        group.CloseFileGroup();
    }

    /// A class typed into the classes tab.
    void typeClass(int nr, const QString &name, const QString &crew = QStringLiteral("2"), const QString &kind = QStringLiteral("P"))
    {
        // Every typed field is left so its check runs; the crew combo takes text, and kind "S"
        // selects index 1 while any other kind selects index 0.
        classes.navInsert();
        classes.setText("EdKlNr", QString::number(nr));
        classes.exitControl("EdKlNr");
        classes.setText("EdKlName", name);
        classes.exitControl("EdKlName");
        classes.setText("ComboMsch", crew);
        classes.setIndex("ComboPriSek", kind == QLatin1String("S") ? 1 : 0);
        ASSERT_TRUE(classes.navPost());
    }

    // The logical field is switched inside an edit-post pair; an assertion fails if either step is
    // refused.
    void setOption(const char *field, bool on)
    {
        ASSERT_TRUE(dm.Regatta.edit());
        dm.Regatta.setLogical(QLatin1String(field), on);
        ASSERT_TRUE(dm.Regatta.post());
    }

    void selectClass(const QString &text)
    {
        entries.setText("Ed2KlNr", text);
        entries.exitControl("Ed2KlNr");
    }

    /// An entry typed into the panel of the entries tab; leaving the sail number posts it.
    void typeEntry(const QString &sailNr, const QString &name = QString())
    {
        // The name is typed only when one is given; the sail number comes last because leaving it
        // is what posts the entry.
        entries.navInsert();
        if (!name.isEmpty()) {
            entries.setText("StmName", name);
            entries.exitControl("StmName");
        }
        entries.setText("SNr", sailNr);
        entries.exitControl("SNr");
    }

    // Members are built in declaration order, and each one below takes the ones above it, so this
    // order has to stay.
    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};
    RecordRules rules{dm, group, ui};
    ClassesPage classes{dm, group, rules, ui};
    EntriesPage entries{dm, group, rules, ui};
};

} // namespace kelvane
