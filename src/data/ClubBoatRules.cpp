/*
 * Builds the keys of the clubs and boat-type databases and enforces the record rules of the Clubs,
 * Boote and Stamm views. The constructor installs the handlers and the destructor clears them.
 * Each handler first asks the data module whether rules are active and does nothing otherwise.
 * beforeEdit remembers the name and number a record had, so beforePost can tell whether its key
 * must be checked or rebuilt. That check opens a private scan cursor on the same file, filtered
 * without regard to case to the record's name, counts duplicates and used sequence numbers, and
 * closes it before the key is written.
 */
#include "data/ClubBoatRules.h"

#include "common/ErrorReport.h"
#include "common/UserInterface.h"
#include "data/Filter.h"
#include "data/TDataModule2.h"

#include <set>

namespace kelvane {

namespace {

const QString Club = QStringLiteral("Club");
const QString DSVNr = QStringLiteral("DSVNr");
const QString ClubIndex = QStringLiteral("ClubIndex");
const QString Boot = QStringLiteral("Boot");
const QString BootIndex = QStringLiteral("BootIndex");
const QString Yst = QStringLiteral("Yst");

// Pads to at least two digits: 3 gives "03", 12 stays "12".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

namespace ClubBoatKeys {

QString clubIndex(const QString &club, int sequence)
{
    // Longer abbreviations are cut to 8 characters. For example, "SCA" with number 3 gives "SCA
    // 03", 10 characters in all.
    return club.leftJustified(8, u' ', true) + twoDigits(sequence);
}

QString bootIndex(const QString &boat, int sequence)
{
    // The type name is cut or padded to 30 characters, so every key of a sequence below 100 is 32
    // characters long.
    return boat.leftJustified(30, u' ', true) + twoDigits(sequence);
}

int firstFreeSequence(TableView &lookup, const QString &keyField, const QString &skipKey)
{
    // The smallest unused number rather than the first gap of a walk in key order: the view
    // filters without regard to case, so "sca" and "SCA" interleave in the key order while
    // sharing the numbers, and a walk could hand out a key that is taken.
    std::set<int> used;
    // Walks every record the view shows and leaves the cursor at its end. A suffix that is not a
    // number reads as 0, which never blocks a number because counting starts at 1. For example,
    // used suffixes {1, 2, 4} give 3.
    for (lookup.first(); !lookup.eof(); lookup.next()) {
        const QString key = lookup.text(keyField);
        if (!skipKey.isEmpty() && key == skipKey)
            continue;
        used.insert(key.right(2).toInt());
    }
    int n = 1;
    while (used.count(n))
        ++n;
    return n;
}

void filterOn(TableView &lookup, const QString &field, const QString &value)
{
    // Keeps the view's current index and changes only its filter.
    lookup.setIndexAndFilter(lookup.indexName(), field + QStringLiteral(" = ") + filterLiteral(value), true);
}

void removeFilter(TableView &lookup)
{
    lookup.setIndexAndFilter(lookup.indexName(), QString(), false);
}

} // namespace ClubBoatKeys

ClubBoatRules::ClubBoatRules(TDataModule2 &dm, UserInterface &ui) : m_dm(dm), m_ui(ui)
{
    // rulesActive is asked again at each event, so switching the rules off takes effect without
    // reinstalling the handlers.
    auto active = [this] { return m_dm.rulesActive(); };

    auto &c = m_dm.Clubs.events;
    c.beforeInsert = [this, active](TableView &) {
        if (!active())
            return;
        // A new club has no old values; the early return in clubBeforePost holds only for edits,
        // so every insert is checked.
        m_oldClub = QStringLiteral("XXXX");
        m_oldDsv.clear();
        if (m_clubsHooks.focusFirstColumn)
            m_clubsHooks.focusFirstColumn();
    };
    c.beforeEdit = [this, active](TableView &v) {
        if (!active())
            return;
        // Stored in upper case, so a change of letter case alone does not count as a change in
        // clubBeforePost.
        m_oldClub = v.text(Club).toUpper();
        m_oldDsv = v.text(DSVNr).toUpper();
    };
    c.beforePost = [this, active](TableView &v) {
        if (active())
            clubBeforePost(v);
    };
    c.afterPost = [this, active](TableView &) {
        if (active() && m_clubsHooks.commandsChanged)
            m_clubsHooks.commandsChanged();
    };

    auto &b = m_dm.Boote.events;
    b.beforeInsert = [this, active](TableView &) {
        if (!active())
            return;
        // For a new boat, typeChanged is already set by the insert state, so the placeholder and
        // the zero yardstick never decide anything.
        m_oldBoat = QStringLiteral("xxxxxx");
        m_oldYst = 0;
        if (m_boatsHooks.focusFirstColumn)
            m_boatsHooks.focusFirstColumn();
    };
    b.beforeEdit = [this, active](TableView &v) {
        if (!active())
            return;
        m_oldBoat = v.text(Boot).toUpper();
        m_oldYst = v.integer(Yst);
    };
    b.beforePost = [this, active](TableView &v) {
        if (active())
            boatBeforePost(v);
    };
    b.afterPost = [this, active](TableView &) {
        if (active() && m_boatsHooks.commandsChanged)
            m_boatsHooks.commandsChanged();
    };

    auto &s = m_dm.Stamm.events;
    s.beforeEdit = [this, active](TableView &v) {
        if (active())
            m_oldMasterSNr = v.text(QStringLiteral("SNr")).toUpper();
    };
    s.beforePost = [this, active](TableView &v) {
        // Only edits are handled. SSNr is rewritten only when SNr changed ignoring case: "123"
        // becomes seven blanks followed by "123", and a value longer than 10 characters is cut.
        if (!active() || v.state() != ViewState::Edit)
            return;
        const QString snr = v.text(QStringLiteral("SNr"));
        if (snr.toUpper() != m_oldMasterSNr)
            v.setText(QStringLiteral("SSNr"), snr.rightJustified(10, u' ', true));
    };
}

ClubBoatRules::~ClubBoatRules()
{
    // Clears the four handlers on all three views, so no event can reach a lambda that captured
    // this destroyed object.
    for (TableView *v : {&m_dm.Clubs, &m_dm.Boote, &m_dm.Stamm}) {
        v->events.beforeInsert = {};
        v->events.beforeEdit = {};
        v->events.beforePost = {};
        v->events.afterPost = {};
    }
}

TableView &ClubBoatRules::scanOf(const TableView &v, const QString &field, const QString &value)
{
    // The cursor is reopened on v's file for each check, so it sees what is on disk, and it
    // carries no index.
    m_scan.close();
    m_scan.setFilePath(v.filePath());
    m_scan.setCaseInsensitiveFilter(true);
    m_scan.setIndexAndFilter(QString(), QString(), false);
    m_scan.open();
    ClubBoatKeys::filterOn(m_scan, field, value);
    return m_scan;
}

void ClubBoatRules::clubBeforePost(TableView &v)
{
    const QString club = v.text(Club);
    const QString dsv = v.text(DSVNr).toUpper();
    // An edit that keeps the abbreviation (ignoring case) and the DSV number keeps its key
    // untouched.
    if (v.state() == ViewState::Edit && club.toUpper() == m_oldClub && dsv == m_oldDsv)
        return;
    // The step number stays set while the checks run and is reset to 0 before every message and at
    // the end.
    setStepNumber(505);
    if (club.isEmpty()) {
        setStepNumber(0);
        m_ui.message(MsgKind::Warning, QStringLiteral("Bitte eine Club-Abkürzung eingeben!\rDies Feld darf nicht leer bleiben!"),
                     Buttons::Ok);
        throw Abort{};
    }
    // The DSV number is stored in upper case, matching the upper-case comparison used for
    // duplicates.
    v.setText(DSVNr, dsv);
    // The record being edited is on disk under its old key; it is neither a duplicate of
    // itself nor a holder of the number it may keep.
    const QString ownKey = v.state() == ViewState::Edit ? v.text(ClubIndex) : QString();
    TableView &scan = scanOf(v, Club, club);
    bool duplicate = false;
    for (scan.first(); !scan.eof(); scan.next())
        if ((ownKey.isEmpty() || scan.text(ClubIndex) != ownKey) && scan.text(DSVNr).toUpper() == dsv)
            duplicate = true;
    // No sequence is computed for a duplicate. Otherwise, for example, existing "SCA01" and
    // "sca02" make a new "SCA" get "SCA     03".
    const int number = duplicate ? 0 : ClubBoatKeys::firstFreeSequence(scan, ClubIndex, ownKey);
    m_scan.close();
    if (duplicate) {
        setStepNumber(0);
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Die Clubabkürzung \"%1\" mit der DSV-Nr \"%2\"\rexistiert bereits!\rEine doppelte Speicherung "
                                    "ist  n i c h t  möglich.")
                         .arg(club, dsv),
                     Buttons::Ok);
        if (m_clubsHooks.switchToEditMode)
            m_clubsHooks.switchToEditMode();
        throw Abort{};
    }
    v.setText(ClubIndex, ClubBoatKeys::clubIndex(club, number));
    setStepNumber(0);
}

