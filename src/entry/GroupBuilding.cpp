/*
 * Splits the entries of the Segler table into scoring groups. It supports meander splits by
 * qualifying or overall rank into group primary classes, the four letter groups mapped onto two
 * primary classes, a gold/silver split for the finals, and manual modes that later become
 * automatic. Each split reloads the group record from the Regatta table and the group classes from
 * the Klassen table, and then checks the classes. Where group races were scored, it may also
 * rescore the overall secondary class. The entries' letters, primary classes and SK1 are written
 * in one transaction through writeEntries. After that the group classes' scored-race marks are
 * fixed ('1' becomes '2') and the record is saved. A false return means the step was refused or a
 * write failed; a failed entry write is rolled back.
 */
#include "entry/GroupBuilding.h"

#include "common/Numbers.h"
#include "common/UserInterface.h"
#include "data/ClassCache.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "data/ViewStateKeeper.h"
#include "entry/NumberField.h"
#include "scoringrun/ScoringRun.h"

#include <QDateTime>

#include <algorithm>
#include <limits>
#include <random>

namespace kelvane {

namespace {

// Appended to each refusal message of the group dialog's class and rank checks.
const QString Abandoned = QStringLiteral("\r\rDer Dialog zur Gruppenbildung wird abgebrochen!");
const QString FinalAbandoned = QStringLiteral("\rBitte überprüfen Sie die Klassen-Definitionen.\r\r"
                                              "Der Dialog zur Vorbereitung der Finalläufe wird abgebrochen!");

// Parses a class field: empty text, text that is not a whole number, or a number outside 1 to
// MaxClasses all give 0, which the code treats as no class.
int classNumber(QStringView text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= MaxClasses ? n : 0;
}

/// "1, 2 und 3"
QString classList(const std::vector<int> &classes)
{
    // E.g. {1,2,3} gives "1, 2 und 3", {4} gives "4" and an empty list gives an empty text.
    QString text;
    for (size_t i = 0; i < classes.size(); ++i) {
        if (i > 0)
            text += i + 1 == classes.size() ? QStringLiteral(" und ") : QStringLiteral(", ");
        text += QString::number(classes[i]);
    }
    return text;
}

/// Keeps the entries page's class choice out of the record rules while the group building
/// writes: a cleared class stays cleared instead of taking the class the page shows.
class EntryFormAside {
public:
    // Takes the entry form pointer out of the rules for this object's lifetime and puts the same
    // pointer back in the destructor. A null rules pointer makes both steps do nothing, and
    // copying is deleted so the pointer is restored once.
    explicit EntryFormAside(RecordRules *rules) : m_rules(rules), m_form(rules ? rules->entryForm() : nullptr)
    {
        if (m_rules)
            m_rules->setEntryForm(nullptr);
    }
    ~EntryFormAside()
    {
        if (m_rules)
            m_rules->setEntryForm(m_form);
    }
    EntryFormAside(const EntryFormAside &) = delete;
    EntryFormAside &operator=(const EntryFormAside &) = delete;

private:
    RecordRules *m_rules;
    EntryForm *m_form;
};

} // namespace

// Deals count boats to groups 1 to groups in a snake, rising in even rounds and falling in odd
// ones. E.g. count 7, groups 3: boats 0 to 2 get 1, 2, 3; boats 3 to 5 (round 1) get 3, 2, 1; boat
// 6 gets 1. Fewer than one group, or a count of zero or less, gives an empty vector.
std::vector<int> meanderGroups(int count, int groups)
{
    std::vector<int> result;
    result.reserve(static_cast<size_t>(std::max(count, 0)));
    if (groups < 1)
        return result;
    for (int i = 0; i < count; ++i) {
        const int round = i / groups;
        const int step = i % groups;
        result.push_back(round % 2 == 0 ? step + 1 : groups - step);
    }
    return result;
}

GroupBuilding::GroupBuilding(TDataModule2 &dm, UserInterface &ui, FileGroup *group, RecordRules *rules)
    : m_dm(dm), m_ui(ui), m_group(group), m_rules(rules)
{
}

void GroupBuilding::reload()
{
    // Puts the Regatta view back on its first row when it stands elsewhere, before the group
    // record is read from it.
    if (m_dm.Regatta.isOpen() && !m_dm.Regatta.isEmpty() && m_dm.Regatta.recNo() != 0)
        m_dm.Regatta.first();
    m_record = GroupRecord::read(m_dm.Regatta);
    m_classes = m_dm.Klassen.isOpen() ? GroupClasses::find(m_dm.Klassen.filePath()) : GroupClasses{};
    // Whether group races were sailed follows the class marks found, not the value the record
    // stored.
    m_record.racesSailed = m_classes.racesSailed;
}

std::vector<GroupEntry> GroupBuilding::entries() const
{
    std::vector<GroupEntry> list;
    if (!m_dm.Segler.isOpen())
        return list;
    // The field indexes used below follow this list: 0 is SSNr, 6 is PKl, and 7 to 11 are SK1 to
    // SK5.
    TableScan scan(m_dm.Segler.filePath(),
                   {QStringLiteral("SSNr"), QStringLiteral("SNr"), QStringLiteral("StmName"), QStringLiteral("QualRg"),
                    QStringLiteral("GesamtRg"), QStringLiteral("Gruppe"), QStringLiteral("PKl"), QStringLiteral("SK1"),
                    QStringLiteral("SK2"), QStringLiteral("SK3"), QStringLiteral("SK4"), QStringLiteral("SK5")});
    while (scan.next()) {
        GroupEntry e;
        e.key = scan.text(0);
        e.sailNumber = scan.text(1);
        e.name = scan.text(2);
        e.quali = scan.integer(3);
        e.rank = scan.integer(4);
        e.letter = scan.textView(5).trimmed().toString();
        e.primaryClass = classNumber(scan.textView(6));
        for (int k = 0; k < 5; ++k)
            e.secondaryClasses[static_cast<size_t>(k)] = classNumber(scan.textView(7 + k));
        // A boat is kept only when m_classes.holds accepts its primary and secondary classes;
        // every other boat plays no part in any split.
        if (m_classes.holds(e.primaryClass, e.secondaryClasses))
            list.push_back(std::move(e));
    }
    return list;
}

// --- starting the dialog ---------------------------------------------------------------------

GroupStart GroupBuilding::startFirst()
{
    reload();
    // Once group races are scored, the split before the first start is refused.
    if (m_record.racesSailed) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("In der Gruppenwertung wurden bereits Wettfahrten gesegelt und gewertet!\r"
                                    "Eine \"Gruppenbildung vor dem ersten Start\" ist nicht mehr möglich!\r\r"
                                    "Bitte Starten Sie den Dialog \"Neue Gruppenbildung nach gesegelten Wettfahrten\"!"),
                     Buttons::Ok);
        return GroupStart::Refused;
    }
    return GroupStart::Go;
}

