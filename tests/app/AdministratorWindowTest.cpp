// The windows of the desktop Administrator on an installation laid out by vornst-admin, on the
// engine of the run: a firm added and edited, a user with rights to it who can then work in
// the program as far as they reach, an archive made and restored, a repair run.
#include "CliRun.h"

#include "administrator/Installation.h"
#include "administrator/Maintenance.h"
#include "administrator/SuiteSwitches.h"
#include "common/OperationRights.h"
#include "common/UserRights.h"
#include "register/RecordRights.h"
#include "shell/AdministratorLauncher.h"
#include "shell/Commands.h"
#include "shell/ConfigStore.h"
#include "shell/FiscalYears.h"
#include "shell/LoginInterfaces.h"
#include "shell/Session.h"
#include "support/ScriptedMessages.h"
#include "ui/admin/AdministratorWindow.h"
#include "ui/admin/FirmWindows.h"
#include "ui/admin/FirmWorkWindow.h"
#include "ui/admin/RightsDialog.h"
#include "ui/admin/UserWindows.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/MainWindow.h"
#include "ui/main/MainCommands.h"
#include "ui/register/TfrmSrodkiKart.h"
#include "ui/session/LoginDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

QDateTime wholeSeconds()
{
    QDateTime now = QDateTime::currentDateTime();
    return now.addMSecs(-now.time().msec());
}

// The firm chooser of the desktop program: firm 2, when it is offered.
struct FirmTwoPicker : FirmPicker
{
    std::optional<qint64> pick(const QList<FirmListEntry>& firms, bool, const QString&,
                               qint64) override
    {
        for (const FirmListEntry& firm : firms)
            if (firm.numer == 2)
                return firm.id;
        return std::nullopt;
    }
};

// A firm with one year opens it without asking; nothing else is chosen here.
struct NoYearChooser : YearChooser
{
    std::optional<int> choose(int) override { return std::nullopt; }
};

struct NoProcesses : ProcessStarter
{
    bool startDetached(const QString& program, const QStringList&) override
    {
        started << program;
        return false;
    }
    QStringList started;
};

