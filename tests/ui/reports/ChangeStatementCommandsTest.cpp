/*
 * Tests the four change statement commands, each asking for a group or kind node and previewing
 * the value or depreciation changes under it. The fixture builds a two-level group tree with an
 * accepted desk outside both groups. choose replaces chooseNode so the node comes from the test
 * and each question is counted. Previews are read from their first page after generation, then
 * removed so the next command's preview is the one found. Further cases cover a node with nothing
 * under it, a cancelled choice and a dropped table.
 */
#include "ui/reports/ChangeStatementCommands.h"

#include "reports/ReportFixture.h"
#include "shell/SessionState.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/MainWindow.h"
#include "ui/reports/PreviewWindow.h"

#include <QAction>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::ScriptedMessages;

// The main window on a firm with the groups GRUPY (0) > Biuro (1) and an accepted desk
// ("Biurko", 12 000,00, accepted in 2022) in no group.
class ChangeStatementCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::InsertRow(*fx.db, QStringLiteral("F00002ST"),
                        {{"ID", 0}, {"ID_PARENT", -1}, {"NAZWA", "GRUPY"}});
        test::InsertRow(*fx.db, QStringLiteral("F00002ST"),
                        {{"ID", 1}, {"ID_PARENT", 0}, {"NAZWA", "Biuro"}});
        fx.asset(1, QStringLiteral("Biurko"));
        fx.event(1, 1, QDate(2022, 1, 10), {{"KWOTA1", 12000.0}, {"KWOTA7", 12000.0}});
        state.user.Identyfikator = QStringLiteral("JANEK");
        state.user.Nazwa = QStringLiteral("Jan Kowal");
        state.user.FirmRights = QString(255, QLatin1Char('1'));
        state.firm.NazwaPelna = QStringLiteral("Firma Testowa");
        state.year = fx.year;
        state.yearLabel = QStringLiteral("2024");
        window = std::make_unique<TfrmMainST>(
            MainWindowEnv{fx.messages, state, test::FreshDir(QStringLiteral("chgcmd")), {}, {}});
        window->resize(1000, 700);
        window->show();
        // Each call builds a fresh environment holding the firm database and the scripted
        // messages.
        commands = new ChangeStatementCommands(*window, [this] {
            RegisterWindowEnv env;
            env.firm = fx.db.get();
            env.messages = &fx.messages;
            return env;
        });
        // The root is the default choice, set before the action states are computed.
        choose(true, 0, "GRUPY");
        window->commands().updateStates();
    }

    void choose(bool groups, qint64 id, const char* name)
    {
        // Replaces the node dialog: each call adds one to asked and answers with the given node,
        // whose groups flag tells a group from a kind.
        commands->chooseNode = [this, groups, id, name](const RegisterWindowEnv&, QWidget*) {
            ++asked;
            return std::optional<GroupOrKindChoice>(
                GroupOrKindChoice{groups, id, QString::fromUtf8(name)});
        };
    }

    TV2Preview1* preview() const { return window->findChild<TV2Preview1*>(); }

    QStringList pageTexts(TV2Preview1& shown) const
    {
        // Waits up to five seconds for page generation before reading the first page.
        EXPECT_TRUE(QTest::qWaitFor([&shown] { return !shown.generating(); }, 5000));
        QStringList texts;
        for (const TextItem& t : shown.pages().value(0).texts)
            texts << t.text;
        return texts;
    }

    test::ReportFixture fx;
    SessionState state;
    std::unique_ptr<TfrmMainST> window;
    ChangeStatementCommands* commands = nullptr;
    int asked = 0;
};

// Every command asks for the node and previews its statement: the desk in no group opens the
// root's line with 12 000,00, Biuro has its line with zeros.
TEST_F(ChangeStatementCommandsTest, EachCommandAsksForTheNodeAndOpensThePreview)
{
    const struct
    {
        const char* command;
        const char* title;
        const char* subtitle;
    } commandsOf[] = {
        {"zmianyWartosciB", "ZESTAWIENIE ZMIAN WARTOŚCI ŚRODKÓW TRWAŁYCH",
         "Amortyzacja księgowa na rok 2024"},
        {"zmianyWartosciP", "ZESTAWIENIE ZMIAN WARTOŚCI ŚRODKÓW TRWAŁYCH",
         "Amortyzacja podatkowa na rok 2024"},
        {"zmianyUmorzeniaB", "ZESTAWIENIE ZMIAN UMORZENIA ŚRODKÓW TRWAŁYCH",
         "Amortyzacja księgowa na rok 2024"},
        {"zmianyUmorzeniaP", "ZESTAWIENIE ZMIAN UMORZENIA ŚRODKÓW TRWAŁYCH",
         "Amortyzacja podatkowa na rok 2024"},
    };
    for (const auto& c : commandsOf) {
        SCOPED_TRACE(c.command);
        // Reset per command, so each must ask exactly once.
        asked = 0;
        QAction* action = window->commands().action(QString::fromLatin1(c.command));
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(asked, 1);
        QPointer<TV2Preview1> shown = preview();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->windowTitle(), QString::fromUtf8(c.title));
        const QStringList texts = pageTexts(*shown);
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.subtitle)));
        // The chosen node's name heads the page, and Biuro appears as a line under it.
        EXPECT_TRUE(texts.contains(QStringLiteral("Dla grupy : GRUPY")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Biuro")));
        // Only the value statements are checked for the desk's 12 000,00.
        if (QByteArray(c.command).startsWith("zmianyWartosci")) {
            EXPECT_TRUE(texts.contains(QStringLiteral("12 000,00")));
        }
        shown->close();
        // If close already destroyed the preview, the QPointer is null and delete does nothing.
        // Otherwise the preview is removed, since preview() returns the first matching child and
        // would find it again.
        delete shown.data();
    }
    // None of the four commands may have produced any message.
    EXPECT_TRUE(fx.messages.texts().isEmpty());
}

// A node without assets and children is told and shows nothing; a cancelled choice shows
// nothing either; a failure while building is "Błąd podczas tworzenia zestawienia.".
TEST_F(ChangeStatementCommandsTest, NothingToShowACancelAndAFailure)
{
    choose(true, 1, "Biuro");
    // Biuro has no assets and no children, so only the message appears.
    window->commands().action(QStringLiteral("zmianyWartosciB"))->trigger();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(fx.messages.texts(),
              QStringList{QStringLiteral("Brak środków trwałych we wskazanych grupach.")});

    // A chooser that returns no node acts as a cancelled choice.
    commands->chooseNode = [](const RegisterWindowEnv&, QWidget*) {
        return std::optional<GroupOrKindChoice>();
    };
    window->commands().action(QStringLiteral("zmianyUmorzeniaB"))->trigger();
    EXPECT_EQ(preview(), nullptr);
    // Messages are not cleared, so a count of 1 means the cancel added none.
    EXPECT_EQ(fx.messages.texts().size(), 1);

    choose(true, 0, "GRUPY");
    // With F00007ST gone, building the root's statement fails.
    fx.db->exec(QStringLiteral("DROP TABLE F00007ST"));
    window->commands().action(QStringLiteral("zmianyUmorzeniaP"))->trigger();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(fx.messages.ofKind(ScriptedMessages::Kind::Error).value(0).text,
              QStringLiteral("Błąd podczas tworzenia zestawienia."));
}

} // namespace
} // namespace vorn
