/*
 * Tests the global depreciation plan report, from the seeded data through the built rows to the
 * printable table. The fixture constructor runs for each test. It seeds two April-to-March fiscal
 * years and one asset with a stored 2024 book plan. BuildGlobalPlans turns the chosen asset ids
 * into one block of yearly rows per asset, and GlobalPlansTable turns that data into titled
 * columns and blocks. Parameterised cases cover book plans by fiscal and calendar years, each with
 * and without the depreciation made. Other tests cover the tax kind, asset selection and order,
 * the title variants and the printed cells.
 */
#include "reports/GlobalPlans.h"
#include "reports/GlobalPlansReport.h"

#include "ReportFixture.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::InsertRow;

// A firm whose fiscal years run from April to March (2023: 1 April 2023 .. 31 March 2024,
// 2024: 1 April 2024 .. 31 March 2025, the working one) with a milling machine (asset 1,
// "Frezarka", ST/7) of 12 000,00, linear at 20 % a month from April 2024. Its book plan of
// 2024 is determined (twelve periods of 200,00) and April and May are written off.
// Its tax values are 10 000,00 at 10 % with 1 000,00 of opening balance and no plan.
class GlobalPlansTest : public ::testing::Test
{
protected:
    GlobalPlansTest()
    {
        // The fiscal-year table is emptied first, so only the two years inserted here mark year
        // boundaries. Their IDs come from rok - 2022: 2023 gets 1 and 2024 gets 2.
        fx.db->exec(QStringLiteral("DELETE FROM F00001ST"));
        for (int rok : {2023, 2024})
            InsertRow(*fx.db, QStringLiteral("F00001ST"),
                      {{"ID", rok - 2022},
                       {"ROK", rok},
                       {"DATA_POCZ", QDate(rok, 4, 1)},
                       {"DATA_KONCA", QDate(rok + 1, 3, 31)}});
        // The working year context is built directly and mirrors the 2024 row inserted above, from
        // 1 April 2024 to 31 March 2025.
        fx.year = FiscalYearContext::fromRow(
            FiscalYearRow{2024, QDate(2024, 4, 1), QDate(2025, 3, 31), {}});
        millingMachine(1, QStringLiteral("Frezarka"));
    }

    // Every call seeds the same values, so assets differ only in id, name and the register number
    // derived from the id (id 1 gives ST/7, id 3 gives ST/9).
    void millingMachine(qint64 id, const QString& name)
    {
        fx.asset(id, name,
                 {{"NUMER_EWID", QStringLiteral("ST/%1").arg(id + 6)},
                  {"ZAKTUAL_UMORZ", 400.0},
                  {"STAWKA", 20.0},
                  {"CZESTOTL_ODPISOW", "M"},
                  {"MIESIACE_UZYTK", 4095},
                  {"POCZ_AMORTYZACJI", QDate(2024, 4, 1)},
                  {"POD_WARTOSC_POCZ", 10000.0},
                  {"POD_WARTOSC_ZAKT", 10000.0},
                  {"POD_ZAKTUAL_UMORZ", 1000.0},
                  {"KWOTABOP", 1000.0},
                  {"POD_STAWKA", 10.0},
                  {"POD_CZEST_ODPISOW", "M"},
                  {"POD_MIESIACE_UZYTK", 4095},
                  {"POD_POCZ_AMORT", QDate(2024, 4, 1)}});
        fx.event(id, 1, QDate(2024, 4, 1));
        // plan keeps the counter value this asset starts from, before it is advanced below. Each
        // of this asset's plan rows stores it as ID_WYDARZENIE, which ties the rows to this
        // asset's events: asset 1 gets 100 and a second machine gets 104.
        const qint64 plan = nextEvent;
        fx.event(id, 2, QDate(2024, 4, 1),
                 {{"LONG3", 2024},
                  {"KWOTA1", 20.0},
                  {"KWOTA2", 1.0},
                  {"KWOTA7", 0.0},
                  {"KWOTA9", 12000.0},
                  {"KWOTA10", 0.0},
                  {"KWOTA13", 12000.0}});
        // The kind-4 events at the ends of April and May, 200,00 each, pair with plan periods 1
        // and 2 flagged T below. Together they make the 400,00 written off that the made variants
        // print.
        fx.event(id, 4, QDate(2024, 4, 30), {{"KWOTA1", 200.0}});
        fx.event(id, 4, QDate(2024, 5, 31), {{"KWOTA1", 200.0}});
        // The counter moves by the four events created above, so the next asset's plan value
        // starts past them.
        nextEvent += 4;
        // Period 1 is April of fiscal 2024, so periods 1 and 2 are the written-off months and 3 to
        // 12 stay U. nextPlanRow keeps the row IDs unique when several machines are seeded.
        for (int period = 1; period <= 12; ++period)
            InsertRow(*fx.db, QStringLiteral("F00006ST"),
                      {{"ID", nextPlanRow++},
                       {"ID_SRODKA", id},
                       {"ROK", 2024},
                       {"MIESIAC", period},
                       {"KWOTA", 200.0},
                       {"RODZAJ_AMORT", "B"},
                       {"UMORZENIE", period <= 2 ? "T" : "U"},
                       {"ID_WYDARZENIE", plan}});
    }

