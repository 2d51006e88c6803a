/*
 * Tests CheckCard, the save check of the asset card, and the rules that feed it. Each CheckCase
 * starts from validCard, a valid entered asset of 2024 with the tax column off, changes what it
 * needs through CardSetup, and expects either no refusal or the first refusal's message, field and
 * tab. CardSetup::taxOn copies the book column into the tax column so a tax case starts valid.
 * CardSetup::accepted marks the asset accepted, with an acceptance event and a stored copy the
 * check compares against. Further tests cover the amount and refusals of the 30% initial
 * write-off, the coefficient kept on leaving the field, and which fields are enabled.
 */
#include "CardFixture.h"

#include "common/Messages.h"
#include "register/AssetCardRules.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The card as the save check sees it, starting from a valid asset of 2024 (see
// CardFixture::enteredAsset), with the tax column switched off.
struct CardSetup
{
    // The card being edited: the asset row and whether the tax column is switched on.
    CardState state;
    // Which parts of the card the user may edit; accepted() narrows it as for an accepted asset.
    CardAccess access;
    // Data from outside the card that the check needs: the fiscal year, the defined years, the
    // asset's events, its stored copy and the number lookup.
    CardFacts facts;

    // Shortcut to the asset row that every case edits.
    Row& a() { return state.asset; }
    // Switches the tax column on and fills it from the book column, so the tax data starts as
    // valid as the book data and a case changes only the tax value it tests.
    void taxOn()
    {
        state.taxOn = true;
        const CardKindColumns& b = CardKindColumns::of(Kind::Book);
        const CardKindColumns& t = CardKindColumns::of(Kind::Tax);
        // Each pointer to member names one setting; t.*m and b.*m give the tax and the book column
        // names of that setting.
        for (auto m :
             {&CardKindColumns::realStart, &CardKindColumns::start, &CardKindColumns::initialValue,
              &CardKindColumns::currentValue, &CardKindColumns::rate, &CardKindColumns::coefficient,
              &CardKindColumns::method, &CardKindColumns::frequency, &CardKindColumns::months,
              &CardKindColumns::openingFlag, &CardKindColumns::oneOffAmount,
              &CardKindColumns::oneOffMode})
            a().set(t.*m, a().value(b.*m));
    }
    // Accepted on 15 February 2024 (an acceptance event of that day), stored as it is now.
    void accepted()
    {
        // After acceptance the registration data, the tax switch, the opening balance and the
        // place are locked, and so are the book and tax values.
        access.accepted = true;
        access.registration = access.taxSwitch = access.openingBalance = access.place = false;
        access.book.values = access.tax.values = false;
        // A single event of type 1 dated 15 February 2024, the acceptance the accepted-asset cases
        // measure their dates against.
        facts.events = {Row({{"ID", 1}, {"TYP", 1}, {"DATA1", QDateTime(QDate(2024, 2, 15), {})}})};
        // The stored copy is taken after the card is set up, so any later change to a() counts as
        // a change against what is stored; taxOn must therefore come before accepted() for the tax
        // columns to be stored.
        facts.stored = a();
    }
};

// Starts every case from the fixture's entered asset inside the calendar fiscal year 2024, which
// is also the only defined year.
CardSetup validCard()
{
    CardSetup s;
    s.state.asset = CardFixture::enteredAsset();
    const FiscalYearRow year{2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 12, 31)};
    s.facts.year = FiscalYearContext::fromRow(year);
    s.facts.fiscalYears = {year};
    // Only "ST/9" counts as taken by another asset, which the uniqueness case uses.
    s.facts.numberTaken = [](const QString& number) { return number == QLatin1String("ST/9"); };
    return s;
}

// One save-check case: its name, the change made to a valid card, and the expected refusal.
struct CheckCase
{
    const char* name;
    void (*change)(CardSetup&);
    const char* message; // nullptr: the card saves
    // Column the refusal must point at; empty when the card saves.
    const char* field;
};

// Lets gtest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class CardCheckTest : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(CardCheckTest, FirstRefusal)
{
    const CheckCase& c = GetParam();
    CardSetup s = validCard();
    c.change(s);
    // CheckCard returns the first refusal only, so each case must change the card in just one way
    // that is refused.
    const auto refusal = CheckCard(s.state, s.access, s.facts);
    if (!c.message) {
        // The streamed message is evaluated only when the expectation fails, that is, when a
        // refusal exists, so the dereference is reached only then.
        EXPECT_FALSE(refusal.has_value()) << refusal->message.toStdString();
        return;
    }
    ASSERT_TRUE(refusal.has_value());
    // The expected texts are Polish, so they are read as UTF-8 to match the refusal text.
    EXPECT_EQ(refusal->message, QString::fromUtf8(c.message));
    EXPECT_EQ(refusal->field, QString::fromLatin1(c.field));
    // The refusal must name the same tab that CardFieldOf lists for its field, so the card can
    // switch to the tab holding the wrong field.
    EXPECT_EQ(refusal->tab, CardFieldOf(refusal->field)->tab);
}

