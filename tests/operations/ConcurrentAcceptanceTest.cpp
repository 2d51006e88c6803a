#include "OperationFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

using namespace vorn;
using namespace vorn::test;

namespace {

class ConcurrentAcceptanceTest : public OperationFixture
{
};

// Two workstations accepting different assets at the same moment, 200 times each: every
// acceptance document gets a number of its own, and the numbers run on without a gap.
TEST_F(ConcurrentAcceptanceTest, TwoWorkstationsNeverIssueOneNumberTwice)
{
    constexpr int kRounds = 200;
    acceptanceNumbering('A');
    for (int i = 0; i < 2 * kRounds; ++i)
        asset({{"POCZ_AMORTYZACJI", QDate(2010, 4, 1)}, {"POD_POCZ_AMORT", QDate(2010, 4, 1)}});
    QElapsedTimer clock;
    clock.start();
    // ANNA accepts the odd assets, PIOTR the even ones, one by one.
    QList<QProcess*> stations;
    for (const char* user : {"ANNA", "PIOTR"}) {
        auto* p = new QProcess;
        p->start(QStringLiteral(VORN_ACCEPTANCE_CONTENDER),
                 {db->folder(), QString::fromLatin1(user), QStringLiteral("2010"),
                  QStringLiteral("15-02-2010"),
                  user[0] == 'A' ? QStringLiteral("1") : QStringLiteral("2"), QStringLiteral("2"),
                  QString::number(kRounds)});
        stations << p;
    }
    QStringList lines;
    for (QProcess* p : stations) {
        EXPECT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        lines << QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        delete p;
    }
    RecordProperty("milliseconds", int(clock.elapsed()));
    EXPECT_EQ(lines.filter(QStringLiteral("REFUSED")), QStringList());
    QSet<QString> numbers;
    for (const QString& l : lines)
        numbers.insert(l.section(QLatin1Char(' '), 1));
    EXPECT_EQ(numbers.size(), 2 * kRounds);

    // Stored: numbers 1 .. 400 of February, each once, each the document of one asset.
    const QList<Row> rows =
        db->rows(QStringLiteral("SELECT D.NUMER, D.NUMERDOK, S.ID FROM F00010ST D LEFT JOIN "
                                "F00004ST S ON S.ID_PRZYJ = D.ID ORDER BY D.NUMER"));
    ASSERT_EQ(rows.size(), 2 * kRounds);
    QSet<qint64> assets;
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].integer(QStringLiteral("NUMER")), i + 1);
        EXPECT_EQ(rows[i].str(QStringLiteral("NUMERDOK")),
                  QStringLiteral("2010/02/15/OT/%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        assets.insert(rows[i].integer(QStringLiteral("ID")));
    }
    EXPECT_EQ(assets.size(), 2 * kRounds);
    EXPECT_FALSE(assets.contains(0));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE TYP = 1")).toInt(),
              2 * kRounds);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST")).toInt(), 0);
}

} // namespace