// Types the identifier and the password into the identification dialog once it is shown, and
// confirms it as the user does.
class LoginTyping
{
public:
    LoginTyping(QString user, QString password)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, user, password] {
            auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
            if (!login)
                return;
            m_timer.stop();
            QTest::keyClicks(login->identifierEdit(), user);
            QTest::keyClicks(login->passwordEdit(), password);
            login->confirm();
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

// The demo installation (ADMIN, an administrator without a password, and firm 1), and the
// windows' place over it.
class AdministratorWindows : public ::testing::Test
{
protected:
    AdministratorWindows()
    {
        qputenv("VORN_TEST_PASSWORD_ITERATIONS", "1000");
        tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
    }

    AdminPlace place() { return AdminPlace{installation, workstation, messages, wholeSeconds}; }

    // vornst-cli as a user of firm `firm`.
    ToolResult as(const QString& user, const QString& password, int firm, QStringList args,
                  const QByteArray& input = {}) const
    {
        args << QStringLiteral("--user") << user << QStringLiteral("--firm")
             << QString::number(firm);
        if (!password.isEmpty())
            args << QStringLiteral("--password") << password;
        return RunCli(tool, args, input);
    }

    // Firm 2 added in its window, then its names edited there.
    void addFirmTwo()
    {
        TfrmFirma added(place(), 0);
        added.numberEdit()->setValue(2);
        added.fullNameEdit()->setText(QStringLiteral("Piekarnia Pod Lipą Sp. z o.o."));
        added.confirm();
        ASSERT_EQ(added.result(), QDialog::Accepted) << messages.texts().join('\n').toStdString();
    }

    // The desktop program's main window as `user` sees it after logging in to firm 2; its
    // asset browser open.
    void expectDesktopFollowsRights(const QString& user, const QString& password);

    AdminTool tool;
    admin::Installation installation{tool.root()};
    FixedWorkstation workstation{QStringLiteral("STACJA1"), QStringLiteral("10.0.0.1")};
    ScriptedMessages messages;
};

TEST_F(AdministratorWindows, FirmIsAddedInItsWindowAndItsNamesEdited)
{
    addFirmTwo();
    TfrmFirmy firms(place());
    ASSERT_EQ(firms.list()->topLevelItemCount(), 2);
    EXPECT_EQ(firms.list()->topLevelItem(1)->text(1),
              QStringLiteral("Piekarnia Pod Lipą Sp. z o.o."));

    // The same number again is refused and the dialog stays open.
    TfrmFirma again(place(), 0);
    again.numberEdit()->setValue(2);
    again.fullNameEdit()->setText(QStringLiteral("Inna"));
    again.confirm();
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_EQ(messages.texts().last(), QStringLiteral("Firma o numerze 2 już istnieje."));

    TfrmFirma edited(place(), 2);
    EXPECT_FALSE(edited.numberEdit()->isEnabled());
    EXPECT_EQ(edited.fullNameEdit()->text(), QStringLiteral("Piekarnia Pod Lipą Sp. z o.o."));
    edited.shortNameEdit()->setText(QStringLiteral("Piekarnia"));
    edited.confirm();
    ASSERT_EQ(edited.result(), QDialog::Accepted);
    firms.reload();
    EXPECT_EQ(firms.list()->topLevelItem(1)->text(1), QStringLiteral("Piekarnia"));
    // The new firm has its tables and what every firm starts with.
    EXPECT_GT(tool.firm(2)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00014ST")).toInt(), 0);
}

void AdministratorWindows::expectDesktopFollowsRights(const QString& user, const QString& password)
{
    qputenv("VORN_LOCK_DIR", (tool.dir() + QStringLiteral("/lock")).toUtf8());
    const auto config = OpenConfigStore(tool.dir() + QStringLiteral("/registry"));
    TfrmLogin login(messages);
    FirmTwoPicker picker;
    NoYearChooser years;
    NoProcesses processes;
    SessionOptions options;
    options.singleInstance = false;
    Session session(*config, SessionUi{messages, login, picker, years}, workstation, processes,
                    options);
    session.skipArchiveReminder();
    const LoginTyping typing(user, password);
    ASSERT_TRUE(session.Start()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(session.state().user.Identyfikator, user);
    EXPECT_EQ(session.state().firm.Numer, 2);

    TfrmMainST window(
        MainWindowEnv{messages, session.state(), tool.dir(), QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{&session, session.launcher(), &years, nullptr,
                                                    QStringLiteral("0.1.0")});
    window.resize(1000, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.showSession();
    QAction* assets = window.commands().action(QStringLiteral("srodkiTrwale"));
    ASSERT_TRUE(assets->isEnabled());
    assets->trigger();
    auto* browser = window.findChild<TfrmSrodkiKart*>();
    ASSERT_NE(browser, nullptr);
    window.commands().updateStates();
    // Right 1: a new asset; not 2 or 3: no editing or deleting of the asset he entered.
    ASSERT_EQ(browser->assetCount(), 1);
    EXPECT_TRUE(browser->findChild<QPushButton*>(QStringLiteral("btnNowy"))->isEnabled());
    EXPECT_FALSE(browser->findChild<QPushButton*>(QStringLiteral("btnEdycja"))->isEnabled());
    EXPECT_FALSE(browser->findChild<QPushButton*>(QStringLiteral("btnUsun"))->isEnabled());
    // Commands whose right is part of their state are disabled; the operations are refused
    // when run.
    for (const char* id : {"parametry", "zamkniecie", "wzorce"})
        EXPECT_FALSE(window.commands().action(QString::fromLatin1(id))->isEnabled()) << id;
    for (const char* id : {"przyjecie", "umorzenie", "zmianaMiejsca"}) {
        SCOPED_TRACE(id);
        QAction* operation = window.commands().action(QString::fromLatin1(id));
        ASSERT_TRUE(operation->isEnabled());
        const qsizetype told = messages.messages().size();
        operation->trigger();
        ASSERT_EQ(messages.messages().size(), told + 1);
        EXPECT_TRUE(messages.texts().last().contains(QStringLiteral("Brak uprawnień")))
            << messages.texts().last().toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(AdministratorWindows, FirmsDataForTheTaxOfficeAreEditedInItsWindow)
{
    addFirmTwo();
    const auto shown = [this] {
        const ToolResult r = tool.ok({"firm", "show", "2", "--json"});
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    };
    // Each field as typed and as `firm show` then reads it: the NIP as its ten digits.
    const struct
    {
        const char* option;
        const char* typed;
        const char* stored;
    } fields[] = {
        {"nip", "526-104-08-28", "5261040828"},
        {"regon", "016385358", "016385358"},
        {"tax-office", "1435", "1435"},
        {"province", "mazowieckie", "mazowieckie"},
        {"county", "warszawski", "warszawski"},
        {"commune", "Piaseczno", "Piaseczno"},
        {"city", "Piaseczno", "Piaseczno"},
        {"street", " Lipowa ", "Lipowa"},
        {"house", "12A", "12A"},
        {"flat", "3", "3"},
        {"postcode", "05-500", "05-500"},
    };
    {
        TfrmFirma edited(place(), 2);
        for (const auto& f : fields) {
            ASSERT_NE(edited.jpkEdit(f.option), nullptr) << f.option;
            edited.jpkEdit(f.option)->setText(QString::fromUtf8(f.typed));
        }
        EXPECT_EQ(edited.jpkEdit(QStringLiteral("name")), nullptr); // the full name above
        edited.fullNameEdit()->setText(QStringLiteral("Piekarnia Pod Lipą Spółka z o.o."));
        edited.confirm();
        ASSERT_EQ(edited.result(), QDialog::Accepted) << messages.texts().join('\n').toStdString();
    }
    QJsonObject firm = shown();
    EXPECT_EQ(firm.value("name").toString(), QStringLiteral("Piekarnia Pod Lipą Spółka z o.o."));
    for (const auto& f : fields)
        EXPECT_EQ(firm.value(QString::fromLatin1(f.option)).toString(), QString::fromUtf8(f.stored))
            << f.option;

    // Opened again it shows what is stored; a bad NIP is told and nothing of the dialog is
    // saved, not even the new short name.
    TfrmFirma again(place(), 2);
    EXPECT_EQ(again.jpkEdit(QStringLiteral("nip"))->text(), QStringLiteral("5261040828"));
    EXPECT_EQ(again.jpkEdit(QStringLiteral("city"))->text(), QStringLiteral("Piaseczno"));
    again.jpkEdit(QStringLiteral("nip"))->setText(QStringLiteral("5261040827"));
    again.jpkEdit(QStringLiteral("city"))->setText(QStringLiteral("Radom"));
    again.shortNameEdit()->setText(QStringLiteral("Lipa"));
    again.confirm();
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_EQ(messages.texts().last(), QStringLiteral("NIP 5261040827 ma błędną cyfrę kontrolną."));
    firm = shown();
    EXPECT_EQ(firm.value("nip").toString(), QStringLiteral("5261040828"));
    EXPECT_EQ(firm.value("city").toString(), QStringLiteral("Piaseczno"));
    TfrmFirmy firms(place());
    EXPECT_EQ(firms.list()->topLevelItem(1)->text(1),
              QStringLiteral("Piekarnia Pod Lipą Sp. z o.o."));
    EXPECT_EQ(firms.list()->topLevelItem(1)->text(2),
              QStringLiteral("Piekarnia Pod Lipą Spółka z o.o."));

    // A new firm with a bad postcode is not added at all.
    TfrmFirma refused(place(), 0);
    refused.numberEdit()->setValue(3);
    refused.fullNameEdit()->setText(QStringLiteral("Młyn"));
    refused.jpkEdit(QStringLiteral("postcode"))->setText(QStringLiteral("05500"));
    refused.confirm();
    EXPECT_NE(refused.result(), QDialog::Accepted);
    EXPECT_EQ(messages.texts().last(),
              QStringLiteral("Kod pocztowy należy podać w postaci 00-000."));
    firms.reload();
    EXPECT_EQ(firms.list()->topLevelItemCount(), 2);
    EXPECT_NE(tool.run({"firm", "show", "3"}).exitCode, 0);
}

TEST_F(AdministratorWindows, UserGivenRightsInTheWindowsWorksAsFarAsTheyReach)
{
    addFirmTwo();
    // Every right to the new firm for the administrator, who opens its first year.
    TfrmUprawnienia own(place(), RightsTarget{2, QStringLiteral("ADMIN"), {}});
    own.checkAll(true);
    own.confirm();
    ASSERT_EQ(own.result(), QDialog::Accepted) << messages.texts().join('\n').toStdString();
    const QString year = QString::number(QDate::currentDate().year());
    const ToolResult opened =
        as(QStringLiteral("ADMIN"), {}, 2,
           {"year", "add", "--rok", year, "--start", "01-01-" + year, "--end", "31-12-" + year});
    ASSERT_EQ(opened.exitCode, 0) << opened.err.toStdString();

    TfrmUzytkownik user(place(), {});
    user.identifierEdit()->setText(QStringLiteral("jan"));
    user.nameEdit()->setText(QStringLiteral("Jan Kowalski"));
    user.passwordEdit()->setText(QStringLiteral("lipa1"));
    user.repeatedEdit()->setText(QStringLiteral("lipa2"));
    user.confirm();
    EXPECT_NE(user.result(), QDialog::Accepted);
    EXPECT_EQ(messages.texts().last(), QStringLiteral("Hasło i jego powtórzenie nie są zgodne."));
    EXPECT_EQ(user.passwordEdit()->echoMode(), QLineEdit::Password);
    user.repeatedEdit()->setText(QStringLiteral("lipa1"));
    user.confirm();
    ASSERT_EQ(user.result(), QDialog::Accepted) << messages.texts().join('\n').toStdString();

    // Right 1 (new assets) to firm 2, nothing else.
    TfrmUprawnienia rights(place(), RightsTarget{2, QStringLiteral("JAN"), {}});
    EXPECT_FALSE(rights.shown(kRightNewRecord));
    rights.setShown(kRightNewRecord, true);
    rights.confirm();
    ASSERT_EQ(rights.result(), QDialog::Accepted) << messages.texts().join('\n').toStdString();
    TfrmUprawnienia reread(place(), RightsTarget{2, QStringLiteral("JAN"), {}});
    EXPECT_TRUE(reread.shown(kRightNewRecord));
    EXPECT_FALSE(reread.shown(kRightEditRecord));

    // He enters an asset, and is refused a new year (right 81) and firm 1 (no rights there).
    const QByteArray lamp = QStringLiteral("{\"OKRESLENIE\": \"Lampa\", \"NUMER_EWID\": \"L/1\", "
                                           "\"WARTOSC_POCZ\": 100, \"STAWKA\": 20, "
                                           "\"DATA_NABYCIA\": \"%1-01-02\", \"DATA_PRZYJ\": "
                                           "\"%1-01-02\"}")
                                .arg(year)
                                .toUtf8();
    const ToolResult entered =
        as(QStringLiteral("JAN"), QStringLiteral("lipa1"), 2, {"asset", "add"}, lamp);
    EXPECT_EQ(entered.exitCode, 0) << entered.err.toStdString();
    const ToolResult newYear = as(QStringLiteral("JAN"), QStringLiteral("lipa1"), 2,
                                  {"year", "add", "--rok", QString::number(year.toInt() + 1),
                                   "--end", "31-12-" + QString::number(year.toInt() + 1)});
    EXPECT_EQ(newYear.exitCode, 1);
    EXPECT_TRUE(newYear.err.contains(QStringLiteral("Brak uprawnień")))
        << newYear.err.toStdString();
    const ToolResult otherFirm =
        as(QStringLiteral("JAN"), QStringLiteral("lipa1"), 1, {"year", "list"});
    EXPECT_NE(otherFirm.exitCode, 0);
    // A wrong password lets nobody in.
    EXPECT_NE(as(QStringLiteral("JAN"), QStringLiteral("zle"), 2, {"year", "list"}).exitCode, 0);

    // In the desktop program too he may do what right 1 allows and nothing else.
    expectDesktopFollowsRights(QStringLiteral("JAN"), QStringLiteral("lipa1"));
}

TEST_F(AdministratorWindows, ArchiveIsMadeWithItsProgressAndRestoredWithTheFirmsData)
{
    const auto assets = [this] {
        return tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00004ST")).toInt();
    };
    const int before = assets();
    ASSERT_GT(before, 0);
    TfrmPraceFirm archive(place(), admin::AdminCommand::Archive);
    ASSERT_EQ(archive.list()->topLevelItem(0)->text(2), QStringLiteral("nigdy"));
    archive.markOnly({1});
    ASSERT_TRUE(archive.run()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(archive.progress()->value(), archive.progress()->maximum());
    EXPECT_TRUE(archive.report().startsWith(QStringLiteral("Firma nr 1: kopia danych w ")));
    EXPECT_NE(archive.list()->topLevelItem(0)->text(2), QStringLiteral("nigdy"));
    const admin::Maintenance maintenance(installation, wholeSeconds());
    ASSERT_EQ(maintenance.archivesOf(1).size(), 1);

    // Changed after the copy, then put back as it was.
    tool.firm(1)->exec(QStringLiteral("DELETE FROM F00004ST WHERE ID = (SELECT MIN(ID) FROM "
                                      "F00004ST)"));
    ASSERT_EQ(assets(), before - 1);
    messages.answer(true);
    ASSERT_TRUE(archive.restore(maintenance.archivesOf(1).first().folder))
        << messages.texts().join('\n').toStdString();
    EXPECT_EQ(assets(), before);
    EXPECT_TRUE(archive.report().startsWith(QStringLiteral("Firma nr 1: dane odtworzono")));
    // The module is free again: the program may be started at once.
    EXPECT_EQ(as(QStringLiteral("ADMIN"), {}, 1, {"year", "list"}).exitCode, 0);
}

TEST_F(AdministratorWindows, RepairRunsOverTheMarkedFirmsAndItsReportIsSaved)
{
    TfrmPraceFirm repair(place(), admin::AdminCommand::Repair);
    repair.markOnly({1});
    ASSERT_TRUE(repair.run()) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(repair.report().startsWith(QStringLiteral("Firma nr 1:")));
    EXPECT_TRUE(repair.report().contains(
        QStringLiteral("Kwoty odpisów sprawdzone i zaokrąglone do groszy.")));
    const QString file = tool.dir() + QStringLiteral("/naprawa.txt");
    ASSERT_TRUE(repair.saveReport(file));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(saved.readAll()).startsWith(QStringLiteral("Firma nr 1:")));
    // The exclusive access ended with the repair.
    EXPECT_EQ(as(QStringLiteral("ADMIN"), {}, 1, {"year", "list"}).exitCode, 0);
}

// Started by the program's hand-over, the Administrator ends with the question whether to
// start the program again; asked once, however the window is closed.
TEST_F(AdministratorWindows, EndedAfterTheHandOverItOffersTheProgramAgain)
{
    const QString program = QStringLiteral("/opt/vorn/BIN/ST/vornst");
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Tak" : "Nie");
        messages.clear();
        NoProcesses starter;
        TfrmAdministrator window(place(), QStringLiteral("ADMIN"));
        window.offerReturnTo(program, starter);
        window.show();
        messages.answer(yes);
        window.findChild<QAction*>(QStringLiteral("actKoniec"))->trigger();
        EXPECT_FALSE(window.isVisible());
        window.close();
        EXPECT_EQ(messages.questions(),
                  QStringList{QStringLiteral("Czy uruchomić ponownie program Środki Trwałe?")});
        EXPECT_EQ(starter.started, yes ? QStringList{program} : QStringList{});
    }
}

TEST_F(AdministratorWindows, EachSwitchOfTheSuiteOpensItsWindowFromTheMainWindow)
{
    const struct
    {
        QStringList switches;
        const char* caption;
    } cases[] = {
        {{"/F", "/ST"}, "FIRMY"},
        {{"/U", "/ST"}, "UŻYTKOWNICY"},
        {{"/A", "/ST"}, "ARCHIWIZACJA"},
        {{"/EST"}, "EKSPORT DO VORN-FK"},
        {{"/R", "/ST"}, "NAPRAWA BAZ DANYCH"},
        {{"/UPGR_AD"}, "AKTUALIZACJA BAZ DANYCH"},
    };
    TfrmAdministrator window(place(), QStringLiteral("ADMIN"));
    for (const auto& c : cases) {
        QString shown;
        // The window opens modal over the main window; it is looked at and closed.
        QTimer::singleShot(0, [&shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->windowTitle();
                modal->close();
            }
        });
        window.open(admin::CommandOfSwitches(c.switches));
        EXPECT_EQ(shown, QString::fromUtf8(c.caption)) << c.switches.join(' ').toStdString();
    }
}

} // namespace
