#include "reports/ChangeStatements.h"
#include "reports/ChangeStatementsReport.h"

#include "ReportFixture.h"
#include "common/Money.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::InsertRow;

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// The groups: GRUPY (0) > Maszyny (1) > Obrabiarki (2) > Frezarki (3); Maszyny > Pojazdy (4,
// nothing in it); GRUPY > Budynki (5). The working year is 2024 (calendar).
//
// Tokarka (1), in Maszyny itself: accepted in 2023; book plan 2 January 2024 from 12 000,00;
// change of value 1 February (+600,00 book, +500,00 tax); tax plan 10 February from 12 500,00;
// revaluation 30 June (book 12 600,00 -> 13 860,00, tax 12 500,00 -> 13 750,00, index 1,1).
// Book and tax write-offs of January and February (100,00 and 200,00 a month), made before the
// revaluation, so the year's write-offs are 220,00 and 440,00.
// Frezarka CNC (2), in Frezarki and in Obrabiarki: accepted 15 March 2024 (book 50 000,00, tax
// 48 000,00); change of value +5 000,00 / +4 000,00; write-down 3 000,00 / 2 500,00; reversal
// 1 000,00 / 800,00; a change of value of 2025 that counts nowhere; book write-offs of April and
// May (500,00 each).
// Szlifierka (3), in Obrabiarki: accepted in 2022 (8 000,00 / 7 500,00), a change of value of
// 2023, book write-offs 100,00 (accumulated 1 900,00 and 2 000,00 after), tax 150,00 (2 150,00
// and 2 300,00 after), sold 20 August 2024 (accumulated then 2 000,00 / 2 300,00).
// Wiertarka (4), in Obrabiarki: liquidated in 2023, a write-down of 2024 (100,00 / 80,00).
// Prasa (5), in Frezarki: fully depreciated at acceptance (20 000,00 / 19 000,00), liquidated
// 30 April 2024.
// Piła (8), in Frezarki: 6 000,00 / 5 800,00, opening balance 500,00 / 400,00, an event of 2025,
// no plan before 2024, liquidated 31 March 2024.
// Koparka (6) is in Budynki, Laptop (7) in no group (5 000,00, accumulated 1 000,00).
class ChangeStatementsTest : public ::testing::Test
{
protected:
    ChangeStatementsTest()
    {
        fx.db->exec(QStringLiteral("DELETE FROM F00002ST"));
        group(0, -1, "GRUPY");
        group(1, 0, "Maszyny");
        group(2, 1, "Obrabiarki");
        group(3, 2, "Frezarki");
        group(4, 1, "Pojazdy");
        group(5, 0, "Budynki");

        asset(1, "Tokarka", 12000, 12000,
              {{"WART_ZAKT", 13860.0},
               {"POD_WARTOSC_ZAKT", 13750.0},
               {"ZAKTUAL_UMORZ", 3800.0},
               {"POD_ZAKTUAL_UMORZ", 2800.0}});
        member(1, 1);
        fx.event(1, 1, d(2023, 3, 1), {{"KWOTA1", 12000.0}, {"KWOTA7", 12000.0}});
        fx.event(1, 2, d(2024, 1, 2), {{"KWOTA9", 12000.0}});
        fx.event(1, 4, d(2024, 1, 31), {{"KWOTA1", 100.0}});
        fx.event(1, 5, d(2024, 1, 31), {{"KWOTA1", 200.0}});
        fx.event(1, 7, d(2024, 2, 1), {{"KWOTA3", 600.0}, {"KWOTA10", 500.0}});
        fx.event(1, 3, d(2024, 2, 10), {{"KWOTA9", 12500.0}});
        fx.event(1, 4, d(2024, 2, 29), {{"KWOTA1", 100.0}});
        fx.event(1, 5, d(2024, 2, 29), {{"KWOTA1", 200.0}});
        fx.event(1, 6, d(2024, 6, 30),
                 {{"KWOTA1", 13860.0},
                  {"KWOTA2", 12600.0},
                  {"KWOTA5", 1.1},
                  {"KWOTA7", 13750.0},
                  {"KWOTA8", 12500.0},
                  {"KWOTA11", 1.1}});

        asset(2, "Frezarka CNC", 50000, 48000, {{"KOD", "P"}});
        member(2, 3);
        member(2, 2);
        fx.event(2, 1, d(2024, 3, 15), {{"KWOTA1", 50000.0}, {"KWOTA7", 48000.0}});
        fx.event(2, 4, d(2024, 4, 30), {{"KWOTA1", 500.0}, {"KWOTA4", 500.0}});
        fx.event(2, 7, d(2024, 5, 10), {{"KWOTA3", 5000.0}, {"KWOTA10", 4000.0}});
        fx.event(2, 4, d(2024, 5, 31), {{"KWOTA1", 500.0}, {"KWOTA4", 1000.0}});
        fx.event(2, 14, d(2024, 9, 30), {{"KWOTA1", 3000.0}, {"KWOTA13", 2500.0}});
        fx.event(2, 15, d(2024, 11, 30), {{"KWOTA1", 1000.0}, {"KWOTA13", 800.0}});
        fx.event(2, 7, d(2025, 1, 10), {{"KWOTA3", 999.0}, {"KWOTA10", 999.0}});

        asset(3, "Szlifierka", 8000, 7500,
              {{"KOD", "S"}, {"KWOTABOB", 1000.0}, {"KWOTABOP", 500.0}});
        member(3, 2);
        fx.event(3, 1, d(2022, 5, 1), {{"KWOTA1", 8000.0}, {"KWOTA7", 7500.0}});
        fx.event(3, 7, d(2023, 6, 1), {{"KWOTA3", 700.0}, {"KWOTA10", 700.0}});
        fx.event(3, 4, d(2024, 1, 31), {{"KWOTA1", 100.0}, {"KWOTA4", 1900.0}});
        fx.event(3, 5, d(2024, 1, 31), {{"KWOTA1", 150.0}, {"KWOTA4", 2150.0}});
        fx.event(3, 4, d(2024, 2, 29), {{"KWOTA1", 100.0}, {"KWOTA4", 2000.0}});
        fx.event(3, 5, d(2024, 2, 29), {{"KWOTA1", 150.0}, {"KWOTA4", 2300.0}});
        fx.event(3, 10, d(2024, 8, 20),
                 {{"KWOTA1", 8000.0}, {"KWOTA2", 2000.0}, {"KWOTA3", 7500.0}, {"KWOTA4", 2300.0}});

        asset(4, "Wiertarka", 3000, 3000, {{"KOD", "L"}});
        member(4, 2);
        fx.event(4, 1, d(2022, 1, 1), {{"KWOTA1", 3000.0}, {"KWOTA7", 3000.0}});
        fx.event(4, 8, d(2023, 10, 1), {{"KWOTA1", 3000.0}, {"KWOTA3", 3000.0}});
        fx.event(4, 14, d(2024, 2, 1), {{"KWOTA1", 100.0}, {"KWOTA13", 80.0}});

        asset(5, "Prasa", 20000, 19000,
              {{"KOD", "L"}, {"KWOTABOB", 20000.0}, {"KWOTABOP", 19000.0}});
        member(5, 3);
        fx.event(5, 1, d(2021, 2, 1), {{"KWOTA1", 20000.0}, {"KWOTA7", 19000.0}});
        fx.event(
            5, 8, d(2024, 4, 30),
            {{"KWOTA1", 20000.0}, {"KWOTA2", 20000.0}, {"KWOTA3", 19000.0}, {"KWOTA4", 19000.0}});

        asset(8, "Piła", 6000, 5800,
              {{"KOD", "L"},
               {"KWOTABOB", 500.0},
               {"KWOTABOP", 400.0},
               {"POCZ_AMORTYZACJI", d(2022, 1, 1)},
               {"POD_POCZ_AMORT", d(2022, 1, 1)}});
        member(8, 3);
        fx.event(8, 1, d(2022, 2, 1), {{"KWOTA1", 6000.0}, {"KWOTA7", 5800.0}});
        fx.event(8, 8, d(2024, 3, 31),
                 {{"KWOTA1", 6000.0}, {"KWOTA2", 500.0}, {"KWOTA3", 5800.0}, {"KWOTA4", 400.0}});
        fx.event(8, 11, d(2025, 2, 1));

        asset(6, "Koparka", 100000, 100000);
        member(6, 5);
        fx.event(6, 1, d(2023, 1, 1), {{"KWOTA1", 100000.0}, {"KWOTA7", 100000.0}});

        asset(7, "Laptop", 5000, 5000,
              {{"ZAKTUAL_UMORZ", 1000.0},
               {"POD_ZAKTUAL_UMORZ", 1000.0},
               {"POCZ_AMORTYZACJI", d(2023, 1, 1)},
               {"POD_POCZ_AMORT", d(2023, 1, 1)}});
        fx.event(7, 1, d(2023, 1, 1), {{"KWOTA1", 5000.0}, {"KWOTA7", 5000.0}});
    }

