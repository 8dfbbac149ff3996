/*
 * Turns a list choice into files. write checks the choice, then builds either one regatta-wide
 * list, one check list for all chosen classes, or one list per class. Each built list goes to
 * writeOne, which picks the path, asks before overwriting and writes PDF pages or text lines. A
 * per-class build reads a ListSource and, for results lists, scores the class again silently
 * through ScoringRun first. The per-run state (failure flag, unwritten paths, skipped classes,
 * files written, lowered boat count) is reset at each write call for the caller to read
 * afterwards. dialogFolder and the shown graphics notices outlive a run.
 */
#include "output/ListWriter.h"

#include "common/Clock.h"
#include "common/Numbers.h"
#include "common/TextFile.h"
#include "common/UserInterface.h"
#include "data/TDataModule2.h"
#include "output/CheckLists.h"
#include "output/HtmlLists.h"
#include "output/OfficeLists.h"
#include "output/PrintedLists.h"
#include "output/TeamList.h"
#include "output/TextLists.h"
#include "scoring/ScoreText.h"
#include "scoringrun/ScoringRun.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kelvane {

// The decimal separator is fetched once here and used by every list this writer builds.
ListWriter::ListWriter(TDataModule2 &dm, UserInterface &ui, FileGroup *group, const Clock &clock)
    : m_dm(dm), m_ui(ui), m_group(group), m_clock(clock), m_separator(scoringDecimalSeparator())
{
}

void ListWriter::setSettings(const ListSettings &settings)
{
    // setGraphicsFolder also forgets which graphics notices were shown.
    setOrganiser(settings.organiserClub, settings.racingArea);
    setOrganiserShort(settings.organiserShort);
    setGraphicsFolder(settings.graphicsFolder);
    setCurrentFactor(settings.currentFactor);
}

void ListWriter::setOrganiser(const QString &club, const QString &racingArea)
{
    m_organiserClub = club;
    m_racingArea = racingArea;
}

void ListWriter::setGraphicsFolder(const QString &folder)
{
    m_graphicsFolder = folder;
    // Cleared so that notices about the new folder's files are shown again.
    m_reportedGraphics.clear();
}

ListGraphics ListWriter::graphicsFor(const ListRegatta &regatta, bool withLogo)
{
    // With no folder set there are no graphics and no notices; an empty folder set explicitly
    // still reads, through relative paths.
    if (!m_graphicsFolder)
        return {};
    ListGraphics graphics = loadListGraphics(regatta, *m_graphicsFolder, withLogo);
    // A notice is shown only once until the folder changes. The text holds the path, so one
    // missing file is not reported again for each class.
    for (const QString &notice : graphics.notices)
        if (!m_reportedGraphics.contains(notice)) {
            m_reportedGraphics.insert(notice);
            m_ui.message(MsgKind::Information, notice, Buttons::Ok);
        }
    return graphics;
}

// Reads the regatta record afresh on each call; these lists get margins and banner but never the
// logo.
Report::PageModel ListWriter::laidOut(Report::Definition definition)
{
    // The race-office lists take the regatta's enlarged margins and banner as every printed
    // list does; the logo belongs to the results lists.
    const ListRegatta regatta = loadListRegatta(m_dm);
    PrintedLists::applyPageSettings(definition, regatta, graphicsFor(regatta, false));
    return Report::layout(definition);
}

QString ListWriter::proposedName(int listType, const QString &className, ListFormat format, int race)
{
    if (listType == ListType::ClubsList)
        return QStringLiteral("Segelclubs.pdf");
    if (listType == ListType::FeeStatement)
        return QStringLiteral("Meldegeld-Abrechnung.pdf");
    // The finish order is always PDF and carries the race number, e.g. class "Laser", race 3 gives
    // "Ziel_Laser_Wf3.pdf" before safeFileName.
    if (listType == ListType::FinishOrder)
        return safeFileName(QStringLiteral("Ziel_%1_Wf%2.pdf").arg(className).arg(race));
    // Every other per-class type, results, prize giving and press among them, gets "Erg_".
    const QString prefix = listType == ListType::Certificates ? QStringLiteral("Urk_")
        : listType == ListType::EntryList                     ? QStringLiteral("Mel_")
        : listType == ListType::Team                          ? QStringLiteral("Team_")
                                                              : QStringLiteral("Erg_");
    const QString ext = format == ListFormat::Html ? QStringLiteral(".htm")
        : format == ListFormat::Pdf                ? QStringLiteral(".pdf")
                                                   : QStringLiteral(".txt");
    return safeFileName(prefix + className + ext);
}

