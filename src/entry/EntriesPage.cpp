/*
 * Drives the entries tab. It keeps one state per panel control (text, checked, enabled, visible,
 * modified) that mirrors the current Segler record, or the Crew record for crew members 4 to 6,
 * and emits changed and commandsChanged so the view redraws. Typing goes through setText, which
 * puts the entry into editing and writes most fields at once; numbers, class references, clubs,
 * boats and birth dates are checked and written by exitControl and runExit when the field is left,
 * and the record rules call the EntryForm hooks to run those checks before a post. A class must be
 * chosen through selectClass before fields are usable: it filters the entries, lays out fields and
 * grid columns through applyLayout and picks the grid mode. In multi-selection typed values
 * collect in m_pending, and applyMultiChanges writes them to every marked entry in one
 * transaction, while m_loading keeps the view watchers from reloading the controls during the
 * page's own writes.
 */
#include "entry/EntriesPage.h"

#include "common/Numbers.h"
#include "common/UserInterface.h"
#include "common/ValueChecks.h"
#include "entry/EntryChecks.h"
#include "entry/NumberField.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"

#include <QSet>

#include <algorithm>

namespace kelvane {

namespace {

// Prefixes of the six persons of an entry, in panel order; each joins every item of PersonItems to
// form a field name such as StmName or Crew5Club. Only the prefixes starting with Crew count as
// crew fields (see isCrewField).
const QStringList Persons{QStringLiteral("Stm"), QStringLiteral("Vsch"), QStringLiteral("Vsch2"),
                          QStringLiteral("Crew4"), QStringLiteral("Crew5"), QStringLiteral("Crew6")};
// The items of one person. JG and JGL are alternatives: applyLayout shows the birth date with the
// JGLang option and the birth year without it.
const QStringList PersonItems{QStringLiteral("Name"), QStringLiteral("VName"), QStringLiteral("JG"),
                              QStringLiteral("JGL"), QStringLiteral("Club"), QStringLiteral("DSV")};
// Up to five secondary-class references; applyLayout shows the first KombiWert of them, clamped to
// 0..5.
const QStringList SecondaryFields{QStringLiteral("SK1"), QStringLiteral("SK2"), QStringLiteral("SK3"),
                                  QStringLiteral("SK4"), QStringLiteral("SK5")};
// What multi-selection may change on many entries at once.
const QStringList MultiFields{QStringLiteral("PKl"), QStringLiteral("SK1"), QStringLiteral("SK2"), QStringLiteral("SK3"),
                              QStringLiteral("SK4"), QStringLiteral("SK5"), QStringLiteral("StGeld"), QStringLiteral("ZArt"),
                              QStringLiteral("MeldeKarte"), QStringLiteral("SegelAnw"), QStringLiteral("CheckIn"),
                              QStringLiteral("Team"), QStringLiteral("StGeld2")};
// The check-in boxes; applyLayout shows each one only with the CheckIn option and the option of
// the same name.
const QStringList &CheckFields = EntryFields::checkFields();

using EntryFields::DecimalField;
using EntryFields::decimalField;

// Returns the person prefix of a field, or an empty string for a field of no person. The rest of
// the name must be a known item: for Vsch2JG the Crew prefixes fail, Vsch2 matches with JG left
// over, so Vsch2 is returned; Vsch would have left 2JG, which is no item.
QString personOf(const QString &field)
{
    for (int i = Persons.size() - 1; i >= 0; --i)
        if (field.startsWith(Persons[i]) && PersonItems.contains(field.mid(Persons[i].size())))
            return Persons[i];
    return {};
}

// The item after the person prefix, e.g. JGL for StmJGL; empty for fields of no person such as
// SNr.
QString itemOf(const QString &field)
{
    const QString p = personOf(field);
    return p.isEmpty() ? QString() : field.mid(p.size());
}

// Item tests that choose which check runs when a person field is typed in or left.
bool isYearField(const QString &field) { return itemOf(field) == QLatin1String("JG"); }
bool isBirthDateField(const QString &field) { return itemOf(field) == QLatin1String("JGL"); }
bool isClubField(const QString &field) { return itemOf(field) == QLatin1String("Club"); }
bool isDsvField(const QString &field) { return itemOf(field) == QLatin1String("DSV"); }

// Removes every space, not just leading and trailing ones: ' 1 2' becomes '12'. Used on class
// numbers and on text values of multi-selection.
QString withoutBlanks(QString text)
{
    return text.remove(u' ');
}

// Shown in the class name box when the all-classes choice A is selected.
const QString AllClassesName = QStringLiteral("    >>>  Alle Klassen  <<<");

} // namespace

// --- page -------------------------------------------------------------------------------------

EntriesPage::EntriesPage(TDataModule2 &dm, FileGroup &group, RecordRules &rules, UserInterface &ui, QObject *parent)
    : QObject(parent),
      m_dm(dm),
      m_group(group),
      m_rules(rules),
      m_ui(ui),
      m_grid(std::make_unique<EntriesGridModel>(dm.Segler)),
      m_address(std::make_unique<DialogStmAdrModel>(dm.Segler))
{
    // Every panel field and both class boxes get a state entry up front, because ctl asserts that
    // the name exists.
    for (const QString &f : panelFields())
        m_controls.insert(f, ControlState{});
    m_controls.insert(QStringLiteral("Ed2KlNr"), ControlState{});
    m_controls.insert(QStringLiteral("KlName"), ControlState{});
    // The class name box only shows the chosen class and is never enabled.
    ctl(QStringLiteral("KlName")).enabled = false;
    // Grid cell edits go through the same typing and exit checks as the panel (see editCell).
    m_grid->setCellEditor([this](int row, const QString &field, const QString &text) { return editCell(row, field, text); });
    // Registers the page with the record rules for the EntryForm hooks; the destructor unregisters
    // it.
    m_rules.setEntryForm(this);
    // A change to the entry or its crew reloads the controls, except while m_loading marks a write
    // made by this page itself, which would otherwise reload the controls in the middle of its own
    // edit.
    m_seglerWatcher = m_dm.Segler.addWatcher([this] {
        if (!m_loading)
            loadControls();
    });
    m_crewWatcher = m_dm.Crew.addWatcher([this] {
        if (!m_loading)
            loadControls();
    });
    // The options dialog posts the regatta record: the fields follow the options at once.
    m_regattaWatcher = m_dm.Regatta.addWatcher([this] {
        // Only with a group open; the layout reads the regatta options and the class cache.
        if (m_open && !m_loading)
            applyLayout();
    });
    // Builds the first set of grid columns and control visibility before any group is opened.
    applyLayout();
}

EntriesPage::~EntriesPage()
{
    // Removes the three watchers, so the views never call back into a destroyed page.
    m_dm.Segler.removeWatcher(m_seglerWatcher);
    m_dm.Crew.removeWatcher(m_crewWatcher);
    m_dm.Regatta.removeWatcher(m_regattaWatcher);
    m_rules.setEntryForm(nullptr);
}

void EntriesPage::setLookups(EntryLookups *lookups)
{
    // A null pointer falls back to m_nullLookups, so m_lookups is used everywhere without a null
    // check.
    m_lookups = lookups ? lookups : &m_nullLookups;
}

const QStringList &EntriesPage::panelFields()
{
    // Panel controls in tab order: key fields, then the six items of each of the six persons (36
    // fields), then boat, handicap, class, fee and check-in fields. Built once; pickClassField
    // moves the focus along this order.
    static const QStringList list = [] {
        QStringList l{QStringLiteral("Nat"), QStringLiteral("SNr"), QStringLiteral("YachtName")};
        for (const QString &p : Persons)
            for (const QString &i : PersonItems)
                l << p + i;
        l << QStringLiteral("Boot") << QStringLiteral("Ystck") << QStringLiteral("YstckK") << QStringLiteral("YKGrund")
          << QStringLiteral("ILC") << QStringLiteral("GPH") << QStringLiteral("PLT") << QStringLiteral("PLD")
          << QStringLiteral("QualRg") << QStringLiteral("PKl") << SecondaryFields << QStringLiteral("Team")
          << QStringLiteral("StGeld") << QStringLiteral("ZArt") << QStringLiteral("StGeld2") << CheckFields;
        return l;
    }();
    return list;
}

bool EntriesPage::isCrewField(const QString &field)
{
    // True for the Crew4 to Crew6 person fields, whose values live in the Crew view rather than in
    // Segler.
    return field.startsWith(QLatin1String("Crew"));
}

QString EntriesPage::caption(const QString &field)
{
    // Caption of a field: the fixed table first, then 'Sek.-Kl. n' for SK1..SK5, then a person
    // caption built from the two tables below, e.g. Vsch2JGL gives '3.Crew Geb.-Datum'. A name
    // matching none of these is returned as it is.
    static const QHash<QString, QString> captions{
        {QStringLiteral("LNr"), QStringLiteral("Nr")},           {QStringLiteral("Nat"), QStringLiteral("Nat")},
        {QStringLiteral("SNr"), QStringLiteral("Segel-Nr")},     {QStringLiteral("YachtName"), QStringLiteral("Name der Yacht")},
        {QStringLiteral("BugNr"), QStringLiteral("Bug-Nr")},     {QStringLiteral("Boot"), QStringLiteral("Bootstyp")},
        {QStringLiteral("Ystck"), QStringLiteral("Yardstick")},  {QStringLiteral("YstckK"), QStringLiteral("Yst-Korr.")},
        {QStringLiteral("YKGrund"), QStringLiteral("Korr.-Grund")}, {QStringLiteral("ILC"), QStringLiteral("TMF")},
        {QStringLiteral("GPH"), QStringLiteral("GPH")},          {QStringLiteral("PLT"), QStringLiteral("PLT")},
        {QStringLiteral("PLD"), QStringLiteral("PLD")},          {QStringLiteral("QualRg"), QStringLiteral("Quali-Rang")},
        {QStringLiteral("PKl"), QStringLiteral("Klasse")},       {QStringLiteral("Team"), QStringLiteral("Team")},
        {QStringLiteral("StGeld"), QStringLiteral("Startgeld")}, {QStringLiteral("ZArt"), QStringLiteral("Zahlart")},
        {QStringLiteral("StGeld2"), QStringLiteral("Nachmeldegeld")}, {QStringLiteral("MeldeKarte"), QStringLiteral("Meldekarte")},
        {QStringLiteral("SegelAnw"), QStringLiteral("Segelanweisung")}, {QStringLiteral("CheckIn"), QStringLiteral("Check-In")},
    };
    if (captions.contains(field))
        return captions.value(field);
    if (SecondaryFields.contains(field))
        return QStringLiteral("Sek.-Kl. %1").arg(field.right(1));
    const QString person = personOf(field);
    if (person.isEmpty())
        return field;
    static const QHash<QString, QString> persons{
        {QStringLiteral("Stm"), QStringLiteral("Stm.")},      {QStringLiteral("Vsch"), QStringLiteral("Vsch.")},
        {QStringLiteral("Vsch2"), QStringLiteral("3.Crew")},  {QStringLiteral("Crew4"), QStringLiteral("4.Crew")},
        {QStringLiteral("Crew5"), QStringLiteral("5.Crew")},  {QStringLiteral("Crew6"), QStringLiteral("6.Crew")},
    };
    static const QHash<QString, QString> items{
        {QStringLiteral("Name"), QStringLiteral("Name")}, {QStringLiteral("VName"), QStringLiteral("Vorname")},
        {QStringLiteral("JG"), QStringLiteral("JG")},     {QStringLiteral("JGL"), QStringLiteral("Geb.-Datum")},
        {QStringLiteral("Club"), QStringLiteral("Club")}, {QStringLiteral("DSV"), QStringLiteral("DSV-Nr")},
    };
    return persons.value(person) + QLatin1Char(' ') + items.value(itemOf(field));
}

const ControlState &EntriesPage::control(const QString &name) const
{
    // Read-only lookup: an unknown name gets a shared default state instead of an assert, so views
    // may ask for any name.
    static const ControlState none;
    auto it = m_controls.constFind(name);
    return it == m_controls.constEnd() ? none : it.value();
}

ControlState &EntriesPage::ctl(const QString &name)
{
    // Mutable lookup for names the page itself knows; the assert names the missing control.
    // Without asserts, QHash::operator[] would insert an unknown name.
    Q_ASSERT_X(m_controls.contains(name), "EntriesPage", qPrintable(name));
    return m_controls[name];
}

bool EntriesPage::regattaOption(const char *field) const
{
    const TableView &reg = m_dm.Regatta;
    // Every option reads as off while the regatta record is closed or empty.
    return reg.isOpen() && !reg.isEmpty() && reg.logical(QLatin1String(field));
}

QString EntriesPage::yachtField() const
{
    // With the BugNr_SNr option the YachtName control edits BugNr instead.
    return regattaOption("BugNr_SNr") ? QStringLiteral("BugNr") : QStringLiteral("YachtName");
}

QString EntriesPage::fieldFor(const QString &control) const
{
    // Maps a control to the record field it shows and writes; only YachtName differs.
    return control == QLatin1String("YachtName") ? yachtField() : control;
}

TableView &EntriesPage::recordOf(const QString &field)
{
    // Crew fields belong to the Crew view, all others to Segler.
    return isCrewField(field) ? m_dm.Crew : m_dm.Segler;
}

void EntriesPage::setFocus(const QString &control)
{
    // Names such as 'grid' or 'grid:SNr' address the grid rather than a panel control.
    m_focus = control;
    emit focusChanged(control);
}

// --- showing the record -----------------------------------------------------------------------

void EntriesPage::loadControls()
{
    // Copies the current record into the control states. has means there is an entry to show: a
    // stored one, or a new one being inserted into a still empty view.
    TableView &s = m_dm.Segler;
    const bool has = m_open && s.isOpen() && (!s.isEmpty() || s.state() == ViewState::Insert);
    const bool editing = has && s.state() != ViewState::Browse;
    const bool inserting = has && s.state() == ViewState::Insert;
    TableView &crew = m_dm.Crew;
    // Only a stored entry has a crew record; the crew fields of a new entry show the values held
    // in m_crewPending.
    const bool crewHas = has && !inserting && crew.isOpen() && !crew.isEmpty();
    for (const QString &control : panelFields()) {
        ControlState &c = ctl(control);
        if (m_mode == EntryGridMode::Multi) {
            // Multi-selection shows the pending values only.
            c.text = m_pending.value(control);
            // '1' is the form a checked box takes in m_pending (see setChecked).
            c.checked = m_pending.value(control) == QLatin1String("1");
            c.modified = false;
            continue;
        }
        // Text the person has typed but that hasn't been checked yet stays; loading would replace
        // it with the stored value.
        if (editing && c.modified)
            continue; // typed and not yet checked
        const QString field = fieldFor(control);
        c.modified = false;
        if (isCrewField(control)) {
            c.text = inserting ? m_crewPending.value(control) : (crewHas ? crew.text(field) : QString());
            continue;
        }
        if (!has) {
            c.text.clear();
            c.checked = false;
            continue;
        }
        // Decimal fields are shown in their own format (decimals and kind), not as raw field text.
        if (CheckFields.contains(control))
            c.checked = s.logical(field);
        else if (const DecimalField *d = decimalField(field))
            c.text = shownNumber(s, field, NumberFormat::decimal(d->kind, d->decimals));
        else
            c.text = s.text(field);
    }
    // Which controls are enabled depends on the mode and on the record, so this is recomputed
    // after every load.
    updateEnabled();
    emit changed();
}

void EntriesPage::updateEnabled()
{
    const TableView &s = m_dm.Segler;
    // Nothing is usable without an open group, a chosen class and an open entries view.
    const bool usable = m_open && classChosen() && s.isOpen();
    for (const QString &control : panelFields()) {
        ControlState &c = ctl(control);
        bool on = usable;
        switch (m_mode) {
        case EntryGridMode::Search:
            on = false;
            break;
        case EntryGridMode::Multi:
            // In multi-selection only the MultiFields are enabled, only once a row is marked, and
            // the primary class only while all classes are shown.
            on = on && !m_marked.isEmpty() && MultiFields.contains(control) && (control != QLatin1String("PKl") || m_allClasses);
            break;
        case EntryGridMode::Edit:
        case EntryGridMode::Single:
            // The primary class of an entry can be changed only while all classes are shown.
            if (control == QLatin1String("PKl"))
                on = on && m_allClasses;
            if (control == QLatin1String("Ystck"))
                on = false; // changed only in the boat-type database
            if (isCrewField(control))
                on = on && m_dm.Crew.isOpen();
            break;
        }
        c.enabled = on;
    }
    // The class number box is usable whenever a group is open, since choosing a class is how the
    // fields become usable.
    ctl(QStringLiteral("Ed2KlNr")).enabled = m_open;
}

void EntriesPage::applyLayout()
{
    // Decides which fields are visible from the chosen class and the regatta options, then
    // rebuilds the grid columns to match.
    const ClassCache &cache = m_dm.classCache;
    const bool all = m_allClasses || m_class == 0;
    // cls is null for all classes or no class; classHas then asks whether any existing class has
    // the property.
    const ClassCacheEntry *cls = (!m_allClasses && m_class > 0) ? &cache[m_class] : nullptr;
    auto anyClass = [&](auto pred) {
        for (int n = 1; n <= MaxClasses; ++n)
            if (cache[n].exists && pred(cache[n]))
                return true;
        return false;
    };
    auto classHas = [&](auto pred) { return cls ? pred(*cls) : anyClass(pred); };

    // Persons shown: the class crew size, or the largest crew size of any class, at least 1. A
    // crew size of 2 shows Stm and Vsch only.
    const int crewSize = cls ? cls->crewSize : std::max(1, cache.largestCrewSize());
    const bool birth = classHas([](const ClassCacheEntry &e) { return e.birthYear; });
    const bool longBirth = regattaOption("JGLang");
    // The DSV option hides the federation numbers; checkClub also clears them under that option.
    const bool dsvShown = !regattaOption("DSV");
    // Boat fields show for all classes, or for a class whose result kind isn't Place, or which is
    // kangaroo.
    const bool boat = all || (cls && (cls->resultKind != ResultKind::Place || cls->kangaroo));
    // The yardstick is shown for all classes, or for a class that is kangaroo or scored by class,
    // yardstick or current yardstick.
    const bool yardstick = boat && (all || (cls && (cls->kangaroo || cls->scoringKind == ScoringKind::ClassScoring
                                                    || cls->scoringKind == ScoringKind::Yardstick
                                                    || cls->scoringKind == ScoringKind::YardstickCurrent)));
    // TMF belongs to time-on-time scoring and GPH, PLT and PLD to time-on-distance; both also need
    // boat fields.
    const bool orcTime = boat && classHas([](const ClassCacheEntry &e) { return e.scoringKind == ScoringKind::TimeOnTime; });
    const bool orcDistance = boat && classHas([](const ClassCacheEntry &e) { return e.scoringKind == ScoringKind::TimeOnDistance; });
    int secondaries = 0;
    // KombiWert 7 shows all five secondary fields; a negative value shows none.
    if (m_dm.Regatta.isOpen() && !m_dm.Regatta.isEmpty())
        secondaries = std::clamp(m_dm.Regatta.integer(QStringLiteral("KombiWert")), 0, 5);

    QHash<QString, bool> shown;
    for (const QString &f : panelFields())
        shown.insert(f, true);
    shown[QStringLiteral("Nat")] = regattaOption("Land");
    shown[QStringLiteral("YachtName")] = regattaOption("YachtNa_SNr") || regattaOption("BugNr_SNr");
    for (int i = 0; i < Persons.size(); ++i) {
        const QString &p = Persons[i];
        // Persons after the third need the Crew view open: a crew size of 5 with Crew closed shows
        // Stm, Vsch and Vsch2 only.
        const bool person = i < crewSize && (i < 3 || m_dm.Crew.isOpen());
        for (const QString &item : PersonItems)
            shown[p + item] = person;
        // Year and date exclude each other, and neither is shown unless a class keeps birth data.
        shown[p + QStringLiteral("JG")] = person && birth && !longBirth;
        shown[p + QStringLiteral("JGL")] = person && birth && longBirth;
        shown[p + QStringLiteral("DSV")] = person && dsvShown;
    }
    shown[QStringLiteral("StGeld2")] = regattaOption("NmGeld");
    shown[QStringLiteral("QualRg")] = classHas([](const ClassCacheEntry &e) { return e.groupScoring; });
    shown[QStringLiteral("Team")] = classHas([](const ClassCacheEntry &e) { return e.teamScoring; });
    for (int i = 0; i < SecondaryFields.size(); ++i)
        shown[SecondaryFields[i]] = i < secondaries;
    // Entry form and sailing instructions are registered only as part of the check-in.
    for (const QString &f : CheckFields)
        shown[f] = regattaOption("CheckIn") && regattaOption(f.toLatin1().constData());
    shown[QStringLiteral("Boot")] = boat;
    shown[QStringLiteral("Ystck")] = yardstick;
    // The individual correction and its reason also need the IndYstK option.
    shown[QStringLiteral("YstckK")] = yardstick && regattaOption("IndYstK");
    shown[QStringLiteral("YKGrund")] = yardstick && regattaOption("IndYstK");
    shown[QStringLiteral("ILC")] = orcTime;
    for (const char *f : {"GPH", "PLT", "PLD"})
        shown[QLatin1String(f)] = orcDistance;

    // Every panel control gets its visibility, also those left at the default true above.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        ctl(it.key()).visible = it.value();
    // The caption follows the field the control edits (see yachtField).
    ctl(QStringLiteral("YachtName")).caption =
        regattaOption("BugNr_SNr") ? QStringLiteral("        Bug-Nr") : QStringLiteral("Name der Yacht");

    // A hidden field hides its grid column; the crew members 4 to 6 live in another table.
    QVector<TableGridModel::Column> columns{{QStringLiteral("LNr"), caption(QStringLiteral("LNr"))}};
    // LNr is always first; then the shown non-crew fields in panel order, with YachtName mapped
    // through fieldFor.
    for (const QString &f : panelFields()) {
        if (!shown.value(f) || isCrewField(f))
            continue;
        const QString field = fieldFor(f);
        columns.append({field, caption(field)});
    }
    // setColumns is called only when the columns differ.
    if (columns != m_grid->columns())
        m_grid->setColumns(columns);
    updateEnabled();
    emit changed();
}

// --- class selection --------------------------------------------------------------------------

void EntriesPage::Ed2KlNrExit()
{
    // Leaving the class number box selects whatever was typed; without an open group nothing
    // happens.
    ControlState &c = ctl(QStringLiteral("Ed2KlNr"));
    if (!m_open)
        return;
    selectClass(c.text);
}

void EntriesPage::clearClassSelection()
{
    // Resets to no class and, with the view open, sets the fixed filter below and no index.
    ctl(QStringLiteral("Ed2KlNr")).text.clear();
    ctl(QStringLiteral("KlName")).text.clear();
    m_class = 0;
    m_allClasses = false;
    if (m_dm.Segler.isOpen())
        m_dm.Segler.setIndexAndFilter(QString(), QStringLiteral("PKl = 16"), true);
}

void EntriesPage::selectClass(const QString &typed)
{
    TableView &s = m_dm.Segler;
    // Spaces are removed and letters uppercased, so ' a' selects all classes; empty text only
    // clears the name box.
    const QString t = withoutBlanks(typed).toUpper();
    ControlState &nameBox = ctl(QStringLiteral("KlName"));
    ctl(QStringLiteral("Ed2KlNr")).modified = false;
    if (t.isEmpty()) {
        nameBox.text.clear();
        emit changed();
        return;
    }
    // An entry being edited must post first; if it can't, the old selection stays.
    if (s.isOpen() && !s.postIfEditing())
        return;
    // Marks belong to rows of the old filter and are dropped before the filter changes.
    if (m_mode == EntryGridMode::Multi)
        setMarkedRows({});
    // Filter, columns, order and running numbers change together: the grid reads the rows once.
    std::optional<QuietView> quiet;
    // While quiet is held, refiltering, relayout and renumbering reach the grid as one change.
    if (s.isOpen())
        quiet.emplace(s);
    // n is dereferenced below only after the class check refused nothing and t isn't A.
    const auto n = parseClassNumber(t);
    const std::optional<EntryRefusal> refused = EntryChecks::checkClassChoice(t, m_dm.classCache);
    if (refused) {
        showRefusal(m_ui, *refused);
        // The quiet scope ends before the reset, then the selection is cleared and the focus goes
        // back to the class box.
        quiet.reset();
        clearClassSelection();
        applyLayout();
        loadControls();
        setFocus(QStringLiteral("Ed2KlNr"));
        emit commandsChanged();
        return;
    }
    if (t == QLatin1String("A")) {
        m_allClasses = true;
        m_class = 0;
        ctl(QStringLiteral("Ed2KlNr")).text = t;
        nameBox.text = AllClassesName;
        m_dm.FilterClassAny(0);
    } else {
        const ClassCacheEntry &e = m_dm.classCache[*n];
        m_allClasses = false;
        m_class = *n;
        ctl(QStringLiteral("Ed2KlNr")).text = t;
        nameBox.text = e.name + QStringLiteral("  (") + classKindCode(e.kind) + QLatin1Char(')');
        m_dm.FilterClassAny(*n);
    }
    // A new class starts unsorted and in forward order.
    m_sort = Sort::None;
    m_grid->setReversed(false);
    applyLayout();
    // Renumbering runs inside the quiet scope, before the grid reads the rows.
    m_rules.renumberEntries(0);
    if (s.isOpen())
        s.first();
    quiet.reset();
    // Entries can't be edited under a secondary class: the page goes to search mode and says so.
    // The mode to return to is stored only on the first secondary choice, so two secondary classes
    // in a row still return to the mode from before the first.
    const bool secondary = !m_allClasses && m_dm.classCache[m_class].kind == ClassKind::Secondary;
    if (secondary) {
        if (!m_secondaryShown)
            m_modeBeforeSecondary = m_mode;
        m_secondaryShown = true;
        setMode(EntryGridMode::Search);
        showRefusal(m_ui, EntryChecks::secondaryClassChosen(m_class));
    } else {
        // Leaving a secondary class restores the remembered mode; otherwise the current mode is
        // set again, which also reloads the controls.
        const EntryGridMode back = m_secondaryShown ? m_modeBeforeSecondary : m_mode;
        m_secondaryShown = false;
        setMode(back);
    }
    loadControls();
    emit commandsChanged();
}

QStringList EntriesPage::classPickList() const
{
    // Rows for the class picker: ' A' first, then each existing class as a number right-justified
    // to two places, a tab, its name and its kind code in brackets.
    QStringList rows{QStringLiteral(" A\t>>>  Alle Klassen  <<<")};
    for (int n = 1; n <= MaxClasses; ++n) {
        const ClassCacheEntry &e = m_dm.classCache[n];
        if (e.exists)
            rows << QString::number(n).rightJustified(2, u' ') + QLatin1Char('\t') + e.name + QStringLiteral("  (")
                    + classKindCode(e.kind) + QLatin1Char(')');
    }
    return rows;
}

void EntriesPage::pickClass(int row)
{
    // The text before the tab is the choice, so row 0 gives A; a row out of range is ignored.
    // After a successful choice the focus goes to the sail number.
    const QStringList rows = classPickList();
    if (row < 0 || row >= rows.size())
        return;
    const QString number = rows[row].section(u'\t', 0, 0).trimmed();
    ctl(QStringLiteral("Ed2KlNr")).text = number;
    selectClass(number);
    if (classChosen())
        setFocus(QStringLiteral("SNr"));
}

// --- typing -----------------------------------------------------------------------------------

bool EntriesPage::ensureEditing()
{
    TableView &s = m_dm.Segler;
    // Puts the entry into editing so a typed value can be written; false without an open group,
    // chosen class or open view.
    if (!m_open || !classChosen() || !s.isOpen())
        return false;
    if (s.state() != ViewState::Browse)
        return true;
    // With no entry shown, typing starts a new one right where the person types.
    m_loading = m_typing = true;
    // m_loading keeps the watchers from reloading, and m_typing tells entryInserting not to move
    // the focus if this edit starts a new entry.
    const bool ok = s.edit();
    m_loading = m_typing = false;
    // A new entry under a single class gets its class number right away.
    if (ok && s.state() == ViewState::Insert && !m_allClasses && m_class > 0)
        s.setText(QStringLiteral("PKl"), QString::number(m_class));
    return ok;
}

void EntriesPage::writeCrewField(const QString &field, const QString &text)
{
    TableView &s = m_dm.Segler;
    TableView &crew = m_dm.Crew;
    if (!crew.isOpen())
        return;
    // A new entry has no key yet, so neither has its crew record: what is typed waits until
    // the entry is posted and its crew record exists.
    if (s.state() == ViewState::Insert) {
        // Written into the crew record by entryPosted once the new entry is stored.
        m_crewPending.insert(field, text);
        return;
    }
    // Without an entry there is no crew record to write.
    if (s.isEmpty())
        return;
    // m_loading keeps the Crew watcher from reloading the controls during this write.
    m_loading = true;
    if (crew.state() == ViewState::Browse)
        crew.edit();
    crew.setText(field, text);
    m_loading = false;
}

void EntriesPage::writeField(const QString &field, const QString &text)
{
    if (isCrewField(field)) {
        writeCrewField(field, text);
        return;
    }
    TableView &s = m_dm.Segler;
    // In browse state the value stays in the control only.
    if (s.state() == ViewState::Browse)
        return;
    s.setText(field, text);
}

void EntriesPage::setText(const QString &control, const QString &typed)
{
    // Handles each change of a control's text as it is typed.
    if (!m_open || !m_controls.contains(control))
        return;
    // The class number box only records the text, uppercased and cut to three characters; it is
    // applied on exit or on entering the tab.
    if (control == QLatin1String("Ed2KlNr")) {
        ControlState &c = ctl(control);
        c.text = typed.toUpper().left(3);
        c.modified = true;
        return;
    }
    ControlState &c = ctl(control);
    // Multi-selection holds typed values in m_pending; only applyMultiChanges writes them.
    if (m_mode == EntryGridMode::Multi) {
        if (!c.enabled)
            return;
        c.text = typed;
        m_pending.insert(control, typed);
        emit changed();
        return;
    }
    if (!c.enabled)
        return;
    QString text = typed;
    // Nationality and federation numbers are kept in upper case.
    if (control == QLatin1String("Nat") || isDsvField(control))
        text = text.toUpper();
    // Crew fields don't put the entry into editing; writeCrewField deals with their own record.
    if (!isCrewField(control) && !ensureEditing())
        return;
    c.text = text;
    c.modified = true;
    // A birth year is checked on every change; on refusal both the control and the stored field
    // are cleared.
    if (const auto refused = isYearField(control) ? EntryChecks::checkBirthYear(text) : std::nullopt) {
        showRefusal(m_ui, *refused);
        c.text.clear();
        writeField(control, QString());
        emit changed();
        return;
    }
    const QString field = fieldFor(control);
    // Class references and team are written while typing unless the text ends in a space: '12 '
    // isn't written until the next change or the exit. Numbers and qualification rank wait for the
    // exit.
    const bool copiedWhileTyping = control == QLatin1String("PKl") || SecondaryFields.contains(control) || control == QLatin1String("Team");
    if (decimalField(field) || control == QLatin1String("QualRg")) {
        // Numbers are read when the field is left.
    } else if (copiedWhileTyping) {
        if (!text.endsWith(u' '))
            writeField(field, text);
    } else {
        writeField(field, text);
    }
    // Tells the grid that the current row has a new value.
    m_grid->currentRowEdited();
    emit changed();
}

void EntriesPage::setChecked(const QString &control, bool checked)
{
    // Only enabled check-in boxes with an open group take a change.
    if (!m_open || !CheckFields.contains(control) || !ctl(control).enabled)
        return;
    ControlState &c = ctl(control);
    if (m_mode == EntryGridMode::Multi) {
        c.checked = checked;
        // Stored as '1' or '0' so loadControls can read the box back from m_pending.
        m_pending.insert(control, checked ? QStringLiteral("1") : QStringLiteral("0"));
        emit changed();
        return;
    }
    if (!ensureEditing())
        return;
    c.checked = checked;
    m_dm.Segler.setLogical(control, checked);
    m_grid->currentRowEdited();
    emit changed();
}

// --- field checks -----------------------------------------------------------------------------

bool EntriesPage::checkClassReference(const QString &control, QString &text)
{
    // PKl must name a primary class, SK1..SK5 a secondary one. The check may rewrite the text,
    // handed back through text, and its refusal is shown here.
    const ClassKind wanted = control == QLatin1String("PKl") ? ClassKind::Primary : ClassKind::Secondary;
    const CheckedValue checked = EntryChecks::checkClassField(text, wanted, m_dm.classCache);
    text = checked.value;
    if (checked.refusal)
        showRefusal(m_ui, *checked.refusal);
    return checked.ok();
}

bool EntriesPage::checkBirthDate(const QString &control)
{
    ControlState &c = ctl(control);
    // Splits the typed birth date into a date and a year and writes both fields; this check never
    // refuses.
    const QString yearField = personOf(control) + QStringLiteral("JG");
    const EntryChecks::BirthDate birth = EntryChecks::birthDateOf(c.text);
    writeField(control, birth.date);
    writeField(yearField, birth.year);
    c.text = birth.date;
    ctl(yearField).text = birth.year;
    // A crew birth date is posted at once on a stored entry; a new entry holds its crew values in
    // m_crewPending instead.
    if (isCrewField(control) && m_dm.Crew.isOpen() && m_dm.Segler.state() != ViewState::Insert)
        m_dm.Crew.postIfEditing();
    return true;
}

bool EntriesPage::checkClub(const QString &control)
{
    ControlState &c = ctl(control);
    const QString dsvControl = personOf(control) + QStringLiteral("DSV");
    QString club = c.text;
    QString dsv = ctl(dsvControl).text;
    // With the DSV option the number is cleared and no lookup runs; otherwise the lookup may
    // change club and number together, and a failed lookup keeps the focus on the club.
    if (regattaOption("DSV")) {
        dsv.clear();
    } else if (!m_lookups->lookupClub(club, dsv)) {
        setFocus(control);
        return false;
    }
    c.text = club;
    ctl(dsvControl).text = dsv;
    writeField(control, club);
    writeField(dsvControl, dsv);
    return true;
}

bool EntriesPage::checkBoat(bool postAfter)
{
    TableView &s = m_dm.Segler;
    ControlState &c = ctl(QStringLiteral("Boot"));
    QString boat = c.text;
    QString yardstick = s.text(QStringLiteral("Ystck"));
    // The class comes from the stored PKl: ' 4' reads as class 4, and text that doesn't parse
    // counts as no class.
    const int pkl = parseClassNumber(withoutBlanks(s.text(QStringLiteral("PKl")))).value_or(0);
    const ClassCacheEntry *cls = pkl > 0 ? &m_dm.classCache[pkl] : nullptr;
    const bool timed = cls && isTimed(cls->resultKind);
    const bool orc = cls && isOrc(cls->scoringKind);
    // A boat lookup, which may also set its yardstick, runs when m_alwaysYardstick is set or the
    // class is kangaroo or timed and not ORC; otherwise the yardstick is cleared.
    if (m_alwaysYardstick || (cls && (cls->kangaroo || (timed && !orc)))) {
        if (!m_lookups->lookupBoat(boat, yardstick)) {
            setFocus(QStringLiteral("Boot"));
            return false;
        }
    } else {
        yardstick.clear();
    }
    c.text = boat;
    writeField(QStringLiteral("Boot"), boat);
    writeField(QStringLiteral("Ystck"), yardstick);
    ctl(QStringLiteral("Ystck")).text = yardstick;
    c.modified = false;
    // Posts only a stored entry being edited; runClubAndBoatChecks passes false.
    if (postAfter && s.state() == ViewState::Edit)
        s.post();
    return true;
}

bool EntriesPage::runExit(const QString &control)
{
    // Runs the check of a control being left and writes the checked value; false when the value
    // was refused or a lookup failed, with the focus left on the control.
    ControlState &c = ctl(control);
    const QString field = fieldFor(control);
    // A refused value clears both the control and the stored field.
    auto refuse = [&](const std::optional<EntryRefusal> &refusal) {
        if (refusal)
            showRefusal(m_ui, *refusal);
        c.text.clear();
        writeField(field, QString());
        setFocus(control);
        emit changed();
        return false;
    };
    // A refused number leaves the stored value as it was; the field shows it again.
    auto keepStored = [&] {
        setFocus(control);
        emit changed();
        return false;
    };

    // The class reference is written only after it passed, in the form the check returned.
    if (control == QLatin1String("PKl") || SecondaryFields.contains(control)) {
        QString text = c.text;
        if (!checkClassReference(control, text))
            return refuse(std::nullopt);
        c.text = text;
        writeField(field, text);
    } else if (isBirthDateField(control)) {
        checkBirthDate(control);
    } else if (control == QLatin1String("YstckK")) {
        const CheckedValue checked = EntryChecks::checkYardstickCorrection(c.text);
        if (checked.refusal)
            return refuse(*checked.refusal);
        c.text = checked.value;
        writeField(field, checked.value);
    } else if (control == QLatin1String("Team")) {
        if (const auto refused = EntryChecks::checkTeam(c.text))
            return refuse(*refused);
        writeField(field, c.text);
    } else if (control == QLatin1String("Boot")) {
        if (!checkBoat(true))
            return false;
    } else if (isClubField(control)) {
        if (!checkClub(control))
            return false;
    } else if (isDsvField(control)) {
        QString dsv = c.text;
        const QString clubControl = personOf(control) + QStringLiteral("Club");
        QString club = ctl(clubControl).text;
        if (!m_lookups->lookupFederationNr(dsv, club)) {
            setFocus(control);
            return false;
        }
        c.text = dsv;
        ctl(clubControl).text = club;
        writeField(control, dsv);
        writeField(clubControl, club);
    } else if (const DecimalField *d = decimalField(field)) {
        // leaveNumberField reads and writes the number; when it refuses, the stored value stays.
        if (!leaveNumberField(c, m_dm.Segler, field, NumberFormat::decimal(d->kind, d->decimals), m_ui))
            return keepStored();
    } else if (control == QLatin1String("QualRg")) {
        if (!leaveNumberField(c, m_dm.Segler, field, NumberFormat::wholeNumber(999), m_ui))
            return keepStored();
    }
    // Crew values of a stored entry are posted as soon as a crew field is left.
    if (isCrewField(control) && m_dm.Crew.isOpen() && m_dm.Segler.state() != ViewState::Insert)
        m_dm.Crew.postIfEditing();
    c.modified = false;
    return true;
}

void EntriesPage::exitControl(const QString &control)
{
    // Ignores unknown controls and works only with an open group.
    if (!m_open || !m_controls.contains(control))
        return;
    if (control == QLatin1String("Ed2KlNr")) {
        // The class box is applied only if something was typed into it.
        if (ctl(control).modified)
            Ed2KlNrExit();
        return;
    }
    ControlState &c = ctl(control);
    if (m_mode == EntryGridMode::Multi) {
        // A value for many entries is checked once, before it is applied to any of them.
        if (!m_pending.contains(control))
            return;
        QString text = m_pending.value(control);
        bool ok = true;
        // Only non-empty decimal text is parsed, and a negative result counts as refused; empty
        // text stays pending and later clears the field in every marked entry.
        if (control == QLatin1String("PKl") || SecondaryFields.contains(control))
            ok = checkClassReference(control, text);
        else if (const DecimalField *d = decimalField(control); d && !text.trimmed().isEmpty())
            ok = ValueChecks::parseDecimal(text, d->kind, m_ui) >= 0;
        else if (control == QLatin1String("Team"))
            ok = !EntryChecks::checkTeam(text);
        // A refused value is dropped from m_pending and the focus stays on the control.
        if (!ok) {
            m_pending.remove(control);
            c.text.clear();
            setFocus(control);
        } else {
            m_pending.insert(control, text);
            c.text = text;
        }
        emit changed();
        return;
    }
    TableView &s = m_dm.Segler;
    if (control == QLatin1String("SNr")) {
        // The key is checked as soon as nationality or sail number were changed.
        const bool keyTyped = c.modified || ctl(QStringLiteral("Nat")).modified;
        c.modified = false;
        if (keyTyped && !c.text.trimmed().isEmpty() && s.state() != ViewState::Browse)
            navPost();
        return;
    }
    // Nothing is checked for a control nobody typed in, or for an entry in browse state, except
    // crew fields, which don't need the entry in editing.
    if (!c.modified || (s.state() == ViewState::Browse && !isCrewField(control)))
        return;
    runExit(control);
    m_grid->currentRowEdited();
    emit changed();
}

void EntriesPage::doubleClick(const QString &control)
{
    // Double-clicking the helmsman's name opens the address dialog, except in search and multi
    // mode; club and boat open a picker after the entry is put into editing, and a picked pair
    // goes to both controls and both fields.
    if (!m_open || !classChosen())
        return;
    if (control == QLatin1String("StmName") || control == QLatin1String("StmVName")) {
        if (m_mode != EntryGridMode::Search && m_mode != EntryGridMode::Multi && m_address->open())
            emit changed();
        return;
    }
    if (isClubField(control)) {
        QString club = ctl(control).text, dsv = ctl(personOf(control) + QStringLiteral("DSV")).text;
        if (ensureEditing() && m_lookups->pickClub(club, dsv)) {
            ctl(control).text = club;
            ctl(personOf(control) + QStringLiteral("DSV")).text = dsv;
            writeField(control, club);
            writeField(personOf(control) + QStringLiteral("DSV"), dsv);
            emit changed();
        }
    } else if (control == QLatin1String("Boot")) {
        QString boat = ctl(control).text, yardstick = ctl(QStringLiteral("Ystck")).text;
        if (ensureEditing() && m_lookups->pickBoat(boat, yardstick)) {
            ctl(control).text = boat;
            ctl(QStringLiteral("Ystck")).text = yardstick;
            writeField(QStringLiteral("Boot"), boat);
            writeField(QStringLiteral("Ystck"), yardstick);
            emit changed();
        }
    }
}

QStringList EntriesPage::classFieldPickList(const QString &field) const
{
    // Rows 'number, tab, name' of existing classes of the kind the field takes: primary for PKl,
    // secondary for the others.
    const ClassKind kind = field == QLatin1String("PKl") ? ClassKind::Primary : ClassKind::Secondary;
    QStringList rows;
    for (int n = 1; n <= MaxClasses; ++n) {
        const ClassCacheEntry &e = m_dm.classCache[n];
        if (e.exists && e.kind == kind)
            rows << QString::number(n) + QLatin1Char('\t') + e.name;
    }
    return rows;
}

void EntriesPage::pickClassField(const QString &field, int row)
{
    // A pick goes through the same typing and exit path as the keyboard, then the focus moves to
    // the next panel field; after the last field it stays.
    const QStringList rows = classFieldPickList(field);
    if (row < 0 || row >= rows.size() || !ctl(field).enabled)
        return;
    setText(field, rows[row].section(u'\t', 0, 0));
    exitControl(field);
    const int next = static_cast<int>(panelFields().indexOf(field)) + 1;
    if (next < panelFields().size())
        setFocus(panelFields().at(next));
}

// --- EntryForm --------------------------------------------------------------------------------

bool EntriesPage::runFieldChecks()
{
    // EntryForm hook run before a post: it runs the exit check of every field still marked as
    // typed. Birth dates come first, then class references, numbers, qualification rank and team;
    // the first refusal stops and returns false.
    static const QStringList order{QStringLiteral("StmJGL"), QStringLiteral("VschJGL"), QStringLiteral("Vsch2JGL"),
                                   QStringLiteral("PKl"),    QStringLiteral("SK1"),     QStringLiteral("SK2"),
                                   QStringLiteral("SK3"),    QStringLiteral("SK4"),     QStringLiteral("SK5")};
    for (const QString &f : order)
        if (ctl(f).modified && !runExit(f))
            return false;
    // Numbers still being typed are read now, so a post never drops them.
    for (const DecimalField &d : EntryFields::decimalFields())
        if (ctl(QLatin1String(d.field)).modified && !runExit(QLatin1String(d.field)))
            return false;
    if (ctl(QStringLiteral("QualRg")).modified && !runExit(QStringLiteral("QualRg")))
        return false;
    if (ctl(QStringLiteral("Team")).modified && !runExit(QStringLiteral("Team")))
        return false;
    return true;
}

bool EntriesPage::runClubAndBoatChecks()
{
    // Only the clubs of the first three persons are checked here, and checkBoat gets false so it
    // posts nothing itself.
    for (const char *f : {"StmClub", "VschClub", "Vsch2Club"})
        if (ctl(QLatin1String(f)).modified && !runExit(QLatin1String(f)))
            return false;
    if (ctl(QStringLiteral("Boot")).modified && !checkBoat(false))
        return false;
    return true;
}

bool EntriesPage::runYardstickCorrectionCheck()
{
    // True when the correction wasn't typed in or its check passed.
    return !ctl(QStringLiteral("YstckK")).modified || runExit(QStringLiteral("YstckK"));
}

void EntriesPage::focusSailNumber()
{
    setFocus(QStringLiteral("SNr"));
}

void EntriesPage::entryInserting()
{
    // A new entry starts without pending crew values or typed marks from the previous one.
    m_crewPending.clear();
    for (const QString &f : panelFields())
        ctl(f).modified = false;
    // A new entry started by typing keeps the focus where the person types; otherwise it goes to
    // nationality or sail number, in the grid in edit mode.
    if (m_typing)
        return;
    if (m_mode == EntryGridMode::Edit)
        setFocus(regattaOption("Land") ? QStringLiteral("grid:Nat") : QStringLiteral("grid:SNr"));
    else
        setFocus(regattaOption("Land") ? QStringLiteral("Nat") : QStringLiteral("SNr"));
}

void EntriesPage::entriesCountChanged()
{
    // An emptied view falls back to single selection, except during a bulk delete, after which
    // deleteKeys decides.
    if (m_dm.Segler.isOpen() && m_dm.Segler.isEmpty() && m_dm.Segler.state() == ViewState::Browse && m_mode != EntryGridMode::Single
        && !m_bulkDeleting)
        setMode(EntryGridMode::Single);
    emit commandsChanged();
}

void EntriesPage::entryPosted(bool wasNew, bool)
{
    // Typed marks of the entry fields are cleared; crew marks stay as they are.
    for (const QString &f : panelFields())
        if (!isCrewField(f))
            ctl(f).modified = false;
    // A new entry now has its key, so the crew values typed before the post are written into its
    // crew record.
    if (wasNew && !m_crewPending.isEmpty() && m_dm.Crew.isOpen()) {
        TableView &crew = m_dm.Crew;
        // m_loading keeps the watchers from reloading the controls during the crew write.
        m_loading = true;
        crew.refresh(); // the entry's record is current now; the crew view follows its key
        if (crew.edit()) {
            for (auto it = m_crewPending.cbegin(); it != m_crewPending.cend(); ++it)
                crew.setText(it.key(), it.value());
            crew.post();
        }
        m_loading = false;
    }
    // Pending crew values are dropped in every case, also when the crew record couldn't be edited.
    m_crewPending.clear();
}

void EntriesPage::entriesClosed()
{
    // With the entries closed the class and all marks and pending values are cleared.
    ctl(QStringLiteral("Ed2KlNr")).text.clear();
    ctl(QStringLiteral("KlName")).text.clear();
    m_class = 0;
    m_allClasses = false;
    m_marked.clear();
    m_pending.clear();
    updateEnabled();
    emit changed();
    emit commandsChanged();
}

// --- modes and commands -----------------------------------------------------------------------

const QStringList &EntriesPage::commandNames()
{
    // Names of the tab's commands; commandAllowed refuses any other name.
    static const QStringList list{QStringLiteral("ActSegSearch"),     QStringLiteral("ActSegEdit"),
                                  QStringLiteral("ActSegSingleSel"),  QStringLiteral("ActSegMultiSel"),
                                  QStringLiteral("ActMultSegDelete"), QStringLiteral("ActAllSegDelete"),
                                  QStringLiteral("ActSegQuittung")};
    return list;
}

void EntriesPage::setMode(EntryGridMode mode)
{
    TableView &s = m_dm.Segler;
    // An entry being edited must post first; if it can't, the mode stays as it was.
    if (s.isOpen() && s.state() != ViewState::Browse && !s.post())
        return;
    // With nothing to show only single selection makes sense.
    if (mode != EntryGridMode::Single && (!s.isOpen() || s.isEmpty()))
        mode = EntryGridMode::Single;
    // While a secondary class is shown only search is allowed: asking for Edit gives Search.
    if (m_secondaryShown && mode != EntryGridMode::Search)
        mode = EntryGridMode::Search;
    m_mode = mode;
    m_marked.clear();
    m_pending.clear();
    // Grid cells are editable in edit mode only.
    m_grid->setEditable(mode == EntryGridMode::Edit);
    if (mode == EntryGridMode::Edit)
        setFocus(QStringLiteral("grid"));
    loadControls();
    emit commandsChanged();
}

bool EntriesPage::commandAllowed(const QString &name) const
{
    const TableView &s = m_dm.Segler;
    if (!m_open || !s.isOpen() || !commandNames().contains(name))
        return false;
    // With no entries only single selection is allowed.
    if (s.isEmpty() && s.state() != ViewState::Insert)
        return name == QLatin1String("ActSegSingleSel");
    // Deleting marked entries works in single and search mode, in multi mode only with marks,
    // never in edit mode.
    if (name == QLatin1String("ActMultSegDelete")) {
        switch (m_mode) {
        case EntryGridMode::Single:
        case EntryGridMode::Search: return true;
        case EntryGridMode::Multi: return !m_marked.isEmpty();
        case EntryGridMode::Edit: return false;
        }
    }
    if (name == QLatin1String("ActSegQuittung"))
        return m_mode != EntryGridMode::Multi || !m_marked.isEmpty();
    return true;
}

bool EntriesPage::navigatorShown(const QString &button) const
{
    // Multi-selection shows only post and cancel, which act on the pending values.
    if (m_mode == EntryGridMode::Multi)
        return button == QLatin1String("post") || button == QLatin1String("cancel");
    return true;
}

bool EntriesPage::navigatorEnabled(const QString &button) const
{
    const TableView &s = m_dm.Segler;
    if (!m_open || !classChosen() || !s.isOpen() || !navigatorShown(button))
        return false;
    // In multi mode post and cancel need a pending value; otherwise the record navigator's own
    // rules apply, and nothing is enabled under a secondary class.
    if (m_mode == EntryGridMode::Multi)
        return !m_pending.isEmpty();
    return !m_secondaryShown && recordNavigatorEnabled(button, s);
}

void EntriesPage::navInsert()
{
    if (!navigatorEnabled(QStringLiteral("insert")))
        return;
    TableView &s = m_dm.Segler;
    // An entry being edited must post before a new one starts.
    if (s.state() != ViewState::Browse && !s.post())
        return;
    m_loading = true;
    const bool inserted = s.insert();
    m_loading = false;
    // A new entry under a single class gets that class number.
    if (inserted && !m_allClasses && m_class > 0)
        s.setText(QStringLiteral("PKl"), QString::number(m_class));
    loadControls();
}

void EntriesPage::navDelete()
{
    if (!navigatorEnabled(QStringLiteral("delete")))
        return;
    TableView &s = m_dm.Segler;
    // Deleting an unsaved new entry only cancels it.
    if (s.state() == ViewState::Insert) {
        navCancel();
        return;
    }
    deleteMarked();
}

bool EntriesPage::navPost()
{
    // In multi mode post writes the pending values to the marked entries.
    if (m_mode == EntryGridMode::Multi) {
        applyMultiChanges();
        return true;
    }
    TableView &s = m_dm.Segler;
    // Returns true when there is nothing to post.
    if (!s.isOpen() || s.state() == ViewState::Browse)
        return true;
    const bool posted = s.post();
    loadControls();
    emit commandsChanged();
    return posted;
}

void EntriesPage::navCancel()
{
    if (m_mode == EntryGridMode::Multi) {
        m_pending.clear();
        loadControls();
        return;
    }
    TableView &s = m_dm.Segler;
    // All typed marks and pending crew values are dropped, the crew record is cancelled before the
    // entry.
    for (const QString &f : panelFields())
        ctl(f).modified = false;
    m_crewPending.clear();
    if (m_dm.Crew.isOpen())
        m_dm.Crew.cancel();
    if (s.isOpen())
        s.cancel();
    loadControls();
    emit commandsChanged();
}

// --- grid -------------------------------------------------------------------------------------

void EntriesPage::selectRow(int row)
{
    TableView &s = m_dm.Segler;
    // pos is the view position of the grid row. A negative position or the row already current
    // does nothing, unless a new entry is being inserted.
    const int pos = m_grid->viewPosition(row);
    if (!s.isOpen() || pos < 0 || (pos == s.recNo() && s.state() != ViewState::Insert))
        return;
    // The current entry must post before the selection moves; if it can't, it stays.
    if (s.state() != ViewState::Browse && !s.post())
        return;
    s.moveTo(pos);
    loadControls();
}

void EntriesPage::setMarkedRows(const QList<int> &rows)
{
    // Rows without a key are skipped.
    QStringList shown;
    for (int r : rows) {
        const QString key = m_grid->keyAt(r);
        if (!key.isEmpty())
            shown << key;
    }
    // Rows marked before keep their place and new ones go last: receipts come out in the
    // order the rows were marked.
    const QSet<QString> shownSet(shown.cbegin(), shown.cend());
    QStringList keys;
    QSet<QString> kept;
    for (const QString &key : std::as_const(m_marked))
        if (shownSet.contains(key) && !kept.contains(key)) {
            keys << key;
            kept.insert(key);
        }
    // E.g. marked A, B and now rows C, A: A keeps its place and C follows, giving A, C.
    for (const QString &key : std::as_const(shown))
        if (!kept.contains(key)) {
            keys << key;
            kept.insert(key);
        }
    if (keys == m_marked)
        return;
    m_marked = keys;
    // With no marks, pending values have nothing to apply to.
    if (m_marked.isEmpty())
        m_pending.clear();
    loadControls();
    emit commandsChanged();
}

QStringList EntriesPage::shownKeys() const
{
    QStringList keys;
    // Keys of every grid row, in grid order; rows without a key are skipped.
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QString key = m_grid->keyAt(r);
        if (!key.isEmpty())
            keys << key;
    }
    return keys;
}

