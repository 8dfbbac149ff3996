#include "cli/ListCommand.h"

#include "cli/CommandGroup.h"

#include "cli/BatchUserInterface.h"
#include "cli/CliProgramSettings.h"
#include "common/Clock.h"
#include "data/FileGroup.h"
#include "data/LongLivedDatabases.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "output/CheckListSource.h"
#include "output/PrintedLists.h"
#include "output/Publisher.h"

#include <QFileInfo>

#include <algorithm>

namespace kelvane {

bool parseListLanguage(const QString &text, ListChoice &choice)
{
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
    classes.clear();
    if (text == QLatin1String("all"))
        return true;
    for (const QString &part : text.split(u',')) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > 15)
            return false;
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
    return Publisher::folderRefusal(folder);
}

ListOptions parseListOptions(const QStringList &args)
{
    ListOptions o;
    o.choice.race = 0;
    bool typeGiven = false, classGiven = false, formatGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        const QString value = hasValue ? args[i + 1] : QString();
        if (a == QLatin1String("--type") && hasValue) {
            ++i;
            typeGiven = true;
            o.choice.listType = ListType::fromText(value);
            if (o.choice.listType == 0)
                o.refusal = QStringLiteral("Listentyp '%1' gibt es nicht als Datei (Text: 12, 131, 233, 235, 238, 245, 246, "
                                           "248; HTML: 12, 131, 233, 235, 238, 245, 246, 249, 250; PDF: 11, 12, 13, 14, "
                                           "21, 22, 23, 24, 25, 26, 131, 233, 235, 238, 245, 246, 249, 250).")
                                .arg(value);
        } else if (a == QLatin1String("--class") && hasValue) {
            ++i;
            classGiven = true;
            if (!parseClassList(value, o.classNumbers))
                o.refusal = QStringLiteral("'%1' ist keine gültige Klassen-Nr. (1 bis 15, mehrere mit Komma, oder all).")
                                .arg(value);
        } else if (a == QLatin1String("--format") && hasValue) {
            ++i;
            formatGiven = true;
            if (value == QLatin1String("txt"))
                o.format = ListFormat::Text;
            else if (value == QLatin1String("html"))
                o.format = ListFormat::Html;
            else if (value == QLatin1String("pdf"))
                o.format = ListFormat::Pdf;
            else
                o.refusal = QStringLiteral("--format erwartet txt, html oder pdf, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--out") && hasValue) {
            o.outFolder = args[++i];
        } else if (a == QLatin1String("--status") && hasValue) {
            ++i;
            bool ok = false;
            o.choice.status = value.toInt(&ok);
            if (!ok || o.choice.status < 0 || o.choice.status > 2)
                o.refusal = QStringLiteral("Ergebnis-Status '%1' gibt es nicht (0 vorläufiges Zwischen-Ergebnis, "
                                           "1 Zwischen-Ergebnis, 2 End-Ergebnis).")
                                .arg(value);
        } else if (a == QLatin1String("--race") && hasValue) {
            ++i;
            bool ok = false;
            o.choice.race = value.trimmed().toInt(&ok);
            o.choice.raceText = value.trimmed();
            if (!ok || o.choice.race < 1 || o.choice.race > 15)
                o.refusal = QStringLiteral("'%1' ist keine gültige Wettfahrt-Nr. (1 bis 15).").arg(value);
        } else if (a == QLatin1String("--boats") && hasValue) {
            ++i;
            if (!parseBoatSelection(value, o.choice))
                o.refusal = QStringLiteral("--boats erwartet all, third oder eine Anzahl ab 1, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--sailors") && hasValue) {
            ++i;
            if (value == QLatin1String("all"))
                o.choice.sailors = SailorChoice::All;
            else if (value == QLatin1String("with-check-in"))
                o.choice.sailors = SailorChoice::WithCheckIn;
            else if (value == QLatin1String("without-check-in"))
                o.choice.sailors = SailorChoice::WithoutCheckIn;
            else
                o.refusal = QStringLiteral("--sailors erwartet all, with-check-in oder without-check-in, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--empty-rows") && hasValue) {
            ++i;
            bool ok = false;
            o.choice.emptyRows = value.toInt(&ok);
            if (!ok || o.choice.emptyRows < 0 || o.choice.emptyRows > 999)
                o.refusal = QStringLiteral("--empty-rows erwartet eine Anzahl von 0 bis 999, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--columns") && hasValue) {
            ++i;
            bool ok = false;
            o.choice.pageColumns = value == QLatin1String("auto") ? 0 : value.toInt(&ok);
            if (value != QLatin1String("auto") && (!ok || o.choice.pageColumns < 1 || o.choice.pageColumns > 3))
                o.refusal = QStringLiteral("--columns erwartet auto, 1, 2 oder 3, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--boat-count") && hasValue) {
            ++i;
            bool ok = false;
            o.choice.boatCount = value.toInt(&ok);
            o.boatCountGiven = true;
            if (!ok || o.choice.boatCount < 1 || o.choice.boatCount > 999)
                o.refusal = QStringLiteral("--boat-count erwartet eine Anzahl von 1 bis 999, nicht '%1'.").arg(value);
        } else if (a == QLatin1String("--print-flags") && hasValue) {
            ++i;
            bool ok = false;
            o.choice.printFlags = value.toInt(&ok);
            if (!ok || o.choice.printFlags < 0 || o.choice.printFlags > 7)
                o.refusal = QStringLiteral("--print-flags erwartet 0 bis 7 (1 Wind- und Bahn-Daten, 2 Wettfahrt-Zeiten, "
                                           "4 Hinweis zur Regatta), nicht '%1'.")
                                .arg(value);
        } else if (a == QLatin1String("--without-club")) {
            o.choice.withoutClubData = true;
        } else if (a == QLatin1String("--home-town")) {
            o.choice.homeTown = true;
        } else if (a == QLatin1String("--lang") && hasValue) {
            ++i;
            if (!parseListLanguage(value, o.choice))
                o.refusal = QStringLiteral("--lang erwartet de oder en, nicht '%1'.").arg(value);
        } else if (o.groupPath.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            o.groupPath = a;
        } else {
            o.usageError = QStringLiteral("list: unbekanntes Argument '%1'").arg(a);
            return o;
        }
        if (!o.refusal.isEmpty())
            return o;
    }
    // The clubs list and the fee statement cover the whole regatta: no class to name.
    if (typeGiven && ListType::isRegattaWide(o.choice.listType))
        classGiven = true;
    if (!o.groupPath.endsWith(QLatin1String(".r47"), Qt::CaseInsensitive) || !typeGiven || !classGiven || !formatGiven
        || o.outFolder.isEmpty()) {
        o.usageError = QStringLiteral("list erwartet GRUPPE.r47 --type T --class N[,N…]|all --format txt|html|pdf --out ORDNER");
        return o;
    }
    if (o.format == ListFormat::Html && !ListType::hasHtmlFile(o.choice.listType))
        o.refusal = QStringLiteral("Listentyp %1 gibt es nicht als HTML-Datei.").arg(o.choice.listType);
    else if (o.format == ListFormat::Pdf && !PrintedLists::isPrintable(o.choice.listType))
        o.refusal = QStringLiteral("Listentyp %1 gibt es (noch) nicht als PDF-Datei (PDF: 11, 12, 13, 14, 21, 22, 23, 24, "
                                   "25, 26, 131, 233, 235, 238, 245, 246, 249, 250).")
                        .arg(o.choice.listType);
    else if (o.format == ListFormat::Text && !ListType::hasTextFile(o.choice.listType))
        o.refusal = QStringLiteral("Listentyp %1 gibt es nicht als Text-Datei.").arg(o.choice.listType);
    return o;
}