    void group(qint64 id, qint64 parent, const char* name)
    {
        InsertRow(*fx.db, QStringLiteral("F00002ST"),
                  {{"ID", id}, {"ID_PARENT", parent}, {"NAZWA", QString::fromUtf8(name)}});
    }

    void member(qint64 asset, qint64 group)
    {
        InsertRow(*fx.db, QStringLiteral("F00005ST"),
                  {{"ID", m_nextMember++}, {"ID_S", asset}, {"ID_G", group}});
    }

    // The book and tax gross values; started in April 2024 unless told otherwise.
    void asset(qint64 id, const char* name, double book, double tax, QVariantMap extra = {})
    {
        QVariantMap values{{"WARTOSC_POCZ", book},     {"WART_ZAKT", book},
                           {"ZAKTUAL_UMORZ", 0.0},     {"POCZ_AMORTYZACJI", d(2024, 4, 1)},
                           {"POD_WARTOSC_POCZ", tax},  {"POD_WARTOSC_ZAKT", tax},
                           {"POD_ZAKTUAL_UMORZ", 0.0}, {"POD_POCZ_AMORT", d(2024, 4, 1)}};
        for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
            values.insert(it.key(), it.value());
        fx.asset(id, QString::fromUtf8(name), values);
    }

    ValueChangesData value(qint64 node, const char* name, Kind kind)
    {
        Workplace place = fx.workplace();
        return BuildValueStatement(place, {true, node, QString::fromUtf8(name)}, kind);
    }