// If another cached class maps to the same key, e.g. "Laser " and "laser", "_Kl" and the number
// are appended. Both colliding classes do so, so no file name depends on which class is written
// first.
QString ListWriter::fileClassName(int classNumber, const QString &className) const
{
    // Compared as a file system that ignores case and trailing blanks would see them.
    auto fileKey = [](const QString &name) { return safeFileName(name).trimmed().toCaseFolded(); };
    const QString mine = fileKey(className);
    for (int n = 1; n <= MaxClasses; ++n)
        if (n != classNumber && m_dm.classCache.exists(n) && fileKey(m_dm.classCache[n].name) == mine)
            return className + QStringLiteral("_Kl") + QString::number(classNumber);
    return className;
}

// Sorted so the selection order does not change the name: type 3 with classes 5 and 2 gives
// "Check3_Kl2_5.pdf".
QString ListWriter::checkListName(int listType, QList<int> classes)
{
    std::sort(classes.begin(), classes.end());
    QString name = QStringLiteral("Check%1_Kl").arg(listType);
    for (qsizetype i = 0; i < classes.size(); ++i)
        name += (i > 0 ? QStringLiteral("_") : QString()) + QString::number(classes[i]);
    return name + QStringLiteral(".pdf");
}

// Empty when the choice may be built; otherwise the first failing check's message, in the order
// boat count, race number, first-N count.
QString ListWriter::choiceRefusal(const ListChoice &choice)
{
    const int t = choice.listType;
    if ((t == ListType::FinishCheckList || t == ListType::MarkListWithoutSails) && choice.boatCount <= 0)
        return QStringLiteral("Bitte die max. Anzahl Boote für ")
            + (t == ListType::FinishCheckList ? QStringLiteral("den Zieleinlauf") : QStringLiteral("die Bahnmarken-Kontrolle"))
            + QStringLiteral(" eingegeben!");
    if (choice.needsRace() && (choice.race < 1 || choice.race > MaxRaces))
        return QStringLiteral("Bitte eine Wettfahrt-Nr. eingegeben!");
    if ((choice.listType == ListType::PrizeGiving || choice.listType == ListType::Press)
        && choice.boats == BoatSelection::FirstN && choice.firstBoats < 1)
        return QStringLiteral("Bitte die Anzahl der Boote für die Liste eingeben!");
    return {};
}

QString ListWriter::openFailure(ListFormat format)
{
    if (format == ListFormat::Pdf)
        return QStringLiteral("Fehler beim Schreiben der PDF-Datei! ");
    return format == ListFormat::Html ? QStringLiteral("Fehler beim Öffnen der HTML-Datei! ")
                                      : QStringLiteral("Fehler beim Öffnen der Text-Datei! ");
}

// The cause follows on its own line after the format's failure text.
QString ListWriter::writeFailure(ListFormat format, const QString &cause)
{
    return openFailure(format) + u'\r' + cause;
}

std::optional<BuiltList> ListWriter::buildRegattaList(const ListChoice &choice)
{
    OfficeSource src = loadOfficeSource(m_dm);
    if (choice.language)
        src.regatta.language = *choice.language;
    // The clubs list is refused with a warning when federation numbers are suppressed; other types
    // end in nullopt without a message.
    if (choice.listType == ListType::ClubsList && src.regatta.noFederation) {
        m_ui.message(MsgKind::Warning, OfficeLists::clubsListRefusal(), Buttons::Ok);
        return std::nullopt;
    }
    const QString stamp = listTimeStamp(m_clock.now(), m_locale);
    BuiltList built{proposedName(choice.listType, QString(), ListFormat::Pdf), {}};
    if (choice.listType == ListType::ClubsList)
        built.pages = laidOut(OfficeLists::clubs(src, stamp));
    else if (choice.listType == ListType::FeeStatement)
        built.pages = laidOut(OfficeLists::fees(src, m_separator, stamp));
    else
        return std::nullopt;
    return built;
}

