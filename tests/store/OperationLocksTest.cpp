#include "store/OperationLocks.h"
#include "store/Database.h"

#include "support/ScriptedMessages.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QRegularExpression>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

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
    jan.AcquireLock(7, QLatin1Char('U'));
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
        {'A', "Środek jest zablokowany przez użytkownika \"JAN\"."},
        {'M', "Środek jest zablokowany przez użytkownika \"JAN\"."},
        {'O', "Środek jest zablokowany przez użytkownika \"JAN\"."},
        {'T', "Środek jest zablokowany przez użytkownika \"JAN\"."},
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

TEST_F(LocksTest, BatchTakesManyLocksAndKeepsAnotherUsersRefusal)
{
    ewa.AcquireLock(5, QLatin1Char('U'));
    const qint64 count = 1200;
    QList<qint64> assets;
    for (qint64 asset = 1; asset <= count; ++asset)
        assets << asset;
    jan.BeginBatch(assets);
    qint64 taken = 0;
    for (qint64 asset = 1; asset <= count; ++asset)
        taken += jan.TryLock(asset, QLatin1Char('U')).free() ? 1 : 0;
    EXPECT_EQ(rows(QStringLiteral("JAN")), 0); // looked at, not yet written
    EXPECT_TRUE(jan.FinishBatch().isEmpty());
    EXPECT_EQ(taken, count - 1); // asset 5 is Ewa's
    EXPECT_EQ(rows(QStringLiteral("JAN")), count - 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM F00012ST")).toLongLong(),
              count);
    EXPECT_EQ(ewa.LockStatus(count).code, QLatin1Char('U'));
    EXPECT_EQ(jan.LockStatus(5).code, QLatin1Char('U'));
}

TEST_F(LocksTest, AbandonedBatchKeepsNoneOfItsUnwrittenLocks)
{
    jan.BeginBatch({1, 2, 3});
    EXPECT_TRUE(jan.TryLock(1, QLatin1Char('U')).free());
    EXPECT_TRUE(jan.TryLock(2, QLatin1Char('U')).free());
    jan.AbandonBatch();
    EXPECT_EQ(rows(QStringLiteral("JAN")), 0);
    EXPECT_TRUE(jan.TryLock(3, QLatin1Char('U')).free()); // outside a batch: written at once
    EXPECT_EQ(rows(QStringLiteral("JAN")), 1);
}

