#include "exchange/RegattaCsvImport.h"

#include "common/ErrorReport.h"
#include "common/TextFile.h"
#include "data/ClassCacheLoader.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace kelvane {

using namespace ExchangeFormat;

namespace {

constexpr int StepStart = 851;

int stepOf(Section section)
{
    return StepStart + 1 + static_cast<int>(section);
}

/// A value the field cannot take; ends the import like any other failure.
class BadValue : public std::runtime_error {
public:
    BadValue() : std::runtime_error("bad value") {}
};

/// Sets a rule flag for the lifetime of the object.
class FlagOn {
public:
    explicit FlagOn(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagOn() { m_flag = m_old; }
    FlagOn(const FlagOn &) = delete;
    FlagOn &operator=(const FlagOn &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

/// Values one after the other, each ended by ';'; a value without its ';' is no value.
QStringList splitValues(QStringView text, int count)
{
    QStringList values;
    qsizetype pos = 0;
    while (values.size() < count) {
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), pos);
        if (semicolon < 0)
            break;
        values << text.mid(pos, semicolon - pos).toString();
        pos = semicolon + 1;
    }
    return values;
}

qsizetype noteColumn()
{
    const auto &list = descriptors(Section::Classes);
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].name == QLatin1String("KlHinweis"))
            return i;
    return list.size();
}

/// A class record: the note may hold ';' and line breaks of its own, so the columns after it
/// are counted from the end of the record and the note is whatever lies between.
QStringList splitClassValues(const QString &record, int count)
{
    const qsizetype note = noteColumn();
    qsizetype pos = 0;
    QStringList values;
    while (values.size() < note && values.size() < count) {
        const qsizetype semicolon = record.indexOf(QLatin1Char(';'), pos);
        if (semicolon < 0)
            return values;
        values << record.mid(pos, semicolon - pos);
        pos = semicolon + 1;
    }
    if (values.size() >= count)
        return values;
    const QStringView rest = QStringView(record).mid(pos);
    const qsizetype after = count - note - 1;
    QVector<qsizetype> semicolons;
    for (qsizetype i = 0; i < rest.size(); ++i)
        if (rest[i] == QLatin1Char(';'))
            semicolons << i;
    if (semicolons.size() < after + 1) {
        // A record cut short: read on one value after the other.
        values += splitValues(rest, static_cast<int>(count - values.size()));
        return values;
    }
    qsizetype end = semicolons[semicolons.size() - 1 - after];
    values << rest.left(end).toString();
    for (qsizetype k = semicolons.size() - after; k < semicolons.size(); ++k) {
        values << rest.mid(end + 1, semicolons[k] - end - 1).toString();
        end = semicolons[k];
    }
    return values;
}

QString oldCodeTranslated(const QString &code)
{
    if (code == QLatin1String("DPL"))
        return QStringLiteral("DPI");
    if (code == QLatin1String("RAF"))
        return QStringLiteral("RET");
    return code;
}

} // namespace

/// Adds records to a table file. Posting through a view reads its rows again, which would make
/// a big import quadratic; this view shows no row at all (it is the detail of a view that is
/// never opened), so each post costs the same however full the table is.
class RegattaCsvImport::Appender {
public:
    explicit Appender(const TableView &like) : m_view(QStringLiteral("ImportAppend"))
    {
        m_view.setFilePath(like.filePath());
        m_view.open();
        const QString first = m_view.fieldDef(0).name;
        m_view.setMaster(&m_nothing, first, first);
    }
    TableView &view() { return m_view; }

private:
    TableView m_nothing;
    TableView m_view;
};

RegattaCsvImport::RegattaCsvImport(TDataModule2 &dm, FileGroup &group, UserInterface &ui)
    : m_dm(dm), m_group(group), m_ui(ui)
{
}

RegattaCsvImport::~RegattaCsvImport() = default;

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

