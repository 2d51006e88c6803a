/*
 * Drives AssetCard, the editor of one fixed-asset record, against a CardFixture database. It
 * covers new, copied, edited and viewed cards, the reactions run when a field is left, the fields
 * each asset history leaves editable, saving with purchase documents and control-file data, and
 * the lock that makes a second opener read-only. Most tests call set and leave as the user
 * interface would. They then read the card's row, its refusals and the messages the fixture
 * captures, or query the firm's tables through count. Only save writes to the database, so several
 * tests compare stored rows before and after it.
 */
#include "CardFixture.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "register/AssetCard.h"
#include "register/AssetCardViews.h"
#include "register/AssetTaxFileData.h"
#include "store/SaveOperation.h"
#include "support/StoreTestEnv.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

using Kind_ = vorn::Kind;

class AssetCardTest : public CardFixture
{
protected:
    // Opens a new-asset card dated 15 May 2024 at place 1. copyFrom, when given, is the asset the
    // new card copies. The fixed date keeps the proposed depreciation starts predictable at the
    // first of the next month, 1 June 2024.
    std::unique_ptr<AssetCard> openNew(std::optional<Row> copyFrom = std::nullopt)
    {
        CardOpening o;
        o.today = QDate(2024, 5, 15);
        o.copyFrom = std::move(copyFrom);
        o.place = 1;
        return open(o);
    }

    // Returns the first value of a scalar query as an integer; used here for row counts and for
    // reading a single identifier.
    int count(const QString& sql) { return firm->scalar(sql).toInt(); }
};

TEST_F(AssetCardTest, NewAssetOnAnEmptyListStartsNextMonth)
{
    auto card = openNew();
    ASSERT_TRUE(card);
    const Row& a = card->asset();
    EXPECT_EQ(card->caption(), "WPROWADZANIE");
    EXPECT_EQ(a.integer("ID"), 1); // the first number of counter 1
    EXPECT_EQ(a.date("DATA_NABYCIA"), QDate(2024, 5, 15));
    EXPECT_EQ(a.date("DATA_PRZYJ"), QDate(2024, 5, 15));
    // Both book starts are proposed for the first of the month after the opening date: 15 May
    // gives 1 June.
    EXPECT_EQ(a.date("POCZ_AMORTYZACJI"), QDate(2024, 6, 1));
    EXPECT_EQ(a.date("POCZ_AMORT_R"), QDate(2024, 6, 1));
    EXPECT_EQ(a.str("NR_ANALIT"), "0");
    EXPECT_EQ(a.integer("ILOSC"), 1);
    EXPECT_EQ(a.integer("IDUZYT"), 1);
    EXPECT_EQ(a.str("METODA_AMORT"), "L");
    EXPECT_EQ(a.str("CZESTOTL_ODPISOW"), "M");
    EXPECT_EQ(a.integer("MIESIACE_UZYTK"), 4095);
    EXPECT_DOUBLE_EQ(a.num("WSPOLCZYNNIK"), 1.0);
    for (const char* c : {"WARTOSC_POCZ", "WART_ZAKT", "STAWKA", "ODPIS_JEDN", "KWOTABOB"})
        EXPECT_DOUBLE_EQ(a.num(c, -1), 0.0) << c;
    EXPECT_EQ(a.integer("ODPIS_JEDN_TRYB", -1), 0);
    // A new card starts with tax depreciation off and shows neither the year-plan nor the events
    // tab.
    EXPECT_FALSE(card->taxOn());
    EXPECT_FALSE(card->access().yearPlanTab);
    EXPECT_FALSE(card->access().eventsTab);
    EXPECT_TRUE(card->enabled("OKRESLENIE"));
    EXPECT_FALSE(card->changed());
}

TEST_F(AssetCardTest, NewAssetCopiesTheBrowsersCurrentAsset)
{
    Row from = enteredAsset();
    from.set("ID", 7);
    from.set("KRST", "491");
    from.set("KST_VER", 1);
    from.set("IDRODZ", 6);
    from.set("RODZ", "R");
    from.set("NR_ANALIT", "14");
    from.set("CZESTOTL_ODPISOW", "K");
    from.set("POD_METODA_AMORT", "D");
    from.set("POD_CZEST_ODPISOW", "R");
    from.set("POD_POCZ_AMORT", QDate(2024, 4, 1));
    from.set("POD_STAWKA", 20.0);
    from.set("POD_WARTOSC_POCZ", 12000.0);
    // The copy takes the dates, classification and method settings listed below, but not rates,
    // values, name or inventory number. It gets an identifier of its own, not 7.
    auto card = openNew(from);
    const Row& a = card->asset();
    for (const char* c : {"DATA_NABYCIA", "DATA_PRZYJ", "NR_ANALIT", "KRST", "KST_VER", "IDRODZ",
                          "RODZ", "METODA_AMORT", "CZESTOTL_ODPISOW", "POCZ_AMORTYZACJI",
                          "POD_METODA_AMORT", "POD_CZEST_ODPISOW", "POD_POCZ_AMORT"})
        EXPECT_EQ(a.value(c), from.value(c)) << c;
    // Each R start equals its copied start: the book one is enteredAsset's 1 March, the tax one is
    // the 1 April set above.
    EXPECT_EQ(a.date("POCZ_AMORT_R"), QDate(2024, 3, 1));
    EXPECT_EQ(a.date("POD_POCZ_AMORT_R"), QDate(2024, 4, 1));
    // The source has tax depreciation set up, and the copy opens with it switched on.
    EXPECT_TRUE(card->taxOn());
    EXPECT_DOUBLE_EQ(a.num("POD_STAWKA", -1), 0.0);
    EXPECT_DOUBLE_EQ(a.num("POD_WARTOSC_POCZ", -1), 0.0);
    EXPECT_DOUBLE_EQ(a.num("POD_WSPOLCZYNNIK"), 1.0);
    EXPECT_DOUBLE_EQ(a.num("STAWKA", -1), 0.0);
    EXPECT_TRUE(a.isNull("OKRESLENIE"));
    EXPECT_TRUE(a.isNull("NUMER_EWID"));
    EXPECT_NE(a.integer("ID"), 7);
}