void EntriesPage::applyMultiChanges()
{
    TableView &s = m_dm.Segler;
    // Writes each pending value to every marked entry inside one transaction over entries, results
    // and crew.
    if (m_pending.isEmpty() || m_marked.isEmpty() || !s.isOpen())
        return;
    const QStringList keys = m_marked;
    s.disableControls(); // one refresh of the grid at the end, not one per entry
    {
        TransactionScope tx{&s, &m_dm.Ergeb, &m_dm.Crew};
        for (const QString &key : keys) {
            // An entry that can't be found or put into editing is skipped.
            if (!s.locate(QStringLiteral("SSNr"), key) || !s.edit())
                continue;
            for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
                // Boxes are stored as logical, empty decimals clear the field, other decimals are
                // parsed quietly with a negative result stored as 0, and text loses all spaces.
                if (CheckFields.contains(it.key()))
                    s.setLogical(it.key(), it.value() == QLatin1String("1"));
                else if (decimalField(it.key()) && it.value().trimmed().isEmpty())
                    s.clearField(it.key());
                else if (decimalField(it.key()))
                    s.setReal(it.key(), std::max(0.0, ValueChecks::parseDecimalQuiet(it.value())));
                else
                    s.setText(it.key(), withoutBlanks(it.value()));
            }
            // A failed post cancels that entry and stops the loop.
            if (!s.post()) {
                s.cancel();
                break;
            }
        }
    }
    s.enableControls();
    m_pending.clear();
    m_marked.clear();
    m_rules.renumberEntries(0);
    loadControls();
    emit commandsChanged();
}

