#include "StressRun.h"
#include "operations/OperationFixture.h"
#include "operations/PlanOperations.h"
#include "store/OperationLocks.h"
#include "support/StoreTestEnv.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>
#include <signal.h>

using namespace vorn;
using namespace vorn::test;

namespace {

std::string Lines(const QStringList& faults)
{
    return faults.join(QLatin1Char('\n')).toStdString();
}

// How much work a run does: a short run on every build, a long one when asked for
// (VORN_STRESS_OPERATIONS=500 VORN_STRESS_KILLS=100).
int Setting(const char* name, int shortRun)
{
    const int asked = qEnvironmentVariableIntValue(name);
    return asked > 0 ? asked : shortRun;
}

// Four workstations on one firm of twelve entered assets, bought in February 2010 and
// depreciated from March; user Wn logs to wn.log.
class ConcurrentWorkTest : public OperationFixture
{
protected:
    static constexpr int kAssets = 12;
    static constexpr int kWorkers = 4;

    ConcurrentWorkTest()
    {
        acceptanceNumbering('A');
        // Orders "$$$$/@@/PK/####" by month, liquidation documents "$$$$/LT/####" through the
        // year, and the scheme of acceptances (debit "010", credit "080" with the initial value)
        // and liquidations (debit "761", credit "010" with the net value).
        InsertOrderNumbering(*db);
        InsertRow(*db, QStringLiteral("F00015ST"),
                  {{"ID", 3},
                   {"SYMBOL", "LT"},
                   {"NAZWA", "LT"},
                   {"NUMERSTARTOWY", 1},
                   {"MASKADOKUMENTU", "$$$$/LT/####"},
                   {"NUMERAUTO", "A"},
                   {"NUMERNARAST", "N"}});
        InsertPostingScheme(
            *db, 1, QStringLiteral("PRZYJĘCIA"),
            {{1, "P", "010", "080", "Przyjęcie #"}, {9, "N", "761", "010", "Likwidacja #"}});
        const QDate march(2010, 3, 1);
        for (int i = 1; i <= kAssets; ++i)
            asset({{"NUMER_EWID", QStringLiteral("E/%1").arg(i)},
                   {"NR_ANALIT", QStringLiteral("%1").arg(i)},
                   {"ILOSC", 1},
                   {"DATA_NABYCIA", QDate(2010, 2, 5)},
                   {"DATA_PRZYJ", QDate(2010, 2, 10)},
                   {"POCZ_AMORTYZACJI", march},
                   {"POCZ_AMORT_R", march},
                   {"POD_POCZ_AMORT", march},
                   {"POD_POCZ_AMORT_R", march}});
        closedBefore = ClosedTo(*db, 2010);
    }

    // With `only` "close" every step of the worker closes the year's first open month, with
    // "liquidate" it liquidates one of the first assets in use, with "liquidate+mwriteoff" it
    // liquidates one or writes it off with a few others.
    std::unique_ptr<QProcess> start(int worker, int operations, int pauseMs,
                                    const QString& only = QStringLiteral("all"))
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(VORN_STRESS_WORKER),
                 {db->folder(), QStringLiteral("W%1").arg(worker),
                  QString::number(QRandomGenerator::global()->generate()),
                  QString::number(operations), logOf(worker), QString::number(assets),
                  QString::number(pauseMs), only});
        return p;
    }
    QString logOf(int worker) const { return logs.filePath(QStringLiteral("w%1.log").arg(worker)); }
    QList<WorkDone> done() const
    {
        QList<WorkDone> all;
        for (int w = 1; w <= kWorkers; ++w)
            all += ReadWorkLog(logOf(w), w);
        return all;
    }
    // Every check of a firm left by the workers, each fault on a line.
    // A killed workstation may have saved an edit it did not live to log: its names are not
    // compared then. Each of the `killed` workstations may also have undone an acceptance or a
    // liquidation unlogged, its number given again.
    void expectSound(const QList<WorkDone>& work, int killed = 0)
    {
        EXPECT_EQ(Lines(OverlappingLocks(work)), "");
        EXPECT_EQ(Lines(UntoldRefusals(work)), "");
        EXPECT_EQ(Lines(DuplicateNumbers(*db, work, killed)), "");
        EXPECT_EQ(Lines(DisposalFaults(*db, work, killed)), "");
        if (killed == 0) {
            EXPECT_EQ(Lines(LostEdits(*db, work)), "");
            EXPECT_EQ(Lines(UnevenClosings(*db, 2010, closedBefore, work)), "");
        }
        EXPECT_EQ(Lines(HalfOperations(*db)), "");
        EXPECT_EQ(Lines(WrongAccumulation(*db)), "");
        EXPECT_EQ(Lines(WrongPlaces(*db)), "");
        EXPECT_EQ(Lines(RepairFindings(*db)), "");
    }

    // A few lines of the operation's log, to show why it never succeeded.
    static QString sample(const QList<WorkDone>& work, const QString& op)
    {
        QStringList lines;
        for (const WorkDone& d : work)
            if (d.operation == op && lines.size() < 3)
                lines << d.outcome + QLatin1Char(' ') + QString::number(d.asset) +
                             QLatin1Char(' ') + d.detail;
        return lines.join(QLatin1Char('\n'));
    }

    QTemporaryDir logs;
    qint64 assets = kAssets; // the workers pick among assets 1 .. assets
    QDate closedBefore;      // the year's closed-to date before the workers start
};

