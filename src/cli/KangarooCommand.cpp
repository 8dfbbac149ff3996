/*
 * Builds the pursuit start list of the regatta's kangaroo class and prints it as tab-separated
 * rows or writes it as a text or PDF file. parse checks each option as it is read, then requires a
 * group file and a duration, plus a folder once a file format is chosen. prepare checks that
 * folder only when a file will be written. work finds the kangaroo class, loads its boats,
 * computes start times from the planned duration, shows warnings about yardsticks and an empty
 * class, and then writes the output. Rows are printed even for an incomplete result, which ends as
 * Refused; a file is written only for a complete result.
 */
#include "cli/KangarooCommand.h"

#include "cli/CliProgramSettings.h"
#include "cli/ListCommand.h"
#include "common/Clock.h"
#include "common/Numbers.h"
#include "common/TextFile.h"
#include "common/UserInterface.h"
#include "data/TDataModule2.h"
#include "output/KangarooList.h"
#include "output/ListCaptions.h"

#include <QDir>
#include <QFileInfo>

namespace kelvane {

QStringList KangarooCommand::synopsis() const
{
    return {QStringLiteral("GRUPPE.r47 --duration hh:mm [--race N] [--format txt|pdf] [--out ORDNER]")};
}

QStringList KangarooCommand::description() const
{
    return {QStringLiteral("Känguruh-Startliste der Klasse mit Känguruh-Start: ohne --format Tab-getrennt auf die"),
            QStringLiteral("Standardausgabe, sonst als Text- oder PDF-Datei in ORDNER")};
}

QList<CommandOption> KangarooCommand::options() const
{
    return {{QStringLiteral("--duration"), QStringLiteral("hh:mm")},
            {QStringLiteral("--race"), QStringLiteral("N")},
            {QStringLiteral("--format"), QStringLiteral("txt|pdf")},
            {QStringLiteral("--out"), QStringLiteral("ORDNER")}};
}

ExitCode KangarooCommand::parse(CommandCall &call, const QStringList &words)
{
    bool durationGiven = false;
    const ExitCode read = readArguments(call, words, [&](const CommandArgument &argument) {
        const QString &a = argument.option;
        const QString &value = argument.value;
        QString refusal;
        if (a == QLatin1String("--duration")) {
            durationGiven = true;
            m_duration = value.trimmed();
            // The shape must be exactly five characters with a colon at index 2 and digits
            // elsewhere, so "1:30" and "01-30" fail; the hours have no bound beyond two digits.
            const bool shaped = m_duration.size() == 5 && m_duration[2] == u':' && m_duration[0].isDigit()
                && m_duration[1].isDigit() && m_duration[3].isDigit() && m_duration[4].isDigit();
            if (!shaped)
                refusal = QStringLiteral("--duration erwartet die geplante Dauer als hh:mm, nicht '%1'.").arg(value);
            else if (m_duration[3] >= u'6')
                refusal = KangarooStart::minutesError();
            else if (!KangarooStart::durationSeconds(m_duration))
                refusal = QStringLiteral("Eine geplante Dauer von 00:00 ergibt keine Startliste.");
        } else if (a == QLatin1String("--race")) {
            // The race number goes through the same parser as a class number; the message states
            // the range as 1 to 15.
            const std::optional<int> race = parseClassNumber(value.trimmed());
            if (!race)
                refusal = QStringLiteral("--race erwartet eine Wettfahrt-Nr. von 1 bis 15, nicht '%1'.").arg(value);
            else
                m_race = *race;
        } else if (a == QLatin1String("--format")) {
            if (value == QLatin1String("txt"))
                m_output = Output::Text;
            else if (value == QLatin1String("pdf"))
                m_output = Output::Pdf;
            else
                refusal = QStringLiteral("--format erwartet txt oder pdf, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--out")) {
            m_outFolder = value;
        } else {
            // A word without an option is the group path; maxPositionals allows only one.
            m_groupPath = value;
        }
        // Any refusal text becomes call.refuse's exit code, which parse passes on unchanged once
        // reading is done.
        return refusal.isEmpty() ? ExitCode::Done : call.refuse(refusal);
    });
    if (read != ExitCode::Done)
        return read;
    // These requirements are checked only after all words are read; --out without --format is
    // accepted and then ignored.
    if (!isGroupFile(m_groupPath) || !durationGiven || (m_output != Output::Rows && m_outFolder.isEmpty()))
        return call.wrongCall(QStringLiteral("kangaroo erwartet GRUPPE.r47 --duration hh:mm (mit --format auch --out ORDNER)"));
    return ExitCode::Done;
}

ExitCode KangarooCommand::prepare(CommandCall &call)
{
    // Rows go to standard output, so no folder needs checking.
    if (m_output == Output::Rows)
        return ExitCode::Done;
    if (const QString refusal = outputFolderRefusal(m_outFolder); !refusal.isEmpty())
        return call.refuse(refusal);
    return ExitCode::Done;
}

ExitCode KangarooCommand::work(CommandCall &call, OpenRegatta &regatta)
{
    TDataModule2 &dm = regatta.dm;
    UserInterface &ui = regatta.ui;
    const int n = KangarooList::kangarooClass(dm.classCache);
    // A class number of 0 means the regatta has no class with a kangaroo start.
    if (n == 0)
        return call.refuse(KangarooStart::noClassWarning());
    const KangarooList::Source src = KangarooList::load(dm, n);
    const KangarooStart::Result result =
        KangarooStart::compute(src.boats, *KangarooStart::durationSeconds(m_duration), src.individualCorrection);
    if (result.yardstickMissing)
        ui.message(MsgKind::Warning, KangarooStart::missingYardstickWarning(), Buttons::Ok);
    if (!result.invalidYardsticks.isEmpty())
        ui.message(MsgKind::Warning, KangarooStart::invalidYardstickWarning(result.invalidYardsticks), Buttons::Ok);
    // An empty class only warns; the list is still printed or written below.
    if (src.boats.empty())
        ui.message(MsgKind::Warning, KangarooStart::noBoatsWarning(n), Buttons::Ok);

    QTextStream &out = call.out();
    if (m_output == Output::Rows) {
        for (const QString &line : KangarooList::textLines(result))
            out << line << '\n';
        out.flush();
        // The rows are already out when an incomplete result turns the exit code into Refused.
        return result.complete() ? ExitCode::Done : ExitCode::Refused;
    }
    // A file holds only a complete list: a boat left out would miss its start.
    if (!result.complete())
        return ExitCode::Refused;

    // For a text file the last four characters of the proposed name are replaced by ".txt", so a
    // name like "K.pdf" becomes "K.txt".
    QString name = KangarooList::proposedName(src, m_race);
    if (m_output == Output::Text)
        name = name.chopped(4) + QStringLiteral(".txt");
    // The folder is made absolute, so the path printed at the end is absolute too.
    const QString path = QDir(QFileInfo(m_outFolder).absoluteFilePath()).filePath(name);
    // QFileInfo::exists follows links and is false for a broken link, so isSymLink also counts a
    // dangling link as taken; any answer other than Yes keeps the file and refuses.
    if ((QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        && ui.message(MsgKind::Warning, overwriteQuestion(), Buttons::YesNo) != Answer::Yes) {
        ui.message(MsgKind::Error, notOverwrittenMessage(path), Buttons::Ok);
        return ExitCode::Refused;
    }
    QString why;
    bool ok = false;
    if (m_output == Output::Text) {
        // The column header goes only into the text file; rows on standard output have none.
        QStringList lines{QStringLiteral("Ystick\tStartzeit\tSegel-Nr.\tYachtname\tBootstyp\tSteuermann/frau")};
        ok = TextFile::writeLines(path, lines + KangarooList::textLines(result), &why);
    } else {
        const CliProgramSettings settings = CliProgramSettings::read(call.iniFolder());
        SystemClock clock;
        // The time stamp uses the German locale, and the organiser's short name comes from the
        // settings read from the ini folder.
        KangarooList::Header header{listTimeStamp(clock.now(), QLocale(QLocale::German, QLocale::Germany)),
                                    settings.listSettings().organiserShort, m_race, m_duration};
        Report::PageModel model = Report::layout(KangarooList::printed(src, result, header));
        // The PDF title is the file name without its last four characters.
        model.title = name.chopped(4);
        ok = Report::writePdf(model, path, &why);
    }
    if (!ok)
        return call.refuse(why);
    // The path is printed only after the file was written.
    out << path << '\n';
    out.flush();
    return ExitCode::Done;
}

} // namespace kelvane
