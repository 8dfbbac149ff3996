/*
 * Describes the fields of each regatta table, by the letter R, K, S, E, W or C, and of the Stamm,
 * club and boat files: name, type, and a width for text fields. Each list is built once by its
 * make function, on first use, into a function-local static. It is handed out by a const reference
 * that stays valid for the whole run. Alongside come each table's primary index as a
 * semicolon-separated field list, the secondary indexes of Segler and Ergeb, and the table names.
 * Letters are matched exactly, and an unknown one yields an empty list or string.
 */
#include "data/TableDefs.h"

namespace kelvane::TableDefs {

namespace {

// Only text fields carry a width; the other types get 0.
FieldDef text(const char *name, int width) { return {QString::fromLatin1(name), FieldType::Text, width}; }
FieldDef smallInt(const char *name) { return {QString::fromLatin1(name), FieldType::SmallInt, 0}; }
FieldDef real(const char *name) { return {QString::fromLatin1(name), FieldType::Float, 0}; }
FieldDef logical(const char *name) { return {QString::fromLatin1(name), FieldType::Logical, 0}; }

// Every sailor of a boat is stored as the same six items under a per-person prefix
// ("Stm", "Vsch", "Vsch2", "Crew4" …).
void appendPerson(QVector<FieldDef> &list, const QString &prefix)
{
    // One person takes 20 + 15 + 2 + 8 + 8 + 5 = 58 characters of text over its six fields.
    list << FieldDef{prefix + QLatin1String("Name"), FieldType::Text, 20}
         << FieldDef{prefix + QLatin1String("VName"), FieldType::Text, 15}
         << FieldDef{prefix + QLatin1String("JG"), FieldType::Text, 2}
         << FieldDef{prefix + QLatin1String("JGL"), FieldType::Text, 8}
         << FieldDef{prefix + QLatin1String("Club"), FieldType::Text, 8}
         << FieldDef{prefix + QLatin1String("DSV"), FieldType::Text, 5};
}

QVector<FieldDef> makeRegatta()
{
    // The list order is the field order of the regatta record.
    return {
        text("RegName", 40),       text("RegDatum", 18),      text("WfLeiter", 30),
        logical("Schiedsrichter"), text("SchiedsrName", 30),  logical("Land"),
        text("LastLK", 3),         logical("YachtNa_SNr"),    logical("YNameListe"),
        logical("IndYstK"),        logical("JGLang"),         smallInt("KombiWert"),
        logical("CheckIn"),        logical("MeldeKarte"),     logical("SegelAnw"),
        text("Wind", 1),           text("Bahn", 1),           text("NamenStrukt", 1),
        logical("NamenNeben"),     logical("MarginsErweit"),  real("TopMargin"),
        real("BottomMargin"),      logical("Grafik"),         text("GrafikName", 30),
        text("GrafikForm", 1),     smallInt("GrupArt"),       smallInt("GrupZahl"),
        smallInt("GrupPaare"),     smallInt("GrupGoldZahl"),  smallInt("GrupGoldKlNr"),
        smallInt("GrupSilberKlNr"), logical("GrupWfn"),       logical("DSV"),
        text("Sprache", 8),        logical("HTM_KopfErweit"), logical("HTM_Club"),
        logical("HTM_ErgKl"),      logical("HTM_Veranst"),    logical("HTM_WFLTR"),
        logical("HTM_Jury"),       logical("HTM_PktSyst"),    logical("HTM_WertArt"),
        smallInt("ReserveS"),      logical("WerbeGraf"),      logical("HTM_Datum"),
        logical("HTM_Revier"),     logical("HTM_Param"),      logical("MOF_FinWf"),
        logical("BugNr_SNr"),      logical("BugNr_Liste"),    logical("NmGeld"),
        text("ResA1", 1),          text("ResA5", 5),          text("MOF_Parameter", 20),
        text("FontHTMKopf", 9),    logical("ReservB"),        text("RegBemerk", 250),
        // Added later: groups written before lack it and get it, empty, when they are opened.
        text("Regelwerk", 6),
    };
}

QVector<FieldDef> makeKlassen()
{
    // KlNr is this table's primary key and a SmallInt, while the Wf table keeps its own KlNr as
    // two characters of text.
    return {
        smallInt("KlNr"),       text("KlName", 25),       text("Wert_Art", 1),
        text("W_Art", 25),      text("Erg_Art", 1),       text("E_Art", 15),
        text("Pkt_System", 3),  logical("RL_Wert"),       real("Q_Fakt"),
        text("Msch_St", 1),     logical("Jahrgang"),      text("Kl_Art", 1),
        // Spelled GR_ in the file; the views say Gr_Wert, which works because names are
        // looked up without regard to case.
        logical("GR_Wert"),     smallInt("Anz_Segler"),   text("ZtVersatz", 30),
        text("StartZeit", 120), text("Gewert_Ok", 1),     text("Gewert_Wf", 15),
        smallInt("Anz_Strei"),  logical("PrimWert"),      smallInt("Erg_Status"),
        smallInt("DrProtokoll"), smallInt("WeDetails"),   logical("MO-F"),
        logical("TeamWertung"), real("ReserveF"),         text("ReserveA5", 5),
        logical("ResB"),        text("KlHinweis", 250),
    };
}

QVector<FieldDef> makeSegler()
{
    // SSNr, 22 characters, is the primary key of both Segler and Crew and the first field of
    // Ergeb's key.
    QVector<FieldDef> f{text("SSNr", 22), smallInt("LNr"), text("Nat", 3), text("SNr", 10),
                        text("YachtName", 16)};
    // An entry holds three people here, Stm, Vsch and Vsch2, at six fields each; Crew4 to Crew6
    // are in the Crew table.
    appendPerson(f, QStringLiteral("Stm"));
    appendPerson(f, QStringLiteral("Vsch"));
    appendPerson(f, QStringLiteral("Vsch2"));
    // PKl, SavePKl and SK1 to SK5 are two-character texts, the fields classAnyFilter compares.
    // Count, which the COUNT index and the finish-window filters read, is a SmallInt.
    f << text("Boot", 30) << text("Ystck", 3) << text("YstckK", 2) << text("YKGrund", 16)
      << real("ILC") << real("GPH") << real("PLT") << real("PLD")
      << text("PKl", 2) << text("SavePKl", 2)
      << text("SK1", 2) << text("SK2", 2) << text("SK3", 2) << text("SK4", 2) << text("SK5", 2)
      << smallInt("QualRg") << text("Gruppe", 1) << real("StGeld") << text("ZArt", 1)
      << real("StGeld2") << text("ResA1", 1) << logical("MeldeKarte") << logical("SegelAnw")
      << logical("CheckIn") << smallInt("Count") << text("BerechRg", 3) << text("GesegRg", 3)
      << text("GestopZt", 8) << text("GesegZt", 8) << text("Tage", 1) << text("StartZt", 8)
      << text("ZielZt", 8) << text("BerechZt", 8) << text("WfPk", 5) << text("WiedGutPk", 5)
      << text("DNF", 3) << smallInt("GesamtRg") << text("GesamtPk", 7) << text("RLPk", 6)
      << text("Sort", 20) << text("StmStrasse", 30) << text("StmPLZOrt", 30)
      << text("StmTel", 16) << text("StmEMail", 35) << text("Sonstiges", 12)
      << text("Reserve", 5) << logical("ReserveB") << smallInt("AnzZFP") << text("Team", 1)
      << text("BugNr", 12) << smallInt("ResS");
    return f;
}

QVector<FieldDef> makeErgeb()
{
    // Ergeb rows are keyed by SSNr and Wfx together; Wf, which has its own secondary index, is the
    // field FilterRace filters on.
    return {
        text("SSNr", 22),       smallInt("Wfx"),         smallInt("Wf"),
        text("Nat", 3),         text("SNr", 10),         text("GesegRang", 3),
        text("BerechRang", 5),  text("GestopZeit", 8),   text("GesegZeit", 8),
        text("Tage", 1),        text("StartZeit", 8),    text("IndStartZt", 8),
        text("BerechZeit", 8),  text("WfPkt", 11),        text("WiedgutPkt", 5),
        text("DNF", 3),         text("PKlGr", 2),        text("Reserve", 8),
        smallInt("AnzZFP"),     smallInt("ResS"),        text("ResA5", 5),
    };
}

QVector<FieldDef> makeWf()
{
    // KlWf, six characters, is the key; KlNr and WfNr are held as text.
    return {
        text("KlWf", 6),          text("KlNr", 2),         text("WfNr", 2),
        text("WfArt", 11),        text("StartDatum", 10),  text("WfStart", 5),
        text("EndeDatum", 10),    text("ZielErster", 5),   text("WfEnde", 5),
        text("WindStaerke", 5),   text("WindSt", 5),       text("WindStKmh", 5),
        text("WindStKn", 5),      text("WindRichtung", 5), text("BahnLaenge", 6),
        text("BahnL", 6),         text("StromG", 5),       text("MGeschw", 5),
        text("SegGemeldet", 5),   text("SegGestartet", 5), text("SegGezeitet", 5),
        text("PkDnf", 7),         text("PkDna", 7),        text("PkDns", 7),
        text("Reserve", 5),       text("WfBemerkung", 250),
    };
}

QVector<FieldDef> makeCrew()
{
    // Each row is keyed by SSNr as in Segler and holds 1 + 3 × 6 = 19 fields, for crew members
    // Crew4 to Crew6.
    QVector<FieldDef> f{text("SSNr", 22)};
    appendPerson(f, QStringLiteral("Crew4"));
    appendPerson(f, QStringLiteral("Crew5"));
    appendPerson(f, QStringLiteral("Crew6"));
    return f;
}

QVector<FieldDef> makeStamm()
{
    // SSNr here is the bare sail-number key of the master record, not the 22-character entry key.
    QVector<FieldDef> f{text("IndName", 35), text("StmName", 20), text("StmVName", 15),
                        text("SSNr", 10), text("Nat", 3), text("SNr", 10), text("YachtName", 16),
                        text("StmJG", 2), text("StmJGL", 8), text("StmClub", 8), text("StmDSV", 5)};
    // The helmsman's fields above are listed one by one between the key and boat fields. Their
    // names match appendPerson("Stm"), but their order does not. Vsch and Vsch2 follow as in
    // Segler.
    appendPerson(f, QStringLiteral("Vsch"));
    appendPerson(f, QStringLiteral("Vsch2"));
    // GPH comes before ILC here, the reverse of Segler, so the two layouts do not share positions.
    f << text("Boot", 30) << text("Ystck", 3) << text("YstckK", 2) << text("YKGrund", 16)
      << real("GPH") << real("ILC")
      << text("StmStrasse", 30) << text("StmPLZOrt", 30) << text("StmTel", 16)
      << text("StmEMail", 35) << text("Sonstiges", 12)
      << text("RegDatum", 18) << text("RegName", 40) << text("KlName", 25)
      << text("Reserve", 5) << logical("ReserveB") << smallInt("ReserveS");
    return f;
}

QVector<FieldDef> makeClubs()
{
    // ClubIndex is the key; Club has the same 8 characters as each person's Club field.
    return {text("ClubIndex", 10), text("Club", 8), text("DSVNr", 5), text("ClubName", 65),
            text("Bemerkung", 50)};
}

QVector<FieldDef> makeBoots()
{
    // BootIndex, 32 characters, is the key; Boot has the same 30 characters as the Boot field of
    // Segler and Stamm.
    return {text("BootIndex", 32), text("Aktiv", 1),      text("Boot", 30),
            text("Ystick", 3),     smallInt("Yst"),       text("AB", 2),
            text("Def", 10),       text("Kategorie", 20), text("Bemerkung", 50)};
}

} // namespace

const QVector<FieldDef> &fields(QChar letter)
{
    // All six regatta lists are built together on the first call with any letter. C++ initializes
    // each static once, even when first calls run concurrently.
    static const QVector<FieldDef> regatta = makeRegatta();
    static const QVector<FieldDef> klassen = makeKlassen();
    static const QVector<FieldDef> segler = makeSegler();
    static const QVector<FieldDef> ergeb = makeErgeb();
    static const QVector<FieldDef> wf = makeWf();
    static const QVector<FieldDef> crew = makeCrew();
    // The empty list gives a lasting reference for letters without a table.
    static const QVector<FieldDef> none;
    // The letter is compared as given, so 's' gets the empty list, while TDataModule2::viewsOf
    // upper-cases its letter first.
    switch (letter.unicode()) {
    case 'R': return regatta;
    case 'K': return klassen;
    case 'S': return segler;
    case 'E': return ergeb;
    case 'W': return wf;
    case 'C': return crew;
    default: return none;
    }
}

const QVector<FieldDef> &stammFields()
{
    static const QVector<FieldDef> f = makeStamm();
    return f;
}

const QVector<FieldDef> &clubsFields()
{
    static const QVector<FieldDef> f = makeClubs();
    return f;
}

const QVector<FieldDef> &bootsFields()
{
    static const QVector<FieldDef> f = makeBoots();
    return f;
}

QString primaryIndex(QChar letter)
{
    // R has no primary index and yields an empty string. Ergeb's key is two fields, SSNr then Wfx,
    // separated by a semicolon.
    switch (letter.unicode()) {
    case 'K': return QStringLiteral("KlNr");
    case 'S': return QStringLiteral("SSNr");
    case 'E': return QStringLiteral("SSNr;Wfx");
    case 'W': return QStringLiteral("KlWf");
    case 'C': return QStringLiteral("SSNr");
    default: return {};
    }
}

QVector<QPair<QString, QString>> secondaryIndexes(QChar letter)
{
    using P = QPair<QString, QString>;
    // Each pair is an index name and the field it orders by; YACHTNAME and COUNT are the names
    // TDataModule2 selects for Segler.
    switch (letter.unicode()) {
    case 'S':
        return {P{QStringLiteral("PKl"), QStringLiteral("PKl")},
                P{QStringLiteral("YACHTNAME"), QStringLiteral("YachtName")},
                P{QStringLiteral("BugNr"), QStringLiteral("BugNr")},
                P{QStringLiteral("COUNT"), QStringLiteral("Count")},
                P{QStringLiteral("GESEGRG"), QStringLiteral("GesegRg")},
                P{QStringLiteral("SORT"), QStringLiteral("Sort")}};
    case 'E':
        return {P{QStringLiteral("Wf"), QStringLiteral("Wf")}};
    default:
        return {};
    }
}

// The keys of the club and boat files are single index fields.
QString clubsPrimaryIndex() { return QStringLiteral("ClubIndex"); }
QString bootsPrimaryIndex() { return QStringLiteral("BootIndex"); }

QString tableName(QChar letter)
{
    // The letters are the same as in fields(), compared as given; an unknown letter gives an empty
    // name.
    switch (letter.unicode()) {
    case 'R': return QStringLiteral("Regatta");
    case 'K': return QStringLiteral("Klassen");
    case 'S': return QStringLiteral("Segler");
    case 'E': return QStringLiteral("Ergeb");
    case 'W': return QStringLiteral("Wf");
    case 'C': return QStringLiteral("Crew");
    default: return {};
    }
}

} // namespace kelvane::TableDefs
