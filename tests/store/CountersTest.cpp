/*
 * Tests drawing numbers from the counters table F00013ST: single and block draws, where a new
 * counter starts, and the three messages a failed draw reports. It also checks that the wait for a
 * held write lock is bounded to seconds while the connection keeps its own busy timeout. Several
 * processes draw from one counter at once, and the test proves that the numbers handed out run
 * from 1 without repeats or gaps. Further tests cover the primary-key check, which raises counters
 * lying below their table's highest ID when the scope opens and when a report is asked for, and
 * the RTF form of that report.
 */
#include "support/StoreTestEnv.h"

#include "common/Errors.h"
#include "store/Counters.h"
#include "store/KeyCheck.h"
#include "store/WriteTransaction.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Reads the NUMER column of the counter's row, which holds the last number handed out.
qint64 storedCounter(Database& db, int counter)
{
    return db
        .scalar(QStringLiteral("SELECT NUMER FROM F00013ST WHERE ID = :id"),
                {{QStringLiteral("id"), counter}})
        .toLongLong();
}

TEST(NextNumber, FirstNumberOfANewCounterIsOneAndTheRowStays)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("counter"));
    // Deleting the row makes counter 2 new; the first draw inserts the row holding 1, and later
    // draws raise it.
    db->exec(QStringLiteral("DELETE FROM F00013ST WHERE ID = 2"));
    EXPECT_EQ(NextNumber(*db, 2), 1);
    EXPECT_EQ(storedCounter(*db, 2), 1);
    EXPECT_EQ(NextNumber(*db, 2), 2);
    EXPECT_EQ(NextNumber(*db, 40), 1); // a counter no table uses works the same
    EXPECT_EQ(storedCounter(*db, 2), 2);
}

TEST(NextNumber, BlockOfNumbersInOneStep)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("counter-block"));
    db->exec(QStringLiteral("DELETE FROM F00013ST WHERE ID = 1"));
    // A block draw returns its first number and stores its last: three numbers from a new counter
    // give 1 and leave 3, then 10000 numbers after 4 give 5 and leave 10004.
    EXPECT_EQ(NextNumbers(*db, 1, 3), 1); // 1, 2, 3 on a counter without a row
    EXPECT_EQ(storedCounter(*db, 1), 3);
    EXPECT_EQ(NextNumber(*db, 1), 4);
    EXPECT_EQ(NextNumbers(*db, 1, 10000), 5); // 5 .. 10004
    EXPECT_EQ(NextNumber(*db, 1), 10005);
}

TEST(NextNumber, ErrorsOfTheCountersTable)
{
    const QString folder = FreshDir(QStringLiteral("counter-busy"));
    auto db = OpenScope(Scope::Firm, folder, TestOptions(true));
    OpenOptions quick = TestOptions(false);
    quick.busyTimeoutMs = 1;
    // Both connections open the same folder; the drawing one has a 1 ms busy timeout, so its
    // attempts against the held lock fail quickly.
    auto mine = OpenScope(Scope::Firm, folder, quick);

    // Another workstation holds the database for writing through all 21 attempts.
    db->beginWrite();
    db->exec(QStringLiteral("UPDATE F00013ST SET NUMER = NUMER"));
    try {
        NextNumber(*mine, 1);
        FAIL() << "drew a number from a held counter";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), "Problem z dostępem do bazy numerów. (Zajęte pole)");
    }
    db->rollback();
    // The refused draw took no number, so once the lock is released the counter still starts at 1.
    EXPECT_EQ(NextNumber(*mine, 1), 1);

    db->exec(QStringLiteral("DROP TABLE F00013ST"));
    try {
        NextNumber(*mine, 1);
        FAIL() << "drew a number without a counters table";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), "Problem z dostępem do bazy numerów. (Otworzenie bazy)");
    }

    // The check lets a counter of 100 or more be stored only above 1, so inserting the first row
    // of counter 100 with NUMER 1 is refused and reported as an insert failure.
    db->exec(QStringLiteral("CREATE TABLE F00013ST (ID INTEGER PRIMARY KEY, NUMER INTEGER, "
                            "CHECK (NUMER > 1 OR ID < 100))"));
    try {
        NextNumber(*mine, 100);
        FAIL() << "a refused first row was reported as a number";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), "Problem przy wstawianiu rekordu do bazy numerów.");
    }
}

