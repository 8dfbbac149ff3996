/*
 * Imports an exchange file, as the CSV export writes it, into the working tables of the open
 * regatta group. `run` asks for the file and `importFile` checks that it exists and is not a
 * member of the group itself, resets the per-import state, has `readExchangeFile` parse it whole,
 * and only then lets `writeRecords` post the records one by one through `importRecord`. The
 * regatta record is edited in place, other sections go through one lazily made `TableAppender`
 * each, and crews either edit a crew record already there or are appended. Each run of a section's
 * lines shares one transaction. Rules stay off while writing, and the group is marked changed at
 * the end if anything was posted.
 */
#include "exchange/RegattaCsvImport.h"

#include "common/ErrorReport.h"
#include "common/TextFile.h"
#include "data/ClassCacheLoader.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "exchange/RegattaCsvReader.h"
#include "exchange/TableAppender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <stdexcept>

namespace kelvane {

using namespace ExchangeFormat;

namespace {

// The step shown while the file is read; `importFile` also falls back to it when a failure leaves
// the step number at 0.
constexpr int StepStart = 851;

/// A refusal of the whole file: nothing of it was imported.
QString refusalText(const QString &path, const QString &why)
{
    // Used for refusals that carry no step of their own; the reason sits between the file name and
    // the closing line.
    return QStringLiteral("Die CSV-Datei\r") + QDir::toNativeSeparators(path) + QStringLiteral("\rkann nicht importiert werden.\r")
        + why + QStringLiteral("\rEs wurde nichts importiert.");
}

/// The numbered report's own text after its number, for a report that adds a line of its own.
QString numberedRest(int step)
{
    // Drops as many characters as the step's prefix has, so the caller can hand
    // `showNumberedError` the step's text with a line of its own appended.
    return numberedErrorText(step).mid(numberedErrorPrefix(step).size());
}

/// A value the field cannot take; ends the import like any other failure.
class BadValue : public std::runtime_error {
public:
    // Thrown by `write` when a real or small integer does not parse; `writeRecords` catches it as
    // any `std::exception`, so one bad field ends the whole import at that line.
    BadValue() : std::runtime_error("bad value") {}
};

/// Sets a rule flag for the lifetime of the object.
class FlagOn {
public:
    // Keeps the earlier value and restores it in the destructor, so the flag is reset on every way
    // out of the scope, exceptions included.
    explicit FlagOn(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagOn() { m_flag = m_old; }
    FlagOn(const FlagOn &) = delete;
    FlagOn &operator=(const FlagOn &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

// Only the two listed codes are mapped; any other code, the empty one included, is returned
// unchanged.
QString oldCodeTranslated(const QString &code)
{
    if (code == QLatin1String("DPL"))
        return QStringLiteral("DPI");
    if (code == QLatin1String("RAF"))
        return QStringLiteral("RET");
    return code;
}

} // namespace

RegattaCsvImport::RegattaCsvImport(TDataModule2 &dm, FileGroup &group, UserInterface &ui)
    : m_dm(dm), m_group(group), m_ui(ui)
{
}

RegattaCsvImport::~RegattaCsvImport() = default;

// The folder follows only an existing file, so a mistyped name leaves `dialogFolder` as it was
// while `importFile` still reports it as not found.
bool RegattaCsvImport::run(QString &dialogFolder)
{
    FileDialogOptions options;
    options.title = QString::fromUtf8(DialogTitle);
    options.filter = QString::fromUtf8(DialogFilter);
    options.defaultExt = QStringLiteral("csv");
    options.initialDir = dialogFolder;
    const std::optional<QString> chosen = m_ui.openFile(options);
    if (!chosen || chosen->isEmpty())
        return false;
    if (QFileInfo::exists(*chosen))
        dialogFolder = QFileInfo(*chosen).absolutePath();
    return importFile(*chosen);
}

// Builds twelve candidate names from the group's base name, e.g. for "Kiel.r47": "Kiel.R47",
// "KielR.db", "Kiel.K47", "KielK.db" and so on for six letters. A folder entry that matches one
// case-insensitively counts only if `std::filesystem::equivalent` says it is the same file. The
// `error_code` overload does not throw; when it reports an error, that entry is not a match.
bool RegattaCsvImport::isFileOfGroup(const QString &file, const QString &groupFile)
{
    const QFileInfo group(groupFile);
    const QString base = group.completeBaseName();
    QStringList names;
    for (QChar letter : {u'R', u'K', u'S', u'E', u'W', u'C'}) {
        names << base + QLatin1Char('.') + letter + QStringLiteral("47");
        names << base + letter + QStringLiteral(".db");
    }
    // The names are compared without regard to case, as the file group finds its files; whether
    // one is the file itself the file system says (links, a folder reached two ways).
    std::error_code error;
    // Converted through UTF-16 so names with non-ASCII characters reach the file system unchanged.
    const std::filesystem::path source(QFileInfo(file).absoluteFilePath().toStdU16String());
    for (const QString &name : QDir(group.absolutePath()).entryList(QDir::Files | QDir::Hidden)) {
        if (!names.contains(name, Qt::CaseInsensitive))
            continue;
        const std::filesystem::path member(group.absoluteDir().filePath(name).toStdU16String());
        if (std::filesystem::equivalent(source, member, error))
            return true;
    }
    return false;
}

QString RegattaCsvImport::sameGroupText(const QString &file, const QString &groupFile)
{
    return QStringLiteral("Die Datei\r") + QDir::toNativeSeparators(file) + QStringLiteral("\rgehört zur Regatta-Dateigruppe\r")
        + QDir::toNativeSeparators(groupFile)
        + QStringLiteral("\rund ist keine CSV-Datei mit Regattadaten. Quelle und Ziel des Imports müssen verschieden sein.\r"
                         "Es wurde nichts importiert.");
}

bool RegattaCsvImport::importFile(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Die CSV-Datei mit den Regattadaten\r") + QDir::toNativeSeparators(path)
                         + QStringLiteral("\rwurde nicht gefunden!"),
                     Buttons::Ok);
        return false;
    }
    // Two candidates: the group's current file unless untitled, and the open group's ".r47" file;
    // an empty candidate is skipped.
    for (const QString &groupFile : {m_group.untitled() ? QString() : m_group.currentPath(),
                                     m_group.isOpen() ? m_group.base() + QStringLiteral(".r47") : QString()}) {
        if (!groupFile.isEmpty() && isFileOfGroup(path, groupFile)) {
            m_ui.message(MsgKind::Error, sameGroupText(path, groupFile), Buttons::Ok);
            return false;
        }
    }
    // Per-import state is reset so a second import with the same object reloads the class cache
    // and starts without a section, transaction or pending edit.
    m_classCacheLoaded = false;
    m_wroteAny = false;
    m_editing = nullptr;
    m_section.reset();
    m_crewScanStale = false;

