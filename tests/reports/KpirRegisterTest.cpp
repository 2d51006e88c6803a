#include "reports/KpirRegister.h"
#include "reports/KpirRegisterReport.h"

#include "ReportFixture.h"
#include "support/StoreTestEnv.h"

#include "common/Money.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn {
namespace {

using test::InsertRow;

Row event(qint64 id, int type, const QDate& data1)
{
    return Row(QVariantMap{{"ID", id}, {"TYP", type}, {"DATA1", data1}});
}

// The working year ends on 31-12-2024. A sale outranks a liquidation; of two events of a type
// the first counts; a date after the year's end is not printed, an earlier one is.
TEST(KpirDisposalDateTest, SaleBeforeLiquidationAndNothingAfterTheYear)
{
    const QDate end(2024, 12, 31);
    const struct
    {
        const char* name;
        QList<Row> events;
        QDate date;
        qint64 liquidation;
    } cases[] = {
        {"None", {}, {}, 0},
        {"Liquidation", {event(5, 8, QDate(2024, 5, 10))}, QDate(2024, 5, 10), 5},
        {"SaleOutranksLiquidation",
         {event(5, 8, QDate(2024, 5, 10)), event(6, 10, QDate(2024, 6, 1))},
         QDate(2024, 6, 1),
         0},
        {"FirstSale",
         {event(6, 10, QDate(2024, 6, 1)), event(7, 10, QDate(2024, 8, 1))},
         QDate(2024, 6, 1),
         0},
        {"LiquidationAfterTheYear", {event(5, 8, QDate(2025, 1, 5))}, {}, 0},
        {"SaleOnTheLastDay", {event(6, 10, QDate(2024, 12, 31))}, QDate(2024, 12, 31), 0},
        {"LiquidationOfAnEarlierYear", {event(5, 8, QDate(2023, 7, 1))}, QDate(2023, 7, 1), 5},
        // The sale decides even when its date is past the year: no liquidation date then.
        {"SaleAfterTheYear",
         {event(5, 8, QDate(2024, 5, 10)), event(6, 10, QDate(2025, 2, 1))},
         {},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qint64 liquidation = -1;
        EXPECT_EQ(KpirDisposalDate(c.events, end, &liquidation), c.date);
        EXPECT_EQ(liquidation, c.liquidation);
    }
}

// Working year 2024 (calendar). The lathe (1) was bought on 01-03-2022 (invoice "FV 12/2022",
// KŚT 491) and accepted on 15-03-2022: book value 13 200,00 after a revaluation with
// 1 000,00 written down, so 12 200,00 after changes; tax 12 000,00 without write-downs. Book
// write-offs of 2024: 3 x 100,00 before the revaluation of 01-04-2024 (index 1,1) gives
// 330,00; the write-off of 2023 is another year's. Tax: 2 x 200,00 x 1,1 = 440,00.
// The drill (2) was liquidated on 10-05-2024, its document giving the cause "Zużycie";
// the press (3) was sold on 01-06-2024 and a stray document names its sale.
class KpirRegisterTest : public ::testing::Test
{
protected:
    KpirRegisterTest()
    {
        fx.asset(1, QStringLiteral("Tokarka"),
                 {{"DATA_NABYCIA", QDate(2022, 3, 1)},
                  {"DATA_PRZYJ", QDate(2022, 3, 15)},
                  {"DOWOD_NABYCIA", "FV 12/2022"},
                  {"KRST", "491"},
                  {"WART_ZAKT", 13200.0},
                  {"ODPISY_AKT", 1000.0},
                  {"ZAKTUAL_UMORZ", 4330.0},
                  {"WSPOLCZYNNIK", 1.2}});
        fx.event(1, 4, QDate(2023, 12, 31), {{"KWOTA1", 100.0}});
        for (int month = 1; month <= 3; ++month)
            fx.event(1, 4, QDate(2024, month, 28), {{"KWOTA1", 100.0}});
        fx.event(1, 5, QDate(2024, 2, 28), {{"KWOTA1", 200.0}});
        fx.event(1, 5, QDate(2024, 3, 28), {{"KWOTA1", 200.0}});
        fx.event(1, 6, QDate(2024, 4, 1), {{"KWOTA5", 1.1}, {"KWOTA11", 1.1}});
        fx.asset(2, QStringLiteral("Wiertarka"), {{"KOD", "L"}});
        fx.event(2, 8, QDate(2024, 5, 10)); // event 107
        fx.asset(3, QStringLiteral("Prasa"), {{"KOD", "S"}});
        fx.event(3, 10, QDate(2024, 6, 1)); // event 108
        InsertRow(*fx.db, QStringLiteral("F00020st"),
                  {{"ID", 1}, {"ID_WYD", 107}, {"PRZYCZYNY", QStringLiteral("Zużycie")}});
        InsertRow(*fx.db, QStringLiteral("F00020st"),
                  {{"ID", 2}, {"ID_WYD", 108}, {"PRZYCZYNY", QStringLiteral("Sprzedaż")}});
    }

    KpirData build(Kind kind, const QList<qint64>& ids = {1, 2, 3})
    {
        Workplace place = fx.workplace();
        return BuildKpirRegister(place, kind, ids);
    }

    test::ReportFixture fx;
};

TEST_F(KpirRegisterTest, TheValuesOfTheKind)
{
    const struct
    {
        Kind kind;
        double value, afterChanges, rate, coefficient, year, accumulated;
    } cases[] = {
        {Kind::Book, 12000.0, 12200.0, 10.0, 1.2, 330.0, 4330.0},
        {Kind::Tax, 12000.0, 12000.0, 20.0, 1.0, 440.0, 2400.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind == Kind::Book ? "B" : "P");
        const KpirData data = build(c.kind, {1});
        EXPECT_EQ(data.year, 2024);
        ASSERT_EQ(data.rows.size(), 1);
        const KpirRow& r = data.rows[0];
        EXPECT_EQ(r.DATANAB, QDate(2022, 3, 1));
        EXPECT_EQ(r.DATAPRZYJ, QDate(2022, 3, 15));
        EXPECT_EQ(r.NRDOWNAB, QStringLiteral("FV 12/2022"));
        EXPECT_EQ(r.OKRESLENIE, QStringLiteral("Tokarka"));
        EXPECT_EQ(r.KRST, QStringLiteral("491"));
        EXPECT_DOUBLE_EQ(r.WARTPOCZ, c.value);
        EXPECT_DOUBLE_EQ(r.WARTZAKT, c.afterChanges);
        EXPECT_DOUBLE_EQ(r.STAWKA, c.rate);
        EXPECT_DOUBLE_EQ(r.WSPOLCZ, c.coefficient);
        EXPECT_DOUBLE_EQ(r.UMORZWROKU, c.year);
        EXPECT_DOUBLE_EQ(r.ZAKTUMORZ, c.accumulated);
        EXPECT_FALSE(r.DATALIKW.isValid());
        EXPECT_TRUE(r.PRZYCZYNY.isEmpty());
    }
}

// The cause of a liquidation is printed; a sale has none, whatever a document says.
TEST_F(KpirRegisterTest, TheDisposalWithTheCauseOfALiquidation)
{
    const KpirData data = build(Kind::Book);
    ASSERT_EQ(data.rows.size(), 3);
    EXPECT_EQ(data.rows[1].OKRESLENIE, QStringLiteral("Wiertarka"));
    EXPECT_EQ(data.rows[1].DATALIKW, QDate(2024, 5, 10));
    EXPECT_EQ(data.rows[1].PRZYCZYNY, QStringLiteral("Zużycie"));
    EXPECT_EQ(data.rows[2].DATALIKW, QDate(2024, 6, 1));
    EXPECT_TRUE(data.rows[2].PRZYCZYNY.isEmpty());

    const ReportTable t = KpirTable(data);
    EXPECT_EQ(t.title, QStringLiteral("EWIDENCJA PODATKOWEJ KSIĘGI PRZYCHODÓW I ROZCHODÓW"));
    EXPECT_EQ(t.subtitles, QStringList{QStringLiteral("Amortyzacja księgowa na rok 2024")});
    ASSERT_EQ(t.blocks[0].rows.size(), 3);
    EXPECT_TRUE(t.blocks[0].rows[0][11].isNull()); // no disposal: an empty cell
    EXPECT_EQ(CellText(t.columns[11], t.blocks[0].rows[1][11]), QStringLiteral("10-05-2024"));
    EXPECT_EQ(t.blocks[0].rows[1][12].toString(), QStringLiteral("Zużycie"));
}

// Thirty assets, asset i worth i x 1 000,00 (written down by 100,00), with i x 10,00 written
// off in the year of i x 100,00 accumulated: the totals are 465 000,00 and 462 000,00 in the
// first sums column, 4 650,00 and 46 500,00 in the second. With the sums on every page the
// last page's "Razem" shows them as the summary of the sums at the end does.
TEST(KpirRegisterReportTest, TheTotalsOfTheLastPageEqualTheTotalsAtTheEnd)
{
    KpirData data;
    data.year = 2024;
    for (int i = 1; i <= 30; ++i) {
        KpirRow r;
        r.id = i;
        r.OKRESLENIE = QStringLiteral("Środek %1").arg(i);
        r.WARTPOCZ = 1000.0 * i;
        r.WARTZAKT = 1000.0 * i - 100.0;
        r.UMORZWROKU = 10.0 * i;
        r.ZAKTUMORZ = 100.0 * i;
        data.rows << r;
    }
    const auto razem = [](const ReportPage& page) {
        QStringList amounts;
        double top = -1;
        for (const TextItem& t : page.texts)
            if (t.text == QStringLiteral("Razem") && t.font.bold)
                top = t.box.top();
        QList<TextItem> found;
        for (const TextItem& t : page.texts)
            if (top >= 0 && t.text != QStringLiteral("Razem") && t.box.top() >= top - 0.01 &&
                t.box.top() < top + 2 * 4.2 - 0.01)
                found << t;
        std::sort(found.begin(), found.end(), [](const TextItem& a, const TextItem& b) {
            return std::make_pair(a.box.left(), a.box.top()) <
                   std::make_pair(b.box.left(), b.box.top());
        });
        for (const TextItem& t : found)
            amounts << t.text;
        return amounts;
    };
    const ReportFrame frame;
    const QList<ReportPage> eachPage = LayOutReport(KpirRegisterReport(data, true, frame));
    const QList<ReportPage> atEnd = LayOutReport(KpirRegisterReport(data, false, frame));
    ASSERT_GE(eachPage.size(), 2);
    const QStringList expected{FormatAmount(465000.0), FormatAmount(462000.0), FormatAmount(4650.0),
                               FormatAmount(46500.0)};
    EXPECT_EQ(razem(eachPage.last()), expected);
    EXPECT_EQ(razem(atEnd.last()), expected);
    EXPECT_TRUE(razem(atEnd.first()).isEmpty());
}

} // namespace
} // namespace vorn