// Sets a date column of the asset from year, month and day.
void date(CardSetup& s, const char* column, int y, int m, int d)
{
    s.a().set(QString::fromLatin1(column), QDate(y, m, d));
}

// clang-format off
const CheckCase kCases[] = {
    {"valid_entered_asset", [](CardSetup&) {}, nullptr, ""},
    {"valid_with_tax", [](CardSetup& s) { s.taxOn(); date(s, "POD_POCZ_AMORT_R", 2024, 3, 1); }, nullptr, ""},

    // An asset not yet accepted: the registration data, in the card's order.
    {"name_missing", [](CardSetup& s) { s.a().set("OKRESLENIE", "   "); },
     "Musisz podać określenie środka.", "OKRESLENIE"},
    {"purchase_date_missing", [](CardSetup& s) { s.a().setNull("DATA_NABYCIA"); },
     "Błędna data.", "DATA_NABYCIA"},
    {"purchase_after_the_year", [](CardSetup& s) { date(s, "DATA_NABYCIA", 2025, 1, 1); },
     "Data nabycia środka przekracza datę końca wybranego roku obrachunkowego.", "DATA_NABYCIA"},
    {"purchase_on_the_last_day", [](CardSetup& s) {
         // A purchase and acceptance on 31 December are still inside the year, and starts moved to
         // 1 January 2025 keep acceptance before the start; without an opening balance a start
         // outside the defined years is not refused.
         date(s, "DATA_NABYCIA", 2024, 12, 31); date(s, "DATA_PRZYJ", 2024, 12, 31);
         date(s, "POCZ_AMORTYZACJI", 2025, 1, 1); date(s, "POCZ_AMORT_R", 2025, 1, 1); },
     nullptr, ""},
    {"inventory_number_missing", [](CardSetup& s) { s.a().set("NUMER_EWID", ""); },
     "Musisz podać numer ewidencyjny środka.", "NUMER_EWID"},
    {"inventory_number_of_another_asset", [](CardSetup& s) { s.a().set("NUMER_EWID", "ST/9"); },
     "Numer ewidencyjny musi być unikalny.", "NUMER_EWID"},
    {"analytic_number_missing", [](CardSetup& s) { s.a().setNull("NR_ANALIT"); },
     "Musisz podać numer analityki środka.", "NR_ANALIT"},
    {"quantity_zero", [](CardSetup& s) { s.a().set("ILOSC", 0); },
     "Musisz podać ilość egzemplarzy środka.", "ILOSC"},
    {"quantity_negative", [](CardSetup& s) { s.a().set("ILOSC", -2); },
     "Musisz podać ilość egzemplarzy środka.", "ILOSC"},
    {"start_missing", [](CardSetup& s) { s.a().setNull("POCZ_AMORTYZACJI"); },
     "Błędna data.", "POCZ_AMORTYZACJI"},
    {"real_start_missing", [](CardSetup& s) { s.a().setNull("POCZ_AMORT_R"); },
     "Błędna data.", "POCZ_AMORT_R"},
    {"real_start_after_the_program_start", [](CardSetup& s) { date(s, "POCZ_AMORT_R", 2024, 4, 1); },
     "Data rozpoczęcia amortyzacji księgowej w programie\r\npoprzedza datę rozpoczęcia amortyzacji.",
     "POCZ_AMORTYZACJI"},
    {"opening_balance_start_outside_the_years", [](CardSetup& s) {
         // With an opening balance (BOB "T"), a start on 1 January 2025 lies in no defined fiscal
         // year and is refused.
         s.a().set("BOB", "T"); date(s, "POCZ_AMORTYZACJI", 2025, 1, 1); },
     "Data rozpoczęcia amortyzacji księgowej w programie\r\nspoza zdefiniowanych lat.",
     "POCZ_AMORTYZACJI"},
    {"opening_balance_start_not_in_the_first_month", [](CardSetup& s) { s.a().set("BOB", "T"); },
     "Rozpoczęcie amortyzacji księgowej w programie musi nastąpić\r\nw pierwszym miesiącu roku "
     "obrachunkowego.", "POCZ_AMORTYZACJI"},
    {"opening_balance_start_in_the_first_month", [](CardSetup& s) {
         // A valid opening balance: purchased and accepted in May 2023, the program start on 1
         // January 2024 in the first month of the year, a real start before it, and amounts of
         // 700.00.
         s.a().set("BOB", "T"); date(s, "DATA_NABYCIA", 2023, 5, 1); date(s, "DATA_PRZYJ", 2023, 5, 1);
         date(s, "POCZ_AMORTYZACJI", 2024, 1, 1); date(s, "POCZ_AMORT_R", 2023, 6, 1);
         s.a().set("KWOTABOB", 700.0); s.a().set("DOTYCHCZAS_UMORZ", 700.0); s.a().set("ZAKTUAL_UMORZ", 700.0); },
     nullptr, ""},
    {"start_in_a_closed_month", [](CardSetup& s) { s.facts.year.ClosedTo = QDate(2024, 3, 31); },
     "Data rozpoczęcia amortyzacji księgowej w programie\r\npochodzi z zamkniętego miesiąca.",
     "POCZ_AMORTYZACJI"},
    {"start_the_day_after_the_closed_months", [](CardSetup& s) { s.facts.year.ClosedTo = QDate(2024, 2, 29); },
     nullptr, ""},
    {"acceptance_date_missing", [](CardSetup& s) { s.a().setNull("DATA_PRZYJ"); },
     "Błędna data.", "DATA_PRZYJ"},
    {"accepted_before_purchase", [](CardSetup& s) { date(s, "DATA_PRZYJ", 2024, 2, 9); },
     "Data przyjęcia środka poprzedza datę nabycia.", "DATA_PRZYJ"},
    {"accepted_after_the_start", [](CardSetup& s) { date(s, "DATA_PRZYJ", 2024, 3, 2); },
     "Data przyjęcia środka przekracza datę rozpoczęcia amortyzacji księgowej.", "DATA_PRZYJ"},
    {"initial_value_zero", [](CardSetup& s) { s.a().set("WARTOSC_POCZ", 0.0); },
     "Musisz podać wartość początkową środka.", "WARTOSC_POCZ"},
    // Until the asset is accepted its current value is its initial value.
    {"current_value_negative", [](CardSetup& s) { s.a().set("WART_ZAKT", -2147483649.0); },
     "Ujemna wartość.", "WART_ZAKT"},
    {"current_value_unrelated", [](CardSetup& s) { s.a().set("WART_ZAKT", 11999.99); },
     "Zaktualizowana wartość początkowa środka nieprzyjętego do programu musi być równa "
     "wartości początkowej.", "WART_ZAKT"},
    {"current_value_beyond_the_register", [](CardSetup& s) { s.a().set("WART_ZAKT", 1e15); },
     "Błędna wartość.", "WART_ZAKT"},
    {"tax_current_value_unrelated", [](CardSetup& s) {
         // The tax initial value is copied as 12,000.00, so a tax current value of 24,000.00 is
         // unrelated to it and is refused for a card not yet accepted.
         s.taxOn(); date(s, "POD_POCZ_AMORT_R", 2024, 3, 1); s.a().set("POD_WARTOSC_ZAKT", 24000.0); },
     "Zaktualizowana wartość początkowa środka nieprzyjętego do programu musi być równa "
     "wartości początkowej.", "POD_WARTOSC_ZAKT"},
    {"tax_values_of_their_own", [](CardSetup& s) {
         // Tax values of 11,000.00 differing from the book's 12,000.00 save, so the two columns
         // keep values of their own.
         s.taxOn(); date(s, "POD_POCZ_AMORT_R", 2024, 3, 1);
         s.a().set("POD_WARTOSC_POCZ", 11000.0); s.a().set("POD_WARTOSC_ZAKT", 11000.0); },
     nullptr, ""},
    {"rate_missing", [](CardSetup& s) { s.a().setNull("STAWKA"); },
     "Musisz podać stawkę amortyzacji środka.", "STAWKA"},
    {"rate_zero_is_given", [](CardSetup& s) { s.a().set("STAWKA", 0.0); }, nullptr, ""},
    {"coefficient_zero", [](CardSetup& s) { s.a().set("WSPOLCZYNNIK", 0.0); },
     "Musisz podać współczynnik modyfikujący.", "WSPOLCZYNNIK"},
    {"no_book_month", [](CardSetup& s) { s.a().set("MIESIACE_UZYTK", 0); },
     "Należy wybrać miesiące amortyzacji księgowej.", "MIESIACE_UZYTK"},
    {"no_month_needed_quarterly", [](CardSetup& s) {
         // Quarterly write-offs ("K") need no month chosen, unlike the monthly case above.
         s.a().set("MIESIACE_UZYTK", 0); s.a().set("CZESTOTL_ODPISOW", "K"); }, nullptr, ""},

    // The tax column of an asset not yet accepted.
    {"tax_start_missing", [](CardSetup& s) { s.taxOn(); s.a().setNull("POD_POCZ_AMORT"); },
     "Błędna data.", "POD_POCZ_AMORT"},
    {"tax_real_start_after_the_program_start", [](CardSetup& s) {
         // The tax program start stays on the copied 1 March, so a real tax start of 1 May comes
         // after it and is refused.
         s.taxOn(); date(s, "POD_POCZ_AMORT_R", 2024, 5, 1); },
     "Data rozpoczęcia amortyzacji podatkowej w programie\r\npoprzedza datę rozpoczęcia "
     "amortyzacji.", "POD_POCZ_AMORT"},
    {"tax_start_in_a_closed_month", [](CardSetup& s) { s.taxOn(); s.facts.year.ClosedTo = QDate(2024, 3, 1); },
     "Data rozpoczęcia amortyzacji księgowej w programie\r\npochodzi z zamkniętego miesiąca.",
     "POCZ_AMORTYZACJI"},
    {"tax_only_start_in_a_closed_month", [](CardSetup& s) {
         // The book start moves to April, past the months closed to 1 March, so only the tax start
         // falls in a closed month; in the case before, the book refusal comes first.
         s.taxOn(); s.facts.year.ClosedTo = QDate(2024, 3, 1);
         date(s, "POCZ_AMORTYZACJI", 2024, 4, 1); date(s, "POCZ_AMORT_R", 2024, 4, 1); },
     "Data rozpoczęcia amortyzacji podatkowej w programie\r\npoczhodzi z zamkniętego miesiąca.",
     "POD_POCZ_AMORT"},
    {"tax_opening_balance_outside_the_years", [](CardSetup& s) {
         // A tax opening balance (BOP "T") with a tax start in 2025, which no defined year holds.
         s.taxOn(); s.a().set("BOP", "T"); date(s, "POD_POCZ_AMORT", 2025, 1, 1); },
     "Data rozpoczęcia amortyzacji podatkowej w programie\r\nspoza zdefiniowanych lat.",
     "POD_POCZ_AMORT"},
    {"tax_opening_balance_not_in_the_first_month", [](CardSetup& s) { s.taxOn(); s.a().set("BOP", "T"); },
     "Rozpoczęcie amortyzacji podatkowej w programie musi nastąpić\r\nw pierwszym miesiącu roku "
     "obrachunkowego.", "POD_POCZ_AMORT"},
    // Accepted on 15 February: tax depreciation starts on 1 March at the earliest.
    {"tax_start_in_the_month_of_acceptance", [](CardSetup& s) {
         // 29 February is still in the month of acceptance, while valid_with_tax uses 1 March.
         s.taxOn(); date(s, "POD_POCZ_AMORT_R", 2024, 2, 29); },
     "Rozpoczęcie amortyzacji podatkowej nie może nastąpić wcześniej\r\nniż jeden miesiąc po "
     "przyjęciu środka.", "POD_POCZ_AMORT_R"},
    {"tax_start_in_the_month_of_acceptance_with_an_initial_write_off", [](CardSetup& s) {
         // An initial write-off lets the tax start fall in the month of acceptance.
         s.taxOn(); date(s, "POD_POCZ_AMORT_R", 2024, 2, 20);
         s.a().set("POD_ODPIS_JEDN", 3600.0); s.a().set("POD_ODPIS_JEDN_TRYB", 1); }, nullptr, ""},
    {"tax_start_in_the_month_of_acceptance_one_off", [](CardSetup& s) {
         // A one-off method ("J" at 100%) also lets the tax start fall in the month of acceptance.
         s.taxOn(); date(s, "POD_POCZ_AMORT_R", 2024, 2, 20); s.a().set("POD_METODA_AMORT", "J");
         s.a().set("POD_STAWKA", 100.0); }, nullptr, ""},
    {"tax_start_in_the_month_of_acceptance_after_a_value_change", [](CardSetup& s) {
         s.taxOn(); date(s, "POD_POCZ_AMORT_R", 2024, 2, 20);
         // The events are replaced by one of type 7 dated 1 January 2024, and with it the tax
         // start of 20 February saves as well.
         s.facts.events = {Row({{"TYP", 7}, {"DATA1", QDateTime(QDate(2024, 1, 1), {})}})}; },
     nullptr, ""},
    {"tax_start_before_acceptance", [](CardSetup& s) {
         // A tax start of 1 February is before the acceptance of 15 February; the write-off keeps
         // the one-month rule from refusing first, so the acceptance-date refusal is the one seen.
         s.taxOn(); date(s, "POD_POCZ_AMORT", 2024, 2, 1); date(s, "POD_POCZ_AMORT_R", 2024, 2, 1);
         s.a().set("POD_ODPIS_JEDN", 3600.0); s.a().set("POD_ODPIS_JEDN_TRYB", 1); },
     "Data przyjęcia środka przekracza datę rozpoczęcia amortyzacji podatkowej.", "POD_POCZ_AMORT"},
    {"tax_initial_value_zero", [](CardSetup& s) { s.taxOn(); s.a().set("POD_WARTOSC_POCZ", 0.0); },
     "Musisz podać wartość początkową środka.", "POD_WARTOSC_POCZ"},
    {"tax_rate_missing", [](CardSetup& s) { s.taxOn(); s.a().setNull("POD_STAWKA"); },
     "Musisz podać stawkę amortyzacji środka.", "POD_STAWKA"},
    {"tax_coefficient_missing", [](CardSetup& s) { s.taxOn(); s.a().setNull("POD_WSPOLCZYNNIK"); },
     "Musisz podać współczynnik modyfikujący.", "POD_WSPOLCZYNNIK"},
    {"no_tax_month", [](CardSetup& s) { s.taxOn(); s.a().set("POD_MIESIACE_UZYTK", 0); },
     "Należy wybrać miesiące amortyzacji podatkowej.", "POD_MIESIACE_UZYTK"},
    {"tax_off_is_not_checked", [](CardSetup& s) { s.a().set("POD_MIESIACE_UZYTK", 0); }, nullptr, ""},

    // An accepted asset.
    {"accepted_unchanged", [](CardSetup& s) { s.accepted(); }, nullptr, ""},
    {"accepted_start_before_acceptance", [](CardSetup& s) {
         // After acceptance a book start of 14 February is one day before the acceptance of the
         // 15th.
         s.accepted(); date(s, "POCZ_AMORTYZACJI", 2024, 2, 14); date(s, "POCZ_AMORT_R", 2024, 2, 14); },
     "Data rozpoczęcia amortyzacji księgowej w programie poprzedza datę przyjęcia środka.",
     "POCZ_AMORTYZACJI"},
    {"accepted_start_before_the_acceptance_event", [](CardSetup& s) {
         // The acceptance event moves to 10 April, so a book start of 1 April precedes an event
         // already made.
         s.accepted(); s.facts.events[0].set("DATA1", QDateTime(QDate(2024, 4, 10), {}));
         date(s, "POCZ_AMORTYZACJI", 2024, 4, 1); },
     "Data rozpoczęcia amortyzacji księgowej w programie nie może poprzedzać daty dokonanych "
     "wydarzeń.", "POCZ_AMORTYZACJI"},
    {"accepted_tax_start_before_the_acceptance_event", [](CardSetup& s) {
         // The stored and current book start are both set to the event date so the book column
         // passes, and only the tax start of 1 April is refused.
         s.taxOn(); s.accepted(); s.facts.events[0].set("DATA1", QDateTime(QDate(2024, 4, 10), {}));
         s.facts.stored.set("POCZ_AMORTYZACJI", QDate(2024, 4, 10));
         s.a().set("POCZ_AMORTYZACJI", QDate(2024, 4, 10));
         date(s, "POD_POCZ_AMORT", 2024, 4, 1); },
     "Data rozpoczęcia amortyzacji podatkowej w programie nie może poprzedzać daty innych "
     "wydarzeń.", "POD_POCZ_AMORT"},
    // Its start is fixed: the months closed since do not keep the card from saving.
    {"accepted_unchanged_start_in_a_closed_month", [](CardSetup& s) {
         // Months closed to 30 June cover the start, but the start equals the stored one and so is
         // not refused.
         s.accepted(); s.facts.year.ClosedTo = QDate(2024, 6, 30); }, nullptr, ""},
    {"accepted_changed_start_in_a_closed_month", [](CardSetup& s) {
         // A start changed to April while months to June are closed is refused, because it differs
         // from the stored start.
         s.accepted(); s.facts.year.ClosedTo = QDate(2024, 6, 30); date(s, "POCZ_AMORTYZACJI", 2024, 4, 1); },
     "Data rozpoczęcia amortyzacji księgowej w programie\r\npochodzi z zamkniętego miesiąca.",
     "POCZ_AMORTYZACJI"},
    {"accepted_changed_start_planned_in_its_month", [](CardSetup& s) {
         s.accepted(); s.facts.year.ClosedTo = QDate(2024, 6, 30); date(s, "POCZ_AMORTYZACJI", 2024, 4, 1);
         // An event of type 2 on 20 April, in the month of the new start, lets the changed start
         // save despite the closed months.
         s.facts.events << Row({{"TYP", 2}, {"DATA1", QDateTime(QDate(2024, 4, 20), {})}}); },
     nullptr, ""},
    {"accepted_tax_start_in_the_month_of_acceptance", [](CardSetup& s) {
         // The one-month rule also holds for an accepted asset: 16 February is in the month of the
         // acceptance of the 15th.
         s.taxOn(); s.accepted(); date(s, "POD_POCZ_AMORT_R", 2024, 2, 16); },
     "Rozpoczęcie amortyzacji podatkowej nie może nastąpić wcześniej\r\nniż jeden miesiąc po "
     "przyjęciu środka.", "POD_POCZ_AMORT_R"},
    {"accepted_one_off_tax_start_before_acceptance", [](CardSetup& s) {
         // The one-off method lifts the one-month rule, but a tax start of 1 February before the
         // acceptance is still refused.
         s.taxOn(); s.accepted(); s.a().set("POD_METODA_AMORT", "J"); s.a().set("POD_STAWKA", 100.0);
         date(s, "POD_POCZ_AMORT", 2024, 2, 1); },
     "Data rozpoczęcia amortyzacji podatkowej w programie poprzedza datę przyjęcia środka.",
     "POD_POCZ_AMORT"},
    {"accepted_registration_not_checked_again", [](CardSetup& s) {
         // Registration data is not checked again once accepted, so the number taken by another
         // asset, "ST/9", saves.
         s.accepted(); s.a().set("NUMER_EWID", "ST/9"); }, nullptr, ""},

    // Both kinds: opening balance and the initial write-off.
    {"opening_balance_above_the_value", [](CardSetup& s) {
         s.a().set("BOB", "T"); date(s, "POCZ_AMORTYZACJI", 2024, 1, 1); date(s, "POCZ_AMORT_R", 2024, 1, 1);
         date(s, "DATA_NABYCIA", 2023, 5, 1); date(s, "DATA_PRZYJ", 2023, 5, 1);
         // Opening balance 11,000.00 plus ULGA 1,000.01 gives 12,000.01, one grosz above the value
         // of 12,000.00.
         s.a().set("KWOTABOB", 11000.0); s.a().set("ULGA", 1000.01); },
     "Suma kwot bilansu otwarcia przekracza wartość zaktualizowaną środka.", "KWOTABOB"},
    {"opening_balance_of_a_one_off_below_the_value", [](CardSetup& s) {
         s.a().set("BOB", "T"); date(s, "POCZ_AMORTYZACJI", 2024, 1, 1); date(s, "POCZ_AMORT_R", 2024, 1, 1);
         date(s, "DATA_NABYCIA", 2023, 5, 1); date(s, "DATA_PRZYJ", 2023, 5, 1);
         // For a one-off asset the opening balance must equal the value exactly, so 11,999.99 is
         // refused where it would pass for a linear asset.
         s.a().set("METODA_AMORT", "J"); s.a().set("STAWKA", 100.0); s.a().set("KWOTABOB", 11999.99); },
     "Suma kwot bilansu otwarcia musi być równa wartości zaktualizowanej środka.", "KWOTABOB"},
    {"initial_write_off_with_opening_balance", [](CardSetup& s) {
         s.a().set("BOB", "T"); date(s, "POCZ_AMORTYZACJI", 2024, 1, 1); date(s, "POCZ_AMORT_R", 2024, 1, 1);
         date(s, "DATA_NABYCIA", 2023, 5, 1); date(s, "DATA_PRZYJ", 2023, 5, 1);
         // An opening balance and an initial write-off are refused together, with the refusal at
         // the write-off.
         s.a().set("ODPIS_JEDN", 3600.0); s.a().set("ODPIS_JEDN_TRYB", 1); },
     "Odpis początkowy 30% dotyczy jedynie nowo nabytych środków.\r\nEdytowany środek posiada "
     "bilans otwarcia.", "ODPIS_JEDN"},
    {"initial_write_off_of_a_one_off_asset", [](CardSetup& s) {
         // Under the one-off method any initial write-off is refused, even with no write-off mode
         // chosen.
         s.a().set("METODA_AMORT", "J"); s.a().set("STAWKA", 100.0); s.a().set("ODPIS_JEDN", 100.0); },
     "Odpis początkowy 30% nie dotyczy środków\r\namortyzowanych jednorazową metodą amortyzacji.",
     "ODPIS_JEDN"},
    {"initial_write_off_above_the_value", [](CardSetup& s) {
         // 12,000.01 exceeds the value by one grosz; the next case shows that 12,000.00 itself
         // passes.
         s.a().set("ODPIS_JEDN", 12000.01); s.a().set("ODPIS_JEDN_TRYB", 1); },
     "Kwota odpisu początkowego 30% przekracza wartość środka.", "ODPIS_JEDN"},
    {"initial_write_off_equal_to_the_value", [](CardSetup& s) {
         s.a().set("ODPIS_JEDN", 12000.0); s.a().set("ODPIS_JEDN_TRYB", 1); }, nullptr, ""},
    // Monthly from March with January as the only month: no month left in the first year.
    {"initial_write_off_without_a_month_in_the_first_year", [](CardSetup& s) {
         // Bit 1 is January alone, and no month in 2024 remains for a start in March.
         s.a().set("MIESIACE_UZYTK", 1); s.a().set("ODPIS_JEDN", 3600.0); s.a().set("ODPIS_JEDN_TRYB", 1); },
     "Odpis początkowy 30% może być wykonany tylko w pierwszym roku amortyzacji.\r\nW pierwszym "
     "roku dla amortyzacji księgowej nie ma miesięcy przeznaczonych do amortyzacji.", "ODPIS_JEDN"},
    {"tax_initial_write_off_without_a_month_in_the_first_year", [](CardSetup& s) {
         // The same month rule for the tax column, refused at the tax write-off field.
         s.taxOn(); s.a().set("POD_MIESIACE_UZYTK", 1); s.a().set("POD_ODPIS_JEDN", 3600.0);
         s.a().set("POD_ODPIS_JEDN_TRYB", 1); },
     "Odpis początkowy 30% może być wykonany tylko w pierwszym roku amortyzacji.\r\nW pierwszym "
     "roku dla amortyzacji podatkowej nie ma miesięcy przeznaczonych do amortyzacji.",
     "POD_ODPIS_JEDN"},
    {"initial_write_off_negative", [](CardSetup& s) { s.a().set("ODPIS_JEDN", -0.01); },
     "Kwota odpisu początkowego 30% nie może być ujemna.", "ODPIS_JEDN"},

    // Both kinds: rates, coefficients and values.
    {"negative_book_rate", [](CardSetup& s) { s.a().set("STAWKA", -5.0); },
     "Ujemna stawka amortyzacji księgowej.", "STAWKA"},
    {"negative_tax_rate", [](CardSetup& s) { s.taxOn(); s.a().set("POD_STAWKA", -5.0); },
     "Ujemna stawka amortyzacji podatkowej.", "POD_STAWKA"},
    {"negative_book_coefficient", [](CardSetup& s) { s.a().set("WSPOLCZYNNIK", -1.0); },
     "Współczynnik amortyzacji księgowej musi być dodatni.", "WSPOLCZYNNIK"},
    {"negative_tax_coefficient", [](CardSetup& s) { s.taxOn(); s.a().set("POD_WSPOLCZYNNIK", -1.0); },
     "Współczynnik amortyzacji podatkowej musi być dodatni.", "POD_WSPOLCZYNNIK"},
    // 60 % x 2 = 120 %.
    {"book_product_above_100", [](CardSetup& s) { s.a().set("STAWKA", 60.0); s.a().set("WSPOLCZYNNIK", 2.0); },
     "Iloczyn stawki i współczynnika amortyzacji księgowej przekracza 100 %.", "STAWKA"},
    // 50 % x 2 = 100 % exactly.
    {"book_product_of_100", [](CardSetup& s) { s.a().set("STAWKA", 50.0); s.a().set("WSPOLCZYNNIK", 2.0); },
     nullptr, ""},
    // 33.335 % x 3 = 100.005 %, which rounds to 100.01 %.
    {"book_product_rounding_above_100", [](CardSetup& s) {
         s.a().set("STAWKA", 33.335); s.a().set("WSPOLCZYNNIK", 3.0); },
     "Iloczyn stawki i współczynnika amortyzacji księgowej przekracza 100 %.", "STAWKA"},
    {"tax_product_above_100", [](CardSetup& s) { s.taxOn(); s.a().set("POD_STAWKA", 40.0); s.a().set("POD_WSPOLCZYNNIK", 3.0); },
     "Iloczyn stawki i współczynnika amortyzacji podatkowej przekracza 100 %.", "POD_STAWKA"},
    {"negative_book_value", [](CardSetup& s) { s.a().set("WARTOSC_POCZ", -100.0); },
     "Wartość początkowa amortyzacji księgowej musi być większa od zera.", "WARTOSC_POCZ"},
    {"negative_tax_value", [](CardSetup& s) { s.taxOn(); s.a().set("POD_WARTOSC_POCZ", -100.0); },
     "Wartość początkowa amortyzacji podatkowej musi być większa od zera.", "POD_WARTOSC_POCZ"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, CardCheckTest, ::testing::ValuesIn(kCases));

// "Przelicz" on a machine of 12,000.00 in the calendar year 2024.
struct WriteOffCase
{
    // A write-off case: the book method, rate and coefficient, the start of depreciation, and the
    // amount expected.
    const char* name;
    const char* method;
    double rate, coefficient;
    QDate start;
    double expected;
};

void PrintTo(const WriteOffCase& c, std::ostream* os)
{
    *os << c.name;
}

class InitialWriteOffTest : public ::testing::TestWithParam<WriteOffCase>
{
};

// Sets the book method, rate, coefficient and start on the entered asset, with yearly write-offs
// ("R") so that no month selection limits the year.
TEST_P(InitialWriteOffTest, Amount)
{
    const WriteOffCase& c = GetParam();
    Row a = CardFixture::enteredAsset();
    a.set("METODA_AMORT", c.method);
    a.set("STAWKA", c.rate);
    a.set("WSPOLCZYNNIK", c.coefficient);
    a.set("POCZ_AMORTYZACJI", c.start);
    a.set("CZESTOTL_ODPISOW", "R");
    const QList<FiscalYearRow> years{
        {2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 12, 31)}};
    EXPECT_DOUBLE_EQ(InitialWriteOffAmount(a, Kind::Book, years), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InitialWriteOffTest,
    ::testing::Values(
        // 10 % x 12,000 x 1.2 x 10/12 = 1,200.00 < 30 % = 3,600.00.
        WriteOffCase{"thirty_per_cent", "L", 10, 1.2, QDate(2024, 3, 1), 3600.00},
        // 50 % x 12,000 x 1.2 x 12/12 = 7,200.00.
        WriteOffCase{"linear_first_year", "L", 50, 1.2, QDate(2024, 1, 1), 7200.00},
        // 50 % x 12,000 x 1.2 x 7/12 = 4,200.00 from June.
        WriteOffCase{"linear_part_of_the_year", "L", 50, 1.2, QDate(2024, 6, 1), 4200.00},
        // 100 % x 1.2 would be 14,400.00: at most the value.
        WriteOffCase{"capped_at_the_value", "L", 100, 1.2, QDate(2024, 1, 1), 12000.00},
        // 12,000 x 20 % x 2 = 4,800.00.
        WriteOffCase{"degressive", "D", 20, 2, QDate(2024, 1, 1), 4800.00},
        // Coefficient 1: the linear amount, 40 % x 12,000 x 11/12 = 4,400.00.
        WriteOffCase{"degressive_with_coefficient_one", "D", 40, 1, QDate(2024, 2, 1), 4400.00},
        // No year holds 2026: a whole year, 50 % x 12,000 = 6,000.00.
        WriteOffCase{"start_outside_the_years", "L", 50, 1, QDate(2026, 1, 1), 6000.00}));

// Refusals of the initial write-off, checked without CardCheck, against the same single year 2024.
TEST(InitialWriteOff, Refusals)
{
    const QList<FiscalYearRow> years{
        {2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 12, 31)}};
    Row a = CardFixture::enteredAsset();
    // The entered asset as it is gets no refusal.
    EXPECT_FALSE(InitialWriteOffRefusal(a, Kind::Book, years).has_value());

    // The one-off method gets the same text as the save check gives at ODPIS_JEDN.
    a.set("METODA_AMORT", "J");
    EXPECT_EQ(InitialWriteOffRefusal(a, Kind::Book, years),
              "Odpis początkowy 30% nie dotyczy środków\r\namortyzowanych jednorazową metodą "
              "amortyzacji.");

    a.set("METODA_AMORT", "L");
    // Bits 1 and 2 give 3, January and February, both before a March start.
    a.set("MIESIACE_UZYTK", 1 | 2); // January and February, start in March
    EXPECT_EQ(InitialWriteOffRefusal(a, Kind::Book, years),
              CardKindTexts::of(Kind::Book).oneOffNoMonth);
    a.set("MIESIACE_UZYTK", 2048); // December
    EXPECT_FALSE(InitialWriteOffRefusal(a, Kind::Book, years).has_value());

    // Quarterly needs only a defined year, yearly nothing.
    a.set("CZESTOTL_ODPISOW", "K");
    // A start in 2025 lies in no defined year: quarterly write-offs find no month there, yearly
    // ones need none.
    a.set("POCZ_AMORTYZACJI", QDate(2025, 1, 1));
    EXPECT_FALSE(FirstYearHasDepreciationMonth(a, Kind::Book, years));
    a.set("CZESTOTL_ODPISOW", "R");
    EXPECT_TRUE(FirstYearHasDepreciationMonth(a, Kind::Book, years));
}

