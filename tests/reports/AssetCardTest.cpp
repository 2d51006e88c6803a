#include "ReportFixture.h"

#include "reports/AssetCard.h"
#include "reports/AssetCardReport.h"
#include "reports/ReportExport.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

struct Ev
{
    int type;
    QDate data1;
    QVariantMap values;
};

// A plan event of year `rok`: rate, coefficient, method code and the values at the start
// (KWOTA9 gross, KWOTA10 accumulated, KWOTA13 net) and as planned for the end (KWOTA11 gross,
// KWOTA12 accumulated).
Ev plan(int type, int rok, double rate, double method, double k9, double k10, double k11,
        double k12, double k13)
{
    return {type,
            QDate(rok, 1, 10),
            {{"LONG3", rok},
             {"KWOTA1", rate},
             {"KWOTA2", 1.0},
             {"KWOTA7", method},
             {"KWOTA9", k9},
             {"KWOTA10", k10},
             {"KWOTA11", k11},
             {"KWOTA12", k12},
             {"KWOTA13", k13}}};
}

// Expected figures of one row: year, method, rate, then ROCZNA_AM, W_B_P, W_B_K, U_P, U_K,
// W_N_P, W_N_K.
struct Expected
{
    int rok;
    std::optional<double> metoda;
    double stawka;
    double amounts[7];
};

struct CardCase
{
    const char* name;
    Kind kind;
    QVariantMap asset;
    QList<Ev> events;
    double yearWriteOffs;
    QList<Expected> rows;
};

QList<FiscalYearRow> calendarYears()
{
    QList<FiscalYearRow> years;
    for (int rok = 2022; rok <= 2024; ++rok)
        years << FiscalYearRow{rok, QDate(rok, 1, 1), QDate(rok, 12, 31), {}};
    return years;
}

void expectRows(const QList<AssetCardRow>& rows, const QList<Expected>& expected)
{
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].rok);
        const AssetCardRow& r = rows[i];
        EXPECT_EQ(r.ROK, expected[i].rok);
        EXPECT_EQ(r.METODA, expected[i].metoda);
        EXPECT_EQ(r.STAWKA, expected[i].stawka);
        const double got[7] = {r.ROCZNA_AM, r.W_B_P, r.W_B_K, r.U_P, r.U_K, r.W_N_P, r.W_N_K};
        const char* names[7] = {"ROCZNA_AM", "W_B_P", "W_B_K", "U_P", "U_K", "W_N_P", "W_N_K"};
        for (int k = 0; k < 7; ++k)
            EXPECT_DOUBLE_EQ(got[k], expected[i].amounts[k]) << names[k];
    }
}

