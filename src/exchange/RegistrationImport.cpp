/*
 * Imports registration lines from a CSV file into the entries table (Segler) and, when it is open,
 * the crew table, taking each item from the column the field map gives it. importFile reads and
 * decodes the whole file, parses it into records and then, inside one transaction over entries,
 * crew and results, drives a Run: readEntries loads what is already stored into hashes, each
 * record is matched to an existing entry or given a free key, its items are written, and the cut
 * texts are reported at the end. Any std::exception rolls the whole file back. Afterwards the open
 * browsing views are refreshed and a summary or a numbered error is shown. Messages about single
 * boats go to the owner's protocol.
 */
#include "exchange/RegistrationImport.h"

#include "common/CsvReader.h"
#include "common/ErrorReport.h"
#include "common/Numbers.h"
#include "common/ValueChecks.h"
#include "data/FileGroup.h"
#include "data/Keys.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/ForeignText.h"
#include "exchange/RegistrationFieldMap.h"
#include "exchange/RegistrationProtocol.h"
#include "exchange/TableAppender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

namespace kelvane {

namespace {

// Step numbers set through setStepNumber so that a numbered error names the phase: reading the
// file, handling a line, writing a record.
constexpr int StepRead = 801;
constexpr int StepLine = 802;
constexpr int StepWrite = 803;

const QString SSNr = QStringLiteral("SSNr");
// Placeholders used when the line has no sail number or name; existingEntry compares against
// MissingSailNumber, so boats without a sail number are only found by their helmsman.
const QString MissingSailNumber = QStringLiteral("SNr FEHLT");
const QString MissingName = QStringLiteral("NAME FEHLT");

/// The persons of an entry and its crew record, by the prefix of their fields.
const char *const Persons[] = {"Stm", "Vsch", "Vsch2", "Crew4", "Crew5", "Crew6"};

bool isSeparator(QChar c)
{
    // Both a comma and a period count as the decimal separator.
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
    // Only a text longer than eight characters can carry a century: "01.02.1985" has "19" at size
    // − 4, which is removed to give "01.02.85".
    if (text.size() > 8) {
        const QString century = text.mid(text.size() - 4, 2);
        if (century == QLatin1String("19") || century == QLatin1String("20"))
            text.remove(text.size() - 4, 2);
    }
    // After that the text must be exactly "dd.mm.yy"; "1.2.85" or "01-02-85" give an empty result,
    // which writeItems does not store.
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
    // Only the listed characters are checked: "N123" is well-formed, "X123" is not; for five
    // characters "1H234" passes because only positions 1 and 2 are looked at.
    if (n.size() == 4)
        return QStringLiteral("BHNRST").contains(n[0]) && n[1].isDigit();
    if (n.size() == 5)
        return QStringLiteral("ACGHRVW").contains(n[1]) && n[2].isDigit();
    return false;
}

bool isGerman(const QString &nat)
{
    // The caller has already removed the '#' from the nationality.
    return nat == QLatin1String("GER") || nat == QLatin1String("G");
}

} // namespace

/// One import: the state of the run over the lines of one file.
///
/// Everything the run must know of the entries already there is read once at its start into
/// hashes; records are then found by their key and new ones appended through a view that shows
/// no rows, so each line costs the same however many boats the regatta holds.
class RegistrationImport::Run {
public:
    // Only references are kept, so the owner, its data module and the map must outlive the run.
    Run(RegistrationImport &owner, const RegistrationFieldMap &map, bool plausibility)
        : m_owner(owner), m_dm(owner.m_dm), m_map(map), m_plausibility(plausibility)
    {
    }

    // Must be called before importRecord: it fills the hashes and opens the views and appenders
    // the other methods use.
    void readEntries();
    /// A heading line of the file rather than a boat: its cells are the names of the map's
    /// items, or its sail number holds no digit ("Segelnummer").
    bool isHeader(const QStringList &values) const;
    /// Imports one record; false when it was skipped.
    bool importRecord(const Csv::Record &record, RegistrationImportResult &result);
    /// One protocol entry per field whose texts were cut, naming the first boat and the count.
    void protocolCuts();
    void close()
    {
        // importFile calls close before committing and again after the try block, so the views are
        // also closed and the appenders dropped when the import failed.
        m_entries.close();
        m_crew.close();
        m_entryAppend.reset();
        m_crewAppend.reset();
    }

private:
    // A boat as the protocol names it and as the hashes look it up; identityOf cuts its texts to
    // the widths of their items.
    struct Identity {
        QString nat, sailNumber, name, firstName;
        bool classGiven = false; ///< a class stood in the line
        int classNr = 0;         ///< 0: none accepted
    };
    // Collected once per item key, so one protocol entry covers all boats whose text for that item
    // was cut.
    struct Cut {
        Identity who;     ///< the first boat whose text was cut
        QString item;     ///< the key of the item in the map
        QString value;    ///< its text before the cut
        int width = 0;
        int count = 0;
    };

