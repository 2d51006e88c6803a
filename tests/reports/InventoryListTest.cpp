/*
 * Tests the inventory list report. The fixture seeds five assets with acceptance, liquidation and
 * sale events, a place tree and a group tree, and group membership rows. BuildInventoryList picks
 * the assets held on a given day, narrows them by optional group and place nodes, and orders them
 * by a sort column. InventoryListTable and InventoryListReport then turn the result into a table
 * and laid-out pages with a summary. A separate test checks the day validation.
 */
#include "reports/InventoryList.h"
#include "reports/InventoryListReport.h"

#include "ReportFixture.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::InsertRow;

// A group or place left empty means no narrowing, which the report prints as Wszystkie.
InventoryOptions onDay(const QDate& day, std::optional<AssetListNode> group = std::nullopt,
                       std::optional<AssetListNode> place = std::nullopt, const QString& sort = {})
{
    InventoryOptions o;
    o.day = day;
    o.group = group;
    o.place = place;
    o.sortColumn = sort;
    return o;
}

// Assets of the fixture's firm and their events:
//   1 "Biurko"   accepted 1 March 2024;
//   2 "Regał"    accepted 10 January 2024, liquidated 10 May 2024 (state L);
//   3 "Laptop"   accepted 10 January 2024, sold 1 June 2024 (state S), quantity 3;
//   4 "Szafa"    not accepted (no state);
//   5 "Krzesło"  accepted 10 January 2024.
// Places: 10 "Biuro" with 11 "Pokój 1" below it; groups: 20 "Meble" with 21 "Siedziska"
// below it. Places: 1 and 2 in "Biuro", 5 in "Pokój 1", 3 in none. Groups: 1 and 2 in
// "Meble", 5 in "Siedziska", 3 in "Meble".
class InventoryListTest : public ::testing::Test
{
protected:
    InventoryListTest()
    {
        // The arguments are id, name, KOD, place (IDUZYT) and quantity. The laptop has no place,
        // so no place filter matches it. The wardrobe has no KOD and is never listed.
        asset(1, "Biurko", "P", 10);
        asset(2, "Regał", "L", 10);
        asset(3, "Laptop", "S", {}, 3);
        asset(4, "Szafa", {}, 10);
        asset(5, "Krzesło", "P", 11);
        // Kind 1 events are the acceptances listed in the class comment, kind 8 is the shelf's
        // liquidation and kind 10 is the laptop's sale.
        fx.event(1, 1, QDate(2024, 3, 1));
        fx.event(2, 1, QDate(2024, 1, 10));
        fx.event(2, 8, QDate(2024, 5, 10));
        fx.event(3, 1, QDate(2024, 1, 10));
        fx.event(3, 10, QDate(2024, 6, 1));
        fx.event(5, 1, QDate(2024, 1, 10));
        // The roots have parent -1: node 1 in the places table and node 2 in the groups table. The
        // named nodes hang below them.
        node("F00003ST", 1, -1, "MIEJSCA");
        node("F00003ST", 10, 1, "Biuro");
        node("F00003ST", 11, 10, "Pokój 1");
        node("F00002ST", 2, -1, "GRUPY");
        node("F00002ST", 20, 2, "Meble");
        node("F00002ST", 21, 20, "Siedziska");
        member(1, 20);
        member(2, 20);
        member(3, 20);
        member(5, 21);
    }

    void asset(qint64 id, const char* name, const QVariant& kod, const QVariant& place,
               int quantity = 1)
    {
        fx.asset(id, QString::fromUtf8(name),
                 {{"KOD", kod},
                  {"IDUZYT", place},
                  {"ILOSC", quantity},
                  {"NUMER_EWID", QStringLiteral("IN/%1").arg(id)}});
    }
    void node(const char* table, qint64 id, qint64 parent, const char* name)
    {
        QVariantMap row{{"ID", id}, {"ID_PARENT", parent}, {"NAZWA", QString::fromUtf8(name)}};
        // Only the places table gets the USUNIETA column, set to N.
        if (QLatin1String(table) == QLatin1String("F00003ST"))
            row.insert(QStringLiteral("USUNIETA"), QStringLiteral("N"));
        InsertRow(*fx.db, QString::fromLatin1(table), row);
    }
    void member(qint64 asset, qint64 group)
    {
        // The membership ID is asset * 100 + group, so asset 5 in group 21 gets 521. This is
        // unique for the ids used here.
        InsertRow(*fx.db, QStringLiteral("F00005ST"),
                  {{"ID", asset * 100 + group}, {"ID_S", asset}, {"ID_G", group}});
    }

    InventoryListData build(const InventoryOptions& options)
    {
        Workplace w = fx.workplace();
        return BuildInventoryList(w, options);
    }
    // Keeps the report's order, so each expected list checks the order of the lines as well as
    // which ids appear.
    QList<qint64> listed(const InventoryOptions& options)
    {
        QList<qint64> ids;
        for (const InventoryLine& l : build(options).lines)
            ids << l.id;
        return ids;
    }

    test::ReportFixture fx;
};

