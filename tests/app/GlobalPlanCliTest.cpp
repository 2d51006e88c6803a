#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// A lathe of 10 000,00 from 1 March 2024, linear and monthly at 14 % (book), in a firm
// whose only fiscal year is 2024: its plan of 2024 determined and March .. May written off.
//   2024 (stored): 10 000 x 14 % x 10/12 = 1 166,67: 116,67 from March, December 116,64;
//   January and February lie before the last write-off (May) without one: passed over, "D";
//   2025 .. 2030 (projected 12-month years): 1 400,00 each, 116,67 a month and December
//   116,63; 8 833,33 - 6 x 1 400,00 = 433,33 is left for 2031: three months of 116,67 leave
//   83,32, taken in April 2031. 12 + 72 + 4 months.
class GlobalPlanCliTest : public ::testing::Test
{
protected:
    GlobalPlanCliTest()
    {
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Tokarnia Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
    }

    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r = RunCli(tool, QStringList{"--firm", "1"} + args, input);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }

    QString addLathe() const
    {
        ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
        const ToolResult added =
            ok({"--year", "2024", "--json", "asset", "add"},
               R"({"OKRESLENIE": "Tokarka", "NUMER_EWID": "ST/1", "KRST": "809", "IDUZYT": 1,
                "IDRODZ": 1, "WARTOSC_POCZ": 10000, "STAWKA": 14, "DATA_NABYCIA": "2024-02-10",
                "DATA_PRZYJ": "2024-02-10", "POCZ_AMORTYZACJI": "2024-03-01",
                "POCZ_AMORT_R": "2024-03-01"})");
        return QString::number(
            QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger());
    }

    AdminTool tool;
};

TEST_F(GlobalPlanCliTest, StoredMonthsKeepTheirStatesAndTheRestIsProjected)
{
    const QString id = addLathe();
    ok({"--year", "2024", "asset", "accept", id});
    ok({"--year", "2024", "plan", "determine", id});
    for (int month = 3; month <= 5; ++month)
        ok({"--year", "2024", "writeoff", "--all"});

    const ToolResult r = ok({"--json", "plan", "global", id, "--kind", "B"});
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 88) << r.out.toStdString();
    QString states;
    long double sum = 0;
    for (const QJsonValue& v : rows) {
        const QJsonObject row = v.toObject();
        sum += row["KWOTA"].toDouble();
        if (row["ROK"].toInt() == 2024)
            states += row["STAN"].toString();
        else
            EXPECT_EQ(row["STAN"].toString(), QString());
    }
    EXPECT_EQ(states, QStringLiteral("DDTTTUUUUUUU"));
    EXPECT_NEAR(static_cast<double>(sum), 10000.0, 1e-6);

    const QJsonObject march = rows[2].toObject();
    EXPECT_EQ(march["MIESIAC"].toInt(), 3);
    EXPECT_DOUBLE_EQ(march["KWOTA"].toDouble(), 116.67);
    EXPECT_DOUBLE_EQ(rows[11].toObject()["KWOTA"].toDouble(), 116.64);
    const QJsonObject projected = rows[12].toObject();
    EXPECT_EQ(projected["ROK"].toInt(), 2025);
    EXPECT_EQ(projected["MIESIAC"].toInt(), 1);
    EXPECT_DOUBLE_EQ(projected["KWOTA"].toDouble(), 116.67);
    EXPECT_DOUBLE_EQ(rows[23].toObject()["KWOTA"].toDouble(), 116.63);
    const QJsonObject last = rows.last().toObject();
    EXPECT_EQ(last["ROK"].toInt(), 2031);
    EXPECT_EQ(last["MIESIAC"].toInt(), 4);
    EXPECT_DOUBLE_EQ(last["KWOTA"].toDouble(), 83.32);

    // The text: Polish amounts and the yearly totals, 2024 with its part written off
    // (3 x 116,67) and what is left at its end.
    const ToolResult text = ok({"plan", "global", id, "--kind", "B"});
    EXPECT_TRUE(text.out.contains(QStringLiteral("2024\t1 166,67\t350,01\t8 833,33")))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("4/2031\t2031\t83,32\t0,00\t")))
        << text.out.toStdString();
}

} // namespace
