#include "exchange/RegistrationImport.h"

#include "common/CsvReader.h"
#include "common/ErrorReport.h"
#include "common/Numbers.h"
#include "data/FileGroup.h"
#include "data/Keys.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "exchange/ForeignText.h"
#include "exchange/RegistrationFieldMap.h"
#include "exchange/RegistrationProtocol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace kelvane {

namespace {

constexpr int StepRead = 801;
constexpr int StepLine = 802;
constexpr int StepWrite = 803;

const QString SSNr = QStringLiteral("SSNr");
const QString MissingSailNumber = QStringLiteral("SNr FEHLT");
const QString MissingName = QStringLiteral("NAME FEHLT");

/// The persons of an entry and its crew record, by the prefix of their fields.
const char *const Persons[] = {"Stm", "Vsch", "Vsch2", "Crew4", "Crew5", "Crew6"};

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(u'\'', QLatin1String("''")) + QLatin1Char('\'');
}

bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

bool isSeparator(QChar c)
{
    return c == u',' || c == u'.';
}

/// "1,0234" as a number when the separator stands at position `at` (0-based), else 0.
double numberWithSeparatorAt(const QString &text, int at)
{
    if (text.size() <= at || !isSeparator(text[at]))
        return 0.0;
    bool ok = false;
    const double value = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok ? value : 0.0;
}

/// A birth date as imported: a four-digit year loses its century, then "dd.mm.yy" or nothing.
QString birthDate(QString text)
{
    if (text.size() > 8) {
        const QString century = text.mid(text.size() - 4, 2);
        if (century == QLatin1String("19") || century == QLatin1String("20"))
            text.remove(text.size() - 4, 2);
    }
    if (text.size() != 8 || text[2] != u'.' || text[5] != u'.')
        return {};
    for (int i : {0, 1, 3, 4, 6, 7})
        if (!text[i].isDigit())
            return {};
    return text;
}

/// Whether a federation number is well-formed: 4 characters B, H, N, R, S or T and a digit
/// first, or 5 characters with A, C, G, H, R, V or W and a digit second and third.
bool wellFormedFederationNumber(const QString &n)
{
    if (n.size() == 4)
        return QStringLiteral("BHNRST").contains(n[0]) && n[1].isDigit();
    if (n.size() == 5)
        return QStringLiteral("ACGHRVW").contains(n[1]) && n[2].isDigit();
    return false;
}

bool isGerman(const QString &nat)
{
    return nat == QLatin1String("GER") || nat == QLatin1String("G");
}

} // namespace

/// One import: the state of the run over the lines of one file.
class RegistrationImport::Run {
public:
    Run(RegistrationImport &owner, const RegistrationFieldMap &map, bool plausibility)
        : m_owner(owner), m_dm(owner.m_dm), m_map(map), m_plausibility(plausibility)
    {
    }

    void readEntries();
    /// Imports one record; false when it was skipped.
    bool importRecord(const Csv::Record &record, RegistrationImportResult &result);
    void close()
    {
        m_entries.close();
        m_crew.close();
    }

private:
    struct Identity {
        QString nat, sailNumber, name, firstName;
        bool classGiven = false; ///< a class number stood in the line
        int classNr = 0;         ///< 0: none accepted
    };

    /// The value of an item: null when the line has no such column, trimmed otherwise.
    QString valueOf(const QStringList &values, const MappedItem &m) const
    {
        if (m.column > values.size())
            return {};
        return values[m.column - 1].trimmed();
    }
    QString itemValue(const QStringList &values, const char *target) const;
    Identity identityOf(const QStringList &values);
    /// Checks a primary class number; protocols a refusal and returns 0 for it.
    int acceptedClass(const QString &text, const Identity &who);
    /// A free key for the boat, or an empty one when all hundred are taken. May drop the class.
    QString freeKey(Identity &who);
    void writeItems(TableView &entry, TableView *crew, const QStringList &values, const Identity &who);
    void checkFederationNumbers(TableView &entry, TableView *crew, const Identity &who);
    void protocol(const Identity &who, const QString &message)
    {
        m_owner.m_protocol.add(who.sailNumber, who.nat, who.name, message);
    }
    /// Positions the private view on one key: a view of one row (or none) reads no more.
    void focus(TableView &view, const QString &key)
    {
        view.setIndexAndFilter(QString(), SSNr + QStringLiteral(" = ") + quoted(key), true);
    }
    TableView *crewFor(const QString &key, const QString &oldKey, bool fresh);