    // Defaults to asset 1 alone, with no sort column and ascending order.
    GlobalPlansData build(const GlobalPlansOptions& options, const QList<qint64>& ids = {1},
                          const QString& sort = {}, bool descending = false)
    {
        Workplace place = fx.workplace();
        return BuildGlobalPlans(place, options, ids, sort, descending);
    }

    test::ReportFixture fx;
    qint64 nextEvent = 100; // the fixture numbers events from 100
    qint64 nextPlanRow = 1;
};

// One expected printed year: its number, first and last day, the amount in the amount column and
// what is left to write off at its end.
struct Year
{
    int rok;
    QDate pocz;
    QDate kon;
    double odpis;
    double doUmorz;
};

// One parameterised case: the kind of years, the depreciation-made switch and the rows the book
// plan must print in that setting.
struct PrintCase
{
    const char* name;
    PlanYears years;
    bool made;
    QList<Year> expected;
};

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// 2024 is stored: 12 x 200,00 = 2 400,00, of which April and May (400,00) are written off.
// 2025 .. 2028 are projected: 12 000,00 x 20 % = 2 400,00 a year, 200,00 a month, leaving
// 9 600,00, 7 200,00, 4 800,00, 2 400,00 and 0 at the ends of the fiscal years.
// By calendar year: 2024 holds April .. December (9 x 200,00 = 1 800,00), 2029 January ..
// March (600,00). The depreciation made prints what was written off, and what is left grows
// by the year's plan not yet written off (2024: 2 400,00 - 400,00 = 2 000,00).
const PrintCase kPrintCases[] = {
    {"PlanByFiscalYears",
     PlanYears::Fiscal,
     false,
     {{2024, d(2024, 4, 1), d(2025, 3, 31), 2400.0, 9600.0},
      {2025, d(2025, 4, 1), d(2026, 3, 31), 2400.0, 7200.0},
      {2026, d(2026, 4, 1), d(2027, 3, 31), 2400.0, 4800.0},
      {2027, d(2027, 4, 1), d(2028, 3, 31), 2400.0, 2400.0},
      {2028, d(2028, 4, 1), d(2029, 3, 31), 2400.0, 0.0}}},
    {"MadeByFiscalYears",
     PlanYears::Fiscal,
     true,
     {{2024, d(2024, 4, 1), d(2025, 3, 31), 400.0, 11600.0},
      {2025, d(2025, 4, 1), d(2026, 3, 31), 0.0, 9600.0},
      {2026, d(2026, 4, 1), d(2027, 3, 31), 0.0, 7200.0},
      {2027, d(2027, 4, 1), d(2028, 3, 31), 0.0, 4800.0},
      {2028, d(2028, 4, 1), d(2029, 3, 31), 0.0, 2400.0}}},
    {"PlanByCalendarYears",
     PlanYears::Calendar,
     false,
     {{2024, d(2024, 1, 1), d(2024, 12, 31), 1800.0, 10200.0},
      {2025, d(2025, 1, 1), d(2025, 12, 31), 2400.0, 7800.0},
      {2026, d(2026, 1, 1), d(2026, 12, 31), 2400.0, 5400.0},
      {2027, d(2027, 1, 1), d(2027, 12, 31), 2400.0, 3000.0},
      {2028, d(2028, 1, 1), d(2028, 12, 31), 2400.0, 600.0},
      {2029, d(2029, 1, 1), d(2029, 12, 31), 600.0, 0.0}}},
    {"MadeByCalendarYears",
     PlanYears::Calendar,
     true,
     {{2024, d(2024, 1, 1), d(2024, 12, 31), 400.0, 11600.0},
      {2025, d(2025, 1, 1), d(2025, 12, 31), 0.0, 10200.0},
      {2026, d(2026, 1, 1), d(2026, 12, 31), 0.0, 7800.0},
      {2027, d(2027, 1, 1), d(2027, 12, 31), 0.0, 5400.0},
      {2028, d(2028, 1, 1), d(2028, 12, 31), 0.0, 3000.0},
      {2029, d(2029, 1, 1), d(2029, 12, 31), 0.0, 600.0}}},
};