// Each of the default assets depreciates 1200.00 × 10 % / 12 = 10.00 a month in the books and
// 1200.00 × 20 % / 12 = 20.00 for tax; a copy of one does the same, until its value is changed.
TEST_F(ConcurrentWorkTest, FourWorkstationsLoseAndDoubleNothing)
{
    const int operations = Setting("VORN_STRESS_OPERATIONS", 40);
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int w = 1; w <= kWorkers; ++w)
        stations.push_back(start(w, operations, 20));
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    const QList<WorkDone> work = done();
    ASSERT_EQ(work.size(), kWorkers * operations);
    expectSound(work);
    EXPECT_EQ(Lines(LeftLocks(*db)), "");
    // An asset whose value was changed or revalued writes off its new amounts from then on.
    for (const Row& e : db->rows(QStringLiteral(
             "SELECT TYP, KWOTA1 FROM F00007ST e WHERE TYP IN (4, 5) AND NOT EXISTS (SELECT 1 "
             "FROM F00007ST c WHERE c.ID_SRODKA = e.ID_SRODKA AND c.TYP IN (6, 7))")))
        EXPECT_EQ(e.num(QStringLiteral("KWOTA1")),
                  e.integer(QStringLiteral("TYP")) == 4 ? 10.0 : 20.0);

    QMap<QString, int> figures, reasons;
    for (const WorkDone& d : work) {
        ++figures[d.operation + QLatin1Char(' ') + d.outcome];
        if (d.outcome != QLatin1String("OK"))
            ++reasons[d.operation + QLatin1Char(' ') + d.detail.left(70)];
    }
    for (auto it = reasons.constBegin(); it != reasons.constEnd(); ++it)
        std::printf("  %5d %s\n", it.value(), qPrintable(it.key()));
    for (auto it = figures.constBegin(); it != figures.constEnd(); ++it) {
        RecordProperty(it.key().toStdString(), it.value());
        std::printf("%s: %d\n", qPrintable(it.key()), it.value());
    }
    // The main path of an asset was walked many times, or the run proved little (the rarer
    // operations are counted in the figures above).
    for (const char* op : {"ADD", "ACCEPT", "PLAN", "WRITEOFF"})
        EXPECT_GT(figures.value(QString::fromLatin1(op) + QStringLiteral(" OK")), 0)
            << op << "\n"
            << sample(work, QString::fromLatin1(op)).toStdString();
}

// Two workstations closing months at once, with nothing planned to wait for (January 2010 is
// closed already): each month is closed by one of them only, and as many months more are
// closed at the end as closings succeeded.
TEST_F(ConcurrentWorkTest, TwoWorkstationsClosingAtOnceCloseEachMonthOnce)
{
    const int operations = 8;
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int w = 1; w <= 2; ++w)
        stations.push_back(start(w, operations, 10, QStringLiteral("close")));
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitCode(), 0);
    }
    const QList<WorkDone> work = done();
    ASSERT_EQ(work.size(), 2 * operations);
    EXPECT_EQ(Lines(UnevenClosings(*db, 2010, closedBefore, work)), "");
    EXPECT_EQ(Lines(UntoldRefusals(work)), "");
    EXPECT_EQ(Lines(LeftLocks(*db)), "");
    int closed = 0;
    for (const WorkDone& d : work)
        closed += d.outcome == QLatin1String("OK") ? 1 : 0;
    EXPECT_GT(closed, 0) << sample(work, QStringLiteral("CLOSE")).toStdString();
}