// A batch only looks at the assets until its write: another workstation that locks one of them
// meanwhile keeps it, and the batch's write gives that lock back as lost, with her status,
// beside the locks it did write. A lock released during the batch is not written.
TEST_F(LocksTest, LockTakenElsewhereBeforeTheBatchsWriteIsLost)
{
    jan.BeginBatch({1, 2, 3, 4});
    EXPECT_TRUE(jan.TryLock(1, QLatin1Char('U')).free());
    EXPECT_TRUE(jan.TryLock(2, QLatin1Char('U')).free());
    EXPECT_TRUE(jan.TryLock(3, QLatin1Char('U')).free());
    jan.ReleaseLocks(3, QLatin1Char('U'));
    LockState seen;
    QString failure;
    std::thread other([&] {
        // A connection of its own, as on another workstation.
        try {
            auto elsewhere = OpenScope(Scope::Firm, db->folder(), TestOptions(false));
            OperationLocks ewaThere(*elsewhere, {QStringLiteral("EWA"), QStringLiteral("Ewa")});
            seen = ewaThere.TryLock(2, QLatin1Char('L'));
        } catch (const VornError& e) {
            failure = e.message();
        }
    });
    other.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(seen.free());
    EXPECT_TRUE(jan.TryLock(4, QLatin1Char('U')).free());
    const QList<LostLock> lost = jan.FinishBatch();
    ASSERT_EQ(lost.size(), 1);
    EXPECT_EQ(lost[0].asset, 2);
    EXPECT_EQ(lost[0].code, QLatin1Char('U'));
    EXPECT_EQ(lost[0].state.code, QLatin1Char('L'));
    EXPECT_EQ(lost[0].state.text, QStringLiteral("Dokonywana likwidacja środka."));
    EXPECT_EQ(rows(QStringLiteral("EWA")), 1);
    EXPECT_EQ(rows(QStringLiteral("JAN")), 2); // assets 1 and 4
    EXPECT_EQ(ewa.LockStatus(1).code, QLatin1Char('U'));
    EXPECT_TRUE(ewa.LockStatus(3).free());
    EXPECT_EQ(ewa.LockStatus(4).code, QLatin1Char('U'));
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

// Two users who passed the check in the same instant both hold a row of the asset: the
// one whose row came first is still refused because of the other's row behind it.
TEST_F(LocksTest, AnotherUsersLockBehindOwnRowStillBlocks)
{
    jan.AcquireLock(5, QLatin1Char('U'));
    ewa.AcquireLock(5, QLatin1Char('L'));
    const LockState forJan = jan.LockStatus(5);
    EXPECT_EQ(forJan.code, QLatin1Char('L'));
    EXPECT_EQ(forJan.text, QStringLiteral("Dokonywana likwidacja środka."));
    EXPECT_EQ(jan.TryLock(5, QLatin1Char('Z')).code, QLatin1Char('L'));
    EXPECT_EQ(rows(QStringLiteral("JAN")), 1);
}

// Jan's program died holding locks: once his login is no longer fresh his locks stop nobody,
// and the lock that takes one of his assets removes his row of it. While he is at work, or
// when nobody can tell, they block.
TEST_F(LocksTest, LocksOfAHolderNoLongerAtWorkAreFreeAndGoWithTheNextLock)
{
    QStringList atWork{QStringLiteral("EWA")};
    OperationLocks ola(*db, {QStringLiteral("OLA"), QStringLiteral("Ola Wiśniewska"),
                             [&](const QString& holder) { return atWork.contains(holder); }});
    for (const qint64 asset : {7, 8, 9, 10})
        jan.AcquireLock(asset, QLatin1Char('E'));
    ewa.AcquireLock(11, QLatin1Char('U'));

    EXPECT_TRUE(ola.LockStatus(7).free());
    EXPECT_EQ(ola.LockStatus(11).code, QLatin1Char('U'));
    EXPECT_EQ(rows(QStringLiteral("JAN")), 4); // a look removes nothing
    EXPECT_TRUE(ola.TryLock(7, QLatin1Char('Z')).free());
    EXPECT_EQ(rows(QStringLiteral("JAN")), 3);
    ola.BeginBatch({8, 11});
    EXPECT_TRUE(ola.TryLock(8, QLatin1Char('U')).free());
    EXPECT_EQ(ola.TryLock(11, QLatin1Char('U')).code, QLatin1Char('U'));
    ola.FinishBatch();
    EXPECT_EQ(rows(QStringLiteral("JAN")), 2);
    EXPECT_EQ(rows(QStringLiteral("OLA")), 2);

    atWork << QStringLiteral("JAN"); // back at work: his locks count again
    EXPECT_EQ(ola.TryLock(9, QLatin1Char('Z')).code, QLatin1Char('E'));
    OperationLocks blind(
        *db, {QStringLiteral("OLA"), QStringLiteral("Ola Wiśniewska"),
              [](const QString&) -> bool { throw DataError(QStringLiteral("brak rejestru")); }});
    EXPECT_THROW(blind.LockStatus(10), VornError);
    EXPECT_THROW(blind.TryLock(10, QLatin1Char('Z')), VornError);
    EXPECT_EQ(rows(QStringLiteral("JAN")), 2);
    EXPECT_EQ(rows(QStringLiteral("OLA")), 2);
}

// A lock table that cannot be read or written refuses every check and every lock with a
// Polish message, and keeps the database's own text for the details.
class BrokenLockTable : public LocksTest
{
protected:
    void dropTable() { db->exec(QStringLiteral("DROP TABLE F00012ST")); }
    // The rows stay readable but nothing may be added to or removed from them.
    void refuseWrites()
    {
        if (!OnSqliteFile(*db)) {
            db->exec(QStringLiteral("CREATE FUNCTION refuse_locks() RETURNS trigger LANGUAGE "
                                    "plpgsql AS $$ BEGIN RAISE EXCEPTION 'blokady tylko do "
                                    "odczytu'; END $$"));
            db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT OR DELETE ON F00012ST "
                                    "FOR EACH ROW EXECUTE FUNCTION refuse_locks()"));
            return;
        }
        for (const char* event : {"INSERT", "DELETE"})
            db->exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON F00012ST BEGIN "
                                    "SELECT RAISE(ABORT, 'blokady tylko do odczytu'); END")
                         .arg(QString::fromLatin1(event)));
    }
    template <typename Call>
    void expectRefused(Call call, const QString& message, const char* databaseText)
    {
        try {
            call();
            ADD_FAILURE() << "no failure for " << message.toStdString();
        } catch (const SqlFailure& e) {
            EXPECT_EQ(e.message(), message);
            EXPECT_TRUE(e.sqlError().text().contains(QString::fromLatin1(databaseText),
                                                     Qt::CaseInsensitive))
                << e.sqlError().text().toStdString();
        }
    }
};