void EntriesPage::headerClicked(const QString &field)
{
    TableView &s = m_dm.Segler;
    if (!s.isOpen())
        return;
    if (s.state() != ViewState::Browse && !s.post())
        return;
    // The sail number header toggles the key order: the first click sorts ascending, the next
    // descending through the reversed grid. Other headers than these do nothing.
    if (field == QLatin1String("SNr")) {
        const bool descending = m_sort == Sort::KeyAscending;
        s.setIndexFieldNames(QStringLiteral("SSNr"));
        m_sort = descending ? Sort::KeyDescending : Sort::KeyAscending;
        m_grid->setReversed(descending);
    } else if (field == QLatin1String("StmJG") || field == QLatin1String("StmJGL")) {
        // The helmsman birth headers write sort keys first; the first click gives BirthDescending
        // with the grid reversed, the next BirthAscending.
        writeSortKeys();
        const bool ascending = m_sort == Sort::BirthDescending;
        s.setIndexFieldNames(QStringLiteral("Sort"));
        m_sort = ascending ? Sort::BirthAscending : Sort::BirthDescending;
        m_grid->setReversed(!ascending);
    }
}

void EntriesPage::writeSortKeys()
{
    TableView &s = m_dm.Segler;
    // Writes each entry's birth sort key into Sort, editing only entries whose key differs.
    const bool longDates = regattaOption("JGLang");
    const bool renumbering = m_dm.ruleFlags.renumbering;
    m_dm.ruleFlags.renumbering = true; // a sort key is no change of the entry
    s.disableControls();
    {
        TransactionScope tx{&s};
        for (s.first(); !s.eof(); s.next()) {
            const QString key =
                EntryChecks::birthSortKey(s.text(QStringLiteral("StmJGL")), s.text(QStringLiteral("StmJG")), longDates);
            if (s.text(QStringLiteral("Sort")) != key && s.edit()) {
                s.setText(QStringLiteral("Sort"), key);
                s.post();
            }
            // The loop also ends at the last record by position, not only at eof.
            if (s.recNo() >= s.recordCount() - 1)
                break;
        }
    }
    // The renumbering flag gets back its old value.
    m_dm.ruleFlags.renumbering = renumbering;
    s.enableControls();
}