GroupStart GroupBuilding::startNew(bool finalCommand)
{
    reload();
    // In a manual mode the dialog returns Idle without a message.
    if (m_record.manual())
        return GroupStart::Idle;
    if (!m_record.racesSailed) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("In der Gruppenwertung wurden bisher noch keine Wettfahrten gesegelt und gewertet!\r"
                                    "Bitte Starten Sie den Dialog \"Gruppenbildung vor dem ersten Start\"!"),
                     Buttons::Ok);
        return GroupStart::Refused;
    }
    if (m_record.kind == GroupKind::None) {
        // Races were sailed, but the groups were reset afterwards: there is nothing to split anew.
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Es wurden noch keine Gruppen gebildet!\r"
                                    "Die Boote behalten ihre bisherige Gruppeneinteilung."),
                     Buttons::Ok);
        return GroupStart::Refused;
    }
    // After a gold/silver split the person must confirm; finalCommand chooses the warning about
    // final races already scored.
    if (m_record.kind == GroupKind::GoldSilver) {
        const QString risk = finalCommand
            ? QStringLiteral("Vorsicht! Wenn bereits Finalläufe gewertet wurden, kann eine Änderung der Gruppen zu Fehlern führen!")
            : QStringLiteral("Vorsicht! Eine Änderung der Gruppen kann zu Fehlern führen!");
        if (m_ui.message(MsgKind::Confirmation,
                         QStringLiteral("In der Gruppenwertung haben bereits die Finalläufe begonnen!\r") + risk
                             + QStringLiteral("\r\rMöchten Sie trotzdem Änderungen vornehmen?"),
                         Buttons::YesNo)
            != Answer::Yes)
            return GroupStart::Refused;
    }
    return GroupStart::Go;
}

// --- checks ----------------------------------------------------------------------------------

bool GroupBuilding::checkOverallClass()
{
    // overall is 0 when no group-scored secondary class was found.
    if (m_classes.overall != 0)
        return true;
    m_ui.message(MsgKind::Error,
                 QStringLiteral("Es existiert keine Sekundärklasse mit Kennzeichen \"Gr-W\"!\r"
                                "Eine Sekundärklasse mit Kennzeichen \"Gr-W\" wird aber zur Bildung des Gesamtergebnisses benötigt!")
                     + Abandoned,
                 Buttons::Ok);
    return false;
}

