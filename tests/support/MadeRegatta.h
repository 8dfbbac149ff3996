#pragma once

#include "BenchRegattas.h"
#include "common/TextFile.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "exchange/RegattaCsvImport.h"
#include "scoring/ScoreText.h"
#include "support/ScriptedUserInterface.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {

/// A new group filled from an exchange file made in the test (`bench::ExchangeText`), with the
/// record rules on it and its saved state clean, and readers of the stored fields.
class MadeRegatta : public ::testing::Test {
protected:
    void open(const QString &exchangeText)
    {
        group.setDataFolder(tmp.path());
        group.NewFileGroup();
        ASSERT_TRUE(group.isOpen());
        const QString file = tmp.filePath(QStringLiteral("Made_V4.7.csv"));
        TextFile::writeText(file, exchangeText);
        ScriptedUserInterface quiet;
        ASSERT_TRUE(RegattaCsvImport(dm, group, quiet).importFile(file)) << quiet.texts().join('|').toStdString();
        rules = std::make_unique<RecordRules>(dm, group, ui);
        rules->reloadClassCache();
        group.MarkSaved();
    }
    void TearDown() override
    {
        rules.reset();
        group.MarkSaved();
        if (group.isOpen())
            group.CloseFileGroup();
    }

    /// Numbers as stored, with a point for the decimal mark whatever the system's is.
    static QString withPoint(QString text) { return text.replace(scoringDecimalSeparator(), u'.'); }
    QString entryField(const QString &key, const char *field)
    {
        dm.Segler.refresh();
        dm.Segler.setIndexAndFilter(QString(), QString(), false);
        return dm.Segler.findKey({key}) ? withPoint(dm.Segler.text(QString::fromLatin1(field))) : QStringLiteral("<missing>");
    }
    QString resultField(const QString &key, int race, const char *field)
    {
        dm.Ergeb.refresh();
        return dm.Ergeb.findKey({key, race}) ? withPoint(dm.Ergeb.text(QString::fromLatin1(field))) : QStringLiteral("<missing>");
    }
    QString classField(int n, const char *field)
    {
        dm.Klassen.refresh();
        return dm.Klassen.findKey({n}) ? dm.Klassen.text(QString::fromLatin1(field)) : QStringLiteral("<missing>");
    }

    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};
    std::unique_ptr<RecordRules> rules;
};

} // namespace kelvane