TEST_F(BrokenLockTable, MissingTableRefusesInsteadOfAnsweringFree)
{
    dropTable();
    expectRefused([&] { ewa.LockStatus(7); }, kLockReadError, "F00012ST");
    expectRefused([&] { ewa.TryLock(7, QLatin1Char('U')); }, kLockTakeError, "F00012ST");
    expectRefused([&] { ewa.AcquireLock(7, QLatin1Char('U')); }, kLockTakeError, "F00012ST");
    expectRefused([&] { ewa.ReleaseLocks(-1, QLatin1Char('W')); }, kLockReleaseError, "F00012ST");
}

TEST_F(BrokenLockTable, RefusedWritesNeitherLockNorPretendToRelease)
{
    jan.AcquireLock(7, QLatin1Char('E'));
    refuseWrites();
    expectRefused([&] { ewa.AcquireLock(8, QLatin1Char('U')); }, kLockTakeError,
                  "tylko do odczytu");
    expectRefused([&] { ewa.TryLock(8, QLatin1Char('U')); }, kLockTakeError, "tylko do odczytu");
    EXPECT_EQ(ewa.TryLock(7, QLatin1Char('U')).code, QLatin1Char('E')); // refused, not failed
    expectRefused([&] { jan.ReleaseLocks(7, QLatin1Char('E')); }, kLockReleaseError,
                  "tylko do odczytu");
    EXPECT_EQ(rows(QStringLiteral("JAN")), 1);
    EXPECT_EQ(rows(QStringLiteral("EWA")), 0);
}

// At the end of an operation the user is told the locks stay; the operation goes on.
TEST_F(BrokenLockTable, ReleaseAtTheEndOfAnOperationWarnsWithTheDetails)
{
    ScriptedMessages messages;
    EXPECT_TRUE(jan.ReleaseLocks(-1, QLatin1Char('W'), messages));
    EXPECT_TRUE(messages.messages().isEmpty());

    dropTable();
    EXPECT_FALSE(jan.ReleaseLocks(-1, QLatin1Char('W'), messages));
    const auto windows = messages.ofKind(Kind::InfoWindow);
    ASSERT_EQ(windows.size(), 1);
    const InfoWindowRequest& w = windows.front().window;
    EXPECT_EQ(w.caption, QStringLiteral("Ostrzeżenie"));
    EXPECT_EQ(w.text, kLockReleaseError);
    EXPECT_EQ(w.iconType, IconType::itWarning);
    ASSERT_EQ(w.info.size(), 1);
    EXPECT_TRUE(w.info.front().contains(QStringLiteral("F00012ST"), Qt::CaseInsensitive))
        << w.info.front().toStdString();
}

// A closed connection is refused like a missing table.
TEST_F(BrokenLockTable, ClosedConnectionRefuses)
{
    db->handle().close();
    expectRefused([&] { ewa.LockStatus(7); }, kLockReadError, "");
    EXPECT_THROW(ewa.TryLock(7, QLatin1Char('U')), DataError);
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
