/*
 * Tests the mask functions that need no database. EvaluateMask fills each run of a sign character
 * with its parameter's value, with padding, cutting and keeping options. The three-argument
 * FormatDocumentNumber fills the date signs and the # running number. FillAccountMask and
 * FillDescriptionMask fill masks from asset analytics. Parameterized suites take their cases from
 * tables, and PrintTo names each case in gtest output.
 */
#include "postings/DocumentNumbering.h"
#include "postings/MaskEngine.h"
#include "postings/PostingMasks.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Only the sign and value are set. As the cases show, the defaults pad with "0" on the left and
// cut from the front, keeping the end.
MaskParameter param(char sign, const char* value)
{
    MaskParameter p;
    p.sign = QLatin1Char(sign);
    p.value = QString::fromUtf8(value);
    return p;
}

struct EngineCase
{
    const char* name;
    const char* mask;
    QList<MaskParameter> parameters;
    const char* expected;
};

// gtest uses this to print the case name, instead of the struct's bytes, when a case fails.
void PrintTo(const EngineCase& c, std::ostream* os)
{
    *os << c.name;
}

class MaskEngineTest : public ::testing::TestWithParam<EngineCase>
{
};

TEST_P(MaskEngineTest, FillsRunsOfSigns)
{
    const EngineCase& c = GetParam();
    // Every case uses 7 May 2003, which the date_sources case depends on.
    EXPECT_EQ(EvaluateMask(QString::fromUtf8(c.mask), c.parameters, QDate(2003, 5, 7)),
              QString::fromUtf8(c.expected));
}

// Each helper below copies a parameter and changes one option, so the helpers can be nested.
MaskParameter keepingBeginning(MaskParameter p)
{
    p.keep = MaskParameter::Keep::Beginning;
    return p;
}
MaskParameter whole(MaskParameter p)
{
    p.keepWhole = true;
    return p;
}
MaskParameter unpadded(MaskParameter p)
{
    p.noPadding = true;
    return p;
}
MaskParameter paddedWith(MaskParameter p, char pad)
{
    p.pad = QLatin1Char(pad);
    return p;
}
// This parameter has no value; its text comes from the given part of the date.
MaskParameter from(MaskParameter::Source source, char sign)
{
    MaskParameter p;
    p.sign = QLatin1Char(sign);
    p.source = source;
    return p;
}

// In "$-$$" with 12, the one-sign run keeps "2" and the two-sign run gets "12". The year written
// into "$$" is cut to "03", keeping the end. When two parameters share a sign, the later one's "2"
// is used and padded to "02".
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskEngineTest,
    ::testing::Values(
        EngineCase{"padded_on_the_left", "A-$$$", {param('$', "5")}, "A-005"},
        EngineCase{"cut_keeping_the_end", "$$", {param('$', "12345")}, "45"},
        EngineCase{
            "cut_keeping_the_beginning", "$$", {keepingBeginning(param('$', "12345"))}, "12"},
        EngineCase{"kept_whole_is_only_padded", "$$", {whole(param('$', "12345"))}, "12345"},
        EngineCase{"no_padding", "[$$$$]", {unpadded(param('$', "7"))}, "[7]"},
        EngineCase{"own_pad_character", "$$$", {paddedWith(param('$', "7"), ' ')}, "  7"},
        // Every run is filled on its own: two runs of one sign give the value twice.
        EngineCase{"each_run_on_its_own", "$-$$", {param('$', "12")}, "2-12"},
        EngineCase{"other_characters_copied", "ab#c", {param('$', "1")}, "ab#c"},
        EngineCase{
            "later_parameter_of_a_sign_counts", "$$", {param('$', "1"), param('$', "2")}, "02"},
        EngineCase{"date_sources",
                   "%%.@@.$$$$ $$",
                   {from(MaskParameter::Source::Day, '%'), from(MaskParameter::Source::Month, '@'),
                    from(MaskParameter::Source::Year, '$')},
                   "07.05.2003 03"},
        EngineCase{"empty_value_padded_fully", "$$$", {param('$', "")}, "000"}));

