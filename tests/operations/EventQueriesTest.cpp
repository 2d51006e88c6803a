/*
 * Tests the event queries on the same seven events held twice: in the firm database and as the Row
 * list rows. For each EventFilter, MatchingEvents must give the same IDs from both sources, and
 * EventExists must say whether that list is non-empty. EventCondition is checked for its SQL text
 * and bound Id. YearWriteOffs is checked against a worked sum over the year row in F00001ST.
 * EventText and AssetsEventRows are checked for their empty and edge cases.
 */
#include "operations/EventQueries.h"

#include "depreciation/AssetEvents.h"
#include "support/StoreTestEnv.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// In these rows KWOTA1 carries a write-off amount and KWOTA5 the factor of a revaluation.
QVariantMap Event(qint64 id, qint64 asset, int type, const QDateTime& data1, double kwota1 = 0,
                  double kwota5 = 0)
{
    return {{"ID", id},       {"ID_SRODKA", asset}, {"TYP", type},
            {"DATA1", data1}, {"KWOTA1", kwota1},   {"KWOTA5", kwota5}};
}

QDateTime Day(int y, int m, int d, int hour = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hour, 0));
}

// The same events in the firm's database and as rows read from it.
class EventQueries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = FreshScope(Scope::Firm, QStringLiteral("events"));
        const QList<QVariantMap> events{
            Event(1, 7, EventType::BookWriteOff, Day(2024, 3, 31), 100.01),
            Event(2, 7, EventType::BookWriteOff, Day(2024, 4, 30), 50.0),
            Event(3, 7, EventType::Revaluation, Day(2024, 4, 30), 0, 1.5),
            Event(4, 7, EventType::BookWriteOff, Day(2024, 5, 31, 10), 20.0),
            Event(5, 8, EventType::BookWriteOff, Day(2024, 4, 30), 999.0),
            Event(6, 7, EventType::Revaluation, Day(2024, 6, 1), 0, 1.5),
            Event(7, 7, EventType::BookWriteOff, Day(2023, 12, 31), 70.0),
        };
        for (const QVariantMap& e : events) {
            InsertRow(*db, QStringLiteral("F00007ST"), e);
            // rows mirrors the inserted data, so the in-memory and database overloads see
            // identical events.
            rows.append(Row(e));
        }
        // This year row gives 2024 its span; event 7 of December 2023 lies before it and is left
        // out of the year sum.
        InsertRow(*db, QStringLiteral("F00001ST"),
                  {{"ID", 1},
                   {"ROK", 2024},
                   {"DATA_POCZ", QDate(2024, 1, 1)},
                   {"DATA_KONCA", QDate(2024, 12, 31)}});
    }

    static QList<qint64> Ids(const QList<Row>& rows)
    {
        QList<qint64> ids;
        for (const Row& r : rows)
            ids.append(r.integer(QStringLiteral("ID")));
        return ids;
    }

    std::unique_ptr<Database> db;
    QList<Row> rows;
};

TEST_F(EventQueries, DateConditionsAgreeInMemoryAndInTheDatabase)
{
    struct Case
    {
        const char* name;
        EventFilter filter;
        QList<qint64> expected;
    };
    const QDate march31(2024, 3, 31), april30(2024, 4, 30), may1(2024, 5, 1), may31(2024, 5, 31);
    // EventFilter reads {asset, type, upper day, lower day, dates used, later ID}. Type 0 means
    // any type and makes the lower bound exclusive, so 31 March to 30 April gives 2 and 3 but not
    // 1. An upper day ends at its midnight, so event 4 at 10:00 on 31 May misses. A later ID adds
    // the events above it: 1 and 7 by date plus 2 and 4 by ID. Results come in ID order, so 7 from
    // 2023 comes last.
    const QList<Case> cases{
        {"type_bounds_inclusive", {7, 4, april30, march31, true, {}}, {1, 2}},
        {"any_type_lower_bound_exclusive", {7, 0, april30, march31, true, {}}, {2, 3}},
        {"time_of_day_lies_after_the_day", {7, 4, may31, may1, true, {}}, {}},
        {"later_identifier", {7, 4, march31, EverFrom(), true, 1}, {1, 2, 4, 7}},
        {"later_identifier_any_type", {7, 0, april30, april30, true, 3}, {4, 6, 7}},
        {"any_event_after", AnyEventAfter(7, april30), {4, 6}},
        {"without_dates", {7, 6, {}, {}, false, {}}, {3, 6}},
        {"ever", {7, 4, EverTo(), EverFrom(), true, {}}, {1, 2, 4, 7}},
        {"other_asset", {9, 0, EverTo(), EverFrom(), true, {}}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ids(MatchingEvents(rows, c.filter)), c.expected) << c.name;
        EXPECT_EQ(Ids(MatchingEvents(*db, c.filter)), c.expected) << c.name;
        EXPECT_EQ(EventExists(*db, c.filter), !c.expected.isEmpty()) << c.name;
        EXPECT_EQ(EventExists(rows, c.filter), !c.expected.isEmpty()) << c.name;
    }
}