    RegistrationImport &m_owner;
    TDataModule2 &m_dm;
    const RegistrationFieldMap &m_map;
    bool m_plausibility;

    QSet<QString> m_keys;              ///< lower case
    QHash<QString, QString> m_byName;  ///< sail number, names (lower case) -> key
    QHash<QString, int> m_classOfKey;  ///< lower-case key -> class number
    TableView m_entries{QStringLiteral("RegistrationEntries")};
    TableView m_crew{QStringLiteral("RegistrationCrew")};
};

namespace {

QString nameKey(const QString &sailNumber, const QString &name, const QString &firstName)
{
    return sailNumber.toLower() + u'\x1f' + name.toLower() + u'\x1f' + firstName.toLower();
}

} // namespace

void RegistrationImport::Run::readEntries()
{
    TableScan scan(m_dm.Segler.filePath(), {SSNr, QStringLiteral("SNr"), QStringLiteral("StmName"), QStringLiteral("StmVName"),
                                            QStringLiteral("PKl")},
                   QString(), TableScan::KeyOrder);
    while (scan.next()) {
        const QString key = scan.text(0);
        m_keys.insert(key.toLower());
        const QString name = nameKey(scan.text(1), scan.text(2), scan.text(3));
        if (!m_byName.contains(name))
            m_byName.insert(name, key);
        m_classOfKey.insert(key.toLower(), parseClassNumber(QString(scan.text(4)).remove(u' ')).value_or(0));
    }
    m_entries.setFilePath(m_dm.Segler.filePath());
    m_entries.setCaseInsensitiveFilter(true);
    focus(m_entries, QString());
    m_entries.open();
    if (m_dm.Crew.isOpen()) {
        m_crew.setFilePath(m_dm.Crew.filePath());
        m_crew.setCaseInsensitiveFilter(true);
        focus(m_crew, QString());
        m_crew.open();
    }
}

QString RegistrationImport::Run::itemValue(const QStringList &values, const char *target) const
{
    for (const MappedItem &m : m_map.items())
        if (qstrcmp(m.item->target, target) == 0)
            return valueOf(values, m);
    return {};
}

int RegistrationImport::Run::acceptedClass(const QString &text, const Identity &who)
{
    // "7", "07" and "15" name a class; "0", "16" and letters do not.
    const QString digits = text.size() == 2 && text[0] == u'0' ? text.mid(1) : text;
    const std::optional<int> n = parseClassNumber(digits);
    if (!n || digits == QLatin1String("0")) {
        m_owner.m_protocol.add(who.sailNumber, who.nat, who.name, QStringLiteral("Primär-Klasse ") + text + QStringLiteral(" ist ungültig!"));
        return 0;
    }
    const ClassCacheEntry &c = m_dm.classCache[*n];
    if (!c.exists || c.klArt != QLatin1String("P")) {
        m_owner.m_protocol.add(who.sailNumber, who.nat, who.name, QStringLiteral("Primär-Klasse ") + text + QStringLiteral(" existiert nicht!"));
        return 0;
    }
    return *n;
}

RegistrationImport::Run::Identity RegistrationImport::Run::identityOf(const QStringList &values)
{
    Identity who;
    who.nat = itemValue(values, "Nat").left(3);
    who.sailNumber = itemValue(values, "SNr");
    if (who.sailNumber.isEmpty())
        who.sailNumber = MissingSailNumber;
    who.sailNumber.truncate(10);
    who.name = itemValue(values, "StmName").left(20);
    if (who.name.isEmpty())
        who.name = MissingName;
    who.firstName = itemValue(values, "StmVName").left(15);
    const QString cls = itemValue(values, "PKl").left(2);
    who.classGiven = !cls.isEmpty();
    if (who.classGiven)
        who.classNr = acceptedClass(cls, who);
    return who;
}

QString RegistrationImport::Run::freeKey(Identity &who)
{
    QString key = Keys::makeSSNr(who.sailNumber, who.nat, who.classNr, 0);
    if (who.classNr > 0 && m_keys.contains(key.toLower())) {
        protocol(who, QStringLiteral("Segel-Nr und Landeskenner in der Klasse \"%1\" bereits vorhanden").arg(who.classNr, 2, 10, QLatin1Char('0')));
        who.classNr = 0;
        key = Keys::makeSSNr(who.sailNumber, who.nat, 0, 0);
    }
    for (int counter = 1; m_keys.contains(key.toLower()); ++counter) {
        if (counter >= 100)
            return {};
        key = Keys::withCounter(key, counter);
    }
    return key;
}