struct NumberCase
{
    const char* name;
    const char* mask;
    QDate date;
    qint64 number;
    const char* expected;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentNumberMaskTest : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(DocumentNumberMaskTest, FormatsTheNumber)
{
    const NumberCase& c = GetParam();
    // This overload only formats; it reads no numbering settings.
    EXPECT_EQ(FormatDocumentNumber(QString::fromUtf8(c.mask), c.date, c.number),
              QString::fromUtf8(c.expected));
}

// The # run pads the number to its length but never cuts it, and a mask with no signs comes back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentNumberMaskTest,
    ::testing::Values(
        NumberCase{"full_mask", "$$$$/@@/%%/DOK/####", QDate(2003, 5, 7), 12,
                   "2003/05/07/DOK/0012"},
        NumberCase{"two_digit_year", "$$/####", QDate(2003, 5, 7), 1, "03/0001"},
        // The running number is never cut: 123 in a one-sign run is written whole.
        NumberCase{"number_longer_than_its_run", "PK/#", QDate(2003, 5, 7), 123, "PK/123"},
        NumberCase{"december_thirty_first", "%%@@$$$$-##", QDate(2024, 12, 31), 7, "31122024-07"},
        NumberCase{"literal_text_only", "BILANS", QDate(2024, 1, 1), 5, "BILANS"}));

// As the results show, $ takes the kind, # the asset, & the place, @ the inventory number and %
// the previous place, each padded with "0" or cut keeping its end.
TEST(AccountMask, FillsTheAssetsAnalytics)
{
    AssetAnalytics a;
    a.kind = QStringLiteral("5");
    a.asset = QStringLiteral("12");
    a.place = QStringLiteral("7");
    a.inventoryNumber = QStringLiteral("ST/2024/15");
    EXPECT_EQ(FillAccountMask(QStringLiteral("401-$$$-###"), a), "401-005-012");
    // Longer than the value: padded; shorter: the end of the value.
    a.kind = QStringLiteral("12");
    EXPECT_EQ(FillAccountMask(QStringLiteral("$$$$"), a), "0012");
    EXPECT_EQ(FillAccountMask(QStringLiteral("$"), a), "2");
    // The five @ signs keep the last five characters of "ST/2024/15", giving "24/15".
    EXPECT_EQ(FillAccountMask(QStringLiteral("010-&&-@@@@@"), a), "010-07-24/15");
    // "%" is the previous place only for a change of place.
    EXPECT_EQ(FillAccountMask(QStringLiteral("071-%%%"), a), "071-%%%");
    // Once a previous place is set, % is filled like any other sign: "3" becomes "003".
    a.previousPlace = QStringLiteral("3");
    EXPECT_EQ(FillAccountMask(QStringLiteral("071-%%%-&&&"), a), "071-003-007");
}

// @ takes the inventory number, padded with "0". # takes the name whole, neither padded nor cut.
TEST(DescriptionMask, KeepsNumberAndNameWhole)
{
    AssetAnalytics a;
    a.inventoryNumber = QStringLiteral("ST/15");
    a.name = QStringLiteral("Tokarka uniwersalna");
    EXPECT_EQ(FillDescriptionMask(QStringLiteral("Umorzenie księgowe środka #"), a),
              "Umorzenie księgowe środka Tokarka uniwersalna");
    EXPECT_EQ(FillDescriptionMask(QStringLiteral("Przyjęcie @ (#)"), a),
              "Przyjęcie ST/15 (Tokarka uniwersalna)");
    // A longer run pads the number with "0" but never the name.
    EXPECT_EQ(FillDescriptionMask(QStringLiteral("@@@@@@@ ###"), a), "00ST/15 Tokarka uniwersalna");
    a.name = QStringLiteral("Wóz");
    // Five # signs and a three-letter name still give just the name.
    EXPECT_EQ(FillDescriptionMask(QStringLiteral("#####"), a), "Wóz");
}

} // namespace