bool GroupBuilding::checkMeanderClasses(int groups)
{
    // A meander needs at least one group primary class for each planned group; e.g. 3 groups with
    // 2 classes is refused.
    const int defined = static_cast<int>(m_classes.primaries.size());
    if (defined < groups) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Sie haben  %1  Gruppen geplant, es ist/sind aber nur  %2  Primärklasse(n) definiert!\r"
                                    "Für jede Gruppe muß eine Primärklasse mit Kennzeichen \"Gr-W\" definiert sein!")
                             .arg(groups)
                             .arg(defined)
                         + Abandoned,
                     Buttons::Ok);
        return false;
    }
    return checkOverallClass();
}

bool GroupBuilding::checkFixedClasses()
{
    const int defined = static_cast<int>(m_classes.primaries.size());
    // The letter groups use the first two primary classes, so fewer than two is refused.
    if (defined < 2) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Es ist nur  %1  Primärklasse mit Kennzeichen \"Gr-W\" definiert!\r"
                                    "Für diese Art der Gruppenwertung werden aber  2  Primärklassen benötigt!")
                             .arg(defined)
                         + Abandoned,
                     Buttons::Ok);
        return false;
    }
    return checkOverallClass();
}

bool GroupBuilding::checkQualiRanks()
{
    const std::vector<GroupEntry> boats = entries();
    // Every listed boat needs a qualifying rank above 0; an empty list passes.
    if (std::all_of(boats.begin(), boats.end(), [](const GroupEntry &e) { return e.quali > 0; }))
        return true;
    m_ui.message(MsgKind::Error,
                 QStringLiteral("Der Qualifikations-Rang (\"Quali\"-Spalte) wurde lückenhaft eingetragen!\r"
                                "Für jeden Segler muß hier ein Wert eingetragen werden (z. B. Platz in der Aktuellen Rangliste).")
                     + Abandoned,
                 Buttons::Ok);
    return false;
}

bool GroupBuilding::checkFinalClasses(int goldClass, int silverClass)
{
    // Both classes are checked in turn and the first failure stops the loop: first that the class
    // exists in the class cache, then that it is a primary class with group scoring. Only after
    // both pass are they compared with each other.
    for (int c : {goldClass, silverClass}) {
        if (!m_dm.classCache.exists(c)) {
            m_ui.message(MsgKind::Error, QStringLiteral("Die angegebene Klasse  %1  existiert nicht!").arg(c) + FinalAbandoned,
                         Buttons::Ok);
            return false;
        }
        const ClassCacheEntry &cls = m_dm.classCache[c];
        if (cls.kind != ClassKind::Primary || !cls.groupScoring) {
            m_ui.message(MsgKind::Error,
                         QStringLiteral("Die angegebene Klasse  %1  ist entweder keine Primärklasse oder\r"
                                        "das Kennzeichen \"Gr-W\" wurde nicht gesetzt!")
                                 .arg(c)
                             + FinalAbandoned,
                         Buttons::Ok);
            return false;
        }
    }
    if (goldClass == silverClass) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Für die Gold- und die Silbergruppe wurde dieselbe Klasse  %1  angegeben!\r"
                                    "Die beiden Gruppen müssen in verschiedenen Primärklassen segeln.")
                             .arg(goldClass)
                         + FinalAbandoned,
                     Buttons::Ok);
        return false;
    }
    return true;
}

void GroupBuilding::showClassUsage(bool fixed, int groups)
{
    // The usage info is shown only while no group race is scored.
    if (m_record.racesSailed)
        return;
    QString text;
    if (fixed) {
        text = QStringLiteral("Info über die Verwendung von Klassen:\r\r"
                              "Für die Gruppenwertung werden die Primärklassen  %1  und  %2  verwendet!\r"
                              "Für die Ergebniseingabe und für die Wertung der Einzelgruppen bitte diese Primärklassen heranziehen.\r\r"
                              "Das Gesamtergebnis über beide Gruppen wird mit der Sekundärklasse  %3  ermittelt.")
                   .arg(m_classes.primaries.at(0))
                   .arg(m_classes.primaries.at(1))
                   .arg(m_classes.overall);
    } else {
        // Lists the first `groups` primary classes, capped at the number that exist.
        const std::vector<int> used(m_classes.primaries.begin(),
                                    m_classes.primaries.begin() + std::min<size_t>(groups, m_classes.primaries.size()));
        text = QStringLiteral("Info über die Verwendung von Klassen:\r\r"
                              "Für die Gruppenwertung werden die Primärklassen  %1  verwendet!\r"
                              "Für die Ergebniseingabe und für die Wertung der Einzelgruppen bitte diese Primärklassen heranziehen.\r\r"
                              "Das Gesamtergebnis über alle Gruppen wird mit der Sekundärklasse  %2  ermittelt.")
                   .arg(classList(used))
                   .arg(m_classes.overall);
    }
    m_ui.message(MsgKind::Information, text, Buttons::Ok);
}

// --- splits ----------------------------------------------------------------------------------

