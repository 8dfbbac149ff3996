/*
 * Publishes the results of a regatta as files in one folder: an HTML results list per scored
 * class, optionally a PDF of each list's printed pages, and an index page linking them. `publish`
 * reads which races of each class are scored, asks the `ListWriter` to build every list in memory,
 * and only then checks the target paths and writes. A failed build, a name clash, a refused
 * overwrite or a failing write each end the run early, and `Outcome` reports what happened.
 * `publishFromWindow` wraps `publish` with the folder and PDF questions and the final message; the
 * remaining static members only supply texts and the index page.
 */
#include "output/Publisher.h"

#include "common/Clock.h"
#include "common/Numbers.h"
#include "common/TextFile.h"
#include "common/UserInterface.h"
#include "data/FileGroup.h"
#include "data/TableBulk.h"
#include "data/TDataModule2.h"
#include "output/HtmlLists.h"
#include "output/ListSource.h"
#include "scoring/RaceMarks.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QUrl>

namespace kelvane {

Publisher::Publisher(TDataModule2 &dm, UserInterface &ui, FileGroup *group, const Clock &clock)
    : m_dm(dm), m_ui(ui), m_group(group), m_clock(clock), m_writer(dm, ui, group, clock)
{
}

QString Publisher::folderRefusal(const QString &folder)
{
    const QFileInfo info(folder);
    // A missing path and a path that is a file both give the first refusal, so the caller never
    // writes into a non-folder.
    if (!info.isDir())
        return QStringLiteral("Der Ordner \"%1\" existiert nicht.").arg(folder);
    if (!info.isWritable())
        return QStringLiteral("In den Ordner \"%1\" kann nicht geschrieben werden.").arg(folder);
    return {};
}

QString Publisher::nothingScoredMessage()
{
    return QStringLiteral("Keine Klasse dieser Regatta ist gewertet: es gibt nichts zu veröffentlichen.");
}

QString Publisher::doneMessage(int classes, const QString &folder)
{
    // Lines are broken with "\r". For example, 1 class gives "1 Klasse" and 3 give "3 Klassen",
    // followed by the folder in native separators.
    return QStringLiteral("Die Ergebnisse von %1 %2 wurden im Ordner\r\"%3\"\rveröffentlicht (Übersicht: index.htm).")
        .arg(classes)
        .arg(classes == 1 ? QStringLiteral("Klasse") : QStringLiteral("Klassen"), QDir::toNativeSeparators(folder));
}

QString Publisher::pdfQuestion()
{
    return QStringLiteral("Zu jeder Ergebnisliste auch die Druckseiten als PDF-Datei veröffentlichen?");
}

QString Publisher::folderDialogTitle()
{
    return QStringLiteral("Ergebnisse veröffentlichen: Ordner wählen");
}

QStringList Publisher::indexPage(const QString &regattaName, const QString &regattaDate, const QString &stamp,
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
        // The file name is first percent-encoded so blanks and umlauts in class names survive as a
        // URL, then HTML-escaped for the attribute.
        return QStringLiteral("<A href=\"") + escaped(QString::fromLatin1(QUrl::toPercentEncoding(file)))
            + QStringLiteral("\">") + escaped(text) + QStringLiteral("</A>");
    };
    // One list item per published class, in the order of `lists`, which `publish` fills by class
    // number.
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

Publisher::Outcome Publisher::publish(const QString &folder, bool withPdf)
{
    Outcome outcome;
    // An unusable folder is reported and nothing is built, so `outcome.ok` stays false.
    if (const QString refusal = folderRefusal(folder); !refusal.isEmpty()) {
        m_ui.message(MsgKind::Error, refusal, Buttons::Ok);
        return outcome;
    }
    BusyCursor busy(m_ui);
    ListChoice choice;
    choice.language = m_language;

    // The scored races of every class, read past the views: the window's current class stays.
    QMap<int, RaceMarks> scored;
    // Reads the class table file directly. If a class number appears twice, `QMap::insert` keeps
    // the last row.
    for (TableScan k(m_dm.Klassen.filePath(), {QStringLiteral("KlNr"), QStringLiteral("Gewert_Wf")}); k.next();)
        scored.insert(k.integer(0), RaceMarks::fromText(k.text(1)));

    QList<BuiltList> pages, pdfs;
    QList<PublishedList> links;
    bool complete = true;
    for (int n = 1; n <= MaxClasses; ++n) {
        // Classes are visited by number from 1 up, which fixes the order of the pages, PDFs and
        // index links.
        if (!m_dm.classCache.exists(n) || !scored.contains(n))
            continue;
        const RaceMarks marks = scored.value(n);
        if (marks.countedRaces() == 0)
            continue; // a class not scored yet has nothing to publish
        ListChoice c = choice;
        // The list type follows the last counted race: a last counted race of 3 gives `Results4`,
        // and one of 7 gives `Results15`.
        c.listType = marks.lastCountedRace() <= 4 ? ListType::Results4 : ListType::Results15;
        std::optional<BuiltList> page = m_writer.build(n, c, ListFormat::Html);
        if (!page) {
            // A failed build does not stop the loop, but `complete` turns false, so nothing is
            // written later.
            complete = false;
            continue;
        }
        // The PDF name is filled in below only once the PDF has been built.
        links << PublishedList{m_dm.classCache[n].name, page->proposedName, {}};
        pages << *page;
        if (withPdf) {
            // The printed pages of the same list beside the page.
            std::optional<BuiltList> printed = m_writer.build(n, c, ListFormat::Pdf);
            if (!printed) {
                complete = false;
                // Skips the PDF of this class. Because `complete` is now false, the run still ends
                // before any file is written.
                continue;
            }
            links.last().pdf = printed->proposedName;
            pdfs << *printed;
        }
    }
    if (pages.isEmpty()) {
        // The "nothing scored" message is shown only when no build failed. A failed build returns
        // here without adding that message.
        if (complete)
            m_ui.message(MsgKind::Error, nothingScoredMessage(), Buttons::Ok);
        return outcome;
    }
    // Every build must have succeeded before a single file is touched.
    if (!complete)
        return outcome;

    const ListRegatta regatta = loadListRegatta(m_dm);
    // A language set through `setLanguage` overrides the regatta's own language.
    const bool english = m_language ? *m_language == ListLanguage::English : regatta.language == ListLanguage::English;
    const QDir dir(QFileInfo(folder).absoluteFilePath());
    // Pages first, then their printed pages, the index last.
    struct File {
        QString path;
        // Points into `pages`, `pdfs` or `index`, none of which change while `files` is in use.
        const BuiltList *list;
        ListFormat format;
    };
    const BuiltList index{QStringLiteral("index.htm"),
                          indexPage(regatta.name, regatta.date, listTimeStamp(m_clock.now()), links, english)};
    QList<File> files;
    for (const BuiltList &l : pages)
        files << File{dir.filePath(l.proposedName), &l, ListFormat::Html};
    for (const BuiltList &l : pdfs)
        files << File{dir.filePath(l.proposedName), &l, ListFormat::Pdf};
    files << File{dir.filePath(index.proposedName), &index, ListFormat::Html};

    // Two lists never share a file (class names that would are told apart by ListWriter).
    QSet<QString> targets;
    // Paths are compared case-folded, so names differing only in case count as one target. This
    // also catches a list named like `index.htm`.
    for (const File &f : files)
        if (const QString key = f.path.toCaseFolded(); targets.contains(key)) {
            m_ui.message(MsgKind::Error,
                         ListWriter::writeFailure(f.format, QStringLiteral("Die Datei \"%1\" stünde für zwei Listen.").arg(f.path)),
                         Buttons::Ok);
            return outcome;
        } else {
            targets.insert(key);
        }
    QStringList existing;
    // `isSymLink` also counts a dangling link, for which `exists` alone is false.
    for (const File &f : files)
        if (QFileInfo(f.path).exists() || QFileInfo(f.path).isSymLink())
            existing << f.path;
    // Any answer but Yes keeps every existing file, lists them in `notWritten` and writes nothing.
    if (!existing.isEmpty() && m_ui.message(MsgKind::Warning, overwriteQuestion(), Buttons::YesNo) != Answer::Yes) {
        outcome.notWritten = existing;
        return outcome;
    }
    // Files are written in the order pages, PDFs, index. A failure stops at that file, leaving the
    // earlier ones written and listed in `written` while `ok` stays false.
    for (const File &f : files) {
        QString why;
        const bool ok = f.format == ListFormat::Pdf ? Report::writePdf(f.list->pages, f.path, &why)
                                                    : TextFile::writeLines(f.path, f.list->lines, &why);
        if (!ok) {
            m_ui.message(MsgKind::Error, ListWriter::writeFailure(f.format, why), Buttons::Ok);
            return outcome;
        }
        outcome.written << f.path;
    }
    outcome.ok = true;
    // Counts the classes with an HTML page, whether or not PDFs were included.
    outcome.classes = int(pages.size());
    return outcome;
}

void Publisher::publishFromWindow(QString &folder)
{
    if (!m_dm.Regatta.isOpen())
        return;
    // Posts pending edits so the lists read what is being typed.
    if (m_group)
        m_group->PostAll();
    // The first time the dialog starts in the regatta's folder.
    const QString start = folder.isEmpty() && m_group ? m_group->dataFolder() : folder;
    const std::optional<QString> picked = m_ui.chooseFolder(folderDialogTitle(), start);
    // A cancelled or empty choice ends the command without changing `folder`.
    if (!picked || picked->isEmpty())
        return;
    // The folder is remembered before the PDF question, so it is kept even when that question is
    // cancelled.
    folder = *picked;
    const Answer pdf = m_ui.message(MsgKind::Confirmation, pdfQuestion(), Buttons::YesNoCancel);
    if (pdf == Answer::Cancel)
        return;
    // Yes adds PDFs and No publishes the pages only.
    const Outcome outcome = publish(folder, pdf == Answer::Yes);
    if (outcome.ok)
        m_ui.message(MsgKind::Information, doneMessage(outcome.classes, folder), Buttons::Ok);
}

} // namespace kelvane