TableView *RegistrationImport::Run::crewFor(const QString &key, const QString &oldKey, bool fresh)
{
    if (!m_crew.isOpen())
        return nullptr;
    if (fresh || !oldKey.isEmpty()) {
        // The record the key is to have is made free: a stale record under the new key goes.
        focus(m_crew, key);
        while (!m_crew.isEmpty()) {
            m_crew.first();
            m_crew.remove();
        }
    }
    if (!oldKey.isEmpty()) {
        focus(m_crew, oldKey);
        if (!m_crew.isEmpty()) {
            m_crew.first();
            m_crew.edit();
            m_crew.setText(SSNr, key);
            m_crew.post();
        }
    }
    focus(m_crew, key);
    if (m_crew.isEmpty()) {
        m_crew.insert();
        m_crew.setText(SSNr, key);
    } else {
        m_crew.first();
        m_crew.edit();
    }
    return &m_crew;
}

bool RegistrationImport::Run::importRecord(const Csv::Record &record, RegistrationImportResult &result)
{
    setStepNumber(StepLine);
    const QStringList &values = record.values;
    Identity who = identityOf(values);
    if (record.unclosedQuote)
        protocol(who, QStringLiteral("Zeile %1: Anführungszeichen ohne Ende, die Zeile wurde ohne Anführungszeichen gelesen").arg(record.line));

    const QString found = m_byName.value(nameKey(who.sailNumber, who.name, who.firstName));
    const bool isNew = found.isEmpty();
    QString key = found;
    QString oldKey;
    if (!isNew) {
        // An entry keeps its class unless the line names another valid one.
        const int oldClass = m_classOfKey.value(found.toLower());
        if (who.classNr == 0)
            who.classNr = oldClass;
        if (who.classNr != oldClass) {
            m_keys.remove(found.toLower());
            key = freeKey(who);
            if (key.isEmpty() || who.classNr == oldClass) {
                // No other key to be had: the boat stays where it was.
                key = found;
                who.classNr = oldClass;
            } else {
                oldKey = found;
            }
            m_keys.insert(key.toLower());
        }
    } else {
        key = freeKey(who);
        if (key.isEmpty()) {
            protocol(who, QStringLiteral("Segel-Nr und Landeskenner bereits 100-mal vorhanden, das Boot wurde nicht importiert"));
            return false;
        }
    }

    setStepNumber(StepWrite);
    if (!oldKey.isEmpty())
        m_owner.m_rules.rekeyResults(key, oldKey);
    TableView &entry = m_entries;
    if (isNew) {
        focus(entry, key);
        entry.insert();
        entry.setText(SSNr, key);
        entry.setText(QStringLiteral("Nat"), who.nat);
        entry.setText(QStringLiteral("SNr"), who.sailNumber);
        entry.setText(QStringLiteral("StmName"), who.name);
        entry.setText(QStringLiteral("StmVName"), who.firstName);
        for (const char *f : {"CheckIn", "SegelAnw", "MeldeKarte"})
            entry.setLogical(QLatin1String(f), false);
    } else {
        focus(entry, found);
        entry.first();
        entry.edit();
        entry.setText(SSNr, key);
    }
    entry.setText(QStringLiteral("PKl"), who.classNr > 0 ? QString::number(who.classNr) : QString());
    TableView *crew = crewFor(key, oldKey, isNew);
    writeItems(entry, crew, values, who);
    if (m_plausibility && !(m_dm.Regatta.isOpen() && !m_dm.Regatta.isEmpty() && m_dm.Regatta.logical(QStringLiteral("DSV"))))
        checkFederationNumbers(entry, crew, who);
    entry.post();
    if (crew)
        crew->post();

    m_keys.insert(key.toLower());
    m_classOfKey.insert(key.toLower(), who.classNr);
    m_byName.insert(nameKey(who.sailNumber, who.name, who.firstName), key);
    result.lastKey = key;
    ++(isNew ? result.added : result.updated);
    return true;
}

