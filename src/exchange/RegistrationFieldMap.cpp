/*
 * Describes the columns a registration CSV file may carry and reads, from an ini file, which
 * column of the file each one sits in. A fixed table pairs each item's label, which is its ini
 * key, with the target field and its width. load keeps the items given a column of 1 or more,
 * ordered by that column; the map then tells which targets are covered and lists them for a
 * dialog. When an ini file is absent, ensureExists writes a template with every key left empty,
 * and ensureOnlineMap restores the online-registration ini from a backup taken from the program's
 * delivered folders.
 */
#include "exchange/RegistrationFieldMap.h"

#include "common/UserInterface.h"
#include "data/DefaultDatabases.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace kelvane {

namespace {

// Per item: the label used as ini key, the target field, its width, and a flag set only for the
// fourth to sixth crew members. Table order decides the template's order after its first eight
// keys, and the order of items that share a column.
constexpr std::array<RegistrationItem, 54> Items{{
    {"Primärklassen-Nr", "PKl", 2, false},
    {"LandesKenner", "Nat", 3, false},
    {"Segel-Nr", "SNr", 10, false},
    {"Yacht-Name", "YachtName", 16, false},
    {"Steuermann-Name", "StmName", 20, false},
    {"Steuermann-Vorname", "StmVName", 15, false},
    {"Steuermann-Geburtstag", "StmJGL", 10, false},
    {"Steuermann-Jahrgang", "StmJG", 4, false},
    {"Steuermann-Club", "StmClub", 8, false},
    {"Steuermann-DSV-Nr", "StmDSV", 5, false},
    {"Vorschoter-Name", "VschName", 20, false},
    {"Vorschoter-Vorname", "VschVName", 15, false},
    {"Vorschoter-Geburtstag", "VschJGL", 10, false},
    {"Vorschoter-Jahrgang", "VschJG", 4, false},
    {"Vorschoter-Club", "VschClub", 8, false},
    {"Vorschoter-DSV-Nr", "VschDSV", 5, false},
    {"3.Crew-Name", "Vsch2Name", 20, false},
    {"3.Crew-Vorname", "Vsch2VName", 15, false},
    {"3.Crew-Geburtstag", "Vsch2JGL", 10, false},
    {"3.Crew-Jahrgang", "Vsch2JG", 4, false},
    {"3.Crew-Club", "Vsch2Club", 8, false},
    {"3.Crew-DSV-Nr", "Vsch2DSV", 5, false},
    {"Boots-Typ", "Boot", 30, false},
    {"Yardstick", "Ystck", 3, false},
    {"Yst-Korrektur", "YstckK", 2, false},
    {"Yst-Korrekturgrund", "YKGrund", 16, false},
    {"Steuermann-Strasse", "StmStrasse", 30, false},
    {"Steuermann-PLZ-Ort", "StmPLZOrt", 30, false},
    {"Steuermann-Telefon", "StmTel", 16, false},
    {"Steuermann-EMail", "StmEMail", 35, false},
    {"Steuermann-Sonstiges", "Sonstiges", 12, false},
    {"4.Crew-Name", "Crew4Name", 20, true},
    {"4.Crew-Vorname", "Crew4VName", 15, true},
    {"4.Crew-Geburtstag", "Crew4JGL", 10, true},
    {"4.Crew-Jahrgang", "Crew4JG", 4, true},
    {"4.Crew-Club", "Crew4Club", 8, true},
    {"4.Crew-DSV-Nr", "Crew4DSV", 5, true},
    {"5.Crew-Name", "Crew5Name", 20, true},
    {"5.Crew-Vorname", "Crew5VName", 15, true},
    {"5.Crew-Geburtstag", "Crew5JGL", 10, true},
    {"5.Crew-Jahrgang", "Crew5JG", 4, true},
    {"5.Crew-Club", "Crew5Club", 8, true},
    {"5.Crew-DSV-Nr", "Crew5DSV", 5, true},
    {"6.Crew-Name", "Crew6Name", 20, true},
    {"6.Crew-Vorname", "Crew6VName", 15, true},
    {"6.Crew-Geburtstag", "Crew6JGL", 10, true},
    {"6.Crew-Jahrgang", "Crew6JG", 4, true},
    {"6.Crew-Club", "Crew6Club", 8, true},
    {"6.Crew-DSV-Nr", "Crew6DSV", 5, true},
    {"Quali für Gruppenwertung", "QualRg", 4, false},
    {"ORC-TMF", "ILC", 6, false},
    {"ORC-GPH", "GPH", 5, false},
    {"ORC-PLT", "PLT", 5, false},
    {"ORC-PLD", "PLD", 5, false},
}};

// Instruction lines of the template go in this section; load reads only Section, so these keys
// never become items.
const QString HintSection = QStringLiteral("Hinweis");

} // namespace

