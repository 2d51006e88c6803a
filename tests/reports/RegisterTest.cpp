#include "reports/Register.h"
#include "reports/RegisterReport.h"
#include "reports/ReportQueries.h"

#include "ReportFixture.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::InsertRow;

// The calendar years 2022 to 2025 (2024 the working one). Unless an asset says otherwise it
// stands at 12 000,00 with 3 600,00 accumulated (book) and 2 400,00 (tax), as the fixture
// makes it.
//   1 "Pełne": accepted fully depreciated (book opening balance 12 000,00 = initial value):
//     nothing left of the year, 12 000,00 at both ends.
//   2 "Zlikwidowane": the book plan of 2024, 100,00 a month, January-June written off
//     (3 000,00 at the start, 3 600,00 now), liquidated on 30 June: value after changes 0,00,
//     the value 12 000,00 a decrease, nothing left, 0,00 at the end, "Zlikwid.".
//   3 "Częściowe": the same plan, January-June written off and January 2025 too (3 700,00
//     now): start 3 700,00 - 600,00 - 100,00 = 3 000,00, left July-December 600,00, end
//     3 000,00 + 600,00 + 600,00 = 4 200,00.
//   4 "Aktualizowane": no plan of 2024; book write-offs of January (100,00, 3 100,00 after it)
//     and December (100,00, 4 300,00 after it): start 3 000,00, end 4 300,00. Revalued
//     twice (12 000,00 -> 13 200,00 -> 14 520,00, index 1,1; tax 12 000,00 -> 12 600,00 ->
//     13 230,00): 14a 2 520,00 (tax 1 230,00). A change of value +500,00 (tax -200,00), a
//     write-down of 1 000,00 (tax 800,00) and its reversal of 400,00 (tax 300,00):
//     14b 500 + 400 - 1 000 = -100,00 (tax 300 - 800 - 200 = -700,00); value after changes
//     14 520,00 - 600,00 = 13 920,00 (tax 13 230,00 - 500,00 = 12 730,00). Tax depreciation
//     starts in 2025: start = end = its opening balance 250,00. The write-offs of the year in
//     today's values: 100,00 x 1,1 x 1,1 + 100,00 = 221,00.
//   5 "Jednorazowe": one-off from March 2024, 5 000,00, nothing written off yet: start 0,00,
//     end 5 000,00, left 5 000,00; full depreciation in the month of acceptance, February 2024.
//   6 "Jednorazowe odpisane": the same with its write-off of 31 March: nothing left, and the
//     month of the write-off.
//   7 "Jednorazowe dawne": written off in 2023: start = end = 5 000,00.
//   8 "Dawne": a book plan of 2023 ending at 2 400,00 and an event of February 2025: start =
//     end = 2 400,00.
//   9 "Liniowe": linear 10 % monthly from January 2021, no plan of 2024: the year computed now
//     is 1 200,00, start 3 600,00, end 4 800,00; the 8 400,00 left run out in December 2030.
class RegisterTest : public ::testing::Test
{
protected:
    RegisterTest()
    {
        InsertRow(*fx.db, QStringLiteral("F00001ST"),
                  {{"ID", 4},
                   {"ROK", 2025},
                   {"DATA_POCZ", QDate(2025, 1, 1)},
                   {"DATA_KONCA", QDate(2025, 12, 31)}});
        fx.asset(1, QStringLiteral("Pełne"), {{"KWOTABOB", 12000.0}, {"ZAKTUAL_UMORZ", 12000.0}});
        planned(2, QStringLiteral("Zlikwidowane"), {{"KOD", "L"}});
        fx.event(2, 8, QDate(2024, 6, 30), {{"KWOTA1", 12000.0}});
        planned(3, QStringLiteral("Częściowe"), {{"ZAKTUAL_UMORZ", 3700.0}});
        fx.event(3, 4, QDate(2025, 1, 31), {{"KWOTA1", 100.0}, {"KWOTA4", 3700.0}});
        revalued(4);
        oneOff(5, QStringLiteral("Jednorazowe"), {});
        oneOff(6, QStringLiteral("Jednorazowe odpisane"), {});
        fx.event(6, 4, QDate(2024, 3, 31), {{"KWOTA1", 5000.0}, {"KWOTA4", 5000.0}});
        oneOff(7, QStringLiteral("Jednorazowe dawne"), {{"POCZ_AMORTYZACJI", QDate(2023, 3, 1)}});
        fx.event(7, 4, QDate(2023, 3, 31), {{"KWOTA1", 5000.0}, {"KWOTA4", 5000.0}});
        fx.asset(8, QStringLiteral("Dawne"), {{"ZAKTUAL_UMORZ", 2400.0}});
        fx.event(8, 2, QDate(2023, 1, 1), {{"LONG3", 2023}, {"KWOTA12", 2400.0}});
        fx.event(8, 11, QDate(2025, 2, 1));
        fx.asset(9, QStringLiteral("Liniowe"),
                 {{"CZESTOTL_ODPISOW", "M"},
                  {"MIESIACE_UZYTK", 4095},
                  {"POCZ_AMORTYZACJI", QDate(2021, 1, 1)}});
    }

