/*
 * Tests the batch user interface used without a window. Messages go to a text stream with a German
 * prefix for their kind, with '\r' turned into line breaks. Confirmations are answered without
 * input, by the --yes switch passed as the first constructor argument. File and folder dialogs
 * return paths queued in advance.
 */
#include "cli/BatchUserInterface.h"
#include "support/Printers.h"

#include <QTextStream>

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

TEST(BatchUserInterface, PrintsEachKindWithItsPrefixAndBreaksLinesAtCr)
{
    // One message with '\r' separators per kind: the prefix "Warnung: ", "Fehler: ", "Information:
    // " or "Frage: " is prepended, each '\r' becomes '\n', a final '\n' is added, and double
    // spaces are kept.
    const std::pair<MsgKind, QString> cases[] = {
        {MsgKind::Warning, QStringLiteral("Warnung: Die Clubsdatei\n\"x.db\"\nwurde  n i c h t  gefunden!\n")},
        {MsgKind::Error, QStringLiteral("Fehler: Die Clubsdatei\n\"x.db\"\nwurde  n i c h t  gefunden!\n")},
        {MsgKind::Information, QStringLiteral("Information: Die Clubsdatei\n\"x.db\"\nwurde  n i c h t  gefunden!\n")},
        {MsgKind::Confirmation, QStringLiteral("Frage: Die Clubsdatei\n\"x.db\"\nwurde  n i c h t  gefunden!\n")},
    };
    for (const auto &[kind, expected] : cases) {
        // A fresh string and stream for each case, so each capture holds only its own message.
        QString captured;
        QTextStream stream(&captured);
        BatchUserInterface ui(false, &stream);
        ui.message(kind, QStringLiteral("Die Clubsdatei\r\"x.db\"\rwurde  n i c h t  gefunden!"), Buttons::Ok);
        EXPECT_EQ(captured, expected);
    }
}

TEST(BatchUserInterface, AnswersCautiouslyUnlessToldYes)
{
    struct Case {
        Buttons buttons;
        Answer withoutYes;
        Answer withYes;
    };
    // Without --yes, Cancel is answered where it is offered, otherwise No; YesNoCancel gives No,
    // not Cancel. With --yes the answer is Yes, or Ok where there is no Yes. A plain Ok is Ok
    // either way.
    const Case cases[] = {
        {Buttons::Ok, Answer::Ok, Answer::Ok},
        {Buttons::OkCancel, Answer::Cancel, Answer::Ok},
        {Buttons::YesNo, Answer::No, Answer::Yes},
        {Buttons::YesNoCancel, Answer::No, Answer::Yes},
        {Buttons::YesCancel, Answer::Cancel, Answer::Yes},
    };
    QString captured;
    QTextStream stream(&captured);
    BatchUserInterface cautious(false, &stream);
    BatchUserInterface yes(true, &stream);
    for (const Case &c : cases) {
        EXPECT_EQ(cautious.message(MsgKind::Confirmation, QStringLiteral("Speichern?"), c.buttons),
                  c.withoutYes)
            << toString(c.buttons);
        EXPECT_EQ(yes.message(MsgKind::Confirmation, QStringLiteral("Speichern?"), c.buttons), c.withYes)
            << toString(c.buttons);
    }
}

TEST(BatchUserInterface, FileDialogsTakeTheQueuedPathsInOrder)
{
    QString captured;
    QTextStream stream(&captured);
    BatchUserInterface ui(false, &stream);
    ui.queueFile(QStringLiteral("/tmp/a.r47"));
    ui.queueFile(QStringLiteral("/tmp/b.csv"));
    ui.queueFile(QStringLiteral("/tmp/listen"));

    // Queued paths are taken first in, first out, whichever kind of dialog asks. Once the queue is
    // empty, openFile returns an empty optional, and nothing is printed.
    EXPECT_EQ(ui.openFile({}), QStringLiteral("/tmp/a.r47"));
    EXPECT_EQ(ui.saveFile({}), QStringLiteral("/tmp/b.csv"));
    EXPECT_EQ(ui.chooseFolder(QStringLiteral("Ordner"), QString()), QStringLiteral("/tmp/listen"));
    EXPECT_FALSE(ui.openFile({}).has_value());
    EXPECT_TRUE(captured.isEmpty());
}

} // namespace
