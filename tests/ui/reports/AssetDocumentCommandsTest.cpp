/*
 * Tests the asset document data dialogs and the commands that print acceptance, liquidation and
 * hand-over documents. The dialog tests build each dialog directly and check its captions, Tab
 * order, the details read back and the question asked before leaving unsaved input. The command
 * tests open the main window over a report fixture and put a one-asset browser in front. They
 * replace editDetails so no dialog appears, trigger a command and read the texts of the first
 * preview page. ScriptedMessages records every question, error and info window and supplies the
 * prepared answers, so nothing blocks.
 */
#include "ui/reports/AssetDocumentCommands.h"

#include "common/Domain.h"
#include "reports/ReportFixture.h"
#include "shell/SessionState.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"
#include "ui/grid/DateField.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/MainWindow.h"
#include "ui/host/WindowHelpers.h"
#include "ui/reports/PreviewWindow.h"
#include "ui/reports/TfrmEdDaneLT.h"
#include "ui/reports/TfrmEdDaneOT.h"
#include "ui/reports/TfrmEdDaneZO.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::ScriptedMessages;

// Minimal asset browser: one asset, the given id current, nothing marked.
class OneAssetBrowser : public QWidget, public AssetListWindow
{
public:
    explicit OneAssetBrowser(qint64 current) : m_current(current) {}
    int assetCount() const override { return 1; }
    int markedCount() const override { return 0; }
    qint64 currentAssetId() const override { return m_current; }
    QList<qint64> markedAssetIds() const override { return {}; }

private:
    qint64 m_current;
};

