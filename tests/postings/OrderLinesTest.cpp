/*
 * Tests BuildOrderLines and CheckOrderScheme. BuildOrderLines turns template lines and asset event
 * rows into posting lines, with amounts and with account and description masks filled from each
 * event's analytics. CheckOrderScheme tells whether a set of templates can post a set of events,
 * and which events it refuses. ev builds March 2003 events, and koparka supplies the same
 * analytics for every event. The B and P event types pair up for 'R' templates.
 */
#include "OrdersFixture.h"

#include "common/Domain.h"
#include "postings/OrderLines.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// KWOTA2 defaults to 0; only the sale case sets it, as the amount subtracted from KWOTA1.
Row ev(qint64 id, int type, qint64 asset, int day, double kwota1, double kwota2 = 0)
{
    return Row({{"ID", id},
                {"TYP", type},
                {"ID_SRODKA", asset},
                {"DATA1", QDate(2003, 3, day)},
                {"KWOTA1", kwota1},
                {"KWOTA2", kwota2}});
}

// The row is ignored, so every event gets these analytics.
AssetAnalytics koparka(const Row&)
{
    AssetAnalytics a;
    a.kind = QStringLiteral("5");
    a.asset = QStringLiteral("7");
    a.place = QStringLiteral("12");
    a.inventoryNumber = QStringLiteral("KOP/1");
    a.name = QStringLiteral("Koparka");
    return a;
}

const int B = EventType::BookWriteOff;
const int P = EventType::TaxWriteOff;

struct LinesCase
{
    const char* name;
    QList<TemplateLine> templates;
    QList<Row> events;
    QList<std::pair<qint64, double>> expected; // event, amount
};

void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

class OrderLinesTest : public ::testing::TestWithParam<LinesCase>
{
};

TEST_P(OrderLinesTest, AmountsPerEventAndTemplate)
{
    const LinesCase& c = GetParam();
    QList<std::pair<qint64, double>> got;
    // Only event ids and amounts are compared here; the masks are checked in
    // MasksFilledForTheAsset.
    for (const BuiltLine& l : BuildOrderLines(c.templates, c.events, koparka))
        got.append({l.event, l.amount});
    EXPECT_EQ(got, c.expected);
}

// Template R posts the book-minus-tax difference. U posts the book amount only, and M the tax
// amount only, with no debit account.
const TemplateLine R = Template(5, 'R', "640", "840", 1, "Różnica #");
const TemplateLine U = Template(5, 'U', "401-$$$", "071-$$$", 1, "Umorzenie #");
const TemplateLine M = Template(5, 'M', "", "071-$$$", 1, "Umorzenie podatkowe #");