// Taken into use on 20 January, an asset starts depreciating on 1 February, in both kinds,
// whatever day the card was opened; a start the user typed stays where it was put.
TEST_F(AssetCardTest, StartsFollowTheAcceptanceUntilTheUserSetsThem)
{
    auto card = openNew(); // today 15 May 2024: the starts proposed for 1 June
    const Row& a = card->asset();
    card->set("DATA_PRZYJ", QDate(2024, 1, 20));
    // leave returns an empty optional when it accepts the field; a refusal comes back as its
    // message, as later tests show.
    EXPECT_FALSE(card->leave("DATA_PRZYJ"));
    EXPECT_EQ(a.date("POCZ_AMORTYZACJI"), QDate(2024, 2, 1));
    EXPECT_EQ(a.date("POCZ_AMORT_R"), QDate(2024, 2, 1));
    // With tax on, a new acceptance date of 31 March moves all four starts, two book and two tax,
    // to 1 April.
    card->setTaxOn(true);
    card->set("DATA_PRZYJ", QDate(2024, 3, 31));
    card->leave("DATA_PRZYJ");
    for (const char* c : {"POCZ_AMORTYZACJI", "POCZ_AMORT_R", "POD_POCZ_AMORT", "POD_POCZ_AMORT_R"})
        EXPECT_EQ(a.date(c), QDate(2024, 4, 1)) << c;

    // A start the user typed stops following the acceptance date. Only the two untouched starts
    // move when the acceptance becomes 2 April, to 1 May.
    card->set("POCZ_AMORTYZACJI", QDate(2024, 7, 1));
    card->set("POD_POCZ_AMORT_R", QDate(2024, 6, 1));
    card->set("DATA_PRZYJ", QDate(2024, 4, 2));
    card->leave("DATA_PRZYJ");
    EXPECT_EQ(a.date("POCZ_AMORTYZACJI"), QDate(2024, 7, 1)); // the user's
    EXPECT_EQ(a.date("POCZ_AMORT_R"), QDate(2024, 5, 1));
    EXPECT_EQ(a.date("POD_POCZ_AMORT"), QDate(2024, 5, 1));
    EXPECT_EQ(a.date("POD_POCZ_AMORT_R"), QDate(2024, 6, 1)); // the user's
}

// A new asset copied from another takes its starts, then follows its own acceptance date; an
// asset already stored keeps the starts it was saved with.
TEST_F(AssetCardTest, StartsOfACopyFollowTheAcceptanceAndStoredStartsStay)
{
    auto copy = openNew(enteredAsset()); // accepted 15 February, starting 1 March
    // Accepted on 29 February, the start stays 1 March. Accepted on 1 March, it moves to 1 April,
    // so an acceptance on the first of a month still starts depreciation the month after.
    copy->set("DATA_PRZYJ", QDate(2024, 2, 29));
    copy->leave("DATA_PRZYJ");
    EXPECT_EQ(copy->asset().date("POCZ_AMORTYZACJI"), QDate(2024, 3, 1));
    copy->set("DATA_PRZYJ", QDate(2024, 3, 1));
    copy->leave("DATA_PRZYJ");
    EXPECT_EQ(copy->asset().date("POCZ_AMORTYZACJI"), QDate(2024, 4, 1));
    EXPECT_EQ(copy->asset().date("POCZ_AMORT_R"), QDate(2024, 4, 1));

    // A stored asset keeps its saved 1 March start even when the acceptance moves past it. The
    // conflict is caught only by check.
    const qint64 id = storeAsset(enteredAsset());
    auto stored = openEdit(id);
    stored->set("DATA_PRZYJ", QDate(2024, 2, 20));
    stored->leave("DATA_PRZYJ");
    EXPECT_EQ(stored->asset().date("POCZ_AMORTYZACJI"), QDate(2024, 3, 1));
    stored->set("DATA_PRZYJ", QDate(2024, 3, 5));
    stored->leave("DATA_PRZYJ");
    EXPECT_EQ(stored->asset().date("POCZ_AMORTYZACJI"), QDate(2024, 3, 1));
    EXPECT_EQ(stored->check()->message,
              "Data przyjęcia środka przekracza datę rozpoczęcia amortyzacji księgowej.");
}

// What an existing asset lets the user change, by its history.
struct AccessCase
{
    const char* name;
    // Plain function pointer: the captureless lambdas in the case list convert to it.
    void (*history)(CardFixture&, qint64 id);
    bool registration, taxSwitch, openingBalance, classification;
    bool bookParameters, bookStarts, taxParameters, taxStarts, values;
    bool yearPlanTab, eventsTab, oneOffOffered;
};

class AssetCardAccessTest : public AssetCardTest, public ::testing::WithParamInterface<AccessCase>
{
};

void PrintTo(const AccessCase& c, std::ostream* os)
{
    *os << c.name;
}