    /// The value of an item: null when the line has no such column, else without control
    /// characters (line breaks and tabs become blanks) and trimmed.
    QString valueOf(const QStringList &values, const MappedItem &m) const
    {
        // Columns are counted from 1; a line shorter than the column yields a null string, which
        // writeItems uses to leave the field alone.
        if (m.column > values.size())
            return {};
        QString v = values[m.column - 1];
        // Walking backwards means a removal never shifts a character that is still to be checked.
        for (qsizetype i = v.size() - 1; i >= 0; --i) {
            const QChar c = v[i];
            if (c == u'\n' || c == u'\r' || c == u'\t')
                v[i] = u' ';
            else if (ExchangeFormat::isControl(c))
                v.remove(i, 1);
        }
        return v.trimmed();
    }
    const MappedItem *mapped(const char *target) const
    {
        // Linear over the mapped items; when a target is mapped twice, the one of the lowest
        // column (the map's order) wins.
        for (const MappedItem &m : m_map.items())
            if (qstrcmp(m.item->target, target) == 0)
                return &m;
        return nullptr;
    }
    QString itemValue(const QStringList &values, const char *target) const
    {
        const MappedItem *m = mapped(target);
        return m ? valueOf(values, *m) : QString();
    }
    /// The value cut to the width; a cut is remembered for the protocol.
    QString cut(const QString &value, const RegistrationItem &item, int width, const Identity &who);
    Identity identityOf(const QStringList &values);
    /// Checks a primary class given by number or by name; protocols a refusal and returns 0 for it.
    int acceptedClass(const QString &text, const Identity &who);
    /// The entry the line stands for: same sail number and helmsman's names, else the same
    /// sail number and nationality (in the class the line names, or the only such boat).
    /// Empty for a new boat; byBoat tells a find by sail number and nationality.
    QString existingEntry(const Identity &who, bool &byBoat) const;
    /// A free key for the boat, or an empty one when all hundred are taken. May drop the class.
    QString freeKey(Identity &who);
    void writeItems(TableView &entry, TableView *crew, const QStringList &values, const Identity &who);
    void checkFederationNumbers(TableView &entry, TableView *crew, const Identity &who);
    void protocol(const Identity &who, const QString &message)
    {
        m_owner.m_protocol.add(who.sailNumber, who.nat, who.name, message);
    }
    /// Positions a view of the whole table on a record; a record appended since the view was
    /// read makes it read its rows again.
    static void positionOn(TableView &view, const QString &key)
    {
        // The appender's records are not in this view's rows until it reads them again; the
        // runtime_error reaches importFile, which rolls the file back.
        if (!view.findKey({key})) {
            view.refresh();
            if (!view.findKey({key}))
                throw std::runtime_error("record not found");
        }
    }
    TableView *crewFor(const QString &key, const QString &oldKey, bool fresh);
    void remember(const QString &key, const QString &sailNumber, const QString &nat, const QString &name,
                  const QString &firstName, int classNr);
    void forget(const QString &key);

    RegistrationImport &m_owner;
    TDataModule2 &m_dm;
    const RegistrationFieldMap &m_map;
    bool m_plausibility;

