// "Datei > Ergebnisse veröffentlichen...": the results of every scored class into a folder the
// program remembers.
#include "support/ProgramFixture.h"

#include "output/Publisher.h"
#include "scoringrun/ScoringRun.h"

#include <QDir>
#include <QFile>

namespace kelvane {
namespace {

class PublishCommandTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(newRegattaFrom("Kleinregatta_V4.7.csv"));
        ui.messages.clear();
        ui.fileDialogs.clear();
    }
    void score(const char *classNumber)
    {
        ScoringRun run(program->dataModule(), ui, &program->fileGroup());
        ASSERT_TRUE(run.selectClass(QString::fromLatin1(classNumber)));
        for (int w = 1; w <= run.highestClassRace(); ++w)
            run.setRaceChecked(w, true);
        ASSERT_TRUE(run.start()) << ui.texts().join(u'|').toStdString();
        ui.messages.clear();
    }
};

TEST_F(PublishCommandTest, PublishesTheScoredClassesIntoTheFolderChosenLast)
{
    const QString web = dir.filePath(QStringLiteral("web"));
    ASSERT_TRUE(QDir().mkpath(web));
    const Command *command = program->mainForm().command(QStringLiteral("MnVeroeffentlichen"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->menu, Menu::Datei);

    // Nothing scored yet: the program says so and writes nothing.
    ui.fileNext(web);
    ui.answerNext(Answer::No); // no PDF pages
    ASSERT_TRUE(program->mainForm().trigger(QStringLiteral("MnVeroeffentlichen")));
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].options.initialDir, program->fileGroup().dataFolder()); // first time: the regatta's folder
    EXPECT_EQ(ui.texts(), (QStringList{Publisher::pdfQuestion(), Publisher::nothingScoredMessage()}));
    EXPECT_TRUE(QDir(web).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(program->settings().folders.publish, web);

    score("1");
    ui.messages.clear();
    ui.fileDialogs.clear();
    ui.fileNext(web);
    ui.answerNext(Answer::Yes); // with PDF pages
    const int busy = ui.busyBegun;
    TableView &classes = program->dataModule().Klassen;
    ASSERT_TRUE(classes.findKey({2}));
    ASSERT_TRUE(program->mainForm().trigger(QStringLiteral("MnVeroeffentlichen")));
    EXPECT_EQ(classes.integer(QStringLiteral("KlNr")), 2); // the class the window shows stays
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].options.title, Publisher::folderDialogTitle());
    EXPECT_EQ(ui.fileDialogs[0].options.initialDir, web); // remembered
    EXPECT_GT(ui.busyBegun, busy);
    // (between them the notice of the regatta's missing logo, which the PDF pages leave out)
    ASSERT_GE(ui.texts().size(), 2);
    EXPECT_EQ(ui.texts().front(), Publisher::pdfQuestion());
    EXPECT_EQ(ui.texts().back(), Publisher::doneMessage(1, web));
    EXPECT_EQ(Publisher::doneMessage(1, web),
              QStringLiteral("Die Ergebnisse von 1 Klasse wurden im Ordner\r\"%1\"\rveröffentlicht (Übersicht: index.htm).")
                  .arg(QDir::toNativeSeparators(web)));
    EXPECT_EQ(QDir(web).entryList(QDir::Files, QDir::Name), (QStringList{"Erg_Opti B.htm", "Erg_Opti B.pdf", "index.htm"}));

    // Again: the files are there, so the program asks once; No leaves them as they were.
    QFile index(QDir(web).filePath(QStringLiteral("index.htm")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray before = index.readAll();
    index.close();
    ui.messages.clear();
    ui.fileNext(web);
    ui.answerNext(Answer::No);
    ui.answerNext(Answer::No);
    ASSERT_TRUE(program->mainForm().trigger(QStringLiteral("MnVeroeffentlichen")));
    EXPECT_EQ(ui.texts(), (QStringList{Publisher::pdfQuestion(), QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?")}));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    EXPECT_EQ(index.readAll(), before);

    // Cancelling the folder dialog does nothing at all.
    ui.messages.clear();
    ui.fileNext(std::nullopt);
    ASSERT_TRUE(program->mainForm().trigger(QStringLiteral("MnVeroeffentlichen")));
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace kelvane