// Another workstation holds the write lock: with the connection's ordinary five-second busy
// timeout, 21 attempts would keep the user waiting 105 s. The attempts share about two
// seconds, and the connection keeps its own timeout for everything else.
TEST(NextNumber, WaitForAHeldCounterIsBoundedToSeconds)
{
    const QString folder = FreshDir(QStringLiteral("counter-wait"));
    auto holder = OpenScope(Scope::Firm, folder, TestOptions(true));
    OpenOptions ordinary = TestOptions(false);
    ordinary.busyTimeoutMs = 5000;
    auto mine = OpenScope(Scope::Firm, folder, ordinary);

    holder->beginWrite();
    holder->exec(QStringLiteral("UPDATE F00013ST SET NUMER = NUMER"));
    QElapsedTimer waited;
    waited.start();
    try {
        NextNumber(*mine, 1);
        FAIL() << "drew a number from a held counter";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), "Problem z dostępem do bazy numerów. (Zajęte pole)");
    }
    EXPECT_LT(waited.elapsed(), 10000); // one attempt alone used to wait 5 s
    // After the bounded wait the connection's own 5000 ms timeout is in force again.
    EXPECT_EQ(EngineBusyTimeoutMs(*mine), 5000);

    holder->rollback();
    EXPECT_EQ(NextNumber(*mine, 1), 1);
}

// Starts every drawer process before waiting for any, so they compete for the counter, then
// gathers each one's output lines, one per draw: either the number, or REFUSED followed by the
// message.
QStringList runDrawers(const QString& folder, int counter, int processes, int each)
{
    QList<QProcess*> procs;
    for (int i = 0; i < processes; ++i) {
        auto* p = new QProcess;
        p->start(QStringLiteral(VORN_COUNTER_DRAWER),
                 {folder, QString::number(counter), QString::number(each)});
        procs << p;
    }
    QStringList lines;
    for (QProcess* p : procs) {
        EXPECT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        lines << QString::fromUtf8(p->readAllStandardOutput())
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        delete p;
    }
    return lines;
}

// Four workstations drawing from one counter as fast as they can.
TEST(NextNumber, FourProcessesNeverDrawTheSameNumberNorSkipOne)
{
    const QString folder = FreshDir(QStringLiteral("counter-race"));
    // Opens the scope once and drops the handle at the end of the statement, before the drawers
    // start.
    OpenScope(Scope::Firm, folder, TestOptions(true));
    const int processes = 4;
    const int each = 10000;
    QElapsedTimer took;
    took.start();
    const QStringList lines = runDrawers(folder, 5, processes, each);
    ASSERT_EQ(lines.size(), processes * each);

    QSet<qint64> seen;
    int refused = 0;
    qint64 highest = 0;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("REFUSED "))) {
            EXPECT_EQ(line.mid(8), "Problem z dostępem do bazy numerów. (Zajęte pole)");
            ++refused;
            continue;
        }
        const qint64 n = line.toLongLong();
        EXPECT_FALSE(seen.contains(n)) << "drawn twice: " << n;
        seen.insert(n);
        highest = std::max(highest, n);
    }
    // A refused draw takes no number, so the numbers given run from 1 without a gap.
    EXPECT_EQ(seen.size(), processes * each - refused);
    // The numbers are distinct and drawn from 1, so a highest number equal to their count leaves
    // no room for a gap.
    EXPECT_EQ(highest, seen.size());
    auto db = OpenScope(Scope::Firm, folder, TestOptions(false));
    EXPECT_EQ(storedCounter(*db, 5), highest);
    RecordProperty("numbers", static_cast<int>(seen.size()));
    RecordProperty("refused", refused);
    RecordProperty("milliseconds", static_cast<int>(took.elapsed()));
    std::printf("%s: %d numbers, %d refused, %lld ms\n", qPrintable(db->dialect().engineName()),
                static_cast<int>(seen.size()), refused, static_cast<long long>(took.elapsed()));
}

