/*
 * Drives the classes tab of a regatta group: each named control's text, check, index, enabled and
 * modified flags live in one hash keyed by control name, filled from the Regatta and Klassen views
 * and written back to them. Typing into a class control puts the class record into edit state
 * through editClass and writes the field at once, while header controls only keep their text until
 * exitControl writes and posts the Regatta record. Watchers on both views refresh the controls
 * when the data changes. Nothing happens until groupOpened sets m_open. leave flushes pending
 * edits and returns false while the class record cannot be posted.
 */
#include "entry/ClassesPage.h"

#include "common/Numbers.h"
#include "common/UserInterface.h"
#include "entry/NumberField.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"

namespace kelvane {

namespace {

/// `Q_Fakt`, shown with two decimals.
const NumberFormat FactorFormat = NumberFormat::decimal(ValueChecks::DecimalKind::Factor, 2);

// Pairs a control name with the data field it stands for; both are Latin-1 literals compared
// against QString names.
struct Binding {
    const char *control;
    const char *field;
};

// Header controls and the regatta fields they edit.
const Binding headerBindings[] = {
    {"EdRegName", "RegName"},
    {"EdRegDatum", "RegDatum"},
    {"EdWfLtr", "WfLeiter"},
    {"EdSchRichter", "SchiedsrName"},
};

// Check boxes of the class panel and their logical fields.
const Binding checkBindings[] = {
    {"CheckEditRLWert", "RL_Wert"},   {"CheckEditJahrg", "Jahrgang"},     {"CheckEditTeamW", "TeamWertung"},
    {"CheckEditGRWert", "Gr_Wert"},   {"CheckEditMeister", "MO-F"},
};

// Every control of the class panel. The constructor registers these names, so ctl finds them, and
// navInsert, navCancel, classesClosed and isClassControl all walk this list.
const char *const classControls[] = {"EdKlNr",     "EdKlName",        "Combo_WArt",       "Combo_EArt",
                                     "ComboPSyst", "CheckEditRLWert", "EdQFakt",          "ComboMsch",
                                     "CheckEditJahrg", "ComboPriSek", "CheckEditTeamW",   "CheckEditGRWert",
                                     "CheckEditMeister"};

// Linear search; an empty result means the control is not a header control, which setText and
// exitControl use as their test.
QString fieldOfHeader(const QString &control)
{
    for (const Binding &b : headerBindings)
        if (control == QLatin1String(b.control))
            return QString::fromLatin1(b.field);
    return {};
}

// An empty result tells setChecked that the control is not a bound check box, and the call is
// ignored.
QString fieldOfCheck(const QString &control)
{
    for (const Binding &b : checkBindings)
        if (control == QLatin1String(b.control))
            return QString::fromLatin1(b.field);
    return {};
}

// The warning memoChanged shows once a remark reaches its limit; `\r` breaks the line.
const QString RemarkFull =
    QStringLiteral("Sie haben für diese Bemerkung 250 Zeichen eingegeben.\rDies ist leider die maximal mögliche Anzahl!");

} // namespace

// Rows are keyed by `KlNr`; each pair is a field and its column caption.
ClassesGridModel::ClassesGridModel(TableView &klassen, QObject *parent) : TableGridModel(klassen, QStringLiteral("KlNr"), parent)
{
    setColumns({{QStringLiteral("KlNr"), QStringLiteral("Kl-Nr")},
                {QStringLiteral("KlName"), QStringLiteral("Klassenname")},
                {QStringLiteral("W_Art"), QStringLiteral("Wertungsart")},
                {QStringLiteral("E_Art"), QStringLiteral("Ergebnisart")},
                {QStringLiteral("Pkt_System"), QStringLiteral("Pkt.-System")},
                {QStringLiteral("Msch_St"), QStringLiteral("Crew")},
                {QStringLiteral("Kl_Art"), QStringLiteral("P/S")},
                {QStringLiteral("Anz_Segler"), QStringLiteral("Segler")}});
}

Qt::ItemFlags ClassesGridModel::flags(const QModelIndex &index) const
{
    // No ItemIsEditable: the grid only selects, and all editing goes through the class panel.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

ClassesPage::ClassesPage(TDataModule2 &dm, FileGroup &group, RecordRules &rules, UserInterface &ui, QObject *parent)
    : QObject(parent), m_dm(dm), m_group(group), m_rules(rules), m_ui(ui), m_grid(std::make_unique<ClassesGridModel>(dm.Klassen))
{
    // Every name must be in the hash before anything calls ctl, which asserts on unknown names.
    for (const Binding &b : headerBindings)
        m_controls.insert(QString::fromLatin1(b.control), ControlState{});
    for (const char *c : classControls)
        m_controls.insert(QString::fromLatin1(c), ControlState{});
    m_controls.insert(QStringLiteral("MemoRgBemerk"), ControlState{});
    ctl(QStringLiteral("EdSchRichter")).visible = false;
    setEnabledAll(false);
    // Gives the rules access back to this page through ClassForm; the destructor clears it again.
    m_rules.setClassForm(this);
    m_watcher = m_dm.Klassen.addWatcher([this] {
        // m_loading is set by editClass around k.edit(), so entering edit state does not reload
        // the controls and overwrite what is being typed.
        if (!m_loading)
            loadClassControls();
    });
    // The options decide whether the jury chairman is asked for.
    m_regattaWatcher = m_dm.Regatta.addWatcher([this] {
        const TableView &reg = m_dm.Regatta;
        // The jury field shows only for an open page whose regatta has a record with
        // `Schiedsrichter` set; changed is emitted only when visibility really flips.
        const bool jury = m_open && reg.isOpen() && !reg.isEmpty() && reg.logical(QStringLiteral("Schiedsrichter"));
        if (ctl(QStringLiteral("EdSchRichter")).visible != jury) {
            ctl(QStringLiteral("EdSchRichter")).visible = jury;
            emit changed();
        }
    });
}

ClassesPage::~ClassesPage()
{
    // Both watchers capture this, so they must go before the page does.
    m_dm.Klassen.removeWatcher(m_watcher);
    m_dm.Regatta.removeWatcher(m_regattaWatcher);
    m_rules.setClassForm(nullptr);
}

const QStringList &ClassesPage::scoringTypes()
{
    // The combo index is the position in this list; writeScoringType treats positions 0 and 3 as
    // the ones that may keep place results.
    static const QStringList list{QStringLiteral("Klassen-Wertung"),     QStringLiteral("Yardstick-Wertung"),
                                  QStringLiteral("Yardstick/Strom"),     QStringLiteral("Känguruh-Start"),
                                  QStringLiteral("ORC-Club  Zeit/Zeit"), QStringLiteral("ORC-Club  Zeit/Distanz")};
    return list;
}

const QStringList &ClassesPage::scoringCodes()
{
    // Parallel to scoringTypes: the code at index i goes into `Wert_Art` with the type text at
    // index i.
    static const QStringList list{QStringLiteral("K"), QStringLiteral("Y"), QStringLiteral("S"),
                                  QStringLiteral("K"), QStringLiteral("I"), QStringLiteral("G")};
    return list;
}

const QStringList &ClassesPage::resultTypes()
{
    // The empty fifth entry has no letter in writeResultType, so choosing it writes only `E_Art`.
    static const QStringList list{QStringLiteral("Rangplatz"), QStringLiteral("Gestoppte Zeit"), QStringLiteral("Uhrzeit"),
                                  QStringLiteral("Indiv.Startzeit"), QString()};
    return list;
}

const QStringList &ClassesPage::pointSystems()
{
    static const QStringList list{QStringLiteral("LPS"), QStringLiteral("BPS")};
    return list;
}

const QStringList &ClassesPage::classKinds()
{
    static const QStringList list{QStringLiteral("P"), QStringLiteral("S")};
    return list;
}

const ControlState &ClassesPage::control(const QString &name) const
{
    // Unknown names get one shared default state, so the view may ask for any name without
    // tripping ctl's assertion.
    static const ControlState none;
    auto it = m_controls.constFind(name);
    return it == m_controls.constEnd() ? none : it.value();
}

ControlState &ClassesPage::ctl(const QString &name)
{
    // Only debug builds assert; otherwise QHash::operator[] inserts a default entry for an unknown
    // name.
    Q_ASSERT_X(m_controls.contains(name), "ClassesPage", qPrintable(name));
    return m_controls[name];
}

bool ClassesPage::isClassControl(const QString &name)
{
    for (const char *c : classControls)
        if (name == QLatin1String(c))
            return true;
    return false;
}

void ClassesPage::setFocus(const QString &control)
{
    // Emits focusChanged so the view moves the focus; focusControl below only records what the
    // view reports, without echoing a signal back.
    m_focus = control;
    emit focusChanged(control);
}

void ClassesPage::focusControl(const QString &control)
{
    m_focus = control;
}

void ClassesPage::setEnabledAll(bool enabled)
{
    // Emits nothing; each caller emits changed itself.
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it)
        it->enabled = enabled;
}

// --- loading the controls ---------------------------------------------------------------------

void ClassesPage::loadHeaderControls()
{
    TableView &reg = m_dm.Regatta;
    // With no regatta record every header control is blanked.
    const bool has = reg.isOpen() && !reg.isEmpty();
    for (const Binding &b : headerBindings) {
        ControlState &c = ctl(QString::fromLatin1(b.control));
        c.text = has ? reg.text(QString::fromLatin1(b.field)) : QString();
        // Cleared so exitControl does not write the just-loaded text back.
        c.modified = false;
    }
    // The jury chairman is asked for only when the options say so.
    ctl(QStringLiteral("EdSchRichter")).visible = has && reg.logical(QStringLiteral("Schiedsrichter"));
    // Set around the memo fill so that memoChanged, if it runs meanwhile, shows no length warning.
    m_fillingMemo = true;
    ControlState &memo = ctl(QStringLiteral("MemoRgBemerk"));
    memo.text = has ? reg.text(QStringLiteral("RegBemerk")) : QString();
    memo.modified = false;
    m_fillingMemo = false;
}

void ClassesPage::loadClassControls()
{
    TableView &k = m_dm.Klassen;
    // An empty table still counts as having a record while a new one is being inserted.
    const bool has = k.isOpen() && (!k.isEmpty() || k.state() == ViewState::Insert);
    const bool editing = k.isOpen() && k.state() != ViewState::Browse;
    auto text = [&](const QString &f) { return has ? k.text(f) : QString(); };
    // While the record is in edit or insert state, a text control the person changed keeps its
    // typed text; combos and check boxes are always reloaded from the record.
    auto keepTyped = [&](const QString &control) { return editing && ctl(control).modified; };

    if (!keepTyped(QStringLiteral("EdKlNr"))) {
        ControlState &nr = ctl(QStringLiteral("EdKlNr"));
        // A null `KlNr` shows as an empty field, not as 0.
        nr.text = has && !k.isNull(QStringLiteral("KlNr")) ? QString::number(k.integer(QStringLiteral("KlNr"))) : QString();
        nr.modified = false;
    }
    if (!keepTyped(QStringLiteral("EdKlName"))) {
        ctl(QStringLiteral("EdKlName")).text = text(QStringLiteral("KlName"));
        ctl(QStringLiteral("EdKlName")).modified = false;
    }
    if (!keepTyped(QStringLiteral("EdQFakt"))) {
        ctl(QStringLiteral("EdQFakt")).text =
            has ? shownNumber(k, QStringLiteral("Q_Fakt"), FactorFormat) : QString();
        ctl(QStringLiteral("EdQFakt")).modified = false;
    }
    // indexOf yields -1 for a stored text not in the list, leaving the combo with no selection.
    ctl(QStringLiteral("Combo_WArt")).index = has ? static_cast<int>(scoringTypes().indexOf(k.text(QStringLiteral("W_Art")))) : -1;
    ctl(QStringLiteral("Combo_EArt")).index = has ? static_cast<int>(resultTypes().indexOf(k.text(QStringLiteral("E_Art")))) : -1;
    ctl(QStringLiteral("ComboPSyst")).index = has ? static_cast<int>(pointSystems().indexOf(k.text(QStringLiteral("Pkt_System")))) : -1;
    ctl(QStringLiteral("ComboPriSek")).index = has ? static_cast<int>(classKinds().indexOf(k.text(QStringLiteral("Kl_Art")))) : -1;
    ctl(QStringLiteral("ComboMsch")).text = text(QStringLiteral("Msch_St"));
    for (const Binding &b : checkBindings)
        ctl(QString::fromLatin1(b.control)).checked = has && k.logical(QString::fromLatin1(b.field));
    emit changed();
}

// --- events -----------------------------------------------------------------------------------

bool ClassesPage::editClass()
{
    TableView &k = m_dm.Klassen;
    // False while no group or class table is open; true at once when the record is already being
    // edited or inserted.
    if (!m_open || !k.isOpen())
        return false;
    if (k.state() != ViewState::Browse)
        return true;
    // Typing into an empty class table starts a new class; the person keeps typing where
    // they are instead of being sent to the number field.
    m_loading = m_typing = true;
    // m_typing keeps focusClassNumber from moving the focus while k.edit() runs.
    const bool ok = k.edit();
    m_loading = m_typing = false;
    return ok;
}

void ClassesPage::setText(const QString &control, const QString &text)
{
    if (!m_open)
        return;
    // The memo goes to memoChanged, and header controls only keep their text until exitControl
    // writes it; class controls need the record in edit state first.
    if (control == QLatin1String("MemoRgBemerk")) {
        memoChanged(text);
        return;
    }
    if (!fieldOfHeader(control).isEmpty()) {
        ControlState &c = ctl(control);
        c.text = text;
        c.modified = true;
        return;
    }
    if (!isClassControl(control) || !editClass())
        return;
    TableView &k = m_dm.Klassen;
    ControlState &c = ctl(control);
    if (control == QLatin1String("ComboMsch")) {
        // A spin field: one digit 1 to 6, never blank.
        const int n = text.trimmed().toInt();
        // For example "7", "12" or "" is ignored, and the control keeps its old text; a valid
        // digit is written at once and the control is not marked modified.
        if (text.trimmed().size() != 1 || n < 1 || n > 6)
            return;
        c.text = text.trimmed();
        k.setText(QStringLiteral("Msch_St"), c.text);
    } else {
        c.text = text;
        c.modified = true;
        if (control == QLatin1String("EdKlNr")) {
            // Text that parseClassNumber rejects leaves `KlNr` as it was while the control shows
            // what was typed; exitControl runs the check.
            if (text.isEmpty())
                k.clearField(QStringLiteral("KlNr"));
            else if (const auto n = parseClassNumber(text))
                k.setInteger(QStringLiteral("KlNr"), *n);
        } else if (control == QLatin1String("EdKlName")) {
            // A name is written again once a non-blank follows its blanks.
            if (!text.endsWith(u' '))
                k.setText(QStringLiteral("KlName"), text);
        }
    }
    // Lets the grid show the edited row before the post.
    m_grid->currentRowEdited();
    emit changed();
}

void ClassesPage::setChecked(const QString &control, bool checked)
{
    const QString field = fieldOfCheck(control);
    // No m_open check is needed here: editClass returns false while the group is closed.
    if (field.isEmpty() || !editClass())
        return;
    ctl(control).checked = checked;
    m_dm.Klassen.setLogical(field, checked);
    m_grid->currentRowEdited();
    emit changed();
}

void ClassesPage::writeScoringType(int index)
{
    TableView &k = m_dm.Klassen;
    // Example: index 1 writes "Yardstick-Wertung" and "Y"; if `E_Art` still reads "Rangplatz",
    // writeResultType(1) turns it into "Gestoppte Zeit" with `Erg_Art` "Z".
    k.setText(QStringLiteral("W_Art"), scoringTypes().at(index));
    k.setText(QStringLiteral("Wert_Art"), scoringCodes().at(index));
    // Handicap scoring needs times: a finishing place alone cannot be corrected.
    if (index != 0 && index != 3 && k.text(QStringLiteral("E_Art")) == resultTypes().at(0))
        writeResultType(1);
}

void ClassesPage::writeResultType(int index)
{
    TableView &k = m_dm.Klassen;
    k.setText(QStringLiteral("E_Art"), resultTypes().at(index));
    // The letter at the same position of "RZUS" goes into `Erg_Art`; index 4, the empty entry,
    // leaves `Erg_Art` as it was.
    if (index < 4)
        k.setText(QStringLiteral("Erg_Art"), QString(QStringLiteral("RZUS").at(index)));
}

void ClassesPage::setIndex(const QString &control, int index)
{
    const QStringList *list = nullptr;
    if (control == QLatin1String("Combo_WArt"))
        list = &scoringTypes();
    else if (control == QLatin1String("Combo_EArt"))
        list = &resultTypes();
    else if (control == QLatin1String("ComboPSyst"))
        list = &pointSystems();
    else if (control == QLatin1String("ComboPriSek"))
        list = &classKinds();
    // The list only serves the range check, done before editClass so an unknown control or bad
    // index never starts an edit.
    if (!list || index < 0 || index >= list->size() || !editClass())
        return;
    TableView &k = m_dm.Klassen;
    if (control == QLatin1String("Combo_WArt"))
        writeScoringType(index);
    else if (control == QLatin1String("Combo_EArt"))
        writeResultType(index);
    else if (control == QLatin1String("ComboPSyst"))
        k.setText(QStringLiteral("Pkt_System"), list->at(index));
    else
        k.setText(QStringLiteral("Kl_Art"), list->at(index));
    // Reloads because writeScoringType may also change `E_Art`; loadClassControls emits changed.
    loadClassControls();
    m_grid->currentRowEdited();
}

void ClassesPage::exitControl(const QString &control)
{
    if (!m_open || !m_controls.contains(control))
        return;
    ControlState &c = ctl(control);
    // Leaving a control that was not changed writes nothing.
    if (!c.modified)
        return;
    const QString headerField = fieldOfHeader(control);
    if (!headerField.isEmpty()) {
        TableView &reg = m_dm.Regatta;
        if (reg.isOpen() && reg.edit()) {
            reg.setText(headerField, c.text);
            reg.post();
        }
        // Cleared even when the Regatta record could not be put into edit, so the text is not
        // written again on the next exit.
        c.modified = false;
        m_group.MarkChanged();
        return;
    }
    TableView &k = m_dm.Klassen;
    // In browse state the typed text stays marked modified.
    if (k.state() == ViewState::Browse)
        return;
    if (control == QLatin1String("EdKlNr")) {
        // setText has already written the number; here the rules check it, and a refused number
        // sends the focus back with the control still modified, so the next exit checks again.
        if (!m_rules.validateClassNumber(c.text)) {
            setFocus(QStringLiteral("EdKlNr"));
            return;
        }
        c.modified = false;
        // Reloaded after clearing modified, so the field shows the stored number rewritten by
        // QString::number.
        loadClassControls();
    } else if (control == QLatin1String("EdKlName")) {
        k.setText(QStringLiteral("KlName"), c.text);
        c.modified = false;
    } else if (control == QLatin1String("EdQFakt")) {
        if (!leaveNumberField(c, k, QStringLiteral("Q_Fakt"), FactorFormat, m_ui)) {
            // navPost reads this flag to hold back the post.
            m_refused = true;
            setFocus(control);
            emit changed();
            return;
        }
    }
    m_grid->currentRowEdited();
    emit changed();
}

// --- navigator --------------------------------------------------------------------------------

bool ClassesPage::navigatorEnabled(const QString &button) const
{
    const TableView &k = m_dm.Klassen;
    // recordNavigatorEnabled decides by button name and view state once the group and table are
    // open.
    return m_open && k.isOpen() && recordNavigatorEnabled(button, k);
}

void ClassesPage::navInsert()
{
    if (!navigatorEnabled(QStringLiteral("insert")))
        return;
    // Cleared before the insert: in insert state loadClassControls would otherwise keep text typed
    // for the previous record.
    for (const char *c : classControls)
        ctl(QString::fromLatin1(c)).modified = false;
    if (m_dm.Klassen.insert())
        setFocus(QStringLiteral("EdKlNr"));
    loadClassControls();
}

void ClassesPage::navDelete()
{
    TableView &k = m_dm.Klassen;
    if (!navigatorEnabled(QStringLiteral("delete")))
        return;
    // A record not yet posted is cancelled, not deleted.
    if (k.state() == ViewState::Insert) {
        navCancel();
        return;
    }
    // A class that cannot go is refused before the person is asked whether it should.
    const int nr = k.state() == ViewState::Edit ? m_rules.classNumberAtEditStart() : k.integer(QStringLiteral("KlNr"));
    if (!m_rules.classDeletable(nr))
        return;
    if (m_ui.message(MsgKind::Confirmation, QStringLiteral("Datensatz löschen?"), Buttons::YesNo) != Answer::Yes)
        return;
    k.remove();
    loadClassControls();
}

bool ClassesPage::navPost()
{
    TableView &k = m_dm.Klassen;
    // True when there is nothing to post, so a caller is not held back.
    if (!navigatorEnabled(QStringLiteral("post")))
        return true;
    // A control still holding its typed text is written as if it had been left.
    // A refused number stays out of the record, and so does the post: the person corrects it first.
    m_refused = false;
    // Only name and factor are flushed here; the number is written as it is typed.
    for (const char *c : {"EdKlName", "EdQFakt"})
        exitControl(QString::fromLatin1(c));
    if (m_refused)
        return false;
    const bool posted = k.post();
    if (posted)
        loadClassControls();
    emit changed();
    return posted;
}

void ClassesPage::navCancel()
{
    if (!navigatorEnabled(QStringLiteral("cancel")))
        return;
    // Cleared first so the reload after the cancel shows the stored values, not typed text.
    for (const char *c : classControls)
        ctl(QString::fromLatin1(c)).modified = false;
    m_dm.Klassen.cancel();
    loadClassControls();
}

void ClassesPage::selectRow(int row)
{
    TableView &k = m_dm.Klassen;
    const int pos = m_grid->viewPosition(row);
    // A row with no view position, or the current record, causes neither a move nor a reload.
    if (!k.isOpen() || pos < 0 || pos == k.recNo())
        return;
    k.moveTo(pos);
    loadClassControls();
}

// --- regatta remark ---------------------------------------------------------------------------

void ClassesPage::ActKlBemerk()
{
    if (!m_open)
        return;
    // Only shows the panel; the memo already holds the text from loadHeaderControls.
    m_remarkVisible = true;
    setFocus(QStringLiteral("MemoRgBemerk"));
    emit changed();
}

void ClassesPage::memoChanged(const QString &text)
{
    ControlState &memo = ctl(QStringLiteral("MemoRgBemerk"));
    // Cut to 250 characters; for example 251 typed characters keep the first 250 and warn, and
    // exactly 250 warns as well.
    memo.text = text.left(250);
    memo.modified = true;
    if (!m_fillingMemo && text.size() >= 250)
        m_ui.message(MsgKind::Warning, RemarkFull, Buttons::Ok);
    emit changed();
}

void ClassesPage::BtnRemarkOkClick()
{
    ControlState &memo = ctl(QStringLiteral("MemoRgBemerk"));
    TableView &reg = m_dm.Regatta;
    // The remark is written only when changed; either way the panel closes and the modified flag
    // is cleared.
    if (memo.modified && reg.isOpen() && reg.edit()) {
        reg.setText(QStringLiteral("RegBemerk"), memo.text);
        reg.post();
        m_group.MarkChanged();
    }
    memo.modified = false;
    m_remarkVisible = false;
    emit changed();
}

// --- working window ---------------------------------------------------------------------------

void ClassesPage::groupOpened()
{
    // Set first: every event handler and the Regatta watcher test m_open.
    m_open = true;
    setEnabledAll(true);
    m_remarkVisible = false;
    loadHeaderControls();
    loadClassControls();
    setFocus(QStringLiteral("EdKlNr"));
}

void ClassesPage::groupClosed()
{
    m_open = false;
    m_remarkVisible = false;
    // Clears header, memo and class controls alike, unlike classesClosed, which resets only the
    // class panel.
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        it->text.clear();
        it->modified = false;
        it->checked = false;
        it->index = -1;
    }
    setEnabledAll(false);
    emit changed();
}