std::vector<GroupEntry> GroupBuilding::ordered(bool byRank, std::optional<std::vector<GroupEntry>> read) const
{
    // A list already read by rescoreOverall can be passed in to save a second scan; otherwise the
    // entries are read now.
    std::vector<GroupEntry> boats = read ? std::move(*read) : entries();
    // Boats without a rank go last, in key order.
    auto value = [byRank](const GroupEntry &e) {
        const int v = byRank ? e.rank : e.quali;
        // A rank of 0 or less becomes INT_MAX so the boat sorts last; stable_sort keeps the read
        // order among equal values.
        return v > 0 ? v : std::numeric_limits<int>::max();
    };
    std::stable_sort(boats.begin(), boats.end(), [&](const GroupEntry &a, const GroupEntry &b) { return value(a) < value(b); });
    return boats;
}

int GroupBuilding::letterClass(QChar letter, int pairing) const
{
    // With fewer than two group primary classes no letter maps to a class and 0 is returned.
    if (m_classes.primaries.size() < 2)
        return 0;
    return GroupRecord::classOfLetter(letter, pairing, m_classes.primaries[0], m_classes.primaries[1]);
}

bool GroupBuilding::firstMeander(int groups)
{
    // The first meander orders by qualifying rank; meander group g becomes the g-th primary class,
    // e.g. group 2 takes primaries[1].
    const std::vector<GroupEntry> boats = ordered(false);
    const std::vector<int> group = meanderGroups(static_cast<int>(boats.size()), groups);
    std::vector<Change> changes;
    for (size_t i = 0; i < boats.size(); ++i)
        changes.push_back({boats[i].key, std::nullopt, m_classes.primaries.at(static_cast<size_t>(group[i] - 1)), true});
    if (!writeEntries(changes))
        return false;
    // The record changes only after the entries were written, so a failed write leaves the
    // record's kind and group count as they were.
    m_record.kind = GroupKind::Meander;
    m_record.groups = groups;
    return saveRecord();
}

bool GroupBuilding::dealLetters(std::vector<Change> &changes, bool byRank) const
{
    const std::vector<GroupEntry> boats = ordered(byRank);
    // Letters are dealt in a meander over the four GroupLetters, and each letter's class follows
    // from the record's pairing.
    const std::vector<int> group = meanderGroups(static_cast<int>(boats.size()), 4);
    for (size_t i = 0; i < boats.size(); ++i) {
        const QChar letter = GroupLetters[static_cast<size_t>(group[i] - 1)];
        changes.push_back({boats[i].key, QString(letter), letterClass(letter, m_record.pairing), true});
    }
    return true;
}

bool GroupBuilding::firstFixed(int pairing)
{
    // The pairing is set first because dealLetters and letterClass read it from m_record.
    m_record.pairing = pairing;
    std::vector<Change> changes;
    dealLetters(changes, false);
    if (!writeEntries(changes))
        return false;
    m_record.kind = GroupKind::Fixed;
    m_record.groups = 2;
    // fixRaces runs before saveRecord so the saved record carries racesSailed as the marks now
    // show it; a failed fix skips the save.
    return fixRaces() && saveRecord();
}

bool GroupBuilding::startManual(bool fixed, int groups, int pairing)
{
    // A manual mode saves the plan first; a manual letter split always means two groups.
    m_record.kind = fixed ? GroupKind::ManualFixed : GroupKind::ManualMeander;
    m_record.groups = fixed ? 2 : groups;
    if (fixed)
        m_record.pairing = pairing;
    if (!saveRecord())
        return false;
    // Once races were sailed the boats keep their groups; otherwise every boat's letter, PKl and
    // SK1 are cleared.
    if (m_record.racesSailed)
        return true;
    std::vector<Change> changes;
    for (const GroupEntry &e : entries())
        changes.push_back({e.key, QString(), 0, false});
    return writeEntries(changes);
}

bool GroupBuilding::newMeander()
{
    reload();
    // A new meander keeps the group count of the existing split.
    const int groups = m_record.groups;
    std::optional<std::vector<GroupEntry>> unchanged;
    // When the overall ranks are already current, rescoreOverall hands back the entries it read;
    // after a run the list stays empty and ordered() reads the new ranks.
    if (!checkMeanderClasses(groups) || !rescoreOverall(&unchanged))
        return false;
    // A new split orders the boats by overall rank (GesamtRg), not by qualifying rank.
    const std::vector<GroupEntry> boats = ordered(true, std::move(unchanged));
    const std::vector<int> group = meanderGroups(static_cast<int>(boats.size()), groups);
    std::vector<Change> changes;
    for (size_t i = 0; i < boats.size(); ++i)
        changes.push_back({boats[i].key, std::nullopt, m_classes.primaries.at(static_cast<size_t>(group[i] - 1)), true});
    if (!writeEntries(changes))
        return false;
    m_record.kind = GroupKind::Meander;
    return fixRaces() && saveRecord();
}

