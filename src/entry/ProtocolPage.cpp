/*
 * Drives the panel for entering protocol records of the Wf view, for one class or for several
 * chosen classes at once, and the grid model listing them. Each control is a ControlState kept by
 * name; loadControls fills them from the current record, setText and setIndex take typed input and
 * put the record into edit, and exitControl checks a changed control when it is left and writes it
 * to the table. With several classes, fields shared by one race are copied into the matching
 * records of the other chosen classes through a second view. Moving to another row, choosing
 * another class, leaving the page or inserting goes through settleRecord, which leaves every panel
 * control and then posts.
 */
#include "entry/ProtocolPage.h"
#include "entry/ResultChecks.h"

#include "common/DecimalText.h"
#include "common/Numbers.h"
#include "common/TimeText.h"
#include "common/UserInterface.h"
#include "common/ValueChecks.h"
#include "data/FileGroup.h"
#include "data/Keys.h"
#include "data/ProtocolSpeed.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "entry/ProtocolTexts.h"
#include "entry/TDlgMehrKl.h"
#include "entry/TDlgStartZt.h"

#include <array>

namespace kelvane {

namespace {

using ProtocolTexts::Conversion;

// Names of the class number, class name and current factor controls; none of them is in infoOf's
// table, so they are handled apart from the panel controls.
const QString ClassField = QStringLiteral("EdWfKlNr");
const QString ClassName = QStringLiteral("EdWfKlName");
const QString FactorField = QStringLiteral("EdWfStromFaktor");
const QString RaceField = QStringLiteral("EdWfNr");
// Valid must stay first and Abandoned second in statuses(): setIndex shows the counts for index 1,
// and leaveField sets index 0 together with Valid.
const QString Valid = QStringLiteral("Gültige Wf");
const QString Abandoned = QStringLiteral("Abgebrochen");

// The fields a change of which is carried to the other chosen classes.
const QStringList CopiedFields{QStringLiteral("StartDatum"),  QStringLiteral("WfStart"),     QStringLiteral("ZielErster"),
                               QStringLiteral("WfEnde"),      QStringLiteral("WindStaerke"), QStringLiteral("WindSt"),
                               QStringLiteral("WindRichtung"), QStringLiteral("BahnLaenge"), QStringLiteral("BahnL"),
                               QStringLiteral("WindStKn")};

// The only texts the factor control takes; setText replaces anything else with the first one,
// which is also the constructor's starting value.
const QStringList CurrentFactors{QStringLiteral("0,75"), QStringLiteral("0,80"), QStringLiteral("0,85"),
                                 QStringLiteral("0,90"), QStringLiteral("0,95"), QStringLiteral("1,00")};

/// The other two wind fields of a wind field and how each is worked out from it.
struct WindPartners {
    // The wind field that was typed.
    const char *field;
    // The two other wind fields and the conversion from the typed field to each.
    std::array<std::pair<const char *, Conversion>, 2> partners;
};
// leaveWind finds the entry whose field matches the control left, then fills both partners.
const WindPartners windPartners[] = {
    {"WindStaerke", {{{"WindSt", Conversion::BeaufortToMs}, {"WindStKn", Conversion::BeaufortToKnots}}}},
    {"WindSt", {{{"WindStaerke", Conversion::MsToBeaufort}, {"WindStKn", Conversion::MsToKnots}}}},
    {"WindStKn", {{{"WindStaerke", Conversion::KnotsToBeaufort}, {"WindSt", Conversion::KnotsToMs}}}},
};

QString controlOfField(const QString &field);

} // namespace

// --- grid -------------------------------------------------------------------------------------

ProtocolGridModel::ProtocolGridModel(TableView &wf, QObject *parent) : TableGridModel(wf, QStringLiteral("KlWf"), parent)
{
    // Matches the defaults of applyFieldLayout when no regatta record is there: wind 3 (knots),
    // course 2 (nautical miles), no current column.
    setLayout(QStringLiteral("WindStKn"), QStringLiteral("BahnLaenge"), false);
}

// Cells can be selected but never edited in place; values change only through the panel controls.
Qt::ItemFlags ProtocolGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void ProtocolGridModel::setLayout(const QString &windField, const QString &courseField, bool current)
{
    // A field missing here gets an empty caption from value().
    static const QHash<QString, QString> captions{
        {QStringLiteral("WindSt"), QStringLiteral("Wind m/s")},   {QStringLiteral("WindStaerke"), QStringLiteral("Wind Bft")},
        {QStringLiteral("WindStKn"), QStringLiteral("Wind Kn")},  {QStringLiteral("BahnL"), QStringLiteral("Bahn km")},
        {QStringLiteral("BahnLaenge"), QStringLiteral("Bahn sm")}};
    QVector<Column> columns{{QStringLiteral("KlNr"), QStringLiteral("Kl")},
                            {QStringLiteral("WfNr"), QStringLiteral("Wf")},
                            {QStringLiteral("WfArt"), QStringLiteral("Status")},
                            {QStringLiteral("StartDatum"), QStringLiteral("Datum")},
                            {QStringLiteral("WfStart"), QStringLiteral("Start")},
                            {QStringLiteral("ZielErster"), QStringLiteral("Ziel 1.")},
                            {QStringLiteral("WfEnde"), QStringLiteral("Ende")},
                            {windField, captions.value(windField)},
                            {QStringLiteral("WindRichtung"), QStringLiteral("Richtung")},
                            {courseField, captions.value(courseField)}};
    // The current column sits between the course length and the average speed, and only when a
    // chosen class scores with current.
    if (current)
        columns.append({QStringLiteral("StromG"), QStringLiteral("Strom km/h")});
    columns.append({{QStringLiteral("MGeschw"), QStringLiteral("Ø Kn")},
                    {QStringLiteral("SegGemeldet"), QStringLiteral("Gemeldet")},
                    {QStringLiteral("SegGestartet"), QStringLiteral("Gestartet")},
                    {QStringLiteral("SegGezeitet"), QStringLiteral("Gezeitet")},
                    {QStringLiteral("PkDnf"), QStringLiteral("Pkt DNF")},
                    {QStringLiteral("PkDna"), QStringLiteral("Pkt DNA")},
                    {QStringLiteral("PkDns"), QStringLiteral("Pkt DNS")},
                    {QStringLiteral("WfBemerkung"), QStringLiteral("Bemerkung")}});
    // Columns are set only when they differ, so repeated layout calls with the same regatta
    // settings leave the grid's columns alone.
    if (columns != this->columns())
        setColumns(columns);
}

// --- page -------------------------------------------------------------------------------------

const ProtocolPage::FieldInfo *ProtocolPage::infoOf(const QString &control)
{
    // The list ends with the nullptr entry that stops the search loop. Kind chooses how setText,
    // setIndex and leaveField handle the control.
    static const FieldInfo infos[] = {
        {"EdWfNr", "WfNr", Kind::Race},
        {"ComboWfArt", "WfArt", Kind::Status},
        {"EdStartDatum", "StartDatum", Kind::Date},
        {"EdWfStart", "WfStart", Kind::Clock},
        {"EdWfZiel1", "ZielErster", Kind::Clock},
        {"EdWfEnde", "WfEnde", Kind::Clock},
        {"EdWfWind", "WindStaerke", Kind::Wind},
        {"EdWfWnd", "WindSt", Kind::Wind},
        {"EdWfWindKn", "WindStKn", Kind::Wind},
        {"EdWfWdRicht", "WindRichtung", Kind::Text},
        {"EdWfBahn", "BahnLaenge", Kind::Length},
        {"EdWfBhn", "BahnL", Kind::Length},
        {"EdWfStrom", "StromG", Kind::Current},
        {"EdWfGemeld", "SegGemeldet", Kind::Count},
        {"EdWfGestart", "SegGestartet", Kind::Count},
        {"MemoWfBemerk", "WfBemerkung", Kind::Remark},
        {nullptr, nullptr, Kind::Text},
    };
    for (const FieldInfo *i = infos; i->control; ++i)
        if (control == QLatin1String(i->control))
            return i;
    // Unknown controls, including the class number, class name and factor controls, give nullptr.
    return nullptr;
}

namespace {
// Returns the panel control whose field matches ignoring case, or an empty name when there is
// none.
QString controlOfField(const QString &field)
{
    for (const auto &[control, caption] : ProtocolPage::panelControls())
        if (ProtocolPage::fieldOf(control).compare(field, Qt::CaseInsensitive) == 0)
            return control;
    return {};
}
} // namespace

QString ProtocolPage::fieldOf(const QString &control)
{
    const FieldInfo *info = infoOf(control);
    // An unknown control gives an empty field name.
    return info ? QString::fromLatin1(info->field) : QString();
}

const QVector<std::pair<QString, QString>> &ProtocolPage::panelControls()
{
    // This order is the order in which settleRecord leaves the controls and loadControls fills
    // them. The & in a caption marks the Qt accelerator letter.
    static const QVector<std::pair<QString, QString>> list{
        {QStringLiteral("EdWfNr"), QStringLiteral("Wf-&Nr.")},
        {QStringLiteral("ComboWfArt"), QStringLiteral("&Status")},
        {QStringLiteral("EdStartDatum"), QStringLiteral("&Datum")},
        {QStringLiteral("EdWfStart"), QStringLiteral("Start&zeit")},
        {QStringLiteral("EdWfZiel1"), QStringLiteral("Ziel &1. Boot")},
        {QStringLiteral("EdWfEnde"), QStringLiteral("Wf-&Ende")},
        {QStringLiteral("EdWfWind"), QStringLiteral("&Wind (Bft)")},
        {QStringLiteral("EdWfWnd"), QStringLiteral("&Wind (m/s)")},
        {QStringLiteral("EdWfWindKn"), QStringLiteral("&Wind (Kn)")},
        {QStringLiteral("EdWfWdRicht"), QStringLiteral("Wind&richtung")},
        {QStringLiteral("EdWfBahn"), QStringLiteral("&Bahnlänge (sm)")},
        {QStringLiteral("EdWfBhn"), QStringLiteral("&Bahnlänge (km)")},
        {QStringLiteral("EdWfStrom"), QStringLiteral("S&trom (km/h)")},
        {QStringLiteral("EdWfGemeld"), QStringLiteral("&Gemeldet")},
        {QStringLiteral("EdWfGestart"), QStringLiteral("Ge&startet")},
        {QStringLiteral("MemoWfBemerk"), QStringLiteral("Bemer&kung")},
    };
    return list;
}

const QStringList &ProtocolPage::statuses()
{
    static const QStringList list{Valid, Abandoned};
    return list;
}

// Every name used later with ctl must be inserted before the first such call, because ctl asserts
// that the name is there.
ProtocolPage::ProtocolPage(TDataModule2 &dm, FileGroup &group, RecordRules &rules, TDlgMehrKl &classSelection, UserInterface &ui,
                           QObject *parent)
    : QObject(parent),
      m_dm(dm),
      m_group(group),
      m_rules(rules),
      m_selection(classSelection),
      m_ui(ui),
      m_grid(std::make_unique<ProtocolGridModel>(dm.Wf))
{
    for (const QString &name : {ClassField, ClassName, FactorField})
        m_controls.insert(name, ControlState{});
    for (const auto &[control, caption] : panelControls())
        m_controls.insert(control, ControlState{});
    // The factor starts at the first allowed value.
    ctl(FactorField).text = CurrentFactors.front();
    ctl(ClassName).enabled = false;
    ctl(ClassField).enabled = false;
    setPanelEnabled(false);
    showCounts(false);
    // These are hidden until applyFieldLayout picks the layout from the regatta and the chosen
    // classes.
    for (const char *c : {"EdWfWind", "EdWfWnd", "EdWfBhn", "EdWfStrom"})
        ctl(QString::fromLatin1(c)).visible = false;
    ctl(FactorField).visible = false;
    m_rules.setProtocolForm(this);
    // Any change to the Wf view reloads the controls, except while m_loading is set during the
    // page's own post or locate, which reload once afterwards.
    m_watcher = m_dm.Wf.addWatcher([this] {
        if (!m_loading)
            loadControls();
    });
}

// The watcher is removed so the lambda capturing this is never called once the page is gone.
ProtocolPage::~ProtocolPage()
{
    m_copyView.close();
    m_dm.Wf.removeWatcher(m_watcher);
    m_rules.setProtocolForm(nullptr);
}

// A name not in the map gives one shared default state, so reading never inserts an entry.
const ControlState &ProtocolPage::control(const QString &name) const
{
    static const ControlState none;
    auto it = m_controls.constFind(name);
    return it == m_controls.constEnd() ? none : it.value();
}

// For writing; an unknown name fails the assertion, and where assertions are off QHash::operator[]
// would insert a new default entry.
ControlState &ProtocolPage::ctl(const QString &name)
{
    Q_ASSERT_X(m_controls.contains(name), "ProtocolPage", qPrintable(name));
    return m_controls[name];
}

// Stores the control as focused and signals the view to move focus there.
void ProtocolPage::setFocus(const QString &control)
{
    m_focus = control;
    emit focusChanged(control);
}

// Stores the record's text at the moment the control gets focus, so leaving a date or clock field
// can tell whether it was really changed.
void ProtocolPage::focusControl(const QString &control)
{
    m_focus = control;
    const QString field = fieldOf(control);
    // Without a field or an open view the value on entry is empty.
    m_valueOnEntry = !field.isEmpty() && m_dm.Wf.isOpen() ? m_dm.Wf.text(field) : QString();
}

void ProtocolPage::setPanelEnabled(bool enabled)
{
    for (const auto &[control, caption] : panelControls())
        ctl(control).enabled = enabled;
    // The factor control follows the panel even though it is not in panelControls.
    ctl(FactorField).enabled = enabled;
}

// The entered and started counts are visible only for an abandoned protocol.
void ProtocolPage::showCounts(bool abandoned)
{
    ctl(QStringLiteral("EdWfGemeld")).visible = abandoned;
    ctl(QStringLiteral("EdWfGestart")).visible = abandoned;
}

// Several classes: each existing class with protocolSelected set, in ascending number from 1 to
// MaxClasses. One class: just that number. No class chosen: empty.
QVector<int> ProtocolPage::chosenClasses() const
{
    QVector<int> classes;
    if (m_several) {
        for (int n = 1; n <= MaxClasses; ++n)
            if (m_dm.classCache.exists(n) && m_dm.classCache[n].protocolSelected)
                classes.append(n);
    } else if (m_class > 0) {
        classes.append(m_class);
    }
    return classes;
}

// --- loading the controls ---------------------------------------------------------------------

void ProtocolPage::loadControls()
{
    TableView &w = m_dm.Wf;
    // Controls are filled only with a class chosen and a record to show; an empty view in insert
    // state still counts, so a new first record shows its blank fields.
    const bool has = classChosen() && w.isOpen() && (!w.isEmpty() || w.state() == ViewState::Insert);
    // Any state other than Browse means the record is being edited or inserted.
    const bool editing = w.isOpen() && w.state() != ViewState::Browse;
    for (const auto &[control, caption] : panelControls()) {
        ControlState &c = ctl(control);
        if (editing && c.modified)
            continue; // what is being typed stays until the field is left
        const QString value = has ? w.text(fieldOf(control)) : QString();
        c.modified = false;
        if (control == QLatin1String("ComboWfArt")) {
            // A status not in the list, such as an empty one, gives index -1.
            c.index = static_cast<int>(statuses().indexOf(value));
            c.text = value;
        } else if (control == RaceField) {
            // The race number is shown trimmed.
            c.text = value.trimmed();
        } else {
            c.text = value;
        }
    }
    // Counts are shown only when the shown record is abandoned.
    showCounts(has && w.text(QStringLiteral("WfArt")) == Abandoned);
    emit changed();
}

void ProtocolPage::applyFieldLayout()
{
    // Wind setting 1 shows the m/s field, 2 the Beaufort field, 3 the knots field; anything else,
    // or no regatta record, falls back to 3. For example a Wind text of "2" shows EdWfWind and
    // gives the grid column windFields[1], WindStaerke.
    const TableView &reg = m_dm.Regatta;
    const bool hasRegatta = reg.isOpen() && !reg.isEmpty();
    int wind = hasRegatta ? reg.text(QStringLiteral("Wind")).trimmed().toInt() : 3;
    if (wind < 1 || wind > 3)
        wind = 3;
    // A Bahn text of "1" shows kilometres (BahnL); any other value shows nautical miles
    // (BahnLaenge).
    const int course = hasRegatta && reg.text(QStringLiteral("Bahn")).trimmed() == QLatin1String("1") ? 1 : 2;
    bool current = false;
    // The current field and factor appear as soon as any chosen class scores with current.
    for (int n : chosenClasses())
        current = current || m_dm.classCache[n].scoringKind == ScoringKind::YardstickCurrent;
    ctl(QStringLiteral("EdWfWnd")).visible = wind == 1;
    ctl(QStringLiteral("EdWfWind")).visible = wind == 2;
    ctl(QStringLiteral("EdWfWindKn")).visible = wind == 3;
    ctl(QStringLiteral("EdWfBhn")).visible = course == 1;
    ctl(QStringLiteral("EdWfBahn")).visible = course == 2;
    ctl(QStringLiteral("EdWfStrom")).visible = current;
    ctl(FactorField).visible = current;
    static const char *const windFields[] = {"WindSt", "WindStaerke", "WindStKn"};
    m_grid->setLayout(QString::fromLatin1(windFields[wind - 1]), course == 1 ? QStringLiteral("BahnL") : QStringLiteral("BahnLaenge"),
                      current);
    emit changed();
}

// Nothing is signalled when the factor is unchanged.
void ProtocolPage::setCurrentFactor(const QString &factor)
{
    ControlState &c = ctl(FactorField);
    if (c.text == factor)
        return;
    c.text = factor;
    emit changed();
}

// --- class selection --------------------------------------------------------------------------

QStringList ProtocolPage::classPickList() const
{
    // Row 0 is the entry for several classes; the rows after it list existing classes as a
    // right-justified number, a tab and the name.
    QStringList rows{QStringLiteral(" M\t>> Mehrere Klassen <<")};
    for (int n = 1; n <= MaxClasses; ++n)
        if (m_dm.classCache.exists(n))
            rows << QString::number(n).rightJustified(2, u' ') + QLatin1Char('\t') + m_dm.classCache[n].name;
    return rows;
}

void ProtocolPage::pickClass(int row)
{
    const QStringList rows = classPickList();
    if (!m_open || row < 0 || row >= rows.size())
        return;
    ControlState &nr = ctl(ClassField);
    // The text before the tab becomes the class number; for example " 7\tName" gives "7", and row
    // 0 gives "M".
    nr.text = rows[row].section(u'\t', 0, 0).trimmed();
    nr.modified = true;
    // Marked as changed so exitControl goes through chooseClass just as if it had been typed.
    exitControl(ClassField);
}

bool ProtocolPage::chooseClass(const QString &typed)
{
    // A pending record is settled with the old class. If it cannot be posted, the class field
    // shows the old choice again ("M", the number, or empty) and nothing else changes.
    ControlState &nr = ctl(ClassField);
    // The record being typed belongs to the class shown so far.
    if (!settleRecord(true)) {
        nr.text = m_several ? QStringLiteral("M") : m_class > 0 ? QString::number(m_class) : QString();
        emit changed();
        return false;
    }
    QString text = typed;
    // Spaces are dropped and letters upper-cased, so " m " selects several classes and " 1 2"
    // reads as "12".
    text.remove(u' ');
    text = text.toUpper();
    // An empty entry clears the choice without a message.
    if (text.isEmpty()) {
        refuseClass({});
        return false;
    }
    if (text == QLatin1String("M"))
        return chooseSeveralClasses();
    const std::optional<int> n = parseClassNumber(text);
    if (!n) {
        refuseClass(ProtocolTexts::invalidClassNumber(text));
        return false;
    }
    if (!m_dm.classCache.exists(*n)) {
        refuseClass(ProtocolTexts::missingClass(*n));
        return false;
    }
    m_class = *n;
    m_several = false;
    nr.text = text;
    ctl(ClassName).text = m_dm.classCache[*n].name;
    // The view is narrowed to this class before the layout and the controls are worked out from
    // it.
    m_dm.FilterProtocolClass(*n);
    setPanelEnabled(true);
    applyFieldLayout();
    loadControls();
    setFocus(RaceField);
    return true;
}

// An empty message clears the choice silently. The panel is disabled and emptied and focus goes
// back to the class field.
void ProtocolPage::refuseClass(const QString &message)
{
    if (!message.isEmpty())
        m_ui.message(MsgKind::Error, message, Buttons::Ok);
    m_class = 0;
    m_several = false;
    ctl(ClassField).text.clear();
    ctl(ClassName).text.clear();
    setPanelEnabled(false);
    loadControls();
    setFocus(ClassField);
}

// The class name shows the several-classes text while the dialog is open.
bool ProtocolPage::chooseSeveralClasses()
{
    ControlState &name = ctl(ClassName);
    name.text = TDlgMehrKl::severalClassesText();
    emit changed();
    const TDlgMehrKl::Outcome outcome = m_selection.Show(ClassSelectionUse::Protocol);
    m_several = true;
    m_class = 0;
    // The chosen set is read from the protocolSelected flags, whatever the outcome of the dialog;
    // the outcome only supplies the name text.
    const QVector<int> classes = chosenClasses();
    if (classes.isEmpty()) {
        refuseClass({});
        return false;
    }
    if (outcome.ok && !outcome.choice.isEmpty())
        name.text = outcome.choice;
    ctl(ClassField).text = QStringLiteral("M");
    // No single class filter is set, so the view holds protocols of all classes.
    m_dm.FilterProtocolClass(0);
    setPanelEnabled(true);
    applyFieldLayout();
    // The protocols of the first chosen class come first.
    int first = m_selection.currentProtocolClass();
    // When the dialog's current class is not among the chosen ones, the lowest chosen class is
    // shown first.
    if (!classes.contains(first))
        first = classes.front();
    // The locate must not reload the controls half-way; they are loaded once below.
    m_loading = true;
    if (!m_dm.Wf.locate(QStringLiteral("KlNr"), QString::number(first)))
        m_dm.Wf.first();
    m_loading = false;
    loadControls();
    setFocus(RaceField);
    return true;
}

// --- typing -----------------------------------------------------------------------------------

bool ProtocolPage::ensureEditing()
{
    // Returns false when no record can be edited, true when the record already is in edit or
    // insert state, otherwise the result of edit().
    TableView &w = m_dm.Wf;
    if (!m_open || !classChosen() || !w.isOpen())
        return false;
    if (w.state() != ViewState::Browse)
        return true;
    // Typing into an empty grid starts a new protocol; the person keeps typing where they are.
    m_typing = true;
    const bool ok = w.edit();
    m_typing = false;
    // Start time before the change, handed later to takeProtocolStart; empty for a new record or a
    // failed edit.
    m_startBefore = ok && w.state() == ViewState::Edit ? w.text(QStringLiteral("WfStart")) : QString();
    return ok;
}

void ProtocolPage::setText(const QString &control, const QString &text)
{
    if (!m_open)
        return;
    // The class number is only stored upper-cased here; it is checked when the control is left.
    if (control == ClassField) {
        ControlState &c = ctl(ClassField);
        c.text = text.toUpper();
        c.modified = true;
        emit changed();
        return;
    }
    if (control == FactorField) {
        // An unknown factor falls back to the first allowed value before it is stored and shown.
        const QString factor = CurrentFactors.contains(text.trimmed()) ? text.trimmed() : CurrentFactors.front();
        ctl(FactorField).text = factor;
        if (m_storeFactor)
            m_storeFactor(factor);
        emit changed();
        return;
    }
    const FieldInfo *info = infoOf(control);
    // The status goes through setIndex; without a class nothing can be typed.
    if (!info || info->kind == Kind::Status || !classChosen())
        return;
    // The typed text is kept before the record goes into edit, which shows the record again.
    ControlState &c = ctl(control);
    c.text = text;
    c.modified = true;
    // When no edit is possible the typing is dropped and the record's values are shown again.
    if (!ensureEditing()) {
        c.modified = false;
        loadControls();
        return;
    }
    TableView &w = m_dm.Wf;
    const QString field = QString::fromLatin1(info->field);
    switch (info->kind) {
    case Kind::Race:
        // Checked on every change: the key is made of it.
        if (const QString refusal = ProtocolTexts::raceNumberRefusal(text); !refusal.isEmpty()) {
            refuseField(control, field, refusal);
            c.modified = true; // cleared, and so still changed when the field is left
            return;
        }
        w.setText(field, text);
        // Other kinds are only kept in the control here and are checked and written when the
        // control is left.
        break;
    case Kind::Count:
        // checkDigits reports through m_ui itself, so the refusal below passes no message.
        if (!ValueChecks::checkDigits(text, m_ui)) {
            refuseField(control, field, {});
            return;
        }
        w.setText(field, text);
        break;
    case Kind::Remark:
        // The remark is cut to 250 characters; the warning is held back while m_fillingMemo is
        // set.
        c.text = text.left(250);
        if (!m_fillingMemo && text.size() >= 250)
            m_ui.message(MsgKind::Warning, ProtocolTexts::remarkFull(), Buttons::Ok);
        break;
    default:
        break;
    }
    m_grid->currentRowEdited();
    emit changed();
}

void ProtocolPage::setIndex(const QString &control, int index)
{
    // Only the status combo takes an index, and it must lie within statuses().
    if (control != QLatin1String("ComboWfArt") || index < 0 || index >= statuses().size() || !ensureEditing())
        return;
    m_dm.Wf.setText(QStringLiteral("WfArt"), statuses().at(index));
    ControlState &c = ctl(control);
    c.index = index;
    c.text = statuses().at(index);
    // Index 1 is Abandoned, which shows the counts.
    showCounts(index == 1);
    m_grid->currentRowEdited();
    emit changed();
}

// Returns false only when the changed value is refused; unchanged or unknown controls pass.
bool ProtocolPage::exitControl(const QString &control)
{
    if (!m_open || !m_controls.contains(control))
        return true;
    ControlState &c = ctl(control);
    if (!c.modified)
        return true;
    if (control == ClassField) {
        c.modified = false;
        return chooseClass(c.text);
    }
    const FieldInfo *info = infoOf(control);
    // Outside edit there is nothing to write back, so the change is just forgotten.
    if (!info || m_dm.Wf.state() == ViewState::Browse) {
        c.modified = false;
        return true;
    }
    const bool ok = leaveField(*info, c);
    m_grid->currentRowEdited();
    emit changed();
    return ok;
}

// Empties the control and, while editing, the record field, then moves focus back to the control
// so it can be typed again.
void ProtocolPage::refuseField(const QString &control, const QString &field, const QString &message)
{
    if (!message.isEmpty())
        m_ui.message(MsgKind::Error, message, Buttons::Ok);
    ControlState &c = ctl(control);
    c.text.clear();
    c.modified = false;
    if (m_dm.Wf.state() != ViewState::Browse)
        m_dm.Wf.clearField(field);
    emit changed();
    setFocus(control);
}

bool ProtocolPage::leaveField(const FieldInfo &info, ControlState &c)
{
    TableView &w = m_dm.Wf;
    const QString control = QString::fromLatin1(info.control);
    const QString field = QString::fromLatin1(info.field);
    // Cleared first so the same value is not checked twice; a refusal clears the control anyway.
    c.modified = false;
    switch (info.kind) {
    case Kind::Race: {
        if (c.text.trimmed().isEmpty())
            return true; // posting asks for it
        int classNr = m_class;
        if (m_several) {
            // With several classes a new protocol belongs to the class shown first; an existing
            // one keeps its own.
            classNr = w.text(QStringLiteral("KlNr")).trimmed().toInt();
            // Example: inserting with classes 3 and 5 chosen while the dialog's current class is 5
            // gives class 5; were it 8, the first chosen class, 3, would be used.
            if (w.state() == ViewState::Insert || !chosenClasses().contains(classNr))
                classNr = chosenClasses().contains(m_selection.currentProtocolClass()) ? m_selection.currentProtocolClass()
                                                                                       : chosenClasses().value(0);
        }
        w.setText(QStringLiteral("KlNr"), QString::number(classNr));
        // A newly numbered protocol always starts as valid and hides the counts.
        w.setText(QStringLiteral("WfArt"), Valid);
        ControlState &status = ctl(QStringLiteral("ComboWfArt"));
        status.index = 0;
        status.text = Valid;
        showCounts(false);
        return true;
    }
    case Kind::Date:
    case Kind::Clock: {
        const bool date = info.kind == Kind::Date;
        // A blank date or time mask counts as empty and clears the field.
        if (date ? TimeText::isEmptyDate(c.text) : TimeText::isEmptyClock(c.text)) {
            c.text.clear();
        } else if (const QString refusal = date ? ValueChecks::dateRefusal(c.text) : ValueChecks::clockRefusal(c.text);
                   !refusal.isEmpty()) {
            refuseField(control, field, refusal);
            return false;
        }
        w.setText(field, c.text);
        // Only a real change is carried to the other classes; the value on entry is then updated
        // for the next leave.
        if (c.text != m_valueOnEntry)
            copyToOtherClasses({field});
        m_valueOnEntry = c.text;
        return true;
    }
    case Kind::Wind: return leaveWind(field, c);
    case Kind::Length: return leaveLength(field, c);
    case Kind::Current: return leaveCurrent(c);
    case Kind::Text:
        w.setText(field, c.text);
        // The remaining text field, the wind direction, is copied on every leave, changed or not.
        copyToOtherClasses({field});
        return true;
    case Kind::Remark:
        // Remarks belong to the protocol alone and are never copied.
        w.setText(field, c.text);
        return true;
    case Kind::Status:
    case Kind::Count: return true; // written as chosen or typed
    }
    return true;
}

bool ProtocolPage::leaveWind(const QString &field, ControlState &c)
{
    TableView &w = m_dm.Wf;
    w.setText(field, c.text);
    QStringList copied{field};
    for (const WindPartners &p : windPartners) {
        if (field != QLatin1String(p.field))
            continue;
        for (const auto &[partner, conversion] : p.partners) {
            const QString other = QString::fromLatin1(partner);
            // An empty wind value empties both partners instead of converting.
            const QString value = c.text.trimmed().isEmpty() ? QString() : ProtocolTexts::convertWind(conversion, c.text);
            w.setText(other, value);
            // The partner controls show the converted values at once, without waiting for a
            // reload.
            ctl(controlOfField(other)).text = value;
            copied << other;
        }
    }
    // All three wind fields go to the other classes together.
    copyToOtherClasses(copied);
    return true;
}

bool ProtocolPage::leaveLength(const QString &field, ControlState &c)
{
    TableView &w = m_dm.Wf;
    // Whichever length is typed, the other unit is worked out from it and written as well.
    const bool nm = field == QLatin1String("BahnLaenge");
    const QString partner = nm ? QStringLiteral("BahnL") : QStringLiteral("BahnLaenge");
    ControlState &partnerControl = ctl(controlOfField(partner));
    if (c.text.trimmed().isEmpty()) {
        c.text.clear();
        partnerControl.text.clear();
        w.clearField(field);
        w.clearField(partner);
    } else {
        const QString typed = c.text.trimmed();
        const bool negative = ValueChecks::isNegativeNumber(typed);
        // A negative number is refused with its own message; a negative result from parseDecimal,
        // which reports through m_ui, is refused without a further message.
        const double value = negative ? -1 : ValueChecks::parseDecimal(typed, ValueChecks::DecimalKind::LengthMax, m_ui);
        if (value < 0) {
            partnerControl.text.clear();
            w.clearField(partner);
            refuseField(controlOfField(field), field, negative ? ResultChecks::negativeValueMessage(typed) : QString());
            return false;
        }
        // The typed value is rewritten with two decimals and a comma.
        c.text = ValueChecks::commaDecimal(value, 2);
        // The converted partner value is sized to the partner field's width.
        partnerControl.text = ProtocolTexts::convertCourseLength(
            nm ? Conversion::NauticalMilesToKm : Conversion::KmToNauticalMiles, value, w.fieldDef(w.fieldIndex(partner)).width);
        w.setText(field, c.text);
        w.setText(partner, partnerControl.text);
    }
    copyToOtherClasses({field, partner});
    return true;
}

bool ProtocolPage::leaveCurrent(ControlState &c)
{
    TableView &w = m_dm.Wf;
    if (c.text.trimmed().isEmpty()) {
        c.text.clear();
        w.clearField(QStringLiteral("StromG"));
        return true;
    }
    const QString typed = c.text.trimmed();
    const bool negative = ValueChecks::isNegativeNumber(typed);
    // The current uses the same parsing and refusal as the course length but is stored with one
    // decimal.
    const double value = negative ? -1 : ValueChecks::parseDecimal(typed, ValueChecks::DecimalKind::LengthMax, m_ui);
    if (value < 0) {
        refuseField(QStringLiteral("EdWfStrom"), QStringLiteral("StromG"), negative ? ResultChecks::negativeValueMessage(typed) : QString());
        return false;
    }
    c.text = ValueChecks::commaDecimal(value, 1);
    w.setText(QStringLiteral("StromG"), c.text);
    return true;
}

void ProtocolPage::copyToOtherClasses(const QStringList &fields)
{
    TableView &w = m_dm.Wf;
    // Copying happens only with several classes and a record in edit or insert state.
    if (!m_several || w.state() == ViewState::Browse)
        return;
    const QString status = w.text(QStringLiteral("WfArt")).trimmed();
    const QString race = w.text(QStringLiteral("WfNr")).trimmed();
    // Abandoned attempts are each their own; only the one valid race of a class is shared.
    if (status.isEmpty() || status.at(0) == u'A' || race.isEmpty())
        return;
    const int own = w.text(QStringLiteral("KlNr")).trimmed().toInt();
    bool copied = false;
    // A separate view is used so the Wf view keeps its record and state.
    m_copyView.close();
    m_copyView.setFilePath(w.filePath());
    m_copyView.setIndexAndFilter(QString(), QString(), false);
    m_copyView.open();
    for (int n : chosenClasses()) {
        // The other class's record is found by its key: the class and race prefix, the status's
        // first letter and '1'. Classes without such a record are skipped.
        if (n == own || !m_copyView.findKey({Keys::klWfPrefix(n, race) + status.at(0) + QLatin1Char('1')}))
            continue;
        m_copyView.edit();
        // Read before the copy, for the start time handling after the post.
        const QString startBefore = m_copyView.text(QStringLiteral("WfStart"));
        for (const QString &f : fields)
            if (CopiedFields.contains(f))
                m_copyView.setText(f, w.text(f));
        // The average speed follows the times and the course length, as when the protocol is
        // posted on its own; a first finish before the start is left for that protocol's owner.
        const auto minutes = ProtocolSpeed::firstBoatMinutes(m_copyView.text(QStringLiteral("WfStart")),
                                                             m_copyView.text(QStringLiteral("ZielErster")),
                                                             m_copyView.text(QStringLiteral("BahnLaenge")));
        // A missing or unreadable course length gives -1, which clears the average speed.
        const double nm = readDecimalText(m_copyView.text(QStringLiteral("BahnLaenge"))).value_or(-1);
        if (minutes && *minutes >= 1 && nm >= 0)
            m_copyView.setText(QStringLiteral("MGeschw"), ProtocolSpeed::averageSpeedText(nm, *minutes));
        else
            m_copyView.clearField(QStringLiteral("MGeschw"));
        // The class's start time is updated only when this post succeeds and the start time was
        // among the copied fields.
        if (m_copyView.post() && fields.contains(QStringLiteral("WfStart")))
            TDlgStartZt::takeProtocolStart(m_dm, n, race.toInt(), startBefore, w.text(QStringLiteral("WfStart")));
        copied = true;
    }
    m_copyView.close();
    // Group and grid are touched only when at least one other record was written.
    if (copied) {
        m_group.MarkChanged();
        m_grid->reload();
    }
}

// --- navigator --------------------------------------------------------------------------------

bool ProtocolPage::panelTyped() const
{
    const TableView &w = m_dm.Wf;
    // A control still being typed, or any non-blank field of the current record, counts as typed.
    for (const auto &[name, caption] : panelControls())
        if (control(name).modified || !w.text(fieldOf(name)).trimmed().isEmpty())
            return true;
    return false;
}

// Returns true when nothing was being edited, when an untouched new record was dropped, or when
// the post succeeded. With dropUntouched a new record with nothing typed is cancelled rather than
// posted.
bool ProtocolPage::settleRecord(bool dropUntouched)
{
    TableView &w = m_dm.Wf;
    if (!w.isOpen() || w.state() == ViewState::Browse)
        return true;
    if (dropUntouched && w.state() == ViewState::Insert && !panelTyped()) {
        w.cancel();
        loadControls();
        return true;
    }
    // Each control is left in panel order and the first refusal stops settling, keeping the record
    // in edit.
    for (const auto &[control, caption] : panelControls())
        if (!exitControl(control))
            return false;
    // What the classes' start times need from this protocol, read before the post moves on.
    const int classNr = w.text(QStringLiteral("KlNr")).trimmed().toInt();
    const int race = w.text(QStringLiteral("WfNr")).trimmed().toInt();
    // Every status not starting with 'A' counts as valid; only valid protocols pass their start
    // time on.
    const bool valid = !w.text(QStringLiteral("WfArt")).trimmed().startsWith(u'A');
    const QString start = w.text(QStringLiteral("WfStart"));
    // The post itself must not reload the controls; that is done once below.
    m_loading = true;
    const bool posted = w.post();
    m_loading = false;
    if (posted && valid && TDlgStartZt::takeProtocolStart(m_dm, classNr, race, m_startBefore, start))
        m_group.MarkChanged();
    // After a post the next edit records its own start time before the change.
    if (posted)
        m_startBefore.clear();
    loadControls();
    return posted;
}

bool ProtocolPage::navigatorEnabled(const QString &button) const
{
    const TableView &w = m_dm.Wf;
    // The page must be open, a class chosen and the view open before the record navigator's own
    // rules are asked.
    return m_open && classChosen() && w.isOpen() && recordNavigatorEnabled(button, w);
}

void ProtocolPage::navInsert()
{
    // An untouched new record is dropped rather than posted before the next insert.
    if (!navigatorEnabled(QStringLiteral("insert")) || !settleRecord(true))
        return;
    // Flags are cleared so loadControls fills every control from the new record.
    for (const auto &[control, caption] : panelControls())
        ctl(control).modified = false;
    m_startBefore.clear();
    if (m_dm.Wf.insert())
        setFocus(RaceField);
    loadControls();
}

void ProtocolPage::navDelete()
{
    TableView &w = m_dm.Wf;
    if (!navigatorEnabled(QStringLiteral("delete")))
        return;
    // Deleting a record not yet posted only cancels it, without asking.
    if (w.state() == ViewState::Insert) {
        navCancel();
        return;
    }
    if (m_ui.message(MsgKind::Confirmation, QStringLiteral("Datensatz löschen?"), Buttons::YesNo) != Answer::Yes)
        return;
    for (const auto &[control, caption] : panelControls())
        ctl(control).modified = false;
    w.remove();
    loadControls();
}

bool ProtocolPage::navPost()
{
    // A disabled post counts as success, so callers go on.
    if (!navigatorEnabled(QStringLiteral("post")))
        return true;
    const bool posted = settleRecord(false);
    emit changed();
    return posted;
}

void ProtocolPage::navCancel()
{
    if (!navigatorEnabled(QStringLiteral("cancel")))
        return;
    for (const auto &[control, caption] : panelControls())
        ctl(control).modified = false;
    m_dm.Wf.cancel();
    loadControls();
}

void ProtocolPage::selectRow(int row)
{
    TableView &w = m_dm.Wf;
    // viewPosition gives a negative value for a row that does not map to the view.
    const int pos = m_grid->viewPosition(row);
    // Clicking the row already shown does nothing, except while inserting, where it leaves the new
    // record.
    if (!classChosen() || !w.isOpen() || pos < 0 || (pos == w.recNo() && w.state() != ViewState::Insert))
        return;
    // Moving on posts the record: never without its checks.
    if (!settleRecord(true)) {
        emit changed();
        return;
    }
    w.moveTo(pos);
    loadControls();
}

// --- working window ---------------------------------------------------------------------------

void ProtocolPage::groupOpened()
{
    m_open = true;
    m_class = 0;
    m_several = false;
    // Every changed flag is cleared before the choice of class starts again.
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it)
        it->modified = false;
    ctl(ClassField).text.clear();
    ctl(ClassName).text.clear();
    ctl(ClassField).enabled = true;
    ctl(ClassName).enabled = true;
    setPanelEnabled(false);
    // No class is chosen yet, so no single class filter is set.
    m_dm.FilterProtocolClass(0);
    applyFieldLayout();
    loadControls();
}

