#pragma once

#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "support/ExchangeFixtures.h"
#include "support/ScriptedUserInterface.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {

/// A new group with an exchange file of tests/fixtures imported and the record rules on it,
/// saved state clean: for tests that start from a whole regatta.
class ImportedRegatta : public ::testing::Test {
protected:
    explicit ImportedRegatta(const char *fixture) : m_fixture(fixture) {}

    void SetUp() override
    {
        group.setDataFolder(tmp.path());
        group.NewFileGroup();
        ASSERT_TRUE(group.isOpen());
        ASSERT_TRUE(importFixture(dm, group, QString::fromLatin1(m_fixture)));
        rules = std::make_unique<RecordRules>(dm, group, ui);
        rules->reloadClassCache();
        group.MarkSaved();
    }
    void TearDown() override
    {
        rules.reset();
        group.MarkSaved();
        group.CloseFileGroup();
    }

    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};
    std::unique_ptr<RecordRules> rules;

private:
    const char *m_fixture;
};

} // namespace kelvane
