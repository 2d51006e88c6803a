/*
 * Checks the "asset move" command. Moving several assets records an event only for those not
 * already at the target place and lists the others on standard error; a single asset already at
 * the place is refused; and --place is required. The fixture builds a firm with two places and two
 * accepted machines, the drill at place 1 and the press at place 2. placeOf() reads the stored
 * place column straight from the asset table, so each test can see what a run actually changed.
 */
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Two places, "Hala" (1) and "Magazyn" (2), and two accepted machines depreciated from
// December 2024: the drill in the hall, the press already in the store.
class PlaceChangeCliTest : public ::testing::Test
{
protected:
    PlaceChangeCliTest()
    {
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Tokarnia Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
        ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Magazyn", "--analytic", "2"});
        drill = machine("Wiertarka", 1);
        press = machine("Prasa", 2);
    }

    // The name fills %1 twice, as both the description and the inventory number, and placeId fills
    // IDUZYT. The new ID is read from the --json output, the asset is accepted on 1 January 2024,
    // and the ID is returned as text for later command lines.
    QString machine(const char* name, int placeId)
    {
        const ToolResult added =
            ok({"--json", "asset", "add"},
               QStringLiteral(R"({"OKRESLENIE": "%1", "NUMER_EWID": "%1", "KRST": "809",
                "IDUZYT": %2, "IDRODZ": 1, "WARTOSC_POCZ": 10000, "STAWKA": 14,
                "DATA_NABYCIA": "2023-12-10", "DATA_PRZYJ": "2023-12-10",
                "POCZ_AMORTYZACJI": "2024-12-01", "POCZ_AMORT_R": "2024-12-01"})")
                   .arg(QLatin1String(name))
                   .arg(placeId)
                   .toUtf8());
        const QString id =
            QString::number(QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger());
        ok({"asset", "accept", id, "--date", "01-01-2024"});
        return id;
    }
    // cli() does not check the exit code, so it is used for runs that are expected to fail; ok()
    // expects 0.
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
    // The id is converted back to an integer before it is placed in the statement text.
    qint64 placeOf(const QString& id) const
    {
        return tool.firm(1)
            ->rows(QStringLiteral("SELECT IDUZYT FROM F00004ST WHERE ID = %1").arg(id.toInt()))
            .value(0)
            .integer(QStringLiteral("IDUZYT"));
    }

    AdminTool tool;
    QString drill;
    QString press;
};

// Only the drill produces an event, and its LONG3 holds the target place 2. The press is only
// reported on standard error, yet both assets end at place 2.
TEST_F(PlaceChangeCliTest, SeveralAssetsMoveAndTheOneAlreadyThereIsListed)
{
    const ToolResult r =
        ok({"--json", "asset", "move", drill, press, "--place", "2", "--date", "15-04-2024"});
    const QJsonArray events = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(events.size(), 1) << r.out.toStdString();
    EXPECT_EQ(QString::number(events[0].toObject()["ID_SRODKA"].toInteger()), drill);
    EXPECT_EQ(events[0].toObject()["LONG3"].toInteger(), 2);
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("Prasa- wybrane miejsce jest miejscem aktualnego użytkowania")))
        << r.err.toStdString();
    EXPECT_EQ(placeOf(drill), 2);
    EXPECT_EQ(placeOf(press), 2);
}

TEST_F(PlaceChangeCliTest, OneAssetAlreadyThereIsRefused)
{
    const ToolResult r = cli({"asset", "move", press, "--place", "2", "--date", "15-04-2024"});
    // Exit code 1 marks a refusal by the command's own rules, not an error in the command line.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Wybrane miejsce jest miejscem aktualnego "
                                              "użytkowania.")))
        << r.err.toStdString();
}

TEST_F(PlaceChangeCliTest, ThePlaceMustBeGiven)
{
    // A missing --place is a usage error (exit code 2), and the drill stays at place 1.
    EXPECT_EQ(cli({"asset", "move", drill, "--date", "15-04-2024"}).exitCode, 2);
    EXPECT_EQ(placeOf(drill), 1);
}

} // namespace
