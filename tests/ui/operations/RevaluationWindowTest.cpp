/*
 * Tests the revaluation dialog in two ways: directly over a `Revaluation` operation, and through
 * `RunRevaluationCommand` as the main window runs it. In the direct tests the operation is begun,
 * `TfrmAktualizacja` is built on it and shown, fields are set and `confirm()` is called; every
 * message lands in the fixture's `messages`. The command opens the dialog modally and only returns
 * once it closes. So `WhenShown` polls on a zero-interval timer, acts on the dialog once it is
 * visible, and rejects it if it is still open. Results are read back from F00004ST through
 * `value`.
 */
#include "OperationFixture.h"

#include "operations/PlanOperations.h"
#include "operations/Revaluation.h"
#include "support/StoreTestEnv.h"
#include "ui/grid/DateField.h"
#include "ui/operations/RevaluationCommand.h"
#include "ui/operations/TfrmAktualizacja.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <utility>

using namespace vorn;
using namespace vorn::test;

namespace {

// The fixture's asset of 1 200,00 (tax 1 200,00), its plans of 2010 determined on 1 February.
class RevaluationWindowTest : public OperationFixture
{
protected:
    // Accepts the fixture's asset and saves its plans, determined on 1 February 2010. It uses
    // EXPECT rather than ASSERT because gtest's ASSERT macros return void and cannot be used in a
    // function that returns a value.
    qint64 planned()
    {
        const qint64 a = accepted();
        PlanDetermination d(place);
        EXPECT_FALSE(d.Begin(a, {}).isEmpty());
        EXPECT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
        EXPECT_TRUE(d.Prepare().SaveAll().finished);
        // Set after the determination, so it only affects the dialogs opened later: both dates of
        // the revaluation dialog open on 15-02-2010.
        lastDate = QDate(2010, 2, 15);
        return a;
    }
    // The column name is spliced into the SQL text because a column cannot be a bound parameter.
    // Callers pass only literal column names.
    double value(qint64 a, const char* column)
    {
        return db
            ->scalar(QStringLiteral("SELECT %1 FROM F00004ST WHERE ID = :a")
                         .arg(QString::fromLatin1(column)),
                     {{QStringLiteral("a"), a}})
            .toDouble();
    }
};

// Without index tables: the coefficient or the new value, each typed disabling the other; a
// refused coefficient keeps the dialog open, a good one revalues the asset.
TEST_F(RevaluationWindowTest, CoefficientTypedRevaluesTheAsset)
{
    const qint64 a = planned();
    Revaluation revaluation(place);
    ASSERT_FALSE(revaluation.Begin(a, {}).isEmpty());
    TfrmAktualizacja dialog(revaluation);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("AKTUALIZACJA WARTOŚCI"));
    EXPECT_EQ(dialog.operationDateEdit()->text(), QStringLiteral("15-02-2010"));
    EXPECT_EQ(dialog.revaluationDateEdit()->text(), QStringLiteral("15-02-2010"));
    EXPECT_FALSE(dialog.tableBox()->isEnabled());
    EXPECT_TRUE(dialog.coefficientEdit()->isEnabled());
    EXPECT_TRUE(dialog.newValueEdit()->isEnabled());
    EXPECT_TRUE(dialog.taxBox()->isEnabled());

    // The coefficient and the new value exclude each other. Text in one disables the other, and
    // clearing it enables the other again, which is why the coefficient can be typed next.
    dialog.newValueEdit()->setText(QStringLiteral("1500"));
    EXPECT_FALSE(dialog.coefficientEdit()->isEnabled());
    dialog.newValueEdit()->clear();
    dialog.coefficientEdit()->setText(QStringLiteral("0"));
    EXPECT_FALSE(dialog.newValueEdit()->isEnabled());

    // The "x" case is not a number at all and gets the generic message. The "0" case parses but
    // fails the operation's own positive check.
    const struct
    {
        const char* typed;
        QString told;
    } refused[] = {
        {"x", QStringLiteral("Błędna wartość.")},
        {"0", revaluation::kCoefficientNotPositive},
    };
    // Clearing the messages per case lets each case expect exactly its one message.
    for (const auto& c : refused) {
        messages.clear();
        dialog.coefficientEdit()->setText(QString::fromLatin1(c.typed));
        dialog.confirm();
        EXPECT_TRUE(dialog.isVisible()) << c.typed;
        EXPECT_EQ(messages.texts(), QStringList{c.told});
    }
    // Neither refusal wrote anything; the value is still the fixture's 1 200,00.
    EXPECT_DOUBLE_EQ(value(a, "WART_ZAKT"), 1200.0);

    // The decimal comma is required. 1 200,00 × 1,1 = 1 320,00 for the book value, and also for
    // the tax value because the tax box is checked; the initial value stays 1 200,00.
    dialog.coefficientEdit()->setText(QStringLiteral("1,1"));
    dialog.taxBox()->setChecked(true);
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(value(a, "WART_ZAKT"), 1320.0);
    EXPECT_DOUBLE_EQ(value(a, "POD_WARTOSC_ZAKT"), 1320.0);
    EXPECT_DOUBLE_EQ(value(a, "WARTOSC_POCZ"), 1200.0);
}

