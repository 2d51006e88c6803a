/*
 * Tests the asset field helpers. They cover the state text and the full-depreciation check, the
 * texts for classification versions and methods, amount parsing and rounding before posting, and
 * name lookups for places, kinds and locks. They also cover the browser's row filter, the plan
 * lookup and applying a classification symbol's rates. Parameterised suites pair a case struct
 * with a PrintTo overload, so gtest labels each case by its name. Database tests open a fresh
 * scope with FreshScope, fill tables with InsertRow and then call the function under test; rows
 * built as Row in memory need no store.
 */
#include "support/StoreTestEnv.h"

#include "common/Money.h"
#include "register/AssetFields.h"
#include "register/ClassificationSymbol.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// One state case: KOD (nullptr gives a null variant, so no code), the book value, the book
// depreciation, the write-downs and the expected state text.
struct StateCase
{
    const char* name;
    const char* kod;
    double value, depreciated, writeDowns;
    const char* expected;
};

// Without this overload gtest would print the struct's raw bytes in failure output; with it, only
// the case name is printed.
void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.name;
}

class AssetStateTest : public ::testing::TestWithParam<StateCase>
{
};

TEST_P(AssetStateTest, StateText)
{
    const StateCase& c = GetParam();
    // The tax part is fully depreciated throughout: only the book part decides.
    const Row asset({{"KOD", c.kod ? QVariant(QString::fromLatin1(c.kod)) : QVariant()},
                     {"WART_ZAKT", c.value},
                     {"ZAKTUAL_UMORZ", c.depreciated},
                     {"ODPISY_AKT", c.writeDowns},
                     {"POD_WARTOSC_ZAKT", 50.0},
                     {"POD_ZAKTUAL_UMORZ", 50.0}});
    // The float_noise case sums 0.1 and 0.2 to 0.30000000000000004 in doubles, yet it counts as
    // fully depreciated. The 100.004 against 99.996 case leaves 0.008 and also counts, while 100
    // against 99.99 leaves one grosz and does not.
    EXPECT_EQ(AssetStateText(asset), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetStateTest,
    ::testing::Values(StateCase{"entered_in_use", nullptr, 100, 40, 0, ""},
                      StateCase{"entered_fully_depreciated", nullptr, 100, 100, 0, "U"},
                      StateCase{"accepted_replaces_depreciated", "P", 100, 100, 0, "P"},
                      StateCase{"liquidated_fully_depreciated", "L", 100, 100, 0, "U | Z"},
                      StateCase{"liquidated_in_use", "L", 100, 40, 0, "Z"},
                      StateCase{"sold_in_use", "S", 100, 40, 0, "S"},
                      StateCase{"sold_fully_depreciated", "S", 100, 100, 0, "U | S"},
                      StateCase{"write_downs_count_as_depreciation", nullptr, 100, 70, 30, "U"},
                      StateCase{"residues_below_a_grosz_do_not_count", nullptr, 100.004, 99.996, 0,
                                "U"},
                      StateCase{"float_noise_of_the_sum", nullptr, 0.3, 0.1, 0.2, "U"},
                      StateCase{"one_grosz_left", nullptr, 100, 99.99, 0, ""}));

// The book part is complete (10 of 10) but the tax part is only 5 of 10, so the asset is not fully
// depreciated and the state shows the code P without U.
TEST(AssetState, TaxPartMustBeCompleteToo)
{
    const Row asset({{"KOD", "P"},
                     {"WART_ZAKT", 10.0},
                     {"ZAKTUAL_UMORZ", 10.0},
                     {"POD_WARTOSC_ZAKT", 10.0},
                     {"POD_ZAKTUAL_UMORZ", 5.0}});
    EXPECT_FALSE(IsFullyDepreciated(asset));
    EXPECT_EQ(AssetStateText(asset), "P");
}

TEST(FieldTexts, ClassificationVersionAndMethods)
{
    EXPECT_EQ(KstVersionText(1), "Tabela 2000");
    EXPECT_EQ(KstVersionText(2), "Tabela 2002");
    EXPECT_EQ(KstVersionText(3), "Tabela 2016");
    EXPECT_EQ(KstVersionText(4), "Nieznana");
    EXPECT_EQ(KstVersionText(QVariant()), "Nieznana");
    EXPECT_EQ(KstVersionText(QStringLiteral("x")), "Nieznana");

    EXPECT_EQ(MethodName("L"), "Liniowa");
    EXPECT_EQ(MethodName("D"), "Degresywna");
    EXPECT_EQ(MethodName("J"), "Jednorazowa");
    EXPECT_EQ(MethodName("X"), "");
    EXPECT_EQ(MethodName(""), "");
    // A recognised text gives its code. An empty text gives the fallback "L" when the last flag is
    // false, and an empty code when it is true.
    EXPECT_EQ(MethodFromText("Degresywna", "L", false), "D");
    EXPECT_EQ(MethodFromText("", "L", false), "L");
    EXPECT_EQ(MethodFromText("", "L", true), "");
}

TEST(FieldTexts, AmountsTypedAndRoundedBeforePosting)
{
    EXPECT_DOUBLE_EQ(ParseAmountField("12 345,67").value(), 12345.67);
    EXPECT_DOUBLE_EQ(ParseAmountField("-0.5").value(), -0.5);
    EXPECT_FALSE(ParseAmountField("  ").has_value());
    // Text with letters must throw ValidationError; FAIL runs only if nothing is thrown. Blank
    // text instead gives an empty optional, and a space thousands separator with a comma decimal
    // parses.
    try {
        ParseAmountField("12a");
        FAIL();
    } catch (const ValidationError& e) {
        EXPECT_EQ(e.message(), "Błędna wartość.");
    }

    Row asset({{"WART_ZAKT", 10.005},
               {"POD_WARTOSC_ZAKT", -2.345},
               {"ZAKTUAL_UMORZ", 1.004},
               {"POD_ZAKTUAL_UMORZ", QVariant()},
               {"WARTOSC_POCZ", 10.005}});
    // The expected values round to two decimals away from zero on a half: 10.005 becomes 10.01 and
    // -2.345 becomes -2.35, while 1.004 becomes 1.0. A null field stays null.
    RoundAssetBeforePost(asset);
    EXPECT_DOUBLE_EQ(asset.num("WART_ZAKT"), 10.01);
    EXPECT_DOUBLE_EQ(asset.num("POD_WARTOSC_ZAKT"), -2.35);
    EXPECT_DOUBLE_EQ(asset.num("ZAKTUAL_UMORZ"), 1.0);
    EXPECT_TRUE(asset.isNull("POD_ZAKTUAL_UMORZ"));
    EXPECT_DOUBLE_EQ(asset.num("WARTOSC_POCZ"), 10.005); // not one of the rounded fields
}

TEST(FieldTexts, PlaceKindAndLockNames)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("names"));
    InsertRow(*db, "F00003ST", {{"ID", 1}, {"NAZWA", "Hala"}, {"USUNIETA", "N"}});
    InsertRow(*db, "F00003ST", {{"ID", 2}, {"NAZWA", "Stary magazyn"}, {"USUNIETA", "T"}});
    InsertRow(*db, "F00017ST", {{"ID", 5}, {"NAZWA", "Maszyny"}});
    InsertRow(*db, "F00012ST", {{"ID", 1}, {"IDSRODKA", 9}, {"KOD", "U"}, {"NAZWAUZK", "Ewa"}});
    InsertRow(*db, "F00012ST", {{"ID", 2}, {"IDSRODKA", 9}, {"KOD", "E"}, {"NAZWAUZK", "Jan"}});
    InsertRow(*db, "F00012ST", {{"ID", 3}, {"IDSRODKA", 8}, {"KOD", "O"}, {"NAZWAUZK", "Jan"}});

    // For the edited asset, a zero, null or unknown place id gives "brak", but the browser view
    // gives an empty text for an unknown id.
    EXPECT_EQ(PlaceName(*db, 1, PlaceView::EditedAsset), "Hala");
    EXPECT_EQ(PlaceName(*db, 2, PlaceView::Browser), "Stary magazyn"); // deleted keeps its name
    EXPECT_EQ(PlaceName(*db, 0, PlaceView::EditedAsset), "brak");
    EXPECT_EQ(PlaceName(*db, 77, PlaceView::EditedAsset), "brak");
    EXPECT_EQ(PlaceName(*db, QVariant(), PlaceView::EditedAsset), "brak");
    EXPECT_EQ(PlaceName(*db, 77, PlaceView::Browser), "");
    EXPECT_EQ(KindName(*db, 5), "Maszyny");
    EXPECT_EQ(KindName(*db, 6), "");

    // Asset 9 has two lock rows, coded U and E; the expected mode and user are those of the row
    // with ID 1.
    const LockColumns first = AssetLockColumns(*db, 9);
    EXPECT_EQ(first.mode, "Dokonywane umorzenia");
    EXPECT_EQ(first.user, "Ewa");
    EXPECT_EQ(AssetLockColumns(*db, 8).mode, ""); // a code without a text
    EXPECT_EQ(AssetLockColumns(*db, 8).user, "Jan");
    EXPECT_EQ(AssetLockColumns(*db, 7).user, "");
    EXPECT_EQ(LockModeText("P"), "Edycja planów");
}