TEST(AssetCardRowsTest, RowsOfTheCardByCase)
{
    const QVariantMap linear{
        {"ID", 1}, {"KOD", "P"}, {"METODA_AMORT", "L"}, {"WART_ZAKT", 12000.0}};
    const CardCase cases[] = {
        // 12 000 at 10 %: 1 200 a year. Each row: annual = end accumulated - start accumulated,
        // net = gross - accumulated.
        {"linear over three years",
         Kind::Book,
         linear,
         {plan(2, 2022, 10, 0, 12000, 0, 12000, 1200, 12000),
          plan(2, 2023, 10, 0, 12000, 1200, 12000, 2400, 10800),
          plan(2, 2024, 10, 0, 12000, 2400, 12000, 3600, 9600)},
         0,
         {{2022, 0.0, 10, {1200, 12000, 12000, 0, 1200, 12000, 10800}},
          {2023, 0.0, 10, {1200, 12000, 12000, 1200, 2400, 10800, 9600}},
          {2024, 0.0, 10, {1200, 12000, 12000, 2400, 3600, 9600, 8400}}}},
        // One-off: the working year written off whole; start accumulated = opening 0 + relief 0.
        {"one-off",
         Kind::Book,
         {{"ID", 2}, {"KOD", "P"}, {"METODA_AMORT", "J"}, {"STAWKA", 100.0}, {"WART_ZAKT", 5000.0}},
         {},
         0,
         {{2024, 2.0, 100, {5000, 5000, 5000, 0, 5000, 5000, 0}}}},
        // Sold one-off: the end accumulated is the year's write-offs (3 300); start = 1 000
        // opening + 500 relief; end gross = 5 000 - 200 impairment.
        {"one-off sold",
         Kind::Book,
         {{"ID", 3},
          {"KOD", "S"},
          {"METODA_AMORT", "J"},
          {"STAWKA", 100.0},
          {"WART_ZAKT", 5000.0},
          {"KWOTABOB", 1000.0},
          {"ULGA", 500.0},
          {"ODPISY_AKT", 200.0}},
         {},
         3300,
         {{2024, 2.0, 100, {3300, 5000, 4800, 1500, 3300, 3500, 1500}}}},
        // Liquidated on 30 June 2024: the year 2024 ends at zero, 2023 is untouched.
        {"liquidated in a year",
         Kind::Book,
         {{"ID", 4}, {"KOD", "L"}, {"METODA_AMORT", "L"}},
         {plan(2, 2023, 10, 0, 12000, 1200, 12000, 2400, 10800),
          plan(2, 2024, 10, 0, 12000, 2400, 12000, 3600, 9600),
          {8, QDate(2024, 6, 30), {}}},
         0,
         {{2023, 0.0, 10, {1200, 12000, 12000, 1200, 2400, 10800, 9600}},
          {2024, 0.0, 10, {0, 12000, 0, 2400, 0, 9600, 0}}}},
        // A sale after the plan's fiscal year leaves that year as planned.
        {"sold a year later",
         Kind::Book,
         {{"ID", 5}, {"KOD", "S"}, {"METODA_AMORT", "L"}},
         {plan(2, 2023, 10, 0, 12000, 1200, 12000, 2400, 10800), {10, QDate(2024, 3, 1), {}}},
         0,
         {{2023, 0.0, 10, {1200, 12000, 12000, 1200, 2400, 10800, 9600}}}},
        // Write-down of 1 000 on 15 June 2023, reversal of 400 on 10 March 2024.
        //   2023: before 0, at the end 1 000: gross 12 000 -> 11 000, net start 10 800.
        //   2024: before 1 000, at the end 600: gross 11 000 -> 11 400, net start 9 600 - 1 000.
        {"impairment and reversal",
         Kind::Book,
         linear,
         {plan(2, 2023, 10, 0, 12000, 1200, 12000, 2400, 10800),
          {14, QDate(2023, 6, 15), {{"KWOTA1", 1000.0}, {"KWOTA13", 800.0}}},
          plan(2, 2024, 10, 0, 12000, 2400, 12000, 3500, 9600),
          {15, QDate(2024, 3, 10), {{"KWOTA1", 400.0}, {"KWOTA13", 300.0}}}},
         0,
         {{2023, 0.0, 10, {1200, 12000, 11000, 1200, 2400, 10800, 8600}},
          {2024, 0.0, 10, {1100, 11000, 11400, 2400, 3500, 8600, 7900}}}},
        // The tax card reads the tax plan (type 3) and the tax amount of a write-down (800).
        {"tax kind",
         Kind::Tax,
         {{"ID", 7}, {"KOD", "P"}, {"METODA_AMORT", "L"}, {"POD_METODA_AMORT", "D"}},
         {plan(2, 2024, 10, 0, 12000, 2400, 12000, 3600, 9600),
          plan(3, 2024, 20, 1, 12000, 2400, 12000, 4800, 9600),
          {14, QDate(2024, 2, 1), {{"KWOTA1", 1000.0}, {"KWOTA13", 800.0}}}},
         0,
         {{2024, 1.0, 20, {2400, 12000, 11200, 2400, 4800, 9600, 6400}}}},
    };
    const FiscalYearList years(calendarYears());
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name);
        QList<Row> events;
        qint64 id = 1;
        for (const Ev& e : c.events) {
            Row row(e.values);
            row.set(QStringLiteral("ID"), id++);
            row.set(QStringLiteral("TYP"), e.type);
            row.set(QStringLiteral("DATA1"), e.data1);
            events << row;
        }
        expectRows(AssetCardRows(Row(c.asset), events, c.kind, years, 2024, c.yearWriteOffs),
                   c.rows);
    }
}

