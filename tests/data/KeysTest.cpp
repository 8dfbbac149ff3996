#include "data/Keys.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

struct SsnrCase {
    const char *name;
    const char *sail;
    const char *nat;
    int classNr;
    int counter;
    const char *key;
};

void PrintTo(const SsnrCase &c, std::ostream *os) { *os << c.name; }

/// A readable test name, the same from build to build.
template<typename Case>
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

class SsnrBuild : public ::testing::TestWithParam<SsnrCase> {};

TEST_P(SsnrBuild, BuildsTheKeyAndTakesItApart)
{
    const SsnrCase &c = GetParam();
    const QString key = Keys::makeSSNr(QString::fromUtf8(c.sail), QString::fromUtf8(c.nat),
                                       c.classNr, c.counter);
    EXPECT_EQ(key.toStdString(), c.key);
    EXPECT_EQ(key.size(), 22);
    EXPECT_EQ(Keys::classNrOf(key), c.classNr);
    EXPECT_EQ(Keys::counterOf(key), c.counter);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SsnrBuild,
    ::testing::Values(
        SsnrCase{"NoNationalityNoClass", "7", "", 0, 0, "00         7###&&&0000"},
        // the same boat in two classes must not collide
        SsnrCase{"Class1", "123", "GER", 1, 0, "00       123GER&&&0100"},
        SsnrCase{"Class2", "123", "GER", 2, 0, "00       123GER&&&0200"},
        // duplicates without class are told apart by the counter
        SsnrCase{"Counter1", "123", "GER", 0, 1, "00       123GER&&&0001"},
        SsnrCase{"Counter12", "123", "GER", 0, 12, "00       123GER&&&0012"},
        SsnrCase{"Class15TwoLetterNationality", "G 12", "NL", 15, 0, "00      G 12NL#&&&1500"},
        SsnrCase{"TenCharacterSailNumber", "ABCDEFGHIJ", "SUI", 9, 0, "00ABCDEFGHIJSUI&&&0900"},
        // longer than the sail-number field: the first ten characters
        SsnrCase{"LongSailNumberCut", "ABCDEFGHIJKL", "GER", 3, 0, "00ABCDEFGHIJGER&&&0300"},
        // blanks are kept: they are part of what was entered
        SsnrCase{"BlanksKept", " 7 ", "", 0, 0, "00        7 ###&&&0000"},
        // a blank nationality is no nationality
        SsnrCase{"BlankNationality", "7", "   ", 0, 0, "00         7###&&&0000"}),
    caseName<SsnrCase>);

TEST(Keys, SsnrPartsForRekeying)
{
    const QString key = Keys::makeSSNr(QStringLiteral("G 12"), QStringLiteral("NL"), 4, 0);
    EXPECT_EQ(Keys::sailNumberOf(key), QStringLiteral("G12"));
    EXPECT_EQ(Keys::nationalityOf(key), QStringLiteral("NL"));
    EXPECT_EQ(Keys::nationalityOf(Keys::makeSSNr(QStringLiteral("7"), QString(), 0, 0)),
              QString());
}

TEST(Keys, WithCounterReplacesOnlyTheCounter)
{
    const QString key = Keys::makeSSNr(QStringLiteral("123"), QStringLiteral("GER"), 0, 0);
    EXPECT_EQ(Keys::withCounter(key, 1), QStringLiteral("00       123GER&&&0001"));
    EXPECT_EQ(Keys::withCounter(key, 10), QStringLiteral("00       123GER&&&0010"));
}

struct KlWfCase {
    const char *name;
    int classNr;
    const char *race;
    const char *status;
    QSet<int> used;
    const char *key;
};

void PrintTo(const KlWfCase &c, std::ostream *os) { *os << c.name; }

class KlWfBuild : public ::testing::TestWithParam<KlWfCase> {};

TEST_P(KlWfBuild, BuildsTheProtocolKey)
{
    const KlWfCase &c = GetParam();
    const QString status = QString::fromUtf8(c.status);
    const QString key = Keys::makeKlWf(c.classNr, QString::fromUtf8(c.race), status,
                                       Keys::klWfSequence(status, c.used));
    EXPECT_EQ(key.toStdString(), c.key);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KlWfBuild,
    ::testing::Values(
        KlWfCase{"Valid", 12, "7", "Gültige Wf", {}, "1207G1"},
        // a valid race always gets 1, whatever abandoned attempts exist
        KlWfCase{"ValidAfterAbandoned", 12, "7", "Gültige Wf", {1, 2}, "1207G1"},
        KlWfCase{"TwoDigitRace", 3, "11", "Gültige Wf", {}, "0311G1"},
        KlWfCase{"StatusV", 5, "2", "V", {}, "0502V1"},
        KlWfCase{"StatusK", 5, "2", "K", {}, "0502K1"},
        KlWfCase{"FirstAbandoned", 1, "4", "Abgebrochen", {}, "0104A1"},
        KlWfCase{"SecondAbandoned", 2, "7", "Abgebrochen", {1}, "0207A2"},
        // a freed digit is taken again before higher ones
        KlWfCase{"FreedDigitTakenAgain", 2, "7", "Abgebrochen", {1, 3}, "0207A2"},
        KlWfCase{"NinthAbandoned", 2, "7", "Abgebrochen", {1, 2, 3, 4, 5, 6, 7, 8}, "0207A9"},
        // all nine used: the key goes without a digit
        KlWfCase{"AllNineUsed", 2, "7", "Abgebrochen", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "0207A"},
        // surrounding blanks of the race number do not make a second key for the same race
        KlWfCase{"BlanksAroundTheRace", 2, " 7", "Abgebrochen", {}, "0207A1"}),
    caseName<KlWfCase>);

} // namespace
