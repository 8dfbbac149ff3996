#include "cli/PublishCommand.h"

#include "cli/CommandGroup.h"

#include "cli/BatchUserInterface.h"
#include "cli/CliProgramSettings.h"
#include "cli/ListCommand.h"
#include "common/Clock.h"
#include "common/TextFile.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "output/HtmlLists.h"
#include "output/ListWriter.h"
#include "scoring/RaceMarks.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kelvane {

QStringList publishIndexPage(const QString &regattaName, const QString &regattaDate, const QString &stamp,
                             const QList<PublishedList> &lists, bool english)
{
    using HtmlLists::escaped;
    QStringList page{QStringLiteral("<HTML><HEAD><TITLE>") + escaped(regattaName) + QStringLiteral("</TITLE>"),
                     QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"),
                     QStringLiteral("<STYLE type=text/css>"),
                     QStringLiteral("<!--"),
                     QStringLiteral("BODY {Font-Family: Arial, Helvetica;}"),
                     QStringLiteral("-->"),
                     QStringLiteral("</STYLE>"),
                     QStringLiteral("</HEAD>"),
                     QStringLiteral("<BODY>"),
                     QStringLiteral("<H2>") + escaped(regattaName) + QStringLiteral("</H2>"),
                     QStringLiteral("<P>") + escaped(regattaDate) + QStringLiteral("</P>"),
                     QStringLiteral("<H3>") + (english ? QStringLiteral("Results") : QStringLiteral("Ergebnisse"))
                         + QStringLiteral("</H3>"),
                     QStringLiteral("<UL>")};
    auto link = [](const QString &file, const QString &text) {
        return QStringLiteral("<A href=\"") + escaped(QString::fromLatin1(QUrl::toPercentEncoding(file)))
            + QStringLiteral("\">") + escaped(text) + QStringLiteral("</A>");
    };
    for (const PublishedList &l : lists)
        page << QStringLiteral("<LI>") + link(l.page, l.className)
                    + (l.pdf.isEmpty() ? QString() : QStringLiteral(" (") + link(l.pdf, QStringLiteral("PDF")) + u')')
                    + QStringLiteral("</LI>");
    page << QStringLiteral("</UL>")
         << QStringLiteral("<P><font size=1>") + (english ? QStringLiteral("Produced:  ") : QStringLiteral("Stand:  "))
                + escaped(stamp) + QStringLiteral("</font></P>")
         << QStringLiteral("</BODY></HTML>");
    return page;
}

int runPublishCommand(const QStringList &args, const QString &iniFolder, bool yes, QTextStream &out, QTextStream &err,
                      QString &usageError)
{
    QString groupPath, folder;
    ListChoice choice;
    bool pdf = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--out") && i + 1 < args.size()) {
            folder = args[++i];
        } else if (a == QLatin1String("--pdf")) {
            pdf = true;
        } else if (a == QLatin1String("--lang") && i + 1 < args.size()) {
            if (!parseListLanguage(args[++i], choice)) {
                err << "Fehler: --lang erwartet de oder en, nicht '" << args[i] << "'.\n";
                err.flush();
                return 1;
            }
        } else if (groupPath.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            groupPath = a;
        } else {
            usageError = QStringLiteral("publish: unbekanntes Argument '%1'").arg(a);
            return 2;
        }
    }
    if (!groupPath.endsWith(QLatin1String(".r47"), Qt::CaseInsensitive) || folder.isEmpty()) {
        usageError = QStringLiteral("publish erwartet GRUPPE.r47 --out ORDNER [--pdf]");
        return 2;
    }

    BatchUserInterface ui(yes, &err);
    if (const QString refusal = outputFolderRefusal(folder); !refusal.isEmpty()) {
        ui.message(MsgKind::Error, refusal, Buttons::Ok);
        err.flush();
        return 1;
    }
    TDataModule2 dm;
    FileGroup group(dm, ui);
    if (!openGroupForCommand(group, groupPath, err))
        return 1;
    int exitCode = 1;
    {
        RecordRules rules{dm, group, ui};
        rules.reloadClassCache();
        const CliProgramSettings settings = CliProgramSettings::read(iniFolder);
        SystemClock clock;
        ListWriter writer(dm, ui, &group, clock);
        writer.setCurrentFactor(settings.currentFactor);
        writer.setOrganiser(settings.organiserClub, settings.racingArea);
        writer.setGraphicsFolder(settings.graphicsFolder);

        // Every list is built before the first file is written, so a class that cannot be
        // listed leaves the folder as it was.
        QList<BuiltList> lists, pdfs;
        QList<PublishedList> links;
        bool complete = true;
        for (int n = 1; n <= 15; ++n) {
            if (!dm.classCache.exists(n) || !dm.Klassen.findKey({n}))
                continue;
            const RaceMarks marks = RaceMarks::fromText(dm.Klassen.text(QStringLiteral("Gewert_Wf")));
            if (marks.countedRaces() == 0)
                continue; // a class not scored yet has nothing to publish
            ListChoice c = choice;
            c.listType = marks.lastCountedRace() <= 4 ? ListType::Results4 : ListType::Results15;
            std::optional<BuiltList> list = writer.build(n, c, ListFormat::Html);
            if (!list) {
                complete = false;
                continue;
            }
            links << PublishedList{dm.classCache[n].name, list->proposedName, {}};
            lists << *list;
            if (pdf) {
                // The printed pages of the same list beside the page.
                std::optional<BuiltList> pages = writer.build(n, c, ListFormat::Pdf);
                if (!pages) {
                    complete = false;
                    continue;
                }
                links.last().pdf = pages->proposedName;
                pdfs << *pages;
            }
        }
        if (lists.isEmpty()) {
            ui.message(MsgKind::Error, QStringLiteral("Keine Klasse dieser Regatta ist gewertet: es gibt nichts zu veröffentlichen."),
                       Buttons::Ok);
        } else if (complete) {
            const ListRegatta regatta = loadListRegatta(dm);
            const bool english = choice.language ? *choice.language == ListLanguage::English
                                                 : regatta.language == ListLanguage::English;
            lists << BuiltList{QStringLiteral("index.htm"),
                               publishIndexPage(regatta.name, regatta.date, listTimeStamp(clock.now()), links, english)};
            const QDir dir(QFileInfo(folder).absoluteFilePath());
            exitCode = 0;
            for (const BuiltList &list : lists) {
                QString why;
                const QString path = dir.filePath(list.proposedName);
                if (!TextFile::writeLines(path, list.lines, &why)) {
                    ui.message(MsgKind::Error, ListWriter::openFailure(ListFormat::Html) + u'\r' + why, Buttons::Ok);
                    exitCode = 1;
                    break;
                }
                out << path << '\n';
            }
            for (const BuiltList &list : exitCode == 0 ? pdfs : QList<BuiltList>{}) {
                const QString path = dir.filePath(list.proposedName);
                if (!Report::writePdf(list.pages, path)) {
                    ui.message(MsgKind::Error, ListWriter::openFailure(ListFormat::Pdf), Buttons::Ok);
                    exitCode = 1;
                    break;
                }
                out << path << '\n';
            }
            out.flush();
        }
    }
    group.MarkSaved();
    group.CloseFileGroup();
    err.flush();
    return exitCode;
}

} // namespace kelvane
