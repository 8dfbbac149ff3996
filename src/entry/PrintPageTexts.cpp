/*
 * Supplies the German text of the description memo for each list type of the `Drucken` tab.
 * descriptionLines maps a list-type number to a fixed list of text lines. It is static and reads
 * no PrintPage state, so it can be called before any regatta is open, and it returns the same
 * lines on every call. Each entry of a returned list is one memo line: empty entries are the blank
 * lines between paragraphs, and a number without a case yields an empty list.
 */
#include "entry/PrintPage.h"

namespace kelvane {

// The switch runs on the raw list-type number, the same number a ListButton carries as its tag
// (for example 11, 131 or 249). There is no table behind it, so a new list type needs its own case
// here to get a description. Each line is built with QString::fromUtf16 from a char16_t literal,
// so umlauts and ß in words such as "gewählten" or "Schluß" reach the QString from the UTF-16
// literal directly, with no narrow-string decoding in between.
QStringList PrintPage::descriptionLines(int listType)
{
    // Every case returns at once, so no case falls through into the next. The caller gets a fresh
    // QStringList on each call and can change it without affecting later calls.
    switch (listType) {
    // Check-in list, type 11: the text gives one to three rows per entry, depending on crew size.
    // It says only primary classes are offered, and that several chosen classes are printed mixed
    // on one sheet. The header lists type 11 under both the sailor choice (all, with or without
    // check-in) and the empty-rows option.
    case 11:
        return {
            QString::fromUtf16(u"Check-In-Liste der gewählten Klasse."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format: DIN A4 hoch, ein- bis dreizeilig je nach der Mannschaftsstärke."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Schrift: Arial, 10 Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Die Liste soll den Melde-Prozess der Segler unterstützen."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Es werden nur die Primär-Klassen zur Wahl angeboten."),
            QString::fromUtf16(u"Werden mehrere Klassen-Nummern gleichzeitig gewählt, so werden die Segler aller gewählten Klassen gemischt auf das gleiche Blatt gedruckt."),
        };
    // Entry list, type 12: the optional contents are split over several short entries, and the
    // continuation entries start with two spaces so they stay indented under their dash line in
    // the memo. The closing line says club names are printed only when DSV numbers were allowed
    // under the options.
    case 12:
        return {
            QString::fromUtf16(u"Melde-Liste der gewählten Klasse."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format:  DIN A4 hoch, mehrzeilig je nach der Mannschaftsstärke."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Schrift: Arial, 10 Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Die Liste enthält die Melde-Daten der Segler."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Wahlweise werden "),
            QString::fromUtf16(u"- die Namen der Segel-Clubs oder"),
            QString::fromUtf16(u"- die Klassen-Zuordnung der Segler und "),
            QString::fromUtf16(u"- bei Yardstick- oder ORC Club-Wertung "),
            QString::fromUtf16(u"  auch  der Boots-Typ und die"),
            QString::fromUtf16(u"  Yardstick-Zahl bzw. die entsprechenden"),
            QString::fromUtf16(u"  ORC-Faktoren gedruckt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Clubnamen werden nur gedruckt, wenn DSV-Nrn unter Optionen erlaubt wurden."),
        };
    // Club list, type 13: the text says it always covers the clubs of sailors in all stored
    // classes, not just the chosen ones. It also says the list cannot be printed when DSV numbers
    // were suppressed in the options. The spaced-out "a l l e r" is part of the literal and is
    // shown as it stands.
    case 13:
        return {
            QString::fromUtf16(u"Liste der verschiedenen Segelclubs aller Segler der Veranstaltung."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format: DIN A4 hoch, einzeilig."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Schrift: Arial, 12 Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Die Liste enthält Club-Abkürzung, DSV-Nr. und den Club-Namen der teilnehmenden Segler."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Wenn unter \"Optionen\" die DSV-Nummern unterdrückt wurden, kann diese Liste nicht gedruckt werden."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Es werden grundsätzlich die Clubs der Segler  a l l e r  gespeicherten Klassen ausgewertet."),
        };
    // Entry-fee accounting, type 14: like type 13, the text says it lists all stored classes. It
    // breaks the fees down by scoring class and payment type, and per class it also counts boats,
    // unpaid sailors and sailors exempt from the fee.
    case 14:
        return {
            QString::fromUtf16(u"Startgeld-Abrechnung."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format:  DIN A4 hoch."),
            QString::fromUtf16(u"Schrift: Arial, 11-Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Die Liste enthält die eingenommenen Startgelder aufgeschlüsselt nach Wertungsklassen und Zahlungsarten."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Pro Klasse werden auch die Anzahl der gemeldeten Boote und die Zahl der Segler, die noch nicht bezahlt haben oder vom Startgeld befreit sind, gelistet."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Es werden grundsätzlich die Startgelder  a l l e r  gespeicherten Klassen aufgeführt."),
        };
    // Start check list, type 21: the line "1 bis 3 Spalten je nach Anzahl Segler" matches the
    // page-column choice, which the header gives for types 21 to 24 with "Auto" among its
    // captions. The header also lists type 21 for the empty-rows option.
    case 21:
        return {
            QString::fromUtf16(u"Check-Liste für den Start der gewählten Klasse(n)."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format: DIN A4 hoch, einzeilig."),
            QString::fromUtf16(u"Schrift: Arial, 11 Punkt."),
            QString::fromUtf16(u"1 bis 3 Spalten je nach Anzahl Segler."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Die Liste soll den WF-Start unterstützen."),
            QString::fromUtf16(u"Die Anmeldungen der Segler beim Startschiff und andere Vorkommnisse in der Startphase, wie z.B. Frühstarts, können hier notiert werden. "),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Es werden nur die Primär-Klassen zur Wahl angeboten."),
            QString::fromUtf16(u"Werden mehrere Klassen-Nummern gleichzeitig gewählt, so werden die Segler aller gewählten Klassen gemischt auf das gleiche Blatt gedruckt."),
        };
    // Finish list, type 22: sail numbers are noted in finishing order, and with yardstick scoring
    // the stopped time as well. The header gives types 22 and 24 as the ones that use the boat
    // count in EdAnzBoote. This text has no line about mixing several classes, unlike types 21, 23
    // and 24.
    case 22:
        return {
            QString::fromUtf16(u"Liste für den Zieleinlauf der gewählten Klasse(n)."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format: DIN A4 hoch, einzeilig."),
            QString::fromUtf16(u"Schrift: Arial, 11 Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Es werden die Segel-Nrn. in der Reihenfolge des Zieldurchgangs notiert, bei Yardstick-Wertung zusätzlich die gestoppte Zeit."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Im Listenkopf sollten die Segel-Nrn. notiert werden, die nicht durchs Ziel gegangen sind, sowie WF-Zeit, Wind- und Bahndaten"),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Es werden nur die Primär-Klassen zur Wahl angeboten. "),
        };
    // Mark-rounding list with sail numbers, type 23: the letter-spaced "m i t" sets it apart from
    // type 24, whose title has "o h n e" in the same place. The remaining lines match type 24
    // except the verb for how sail numbers are recorded (ticked off here, written down there).
    case 23:
        return {
            QString::fromUtf16(u"Liste für Bahnmarken-Kontrolle  m i t  Segelnummern."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format: DIN A4 hoch, einzeilig."),
            QString::fromUtf16(u"Schrift: Arial, 11 Punkt."),
            QString::fromUtf16(u"1 bis 3 Spalten je nach Anzahl Segler."),
            QString::fromUtf16(u"In der Reihenfolge, in der die Boote die Bahnmarke passieren, werden die Segelnummern abgehakt."),
            QString::fromUtf16(u"Gegebenenfalls kann eine Bemerkung oder auch die Zeit festgehalten werden."),
            QString::fromUtf16(u"Es werden nur die Primär-Klassen zur Wahl angeboten."),
            QString::fromUtf16(u"Werden mehrere Klassen-Nummern gleichzeitig gewählt, so werden die Segler aller gewählten Klassen gemischt auf das gleiche Blatt gedruckt."),
        };
    // Mark-rounding list without sail numbers, type 24: here sail numbers are written down in
    // passing order rather than ticked off. Both this type and type 22 take their row count from
    // EdAnzBoote, according to the header.
    case 24:
        return {
            QString::fromUtf16(u"Liste für Bahnmarken-Kontrolle  o h n e  Segelnummern."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format: DIN A4 hoch, einzeilig."),
            QString::fromUtf16(u"Schrift: Arial, 11 Punkt."),
            QString::fromUtf16(u"1 bis 3 Spalten je nach Anzahl Segler."),
            QString::fromUtf16(u"In der Reihenfolge, in der die Boote die Bahnmarke passieren, werden die Segelnummern notiert."),
            QString::fromUtf16(u"Gegebenenfalls kann eine Bemerkung oder auch die Zeit festgehalten werden."),
            QString::fromUtf16(u"Es werden nur die Primär-Klassen zur Wahl angeboten."),
            QString::fromUtf16(u"Werden mehrere Klassen-Nummern gleichzeitig gewählt, so werden die Segler aller gewählten Klassen gemischt auf das gleiche Blatt gedruckt."),
        };
    // Finish ranking, type 25: it covers the chosen class and race. The header gives types 25 and
    // 131 as the ones that take the race number from EdWfNr. The text notes that the list can be
    // posted for sailors to check before the race is scored.
    case 25:
        return {
            QString::fromUtf16(u"Rangfolge des Zieleinlaufs der gewählten Klasse."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format: DIN A4 hoch, einzeilig."),
            QString::fromUtf16(u"Schrift: Arial, 10 Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Es werden die Segel-Nrn. in der Reihenfolge des Zieldurchgangs der gewählten Klasse und Wettfahrt aufgeführt. "),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Es werden nur die Primär-Klassen zur Wahl angeboten. "),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Diese Liste kann vor der Wertung der Wettfahrt - zur Kontrolle durch die Segler - ausgehangen werden."),
        };
    // Check-out and check-in sheet, type 26: when several classes are chosen, the boats are sorted
    // by sail number on one sheet. Types 11, 21, 23 and 24 instead describe the sailors as printed
    // mixed.
    case 26:
        return {
            QString::fromUtf16(u"Check-Liste für Auslaufen der Boote (Check-Out) und Rückkehr in den Hafen (Check-IN)."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format: DIN A4 hoch, einzeilig."),
            QString::fromUtf16(u"Schrift: Arial, 11 Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Der Steuermann/die Steuerfrau unterschreibt vor dem Auslaufen in der Spalte \"Auslaufen\" und nach der Rückkehr in der Spalte \"Rückkehr\"."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Es werden nur die Primär-Klassen zur Wahl angeboten."),
            QString::fromUtf16(u"Werden mehrere Klassen-Nummern gleichzeitig gewählt, so werden die Boote aller gewählten Klassen sortiert nach Segelnummern auf das gleiche Blatt gedruckt."),
        };
    // Single race result, type 131: the closing part with race times, wind and course data and
    // regatta notes is described as optional. The final warning says no DSV numbers are printed
    // under ORC club scoring by time and distance.
    case 131:
        return {
            QString::fromUtf16(u"Einzel-Wettfahrt-Ergebnis."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format: DIN A4 hoch, mehrzeilig je nach Wertungsart und Mannschaftsstärke."),
            QString::fromUtf16(u"Schrift: Arial, 8-Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Die Liste enthält u.a. Rangplatz und Punkte für die gewählte WF und bei Yardstick- und ORC Club-Wertung die gesegelte und berechnete Zeit."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Am Schluß der Liste werden wahlweise Wettfahrt-Zeiten, Wind- und Bahndaten und Regatta- Hinweise gedruckt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Achtung: Bei ORC-Club-Wertung Zeit/Distanz werden  k e i n e  DSV-Nummern gedruckt."),
        };
    // Overall result for up to three races, type 233: the text limits it to crews of one or two.
    // It says yacht name and birth year are left out for lack of space; the yacht-name warning
    // also appears as its own line above.
    case 233:
        return {
            QString::fromUtf16(u"Gesamt-Ergebnis für 1 bis 3 Wettfahrten."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Mannschaftsstärke: 1 bis 2. "),
            QString::fromUtf16(u"Optimal für Zweimann-Boote."),
            QString::fromUtf16(u"Achtung !"),
            QString::fromUtf16(u"Der Yacht-Name wird  n i c h t  gedruckt!"),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format: DIN A4 hoch, einzeilig. Schrift: Arial, 8-Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Die Liste enthält u.a. Rangplatz und Punkte für jede Wettfahrt und bei Ranglisten-Regatten auch die berechneten Ranglisten-Punkte."),
            QString::fromUtf16(u"Yachtname und Geburtsjahrgang werden aus Platzgründen nicht gedruckt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Am Schluß der Liste werden wahlweise Wettfahrt-Zeiten, Wind- und Bahndaten und Regatta- Hinweise gedruckt."),
        };
    // Overall result for up to four races, type 235: portrait format with several rows per entry,
    // depending on crew size.
    case 235:
        return {
            QString::fromUtf16(u"Gesamt-Ergebnis für 1 bis 4 Wettfahrten."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format: DIN A4 hoch, mehrzeilig je nach Mannschaftsstärke."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Schrift: Arial, 8-Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Die Liste enthält u.a. Rangplatz und Punkte für jede Wettfahrt und bei Ranglisten-Regatten auch die berechneten Ranglisten-Punkte."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Am Schluß der Liste werden wahlweise Wettfahrt-Zeiten, Wind- und Bahndaten und Regatta- Hinweise gedruckt."),
        };
    // Overall result for up to four races with yardstick or ORC club scoring, type 238: this is
    // the first landscape format in this switch. The landscape layout leaves room for boat type,
    // factor, and sailed and corrected time for every race.
    case 238:
        return {
            QString::fromUtf16(u"Gesamt-Ergebnis 1 bis 4 Wettfahrten Yardstick oder OCR-Club."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format: DIN A4 quer, mehrzeilig je nach Mannschaftsstärke."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Schrift: Arial, 8-Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Die Liste enthält u.a. den Bootstyp und die zugehörige Yardstickzahl bzw. bei ORC Club-Wertung den TMF- oder GPH-Faktor, sowie für jede Wettfahrt den Rangplatz, die Punkte und auch die gesegelte und berechnete Zeit."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Am Schluß der Liste werden wahlweise Wettfahrt-Zeiten, Wind- und Bahndaten und Regatta- Hinweise gedruckt."),
        };
    // Team result, type 240: teams are ranked by the mean of their boats' total points. The header
    // says the page refuses this type for classes without team scoring, and it offers 0 to 3 team
    // discards for it.
    case 240:
        return {
            QString::fromUtf16(u"Gesamt-Ergebnis für Teamwertung."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format:  DIN A4 hoch, mehrzeilig je nach Mannschaftsstärke."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Schrift: Arial, 8-Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Die Liste enthält u.a. die Gesamtpunkte pro Boot aufgeteilt auf das zugeordnete Team."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Am Schluß der Liste werden die Summe der Gesamtpunkte und der Mittelwert pro Team gedruckt. Die Höhe des Mittelwertes bestimmt die Rangfolge des Teamergebnisses."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Wahleise kann auch ein Regatta- Hinweise gedruckt werden."),
        };
    // Overall result for up to six races, type 245: portrait format, with points per race and, at
    // ranking regattas, the computed ranking points.
    case 245:
        return {
            QString::fromUtf16(u"Gesamt-Ergebnis für 1 bis 6 Wettfahrten."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format:  DIN A4 hoch, mehrzeilig je nach Mannschaftsstärke."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Schrift: Arial, 8-Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Die Liste enthält u.a. Punkte für jede WF und bei Ranglisten-Regatten auch die berechneten Ranglisten-Punkte."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Am Schluß der Liste werden wahlweise Wettfahrt-Zeiten, Wind- und Bahndaten und Regatta- Hinweise gedruckt."),
        };
    // Overall result for up to twelve races, type 246: landscape format. Its last line warns that
    // the preview does not line up race times and wind and course data in columns, while the
    // printed list does.
    case 246:
        return {
            QString::fromUtf16(u"Gesamt-Ergebnis für 1 bis 12 Wettfahrten."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format:  DIN A4 quer, mehrzeilig je nach Mannschaftsstärke."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Schrift: Arial, 8-Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Die Liste enthält u.a. Punkte für jede WF und bei Ranglisten-Regatten auch die berechneten Ranglisten-Punkte."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Am Schluß der Liste werden wahlweise Wettfahrt-Zeiten, Wind- und Bahndaten und Regatta- Hinweise gedruckt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Achtung: Aus technischen Gründen werden in der Vorschau die WF-Zeiten sowie die Wind- und Bahndaten nicht spaltengerecht angezeigt. Auf der gedruckten Liste ist es Ok!"),
        };
    // Prize-giving list, type 249: it shows only overall rank and points, plus the helm's full
    // club name. The text says that name needs the club abbreviation and DSV number to have been
    // entered. The header's boat selection and "Ohne Club-Abkürz. u. DSV-Nr." option apply to this
    // type.
    case 249:
        return {
            QString::fromUtf16(u"Ergebnisliste für die Siegerehrrung."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format:  DIN A4 hoch, mehrzeilig je nach der Mannschaftsstärke."),
            QString::fromUtf16(u"Schrift: Arial, 9 Punkt."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Die Liste enthält keine Ergebnisse der einzelnen Wettfahrten,  sondern nur den Gesamtrang und die Gesamtpunkte."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Dafür steht aber dem Wettfahrtleiter für die Siegerehrung der volle Clubname des Steuermannes/der Steuerfrau zur Verfügung."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Der Clubname kann nur gedruckt werden, wenn für die Steuerleute die Club-Abkürzung und die DSV-Nr. eingegeben wurden."),
        };
    // Press list, type 250: it has the same content as type 249, and optionally adds the helm's
    // home town, the option the header names ChBWohnort. Unlike the other cases, this text has no
    // blank entries after the format and font lines.
    case 250:
        return {
            QString::fromUtf16(u"Ergebnisliste für die Presse."),
            QString::fromUtf16(u""),
            QString::fromUtf16(u"Format: DIN A4 hoch, mehrzeilig je nach der Mannschaftsstärke."),
            QString::fromUtf16(u"Schrift: Arial, 9 Punkt."),
            QString::fromUtf16(u"Die Liste enthält keine Ergebnisse der einzelnen Wettfahrten,  sondern nur den Gesamtrang und die Gesamtpunkte."),
            QString::fromUtf16(u"Dafür steht aber der volle Clubname und wahlweise auch der Heimatort des Steuermannes/der Steuerfrau zur Verfügung."),
            QString::fromUtf16(u"Der Clubname kann nur gedruckt werden, wenn für die Steuerleute die Club-Abkürzung und die DSV-Nr. eingegeben wurden."),
        };
    // Any number without a case lands here, including type 15 (receipts), which the header says is
    // printed from the entries tab. The result is an empty list, so the memo gets no lines.
    default:
        return {};
    }
}

} // namespace kelvane
