/*
 * Checks how asset events become Polish detail lines and how per-asset histories are built,
 * tabled, exported and laid out. The first test runs a table of cases: for each event type, it
 * fills KWOTA slots and date or text columns and compares HistoryDetailLines with the expected
 * lines. The other tests add assets and events to a ReportFixture, take its Workplace and pass it
 * to BuildAssetHistory. The resulting data then goes through AssetHistoryTable, ExportRows and
 * LayOutReport, and the tests check the order of assets and events along the way.
 */
#include "ReportFixture.h"

#include "common/Domain.h"
#include "reports/AssetHistory.h"
#include "reports/AssetHistoryReport.h"
#include "reports/ReportExport.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// One case of the detail table: a trace label, the event type stored as TYP, the event's other
// columns, and the lines expected in order.
struct DetailCase
{
    const char* name;
    int type;
    QVariantMap values;
    QStringList lines;
};

// Maps each slot number to a KWOTA column, so {{1, 12000}, {7, 11000}} gives KWOTA1 = 12000 and
// KWOTA7 = 11000; the order of the pairs does not matter because the map is keyed by name.
QVariantMap amounts(std::initializer_list<std::pair<int, double>> pairs)
{
    QVariantMap v;
    for (const auto& [slot, value] : pairs)
        v.insert(QStringLiteral("KWOTA%1").arg(slot), value);
    return v;
}

// Takes v by value and copies every entry of more over it, so a duplicate key ends up with more's
// value; the caller's map is left untouched.
QVariantMap with(QVariantMap v, const QVariantMap& more)
{
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        v.insert(it.key(), it.value());
    return v;
}

// 24 months of 0,333: each step adds 0,33 once rounded, so 7,92 and not 7,99.
QVariantMap thirds()
{
    // LONG3 carries the year that the correction's line prints after "Rok:".
    QVariantMap v{{"LONG3", 2024}};
    for (int i = 1; i <= 24; ++i)
        v.insert(QStringLiteral("KWOTA%1").arg(i), 0.333);
    return v;
}