void RegistrationImport::Run::writeItems(TableView &entry, TableView *crew, const QStringList &values, const Identity &who)
{
    static const QSet<QString> identity{QStringLiteral("Nat"), QStringLiteral("SNr"), QStringLiteral("StmName"),
                                        QStringLiteral("StmVName"), QStringLiteral("PKl")};
    for (const MappedItem &m : m_map.items()) {
        const QString target = m.item->targetText();
        if (identity.contains(target) || m.column > values.size())
            continue;
        TableView *view = m.item->crew ? crew : &entry;
        if (!view)
            continue; // no crew table: the regatta has no class sailing with more than three
        const QString value = valueOf(values, m).left(m.item->width);
        if (target.endsWith(QLatin1String("JGL"))) {
            const QString date = birthDate(value);
            if (!date.isEmpty()) {
                view->setText(target, date);
                view->setText(target.chopped(1), date.right(2));
            }
        } else if (target.endsWith(QLatin1String("JG"))) {
            const QString year = value.size() > 2 ? value.right(2) : value;
            if (year.size() == 2 && allDigits(year))
                view->setText(target, year);
        } else if (target == QLatin1String("Ystck")) {
            if ((value.size() == 2 || value.size() == 3) && allDigits(value))
                view->setText(target, value);
        } else if (target == QLatin1String("ILC") || target == QLatin1String("PLT")) {
            view->setReal(target, numberWithSeparatorAt(value, 1));
        } else if (target == QLatin1String("GPH") || target == QLatin1String("PLD")) {
            view->setReal(target, numberWithSeparatorAt(value, 3));
        } else if (target == QLatin1String("QualRg")) {
            if (allDigits(value))
                view->setInteger(target, value.toInt());
            else if (!value.isEmpty() && m_plausibility)
                protocol(who, QStringLiteral("Quali-Rang \"") + value + QStringLiteral("\" ungültiger Wert. Der ungültige Wert wurde nicht übernommen."));
        } else if (target.endsWith(QLatin1String("DSV"))) {
            view->setText(target, value.toUpper());
        } else {
            view->setText(target, value);
        }
    }
}

void RegistrationImport::Run::checkFederationNumbers(TableView &entry, TableView *crew, const Identity &who)
{
    const QString nat = entry.text(QStringLiteral("Nat")).remove(u'#');
    const bool german = isGerman(nat);
    for (const char *person : Persons) {
        const QString field = QLatin1String(person) + QStringLiteral("DSV");
        if (!m_map.maps(field.toLatin1().constData()))
            continue;
        TableView *view = field.startsWith(QLatin1String("Crew")) ? crew : &entry;
        if (!view)
            continue;
        const QString number = view->text(field);
        const QString club = view->text(QLatin1String(person) + QStringLiteral("Club")).trimmed();
        if (!german && number.size() == 3 && number == nat)
            continue;
        if (wellFormedFederationNumber(number)) {
            const auto found = m_owner.m_clubOfNumber.constFind(number);
            if (found == m_owner.m_clubOfNumber.constEnd())
                protocol(who, QStringLiteral("DSV-Nr \"") + number + QStringLiteral("\" wurde in Club-Datei nicht gefunden"));
            else if (!found->isEmpty() && !club.isEmpty() && found->compare(club, Qt::CaseInsensitive) != 0)
                protocol(who, QStringLiteral("Club-Abkürzung \"") + club + QStringLiteral("\" und DSV-Nr \"") + number
                                  + QStringLiteral("\" stimmen nicht überein"));
            continue;
        }
        if (!number.isEmpty())
            protocol(who, QStringLiteral("DSV-Nr \"") + number
                              + (number.size() == 3 ? QStringLiteral("\" ist falsch.") : QStringLiteral("\" hat ungültiges Format")));
        else if (german && !club.isEmpty())
            protocol(who, QStringLiteral("DSV-Nr fehlt"));
        if (!german && !club.isEmpty() && number.size() < 3)
            view->setText(field, nat);
    }
}

// --- RegistrationImport --------------------------------------------------------------------------

RegistrationImport::RegistrationImport(TDataModule2 &dm, FileGroup &group, UserInterface &ui, RecordRules &rules,
                                       RegistrationProtocol &protocol)
    : m_dm(dm), m_group(group), m_ui(ui), m_rules(rules), m_protocol(protocol)
{
}

QHash<QString, QString> RegistrationImport::clubsOfFile(const QString &path)
{
    QHash<QString, QString> clubs;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return clubs;
    TableScan scan(path, {QStringLiteral("DSVNr"), QStringLiteral("Club")}, QString(), TableScan::StoredOrder);
    while (scan.next()) {
        const QString number = scan.text(0).trimmed().toUpper();
        if (!number.isEmpty() && !clubs.contains(number))
            clubs.insert(number, scan.text(1).trimmed());
    }
    return clubs;
}

QString RegistrationImport::unreadableText()
{
    return numberedErrorPrefix(StepRead)
        + QStringLiteral("\rIn der Kelvane-Anwendung ist ein Fehler aufgetreten!\r\rEine mögliche Ursache für diesen Fehler:\r"
                         "Während des Imports ist die CSV-Datei in Excel geöffnet.\r"
                         "Bitte schliessen Sie die CSV-Datei in Excel, und starten Sie dann den Import erneut.");
}

