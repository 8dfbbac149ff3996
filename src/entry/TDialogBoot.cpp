/*
 * Backs the new-boat-type dialog. Show resets every control, fills the type from the lookup target
 * and runs the dialog modally until SpeichernClick or AbbrechenClick closes it. Typed text passes
 * through setText. Leaving the yardstick runs checkYardstick, and so does saving while it is still
 * unchecked. SpeichernClick writes the trimmed type and the normalized yardstick into the target
 * and refuses an empty type, an empty yardstick or a type that already has the same yardstick in
 * the boat table. Otherwise it inserts the record with a fresh index and posts it.
 */
#include "entry/TDialogBoot.h"

#include "common/UserInterface.h"
#include "common/ValueChecks.h"
#include "data/ClubBoatRules.h"
#include "data/TDataModule2.h"
#include "entry/NewLookupRecord.h"

namespace kelvane {

namespace {

// These names are both the control keys and the boat table's column names, so the same string
// reads a control and writes its column.
const QString Boot = QStringLiteral("Boot");
const QString Yst = QStringLiteral("Yst");

} // namespace

TDialogBoot::TDialogBoot(TDataModule2 &dm, UserInterface &ui, QObject *parent) : ModalDialogModel(parent), m_dm(dm), m_ui(ui)
{
    // Every field gets a state up front. setText therefore ignores only names outside fields(),
    // and m_controls[...] elsewhere never adds a key.
    for (const QString &f : fields())
        m_controls.insert(f, ControlState{});
}

const QStringList &TDialogBoot::fields()
{
    static const QStringList list{Boot, Yst, QStringLiteral("AB"), QStringLiteral("Def"), QStringLiteral("Kategorie"),
                                  QStringLiteral("Bemerkung")};
    return list;
}

QString TDialogBoot::caption(const QString &field)
{
    static const QHash<QString, QString> captions{
        {Boot, QStringLiteral("Boots-&Typ")},
        {Yst, QStringLiteral("&Yardst.")},
        {QStringLiteral("AB"), QStringLiteral("&A/B")},
        {QStringLiteral("Def"), QStringLiteral("&Definition")},
        {QStringLiteral("Kategorie"), QStringLiteral("Boots-&Kategorie")},
        {QStringLiteral("Bemerkung"), QStringLiteral("Be&merkung")},
    };
    return captions.value(field);
}

int TDialogBoot::maxLength(const QString &field)
{
    static const QHash<QString, int> lengths{{Boot, 20},
                                             {Yst, 3},
                                             {QStringLiteral("AB"), 1},
                                             {QStringLiteral("Def"), 10},
                                             {QStringLiteral("Kategorie"), 20},
                                             {QStringLiteral("Bemerkung"), 50}};
    // An unknown field gives 0, but setText returns before that for any name without a control.
    return lengths.value(field);
}

const QStringList &TDialogBoot::abItems()
{
    // The empty first item lets the A/B box stay blank.
    static const QStringList items{QString(), QStringLiteral("A"), QStringLiteral("B")};
    return items;
}

const QStringList &TDialogBoot::categoryItems()
{
    static const QStringList items{QStringLiteral("Jolle/Jollenkreuzer"), QStringLiteral("Katamaran"),
                                   QStringLiteral("Offenes Kielboot"),    QStringLiteral("Rennyacht"),
                                   QStringLiteral("Fun Boat"),            QStringLiteral("Kielyacht")};
    return items;
}

const ControlState &TDialogBoot::control(const QString &field) const
{
    // A field without a control reads as this shared default state, so callers can always use the
    // returned reference.
    static const ControlState none;
    const auto it = m_controls.constFind(field);
    return it == m_controls.cend() ? none : *it;
}

void TDialogBoot::setText(const QString &field, const QString &text)
{
    auto it = m_controls.find(field);
    if (it == m_controls.end())
        return;
    // The yardstick is checked when it is left, with its own message for a wrong length.
    QString t = field == Yst ? text : text.left(maxLength(field));
    // Upper-casing after the cut turns a typed "a" into "A", which matches the box items.
    if (field == QLatin1String("AB"))
        t = t.toUpper();
    it->text = t;
    // The flag tells exitControl and SpeichernClick that the yardstick still needs checking.
    // checkYardstick clears it.
    it->modified = true;
    emit changed();
}

bool TDialogBoot::Show(LookupTarget &target)
{
    m_target = &target;
    m_saved = false;
    // Every control is reset before each showing, so no text or flag from an earlier run carries
    // over.
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it)
        *it = ControlState{};
    // Only the type is prefilled, cut to its 20 characters.
    m_controls[Boot].text = target.name.left(maxLength(Boot));
    m_focus = Boot;
    runModal();
    // With the pointer cleared, a click after the dialog ended makes SpeichernClick return false.
    m_target = nullptr;
    return m_saved;
}