const QList<DetailCase>& detailCases()
{
    // Built once on first call and then reused. The expected lines show the slot layout per type.
    // For acceptance, slots 1/7 hold the book/tax initial value, 2/8 the updated one and 3/9 and
    // 4/10 the depreciation; 1234567.891 prints as "1 234 567,89". For plans, KWOTA7 = 1 prints
    // "Degresywna" and 0 prints "Liniowa". A place change without LONG4 drops the two leading
    // analytic numbers from KOMENTARZ. For the book plan correction, 10.004 rounds to 10,00 and
    // adds -3,50 from month 24 to give 6,50; the months in between count as nothing.
    static const QList<DetailCase> cases{
        {"acceptance",
         EventType::Acceptance,
         with(amounts({{1, 12000},
                       {7, 11000},
                       {2, 12500.5},
                       {8, 11500},
                       {3, 1000},
                       {9, 900},
                       {4, 1234567.891},
                       {10, 0}}),
              {{"DATA2", QDate(2024, 3, 15)}}),
         {"Data przyjęcia: 15-03-2024; Wartość początkowa księgowa: 12 000,00; podatkowa: "
          "11 000,00",
          "Zaktualizowana wartość początkowa księgowa: 12 500,50; podatkowa: 11 500,00",
          "Umorzenie księgowe: 1 000,00; podatkowe: 900,00",
          "Zaktualizowane umorzenie księgowe: 1 234 567,89; podatkowe: 0,00"}},
        {"book plan",
         EventType::BookPlan,
         with(amounts({{7, 1}, {1, 20}, {2, 2}, {8, 4800}}), {{"LONG3", 2024}}),
         {"Rok: 2024; Metoda amortyzacji: Degresywna; Stawka: 20,00%; Współczynnik: 2,00; Suma "
          "odpisów: 4 800,00"}},
        {"tax plan",
         EventType::TaxPlan,
         with(amounts({{7, 0}, {1, 14}, {2, 1}, {8, 1680}}), {{"LONG3", 2023}}),
         {"Rok: 2023; Metoda amortyzacji: Liniowa; Stawka: 14,00%; Współczynnik: 1,00; Suma "
          "odpisów: 1 680,00"}},
        {"book write-off", EventType::BookWriteOff, amounts({{1, 100.25}}), {"Kwota: 100,25"}},
        {"tax write-off", EventType::TaxWriteOff, amounts({{1, 0.5}}), {"Kwota: 0,50"}},
        {"revaluation",
         EventType::Revaluation,
         amounts(
             {{2, 1000}, {8, 900}, {1, 1500}, {7, 1350}, {4, 200}, {10, 180}, {3, 300}, {9, 270}}),
         {"Wartość zakt. przed aktualizacją: księgowa: 1 000,00; podatkowa: 900,00",
          "Wartość zakt. po aktualizacji: księgowa1 500,00; podatkowa: 1 350,00",
          "Umorzenie zakt. przed aktualizacją: księgowe: 200,00; podatkowe: 180,00",
          "Umorzenie zakt. po aktualizacji: księgowe: 300,00; podatkowe: 270,00"}},
        {"initial value change",
         EventType::InitialValueChange,
         amounts({{2, 5000},
                  {9, 4000},
                  {3, 250},
                  {10, -100},
                  {4, 10},
                  {11, 20},
                  {5, 12},
                  {12, 25},
                  {6, 1},
                  {13, 1.5},
                  {7, 1.2},
                  {14, 2}}),
         {"Wartość przed zmianą: księgowa: 5 000,00; podatkowa: 4 000,00; Kwota zmiany: "
          "księgowa: 250,00; podatkowa: -100,00",
          "Stawka przed zmianą: księgowa: 10,00%; podatkowa: 20,00%; Stawka po zmianie: "
          "księgowa: 12,00%; podatkowa: 25,00%",
          "Wsp. przed zmianą: księgowy: 1,00; podatkowy: 1,50; Wsp. po zmianie: księgowy: 1,20; "
          "podatkowy: 2,00"}},
        {"liquidation",
         EventType::Liquidation,
         amounts({{1, 8000}, {3, 7000}, {2, 6000}, {4, 5000}}),
         {"Wartość zaktualizowana księgowa: 8 000,00; podatkowa: 7 000,00",
          "Umorzenie zaktualizowane księgowe: 6 000,00; podatkowe: 5 000,00"}},
        {"sale",
         EventType::Sale,
         amounts({{1, 8000}, {3, 7000}, {2, 6000}, {4, 5000}}),
         {"Wartość zaktualizowana księgowa: 8 000,00; podatkowa: 7 000,00",
          "Umorzenie zaktualizowane ksiegowe: 6 000,00; podatkowe: 5 000,00"}},
        {"change of place without the analytic numbers",
         EventType::PlaceChange,
         {{"KOMENTARZ", QStringLiteral("0001            0002            Biuro -> Magazyn")}},
         {"Biuro -> Magazyn"}},
        {"change of place with LONG4 shows the whole text",
         EventType::PlaceChange,
         {{"KOMENTARZ", QStringLiteral("Zmiana miejsca")}, {"LONG4", 1}},
         {"Zmiana miejsca"}},
        {"tax plan correction rounds every step",
         EventType::TaxPlanCorrection,
         thirds(),
         {"Rok: 2024; Suma korekty: 7,92"}},
        {"book plan correction with empty months",
         EventType::BookPlanCorrection,
         with(amounts({{1, 10.004}, {24, -3.5}}), {{"LONG3", 2022}}),
         {"Rok: 2022; Suma korekty: 6,50"}},
        {"write-down",
         EventType::WriteDown,
         amounts({{1, 500}, {13, 400}}),
         {"Kwota księgowa: 500,00; Kwota podatkowa: 400,00"}},
        {"reversal",
         EventType::WriteDownReversal,
         amounts({{1, 50.1}, {13, 0}}),
         {"Kwota księgowa: 50,10; Kwota podatkowa: 0,00"}},
    };
    return cases;
}

TEST(AssetHistory, DetailLinesOfEachEventType)
{
    for (const DetailCase& c : detailCases()) {
        // Labels any failure inside the loop with the case name, so one broken type can be told
        // apart from the others.
        SCOPED_TRACE(c.name);
        // TYP is merged in last, so it overrides any TYP a case might carry in its values.
        const Row event(with(c.values, {{"TYP", c.type}}));
        EXPECT_EQ(HistoryDetailLines(event), c.lines);
    }
}