bool GroupBuilding::confirmNewLetters()
{
    return m_ui.message(MsgKind::Confirmation,
                        QStringLiteral("Möchten Sie wirklich die Gruppen B, G, R, Y neu einteilen?\r"
                                       "Diese Gruppen werden vor dem ersten Start eingeteilt und sollten normalerweise unverändert bleiben!\r"
                                       "Eine Änderung der Gruppen kann nicht mehr rückgängig gemacht werden!\r\r"
                                       "Möchten Sie trotzdem die Gruppen B, G, R, Y neu einteilen?"),
                        Buttons::YesNo)
        == Answer::Yes;
}

bool GroupBuilding::newFixed(int pairing, bool newLetters, bool confirmed)
{
    reload();
    if (!checkFixedClasses())
        return false;
    if (newLetters && !confirmed && !confirmNewLetters())
        return false;
    // Overall ranks are brought up to date only after group races; before them the letters go by
    // qualifying rank.
    if (m_record.racesSailed && !rescoreOverall())
        return false;
    m_record.pairing = pairing;
    std::vector<Change> changes;
    if (newLetters) {
        // racesSailed chooses the order: qualifying rank before any group race, overall rank
        // after.
        dealLetters(changes, m_record.racesSailed);
    } else {
        // When the letters are kept, only the class is derived again from each boat's letter under
        // the new pairing; boats without a letter are left out.
        for (const GroupEntry &e : entries())
            if (!e.letter.isEmpty())
                changes.push_back({e.key, std::nullopt, letterClass(e.letter.at(0), pairing), true});
    }
    if (!writeEntries(changes))
        return false;
    m_record.kind = GroupKind::Fixed;
    return fixRaces() && saveRecord();
}

bool GroupBuilding::finalSplit(int goldBoats, int goldClass, int silverClass)
{
    reload();
    if (!checkFinalClasses(goldClass, silverClass))
        return false;
    std::optional<std::vector<GroupEntry>> unchanged;
    // The overall class is rescored only after a meander or letter split, whose groups feed it.
    if ((m_record.kind == GroupKind::Meander || m_record.kind == GroupKind::Fixed) && !rescoreOverall(&unchanged))
        return false;
    const std::vector<GroupEntry> boats = ordered(true, std::move(unchanged));
    std::vector<Change> changes;
    for (size_t i = 0; i < boats.size(); ++i)
        changes.push_back({boats[i].key, std::nullopt, static_cast<int>(i) < goldBoats ? goldClass : silverClass, false});
    if (!writeEntries(changes))
        return false;
    m_record.kind = GroupKind::GoldSilver;
    m_record.goldBoats = goldBoats;
    m_record.goldClass = goldClass;
    m_record.silverClass = silverClass;
    return fixRaces() && saveRecord();
}

// --- grid and tab commands -------------------------------------------------------------------

bool GroupBuilding::letterEditable() const
{
    return m_record.fixedLetters();
}

bool GroupBuilding::classEditable() const
{
    // Only the kinds that assign classes directly allow editing the class; letter splits derive
    // the class from the letter.
    return m_record.kind == GroupKind::Meander || m_record.kind == GroupKind::GoldSilver
        || m_record.kind == GroupKind::ManualMeander;
}

bool GroupBuilding::setLetter(const QString &key, const QString &text)
{
    if (!letterEditable())
        return false;
    const QString letter = text.trimmed().toUpper();
    // Accepts exactly one of B, G, R or Y after trimming and upper-casing, so "g " becomes "G".
    if (letter.size() != 1 || !QStringLiteral("BGRY").contains(letter)) {
        m_ui.message(MsgKind::Error, QStringLiteral("Ungültige Eingabe!\rGültige Gruppenbezeichnugen sind B, G, R, und Y."),
                     Buttons::Ok);
        // An invalid letter also clears the boat's letter, PKl and SK1 before returning false.
        writeEntries({{key, QString(), 0, false}});
        return false;
    }
    if (m_record.kind == GroupKind::Fixed
        && m_ui.message(MsgKind::Confirmation,
                        QStringLiteral("Die Gruppeneinteilung für alle Boote ist bereits abgeschlossen!\r\r"
                                       "Möchten Sie trotzdem noch die Gruppenzuordnung dieses Bootes ändern?"),
                        Buttons::YesNo)
               != Answer::Yes)
        return false;
    return writeEntries({{key, letter, letterClass(letter.at(0), m_record.pairing), true}});
}