// Joins the seeded fixture with the PrintCase parameters, so every case starts from the same
// asset.
class GlobalPlansYearsTest : public GlobalPlansTest, public ::testing::WithParamInterface<PrintCase>
{
};

TEST_P(GlobalPlansYearsTest, TheYearsOfTheBookPlan)
{
    const PrintCase& c = GetParam();
    // The options aggregate is given in order kind, years, made. Only the book kind is exercised
    // here.
    const GlobalPlansData data = build({Kind::Book, c.years, c.made});
    ASSERT_EQ(data.assets.size(), 1);
    const QList<GlobalPlanPrintRow>& rows = data.assets[0].rows;
    ASSERT_EQ(rows.size(), c.expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        const Year& e = c.expected[i];
        SCOPED_TRACE(e.rok);
        EXPECT_EQ(rows[i].ROK, e.rok);
        EXPECT_EQ(rows[i].POCZ, e.pocz);
        EXPECT_EQ(rows[i].KON, e.kon);
        // Method 0 is what the table test prints as Liniowa. The rate and the coefficient are the
        // same in every year, projected ones included.
        EXPECT_EQ(rows[i].METODA, 0);
        EXPECT_DOUBLE_EQ(rows[i].STAWKA, 20.0);
        EXPECT_DOUBLE_EQ(rows[i].WSPOLCZYNNIK, 1.0);
        EXPECT_DOUBLE_EQ(rows[i].ODPIS, e.odpis);
        EXPECT_DOUBLE_EQ(rows[i].DO_UMORZ, e.doUmorz);
    }
}

