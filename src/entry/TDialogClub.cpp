/*
 * Backs the new-club dialog. Show resets the controls, fills abbreviation and DSV number from the
 * lookup target and can lock the abbreviation. It then runs modally until a button closes the
 * dialog. SpeichernClick writes the abbreviation and the upper-cased number into the target. It
 * refuses an empty abbreviation or a pair already in the clubs table, and otherwise inserts the
 * club with a fresh index and posts it. AbbrechenClick reports that nothing was stored and clears
 * the target.
 */
#include "entry/TDialogClub.h"

#include "common/UserInterface.h"
#include "data/ClubBoatRules.h"
#include "data/TDataModule2.h"
#include "entry/NewLookupRecord.h"

namespace kelvane {

TDialogClub::TDialogClub(TDataModule2 &dm, UserInterface &ui, QObject *parent) : ModalDialogModel(parent), m_dm(dm), m_ui(ui)
{
    // Every field gets a state up front, so setText ignores only names outside fields().
    for (const QString &f : fields())
        m_controls.insert(f, ControlState{});
}

const QStringList &TDialogClub::fields()
{
    static const QStringList list{QStringLiteral("Club"), QStringLiteral("DSVNr"), QStringLiteral("ClubName"),
                                  QStringLiteral("Bemerkung")};
    return list;
}

QString TDialogClub::caption(const QString &field)
{
    if (field == QLatin1String("Club"))
        return QStringLiteral("&Club-Abkürz.");
    if (field == QLatin1String("DSVNr"))
        return QStringLiteral("&DSV-Nr.");
    if (field == QLatin1String("ClubName"))
        return QStringLiteral("Club-&Name");
    if (field == QLatin1String("Bemerkung"))
        return QStringLiteral("&Bemerkung");
    return {};
}

int TDialogClub::maxLength(const QString &field)
{
    if (field == QLatin1String("Club"))
        return 8;
    if (field == QLatin1String("DSVNr"))
        return 5;
    if (field == QLatin1String("ClubName"))
        return 65;
    if (field == QLatin1String("Bemerkung"))
        return 50;
    // An unknown field gives 0, but setText returns before that for any name without a control.
    return 0;
}

const ControlState &TDialogClub::control(const QString &field) const
{
    static const ControlState none;
    const auto it = m_controls.constFind(field);
    return it == m_controls.cend() ? none : *it;
}

void TDialogClub::setText(const QString &field, const QString &text)
{
    auto it = m_controls.find(field);
    // A disabled control keeps its text whatever is typed. The abbreviation is disabled when Show
    // was told it may not be edited.
    if (it == m_controls.end() || !it->enabled)
        return;
    it->text = text.left(maxLength(field));
    it->modified = true;
    emit changed();
}

bool TDialogClub::Show(LookupTarget &target, bool abbreviationEditable)
{
    m_target = &target;
    m_saved = false;
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it)
        *it = ControlState{};
    // The prefills are cut to the same 8 and 5 characters as maxLength, so Show and setText agree
    // on the limits.
    m_controls[QStringLiteral("Club")].text = target.name.left(8);
    m_controls[QStringLiteral("Club")].enabled = abbreviationEditable;
    m_controls[QStringLiteral("DSVNr")].text = target.number.left(5);
    runModal();
    // Without a window to answer (command line, tests that script nothing) the dialog ends
    // as if it had never been shown: the entry keeps what was typed.
    m_target = nullptr;
    return m_saved;
}

bool TDialogClub::SpeichernClick()
{
    if (!visible() || !m_target)
        return false;
    const QString club = control(QStringLiteral("Club")).text;
    // Only the number is upper-cased: "ab12" and "AB12" count as the same number, while the
    // abbreviation is compared as typed.
    const QString dsv = control(QStringLiteral("DSVNr")).text.toUpper();
    // The target is written before the checks. After the empty-abbreviation refusal it holds an
    // empty name and the typed number.
    m_target->name = club;
    m_target->number = dsv;
    if (club.isEmpty()) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Bitte eine Club-Abkürzung eingeben.\rOhne Angabe eines Clubs ist das Speichern nicht möglich!"),
                     Buttons::Ok);
        return false;
    }
    TableView &cl = m_dm.Cl;
    // With the clubs table closed, the dialog closes without storing anything.
    if (!cl.isOpen()) {
        close();
        return false;
    }
    // The filter keeps only rows with this abbreviation. A duplicate is one of them with the same
    // upper-cased number, so an empty number matches a row whose number is empty.
    ClubBoatKeys::filterOn(cl, QStringLiteral("Club"), club);
    bool duplicate = false;
    for (cl.first(); !cl.eof() && !duplicate; cl.next())
        duplicate = cl.text(QStringLiteral("DSVNr")).toUpper() == dsv;
    // The free sequence is taken while the filter is on. The filter is removed before any return.
    const int number = ClubBoatKeys::firstFreeSequence(cl, QStringLiteral("ClubIndex"));
    ClubBoatKeys::removeFilter(cl);
    if (duplicate) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Die Clubabkürzung \"%1\" mit der DSV-Nr \"%2\" \rexistiert bereits!\rEine doppelte Speicherung "
                                    "ist  n i c h t  möglich.")
                         .arg(club, dsv),
                     Buttons::Ok);
        return false;
    }
    // Stored through the lookup cursor, which carries no record rules: the checks above are
    // the dialog's own, with its own wording.
    cl.insert();
    cl.setText(QStringLiteral("ClubIndex"), ClubBoatKeys::clubIndex(club, number));
    cl.setText(QStringLiteral("Club"), club);
    cl.setText(QStringLiteral("DSVNr"), dsv);
    cl.setText(QStringLiteral("ClubName"), control(QStringLiteral("ClubName")).text);
    cl.setText(QStringLiteral("Bemerkung"), control(QStringLiteral("Bemerkung")).text);
    // If posting fails, the dialog stays open and Show's result stays false.
    if (!postNewLookupRecord(cl, m_dm.Clubs, m_ui))
        return false;
    m_saved = true;
    // After storing, the texts are emptied as well as reset by the next Show.
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it)
        it->text.clear();
    close();
    return true;
}

void TDialogClub::AbbrechenClick()
{
    // Only a shown dialog with a target reports and clears. Otherwise the click does nothing.
    if (!visible() || !m_target)
        return;
    // The message names the abbreviation still in the control, which may be empty.
    m_ui.message(MsgKind::Information,
                 QStringLiteral("Der Club  \"%1\"  wurde  n i c h t  gespeichert!").arg(control(QStringLiteral("Club")).text),
                 Buttons::Ok);
    m_target->clear();
    close();
}

} // namespace kelvane