TEST(AssetCardRowsTest, ImpairmentIsTakenByTheCalendarYearOfThePlansFirstPeriod)
{
    // Fiscal year 2024 runs from July 2024 to June 2025; its first period lies in calendar
    // 2024. A write-down of 500 in March 2024 is before the fiscal year yet within that
    // calendar year: it lowers the end value only. One of 300 in February 2025 lies after it.
    const FiscalYearList years({FiscalYearRow{2024, QDate(2024, 7, 1), QDate(2025, 6, 30), {}}});
    QList<Row> events;
    const Ev e[] = {{14, QDate(2024, 3, 1), {{"KWOTA1", 500.0}}},
                    plan(2, 2024, 10, 0, 12000, 0, 12000, 1200, 12000),
                    {14, QDate(2025, 2, 1), {{"KWOTA1", 300.0}}}};
    for (int i = 0; i < 3; ++i) {
        Row row(e[i].values);
        row.set(QStringLiteral("ID"), i + 1);
        row.set(QStringLiteral("TYP"), e[i].type);
        row.set(QStringLiteral("DATA1"), e[i].data1);
        events << row;
    }
    const Row asset(QVariantMap{{"ID", 1}, {"KOD", "P"}, {"METODA_AMORT", "L"}});
    expectRows(AssetCardRows(asset, events, Kind::Book, years, 2024, 0),
               {{2024, 0.0, 10, {1200, 12000, 11500, 0, 1200, 12000, 10300}}});
}

class BuildAssetCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::InsertRow(*fx.db, QStringLiteral("F00003ST"), {{"ID", 4}, {"NAZWA", "Hala B"}});
        test::InsertRow(*fx.db, QStringLiteral("F00010ST"),
                        {{"ID", 70}, {"NUMERDOK", "OT/2022/01/7"}, {"SYMBOL", "OT"}});
        fx.asset(5, QStringLiteral("Żuraw"),
                 {{"NUMER_EWID", "ST/5"},
                  {"KRST", "491"},
                  {"DATA_NABYCIA", QDate(2021, 12, 20)},
                  {"DOWOD_NABYCIA", "FV 12/2021"},
                  {"IDUZYT", 4},
                  {"ID_PRZYJ", 70},
                  {"WART_ZAKT", 12000.0},
                  {"ODPISY_AKT", 1000.0},
                  {"POD_ODPISY_AKT", 800.0}});
        fx.event(5, 1, QDate(2022, 1, 10), {{"DATA2", QDate(2022, 1, 3)}});
        fx.event(5, 2, QDate(2024, 1, 10), {{"LONG3", 2024}, {"KWOTA9", 12000.0}});
        fx.event(5, 3, QDate(2024, 1, 10), {{"LONG3", 2024}, {"KWOTA9", 11000.0}});
        // A one-off asset sold in 2024 after two write-offs and a revaluation by 1.1:
        // (1 000 + 1 000) x 1.1 = 2 200 written off in the year.
        fx.asset(3, QStringLiteral("Ambona"), {{"METODA_AMORT", "J"}, {"KOD", "S"}, {"IDUZYT", 9}});
        fx.event(3, 1, QDate(2022, 1, 10));
        fx.event(3, 4, QDate(2024, 2, 29), {{"KWOTA1", 1000.0}});
        fx.event(3, 4, QDate(2024, 3, 31), {{"KWOTA1", 1000.0}});
        fx.event(3, 6, QDate(2024, 5, 1), {{"KWOTA5", 1.1}});
    }
    test::ReportFixture fx;
};