std::optional<BuiltList> ListWriter::build(int classNumber, const ListChoice &given, ListFormat format)
{
    // The finish order is built from the office tables for that race, without scoring, and always
    // as PDF pages with a .pdf name.
    if (given.listType == ListType::FinishOrder) {
        OfficeSource office = loadOfficeSource(m_dm, given.race);
        if (given.language)
            office.regatta.language = *given.language;
        const OfficeClass *cls = office.cls(classNumber);
        BuiltList built{proposedName(given.listType, fileClassName(classNumber, cls ? cls->name : QString()), format, given.race), {}};
        built.pages = laidOut(OfficeLists::finishOrder(office, classNumber, listTimeStamp(m_clock.now(), m_locale)));
        return built;
    }
    ListChoice choice = given;
    ListSource src = loadListSource(m_dm, classNumber, m_separator);
    src.regatta.organiserClub = m_organiserClub;
    src.regatta.racingArea = m_racingArea;
    if (choice.language)
        src.regatta.language = *choice.language;
    // A negative status takes the class's stored one; the chosen status then stands in the class
    // record for every builder.
    if (choice.status < 0)
        choice.status = src.cls.status;
    src.cls.status = choice.status;
    // A negative value keeps the class's own DrProtokoll bits.
    if (choice.printFlags >= 0)
        src.cls.printFlags = choice.printFlags;
    BuiltList built{proposedName(choice.listType, fileClassName(classNumber, src.cls.name), format), {}};
    const QString stamp = listTimeStamp(m_clock.now(), m_locale);

    // Entry lists need no scoring: PDF as laid-out pages with the banner, HTML or text as lines.
    if (choice.listType == ListType::EntryList && format == ListFormat::Pdf) {
        built.pages = Report::layout(PrintedLists::entries(src, choice, m_separator, stamp, graphicsFor(src.regatta, false)));
        return built;
    }
    if (choice.listType == ListType::EntryList) {
        built.lines = format == ListFormat::Html ? HtmlLists::entries(src, choice, m_separator, stamp)
                                                 : TextLists::entries(src, choice, m_separator);
        return built;
    }

    // Team results: the class must keep team scoring, and no team may lose all its boats to
    // the team discards.
    TeamScoring::Count teams;
    // Checked before scoring: a missing team scoring or discards that empty a team refuse the
    // class, while having no team at all only warns.
    if (choice.listType == ListType::Team) {
        const ClassCacheEntry &cached = m_dm.classCache[classNumber];
        if (!cached.teamScoring) {
            m_ui.message(MsgKind::Error, TeamScoring::classRefusal(), Buttons::Ok);
            return std::nullopt;
        }
        teams = TeamList::count(src, cached.kind != ClassKind::Secondary);
        if (teams.refused(choice.teamDiscards)) {
            m_ui.message(MsgKind::Error, TeamScoring::discardsRefusal(), Buttons::Ok);
            return std::nullopt;
        }
        if (!teams.anyTeam)
            m_ui.message(MsgKind::Warning, TeamScoring::noTeamWarning(src.cls.name), Buttons::Ok);
    }

    // The class is scored again, silently; the single-race list scores its race alone and
    // writes nothing back.
    ScoringRun run(m_dm, m_ui, m_group);
    run.setCurrentFactor(m_currentFactor);
    run.setSilent(true);
    // A class the run cannot select ends in nullopt, and write lists it as skipped.
    if (!run.selectClass(QString::number(classNumber)))
        return std::nullopt;
    // Only the chosen race is ticked and discards are 0, so the list scores that race alone; a
    // race without results is refused with a warning.
    if (choice.singleRace()) {
        if (!run.raceBoxEnabled(choice.race)) {
            m_ui.message(MsgKind::Warning,
                         QStringLiteral("Für die Klassen-Nr. %1  wurden in der Wettfahrt %2 bisher keine Ergebnisse eingegeben!")
                             .arg(classNumber)
                             .arg(choice.race),
                         Buttons::Ok);
            return std::nullopt;
        }
        for (int w = 1; w <= MaxRaces; ++w)
            run.setRaceChecked(w, w == choice.race);
        run.setDiscards(0);
        run.setSingleRaceList(true);
    }
    if (!run.start())
        return std::nullopt;

    // Only paper runs out of room; the text and HTML lists hold every scored race.
    const int capacity = format == ListFormat::Pdf ? ListType::raceCapacity(choice.listType) : 0;
    if (capacity > 0 && run.parameters().marks.lastCountedRace() > capacity
        && m_ui.message(MsgKind::Warning,
                        QStringLiteral("Der gewählte Listentyp ist für die Anzahl der gewerteten Wettfahrten zu klein!\r"
                                       "Einige Wettfahrtergebisse werden auf der Liste fehlen.\r\r"
                                       "Möchten Sie die Liste trotzdem drucken?"),
                        Buttons::YesNo)
               != Answer::Yes)
        return std::nullopt;

    const ScoredClass scored{run.workspace(), run.parameters().marks};
    const bool prizeGiving = choice.listType == ListType::PrizeGiving || choice.listType == ListType::Press;
    // E.g. the first 10 boats asked for with 8 scored records 8, for write to report.
    if (prizeGiving && choice.boats == BoatSelection::FirstN && choice.firstBoats > run.workspace().size())
        built.firstBoatsLoweredTo = run.workspace().size();
    if (choice.listType == ListType::Team) {
        // The team columns show the totals as the run has just stored them.
        ListSource scoredSource = loadListSource(m_dm, classNumber, m_separator);
        scoredSource.regatta = src.regatta;
        scoredSource.cls = src.cls;
        if (format == ListFormat::Pdf)
            built.pages = Report::layout(TeamList::printed(scoredSource, scored, choice, m_separator, stamp, teams,
                                                           graphicsFor(src.regatta, true)));
        else
            built.lines = TeamList::table(scoredSource, scored, choice, m_separator, teams).lines();
    } else if (format == ListFormat::Pdf && prizeGiving) {
        built.pages = Report::layout(
            PrintedLists::prizeGiving(src, scored, choice, m_separator, stamp, graphicsFor(src.regatta, true)));
    } else if (format == ListFormat::Pdf) {
        built.pages =
            Report::layout(PrintedLists::results(src, scored, choice, m_separator, stamp, graphicsFor(src.regatta, true)));
    } else if (choice.listType == ListType::Certificates) {
        built.lines = TextLists::certificates(src, scored, m_separator);
    } else if (prizeGiving) {
        built.lines = HtmlLists::prizeGiving(src, scored, choice, m_separator, stamp);
    } else if (format == ListFormat::Html) {
        built.lines = HtmlLists::results(src, scored, choice, m_separator, stamp);
    } else {
        built.lines = TextLists::results(src, scored, choice, m_separator);
    }
    return built;
}