bool ClassesPage::leave()
{
    if (!m_open)
        return true;
    // Header edits are written first, then the class record is posted; a refused post keeps the
    // person on the tab.
    for (const Binding &b : headerBindings)
        exitControl(QString::fromLatin1(b.control));
    if (m_dm.Klassen.isOpen() && m_dm.Klassen.state() != ViewState::Browse && !navPost())
        return false;
    if (m_dm.Regatta.isOpen())
        m_dm.Regatta.postIfEditing();
    // Refreshed last so the rules see the classes as posted.
    m_rules.reloadClassCache();
    return true;
}

void ClassesPage::enter()
{
    if (!m_open)
        return;
    // Both panels are reloaded from the views when the tab is shown again.
    loadHeaderControls();
    loadClassControls();
}

// --- ClassForm --------------------------------------------------------------------------------

QString ClassesPage::classNumberText() const
{
    // The typed text, which may differ from the stored `KlNr` until validateClassNumber accepts
    // it.
    return control(QStringLiteral("EdKlNr")).text;
}

bool ClassesPage::classNumberModified() const
{
    return control(QStringLiteral("EdKlNr")).modified;
}

void ClassesPage::setClassNumberModified(bool modified)
{
    ctl(QStringLiteral("EdKlNr")).modified = modified;
}

void ClassesPage::focusClassNumber()
{
    // Skipped while editClass runs k.edit(), so the person keeps typing in the control they are
    // in.
    if (!m_typing)
        setFocus(QStringLiteral("EdKlNr"));
}

void ClassesPage::classesClosed()
{
    // Resets only the class panel; header and memo keep their state.
    for (const char *c : classControls) {
        ControlState &s = ctl(QString::fromLatin1(c));
        s.text.clear();
        s.modified = false;
        s.checked = false;
        s.index = -1;
    }
    emit changed();
}

} // namespace kelvane