bool GroupBuilding::setClass(const QString &key, const QString &text)
{
    if (!classEditable())
        return false;
    const QString t = text.trimmed();
    // Only a single digit is read, so class numbers of 10 and above are refused here.
    const int c = t.size() == 1 && t.at(0).isDigit() ? t.toInt() : 0;
    if (!m_classes.isPrimary(c)) {
        m_ui.message(MsgKind::Error, QStringLiteral("Ungültige Eingabe!\rBitte die Klassennummer einer gültigen Primärklasse eingeben!"),
                     Buttons::Ok);
        return false;
    }
    // A completed meander or gold/silver split asks before one boat is moved; a manual meander
    // does not ask.
    if ((m_record.kind == GroupKind::Meander || m_record.kind == GroupKind::GoldSilver)
        && m_ui.message(MsgKind::Confirmation,
                        QStringLiteral("Die Gruppeneinteilung für alle Boote ist bereits abgeschlossen!\r\r"
                                       "Möchten Sie trotzdem noch die Gruppenzuordnung dieses Bootes ändern?"),
                        Buttons::YesNo)
               != Answer::Yes)
        return false;
    return writeEntries({{key, std::nullopt, c, true}});
}

bool GroupBuilding::setQuali(const QString &key, const QString &text)
{
    double value = 0;
    // readTypedNumber gives Empty, Number or Refused; a number below 1 is refused as well.
    const TypedNumber typed = readTypedNumber(text, NumberFormat::wholeNumber(999), value, m_ui);
    if (typed == TypedNumber::Refused || (typed == TypedNumber::Number && value < 1)) {
        // Only a text that is no number has had its message.
        const QString t = text.trimmed();
        // All-digit text such as "0" gets the range message here.
        if (std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
            m_ui.message(MsgKind::Error, QStringLiteral("Ungültige Eingabe!\rDer Qualifikations-Rang ist eine Zahl von 1 bis 999."),
                         Buttons::Ok);
        return false;
    }
    {
        TableUpdate update(m_dm.Segler.filePath(), {QStringLiteral("QualRg")});
        // Empty text stores NULL, which clears the boat's rank.
        update.apply({key}, {typed == TypedNumber::Empty ? QVariant() : QVariant(static_cast<int>(value))});
    }
    // The view is refreshed after the update's scope has closed, so it reads the written value.
    m_dm.Segler.refresh();
    if (m_group)
        m_group->MarkChanged();
    return true;
}

bool GroupBuilding::endManual()
{
    if (!m_record.manual())
        return false;
    // A manual letter split needs a letter on every boat, and a manual meander needs a group
    // primary class on every boat; an empty list counts as complete.
    const bool byLetter = m_record.kind == GroupKind::ManualFixed;
    const std::vector<GroupEntry> boats = entries();
    const bool complete = std::all_of(boats.begin(), boats.end(), [&](const GroupEntry &e) {
        return byLetter ? !e.letter.isEmpty() : m_classes.isPrimary(e.primaryClass);
    });
    if (!complete) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Bei mindestens einem Boote fehlt noch die Gruppenzuordnung!\r\r"
                                    "Bitte stellen Sie sicher, dass alle Boote einer Gruppe zugeordnet sind,\r"
                                    "bevor Sie den Schalter \"Ende der Manuellen Gruppenbildung\" anklicken."),
                     Buttons::Ok);
        return false;
    }
    // Ending turns the manual mode into its automatic kind, so startNew no longer returns Idle.
    m_record.kind = byLetter ? GroupKind::Fixed : GroupKind::Meander;
    return saveRecord();
}