void ClubBoatRules::boatBeforePost(TableView &v)
{
    if (v.state() != ViewState::Edit && v.state() != ViewState::Insert)
        return;
    setStepNumber(555);
    // Only "x" or "X", or an empty field, passes.
    const QString active = v.text(QStringLiteral("Aktiv")).toLower();
    if (!active.isEmpty() && active != QLatin1String("x")) {
        setStepNumber(0);
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Bitte ein \"x\" eingeben, um diesen Bootstyp zu aktivieren\roder Leereingabe, um diesen "
                                    "Bootstyp zu deaktivieren!"),
                     Buttons::Ok);
        throw Abort{};
    }
    const QString boat = v.text(Boot);
    const int yst = v.integer(Yst);
    const bool inserting = v.state() == ViewState::Insert;
    const bool typeChanged = inserting || boat.toUpper() != m_oldBoat;
    // The checks run only when the type or the yardstick changed. refuse throws, so the first
    // failing check ends the post; valid yardsticks are 10 to 999.
    if (typeChanged || yst != m_oldYst) {
        auto refuse = [this](MsgKind kind, const QString &text) {
            setStepNumber(0);
            m_ui.message(kind, text, Buttons::Ok);
            throw Abort{};
        };
        if (boat.isEmpty())
            refuse(MsgKind::Warning, QStringLiteral("Bitte einen Bootstyp eingeben!\rDies Feld darf nicht leer bleiben!"));
        if (yst == 0)
            refuse(MsgKind::Warning,
                   QStringLiteral("Bitte eine Yardstickzahl eingeben.\rOhne diese Angabe macht das Speichern keinen Sinn!"));
        if (yst < 10 || yst >= 1000)
            refuse(MsgKind::Error, QStringLiteral("Bitte die Yardstickzahl als zwei- oder dreistelligen Wert eingeben!"));
    }
    // Ystick is rewritten from Yst on every post, so the text form always follows the number.
    v.setText(QStringLiteral("Ystick"), QString::number(yst));
    // A record keeps its number while its type stays; renumbering it on every edit would let
    // its key wander between the free numbers.
    if (typeChanged) {
        const QString ownKey = inserting ? QString() : v.text(BootIndex);
        TableView &scan = scanOf(v, Boot, boat);
        const int number = ClubBoatKeys::firstFreeSequence(scan, BootIndex, ownKey);
        m_scan.close();
        v.setText(BootIndex, ClubBoatKeys::bootIndex(boat, number));
    }
    setStepNumber(0);
}

} // namespace kelvane
