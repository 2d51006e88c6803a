// The administrator's services that both faces call: the word of an administrator, users
// edited, groups and their members, rights read back, the suite's switches.
#include "administrator/AdministratorLogin.h"
#include "administrator/ProgramReturn.h"
#include "administrator/RightsString.h"
#include "administrator/SuiteSwitches.h"
#include "administrator/UserRegister.h"
#include "common/Errors.h"
#include "shell/AdministratorLauncher.h"
#include "shell/LoginInterfaces.h"
#include "shell/Modules.h"
#include "support/ScriptedMessages.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::admin;
using namespace vorn::test;

namespace {

// The login dialog as a script: the pairs typed, then Cancel.
class TypedLogins : public LoginPrompt
{
public:
    // Each call to ask counts itself in asked and takes the next pair off the front. Once the list
    // is empty, it returns false, which stands for Cancel.
    explicit TypedLogins(QList<QPair<QString, QString>> typed) : m_typed(std::move(typed)) {}
    bool ask(QString* identifier, QString* password) override
    {
        ++asked;
        if (m_typed.isEmpty())
            return false;
        *identifier = m_typed.first().first;
        *password = m_typed.takeFirst().second;
        return true;
    }
    int asked = 0;

private:
    QList<QPair<QString, QString>> m_typed;
};

class AdministratorServices : public ::testing::Test
{
protected:
    // The variable is set in the constructor body, after the members are built, so it applies to
    // every password the test bodies set or check.
    AdministratorServices() { qputenv("VORN_TEST_PASSWORD_ITERATIONS", "1000"); }

    // Each test gets a fresh administrator database, and users works on that one instance.
    std::unique_ptr<Database> admin = FreshScope(Scope::Admin, QStringLiteral("administrator"));
    UserRegister users{*admin};
    ScriptedMessages messages;
};

TEST_F(AdministratorServices, OnlyAnAdministratorWithHisPasswordLogsIn)
{
    // Nobody is asked before there are users, nor for a lone administrator without a password.
    TypedLogins none({});
    // With no users at all, the result is an empty identifier, not nullopt.
    EXPECT_EQ(LogInAdministrator(*admin, none, messages), QString());
    users.addUser(
        {QStringLiteral("ADMIN"), QStringLiteral("Administrator"), {}, true, RightsString::All()});
    EXPECT_EQ(LogInAdministrator(*admin, none, messages), QStringLiteral("ADMIN"));
    EXPECT_EQ(none.asked, 0);

    users.setPassword(QStringLiteral("ADMIN"), QStringLiteral("tajne"));
    users.addUser({QStringLiteral("JAN"), QStringLiteral("Jan"), QStringLiteral("jan1"), false,
                   RightsString::All()});
    // JAN is refused for not being an administrator, and the wrong password for ADMIN is refused.
    // The third pair logs in, and the lowercase identifiers match the stored uppercase ones.
    TypedLogins typed({{QStringLiteral("jan"), QStringLiteral("jan1")},
                       {QStringLiteral("admin"), QStringLiteral("zle")},
                       {QStringLiteral("admin"), QStringLiteral("tajne")}});
    EXPECT_EQ(LogInAdministrator(*admin, typed, messages), QStringLiteral("ADMIN"));
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("Użytkownik \"JAN\" nie jest administratorem systemu."),
                           QStringLiteral("Podane hasło jest nieprawidłowe.")}));
    // An empty script means Cancel at the first prompt: the result is nullopt after exactly one
    // question. Earlier, a lone administrator without a password was asked nothing at all.
    TypedLogins cancelled({});
    users.setPassword(QStringLiteral("ADMIN"), QStringLiteral("tajne"));
    EXPECT_EQ(LogInAdministrator(*admin, cancelled, messages), std::nullopt);
    EXPECT_EQ(cancelled.asked, 1);
}