TEST(CheckPrimaryKeys, RaisesCountersBelowTheirTablesAndReportsThem)
{
    const QString folder = FreshDir(QStringLiteral("keys"));
    {
        auto db = OpenScope(Scope::Firm, folder, TestOptions(true));
        InsertRow(*db, QStringLiteral("F00004ST"), {{"ID", 41}});
        InsertRow(*db, QStringLiteral("F00007ST"), {{"ID", 9}});
        db->exec(QStringLiteral("UPDATE F00013ST SET NUMER = 40 WHERE ID = 1"));
        db->exec(QStringLiteral("UPDATE F00013ST SET NUMER = 12 WHERE ID = 2")); // above: kept
        db->exec(QStringLiteral("DELETE FROM F00013ST WHERE ID = 5"));
    }
    // Opening the counters repairs them without a word.
    auto db = OpenScope(Scope::Firm, folder, TestOptions(false));
    // Counter 1 at 40 lay below the stored ID 41 and was raised to it; counter 2 at 12 lies above
    // 9 and is kept; the deleted counter 5 starts again at 1.
    EXPECT_EQ(storedCounter(*db, 1), 41);
    EXPECT_EQ(storedCounter(*db, 2), 12);
    EXPECT_EQ(NextNumber(*db, 1), 42);
    EXPECT_EQ(NextNumber(*db, 5), 1);

    // Lowering counter 1 to 3 again gives the report its single fault line, 3 > 41, while the
    // dropped table is skipped.
    db->exec(QStringLiteral("UPDATE F00013ST SET NUMER = 3 WHERE ID = 1"));
    db->exec(QStringLiteral("DROP TABLE F00002ST")); // a failing table is passed over
    RecordingProgress progress;
    const ReportHeader header{QStringLiteral("VORN 2000 - Środki Trwałe"), 7,
                              QDateTime(QDate(2024, 5, 6), QTime(9, 5, 7)), QStringLiteral("ADAM")};
    const CheckReport report = CheckPrimaryKeys(*db, header, &progress);
    EXPECT_EQ(
        report.texts(),
        QStringList({"Poprawność kluczy głównych", "VORN 2000 - Środki Trwałe", "Numer firmy: 7",
                     "Data, godzina: 06-05-2024, 09:05:07", "Użytkownik: ADAM",
                     "Poprawione wartości kluczy głównych", "\"Środki trwałe\"    3 > 41"}));
    EXPECT_EQ(report.lines.last().style, ReportStyle::Fault);
    // One progress step per checked table: 14, the same count named in the first log line.
    EXPECT_EQ(progress.steps, 14);
    EXPECT_EQ(progress.log.first(), "Kontrola poprawności danych 14");
    EXPECT_TRUE(progress.log.contains("Tabela F00017ST"));

    const CheckReport clean = CheckPrimaryKeys(*db, header);
    EXPECT_EQ(clean.texts().last(), "Wszystkie wartości kluczy głównych są poprawne.");
    EXPECT_EQ(clean.lines.last().style, ReportStyle::Good);
}

// Only a table that cannot be read is passed over: any other failure reaches the caller
// instead of a report saying every key is correct.
TEST(CheckPrimaryKeys, AFailureOtherThanATableReachesTheCaller)
{
    auto db = OpenScope(Scope::Firm, FreshDir(QStringLiteral("keys-open")), TestOptions(true));
    db->exec(QStringLiteral("UPDATE F00013ST SET NUMER = 0 WHERE ID = 1"));
    InsertRow(*db, QStringLiteral("F00004ST"), {{"ID", 5}});
    WriteTransaction open(*db); // the check cannot take its own transactions
    EXPECT_THROW(CheckPrimaryKeys(*db, ReportHeader{}), DataError);
    open.rollback();
    // Once the transaction is gone the check runs and raises counter 1 from 0 to the stored 5.
    EXPECT_EQ(CheckPrimaryKeys(*db, ReportHeader{}).texts().last(), "\"Środki trwałe\"    0 > 5");
}

TEST(CheckReport, RtfCarriesStylesAndPolishLetters)
{
    CheckReport r;
    r.addHeader(QStringLiteral("Poprawność"), ReportHeader{});
    r.add(QStringLiteral("a{b}\\c"), ReportStyle::Fault);
    const QString rtf = r.toRtf();
    EXPECT_TRUE(rtf.startsWith(QLatin1String("{\\rtf1")));
    EXPECT_TRUE(rtf.contains(QLatin1String("Arial")));
    EXPECT_TRUE(rtf.contains(QLatin1String("\\fs24\\cf1\\b\\ul Poprawno\\u347?\\u263?\\par")));
    // Braces and backslashes in the text are escaped with a backslash.
    EXPECT_TRUE(rtf.contains(QLatin1String("\\li400\\f0\\fs16\\cf4 a\\{b\\}\\\\c\\par")));
    const QString path = FreshDir(QStringLiteral("rtf")) + QStringLiteral("/raport.rtf");
    ASSERT_TRUE(r.saveRtf(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Reading the file back as Latin-1 gives the same string, so saveRtf writes the text
    // unchanged.
    EXPECT_EQ(QString::fromLatin1(f.readAll()), rtf);
}

} // namespace