// Two workstations liquidating accepted assets as fast as they can, each one of the three first
// in use, with automatic numbering through the year: an asset is liquidated once, by one of
// them; a number shown to one and taken by the other meanwhile is no refusal, as the save gives
// the next one; the year's documents run 1, 2, 3 ... each once, each named by its event. The
// accepted assets are depreciated from March, so that a liquidation in February passes its date
// checks.
TEST_F(ConcurrentWorkTest, TwoWorkstationsLiquidatingAtOnceTakeNumbersInTurn)
{
    const int operations = Setting("VORN_STRESS_OPERATIONS", 40) * 2;
    const QDate march(2010, 3, 1);
    for (int i = 0; i < 2 * operations; ++i)
        assets = accepted({{"POCZ_AMORTYZACJI", march}, {"POD_POCZ_AMORT", march}});
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int w = 1; w <= 2; ++w)
        stations.push_back(start(w, operations, 0, QStringLiteral("liquidate")));
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitCode(), 0);
    }
    const QList<WorkDone> work = done();
    ASSERT_EQ(work.size(), 2 * operations);
    EXPECT_EQ(Lines(DisposalFaults(*db, work)), "");
    EXPECT_EQ(Lines(UntoldRefusals(work)), "");
    int liquidated = 0;
    for (const WorkDone& d : work) {
        liquidated += d.outcome == QLatin1String("OK") ? 1 : 0;
        EXPECT_FALSE(d.detail.contains(QStringLiteral("Numer dokumentu musi być unikalny.")))
            << "asset " << d.asset << " of worker " << d.worker;
    }
    EXPECT_GT(liquidated, operations / 2)
        << sample(work, QStringLiteral("LIQUIDATE")).toStdString();
    const QList<Row> numbers =
        db->rows(QStringLiteral("SELECT NUMER, NUMERDOK FROM F00011ST ORDER BY NUMER"));
    ASSERT_EQ(numbers.size(), liquidated);
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i].str(QStringLiteral("NUMERDOK")),
                  QStringLiteral("2010/LT/%1").arg(i + 1, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(Lines(LeftLocks(*db)), "");
}

// Two workstations at the first assets in use, liquidating them and writing them off with a few
// others marked, at once: no asset is written off after its liquidation. The assets are planned
// from March; February's liquidations and the write-offs from March pass their date checks.
TEST_F(ConcurrentWorkTest, LiquidationsAndWriteOffsAtOnceWriteNothingOffAfterALiquidation)
{
    const int operations = Setting("VORN_STRESS_OPERATIONS", 40) * 2;
    const QDate march(2010, 3, 1);
    QList<qint64> ids;
    for (int i = 0; i < operations; ++i)
        ids << (assets = accepted({{"POCZ_AMORTYZACJI", march}, {"POD_POCZ_AMORT", march}}));
    {
        PlanDetermination plans(place);
        ASSERT_EQ(plans.Begin(0, ids), ids);
        ASSERT_TRUE(plans.dateQuestion().Confirm(QDate(2010, 2, 1)));
        ASSERT_EQ(plans.Prepare().SaveAll().saved.size(), 2 * ids.size()); // book and tax
    }
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int w = 1; w <= 2; ++w)
        stations.push_back(start(w, operations, 0, QStringLiteral("liquidate+mwriteoff")));
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitCode(), 0);
    }
    const QList<WorkDone> work = done();
    ASSERT_EQ(work.size(), 2 * operations);
    EXPECT_EQ(Lines(DisposalFaults(*db, work)), "");
    EXPECT_EQ(Lines(UntoldRefusals(work)), "");
    EXPECT_EQ(Lines(LeftLocks(*db)), "");
    QMap<QString, int> figures;
    for (const WorkDone& d : work)
        ++figures[d.operation + QLatin1Char(' ') + d.outcome];
    for (const char* op : {"LIQUIDATE OK", "MWRITEOFF OK"})
        EXPECT_GT(figures.value(QString::fromLatin1(op)), 0) << op;
}

// Two workstations liquidating the first assets in use and writing them off with a few others
// marked, while they undo now and then the newest event of one of the assets just worked on (one
// event, or a few marked at once): each undone liquidation leaves its asset in use, without its
// event and document, and the firm as the repair checks want it.
TEST_F(ConcurrentWorkTest, UndoingWhileOthersLiquidateAndWriteOffLeavesWholeOperations)
{
    const int operations = Setting("VORN_STRESS_OPERATIONS", 40) * 2;
    const QDate march(2010, 3, 1);
    QList<qint64> ids;
    for (int i = 0; i < operations; ++i)
        ids << (assets = accepted({{"POCZ_AMORTYZACJI", march}, {"POD_POCZ_AMORT", march}}));
    {
        PlanDetermination plans(place);
        ASSERT_EQ(plans.Begin(0, ids), ids);
        ASSERT_TRUE(plans.dateQuestion().Confirm(QDate(2010, 2, 1)));
        ASSERT_EQ(plans.Prepare().SaveAll().saved.size(), 2 * ids.size()); // book and tax
    }
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int w = 1; w <= 2; ++w)
        stations.push_back(start(w, operations, 0, QStringLiteral("liquidate+mwriteoff+undo")));
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitCode(), 0);
    }
    const QList<WorkDone> work = done();
    ASSERT_EQ(work.size(), 2 * operations);
    EXPECT_EQ(Lines(DisposalFaults(*db, work)), "");
    EXPECT_EQ(Lines(UntoldRefusals(work)), "");
    EXPECT_EQ(Lines(WrongAccumulation(*db)), "");
    EXPECT_EQ(Lines(RepairFindings(*db)), "");
    EXPECT_EQ(Lines(LeftLocks(*db)), "");
    QMap<QString, int> figures;
    for (const WorkDone& d : work)
        ++figures[d.operation + QLatin1Char(' ') + d.outcome];
    for (const char* op : {"LIQUIDATE OK", "MWRITEOFF OK", "UNDO OK"})
        EXPECT_GT(figures.value(QString::fromLatin1(op)), 0) << op;
}