TEST(AssetHistory, AnAssetWithoutEventsPrintsOnlyItsIdentification)
{
    test::ReportFixture f;
    // Only NUMER_EWID is set, and it becomes numerEwid, while the name becomes okreslenie.
    f.asset(1, QStringLiteral("Koparka"), {{"NUMER_EWID", "K/1"}});
    Workplace w = f.workplace();
    const AssetHistoryData data = BuildAssetHistory(w, {1});
    ASSERT_EQ(data.assets.size(), 1);
    EXPECT_EQ(data.assets[0].okreslenie, QStringLiteral("Koparka"));
    EXPECT_EQ(data.assets[0].numerEwid, QStringLiteral("K/1"));
    EXPECT_TRUE(data.assets[0].events.isEmpty());

    const ReportTable t = AssetHistoryTable(data);
    ASSERT_EQ(t.blocks.size(), 1);
    // The asset still gets its own block even though it has no event rows.
    EXPECT_TRUE(t.blocks[0].rows.isEmpty());
    // The export keeps the asset as one line of its identification.
    const QList<QVariantList> rows = ExportRows(t);
    ASSERT_EQ(rows.size(), 1);
    // Only the first two cells, the name and NUMER_EWID, are compared; any later cells of this
    // identification line are not checked.
    EXPECT_EQ(rows[0].mid(0, 2), (QVariantList{QStringLiteral("Koparka"), QStringLiteral("K/1")}));
    // A report with no events still lays out to at least one page.
    EXPECT_FALSE(LayOutReport(AssetHistoryReport(data, {})).isEmpty());
}

TEST(AssetHistory, EventsByDateUnderEachAssetInIdentifierOrder)
{
    test::ReportFixture f;
    f.asset(2, QStringLiteral("Wiertarka"));
    f.asset(1, QStringLiteral("Tokarka"));
    // Event 100 of asset 2 is dated after event 101 of the same asset; 102 and 103 share a day.
    f.event(2, EventType::BookWriteOff, QDate(2024, 5, 31), amounts({{1, 100}}));
    // The event date and DATA2 are both 1 February, so this acceptance comes before the May
    // write-off within Wiertarka.
    f.event(2, EventType::Acceptance, QDate(2024, 2, 1), {{"DATA2", QDate(2024, 2, 1)}});
    f.event(1, EventType::BookWriteOff, QDate(2024, 3, 31), amounts({{1, 30}}));
    f.event(1, EventType::TaxWriteOff, QDate(2024, 3, 31), amounts({{1, 40}}));
    Workplace w = f.workplace();
    // The ids are passed as {2, 1}, yet the result starts with asset 1, so the order given by the
    // caller is not kept.
    const AssetHistoryData data = BuildAssetHistory(w, {2, 1});
    ASSERT_EQ(data.assets.size(), 2);
    EXPECT_EQ(data.assets[0].id, 1);
    EXPECT_EQ(data.assets[1].id, 2);
    // Gathers an asset's event ids in the order the history holds them.
    const auto ids = [](const HistoryAsset& a) {
        QList<qint64> out;
        for (const HistoryEvent& e : a.events)
            out << e.id;
        return out;
    };
    // 102 and 103 share 31 March and keep the order in which they were added.
    EXPECT_EQ(ids(data.assets[0]), (QList<qint64>{102, 103}));
    EXPECT_EQ(ids(data.assets[1]), (QList<qint64>{101, 100}));
    // Index 1 is Wiertarka's later event, the write-off of 31 May. Its type is turned into the
    // operation label, and its single KWOTA1 becomes one detail line.
    const HistoryEvent& w1 = data.assets[1].events[1];
    EXPECT_EQ(w1.data, QDate(2024, 5, 31));
    EXPECT_EQ(w1.operacja, QStringLiteral("Odpis amortyzacji księgowej"));
    EXPECT_EQ(w1.details, QStringList{QStringLiteral("Kwota: 100,00")});

    // By the browser's sort column: names ascending put Tokarka (1) before Wiertarka (2),
    // descending the other way round.
    const AssetHistoryData sorted =
        BuildAssetHistory(w, {1, 2}, QStringLiteral("OKRESLENIE"), true);
    // The trailing true makes the name order descending, so Wiertarka (2) comes before Tokarka
    // (1).
    EXPECT_EQ(sorted.assets[0].id, 2);

    // One line per event in the export, the lines of "Szczegóły" in one cell.
    const ReportTable t = AssetHistoryTable(data);
    const QList<QVariantList> rows = ExportRows(t);
    // Two events for each asset give four lines. Row 2 is Wiertarka's first event because
    // Tokarka's two rows come first.
    ASSERT_EQ(rows.size(), 4);
    // Wiertarka has no NUMER_EWID, so the second cell is an empty QString. The details cell is
    // built with the same HistoryDetailLines call and joined with newlines, so it does not depend
    // on the wording of the acceptance line.
    EXPECT_EQ(rows[2], (QVariantList{QStringLiteral("Wiertarka"), QString(), QDate(2024, 2, 1),
                                     QStringLiteral("Przyjęcie środka"),
                                     HistoryDetailLines(Row({{"TYP", EventType::Acceptance},
                                                             {"DATA2", QDate(2024, 2, 1)}}))
                                         .join(QLatin1Char('\n'))}));
}

} // namespace
} // namespace vorn
