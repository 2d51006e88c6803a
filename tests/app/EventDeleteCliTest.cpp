/*
 * Tests event delete on a drill that is accepted on 1 January 2024 and moved from place 1 to place
 * 2 on 15 April. The tests try to delete the move or the acceptance. The fixture keeps the IDs of
 * the drill and of the move event, both read from the JSON the commands print. scalar reads one
 * integer from firm 1's database, so a test can check what is stored after each call.
 */
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Two places, "Hala" (1) and "Magazyn" (2), and a drill accepted in the hall and moved to the
// store on 15 April 2024.
class EventDeleteCliTest : public ::testing::Test
{
protected:
    EventDeleteCliTest()
    {
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Tokarnia Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
        ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Magazyn", "--analytic", "2"});
        const ToolResult added =
            ok({"--json", "asset", "add"},
               R"({"OKRESLENIE": "Wiertarka", "NUMER_EWID": "W1", "KRST": "809", "IDUZYT": 1,
                "IDRODZ": 1, "WARTOSC_POCZ": 10000, "STAWKA": 14, "DATA_NABYCIA": "2023-12-10",
                "DATA_PRZYJ": "2023-12-10", "POCZ_AMORTYZACJI": "2024-12-01",
                "POCZ_AMORT_R": "2024-12-01"})");
        drill =
            QString::number(QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger());
        ok({"asset", "accept", drill, "--date", "01-01-2024"});
        const ToolResult moved =
            ok({"--json", "asset", "move", drill, "--place", "2", "--date", "15-04-2024"});
        // asset move prints a JSON array, and the move's event ID is taken from its first element.
        move = QString::number(
            QJsonDocument::fromJson(moved.out.toUtf8()).array()[0].toObject()["ID"].toInteger());
    }
    ToolResult cli(const QStringList& args) const
    {
        return RunCli(tool, QStringList{"--firm", "1", "--year", "2024"} + args);
    }
    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r =
            RunCli(tool, QStringList{"--firm", "1", "--year", "2024"} + args, input);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }
    qint64 scalar(const QString& sql) const { return tool.firm(1)->scalar(sql).toLongLong(); }

    AdminTool tool;
    QString drill;
    QString move;
};

TEST_F(EventDeleteCliTest, TheMoveIsUndoneOnlyWhenConfirmed)
{
    const QString place = QStringLiteral("SELECT IDUZYT FROM F00004ST WHERE ID = %1").arg(drill);
    // Without --yes the delete ends with exit code 1 and changes nothing, so the drill is still at
    // place 2.
    EXPECT_EQ(cli({"event", "delete", move}).exitCode, 1);
    EXPECT_EQ(scalar(place), 2);
    ok({"event", "delete", move, "--yes"});
    // Deleting with --yes puts the drill back at place 1 and leaves no event of TYP 11.
    EXPECT_EQ(scalar(place), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE TYP = 11")), 0);
}

TEST_F(EventDeleteCliTest, OnlyTheNewestEventOfTheAssetGoes)
{
    const qint64 acceptance = scalar(
        QStringLiteral("SELECT ID FROM F00007ST WHERE TYP = 1 AND ID_SRODKA = %1").arg(drill));
    // The acceptance is older than the move, so deleting it is refused even with --yes. The
    // refusal quotes the move's date, and both events remain.
    const ToolResult r = cli({"event", "delete", QString::number(acceptance), "--yes"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Data wydarzenia poprzedza daty kolejnych "
                                              "wydarzeń.")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Data ostatniego wydarzenia: 15-04-2024")))
        << r.err.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST")), 2);
}

TEST_F(EventDeleteCliTest, TheEventMustBeNamed)
{
    // A missing event ID and a non-numeric one are both argument errors, exit code 2.
    EXPECT_EQ(cli({"event", "delete", "--yes"}).exitCode, 2);
    EXPECT_EQ(cli({"event", "delete", "x", "--yes"}).exitCode, 2);
}

} // namespace
