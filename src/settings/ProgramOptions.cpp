/*
 * Gives named access to the program's options in an IniFile. Each getter and setter maps to one
 * fixed section and key and goes through m_ini's typed helpers. Yes/no options are looked up by
 * name in flagKeys, folders by the Folder enumeration through folderName() under section
 * Verzeichnis, and club details by index into clubKeys. Nothing is cached here, so every read
 * reflects m_ini's current content.
 */
#include "settings/ProgramOptions.h"

#include "settings/IniFile.h"
#include "settings/IniFolderRules.h"

#include <cmath>

namespace kelvane {

namespace {

// These are the section names most options use; MO-Finale and Gruppen appear inline further down.
const QString Daten = QStringLiteral("Daten");
const QString Drucken = QStringLiteral("Drucken");
const QString Html = QStringLiteral("HTML");
const QString Club = QStringLiteral("Club");
const QString Verzeichnis = QStringLiteral("Verzeichnis");

// Describes one yes/no option: the name callers pass to flag() and setFlag(), and the section and
// key that hold its value.
struct FlagKey {
    const char *name; ///< the regatta field the option mirrors
    const char *section;
    const char *key;
};

// BugNr and NurBugNrAufListe were never kept in the program ini, so a new regatta lost the
// bow-number choice; they are kept now like the yacht-name pair.
const FlagKey flagKeys[] = {
    {"Land", "Daten", "Land"},
    {"CheckIn", "Daten", "CheckIn"},
    {"MeldeKarte", "Daten", "MeldeKarte"},
    {"SegelAnw", "Daten", "SegelAnweisung"},
    {"YachtNa_SNr", "Daten", "YachtName"},
    {"YNameListe", "Daten", "NurYachtNameAufListe"},
    {"Schiedsrichter", "Daten", "Schiedsrichter"},
    {"IndYstK", "Daten", "IndivYstKorrektur"},
    {"JGLang", "Daten", "Geburtsdatum"},
    {"DSV", "Daten", "KeineDSVNr"},
    {"ImmerYstick", "Daten", "ImmerYstick"},
    {"BugNr_SNr", "Daten", "BugNr"},
    {"BugNr_Liste", "Daten", "NurBugNrAufListe"},
    {"NmGeld", "Daten", "NachmeldeGeld"},
    {"NamenNeben", "Drucken", "NamenInReihe"},
    {"MarginsErweit", "Drucken", "Listenränder"},
    {"Grafik", "Drucken", "Logo"},
    {"WerbeGraf", "Drucken", "Footer"},
    {"HTM_Club", "HTML", "VeranstClub"},
    {"HTM_Veranst", "HTML", "VeranstName"},
    {"HTM_ErgKl", "HTML", "WertKlasse"},
    {"HTM_Datum", "HTML", "VeranstDatum"},
    {"HTM_PktSyst", "HTML", "PktSyst"},
    {"HTM_WertArt", "HTML", "WertArt"},
    {"HTM_WFLTR", "HTML", "WFLtr"},
    {"HTM_Jury", "HTML", "Jury"},
    {"HTM_Revier", "HTML", "Revier"},
    {"HTM_KopfErweit", "HTML", "Erweit_Kopf"},
};

const FlagKey *findFlag(const QString &name)
{
    // A linear, case-insensitive search on the name field only. The first match wins, and an
    // unknown name gives null.
    for (const FlagKey &k : flagKeys)
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// Indexed by ClubField, so this order must match that enumeration.
const char *const clubKeys[ProgramOptions::ClubFieldCount] = {"Abkuerzung", "Name", "Strasse", "Ort", "Tel", "Revier"};

QString folderName(ProgramOptions::Folder which)
{
    using F = ProgramOptions::Folder;
    // A value outside the enumeration falls through to an empty key name.
    switch (which) {
    case F::TextList: return QStringLiteral("TextDatei");
    case F::HtmlList: return QStringLiteral("HtmlDatei");
    case F::CsvImport: return QStringLiteral("CSVImportDatei");
    case F::CsvExport: return QStringLiteral("CSVExportDatei");
    case F::RegistrationCsv: return QStringLiteral("MeldeCSVDatei");
    case F::MasterOpen: return QStringLiteral("StammLesen");
    case F::MasterSaveAs: return QStringLiteral("StammSpeichern");
    case F::MasterDelete: return QStringLiteral("StammLoeschen");
    case F::MasterExport: return QStringLiteral("StammExport");
    case F::Publish: return QStringLiteral("Veroeffentlichen");
    case F::ClubsDatabase: return QStringLiteral("ClubLesen");
    case F::BoatsDatabase: return QStringLiteral("BootLesen");
    case F::GroupOpen: return QStringLiteral("DatenLesen");
    case F::GroupSave: return QStringLiteral("DatenSpeichern");
    case F::BackupSource: return QStringLiteral("BackupInput");
    case F::BackupTarget: return QStringLiteral("BackupOutput");
    }
    return {};
}

} // namespace

ProgramOptions::Key ProgramOptions::folderKey(Folder which)
{
    // This is public so IniFolderRules can read and rewrite the folder values by section and key.
    return {Verzeichnis, folderName(which)};
}

ProgramOptions::Key ProgramOptions::graphicsFolderKey()
{
    // The graphics folder lives in Drucken rather than Verzeichnis, so it has its own key function
    // beside folderKey().
    return {Drucken, QStringLiteral("GrafikDir")};
}

const QStringList &ProgramOptions::currentFactors()
{
    // Built once on first use. The first entry is also the fallback for unreadable or out-of-range
    // factors.
    static const QStringList factors{QStringLiteral("0,75"), QStringLiteral("0,80"), QStringLiteral("0,85"),
                                     QStringLiteral("0,90"), QStringLiteral("0,95"), QStringLiteral("1,00")};
    return factors;
}

QString ProgramOptions::normalisedFactor(const QString &text)
{
    QString t = text.trimmed();
    // Point and comma are both accepted, and listed factors are matched in comma form, so "0.80"
    // returns "0,80".
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    if (currentFactors().contains(t))
        return t;
    bool ok = false;
    const double d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Anything that is not a number, or lies below 0.75 or above 1.0, gives "0,75".
    if (!ok || d < 0.75 || d > 1.0)
        return currentFactors().front();
    // Other values are rounded to the nearest 0.05: "0,83" gives 0.83 × 20 = 16.6, rounded to 17,
    // then divided by 20 to give 0.85, written "0,85".
    return QString::number(std::round(d * 20.0) / 20.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool ProgramOptions::flag(const QString &name) const
{
    const FlagKey *k = findFlag(name);
    // An unknown name and an absent key both read as false.
    return k && m_ini.boolValue(QString::fromUtf8(k->section), QString::fromUtf8(k->key));
}

void ProgramOptions::setFlag(const QString &name, bool on)
{
    // Setting an unknown name does nothing, so no stray key is written.
    if (const FlagKey *k = findFlag(name))
        m_ini.setBool(QString::fromUtf8(k->section), QString::fromUtf8(k->key), on);
}

// An absent or non-numeric SekWert reads as 0.
int ProgramOptions::secondaryScorings() const { return m_ini.intValue(Daten, QStringLiteral("SekWert"), 0); }
void ProgramOptions::setSecondaryScorings(int count) { m_ini.setInt(Daten, QStringLiteral("SekWert"), count); }
// The getter returns the stored text unparsed while the setter writes an int as decimal text;
// courseUnit, nameLayout and logoShape work the same way.
QString ProgramOptions::windUnit() const { return m_ini.value(Daten, QStringLiteral("Wind")); }
void ProgramOptions::setWindUnit(int unit) { m_ini.setInt(Daten, QStringLiteral("Wind"), unit); }
QString ProgramOptions::courseUnit() const { return m_ini.value(Daten, QStringLiteral("Bahn")); }
void ProgramOptions::setCourseUnit(int unit) { m_ini.setInt(Daten, QStringLiteral("Bahn"), unit); }

QString ProgramOptions::currentFactor() const
{
    // The factor is normalised on every read, while setCurrentFactor() stores its argument
    // unchanged. An absent key reads as "0,75".
    return normalisedFactor(m_ini.value(Daten, QStringLiteral("StromFaktor")));
}

void ProgramOptions::setCurrentFactor(const QString &factor) { m_ini.setValue(Daten, QStringLiteral("StromFaktor"), factor); }

QString ProgramOptions::nameLayout() const { return m_ini.value(Drucken, QStringLiteral("NamensStruktur")); }
void ProgramOptions::setNameLayout(int layout) { m_ini.setInt(Drucken, QStringLiteral("NamensStruktur"), layout); }
QString ProgramOptions::logoShape() const { return m_ini.value(Drucken, QStringLiteral("LogoForm")); }
void ProgramOptions::setLogoShape(int shape) { m_ini.setInt(Drucken, QStringLiteral("LogoForm"), shape); }
// The margins accept a decimal point or comma on read and are written with a comma by setReal();
// an absent value gives 0.0.
double ProgramOptions::topMargin() const { return m_ini.realValue(Drucken, QStringLiteral("Rand_Oben")); }
void ProgramOptions::setTopMargin(double mm) { m_ini.setReal(Drucken, QStringLiteral("Rand_Oben"), mm); }
double ProgramOptions::bottomMargin() const { return m_ini.realValue(Drucken, QStringLiteral("Rand_Unten")); }
void ProgramOptions::setBottomMargin(double mm) { m_ini.setReal(Drucken, QStringLiteral("Rand_Unten"), mm); }
QString ProgramOptions::language() const { return m_ini.value(Drucken, QStringLiteral("Sprache")); }
void ProgramOptions::setLanguage(const QString &language) { m_ini.setValue(Drucken, QStringLiteral("Sprache"), language); }
QString ProgramOptions::logoPath() const { return m_ini.value(Drucken, QStringLiteral("LogoGrafik")); }
void ProgramOptions::setLogoPath(const QString &path) { m_ini.setValue(Drucken, QStringLiteral("LogoGrafik"), path); }
QString ProgramOptions::bannerPath() const { return m_ini.value(Drucken, QStringLiteral("FooterGrafik")); }
void ProgramOptions::setBannerPath(const QString &path) { m_ini.setValue(Drucken, QStringLiteral("FooterGrafik"), path); }

QString ProgramOptions::graphicsFolder(const QString &programFolder) const
{
    const Key k = graphicsFolderKey();
    const QString folder = m_ini.value(k.section, k.key).trimmed();
    // An empty or absent GrafikDir falls back to programFolder, and the result ends with a
    // separator either way: "E:\Kelvane" gives "E:\Kelvane\".
    return IniFolderRules::withTrailingSeparator(folder.isEmpty() ? programFolder : folder);
}

void ProgramOptions::setGraphicsFolder(const QString &folder)
{
    const Key k = graphicsFolderKey();
    // The folder is stored as given, with no separator added; graphicsFolder() adds it on read.
    m_ini.setValue(k.section, k.key, folder);
}
// An absent or non-numeric value reads as 1 here and as -1 for TeamStreicher.
int ProgramOptions::prizeGivingChoice() const { return m_ini.intValue(Drucken, QStringLiteral("Siegerehrung"), 1); }
void ProgramOptions::setPrizeGivingChoice(int choice) { m_ini.setInt(Drucken, QStringLiteral("Siegerehrung"), choice); }
int ProgramOptions::teamDiscards() const { return m_ini.intValue(Drucken, QStringLiteral("TeamStreicher"), -1); }
void ProgramOptions::setTeamDiscards(int discards) { m_ini.setInt(Drucken, QStringLiteral("TeamStreicher"), discards); }

QString ProgramOptions::htmlFontSizes() const { return m_ini.value(Html, QStringLiteral("FontGroesse")); }
void ProgramOptions::setHtmlFontSizes(const QString &digits) { m_ini.setValue(Html, QStringLiteral("FontGroesse"), digits); }

QString ProgramOptions::club(ClubField field) const
{
    // An out-of-range field reads as empty, and setClub() ignores one.
    return field < ClubFieldCount ? m_ini.value(Club, QString::fromLatin1(clubKeys[field])) : QString();
}

void ProgramOptions::setClub(ClubField field, const QString &text)
{
    if (field < ClubFieldCount)
        m_ini.setValue(Club, QString::fromLatin1(clubKeys[field]), text);
}

// The value is returned as stored, without the trailing separator graphicsFolder() adds.
QString ProgramOptions::folder(Folder which) const { return m_ini.value(Verzeichnis, folderName(which)); }
void ProgramOptions::setFolder(Folder which, const QString &path) { m_ini.setValue(Verzeichnis, folderName(which), path); }

int ProgramOptions::qualifyingClass() const
{
    // An absent or non-numeric QualiPKl reads as 0.
    return m_ini.intValue(QStringLiteral("MO-Finale"), QStringLiteral("QualiPKl"), 0);
}

bool ProgramOptions::groupWarningOff() const
{
    // Only numbers count here: any non-zero integer means on, while a word such as "true" reads as
    // off, unlike boolValue().
    return m_ini.intValue(QStringLiteral("Gruppen"), QStringLiteral("WarnungAus"), 0) != 0;
}

void ProgramOptions::setGroupWarningOff(bool off)
{
    // Writes "1" or "0", the same text setBool() writes.
    m_ini.setValue(QStringLiteral("Gruppen"), QStringLiteral("WarnungAus"), off ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProgramOptions::setQualifyingClass(int classNr)
{
    // The class number is stored as decimal text, as setInt() would write it.
    m_ini.setValue(QStringLiteral("MO-Finale"), QStringLiteral("QualiPKl"), QString::number(classNr));
}

} // namespace kelvane