    ExchangeFileContents contents;
    bool readable = false;
    bool failed = false;
    int failedLine = 0;
    {
        BusyCursor busy(m_ui);
        setStepNumber(StepStart);
        QFile file(path);
        readable = file.open(QIODevice::ReadOnly);
        if (readable) {
            contents = readExchangeFile(file.readAll());
            // `readAll` does not report failure itself, so the device's error decides whether the
            // bytes can be trusted.
            readable = file.error() == QFileDevice::NoError;
        }
        // Taken before writing because `importRecord` stamps this edition onto the regatta record.
        m_rules = contents.rules;
        if (readable && !contents.refusal)
            failed = !writeRecords(contents.records, failedLine);
    }
    if (!readable) {
        // The file is there but cannot be read.
        showNumberedError(m_ui);
        return false;
    }
    if (contents.refusal) {
        const QString why = contents.refusal->describe();
        // A refusal with a step of its own becomes a numbered report with the reason appended;
        // otherwise the plain refusal is shown and the step is cleared.
        if (contents.refusalStep != 0) {
            setStepNumber(contents.refusalStep);
            showNumberedError(m_ui, numberedRest(contents.refusalStep) + QLatin1Char('\r') + why
                                        + QStringLiteral("\rEs wurde nichts importiert."));
        } else {
            setStepNumber(0);
            m_ui.message(MsgKind::Error, refusalText(path, why), Buttons::Ok);
        }
        return false;
    }
    if (failed) {
        // Reports the step of the section that failed, as `writeRecords` restored it, or the
        // reading step if none was set.
        const int step = stepNumber() == 0 ? StepStart : stepNumber();
        setStepNumber(step);
        showNumberedError(m_ui, numberedRest(step)
                                    + QStringLiteral("\rZeile %1: Der Datensatz konnte nicht gespeichert werden.").arg(failedLine));
        return false;
    }
    setStepNumber(0);
    // Cut texts are only warned about; the import has still succeeded.
    if (contents.cutTexts > 0)
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Beim Import wurden Texte gekürzt, die länger als ihr Feld sind (Anzahl: %1).\r"
                                    "Erster Fall: ")
                             .arg(contents.cutTexts)
                         + contents.firstCut.describe(),
                     Buttons::Ok);
    m_ui.message(MsgKind::Information,
                 QStringLiteral("Die Regattadaten wurden erfolgreich aus der CSV-Datei importiert.\rWICHTIG:\r"
                                "Vor der Verwendung dieser importierten Daten müssen Sie diese mit \"Speichern unter...\"\r"
                                "unter einem Dateinamen Ihrer Wahl speichern.\r"
                                "Danach können Sie diese neue Dateigruppe öffnen und verarbeiten.\rAnmerkung:\r"
                                "Durch das Speichern und wieder Öffnen erfolgt die notwendige Initialisierung der importierten Daten."),
                 Buttons::Ok);
    return true;
}