// Check-in lists put the sailor choice right against the regatta's check-in setting before
// building.
BuiltList ListWriter::buildForClasses(const QList<int> &classes, const ListChoice &given)
{
    ListChoice choice = given;
    CheckListSource src = loadCheckListSource(m_dm, classes);
    src.organiserShort = m_organiserShort;
    if (choice.language)
        src.regatta.language = *choice.language;
    if (choice.listType == ListType::CheckInList)
        checkSailorChoice(choice, src.regatta.checkIn);
    BuiltList built{checkListName(choice.listType, classes), {}};
    built.pages = laidOut(CheckLists::build(src, choice, m_separator, listTimeStamp(m_clock.now(), m_locale)));
    return built;
}

// Returns false only when the run must count a failure; a cancelled dialog returns true and the
// class is skipped without a word.
bool ListWriter::writeOne(const BuiltList &list, ListFormat format, const QString &folder, QStringList &written)
{
    QString path;
    if (!folder.isEmpty()) {
        path = QDir(folder).filePath(list.proposedName);
    } else {
        FileDialogOptions options;
        const bool html = format == ListFormat::Html;
        const bool pdf = format == ListFormat::Pdf;
        options.title = html  ? QStringLiteral("HTML-Datei Speichern unter...")
            : pdf             ? QStringLiteral("PDF-Datei Speichern unter...")
                              : QStringLiteral("Text-Datei Speichern unter...");
        options.filter = html ? QStringLiteral("HTML-Datei (*.htm)|*.htm")
            : pdf             ? QStringLiteral("PDF-Datei (*.pdf)|*.pdf")
                              : QStringLiteral("Text-Datei (*.txt)|*.txt");
        options.defaultExt = html ? QStringLiteral("htm") : pdf ? QStringLiteral("pdf") : QStringLiteral("txt");
        options.initialDir = dialogFolder;
        options.fileName = list.proposedName;
        const std::optional<QString> picked = m_ui.saveFile(options);
        if (!picked || picked->isEmpty())
            return true; // cancelled: the class is skipped without a word
        path = *picked;
    }
    // Case-folded absolute path, so two classes that resolve to one file are caught even when they
    // differ in case. The check applies only with a fixed folder.
    const QString key = QFileInfo(path).absoluteFilePath().toCaseFolded();
    if (!folder.isEmpty() && m_writtenNow.contains(key)) {
        // Never one class's list over another's of the same run.
        m_ui.message(MsgKind::Error, writeFailure(format, QStringLiteral("Die Datei \"%1\" wurde eben für eine andere Klasse geschrieben.").arg(path)),
                     Buttons::Ok);
        return false;
    }
    // An existing file or a dangling symlink both prompt. A refusal with a fixed folder records
    // the path as not written and counts as a failure; in the dialog it just skips.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        if (m_ui.message(MsgKind::Warning, overwriteQuestion(), Buttons::YesNo) != Answer::Yes) {
            if (folder.isEmpty())
                return true;
            m_notWritten << path;
            return false;
        }
    }
    // The next save dialog opens in this folder, even if the write below fails.
    dialogFolder = QFileInfo(path).absolutePath();
    QString why;
    const bool ok = format == ListFormat::Pdf ? Report::writePdf(list.pages, path, &why) : TextFile::writeLines(path, list.lines, &why);
    if (!ok) {
        m_ui.message(MsgKind::Error, writeFailure(format, why), Buttons::Ok);
        return false;
    }
    // Recorded only after a successful write, so a failed file does not block a later class.
    m_writtenNow.insert(key);
    written << path;
    return true;
}