TEST_P(AssetCardAccessTest, Opening)
{
    const AccessCase& c = GetParam();
    // Every case starts from the same stored asset with linear tax depreciation and a tax current
    // value, so the tax fields exist and can be enabled or not.
    Row asset = enteredAsset();
    asset.set("POD_METODA_AMORT", "L");
    asset.set("POD_WARTOSC_ZAKT", 12000.0);
    const qint64 id = storeAsset(asset);
    c.history(*this, id);
    auto card = openEdit(id);
    ASSERT_TRUE(card);
    const CardAccess& a = card->access();
    EXPECT_FALSE(a.readOnly);
    EXPECT_EQ(card->enabled("OKRESLENIE"), c.registration);
    EXPECT_EQ(card->enabled("DATA_PRZYJ"), c.registration);
    EXPECT_EQ(card->enabled("IDUZYT"), c.registration);
    EXPECT_EQ(a.taxSwitch, c.taxSwitch);
    EXPECT_EQ(card->enabled("BOB"), c.openingBalance);
    EXPECT_EQ(card->enabled("KRST"), c.classification);
    EXPECT_TRUE(card->enabled("IDRODZ"));
    EXPECT_EQ(card->enabled("METODA_AMORT"), c.bookParameters);
    EXPECT_EQ(card->enabled("STAWKA"), c.bookParameters);
    EXPECT_EQ(card->enabled("MIESIACE_UZYTK"), c.bookParameters);
    EXPECT_EQ(card->enabled("POCZ_AMORTYZACJI"), c.bookStarts);
    EXPECT_EQ(card->enabled("POD_WSPOLCZYNNIK"), c.taxParameters);
    EXPECT_EQ(card->enabled("POD_POCZ_AMORT_R"), c.taxStarts);
    EXPECT_EQ(card->enabled("WARTOSC_POCZ"), c.values);
    EXPECT_EQ(card->enabled("POD_WARTOSC_ZAKT"), c.values);
    EXPECT_EQ(a.yearPlanTab, c.yearPlanTab);
    EXPECT_EQ(a.eventsTab, c.eventsTab);
    // oneOffOffered is checked as whether method code J is among the codes the card offers.
    EXPECT_EQ(card->methodCodes().contains("J"), c.oneOffOffered);
    // The caption is the asset's name followed by the edit-mode label.
    EXPECT_EQ(card->caption(), "Tokarka - [EDYCJA]");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, AssetCardAccessTest, ::testing::Values(
    AccessCase{"entered", [](CardFixture&, qint64) {},
               true, true, true, true, true, true, true, true, true, false, false, true},
    AccessCase{"accepted", [](CardFixture& f, qint64 id) {
                   f.storeEvent(id, 1, QDate(2024, 2, 15));
                   // Right 74 is withdrawn here. The next case keeps it, and its only difference
                   // is that KRST becomes editable.
                   f.rights.missing = {74}; },
               false, false, false, false, true, true, true, true, false, false, true, true},
    AccessCase{"accepted_symbol_with_right_74", [](CardFixture& f, qint64 id) {
                   f.storeEvent(id, 1, QDate(2024, 2, 15)); },
               false, false, false, true, true, true, true, true, false, false, true, true},
    AccessCase{"book_planned_this_year", [](CardFixture& f, qint64 id) {
                   // A type-2 event in the current year locks the book parameters and starts and
                   // shows the year-plan tab.
                   f.storeEvent(id, 1, QDate(2024, 2, 15)); f.storeEvent(id, 2, QDate(2024, 3, 1)); },
               false, false, false, true, false, false, true, true, false, true, true, true},
    // A plan of an earlier year fixes the starts, not the parameters.
    AccessCase{"book_planned_last_year", [](CardFixture& f, qint64 id) {
                   // The same plan in 2023 fixes only the book starts; the parameters stay
                   // editable and no year-plan tab is shown.
                   f.storeEvent(id, 1, QDate(2023, 2, 15)); f.storeEvent(id, 2, QDate(2023, 3, 1), 2023); },
               false, false, false, true, true, false, true, true, false, false, true, true},
    AccessCase{"tax_write_off_pending", [](CardFixture& f, qint64 id) {
                   // A tax ('P') plan row with status U, which the year-plan test shows as not
                   // written off, locks only the tax parameters and starts.
                   f.storeEvent(id, 1, QDate(2024, 2, 15)); f.storePlanRow(id, 'P', 4, 100.0, 'U'); },
               false, false, false, true, true, true, false, false, false, false, true, true},
    AccessCase{"book_fully_depreciated", [](CardFixture& f, qint64 id) {
                   f.storeEvent(id, 1, QDate(2024, 2, 15));
                   // Raising the accumulated depreciation and write-downs makes the book side
                   // fully depreciated, which locks the book parameters and starts as a plan of
                   // this year does.
                   f.firm->exec("UPDATE F00004ST SET ZAKTUAL_UMORZ = 11000, ODPISY_AKT = 1000"); },
               false, false, false, true, false, false, true, true, false, false, true, true},
    AccessCase{"initial_value_changed", [](CardFixture& f, qint64 id) {
                   // After a type-7 value change, J is no longer offered; every other flag matches
                   // the accepted case.
                   f.storeEvent(id, 1, QDate(2024, 2, 15)); f.storeEvent(id, 7, QDate(2024, 3, 15)); },
               false, false, false, true, true, true, true, true, false, false, true, false}));
// clang-format on

TEST_F(AssetCardTest, FieldReactions)
{
    auto card = openNew();
    card->setTaxOn(true);
    card->set("WARTOSC_POCZ", 5000.0);
    card->set("POD_WARTOSC_POCZ", 4000.0); // typed before: kept
    // Leaving the initial value copies it to the current value, while the tax initial value keeps
    // what was typed.
    EXPECT_FALSE(card->leave("WARTOSC_POCZ"));
    EXPECT_DOUBLE_EQ(card->asset().num("WART_ZAKT"), 5000.0);
    EXPECT_DOUBLE_EQ(card->asset().num("POD_WARTOSC_POCZ"), 4000.0);
    // The tax current value is the tax initial value typed before.
    EXPECT_DOUBLE_EQ(card->asset().num("POD_WARTOSC_ZAKT"), 4000.0);
    // With no write-downs, the value after write-downs equals the current value.
    EXPECT_DOUBLE_EQ(card->valueAfterWriteDowns(Kind_::Book), 5000.0);

    // A coefficient below 1 is not refused: leaving the field resets it to 1.
    card->set("WSPOLCZYNNIK", 0.5);
    EXPECT_FALSE(card->leave("WSPOLCZYNNIK"));
    EXPECT_DOUBLE_EQ(card->asset().num("WSPOLCZYNNIK"), 1.0);

    // Mode 1 enables ODPIS_JEDN and recalculateOneOff fills it without a refusal. Mode 0 zeroes
    // and disables it again.
    card->setOneOffMode(Kind_::Book, 1);
    EXPECT_TRUE(card->enabled("ODPIS_JEDN"));
    card->set("STAWKA", 10.0);
    EXPECT_FALSE(card->recalculateOneOff(Kind_::Book));
    EXPECT_DOUBLE_EQ(card->asset().num("ODPIS_JEDN"), 1500.00); // 30 % of 5,000.00
    card->setOneOffMode(Kind_::Book, 0);
    EXPECT_DOUBLE_EQ(card->asset().num("ODPIS_JEDN"), 0.0);
    EXPECT_FALSE(card->enabled("ODPIS_JEDN"));

    // "Jednorazowa" with an opening balance: depreciated at once.
    EXPECT_TRUE(card->setOpeningBalance(Kind_::Book, true));
    // Method J with an opening balance forces rate 100 and coefficient 1. It sets the opening
    // amount and both depreciation columns to the whole current value of 5000 and locks the rate
    // and one-off mode, all without a message.
    card->setMethod(Kind_::Book, "J");
    const Row& a = card->asset();
    EXPECT_DOUBLE_EQ(a.num("STAWKA"), 100.0);
    EXPECT_DOUBLE_EQ(a.num("WSPOLCZYNNIK"), 1.0);
    for (const char* c : {"KWOTABOB", "DOTYCHCZAS_UMORZ", "ZAKTUAL_UMORZ"})
        EXPECT_DOUBLE_EQ(a.num(c), 5000.0) << c;
    EXPECT_FALSE(card->enabled("STAWKA"));
    EXPECT_FALSE(card->enabled("ODPIS_JEDN_TRYB"));
    EXPECT_TRUE(messages.messages().isEmpty());

    // Unequal opening amounts of a one-off asset are refused and clear the depreciation.
    card->set("KWOTABOB", 4000.0);
    EXPECT_EQ(card->leave("KWOTABOB"),
              "Suma kwot bilansu otwarcia musi być równa wartości zaktualizowanej środka.");
    EXPECT_TRUE(card->asset().isNull("ZAKTUAL_UMORZ"));
    card->set("KWOTABOB", 3000.0);
    card->set("ULGA", 2000.0);
    EXPECT_FALSE(card->leave("ULGA"));
    EXPECT_DOUBLE_EQ(card->asset().num("ZAKTUAL_UMORZ"), 5000.0);
    EXPECT_DOUBLE_EQ(card->asset().num("DOTYCHCZAS_UMORZ"), 5000.0);
}

