#pragma once

// The composite keys of the regatta tables: the entry key SSNr that links an entry to its
// results and crew record, and the protocol key KlWf of the race protocol.

#include <QSet>
#include <QString>

namespace kelvane::Keys {

// --- entry key (SSNr), 22 characters ---------------------------------------------------------
//
//   "00" | sail number right-aligned in 10 | nationality padded with '#' to 3 | "&&&"
//        | class number, 2 digits | duplicate counter, 2 digits
//
// Keys are compared without regard to case; they are built from the field texts as they are, so
// "ger" and "GER" give keys that differ only in case.

/// Builds an entry key. The sail number keeps its characters (no trimming, no case change); one
/// longer than its field's 10 characters is cut to the first 10. A nationality consisting only of
/// blanks counts as none ("###"); a longer one is cut to 3. classNr 0 (or below) means no class
/// ("00"). counter is 0 to 99.
QString makeSSNr(const QString &sailNumber, const QString &nat, int classNr, int counter);

/// The key with its duplicate counter replaced: how a key without class is moved past a
/// collision.
QString withCounter(const QString &ssnr, int counter);

/// Sail number held in a key (characters 3 to 12), every blank removed.
QString sailNumberOf(const QString &ssnr);
/// Nationality held in a key (characters 13 to 15), every '#' removed.
QString nationalityOf(const QString &ssnr);
/// Class number held in a key; 0 for "00" or when the digits are not a number.
int classNrOf(const QString &ssnr);
/// Duplicate counter held in a key (its last two characters); 0 when they are not a number.
int counterOf(const QString &ssnr);

// --- protocol key (KlWf), 6 characters --------------------------------------------------------
//
//   class number, 2 digits | race number, 2 characters | first letter of the status | sequence

/// The first four characters: class as two digits, race number text with surrounding blanks
/// removed and a single character preceded by "0" (a longer text is cut to 2 characters).
QString klWfPrefix(int classNr, const QString &raceNrText);

/// Builds a protocol key. sequence 1 to 9 is appended as its digit; 0 appends nothing, which
/// gives the five-character key of an abandoned race when all nine digits are in use. The
/// status must not be empty (the protocol rules refuse that before a key is built).
QString makeKlWf(int classNr, const QString &raceNrText, const QString &status, int sequence);

/// Sequence for a protocol of the given status: 1 for a status beginning with "G", "V" or "K";
/// for an abandoned race ("A") the first of 1 to 9 not in usedDigits, or 0 when all nine are
/// used. Any other status has no sequence: 0.
int klWfSequence(const QString &status, const QSet<int> &usedDigits);

} // namespace kelvane::Keys