// Each instance is named after its case, so a failure names the variant, for example
// MadeByCalendarYears.
INSTANTIATE_TEST_SUITE_P(Variants, GlobalPlansYearsTest, ::testing::ValuesIn(kPrintCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The tax kind prints the tax values: 10 000,00 less the opening balance of 1 000,00 leaves
// 9 000,00, written off at 1 000,00 a year from April 2024 (no tax plan is stored).
TEST_F(GlobalPlansTest, TheTaxKindTakesTheTaxValues)
{
    // 10 % of 10 000,00 is 1 000,00 a year, and 9 000,00 left gives nine rows from 2024 to 2032.
    // The first row ends at 10 000,00 - 1 000,00 - 1 000,00 = 8 000,00. The last row closes fiscal
    // 2032 on 31 March 2033 with nothing left.
    const GlobalPlansData data = build({Kind::Tax, PlanYears::Fiscal, false});
    ASSERT_EQ(data.assets.size(), 1);
    const GlobalPlansAsset& a = data.assets[0];
    EXPECT_EQ(a.okreslenie, QStringLiteral("Frezarka"));
    EXPECT_EQ(a.numerEwid, QStringLiteral("ST/7"));
    EXPECT_DOUBLE_EQ(a.wartoscPocz, 10000.0);
    EXPECT_DOUBLE_EQ(a.wartoscZakt, 10000.0);
    EXPECT_DOUBLE_EQ(a.bilansOtwarcia, 1000.0);
    ASSERT_EQ(a.rows.size(), 9);
    EXPECT_EQ(a.rows[0].ROK, 2024);
    EXPECT_DOUBLE_EQ(a.rows[0].STAWKA, 10.0);
    EXPECT_DOUBLE_EQ(a.rows[0].ODPIS, 1000.0);
    EXPECT_DOUBLE_EQ(a.rows[0].DO_UMORZ, 8000.0);
    EXPECT_EQ(a.rows[8].ROK, 2032);
    EXPECT_EQ(a.rows[8].KON, QDate(2033, 3, 31));
    EXPECT_DOUBLE_EQ(a.rows[8].DO_UMORZ, 0.0);
}

// Only the assets asked for are printed, each with its own plan rows, in the order of the
// browser's sort column.
TEST_F(GlobalPlansTest, AssetsFollowTheSortColumnAndKeepTheirOwnPlans)
{
    // Two more assets with the same values but names that sort differently, so order and plan
    // ownership can be told apart.
    millingMachine(2, QStringLiteral("Dłutownica"));
    millingMachine(3, QStringLiteral("Tokarka"));
    // Ids are asked for as 3 then 2. The result is still ordered by name, Dłutownica before
    // Tokarka, not by the order of the request.
    const GlobalPlansData data =
        build({Kind::Book, PlanYears::Fiscal, false}, {3, 2}, QStringLiteral("okreslenie"));
    ASSERT_EQ(data.assets.size(), 2);
    EXPECT_EQ(data.assets[0].okreslenie, QStringLiteral("Dłutownica"));
    EXPECT_EQ(data.assets[1].okreslenie, QStringLiteral("Tokarka"));
    // Every asset prints five years starting at 2 400,00 and 9 600,00. It does not take twice the
    // plan, so only its own twelve rows are counted.
    for (const GlobalPlansAsset& a : data.assets) {
        ASSERT_EQ(a.rows.size(), 5);
        EXPECT_DOUBLE_EQ(a.rows[0].ODPIS, 2400.0);
        EXPECT_DOUBLE_EQ(a.rows[0].DO_UMORZ, 9600.0);
    }
    // Without a sort column the requested ids {3, 1} come back in ascending id order.
    const GlobalPlansData byId = build({Kind::Book, PlanYears::Fiscal, false}, {3, 1});
    ASSERT_EQ(byId.assets.size(), 2);
    EXPECT_EQ(byId.assets[0].id, 1);
    EXPECT_EQ(byId.assets[1].id, 3);
}

// One title variant: the options that select it, the two subtitles and the header of the amount
// column.
struct TitleCase
{
    Kind kind;
    PlanYears years;
    bool made;
    const char* title;
    const char* subtitle;
    const char* amountColumn;
};

TEST(GlobalPlansTableTest, TitlesFollowTheKindTheYearsAndTheVariant)
{
    const TitleCase cases[] = {
        {Kind::Book, PlanYears::Fiscal, false, "Globalne plany amortyzacji księgowej",
         "dla lat obrachunkowych", "Odpis planowany [zł]"},
        {Kind::Tax, PlanYears::Calendar, false, "Globalne plany amortyzacji podatkowej",
         "dla lat kalendarzowych", "Odpis planowany [zł]"},
        {Kind::Book, PlanYears::Calendar, true,
         "Globalne plany amortyzacji księgowej (amortyzacja dokonana)", "dla lat kalendarzowych",
         "Umorzenie dokonane [zł]"},
        {Kind::Tax, PlanYears::Fiscal, true,
         "Globalne plany amortyzacji podatkowej (amortyzacja dokonana)", "dla lat obrachunkowych",
         "Umorzenie dokonane [zł]"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The table is built from the options alone with no assets, which is enough for titles and
        // headers. columns.value(6) gives an empty column if the index is out of range, so a short
        // column list fails the comparison rather than crashing.
        const ReportTable t = GlobalPlansTable({{c.kind, c.years, c.made}, {}});
        // The main title is fixed. The kind and the made switch go into the first subtitle and the
        // years into the second.
        EXPECT_EQ(t.title, QStringLiteral("GLOBALNE PLANY AMORTYZACJI"));
        EXPECT_EQ(t.subtitles,
                  QStringList({QString::fromUtf8(c.title), QString::fromUtf8(c.subtitle)}));
        EXPECT_EQ(t.columns.value(6).name, QString::fromUtf8(c.amountColumn));
    }
}

// A block per asset: its identification and values in the header, one row per year with the
// method's name and the amounts as printed.
TEST_F(GlobalPlansTest, TheTableCarriesTheAssetAndItsYears)
{
    const ReportTable t = GlobalPlansTable(build({Kind::Book, PlanYears::Fiscal, false}));
    ASSERT_EQ(t.blocks.size(), 1);
    const ReportBlock& b = t.blocks[0];
    // The header holds name, register number, 12 000,00 twice, then 0,00.
    EXPECT_EQ(b.header, (QVariantList{QStringLiteral("Frezarka"), QStringLiteral("ST/7"), 12000.0,
                                      12000.0, 0.0}));
    ASSERT_EQ(b.rows.size(), 5);
    QStringList first;
    // CellText formats each cell as printed: the year plain, dates as dd-MM-yyyy, the method by
    // name, and amounts with a space between thousands and a decimal comma.
    for (int i = 0; i < t.columns.size(); ++i)
        first << CellText(t.columns[i], b.rows[0].value(i));
    EXPECT_EQ(first, (QStringList{"2024", "01-04-2024", "31-03-2025", "Liniowa", "20,00", "1,00",
                                  "2 400,00", "9 600,00"}));
}

} // namespace
} // namespace vorn
