#include "store/OperationLocks.h"

#include "support/ScriptedMessages.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using Kind = ScriptedMessages::Kind;

namespace {

class LocksTest : public ::testing::Test
{
protected:
    LocksTest() : db(FreshScope(Scope::Firm, QStringLiteral("locks"))) {}
    int rows(const QString& user)
    {
        return db
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST WHERE IDUZK = :u"),
                     {{QStringLiteral("u"), user}})
            .toInt();
    }
    std::unique_ptr<Database> db;
    OperationLocks jan{*db, {QStringLiteral("JAN"), QStringLiteral("Jan Kowalski")}};
    OperationLocks ewa{*db, {QStringLiteral("EWA"), QStringLiteral("Ewa Nowak")}};
};

TEST_F(LocksTest, OwnLocksNeverBlock)
{
    EXPECT_FALSE(jan.AcquireLock(7, QLatin1Char('U')));
    EXPECT_TRUE(jan.LockStatus(7).free());
    EXPECT_TRUE(jan.TryLock(7, QLatin1Char('Z')).free()); // a second operation on his asset
    EXPECT_EQ(rows(QStringLiteral("JAN")), 2);
    const LockState forEwa = ewa.LockStatus(7);
    EXPECT_EQ(forEwa.code, QLatin1Char('U'));
    EXPECT_EQ(forEwa.text, QStringLiteral("Dokonywane umorzenie."));
}

TEST_F(LocksTest, StatusTextsOfTheCodes)
{
    struct
    {
        char code;
        const char* text;
    } cases[] = {
        {'B', "Plany amortyzacji są edytowane przez użytkownika \"JAN\"."},
        {'E', "Środek jest edytowany przez użytkownika \"JAN\"."},
        {'D', "Trwa usuwanie środka."},
        {'J', "Dokonywane przyjęcie środka."},
        {'L', "Dokonywana likwidacja środka."},
        {'S', "Dokonywana sprzedaż środka."},
        {'X', "Sporządzane są wydruki."},
        {'Z', "Dokonywana zmiana wartości środka."},
        {'A', "Wolny"},
        {'M', "Wolny"},
        {'O', "Wolny"},
        {'T', "Wolny"},
    };
    qint64 asset = 100;
    for (const auto& c : cases) {
        jan.AcquireLock(++asset, QLatin1Char(c.code));
        const LockState s = ewa.LockStatus(asset);
        EXPECT_EQ(s.code, QLatin1Char(c.code)) << c.code;
        EXPECT_EQ(s.text, QString::fromUtf8(c.text)) << c.code;
        EXPECT_EQ(ewa.TryLock(asset, QLatin1Char('U')).code, QLatin1Char(c.code)) << c.code;
    }
    EXPECT_EQ(rows(QStringLiteral("EWA")), 0); // refused every time
}

TEST_F(LocksTest, ReleaseRemovesOnlyTheUsersOwnRows)
{
    jan.AcquireLock(1, QLatin1Char('U'));
    jan.AcquireLock(1, QLatin1Char('Z'));
    jan.AcquireLock(2, QLatin1Char('U'));
    ewa.AcquireLock(3, QLatin1Char('U'));
    jan.ReleaseLocks(1, QLatin1Char('Z'));
    EXPECT_EQ(rows(QStringLiteral("JAN")), 2);
    jan.ReleaseLocks(-1, QLatin1Char('U'));
    EXPECT_EQ(rows(QStringLiteral("JAN")), 0);
    jan.AcquireLock(1, QLatin1Char('J'));
    jan.AcquireLock(2, QLatin1Char('L'));
    jan.ReleaseLocks(2, QLatin1Char('W'));
    EXPECT_EQ(rows(QStringLiteral("JAN")), 1);
    jan.ReleaseLocks(-1, QLatin1Char('W'));
    EXPECT_EQ(rows(QStringLiteral("JAN")), 0);
    EXPECT_EQ(rows(QStringLiteral("EWA")), 1);
}

// Two workstations taking the lock of one asset in a tight loop: the check and the append
// are one step, so a taken lock never has another user's lock beside it.
TEST(TryLock, TwoProcessesNeverHoldOneAssetTogether)
{
    const QString folder = FreshDir(QStringLiteral("lock-race"));
    OpenScope(Scope::Firm, folder, TestOptions(true));
    QList<QProcess*> procs;
    for (const char* user : {"JAN", "EWA"}) {
        auto* p = new QProcess;
        p->start(QStringLiteral(VORN_LOCK_CONTENDER),
                 {folder, QString::fromLatin1(user), QStringLiteral("1500")});
        procs << p;
    }
    const QRegularExpression result(QStringLiteral("taken=(\\d+) overlaps=(\\d+)"));
    int taken = 0;
    for (QProcess* p : procs) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const auto m = result.match(QString::fromUtf8(p->readAllStandardOutput()));
        ASSERT_TRUE(m.hasMatch());
        taken += m.captured(1).toInt();
        EXPECT_EQ(m.captured(2).toInt(), 0);
        delete p;
    }
    EXPECT_GT(taken, 0);
}

} // namespace
