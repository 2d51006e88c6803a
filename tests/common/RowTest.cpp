// A row keeps its columns sorted and shares their names with the rows read or added beside
// it; a row changed in its columns must never change the rows it shares them with.
#include "common/Row.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Sets each column to its own name in lower case, so a walked row shows which value belongs to
// which column.
Row built(const QStringList& columns)
{
    Row r;
    for (const QString& c : columns)
        r.set(c, c.toLower());
    return r;
}

// Walks the row with constant iterators and writes each column as KEY=value, in the order the row
// yields them.
QStringList walked(const Row& r)
{
    QStringList out;
    for (auto it = r.constBegin(); it != r.constEnd(); ++it)
        out << it.key() + QLatin1Char('=') + it.value().toString();
    return out;
}

} // namespace

// Rows built in different orders walk, compare and list their columns alike, sorted by name, and
// rebuilding from values() gives the same row back.
TEST(RowTest, ColumnsAreWalkedByNameWhateverTheOrderTheyWereSetIn)
{
    const Row a = built({QStringLiteral("WART"), QStringLiteral("ID"), QStringLiteral("DATA")});
    const Row b = built({QStringLiteral("DATA"), QStringLiteral("WART"), QStringLiteral("ID")});
    const QStringList expected{QStringLiteral("DATA=data"), QStringLiteral("ID=id"),
                               QStringLiteral("WART=wart")};
    EXPECT_EQ(walked(a), expected);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.values(), b.values());
    EXPECT_EQ(Row(a.values()), a);
    EXPECT_EQ(a.columns(),
              (QStringList{QStringLiteral("DATA"), QStringLiteral("ID"), QStringLiteral("WART")}));
}

// An absent column reads as null, num returns the given default 2.5, and constFind on it reaches
// constEnd.
TEST(RowTest, AbsentNullAndHeldColumnsAreTold)
{
    Row r;
    r.set(QStringLiteral("ID"), 7);
    r.setNull(QStringLiteral("NAZWA"));
    EXPECT_TRUE(r.has(QStringLiteral("NAZWA")));
    EXPECT_TRUE(r.isNull(QStringLiteral("NAZWA")));
    EXPECT_FALSE(r.has(QStringLiteral("BRAK")));
    EXPECT_TRUE(r.isNull(QStringLiteral("BRAK")));
    EXPECT_EQ(r.integer(QStringLiteral("ID")), 7);
    EXPECT_EQ(r.num(QStringLiteral("BRAK"), 2.5), 2.5);
    // A column set to null differs from one never set, as for a map.
    Row other;
    other.set(QStringLiteral("ID"), 7);
    EXPECT_FALSE(r == other);
    EXPECT_TRUE(r.constFind(QStringLiteral("BRAK")) == r.constEnd());
}

// second shares first's columns. Changing a value in first and adding DATA to second must leave
// copy and first untouched, while second alone gains DATA, placed first in sorted order.
TEST(RowTest, ARowChangedOrGivenANewColumnLeavesTheRowsSharingItsColumnsAlone)
{
    Row first = built({QStringLiteral("ID"), QStringLiteral("WART")});
    Row second = built({QStringLiteral("WART"), QStringLiteral("ID")});
    second.shareColumnsWith(first);
    const Row copy = first;

    first.set(QStringLiteral("WART"), 10);
    second.set(QStringLiteral("DATA"), QDate(2024, 3, 31));

    EXPECT_EQ(copy.value(QStringLiteral("WART")).toString(), QStringLiteral("wart"));
    EXPECT_EQ(first.integer(QStringLiteral("WART")), 10);
    EXPECT_FALSE(first.has(QStringLiteral("DATA")));
    EXPECT_FALSE(copy.has(QStringLiteral("DATA")));
    EXPECT_EQ(second.date(QStringLiteral("DATA")), QDate(2024, 3, 31));
    EXPECT_EQ(second.columns(),
              (QStringList{QStringLiteral("DATA"), QStringLiteral("ID"), QStringLiteral("WART")}));
    EXPECT_EQ(first.columns(), (QStringList{QStringLiteral("ID"), QStringLiteral("WART")}));
}