TEST_F(AssetCardTest, OpeningBalanceAmountsOnLeaving)
{
    auto card = openNew();
    card->set("WARTOSC_POCZ", 1000.0);
    card->leave("WARTOSC_POCZ");
    card->setOpeningBalance(Kind_::Book, true);
    // A negative opening amount is refused outright. Opening amount plus relief may equal but not
    // exceed the current value of 1000: 600 + 400.01 is refused, 600 + 400 is accepted.
    const QList<std::tuple<double, double, const char*>> cases{
        {-1.0, 0.0, "Ujemna wartość."},
        {600.0, 400.01, "Suma kwot bilansu otwarcia przekracza wartość zaktualizowaną środka."},
        {600.0, 400.0, nullptr}};
    for (const auto& [opening, relief, message] : cases) {
        card->set("KWOTABOB", opening);
        card->set("ULGA", relief);
        const auto refusal = card->leave("KWOTABOB");
        // value_or turns an accepted leave into an empty string, so it compares equal to the empty
        // expectation built from a null message.
        EXPECT_EQ(refusal.value_or(QString()), message ? QString::fromUtf8(message) : QString());
    }
    // After the accepted pair, the accumulated depreciation is the whole 1000.
    EXPECT_DOUBLE_EQ(card->asset().num("ZAKTUAL_UMORZ"), 1000.0);

    // Giving the opening balance up asks; No keeps everything.
    messages.answer(false);
    // No returns false and keeps BOB at 'T'. Yes sets 'N', zeroes the four amounts and disables
    // KWOTABOB.
    EXPECT_FALSE(card->setOpeningBalance(Kind_::Book, false));
    EXPECT_EQ(card->asset().str("BOB"), "T");
    messages.answer(true);
    EXPECT_TRUE(card->setOpeningBalance(Kind_::Book, false));
    EXPECT_EQ(messages.questions().last(),
              "Czy chcesz zrezygnować z bilansu otwarcia dla\r\namortyzacji księgowej środka.");
    EXPECT_EQ(card->asset().str("BOB"), "N");
    for (const char* c : {"KWOTABOB", "ULGA", "DOTYCHCZAS_UMORZ", "ZAKTUAL_UMORZ"})
        EXPECT_DOUBLE_EQ(card->asset().num(c, -1), 0.0) << c;
    EXPECT_FALSE(card->enabled("KWOTABOB"));
}

TEST_F(AssetCardTest, TaxSwitchCopiesTheBookColumn)
{
    auto card = openNew();
    for (const auto& [column, value] :
         QList<std::pair<const char*, QVariant>>{{"WARTOSC_POCZ", 8000.0},
                                                 {"WART_ZAKT", 8000.0},
                                                 {"STAWKA", 20.0},
                                                 {"WSPOLCZYNNIK", 1.5},
                                                 {"CZESTOTL_ODPISOW", "K"},
                                                 {"METODA_AMORT", "D"}})
        card->set(column, value);
    // Switching tax on copies the book values, rate, coefficient, method and frequency into their
    // POD_ columns. Both tax starts take the book's proposed 1 June.
    card->setTaxOn(true);
    const Row& a = card->asset();
    EXPECT_DOUBLE_EQ(a.num("POD_WARTOSC_POCZ"), 8000.0);
    EXPECT_DOUBLE_EQ(a.num("POD_STAWKA"), 20.0);
    EXPECT_DOUBLE_EQ(a.num("POD_WSPOLCZYNNIK"), 1.5);
    EXPECT_EQ(a.str("POD_METODA_AMORT"), "D");
    EXPECT_EQ(a.str("POD_CZEST_ODPISOW"), "K");
    EXPECT_EQ(a.date("POD_POCZ_AMORT"), QDate(2024, 6, 1));
    EXPECT_EQ(a.date("POD_POCZ_AMORT_R"), QDate(2024, 6, 1));
    EXPECT_TRUE(card->enabled("POD_STAWKA"));

    // Switched off again: the save leaves no tax depreciation behind.
    card->setTaxOn(false);
    // savedRow is the row a save would write; with tax off, every tax column listed is null in it.
    const Row saved = card->savedRow();
    for (const char* c : {"POD_POCZ_AMORT", "POD_WARTOSC_POCZ", "POD_WARTOSC_ZAKT", "POD_STAWKA",
                          "POD_WSPOLCZYNNIK", "POD_METODA_AMORT", "POD_MIESIACE_UZYTK",
                          "POD_DOT_UMORZ", "POD_ZAKTUAL_UMORZ"})
        EXPECT_TRUE(saved.isNull(c)) << c;
    EXPECT_EQ(saved.integer("MIESIACE_UZYTK"), 4095); // quarterly keeps every month
}