QString RegistrationItem::mapEntry() const
{
    // The width is padded to two digits: for {"Primärklassen-Nr", "PKl", 2} the entry ends in
    // "02", for a width of 30 in "30".
    return keyText() + QLatin1Char('=') + targetText() + QStringLiteral("%1").arg(width, 2, 10, QLatin1Char('0'));
}

std::span<const RegistrationItem> registrationItems()
{
    return Items;
}

const RegistrationItem *registrationItemOf(const QString &target)
{
    for (const RegistrationItem &item : Items)
        if (target == QLatin1String(item.target))
            return &item;
    return nullptr;
}

RegistrationFieldMap RegistrationFieldMap::load(const QString &path)
{
    const IniFile ini = IniFile::load(path);
    const QString section = QString::fromUtf8(Section);
    RegistrationFieldMap map;
    for (const RegistrationItem &item : Items) {
        bool ok = false;
        // A key that is missing, not a number, 0 or negative leaves its item out, exactly as if
        // the file had no such column.
        const int column = ini.value(section, item.keyText()).toInt(&ok);
        if (ok && column >= 1)
            map.m_items.push_back({&item, column});
    }
    // Stable, so items given the same column keep their table order.
    std::stable_sort(map.m_items.begin(), map.m_items.end(),
                     [](const MappedItem &a, const MappedItem &b) { return a.column < b.column; });
    return map;
}

bool RegistrationFieldMap::maps(const char *target) const
{
    // The targets are compared as C strings, so case counts: "pkl" maps nothing.
    return std::any_of(m_items.begin(), m_items.end(), [target](const MappedItem &m) { return qstrcmp(m.item->target, target) == 0; });
}

QStringList RegistrationFieldMap::dialogLines() const
{
    QStringList lines;
    // The two-digit column makes the text sort below order the lines by column, "02" before "10";
    // lines of equal column then sort by label.
    for (const MappedItem &m : m_items)
        lines << QStringLiteral("\t%1\t").arg(m.column, 2, 10, QLatin1Char('0')) + m.item->keyText();
    lines.sort();
    return lines;
}

QString RegistrationFieldMap::templateText()
{
    // The identity items first, in the order a registration form usually has them.
    static const char *const first[] = {"PKl", "Nat", "SNr", "YachtName", "StmName", "StmVName", "StmJG", "StmJGL"};
    IniFile ini;
    // Each hint sentence is a key with an empty value, so the saved file shows the instructions
    // above the items.
    for (const char *hint : {"Die Reihenfolge der Felder der CSV-Datei mit der entsprechenden Ziffer rechts vom Feldnamen",
                             "eingeben. Felder, die in der CSV-Datei nicht vorkommen, erhalten keine Ziffer.",
                             "Zum Schluß die Ini-Datei speichern."})
        ini.setValue(HintSection, QString::fromUtf8(hint), QString());
    const QString section = QString::fromUtf8(Section);
    for (const char *target : first) {
        // The nationality's key is spelled as race offices know it from the template.
        const QString key = qstrcmp(target, "Nat") == 0 ? QStringLiteral("Landeskenner") : registrationItemOf(QLatin1String(target))->keyText();
        ini.setValue(section, key, QString());
    }
    // The remaining items follow in table order; none_of keeps the eight above from being written
    // twice.
    for (const RegistrationItem &item : Items)
        if (std::none_of(std::begin(first), std::end(first), [&](const char *t) { return qstrcmp(t, item.target) == 0; }))
            ini.setValue(section, item.keyText(), QString());
    return ini.text();
}