bool GroupBuilding::randomQuali()
{
    if (m_ui.message(MsgKind::Confirmation,
                     QStringLiteral("Hier können Sie die \"Quali\"-Spalte mit Zufallszahlen füllen.\r"
                                    "Dies ist sinnvoll, wenn keine Qualifikationsränge aus einer Rangliste vorliegen,\r"
                                    "und die \"Quali\"-Spalte auch nicht manuell gefüllt werden soll.\r\r"
                                    "Möchten Sie jetzt den Zufallsgenerator starten?"),
                     Buttons::YesNo)
        != Answer::Yes)
        return false;
    std::vector<GroupEntry> boats = entries();
    // A set m_seed makes the draw repeatable; otherwise the current time in milliseconds seeds it.
    std::mt19937 generator(m_seed ? *m_seed : static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
    std::shuffle(boats.begin(), boats.end(), generator);
    {
        TransactionScope transaction({&m_dm.Segler});
        TableUpdate update(m_dm.Segler.filePath(), {QStringLiteral("QualRg")});
        int drawn = 0;
        // After the shuffle, ranks 1 to n are handed out in shuffled order inside one transaction,
        // so every boat gets a distinct rank.
        for (const GroupEntry &e : boats)
            update.apply({e.key}, {++drawn});
        transaction.commit();
    }
    m_dm.Segler.refresh();
    if (m_group)
        m_group->MarkChanged();
    return true;
}

bool GroupBuilding::reset()
{
    if (m_ui.message(MsgKind::Warning,
                     QStringLiteral("Vor dem ersten Start können Sie hier bisherige Gruppeneinteilungen \r"
                                    "löschen und so wieder eine Grundstellung vornehmen.\r"
                                    "Die Spalten \"Gruppe\" und \"P-Kl\" werden dabei gelöscht.\r\r"
                                    "Soll die Grundstellung jetzt durchführt werden?"),
                     Buttons::YesNo)
        != Answer::Yes)
        return false;
    reload();
    // After races of the groups were sailed the boats keep their classes: their results are
    // filed under them and the scored series stays readable.
    const bool keepColumns = m_record.racesSailed;
    // The record is reset to no split; racesSailed stays false only until the next reload reads
    // the class marks again.
    m_record.kind = GroupKind::None;
    m_record.pairing = 0;
    m_record.goldBoats = 0;
    m_record.goldClass = 0;
    m_record.silverClass = 0;
    m_record.racesSailed = false;
    if (!saveRecord())
        return false;
    if (keepColumns)
        return true;
    std::vector<Change> changes;
    for (const GroupEntry &e : entries())
        changes.push_back({e.key, QString(), 0, false});
    return writeEntries(changes);
}

// --- scoring and saving ----------------------------------------------------------------------

bool GroupBuilding::fixRaces()
{
    bool fixed = false;
    {
        ViewStateKeeper keep(m_dm.Klassen);
        // The group classes' races are fixed together: one commit, never some of them.
        TransactionScope transaction({&m_dm.Klassen});
        // Group classes that the Klassen view cannot find are skipped.
        for (int c : m_classes.primaries) {
            if (!m_dm.Klassen.findKey({c}))
                continue;
            const QString marks = m_dm.Klassen.text(QStringLiteral("Gewert_Wf"));
            // A class without a '1' mark is left as it is; every '1' becomes '2', e.g. "1120"
            // becomes "2220".
            if (!marks.contains(u'1'))
                continue;
            QString changed = marks;
            changed.replace(u'1', u'2');
            bool posted = m_dm.Klassen.edit();
            if (posted) {
                m_dm.Klassen.setText(QStringLiteral("Gewert_Wf"), changed);
                posted = m_dm.Klassen.post();
            }
            // A failed edit or post rolls back every class changed so far and returns before the
            // class list is read again.
            if (!posted) {
                transaction.rollback();
                return false;
            }
            fixed = true;
        }
        transaction.commit();
    }
    // The group classes are read again only when a mark changed; racesSailed then follows the new
    // marks.
    if (fixed)
        m_classes = GroupClasses::find(m_dm.Klassen.filePath());
    m_record.racesSailed = m_classes.racesSailed;
    return true;
}

bool GroupBuilding::rescoreOverall(std::optional<std::vector<GroupEntry>> *unchanged)
{
    // There is nothing to rescore before group races or without an overall class.
    if (!m_record.racesSailed || m_classes.overall == 0)
        return true;
    std::vector<GroupEntry> boats = entries();
    // Every boat must carry the overall class as its first secondary class; otherwise the dialog
    // is refused.
    if (!std::all_of(boats.begin(), boats.end(), [&](const GroupEntry &e) { return e.secondaryClasses[0] == m_classes.overall; })) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die Zuordnung der Boote zur Sekundärklasse  %1  ist lückenhaft\r"
                                    "Bitte überprüfen Sie die Sekundärklasse.\r\r"
                                    "Der Dialog wird abgebrochen!")
                         .arg(m_classes.overall),
                     Buttons::Ok);
        return false;
    }
    // When the stored overall ranks are current, no run is needed; otherwise a silent scoring run
    // of the overall class recomputes them.
    if (overallUpToDate()) {
        if (unchanged)
            *unchanged = std::move(boats);
        return true;
    }
    BusyCursor busy(m_ui);
    ScoringRun run(m_dm, m_ui, m_group);
    run.setSilent(true);
    return run.selectClass(QString::number(m_classes.overall)) && run.start();
}

bool GroupBuilding::overallUpToDate() const
{
    // A run leaves the class's record "J"; a changed result, entry or setting of the class or
    // of one of its groups puts it back to "N" (and so does a run of a group class alone). The
    // stored overall ranks are then those a run would give again.
    if (!m_dm.classCache.exists(m_classes.overall) || !m_dm.classCache[m_classes.overall].scored)
        return false;
    TableScan scan(m_dm.Klassen.filePath(), {QStringLiteral("Gewert_Ok")},
                   QStringLiteral("KlNr = %1").arg(m_classes.overall));
    // Reads the class's Gewert_Ok value directly from the file; a missing row counts as not up to
    // date.
    return scan.next() && scan.text(0) == QLatin1String("J");
}