TEST_F(AssetCardTest, SavesANewAssetWithItsGroupAndPurchaseDocument)
{
    // A document of another asset with ID 40, so the new one must take the next identifier, 41.
    InsertRow(*firm, "F00018ST", {{"ID", 40}, {"ID_SRODKA", 99}, {"NUMER", "FV 1/24"}});
    CardOpening o;
    o.today = QDate(2024, 2, 15);
    // The group chosen at opening is stored by save as a link row between the asset and group 3.
    o.group = 3;
    auto card = open(o);
    for (const auto& [column, value] :
         QList<std::pair<const char*, QVariant>>{{"OKRESLENIE", "Wiertarka"},
                                                 {"NUMER_EWID", "ST/2"},
                                                 {"DOWOD_NABYCIA", "FV 7/24"},
                                                 {"WARTOSC_POCZ", 3000.0},
                                                 {"STAWKA", 20.0}})
        card->set(column, value);
    card->leave("WARTOSC_POCZ");
    card->set("KRST", "491");
    EXPECT_FALSE(card->leave("KRST"));
    EXPECT_DOUBLE_EQ(card->asset().num("STAWKA"), 14.0); // the symbol's highest rate
    card->chooseKind(5);
    EXPECT_EQ(card->asset().str("RODZ"), "W"); // Programy < Licencje < top node 2

    const CardSaveResult r = card->save();
    ASSERT_TRUE(r.saved) << (r.refusal ? r.refusal->message.toStdString() : "");
    const qint64 id = card->id();
    const Row stored = storedAsset(id);
    EXPECT_EQ(stored.str("OKRESLENIE"), "Wiertarka");
    EXPECT_EQ(stored.integer("KST_VER"), 1);
    EXPECT_EQ(stored.str("BOB"), "N");
    EXPECT_EQ(stored.integer("ODPIS_JEDN_TRYB"), 0);
    EXPECT_TRUE(stored.isNull("POD_METODA_AMORT"));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM F00005ST WHERE ID_S = %1 AND ID_G = 3").arg(id)),
        1);
    // The new document takes the identifier one above the highest.
    EXPECT_EQ(count(QStringLiteral("SELECT ID FROM F00018ST WHERE ID_SRODKA = %1 AND NUMER = "
                                   "'FV 7/24'")
                        .arg(id)),
              41);
    EXPECT_TRUE(messages.messages().isEmpty());
}

// A drill typed on a new card, with its inventory number and, when given, a purchase
// document added in "WYBÓR NUMERU DOWODU ZAKUPU" and chosen there.
void TypeDrill(AssetCard& card, const char* number, const char* proof)
{
    for (const auto& [column, value] :
         QList<std::pair<const char*, QVariant>>{{"OKRESLENIE", "Wiertarka"},
                                                 {"NUMER_EWID", number},
                                                 {"WARTOSC_POCZ", 3000.0},
                                                 {"STAWKA", 10.0}})
        card.set(column, value);
    card.leave("WARTOSC_POCZ"); // the current value follows
    card.set("KRST", "491");
    card.chooseKind(5);
    // An empty proof skips the document. addDocument returns nothing on success, and
    // chooseDocument(0) picks the document just added. ASSERT_FALSE in a void helper ends only the
    // helper on failure, not the calling test.
    if (*proof) {
        ASSERT_FALSE(card.addDocument(proof, ""));
        card.chooseDocument(0);
    }
}

// Two users enter an asset each at the same time, each with a new purchase document: both
// are offered 41 (one above the stored 40) while they type; the second save once failed on
// the identifier the first had taken.
TEST_F(AssetCardTest, PurchaseDocumentsOfCardsSavedSideBySideKeepOneIdentifierEach)
{
    InsertRow(*firm, "F00018ST", {{"ID", 40}, {"ID_SRODKA", 99}, {"NUMER", "FV 1/24"}});
    ScriptedMessages otherMessages;
    // A second workplace with a message collector of its own, working on the same firm database as
    // this one.
    auto other = workplaceOf("EWA", otherMessages);
    CardOpening o;
    o.today = QDate(2024, 2, 15);
    auto mine = open(o);
    auto theirs = AssetCard::Open(*other, o);
    TypeDrill(*mine, "ST/7", "FV 7/24");
    TypeDrill(*theirs, "ST/8", "FV 8/24");
    // While typing, both cards propose 41. The identifier each really gets is settled only when it
    // saves.
    EXPECT_EQ(mine->documents().at(0).integer("ID"), 41);
    EXPECT_EQ(theirs->documents().at(0).integer("ID"), 41);

    const CardSaveResult first = mine->save();
    ASSERT_TRUE(first.saved) << (first.refusal ? first.refusal->message.toStdString() : "");
    // The second save must move its document to 42 instead of the 41 already taken, and show no
    // message.
    const CardSaveResult second = theirs->save();
    ASSERT_TRUE(second.saved) << (second.refusal ? second.refusal->message.toStdString() : "");
    EXPECT_TRUE(otherMessages.messages().isEmpty());

    QStringList stored;
    for (const Row& r : firm->rows("SELECT ID, ID_SRODKA, NUMER FROM F00018ST ORDER BY ID"))
        stored << QStringLiteral("%1 %2 %3")
                      .arg(r.integer("ID"))
                      .arg(r.integer("ID_SRODKA") == mine->id()     ? "mine"
                           : r.integer("ID_SRODKA") == theirs->id() ? "theirs"
                                                                    : "old")
                      .arg(r.str("NUMER"));
    EXPECT_EQ(stored, QStringList({"40 old FV 1/24", "41 mine FV 7/24", "42 theirs FV 8/24"}));
    // The card knows its document by the identifier it kept.
    ASSERT_EQ(theirs->documents().size(), 1);
    EXPECT_EQ(theirs->documents().at(0).integer("ID"), 42);
}

// Another user stores an asset with the same number in the moment between this card's check
// and its write: the write finds it, the card is refused as by the check, nothing is stored
// twice and no failure window is shown.
TEST_F(AssetCardTest, InventoryNumberTakenBetweenTheCheckAndTheWriteIsRefused)
{
    CardOpening o;
    o.today = QDate(2024, 2, 15);
    auto card = open(o);
    TypeDrill(*card, "ST/7", "");
    const QString inUse = QStringLiteral("SELECT COUNT(*) FROM F00004ST WHERE NUMER_EWID = 'ST/7'");
    bool checked = false;
    // Replaces the card's number-in-use lookup. The first call stores another asset with the same
    // number and reports it free; later calls count the real table.
    card->setNumberTaken([&](const QString& number) {
        if (checked)
            return count(inUse) > 0;
        checked = true; // the check finds it free; then the other user saves
        Row other = enteredAsset();
        other.set("NUMER_EWID", number);
        storeAsset(other);
        return false;
    });

    const CardSaveResult r = card->save();
    EXPECT_FALSE(r.saved);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->message, "Numer ewidencyjny musi być unikalny.");
    EXPECT_EQ(r.refusal->field, "NUMER_EWID");
    // Exactly one asset holds ST/7, the one the other user stored, so the card wrote nothing.
    EXPECT_EQ(count(inUse), 1);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(AssetCardTest, InventoryNumberUniqueAmongOtherAssets)
{
    const qint64 first = storeAsset(enteredAsset());
    Row second = enteredAsset();
    second.set("NUMER_EWID", "ST/2");
    const qint64 other = storeAsset(second);

    auto card = openEdit(first);
    card->set("UWAGI", "bez zmian numeru");
    EXPECT_TRUE(card->save().saved); // its own number
    card = openEdit(other);
    card->set("NUMER_EWID", "ST/1");
    const CardSaveResult r = card->save();
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->message, "Numer ewidencyjny musi być unikalny.");
    // The refusal names the registration tab as well as the message, so the user can be taken to
    // the field.
    EXPECT_EQ(r.refusal->tab, CardTab::Registration);
    EXPECT_EQ(storedAsset(other).str("NUMER_EWID"), "ST/2");
}

