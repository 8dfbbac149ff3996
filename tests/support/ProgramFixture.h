#pragma once

// A whole program in a temporary program folder, answering through the scripted user
// interface. Tests that drive the frame, the tabs or the dialogs derive from it.

#include "app/EntryTabs.h"
#include "app/Program.h"
#include "support/DeliveredFiles.h"
#include "support/ExchangeFixtures.h"
#include "support/ScriptedUserInterface.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace kelvane {

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        placeDeliveredFiles(dir.path());
        program = std::make_unique<Program>(ui, ProgramLocation{dir.path(), dir.filePath(QStringLiteral("kelvane"))});
    }
    void TearDown() override
    {
        // Leave no working files behind a test that kept its group open.
        if (program && program->fileGroup().isOpen()) {
            program->fileGroup().MarkSaved();
            program->fileGroup().CloseFileGroup();
        }
        program.reset();
    }

    /// "Neu", then an exchange file of tests/fixtures imported into the new group, the class
    /// cache read anew: a regatta to work on, as the race office starts one.
    void newRegattaFrom(const char *fixture)
    {
        ASSERT_TRUE(program->mainForm().trigger("ActFileNew"));
        ui.discardPending();
        ASSERT_TRUE(importFixture(program->dataModule(), program->fileGroup(), QString::fromLatin1(fixture)));
        program->entryTabs().rules().reloadClassCache();
    }

    QTemporaryDir dir;
    ScriptedUserInterface ui; // outlives the program
    std::unique_ptr<Program> program;
};

} // namespace kelvane