bool EntriesPage::editCell(int row, const QString &field, const QString &text)
{
    // Cell edits count only in edit mode.
    if (m_mode != EntryGridMode::Edit)
        return false;
    TableView &s = m_dm.Segler;
    // A cell of another row selects that row first, which posts the current entry; BugNr cells map
    // to the YachtName control.
    if (s.state() != ViewState::Insert || row != m_grid->currentRow())
        selectRow(row);
    const QString control = field == QLatin1String("BugNr") ? QStringLiteral("YachtName") : field;
    if (!m_controls.contains(control))
        return false;
    // The grid looks up a club or boat typed into a cell itself, when the cell is left.
    m_dm.ruleFlags.clubBoatChecksOff = true;
    setText(control, text);
    // The sail number cell isn't exited here, since leaving it can post the entry.
    if (control != QLatin1String("SNr"))
        exitControl(control);
    m_dm.ruleFlags.clubBoatChecksOff = false;
    return true;
}

// --- deleting ---------------------------------------------------------------------------------

void EntriesPage::deleteKeys(const QStringList &keys)
{
    TableView &s = m_dm.Segler;
    // m_bulkDeleting keeps entriesCountChanged from switching mode halfway; an emptied view goes
    // to single selection afterwards.
    m_bulkDeleting = true;
    s.disableControls();
    {
        // Each key found is removed inside one transaction over entries, results and crew.
        TransactionScope tx{&s, &m_dm.Ergeb, &m_dm.Crew};
        for (const QString &key : keys)
            if (s.locate(QStringLiteral("SSNr"), key))
                s.remove();
    }
    s.enableControls();
    m_bulkDeleting = false;
    // Renumbered once after all removals, then marks and pending values are cleared.
    m_rules.renumberEntries(0);
    m_marked.clear();
    m_pending.clear();
    if (s.isEmpty())
        setMode(EntryGridMode::Single);
    loadControls();
    emit commandsChanged();
}

