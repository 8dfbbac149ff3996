/*
 * Tests the scripted user interface that model tests use in place of real dialogs. answerNext
 * queues answers, and they are used in order only by questions that offer a choice. Each message
 * is recorded with its kind, text and answer. A question without a queued answer, an answer that
 * is not offered, or an answer still queued at destruction raises a non-fatal gtest failure. File
 * and folder dialogs take their results from a separate queue and record their options.
 */
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace kelvane;

namespace {

// The helper every model test relies on to catch a missing or unexpected question.

TEST(CommonScriptedUserInterface, AnswersQuestionsInOrderAndOkBoxesWithoutScript)
{
    ScriptedUserInterface ui;
    ui.answerNext(Answer::No);
    ui.answerNext(Answer::Yes);

    EXPECT_EQ(ui.message(MsgKind::Confirmation, QStringLiteral("Erste?"), Buttons::YesNo), Answer::No);
    // An Ok-only box answers Ok by itself and leaves the queued Yes for the next question.
    EXPECT_EQ(ui.message(MsgKind::Information, QStringLiteral("Hinweis"), Buttons::Ok), Answer::Ok);
    EXPECT_EQ(ui.message(MsgKind::Warning, QStringLiteral("Zweite?"), Buttons::YesNoCancel), Answer::Yes);

    EXPECT_EQ(ui.texts(), QStringList({QStringLiteral("Erste?"), QStringLiteral("Hinweis"),
                                       QStringLiteral("Zweite?")}));
    EXPECT_EQ(ui.messages[1].kind, MsgKind::Information);
    EXPECT_EQ(ui.messages[2].answer, Answer::Yes);
}

TEST(CommonScriptedUserInterface, UnscriptedOrUnofferedAnswersFailTheTest)
{
    ScriptedUserInterface ui;
    Answer answer = Answer::Ok;
    // With nothing queued, the failure quotes the question with '\r' written out as "\\r", and the
    // call returns Cancel.
    EXPECT_NONFATAL_FAILURE(
        answer = ui.message(MsgKind::Confirmation, QStringLiteral("Speichern?\rJa oder Nein"),
                            Buttons::YesNoCancel),
        "Speichern?\\rJa oder Nein");
    EXPECT_EQ(answer, Answer::Cancel);

    ui.answerNext(Answer::No);
    // The queued No is not among Yes and Cancel, so the failure says "not offered" and Cancel is
    // returned.
    EXPECT_NONFATAL_FAILURE(
        answer = ui.message(MsgKind::Confirmation, QStringLiteral("Weiter?"), Buttons::YesCancel),
        "not offered");
    EXPECT_EQ(answer, Answer::Cancel);
}

TEST(CommonScriptedUserInterface, LeftoverAnswersFailWhenDestroyed)
{
    // The check runs in the destructor, so the object must go out of scope inside the macro.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUserInterface ui;
            ui.answerNext(Answer::Yes);
        },
        "never asked for: Yes");
}

TEST(CommonScriptedUserInterface, FileDialogsAnswerFromTheQueueAndRecordWhatWasShown)
{
    ScriptedUserInterface ui;
    ui.fileNext(QStringLiteral("/daten/regatta.r47"));
    // A queued std::nullopt answers the next dialog as if it were cancelled.
    ui.fileNext(std::nullopt);

    FileDialogOptions options;
    options.title = QStringLiteral("Regatta öffnen");
    options.filter = QStringLiteral("Regatta-Daten (*.r47)|*.r47");
    EXPECT_EQ(ui.openFile(options), QStringLiteral("/daten/regatta.r47"));
    EXPECT_FALSE(ui.chooseFolder(QStringLiteral("Ordner wählen"), QStringLiteral("/daten")).has_value());

    ASSERT_EQ(ui.fileDialogs.size(), 2u);
    EXPECT_EQ(ui.fileDialogs[0].kind, ScriptedUserInterface::DialogKind::Open);
    EXPECT_EQ(ui.fileDialogs[0].options.filter, options.filter);
    EXPECT_EQ(ui.fileDialogs[1].kind, ScriptedUserInterface::DialogKind::Folder);
    EXPECT_EQ(ui.fileDialogs[1].options.title, QStringLiteral("Ordner wählen"));
    EXPECT_EQ(ui.fileDialogs[1].options.initialDir, QStringLiteral("/daten"));
}

} // namespace