struct FilterCase
{
    const char* name;
    AssetFilterSettings settings;
    const char* kod;
    bool hasPlan;
    bool depreciated;
    bool accepted;
};

void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name;
}

class AssetFilterTest : public ::testing::TestWithParam<FilterCase>
{
};

// Builds filter settings with only the two plan boxes and the depreciated switch varied; the first
// three positional fields stay true, false, true.
AssetFilterSettings plans(bool with, bool without, bool showDepreciated = true)
{
    return {true, false, true, with, without, showDepreciated};
}

TEST_P(AssetFilterTest, Accepts)
{
    const FilterCase& c = GetParam();
    // The tax part is zero on both sides, so the depreciated state rests on the book part alone:
    // 100 of 100 when depreciated, otherwise 10 of 100.
    const Row asset({{"ID", 4},
                     {"KOD", QString::fromLatin1(c.kod)},
                     {"WART_ZAKT", 100.0},
                     {"ZAKTUAL_UMORZ", c.depreciated ? 100.0 : 10.0},
                     {"POD_WARTOSC_ZAKT", 0.0},
                     {"POD_ZAKTUAL_UMORZ", 0.0}});
    // The lambda answers the plan question with the case's hasPlan and checks it is asked about
    // the row's ID 4.
    EXPECT_EQ(AcceptAssetRow(asset, c.settings,
                             [&](qint64 id) {
                                 EXPECT_EQ(id, 4);
                                 return c.hasPlan;
                             }),
              c.accepted);
}