QString RegistrationImport::refusalText(const QString &path, const QString &why)
{
    return QStringLiteral("Die Datei\r") + QDir::toNativeSeparators(path) + QStringLiteral("\rkann nicht als Meldedaten importiert werden.\r")
        + why + QStringLiteral("\rEs wurde nichts importiert.");
}

QString RegistrationImport::summaryText(int boats, bool discrepancies)
{
    const QString unit = boats == 1 ? QStringLiteral("  Boot") : QStringLiteral("  Booten");
    QString text = QStringLiteral("Es wurden die Meldedaten von  ") + QString::number(boats) + unit;
    if (discrepancies)
        text += QStringLiteral("  importiert!\rEs wurden aber Unstimmigkeiten bei den importierten Daten festgestellt (s. Fehlerprotokoll)!");
    else
        text += QStringLiteral("  erfolgreich importiert!");
    return text
        + QStringLiteral("\r\rWenn die Nummer der Primärklasse  n i c h t  importiert wurde, dann müssen \r"
                         "die importierten Boote noch den Wertungsklassen zugeordnet werden.\r"
                         "In der Funktion Segler wählen Sie bitte \"A\" für \"Alle Klassen\" und ordnen Sie\r"
                         "die Boote in der Spalte \"P\" den entsprechenden Klassen zu.");
}

RegistrationImportResult RegistrationImport::importFile(const QString &path, const RegistrationFieldMap &map, bool plausibility)
{
    RegistrationImportResult result;
    m_protocol.clear(m_now.isValid() ? m_now : QDateTime::currentDateTime());
    if (!QFileInfo::exists(path)) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Die CSV-Datei mit den Meldedaten\r") + QDir::toNativeSeparators(path) + QStringLiteral("\rwurde nicht gefunden!"),
                     Buttons::Ok);
        return result;
    }
    if (!m_dm.Segler.isOpen())
        return result;

    BusyCursor busy(m_ui);
    setStepNumber(StepRead);
    QByteArray bytes;
    {
        QFile file(path);
        bool readable = file.open(QIODevice::ReadOnly);
        if (readable) {
            bytes = file.readAll();
            readable = file.error() == QFileDevice::NoError;
        }
        if (!readable) {
            setStepNumber(0);
            m_ui.message(MsgKind::Error, unreadableText(), Buttons::Ok);
            return result;
        }
    }
    const ForeignText text = decodeForeignText(bytes);
    if (!text.refusal.isEmpty()) {
        setStepNumber(0);
        m_ui.message(MsgKind::Error, refusalText(path, text.refusal), Buttons::Ok);
        return result;
    }
    Csv::Options options;
    options.leadingCommentPrefix = QStringLiteral("##");
    const QVector<Csv::Record> records = Csv::parse(text.text, options);

    m_dm.Segler.postIfEditing();
    if (m_dm.Crew.isOpen())
        m_dm.Crew.postIfEditing();
    bool failed = false;
    {
        TDataModule2::RulesOff rulesOff(m_dm);
        Run run(*this, map, plausibility);
        try {
            TransactionScope tx{&m_dm.Segler, &m_dm.Crew, &m_dm.Ergeb};
            try {
                run.readEntries();
                for (const Csv::Record &record : records) {
                    if (!record.isBlank())
                        run.importRecord(record, result);
                }
                run.close();
                tx.commit();
            } catch (...) {
                tx.rollback();
                throw;
            }
        } catch (const std::exception &) {
            failed = true;
        }
        run.close();
    }
    // The program's views see what the run wrote (or, after a failure, what it took back).
    for (QChar letter : {u'S', u'C', u'E'})
        for (TableView *v : m_dm.viewsOf(letter))
            if (v->isOpen() && v->state() == ViewState::Browse)
                v->refresh();
    if (failed) {
        result = {};
        if (stepNumber() == 0)
            setStepNumber(StepLine);
        showNumberedError(m_ui);
        return result;
    }
    setStepNumber(0);
    result.read = true;
    if (result.boats() > 0) {
        m_group.MarkChanged();
        m_ui.message(MsgKind::Information, summaryText(result.boats(), !m_protocol.isEmpty()), Buttons::Ok);
    } else {
        m_ui.message(MsgKind::Information,
                     QStringLiteral("In der CSV-Datei\r") + QDir::toNativeSeparators(path) + QStringLiteral("\rwurden keine Meldedaten gefunden."),
                     Buttons::Ok);
    }
    return result;
}

} // namespace kelvane
