/*
 * Each test drives the command-line tool against a demo installation that the fixture creates
 * fresh, so every test starts from the same trees and classification. The helpers layer on one
 * another: cli runs a command and returns its exit code, stdout and stderr; list adds --json and
 * parses the output as an array; names turns a tree listing into "ID:NAZWA" strings. The tests
 * cover the order of the tree listings and their JSON and text forms, adding, editing and
 * confirmed deleting of a node, refusals that must leave stdout empty and exit with 1, and the
 * classification commands for the firm's table and another one.
 */
#include "CliRun.h"

#include "support/TestEnv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// vornst-cli on the demo installation: firm 1 with its trees
//   kinds   1 RZECZOWY MAJĄTEK TRWAŁY > 4 Budynki i lokale, 5 Maszyny i urządzenia,
//           6 Wyposażenie;  2 WARTOŚCI NIEMATERIALNE I PRAWNE > 7 Licencje i oprogramowanie;
//           3 NISKOCENNE SKŁADNIKI MAJĄTKU
//   places  0 MIEJSCA UŻYTKOWANIA > 1 Biuro, 2 Magazyn, 3 Hala produkcyjna
//   groups  0 GRUPY > 1 BIURO, 2 MAGAZYN, 3 NIERUCHOMOŚCI
// and its four assets in places 1 and 2; the firm works on "Tabela 2016".
class TreeCliTest : public ::testing::Test
{
protected:
    // Every test gets its own newly initialised demo root, so one test's added or deleted nodes
    // never reach another.
    TreeCliTest() { tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")}); }

    // The arguments go to RunCli unchanged, and the exit code is not checked, so tests that expect
    // a refusal use this directly.
    ToolResult cli(const QStringList& args) const { return RunCli(tool, args); }

    QJsonArray list(const QStringList& args) const
    {
        // EXPECT_EQ rather than ASSERT lets the test go on after a failed command; output that is
        // not a JSON array then parses to an empty array, and the later checks fail on it.
        const ToolResult r = cli(args + QStringList{QStringLiteral("--json")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).array();
    }

    // "ID:NAZWA" of every node, in the order listed.
    QStringList names(const QString& tree) const
    {
        QStringList out;
        // For the place with ID 1 and name Biuro the entry is "1:Biuro"; the order is whatever the
        // command lists.
        for (const QJsonValue& v : list({QStringLiteral("tree"), QStringLiteral("list"), tree}))
            out << QStringLiteral("%1:%2")
                       .arg(v[QStringLiteral("ID")].toInt())
                       .arg(v[QStringLiteral("NAZWA")].toString());
        return out;
    }

    AdminTool tool;
};

TEST_F(TreeCliTest, ListsInTheTreesOrder)
{
    // Kinds by ID, depth first; places and groups by name ("Biuro" < "Hala" < "Magazyn").
    EXPECT_EQ(
        names(QStringLiteral("kinds")),
        (QStringList{"1:RZECZOWY MAJĄTEK TRWAŁY", "4:Budynki i lokale", "5:Maszyny i urządzenia",
                     "6:Wyposażenie", "2:WARTOŚCI NIEMATERIALNE I PRAWNE",
                     "7:Licencje i oprogramowanie", "3:NISKOCENNE SKŁADNIKI MAJĄTKU"}));
    // Places sort by name below their parent, so 3 "Hala produkcyjna" comes before 2 "Magazyn".
    EXPECT_EQ(names(QStringLiteral("places")),
              (QStringList{"0:MIEJSCA UŻYTKOWANIA", "1:Biuro", "3:Hala produkcyjna", "2:Magazyn"}));
    const QJsonArray groups =
        list({QStringLiteral("tree"), QStringLiteral("list"), QStringLiteral("groups")});
    ASSERT_FALSE(groups.isEmpty());
    // Group rows carry no NRANALIT key at all, while place rows do, with the analytic as the
    // string "1" and the root 0 as parent.
    EXPECT_FALSE(groups.first().toObject().contains(QStringLiteral("NRANALIT")));
    const QJsonArray places =
        list({QStringLiteral("tree"), QStringLiteral("list"), QStringLiteral("places")});
    EXPECT_EQ(places.at(1)[QStringLiteral("NRANALIT")].toString(), "1");
    EXPECT_EQ(places.at(1)[QStringLiteral("ID_PARENT")].toInt(), 0);

    const ToolResult text =
        cli({QStringLiteral("tree"), QStringLiteral("list"), QStringLiteral("places")});
    // The text form is tab-separated: ID, parent ID, then the name indented by two spaces for a
    // child of the root.
    EXPECT_TRUE(text.out.contains(QStringLiteral("1\t0\t  Biuro\t")));
}

TEST_F(TreeCliTest, AddEditAndDeleteWithTheWindowsChecks)
{
    // The new place goes under Magazyn (2) with analytic 21, and --json makes the command print
    // the new node so its ID can be read.
    const ToolResult added =
        cli({QStringLiteral("tree"), QStringLiteral("add"), QStringLiteral("places"),
             QStringLiteral("--parent"), QStringLiteral("2"), QStringLiteral("--name"),
             QStringLiteral("Regał Ł-1"), QStringLiteral("--analytic"), QStringLiteral("21"),
             QStringLiteral("--json")});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const int id = QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInt();
    EXPECT_EQ(id, 4); // the counter of places follows the largest ID, 3
    EXPECT_TRUE(names(QStringLiteral("places")).contains(QStringLiteral("4:Regał Ł-1")));

    const ToolResult edited =
        cli({QStringLiteral("tree"), QStringLiteral("edit"), QStringLiteral("places"),
             QString::number(id), QStringLiteral("--name"), QStringLiteral("Regał Ł-2")});
    EXPECT_EQ(edited.exitCode, 0) << edited.err.toStdString();

    // Deleting asks; without --yes the answer is No and nothing goes.
    const QStringList remove{QStringLiteral("tree"), QStringLiteral("delete"),
                             QStringLiteral("places"), QString::number(id)};
    EXPECT_EQ(cli(remove).exitCode, 1);
    EXPECT_TRUE(names(QStringLiteral("places")).contains(QStringLiteral("4:Regał Ł-2")));
    EXPECT_EQ(cli(remove + QStringList{QStringLiteral("--yes")}).exitCode, 0);
    EXPECT_FALSE(names(QStringLiteral("places")).contains(QStringLiteral("4:Regał Ł-2")));
}

TEST_F(TreeCliTest, RefusalsOnStderrWithExitOne)
{
    // name labels the failure trace, args is the whole command line, and message must appear
    // somewhere in stderr.
    struct Case
    {
        const char* name;
        QStringList args;
        const char* message;
    };
    // duplicateGroup adds the lower-case "magazyn" as a sibling of group 1, beside MAGAZYN, and
    // still expects the duplicate-name refusal, so the name comparison must ignore case.
    const Case cases[] = {
        {"duplicateGroup",
         {"tree", "add", "groups", "--parent", "1", "--sibling", "--name", "magazyn"},
         "Grupa o takiej nazwie już istnieje."},
        {"kindWithoutAnalytic",
         {"tree", "add", "kinds", "--parent", "1", "--name", "Hale"},
         "Niepoprawny numer analityki."},
        {"placeInUse",
         {"tree", "delete", "places", "1", "--yes"},
         "W kartotekach istnieją środki użytkowane w wybranym miejscu."},
        {"rootOfPlaces",
         {"tree", "delete", "places", "0", "--yes"},
         "Głównej grupy drzewa nie można usunąć."},
        {"kstSymbolTaken",
         {"kst", "add", "01", "0", "--name", "Grunty", "--min", "0", "--max", "0"},
         "Symbol grupy musi być unikalny."},
        {"kstRatesReversed",
         {"kst", "add", "010", "5", "--name", "Wiklina", "--min", "10", "--max", "5"},
         "Stawka minimalna przekracza maksymalną."},
        {"kstWithSubgroups",
         {"kst", "delete", "01", "--yes"},
         "Nie można usunąć grup zawierających podgrupy."},
    };
    // Every refusal must exit with 1, name its reason on stderr and print nothing on stdout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolResult r = cli(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

TEST_F(TreeCliTest, ClassificationOfTheFirmAndOfAVersion)
{
    // With no --table the listing uses the firm's own table; the root symbol "0" comes first and
    // its child "01" next, depth first.
    const QJsonArray in2016 = list({QStringLiteral("kst"), QStringLiteral("list")});
    ASSERT_FALSE(in2016.isEmpty());
    EXPECT_EQ(in2016.first()[QStringLiteral("Symbol")].toString(), "0");
    EXPECT_EQ(in2016.at(1)[QStringLiteral("Symbol")].toString(), "01"); // depth first

    const ToolResult shown = cli({QStringLiteral("kst"), QStringLiteral("show"),
                                  QStringLiteral("10"), QStringLiteral("--json")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QJsonObject building = QJsonDocument::fromJson(shown.out.toUtf8()).object();
    EXPECT_EQ(building["Nazwa"].toString(), "BUDYNKI NIEMIESZKALNE");
    // The JSON of one group holds its name and its maximum rate, StopDo, as a number.
    EXPECT_EQ(building["StopDo"].toDouble(), 2.5);

    // A rate that is no number is named by its option, and nothing is added.
    const struct
    {
        const char* min;
        const char* max;
        const char* message;
    } badRates[] = {
        {"dwa", "10", "--min: stawka \"dwa\" nie jest liczbą"},
        {"nan", "10", "--min: stawka \"nan\" nie jest liczbą"},
        {"0", "inf", "--max: stawka \"inf\" nie jest liczbą"},
    };
    for (const auto& b : badRates) {
        const ToolResult r =
            cli({QStringLiteral("kst"), QStringLiteral("add"), QStringLiteral("010"),
                 QStringLiteral("5"), QStringLiteral("--name"), QStringLiteral("Plantacje wikliny"),
                 QStringLiteral("--min"), QString::fromUtf8(b.min), QStringLiteral("--max"),
                 QString::fromUtf8(b.max)});
        // A rate that does not parse is an argument error, exit code 2, unlike the refusals with
        // 1; "nan" and "inf" are refused even though they can be read as floating-point values.
        EXPECT_EQ(r.exitCode, 2) << b.message;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(b.message))) << r.err.toStdString();
    }

    // A new subgroup of 010 with the character 5 is 0105, in the 2016 table only.
    const ToolResult added = cli(
        {QStringLiteral("kst"), QStringLiteral("add"), QStringLiteral("010"), QStringLiteral("5"),
         QStringLiteral("--name"), QStringLiteral("Plantacje wikliny"), QStringLiteral("--min"),
         QStringLiteral("0"), QStringLiteral("--max"), QStringLiteral("10")});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_EQ(cli({QStringLiteral("kst"), QStringLiteral("show"), QStringLiteral("0105")}).exitCode,
              0);
    // The same symbol looked up in the 2002 table is refused, so the group was added only to the
    // firm's table.
    const ToolResult in2002 =
        cli({QStringLiteral("kst"), QStringLiteral("show"), QStringLiteral("0105"),
             QStringLiteral("--table"), QStringLiteral("2002")});
    EXPECT_EQ(in2002.exitCode, 1);
    EXPECT_TRUE(in2002.err.contains(
        QStringLiteral("Wprowadzony symbol nie znajduje się w wybranej tabeli KŚT.")));

    // Deleting the new group with --yes succeeds because it has no subgroups, unlike "01" in the
    // refusal cases.
    EXPECT_EQ(cli({QStringLiteral("kst"), QStringLiteral("delete"), QStringLiteral("0105"),
                   QStringLiteral("--yes")})
                  .exitCode,
              0);
    // A table year the tool does not know is an argument error, 2, not a refusal.
    EXPECT_EQ(cli({QStringLiteral("kst"), QStringLiteral("list"), QStringLiteral("--table"),
                   QStringLiteral("1999")})
                  .exitCode,
              2);
}

} // namespace