void EntriesPage::deleteMarked()
{
    TableView &s = m_dm.Segler;
    if (!m_open || !s.isOpen() || (s.isEmpty() && s.state() != ViewState::Insert))
        return;
    // Keys to delete: the marked ones in multi mode, otherwise the current stored entry. A new
    // unsaved entry gives no key, so nothing is deleted.
    QStringList keys = m_mode == EntryGridMode::Multi ? m_marked : QStringList{};
    if (m_mode != EntryGridMode::Multi && s.state() != ViewState::Insert && !s.isEmpty())
        keys << s.text(QStringLiteral("SSNr"));
    if (keys.isEmpty())
        return;
    if (m_ui.message(MsgKind::Confirmation, QStringLiteral("Möchten Sie die markierten Datensätze löschen ?"), Buttons::YesNo)
        != Answer::Yes)
        return;
    // An edit in progress is dropped before deleting.
    if (s.state() != ViewState::Browse)
        s.cancel();
    // A single entry in single, search or edit mode is removed directly, without deleteKeys.
    if (keys.size() == 1 && m_mode != EntryGridMode::Multi) {
        s.remove(); // one entry: the record rules renumber from the entry before
        loadControls();
        emit commandsChanged();
        return;
    }
    deleteKeys(keys);
}

void EntriesPage::deleteAll()
{
    TableView &s = m_dm.Segler;
    if (!m_open || !s.isOpen() || s.isEmpty())
        return;
    if (m_ui.message(MsgKind::Warning, QStringLiteral("Wollen Sie wirklich alle Segler der ausgewählten Klasse(n) löschen ? "),
                     Buttons::YesNo)
        != Answer::Yes)
        return;
    if (s.state() != ViewState::Browse)
        s.cancel();
    // Deletes every entry the grid shows, so only those of the selected class or classes.
    deleteKeys(shownKeys());
    setMode(EntryGridMode::Single);
}