    // The book plan of 2024: 100,00 a month, January-June written off.
    void planned(qint64 id, const QString& name, const QVariantMap& extra)
    {
        fx.asset(id, name, extra);
        fx.event(id, 1, QDate(2023, 12, 20), {{"DATA2", QDate(2023, 12, 20)}});
        const qint64 plan = nextEvent();
        fx.event(id, 2, QDate(2024, 1, 1), {{"LONG3", 2024}, {"KWOTA12", 4200.0}});
        for (int m = 1; m <= 6; ++m)
            fx.event(id, 4, QDate(2024, m, 28), {{"KWOTA1", 100.0}, {"KWOTA4", 3000.0 + m * 100}});
        for (int m = 1; m <= 12; ++m)
            InsertRow(*fx.db, QStringLiteral("F00006ST"),
                      {{"ID", m_planRow++},
                       {"ID_SRODKA", id},
                       {"ROK", 2024},
                       {"MIESIAC", m},
                       {"KWOTA", 100.0},
                       {"RODZAJ_AMORT", "B"},
                       {"UMORZENIE", m <= 6 ? "T" : "U"},
                       {"ID_WYDARZENIE", plan}});
    }

    void revalued(qint64 id)
    {
        fx.asset(id, QStringLiteral("Aktualizowane"),
                 {{"WART_ZAKT", 14520.0},
                  {"ODPISY_AKT", 600.0},
                  {"ZAKTUAL_UMORZ", 4300.0},
                  {"POD_WARTOSC_ZAKT", 13230.0},
                  {"POD_ODPISY_AKT", 500.0},
                  {"KWOTABOP", 250.0},
                  {"POD_POCZ_AMORT", QDate(2025, 1, 1)}});
        fx.event(id, 4, QDate(2024, 1, 31), {{"KWOTA1", 100.0}, {"KWOTA4", 3100.0}});
        fx.event(id, 14, QDate(2024, 3, 10), {{"KWOTA1", 1000.0}, {"KWOTA13", 800.0}});
        fx.event(id, 6, QDate(2024, 4, 1),
                 {{"KWOTA1", 13200.0},
                  {"KWOTA2", 12000.0},
                  {"KWOTA5", 1.1},
                  {"KWOTA7", 12600.0},
                  {"KWOTA8", 12000.0}});
        fx.event(id, 7, QDate(2024, 5, 5), {{"KWOTA3", 500.0}, {"KWOTA10", -200.0}});
        fx.event(id, 6, QDate(2024, 7, 1),
                 {{"KWOTA1", 14520.0},
                  {"KWOTA2", 13200.0},
                  {"KWOTA5", 1.1},
                  {"KWOTA7", 13230.0},
                  {"KWOTA8", 12600.0}});
        fx.event(id, 15, QDate(2024, 9, 10), {{"KWOTA1", 400.0}, {"KWOTA13", 300.0}});
        fx.event(id, 4, QDate(2024, 12, 31), {{"KWOTA1", 100.0}, {"KWOTA4", 4300.0}});
    }