int runListCommand(const ListOptions &options, bool yes, QTextStream &out, QTextStream &err)
{
    BatchUserInterface ui(yes, &err);
    if (const QString refusal = outputFolderRefusal(options.outFolder); !refusal.isEmpty()) {
        ui.message(MsgKind::Error, refusal, Buttons::Ok);
        err.flush();
        return 1;
    }
    TDataModule2 dm;
    FileGroup group(dm, ui);
    if (!openGroupForCommand(group, options.groupPath, err))
        return 1;
    int exitCode = 1;
    {
        RecordRules rules{dm, group, ui};
        rules.reloadClassCache();
        QList<int> classes;
        int missing = 0;
        for (int n : options.classNumbers)
            if (!dm.classCache.exists(n) && missing == 0)
                missing = n;
        for (int n = 1; n <= 15; ++n)
            if (dm.classCache.exists(n) && (options.classNumbers.isEmpty() || options.classNumbers.contains(n)))
                classes << n;
        ListChoice choice = options.choice;
        // The finish and mark lists have as many rows as the chosen classes have boats, as
        // the print page presets it.
        if (!options.boatCountGiven)
            choice.boatCount = primaryClassBoats(dm, classes);
        if (missing > 0 || (classes.isEmpty() && !ListType::isRegattaWide(choice.listType))) {
            ui.message(MsgKind::Error, QStringLiteral("Die Klassen-Nr. %1  existiert nicht!").arg(missing), Buttons::Ok);
        } else {
            const CliProgramSettings settings = CliProgramSettings::read(options.iniFolder);
            // Full club names come from the program's club database, when there is one.
            LongLivedDatabases databases(dm, ui);
            if (!settings.clubsDatabase.isEmpty() && QFileInfo::exists(settings.clubsDatabase)) {
                databases.setClubsPath(settings.clubsDatabase);
                databases.AutoOpenClubs();
            }
            SystemClock clock;
            ListWriter writer(dm, ui, &group, clock);
            writer.setSettings(settings.listSettings());
            const QStringList written =
                writer.write(classes, choice, options.format, QFileInfo(options.outFolder).absoluteFilePath());
            for (const QString &file : written)
                out << file << '\n';
            out.flush();
            for (const QString &file : writer.notWritten())
                ui.message(MsgKind::Error, notOverwrittenMessage(file), Buttons::Ok);
            // A chosen class without its list is no success, whatever else was written.
            if (!writer.skippedClasses().isEmpty() && !written.isEmpty()) {
                QStringList numbers;
                for (int n : writer.skippedClasses())
                    numbers << QString::number(n);
                ui.message(MsgKind::Error,
                           QStringLiteral("Für die Klassen-Nr. %1 wurde keine Liste geschrieben.").arg(numbers.join(QStringLiteral(", "))),
                           Buttons::Ok);
            }
            exitCode = written.isEmpty() || writer.failed() || !writer.skippedClasses().isEmpty() ? 1 : 0;
            databases.CloseAll();
        }
    }
    // The silent scoring runs only served the lists: the group stays as it was saved.
    group.MarkSaved();
    group.CloseFileGroup();
    err.flush();
    return exitCode;
}

} // namespace kelvane