// With index tables the table is chosen; the coefficient and the new value stay closed.
TEST_F(RevaluationWindowTest, IndexTablesAreChosenByName)
{
    // A fresh global scope holds one index table, GUS, and is handed to the place before the asset
    // is planned and the dialog built.
    auto dictionaries = FreshScope(Scope::Global, QStringLiteral("revaluation_window"));
    InsertRow(*dictionaries, QStringLiteral("D00002ST"), {{"ID", 1}, {"NAZWA", "GUS"}});
    place.dictionaries = dictionaries.get();
    const qint64 a = planned();
    Revaluation revaluation(place);
    ASSERT_FALSE(revaluation.Begin(a, {}).isEmpty());
    TfrmAktualizacja dialog(revaluation);
    dialog.show();
    // The box has two entries, with GUS at index 1, so one entry stands before the table.
    ASSERT_EQ(dialog.tableBox()->count(), 2);
    EXPECT_EQ(dialog.tableBox()->itemText(1), QStringLiteral("GUS"));
    EXPECT_TRUE(dialog.tableBox()->isEnabled());
    EXPECT_FALSE(dialog.coefficientEdit()->isEnabled());
    EXPECT_FALSE(dialog.newValueEdit()->isEnabled());
    // The combo box is editable, so a name that is not in the list can be typed. Confirming it is
    // refused and the dialog stays open.
    dialog.tableBox()->setEditText(QStringLiteral("NBP"));
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.texts(), QStringList{revaluation::kBadTableName});
}

// Does `act` on the revaluation window once the command shows it; a window the action leaves
// open is closed, so that the command always ends.
class WhenShown
{
public:
    explicit WhenShown(std::function<void(TfrmAktualizacja&)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            // It scans the top-level widgets for a visible `TfrmAktualizacja`. The timer is
            // stopped before acting, so a later tick cannot run the action again on the same
            // dialog if it is still visible.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<TfrmAktualizacja*>(w);
                    dialog && dialog->isVisible()) {
                    m_poll.stop();
                    shown = true;
                    m_act(*dialog);
                    // Rejecting a dialog the action left open makes the command's modal loop
                    // return, so the test never hangs.
                    if (dialog->isVisible())
                        dialog->reject();
                }
        });
        // An interval of 0 fires on each pass of whichever event loop is running, including the
        // dialog's own modal loop.
        m_poll.start(0);
    }
    // Lets the command tests tell whether the revaluation window came up at all.
    bool shown = false;

private:
    std::function<void(TfrmAktualizacja&)> m_act;
    QTimer m_poll;
};

// The main window's command over marked assets: the refused ones told first, the window for
// the others, the coefficient typed and confirmed; nothing is left locked.
TEST_F(RevaluationWindowTest, CommandOverMarkedAssetsRevaluesThoseThatPass)
{
    // One planned asset and one that was never accepted; both are marked, and the planned one is
    // also the current one.
    const qint64 a = planned();
    const qint64 notAccepted = asset();
    WhenShown driver([](TfrmAktualizacja& dialog) {
        EXPECT_FALSE(dialog.newValueEdit()->isEnabled());
        dialog.coefficientEdit()->setText(QStringLiteral("1,5"));
        dialog.confirm();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    RunRevaluationCommand(place, a, {a, notAccepted}, nullptr);
    EXPECT_TRUE(driver.shown);
    // The refused asset is reported in a single information window before the dialog appears.
    const auto windows = messages.ofKind(ScriptedMessages::Kind::InfoWindow);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first().window.info,
              QStringList{name(notAccepted) + QStringLiteral(" - środek nie został przyjęty")});
    // Only the asset that passed is revalued: 1 200,00 × 1,5 = 1 800,00.
    EXPECT_DOUBLE_EQ(value(a, "WART_ZAKT"), 1800.0);
    EXPECT_DOUBLE_EQ(value(notAccepted, "WART_ZAKT"), 1200.0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST")).toInt(), 0);
}

// Every marked asset refused: the command ends after the information window, without the
// revaluation's window.
TEST_F(RevaluationWindowTest, CommandEndsWhenEveryMarkedAssetIsRefused)
{
    const qint64 notAccepted = asset();
    WhenShown driver([](TfrmAktualizacja&) {});
    // When every marked asset is refused, the command returns false and never shows the dialog.
    EXPECT_FALSE(RunRevaluationCommand(place, notAccepted, {notAccepted}, nullptr));
    EXPECT_FALSE(driver.shown);
    EXPECT_EQ(messages.ofKind(ScriptedMessages::Kind::InfoWindow).size(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST")).toInt(), 0);
}

} // namespace