TEST_F(EventQueries, ConditionTextFollowsTheType)
{
    QVariantMap params;
    // EventCondition adds its parameters to params, which is why params is cleared between calls.
    EXPECT_EQ(EventCondition({7, 4, EverTo(), EverFrom(), true, {}}, &params),
              QStringLiteral("ID_SRODKA=:Ids AND TYP=:Typ AND DATA1>=:DataOd AND DATA1<=:DataDo"));
    params.clear();
    EXPECT_EQ(EventCondition({7, 0, EverTo(), EverFrom(), true, {}}, &params),
              QStringLiteral("ID_SRODKA=:Ids AND DATA1>:DataOd AND DATA1<=:DataDo"));
    params.clear();
    // The later ID joins the date pair with OR, so an event past that ID matches whatever its
    // date.
    EXPECT_EQ(
        EventCondition({7, 0, EverTo(), EverFrom(), true, 12}, &params),
        QStringLiteral("ID_SRODKA=:Ids AND ((DATA1>:DataOd AND DATA1<=:DataDo) OR (ID>:Id))"));
    EXPECT_EQ(params.value("Id").toLongLong(), 12);
}

TEST_F(EventQueries, YearWriteOffsFromTheDatabase)
{
    // 100,01 + 50,00 = 150,01, made before the first revaluation: x 1,5 = 225,02 (225,015
    // rounded); + 20,00 made after it = 245,02; x 1,5 by the second = 367,53.
    EXPECT_DOUBLE_EQ(YearWriteOffs(*db, Kind::Book, 7, 2024), 367.53);
    // No tax write-off rows exist, and no year row covers 2031, so both sums are zero.
    EXPECT_DOUBLE_EQ(YearWriteOffs(*db, Kind::Tax, 7, 2024), 0.0);
    EXPECT_DOUBLE_EQ(YearWriteOffs(*db, Kind::Book, 7, 2031), 0.0);
}

TEST(EventText, CommentOrNothing)
{
    EXPECT_TRUE(EventText(nullptr).isEmpty());
    const Row empty;
    EXPECT_TRUE(EventText(&empty).isEmpty());
    Row sale(QVariantMap{{"TYP", 10}, {"KOMENTARZ", QStringLiteral("Sprzedaż środka trwałego")}});
    EXPECT_EQ(EventText(&sale), QStringLiteral("Sprzedaż środka trwałego"));
    Row place(QVariantMap{{"TYP", 11}, {"KOMENTARZ", QString(32, QLatin1Char('1')) + "Zmiana"}});
    EXPECT_EQ(EventText(&place), QStringLiteral("Zmiana"));
    // With LONG4 set, the prefix is kept and all 38 characters (32 + 6) come back.
    place.set("LONG4", 5);
    EXPECT_EQ(EventText(&place).size(), 38);
}

// Assets 7 and 8 have events; asset 9 none. Asked for 7 and 9, the range read also meets
// asset 8's event, which belongs to no asset asked for.
TEST_F(EventQueries, EventsOfSeveralAssetsAreEachAssetsOwnInIdentifierOrder)
{
    // The ID list {9, 7, 7} yields two keys, since the duplicate 7 collapses; asset 9 is present
    // with an empty list, and 7's rows keep the ID order of AssetEventRows.
    const QHash<qint64, QList<Row>> read = AssetsEventRows(*db, {9, 7, 7});
    EXPECT_EQ(read.size(), 2);
    EXPECT_EQ(Ids(read.value(7)), (QList<qint64>{1, 2, 3, 4, 6, 7}));
    EXPECT_EQ(Ids(read.value(7)), Ids(AssetEventRows(*db, 7)));
    EXPECT_TRUE(read.contains(9));
    EXPECT_TRUE(read.value(9).isEmpty());
    EXPECT_FALSE(read.contains(8));
    // An empty ID list gives an empty hash.
    EXPECT_TRUE(AssetsEventRows(*db, {}).isEmpty());
}

} // namespace
