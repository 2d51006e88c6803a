/*
 * Tests the legal notices raised for an asset's depreciation setup. The parameterised suite builds
 * a row from CardFixture::enteredAsset with symbol 491, a linear tax method, a 10 % tax rate and a
 * 12,000.00 tax initial value. It then overlays each case's column changes and compares the texts
 * LawNotices returns, in order. The fixture tests work through an AssetCard instead: save() asks
 * the notice as a yes/no question, stops on No and names the declined column, writes on Yes, and
 * does not ask again when the confirmed asset is edited later.
 */
#include "CardFixture.h"

#include "register/AssetCard.h"
#include "register/CardLawNotices.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Expected texts are compared exactly, so any change of wording in CardLawNotices must be copied
// here; the same building text is expected for symbols 104 and 211.
const char kBuilding[] =
    "Metoda degresywna nie dotyczy budynków i budowli (art. 16k ustawy o CIT).";
// Told for symbol 741 with a degressive tax method, while symbol 742 with a degressive book method
// gets no notice at all.
const char kCar[] = "Metoda degresywna nie dotyczy samochodów osobowych (art. 16k ustawy o CIT).";

// One row of the parameter table: changes are applied after the base columns, and notices lists
// the expected texts in the order LawNotices yields them.
struct NoticeCase
{
    const char* name;
    QVariantMap changes; // over a lathe of 12,000.00, linear 10 %, symbol 491
    // Passed as LawNotices' second argument; with it false a tax rate above the maximum is not
    // told, while a book one-off method above the limit still is.
    bool taxOn;
    // The symbol's table maximum; std::nullopt, also written as {}, gives no rate check, so even a
    // book rate of 50 yields nothing.
    std::optional<double> maxRate;
    QStringList notices; // UTF-8 texts
};

// Lets gtest label a failing case by its name instead of dumping the struct.
void PrintTo(const NoticeCase& c, std::ostream* os)
{
    *os << c.name;
}

class LawNoticeCases : public ::testing::TestWithParam<NoticeCase>
{
};

TEST_P(LawNoticeCases, Told)
{
    const NoticeCase& c = GetParam();
    // Columns not set here come from enteredAsset, so the book-side rate and value the cases rely
    // on are that fixture's.
    Row asset = CardFixture::enteredAsset();
    asset.set("KRST", "491");
    asset.set("POD_METODA_AMORT", "L");
    asset.set("POD_STAWKA", 10.0);
    asset.set("POD_WARTOSC_POCZ", 12000.0);
    // Applied after the base so a case can override a base column, for example POD_STAWKA 20.0
    // replacing 10.0.
    for (auto it = c.changes.cbegin(); it != c.changes.cend(); ++it)
        asset.set(it.key(), it.value());
    QStringList told;
    for (const LawNotice& n : LawNotices(asset, c.taxOn, c.maxRate))
        told << n.text;
    // QStringList equality checks count, order and exact text, so a notice told twice for the same
    // asset would fail.
    EXPECT_EQ(told, c.notices);
}

// %1 is the rate kind and %2 the rate with two decimals and a decimal comma: 14.01 gives "14,01"
// and 20.0 gives "20,00"; since 14.0 gives nothing, only a rate strictly above the maximum is
// told.
const QString kRate14 = QStringLiteral(
    "Stawka amortyzacji %1 %2% przekracza stawkę 14,00% z Wykazu stawek amortyzacyjnych dla "
    "symbolu KŚT 491 (art. 16i ust. 1 ustawy o CIT). Wyższą stawkę dopuszczają jej podwyższenie "
    "(art. 16i ust. 2 ustawy o CIT) i stawki indywidualne (art. 16j ustawy o CIT).");