TEST_F(AdministratorServices, UserIsEditedButTheLastAdministratorStaysOne)
{
    users.addUser(
        {QStringLiteral("ADMIN"), QStringLiteral("Administrator"), {}, true, RightsString::All()});
    users.addUser({QStringLiteral("JAN"), QStringLiteral("Jan"), {}, false, RightsString::None()});
    // editUser finds JAN by a lowercase identifier, trims the name to "Jan Nowak" and stores
    // rights 41 in OPCJEAD.
    users.editUser({QStringLiteral("jan"),
                    QStringLiteral("  Jan Nowak "),
                    {},
                    true,
                    RightsString::FromList(QStringLiteral("41"))});
    const Row jan = *users.findUser(QStringLiteral("JAN"));
    EXPECT_EQ(jan.str("NAZWA"), QStringLiteral("Jan Nowak"));
    EXPECT_TRUE(IsAdministrator(jan));
    EXPECT_EQ(RightsString::ToList(jan.str("OPCJEAD")), QStringLiteral("41"));

    // Of two administrators one may stop being one, the other then may not.
    users.editUser(
        {QStringLiteral("ADMIN"), QStringLiteral("Administrator"), {}, false, RightsString::All()});
    try {
        users.editUser(
            {QStringLiteral("JAN"), QStringLiteral("Jan Nowak"), {}, false, RightsString::None()});
        FAIL() << "the last administrator was taken his flag";
    } catch (const VornError& refusal) {
        EXPECT_EQ(refusal.message(),
                  QStringLiteral("Użytkownik \"JAN\" jest jedynym "
                                 "administratorem systemu i musi nim pozostać."));
    }
    EXPECT_TRUE(IsAdministrator(*users.findUser(QStringLiteral("JAN"))));
    // An empty name raises ValidationError even when the administrator flag is kept.
    EXPECT_THROW(users.editUser({QStringLiteral("JAN"), QString(), {}, true, RightsString::None()}),
                 ValidationError);
}

TEST_F(AdministratorServices, MembershipAndRightsAreReadBackAsStored)
{
    users.addUser(
        {QStringLiteral("ADMIN"), QStringLiteral("Administrator"), {}, true, RightsString::All()});
    users.addGroup(5, RightsString::None());
    users.addGroup(3, RightsString::None());
    users.addMember(QStringLiteral("ADMIN"), 5);
    users.addMember(QStringLiteral("ADMIN"), 3);
    // groupsOf accepts any case and returns the groups in ascending order, not in the order they
    // were added.
    EXPECT_EQ(users.groupsOf(QStringLiteral("admin")), (QList<int>{3, 5}));
    users.removeMember(QStringLiteral("ADMIN"), 5);
    EXPECT_EQ(users.groupsOf(QStringLiteral("ADMIN")), (QList<int>{3}));

    users.setGroupRights(3, RightsString::FromList(QStringLiteral("41")));
    EXPECT_EQ(RightsString::ToList(users.groups().first().str("OPCJEAD")), QStringLiteral("41"));

    // Rights never granted read back as None. The user's grants and the group's grants are stored
    // apart, and a grant for 7 does not show up under 8.
    EXPECT_EQ(users.userRights(QStringLiteral("ADMIN"), ModuleST, 7), RightsString::None());
    // FromList accepts ranges, and ToList writes "1-3,81" back unchanged.
    users.grantUser(QStringLiteral("ADMIN"), ModuleST, 7, RightsString::FromList("1-3,81"));
    users.grantGroup(3, ModuleST, 7, RightsString::FromList("31"));
    EXPECT_EQ(RightsString::ToList(users.userRights(QStringLiteral("ADMIN"), ModuleST, 7)),
              QStringLiteral("1-3,81"));
    EXPECT_EQ(RightsString::ToList(users.groupRights(3, ModuleST, 7)), QStringLiteral("31"));
    EXPECT_EQ(users.groupRights(3, ModuleST, 8), RightsString::None());
}