    DepreciationChangesData depreciation(qint64 node, const char* name, Kind kind)
    {
        Workplace place = fx.workplace();
        return BuildDepreciationStatement(place, {true, node, QString::fromUtf8(name)}, kind);
    }

    test::ReportFixture fx;
    qint64 m_nextMember = 1;
};

// NAZWA, then columns 3 to 13.
struct ValueLine
{
    const char* name;
    std::array<double, 11> amounts;
};

void expectValueRows(const ValueChangesData& data, const QList<ValueLine>& expected)
{
    ASSERT_EQ(data.rows.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const ValueChangeRow& r = data.rows[i];
        const ValueLine& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(r.NAZWA, QString::fromUtf8(e.name));
        const double got[] = {r.WART_NA_POCZ, r.NOWE_SRODKI,        r.ULEPSZENIE,    r.AKTUALIZACJA,
                              r.STORNO,       r.ZWIEKSZENIE_RAZEM,  r.ODPISY_AKT,    r.SPRZEDAZ,
                              r.LIKWIDACJA,   r.ZMNIEJSZENIE_RAZEM, r.WART_NA_KONIEC};
        for (size_t c = 0; c < e.amounts.size(); ++c)
            EXPECT_DOUBLE_EQ(got[c], e.amounts[c]) << "column " << c + 3;
        EXPECT_DOUBLE_EQ(r.WART_NA_KONIEC,
                         RoundAmount(2, static_cast<long double>(r.WART_NA_POCZ) +
                                            r.ZWIEKSZENIE_RAZEM - r.ZMNIEJSZENIE_RAZEM));
    }
}

struct DepreciationLine
{
    const char* name;
    double opening, increase, decrease, closing;
};

void expectDepreciationRows(const DepreciationChangesData& data,
                            const QList<DepreciationLine>& expected)
{
    ASSERT_EQ(data.rows.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const DepreciationChangeRow& r = data.rows[i];
        const DepreciationLine& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(r.NAZWA, QString::fromUtf8(e.name));
        EXPECT_DOUBLE_EQ(r.UMORZ_NA_POCZ, e.opening);
        EXPECT_DOUBLE_EQ(r.ZWIEKSZENIE, e.increase);
        EXPECT_DOUBLE_EQ(r.ZMNIEJSZENIE, e.decrease);
        EXPECT_DOUBLE_EQ(r.UMORZ_NA_KONIEC, e.closing);
    }
}

