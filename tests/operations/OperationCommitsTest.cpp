#include "CommitCounter.h"
#include "OperationFixture.h"

#include "operations/Acceptance.h"
#include "operations/MonthlyWriteOff.h"
#include "operations/PlanOperations.h"
#include "support/StoreTestEnv.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// How often acceptance, plan determination and the month's write-off commit over the marked
// assets, from the check to the save: numbers are drawn in blocks, the locks written in one
// step and the rows in one save, so a register of five hundred and twenty assets (more than a
// batch of the identifier lists) commits as often as one of three.
class OperationCommitsTest : public OperationFixture
{
protected:
    OperationCommitsTest() { acceptanceNumbering('A'); }
    struct Commits
    {
        int acceptance = 0;
        int determination = 0;
        int writeOff = 0;
    };
    Commits commitsOf(int count)
    {
        QList<qint64> ids;
        for (int i = 0; i < count; ++i)
            ids << asset();
        Commits c;
        {
            const CommitCounter counter(*db);
            {
                MarkedAcceptance acceptance(place);
                EXPECT_EQ(acceptance.Begin(ids), ids);
                EXPECT_TRUE(acceptance.dateQuestion().Confirm(QDate(2010, 2, 1)))
                    << messages.texts().join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(acceptance.Accept());
            }
            c.acceptance = counter.commits();
        }
        {
            const CommitCounter counter(*db);
            {
                PlanDetermination d(place);
                EXPECT_EQ(d.Begin(0, ids), ids);
                EXPECT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
                EXPECT_TRUE(d.Prepare().SaveAll().finished);
            }
            c.determination = counter.commits();
        }
        {
            const CommitCounter counter(*db);
            {
                MonthlyWriteOff w(place);
                EXPECT_EQ(w.Begin(0, ids), ids);
                EXPECT_TRUE(w.ConfirmDate(QDate(2010, 2, 28)));
                const WriteOffOutcome out = w.WriteAll();
                EXPECT_TRUE(out.saved);
                EXPECT_EQ(out.events, 2 * count);
            }
            c.writeOff = counter.commits();
        }
        for (qint64 id : ids)
            EXPECT_TRUE(locksOf(id).isEmpty());
        return c;
    }
};

TEST_F(OperationCommitsTest, ManyMarkedAssetsCommitAsOftenAsAFew)
{
    if (!OnSqliteFile(*db))
        GTEST_SKIP() << "commits are counted on an SQLite file";
    const Commits few = commitsOf(3);
    const Commits many = commitsOf(520);
    EXPECT_GT(few.acceptance, 0);
    EXPECT_EQ(many.acceptance, few.acceptance);
    EXPECT_EQ(many.determination, few.determination);
    EXPECT_EQ(many.writeOff, few.writeOff);
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join('\n').toStdString();
}

} // namespace
