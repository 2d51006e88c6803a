/*
 * Tests the two windows of the monthly write-off: the date window and the list of assets to write
 * off. The fixture gives the chosen assets a plan starting 1 February 2010 and clears the
 * messages, so each test starts with plans in place. It also counts rows of F00007ST with TYP 4 or
 * 5. Each test begins a MonthlyWriteOff on the assets, opens a window over it and checks that
 * closing the window frees the assets' locks.
 */
#include "OperationFixture.h"

#include "operations/MonthlyWriteOff.h"
#include "operations/PlanOperations.h"
#include "ui/grid/RowListModel.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/writeoff/TfrmMiesiaceUmorzenia.h"
#include "ui/writeoff/TfrmUmorzenia.h"

#include <QLineEdit>
#include <QPushButton>

using namespace vorn;
using namespace vorn::test;

namespace {

// Book 1 200,00 at 10 % from 1 February 2010: 10,00 a month; tax at 20 %: 20,00.
class WriteOffWindowTest : public OperationFixture
{
protected:
    void determine(const QList<qint64>& ids)
    {
        PlanDetermination d(place);
        // Begin must find the assets and the date must be confirmed before the plan is prepared
        // and saved; any failed ASSERT returns from this helper.
        ASSERT_FALSE(d.Begin(0, ids).isEmpty());
        ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
        ASSERT_TRUE(d.Prepare().SaveAll().finished);
        // Clearing keeps the messages from the plan out of each test's checks.
        messages.clear();
    }
    int writeOffs()
    {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE TYP IN (4, 5)"))
            .toInt();
    }
};

TEST_F(WriteOffWindowTest, DateWindowProposesChecksAndCancels)
{
    const qint64 a = accepted();
    const qint64 b = accepted();
    determine({a, b});
    MonthlyWriteOff w(place);
    ASSERT_EQ(w.Begin(0, {a, b}).size(), 2);
    TfrmMiesiaceUmorzenia date(w);
    EXPECT_EQ(date.windowTitle(), QStringLiteral("UMORZENIE MIESIĘCZNE"));
    EXPECT_EQ(date.dateEdit()->text(), QStringLiteral("28-02-2010"));
    // 31-01-2011 lies outside the firm's year, so confirm leaves result 0 with exactly one
    // message.
    date.dateEdit()->setText(QStringLiteral("31-01-2011"));
    date.confirm();
    EXPECT_EQ(date.result(), 0);
    EXPECT_EQ(messages.texts(), QStringList{kWriteOffDateOutsideYear});
    // Rejecting after the refused date still frees the locks that Begin took on both assets.
    date.reject();
    EXPECT_TRUE(locksOf(a).isEmpty());
    EXPECT_TRUE(locksOf(b).isEmpty());
}

TEST_F(WriteOffWindowTest, ListMarksEveryRowAndKeepsTheBlockedOne)
{
    const qint64 a = accepted();
    const qint64 blocked = accepted();
    determine({a, blocked});
    // A place change on 5 March, after the write-off date, gives this asset the later-operations
    // note.
    event(blocked, EventType::PlaceChange, QDate(2010, 3, 5));
    MonthlyWriteOff w(place);
    ASSERT_EQ(w.Begin(0, {a, blocked}).size(), 2);
    ASSERT_TRUE(w.ConfirmDate(QDate(2010, 2, 28)));
    TfrmUmorzenia list(w, messages);
    list.show();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("UMORZENIA ŚRODKÓW"));
    ASSERT_EQ(list.model()->rowCount(), 2);
    // Both rows start marked, the blocked one included.
    EXPECT_EQ(list.marks().Get(int(a)), 1);
    EXPECT_EQ(list.marks().Get(int(blocked)), 1);
    // 10,00 is the monthly amount: 1 200,00 at 10 % a year, divided over 12 months.
    EXPECT_EQ(list.grid()->cellText(list.model()->index(0, 2)), QStringLiteral("10,00"));
    EXPECT_EQ(list.model()->row(1).str(QStringLiteral("INFORMACJA_BIL")), kLaterOperations);

    // Confirm writes two rows and leaves only the blocked asset listed, with the window still
    // open.
    list.confirm();
    EXPECT_TRUE(list.written());
    EXPECT_EQ(writeOffs(), 2);
    ASSERT_EQ(list.model()->rowCount(), 1);
    EXPECT_EQ(list.model()->row(0).integer(QStringLiteral("ID")), blocked);
    EXPECT_TRUE(list.isVisible());
    // Rejecting frees the lock still held on the remaining asset.
    list.reject();
    EXPECT_TRUE(locksOf(blocked).isEmpty());
}

} // namespace
