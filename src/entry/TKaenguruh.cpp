/*
 * Computes and prints the kangaroo start list. prepare finds the kangaroo class and reloads the
 * last duration and race from the ini section. BtnStartClick loads that class's boats and computes
 * the rows, and preview and print lay out pages from that result. setRace, durationEdited and
 * EdUWfDauerExit all call clearResult, which drops the rows and disables printing, so a print
 * always uses a result computed for the current inputs. Start is enabled only while the duration
 * parses.
 */
#include "entry/TKaenguruh.h"

#include "common/Clock.h"
#include "common/ErrorReport.h"
#include "common/UserInterface.h"
#include "data/TDataModule2.h"
#include "output/ListCaptions.h"
#include "settings/IniFile.h"

#include <QLocale>

namespace kelvane {

namespace {
const QString Section = QStringLiteral("Kaenguruh");
}

TKaenguruh::TKaenguruh(TDataModule2 &dm, UserInterface &ui, const Clock &clock, QObject *parent)
    : ModalDialogModel(parent), m_dm(dm), m_ui(ui), m_clock(clock)
{
    SpinUWfNr.text = QStringLiteral("1");
    SpinUKopie.text = QStringLiteral("1");
    // The class number and name are shown but cannot be edited.
    EdUKlNr.enabled = EdUKlName.enabled = false;
    clearResult();
}

QString TKaenguruh::durationHint()
{
    return QStringLiteral("Die geplante Dauer der Wettfahrt in Stunden und Minuten (hh:mm) eingeben.");
}

bool TKaenguruh::prepare()
{
    const int n = KangarooList::kangarooClass(m_dm.classCache);
    // Without a kangaroo class (0) or with the Segler table closed, a warning is shown and the
    // dialog does not open.
    if (n == 0 || !m_dm.Segler.isOpen()) {
        m_ui.message(MsgKind::Warning, KangarooStart::noClassWarning(), Buttons::Ok);
        return false;
    }
    EdUKlNr.text = QString::number(n);
    EdUKlName.text = m_dm.classCache[n].name;
    readSettings();
    clearResult();
    return true;
}

void TKaenguruh::Show()
{
    if (!prepare())
        return;
    runModal();
}

bool TKaenguruh::durationValid() const
{
    return KangarooStart::durationSeconds(EdUWfDauer.text).has_value();
}

void TKaenguruh::clearResult()
{
    m_result = {};
    m_rows.clear();
    BtnVorschau.enabled = BtnDruck.enabled = false;
    LaUNullboot.visible = false;
    BtnStart.enabled = durationValid();
    emit changed();
}

void TKaenguruh::readSettings()
{
    // Without an ini path provider the fields keep their current values.
    if (!m_iniPath)
        return;
    const IniFile ini = IniFile::load(m_iniPath());
    EdUWfDauer.text = ini.value(Section, QStringLiteral("WfDauer"));
    const int race = ini.intValue(Section, QStringLiteral("WfNr"), 0);
    // A stored race outside 1..15 falls back to 1.
    SpinUWfNr.text = QString::number(race >= 1 && race <= 15 ? race : 1);
    // A duration that was not valid when the dialog closed is not offered again.
    if (ini.intValue(Section, QStringLiteral("TagWfDauer"), 0) != 1 || !durationValid())
        EdUWfDauer.text.clear();
    // A freshly loaded duration does not count as edited, so leaving the field does not re-check
    // it.
    EdUWfDauer.modified = false;
}

void TKaenguruh::writeSettings()
{
    if (!m_iniPath)
        return;
    IniFile ini = IniFile::load(m_iniPath());
    ini.setValue(Section, QStringLiteral("WfDauer"), EdUWfDauer.text);
    ini.setInt(Section, QStringLiteral("WfNr"), SpinUWfNr.text.toInt());
    // Records whether the duration was valid at close; readSettings drops the duration when this
    // is not 1.
    ini.setInt(Section, QStringLiteral("TagWfDauer"), durationValid() ? 1 : 0);
    ini.saveIfModified();
}

void TKaenguruh::setRace(int race)
{
    // 20 becomes 15; choosing the race already shown keeps the result.
    race = std::clamp(race, 1, 15);
    if (SpinUWfNr.text.toInt() == race)
        return;
    SpinUWfNr.text = QString::number(race);
    clearResult();
}

void TKaenguruh::durationEdited(const QString &text)
{
    if (text == EdUWfDauer.text)
        return;
    EdUWfDauer.text = text;
    EdUWfDauer.modified = true;
    clearResult();
}

void TKaenguruh::EdUWfDauerExit()
{
    if (!EdUWfDauer.modified)
        return;
    EdUWfDauer.modified = false;
    const QString text = EdUWfDauer.text;
    if (text == QLatin1String("00:00")) {
        EdUWfDauer.text.clear();
    } else if (text.size() >= 4 && text[3] >= u'6' && text[3] <= u'9') {
        m_ui.message(MsgKind::Error, KangarooStart::minutesError(), Buttons::Ok);
        EdUWfDauer.text.clear();
    }
    clearResult();
}

void TKaenguruh::BtnStartClick()
{
    const std::optional<int> duration = KangarooStart::durationSeconds(EdUWfDauer.text);
    // Start does nothing while the duration does not parse.
    if (!duration)
        return;
    const int n = EdUKlNr.text.toInt();
    {
        BusyCursor busy(m_ui);
        m_source = KangarooList::load(m_dm, n);
        m_result = KangarooStart::compute(m_source.boats, *duration, m_source.individualCorrection);
    }
    m_rows.clear();
    for (const KangarooStart::Row &row : m_result.rows)
        m_rows << row.line();
    // The rows are published before the warnings, so the list already shows behind the messages.
    emit changed();
    if (m_result.yardstickMissing)
        m_ui.message(MsgKind::Warning, KangarooStart::missingYardstickWarning(), Buttons::Ok);
    if (!m_result.invalidYardsticks.isEmpty())
        m_ui.message(MsgKind::Warning, KangarooStart::invalidYardstickWarning(m_result.invalidYardsticks), Buttons::Ok);
    if (m_source.boats.empty())
        m_ui.message(MsgKind::Warning, KangarooStart::noBoatsWarning(n), Buttons::Ok);
    // The zero-boat label and the print buttons only appear for a complete result.
    LaUNullboot.visible = m_result.complete();
    BtnVorschau.enabled = BtnDruck.enabled = m_result.complete();
    emit changed();
}

Report::PageModel TKaenguruh::pages() const
{
    KangarooList::Header header;
    header.printedAt = listTimeStamp(m_clock.now());
    header.organiserShort = m_organiser ? m_organiser() : QString();
    header.race = SpinUWfNr.text.toInt();
    header.duration = EdUWfDauer.text;
    Report::PageModel model = Report::layout(KangarooList::printed(m_source, m_result, header));
    // The title is the proposed name without its last four characters.
    model.title = KangarooList::proposedName(m_source, header.race).chopped(4);
    return model;
}

void TKaenguruh::print(bool preview)
{
    // Without a complete result nothing is laid out or printed.
    if (!m_result.complete())
        return;
    const int copies = std::clamp(SpinUKopie.text.toInt(), 1, 99);
    try {
        // The step number is reset to 0 afterwards, whether printing succeeded or an exception was
        // reported through showNumberedError.
        setStepNumber(820);
        Report::PageModel model;
        {
            BusyCursor busy(m_ui);
            model = pages();
        }
        // Without a print target the pages are laid out but not output.
        if (m_printTarget)
            m_printTarget(model, preview, copies);
    } catch (const std::exception &) {
        showNumberedError(m_ui);
    }
    setStepNumber(0);
    // After a real print the copy count returns to 1; a preview keeps it.
    if (!preview)
        SpinUKopie.text = QStringLiteral("1");
    emit changed();
}

void TKaenguruh::BtnVorschauClick()
{
    if (BtnVorschau.enabled)
        print(true);
}

void TKaenguruh::BtnDruckClick()
{
    if (BtnDruck.enabled)
        print(false);
}

void TKaenguruh::setCopies(int copies)
{
    SpinUKopie.text = QString::number(std::clamp(copies, 1, 99));
}

void TKaenguruh::BtnCancelClick()
{
    // The settings are written only through this button.
    writeSettings();
    close();
}

} // namespace kelvane
