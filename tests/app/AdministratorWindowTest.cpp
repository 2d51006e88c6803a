// The windows of the desktop Administrator on an installation laid out by vornst-admin, on the
// engine of the run: a firm added and edited, a user with rights to it who can then work in
// the program as far as they reach, an archive made and restored, a repair run.
#include "CliRun.h"

#include "administrator/Installation.h"
#include "administrator/Maintenance.h"
#include "administrator/SuiteSwitches.h"
#include "common/UserRights.h"
#include "register/RecordRights.h"
#include "shell/FiscalYears.h"
#include "shell/LoginInterfaces.h"
#include "support/ScriptedMessages.h"
#include "ui/admin/AdministratorWindow.h"
#include "ui/admin/FirmWindows.h"
#include "ui/admin/FirmWorkWindow.h"
#include "ui/admin/RightsDialog.h"
#include "ui/admin/UserWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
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