// Maszyny: Tokarka opens at the plan's 12 000,00 (the change of value came after the book
// plan) and grows by 600,00 and 1 260,00. Obrabiarki: Frezarka CNC is new (50 000,00, not in
// the opening), Szlifierka (8 000,00), Prasa (20 000,00) and Piła (6 000,00) open, Wiertarka,
// gone in 2023, does not, but its write-down of 2024 counts; the 2023 and 2025 changes of
// value count nowhere, and Frezarka CNC, in two groups of the branch, counts once.
// 34 000,00 + 56 000,00 - 37 100,00 = 52 900,00. Pojazdy has its line with zeros.
TEST_F(ChangeStatementsTest, BookValueOfAGroupWithItsChildren)
{
    expectValueRows(
        value(1, "Maszyny", Kind::Book),
        {{"Maszyny", {12000, 0, 600, 1260, 0, 1860, 0, 0, 0, 0, 13860}},
         {"Obrabiarki", {34000, 50000, 5000, 0, 1000, 56000, 3100, 8000, 26000, 37100, 52900}},
         {"Pojazdy", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
}

// The tax plan was determined from 12 500,00 after the change of 500,00: Tokarka opens at
// 12 000,00. Obrabiarki: 7 500,00 + 19 000,00 + 5 800,00 = 32 300,00 opening,
// 48 000,00 + 4 000,00 + 800,00 increases, 2 500,00 + 80,00 + 7 500,00 + 24 800,00 decreases.
TEST_F(ChangeStatementsTest, TaxValueOfAGroupWithItsChildren)
{
    expectValueRows(
        value(1, "Maszyny", Kind::Tax),
        {{"Maszyny", {12000, 0, 500, 1250, 0, 1750, 0, 0, 0, 0, 13750}},
         {"Obrabiarki", {32300, 48000, 4000, 0, 800, 52800, 2580, 7500, 24800, 34880, 50220}},
         {"Pojazdy", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
}

// The root group: its own line holds the assets of no group (Laptop), then its children.
TEST_F(ChangeStatementsTest, TheRootGroupListsTheAssetsOfNoGroupFirst)
{
    expectValueRows(
        value(0, "GRUPY", Kind::Book),
        {{"GRUPY", {5000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5000}},
         {"Maszyny", {46000, 50000, 5600, 1260, 1000, 57860, 3100, 8000, 26000, 37100, 66760}},
         {"Budynki", {100000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100000}}});
}

// A group without assets of its own and without children has no line at all.
TEST_F(ChangeStatementsTest, AnEmptyLeafGivesNoLine)
{
    EXPECT_TRUE(value(4, "Pojazdy", Kind::Book).rows.isEmpty());
    EXPECT_TRUE(depreciation(4, "Pojazdy", Kind::Tax).rows.isEmpty());
}

// Obrabiarki (2) itself holds Szlifierka, Wiertarka and Frezarka CNC; its child Frezarki
// holds Frezarka CNC, Prasa and Piła.
TEST_F(ChangeStatementsTest, TheNodesOwnLineComesFirst)
{
    const ValueChangesData data = value(2, "Obrabiarki", Kind::Book);
    ASSERT_EQ(data.rows.size(), 2);
    EXPECT_EQ(data.rows[0].NAZWA, QStringLiteral("Obrabiarki"));
    EXPECT_DOUBLE_EQ(data.rows[0].WART_NA_POCZ, 8000.0);
    EXPECT_DOUBLE_EQ(data.rows[0].NOWE_SRODKI, 50000.0);
    EXPECT_EQ(data.rows[1].NAZWA, QStringLiteral("Frezarki"));
    EXPECT_DOUBLE_EQ(data.rows[1].WART_NA_POCZ, 26000.0);
    EXPECT_DOUBLE_EQ(data.rows[1].LIKWIDACJA, 26000.0);
}

// Book depreciation. Tokarka: a plan in the year, so 3 800,00 less the 200,00 written off since
// January opens; the year's write-offs scaled by the revaluation give 220,00.
// Obrabiarki: Frezarka CNC opens at its first write-off less its amount (0), adds 1 000,00;
// Szlifierka opens at 1 900,00 - 100,00 = 1 800,00, adds 200,00 and leaves with 2 000,00;
// Wiertarka is skipped; Prasa, depreciated whole at acceptance, opens and leaves with
// 20 000,00; Piła opens at 0 (events after the year, no earlier plan), so its opening balance
// of 500,00 comes in as it leaves with 500,00.
TEST_F(ChangeStatementsTest, BookDepreciationOfAGroupWithItsChildren)
{
    expectDepreciationRows(depreciation(1, "Maszyny", Kind::Book),
                           {{"Maszyny", 3600, 220, 0, 3820},
                            {"Obrabiarki", 22300, 1200, 22500, 1000},
                            {"Pojazdy", 0, 0, 0, 0}});
}

// Tax: Tokarka 2 800,00 - 400,00 = 2 400,00, 440,00 in the year; Obrabiarki: Szlifierka
// 2 150,00 - 150,00 = 2 000,00 + 300,00 - 2 300,00, Prasa 19 000,00 in and out, Piła 400,00.
TEST_F(ChangeStatementsTest, TaxDepreciationOfAGroupWithItsChildren)
{
    expectDepreciationRows(depreciation(1, "Maszyny", Kind::Tax),
                           {{"Maszyny", 2400, 440, 0, 2840},
                            {"Obrabiarki", 21400, 300, 21700, 0},
                            {"Pojazdy", 0, 0, 0, 0}});
}

// Pojazdy gets three assets accepted in 2023, and the firm a fiscal year 2025:
// Wkrętarka, one-off in both kinds: its book value opens at the value after revaluation
// (3 000,00), whatever its book plan of the year says; its tax write-off of 2023 opens the tax
// depreciation at the tax value (2 800,00).
// Szlifierka kątowa, one-off for tax without a write-off: opening balance 100,00 + relief
// 50,00.
// Spawarka, tax plan of 2024: 900,00 accumulated less 300,00 written off in 2024 and 100,00
// in 2025 opens at 500,00; 300,00 written off in the year.
TEST_F(ChangeStatementsTest, OneOffAssetsAndWriteOffsOfALaterYear)
{
    InsertRow(
        *fx.db, QStringLiteral("F00001ST"),
        {{"ID", 4}, {"ROK", 2025}, {"DATA_POCZ", d(2025, 1, 1)}, {"DATA_KONCA", d(2025, 12, 31)}});
    asset(9, "Wkrętarka", 3000, 2800, {{"METODA_AMORT", "J"}, {"POD_METODA_AMORT", "J"}});
    asset(10, "Szlifierka kątowa", 1000, 1000,
          {{"POD_METODA_AMORT", "J"}, {"KWOTABOP", 100.0}, {"POD_ULGA", 50.0}});
    asset(11, "Spawarka", 5000, 5000, {{"POD_ZAKTUAL_UMORZ", 900.0}});
    for (qint64 id : {9, 10, 11}) {
        member(id, 4);
        fx.event(id, 1, d(2023, 5, 1), {{"KWOTA1", 1.0}, {"KWOTA7", 1.0}});
    }
    fx.event(9, 5, d(2023, 5, 31), {{"KWOTA1", 2800.0}});
    fx.event(9, 2, d(2024, 1, 5), {{"KWOTA9", 2500.0}});
    fx.event(11, 3, d(2024, 1, 3), {{"KWOTA9", 5000.0}});
    fx.event(11, 5, d(2024, 6, 30), {{"KWOTA1", 300.0}});
    fx.event(11, 5, d(2025, 1, 31), {{"KWOTA1", 100.0}});

    const ValueChangesData value = this->value(1, "Maszyny", Kind::Book);
    ASSERT_EQ(value.rows.size(), 3);
    EXPECT_DOUBLE_EQ(value.rows[2].WART_NA_POCZ, 9000.0);
    EXPECT_DOUBLE_EQ(value.rows[2].WART_NA_KONIEC, 9000.0);
    expectDepreciationRows(depreciation(1, "Maszyny", Kind::Tax),
                           {{"Maszyny", 2400, 440, 0, 2840},
                            {"Obrabiarki", 21400, 300, 21700, 0},
                            {"Pojazdy", 3450, 300, 0, 3750}});
}

// Laptop has no plan, no write-off and no event after the year: the year plan starts from its
// accumulated depreciation, 1 000,00.
TEST_F(ChangeStatementsTest, DepreciationWithoutPlanStartsFromTheYearPlan)
{
    const DepreciationChangesData data = depreciation(0, "GRUPY", Kind::Book);
    ASSERT_FALSE(data.rows.isEmpty());
    EXPECT_EQ(data.rows[0].NAZWA, QStringLiteral("GRUPY"));
    EXPECT_DOUBLE_EQ(data.rows[0].UMORZ_NA_POCZ, 1000.0);
    EXPECT_DOUBLE_EQ(data.rows[0].UMORZ_NA_KONIEC, 1000.0);
}

// The kinds: Maszyny (10) holds Tokarka, its child Urządzenia (11) Frezarka CNC, and Urządzenia's
// child Elektronarzędzia (12) Szlifierka.
TEST_F(ChangeStatementsTest, TheKindTreeDividesByKind)
{
    InsertRow(*fx.db, QStringLiteral("F00017ST"),
              {{"ID", 10}, {"ID_PARENT", -1}, {"NAZWA", "Maszyny"}});
    InsertRow(*fx.db, QStringLiteral("F00017ST"),
              {{"ID", 11}, {"ID_PARENT", 10}, {"NAZWA", QStringLiteral("Urządzenia")}});
    InsertRow(*fx.db, QStringLiteral("F00017ST"),
              {{"ID", 12}, {"ID_PARENT", 11}, {"NAZWA", QStringLiteral("Elektronarzędzia")}});
    fx.db->exec(QStringLiteral("UPDATE F00004ST SET IDRODZ = 10 WHERE ID = 1"));
    fx.db->exec(QStringLiteral("UPDATE F00004ST SET IDRODZ = 11 WHERE ID = 2"));
    fx.db->exec(QStringLiteral("UPDATE F00004ST SET IDRODZ = 12 WHERE ID = 3"));
    Workplace place = fx.workplace();
    const ValueChangesData data =
        BuildValueStatement(place, {false, 10, QStringLiteral("Maszyny")}, Kind::Book);
    expectValueRows(
        data, {{"Maszyny", {12000, 0, 600, 1260, 0, 1860, 0, 0, 0, 0, 13860}},
               {"Urządzenia", {8000, 50000, 5000, 0, 1000, 56000, 3000, 8000, 0, 11000, 53000}}});
    EXPECT_EQ(ChangeStatementSubtitles(data.heading),
              (QStringList{QStringLiteral("Amortyzacja księgowa na rok 2024"),
                           QStringLiteral("Podział środków trwałych według : Rodzajów"),
                           QStringLiteral("Dla rodzaju : Maszyny")}));
}

// The table carries the name and the eleven amounts; the printout sums every amount column.
TEST_F(ChangeStatementsTest, TheTableAndThePages)
{
    const ValueChangesData data = value(1, "Maszyny", Kind::Book);
    const ReportTable t = ValueChangesTable(data);
    EXPECT_EQ(t.title, kValueChangesHeading);
    EXPECT_EQ(t.subtitles, (QStringList{QStringLiteral("Amortyzacja księgowa na rok 2024"),
                                        QStringLiteral("Podział środków trwałych według : Grup"),
                                        QStringLiteral("Dla grupy : Maszyny")}));
    ASSERT_EQ(t.columns.size(), 12);
    EXPECT_EQ(t.columns[0].name, QStringLiteral("Grupa środków trwałych"));
    EXPECT_EQ(t.columns[11].name, QStringLiteral("Wartość na koniec roku"));
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.blocks[0].rows[1][11].toDouble(), 52900.0);

    const Report report = ValueChangesReport(data, ReportFrame{});
    Paginator pages(report);
    pages.rest();
    ASSERT_EQ(pages.totals().size(), 11);
    EXPECT_DOUBLE_EQ(pages.totals()[0], 46000.0);
    EXPECT_DOUBLE_EQ(pages.totals()[10], 66760.0);
    const Report dep = DepreciationChangesReport(depreciation(1, "Maszyny", Kind::Tax), {});
    Paginator depPages(dep);
    depPages.rest();
    EXPECT_EQ(depPages.totals(), (QList<double>{23800, 740, 21700, 2840}));
}

} // namespace
} // namespace vorn
