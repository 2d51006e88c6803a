#include "support/ServerSchemaPool.h"

#include "store/Schema.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The firm database of a schema of the pool, through a folder naming it.
std::unique_ptr<Database> OpenFirm(const QString& schema)
{
    const QString folder = FreshDir(QStringLiteral("pooled"));
    WriteServerPlacement(Scope::Firm, folder, ServerPlacement{TestServer(), schema});
    return OpenScope(Scope::Firm, folder, TestOptions());
}

class ServerSchemaPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TestOnServer())
            GTEST_SKIP() << "schemas are kept on the test server only";
        pool = std::make_unique<ServerSchemaPool>(TestServer(), NewTestSchemaName);
    }

    std::unique_ptr<ServerSchemaPool> pool;
    const int first = 1;
    const int second = 2;
};

// What one test wrote, the rows of a new database it changed included, is gone when the
// next test gets the schema: it finds a new firm's database, as on a schema of its own.
TEST_F(ServerSchemaPoolTest, TheNextHolderFindsTheRowsOfANewDatabase)
{
    const QString schema = pool->take(Scope::Firm, &first);
    {
        auto db = OpenFirm(schema);
        InsertOrderNumbering(*db);
        db->exec(QStringLiteral("DELETE FROM verinf"));
        db->exec(QStringLiteral("INSERT INTO verinf (Wersja) VALUES (3)"));
        db->exec(QStringLiteral("UPDATE VORNSCHEMA SET VERSION = 1"));
    }
    EXPECT_NE(pool->take(Scope::Firm, &first).toStdString(), schema.toStdString())
        << "a holder's second database";
    EXPECT_NE(pool->take(Scope::Global, &second).toStdString(), schema.toStdString())
        << "another scope";

    ASSERT_EQ(pool->take(Scope::Firm, &second).toStdString(), schema.toStdString());
    auto db = OpenFirm(schema);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00015ST")).toInt(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM verinf")).toInt(), 1);
    EXPECT_EQ(FirmDataVersion(db->folder()), kFirmDataVersion);
    EXPECT_EQ(StoredSchemaVersion(*db), LatestSchemaVersion(Scope::Firm));
}

// A schema whose layout a test changed is not handed on: the next test gets a whole new one.
TEST_F(ServerSchemaPoolTest, AChangedLayoutIsNotHandedOn)
{
    const QString schema = pool->take(Scope::Firm, &first);
    OpenFirm(schema)->exec(QStringLiteral("DROP TABLE F00015ST"));

    const QString next = pool->take(Scope::Firm, &second);
    EXPECT_NE(next.toStdString(), schema.toStdString());
    EXPECT_EQ(OpenFirm(next)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00015ST")).toInt(), 0);
}

} // namespace
