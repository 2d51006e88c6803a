#include "support/StoreTestEnv.h"

#include "common/Errors.h"
#include "store/Database.h"
#include "store/PreparedStatement.h"
#include "store/SqlParameters.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

TEST(SqlParameterNames, EachNameOnceInOrderOfAppearance)
{
    const struct
    {
        const char* sql;
        QStringList names;
        int occurrences;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :a AND B = :b", {"a", "b"}, 2},
        {"SELECT * FROM T WHERE A BETWEEN :lo AND :hi OR B = :lo", {"lo", "hi"}, 3},
        // A cast of the other engine and a colon inside a word are no parameters.
        {"SELECT A::date FROM T WHERE B = :v0", {"v0"}, 1},
        {"SELECT 'x:y' FROM T WHERE A = :_n1", {"_n1"}, 1},
        {"DELETE FROM T", {}, 0},
    };
    for (const auto& c : cases) {
        int occurrences = -1;
        EXPECT_EQ(SqlParameterNames(QString::fromUtf8(c.sql), &occurrences), c.names) << c.sql;
        EXPECT_EQ(occurrences, c.occurrences) << c.sql;
    }
}

// One statement run again and again: each run with its own values, by position or by name
// (a name used twice among them), typed as the database stores them.
TEST(PreparedStatement, RunsManyTimesWithItsOwnValues)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("prepared"));
    PreparedStatement insert(*db, QStringLiteral("INSERT INTO F00006ST (ID, ID_SRODKA, KWOTA, "
                                                 "UMORZENIE) VALUES (:id, :a, :k, :u)"));
    EXPECT_EQ(insert.names(), (QStringList{"id", "a", "k", "u"}));
    insert.run(QVariantList{1, 5, 10.5, QStringLiteral("U")});
    insert.run(QVariantList{2, 5, QVariant(), QStringLiteral("N")});
    insert.run(QVariantMap{{"id", 3}, {"a", 6}, {"k", 0.25}, {"u", QStringLiteral("D")}});
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00006ST WHERE ID_SRODKA = 5")).toInt(), 2);
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT KWOTA FROM F00006ST WHERE ID = 2")).isNull());
    EXPECT_DOUBLE_EQ(
        db->scalar(QStringLiteral("SELECT KWOTA FROM F00006ST WHERE ID = 3")).toDouble(), 0.25);

    PreparedStatement update(*db, QStringLiteral("UPDATE F00006ST SET KWOTA = :k WHERE ID_SRODKA "
                                                 "= :a AND (KWOTA IS NULL OR KWOTA <> :k)"));
    EXPECT_EQ(update.run(QVariantMap{{"k", 7.0}, {"a", 5}}), 2);
    EXPECT_EQ(update.run(QVariantMap{{"k", 7.0}, {"a", 5}}), 0);
    EXPECT_EQ(update.run(QVariantMap{{"k", 8.0}, {"a", 6}}), 1);

    // Refusals: a value missing, a wrong count of values, a key the table already holds.
    EXPECT_THROW(insert.run(QVariantMap{{"id", 4}, {"a", 6}, {"k", 1.0}}), DataError);
    EXPECT_THROW(insert.run(QVariantList{4, 6}), DataError);
    EXPECT_THROW(insert.run(QVariantList{1, 6, 1.0, QStringLiteral("U")}), SqlFailure);
    EXPECT_THROW(PreparedStatement(*db, QStringLiteral("INSERT INTO NO_SUCH (A) VALUES (:a)")),
                 SqlFailure);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00006ST")).toInt(), 3);
}

} // namespace