TEST(AdministratorSwitches, EachSwitchOfTheSuiteOpensItsCommand)
{
    const struct
    {
        QStringList switches;
        AdminCommand command;
    } cases[] = {
        {{}, AdminCommand::None},
        {{"/F", "/ST"}, AdminCommand::Firms},
        {{"/firm"}, AdminCommand::Firms},
        {{"/U", "/ST"}, AdminCommand::Users},
        {{"/UZK"}, AdminCommand::Users},
        {{"/A", "/ST"}, AdminCommand::Archive},
        {{"/ARCH"}, AdminCommand::Archive},
        {{"/EST"}, AdminCommand::Export},
        {{"/R", "/ST"}, AdminCommand::Repair},
        {{"/UPGR_AD"}, AdminCommand::Upgrade},
    };
    // Each failing case is named in the output by its switches joined with spaces.
    for (const auto& c : cases)
        EXPECT_EQ(CommandOfSwitches(c.switches), c.command) << c.switches.join(' ').toStdString();
    // An unknown switch throws instead of giving AdminCommand::None, which only an empty list
    // produces.
    EXPECT_THROW(CommandOfSwitches({QStringLiteral("/X")}), ValidationError);
}

TEST(AdministratorRights, StoredStringsOfAnyToolAreReadAsRights)
{
    // Stored strings are read position by position from 1, and only the character '1' grants a
    // right. In "1 01x1", positions 1, 4 and 6 hold '1'.
    EXPECT_EQ(RightsString::ToList(RightsString::FromStored(QStringLiteral("1 01x1"))),
              QStringLiteral("1,4,6"));
    // A string of 300 ones reads as All, and an empty string reads as None.
    EXPECT_EQ(RightsString::FromStored(QString(300, QLatin1Char('1'))), RightsString::All());
    EXPECT_EQ(RightsString::FromStored({}), RightsString::None());
}

// The Administrator started by the program's hand-over offers, as it ends, to start the
// program again; it starts only on "Tak", and a program that does not start is told.
TEST(ProgramReturn, ProgramStartsAgainOnlyWhenWantedAndTheFailureIsTold)
{
    // Starter records each start as program|arguments and returns starts, so a failed start can be
    // scripted.
    struct Starter : ProcessStarter
    {
        bool startDetached(const QString& program, const QStringList& arguments) override
        {
            started << program + QLatin1Char('|') + arguments.join(QLatin1Char(','));
            return starts;
        }
        bool starts = true;
        QStringList started;
    };
    const QString program = QStringLiteral("/opt/vorn/BIN/ST/vornst");
    const QString question = QStringLiteral("Czy uruchomić ponownie program Środki Trwałe?");
    const struct
    {
        const char* name;
        QString program;
        std::optional<bool> answer; // none: nothing asked
        bool starts;
        bool started;
        QString error;
    } cases[] = {
        {"Tak", program, true, true, true, {}},
        {"Nie", program, false, true, false, {}},
        {"not handed over", {}, std::nullopt, true, false, {}},
        {"start fails", program, true, false, false,
         QStringLiteral("Nie można uruchomić programu: /opt/vorn/BIN/ST/vornst")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        // Scripting an answer also marks the case as one in which exactly one question is
        // expected.
        if (c.answer)
            messages.answer(*c.answer);
        Starter starter;
        starter.starts = c.starts;
        EXPECT_EQ(OfferProgramReturn(c.program, messages, starter), c.started);
        EXPECT_EQ(messages.questions(), c.answer ? QStringList{question} : QStringList{});
        // The program starts only on a true answer and with no arguments, so the record ends in a
        // bare '|'.
        EXPECT_EQ(starter.started, c.answer.value_or(false)
                                       ? QStringList{program + QLatin1Char('|')}
                                       : QStringList{});
        const QList<ScriptedMessages::Message> errors =
            messages.ofKind(ScriptedMessages::Kind::Error);
        // Only the first error is compared, and a case without an error expects no text.
        EXPECT_EQ(errors.isEmpty() ? QString() : errors.first().text, c.error);
    }
}

} // namespace