void ProtocolPage::groupClosed()
{
    m_open = false;
    m_class = 0;
    m_several = false;
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        // The current factor keeps its value when the group closes; every other control is
        // emptied.
        if (it.key() == FactorField)
            continue;
        it->text.clear();
        it->modified = false;
        it->index = -1;
    }
    ctl(ClassField).enabled = false;
    ctl(ClassName).enabled = false;
    setPanelEnabled(false);
    emit changed();
}

bool ProtocolPage::leave()
{
    if (!m_open || !classChosen())
        return true;
    // Leaving the page posts the pending record; false keeps the person on the page.
    return settleRecord(true);
}

void ProtocolPage::enter()
{
    if (!m_open)
        return;
    // Classes may have gone, and a scoring run may have renamed protocols meanwhile.
    if (m_class > 0 && !m_dm.classCache.exists(m_class))
        refuseClass({});
    restoreSelection();
    if (!classChosen())
        setFocus(ClassField);
}

void ProtocolPage::restoreSelection()
{
    if (!m_open || !m_dm.Wf.isOpen())
        return;
    ctl(ClassField).enabled = true;
    if (classChosen()) {
        // The filter is set again and the view refreshed, since protocols may have changed while
        // the page was away.
        m_dm.FilterProtocolClass(selectedClass());
        m_dm.Wf.refresh();
        setPanelEnabled(true);
        if (m_class > 0)
            ctl(ClassName).text = m_dm.classCache[m_class].name;
    }
    applyFieldLayout();
    loadControls();
}

// --- ProtocolForm -----------------------------------------------------------------------------

void ProtocolPage::focusField(const QString &field)
{
    const QString control = controlOfField(field);
    // Focus is not moved while ensureEditing puts the record into edit.
    if (!control.isEmpty() && !m_typing)
        setFocus(control);
}

bool ProtocolPage::classFieldHasFocus() const
{
    return m_focus == ClassField;
}

void ProtocolPage::recordShown(bool abandoned, const QString &remark, bool /*inserting*/)
{
    // Ignored during the page's own post or locate.
    if (m_loading)
        return;
    TableView &w = m_dm.Wf;
    ControlState &memo = ctl(QStringLiteral("MemoWfBemerk"));
    // A remark being typed into a record under edit is kept; otherwise the remark from the shown
    // record replaces it.
    if (!(w.state() != ViewState::Browse && memo.modified)) {
        m_fillingMemo = true;
        memo.text = remark;
        memo.modified = false;
        m_fillingMemo = false;
    }
    showCounts(abandoned);
    emit changed();
}

void ProtocolPage::protocolClosed()
{
    // The panel and class field stay disabled until restoreSelection enables them again.
    ctl(ClassField).enabled = false;
    setPanelEnabled(false);
    emit changed();
}

} // namespace kelvane