TEST(CardRules, CoefficientLeftEmptyOrNotPositiveBecomesOne)
{
    // Rounded half to even: 0.5 gives 0 and becomes 1; 0.6 and 1.5 stay.
    const QList<std::pair<QVariant, double>> cases{{QVariant(), 1.0}, {0.0, 1.0}, {-2.0, 1.0},
                                                   {0.5, 1.0},        {0.6, 0.6}, {1.5, 1.5},
                                                   {0.49, 1.0},       {2.0, 2.0}};
    // Empty, zero and negative values become 1, as does 0.49 because it rounds to 0, while 0.6
    // rounds to 1 and is kept as 0.6.
    for (const auto& [given, expected] : cases)
        EXPECT_DOUBLE_EQ(CoefficientOnLeave(given).toDouble(), expected)
            << given.toString().toStdString();
}

TEST(CardRules, EnabledFollowsTheChoicesMade)
{
    // Tax column switched off, so the tax fields stay disabled.
    CardState s{CardFixture::enteredAsset(), false};
    // A default CardAccess leaves every part of the card open to editing.
    const CardAccess open;
    EXPECT_TRUE(FieldEnabled(s, open, "STAWKA"));
    EXPECT_TRUE(FieldEnabled(s, open, "MIESIACE_UZYTK"));
    EXPECT_FALSE(FieldEnabled(s, open, "ODPIS_JEDN")); // mode "Nie stosuje się"
    EXPECT_FALSE(FieldEnabled(s, open, "KWOTABOB"));   // without "Bilans Otwarcia"
    EXPECT_FALSE(FieldEnabled(s, open, "POD_STAWKA")); // tax switched off
    EXPECT_FALSE(FieldEnabled(s, open, "ZAKTUAL_UMORZ"));
    EXPECT_FALSE(FieldEnabled(s, open, "KOD")); // not on the card

    // Quarterly write-offs disable the month choice, matching the save check that needs no month
    // for them.
    s.asset.set("CZESTOTL_ODPISOW", "K");
    EXPECT_FALSE(FieldEnabled(s, open, "MIESIACE_UZYTK"));
    // The one-off method locks the rate, coefficient, frequency and write-off mode, while the
    // method itself stays editable so it can be changed back.
    s.asset.set("METODA_AMORT", "J");
    for (const char* c : {"STAWKA", "WSPOLCZYNNIK", "CZESTOTL_ODPISOW", "ODPIS_JEDN_TRYB"})
        EXPECT_FALSE(FieldEnabled(s, open, c)) << c;
    EXPECT_TRUE(FieldEnabled(s, open, "METODA_AMORT"));
    // Choosing the opening balance enables its amounts, ULGA among them.
    s.asset.set("BOB", "T");
    EXPECT_TRUE(FieldEnabled(s, open, "ULGA"));
    // With no access at all even the remarks field is disabled.
    EXPECT_FALSE(FieldEnabled(s, CardAccess::none(), "UWAGI"));
}

} // namespace
