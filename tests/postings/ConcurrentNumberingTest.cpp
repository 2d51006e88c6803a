#include "PostingsFixture.h"

#include <QProcess>
#include <QSet>

using namespace vorn;
using namespace vorn::test;

namespace {

// Two workstations accepting assets at the same moment: every document gets its own
// number, and the numbers run on without a gap.
TEST_F(PostingsFixture, TwoWorkstationsNeverIssueOneNumberTwice)
{
    numbering("OT", "OT/@@/####", 1, 'A', 'M');
    const int each = 25;
    QList<QProcess*> takers;
    for (int i = 0; i < 2; ++i) {
        auto* p = new QProcess;
        p->start(
            QStringLiteral(VORN_NUMBER_TAKER),
            {folder, QStringLiteral("OT"), QString::number(each), QStringLiteral("07-05-2003")});
        takers << p;
    }
    QStringList issued;
    for (QProcess* p : takers) {
        EXPECT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        issued << QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        delete p;
    }
    EXPECT_EQ(issued.filter("REFUSED").size(), 0) << issued.join('|').toStdString();
    EXPECT_EQ(QSet<QString>(issued.begin(), issued.end()).size(), 2 * each);

    // The stored numbers are 1 .. 50, each once.
    const QList<Row> rows = firm->rows("SELECT NUMER, NUMERDOK FROM F00010ST ORDER BY NUMER");
    ASSERT_EQ(rows.size(), 2 * each);
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].integer("NUMER"), i + 1);
        EXPECT_EQ(rows[i].str("NUMERDOK"),
                  QStringLiteral("OT/05/%1").arg(i + 1, 4, 10, QLatin1Char('0')));
    }
}

} // namespace
