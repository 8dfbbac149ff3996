#pragma once

#include "data/ClubBoatRules.h"
#include "data/LongLivedDatabases.h"
#include "data/TDataModule2.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvane {

/// A clubs and a boat-type database made with the file commands in a temporary folder, with
/// the record rules on their views.
class DatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dbs.setIniFolder(tmp.path());
        clubsPath = path("Clubs.db");
        ui.fileNext(clubsPath);
        dbs.NewClubs();
        boatsPath = path("Boote.db");
        ui.fileNext(boatsPath);
        dbs.NewBoats();
        ASSERT_TRUE(dm.Clubs.isOpen());
        ASSERT_TRUE(dm.Boote.isOpen());
        ASSERT_TRUE(ui.messages.empty());
    }
    void TearDown() override { dbs.CloseAll(); }

    QString path(const char *name) const { return QDir(tmp.path()).filePath(QString::fromUtf8(name)); }

    /// A club typed into the clubs grid; returns whether the rules let it be posted.
    bool addClub(const QString &club, const QString &dsv, const QString &name = {}, const QString &remark = {})
    {
        TableView &c = dm.Clubs;
        c.insert();
        c.setText("Club", club);
        c.setText("DSVNr", dsv);
        c.setText("ClubName", name);
        c.setText("Bemerkung", remark);
        const bool posted = c.post();
        if (!posted)
            c.cancel();
        return posted;
    }

    bool addBoat(const QString &type, int yst, const QString &active = QStringLiteral("x"))
    {
        TableView &b = dm.Boote;
        b.insert();
        b.setText("Boot", type);
        b.setInteger("Yst", yst);
        b.setText("Aktiv", active);
        const bool posted = b.post();
        if (!posted)
            b.cancel();
        return posted;
    }

    /// Keys of the clubs (or boat types) in key order.
    QStringList keys(TableView &v, const char *field)
    {
        QStringList k;
        v.refresh();
        for (v.first(); !v.eof(); v.next())
            k << v.text(QLatin1String(field));
        return k;
    }

    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    LongLivedDatabases dbs{dm, ui};
    ClubBoatRules rules{dm, ui};
    QString clubsPath, boatsPath;
};

} // namespace kelvane