// A pair needs the same asset and date. An unpaired book write-off posts its whole amount, and a
// lone tax one posts its amount negated. The line carries the first event's id, even when the tax
// write-off comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderLinesTest,
    ::testing::Values(
        // 100.00 book - 80.00 tax = 20.00, once for the pair.
        LinesCase{"pair_gives_one_difference",
                  {R},
                  {ev(1, B, 1, 31, 100), ev(2, P, 1, 31, 80)},
                  {{1, 20.00}}},
        LinesCase{
            "book_without_partner_gives_whole_amount", {R}, {ev(1, B, 1, 31, 100)}, {{1, 100.00}}},
        LinesCase{"tax_alone_gives_its_part_negative", {R}, {ev(2, P, 1, 31, 80)}, {{2, -80.00}}},
        LinesCase{"another_date_is_no_partner",
                  {R},
                  {ev(1, B, 1, 31, 100), ev(2, P, 1, 30, 80)},
                  {{1, 100.00}, {2, -80.00}}},
        // Another asset's write-off between the two halves changes nothing.
        LinesCase{"pair_apart_in_the_table",
                  {R},
                  {ev(1, B, 1, 31, 100), ev(2, B, 2, 31, 50), ev(3, P, 1, 31, 80)},
                  {{1, 20.00}, {2, 50.00}}},
        LinesCase{
            "tax_before_book", {R}, {ev(1, P, 1, 31, 80), ev(2, B, 1, 31, 100)}, {{1, 20.00}}},
        LinesCase{"book_and_tax_each_their_own",
                  {U, M},
                  {ev(1, B, 1, 31, 100), ev(2, P, 1, 31, 80)},
                  {{1, 100.00}, {2, 80.00}}},
        // -0.5 x (100.01 - 80.00) = -10.005, rounded away from zero.
        LinesCase{"multiplier_rounds_half_away_from_zero",
                  {Template(5, 'R', "640", "840", -0.5, "#")},
                  {ev(1, B, 1, 31, 100.01), ev(2, P, 1, 31, 80)},
                  {{1, -10.01}}},
        // A liquidation amount ("N") is 0 for a sale; the sale's net value is 500 - 200.
        LinesCase{"zero_amount_makes_no_line",
                  {Template(9, 'N', "761", "010", 1, "@"), Template(10, 'G', "761", "010", 1, "@")},
                  {ev(1, EventType::Sale, 1, 31, 500, 200)},
                  {{1, 300.00}}},
        // 0.5 x 1234.57 = 617.285 -> 617.29.
        LinesCase{"acceptance_half_value",
                  {Template(1, 'P', "010-$$$", "080", 0.5, "@")},
                  {ev(1, EventType::Acceptance, 1, 31, 1234.57)},
                  {{1, 617.29}}}));

TEST(OrderLines, MasksFilledForTheAsset)
{
    const QList<BuiltLine> lines =
        BuildOrderLines({Template(5, 'U', "401-$$$", "071-###", 1, "Umorzenie księgowe środka #"),
                         Template(5, 'U', "", "071-$$$", 1, "@")},
                        {ev(1, B, 1, 31, 100)}, koparka);
    ASSERT_EQ(lines.size(), 2);
    // "Umorzenie księgowe środka Koparka" is 33 characters: the column holds 30.
    EXPECT_EQ(lines[0].operation, QStringLiteral("Umorzenie księgowe środka Kopa"));
    // "$$$" fills with kind "5" and "###" with asset "7", each padded to three signs.
    EXPECT_EQ(lines[0].debit, QStringLiteral("401-005"));
    EXPECT_EQ(lines[0].credit, QStringLiteral("071-007"));
    EXPECT_TRUE(lines[0].assetAnalytics); // "#" names the asset itself
    EXPECT_EQ(lines[1].operation, QStringLiteral("KOP/1"));
    EXPECT_TRUE(lines[1].debit.isEmpty());
    // The second template's "$$$" credit takes the kind, giving "071-005".
    EXPECT_EQ(lines[1].credit, QStringLiteral("071-005"));
    // Without a "#" in the description, the line carries no asset analytics.
    EXPECT_FALSE(lines[1].assetAnalytics);
}

TEST(OrderScheme, PostsTheEventsItHasLinesFor)
{
    const QList<Row> writeOffs{ev(1, B, 1, 31, 100), ev(2, P, 1, 31, 80)};
    // A write-off scheme without the tax amount posts the book write-off only.
    SchemeCheck check = CheckOrderScheme({U, R}, writeOffs);
    EXPECT_TRUE(check.ok);
    // Event 2, the tax write-off, is refused, while event 1 is posted.
    EXPECT_EQ(check.refused, QSet<qint64>{2});
    // No lines of the order's codes at all.
    EXPECT_FALSE(CheckOrderScheme({}, writeOffs).ok);
    // A liquidation (type 8) is posted by lines of code 9, not by an acceptance's.
    const QList<Row> liquidation{ev(3, EventType::Liquidation, 1, 31, 500)};
    // Only a code 9 template posts the liquidation; a code 1 template does not.
    EXPECT_FALSE(CheckOrderScheme({Template(1, 'P', "010", "", 1, "@")}, liquidation).ok);
    EXPECT_TRUE(CheckOrderScheme({Template(9, 'N', "761", "010", 1, "@")}, liquidation).ok);
}

} // namespace