// The plan boxes narrow only assets coded P. An asset with an empty code passes "with plans"
// without a plan, and a liquidated one passes "without plans" despite a plan. The case with the
// first field false accepts a depreciated asset with every box set.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetFilterTest,
    ::testing::Values(
        FilterCase{"all_shown", AssetFilterSettings{}, "P", false, true, true},
        FilterCase{"with_plans_accepted_with_plan", plans(true, false), "P", true, false, true},
        FilterCase{"with_plans_accepted_without", plans(true, false), "P", false, false, false},
        FilterCase{"with_plans_not_accepted_without", plans(true, false), "", false, false, true},
        FilterCase{"without_plans_accepted_without", plans(false, true), "P", false, false, true},
        FilterCase{"without_plans_accepted_with", plans(false, true), "P", true, false, false},
        FilterCase{"without_plans_liquidated_with", plans(false, true), "L", true, false, true},
        FilterCase{"both_boxes_no_plan_condition", plans(true, true), "P", false, false, true},
        FilterCase{"depreciated_hidden", plans(false, false, false), "P", false, true, false},
        FilterCase{"not_depreciated_stays", plans(false, false, false), "P", false, false, true},
        FilterCase{"browser_closed_shows_all",
                   {false, false, true, true, false, false},
                   "P",
                   false,
                   true,
                   true}));

