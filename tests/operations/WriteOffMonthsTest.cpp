/*
 * Checks the rules that decide, for each depreciation kind, whether a write-off can be made on a
 * given date: ListRow's status row, NextWriteOffDate, IsValidWriteOffDate and WriteOffPeriod. Each
 * test starts from planned(), an asset whose book and tax plans cover all twelve months of 2010.
 * The helpers addEvent, marchWrittenOff and oneOffFromMay then reshape that asset before the
 * function under test runs against calendar(). The calendar makes 2010 the current year and also
 * lists 2009, so plan periods of either year resolve to dates.
 */
#include "operations/WriteOffMonths.h"
#include "common/Domain.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;

namespace {

// Both years run 1 January to 31 December. calendar() lists both, which is why a 2009 plan period
// later resolves to 31 December 2009.
const FiscalYearRow k2009{2009, QDate(2009, 1, 1), QDate(2009, 12, 31), QDate(2009, 12, 31)};
const FiscalYearRow k2010{2010, QDate(2010, 1, 1), QDate(2010, 12, 31), QDate(2010, 1, 31)};

WriteOffCalendar calendar()
{
    WriteOffCalendar c;
    // The current year the functions judge dates against. WriteOffPeriod is tested directly on a
    // context built from the same row.
    c.year = FiscalYearContext::fromRow(k2010);
    // Listing 2009 as well lets NextWriteOffDate place a period whose rok is 2009.
    c.years.setRows({k2009, k2010});
    return c;
}

// An asset of 1 200,00 depreciated from 1 March 2010 in both kinds, monthly, with plans of
// 2010: January and February nothing ("N"), March to December planned ("U"), 10,00 a month
// book and 20,00 tax.
WriteOffAsset planned()
{
    WriteOffAsset a;
    a.id = 7;
    // Each kind reads its own columns, the plain ones for book and the POD_ ones for tax.
    // NoTaxStart nulls only POD_POCZ_AMORT, and only the tax status changes.
    a.row = Row(QVariantMap{{"ID", 7},
                            {"OKRESLENIE", "Tokarka"},
                            {"WART_ZAKT", 1200.0},
                            {"ZAKTUAL_UMORZ", 0.0},
                            {"ODPISY_AKT", 0.0},
                            {"METODA_AMORT", "L"},
                            {"CZESTOTL_ODPISOW", "M"},
                            {"POCZ_AMORTYZACJI", QDate(2010, 3, 1)},
                            {"POD_WARTOSC_ZAKT", 1200.0},
                            {"POD_ZAKTUAL_UMORZ", 0.0},
                            {"POD_ODPISY_AKT", 0.0},
                            {"POD_METODA_AMORT", "L"},
                            {"POD_CZEST_ODPISOW", "M"},
                            {"POD_POCZ_AMORT", QDate(2010, 3, 1)}});
    // One counter across both plans gives book periods ids 1 to 12 and tax periods 13 to 24, so no
    // two periods of the asset share an id.
    qint64 id = 1;
    for (Kind kind : {Kind::Book, Kind::Tax})
        for (int month = 1; month <= 12; ++month) {
            PlanPeriod p;
            p.id = id++;
            p.rok = 2010;
            p.month = month;
            // Periods are appended in month order, so a plan's index is month - 1. marchWrittenOff
            // and the FirstDayOfTheYear case rely on that: index 2 is March and index 0 is
            // January.
            p.amount = month < 3 ? 0.0 : (kind == Kind::Book ? 10.0 : 20.0);
            p.state = month < 3 ? kPeriodNone : kPeriodPlanned;
            (kind == Kind::Book ? a.bookPlan : a.taxPlan) << p;
        }
    return a;
}

void addEvent(WriteOffAsset& a, int type, const QDate& d)
{
    // Ids start at 100 and grow with the number of events already held, so appended events never
    // share an id.
    const qint64 id = 100 + a.events.size();
    a.events << Row(QVariantMap{{"ID", id}, {"ID_SRODKA", a.id}, {"TYP", type}, {"DATA1", d}});
}

// March written off in the kind: its event and its period done.
void marchWrittenOff(WriteOffAsset& a, Kind kind)
{
    // March is marked in two places: an event of the kind's write-off type dated 31 March, and
    // plan index 2 (month 3) set to kPeriodWrittenOff.
    addEvent(a, kind == Kind::Book ? EventType::BookWriteOff : EventType::TaxWriteOff,
             QDate(2010, 3, 31));
    (kind == Kind::Book ? a.bookPlan : a.taxPlan)[2].state = kPeriodWrittenOff;
}

// One-off in both kinds from 1 May 2010, with a write-down of 200,00: 1 000,00 to write off.
void oneOffFromMay(WriteOffAsset& a)
{
    // Method "J" and a start of 1 May are set for both kinds. The write-down of 200 in each kind
    // leaves 1 200 - 200 = 1 000 to write off, the amount the one-off cases expect.
    for (const char* column : {"METODA_AMORT", "POD_METODA_AMORT"})
        a.row.set(QString::fromLatin1(column), QStringLiteral("J"));
    for (const char* column : {"POCZ_AMORTYZACJI", "POD_POCZ_AMORT"})
        a.row.set(QString::fromLatin1(column), QDate(2010, 5, 1));
    a.row.set(QStringLiteral("ODPISY_AKT"), 200.0);
    a.row.set(QStringLiteral("POD_ODPISY_AKT"), 200.0);
    // Emptying the plans shows that the one-off amount and months come from the row alone, not
    // from any plan period.
    a.bookPlan.clear();
    a.taxPlan.clear();
}

// Expected book and tax texts are compared verbatim with ListRow's output. Only the book amount is
// checked; no tax amount is.
struct ListCase
{
    const char* name;
    std::function<void(WriteOffAsset&)> setup;
    QDate date;
    const char* book;
    bool bookWritable;
    double bookAmount;
    const char* tax;
    bool taxWritable;
};

class WriteOffListRow : public ::testing::TestWithParam<ListCase>
{
};

// Every case expects id 7 and name "Tokarka", both taken unchanged from planned(). A null setup
// tests the plain plan.
TEST_P(WriteOffListRow, StatusOfEachKind)
{
    const ListCase& c = GetParam();
    WriteOffAsset a = planned();
    if (c.setup)
        c.setup(a);
    const WriteOffRow r = ListRow(a, c.date, calendar());
    EXPECT_EQ(r.id, 7);
    EXPECT_EQ(r.name.toStdString(), "Tokarka");
    EXPECT_EQ(r.bookInfo.toStdString(), c.book);
    EXPECT_EQ(r.bookOk, c.bookWritable);
    EXPECT_DOUBLE_EQ(r.book, c.bookAmount);
    EXPECT_EQ(r.taxInfo.toStdString(), c.tax);
    EXPECT_EQ(r.taxOk, c.taxWritable);
}

// The name generator turns each case's name into the test name, so names must be unique and fit
// for a gtest identifier.
INSTANTIATE_TEST_SUITE_P(
    MonthStatuses, WriteOffListRow,
    ::testing::Values(
        ListCase{"FirstPlannedMonth", nullptr, QDate(2010, 3, 31), "poprawny miesiąc", true, 10.0,
                 "poprawny miesiąc", true},
        // Depreciated from January: its first day is period 1 like the rest of the month; the
        // amount is period 1's.
        ListCase{"FirstDayOfTheYear",
                 [](WriteOffAsset& a) {
                     // Every period is planned here and only January gets 11.11. The expected
                     // amount therefore shows that 1 January resolved to period 1.
                     a.row.set(QStringLiteral("POCZ_AMORTYZACJI"), QDate(2010, 1, 1));
                     a.row.set(QStringLiteral("POD_POCZ_AMORT"), QDate(2010, 1, 1));
                     for (PlanPeriod& p : a.bookPlan)
                         p.state = kPeriodPlanned;
                     for (PlanPeriod& p : a.taxPlan)
                         p.state = kPeriodPlanned;
                     a.bookPlan[0].amount = 11.11;
                 },
                 QDate(2010, 1, 1), "poprawny miesiąc", true, 11.11, "poprawny miesiąc", true},
        ListCase{"SecondWriteOffInTheMonth",
                 [](WriteOffAsset& a) { marchWrittenOff(a, Kind::Book); }, QDate(2010, 3, 31),
                 "umorzenie dokonane", false, 10.0, "poprawny miesiąc", true},
        ListCase{"MonthWithoutPlannedPeriod", nullptr, QDate(2010, 2, 28), "błędny miesiąc", false,
                 0.0, "błędny miesiąc", false},
        // April left open: May may not go before it. The tax has no write-off yet and May is
        // not its first planned month.
        ListCase{"SkippedMonth", [](WriteOffAsset& a) { marchWrittenOff(a, Kind::Book); },
                 QDate(2010, 5, 31), "brak umorzenia za poprzedni miesiąc", false, 10.0,
                 "nie pierwszy miesiąc amortyzacji", false},
        ListCase{"FirstWriteOffAfterTheFirstPlannedMonth", nullptr, QDate(2010, 4, 30),
                 "nie pierwszy miesiąc amortyzacji", false, 10.0,
                 "nie pierwszy miesiąc amortyzacji", false},
        ListCase{"NextMonthAfterAWriteOff",
                 [](WriteOffAsset& a) {
                     // Once March is written off in both kinds, April is the next valid month for
                     // each.
                     marchWrittenOff(a, Kind::Book);
                     marchWrittenOff(a, Kind::Tax);
                 },
                 QDate(2010, 4, 30), "poprawny miesiąc", true, 10.0, "poprawny miesiąc", true},
        // 1 200,00 less the write-down of 200,00; written by the one-off path, not as a
        // planned month.
        ListCase{"OneOffInItsStartMonth", oneOffFromMay, QDate(2010, 5, 31), "poprawny miesiąc",
                 false, 1000.0, "poprawny miesiąc", false},
        ListCase{"OneOffTheMonthAfter", oneOffFromMay, QDate(2010, 6, 1), "poprawny miesiąc", false,
                 1000.0, "poprawny miesiąc", false},
        ListCase{"OneOffTwoMonthsAfter", oneOffFromMay, QDate(2010, 7, 31), "błędny miesiąc", false,
                 0.0, "błędny miesiąc", false},
        ListCase{"OneOffWritten",
                 [](WriteOffAsset& a) {
                     // Only the book write-off of 31 May is recorded. The book shows the one-off
                     // as ended while tax, with no event, still reports the month as correct; the
                     // book amount stays 1 000.
                     oneOffFromMay(a);
                     addEvent(a, EventType::BookWriteOff, QDate(2010, 5, 31));
                 },
                 QDate(2010, 6, 30), "amortyzacja zakończona", false, 1000.0, "poprawny miesiąc",
                 false},
        ListCase{"OneOffFullyDepreciated",
                 [](WriteOffAsset& a) {
                     // 1 000 already written off equals the 1 000 available, so the book reports
                     // the end with amount 0. Tax is untouched because POD_ZAKTUAL_UMORZ stays 0.
                     oneOffFromMay(a);
                     a.row.set(QStringLiteral("ZAKTUAL_UMORZ"), 1000.0);
                 },
                 QDate(2010, 5, 31), "amortyzacja zakończona", false, 0.0, "poprawny miesiąc",
                 false},
        ListCase{"NoPlanOfTheYear", [](WriteOffAsset& a) { a.bookPlan.clear(); },
                 QDate(2010, 3, 31), "brak planu", false, 0.0, "poprawny miesiąc", true},
        ListCase{"NoTaxStart",
                 [](WriteOffAsset& a) { a.row.setNull(QStringLiteral("POD_POCZ_AMORT")); },
                 QDate(2010, 3, 31), "poprawny miesiąc", true, 10.0, "brak amortyzacji podatkowej",
                 false},
        ListCase{"NoTaxMethod",
                 [](WriteOffAsset& a) { a.row.set(QStringLiteral("POD_METODA_AMORT"), QString()); },
                 QDate(2010, 3, 31), "poprawny miesiąc", true, 10.0, "brak amortyzacji podatkowej",
                 false},
        ListCase{"LaterEvent",
                 [](WriteOffAsset& a) { addEvent(a, EventType::PlaceChange, QDate(2010, 4, 10)); },
                 QDate(2010, 3, 31), "Kolejne operacje dokonane", false, 10.0,
                 "Kolejne operacje dokonane", false}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// The date returned is the last day of the first planned period's month. Marking March in book
// only moves book to 30 April while tax stays at 31 March.
TEST(WriteOffDates, NextDateFollowsTheFirstPlannedPeriodLeft)
{
    const WriteOffCalendar c = calendar();
    WriteOffAsset a = planned();
    EXPECT_EQ(NextWriteOffDate(a, Kind::Book, c), QDate(2010, 3, 31));
    marchWrittenOff(a, Kind::Book);
    EXPECT_EQ(NextWriteOffDate(a, Kind::Book, c), QDate(2010, 4, 30));
    EXPECT_EQ(NextWriteOffDate(a, Kind::Tax, c), QDate(2010, 3, 31));

    // A period of the year before left planned comes first.
    PlanPeriod december;
    december.id = 99;
    december.rok = 2009;
    december.month = 12;
    december.state = kPeriodPlanned;
    // Put at the head of the plan, a still-planned December 2009 is taken before March 2010. Its
    // date comes from the 2009 row in the calendar.
    a.bookPlan.prepend(december);
    EXPECT_EQ(NextWriteOffDate(a, Kind::Book, c), QDate(2009, 12, 31));

    // With no tax period left in the planned state, no date is returned, shown as an invalid
    // QDate.
    for (PlanPeriod& p : a.taxPlan)
        if (p.state == kPeriodPlanned)
            p.state = kPeriodWrittenOff;
    EXPECT_FALSE(NextWriteOffDate(a, Kind::Tax, c).isValid());

    // For the one-off the answer is its start day, 1 May, not a month end.
    oneOffFromMay(a);
    EXPECT_EQ(NextWriteOffDate(a, Kind::Book, c), QDate(2010, 5, 1));
}

// Before any write-off, any day of March (the first planned month) is valid. April comes after
// March, February has no planned period and 31 December 2009 precedes the plan, so those dates
// fail.
TEST(WriteOffDates, ValidDatesOfTheFirstAndLaterWriteOffs)
{
    const WriteOffCalendar c = calendar();
    WriteOffAsset a = planned();
    struct
    {
        QDate date;
        bool valid;
    } first[] = {{QDate(2010, 3, 1), true},
                 {QDate(2010, 3, 31), true},
                 {QDate(2010, 4, 30), false},
                 {QDate(2010, 2, 28), false},
                 {QDate(2009, 12, 31), false}};
    for (const auto& f : first)
        EXPECT_EQ(IsValidWriteOffDate(a, Kind::Book, f.date, c), f.valid)
            << f.date.toString().toStdString();

    marchWrittenOff(a, Kind::Book);
    struct
    {
        QDate date;
        bool valid;
    } later[] = {{QDate(2010, 3, 20), false}, // March is written
                 {QDate(2010, 4, 1), true},
                 {QDate(2010, 4, 30), true},
                 {QDate(2010, 5, 31), false}}; // April first
    for (const auto& l : later)
        EXPECT_EQ(IsValidWriteOffDate(a, Kind::Book, l.date, c), l.valid)
            << l.date.toString().toStdString();

    // The one-off window is its start month and the month after, May and June. July and April fall
    // outside, matching the OneOff list cases.
    oneOffFromMay(a);
    // Clearing the events keeps the March write-off event left by marchWrittenOff out of the
    // one-off checks.
    a.events.clear();
    EXPECT_TRUE(IsValidWriteOffDate(a, Kind::Book, QDate(2010, 5, 31), c));
    EXPECT_TRUE(IsValidWriteOffDate(a, Kind::Book, QDate(2010, 6, 30), c));
    EXPECT_FALSE(IsValidWriteOffDate(a, Kind::Book, QDate(2010, 7, 1), c));
    EXPECT_FALSE(IsValidWriteOffDate(a, Kind::Book, QDate(2010, 4, 30), c));
}

// 1 and 31 January give 1, 1 February gives 2 and 31 December gives 12, because the year starts on
// 1 January.
TEST(WriteOffDates, PeriodOfADateInTheFirstMonthIsOne)
{
    const FiscalYearContext year = FiscalYearContext::fromRow(k2010);
    EXPECT_EQ(WriteOffPeriod(year, QDate(2010, 1, 1)), 1);
    EXPECT_EQ(WriteOffPeriod(year, QDate(2010, 1, 31)), 1);
    EXPECT_EQ(WriteOffPeriod(year, QDate(2010, 2, 1)), 2);
    EXPECT_EQ(WriteOffPeriod(year, QDate(2010, 12, 31)), 12);
}

} // namespace
