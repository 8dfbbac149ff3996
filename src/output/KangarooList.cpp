/*
 * Finds the class that uses kangaroo starts, loads that class's boats from the Segler table, and
 * renders a kangaroo start result in three forms: a printed report definition, tab-separated text
 * lines and a proposed PDF file name. load reads the regatta once, then scans every boat row in
 * stored order and keeps the boats of the given class. printed copies the result rows into the
 * report's record callback and bolds the first line of each new yardstick.
 */
#include "output/KangarooList.h"

#include "data/ClassCache.h"
#include "data/TableBulk.h"
#include "data/TDataModule2.h"
#include "output/ListCaptions.h"
#include "output/ListSource.h"

#include <memory>

namespace kelvane::KangarooList {

// Returns the lowest class number from 1 to MaxClasses that is marked kangaroo, or 0 when no class
// is.
int kangarooClass(const ClassCache &cache)
{
    for (int n = 1; n <= MaxClasses; ++n)
        if (cache.exists(n) && cache[n].kangaroo)
            return n;
    return 0;
}

Source load(TDataModule2 &dm, int classNumber)
{
    Source src;
    src.classNumber = classNumber;
    src.className = dm.classCache.exists(classNumber) ? dm.classCache[classNumber].name : QString();
    const ListRegatta regatta = loadListRegatta(dm);
    src.regattaDate = regatta.date;
    src.individualCorrection = regatta.yardstickCorrection;
    const QString mine = QString::number(classNumber);
    // The fields are read by their index in this list, so text(0) is PKl and text(7) is StmVName;
    // the two must change together.
    TableScan seg(dm.Segler.filePath(), {"PKl", "Ystck", "YstckK", "SNr", "YachtName", "Boot", "StmName", "StmVName"},
                  QString(), TableScan::StoredOrder);
    while (seg.next()) {
        // The class field is compared after trimming, so padded values such as " 3" still match
        // class 3.
        if (seg.text(0).trimmed() != mine)
            continue;
        KangarooStart::Boat b;
        b.yardstick = seg.text(1);
        b.correction = seg.text(2);
        b.sailNumber = seg.text(3);
        // The yacht name is kept only when the regatta shows yachts beside sail numbers; otherwise
        // it stays empty.
        b.yachtName = regatta.yachtBesideSail ? seg.text(4) : QString();
        b.boatType = seg.text(5);
        b.helm = joinNames(seg.text(6).trimmed(), seg.text(7).trimmed(), regatta.nameStructure);
        src.boats.push_back(std::move(b));
    }
    return src;
}

Report::Definition printed(const Source &src, const KangarooStart::Result &result, const Header &header)
{
    Report::Definition d;
    d.fontPt = 10;
    d.title = QStringLiteral("Känguruh-Startliste");
    d.headerRight = QStringLiteral("Gedruckt:  ") + header.printedAt;
    d.subtitleBold = false;
    QString first = QStringLiteral("Wertungsklasse:  %1 - %2").arg(src.classNumber).arg(src.className);
    if (!src.regattaDate.trimmed().isEmpty())
        first = src.regattaDate.trimmed() + QStringLiteral("      ") + first;
    if (!header.organiserShort.trimmed().isEmpty())
        first = header.organiserShort.trimmed() + QStringLiteral("      ") + first;
    // The date and the organiser are put in front of the class only when they are not blank. The
    // zero-boat yardstick is the first row's yardstick, or empty when there are no rows.
    d.subtitle << first
               << QStringLiteral("Wettfahrt:  %1      Nullboot-Yardstick:  %2      Geplante WF-Dauer:  %3")
                      .arg(header.race)
                      .arg(result.rows.empty() ? QString() : result.rows.front().yardstickText)
                      .arg(header.duration);
    d.columns = QStringList{QStringLiteral("Ystick"), QStringLiteral("Startzeit"), QStringLiteral("Segel-Nr."),
                            QStringLiteral("Yachtname"), QStringLiteral("Bootstyp"), QStringLiteral("Steuermann/frau")};
    d.columnSizes = {{}, {}, {0, 0, false, true}};
    d.footer = listFooterText();

    // Copies the rows so the callback owns them and its cursor. The cursor only moves forward, so
    // the records can be read through once; the boat type is cut to 21 characters.
    auto rows = std::make_shared<std::vector<KangarooStart::Row>>(result.rows);
    auto next = std::make_shared<size_t>(0);
    d.nextRecord = [rows, next]() -> std::optional<Report::Record> {
        if (*next >= rows->size())
            return std::nullopt;
        const KangarooStart::Row &r = (*rows)[(*next)++];
        return Report::Record{{r.yardstickText, r.offsetText, r.sailNumber.trimmed(), r.yachtName, r.boatType.left(21), r.helm}, {}};
    };
    // Yardstick and start time bold where a new yardstick begins: the line before (on this
    // page or the last) had another one.
    auto previous = std::make_shared<QString>();
    // previous persists across bands and pages, so a yardstick carried over from the last line of
    // the previous page is not bolded again. Only detail bands are marked.
    d.beforeBand = [previous](Report::Band &band, int) {
        if (band.kind != Report::BandKind::Detail)
            return true;
        for (Report::Line &line : band.lines) {
            if (line.cells.isEmpty())
                continue;
            const QString yardstick = line.cells[0].text;
            const bool first = yardstick != *previous;
            *previous = yardstick;
            for (qsizetype i = 0; i < line.cells.size() && i < 2; ++i)
                line.cells[i].bold = first;
        }
        return true;
    };
    return d;
}

// The same six fields as the printed columns, tab-separated, but with the boat type left at full
// length.
QStringList textLines(const KangarooStart::Result &result)
{
    QStringList lines;
    for (const KangarooStart::Row &r : result.rows)
        lines << r.yardstickText + u'\t' + r.offsetText + u'\t' + r.sailNumber.trimmed() + u'\t' + r.yachtName + u'\t'
                + r.boatType + u'\t' + r.helm;
    return lines;
}

// For example, class "Yardstick" and race 2 give "Kaenguruh_Yardstick_Wf2.pdf" before safeFileName
// is applied.
QString proposedName(const Source &src, int race)
{
    return safeFileName(QStringLiteral("Kaenguruh_%1_Wf%2.pdf").arg(src.className).arg(race));
}

} // namespace kelvane::KangarooList