// Only an event of TYP 3 for the asset, with LONG3 equal to the year, counts as a plan.
TEST(AssetFilter, PlanFoundByYearOfThePlanEvent)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("plan"));
    InsertRow(*db, "F00007ST", {{"ID", 1}, {"ID_SRODKA", 4}, {"TYP", 3}, {"LONG3", 2024}});
    InsertRow(*db, "F00007ST", {{"ID", 2}, {"ID_SRODKA", 5}, {"TYP", 4}, {"LONG3", 2024}});
    EXPECT_TRUE(AssetHasPlan(*db, 4, 2024));
    EXPECT_FALSE(AssetHasPlan(*db, 4, 2023));
    EXPECT_FALSE(AssetHasPlan(*db, 5, 2024)); // a write-off is no plan
}

} // namespace

namespace {

// Only the 2002 table in the global scope holds symbol 491, with a rate bound of 14.
TEST(ClassificationSymbol, RatesOfAnAssetNotYetAccepted)
{
    auto global = FreshScope(Scope::Global, QStringLiteral("kst"));
    auto firm = FreshScope(Scope::Firm, QStringLiteral("kst-firm"));
    InsertRow(*global, "D00005ST", {{"ID", 1}, {"Symbol", "491"}, {"StopDo", 14.0}});
    InsertRow(*firm, "F00007ST", {{"ID", 1}, {"ID_SRODKA", 2}, {"TYP", 1}});
    ScriptedMessages messages;

    // Asset 1 has no event, so its straight-line book rate rises to 14 and KST_VER becomes 2.
    // Asset 2 below has a TYP 1 event and keeps its rate of 10.
    Row entered({{"ID", 1},
                 {"KRST", "491"},
                 {"METODA_AMORT", "L"},
                 {"POD_METODA_AMORT", "J"},
                 {"STAWKA", 10.0},
                 {"POD_STAWKA", 10.0}});
    EXPECT_TRUE(ApplyClassificationSymbol(*global, ClassificationTable::Kst2002, *firm, entered,
                                          true, messages));
    EXPECT_DOUBLE_EQ(entered.num("STAWKA"), 14.0);
    EXPECT_DOUBLE_EQ(entered.num("POD_STAWKA"), 10.0); // one-off keeps its rate
    EXPECT_EQ(entered.integer("KST_VER"), 2);

    // With the fifth argument false and the book method J, neither rate changes.
    Row taxOff({{"KRST", "491"}, {"METODA_AMORT", "J"}, {"STAWKA", 100.0}, {"POD_STAWKA", 5.0}});
    EXPECT_TRUE(ApplyClassificationSymbol(*global, ClassificationTable::Kst2002, *firm, taxOff,
                                          false, messages));
    EXPECT_DOUBLE_EQ(taxOff.num("STAWKA"), 100.0);
    EXPECT_DOUBLE_EQ(taxOff.num("POD_STAWKA"), 5.0);

    Row accepted({{"ID", 2}, {"KRST", "491"}, {"METODA_AMORT", "L"}, {"STAWKA", 10.0}});
    EXPECT_TRUE(ApplyClassificationSymbol(*global, ClassificationTable::Kst2002, *firm, accepted,
                                          true, messages));
    EXPECT_DOUBLE_EQ(accepted.num("STAWKA"), 10.0);
    EXPECT_TRUE(messages.messages().isEmpty());

    // Symbol 491 is absent from the 2000 table here, so the call returns false, posts exactly one
    // message and leaves the rate as it was.
    Row unknown({{"ID", 1}, {"KRST", "491"}, {"STAWKA", 10.0}});
    EXPECT_FALSE(ApplyClassificationSymbol(*global, ClassificationTable::Kst2000, *firm, unknown,
                                           true, messages));
    EXPECT_EQ(messages.texts(),
              QStringList({"Wprowadzony symbol nie znajduje się w wybranej tabeli KŚT."}));
    EXPECT_DOUBLE_EQ(unknown.num("STAWKA"), 10.0);
}

} // namespace