bool RegistrationFieldMap::writeTemplate(const QString &path, QString *error)
{
    // The template is parsed back into an IniFile bound to path, so save writes it there and puts
    // its message into error.
    IniFile ini = IniFile::fromText(templateText(), path);
    return ini.save(error);
}

QString RegistrationFieldMap::missingText(const QString &path)
{
    return QStringLiteral("Die Ini-Datei zum Import der Meldedaten\r\r\"") + QDir::toNativeSeparators(path)
        + QStringLiteral("\"\r\rwurde nicht gefunden.\rEs wird eine neue Ini-Datei angelegt.");
}

bool RegistrationFieldMap::ensureExists(const QString &path, UserInterface &ui)
{
    // An existing file is used as it is, even if it maps no column.
    if (QFileInfo::exists(path))
        return true;
    ui.message(MsgKind::Warning, missingText(path), Buttons::Ok);
    QString error;
    // The user is warned first; only then is the template written.
    if (writeTemplate(path, &error))
        return true;
    ui.message(MsgKind::Error, QStringLiteral("Die Ini-Datei\r\"%1\"\rkonnte nicht angelegt werden:\r%2").arg(QDir::toNativeSeparators(path), error),
               Buttons::Ok);
    return false;
}

bool RegistrationFieldMap::ensureOnlineMap(const QString &folder, const QString &programFolder, UserInterface &ui)
{
    // The backup is put in place before the map is looked at, so it is there for a later repair
    // even when the map exists now. Source folders are tried in order, and the first copy that
    // succeeds ends the search.
    const QString backup = QDir(folder).filePath(QString::fromLatin1(OnlineBackupFileName));
    if (!QFileInfo::exists(backup) && !programFolder.isEmpty()) {
        for (const QString &source : DefaultDatabases::sourceFolders(programFolder)) {
            const QString delivered = QDir(source).filePath(QString::fromLatin1(OnlineBackupFileName));
            if (QFileInfo::exists(delivered) && QFile::copy(delivered, backup))
                break;
        }
    }
    const QString map = QDir(folder).filePath(QString::fromLatin1(OnlineFileName));
    if (QFileInfo::exists(map))
        return true;
    ui.message(MsgKind::Warning,
               QStringLiteral("Die Ini-Datei für den Import der RaceOffice Online-Meldungen\r\r\"") + QDir::toNativeSeparators(map)
                   + QStringLiteral("\"\r\rwurde nicht gefunden.\rEs wird deshalb eine Ini-Datei mit gleichem Inhalt aus einem Back-Up erstellt."),
               Buttons::Ok);
    // Without a backup nothing can be restored; the caller gets false after both warnings.
    if (!QFileInfo::exists(backup)) {
        ui.message(MsgKind::Warning,
                   QStringLiteral("Die Back-Up-Datei\r\r\"") + QDir::toNativeSeparators(backup) + QStringLiteral("\"\r\rwurde auch nicht gefunden!"),
                   Buttons::Ok);
        return false;
    }
    // The map was just found missing, so QFile::copy, which never overwrites, fails here only when
    // the copy itself fails.
    if (!QFile::copy(backup, map)) {
        ui.message(MsgKind::Error,
                   QStringLiteral("Die Ini-Datei\r\"%1\"\rkonnte nicht aus dem Back-Up erstellt werden.").arg(QDir::toNativeSeparators(map)),
                   Buttons::Ok);
        return false;
    }
    return true;
}

} // namespace kelvane