// --- working window ---------------------------------------------------------------------------

void EntriesPage::groupOpened()
{
    // A new group starts in single mode with no class and no sort, so entry controls stay disabled
    // until a class is chosen.
    m_open = true;
    m_mode = EntryGridMode::Single;
    m_secondaryShown = false;
    m_sort = Sort::None;
    m_crewPending.clear();
    m_marked.clear();
    m_pending.clear();
    clearClassSelection();
    applyLayout();
    loadControls();
    emit commandsChanged();
}

void EntriesPage::groupClosed()
{
    // Clears every control's text, check and typed mark and turns off grid editing.
    m_open = false;
    m_mode = EntryGridMode::Single;
    m_secondaryShown = false;
    m_grid->setEditable(false);
    m_class = 0;
    m_allClasses = false;
    m_marked.clear();
    m_pending.clear();
    m_crewPending.clear();
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        it->text.clear();
        it->modified = false;
        it->checked = false;
    }
    updateEnabled();
    emit changed();
    emit commandsChanged();
}

void EntriesPage::enter()
{
    if (!m_open)
        return;
    // Entering the tab applies a class number typed before, refreshes the entries when none is
    // being edited, and rebuilds layout and controls from the current options.
    if (ctl(QStringLiteral("Ed2KlNr")).modified)
        Ed2KlNrExit();
    if (m_dm.Segler.isOpen() && m_dm.Segler.state() == ViewState::Browse)
        m_dm.Segler.refresh();
    applyLayout();
    loadControls();
    emit commandsChanged();
}

