/*
 * Checks the asset list report at three levels. AssetListEntryOf computes one entry from an asset
 * row, its events, a depreciation kind and the year's last day; a case table covers the book and
 * tax columns and the zeroing of sold or liquidated assets. BuildAssetList reads from a
 * ReportFixture register, orders the assets by id or by a sort column, and feeds AssetListTable.
 * An 80-row list is then paginated to check the carried-over, page and final sums.
 */
#include "ReportFixture.h"

#include "common/Domain.h"
#include "common/Money.h"
#include "reports/AssetListReport.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Book: 12 000 gross, 500 written down, 3 600 depreciated; tax: 11 000, 100, 2 200.
QVariantMap assetValues(const QVariantMap& extra)
{
    // Base asset with distinct book and tax figures, so each case shows which set was read; extra
    // overrides any key, and a null QVariant stands in for an empty column.
    QVariantMap v{{"ID", 7},
                  {"OKRESLENIE", "Frezarka"},
                  {"NUMER_EWID", "F/7"},
                  {"KOD", "P"},
                  {"WART_ZAKT", 12000.0},
                  {"ODPISY_AKT", 500.0},
                  {"ZAKTUAL_UMORZ", 3600.0},
                  {"METODA_AMORT", "L"},
                  {"STAWKA", 10.0},
                  {"WSPOLCZYNNIK", 1.0},
                  {"POD_WARTOSC_ZAKT", 11000.0},
                  {"POD_ODPISY_AKT", 100.0},
                  {"POD_ZAKTUAL_UMORZ", 2200.0},
                  {"POD_METODA_AMORT", "D"},
                  {"POD_STAWKA", 20.0},
                  {"POD_WSPOLCZYNNIK", 2.0}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        v.insert(it.key(), it.value());
    return v;
}

// Builds an event row; DATA2 is added only for a valid date, so events built without it have no
// such key at all.
Row ev(int type, const QDate& data1, const QDate& data2 = {})
{
    QVariantMap v{{"TYP", type}, {"DATA1", data1}};
    if (data2.isValid())
        v.insert("DATA2", data2);
    return Row(v);
}

struct ListCase
{
    const char* name;
    Kind kind;
    QVariantMap asset;
    QList<Row> events;
    // Expected rate and coefficient: book 10 / 1, tax 20 / 2.
    double stawka, wspolcz;
    const char* metoda;
    // Expected value, accumulated depreciation and net value. For book: 12 000 - 500 write-downs =
    // 11 500, and 11 500 - 3 600 = 7 900. For tax: 11 000 - 100 = 10 900, and 10 900 - 2 200 = 8
    // 700.
    double wartZakt, zaktUmorz, wartBiez;
};

const QDate kYearEnd(2024, 12, 31);
// DATA1 is the event date; DATA2, 20 January 2023, is the one the entry shows as DATAPRZYJ.
const Row kAccepted = ev(EventType::Acceptance, QDate(2023, 2, 1), QDate(2023, 1, 20));

TEST(AssetListReport, ValuesOfTheKindAndOfDisposedAssets)
{
    // KOD S or L zeroes the amounts when the disposal date is on or before kYearEnd, including the
    // year's last day. A sale in 2025 leaves them as they are. A KOD L asset with no liquidation
    // event is zeroed. With KOD L, the liquidation's 2025 date is used rather than the sale's, and
    // a sale event on a KOD P asset is ignored.
    const QList<ListCase> cases{
        {"book", Kind::Book, {}, {kAccepted}, 10, 1, "L", 11500, 3600, 7900},
        {"tax", Kind::Tax, {}, {kAccepted}, 20, 2, "D", 10900, 2200, 8700},
        {"tax without a tax method shows the book values",
         Kind::Tax,
         {{"POD_METODA_AMORT", QVariant()}},
         {kAccepted},
         10,
         1,
         "L",
         11500,
         3600,
         7900},
        {"sold in the year",
         Kind::Book,
         {{"KOD", "S"}},
         {kAccepted, ev(EventType::Sale, QDate(2024, 6, 30))},
         10,
         1,
         "L",
         0,
         0,
         0},
        {"sold on the year's last day",
         Kind::Tax,
         {{"KOD", "S"}},
         {kAccepted, ev(EventType::Sale, kYearEnd)},
         20,
         2,
         "D",
         0,
         0,
         0},
        {"sold after the year",
         Kind::Book,
         {{"KOD", "S"}},
         {kAccepted, ev(EventType::Sale, QDate(2025, 1, 2))},
         10,
         1,
         "L",
         11500,
         3600,
         7900},
        {"liquidated without its event",
         Kind::Book,
         {{"KOD", "L"}},
         {kAccepted},
         10,
         1,
         "L",
         0,
         0,
         0},
        {"the liquidation's date counts before the sale's",
         Kind::Book,
         {{"KOD", "L"}},
         {kAccepted, ev(EventType::Sale, QDate(2024, 3, 1)),
          ev(EventType::Liquidation, QDate(2025, 3, 1))},
         10,
         1,
         "L",
         11500,
         3600,
         7900},
        {"an event of a disposal on an asset still held changes nothing",
         Kind::Book,
         {},
         {kAccepted, ev(EventType::Sale, QDate(2024, 3, 1))},
         10,
         1,
         "L",
         11500,
         3600,
         7900},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same year end and base asset are used for every case; only the kind, the overrides
        // and the events vary.
        const AssetListEntry r =
            AssetListEntryOf(Row(assetValues(c.asset)), c.events, c.kind, kYearEnd);
        EXPECT_EQ(r.NAZWA, QStringLiteral("Frezarka"));
        EXPECT_EQ(r.NREWID, QStringLiteral("F/7"));
        EXPECT_EQ(r.DATAPRZYJ, QDate(2023, 1, 20));
        EXPECT_DOUBLE_EQ(r.STAWKA, c.stawka);
        EXPECT_DOUBLE_EQ(r.WSPOLCZ, c.wspolcz);
        EXPECT_EQ(r.METODA, QString::fromLatin1(c.metoda));
        EXPECT_DOUBLE_EQ(r.WARTZAKT, c.wartZakt);
        EXPECT_DOUBLE_EQ(r.ZAKTUMORZ, c.zaktUmorz);
        EXPECT_DOUBLE_EQ(r.WARTBIEZ, c.wartBiez);
    }
}

TEST(AssetListReport, ReadFromTheRegisterInTheBrowsersOrder)
{
    test::ReportFixture f;
    // Fixture values: book 12 000 / 3 600, tax 12 000 / 2 400.
    f.asset(3, QStringLiteral("Agregat"), {{"NUMER_EWID", "Z/3"}, {"ODPISY_AKT", 1000.0}});
    f.asset(1, QStringLiteral("Betoniarka"), {{"KOD", "S"}});
    f.event(3, EventType::Acceptance, QDate(2024, 2, 5), {{"DATA2", QDate(2024, 2, 1)}});
    f.event(1, EventType::Sale, QDate(2024, 8, 1));
    Workplace w = f.workplace();

    const AssetListData byId = BuildAssetList(w, Kind::Book, {3, 1});
    ASSERT_EQ(byId.rows.size(), 2);
    // Given {3, 1}, the rows come in id order. Betoniarka, sold on 1 August, has zero amounts, and
    // with no acceptance event its DATAPRZYJ is invalid.
    EXPECT_EQ(byId.rows[0].id, 1);
    EXPECT_DOUBLE_EQ(byId.rows[0].WARTZAKT, 0);
    EXPECT_FALSE(byId.rows[0].DATAPRZYJ.isValid());
    const AssetListEntry& a = byId.rows[1];
    EXPECT_EQ(a.DATAPRZYJ, QDate(2024, 2, 1));
    EXPECT_DOUBLE_EQ(a.WARTZAKT, 11000);
    EXPECT_DOUBLE_EQ(a.ZAKTUMORZ, 3600);
    EXPECT_DOUBLE_EQ(a.WARTBIEZ, 7400);

    // The lowercase sort column still orders by name. The tax net value is 12 000 - 2 400 = 9 600.
    const AssetListData tax = BuildAssetList(w, Kind::Tax, {3, 1}, QStringLiteral("okreslenie"));
    EXPECT_EQ(tax.rows[0].id, 3); // "Agregat" before "Betoniarka"
    EXPECT_DOUBLE_EQ(tax.rows[0].WARTBIEZ, 9600);
    EXPECT_DOUBLE_EQ(tax.rows[0].STAWKA, 20);

    const ReportTable t = AssetListTable(tax);
    EXPECT_EQ(t.subtitles,
              QStringList{QStringLiteral("rodzaj amortyzacji (amortyzacja podatkowa)")});
    ASSERT_EQ(t.blocks.size(), 1);
    // Cells in order: id, name, number, acceptance date, rate, coefficient, method, value,
    // depreciation, net value.
    EXPECT_EQ(t.blocks[0].rows[0],
              (QVariantList{1, QStringLiteral("Agregat"), QStringLiteral("Z/3"), QDate(2024, 2, 1),
                            20.0, 1.0, QStringLiteral("L"), 12000.0, 2400.0, 9600.0}));
}

// Gathers the text of every item on one page, so the tests can look for labels and formatted sums.
QStringList textsOf(const ReportPage& page)
{
    QStringList out;
    for (const TextItem& t : page.texts)
        out << t.text;
    return out;
}

TEST(AssetListReport, RazemOnTheLastPageIsTheSumOfAllPrintedAmounts)
{
    // 80 assets: the i-th worth 100,01 * i with 10,50 depreciated. Σi = 3 240, so the values
    // total 324 032,40, the depreciation 840,00 and the net values 323 192,40.
    AssetListData data;
    for (int i = 1; i <= 80; ++i) {
        AssetListEntry r;
        r.id = i;
        r.NAZWA = QStringLiteral("Środek %1").arg(i);
        r.METODA = QStringLiteral("L");
        // Each product is computed in long double and rounded to two decimals, so row 3 holds
        // exactly 300,03 and the sums can be compared with EXPECT_DOUBLE_EQ.
        r.WARTZAKT = RoundAmount(2, 100.01L * i);
        r.ZAKTUMORZ = 10.5;
        r.WARTBIEZ = RoundAmount(2, 100.01L * i - 10.5L);
        data.rows << r;
    }
    const Report report = AssetListReport(data, {});
    Paginator paginator(report);
    // rest() lays out every page; totals() is read only afterwards and holds one sum for each of
    // the three amount columns.
    const QList<ReportPage> pages = paginator.rest();
    ASSERT_GE(pages.size(), 3);
    ASSERT_EQ(paginator.totals().size(), 3);
    EXPECT_DOUBLE_EQ(paginator.totals()[0], 324032.40);
    EXPECT_DOUBLE_EQ(paginator.totals()[1], 840.00);
    EXPECT_DOUBLE_EQ(paginator.totals()[2], 323192.40);
    const QStringList last = textsOf(pages.last());
    // The final sums are printed with space thousands separators and a decimal comma.
    for (const char* total : {"324 032,40", "840,00", "323 192,40"})
        EXPECT_TRUE(last.contains(QString::fromUtf8(total))) << total;
    const QStringList first = textsOf(pages.first());
    // The first page already carries the "Z przeniesienia" line and the legend of method codes.
    EXPECT_TRUE(first.contains(QStringLiteral("Z przeniesienia")));
    EXPECT_TRUE(first.contains(QStringLiteral("Objaśnienia :")));
    EXPECT_TRUE(first.contains(QStringLiteral("J - amortyzacja jednorazowa")));
    EXPECT_TRUE(textsOf(pages[1]).contains(QStringLiteral("Suma strony")));
}

} // namespace
} // namespace vorn