QString ListWriter::sailorChoiceWarning()
{
    return QStringLiteral("Diese Auswahl von \"Segler drucken\" ist nur wirksam,\r"
                          "wenn unter Optionen das \"CheckIn-Kennzeichen\" aktiviert wird!");
}

void ListWriter::checkSailorChoice(ListChoice &choice, bool checkInUsed)
{
    // A selection other than All takes effect only with check-in; otherwise it warns and falls
    // back to All.
    if (choice.sailors == SailorChoice::All || checkInUsed)
        return;
    m_ui.message(MsgKind::Warning, sailorChoiceWarning(), Buttons::Ok);
    choice.sailors = SailorChoice::All;
}

QStringList ListWriter::write(QList<int> classes, const ListChoice &given, ListFormat format, const QString &folder)
{
    ListChoice choice = given;
    // The per-run state is reset first so that it describes this call alone.
    m_failed = false;
    m_notWritten.clear();
    m_skippedClasses.clear();
    m_writtenNow.clear();
    m_firstBoatsLoweredTo = 0;
    QStringList written;
    const QString refusal = choiceRefusal(choice);
    if (!refusal.isEmpty()) {
        m_ui.message(MsgKind::Error, refusal, Buttons::Ok);
        m_failed = true;
        return written;
    }
    // Regatta-wide lists ignore the classes; a build that yields nothing is not counted as a
    // failure.
    if (ListType::isRegattaWide(choice.listType)) {
        if (const std::optional<BuiltList> list = buildRegattaList(choice); list && !writeOne(*list, format, folder, written))
            m_failed = true;
        return written;
    }
    std::sort(classes.begin(), classes.end());
    // Checked once here, so the warning appears once rather than once per class.
    if (choice.listType == ListType::EntryList && choice.sailors != SailorChoice::All)
        checkSailorChoice(choice, loadListRegatta(m_dm).checkIn);
    if (ListType::printsOnceForAllClasses(choice.listType)) {
        // These lists exist only as PDF; another format or an empty class list marks a failure
        // without a message.
        if (format != ListFormat::Pdf || classes.isEmpty() || !writeOne(buildForClasses(classes, choice), format, folder, written))
            m_failed = true;
        return written;
    }
    for (int n : classes) {
        const std::optional<BuiltList> list = build(n, choice, format);
        if (!list) {
            m_skippedClasses << n;
            continue;
        }
        // The smallest lowered count across classes wins: 8 and 5 give 5.
        if (list->firstBoatsLoweredTo > 0
            && (m_firstBoatsLoweredTo == 0 || list->firstBoatsLoweredTo < m_firstBoatsLoweredTo))
            m_firstBoatsLoweredTo = list->firstBoatsLoweredTo;
        // A failed write marks the run but the remaining classes are still written.
        if (!writeOne(*list, format, folder, written))
            m_failed = true;
    }
    return written;
}

} // namespace kelvane