void EntriesPage::rememberSelection()
{
    const TableView &s = m_dm.Segler;
    // A class is remembered only while entries are shown.
    m_rememberedClass = m_open && s.isOpen() && !s.isEmpty() ? ctl(QStringLiteral("Ed2KlNr")).text : QString();
}

void EntriesPage::restoreSelection()
{
    // Reselects the remembered class once, then restores the mode that was active before, since
    // selectClass may change it.
    const QString typed = m_rememberedClass;
    m_rememberedClass.clear();
    if (!m_open || typed.isEmpty())
        return;
    const EntryGridMode mode = m_mode;
    ctl(QStringLiteral("Ed2KlNr")).text = typed;
    selectClass(typed);
    if (mode != m_mode)
        setMode(mode);
}

bool EntriesPage::leave()
{
    if (!m_open)
        return true;
    TableView &s = m_dm.Segler;
    // Leaving the tab posts an edited entry; if that fails, the tab stays and the focus goes to
    // the sail number.
    if (s.isOpen() && s.state() != ViewState::Browse) {
        if (!s.post()) {
            setFocus(QStringLiteral("SNr"));
            return false;
        }
    }
    // Crew edits are posted too, then PostAll runs if the group isn't saved.
    if (m_dm.Crew.isOpen())
        m_dm.Crew.postIfEditing();
    if (!m_group.IsSaved())
        m_group.PostAll(); // also recounts the entries of every class
    return true;
}

} // namespace kelvane