bool RegattaCsvImport::importFile(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Die CSV-Datei mit den Regattadaten\r") + QDir::toNativeSeparators(path)
                         + QStringLiteral("\rwurde nicht gefunden!"),
                     Buttons::Ok);
        return false;
    }
    m_version.clear();
    m_pendingClass.reset();
    m_classCacheLoaded = false;
    m_wroteAny = false;
    m_editing = nullptr;
    m_section.reset();
    m_crewScanStale = false;

    bool failed = false;
    {
        BusyCursor busy(m_ui);
        setStepNumber(StepStart);
        TDataModule2::RulesOff rulesOff(m_dm);
        FlagOn importing(m_dm.ruleFlags.exchangeImport);
        try {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error(file.errorString().toStdString());
            const QStringList lines = TextFile::splitLines(decodeFile(file.readAll()));
            file.close();
            for (const QString &line : lines)
                readLine(line);
            finishClass();
        } catch (const std::exception &) {
            failed = true;
            // The record of the failing line is not half imported.
            if (m_editing && (m_editing->state() == ViewState::Insert || m_editing->state() == ViewState::Edit))
                m_editing->cancel();
        }
        try {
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
        // The rules that would mark the group changed stood aside.
        if (m_wroteAny)
            m_group.MarkChanged();
    }
    if (failed) {
        showNumberedError(m_ui);
        return false;
    }
    setStepNumber(0);
    m_ui.message(MsgKind::Information,
                 QStringLiteral("Die Regattadaten wurden erfolgreich aus der CSV-Datei importiert.\rWICHTIG:\r"
                                "Vor der Verwendung dieser importierten Daten müssen Sie diese mit \"Speichern unter...\"\r"
                                "unter einem Dateinamen Ihrer Wahl speichern.\r"
                                "Danach können Sie diese neue Dateigruppe öffnen und verarbeiten.\rAnmerkung:\r"
                                "Durch das Speichern und wieder Öffnen erfolgt die notwendige Initialisierung der importierten Daten."),
                 Buttons::Ok);
    return true;
}

void RegattaCsvImport::readLine(const QString &line)
{
    if (!line.startsWith(QLatin1Char('#'))) {
        // Continuation of a class note; any other line without a tag means nothing.
        if (m_pendingClass)
            *m_pendingClass += QLatin1String("\r\n") + line;
        return;
    }
    finishClass();
    if (line.size() < 2 || !QStringLiteral("CEKRSW").contains(line[1]))
        return;
    const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
    if (semicolon < 3)
        return;
    if (line[1] == QLatin1Char('R'))
        m_version = line.mid(semicolon - 3, 3);
    const std::optional<Section> section = sectionOfName(QStringView(line).mid(1, 3));
    if (!section)
        return;
    const QString rest = line.mid(semicolon + 1);
    if (*section == Section::Classes) {
        setStepNumber(stepOf(Section::Classes));
        m_pendingClass = rest;
        m_pendingClassCount = fieldCount(Section::Classes, m_version);
        return;
    }
    importRecord(*section, rest);
}

TableView &RegattaCsvImport::appendView(Section section)
{
    std::unique_ptr<Appender> &a = m_appenders[static_cast<int>(section)];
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
        a = std::make_unique<Appender>(*like);
    }
    return a->view();
}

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

void RegattaCsvImport::beginSection(Section section, TableView &view)
{
    setStepNumber(stepOf(section));
    if (m_section == section)
        return;
    m_section = section;
    // One transaction per run of lines of a section: a thousand-boat regatta is written with a
    // handful of disk syncs, and what was posted stays when a later line fails.
    m_transaction.reset();
    m_transaction = std::make_unique<TransactionScope>(std::initializer_list<TableView *>{&view});
}

void RegattaCsvImport::importRecord(Section section, const QString &rest)
{
    setStepNumber(stepOf(section));
    if (section == Section::Entries && !m_classCacheLoaded) {
        // Entries need the classes they sail in; a class with a crew above three brings the
        // crew table with it.
        m_classCacheLoaded = true;
        loadClassCache(m_dm, &m_group);
    }
    const QStringList values = splitValues(rest, fieldCount(section, m_version));
    if (section == Section::Crews) {
        importCrew(values);
        return;
    }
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
    view.post();
    m_editing = nullptr;
    m_wroteAny = true;
    if (section == Section::Entries && m_entryKeys)
        m_entryKeys->insert(values.value(0).toUpper());
}

void RegattaCsvImport::finishClass()
{
    if (!m_pendingClass)
        return;
    const QString record = *m_pendingClass;
    m_pendingClass.reset();
    TableView &view = appendView(Section::Classes);
    beginSection(Section::Classes, view);
    const QStringList values = splitClassValues(record, m_pendingClassCount);
    m_editing = &view;
    view.insert();
    write(view, Section::Classes, values);
    view.post();
    m_editing = nullptr;
    m_wroteAny = true;
}

bool RegattaCsvImport::entryExists(const QString &key)
{
    if (!m_entryKeys)
        m_entryKeys = keysOf(m_dm.Segler);
    return m_entryKeys->contains(key.toUpper());
}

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
