#include "support/StoreTestEnv.h"

#include "common/Errors.h"
#include "store/ServerPlacement.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

struct UrlCase
{
    const char* name;
    const char* url;
    const char* host; // nullptr: refused
    int port;
    const char* database;
    const char* user;
};

void PrintTo(const UrlCase& c, std::ostream* os)
{
    *os << c.name;
}

class ServerUrl : public ::testing::TestWithParam<UrlCase>
{
};

TEST_P(ServerUrl, ReadsTheAddressOrRefusesIt)
{
    const UrlCase& c = GetParam();
    if (!c.host) {
        EXPECT_THROW(ParseServerUrl(QString::fromUtf8(c.url)), ValidationError);
        return;
    }
    const ServerAddress a = ParseServerUrl(QString::fromUtf8(c.url));
    EXPECT_EQ(a.host, QString::fromUtf8(c.host));
    EXPECT_EQ(a.port, c.port);
    EXPECT_EQ(a.database, QString::fromUtf8(c.database));
    EXPECT_EQ(a.user, QString::fromUtf8(c.user));
    // Written back and read again, the address is the same.
    EXPECT_EQ(ParseServerUrl(a.url()), a);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerUrl,
    ::testing::Values(
        UrlCase{"full", "postgresql://ksiegowa@db.firma.pl:5433/vorn", "db.firma.pl", 5433, "vorn",
                "ksiegowa"},
        UrlCase{"default_port_and_user", "postgres://db/vorn", "db", 5432, "vorn", ""},
        UrlCase{"socket_folder", "postgresql://postgres@%2Ftmp%2Fpg:5432/vorn_test", "/tmp/pg",
                5432, "vorn_test", "postgres"},
        UrlCase{"password_refused", "postgresql://ksiegowa:tajne@db:5432/vorn", nullptr, 0, "", ""},
        UrlCase{"port_out_of_range", "postgresql://u@db:70000/vorn", nullptr, 0, "", ""},
        UrlCase{"no_database", "postgresql://u@db:5432/", nullptr, 0, "", ""},
        UrlCase{"other_scheme", "mysql://u@db:5432/vorn", nullptr, 0, "", ""}));

// The client library quietly passes over a password file that others may read and the login
// then fails without saying why; the program refuses it and says how to mend it, before it
// ever talks to the server.
TEST(ServerPasswordFile, ReadableByOthersIsRefused)
{
    const QString folder = FreshDir(QStringLiteral("passfile"));
    const QString passFile = folder + QStringLiteral("/pgpass");
    {
        QFile f(passFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("db:5432:vorn:ksiegowa:tajne\n");
    }
    QFile::setPermissions(passFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ServerAddress server = ParseServerUrl(QStringLiteral("postgresql://ksiegowa@db:5432/vorn"));
    server.passFile = passFile;
    WriteServerPlacement(Scope::Firm, folder, {server, QStringLiteral("f00001")});
    // Nothing but the address in the file the workstations read.
    QFile written(folder + QLatin1Char('/') + ServerFileName(Scope::Firm));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains("tajne"));
    try {
        OpenScope(Scope::Firm, folder, TestOptions(false));
        FAIL() << "opened with a password file others may read";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("chmod 600"))) << e.message().toStdString();
    }
}

} // namespace