TEST_F(BuildAssetCardTest, HeadersAndRowsFromTheRegister)
{
    Workplace wp = fx.workplace();
    test::RecordingProgress progress;
    const AssetCardData card = BuildAssetCard(wp, Kind::Book, {5, 3}, {}, false, &progress);
    ASSERT_EQ(card.assets.size(), 2);
    // Identifier order.
    const AssetCardAsset& oneOff = card.assets[0];
    const AssetCardAsset& crane = card.assets[1];
    EXPECT_EQ(oneOff.id, 3);
    EXPECT_EQ(oneOff.miejsce, QStringLiteral("BRAK")); // place 9 does not exist
    EXPECT_EQ(oneOff.dataPrzyjecia, QVariant(QStringLiteral("BRAK")));
    EXPECT_EQ(oneOff.numerPrzyjecia, QStringLiteral("BRAK"));
    ASSERT_EQ(oneOff.rows.size(), 1);
    EXPECT_DOUBLE_EQ(oneOff.rows[0].U_K, 2200.0);
    EXPECT_DOUBLE_EQ(oneOff.rows[0].ROCZNA_AM, 2200.0);

    EXPECT_EQ(crane.okreslenie, QStringLiteral("Żuraw"));
    EXPECT_EQ(crane.miejsce, QStringLiteral("Hala B"));
    EXPECT_EQ(crane.dataPrzyjecia.toDate(), QDate(2022, 1, 3));
    EXPECT_EQ(crane.numerPrzyjecia, QStringLiteral("OT/2022/01/7"));
    EXPECT_DOUBLE_EQ(crane.wartoscPoZm, 11000.0); // 12 000 - 1 000 written down
    EXPECT_DOUBLE_EQ(crane.umorzenieZakt, 3600.0);
    ASSERT_EQ(crane.rows.size(), 1);
    EXPECT_DOUBLE_EQ(crane.rows[0].W_B_P, 12000.0);
    EXPECT_EQ(crane.rows[0].ID, 2); // numbered through the card
    EXPECT_EQ(progress.log, (QStringList{QStringLiteral("Karta środka trwałego 2"),
                                         QStringLiteral("Przygotowywanie danych"),
                                         QStringLiteral("Ambona"), QStringLiteral("Żuraw")}));
}

TEST_F(BuildAssetCardTest, TaxFieldsAndTheBrowsersSortOrder)
{
    Workplace wp = fx.workplace();
    const AssetCardData card =
        BuildAssetCard(wp, Kind::Tax, {3, 5}, QStringLiteral("okreslenie"), true);
    ASSERT_EQ(card.assets.size(), 2);
    EXPECT_EQ(card.assets[0].okreslenie, QStringLiteral("Żuraw")); // descending by name
    EXPECT_DOUBLE_EQ(card.assets[0].wartoscPoZm, 11200.0);         // 12 000 - 800
    EXPECT_DOUBLE_EQ(card.assets[0].umorzenieZakt, 2400.0);
    ASSERT_EQ(card.assets[0].rows.size(), 1);
    EXPECT_DOUBLE_EQ(card.assets[0].rows[0].W_B_P, 11000.0); // from the tax plan

    // A sort text that is not a column of the register keeps identifier order.
    const AssetCardData plain =
        BuildAssetCard(wp, Kind::Tax, {5, 3}, QStringLiteral("ID; DROP TABLE F00004ST"));
    EXPECT_EQ(plain.assets.value(0).id, 3);
}

TEST_F(BuildAssetCardTest, CsvOfTheCardKeepsPolishLetters)
{
    Workplace wp = fx.workplace();
    const ReportTable table = AssetCardTable(BuildAssetCard(wp, Kind::Book, {5}));
    const QString csv = QString::fromUtf8(CsvBytes(table).mid(3));
    const QStringList lines = csv.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("Określenie środka trwałego;Numer ewidencyjny")));
    EXPECT_TRUE(lines[1].startsWith(
        QStringLiteral("Żuraw;ST/5;491;20-12-2021;FV 12/2021;Hala B;12000,00;03-01-2022;"
                       "OT/2022/01/7;11000,00;3600,00;2024;;")));
}

} // namespace
} // namespace vorn