bool GroupBuilding::saveRecord()
{
    if (!m_record.write(m_dm.Regatta))
        return false;
    if (m_group)
        m_group->MarkChanged();
    return true;
}

bool GroupBuilding::writeEntries(const std::vector<Change> &changes)
{
    // An empty list writes nothing and counts as success.
    if (changes.empty())
        return true;
    EntryFormAside aside(m_rules);
    BusyCursor busy(m_ui);
    // One split is one change: a boat refused on the way leaves every boat where it was.
    bool written = false;
    if (m_rules) {
        // Read, checked and written in one pass by the entry rules; the views read the rows
        // afresh once at the end.
        if (!m_dm.Segler.postIfEditing())
            return false;
        // Empty text when there is no overall class, so SK1 is then written empty.
        const QString overall = m_classes.overall ? QString::number(m_classes.overall) : QString();
        std::vector<EntryGroupChange> groupChanges;
        groupChanges.reserve(changes.size());
        for (const Change &c : changes)
            groupChanges.push_back({c.key, c.letter, c.primaryClass, c.overallInSk1 ? std::optional<QString>(overall) : std::nullopt});
        // Sets the rule flag for this scope so the result views are refreshed once at the end; the
        // destructor clears it on every return path.
        struct RefreshLater {
            bool &flag;
            explicit RefreshLater(bool &f) : flag(f) { flag = true; }
            ~RefreshLater() { flag = false; }
        } later(m_dm.ruleFlags.resultViewsRefreshedLater);
        // Entries, results and crews change together: the commit happens only when every group
        // change was accepted.
        TransactionScope transaction({&m_dm.Segler, &m_dm.Ergeb, &m_dm.Crew});
        written = m_rules->changeGroups(groupChanges);
        if (written)
            transaction.commit();
        else
            transaction.rollback();
    } else {
        // Without record rules (the split's choices alone) the boats are posted as they are.
        HeldOrder held(m_dm.Segler);
        ViewStateKeeper keep(m_dm.Segler);
        TransactionScope transaction({&m_dm.Segler});
        written = writeEntriesIn(changes);
        if (written)
            transaction.commit();
        else
            transaction.rollback();
    }
    // The views are refreshed whether the write succeeded or was rolled back; the result and crew
    // views only when they are open and browsing.
    m_dm.Segler.refresh();
    for (TableView *v : {&m_dm.Ergeb, &m_dm.ErgDr, &m_dm.Crew})
        if (v->isOpen() && v->state() == ViewState::Browse)
            v->refresh();
    if (!written)
        return false;
    if (m_group)
        m_group->MarkChanged();
    return true;
}

bool GroupBuilding::writeEntriesIn(const std::vector<Change> &changes)
{
    TableView &s = m_dm.Segler;
    const QString overall = m_classes.overall ? QString::number(m_classes.overall) : QString();
    for (const Change &c : changes) {
        // A key not found in the view is skipped without a message.
        if (!s.findKey({c.key}))
            continue;
        // A boat whose letter, class and SK1 already match is skipped; a field left unset counts
        // as matching. Clearing the class still writes while SK1 holds something.
        const bool letterSame = !c.letter || s.text(QStringLiteral("Gruppe")).trimmed() == *c.letter;
        const bool classSame = !c.primaryClass || classNumber(s.text(QStringLiteral("PKl"))) == *c.primaryClass;
        const bool sk1Same = !c.overallInSk1 || s.text(QStringLiteral("SK1")).trimmed() == overall;
        const bool sk1Clear = c.primaryClass && *c.primaryClass == 0 && !s.text(QStringLiteral("SK1")).trimmed().isEmpty();
        if (letterSame && classSame && sk1Same && !sk1Clear)
            continue;
        if (!s.edit())
            return abandonWrite();
        if (c.letter)
            s.setText(QStringLiteral("Gruppe"), *c.letter);
        if (c.primaryClass) {
            // Class 0 clears both PKl and SK1.
            if (*c.primaryClass == 0) {
                s.clearField(QStringLiteral("PKl"));
                s.clearField(QStringLiteral("SK1"));
            } else {
                s.setText(QStringLiteral("PKl"), QString::number(*c.primaryClass));
            }
        }
        if (c.overallInSk1)
            s.setText(QStringLiteral("SK1"), overall);
        if (!s.post())
            return abandonWrite();
    }
    return true;
}

bool GroupBuilding::abandonWrite()
{
    // Cancels a half-made edit so the view is back in browse before the caller rolls the
    // transaction back.
    if (m_dm.Segler.state() != ViewState::Browse)
        m_dm.Segler.cancel();
    return false;
}

} // namespace kelvane
