/*
 * Implements the list command, which writes entry and result lists as text, HTML or PDF files,
 * along with helpers that the kangaroo and publish commands also call. parse fills ListOptions one
 * option at a time, then requires the group file, type, class, format and folder, and rejects type
 * and format pairs that have no file of that kind. prepare checks the folder. work resolves the
 * chosen classes against the class cache, fills in a default boat count, opens the club database
 * for reading when one is configured, and hands everything to ListWriter. It then prints the
 * written paths, reports kept files and skipped classes, and sets the exit code from what the
 * writer did.
 */
#include "cli/ListCommand.h"

#include "cli/CliProgramSettings.h"
#include "common/Clock.h"
#include "common/Numbers.h"
#include "data/FileGroup.h"
#include "data/LongLivedDatabases.h"
#include "data/TDataModule2.h"
#include "output/CheckListSource.h"
#include "output/PrintedLists.h"
#include "output/Publisher.h"
#include "output/TeamScoring.h"

#include <QFileInfo>

#include <algorithm>

namespace kelvane {

bool parseListLanguage(const QString &text, ListChoice &choice)
{
    // Only the exact lowercase words are matched; on false, choice is left unchanged.
    if (text == QLatin1String("de"))
        choice.language = ListLanguage::German;
    else if (text == QLatin1String("en"))
        choice.language = ListLanguage::English;
    else
        return false;
    return true;
}

namespace {

/// "--boats" of the prize-giving and press lists: all, third or the first N boats.
bool parseBoatSelection(const QString &text, ListChoice &choice)
{
    bool ok = false;
    // toInt runs first, but "all" and "third" are matched by text; "0", "-2" and "abc" are
    // rejected, and "5" gives FirstN with 5 boats.
    const int n = text.toInt(&ok);
    if (text == QLatin1String("all"))
        choice.boats = BoatSelection::All;
    else if (text == QLatin1String("third"))
        choice.boats = BoatSelection::FirstThird;
    else if (!ok || n < 1)
        return false;
    else {
        choice.boats = BoatSelection::FirstN;
        choice.firstBoats = n;
    }
    return true;
}

/// "--class": "all" (left empty), a class number or several separated by commas.
bool parseClassList(const QString &text, QList<int> &classes)
{
    // The list is cleared first, so "all" leaves it empty, which later means every class.
    classes.clear();
    if (text == QLatin1String("all"))
        return true;
    for (const QString &part : text.split(u',')) {
        // A part that doesn't parse becomes 0 and rejects the whole text, so "3,,4" fails on its
        // empty middle part.
        const int n = parseClassNumber(part.trimmed()).value_or(0);
        if (n == 0)
            return false;
        // Duplicates are dropped and the rest sorted, so "5,2,5" gives [2, 5].
        if (!classes.contains(n))
            classes << n;
    }
    std::sort(classes.begin(), classes.end());
    return !classes.isEmpty();
}

} // namespace

QString notOverwrittenMessage(const QString &file)
{
    return QStringLiteral("Die Datei \"%1\" existiert bereits und wurde nicht überschrieben (--yes überschreibt sie).").arg(file);
}

QString outputFolderRefusal(const QString &folder)
{
    // The kangaroo command goes through here and publish calls Publisher::folderRefusal directly,
    // so all three commands apply the same folder rules.
    return Publisher::folderRefusal(folder);
}

QStringList ListCommand::synopsis() const
{
    return {QStringLiteral("GRUPPE.r47 --type T --class N[,N...]|all --format txt|html|pdf --out ORDNER"),
            QStringLiteral("[--status S] [--race W] [--lang de|en] [--print-flags F] [--boats all|third|N] [--without-club]"),
            QStringLiteral("[--home-town] [--sailors all|with-check-in|without-check-in] [--empty-rows N]"),
            QStringLiteral("[--columns auto|1|2|3] [--boat-count N] [--team-discards K]")};
}

QStringList ListCommand::description() const
{
    return {QStringLiteral("Melde- oder Ergebnisliste je Klasse als Text-, HTML- oder PDF-Datei schreiben;"),
            QStringLiteral("Check-Listen (11, 21-24, 26) einmal für alle gewählten Klassen als PDF")};
}

QList<CommandOption> ListCommand::options() const
{
    return {{QStringLiteral("--type"), QStringLiteral("T")},
            {QStringLiteral("--class"), QStringLiteral("N[,N...]|all")},
            {QStringLiteral("--format"), QStringLiteral("txt|html|pdf")},
            {QStringLiteral("--out"), QStringLiteral("ORDNER")},
            {QStringLiteral("--status"), QStringLiteral("S")},
            {QStringLiteral("--race"), QStringLiteral("W")},
            {QStringLiteral("--boats"), QStringLiteral("all|third|N")},
            {QStringLiteral("--sailors"), QStringLiteral("all|with-check-in|without-check-in")},
            {QStringLiteral("--empty-rows"), QStringLiteral("N")},
            {QStringLiteral("--columns"), QStringLiteral("auto|1|2|3")},
            {QStringLiteral("--boat-count"), QStringLiteral("N")},
            {QStringLiteral("--team-discards"), QStringLiteral("K")},
            {QStringLiteral("--print-flags"), QStringLiteral("F")},
            {QStringLiteral("--without-club"), QString()},
            {QStringLiteral("--home-town"), QString()},
            {QStringLiteral("--lang"), QStringLiteral("de|en")}};
}

bool ListCommand::drawsLists(const QStringList &words) const
{
    // Decided before the call is read: in doubt (no format, or "pdf" anywhere) the GUI
    // application is started.
    const qsizetype format = words.lastIndexOf(QStringLiteral("--format"));
    // A missing --format, or one given as the last word, draws lists; any word equal to "pdf" also
    // does, even a path or another option's value. When --format appears more than once, the last
    // one decides.
    if (format < 0 || format + 1 >= words.size() || words.contains(QLatin1String("pdf")))
        return true;
    const QString &value = words[format + 1];
    // Any other value, including one parse will refuse, counts as drawing.
    return value != QLatin1String("txt") && value != QLatin1String("html");
}

ExitCode ListCommand::parse(CommandCall &call, const QStringList &words)
{
    ListOptions &o = m_options;
    // Without --race the race stays 0; a given race must lie between 1 and MaxRaces.
    o.choice.race = 0;
    bool typeGiven = false, classGiven = false, formatGiven = false;
    const ExitCode read = readArguments(call, words, [&](const CommandArgument &argument) {
        const QString &a = argument.option;
        const QString &value = argument.value;
        QString refusal;
        if (a == QLatin1String("--type")) {
            typeGiven = true;
            o.choice.listType = ListType::fromText(value);
            // ListType::fromText gives 0 for a type it does not know.
            if (o.choice.listType == 0)
                refusal = QStringLiteral("Listentyp '%1' gibt es nicht als Datei (Text: 12, 131, 233, 235, 238, 240, 245, "
                                         "246, 248; HTML: 12, 131, 233, 235, 238, 245, 246, 249, 250; PDF: 11, 12, 13, "
                                         "14, 21, 22, 23, 24, 25, 26, 131, 233, 235, 238, 240, 245, 246, 249, 250).")
                              .arg(value);
        } else if (a == QLatin1String("--class")) {
            classGiven = true;
            if (!parseClassList(value, o.classNumbers))
                refusal = QStringLiteral("'%1' ist keine gültige Klassen-Nr. (1 bis 15, mehrere mit Komma, oder all).")
                              .arg(value);
        } else if (a == QLatin1String("--format")) {
            formatGiven = true;
            if (value == QLatin1String("txt"))
                o.format = ListFormat::Text;
            else if (value == QLatin1String("html"))
                o.format = ListFormat::Html;
            else if (value == QLatin1String("pdf"))
                o.format = ListFormat::Pdf;
            else
                refusal = QStringLiteral("--format erwartet txt, html oder pdf, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--out")) {
            o.outFolder = value;
        } else if (a == QLatin1String("--status")) {
            bool ok = false;
            o.choice.status = value.toInt(&ok);
            if (!ok || o.choice.status < 0 || o.choice.status > 2)
                refusal = QStringLiteral("Ergebnis-Status '%1' gibt es nicht (0 vorläufiges Zwischen-Ergebnis, "
                                         "1 Zwischen-Ergebnis, 2 End-Ergebnis).")
                              .arg(value);
        } else if (a == QLatin1String("--race")) {
            bool ok = false;
            o.choice.race = value.trimmed().toInt(&ok);
            // The trimmed text is kept alongside the number; an invalid value is refused anyway.
            o.choice.raceText = value.trimmed();
            if (!ok || o.choice.race < 1 || o.choice.race > MaxRaces)
                refusal = QStringLiteral("'%1' ist keine gültige Wettfahrt-Nr. (1 bis 15).").arg(value);
        } else if (a == QLatin1String("--boats")) {
            if (!parseBoatSelection(value, o.choice))
                refusal = QStringLiteral("--boats erwartet all, third oder eine Anzahl ab 1, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--sailors")) {
            if (value == QLatin1String("all"))
                o.choice.sailors = SailorChoice::All;
            else if (value == QLatin1String("with-check-in"))
                o.choice.sailors = SailorChoice::WithCheckIn;
            else if (value == QLatin1String("without-check-in"))
                o.choice.sailors = SailorChoice::WithoutCheckIn;
            else
                refusal = QStringLiteral("--sailors erwartet all, with-check-in oder without-check-in, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--empty-rows")) {
            bool ok = false;
            o.choice.emptyRows = value.toInt(&ok);
            if (!ok || o.choice.emptyRows < 0 || o.choice.emptyRows > 999)
                refusal = QStringLiteral("--empty-rows erwartet eine Anzahl von 0 bis 999, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--columns")) {
            bool ok = false;
            // "auto" stores 0 and leaves ok false, which is why ok is checked only for other
            // values.
            o.choice.pageColumns = value == QLatin1String("auto") ? 0 : value.toInt(&ok);
            if (value != QLatin1String("auto") && (!ok || o.choice.pageColumns < 1 || o.choice.pageColumns > 3))
                refusal = QStringLiteral("--columns erwartet auto, 1, 2 oder 3, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--boat-count")) {
            bool ok = false;
            o.choice.boatCount = value.toInt(&ok);
            // The flag is set before the range check, but an out-of-range count is refused anyway.
            o.boatCountGiven = true;
            if (!ok || o.choice.boatCount < 1 || o.choice.boatCount > 999)
                refusal = QStringLiteral("--boat-count erwartet eine Anzahl von 1 bis 999, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--team-discards")) {
            bool ok = false;
            o.choice.teamDiscards = value.toInt(&ok);
            if (!ok || o.choice.teamDiscards < 0 || o.choice.teamDiscards > TeamScoring::MaxDiscards)
                refusal = QStringLiteral("--team-discards erwartet 0 bis 3, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--print-flags")) {
            bool ok = false;
            o.choice.printFlags = value.toInt(&ok);
            // The value is a sum of the flags 1, 2 and 4, so 5 asks for the wind and course data
            // and the regatta note.
            if (!ok || o.choice.printFlags < 0 || o.choice.printFlags > 7)
                refusal = QStringLiteral("--print-flags erwartet 0 bis 7 (1 Wind- und Bahn-Daten, 2 Wettfahrt-Zeiten, "
                                         "4 Hinweis zur Regatta), nicht '%1'.")
                              .arg(value);
        } else if (a == QLatin1String("--without-club")) {
            o.choice.withoutClubData = true;
        } else if (a == QLatin1String("--home-town")) {
            o.choice.homeTown = true;
        } else if (a == QLatin1String("--lang")) {
            if (!parseListLanguage(value, o.choice))
                refusal = QStringLiteral("--lang erwartet de oder en, nicht '%1'.").arg(value);
        } else {
            m_groupPath = value;
        }
        return refusal.isEmpty() ? ExitCode::Done : call.refuse(refusal);
    });
    if (read != ExitCode::Done)
        return read;
    // The clubs list and the fee statement cover the whole regatta: no class to name.
    if (typeGiven && ListType::isRegattaWide(o.choice.listType))
        classGiven = true;
    // Everything is required after reading, except that the regatta-wide types are treated as
    // having their class given.
    if (!isGroupFile(m_groupPath) || !typeGiven || !classGiven || !formatGiven || o.outFolder.isEmpty())
        return call.wrongCall(QStringLiteral("list erwartet GRUPPE.r47 --type T --class N[,N…]|all --format txt|html|pdf --out ORDNER"));
    // The format is checked against the type in the order HTML, PDF, text; an unknown type was
    // already refused while the options were read.
    if (o.format == ListFormat::Html && !ListType::hasHtmlFile(o.choice.listType))
        return call.refuse(QStringLiteral("Listentyp %1 gibt es nicht als HTML-Datei.").arg(o.choice.listType));
    if (o.format == ListFormat::Pdf && !PrintedLists::isPrintable(o.choice.listType))
        return call.refuse(QStringLiteral("Listentyp %1 gibt es (noch) nicht als PDF-Datei (PDF: 11, 12, 13, 14, 21, 22, 23, 24, "
                                          "25, 26, 131, 233, 235, 238, 240, 245, 246, 249, 250).")
                               .arg(o.choice.listType));
    if (o.format == ListFormat::Text && !ListType::hasTextFile(o.choice.listType))
        return call.refuse(QStringLiteral("Listentyp %1 gibt es nicht als Text-Datei.").arg(o.choice.listType));
    return ExitCode::Done;
}

ExitCode ListCommand::prepare(CommandCall &call)
{
    if (const QString refusal = outputFolderRefusal(m_options.outFolder); !refusal.isEmpty())
        return call.refuse(refusal);
    return ExitCode::Done;
}

ExitCode ListCommand::work(CommandCall &call, OpenRegatta &regatta)
{
    const ListOptions &options = m_options;
    auto &[ui, dm, group, rules] = regatta;
    QTextStream &out = call.out();
    QList<int> classes;
    int missing = 0;
    // missing keeps the first chosen number the cache lacks; the chosen numbers are sorted, so
    // this is the smallest.
    for (int n : options.classNumbers)
        if (!dm.classCache.exists(n) && missing == 0)
            missing = n;
    // With no class named, every existing class from 1 to MaxClasses is taken, in ascending order.
    for (int n = 1; n <= MaxClasses; ++n)
        if (dm.classCache.exists(n) && (options.classNumbers.isEmpty() || options.classNumbers.contains(n)))
            classes << n;
    ListChoice choice = options.choice;
    // The finish and mark lists have as many rows as the chosen classes have boats, as the
    // print page presets it.
    if (!options.boatCountGiven)
        choice.boatCount = primaryClassBoats(dm, classes);
    // The command is refused when a named class is absent, or when no class exists and the list is
    // not regatta-wide.
    if (missing > 0 || (classes.isEmpty() && !ListType::isRegattaWide(choice.listType)))
        return call.refuse(QStringLiteral("Die Klassen-Nr. %1  existiert nicht!").arg(missing));
    const CliProgramSettings settings = CliProgramSettings::read(call.iniFolder());
    // Full club names come from the program's club database, when there is one; it is only
    // read.
    LongLivedDatabases databases(dm, ui);
    // A configured path that does not exist is passed over without a message.
    if (!settings.clubsDatabase.isEmpty() && QFileInfo::exists(settings.clubsDatabase)) {
        databases.setClubsPath(settings.clubsDatabase);
        databases.AutoOpenClubsForReading();
    }
    SystemClock clock;
    ListWriter writer(dm, ui, &group, clock);
    writer.setSettings(settings.listSettings());
    // The writer gets the folder as an absolute path and returns the files it wrote.
    const QStringList written = writer.write(classes, choice, options.format, QFileInfo(options.outFolder).absoluteFilePath());
    for (const QString &file : written)
        out << file << '\n';
    out.flush();
    // Each file kept after the overwrite question is reported separately.
    for (const QString &file : writer.notWritten())
        ui.message(MsgKind::Error, notOverwrittenMessage(file), Buttons::Ok);
    // A chosen class without its list is no success, whatever else was written.
    if (!writer.skippedClasses().isEmpty() && !written.isEmpty()) {
        // This message appears only when something was written; when nothing was, the exit code
        // below already shows the failure.
        QStringList numbers;
        for (int n : writer.skippedClasses())
            numbers << QString::number(n);
        ui.message(MsgKind::Error,
                   QStringLiteral("Für die Klassen-Nr. %1 wurde keine Liste geschrieben.").arg(numbers.join(QStringLiteral(", "))),
                   Buttons::Ok);
    }
    // The databases are closed before returning, on every path after they were opened.
    databases.CloseAll();
    // Success needs at least one file written, no failed file and no skipped class.
    return written.isEmpty() || writer.failed() || !writer.skippedClasses().isEmpty() ? ExitCode::Refused : ExitCode::Done;
}

} // namespace kelvane
