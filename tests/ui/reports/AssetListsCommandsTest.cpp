/*
 * Tests the report commands that list the marked assets: the history, the tax list and the
 * operational register. The fixture shows a browser with two marked assets, one never accepted,
 * and gives the commands a workplace callback and a fixed selection of both. run triggers one
 * command, checks the refusal of the unaccepted asset and reads the first preview page. It then
 * closes the preview and returns to the browser, so the next command starts from the same state. A
 * dropped table shows how a building failure is reported.
 */
#include "ui/reports/ReportCommands.h"

#include "reports/ReportFixture.h"
#include "shell/SessionState.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/MainWindow.h"
#include "ui/host/WindowHelpers.h"
#include "ui/reports/PreviewWindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::ScriptedMessages;

class MarkedTwoBrowser : public QWidget, public AssetListWindow
{
public:
    int assetCount() const override { return 2; }
    int markedCount() const override { return 2; }
    qint64 currentAssetId() const override { return 1; }
    QList<qint64> markedAssetIds() const override { return {1, 2}; }
};

// The main window on a firm with an accepted asset (1, "Biurko", in "Pokój 12", written off
// once by 100,00) and one never accepted (2, "Krzesło"), both marked in the asset browser.
class AssetListsCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::InsertRow(*fx.db, QStringLiteral("F00003ST"),
                        {{"ID", 4}, {"ID_PARENT", 0}, {"NAZWA", "Pokój 12"}});
        fx.asset(1, QStringLiteral("Biurko"), {{"IDUZYT", 4}});
        // Asset 1 gets a type 1 event in 2022 and a type 4 event with KWOTA1 of 100,00 in 2024.
        // Asset 2 gets no events.
        fx.event(1, 1, QDate(2022, 1, 10), {{"DATA2", QDate(2022, 1, 10)}});
        fx.event(1, 4, QDate(2024, 1, 31), {{"KWOTA1", 100.0}});
        fx.asset(2, QStringLiteral("Krzesło"), {{"KOD", QVariant()}});
        state.user.Identyfikator = QStringLiteral("JANEK");
        state.user.Nazwa = QStringLiteral("Jan Kowal");
        state.user.FirmRights = QString(255, QLatin1Char('1'));
        state.firm.ID = 1;
        state.firm.NazwaPelna = QStringLiteral("Firma Testowa");
        state.year = fx.year;
        state.yearLabel = QStringLiteral("2024");
        window = std::make_unique<TfrmMainST>(
            MainWindowEnv{fx.messages, state, test::FreshDir(QStringLiteral("listcmd")), {}, {}});
        window->resize(1000, 700);
        window->show();
        // The session's workplace: the firm, the year and the user with his rights.
        commands = new ReportCommands(*window, [this]() -> std::optional<Workplace> {
            // Rebuilt on each call from the fixture's database, year and user.
            return Workplace{*fx.db,     nullptr,    state.year, {"JANEK", "Jan Kowal"},
                             state.user, fx.messages};
        });
        // Both assets, matching what the browser reports as marked.
        commands->setAssetSelection([] {
            ReportSelection s;
            s.marked = {1, 2};
            return s;
        });
        QPointer<QWidget> reference;
        window->windows().OpenOnce(reference, [] { return new MarkedTwoBrowser; });
        window->windows().ShowChild(reference);
        window->commands().updateStates();
    }

    // The command's preview once its pages are made, with the texts of its first page.
    QStringList run(const QString& command, const QString& title)
    {
        QAction* action = window->commands().action(command);
        EXPECT_TRUE(action->isEnabled()) << command.toStdString();
        action->trigger();
        // Each command names the unaccepted asset in one info window. The text is matched exactly,
        // with no space before the dash.
        EXPECT_EQ(fx.messages.ofKind(ScriptedMessages::Kind::InfoWindow).value(0).window.info,
                  QStringList{QStringLiteral("Krzesło- środek nie został przyjety")});
        QPointer<TV2Preview1> shown = window->findChild<TV2Preview1*>();
        if (!shown) {
            ADD_FAILURE() << "no preview for " << command.toStdString();
            return {};
        }
        EXPECT_EQ(shown->windowTitle(), title);
        // Waits up to qWaitFor's default timeout for page generation to end.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown->generating(); }));
        QStringList texts;
        for (const TextItem& t : shown->pages().value(0).texts)
            texts << t.text;
        // Closing must destroy the preview, and the QPointer going null proves it. Otherwise
        // findChild in the next run could meet this preview again.
        shown->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }));
        // Cleared so that the next run's first info window is its own.
        fx.messages.clear();
        // Back in the asset browser for the next command.
        window->area().setActiveSubWindow(window->area().subWindowList().value(0));
        // Recomputed so the next command's action is enabled again in front of the browser.
        window->commands().updateStates();
        return texts;
    }

    test::ReportFixture fx;
    SessionState state;
    std::unique_ptr<TfrmMainST> window;
    ReportCommands* commands = nullptr;
};

TEST_F(AssetListsCommandsTest, EachCommandPreviewsTheAcceptedAssets)
{
    const QStringList history =
        run(QStringLiteral("historia"), QStringLiteral("HISTORIA ŚRODKA TRWAŁEGO"));
    EXPECT_TRUE(history.contains(QStringLiteral("Biurko")));
    EXPECT_FALSE(history.contains(QStringLiteral("Krzesło")));
    EXPECT_TRUE(history.contains(QStringLiteral("Odpis amortyzacji księgowej")));
    // Amounts print with a space between thousands and a comma as the decimal separator.
    EXPECT_TRUE(history.contains(QStringLiteral("Kwota: 100,00")));

    // The fixture's tax values: 12 000,00 less 2 400,00.
    const QStringList list =
        run(QStringLiteral("listaP"), QStringLiteral("LISTA ŚRODKÓW TRWAŁYCH"));
    EXPECT_TRUE(list.contains(QStringLiteral("rodzaj amortyzacji (amortyzacja podatkowa)")));
    EXPECT_TRUE(list.contains(QStringLiteral("9 600,00")));
    EXPECT_TRUE(list.contains(QStringLiteral("Razem")));

    const QStringList form = run(QStringLiteral("ewidencjaOper"),
                                 QStringLiteral("EWIDENCJA OPERACYJNA ŚRODKÓW TRWAŁYCH"));
    EXPECT_TRUE(form.contains(QStringLiteral("Pokój 12")));
    // The register's period line carries dots, not dates.
    EXPECT_TRUE(form.contains(QStringLiteral("OBEJMUJE OKRES OD........... DO ..............")));
}

TEST_F(AssetListsCommandsTest, AFailureWhileBuildingIsReportedAndShowsNothing)
{
    // Dropping the table that holds Pokój 12 makes building the register fail, so the error comes
    // instead of a preview.
    fx.db->exec(QStringLiteral("DROP TABLE F00003ST"));
    window->commands().action(QStringLiteral("ewidencjaOper"))->trigger();
    EXPECT_EQ(window->findChild<TV2Preview1*>(), nullptr);
    EXPECT_EQ(fx.messages.ofKind(ScriptedMessages::Kind::Error).value(0).text,
              QStringLiteral("Błąd podczas tworzenia zestawienia."));
}

} // namespace
} // namespace vorn
