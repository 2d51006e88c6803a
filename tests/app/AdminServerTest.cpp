#include "AdminTool.h"

#include "store/Schema.h"
#include "store/ServerDatabase.h"
#include "store/ServerPlacement.h"
#include "support/StoreTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

QString firmFolder(const AdminTool& tool, int number)
{
    return FirmFolder(tool.root(), number);
}

// A password typed into the address would end up in files every workstation reads: refused
// before anything is laid out, on any engine.
TEST(AdminServer, APasswordInTheAddressIsRefused)
{
    AdminTool tool;
    const ToolResult r =
        tool.run({QStringLiteral("init"), tool.root(), QStringLiteral("--server"),
                  QStringLiteral("postgresql://ksiegowa:tajne@localhost:5432/vorn")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("nie może zawierać hasła"))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tool.root()));
}

// An installation whose data is in files does not move to a server by being laid out again.
TEST(AdminServer, AnInstallationInFilesStaysInFiles)
{
    if (TestOnServer())
        GTEST_SKIP() << "the run's installations are on the server";
    AdminTool tool;
    tool.ok({QStringLiteral("init"), tool.root()});
    const ToolResult r = tool.run({QStringLiteral("init"), tool.root(), QStringLiteral("--server"),
                                   QStringLiteral("postgresql://ksiegowa@localhost:5432/vorn")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("są w plikach na dysku"))) << r.err.toStdString();
    EXPECT_FALSE(
        ReadServerPlacement(Scope::Admin, tool.root() + QStringLiteral("/DATA/AD")).has_value());
}

class AdminOnServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TestOnServer())
            GTEST_SKIP() << "an installation on a server needs the test server";
        server = TestServer();
        server.database = NewTestDatabaseName();
        tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo"),
                 QStringLiteral("--server"), server.url()});
    }

    AdminTool tool;
    ServerAddress server;
};

// The installation's data lives in one database on the server, a schema for each scope; the
// folders hold only the server files, and those no password.
TEST_F(AdminOnServer, EveryScopeIsASchemaOfTheInstallationsDatabase)
{
    tool.ok({QStringLiteral("firm"), QStringLiteral("add"), QStringLiteral("2"),
             QStringLiteral("Druga Sp. z o.o.")});
    struct Expected
    {
        Scope scope;
        QString folder;
        const char* schema;
    };
    const Expected expected[] = {
        {Scope::Admin, tool.root() + QStringLiteral("/DATA/AD"), "ad"},
        {Scope::Global, GlobalFolder(tool.root()), "st"},
        {Scope::Firm, firmFolder(tool, 1), "f00001"},
        {Scope::Firm, firmFolder(tool, 2), "f00002"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.schema);
        EXPECT_FALSE(QFileInfo::exists(QDir(e.folder).filePath(ScopeFileName(e.scope))));
        const auto placement = ReadServerPlacement(e.scope, e.folder);
        ASSERT_TRUE(placement.has_value());
        EXPECT_EQ(placement->server, server);
        EXPECT_EQ(placement->schema, QString::fromLatin1(e.schema));
    }
    EXPECT_EQ(ServerSchemas(server), QStringList({"ad", "f00001", "f00002", "st"}));
    // The demo firm's assets are on the server, where the second firm has none.
    EXPECT_GT(tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00004ST")).toInt(), 0);
    EXPECT_EQ(tool.firm(2)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00004ST")).toInt(), 0);
}

// Two installations in one database would share one set of Administrator tables.
TEST_F(AdminOnServer, ADatabaseWithAnInstallationIsRefused)
{
    AdminTool second;
    const ToolResult r = second.run(
        {QStringLiteral("init"), second.root(), QStringLiteral("--server"), server.url()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("jest już instalacja"))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(second.root()));
}

// Laid out again on its own server, an installation keeps its data; another server is
// refused and the data stays where it was.
TEST_F(AdminOnServer, LaidOutAgainItStaysOnItsServer)
{
    tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--server"), server.url()});
    ServerAddress other = server;
    other.database = NewTestDatabaseName();
    const ToolResult r =
        tool.run({QStringLiteral("init"), tool.root(), QStringLiteral("--server"), other.url()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("są na serwerze"))) << r.err.toStdString();
    EXPECT_EQ(ReadServerPlacement(Scope::Admin, tool.root() + QStringLiteral("/DATA/AD"))->server,
              server);
    EXPECT_GT(tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00004ST")).toInt(), 0);
}

} // namespace