    void oneOff(qint64 id, const QString& name, const QVariantMap& extra)
    {
        QVariantMap values{{"METODA_AMORT", "J"},
                           {"STAWKA", 100.0},
                           {"WARTOSC_POCZ", 5000.0},
                           {"WART_ZAKT", 5000.0},
                           {"ZAKTUAL_UMORZ", 0.0},
                           {"DATA_PRZYJ", QDate(2024, 2, 20)},
                           {"POCZ_AMORTYZACJI", QDate(2024, 3, 1)}};
        for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
            values.insert(it.key(), it.value());
        fx.asset(id, name, values);
    }

    // The identifier the fixture gives the next event.
    qint64 nextEvent()
    {
        return fx.db->scalar(QStringLiteral("SELECT MAX(ID) FROM F00007ST")).toLongLong() + 1;
    }

    RegisterEntry entry(Kind kind, qint64 id)
    {
        Workplace place = fx.workplace();
        const RegisterData data = BuildRegister(place, kind, {id});
        EXPECT_EQ(data.entries.size(), 1);
        return data.entries.value(0);
    }

    test::ReportFixture fx;
    qint64 m_planRow = 1;
};

TEST_F(RegisterTest, TheYearFiguresOfEachCase)
{
    const struct
    {
        qint64 id;
        Kind kind;
        double start, rest, end, after;
        const char* note;
    } cases[] = {
        {1, Kind::Book, 12000, 0, 12000, 12000, ""}, {2, Kind::Book, 3000, 0, 0, 0, "Zlikwid."},
        {3, Kind::Book, 3000, 600, 4200, 12000, ""}, {4, Kind::Book, 3000, 0, 4300, 13920, ""},
        {4, Kind::Tax, 250, 0, 250, 12730, ""},      {5, Kind::Book, 0, 5000, 5000, 5000, ""},
        {6, Kind::Book, 0, 0, 5000, 5000, ""},       {7, Kind::Book, 5000, 0, 5000, 5000, ""},
        {8, Kind::Book, 2400, 0, 2400, 12000, ""},   {9, Kind::Book, 3600, 1200, 4800, 12000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "asset " << c.id << " kind " << char(c.kind));
        const RegisterEntry e = entry(c.kind, c.id);
        EXPECT_DOUBLE_EQ(e.ZAKT_UMORZ_P, c.start);
        EXPECT_DOUBLE_EQ(e.ROCZNA_AM, c.rest);
        EXPECT_DOUBLE_EQ(e.ZAKT_UMORZ_K, c.end);
        EXPECT_DOUBLE_EQ(e.WART_ZAKT, c.after);
        EXPECT_EQ(e.ADNOT, QString::fromUtf8(c.note));
    }
}

TEST_F(RegisterTest, ChangesOfValueInTheYear)
{
    const struct
    {
        qint64 id;
        Kind kind;
        double revaluation, other;
    } cases[] = {
        {4, Kind::Book, 2520, -100},
        {4, Kind::Tax, 1230, -700},
        {2, Kind::Book, 0, -12000},
        {3, Kind::Book, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "asset " << c.id << " kind " << char(c.kind));
        const RegisterEntry e = entry(c.kind, c.id);
        EXPECT_DOUBLE_EQ(e.AKTUAL, c.revaluation);
        EXPECT_DOUBLE_EQ(e.ULEPSZ, c.other);
    }
}