TEST_F(AssetCardTest, PurchaseDocumentFollowsTheCardsNumber)
{
    Row asset = enteredAsset();
    asset.set("DOWOD_NABYCIA", "FV 1");
    const qint64 id = storeAsset(asset);
    // Two documents of the asset; the first matches its DOWOD_NABYCIA.
    InsertRow(*firm, "F00018ST", {{"ID", 1}, {"ID_SRODKA", id}, {"NUMER", "FV 1"}});
    InsertRow(*firm, "F00018ST", {{"ID", 2}, {"ID_SRODKA", id}, {"NUMER", "FV 2"}});
    const auto numbers = [&] {
        QStringList out;
        for (const Row& r : firm->rows("SELECT NUMER FROM F00018ST ORDER BY ID"))
            out << r.str("NUMER");
        return out;
    };

    // Renamed in the list: the card's number follows instead of renaming it back.
    auto card = openEdit(id);
    // editDocument returns nothing on success and a message for a blank number. Renaming the
    // document that matches the card's number renames DOWOD_NABYCIA too.
    EXPECT_FALSE(card->editDocument(0, "FV 1/A", "").has_value());
    EXPECT_EQ(card->editDocument(1, "  ", ""), "Brak numeru dowodu.");
    EXPECT_EQ(card->asset().str("DOWOD_NABYCIA"), "FV 1/A");
    ASSERT_TRUE(card->save().saved);
    EXPECT_EQ(numbers(), QStringList({"FV 1/A", "FV 2"}));

    // The number typed over: the matching document takes it.
    card = openEdit(id);
    card->set("DOWOD_NABYCIA", "FV 1/B");
    ASSERT_TRUE(card->save().saved);
    EXPECT_EQ(numbers(), QStringList({"FV 1/B", "FV 2"}));

    // Another one chosen, then cleared: that document goes.
    card = openEdit(id);
    // Choosing document 1 makes it the card's; clearing the number then deletes that document when
    // the card is saved.
    card->chooseDocument(1);
    card->set("DOWOD_NABYCIA", "");
    ASSERT_TRUE(card->save().saved);
    EXPECT_EQ(numbers(), QStringList({"FV 1/B"}));

    // Deleting the card's own document asks and clears the number.
    card = openEdit(id);
    card->set("DOWOD_NABYCIA", "FV 1/B");
    card->chooseDocument(0);
    messages.answer(true);
    // removeDocument asks first and returns true on Yes. Removing the card's own document also
    // empties its number.
    EXPECT_TRUE(card->removeDocument(0));
    EXPECT_EQ(messages.questions(), QStringList{"Czy chcesz usunąć wybrany numer ?"});
    EXPECT_EQ(card->asset().str("DOWOD_NABYCIA"), "");
    ASSERT_TRUE(card->save().saved);
    EXPECT_TRUE(numbers().isEmpty());
}

TEST_F(AssetCardTest, SecondUserSeesTheCardReadOnly)
{
    const qint64 id = storeAsset(enteredAsset());
    auto first = openEdit(id);
    ASSERT_FALSE(first->readOnly());

    ScriptedMessages theirs;
    auto other = workplaceOf("EWA", theirs);
    CardOpening o;
    o.mode = CardMode::Edit;
    o.assetId = id;
    // The second opening succeeds but read-only, with a notice, and its save is refused with the
    // same text.
    auto second = AssetCard::Open(*other, o);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->readOnly());
    EXPECT_EQ(second->caption(), "Tokarka - [PRZEGLĄD]");
    EXPECT_EQ(theirs.texts(), QStringList{"Dane środka są używane przez innego użytkownika."});
    EXPECT_FALSE(second->enabled("OKRESLENIE"));
    const CardSaveResult r = second->save();
    EXPECT_FALSE(r.saved);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->message, "Dane środka są używane przez innego użytkownika.");
    second.reset();
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00012ST"), 1); // the first user's lock only

    // Saved and closed: the lock is gone and the next user edits.
    first->set("UWAGI", "po przeglądzie");
    ASSERT_TRUE(first->save().saved);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00012ST"), 0);
    second = AssetCard::Open(*other, o);
    EXPECT_FALSE(second->readOnly());
}

TEST_F(AssetCardTest, SoldAssetOpensReadOnlyWithoutALock)
{
    Row asset = enteredAsset();
    // KOD "S" marks the asset as sold; such a card opens read-only with a notice and takes no
    // lock.
    asset.set("KOD", "S");
    const qint64 id = storeAsset(asset);
    auto card = openEdit(id);
    EXPECT_TRUE(card->readOnly());
    EXPECT_EQ(messages.texts(), QStringList{"Środek został sprzedany lub zlikwidowany."});
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00012ST"), 0);
    EXPECT_FALSE(card->save().saved);
}

