#include "exchange/RegattaCsvExport.h"

#include "common/ErrorReport.h"
#include "common/Numbers.h"
#include "common/TextFile.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace kelvane {

using namespace ExchangeFormat;

namespace {

constexpr int StepStart = 841;

// The step number of a section: 842 regatta … 847 race protocols.
int stepOf(Section section)
{
    return StepStart + 1 + static_cast<int>(section);
}

/// A private cursor on the working file of a view, in the view's primary order.
class Scan {
public:
    Scan(const TableView &like, const QString &name) : m_view(name)
    {
        m_view.setFilePath(like.filePath());
        m_view.open();
    }
    ~Scan() { m_view.close(); }
    TableView &operator*() { return m_view; }
    TableView *operator->() { return &m_view; }

private:
    TableView m_view;
};

} // namespace

RegattaCsvExport::RegattaCsvExport(TDataModule2 &dm, FileGroup &group, UserInterface &ui)
    : m_dm(dm), m_group(group), m_ui(ui)
{
}

QString RegattaCsvExport::proposedFileName() const
{
    if (m_group.untitled() || m_group.currentPath().isEmpty())
        return QStringLiteral("Unbenannt.csv");
    return QFileInfo(m_group.currentPath()).completeBaseName() + QStringLiteral(".csv");
}

QString RegattaCsvExport::exportFileName(const QString &chosen) const
{
    // A folder (an existing one, or any name ending in a separator) gets the proposed file in
    // it, as a save dialog does when a folder is typed; a name without extension gets ".csv",
    // the dialog's default extension.
    const bool folder = chosen.endsWith(QLatin1Char('/')) || chosen.endsWith(QLatin1Char('\\')) || QFileInfo(chosen).isDir();
    if (folder)
        return QDir::cleanPath(QDir(chosen).filePath(proposedFileName()));
    if (QFileInfo(chosen).suffix().isEmpty())
        return chosen + QStringLiteral(".csv");
    return chosen;
}

bool RegattaCsvExport::run(QString &dialogFolder)
{
    FileDialogOptions options;
    options.title = QString::fromUtf8(DialogTitle);
    options.filter = QString::fromUtf8(DialogFilter);
    options.defaultExt = QStringLiteral("csv");
    options.initialDir = dialogFolder.isEmpty() ? QFileInfo(m_group.currentPath()).absolutePath() : dialogFolder;
    options.fileName = proposedFileName();
    const std::optional<QString> chosen = m_ui.saveFile(options);
    if (!chosen || chosen->isEmpty())
        return false;
    const QString path = versionedFileName(exportFileName(*chosen));
    if (!mayOverwrite(m_ui, path))
        return false;
    dialogFolder = QFileInfo(path).absolutePath();
    if (!writeFile(path))
        return false;
    m_ui.message(MsgKind::Information, writtenText(path), Buttons::Ok);
    return true;
}

QString RegattaCsvExport::writtenText(const QString &path)
{
    return QStringLiteral("Die Regattadaten wurden in die CSV-Datei\r") + QDir::toNativeSeparators(path)
        + QStringLiteral("\rexportiert.");
}

bool RegattaCsvExport::writeFile(const QString &path)
{
    setStepNumber(StepStart);
    QString text;
    try {
        for (Section section : AllSections) {
            setStepNumber(stepOf(section));
            for (const QString &line : sectionLines(section)) {
                text += line;
                text += QLatin1String("\r\n");
            }
        }
    } catch (const std::exception &) {
        // Nothing was written: the file (or the one it replaces) is untouched.
        showNumberedError(m_ui);
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Beim Export der Regattadaten in eine CSV-Datei ist ein Fehler aufgetreten!\r"
                                    "Die CSV-Datei wurde nicht geschrieben."),
                     Buttons::Ok);
        return false;
    }
    // Windows-1252 as every installation reads it; a text with a character that code page lacks
    // (a Polish or Czech name, say) goes out as UTF-8 with its mark rather than losing it.
    QByteArray bytes = TextFile::toCp1252(text);
    if (TextFile::fromCp1252(bytes) != text)
        bytes = QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    // Written beside the target and renamed over it: a failure or a kill leaves the earlier
    // export whole.
    QString error;
    if (!TextFile::writeBytes(path, bytes, &error)) {
        setStepNumber(0);
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Fehler beim Speichern der CSV-Datei!\rMöglicherweise enthält der Dateiname unerlaubte Zeichen")
                         + (error.isEmpty() ? QString() : QStringLiteral("\r") + error),
                     Buttons::Ok);
        return false;
    }
    setStepNumber(0);
    return true;
}

QStringList RegattaCsvExport::sectionLines(Section section)
{
    QStringList lines;
    const QChar letter = tableLetter(section);
    TableView *live = nullptr;
    switch (section) {
    case Section::Regatta: live = &m_dm.Regatta; break;
    case Section::Classes: live = &m_dm.Klassen; break;
    case Section::Entries: live = &m_dm.Segler; break;
    case Section::Crews: live = &m_dm.Crew; break;
    case Section::Results: live = &m_dm.Ergeb; break;
    case Section::Protocols: live = &m_dm.Wf; break;
    }
    // A group without crew table (no class sails with more than three) has no crew lines.
    if (!live->isOpen())
        return lines;
    // Every section in the order of its table's key (the entries by `SSNr`, all classes):
    // the same regatta gives the same file whichever way the export is made and whatever
    // order the entries page shows.
    Scan scan(*live, QStringLiteral("Export") + letter);
    for (scan->first(); !scan->eof(); scan->next()) {
        if (section == Section::Classes) {
            const int nr = scan->integer(QStringLiteral("KlNr"));
            if (nr < 1 || nr > MaxClasses)
                continue;
        }
        lines << recordLine(section, *scan);
    }
    // A regatta scored as before writes no rules line: its file stays as older versions wrote it.
    if (section == Section::Regatta && !lines.isEmpty() && rulesEditionOf(*live) != RulesEdition::Legacy)
        lines << rulesLine(rulesEditionOf(*live));
    return lines;
}

QString RegattaCsvExport::recordLine(Section section, const TableView &view) const
{
    QString line = tag(section);
    for (const FieldDescriptor &d : descriptors(section)) {
        line += value(d, section, view);
        line += QLatin1Char(';');
    }
    return line;
}

QString RegattaCsvExport::value(const FieldDescriptor &d, Section section, const TableView &view) const
{
    switch (d.type) {
    case ValueType::Logical:
        return formatLogical(view.logical(d.name), d.name);
    case ValueType::Real:
        return formatReal(view.real(d.name), m_locale);
    case ValueType::SmallInt: {
        const int n = view.integer(d.name);
        // The penalty count runs from 1 to 9 wherever the file is read; an entry without a
        // ZFP penalty carries the neutral 1.
        if (section == Section::Entries && n == 0 && d.name == QLatin1String("AnzZFP"))
            return QStringLiteral("1");
        return QString::number(n);
    }
    case ValueType::Text:
        break;
    }
    if (section == Section::Regatta && d.name == QLatin1String("GrafikName"))
        return encodeText(encodeGraphicsName(view.text(d.name)));
    // The sort key is scratch space of lists and scoring; it means nothing elsewhere.
    if (section == Section::Entries && d.name == QLatin1String("Sort"))
        return QString();
    if (section == Section::Classes && d.name == QLatin1String("KlHinweis"))
        return encodeText(view.text(d.name), true);
    return encodeText(view.text(d.name));
}

} // namespace kelvane
