/*
 * Drives the accounting-order windows over a fresh firm store: the order dialog, the orders
 * browser, the orders filter and the events-order command. The fixture builds the firm, one
 * posting scheme, one asset and two write-off events that are held only in a RowSet. Tests that
 * need a stored order call storedOrder, which confirms an OrderDraft with its own proposal and
 * saves the events, headers and lines in one SaveOperation. Questions and message texts go through
 * ScriptedMessages, and SomeRights lets a test withdraw single firm rights before a window reads
 * them.
 */
#include "common/Domain.h"
#include "common/UserRights.h"
#include "postings/AccountingOrders.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/Workplace.h"
#include "support/ScriptedMessages.h"
#include "support/StoreTestEnv.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/postings/EventsOrderCommand.h"
#include "ui/postings/TfrmBrowsePK.h"
#include "ui/postings/TfrmFiltryPK.h"
#include "ui/postings/TfrmPolecenieKs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Grants every firm right except those in missing, so a test can withdraw one right and restore it
// by clearing the set; a window sees the change only when it asks again, as after reload.
class SomeRights : public UserRights
{
public:
    // Rights refused; empty by default, so the fixture starts with every right.
    QSet<int> missing;
    bool HasFirmRight(int right, UserMessages* = nullptr) const override
    {
        return !missing.contains(right);
    }
};

// A firm of calendar year 2003, closed to the end of February, with the automatic monthly
// "PK" numbering "$$$$/@@/PK/####", the scheme "UMORZENIA" (book write-off: 401 / 071) and
// two book write-offs of 31 March 2003 awaiting an order: 120.00 and 35.50.
class OrderWindowsTest : public ::testing::Test
{
protected:
    // Member order matters: firm, messages and rights are declared before workplace, so they are
    // already constructed when workplace is built from them in this initializer list.
    OrderWindowsTest()
        : firm(FreshScope(Scope::Firm, QStringLiteral("order-windows"))),
          workplace{*firm,  nullptr, {}, {QStringLiteral("ANNA"), QStringLiteral("Anna Nowak")},
                    rights, messages},
          events(QStringLiteral("F00007ST"))
    {
        // workplace is built with an empty year and gets it only here; with the closing date of 28
        // February, the write-offs of 31 March fall in an open month.
        FiscalYearRow y{2003, QDate(2003, 1, 1), QDate(2003, 12, 31), QDate(2003, 2, 28)};
        workplace.year = FiscalYearContext::fromRow(y);
        // The numbering row must exist before any draft is built; the tests expect the first March
        // order to be numbered 2003/03/PK/0001.
        InsertOrderNumbering(*firm);
        InsertPostingScheme(*firm, 1, QStringLiteral("UMORZENIA"),
                            {{5, "U", "401", "071", "Umorzenie #"}});
        // The single asset, ID 1, that both events reference through ID_SRODKA.
        InsertRow(*firm, "F00004ST", {{"ID", 1}, {"OKRESLENIE", "Koparka"}, {"KOD", "P"}});
        // Events go only into the in-memory RowSet; storedOrder and the events test save them when
        // a test needs them in F00007ST.
        for (const auto& [id, amount] : {std::pair{101, 120.00}, std::pair{102, 35.50}}) {
            Row e;
            e.set(QStringLiteral("ID"), id);
            e.set(QStringLiteral("ID_SRODKA"), 1);
            e.set(QStringLiteral("TYP"), int(EventType::BookWriteOff));
            e.set(QStringLiteral("DATA1"), kEventDay);
            e.set(QStringLiteral("KWOTA1"), amount);
            events.append(e);
        }
    }

    // Built anew on each call, so every draft sees the events RowSet as it stands, with kEventDay
    // as its date.
    OrderSource source() { return OrderSource{&events, nullptr, {5}, kEventDay, {}}; }

    // The order of both write-offs, saved; its ID.
    qint64 storedOrder()
    {
        // EXPECT rather than ASSERT is used here because gtest's ASSERT macros can only be used in
        // functions returning void. Confirming the draft's own proposal must report
        // OrderField::None before anything is saved.
        OrderDraft draft(workplace, source());
        EXPECT_EQ(draft.Confirm(draft.proposal()), OrderField::None);
        EXPECT_TRUE(SaveOperation(*firm, {&events, &draft.headers(), &draft.lines()}, true, false,
                                  messages));
        return draft.id();
    }