bool RegattaCsvImport::writeRecords(const QVector<ExchangeRecord> &records, int &failedLine)
{
    bool failed = false;
    // Rules and the import flag cover the loop and the cleanup alike, and are restored on return
    // even after a failure.
    TDataModule2::RulesOff rulesOff(m_dm);
    FlagOn importing(m_dm.ruleFlags.exchangeImport);
    try {
        for (const ExchangeRecord &record : records) {
            // Set before each record is imported, so after an exception it names the line that
            // failed.
            failedLine = record.line;
            importRecord(record.section, record.values);
        }
    } catch (const std::exception &) {
        failed = true;
        // The record of the failing line is not half imported.
        if (m_editing && (m_editing->state() == ViewState::Insert || m_editing->state() == ViewState::Edit))
            m_editing->cancel();
    }
    // The failing section's step is kept and restored around the cleanup, so `importFile` reports
    // that step and not whatever the cleanup leaves behind.
    const int step = stepNumber();
    try {
        // The transaction is released before the appenders and scans, and inside a try, so a
        // failure while releasing also makes the import fail.
        m_transaction.reset();
        for (auto &a : m_appenders)
            a.reset();
        m_crewScan.reset();
        m_entryKeys.reset();
        m_crewKeys.reset();
        // The program's views learn of the new records once, at the end.
        for (TableView *v : m_dm.regattaViews())
            if (v->isOpen() && v->state() == ViewState::Browse)
                v->refresh();
    } catch (const std::exception &) {
        failed = true;
    }
    setStepNumber(step);
    // The rules that would mark the group changed stood aside.
    if (m_wroteAny)
        m_group.MarkChanged();
    return !failed;
}

// One appender per section, made at first use from the live view of that section's table. Regatta
// records never come here (they edit `m_dm.Regatta`), so the default `like` only serves the
// switch.
TableView &RegattaCsvImport::appendView(Section section)
{
    std::unique_ptr<TableAppender> &a = m_appenders[static_cast<int>(section)];
    if (!a) {
        const TableView *like = &m_dm.Regatta;
        switch (section) {
        case Section::Regatta: break;
        case Section::Classes: like = &m_dm.Klassen; break;
        case Section::Entries: like = &m_dm.Segler; break;
        case Section::Results: like = &m_dm.Ergeb; break;
        case Section::Protocols: like = &m_dm.Wf; break;
        case Section::Crews: like = &m_dm.Crew; break;
        }
        a = std::make_unique<TableAppender>(*like);
    }
    return a->view();
}

// A private view on the table's file, so no view of the program moves. Keys are upper-cased, which
// makes every lookup against the set case-insensitive.
QSet<QString> RegattaCsvImport::keysOf(const TableView &like)
{
    TableView scan(QStringLiteral("ImportKeys"));
    scan.setFilePath(like.filePath());
    scan.open();
    QSet<QString> keys;
    for (scan.first(); !scan.eof(); scan.next())
        keys.insert(scan.text(QStringLiteral("SSNr")).toUpper());
    return keys;
}

// The step is set on every line. A new transaction starts only when the section changes, and it
// covers the view given by the first line of that run.
void RegattaCsvImport::beginSection(Section section, TableView &view)
{
    setStepNumber(importStep(section));
    if (m_section == section)
        return;
    m_section = section;
    // One transaction per run of lines of a section: a thousand-boat regatta is written with a
    // handful of disk syncs, and what was posted stays when a later line fails.
    m_transaction.reset();
    m_transaction = std::make_unique<TransactionScope>(std::initializer_list<TableView *>{&view});
}

