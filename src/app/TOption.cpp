/*
 * Model behind the options dialog. m_values holds the edited values for the regatta record and the
 * program ini, and each setter clamps or rejects input before it emits changed(). The boolOptions
 * table drives every logical option: its record field, whether it is a check box, and its page.
 * Show fills m_values from the open regatta record. OK writes it back, posts it and stores the
 * options and club in the ini; Cancel reloads from both. fillNewRegattaSettings seeds a new
 * regatta's record from the ini. ApplyRegattaSettings reads an opened regatta and writes it back
 * as the ini's defaults. followAcceptedValues passes accepted values on to dependent views and
 * captions.
 */
#include "app/TOption.h"

#include "app/ProgramSettings.h"
#include "common/ErrorReport.h"
#include "common/GraphicNames.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "output/ListGraphics.h"
#include "output/ListWriter.h"
#include "settings/IniFile.h"
#include "settings/IniFolderRules.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsFiles.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <exception>

namespace kelvane {

namespace {

const QString DefaultFontSizes = QStringLiteral("111111111");

/// A logical option: the control (named after the regatta field it edits) and whether the
/// regatta record has it. The program ini keeps every one (ProgramOptions::flag()).
struct BoolOption {
    const char *name;
    const char *caption;
    OptionPage page;
    bool inRecord = true;
    bool isCheckBox = true;
};

// Order matters: checkBoxes() lists boxes in this order, and the nine HTM_ lines must follow the
// digit order of FontHTMKopf. ImmerYstick has no record field and lives only in the ini.
// HTM_KopfErweit is a flag without a check box.
const BoolOption boolOptions[] = {
    {"Land", "Landes-Kennzeichen gewünscht?", OptionPage::Daten},
    {"CheckIn", "Check-In-Kennzeichen verwenden?", OptionPage::Daten},
    {"MeldeKarte", "Meldekarte registrieren?", OptionPage::Daten},
    {"SegelAnw", "Ausgabe der Segelanweisung registrieren", OptionPage::Daten},
    {"YachtNa_SNr", "Yacht-Name zusätzlich zur Segel-Nr.?", OptionPage::Daten},
    {"YNameListe", "Auf Listen nur Yacht-Name (keine S-Nr)?", OptionPage::Daten},
    {"Schiedsrichter", "Obmann des Schiedsgerichts eingeben?", OptionPage::Daten},
    {"IndYstK", "Individuelle Yardstick-Korrektur ?", OptionPage::Daten},
    {"JGLang", "Langes Geburtsdatum (TTMMJJ) ?", OptionPage::Daten},
    {"DSV", "DSV-Nummer unterdrücken ?", OptionPage::Daten},
    {"ImmerYstick", "Yardstick immer einsteuern ?", OptionPage::Daten, false},
    {"BugNr_SNr", "Bug-Nr. zusätzlich zur Segel-Nr.?", OptionPage::Daten},
    {"BugNr_Liste", "Auf Listen nur Bug-Nr. (keine S-Nr.)?", OptionPage::Daten},
    {"NmGeld", "Nachmeldegeld gesondert erfassen?", OptionPage::Daten},
    {"NamenNeben", "Mannschaft nebeneinander in einem Datensatz", OptionPage::ListenDruck},
    {"MarginsErweit", "Seiten-Ränder vergrössern  (oben und/oder unten)", OptionPage::ListenDruck},
    {"Grafik", "Grafik oben links auf Ergebnislisten?", OptionPage::ListenDruck},
    {"WerbeGraf", "Werbegrafik am unteren Seitenrand ?", OptionPage::ListenDruck},
    // The nine lines of the extended HTML heading, in the order of the digits of FontHTMKopf.
    {"HTM_Club", "Veranstaltender Club", OptionPage::HtmlDatei},
    {"HTM_Veranst", "Veranstaltung", OptionPage::HtmlDatei},
    {"HTM_ErgKl", "Wertungs-Klasse", OptionPage::HtmlDatei},
    {"HTM_Datum", "Datum", OptionPage::HtmlDatei},
    {"HTM_PktSyst", "Punkt-System", OptionPage::HtmlDatei},
    {"HTM_WertArt", "Wertungs-Art", OptionPage::HtmlDatei},
    {"HTM_WFLTR", "Wettfahrtleiter", OptionPage::HtmlDatei},
    {"HTM_Jury", "Obmann des Schiedsgerichts", OptionPage::HtmlDatei},
    {"HTM_Revier", "Revier", OptionPage::HtmlDatei},
    // The choice between the standard and the extended heading: two radio buttons, one flag.
    {"HTM_KopfErweit", "", OptionPage::HtmlDatei, true, false},
};

// Matching ignores case, so "land" finds "Land". An unknown name gives nullptr, which isChecked
// reads as false and setChecked and isEnabled ignore.
const BoolOption *findBool(const QString &name)
{
    for (const BoolOption &o : boolOptions)
        if (name.compare(QLatin1String(o.name), Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

QString key(const char *text)
{
    return QString::fromUtf8(text);
}

/// 1 … max as stored in a text(1) field; 0 for blank or anything else.
int choice(const QString &text, int max)
{
    // toInt yields 0 for non-numbers, so " 2 " gives 2, while "x" or "4" with max 3 give 0
    // (blank).
    const int n = text.trimmed().toInt();
    return n >= 1 && n <= max ? n : 0;
}

int choiceOr(int value, int blank)
{
    // Zero stands for a blank field; the getters below substitute their default, e.g. a blank wind
    // unit reads as 3.
    return value == 0 ? blank : value;
}

QString fontSizesOrDefault(const QString &digits)
{
    // Unlike the program-settings copy, this version also replaces each digit outside 1..4 with 1,
    // e.g. "125111111" becomes "121111111".
    if (digits.size() < 9)
        return DefaultFontSizes;
    QString sizes = digits.left(9);
    for (QChar &c : sizes)
        if (c < QLatin1Char('1') || c > QLatin1Char('4'))
            c = QLatin1Char('1');
    return sizes;
}

/// The bitmap's name as GrafikName keeps it: the file name without folder and ".bmp".
QString bitmapName(const QString &path)
{
    // The later of the two separators wins, so both "C:\a\b.bmp" and "a/b.bmp" work. With neither
    // present, -1 + 1 keeps the whole string.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString name = path.mid(slash + 1).trimmed();
    // E.g. "C:\Grafik\Logo.BMP" gives "Logo"; the extension check ignores case.
    if (name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString fileNameOf(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

ProgramOptions::ClubField clubField(int field)
{
    // The cast relies on both enums listing the club fields in the same order; the assert only
    // guards their counts.
    static_assert(static_cast<int>(TOption::ClubFieldCount) == static_cast<int>(ProgramOptions::ClubFieldCount));
    return static_cast<ProgramOptions::ClubField>(field);
}

} // namespace

TOption::TOption(UserInterface &ui, TDataModule2 &dm, FileGroup &fileGroup, SettingsFiles &files,
                 ProgramSettings &settings, QObject *parent)
    : QObject(parent), m_ui(ui), m_dm(dm), m_fileGroup(fileGroup), m_files(files), m_settings(settings)
{
    // Bitmaps are looked up in the program folder until readGraphicsFolder or a browse sets
    // another folder.
    m_graphicsFolder = m_files.programFolder();
}

QString TOption::title()
{
    return QStringLiteral("Optionen...");
}

QString TOption::pageCaption(OptionPage page)
{
    switch (page) {
    case OptionPage::Veranstalter:
        return QStringLiteral("Veranstaltender Club");
    case OptionPage::Daten:
        return QStringLiteral("Daten-Konfiguration");
    case OptionPage::ListenDruck:
        return QStringLiteral("Listen-Druck/Text-Datei");
    case OptionPage::HtmlDatei:
        return QStringLiteral("HTML-Datei");
    }
    return {};
}

QString TOption::clubCaption(ClubField field)
{
    switch (field) {
    case Abkuerzung:
        return QStringLiteral("Club-Kürzel");
    case Name:
        return QStringLiteral("Club-Name");
    case Strasse:
        return QStringLiteral("Straße");
    case Ort:
        return QStringLiteral("PLZ und Ort");
    case Tel:
        return QStringLiteral("Telefon");
    case Revier:
        return QStringLiteral("Revier");
    case ClubFieldCount:
        break;
    }
    return {};
}

const std::vector<TOption::CheckBox> &TOption::checkBoxes()
{
    // Built once on first use; the HTM_KopfErweit flag is skipped because it is shown as two radio
    // buttons.
    static const std::vector<CheckBox> boxes = [] {
        std::vector<CheckBox> list;
        for (const BoolOption &o : boolOptions)
            if (o.isCheckBox)
                list.push_back({key(o.name), key(o.caption), o.page});
        return list;
    }();
    return boxes;
}

const QStringList &TOption::htmlLineNames()
{
    // Same order as the HTM_ entries of boolOptions and the digits of the font sizes; index i is
    // line i in fontSize().
    static const QStringList names{
        QStringLiteral("HTM_Club"),    QStringLiteral("HTM_Veranst"), QStringLiteral("HTM_ErgKl"),
        QStringLiteral("HTM_Datum"),   QStringLiteral("HTM_PktSyst"), QStringLiteral("HTM_WertArt"),
        QStringLiteral("HTM_WFLTR"),   QStringLiteral("HTM_Jury"),    QStringLiteral("HTM_Revier")};
    return names;
}

const QStringList &TOption::currentFactors()
{
    return ProgramOptions::currentFactors();
}

const QStringList &TOption::languages()
{
    static const QStringList list{QStringLiteral("Deutsch"), QStringLiteral("Englisch")};
    return list;
}

// --- reading and writing ------------------------------------------------------------------------

void TOption::readRecord(const TableView &r)
{
    // Record-backed flags read false when the record is closed; ImmerYstick keeps whatever
    // readClubFromIni set.
    Values &v = m_values;
    for (const BoolOption &o : boolOptions)
        if (o.inRecord)
            v.checks[key(o.name)] = r.isOpen() && r.logical(key(o.name));
    if (!r.isOpen()) {
        // With no record every choice becomes 0, which the getters turn into their defaults.
        v.kombiWert = v.wind = v.bahn = v.namenStrukt = v.grafikForm = v.topMargin = v.bottomMargin = 0;
        v.rules = RulesEdition::Legacy;
        v.sprache.clear();
        v.fontSizes.clear();
        v.logoName.clear();
        v.bannerName.clear();
        return;
    }
    // The number of secondary scorings is held in 0..5; a stored 9 reads as 5.
    v.kombiWert = std::clamp(r.integer(QStringLiteral("KombiWert")), 0, 5);
    v.wind = choice(r.text(QStringLiteral("Wind")), 3);
    v.bahn = choice(r.text(QStringLiteral("Bahn")), 2);
    v.namenStrukt = choice(r.text(QStringLiteral("NamenStrukt")), 3);
    v.grafikForm = choice(r.text(QStringLiteral("GrafikForm")), 3);
    // Margins are rounded to whole millimetres and held in 0..60, e.g. 12.6 gives 13 and 75 gives
    // 60.
    v.topMargin = std::clamp(static_cast<int>(std::lround(r.real(QStringLiteral("TopMargin")))), 0, 60);
    v.bottomMargin = std::clamp(static_cast<int>(std::lround(r.real(QStringLiteral("BottomMargin")))), 0, 60);
    v.sprache = r.text(QStringLiteral("Sprache")).trimmed();
    v.fontSizes = r.text(QStringLiteral("FontHTMKopf"));
    const GraphicNames names = GraphicNames::fromStored(r.text(QStringLiteral("GrafikName")));
    v.logoName = names.logo;
    v.bannerName = names.banner;
    v.rules = rulesEditionOf(r);
}

void TOption::writeRecord(TableView &r) const
{
    // Values go through the getters, so blank choices are written as their defaults: wind 3,
    // course 2, logo shape 2, name layout 1, and the first language.
    kelvane::setRulesEdition(r, m_values.rules);
    for (const BoolOption &o : boolOptions)
        if (o.inRecord)
            r.setLogical(key(o.name), isChecked(key(o.name)));
    r.setInteger(QStringLiteral("KombiWert"), m_values.kombiWert);
    r.setText(QStringLiteral("Wind"), QString::number(windUnit()));
    r.setText(QStringLiteral("Bahn"), QString::number(courseUnit()));
    r.setText(QStringLiteral("GrafikForm"), QString::number(logoShape()));
    r.setText(QStringLiteral("GrafikName"), graphicName());
    r.setText(QStringLiteral("NamenStrukt"), QString::number(nameLayout()));
    r.setReal(QStringLiteral("TopMargin"), m_values.topMargin);
    r.setReal(QStringLiteral("BottomMargin"), m_values.bottomMargin);
    r.setText(QStringLiteral("Sprache"), language());
    // The standard heading leaves the sizes of the extended one as they were.
    if (extendedHtmlHeading())
        r.setText(QStringLiteral("FontHTMKopf"), fontSizesOrDefault(m_values.fontSizes));
}

TOption::Values TOption::valuesFromIni(const ProgramOptions &ini) const
{
    // Starting from the current values carries over what the ini does not feed here: the club, the
    // rules edition and the current factor.
    Values v = m_values;
    for (const BoolOption &o : boolOptions)
        v.checks[key(o.name)] = ini.flag(key(o.name));
    v.kombiWert = std::clamp(ini.secondaryScorings(), 0, 5);
    v.wind = choice(ini.windUnit(), 3);
    v.bahn = choice(ini.courseUnit(), 2);
    v.namenStrukt = choice(ini.nameLayout(), 3);
    v.grafikForm = choice(ini.logoShape(), 3);
    v.topMargin = std::clamp(static_cast<int>(std::lround(ini.topMargin())), 0, 60);
    v.bottomMargin = std::clamp(static_cast<int>(std::lround(ini.bottomMargin())), 0, 60);
    v.sprache = ini.language().trimmed();
    v.fontSizes = fontSizesOrDefault(ini.htmlFontSizes());
    // The ini holds full bitmap paths while the record keeps bare names, so folder and ".bmp" are
    // stripped.
    v.logoName = bitmapName(ini.logoPath());
    v.bannerName = bitmapName(ini.bannerPath());
    return v;
}

void TOption::writeNewRecord(TableView &r, const Values &v) const
{
    for (const BoolOption &o : boolOptions)
        if (o.inRecord)
            r.setLogical(key(o.name), v.checks.value(key(o.name)));
    // Zero is written as empty text, so a choice left blank in the ini stays blank in the new
    // record instead of taking a default.
    auto choiceText = [](int n) { return n == 0 ? QString() : QString::number(n); };
    r.setInteger(QStringLiteral("KombiWert"), v.kombiWert);
    r.setText(QStringLiteral("Wind"), choiceText(v.wind));
    r.setText(QStringLiteral("Bahn"), choiceText(v.bahn));
    r.setText(QStringLiteral("NamenStrukt"), choiceText(v.namenStrukt));
    r.setText(QStringLiteral("GrafikForm"), choiceText(v.grafikForm));
    r.setReal(QStringLiteral("TopMargin"), v.topMargin);
    r.setReal(QStringLiteral("BottomMargin"), v.bottomMargin);
    r.setText(QStringLiteral("Sprache"), v.sprache);
    r.setText(QStringLiteral("FontHTMKopf"), v.fontSizes);
    // Same ",logo;banner" form that graphicName() writes, e.g. ",Logo;Banner".
    r.setText(QStringLiteral("GrafikName"), QLatin1Char(',') + v.logoName + QLatin1Char(';') + v.bannerName);
    // A new regatta always gets NewRegattaEdition, whatever edition the ini's source regatta used.
    kelvane::setRulesEdition(r, NewRegattaEdition);
}

void TOption::writeOptionsToIni(ProgramOptions &ini) const
{
    // Every flag is written, including ImmerYstick and HTM_KopfErweit, which have no check box in
    // the record.
    for (const BoolOption &o : boolOptions)
        ini.setFlag(key(o.name), isChecked(key(o.name)));
    ini.setSecondaryScorings(m_values.kombiWert);
    ini.setWindUnit(windUnit());
    ini.setCourseUnit(courseUnit());
    ini.setCurrentFactor(m_values.currentFactor);
    ini.setTopMargin(m_values.topMargin);
    ini.setBottomMargin(m_values.bottomMargin);
    ini.setLogoShape(logoShape());
    ini.setNameLayout(nameLayout());
    ini.setGraphicsFolder(m_graphicsFolder);
    // The bitmaps and the language were never kept here, so a new regatta started without
    // them; they are kept now beside the banner path older installations already read.
    ini.setBannerPath(bannerPath());
    ini.setLogoPath(logoPath());
    ini.setLanguage(language());
    ini.setHtmlFontSizes(fontSizesOrDefault(m_values.fontSizes));
}

void TOption::writeClubToIni(ProgramOptions &ini) const
{
    for (int i = 0; i < ClubFieldCount; ++i)
        ini.setClub(clubField(i), m_values.club[static_cast<size_t>(i)]);
}

void TOption::readClubFromIni(const ProgramOptions &ini)
{
    for (int i = 0; i < ClubFieldCount; ++i)
        m_values.club[static_cast<size_t>(i)] = ini.club(clubField(i));
    // ImmerYstick has no record field, so the ini is its only store and it is read with the club
    // data.
    m_values.checks[QStringLiteral("ImmerYstick")] = ini.flag(QStringLiteral("ImmerYstick"));
}

void TOption::readGraphicsFolder(const ProgramOptions &ini)
{
    // The program folder is passed as the fallback when the ini names no graphics folder.
    m_graphicsFolder = ini.graphicsFolder(m_files.programFolder());
}

bool TOption::writeProgramIni(bool withClub)
{
    IniFile file = m_files.loadProgramIni();
    ProgramOptions ini(file);
    writeOptionsToIni(ini);
    if (withClub)
        writeClubToIni(ini);
    // WriteProgramSettings writes htmlFontSizes again at quit; without this copy, the old sizes
    // would overwrite the ones just stored.
    m_settings.htmlFontSizes = fontSizesOrDefault(m_values.fontSizes);
    return file.saveIfModified();
}

// --- life cycle ---------------------------------------------------------------------------------

void TOption::loadProgramIniValues()
{
    // At start only the program-wide values are read; the record values follow when a regatta is
    // opened.
    IniFile file = m_files.loadProgramIni();
    const ProgramOptions ini(file);
    readClubFromIni(ini);
    readGraphicsFolder(ini);
    m_values.currentFactor = ini.currentFactor();
    emit changed();
}

void TOption::Show(OptionPage page)
{
    // Without an open regatta record the dialog is not shown at all, and m_page keeps its old
    // value.
    if (!m_dm.Regatta.isOpen())
        return;
    m_page = page;
    readRecord(m_dm.Regatta);
    // The protocol tab stores the current factor in the program ini as well.
    IniFile file = m_files.loadProgramIni();
    // The factor is read afresh because the protocol tab may have stored a new one since the last
    // call.
    m_values.currentFactor = ProgramOptions(file).currentFactor();
    loadLogoPreview(false);
    m_showing = true;
    emit changed();
    // The missing-bitmap notices come before showRequested, while the dialog already holds the new
    // values.
    checkBitmapsOnShow();
    emit showRequested();
}

void TOption::ShowLastPage()
{
    Show(m_page);
}

void TOption::setCurrentPage(OptionPage page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit changed();
}

void TOption::close(bool accepted)
{
    m_showing = false;
    emit changed();
    emit closed(accepted);
}

bool TOption::OK()
{
    TableView &r = m_dm.Regatta;
    if (r.isOpen()) {
        try {
            // A record that cannot enter edit mode makes OK return false, so nothing is closed or
            // written.
            if (!r.edit())
                return false;
            writeRecord(r);
            emit clubNameChoicesEnabled(!isChecked(QStringLiteral("DSV")));
            // The flag tells the regatta's post rule that this post comes from the options dialog;
            // it is reset on every path below.
            m_dm.ruleFlags.optionsPosted = true;
            const bool posted = r.post();
            // The regatta's post rule marks the group changed and clears the flag; without the
            // record rules (switched off, or not attached) the dialog does it itself.
            if (posted && m_dm.ruleFlags.optionsPosted)
                m_fileGroup.MarkChanged();
            m_dm.ruleFlags.optionsPosted = false;
            // A refused post returns before close(), so the dialog stays open and the ini keeps
            // its old values.
            if (!posted)
                return false;
        } catch (const std::exception &e) {
            m_dm.ruleFlags.optionsPosted = false;
            // The exception path cancels the pending edit so the record is not left in edit mode,
            // reports the text and keeps the dialog open.
            r.cancel();
            m_ui.message(MsgKind::Error, QString::fromLocal8Bit(e.what()), Buttons::Ok);
            return false;
        }
    } else {
        emit clubNameChoicesEnabled(!isChecked(QStringLiteral("DSV")));
    }
    // Reached with or without a regatta record; the options and the club go to the ini only after
    // the record was written.
    close(true);
    writeProgramIni(true);
    followAcceptedValues();
    // Program connects this signal to the protocol page, which applies the field layout of the
    // accepted flags.
    emit fieldLayoutChanged();
    return true;
}

void TOption::Cancel()
{
    // The club and graphics folder are edited only in m_values, so reading them back from the ini
    // undoes the dialog's changes.
    IniFile file = m_files.loadProgramIni();
    const ProgramOptions ini(file);
    readClubFromIni(ini);
    readGraphicsFolder(ini);
    const QString factor = ini.currentFactor();
    // The factor signal fires only when the ini differs from what the dialog held, e.g. after
    // setCurrentFactor changed it.
    const bool factorChanged = factor != m_values.currentFactor;
    m_values.currentFactor = factor;
    // Nothing reached the regatta record while the dialog was open: reading it again brings back
    // what was accepted last.
    readRecord(m_dm.Regatta);
    loadLogoPreview(false);
    close(false);
    followAcceptedValues();
    if (factorChanged)
        emit currentFactorChanged(factor);
}

void TOption::ApplyRegattaSettings()
{
    IniFile file = m_files.loadProgramIni();
    const ProgramOptions ini(file);
    readGraphicsFolder(ini);
    m_values.currentFactor = ini.currentFactor();
    // The qualifying class is taken from the ini into ProgramSettings each time this runs.
    m_settings.qualifyingClass = ini.qualifyingClass();
    // A closed record sets every record value to blank or false here, and those values are then
    // written to the ini below.
    readRecord(m_dm.Regatta);
    loadLogoPreview(false);
    followAcceptedValues();
    // What this regatta shows now is what the next new regatta starts with.
    writeProgramIni(false);
    emit changed();
    emit currentFactorChanged(m_values.currentFactor);
    emit regattaSettingsApplied();
    emit fieldLayoutChanged();
}

void TOption::fillNewRegattaSettings()
{
    TableView &r = m_dm.Regatta;
    // Edit and post failures return quietly and leave m_values as it was; only a stored record is
    // read back.
    if (!r.isOpen())
        return;
    IniFile file = m_files.loadProgramIni();
    const ProgramOptions ini(file);
    readGraphicsFolder(ini);
    if (!r.edit())
        return;
    writeNewRecord(r, valuesFromIni(ini));
    if (!r.post())
        return;
    // Reading back the record brings m_values to exactly what was stored, including the rules
    // edition.
    readRecord(r);
    loadLogoPreview(false);
    followAcceptedValues();
    emit changed();
    emit fieldLayoutChanged();
}

ListSettings TOption::listSettings() const
{
    ListSettings o;
    o.organiserClub = clubText(Name);
    o.organiserShort = clubText(Abkuerzung);
    o.racingArea = clubText(Revier);
    o.graphicsFolder = m_graphicsFolder;
    // A comma is accepted as the decimal mark, e.g. "0,8" gives 0.8; unparsable text gives 0.
    o.currentFactor = QString(m_values.currentFactor).replace(u',', u'.').toDouble();
    return o;
}

void TOption::followAcceptedValues()
{
    setNationalityUsed(isChecked(QStringLiteral("Land")));
    setJuryFieldVisible(isChecked(QStringLiteral("Schiedsrichter")));
    emit yardstickReasonChoiceEnabled(isChecked(QStringLiteral("IndYstK")));
    // The wind and course captions use these applied copies, so they change only when values are
    // accepted or loaded, not while the dialog is edited.
    m_appliedWind = windUnit();
    m_appliedCourse = courseUnit();
}

void TOption::setNationalityUsed(bool used)
{
    // The signal is sent only when the value actually changes; repeating the same value is silent.
    if (m_nationalityUsed == used)
        return;
    m_nationalityUsed = used;
    emit nationalityUsedChanged(used);
}

void TOption::setJuryFieldVisible(bool visible)
{
    if (m_juryFieldVisible == visible)
        return;
    m_juryFieldVisible = visible;
    emit juryFieldVisibleChanged(visible);
}

// --- controls -----------------------------------------------------------------------------------

void TOption::setClubText(ClubField field, const QString &text)
{
    // The field's enum value is the index into the club array; an unchanged text emits nothing.
    QString &current = m_values.club[static_cast<size_t>(field)];
    if (current == text)
        return;
    current = text;
    emit changed();
}

bool TOption::isChecked(const QString &name) const
{
    const BoolOption *o = findBool(name);
    return o && m_values.checks.value(key(o->name));
}

bool TOption::isEnabled(const QString &name) const
{
    const BoolOption *o = findBool(name);
    if (!o)
        return false;
    const QString n = key(o->name);
    // The registration-card and sailing-instruction flags only make sense with check-in switched
    // on.
    if (n == QLatin1String("MeldeKarte") || n == QLatin1String("SegelAnw"))
        return isChecked(QStringLiteral("CheckIn"));
    // A boat is named either by its yacht name or by its bow number besides the sail number.
    if (n == QLatin1String("YachtNa_SNr"))
        return !isChecked(QStringLiteral("BugNr_SNr"));
    if (n == QLatin1String("BugNr_SNr"))
        return !isChecked(QStringLiteral("YachtNa_SNr"));
    // The list-only options depend on the matching "beside the sail number" option.
    if (n == QLatin1String("YNameListe"))
        return isChecked(QStringLiteral("YachtNa_SNr"));
    if (n == QLatin1String("BugNr_Liste"))
        return isChecked(QStringLiteral("BugNr_SNr"));
    // The nine heading lines are editable only with the extended heading; HTM_KopfErweit itself is
    // excluded because it is not a check box.
    if (o->page == OptionPage::HtmlDatei && o->isCheckBox)
        return extendedHtmlHeading();
    return true;
}

void TOption::setChecked(const QString &name, bool checked)
{
    const BoolOption *o = findBool(name);
    // Disabled boxes and the heading flag are refused; the heading is switched through
    // setExtendedHtmlHeading.
    if (!o || !o->isCheckBox || !isEnabled(name))
        return;
    const QString n = key(o->name);
    if (m_values.checks.value(n) == checked)
        return;
    m_values.checks[n] = checked;
    // Clearing the "beside" option also clears its list-only option, which would otherwise stay
    // checked while disabled.
    if (n == QLatin1String("YachtNa_SNr") && !checked)
        m_values.checks[QStringLiteral("YNameListe")] = false;
    if (n == QLatin1String("BugNr_SNr") && !checked)
        m_values.checks[QStringLiteral("BugNr_Liste")] = false;
    emit changed();

    // These follow-up signals run after changed(), so the model is already up to date.
    if (n == QLatin1String("CheckIn") && !checked)
        emit checkInSwitchedOff();
    else if (n == QLatin1String("Schiedsrichter"))
        setJuryFieldVisible(checked);
    else if (n == QLatin1String("IndYstK"))
        emit yardstickReasonChoiceEnabled(checked);
    else if (n == QLatin1String("Land"))
        setNationalityUsed(checked);
    else if (n == QLatin1String("Grafik") && checked)
        loadLogoPreview(false);
}

void TOption::setSecondaryScorings(int count)
{
    // Out-of-range input is clamped rather than refused, e.g. 7 gives 5 and -1 gives 0.
    count = std::clamp(count, 0, 5);
    if (m_values.kombiWert == count)
        return;
    m_values.kombiWert = count;
    emit changed();
}

int TOption::windUnit() const
{
    return choiceOr(m_values.wind, 3);
}

void TOption::setWindUnit(int unit)
{
    // The comparison is made with the effective unit, so choosing 3 on a blank field stores
    // nothing and the field still reads 3.
    if (unit < 1 || unit > 3 || unit == windUnit())
        return;
    m_values.wind = unit;
    emit changed();
}

int TOption::courseUnit() const
{
    return choiceOr(m_values.bahn, 2);
}

void TOption::setCourseUnit(int unit)
{
    if (unit < 1 || unit > 2 || unit == courseUnit())
        return;
    m_values.bahn = unit;
    emit changed();
}

void TOption::setCurrentFactor(const QString &factor)
{
    // The comparison is made on the normalised form, so a spelling that normalises to the stored
    // factor emits nothing.
    const QString f = ProgramOptions::normalisedFactor(factor);
    if (f == m_values.currentFactor)
        return;
    m_values.currentFactor = f;
    emit changed();
    emit currentFactorChanged(f);
}

void TOption::setRulesEdition(RulesEdition edition)
{
    if (edition == m_values.rules)
        return;
    m_values.rules = edition;
    emit changed();
}

int TOption::nameLayout() const
{
    return choiceOr(m_values.namenStrukt, 1);
}

void TOption::setNameLayout(int layout)
{
    if (layout < 1 || layout > 3 || layout == nameLayout())
        return;
    m_values.namenStrukt = layout;
    emit changed();
}

bool TOption::marginsEnabled() const
{
    return isChecked(QStringLiteral("MarginsErweit"));
}

void TOption::setTopMargin(int mm)
{
    mm = std::clamp(mm, 0, 60);
    // Clamping happens first, e.g. 80 becomes 60; while MarginsErweit is unchecked, every change
    // is ignored.
    if (!marginsEnabled() || mm == m_values.topMargin)
        return;
    m_values.topMargin = mm;
    emit changed();
}

void TOption::setBottomMargin(int mm)
{
    mm = std::clamp(mm, 0, 60);
    if (!marginsEnabled() || mm == m_values.bottomMargin)
        return;
    m_values.bottomMargin = mm;
    emit changed();
}

int TOption::logoShape() const
{
    return choiceOr(m_values.grafikForm, 2);
}

void TOption::setLogoShape(int shape)
{
    if (shape < 1 || shape > 3 || shape == logoShape())
        return;
    m_values.grafikForm = shape;
    emit changed();
}

QSize TOption::logoPreviewSize() const
{
    // Shape 1 is square, 3 is tall, and 2 (also the blank default) is wide.
    switch (logoShape()) {
    case 1:
        return {74, 74};
    case 3:
        return {74, 90};
    default:
        return {90, 55};
    }
}

QString TOption::language() const
{
    // A stored language not in the list, or none, reads as "Deutsch".
    return languages().contains(m_values.sprache) ? m_values.sprache : languages().front();
}

void TOption::setLanguage(const QString &language)
{
    if (!languages().contains(language) || language == this->language())
        return;
    m_values.sprache = language;
    emit changed();
}

bool TOption::extendedHtmlHeading() const
{
    return m_values.checks.value(QStringLiteral("HTM_KopfErweit"));
}

void TOption::setExtendedHtmlHeading(bool extended)
{
    if (extended == extendedHtmlHeading())
        return;
    m_values.checks[QStringLiteral("HTM_KopfErweit")] = extended;
    emit changed();
}

int TOption::fontSize(int line) const
{
    // Out-of-range lines report size 1; otherwise the digit at that position, 1..4, is returned.
    if (line < 0 || line >= HtmlLineCount)
        return 1;
    return fontSizesOrDefault(m_values.fontSizes)[line].digitValue();
}

void TOption::setFontSize(int line, int size)
{
    // Sizes outside 1..4, bad lines, disabled heading lines and unchanged sizes are all ignored.
    if (line < 0 || line >= HtmlLineCount || size < 1 || size > 4 || !htmlLinesEnabled() || size == fontSize(line))
        return;
    QString sizes = fontSizesOrDefault(m_values.fontSizes);
    sizes[line] = QChar(QLatin1Char('0').unicode() + size);
    m_values.fontSizes = sizes;
    emit changed();
}

QString TOption::windCaption(int languageIndex) const
{
    // Only index 2 selects English; every other index gives German text.
    const bool english = languageIndex == 2;
    const QString start = english ? QStringLiteral("Wind force ") : QStringLiteral("Windstärke ");
    // Unit 1 is m/s, 2 is Beaufort, and 3 (or anything else) is knots.
    switch (m_appliedWind) {
    case 1:
        return start + QStringLiteral("(m/s)");
    case 2:
        return start + QStringLiteral("(Bft)");
    default:
        return start + QStringLiteral("(Kn)");
    }
}

QString TOption::courseCaption(int languageIndex) const
{
    const bool english = languageIndex == 2;
    // Unit 1 is kilometres; everything else, including the default 2, is nautical miles.
    if (m_appliedCourse == 1)
        return english ? QStringLiteral("Course length (km)") : QStringLiteral("Bahnlänge (km)");
    return english ? QStringLiteral("Course length (nm)") : QStringLiteral("Bahnlänge (sm)");
}

// --- bitmaps ------------------------------------------------------------------------------------

QString TOption::logoFileName() const
{
    return GraphicNames::fileName(m_values.logoName);
}

QString TOption::bannerFileName() const
{
    return GraphicNames::fileName(m_values.bannerName);
}

QString TOption::logoPath() const
{
    // An empty name gives an empty path instead of the bare graphics folder.
    return m_values.logoName.isEmpty() ? QString() : m_graphicsFolder + logoFileName();
}

QString TOption::bannerPath() const
{
    return m_values.bannerName.isEmpty() ? QString() : m_graphicsFolder + bannerFileName();
}

QString TOption::graphicName() const
{
    return QLatin1Char(',') + m_values.logoName + QLatin1Char(';') + m_values.bannerName;
}

bool TOption::logoControlsEnabled() const
{
    return isChecked(QStringLiteral("Grafik"));
}

bool TOption::bannerControlsEnabled() const
{
    return isChecked(QStringLiteral("WerbeGraf"));
}

void TOption::loadLogoPreview(bool reportFailure)
{
    // The preview is cleared first so a missing or unreadable file leaves no old image behind.
    m_logoPreview = QImage();
    m_logoPreviewVisible = false;
    const QString path = logoPath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Failures are reported only when asked, i.e. right after the logo was picked; silent loads
    // just leave the preview hidden.
    if (!m_logoPreview.load(path)) {
        if (reportFailure)
            m_ui.message(MsgKind::Error, ListGraphics::unreadableText(path), Buttons::Ok);
        return;
    }
    m_logoPreviewVisible = true;
}

void TOption::checkBitmapsOnShow()
{
    // Both checks also run when no name is set, so a checked option without a bitmap gives its
    // notice.
    const QString logo = m_graphicsFolder + logoFileName();
    if (isChecked(QStringLiteral("Grafik")) && !QFileInfo(logo).isFile())
        m_ui.message(MsgKind::Information, ListGraphics::logoMissingText(logo), Buttons::Ok);
    const QString banner = m_graphicsFolder + bannerFileName();
    if (isChecked(QStringLiteral("WerbeGraf")) && !QFileInfo(banner).isFile())
        m_ui.message(MsgKind::Information, ListGraphics::bannerMissingText(banner), Buttons::Ok);
}

void TOption::LogoBrowseClick()
{
    browseBitmap(true);
}

void TOption::BannerBrowseClick()
{
    browseBitmap(false);
}

void TOption::browseBitmap(bool logo)
{
    // Browsing is ignored while the matching "Grafik" or "WerbeGraf" option is unchecked.
    if (logo ? !logoControlsEnabled() : !bannerControlsEnabled())
        return;
    // The step is reset to 0 only on the normal path; an exception skips the reset and goes to
    // showNumberedError.
    setStepNumber(logo ? LogoStep : BannerStep);
    try {
        const FileDialogOptions options{
            logo ? QStringLiteral("Öffnen Logo-Grafik") : QStringLiteral("Öffnen Werbebanner"),
            logo ? QStringLiteral("Logo oben links (*.bmp)|*.bmp") : QStringLiteral("Werbebanner für Fußzeile (*.bmp)|*.bmp"),
            QStringLiteral("bmp"), m_graphicsFolder, logo ? logoFileName() : bannerFileName()};
        const auto picked = m_ui.openFile(options);
        // A cancelled dialog or an empty answer changes nothing.
        if (picked && !picked->isEmpty()) {
            const QString name = fileNameOf(*picked);
            if (!QFileInfo(*picked).isFile()) {
                m_ui.message(MsgKind::Information,
                             (logo ? QStringLiteral("Die Grafik für das Logo oben links\r")
                                   : QStringLiteral("Die Werbegrafik für den unteren Seitenrand\r"))
                                 + *picked + QStringLiteral("\rwurde nicht gefunden!"),
                             Buttons::Ok);
            } else if (name.size() > MaxBitmapNameLength) {
                m_ui.message(MsgKind::Error,
                             (logo ? QStringLiteral("Der Dateiname der Logo-Datei \"") : QStringLiteral("Der Dateiname der Werbegrafik \""))
                                 + name + QStringLiteral("\" ist zu lang!\rMaximal sind 18 Zeichen erlaubt."),
                             Buttons::Ok);
            } else {
                // Both bitmaps are found through one graphics folder: it is where the person
                // just picked from.
                m_graphicsFolder = IniFolderRules::withTrailingSeparator(QFileInfo(*picked).absolutePath());
                (logo ? m_values.logoName : m_values.bannerName) = bitmapName(name);
                // After a banner pick the logo preview is reloaded without reporting failures.
                loadLogoPreview(logo);
                emit changed();
            }
        }
        setStepNumber(0);
    } catch (const std::exception &) {
        // Any exception from the dialog ends up in the numbered error report; the values stay as
        // they were before the pick.
        showNumberedError(m_ui);
    }
}

} // namespace kelvane