    // Sends one key click per character; toLatin1 means only Latin-1 characters type as intended,
    // and mods is held for every key.
    static void type(QWidget* w, const QString& text, Qt::KeyboardModifiers mods = {})
    {
        for (const QChar c : text)
            QTest::keyClick(w, c.toLatin1(), mods);
    }

    // Declared inline so the in-class initializer is its definition; shared by source() and each
    // event's DATA1.
    static inline const QDate kEventDay{2003, 3, 31};
    std::unique_ptr<Database> firm;
    ScriptedMessages messages;
    SomeRights rights;
    Workplace workplace;
    RowSet events;
};

TEST_F(OrderWindowsTest, OrderDialogProposesAndGoesBackToTheFieldAtFault)
{
    OrderDraft draft(workplace, source());
    TfrmPolecenieKs dialog(draft);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "POLECENIE KSIĘGOWANIA");
    // Automatic numbering: the running number is shown and cannot be typed.
    EXPECT_FALSE(dialog.numberEdit()->isEnabled());
    // A worked mask: in "$$$$/@@/PK/####" the year gives 2003, the month 03 and running number 1
    // is padded to 0001.
    EXPECT_EQ(dialog.numberEdit()->text(), "1");
    EXPECT_EQ(dialog.numberLabel()->text(), "2003/03/PK/0001");
    // Both dates are proposed from kEventDay and shown as day-month-year.
    EXPECT_EQ(dialog.issueDateEdit()->text(), "31-03-2003");
    EXPECT_EQ(dialog.postingDateEdit()->text(), "31-03-2003");
    EXPECT_EQ(dialog.schemeBox()->currentText(), "UMORZENIA");
    EXPECT_TRUE(dialog.printBox()->isChecked());

    // A day before the write-offs: refused with their date, back at the issue date.
    dialog.issueDateEdit()->setText(QStringLiteral("30-03-2003"));
    // Focus is moved away first, so the focus check below proves that confirm moved it back to the
    // issue date rather than leaving it there.
    dialog.postingDateEdit()->setFocus();
    dialog.confirm();
    // Still visible means confirm refused and kept the dialog open; the message names the event
    // date.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.texts().value(0), "Data wystawienia PK poprzedza datę wydarzenia z nim "
                                         "związanego.\r\nData wydarzenia : 31-03-2003");
    EXPECT_EQ(QApplication::focusWidget(), dialog.issueDateEdit());

    // Posted in April, issued on the write-off date: made.
    dialog.issueDateEdit()->setText(QStringLiteral("31-03-2003"));
    // A posting date in April after an issue date of 31 March is accepted, and the draft holds one
    // line per write-off.
    dialog.postingDateEdit()->setText(QStringLiteral("02-04-2003"));
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(draft.made());
    ASSERT_EQ(draft.lines().size(), 2);
}

TEST_F(OrderWindowsTest, BrowserShowsTheLinesOfTheCurrentOrderAndFollowsTheRights)
{
    // The order is saved before the browser is built, so the browser's first load finds it as the
    // current order.
    const qint64 order = storedOrder();
    // Withdrawn before construction: approving is disabled while deleting stays enabled.
    rights.missing = {kRightApproveOrder};
    TfrmBrowsePK browser(workplace);
    browser.show();
    EXPECT_EQ(browser.windowTitle(), "POLECENIA KSIĘGOWANIA - [PRZEGLĄD]");
    ASSERT_EQ(browser.currentOrder(), order);
    EXPECT_EQ(browser.lineGrid()->model()->rowCount(), 2);
    // 120.00 + 35.50
    EXPECT_EQ(browser.sumLabel()->text(), "155,50");
    // The sum is shown with a decimal comma.
    EXPECT_FALSE(browser.approveButton()->isEnabled());
    EXPECT_TRUE(browser.deleteButton()->isEnabled());

    rights.missing.clear();
    // The approve button follows the restored right only after reload.
    browser.reload();
    EXPECT_TRUE(browser.approveButton()->isEnabled());
    // The scripted true answers the question that approve asks; after approval ZAKSIEGOWANE holds
    // "T".
    messages.answer(true);
    browser.approve();
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT ZAKSIEGOWANE FROM F00008ST")).toString(), "T");
    // Approved: not again, and its mark in the "Z" column.
    EXPECT_FALSE(browser.approveButton()->isEnabled());
    EXPECT_FALSE(browser.headerGrid()->model()->index(0, 0).data().toString().trimmed().isEmpty());
}