// The tab order of a dialog's fields: the object names from the first field on.
QStringList tabOrder(QWidget* first, int count)
{
    QStringList names;
    QWidget* w = first;
    // The step moves past the widget just named, so each turn names the next focusable one. The
    // count caps the walk because Qt's focus chain is circular.
    for (int i = 0; i < count && w; ++i, w = w->nextInFocusChain()) {
        // Widgets that take no Tab focus, such as labels, are skipped. If the chain ends early,
        // fewer than count names come back.
        while (w && !(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        if (w)
            names << w->objectName();
    }
    return names;
}

TEST(DocumentDataDialogs, CaptionsAndFieldsInTabOrder)
{
    ScriptedMessages messages;
    // One row per dialog: its factory, the expected caption, the column whose field starts the
    // walk and the object names expected in Tab order.
    const struct
    {
        std::function<DocumentDataDialog*()> make;
        QString caption;
        QString first;
        QStringList order;
    } cases[] = {
        {[&] { return new TfrmEdDaneOT("Tokarka", {}, messages); },
         "DOWÓD PRZYJĘCIA",
         "ROK_PROD",
         {"edtROK_PROD", "edtCZAS_UZYT", "edtOSOBA", "memZRODLO_NAB", "memCHARAKT", "memADNOT"}},
        {[&] { return new TfrmEdDaneLT("Tokarka", {}, messages); },
         "DOWÓD LIKWIDACJI",
         "UZYW_OD",
         {"detUZYW_OD", "detUZYW_DO", "edtKOMISJA1", "edtKOMISJA2", "edtKOMISJA3", "edtOSOBA",
          "memWNIOSKI", "memPRZYCZYNY", "detDATA_PROP", "edtDECYZJA", "detDATA_LIKW", "edtSPOSOB",
          "memADNOT"}},
        {[&] { return new TfrmEdDaneZO("Tokarka", {}, messages); },
         "PROTOKÓŁ ZDAWCZO-ODBIORCZY",
         "KOMISJA1",
         {"edtKOMISJA1", "edtKOMISJA2", "edtNUMER", "edtOSOBA_ZDAJ", "detDATA_PRZYJM",
          "edtOSOBA_PRZYJ", "memADNOT_KOM", "memADNOT_KS"}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<DocumentDataDialog> d(c.make());
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(d->windowTitle(), c.caption);
        EXPECT_EQ(d->findChild<QLabel*>("lblNazwaSrodka")->text(), "Tokarka");
        // field takes the bare column name and returns the prefixed widget, e.g. field("ROK_PROD")
        // is edtROK_PROD, the first name of the OT order.
        EXPECT_EQ(tabOrder(d->field(c.first), int(c.order.size())), c.order);
        // The ampersand marks the mnemonic letter, and the tooltip's trailing space is part of the
        // expected text.
        EXPECT_EQ(d->confirmButton()->text(), "&Zatwierdź");
        EXPECT_EQ(d->confirmButton()->toolTip(), "Zatwierdzenie ");
        EXPECT_EQ(d->findChild<QPushButton*>("btnAnuluj")->toolTip(), "Anulowanie operacji");
    }
    TfrmEdDaneOT ot("Tokarka", {}, messages);
    EXPECT_EQ(static_cast<QLineEdit*>(ot.field("ROK_PROD"))->maxLength(), 4);
}

TEST(DocumentDataDialogs, ShowsTheDetailsAndGivesBackWhatWasTyped)
{
    ScriptedMessages messages;
    // Stored details arrive as a Row keyed by column name, and only two of the dialog's columns
    // are set.
    const Row stored(QVariantMap{{"UZYW_OD", QDate(2020, 4, 1)}, {"KOMISJA1", "Jan Kowal"}});
    TfrmEdDaneLT d("Prasa", stored, messages);
    EXPECT_EQ(static_cast<DateField*>(d.field("UZYW_OD"))->date(), QDate(2020, 4, 1));
    EXPECT_EQ(static_cast<QLineEdit*>(d.field("KOMISJA1"))->text(), "Jan Kowal");
    // Filling the fields from the stored row must not count as a change.
    EXPECT_FALSE(d.changed());
    static_cast<QPlainTextEdit*>(d.field("WNIOSKI"))->setPlainText("Złomować.\nNatychmiast.");
    static_cast<QLineEdit*>(d.field("KOMISJA1"))->clear();
    EXPECT_TRUE(d.changed());
    // The untouched date keeps its value. The cleared line edit and the never-filled DATA_PROP
    // come back null, not empty. The multi-line text keeps its line break.
    const Row typed = d.details();
    EXPECT_EQ(typed.date("UZYW_OD"), QDate(2020, 4, 1));
    EXPECT_TRUE(typed.isNull("KOMISJA1"));
    EXPECT_TRUE(typed.isNull("DATA_PROP"));
    EXPECT_EQ(typed.str("WNIOSKI"), "Złomować.\nNatychmiast.");
}

TEST(DocumentDataDialogs, LeavingAfterAChangeAsksFirst)
{
    ScriptedMessages messages;
    TfrmEdDaneZO d("Tokarka", {}, messages);
    d.show();
    d.reject(); // nothing typed: no question
    EXPECT_TRUE(messages.questions().isEmpty());
    EXPECT_EQ(d.result(), QDialog::Rejected);

    TfrmEdDaneZO typed("Tokarka", {}, messages);
    typed.show();
    static_cast<QLineEdit*>(typed.field("NUMER"))->setText("ZO/1");
    // The first answer, false, keeps the dialog open and the second, true, lets it close, so both
    // rejects ask the same question.
    messages.answers({false, true});
    typed.reject();
    EXPECT_TRUE(typed.isVisible());
    typed.reject();
    EXPECT_FALSE(typed.isVisible());
    EXPECT_EQ(messages.questions(),
              QStringList(2, "Niezapisane dane. Czy chcesz kontynuować wyjście?"));
}

// The main window with the asset browser on the current asset, over the firm of a report
// fixture: a lathe accepted with document OT 7 and moved twice, a desk taken over with the
// opening balance.
class AssetDocumentCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Places 5 and 6 go into F00003ST and document 7 into F00010ST. The acceptance points at
        // the document through LONG4, and the place changes carry place ids in LONG1 and LONG3.
        // The lathe's events are 100 to 103 in insertion order.
        test::InsertRow(*fx.db, "F00003ST", {{"ID", 5}, {"NAZWA", "Hala"}});
        test::InsertRow(*fx.db, "F00003ST", {{"ID", 6}, {"NAZWA", "Magazyn"}});
        fx.asset(1, "Tokarka", {{"IDUZYT", 6}});
        test::InsertRow(*fx.db, "F00010ST", {{"ID", 7}, {"NUMERDOK", "2024/OT/0007"}});
        fx.event(1, EventType::Acceptance, QDate(2024, 3, 1), {{"LONG4", 7}}); // 100
        fx.event(1, EventType::PlaceChange, QDate(2024, 4, 1), {{"LONG1", 5}, {"LONG3", 6}});
        fx.event(1, EventType::Revaluation, QDate(2024, 4, 2), {{"KOMENTARZ", "Aktualizacja"}});
        fx.event(1, EventType::PlaceChange, QDate(2024, 5, 1), {{"LONG1", 6}, {"LONG3", 5}});
        fx.asset(2, "Biurko", {{"BOB", "T"}});
        fx.event(2, EventType::Acceptance, QDate(2024, 1, 2)); // 104
        state.user.Identyfikator = "JANEK";
        state.user.Nazwa = "Jan Kowal";
        state.user.FirmRights = QString(255, QLatin1Char('1'));
        state.firm.NazwaPelna = "Firma Testowa";
        state.year = fx.year;
        state.yearLabel = "2024";
        window = std::make_unique<TfrmMainST>(
            MainWindowEnv{fx.messages, state, test::FreshDir("doccmd"), {}, {}});
        window->resize(1000, 700);
        window->show();
        commands = new AssetDocumentCommands(*window, [this] { return fx.db.get(); });
        // Stands in for the data dialog. It records each event asked about and fills the person
        // and a number from the event id, e.g. 103 gives ZO/103. It answers false only for
        // cancelled, which drops that event from the printout.
        commands->editDetails = [this](AssetDocument, const AssetDocumentRow& row, Row& details) {
            edited << row.event;
            details.set("OSOBA", "Anna Lis");
            details.set("NUMER", "ZO/" + QString::number(row.event));
            return row.event != cancelled;
        };
    }
    void browse(qint64 current)
    {
        QPointer<QWidget> reference;
        // OpenOnce creates the browser only while reference is null. ShowChild activates it, and
        // updateStates recomputes the enabled actions against it.
        window->windows().OpenOnce(reference, [current] { return new OneAssetBrowser(current); });
        window->windows().ShowChild(reference);
        window->commands().updateStates();
    }
    QStringList texts(TV2Preview1* shown)
    {
        // Polls up to 500 times 10 ms, five seconds, for generation to end. value(0) yields an
        // empty page, hence an empty list, if none was made.
        for (int i = 0; i < 500 && shown->generating(); ++i)
            QTest::qWait(10);
        QStringList out;
        for (const TextItem& t : shown->pages().value(0).texts)
            out << t.text;
        return out;
    }
    TV2Preview1* preview() const { return window->findChild<TV2Preview1*>(); }

    test::ReportFixture fx;
    SessionState state;
    std::unique_ptr<TfrmMainST> window;
    AssetDocumentCommands* commands = nullptr;
    QList<qint64> edited;
    // Event whose dialog answers as cancelled; 0 matches no event.
    qint64 cancelled = 0;
};

TEST_F(AssetDocumentCommandsTest, MainWindowCommandPrintsTheCurrentAssetsAcceptance)
{
    browse(1);
    QAction* command = window->commands().action("dowodPrzyjecia");
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    // Only the acceptance event, 100, goes through the data dialog.
    EXPECT_EQ(edited, QList<qint64>{100});
    TV2Preview1* shown = preview();
    ASSERT_TRUE(shown) << fx.messages.texts().join('|').toStdString();
    const QStringList t = texts(shown);
    EXPECT_TRUE(t.contains("DOWÓD PRZYJĘCIA ŚRODKA TRWAŁEGO ")) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains("Anna Lis"));
    EXPECT_TRUE(t.contains("Magazyn"));
    // The person typed in the dialog is stored in F00019st against the acceptance event.
    EXPECT_EQ(fx.db->scalar("SELECT OSOBA FROM F00019st WHERE ID_WYD = 100").toString(),
              "Anna Lis");
}