TEST_F(InventoryListTest, ListsTheAssetsHeldOnTheDay)
{
    // Assets are listed from their acceptance day onwards and disappear on the day they are
    // liquidated or sold. On 9 January nothing has been accepted yet.
    const struct
    {
        QDate day;
        QList<qint64> ids;
    } cases[] = {
        {QDate(2024, 1, 9), {}},
        {QDate(2024, 2, 29), {2, 3, 5}},   // the desk is accepted the day after
        {QDate(2024, 3, 1), {1, 2, 3, 5}}, // and listed on its day
        {QDate(2024, 5, 9), {1, 2, 3, 5}}, // the shelf is liquidated the day after
        {QDate(2024, 5, 10), {1, 3, 5}},   // on its day
        {QDate(2024, 5, 11), {1, 3, 5}},   // and the day before
        {QDate(2024, 6, 1), {1, 5}},       // the laptop is sold on the day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(listed(onDay(c.day)), c.ids);
    }
}

TEST_F(InventoryListTest, NarrowsToTheGroupAndThePlace)
{
    const QDate day(2024, 3, 1);
    // The third field widens a node to everything below it. The group Meble alone gives 1, 2 and
    // 3, and with Siedziska below it also 5. The place Biuro alone gives 1 and 2, and with Pokój 1
    // also 5.
    const AssetListNode meble{TreeKind::Groups, 20, false};
    const AssetListNode mebleAll{TreeKind::Groups, 20, true};
    const AssetListNode biuro{TreeKind::Places, 10, false};
    const AssetListNode biuroAll{TreeKind::Places, 10, true};
    const AssetListNode pokoj{TreeKind::Places, 11, false};
    const struct
    {
        const char* name;
        std::optional<AssetListNode> group, place;
        QList<qint64> ids;
    } cases[] = {
        {"group alone", meble, std::nullopt, {1, 2, 3}},
        {"group with subgroups", mebleAll, std::nullopt, {1, 2, 3, 5}},
        {"place alone", std::nullopt, biuro, {1, 2}},
        {"place with subplaces", std::nullopt, biuroAll, {1, 2, 5}},
        {"both", mebleAll, pokoj, {5}},
        {"no common assets", meble, pokoj, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listed(onDay(day, c.group, c.place)), c.ids);
    }
}

TEST_F(InventoryListTest, ShowsTheChosenNodesAndOrdersByTheSortColumn)
{
    const InventoryListData data =
        build(onDay(QDate(2024, 3, 1), AssetListNode{TreeKind::Groups, 20, false}, std::nullopt,
                    QStringLiteral("okreslenie")));
    // The chosen group is shown by name and the unset place as Wszystkie. The shelf, liquidated in
    // May, is still listed on 1 March.
    EXPECT_EQ(data.groupText, QStringLiteral("Meble"));
    EXPECT_EQ(data.placeText, QStringLiteral("Wszystkie"));
    QStringList names;
    for (const InventoryLine& l : data.lines)
        names << l.okreslenie;
    EXPECT_EQ(names, (QStringList{"Biurko", "Laptop", "Regał"}));
    // A column the browser does not sort by keeps the identifiers' order.
    const InventoryListData byId =
        build(onDay(QDate(2024, 3, 1), std::nullopt, std::nullopt, QStringLiteral("ID; DROP")));
    ASSERT_EQ(byId.lines.size(), 4);
    EXPECT_EQ(byId.lines[0].id, 1);
    // A place node id with no row behind it raises DataError rather than giving an empty list.
    EXPECT_THROW(
        build(onDay(QDate(2024, 3, 1), std::nullopt, AssetListNode{TreeKind::Places, 99, false})),
        DataError);
}

TEST_F(InventoryListTest, TableAndSummaryCountThePrintedLines)
{
    const InventoryListData data = build(onDay(QDate(2024, 3, 1)));
    const ReportTable t = InventoryListTable(data);
    EXPECT_EQ(t.title, QStringLiteral("SPIS INWENTARYZACYJNY"));
    EXPECT_EQ(t.subtitles, (QStringList{QStringLiteral("Grupa środków trwałych : Wszystkie"),
                                        QStringLiteral("Miejsce użytkowania środków : Wszystkie"),
                                        QStringLiteral("Na dzień : 01-03-2024")}));
    // On 1 March assets 1, 2, 3 and 5 are held. In id order the laptop is the third row of the
    // single block.
    ASSERT_EQ(t.rowCount(), 4);
    const QVariantList laptop = t.blocks[0].rows[2];
    EXPECT_EQ(laptop.value(0).toInt(), 3);
    EXPECT_EQ(laptop.value(1).toString(), QStringLiteral("IN/3"));
    EXPECT_EQ(laptop.value(3).toInt(), 3);
    EXPECT_TRUE(laptop.value(4).isNull());
    EXPECT_TRUE(laptop.value(5).isNull());

    // The summary is checked on the last laid-out page, where it states the count of printed
    // lines, 4, and the signature captions.
    const QList<ReportPage> pages = LayOutReport(InventoryListReport(data, {}));
    ASSERT_FALSE(pages.isEmpty());
    QStringList texts;
    for (const TextItem& item : pages.last().texts)
        texts << item.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Spis zakończono na pozycji : 4")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Osoby uczestniczące w spisie :")));
    EXPECT_TRUE(texts.contains(QStringLiteral("(imię i nazwisko)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("(podpis)")));
}

TEST(InventoryDayCheck, ADayMustBeGiven)
{
    // A default, invalid QDate gets the error message, while a valid day gives no message.
    EXPECT_EQ(CheckInventoryDay({}), std::optional<QString>(QStringLiteral("Błędna data.")));
    EXPECT_EQ(CheckInventoryDay(QDate(2024, 3, 1)), std::nullopt);
}

} // namespace
} // namespace vorn