void RegattaCsvImport::importRecord(Section section, const QStringList &values)
{
    setStepNumber(importStep(section));
    if (section == Section::Entries && !m_classCacheLoaded) {
        // Entries need the classes they sail in; a class with a crew above three brings the
        // crew table with it.
        m_classCacheLoaded = true;
        loadClassCache(m_dm, &m_group);
    }
    if (section == Section::Crews) {
        importCrew(values);
        return;
    }
    // The regatta record overwrites the first record of the live table; every other section
    // inserts new records.
    TableView &view = section == Section::Regatta ? m_dm.Regatta : appendView(section);
    beginSection(section, view);
    m_editing = &view;
    if (section == Section::Regatta) {
        view.first();
        view.edit();
    } else {
        view.insert();
    }
    write(view, section, values);
    if (section == Section::Regatta)
        setRulesEdition(view, m_rules);
    view.post();
    m_editing = nullptr;
    m_wroteAny = true;
    // Only a set already built is extended; a set not yet built is read later from the table by
    // `keysOf`.
    if (section == Section::Entries && m_entryKeys)
        m_entryKeys->insert(values.value(0).toUpper());
}

bool RegattaCsvImport::entryExists(const QString &key)
{
    if (!m_entryKeys)
        m_entryKeys = keysOf(m_dm.Segler);
    return m_entryKeys->contains(key.toUpper());
}

// A crew key already in the crew table edits the record found by a scan over all crews. An unknown
// key is appended only when an entry with that key exists, and is dropped otherwise.
void RegattaCsvImport::importCrew(const QStringList &values)
{
    // Without a crew table (no class sails with more than three) the crews have nowhere to go.
    if (!m_dm.Crew.isOpen() || values.isEmpty())
        return;
    const QString &key = values.first();
    if (!m_crewKeys)
        m_crewKeys = keysOf(m_dm.Crew);
    if (m_crewKeys->contains(key.toUpper())) {
        // All crew records are searched, not only the current entry's.
        if (!m_crewScan) {
            m_crewScan = std::make_unique<TableView>(QStringLiteral("ImportCrews"));
            m_crewScan->setFilePath(m_dm.Crew.filePath());
            m_crewScan->open();
        } else if (m_crewScanStale) {
            m_crewScan->refresh();
        }
        m_crewScanStale = false;
        TableView &crew = *m_crewScan;
        beginSection(Section::Crews, crew);
        // A key in the set but not found by `locate` skips the line without writing.
        if (!crew.locate(QStringLiteral("SSNr"), key))
            return;
        m_editing = &crew;
        crew.edit();
        write(crew, Section::Crews, values);
        crew.post();
    } else {
        // The entries were imported past the sail-number check that gives each new entry its
        // crew record; an entry of the file gets its record here. A crew of no entry is dropped.
        if (!entryExists(key))
            return;
        TableView &crew = appendView(Section::Crews);
        beginSection(Section::Crews, crew);
        m_editing = &crew;
        crew.insert();
        write(crew, Section::Crews, values);
        crew.post();
        m_crewKeys->insert(key.toUpper());
        m_crewScanStale = true;
    }
    m_editing = nullptr;
    m_wroteAny = true;
}

// Values are paired with descriptors by position; with three values and five descriptors only the
// first three fields are set, and values beyond the descriptors are ignored.
void RegattaCsvImport::write(TableView &view, Section section, const QStringList &values)
{
    const auto &list = descriptors(section);
    for (qsizetype i = 0; i < values.size() && i < list.size(); ++i) {
        const FieldDescriptor &d = list[i];
        const QString &value = values[i];
        switch (d.type) {
        case ValueType::Logical:
            view.setLogical(d.name, parseLogical(value, d.name));
            break;
        case ValueType::Real: {
            const std::optional<double> number = parseReal(value);
            // A real or small integer that does not parse throws; logicals and texts are never
            // refused here.
            if (!number)
                throw BadValue();
            // A factor of 0 leaves the class its default.
            if (section == Section::Classes && *number == 0.0 && d.name == QLatin1String("Q_Fakt"))
                break;
            view.setReal(d.name, *number);
            break;
        }
        case ValueType::SmallInt: {
            const std::optional<int> number = parseSmallInt(value);
            if (!number)
                throw BadValue();
            view.setInteger(d.name, *number);
            break;
        }
        case ValueType::Text:
            if (section == Section::Regatta && d.name == QLatin1String("GrafikName"))
                view.setText(d.name, decodeGraphicsName(value));
            else if (section == Section::Results && (d.name == QLatin1String("BerechRang") || d.name == QLatin1String("DNF")))
                view.setText(d.name, oldCodeTranslated(value));
            else
                view.setText(d.name, value);
            break;
        }
    }
}

} // namespace kelvane