bool TDialogBoot::checkYardstick()
{
    ControlState &c = m_controls[Yst];
    // The flag is cleared whether or not the value passes. A refused value is emptied below, and
    // saving then stops at the empty-yardstick warning.
    c.modified = false;
    const QString t = c.text.trimmed();
    QString error;
    // An empty yardstick passes this check, and SpeichernClick refuses it with its own message. A
    // digits-only value of one or of four digits gets the length message; setText does not cut the
    // yardstick, so four digits can reach this point.
    if (!ValueChecks::isDigits(t))
        error = QStringLiteral("Yardstick-Zahl nur als numerischen Wert eingeben!");
    else if (!t.isEmpty() && t.size() != 2 && t.size() != 3)
        error = QStringLiteral("Bitte die Yardstickzahl als zwei- oder dreistelligen Wert eingeben!");
    if (error.isEmpty())
        return true;
    m_ui.message(MsgKind::Error, error, Buttons::Ok);
    // The wrong value is dropped and focus returns to the yardstick, so the user types it again.
    c.text.clear();
    m_focus = Yst;
    emit changed();
    emit focusChanged(Yst);
    return false;
}

void TDialogBoot::exitControl(const QString &field)
{
    if (field == Yst && control(Yst).modified)
        checkYardstick();
}

bool TDialogBoot::SpeichernClick()
{
    if (!visible() || !m_target)
        return false;
    // Saving can come without leaving the control, so a changed yardstick is checked here as well.
    if (control(Yst).modified && !checkYardstick())
        return false;
    const QString type = control(Boot).text.trimmed();
    // The target takes the type before any check. If the type is empty, the whole target is
    // cleared.
    m_target->name = type;
    if (type.isEmpty()) {
        m_ui.message(MsgKind::Warning, QStringLiteral("Bitte einen Boots-Typ eingeben.\rOhne diese Angabe ist das Speichern nicht möglich!"),
                     Buttons::Ok);
        m_target->clear();
        return false;
    }
    const QString typed = control(Yst).text.trimmed();
    if (typed.isEmpty()) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Bitte eine Yardstickzahl eingeben.\rOhne diese Angabe macht das Speichern keinen Sinn!"),
                     Buttons::Ok);
        return false;
    }
    // Converting to a number and back drops leading zeros: a typed " 095" is trimmed to "095",
    // becomes 95, and is stored and handed on as "95".
    const int yst = typed.toInt();
    const QString ystick = QString::number(yst);
    m_target->number = ystick;

    TableView &bo = m_dm.Bo;
    // With the boat table closed, the dialog closes without storing anything.
    if (!bo.isOpen()) {
        close();
        return false;
    }
    // The filter keeps only rows of this type. A duplicate is one of them with the same integer
    // yardstick, and the loop stops at the first match.
    ClubBoatKeys::filterOn(bo, Boot, type);
    bool duplicate = false;
    for (bo.first(); !bo.eof() && !duplicate; bo.next())
        duplicate = bo.integer(Yst) == yst;
    // The free sequence is taken while the filter is still on. The filter is removed before any
    // return, so the table is never left filtered.
    const int number = ClubBoatKeys::firstFreeSequence(bo, QStringLiteral("BootIndex"));
    ClubBoatKeys::removeFilter(bo);
    if (duplicate) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Der Bootstyp \"%1\" mit dem Yardstick \"%2\"\r\rexistiert schon!\r\rEine Doppeleingabe ist nicht "
                                    "möglich.")
                         .arg(type, ystick),
                     Buttons::Ok);
        return false;
    }
    bo.insert();
    bo.setText(QStringLiteral("BootIndex"), ClubBoatKeys::bootIndex(type, number));
    // A new type starts active, so the list that shows only active types includes it.
    bo.setText(QStringLiteral("Aktiv"), QStringLiteral("x"));
    bo.setText(Boot, type);
    bo.setText(QStringLiteral("Ystick"), ystick);
    bo.setInteger(Yst, yst);
    // The remaining controls are stored as typed. AB was already upper-cased by setText.
    for (const char *f : {"AB", "Def", "Kategorie", "Bemerkung"})
        bo.setText(QLatin1String(f), control(QLatin1String(f)).text);
    // If posting fails, the dialog stays open and Show's result stays false.
    if (!postNewLookupRecord(bo, m_dm.Boote, m_ui))
        return false;
    m_saved = true;
    close();
    return true;
}

void TDialogBoot::AbbrechenClick()
{
    // Cancelling leaves the target as it was last written, and Show returns false.
    if (visible())
        close();
}

} // namespace kelvane
