/*
 * Checks that TableDefs gives each table letter, and each long-lived database, exactly the field
 * list, table name and indexes expected, so files written elsewhere still open. The expected lists
 * are kept as space-separated name:code tokens. `lines` turns them into one line per field, and
 * `listing` renders the actual FieldDef vector in the same shape. Each check therefore compares
 * two strings, and a mismatch shows a per-field diff. An unknown letter must give an empty list.
 */
#include "data/TableDefs.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvane;

namespace {

// One line per field: name, ':' and T<width>, S (small integer), F (float) or L (logical); on a
// mismatch the test prints a line diff. Files written elsewhere must open here, so every name,
// type, width and position is pinned.
std::string listing(const QVector<FieldDef> &fields)
{
    // Builds the rendering in field order, so a field that moves shows up as a mismatch even when
    // every name and type is still present.
    std::string out;
    for (const FieldDef &f : fields) {
        out += f.name.toStdString() + ':';
        switch (f.type) {
        // Only text fields print their width, so a width stored on another type goes unchecked.
        // For example, {"SNr", Text, 10} renders as "SNr:T10".
        case FieldType::Text: out += 'T' + std::to_string(f.width); break;
        case FieldType::SmallInt: out += 'S'; break;
        case FieldType::Float: out += 'F'; break;
        case FieldType::Logical: out += 'L'; break;
        }
        // Each field ends with its own newline, so the rendering matches `lines` token for token
        // and a diff names the field that differs.
        out += '\n';
    }
    return out;
}

// Splits on single spaces and skips empty parts, so the adjacent literals below may join with any
// number of spaces. For example, "A:T1  B:L" becomes "A:T1\nB:L\n", the same shape `listing`
// produces.
std::string lines(const char *tokens)
{
    std::string out;
    for (const QString &t : QString::fromLatin1(tokens).split(u' ', Qt::SkipEmptyParts))
        out += t.toStdString() + '\n';
    return out;
}

// Expected fields of table letter 'R', in stored order; names keep their exact case and
// underscores.
const char *const Regatta =
    "RegName:T40 RegDatum:T18 WfLeiter:T30 Schiedsrichter:L SchiedsrName:T30 Land:L LastLK:T3 "
    "YachtNa_SNr:L YNameListe:L IndYstK:L JGLang:L KombiWert:S CheckIn:L MeldeKarte:L "
    "SegelAnw:L Wind:T1 Bahn:T1 NamenStrukt:T1 NamenNeben:L MarginsErweit:L TopMargin:F "
    "BottomMargin:F Grafik:L GrafikName:T30 GrafikForm:T1 GrupArt:S GrupZahl:S GrupPaare:S "
    "GrupGoldZahl:S GrupGoldKlNr:S GrupSilberKlNr:S GrupWfn:L DSV:L Sprache:T8 "
    "HTM_KopfErweit:L HTM_Club:L HTM_ErgKl:L HTM_Veranst:L HTM_WFLTR:L HTM_Jury:L "
    "HTM_PktSyst:L HTM_WertArt:L ReserveS:S WerbeGraf:L HTM_Datum:L HTM_Revier:L HTM_Param:L "
    "MOF_FinWf:L BugNr_SNr:L BugNr_Liste:L NmGeld:L ResA1:T1 ResA5:T5 MOF_Parameter:T20 "
    "FontHTMKopf:T9 ReservB:L RegBemerk:T250 Regelwerk:T6";

// Expected fields of letter 'K'. "MO-F" shows that a field name may hold a hyphen.
const char *const Klassen =
    "KlNr:S KlName:T25 Wert_Art:T1 W_Art:T25 Erg_Art:T1 E_Art:T15 Pkt_System:T3 RL_Wert:L "
    "Q_Fakt:F Msch_St:T1 Jahrgang:L Kl_Art:T1 GR_Wert:L Anz_Segler:S ZtVersatz:T30 "
    "StartZeit:T120 Gewert_Ok:T1 Gewert_Wf:T15 Anz_Strei:S PrimWert:L Erg_Status:S "
    "DrProtokoll:S WeDetails:S MO-F:L TeamWertung:L ReserveF:F ReserveA5:T5 ResB:L "
    "KlHinweis:T250";

// Expected fields of letter 'S', with helmsman and two crew blocks of six fields each.
const char *const Segler =
    "SSNr:T22 LNr:S Nat:T3 SNr:T10 YachtName:T16 "
    "StmName:T20 StmVName:T15 StmJG:T2 StmJGL:T8 StmClub:T8 StmDSV:T5 "
    "VschName:T20 VschVName:T15 VschJG:T2 VschJGL:T8 VschClub:T8 VschDSV:T5 "
    "Vsch2Name:T20 Vsch2VName:T15 Vsch2JG:T2 Vsch2JGL:T8 Vsch2Club:T8 Vsch2DSV:T5 "
    "Boot:T30 Ystck:T3 YstckK:T2 YKGrund:T16 ILC:F GPH:F PLT:F PLD:F PKl:T2 SavePKl:T2 "
    "SK1:T2 SK2:T2 SK3:T2 SK4:T2 SK5:T2 QualRg:S Gruppe:T1 StGeld:F ZArt:T1 StGeld2:F "
    "ResA1:T1 MeldeKarte:L SegelAnw:L CheckIn:L Count:S BerechRg:T3 GesegRg:T3 GestopZt:T8 "
    "GesegZt:T8 Tage:T1 StartZt:T8 ZielZt:T8 BerechZt:T8 WfPk:T5 WiedGutPk:T5 DNF:T3 "
    "GesamtRg:S GesamtPk:T7 RLPk:T6 Sort:T20 StmStrasse:T30 StmPLZOrt:T30 StmTel:T16 "
    "StmEMail:T35 Sonstiges:T12 Reserve:T5 ReserveB:L AnzZFP:S Team:T1 BugNr:T12 ResS:S";

// Expected fields of letter 'E'; SSNr and Wfx together form its primary key below.
const char *const Ergeb =
    "SSNr:T22 Wfx:S Wf:S Nat:T3 SNr:T10 GesegRang:T3 BerechRang:T5 GestopZeit:T8 GesegZeit:T8 "
    "Tage:T1 StartZeit:T8 IndStartZt:T8 BerechZeit:T8 WfPkt:T11 WiedgutPkt:T5 DNF:T3 PKlGr:T2 "
    "Reserve:T8 AnzZFP:S ResS:S ResA5:T5";

const char *const Wf =
    "KlWf:T6 KlNr:T2 WfNr:T2 WfArt:T11 StartDatum:T10 WfStart:T5 EndeDatum:T10 ZielErster:T5 "
    "WfEnde:T5 WindStaerke:T5 WindSt:T5 WindStKmh:T5 WindStKn:T5 WindRichtung:T5 "
    "BahnLaenge:T6 BahnL:T6 StromG:T5 MGeschw:T5 SegGemeldet:T5 SegGestartet:T5 "
    "SegGezeitet:T5 PkDnf:T7 PkDna:T7 PkDns:T7 Reserve:T5 WfBemerkung:T250";

// Expected fields of letter 'C': the key SSNr followed by three crew blocks, Crew4 to Crew6, of
// six fields each.
const char *const Crew =
    "SSNr:T22 "
    "Crew4Name:T20 Crew4VName:T15 Crew4JG:T2 Crew4JGL:T8 Crew4Club:T8 Crew4DSV:T5 "
    "Crew5Name:T20 Crew5VName:T15 Crew5JG:T2 Crew5JGL:T8 Crew5Club:T8 Crew5DSV:T5 "
    "Crew6Name:T20 Crew6VName:T15 Crew6JG:T2 Crew6JGL:T8 Crew6Club:T8 Crew6DSV:T5";

// Expected fields of the long-lived database returned by stammFields.
const char *const Stamm =
    "IndName:T35 StmName:T20 StmVName:T15 SSNr:T10 Nat:T3 SNr:T10 YachtName:T16 StmJG:T2 "
    "StmJGL:T8 StmClub:T8 StmDSV:T5 "
    "VschName:T20 VschVName:T15 VschJG:T2 VschJGL:T8 VschClub:T8 VschDSV:T5 "
    "Vsch2Name:T20 Vsch2VName:T15 Vsch2JG:T2 Vsch2JGL:T8 Vsch2Club:T8 Vsch2DSV:T5 "
    "Boot:T30 Ystck:T3 YstckK:T2 YKGrund:T16 GPH:F ILC:F StmStrasse:T30 StmPLZOrt:T30 "
    "StmTel:T16 StmEMail:T35 Sonstiges:T12 RegDatum:T18 RegName:T40 KlName:T25 Reserve:T5 "
    "ReserveB:L ReserveS:S";

const char *const Clubs = "ClubIndex:T10 Club:T8 DSVNr:T5 ClubName:T65 Bemerkung:T50";

const char *const Boote =
    "BootIndex:T32 Aktiv:T1 Boot:T30 Ystick:T3 Yst:S AB:T2 Def:T10 Kategorie:T20 Bemerkung:T50";

TEST(TableDefs, RegattaTablesHaveTheirExactFieldLists)
{
    // Each table letter maps to one list; the letters here match those in the Row table further
    // down.
    EXPECT_EQ(listing(TableDefs::fields(u'R')), lines(Regatta));
    EXPECT_EQ(listing(TableDefs::fields(u'K')), lines(Klassen));
    EXPECT_EQ(listing(TableDefs::fields(u'S')), lines(Segler));
    EXPECT_EQ(listing(TableDefs::fields(u'E')), lines(Ergeb));
    EXPECT_EQ(listing(TableDefs::fields(u'W')), lines(Wf));
    EXPECT_EQ(listing(TableDefs::fields(u'C')), lines(Crew));
    // An unknown letter yields an empty list rather than an error.
    EXPECT_TRUE(TableDefs::fields(u'X').isEmpty());
}

TEST(TableDefs, LongLivedDatabasesHaveTheirExactFieldLists)
{
    EXPECT_EQ(listing(TableDefs::stammFields()), lines(Stamm));
    EXPECT_EQ(listing(TableDefs::clubsFields()), lines(Clubs));
    EXPECT_EQ(listing(TableDefs::bootsFields()), lines(Boote));
}

TEST(TableDefs, NamesAndIndexes)
{
    using Idx = QVector<QPair<QString, QString>>;
    // One expected row per table letter: the table name, the primary index expression and the
    // ordered (name, expression) secondary pairs. An empty primary, as for 'R', means no primary
    // index. A compound key is written with ';', as in "SSNr;Wfx". A secondary name may be upper
    // case while its expression keeps the field's case, such as "YACHTNAME" over "YachtName".
    struct Row {
        char letter;
        const char *name;
        const char *primary;
        Idx secondary;
    };
    const Row rows[] = {
        {'R', "Regatta", "", {}},
        {'K', "Klassen", "KlNr", {}},
        {'S', "Segler", "SSNr",
         {{"PKl", "PKl"}, {"YACHTNAME", "YachtName"}, {"BugNr", "BugNr"}, {"COUNT", "Count"},
          {"GESEGRG", "GesegRg"}, {"SORT", "Sort"}}},
        {'E', "Ergeb", "SSNr;Wfx", {{"Wf", "Wf"}}},
        {'W', "Wf", "KlWf", {}},
        {'C', "Crew", "SSNr", {}},
    };
    for (const Row &r : rows) {
        // Tags any failure in the loop with the letter being checked.
        SCOPED_TRACE(r.letter);
        const QChar letter = QLatin1Char(r.letter);
        EXPECT_EQ(TableDefs::tableName(letter), QLatin1String(r.name));
        EXPECT_EQ(TableDefs::primaryIndex(letter), QLatin1String(r.primary));
        // QVector equality is order-sensitive, so the secondaries must also come back in this
        // order.
        EXPECT_EQ(TableDefs::secondaryIndexes(letter), r.secondary);
    }
    // The club and boat databases report their primary index names through separate accessors.
    EXPECT_EQ(TableDefs::clubsPrimaryIndex(), QStringLiteral("ClubIndex"));
    EXPECT_EQ(TableDefs::bootsPrimaryIndex(), QStringLiteral("BootIndex"));
}

} // namespace
