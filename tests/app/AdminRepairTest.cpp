#include "AdminTool.h"

#include "administrator/FirmRepair.h"
#include "administrator/Installation.h"
#include "shell/AdministratorLauncher.h"
#include "shell/AdministratorTables.h"
#include "shell/ConfigStore.h"
#include "shell/Modules.h"
#include "shell/Session.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The desktop program's dialogs: nothing to identify, choose or ask on the demo.
struct NoDialogs : LoginPrompt, FirmPicker, YearChooser
{
    bool ask(QString*, QString*) override { return false; }
    std::optional<qint64> pick(const QList<FirmListEntry>&, bool, const QString&, qint64) override
    {
        return std::nullopt;
    }
    std::optional<int> choose(int) override { return std::nullopt; }
};

// Starts the administrator tool as the workstation would, and lets the test wait for it.
// The program starts the desktop Administrator, which opens its repair window and waits for
// the user's "&Napraw"; the command-line tool installed beside it, given the same switches,
// repairs at once, so it stands in for the window here.
struct ToolStarter : ProcessStarter
{
    explicit ToolStarter(const AdminTool& tool) : tool(tool) {}
    bool startDetached(const QString& given, const QStringList& arguments) override
    {
        started = given;
        switches = arguments;
        const QString program =
            QFileInfo(given).dir().filePath(AdministratorLauncher::ToolFileName());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VORN_REGISTRY_DIR"), tool.dir() + QStringLiteral("/registry"));
        env.insert(QStringLiteral("VORN_LOCK_DIR"), tool.dir() + QStringLiteral("/lock"));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        return process.waitForStarted();
    }
    const AdminTool& tool;
    QString started;
    QStringList switches;
    QProcess process;
};

class AdminRepair : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
        qputenv("VORN_LOCK_DIR", (tool.dir() + QStringLiteral("/lock")).toUtf8());
        config = OpenConfigStore(tool.dir() + QStringLiteral("/registry"));
        // Accumulated depreciation that does not follow from the opening balance (100,00 book,
        // 50,00 tax) and the write-offs (none): the repair makes it 100,00 and 50,00 again.
        tool.firm(1)->exec(QStringLiteral(
            "UPDATE F00004ST SET KWOTABOB = 100, KWOTABOP = 50, DOTYCHCZAS_UMORZ = 7.77, "
            "ZAKTUAL_UMORZ = 7.77, POD_DOT_UMORZ = 1, POD_ZAKTUAL_UMORZ = 1 WHERE ID = 1"));
    }

    std::unique_ptr<Session> desktop(ProcessStarter& starter)
    {
        SessionOptions options;
        options.singleInstance = false;
        return std::make_unique<Session>(*config, SessionUi{messages, dialogs, dialogs, dialogs},
                                         workstation, starter, options);
    }

    double accumulated(const char* column) const
    {
        return tool.firm(1)
            ->scalar(QStringLiteral("SELECT %1 FROM F00004ST WHERE ID = 1")
                         .arg(QString::fromLatin1(column)))
            .toDouble();
    }
    int logins() const
    {
        return tool.admin()->scalar(QStringLiteral("SELECT COUNT(*) FROM D00011AD")).toInt();
    }

    AdminTool tool;
    std::unique_ptr<ConfigStore> config;
    ScriptedMessages messages;
    NoDialogs dialogs;
    FixedWorkstation workstation{QStringLiteral("STACJA1"), QStringLiteral("10.0.0.1")};
};

// "Naprawa baz danych" closes the program and starts the tool with "/R /ST"; the program logs
// out only as it ends, after the tool has started. The tool waits for it, repairs, reports,
// and leaves nothing behind that would keep the program from starting again.
TEST_F(AdminRepair, HandOverFromTheProgramRepairsAndTheProgramStartsAgain)
{
    ToolStarter starter(tool);
    auto program = desktop(starter);
    ASSERT_TRUE(program->Start());
    ASSERT_EQ(logins(), 1);
    bool closed = false;
    ASSERT_TRUE(program->launcher()->StartAdministrator(
        QStringLiteral("/R /ST"), [&] { closed = true; }, false));
    EXPECT_TRUE(closed);
    program->Shutdown();
    ASSERT_TRUE(starter.process.waitForFinished(60000));

    EXPECT_EQ(QFileInfo(starter.started).fileName(), AdministratorLauncher::ProgramFileName());
    EXPECT_EQ(starter.switches, (QStringList{QStringLiteral("/R"), QStringLiteral("/ST")}));
    const QString out = QString::fromUtf8(starter.process.readAllStandardOutput());
    const QString err = QString::fromUtf8(starter.process.readAllStandardError());
    EXPECT_EQ(starter.process.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Firma nr 1:"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Poprawność kluczy głównych")));
    EXPECT_TRUE(out.contains(QStringLiteral("Poprawność planów amortyzacji.")));
    EXPECT_DOUBLE_EQ(accumulated("DOTYCHCZAS_UMORZ"), 100.0);
    EXPECT_DOUBLE_EQ(accumulated("ZAKTUAL_UMORZ"), 100.0);
    EXPECT_DOUBLE_EQ(accumulated("POD_DOT_UMORZ"), 50.0);
    EXPECT_EQ(logins(), 0);

    auto again = desktop(starter);
    EXPECT_TRUE(again->Start()) << messages.messages().size();
    again->Shutdown();
}

// The repair runs only while nobody else works; refused, it changes nothing and gives the
// module back.
TEST_F(AdminRepair, RefusedWhileOthersWorkAndTheModuleIsGivenBack)
{
    struct
    {
        const char* name;
        const char* user;
        const char* computer;
        bool holdsModule;
        const char* refusal; // empty: the repair runs
    } cases[] = {
        {"another user works", "JAN", "STACJA2", false, "pracują inni użytkownicy: JAN (STACJA2)"},
        {"another holds the module", "EWA", "STACJA3", true, "Użytkownik \"EWA\" wykonuje"},
        {"a repair elsewhere", "NAPRAWA", "STACJA4", true, "trwa już na stanowisku STACJA4"},
        {"this workstation's repair cut short", "NAPRAWA", "STACJA1", true, ""},
    };
    const admin::Installation installation(tool.root());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoginRecord other;
        other.module = ModuleCode(ModuleST);
        other.user = QString::fromLatin1(c.user);
        other.loginTime = QDateTime::currentDateTime();
        other.computer = QString::fromLatin1(c.computer);
        other.ip = QStringLiteral("10.0.0.1");
        other.holdsModule = c.holdsModule;
        AdministratorTables(*tool.admin()).addLogin(other);

        const admin::FirmRepair repair(installation, QDateTime::currentDateTime(), workstation,
                                       messages, 0);
        const QString refusal = QString::fromUtf8(c.refusal);
        if (refusal.isEmpty()) {
            EXPECT_TRUE(repair.run({}).complete);
            EXPECT_DOUBLE_EQ(accumulated("DOTYCHCZAS_UMORZ"), 100.0);
            EXPECT_EQ(logins(), 0);
            continue;
        }
        try {
            repair.run({});
            ADD_FAILURE() << "repaired while " << c.name;
        } catch (const VornError& e) {
            EXPECT_TRUE(e.message().contains(refusal)) << e.message().toStdString();
        }
        EXPECT_DOUBLE_EQ(accumulated("DOTYCHCZAS_UMORZ"), 7.77);
        EXPECT_EQ(logins(), 1); // only the other's row
        AdministratorTables(*tool.admin()).removeLogin(other.module, other.user);
    }
}

} // namespace
