#include "AdminTool.h"

#include "store/Schema.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace vorn::test {

QString ToolBinary()
{
    const QString buildDir = qEnvironmentVariable("VORN_TEST_BINARY_DIR");
    if (buildDir.isEmpty())
        return QStringLiteral(VORN_ADMIN_BINARY);
    return buildDir + QStringLiteral("/src/app/admin/vornst-admin");
}

AdminTool::AdminTool(const QString& base) : m_dir(FreshDir(QStringLiteral("admin"), base))
{
    QDir().mkpath(m_dir + QStringLiteral("/lock"));
}

ToolResult AdminTool::run(const QStringList& given, const QByteArray& input,
                          const QMap<QString, QString>& environment) const
{
    QStringList args = given;
    // On the run's server every installation lays out its data in a database of its own.
    // Laid out again, it stays where it is.
    if (TestOnServer() && args.size() > 1 && args.first() == QLatin1String("init") &&
        !args.contains(QLatin1String("--server")) &&
        !ScopeDatabaseExists(Scope::Admin, args.at(1) + QStringLiteral("/DATA/AD"))) {
        ServerAddress server = TestServer();
        server.database = NewTestDatabaseName();
        args << QStringLiteral("--server") << server.url();
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VORN_REGISTRY_DIR"), m_dir + QStringLiteral("/registry"));
    env.insert(QStringLiteral("VORN_LOCK_DIR"), m_dir + QStringLiteral("/lock"));
    // Password digests as the program makes them, with fewer iterations to keep tests fast.
    env.insert(QStringLiteral("VORN_TEST_PASSWORD_ITERATIONS"), QStringLiteral("1000"));
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    process.start(ToolBinary(), args);
    if (!process.waitForStarted())
        return {-1, {}, ToolBinary() + QStringLiteral(": ") + process.errorString()};
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

ToolResult AdminTool::ok(const QStringList& args, const QByteArray& input) const
{
    ToolResult r = run(args, input);
    EXPECT_EQ(r.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString() << "\n"
                             << r.err.toStdString();
    return r;
}

std::unique_ptr<Database> AdminTool::admin() const
{
    return OpenScope(Scope::Admin, root() + QStringLiteral("/DATA/AD"));
}

std::unique_ptr<Database> AdminTool::global() const
{
    return OpenScope(Scope::Global, GlobalFolder(root()));
}

std::unique_ptr<Database> AdminTool::firm(int number) const
{
    return OpenScope(Scope::Firm, FirmFolder(root(), number));
}

} // namespace vorn::test