TEST_F(AssetDocumentCommandsTest, OpeningBalanceAssetHasNoAcceptanceDocument)
{
    browse(2);
    window->commands().action("dowodPrzyjecia")->trigger();
    // The desk's acceptance has no document, so the command stops with an error before any dialog
    // or preview.
    EXPECT_EQ(preview(), nullptr);
    EXPECT_TRUE(edited.isEmpty());
    EXPECT_EQ(fx.messages.ofKind(ScriptedMessages::Kind::Error).value(0).text,
              "Brak dowodu przyjęcia.");
}

TEST_F(AssetDocumentCommandsTest, ProtocolOfTheMarkedChangesOfPlaceWithoutTheCancelledOne)
{
    cancelled = 101;
    // Called directly, without the browser. 101 is asked and cancelled, 102 is a revaluation
    // refused before any dialog, and only 103 is printed.
    TV2Preview1* shown = commands->printHandOver({101, 102, 103}, std::nullopt);
    EXPECT_EQ(edited, (QList<qint64>{101, 103}));
    ASSERT_TRUE(shown);
    const QStringList t = texts(shown);
    EXPECT_EQ(t.count("Tokarka"), 1); // one row of boxes
    EXPECT_TRUE(t.contains("PROTOKÓŁ ZDAWCZO-ODBIORCZY"));
    // The header carries the number the dialog filled and today's date as dd-MM-yyyy.
    EXPECT_TRUE(
        t.contains("NR  ZO/103        DNIA  " + QDate::currentDate().toString("dd-MM-yyyy")))
        << t.join('|').toStdString();
    const auto windows = fx.messages.ofKind(ScriptedMessages::Kind::InfoWindow);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].window.info,
              QStringList{"Tokarka - Aktualizacja - typ wydarzenia niezgodny z operacją"});
    // One row in F00021st, matching the single event printed.
    EXPECT_EQ(fx.db->scalar("SELECT COUNT(*) FROM F00021st").toInt(), 1);
}

TEST_F(AssetDocumentCommandsTest, LiquidationDocumentOfAnAssetNeverLiquidatedIsRefused)
{
    browse(1);
    window->commands().action("dowodLikwidacji")->trigger();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(fx.messages.ofKind(ScriptedMessages::Kind::Error).value(0).text,
              "Środek nie został zlikwidowany.");
}

} // namespace
} // namespace vorn