TEST_F(OrderWindowsTest, TheSequenceShowsAndHidesTheCancellingOfApprovals)
{
    // Only a stored order is needed so the header grid has a row; its ID is not used.
    storedOrder();
    TfrmBrowsePK browser(workplace);
    browser.show();
    browser.activateWindow();
    // Key clicks need an active window with focus on the grid, so the test waits for activation
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browser));
    QWidget* grid = browser.headerGrid();
    grid->setFocus();
    EXPECT_FALSE(browser.cancelApprovalButton()->isVisible());
    // Typing the sequence on the grid shows the cancel-approval button, hidden until then.
    type(grid, QStringLiteral("zubrax4"));
    EXPECT_TRUE(browser.cancelApprovalButton()->isVisible());
    // A key with Ctrl empties what was typed.
    type(grid, QStringLiteral("zubr"));
    // Ctrl+A empties the typed buffer, so "ax4" is not joined to "zubr" and nothing toggles; the
    // button stays visible from before.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    type(grid, QStringLiteral("ax4"));
    EXPECT_TRUE(browser.cancelApprovalButton()->isVisible());
    // Only the sequence alone counts: what was typed before is emptied with Ctrl first.
    type(grid, QStringLiteral("ZUBRAX4"));
    EXPECT_TRUE(browser.cancelApprovalButton()->isVisible());
    // Pressing Ctrl alone empties the buffer; the upper-case sequence then hides the button again,
    // so letter case does not matter.
    QTest::keyClick(grid, Qt::Key_Control, Qt::ControlModifier);
    type(grid, QStringLiteral("ZUBRAX4"));
    EXPECT_FALSE(browser.cancelApprovalButton()->isVisible());
}

TEST_F(OrderWindowsTest, FilterRefusesAReversedRangeAndFillsTheYear)
{
    // Built with an empty filter input and the fixture's year, which the year button copies into
    // the from and to fields.
    TfrmFiltryPK dialog(OrderFilterInput{}, workplace.year, messages);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "FILTRY POLECEŃ KSIĘGOWANIA");
    EXPECT_TRUE(dialog.issued().all->isChecked());
    EXPECT_FALSE(dialog.issued().from->isEnabled());

    // Clicking "year" unchecks "all" and fills in the bounds of 2003.
    dialog.posted().year->click();
    EXPECT_FALSE(dialog.posted().all->isChecked());
    EXPECT_EQ(dialog.posted().from->text(), "01-01-2003");
    EXPECT_EQ(dialog.posted().to->text(), "31-12-2003");

    // Unchecking "all" enables the issue fields; 10 March to 9 March is a reversed range.
    dialog.issued().all->setChecked(false);
    dialog.issued().from->setText(QStringLiteral("10-03-2003"));
    dialog.issued().to->setText(QStringLiteral("09-03-2003"));
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.texts().value(0), "Niepoprawny przedział dat wystawienia PK.");
    EXPECT_EQ(QApplication::focusWidget(), dialog.issued().to);
}

TEST_F(OrderWindowsTest, EventsBrowserOrderThroughTheDialogOnce)
{
    // The events are stored first, so the F00007ST rows checked for LONG2 below exist.
    ASSERT_TRUE(SaveOperation(*firm, {&events}, true, false, messages));
    bool shown = false;
    // The zero-delay timer fires once the event loop runs, which is inside the modal loop of the
    // dialog that RunEventsOrder opens; shown proves that a TfrmPolecenieKs appeared and was
    // confirmed.
    QTimer::singleShot(0, [&shown] {
        if (auto* dialog = qobject_cast<TfrmPolecenieKs*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->confirm();
        }
    });
    // IDs 102 and 101 are marked with 101 current; both events are ordered, giving two lines in
    // F00009ST and two events linked by LONG2 to the new order.
    const std::optional<IssuedOrder> order = RunEventsOrder(workplace, {102, 101}, 101, nullptr);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->number, "2003/03/PK/0001");
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM F00009ST")).toInt(), 2);
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE LONG2 = :id"),
                           {{"id", order->id}})
                  .toInt(),
              2);

    // The current event has its order: refused before any dialog.
    messages.clear();
    // No timer is armed here, so the command must return empty with its single message and without
    // a modal dialog to confirm.
    EXPECT_FALSE(RunEventsOrder(workplace, {}, 101, nullptr));
    EXPECT_EQ(messages.texts(),
              QStringList{"Polecenie księgowania dla wybranego wydarzenia już istnieje."});
}

} // namespace