TEST_F(RegisterTest, MonthOfFullDepreciation)
{
    const struct
    {
        qint64 id;
        const char* month;
        const char* year;
    } cases[] = {
        {5, "luty", "2024"},
        {6, "marzec", "2024"},
        {9, "grudzień", "2030"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const RegisterEntry e = entry(Kind::Book, c.id);
        EXPECT_EQ(e.MIESIAC_UMORZ, QString::fromUtf8(c.month));
        EXPECT_EQ(e.ROK_UMORZ, QString::fromUtf8(c.year));
    }
    const QStringList names{
        "",       "styczeń",  "luty",     "marzec",      "kwiecień", "maj",      "czerwiec",
        "lipiec", "sierpień", "wrzesień", "październik", "listopad", "grudzień", ""};
    for (int m = 0; m <= 13; ++m)
        EXPECT_EQ(PolishMonthName(m), names[m]) << m;
}

// What the asset register lacks prints as "BRAK" or blank; a one-off asset prints no rate.
TEST_F(RegisterTest, IdentificationAndItsGaps)
{
    const RegisterEntry e = entry(Kind::Book, 5);
    EXPECT_EQ(e.NUMER, QStringLiteral("BRAK"));
    EXPECT_EQ(e.MIEJSCE_UZ, QStringLiteral("BRAK"));
    EXPECT_EQ(e.KRST, QStringLiteral("B"));
    EXPECT_FALSE(e.DATA_P.isValid());
    EXPECT_EQ(e.METODA, QStringLiteral("J"));
    EXPECT_EQ(entry(Kind::Book, 2).DATA_P, QDate(2023, 12, 20));

    RegisterData data;
    data.year = 2024;
    data.entries << e;
    const ReportTable t = RegisterTable(data);
    EXPECT_EQ(t.title, QStringLiteral("EWIDENCJA ŚRODKÓW TRWAŁYCH"));
    EXPECT_EQ(t.subtitles, QStringList{QStringLiteral("Amortyzacja księgowa na rok 2024")});
    const QVariantList& row = t.blocks.value(0).rows.value(0);
    EXPECT_EQ(row.value(2).toString(), QString()); // "B"
    EXPECT_TRUE(row.value(11).isNull());           // rate
    EXPECT_TRUE(row.value(12).isNull());           // coefficient
}

TEST_F(RegisterTest, FinancialRegister)
{
    Workplace place = fx.workplace();
    const FinancialRegisterData data = BuildFinancialRegister(place, Kind::Book, {4, 2, 3});
    ASSERT_EQ(data.entries.size(), 3);
    const FinancialEntry& liquidated = data.entries[0];
    EXPECT_EQ(liquidated.id, 2);
    EXPECT_DOUBLE_EQ(liquidated.ZMNIEJSZ, 12000);
    EXPECT_DOUBLE_EQ(liquidated.AKTUAL, 600);
    EXPECT_EQ(liquidated.DATA, QDate(2023, 12, 20));
    EXPECT_EQ(liquidated.NUMER, QString());
    const FinancialEntry& revalued = data.entries[2];
    EXPECT_DOUBLE_EQ(revalued.WART_ZAKT, 14520);
    EXPECT_DOUBLE_EQ(revalued.ZWIEKSZ, 900);
    EXPECT_DOUBLE_EQ(revalued.ZMNIEJSZ, 1000);
    EXPECT_DOUBLE_EQ(revalued.AKTUAL, 221);
}

// The browser's sort column orders the entries; an unknown column keeps identifier order.
TEST_F(RegisterTest, OrderOfTheEntries)
{
    Workplace place = fx.workplace();
    const auto order = [&](const QString& column, bool descending) {
        QList<qint64> ids;
        for (const RegisterEntry& e :
             BuildRegister(place, Kind::Book, {3, 1, 9, 2}, column, descending).entries)
            ids << e.id;
        return ids;
    };
    EXPECT_EQ(order({}, false), (QList<qint64>{1, 2, 3, 9}));
    EXPECT_EQ(order(QStringLiteral("OKRESLENIE"), false), (QList<qint64>{3, 9, 1, 2}));
    EXPECT_EQ(order(QStringLiteral("ZAKTUAL_UMORZ"), true), (QList<qint64>{1, 3, 2, 9}));
    EXPECT_EQ(order(QStringLiteral("NIE_MA"), false), (QList<qint64>{1, 2, 3, 9}));
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// Forty entries over several pages: each page's "Razem" comes back as the next page's "Z
// przeniesienia", and the last "Razem" holds the sums of all entries (initial values
// 1 001,00 .. 1 040,00: 40 820,00; depreciation left 10,00 .. 400,00: 8 200,00; at the
// year's end 2,50 .. 100,00: 2 050,00).
TEST(RegisterPagesTest, SumsCarryFromPageToPage)
{
    RegisterData data;
    data.year = 2024;
    for (int i = 1; i <= 40; ++i) {
        RegisterEntry e;
        e.OKRESLENIE = QStringLiteral("Środek %1").arg(i);
        e.METODA = QStringLiteral("L");
        e.WART_POCZ = 1000 + i;
        e.WART_ZAKT = 1000 + i;
        e.ROCZNA_AM = 10 * i;
        e.ZAKT_UMORZ_K = 2.5 * i;
        e.ULEPSZ = -0.01 * i;
        data.entries << e;
    }
    const QList<ReportPage> pages = LayOutReport(RegisterReport(data, ReportFrame{}));
    ASSERT_GE(pages.size(), 3);
    const auto amounts = [](const ReportPage& page, bool bold) {
        QStringList out;
        for (const TextItem& t : page.texts)
            if (t.font.bold == bold && t.text.contains(QLatin1Char(',')))
                out << t.text;
        return out;
    };
    for (int p = 1; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        const QStringList totals = amounts(pages[p - 1], true);
        ASSERT_EQ(totals.size(), 7);
        for (const QString& t : totals)
            EXPECT_TRUE(amounts(pages[p], false).contains(t)) << t.toStdString();
    }
    const QStringList last = amounts(pages.last(), true);
    for (const char* total : {"40 820,00", "8 200,00", "2 050,00", "-8,20"})
        EXPECT_TRUE(last.contains(QString::fromUtf8(total))) << total;
    for (const char* text :
         {"Z przeniesienia", "Suma strony", "Razem", "Objaśnienia :", "L - amortyzacja liniowa",
          "D- amortyzacja degresywna", "J - amortyzacja jednorazowa"}) {
        bool found = false;
        for (const TextItem& t : pages.last().texts)
            found = found || t.text == QString::fromUtf8(text);
        EXPECT_TRUE(found) << text;
    }
}

} // namespace
// Ordered by a column: no value first, then an empty text, equal values by identifier (also
// when descending); an identifier given twice counts once, one the register lacks is left out.
TEST_F(RegisterTest, OrderByAColumnPutsNoValueFirstAndTiesByIdentifier)
{
    fx.asset(11, QStringLiteral("Żuraw"));
    fx.asset(12, QStringLiteral("Biurko"));
    fx.asset(13, QStringLiteral("Brak"), {{"OKRESLENIE", QVariant()}});
    fx.asset(14, QStringLiteral("Biurko"));
    fx.asset(15, QString(""));
    const QList<qint64> ids{14, 999, 11, 13, 12, 15, 14};
    const QString name = QStringLiteral("OKRESLENIE");
    EXPECT_EQ(OrderedAssetIds(*fx.db, ids, name, false), (QList<qint64>{13, 15, 12, 14, 11}));
    EXPECT_EQ(OrderedAssetIds(*fx.db, ids, name, true), (QList<qint64>{11, 12, 14, 15, 13}));
    EXPECT_EQ(OrderedAssetIds(*fx.db, ids, QStringLiteral("ID"), true),
              (QList<qint64>{15, 14, 13, 12, 11}));
}

} // namespace vorn