// %1 is the initial value with a space as thousands separator and a decimal comma; the limit is
// inclusive, so 10000.0 gives nothing while 10000.01 is told as "10 000,01".
const QString kOneOff = QStringLiteral(
    "Jednorazowy odpis amortyzacyjny dotyczy środków o wartości początkowej do 10 000 zł "
    "(art. 16d ust. 1 ustawy o CIT); wartość początkowa środka wynosi %1 zł.");

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, LawNoticeCases, ::testing::Values(
    NoticeCase{"rate_within_the_table", {}, true, 14.0, {}},
    NoticeCase{"rate_of_the_table", {{"STAWKA", 14.0}}, false, 14.0, {}},
    NoticeCase{"book_rate_above_the_table", {{"STAWKA", 14.01}}, false, 14.0,
               {kRate14.arg("księgowej", "14,01")}},
    NoticeCase{"tax_rate_above_the_table", {{"POD_STAWKA", 20.0}}, true, 14.0,
               {kRate14.arg("podatkowej", "20,00")}},
    NoticeCase{"tax_rate_of_a_tax_column_switched_off", {{"POD_STAWKA", 20.0}}, false, 14.0, {}},
    NoticeCase{"symbol_without_a_rate", {{"STAWKA", 50.0}}, false, std::nullopt, {}},
    NoticeCase{"degressive_building", {{"KRST", "104"}, {"METODA_AMORT", "D"}}, true, {},
               {QString::fromUtf8(kBuilding)}},
    NoticeCase{"degressive_structure_both_kinds_told_once",
               {{"KRST", "211"}, {"METODA_AMORT", "D"}, {"POD_METODA_AMORT", "D"}}, true, {},
               {QString::fromUtf8(kBuilding)}},
    NoticeCase{"linear_building", {{"KRST", "104"}}, true, {}, {}},
    NoticeCase{"degressive_passenger_car", {{"KRST", "741"}, {"POD_METODA_AMORT", "D"}}, true, {},
               {QString::fromUtf8(kCar)}},
    NoticeCase{"degressive_lorry", {{"KRST", "742"}, {"METODA_AMORT", "D"}}, true, {}, {}},
    NoticeCase{"degressive_machine", {{"METODA_AMORT", "D"}}, true, 14.0, {}},
    NoticeCase{"one_off_at_the_limit",
               {{"METODA_AMORT", "J"}, {"STAWKA", 100.0}, {"WARTOSC_POCZ", 10000.0}}, false,
               14.0, {}},
    NoticeCase{"one_off_above_the_limit",
               {{"METODA_AMORT", "J"}, {"STAWKA", 100.0}, {"WARTOSC_POCZ", 10000.01}}, false,
               14.0, {kOneOff.arg("10 000,01")}},
    NoticeCase{"tax_one_off_above_the_limit",
               {{"POD_METODA_AMORT", "J"}, {"POD_STAWKA", 100.0}}, true, 14.0,
               {kOneOff.arg("12 000,00")}}));
// clang-format on

class CardLawNoticesTest : public CardFixture
{
protected:
    // A warehouse entered on 15 February 2024, degressive on its symbol (KŚT 104).
    std::unique_ptr<AssetCard> degressiveBuilding()
    {
        // Fixing today keeps the card's dates independent of the clock.
        CardOpening o;
        o.today = QDate(2024, 2, 15);
        auto card = open(o);
        for (const auto& [column, value] :
             QList<std::pair<const char*, QVariant>>{{"OKRESLENIE", "Magazyn"},
                                                     {"NUMER_EWID", "ST/5"},
                                                     {"WARTOSC_POCZ", 300000.0},
                                                     {"STAWKA", 2.5},
                                                     {"KRST", "104"}})
            card->set(column, value);
        card->leave("WARTOSC_POCZ");
        // The degressive book method is chosen after symbol 104 is already on the card.
        card->setMethod(Kind::Book, "D");
        return card;
    }
};

// The notice is asked when "&Zapisz" is pressed: No keeps the card open on the method, Yes
// saves; saving the asset again does not ask what was confirmed.
TEST_F(CardLawNoticesTest, AskedOnSavingAndNotAgainOnceConfirmed)
{
    auto card = degressiveBuilding();
    messages.answer(false);
    // With No, save() writes nothing, reports no refusal and names METODA_AMORT as declined; the
    // question is the notice followed by a line asking whether to save anyway, joined with CRLF.
    CardSaveResult r = card->save();
    EXPECT_FALSE(r.saved);
    EXPECT_FALSE(r.refusal);
    EXPECT_EQ(r.declined, "METODA_AMORT");
    EXPECT_EQ(messages.questions(),
              QStringList{QString::fromUtf8(kBuilding) + "\r\nCzy mimo to zapisać środek?"});
    // F00004ST stays empty, so the No stops the save before any row is written.
    EXPECT_EQ(firm->scalar("SELECT COUNT(*) FROM F00004ST").toInt(), 0);

    messages.answer(true);
    r = card->save();
    ASSERT_TRUE(r.saved);
    // The Yes save asked once more, so the earlier No did not count as a confirmation.
    EXPECT_EQ(messages.questions().size(), 2);

    auto again = openEdit(card->id());
    again->set("UWAGI", "przy rampie");
    EXPECT_TRUE(again->save().saved);
    // Still two questions: reopening the saved asset and editing an unrelated column asks nothing.
    EXPECT_EQ(messages.questions().size(), 2);
}

// The rate above the symbol's maximum, looked up in the table the symbol was taken from.
TEST_F(CardLawNoticesTest, RateAboveTheSymbolsMaximumIsAsked)
{
    const qint64 id = storeAsset([] {
        Row a = enteredAsset();
        a.set("KRST", "491");
        a.set("KST_VER", 1);
        return a;
    }());
    auto card = openEdit(id);
    card->set("STAWKA", 20.0);
    messages.answer(false);
    EXPECT_FALSE(card->save().saved);
    ASSERT_EQ(messages.questions().size(), 1);
    EXPECT_TRUE(messages.questions().first().startsWith(
        "Stawka amortyzacji księgowej 20,00% przekracza stawkę 14,00%"))
        << messages.questions().first().toStdString();
    // The stored book rate keeps enteredAsset's 10.0, since the No stopped the save of 20.0.
    EXPECT_DOUBLE_EQ(storedAsset(id).num("STAWKA"), 10.0);
}

} // namespace
