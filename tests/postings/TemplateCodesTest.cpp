/*
 * Checks how asset event rows map to posting-template codes and which amount each one-letter
 * amount code takes from an event. The event helper builds rows from a type, an asset, a date and
 * numbered KWOTA slots. A parameterised suite feeds each code, event and multiplier to LineAmount.
 * A separate test covers WriteOffDifference over a book/tax write-off pair. The last test fixes
 * the type-to-code table, the order of template events, their amount codes and some descriptions.
 */
#include "postings/TemplateCodes.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The defaults give every event asset 7 and 31 January 2024, so two events built without those
// arguments share asset and date, which WriteOffDifference needs to pair them. Slots not listed
// are never set, and the revaluation cases expect them to count as 0.
Row event(int type, std::initializer_list<std::pair<int, double>> amounts, qint64 asset = 7,
          QDate date = QDate(2024, 1, 31))
{
    Row e;
    e.set(QStringLiteral("TYP"), type);
    e.set(QStringLiteral("ID_SRODKA"), asset);
    e.set(QStringLiteral("DATA1"), date);
    for (const auto& [slot, value] : amounts)
        e.set(QStringLiteral("KWOTA%1").arg(slot), value);
    return e;
}

// A revaluation with a tax part of its own: value 10000 -> 12000 (tax 9500 -> 11000),
// depreciation 3000 -> 3600 (tax 2000 -> 2200).
const Row kRevaluation = event(
    6,
    {{1, 12000}, {2, 10000}, {3, 3600}, {4, 3000}, {7, 11000}, {8, 9500}, {9, 2200}, {10, 2000}});
// The same without a tax part: KWOTA7 and KWOTA9 are 0.
const Row kBookRevaluation = event(6, {{1, 12000}, {2, 10000}, {3, 3600}, {4, 3000}});
// Liquidation (type 8) and sale (type 10) carry the same amounts, so the N/G and D/Q cases show
// that a code reads only the event type it belongs to.
const Row kLiquidation = event(8, {{1, 5000}, {2, 1800}});
const Row kSale = event(10, {{1, 5000}, {2, 1800}});

struct AmountCase
{
    const char* name;
    char code;
    Row event;
    double multiplier;
    double expected;
};

// Prints only the case name, so a failing instantiation is reported by name rather than by its
// field values.
void PrintTo(const AmountCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineAmountTest : public ::testing::TestWithParam<AmountCase>
{
};

TEST_P(LineAmountTest, TakesTheCodesAmountOfTheEvent)
{
    const AmountCase& c = GetParam();
    EXPECT_DOUBLE_EQ(LineAmount(QLatin1Char(c.code), c.multiplier, c.event), c.expected);
}

// A code given an event of another type yields 0 (book_code_on_tax_write_off,
// liquidation_code_on_sale), and so does an unknown code. B and X are the book change minus the
// tax change: A = 2000 and E = 1500 give B = 500. Without a tax part, E and V fall back to the
// book change, so B and X drop to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineAmountTest,
    ::testing::Values(
        AmountCase{"acceptance_value", 'P', event(1, {{1, 12000}}), 1, 12000},
        AmountCase{"negative_multiplier", 'P', event(1, {{1, 12000}}), -1, -12000},
        // 100.01 * 0.5 = 50.005, half a grosz away from zero.
        AmountCase{"rounded_away_from_zero", 'U', event(4, {{1, 100.01}}), 0.5, 50.01},
        AmountCase{"rounded_away_from_zero_negative", 'U', event(4, {{1, 100.01}}), -0.5, -50.01},
        AmountCase{"tax_write_off", 'M', event(5, {{1, 90}}), 1, 90},
        AmountCase{"book_code_on_tax_write_off", 'U', event(5, {{1, 90}}), 1, 0},
        AmountCase{"revaluation_value", 'A', kRevaluation, 1, 2000},           // 12000 - 10000
        AmountCase{"revaluation_depreciation", 'K', kRevaluation, 1, 600},     // 3600 - 3000
        AmountCase{"tax_revaluation_value", 'E', kRevaluation, 1, 1500},       // 11000 - 9500
        AmountCase{"tax_revaluation_depreciation", 'V', kRevaluation, 1, 200}, // 2200 - 2000
        AmountCase{"value_difference", 'B', kRevaluation, 1, 500},             // 2000 - 1500
        AmountCase{"depreciation_difference", 'X', kRevaluation, 1, 400},      // 600 - 200
        AmountCase{"tax_value_falls_back_to_book", 'E', kBookRevaluation, 1, 2000},
        AmountCase{"tax_depreciation_falls_back_to_book", 'V', kBookRevaluation, 1, 600},
        AmountCase{"no_value_difference_without_tax_part", 'B', kBookRevaluation, 1, 0},
        AmountCase{"no_depreciation_difference_without_tax_part", 'X', kBookRevaluation, 1, 0},
        AmountCase{"value_change", 'Z', event(7, {{1, 9000}, {3, 250.5}}), 1, 250.5},
        AmountCase{"liquidation_net_value", 'N', kLiquidation, 1, 3200}, // 5000 - 1800
        AmountCase{"liquidation_depreciation", 'D', kLiquidation, 1, 1800},
        AmountCase{"liquidation_code_on_sale", 'N', kSale, 1, 0},
        AmountCase{"sale_net_value", 'G', kSale, 1, 3200},
        AmountCase{"sale_depreciation", 'Q', kSale, 1, 1800},
        AmountCase{"place_change_value", 'O', event(11, {{1, 8000}, {2, 2000}}), 1, 8000},
        AmountCase{"place_change_depreciation", 'H', event(11, {{1, 8000}, {2, 2000}}), 1, 2000},
        AmountCase{"difference_needs_its_pair", 'R', event(4, {{1, 120}}), 1, 0},
        AmountCase{"unknown_code", 'W', event(1, {{1, 12000}}), 1, 0}));