// What another user is told about an asset locked by a workstation that died: the lock's
// own status text naming the dead workstation's user.
QString ToldAboutLock(QChar code)
{
    switch (code.unicode()) {
    case 'U':
        return QStringLiteral("Dokonywane umorzenie.");
    case 'J':
        return QStringLiteral("Dokonywane przyjęcie środka.");
    case 'Z':
        return QStringLiteral("Dokonywana zmiana wartości środka.");
    case 'L':
        return QStringLiteral("Dokonywana likwidacja środka.");
    case 'S':
        return QStringLiteral("Dokonywana sprzedaż środka.");
    case 'A':
    case 'M':
        return QStringLiteral("Środek jest zablokowany przez użytkownika \"W1\".");
    case 'E':
        return QStringLiteral("Środek jest edytowany przez użytkownika \"W1\".");
    case 'B':
    case 'P':
        return QStringLiteral("Plany amortyzacji są edytowane przez użytkownika \"W1\".");
    default:
        return QStringLiteral("lock %1").arg(code);
    }
}

// A workstation killed at a random moment of its work, again and again while another works
// beside it: after each kill the database is whole, each operation is there whole or not at
// all, the repair checks find nothing, the dead user's locks keep others off the assets (with
// the lock's message) until the user starts again, and his start clears them.
TEST_F(ConcurrentWorkTest, KilledWorkstationLeavesWholeOperationsOnly)
{
    const int kills = Setting("VORN_STRESS_KILLS", 10);
    int killedWithLocks = 0;
    for (int k = 1; k <= kills; ++k) {
        auto victim = start(1, 100000, 5);
        auto neighbour = start(2, 15, 5);
        ASSERT_TRUE(victim->waitForStarted());
        QThread::msleep(50 + QRandomGenerator::global()->bounded(400));
        ::kill(pid_t(victim->processId()), SIGKILL);
        ASSERT_TRUE(victim->waitForFinished(-1));
        ASSERT_TRUE(neighbour->waitForFinished(-1));
        EXPECT_EQ(neighbour->exitCode(), 0);
        SCOPED_TRACE(QStringLiteral("kill %1").arg(k).toStdString());

        if (OnSqliteFile(*db)) {
            EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
        }
        const QList<Row> left =
            db->rows(QStringLiteral("SELECT IDUZK, IDSRODKA, KOD FROM F00012ST ORDER BY ID"));
        OperationLocks other(*db, {QStringLiteral("W3"), QStringLiteral("W3")});
        for (const Row& lock : left) {
            EXPECT_EQ(lock.str(QStringLiteral("IDUZK")).trimmed(), QStringLiteral("W1"));
            // The month-closing lock (no code) is no asset's: its closing tells the others.
            if (lock.str(QStringLiteral("KOD")).isEmpty())
                continue;
            EXPECT_EQ(other.LockStatus(lock.integer(QStringLiteral("IDSRODKA"))).text,
                      ToldAboutLock(lock.str(QStringLiteral("KOD")).at(0)));
        }
        killedWithLocks += left.isEmpty() ? 0 : 1;
        // The dead user starts again: his locks go, and nobody else's were there.
        auto again = start(1, 0, 0);
        ASSERT_TRUE(again->waitForFinished(-1));
        EXPECT_EQ(again->exitCode(), 0);
        EXPECT_EQ(Lines(LeftLocks(*db)), "");

        QList<WorkDone> work = done();
        expectSound(work, k);
        if (HasFailure())
            break;
    }
    std::printf("kills: %d, with locks left: %d\n", kills, killedWithLocks);
    RecordProperty("kills", kills);
    RecordProperty("killed holding locks", killedWithLocks);
}

} // namespace