// The whole-life plan: a kind with a method other than one-off, the tax kind only while tax
// depreciation is on; no tab for a sold or liquidated asset.
TEST_F(AssetCardTest, GlobalPlanTabFollowsTheMethodsAndTheAssetsEnd)
{
    struct Case
    {
        const char* name;
        const char* kod;
        const char* book;
        const char* tax; // empty: tax depreciation off
        bool bookPlan, taxPlan, tab;
    };
    // A tax entry of "" leaves POD_METODA_AMORT unset, which stands for tax depreciation off.
    const Case cases[] = {
        {"linear book", "P", "L", "", true, false, true},
        {"one-off book, no tax", "P", "J", "", false, false, false},
        {"one-off book, degressive tax", "P", "J", "D", false, true, true},
        {"both one-off", "P", "J", "J", false, false, false},
        {"sold", "S", "L", "L", true, true, false},
        {"liquidated", "L", "L", "", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row asset = enteredAsset();
        asset.set("KOD", c.kod);
        asset.set("METODA_AMORT", c.book);
        if (*c.tax)
            asset.set("POD_METODA_AMORT", c.tax);
        auto card = openEdit(storeAsset(asset));
        EXPECT_EQ(card->globalPlanOf(Kind::Book), c.bookPlan);
        EXPECT_EQ(card->globalPlanOf(Kind::Tax), c.taxPlan);
        EXPECT_EQ(card->globalPlanTab(), c.tab);
        card->close();
    }
}

// What is checked before the whole-life plan of a kind is computed from the card's entries.
TEST_F(AssetCardTest, GlobalPlanRefusedForUnsoundParameters)
{
    struct Case
    {
        const char* column;
        QVariant value;
        std::optional<QString> refusal;
    };
    const QString missing = "Brak parametrów amortyzacji księgowej.";
    // Each case changes one column of a stored asset that otherwise passes. Zero or empty values
    // give the generic missing-parameters refusal; negative or excessive ones give their own
    // message.
    const Case cases[] = {
        {"STAWKA", 10.0, std::nullopt},
        {"STAWKA", 0.0, missing},
        {"STAWKA", QVariant(), missing},
        {"WART_ZAKT", 0.0, missing},
        {"WSPOLCZYNNIK", 0.0, missing},
        {"POCZ_AMORTYZACJI", QVariant(), missing},
        {"STAWKA", -5.0, QString("Stawka amortyzacji musi być dodatnia.")},
        {"WSPOLCZYNNIK", -1.0, QString("Współczynnik amortyzacji księgowej musi być dodatni.")},
        {"WSPOLCZYNNIK", 10.01,
         QString("Iloczyn stawki i współczynnika amortyzacji księgowej przekracza 100 %.")},
        {"MIESIACE_UZYTK", 0, QString("Należy wybrać miesiące amortyzacji księgowej.")},
        {"POCZ_AMORT_R", QDate(2024, 4, 1),
         QString("Data rozpoczęcia amortyzacji księgowej w programie\r\npoprzedza datę "
                 "rozpoczęcia amortyzacji.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        auto card = openEdit(storeAsset(enteredAsset()));
        card->set(c.column, c.value);
        EXPECT_EQ(card->globalPlanRefusal(Kind::Book), c.refusal);
        card->close();
    }
}

TEST_F(AssetCardTest, FailedSaveKeepsWhatWasTyped)
{
    const qint64 id = storeAsset(enteredAsset());
    auto card = openEdit(id);
    card->set("UWAGI", "moja uwaga");
    // Another workstation changes the row meanwhile.
    firm->exec(QStringLiteral("UPDATE F00004ST SET NUMER_FABRYCZNY = 'X-1' WHERE ID = %1").arg(id));
    const CardSaveResult r = card->save();
    EXPECT_FALSE(r.saved);
    EXPECT_FALSE(r.refusal.has_value());
    // Two messages in order: the save-conflict window, then the general write error. The typed
    // remark stays on the card and the lock stays held.
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(messages.messages()[0].window.text, kSaveConflictText);
    EXPECT_EQ(messages.messages()[1].text, "Błąd podczas zapisu danych.");
    EXPECT_EQ(card->asset().str("UWAGI"), "moja uwaga");
    EXPECT_FALSE(card->readOnly());
    EXPECT_TRUE(storedAsset(id).isNull("UWAGI"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00012ST"), 1); // still the user's
}

TEST_F(AssetCardTest, CancelAsksOnlyWithChangesAndReleasesTheLock)
{
    const qint64 id = storeAsset(enteredAsset());
    auto card = openEdit(id);
    // Without changes, cancel closes at once: no question is asked and the lock is released.
    EXPECT_TRUE(card->cancel());
    EXPECT_TRUE(messages.questions().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00012ST"), 0);

    card = openEdit(id);
    card->set("OKRESLENIE", "Tokarka CNC");
    // Answers are used in order. No keeps the card open with its lock; Yes on the second cancel
    // closes it, drops the lock and discards the edit.
    messages.answers({false, true});
    EXPECT_FALSE(card->cancel());
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00012ST"), 1);
    EXPECT_TRUE(card->cancel());
    EXPECT_EQ(messages.questions(),
              QStringList(2, "Niezapisane dane. Czy chcesz kontynuować wyjście?"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00012ST"), 0);
    EXPECT_EQ(storedAsset(id).str("OKRESLENIE"), "Tokarka");
}

TEST_F(AssetCardTest, RightsToEnterAndToEdit)
{
    const qint64 id = storeAsset(enteredAsset());
    rights.missing = {kRightNewRecord};
    // Without the new-record right, openNew yields no card and shows a notice; editing is still
    // allowed.
    EXPECT_FALSE(openNew());
    EXPECT_EQ(messages.texts(), QStringList{"Brak uprawnień"});
    EXPECT_TRUE(openEdit(id));
    rights.missing = {kRightEditRecord};
    EXPECT_FALSE(openEdit(id));
    // View mode opens even without the edit right, read-only and without taking a lock.
    CardOpening view;
    view.mode = CardMode::View;
    view.assetId = id;
    auto shown = open(view);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->readOnly());
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00012ST"), 0);
}

TEST_F(AssetCardTest, UnknownSymbolIsToldAndChangesNoRate)
{
    auto card = openNew();
    card->set("STAWKA", 7.0);
    card->set("KRST", "999");
    // An unknown symbol is refused with a message and the typed rate stays. Unknown place and kind
    // identifiers throw ValidationError instead of showing a message.
    EXPECT_EQ(card->leave("KRST"), "Wprowadzony symbol nie znajduje się w wybranej tabeli KŚT.");
    EXPECT_DOUBLE_EQ(card->asset().num("STAWKA"), 7.0);
    EXPECT_THROW(card->choosePlace(42), ValidationError);
    EXPECT_THROW(card->chooseKind(42), ValidationError);
    EXPECT_TRUE(messages.messages().isEmpty());
}

} // namespace

namespace {

// Two workstations: another process edits the asset while this one opens its card.
TEST_F(AssetCardTest, CardOfAnAssetEditedInAnotherProcessCannotBeSaved)
{
    const qint64 id = storeAsset(enteredAsset());
    QProcess holder;
    // Starts the helper program built as VORN_CARD_HOLDER with the firm folder, a user name and
    // the asset ID. The test reads "open" from it before opening its own card, and later sends it
    // a line to finish.
    holder.start(QStringLiteral(VORN_CARD_HOLDER),
                 {firm->folder(), QStringLiteral("EWA"), QString::number(id)});
    // Waits up to 30 seconds; on timeout the helper's error output is shown.
    ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.readAllStandardError().toStdString();
    ASSERT_EQ(holder.readLine().trimmed(), "open");

    auto card = openEdit(id);
    EXPECT_TRUE(card->readOnly());
    EXPECT_EQ(messages.texts(), QStringList{"Dane środka są używane przez innego użytkownika."});
    const CardSaveResult r = card->save();
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.refusal.has_value());
    // Destroys this read-only card before the helper is released, so the card reopened below is a
    // fresh one.
    card.reset();

    holder.write("\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(holder.exitCode(), 0);
    card = openEdit(id);
    EXPECT_FALSE(card->readOnly());
}

} // namespace

namespace {

TEST_F(AssetCardTest, YearPlanAndEventsAsTheTabsShowThem)
{
    const qint64 id = storeAsset(enteredAsset());
    // Book plan rows for periods 3, 4 and 5 with statuses Z, T and U. The tax ('P') row in period
    // 3 is not part of the book plan.
    storePlanRow(id, 'B', 3, 100.00, 'Z');
    storePlanRow(id, 'B', 4, 100.00, 'T');
    storePlanRow(id, 'B', 5, 100.01, 'U');
    storePlanRow(id, 'P', 3, 55.00, 'U');
    const QList<FiscalYearRow> years{
        {2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 12, 31)}};
    const CardPlan plan = CardYearPlan(*firm, id, vorn::Kind::Book, 2024, years);
    // One period per book row, labelled "MM.yyyy". writtenOff is 200, the Z and T rows (100 +
    // 100); yearTotal also adds the U row's 100.01.
    ASSERT_EQ(plan.periods.size(), 3);
    EXPECT_EQ(plan.periods[0].month, "03.2024");
    EXPECT_TRUE(plan.periods[1].writtenOff);
    EXPECT_FALSE(plan.periods[2].writtenOff);
    EXPECT_DOUBLE_EQ(plan.yearTotal, 300.01); // 100.00 + 100.00 + 100.01
    EXPECT_DOUBLE_EQ(plan.writtenOff, 200.00);

    // Events reach their booking through LONG2: 5 is booked, 6 is not.
    InsertRow(*firm, "F00008ST", {{"ID", 5}, {"ZAKSIEGOWANE", "T"}});
    InsertRow(*firm, "F00008ST", {{"ID", 6}, {"ZAKSIEGOWANE", "N"}});
    // For type 1, the book amount is read from KWOTA2 and the tax amount from KWOTA8. For type 4,
    // the book amount comes from KWOTA1 and there is no tax amount. A type-11 event with no
    // amounts has no book amount.
    const QList<Row> events{
        Row({{"TYP", 1}, {"LONG2", 5}, {"KWOTA2", 12000.0}, {"KWOTA8", 11000.0}}),
        Row({{"TYP", 4}, {"LONG2", 6}, {"KWOTA1", 100.0}}),
        Row({{"TYP", 2}, {"LONG2", 5}, {"KWOTA8", 1000.0}}), Row({{"TYP", 11}})};
    const QList<CardEventLine> lines = CardEventLines(*firm, events);
    EXPECT_TRUE(lines[0].booked);
    EXPECT_EQ(lines[0].book, 12000.0);
    EXPECT_EQ(lines[0].tax, 11000.0);
    EXPECT_FALSE(lines[1].booked);
    EXPECT_EQ(lines[1].book, 100.0);
    EXPECT_FALSE(lines[1].tax.has_value());
    EXPECT_FALSE(lines[2].booked); // plans are never booked
    EXPECT_FALSE(lines[3].book.has_value());
}

} // namespace

namespace {

// The data for the tax office's control file are the card's: set on it and checked, read
// back when it opens, kept by its save and dropped when it is closed unsaved.
TEST_F(AssetCardTest, ControlFileDataAreSavedWithTheCard)
{
    const qint64 id = storeAsset(CardFixture::enteredAsset());
    auto card = openEdit(id);
    // A value outside the column's allowed set and a column that is not control-file data both
    // throw, and the card stays unchanged.
    EXPECT_THROW(card->setTaxFile("RODZAJ_NAB", "Z"), ValidationError);
    EXPECT_THROW(card->setTaxFile("OKRESLENIE", "Tokarka"), ValidationError);
    EXPECT_FALSE(card->changed());
    // Values are stored upper-cased: "t" and "w" read back as "T" and "W".
    card->setTaxFile("WNIP", "t");
    card->setTaxFile("RODZAJ_NAB", "w");
    card->setTaxFile("NKUP_PROC", 25.0);
    EXPECT_TRUE(card->changed());
    const CardSaveResult saved = card->save();
    ASSERT_TRUE(saved.saved) << (saved.refusal ? saved.refusal->message.toStdString() : "");

    auto again = openEdit(id);
    EXPECT_EQ(again->taxFile().str("WNIP"), "T");
    EXPECT_EQ(again->taxFile().str("RODZAJ_NAB"), "W");
    // The change is made but not saved before close, so the stored data still hold W.
    again->setTaxFile("RODZAJ_NAB", "F");
    again->close();
    const AssetTaxFileData stored = LoadTaxFileData(*firm, id);
    EXPECT_TRUE(stored.intangible);
    EXPECT_EQ(stored.acquisitionKind, "W");
    EXPECT_EQ(stored.nonCostShare.value_or(0), 25.0);
}

// The asset and its data for the control file are one write: when the latter fails (here its
// table refuses an intangible), the new asset is not stored either and the card stays open.
TEST_F(AssetCardTest, FailedWriteOfTheControlFileDataKeepsNoAsset)
{
    // Replaces the control-file table with one whose check rejects WNIP 'T', so the last step of
    // the save fails.
    firm->exec("DROP TABLE F00023ST");
    firm->exec("CREATE TABLE F00023ST (ID INTEGER NOT NULL PRIMARY KEY, WNIP VARCHAR(1) "
               "CHECK (WNIP <> 'T'), RODZAJ_NAB VARCHAR(1), PRZYCZYNA_WYKR VARCHAR(1), "
               "NR_KSEF VARCHAR(36), NKUP_PROC DOUBLE PRECISION)");
    auto card = openNew();
    TypeDrill(*card, "ST/9", "FV 9/24");
    card->setTaxFile("WNIP", "T");
    // The failed save leaves no asset, no document and no control-file row behind, and the card
    // still holds the user's changes.
    EXPECT_FALSE(card->save().saved);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00004ST"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00018ST"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00023ST"), 0);
    EXPECT_TRUE(card->changed());
}

} // namespace