// A type-4 and a type-5 write-off of the same asset and date form a pair. The result is the type-4
// amount minus the type-5 amount, times the multiplier, whichever row is passed first.
TEST(WriteOffDifference, BookMinusTaxOfOneAssetAndDate)
{
    const Row book = event(4, {{1, 120}});
    const Row tax = event(5, {{1, 90}});
    // From either side of the pair: 120 - 90.
    EXPECT_DOUBLE_EQ(WriteOffDifference(book, &tax, 1), 30);
    EXPECT_DOUBLE_EQ(WriteOffDifference(tax, &book, 1), 30);
    EXPECT_DOUBLE_EQ(WriteOffDifference(book, &tax, -1), -30);
    // No partner, or one of another asset, date or type: the partner's amount is 0.
    EXPECT_DOUBLE_EQ(WriteOffDifference(book, nullptr, 1), 120);
    const Row otherAsset = event(5, {{1, 90}}, 8);
    EXPECT_DOUBLE_EQ(WriteOffDifference(book, &otherAsset, 1), 120);
    const Row otherDate = event(5, {{1, 90}}, 7, QDate(2024, 2, 29));
    EXPECT_DOUBLE_EQ(WriteOffDifference(book, &otherDate, 1), 120);
    const Row secondBook = event(4, {{1, 90}});
    EXPECT_DOUBLE_EQ(WriteOffDifference(book, &secondBook, 1), 120);
    // With only the tax side and no partner, the book amount counts as 0: (0 - 90) * 1 = -90.
    EXPECT_DOUBLE_EQ(WriteOffDifference(tax, nullptr, 1), -90);
    // Not a write-off at all.
    EXPECT_DOUBLE_EQ(WriteOffDifference(kSale, &tax, 1), 0);
}

// Types 4 and 5 share code 5 and type 8 maps to code 9; types without a template give an empty
// optional. EventTypesOf is the reverse lookup.
TEST(TemplateCodes, EventTypesAndTheirCodes)
{
    const QList<std::pair<int, std::optional<int>>> expected{
        {1, 1},  {2, {}},  {3, {}},  {4, 5},   {5, 5},   {6, 6},   {7, 7},  {8, 9},
        {9, {}}, {10, 10}, {11, 11}, {12, {}}, {13, {}}, {14, {}}, {15, {}}};
    for (const auto& [type, code] : expected)
        EXPECT_EQ(TemplateCodeOf(type), code) << "type " << type;
    EXPECT_EQ(EventTypesOf(5), (QList<int>{4, 5}));
    EXPECT_EQ(EventTypesOf(9), (QList<int>{8}));

    QStringList order;
    for (const TemplateEvent& e : TemplateEvents())
        order << QString::number(e.code);
    EXPECT_EQ(order.join(','), "1,5,6,7,9,10,11");
    // A new line of an event starts with the first amount of its list.
    QString firsts;
    for (const TemplateEvent& e : TemplateEvents())
        firsts += AmountCodesOf(e.code).first().code;
    EXPECT_EQ(firsts, "PUAZNGO");
    QString revaluation;
    for (const AmountCode& a : AmountCodesOf(6))
        revaluation += a.code;
    EXPECT_EQ(revaluation, "AKEVBX");
    // R belongs to code 5 as the write-off difference; N is liquidation's amount under code 9, so
    // it is not part of code 10.
    EXPECT_TRUE(AmountBelongsTo(QLatin1Char('R'), 5));
    EXPECT_FALSE(AmountBelongsTo(QLatin1Char('N'), 10));
    EXPECT_EQ(AmountDescription(QLatin1Char('Q')), "Dotychczasowe umorzenie");
    EXPECT_EQ(TemplateEventDescription(4), "Umorzenie miesięczne");
    EXPECT_EQ(TemplateEventDescription(11), "Zmiana miejsca użytkowania środka");
}

} // namespace
