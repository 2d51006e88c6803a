/*
 * Tests the main window's report commands (the asset card, the global and annual depreciation
 * plans and the registers) and the dialogs TfrmWyborLat and TfrmDlgWydrukPlanu that choose their
 * options. The fixture builds a main window on the report fixture's firm, attaches ReportCommands
 * with a workplace callback and a selection of assets 1 and 2, and shows an asset browser so the
 * commands are enabled. The chooseYears and chooseTotals hooks stand in place of the dialogs. In
 * each test the command either lists the refused asset in an info window and opens a TV2Preview1
 * in an MDI subwindow, or opens nothing when the choice is cancelled or building fails. The dialog
 * tests answer the real modal dialogs from a zero-delay timer.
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
#include "ui/reports/TfrmDlgWydrukPlanu.h"
#include "ui/reports/TfrmWyborLat.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::ScriptedMessages;

// Fixed answers: two assets, both marked, the current one 1. It overrides only counts and ids.
class FakeAssetBrowser : public QWidget, public AssetListWindow
{
public:
    int assetCount() const override { return 2; }
    int markedCount() const override { return 2; }
    qint64 currentAssetId() const override { return 1; }
    QList<qint64> markedAssetIds() const override { return {1, 2}; }
};

// The main window on a firm with an accepted asset (1, "Biurko") and one never accepted
// (2, "Krzesło"), both marked in the asset browser.
class ReportCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.asset(1, QStringLiteral("Biurko"));
        fx.event(1, 1, QDate(2022, 1, 10));
        // Biurko gets a second event on 10 January 2024, inside the working year.
        fx.event(1, 2, QDate(2024, 1, 10), {{"LONG3", 2024}, {"KWOTA9", 12000.0}});
        // Krzesło has no events, so the report checks refuse it with "środek nie został przyjety".
        fx.asset(2, QStringLiteral("Krzesło"), {{"KOD", QVariant()}});
        state.user.ID = 7;
        state.user.Identyfikator = QStringLiteral("JANEK");
        state.user.Nazwa = QStringLiteral("Jan Kowal");
        // All 255 rights are granted; the refusal test clears a single position.
        state.user.FirmRights = QString(255, QLatin1Char('1'));
        state.firm.ID = 1;
        state.firm.NazwaPelna = QStringLiteral("Firma Testowa");
        // The street and house reach the card as the single text "Długa 5".
        state.firm.data = Row(QVariantMap{{"Ulica", "Długa"}, {"Dom", "5"}});
        state.year = fx.year;
        state.yearLabel = QStringLiteral("2024");
        window = std::make_unique<TfrmMainST>(
            MainWindowEnv{fx.messages, state, test::FreshDir(QStringLiteral("repcmd")), {}, {}});
        window->resize(1000, 700);
        window->show();
        // The session's workplace: the firm, the year and the user with his rights.
        commands = new ReportCommands(*window, [this]() -> std::optional<Workplace> {
            return Workplace{*fx.db,     nullptr,    state.year, {"JANEK", "Jan Kowal"},
                             state.user, fx.messages};
        });
        // Every command reports on ids 1 and 2, the same assets the browser marks.
        commands->setAssetSelection([] {
            ReportSelection s;
            s.marked = {1, 2};
            return s;
        });
        QPointer<QWidget> reference;
        window->windows().OpenOnce(reference, [] { return new FakeAssetBrowser; });
        window->windows().ShowChild(reference);
        // Refreshed after the browser is shown, so the isEnabled checks in the tests see the
        // report actions enabled.
        window->commands().updateStates();
    }

    TV2Preview1* preview() const { return window->findChild<TV2Preview1*>(); }

    test::ReportFixture fx;
    SessionState state;
    std::unique_ptr<TfrmMainST> window;
    ReportCommands* commands = nullptr;
};

TEST_F(ReportCommandsTest, TheCardOpensInThePreviewForTheAssetsThatPass)
{
    QAction* card = window->commands().action(QStringLiteral("kartaSrodkaB"));
    ASSERT_TRUE(card->isEnabled());
    card->trigger();
    // Exactly one info window lists the refused Krzesło, and the card then shows Biurko alone.
    const auto windows = fx.messages.ofKind(ScriptedMessages::Kind::InfoWindow);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].window.info,
              QStringList{QStringLiteral("Krzesło- środek nie został przyjety")});
    QPointer<TV2Preview1> shown = preview();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("KARTA ŚRODKA TRWAŁEGO"));
    // The preview is placed in an MDI subwindow of the main window's area.
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(shown->parentWidget()));
    QTRY_VERIFY(!shown->generating());
    QStringList texts;
    for (const TextItem& t : shown->pages().value(0).texts)
        texts << t.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Biurko")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Krzesło")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Firma Testowa")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Długa 5")));
    EXPECT_TRUE(texts.contains(QStringLiteral("JANEK")));
    EXPECT_TRUE(texts.contains(QStringLiteral("PIERWSZA I OSTATNIA STRONA WYDRUKU")));

    // Closing the card gives up the user's own locks of every code, not other users'.
    test::InsertRow(*fx.db, QStringLiteral("F00012ST"),
                    {{"ID", 1}, {"IDUZK", "JANEK"}, {"IDSRODKA", 1}, {"KOD", "U"}});
    // A lock with the same code held by another user on the other asset must survive the close.
    test::InsertRow(*fx.db, QStringLiteral("F00012ST"),
                    {{"ID", 2}, {"IDUZK", "OLA"}, {"IDSRODKA", 2}, {"KOD", "U"}});
    shown->findChild<QAction*>(QStringLiteral("sbnWyjscie"))->trigger();
    // QTRY_VERIFY keeps the event loop running until the preview is destroyed, and only then are
    // the locks counted.
    QTRY_VERIFY(shown.isNull());
    // Only JANEK's row is removed, leaving one row, which belongs to OLA.
    EXPECT_EQ(fx.db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST")).toInt(), 1);
    EXPECT_EQ(fx.db->scalar(QStringLiteral("SELECT IDUZK FROM F00012ST")).toString(),
              QStringLiteral("OLA"));
}

TEST_F(ReportCommandsTest, AFailureWhileBuildingIsReportedAndShowsNothing)
{
    // Without F00003ST the card cannot be built: an error is shown and no preview appears.
    fx.db->exec(QStringLiteral("DROP TABLE F00003ST"));
    window->commands().action(QStringLiteral("kartaSrodkaP"))->trigger();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(fx.messages.ofKind(ScriptedMessages::Kind::Error).value(0).text,
              QStringLiteral("Błąd podczas tworzenia zestawienia."));
}

TEST_F(ReportCommandsTest, WithoutTheRightToReportsTheCardIsRefused)
{
    // FirmRights is indexed from zero. With this one position cleared, the card is refused before
    // any preview opens.
    state.user.FirmRights[30] = QLatin1Char('0'); // right 31
    window->commands().action(QStringLiteral("kartaSrodkaB"))->trigger();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_TRUE(fx.messages.texts().value(0).contains(QStringLiteral("Brak uprawnień")));
}

// First-page texts, or an empty list when there are no pages yet (QList::value gives a default
// item).
QStringList pageTexts(const TV2Preview1& preview)
{
    QStringList texts;
    for (const TextItem& t : preview.pages().value(0).texts)
        texts << t.text;
    return texts;
}

// "&Plan amortyzacji" > "Globalny": the years chosen in "WYDRUK PLANU GLOBALNEGO" reach the
// printout, which covers the assets that pass the plan report's check.
TEST_F(ReportCommandsTest, TheGlobalPlansAskForTheYearsAndOpenInThePreview)
{
    // Sets the plan columns of Biurko's F00004ST row, with depreciation starting 1 January 2024,
    // so that it has a plan to print.
    fx.db->exec(QStringLiteral("UPDATE F00004ST SET CZESTOTL_ODPISOW = 'M', MIESIACE_UZYTK = "
                               "4095, POCZ_AMORTYZACJI = :d WHERE ID = 1"),
                {{QStringLiteral("d"), QDate(2024, 1, 1)}});
    int asked = 0;
    // Asked exactly once; the calendar-year answer shows in the printout as "dla lat
    // kalendarzowych" and the year end 31-12-2024.
    commands->chooseYears = [&asked](QWidget*) {
        ++asked;
        return std::optional<PlanYears>(PlanYears::Calendar);
    };
    QAction* made = window->commands().action(QStringLiteral("planGlobalnyBW"));
    ASSERT_TRUE(made->isEnabled());
    made->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(fx.messages.ofKind(ScriptedMessages::Kind::InfoWindow).value(0).window.info,
              QStringList{QStringLiteral("Krzesło- środek nie został przyjety")});
    QPointer<TV2Preview1> shown = preview();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("GLOBALNE PLANY AMORTYZACJI"));
    QTRY_VERIFY(!shown->generating());
    const QStringList texts = pageTexts(*shown);
    EXPECT_TRUE(texts.contains(
        QStringLiteral("Globalne plany amortyzacji księgowej (amortyzacja dokonana)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("dla lat kalendarzowych")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Biurko")));
    EXPECT_TRUE(texts.contains(QStringLiteral("31-12-2024")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Krzesło")));
    shown->close();
}

TEST_F(ReportCommandsTest, CancelledYearsOrAFailureShowNoGlobalPlans)
{
    // Cancelling the year dialog opens nothing and shows no error.
    commands->chooseYears = [](QWidget*) { return std::optional<PlanYears>(); };
    window->commands().action(QStringLiteral("planGlobalnyB"))->trigger();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_TRUE(fx.messages.ofKind(ScriptedMessages::Kind::Error).isEmpty());

    // Fiscal years are chosen, but with F00006ST dropped building fails with the common error
    // message.
    commands->chooseYears = [](QWidget*) { return std::optional<PlanYears>(PlanYears::Fiscal); };
    fx.db->exec(QStringLiteral("DROP TABLE F00006ST"));
    window->commands().action(QStringLiteral("planGlobalnyB"))->trigger();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(fx.messages.ofKind(ScriptedMessages::Kind::Error).value(0).text,
              QStringLiteral("Błąd podczas tworzenia zestawienia."));
}

// "Ewidencja środków trwałych" and the financial register, book or tax, over the assets that
// pass the report check; a failure while building shows nothing.
TEST_F(ReportCommandsTest, TheRegistersOpenInThePreview)
{
    const struct
    {
        const char* command;
        const char* title;
        const char* subtitle;
    } cases[] = {
        {"ewidencjaB", "EWIDENCJA ŚRODKÓW TRWAŁYCH", "Amortyzacja księgowa na rok 2024"},
        {"ewidencjaFinP", "EWIDENCJA FINANSOWA MAJĄTKU TRWAŁEGO ",
         "Amortyzacja podatkowa na rok 2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Each case makes the first subwindow active again and refreshes states before checking
        // the command. That way the enabled check does not depend on what the previous preview
        // left active.
        window->area().setActiveSubWindow(window->area().subWindowList().value(0));
        window->commands().updateStates();
        QAction* command = window->commands().action(QString::fromUtf8(c.command));
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        QPointer<TV2Preview1> shown = preview();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->windowTitle(), QString::fromUtf8(c.title));
        QTRY_VERIFY(!shown->generating());
        const QStringList texts = pageTexts(*shown);
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.subtitle)));
        EXPECT_TRUE(texts.contains(QStringLiteral("Biurko")));
        EXPECT_FALSE(texts.contains(QStringLiteral("Krzesło")));
        shown->close();
        // Each preview is gone before the next case, so preview() finds that case's window and not
        // the last one.
        QTRY_VERIFY(shown.isNull());
    }
    // With F00003ST dropped, ewidencjaP fails: an error is shown and no preview opens.
    fx.db->exec(QStringLiteral("DROP TABLE F00003ST"));
    window->area().setActiveSubWindow(window->area().subWindowList().value(0));
    window->commands().updateStates();
    window->commands().action(QStringLiteral("ewidencjaP"))->trigger();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(fx.messages.ofKind(ScriptedMessages::Kind::Error).value(0).text,
              QStringLiteral("Błąd podczas tworzenia zestawienia."));
}

// The dialog alone: fiscal years at opening; the choice made is handed back on "&Zatwierdź",
// nothing on cancel.
TEST(TfrmWyborLatTest, TheChoiceIsPassedOn)
{
    {
        // Opened without Choose, the dialog starts with fiscal years selected.
        TfrmWyborLat dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("WYDRUK PLANU GLOBALNEGO"));
        EXPECT_EQ(dialog.findChild<QGroupBox*>(QStringLiteral("rgLata"))->title(),
                  QStringLiteral("Lata"));
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->text(),
                  QStringLiteral("&Zatwierdź"));
        EXPECT_EQ(dialog.years(), PlanYears::Fiscal);
    }
    // A null radio keeps the default. btnAnuluj gives nullopt even after a radio was clicked.
    const struct
    {
        const char* radio;
        const char* button;
        std::optional<PlanYears> expected;
    } cases[] = {
        {"rbKalendarzowe", "btnOK", PlanYears::Calendar},
        {"rbObrachunkowe", "btnOK", PlanYears::Fiscal},
        {nullptr, "btnOK", PlanYears::Fiscal},
        {"rbKalendarzowe", "btnAnuluj", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Choose runs a modal loop. The zero timer fires inside it and clicks the radio and the
        // button of the active modal dialog.
        QTimer::singleShot(0, [&c] {
            auto* dialog = qobject_cast<TfrmWyborLat*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            if (c.radio)
                dialog->findChild<QRadioButton*>(QString::fromLatin1(c.radio))->click();
            dialog->findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
        });
        EXPECT_EQ(TfrmWyborLat::Choose(nullptr), c.expected);
    }
}

// "&Plan amortyzacji" > "Roczny": the dialog is asked in the mode of the menu item, and the
// plan of the working year opens in the preview for the assets with a plan of the year. Biurko's
// book plan has one row of 100,00, written off.
TEST_F(ReportCommandsTest, TheAnnualPlansAskWhereTheSumsGoAndOpenInThePreview)
{
    // Biurko's only plan row, for January 2024. It prints as "1/2024" with 100,00.
    test::InsertRow(*fx.db, QStringLiteral("F00006ST"),
                    {{"ID", 1},
                     {"ID_SRODKA", 1},
                     {"ROK", 2024},
                     {"MIESIAC", 1},
                     {"KWOTA", 100.0},
                     {"RODZAJ_AMORT", "B"},
                     {"UMORZENIE", "T"}});
    QList<int> modes;
    // Records the mode each command asks in and answers false, which means sums on the last page
    // only, as the dialog test shows for rbOstatniaStrona.
    commands->chooseTotals = [&modes](QWidget*, int mode) {
        modes << mode;
        return std::optional<bool>(false);
    };
    QAction* made = window->commands().action(QStringLiteral("planRocznyBW"));
    ASSERT_TRUE(made->isEnabled());
    made->trigger();
    // planRocznyBW asks in mode 2.
    EXPECT_EQ(modes, QList<int>{2});
    EXPECT_EQ(fx.messages.ofKind(ScriptedMessages::Kind::InfoWindow).value(0).window.info,
              QStringList{QStringLiteral("Krzesło- środek nie został przyjety")});
    QPointer<TV2Preview1> shown = preview();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("PLANY AMORTYZACJI"));
    QTRY_VERIFY(!shown->generating());
    const QStringList texts = pageTexts(*shown);
    EXPECT_TRUE(texts.contains(QStringLiteral("Amortyzacja księgowa wykonana w roku 2024")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Biurko")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1/2024")));
    EXPECT_TRUE(texts.contains(QStringLiteral("100,00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Razem")));
    // With sums on the last page only, no carried-over line appears; the KPiR test with sums on
    // every page shows it.
    EXPECT_FALSE(texts.contains(QStringLiteral("Z przeniesienia")));
    shown->close();
    QTRY_VERIFY(shown.isNull());

    // The tax items refuse Biurko (no tax plan) before the dialog is asked.
    EXPECT_EQ(commands->printAnnualPlan(Kind::Tax, false), nullptr);
    EXPECT_EQ(commands->printAnnualPlan(Kind::Tax, true), nullptr);
    EXPECT_EQ(modes, QList<int>{2});
    // The book plan without the flag asks in mode 0. Its heading is "Plan amortyzacji księgowej"
    // instead of the "wykonana" wording of planRocznyBW.
    QPointer<TV2Preview1> plan = commands->printAnnualPlan(Kind::Book, false);
    EXPECT_EQ(modes, (QList<int>{2, 0}));
    ASSERT_TRUE(plan);
    QTRY_VERIFY(!plan->generating());
    EXPECT_TRUE(
        pageTexts(*plan).contains(QStringLiteral("Plan amortyzacji księgowej na rok 2024")));
    plan->close();
}

TEST_F(ReportCommandsTest, TheKpirRegisterAsksInItsOwnModeAndCancelShowsNothing)
{
    QList<int> modes;
    commands->chooseTotals = [&modes](QWidget*, int mode) {
        modes << mode;
        // The first ask is cancelled; every later one answers sums on every page.
        return modes.size() == 1 ? std::optional<bool>() : std::optional<bool>(true);
    };
    window->commands().action(QStringLiteral("ewidencjaKpirB"))->trigger();
    EXPECT_EQ(preview(), nullptr);
    window->commands().action(QStringLiteral("ewidencjaKpirP"))->trigger();
    // ewidencjaKpirB asks in mode 4 and ewidencjaKpirP in mode 5. Only the second opens a preview.
    EXPECT_EQ(modes, (QList<int>{4, 5}));
    QPointer<TV2Preview1> shown = preview();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(),
              QStringLiteral("EWIDENCJA PODATKOWEJ KSIĘGI PRZYCHODÓW I ROZCHODÓW"));
    QTRY_VERIFY(!shown->generating());
    const QStringList texts = pageTexts(*shown);
    EXPECT_TRUE(texts.contains(QStringLiteral("Amortyzacja podatkowa na rok 2024")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Biurko")));
    // Sums on every page bring the carried-over line "Z przeniesienia".
    EXPECT_TRUE(texts.contains(QStringLiteral("Z przeniesienia")));
    shown->close();
}

// The dialog alone: the caption and help of each mode, sums on every page at opening; the
// choice made is handed back on "&Zatwierdź", nothing on cancel.
TEST(TfrmDlgWydrukPlanuTest, TheModesAndTheChoice)
{
    // Modes 4 and 5 give the KPiR title and help context 38; modes 0 to 3 share "WYDRUK PLANU "
    // and 33.
    for (int mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        TfrmDlgWydrukPlanu dialog(mode);
        EXPECT_EQ(dialog.windowTitle(),
                  mode >= 4 ? QStringLiteral("WYDRUK DLA KPiR") : QStringLiteral("WYDRUK PLANU "));
        EXPECT_EQ(dialog.helpContext(), mode >= 4 ? 38 : 33);
        EXPECT_EQ(dialog.findChild<QGroupBox*>(QStringLiteral("rgPodsumowanie"))->title(),
                  QStringLiteral("Podsumowanie"));
        EXPECT_EQ(dialog.findChild<QRadioButton*>(QStringLiteral("rbKazdaStrona"))->text(),
                  QStringLiteral("Na każdej stronie"));
        EXPECT_EQ(dialog.findChild<QRadioButton*>(QStringLiteral("rbOstatniaStrona"))->text(),
                  QStringLiteral("Na ostatniej stronie"));
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btnAnuluj"))->text(),
                  QStringLiteral("&Anuluj"));
        // Every mode opens with sums on each page selected.
        EXPECT_TRUE(dialog.totalsEachPage());
    }
    // A null radio keeps the default true. Cancel gives nullopt whatever radio was clicked.
    const struct
    {
        const char* radio;
        const char* button;
        std::optional<bool> expected;
    } cases[] = {
        {"rbOstatniaStrona", "btnOK", false},
        {"rbKazdaStrona", "btnOK", true},
        {nullptr, "btnOK", true},
        {"rbOstatniaStrona", "btnAnuluj", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The timer fires inside Choose's modal loop and answers the dialog that is then active.
        QTimer::singleShot(0, [&c] {
            auto* dialog = qobject_cast<TfrmDlgWydrukPlanu*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            if (c.radio)
                dialog->findChild<QRadioButton*>(QString::fromLatin1(c.radio))->click();
            dialog->findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
        });
        // Mode 4 opens the KPiR form of the dialog; Choose returns what the timer clicked.
        EXPECT_EQ(TfrmDlgWydrukPlanu::Choose(nullptr, 4), c.expected);
    }
}

} // namespace
} // namespace vorn