    // All hashes are keyed in lower case, so keys and names that differ only in case are treated
    // as one.
    QHash<QString, QString> m_keys;           ///< lower-case key -> key as stored
    QHash<QString, QString> m_byName;         ///< sail number, names (lower case) -> key
    QHash<QString, QStringList> m_byBoat;     ///< sail number, nationality (lower case) -> keys
    QHash<QString, int> m_classOfKey;         ///< lower-case key -> class number
    QHash<QString, QString> m_helmOfKey;      ///< lower-case key -> "name, first name"
    QHash<QString, QString> m_crewKeys;       ///< lower-case key -> key as stored
    QVector<Cut> m_cuts;
    // Views of the whole tables, used to edit records that already exist; new records go through
    // the appenders, whose views show no rows.
    TableView m_entries{QStringLiteral("RegistrationEntries")};
    TableView m_crew{QStringLiteral("RegistrationCrew")};
    std::unique_ptr<TableAppender> m_entryAppend;
    std::unique_ptr<TableAppender> m_crewAppend;
};

namespace {

QString nameKey(const QString &sailNumber, const QString &name, const QString &firstName)
{
    // The parts are joined with the unit separator so that "A B" + "C" and "A" + "B C" give
    // different keys.
    return sailNumber.toLower() + u'\x1f' + name.toLower() + u'\x1f' + firstName.toLower();
}

QString boatKey(const QString &sailNumber, const QString &nat)
{
    // The nationality is taken without '#', so "#GER" and "GER" find the same boats.
    return sailNumber.toLower() + u'\x1f' + QString(nat).remove(u'#').toLower();
}

QString helm(const QString &name, const QString &firstName)
{
    // "Meier, Anna", or just the name when there is no first name; compared with the stored helm
    // to protocol a changed helmsman.
    return firstName.isEmpty() ? name : name + QStringLiteral(", ") + firstName;
}

} // namespace

void RegistrationImport::Run::remember(const QString &key, const QString &sailNumber, const QString &nat, const QString &name,
                                       const QString &firstName, int classNr)
{
    const QString lower = key.toLower();
    m_keys.insert(lower, key);
    const QString byName = nameKey(sailNumber, name, firstName);
    // An existing name key is not replaced, so when readEntries meets two entries with the same
    // names, the first in key order is the one found.
    if (!m_byName.contains(byName))
        m_byName.insert(byName, key);
    // Every key with the same sail number and nationality is kept, so existingEntry can pick by
    // class.
    QStringList &boats = m_byBoat[boatKey(sailNumber, nat)];
    if (!boats.contains(key))
        boats << key;
    m_classOfKey.insert(lower, classNr);
    m_helmOfKey.insert(lower, helm(name, firstName));
}

void RegistrationImport::Run::forget(const QString &key)
{
    const QString lower = key.toLower();
    m_keys.remove(lower);
    // m_byName is keyed by names, not by entry key, so every pair is checked; erase returns the
    // next iterator.
    for (auto it = m_byName.begin(); it != m_byName.end();)
        it = it.value() == key ? m_byName.erase(it) : std::next(it);
    for (QStringList &boats : m_byBoat)
        boats.removeAll(key);
    m_classOfKey.remove(lower);
    m_helmOfKey.remove(lower);
}

void RegistrationImport::Run::readEntries()
{
    // Reads the stored entries once in key order; blanks are removed from the class text, and a
    // class that does not parse counts as 0 (none).
    TableScan scan(m_dm.Segler.filePath(), {SSNr, QStringLiteral("SNr"), QStringLiteral("Nat"), QStringLiteral("StmName"),
                                            QStringLiteral("StmVName"), QStringLiteral("PKl")},
                   QString(), TableScan::KeyOrder);
    while (scan.next())
        remember(scan.text(0), scan.text(1), scan.text(2), scan.text(3), scan.text(4),
                 parseClassNumber(QString(scan.text(5)).remove(u' ')).value_or(0));
    m_entries.setFilePath(m_dm.Segler.filePath());
    m_entries.open();
    m_entryAppend = std::make_unique<TableAppender>(m_entries, QStringLiteral("RegistrationAppend"));
    // Without an open crew table m_crew stays closed and no crew appender exists; crewFor then
    // returns nullptr and crew items are skipped.
    if (m_dm.Crew.isOpen()) {
        TableScan crew(m_dm.Crew.filePath(), {SSNr}, QString(), TableScan::StoredOrder);
        while (crew.next())
            m_crewKeys.insert(crew.text(0).toLower(), crew.text(0));
        m_crew.setFilePath(m_dm.Crew.filePath());
        m_crew.open();
        m_crewAppend = std::make_unique<TableAppender>(m_crew, QStringLiteral("RegistrationCrewAppend"));
    }
}

bool RegistrationImport::Run::isHeader(const QStringList &values) const
{
    // A line whose filled cells all equal the keys of their items (ignoring case) is a heading; a
    // line with no filled cell is not one by this test.
    int filled = 0, names = 0;
    for (const MappedItem &m : m_map.items()) {
        const QString v = valueOf(values, m);
        if (v.isEmpty())
            continue;
        ++filled;
        names += v.compare(m.item->keyText(), Qt::CaseInsensitive) == 0;
    }
    if (filled > 0 && names == filled)
        return true;
    const QString sail = itemValue(values, "SNr");
    // A sail number with no digit at all, such as "Segelnummer", also marks a heading; an empty
    // one does not.
    return !sail.isEmpty() && std::none_of(sail.begin(), sail.end(), [](QChar c) { return c.isDigit(); });
}

QString RegistrationImport::Run::cut(const QString &value, const RegistrationItem &item, int width, const Identity &who)
{
    // Example: with width 5, "Hamburg" becomes "Hambu". The first cut of an item keeps the boat
    // and the full text; later cuts of the same item only raise the count.
    if (value.size() <= width)
        return value;
    const QString key = item.keyText();
    auto it = std::find_if(m_cuts.begin(), m_cuts.end(), [&](const Cut &c) { return c.item == key; });
    if (it == m_cuts.end())
        m_cuts.push_back({who, key, value, width, 1});
    else
        ++it->count;
    return value.left(width);
}

void RegistrationImport::Run::protocolCuts()
{
    for (const Cut &c : m_cuts) {
        QString text = QStringLiteral("%1 „%2“ ist länger als %3 Zeichen und wurde gekürzt").arg(c.item, c.value).arg(c.width);
        // A count of 1 adds nothing, 2 adds "1 weiteren Boot", 4 adds "3 weiteren Booten".
        if (c.count == 2)
            text += QStringLiteral(" (ebenso bei 1 weiteren Boot)");
        else if (c.count > 2)
            text += QStringLiteral(" (ebenso bei %1 weiteren Booten)").arg(c.count - 1);
        protocol(c.who, text);
    }
}

int RegistrationImport::Run::acceptedClass(const QString &text, const Identity &who)
{
    // A refusal is protocolled and yields 0, which the caller treats as no class accepted.
    const auto refused = [&](const char *why) {
        protocol(who, QStringLiteral("Primär-Klasse ") + text + QString::fromUtf8(why));
        return 0;
    };
    int n = 0;
    if (!text.isEmpty() && ValueChecks::isDigits(text)) {
        // "7", "07" and "15" name a class; "0", "16" and "007" do not.
        const QString digits = text.size() == 2 && text[0] == u'0' ? text.mid(1) : text;
        const std::optional<int> parsed = parseClassNumber(digits);
        if (!parsed || digits == QLatin1String("0"))
            return refused(" ist ungültig!");
        n = *parsed;
    } else {
        // A class by its name as the class page defines it ("ILCA 7", "ilca 7").
        for (int k = 1; k <= MaxClasses && n == 0; ++k)
            if (m_dm.classCache[k].exists && m_dm.classCache[k].name.trimmed().compare(text, Qt::CaseInsensitive) == 0)
                n = k;
        if (n == 0)
            return refused(" ist ungültig!");
    }
    // A number that parses still has to name an existing primary class, for example "12" for a
    // class that is not primary is refused with "existiert nicht!".
    const ClassCacheEntry &c = m_dm.classCache[n];
    if (!c.exists || c.kind != ClassKind::Primary)
        return refused(" existiert nicht!");
    return n;
}

RegistrationImport::Run::Identity RegistrationImport::Run::identityOf(const QStringList &values)
{
    // The protocol names the boat as the file does.
    Identity file;
    file.nat = itemValue(values, "Nat");
    file.sailNumber = itemValue(values, "SNr");
    if (file.sailNumber.isEmpty())
        file.sailNumber = MissingSailNumber;
    file.name = itemValue(values, "StmName");
    if (file.name.isEmpty())
        file.name = MissingName;
    file.firstName = itemValue(values, "StmVName");
    // The cuts are recorded against the file's identity, so the protocol shows the boat with its
    // uncut texts.
    const auto cutItem = [&](const QString &value, const char *target) {
        const RegistrationItem &item = *registrationItemOf(QLatin1String(target));
        return cut(value, item, item.width, file);
    };
    Identity who;
    who.nat = cutItem(file.nat, "Nat");
    who.sailNumber = cutItem(file.sailNumber, "SNr");
    who.name = cutItem(file.name, "StmName");
    who.firstName = cutItem(file.firstName, "StmVName");
    // The class is checked after the cut, so a refusal names the boat with the cut identity.
    const QString cls = itemValue(values, "PKl");
    who.classGiven = !cls.isEmpty();
    if (who.classGiven)
        who.classNr = acceptedClass(cls, who);
    return who;
}

QString RegistrationImport::Run::existingEntry(const Identity &who, bool &byBoat) const
{
    byBoat = false;
    // Names first: a boat whose sail number and helmsman's names match is found whatever its
    // nationality or class.
    const QString byName = m_byName.value(nameKey(who.sailNumber, who.name, who.firstName));
    if (!byName.isEmpty())
        return byName;
    // Boats without a sail number are told apart by their helmsmen only.
    if (who.sailNumber == MissingSailNumber)
        return {};
    const QStringList boats = m_byBoat.value(boatKey(who.sailNumber, who.nat));
    QString found;
    // Example: two stored boats with this sail number and nationality, in classes 3 and 5. A line
    // naming class 5 finds the class-5 boat; a line without an accepted class finds none and
    // becomes a new boat. Among several boats of the same class, the last in the list wins.
    if (who.classNr > 0) {
        for (const QString &key : boats)
            if (m_classOfKey.value(key.toLower()) == who.classNr)
                found = key;
    } else if (boats.size() == 1) {
        found = boats.first();
    }
    byBoat = !found.isEmpty();
    return found;
}

QString RegistrationImport::Run::freeKey(Identity &who)
{
    // The first candidate is built from sail number, nationality and class with counter 0.
    QString key = Keys::makeSSNr(who.sailNumber, who.nat, who.classNr, 0);
    // A key already taken in the named class means the boat is protocolled and placed without a
    // class instead.
    if (who.classNr > 0 && m_keys.contains(key.toLower())) {
        protocol(who, QStringLiteral("Segel-Nr und Landeskenner in der Klasse \"%1\" bereits vorhanden").arg(who.classNr, 2, 10, QLatin1Char('0')));
        who.classNr = 0;
        key = Keys::makeSSNr(who.sailNumber, who.nat, 0, 0);
    }
    // Counters 1 to 99 are tried in turn; when the key with counter 99 is taken too, all hundred
    // are used and an empty key is returned.
    for (int counter = 1; m_keys.contains(key.toLower()); ++counter) {
        if (counter >= 100)
            return {};
        key = Keys::withCounter(key, counter);
    }
    return key;
}

// Returns the crew view positioned on the record for key and in edit or insert state, or nullptr
// without a crew table.
TableView *RegistrationImport::Run::crewFor(const QString &key, const QString &oldKey, bool fresh)
{
    if (!m_crew.isOpen())
        return nullptr;
    if (fresh || !oldKey.isEmpty()) {
        // The record the key is to have is made free: a stale record under the new key goes.
        const QString stale = m_crewKeys.take(key.toLower());
        if (!stale.isEmpty()) {
            positionOn(m_crew, stale);
            m_crew.remove();
        }
    }
    // A rekeyed boat's crew record is renamed at once and posted, so it is then found under the
    // new key below.
    if (!oldKey.isEmpty()) {
        const QString old = m_crewKeys.take(oldKey.toLower());
        if (!old.isEmpty()) {
            positionOn(m_crew, old);
            m_crew.edit();
            m_crew.setText(SSNr, key);
            m_crew.post();
            m_crewKeys.insert(key.toLower(), key);
        }
    }
    const QString existing = m_crewKeys.value(key.toLower());
    if (!existing.isEmpty()) {
        positionOn(m_crew, existing);
        m_crew.edit();
        return &m_crew;
    }
    // No crew record yet: a new one is inserted through the appender and registered in m_crewKeys
    // so later lines find it.
    TableView &append = m_crewAppend->view();
    append.insert();
    append.setText(SSNr, key);
    m_crewKeys.insert(key.toLower(), key);
    return &append;
}

bool RegistrationImport::Run::importRecord(const Csv::Record &record, RegistrationImportResult &result)
{
    setStepNumber(StepLine);
    const QStringList &values = record.values;
    Identity who = identityOf(values);
    if (record.unclosedQuote)
        protocol(who, QStringLiteral("Zeile %1: Anführungszeichen ohne Ende, die Zeile wurde ohne Anführungszeichen gelesen").arg(record.line));

    bool byBoat = false;
    const QString found = existingEntry(who, byBoat);
    const bool isNew = found.isEmpty();
    QString key = found;
    QString oldKey;
    if (!isNew) {
        // Only a find by sail number and nationality can hit a boat whose helmsman differs; the
        // stored helmsman is kept and the difference protocolled.
        if (byBoat && m_helmOfKey.value(found.toLower()).compare(helm(who.name, who.firstName), Qt::CaseInsensitive) != 0)
            protocol(who, QStringLiteral("Boot über Segel-Nr und Landeskenner gefunden und aktualisiert; Steuermann in der Datei „%1“, "
                                         "eingetragen bleibt „%2“")
                              .arg(helm(who.name, who.firstName), m_helmOfKey.value(found.toLower())));
        // An entry keeps its class unless the line names another valid one.
        const int oldClass = m_classOfKey.value(found.toLower());
        // A class of 0 here means none given or refused, so the entry keeps its class and is not
        // rekeyed.
        if (who.classNr == 0)
            who.classNr = oldClass;
        if (who.classNr != oldClass) {
            // The boat's own key is taken out for a moment so freeKey does not count it as taken,
            // then put back.
            m_keys.remove(found.toLower());
            key = freeKey(who);
            m_keys.insert(found.toLower(), found);
            // Example: old class 0, the line names class 4, and the key for class 4 is taken.
            // freeKey drops the class to 0, which equals the old one, so the boat stays. Otherwise
            // the boat moves to the new key and oldKey marks the rename.
            if (key.isEmpty() || who.classNr == oldClass) {
                // No other key to be had: the boat stays where it was.
                key = found;
                who.classNr = oldClass;
            } else {
                oldKey = found;
            }
        }
    } else {
        key = freeKey(who);
        if (key.isEmpty()) {
            // A new boat without a free key is skipped; importFile ignores the false return.
            protocol(who, QStringLiteral("Segel-Nr und Landeskenner bereits 100-mal vorhanden, das Boot wurde nicht importiert"));
            return false;
        }
    }

    setStepNumber(StepWrite);
    // rekeyResults gets the new and the old key before the entry itself is written, so the boat's
    // results follow it.
    if (!oldKey.isEmpty())
        m_owner.m_rules.rekeyResults(key, oldKey);
    // New boats go through the appender view, existing ones through the view of the whole table.
    TableView &entry = isNew ? m_entryAppend->view() : m_entries;
    // These values feed the hashes afterwards: for a new boat the line's cut identity, for an
    // existing one what the record already holds, because writeItems never overwrites the identity
    // fields.
    QString storedSail = who.sailNumber, storedNat = who.nat, storedName = who.name, storedFirst = who.firstName;
    if (isNew) {
        entry.insert();
        entry.setText(SSNr, key);
        entry.setText(QStringLiteral("Nat"), who.nat);
        entry.setText(QStringLiteral("SNr"), who.sailNumber);
        entry.setText(QStringLiteral("StmName"), who.name);
        entry.setText(QStringLiteral("StmVName"), who.firstName);
        // New entries start with these three logical fields false.
        for (const char *f : {"CheckIn", "SegelAnw", "MeldeKarte"})
            entry.setLogical(QLatin1String(f), false);
    } else {
        positionOn(entry, found);
        entry.edit();
        entry.setText(SSNr, key);
        storedSail = entry.text(QStringLiteral("SNr"));
        storedNat = entry.text(QStringLiteral("Nat"));
        storedName = entry.text(QStringLiteral("StmName"));
        storedFirst = entry.text(QStringLiteral("StmVName"));
    }
    // Written for new and existing entries alike; class 0 leaves the field empty.
    entry.setText(QStringLiteral("PKl"), who.classNr > 0 ? QString::number(who.classNr) : QString());
    TableView *crew = crewFor(key, oldKey, isNew);
    writeItems(entry, crew, values, who);
    // The federation numbers are checked only with plausibility on, and not when the regatta table
    // has a record whose DSV field is true.
    if (m_plausibility && !(m_dm.Regatta.isOpen() && !m_dm.Regatta.isEmpty() && m_dm.Regatta.logical(QStringLiteral("DSV"))))
        checkFederationNumbers(entry, crew, who);
    entry.post();
    if (crew)
        crew->post();

    // The hashes change only after the records are posted: the old key is forgotten first, so it
    // no longer resolves, and the new key is remembered with the stored values.
    if (!oldKey.isEmpty())
        forget(oldKey);
    remember(key, storedSail, storedNat, storedName, storedFirst, who.classNr);
    // The names of the file find the boat next time, too.
    m_byName.insert(nameKey(who.sailNumber, who.name, who.firstName), key);
    result.lastKey = key;
    ++(isNew ? result.added : result.updated);
    return true;
}

void RegistrationImport::Run::writeItems(TableView &entry, TableView *crew, const QStringList &values, const Identity &who)
{
    // The identity fields are written by importRecord itself and skipped here. A column missing
    // from a shorter line leaves the field as it was; a present but empty cell writes an empty
    // text in the plain text case.
    static const QSet<QString> identity{QStringLiteral("Nat"), QStringLiteral("SNr"), QStringLiteral("StmName"),
                                        QStringLiteral("StmVName"), QStringLiteral("PKl")};
    for (const MappedItem &m : m_map.items()) {
        const QString target = m.item->targetText();
        if (identity.contains(target) || m.column > values.size())
            continue;
        TableView *view = m.item->crew ? crew : &entry;
        if (!view)
            continue; // no crew table: the regatta has no class sailing with more than three
        // The special formats parse the value cut to the width without a protocol entry; only the
        // plain text fields go through cut, which records the cut.
        const QString raw = valueOf(values, m);
        const QString value = raw.left(m.item->width);
        // Example: "05.03.1987" is stored as "05.03.87", and "87" goes to the field named like the
        // target without its last character.
        if (target.endsWith(QLatin1String("JGL"))) {
            const QString date = birthDate(value);
            if (!date.isEmpty()) {
                view->setText(target, date);
                view->setText(target.chopped(1), date.right(2));
            }
        } else if (target.endsWith(QLatin1String("JG"))) {
            // "1987" gives "87" and "87" stays; "7" is a single character and is not written.
            const QString year = value.size() > 2 ? value.right(2) : value;
            if (year.size() == 2 && ValueChecks::isDigits(year))
                view->setText(target, year);
        } else if (target == QLatin1String("Ystck")) {
            // Only two or three digits are taken; anything else leaves the field unchanged.
            if ((value.size() == 2 || value.size() == 3) && ValueChecks::isDigits(value))
                view->setText(target, value);
        } else if (target == QLatin1String("ILC") || target == QLatin1String("PLT")) {
            // Example: "1,0234" gives 1.0234 and "567,8" for GPH or PLD gives 567.8; a separator
            // elsewhere writes 0.
            view->setReal(target, numberWithSeparatorAt(value, 1));
        } else if (target == QLatin1String("GPH") || target == QLatin1String("PLD")) {
            view->setReal(target, numberWithSeparatorAt(value, 3));
        } else if (target == QLatin1String("QualRg")) {
            // Digits are stored as an integer; other text is not written and, with plausibility
            // on, protocolled; an empty cell changes nothing.
            if (!value.isEmpty() && ValueChecks::isDigits(value))
                view->setInteger(target, value.toInt());
            else if (!value.isEmpty() && m_plausibility)
                protocol(who, QStringLiteral("Quali-Rang \"") + value + QStringLiteral("\" ungültiger Wert. Der ungültige Wert wurde nicht übernommen."));
        } else if (target.endsWith(QLatin1String("DSV"))) {
            // Federation numbers are stored in capitals, matching the upper-case keys of
            // clubsOfFile.
            view->setText(target, cut(raw, *m.item, m.item->width, who).toUpper());
        } else {
            view->setText(target, cut(raw, *m.item, m.item->width, who));
        }
    }
}

void RegistrationImport::Run::checkFederationNumbers(TableView &entry, TableView *crew, const Identity &who)
{
    // The nationality is taken from the record as it will be posted, without '#'.
    const QString nat = entry.text(QStringLiteral("Nat")).remove(u'#');
    const bool german = isGerman(nat);
    for (const char *person : Persons) {
        const QString field = QLatin1String(person) + QStringLiteral("DSV");
        // Only persons whose federation number is mapped are checked.
        if (!m_map.maps(field.toLatin1().constData()))
            continue;
        TableView *view = field.startsWith(QLatin1String("Crew")) ? crew : &entry;
        if (!view)
            continue;
        const QString number = view->text(field);
        const QString club = view->text(QLatin1String(person) + QStringLiteral("Club")).trimmed();
        // A foreign boat may give its three-letter nationality in place of a number; that is
        // accepted without a message.
        if (!german && number.size() == 3 && number == nat)
            continue;
        if (wellFormedFederationNumber(number)) {
            const auto found = m_owner.m_clubOfNumber.constFind(number);
            // A well-formed number must be in the club file; a club named there and on the line
            // must agree, ignoring case. A number listed with an empty club, or a line without a
            // club, only needs to be present.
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
        // Example: a boat of "NED" with club "KWV" and number "AB" is protocolled for the format,
        // then "NED" is written as the number; with no number at all it only gets "NED".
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
    // An empty path or a missing file gives an empty hash, so every well-formed number is then
    // reported as not found.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return clubs;
    TableScan scan(path, {QStringLiteral("DSVNr"), QStringLiteral("Club")}, QString(), TableScan::StoredOrder);
    while (scan.next()) {
        const QString number = scan.text(0).trimmed().toUpper();
        // Numbers are trimmed and upper-cased; for a number listed twice the first club in stored
        // order is kept.
        if (!number.isEmpty() && !clubs.contains(number))
            clubs.insert(number, scan.text(1).trimmed());
    }
    return clubs;
}

QString RegistrationImport::unreadableText()
{
    // The prefix carries step 801; "\r" separates the lines of the message.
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
    // "Boot" only for exactly one boat, "Booten" otherwise, including zero.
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
    // The protocol is cleared for each call, stamped with m_now when that is valid, else with the
    // current time.
    m_protocol.clear(m_now.isValid() ? m_now : QDateTime::currentDateTime());
    if (!QFileInfo::exists(path)) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Die CSV-Datei mit den Meldedaten\r") + QDir::toNativeSeparators(path) + QStringLiteral("\rwurde nicht gefunden!"),
                     Buttons::Ok);
        return result;
    }
    // Without an open entries table the call returns an empty result without any message.
    if (!m_dm.Segler.isOpen())
        return result;

    BusyCursor busy(m_ui);
    setStepNumber(StepRead);
    QByteArray bytes;
    {
        // The whole file is read before anything is written; an open or read error shows the
        // message of step 801.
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
    // A non-empty refusal from decodeForeignText stops the import before any line is parsed.
    if (!text.refusal.isEmpty()) {
        setStepNumber(0);
        m_ui.message(MsgKind::Error, refusalText(path, text.refusal), Buttons::Ok);
        return result;
    }
    Csv::Options options;
    // Lines beginning with "##" are handed to the parser as leading comments.
    options.leadingCommentPrefix = QStringLiteral("##");
    const QVector<Csv::Record> records = Csv::parse(text.text, options);

    // Pending edits of the program's own views are posted first, so the run reads and writes their
    // latest state.
    m_dm.Segler.postIfEditing();
    if (m_dm.Crew.isOpen())
        m_dm.Crew.postIfEditing();
    bool failed = false;
    {
        // The RulesOff object lives for this block only and ends before the views are refreshed.
        TDataModule2::RulesOff rulesOff(m_dm);
        Run run(*this, map, plausibility);
        try {
            // The transaction spans entries, crew and results; the inner catch rolls back and
            // rethrows, and the outer one turns any std::exception into a failure.
            TransactionScope tx{&m_dm.Segler, &m_dm.Crew, &m_dm.Ergeb};
            try {
                run.readEntries();
                bool first = true;
                for (const Csv::Record &record : records) {
                    if (record.isBlank())
                        continue;
                    // A web form's export starts with a line of column names.
                    if (std::exchange(first, false) && run.isHeader(record.values))
                        continue;
                    run.importRecord(record, result);
                }
                run.protocolCuts();
                run.close();
                tx.commit();
            } catch (...) {
                tx.rollback();
                throw;
            }
        } catch (const std::exception &) {
            failed = true;
        }
        // Runs after a success and after a caught failure alike.
        run.close();
    }
    // The program's views see what the run wrote (or, after a failure, what it took back).
    for (QChar letter : {u'S', u'C', u'E'})
        for (TableView *v : m_dm.viewsOf(letter))
            if (v->isOpen() && v->state() == ViewState::Browse)
                v->refresh();
    if (failed) {
        // The counts of rolled-back lines are dropped; the step number still names the phase of
        // the failure, or StepLine when none was set.
        result = {};
        if (stepNumber() == 0)
            setStepNumber(StepLine);
        showNumberedError(m_ui);
        return result;
    }
    setStepNumber(0);
    result.read = true;
    // The file group is marked changed only when boats were imported; the summary mentions
    // discrepancies whenever the protocol holds entries.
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
