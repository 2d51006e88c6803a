/*
 * Tests the numbering and posting-scheme commands of the command-line tool on a demo installation,
 * which the fixture creates fresh for each test. Each command runs through `RunCli` against the
 * fixture's `AdminTool`. The tests check results both in the printed output and in rows read
 * straight from firm 1's database with `stored`. The numbering test inserts its own documents
 * before changing the numbering, so the renumbering has something to rewrite.
 */
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace vorn::test;

namespace {

// vornst-cli on the demo installation: numbering rows "PK", "OT", "LT" (automatic, monthly,
// "$$$$/@@/%%/OT/####" and alike) and the scheme "PODSTAWOWY" of eleven lines.
class PostingCliTest : public ::testing::Test
{
protected:
    // Runs `init --demo` on the tool's root before each test, so every test starts from the same
    // numbering rows and scheme.
    PostingCliTest() { tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")}); }

    ToolResult cli(const QStringList& args) const { return RunCli(tool, args); }

    // Opens firm 1 anew on each call and returns the query's single value as text, so it sees
    // whatever the last CLI command stored.
    QString stored(const QString& sql) const { return tool.firm(1)->scalar(sql).toString(); }

    AdminTool tool;
};

TEST_F(PostingCliTest, NumberingShownAndChangedWithRenumbering)
{
    auto shown =
        cli({QStringLiteral("numbering"), QStringLiteral("show"), QStringLiteral("--json")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(shown.out.toUtf8()).array();
    // The demo has three rows, and the test expects "OT" at index 1.
    ASSERT_EQ(rows.size(), 3);
    const QJsonObject ot = rows[1].toObject();
    EXPECT_EQ(ot.value(QStringLiteral("NAZWA")).toString(), "OT");
    EXPECT_EQ(ot.value(QStringLiteral("MASKADOKUMENTU")).toString(), "$$$$/@@/%%/OT/####");
    EXPECT_EQ(ot.value(QStringLiteral("NUMERAUTO")).toString(), "A");
    EXPECT_EQ(ot.value(QStringLiteral("NUMERNARAST")).toString(), "M");
    EXPECT_EQ(ot.value(QStringLiteral("NUMERSTARTOWY")).toInt(), 1);

    // Two acceptance documents of the year, in two months.
    const int rok = QDate::currentDate().year();
    auto firm = tool.firm(1);
    // Both rows get NUMER 1 and symbol OT, dated the 10th of March and of April of the current
    // year, with old numbers "STARY-1" and "STARY-2" that renumbering must replace.
    for (const auto& [id, month] : {std::pair{1, 3}, std::pair{2, 4}})
        firm->exec(
            QStringLiteral("INSERT INTO F00010ST (ID, NUMERDOK, NUMER, SYMBOL, DATAWYST) "
                           "VALUES (:id, :t, 1, 'OT', :d)"),
            {{"id", id}, {"t", QStringLiteral("STARY-%1").arg(id)}, {"d", QDate(rok, month, 10)}});
    // Closes the test's handle on firm 1 before the CLI commands change the same database.
    firm.reset();

    // Cumulative numbering from 7 renumbers them, after the question.
    const QStringList change{QStringLiteral("numbering"), QStringLiteral("set"),
                             QStringLiteral("ot"),        QStringLiteral("--cumulative"),
                             QStringLiteral("--start"),   QStringLiteral("7"),
                             QStringLiteral("--mask"),    QStringLiteral("OT/####/$$$$")};
    // Without `--yes` the question about renumbering is not answered yes, so the command must exit
    // with 1 and leave the stored numbers untouched.
    auto declined = cli(change);
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(declined.err.contains(QStringLiteral("dokumentów przyjecia")))
        << declined.err.toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT NUMERDOK FROM F00010ST WHERE ID = 1")), "STARY-1");

    // `--yes` goes before the subcommand. With a start of 7, the March document becomes number 7
    // and the April one number 8, as the two checks below expect.
    auto done = cli(QStringList{QStringLiteral("--yes")} + change);
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT NUMERDOK FROM F00010ST WHERE ID = 1")),
              QStringLiteral("OT/0007/%1").arg(rok));
    EXPECT_EQ(stored(QStringLiteral("SELECT NUMERDOK FROM F00010ST WHERE ID = 2")),
              QStringLiteral("OT/0008/%1").arg(rok));
    // `--cumulative` switches the stored mode from "M" to "N".
    EXPECT_EQ(stored(QStringLiteral("SELECT NUMERNARAST FROM F00015ST WHERE NAZWA = 'OT'")), "N");

    // Monthly automatic numbering needs the month in its mask.
    auto refused = cli({QStringLiteral("numbering"), QStringLiteral("set"), QStringLiteral("PK"),
                        QStringLiteral("--mask"), QStringLiteral("PK/####")});
    // Refused settings exit with 1 and give the reason on stderr.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(
        QStringLiteral("Dla numeracji miesięcznej PK należy w masce umieścić ciąg \"@@\".")))
        << refused.err.toStdString();

    // An unknown row name and conflicting `--auto`/`--manual` flags are usage errors, exiting with
    // 2 rather than 1.
    EXPECT_EQ(
        cli({QStringLiteral("numbering"), QStringLiteral("set"), QStringLiteral("XX")}).exitCode,
        2);
    EXPECT_EQ(cli({QStringLiteral("numbering"), QStringLiteral("set"), QStringLiteral("PK"),
                   QStringLiteral("--auto"), QStringLiteral("--manual")})
                  .exitCode,
              2);
}

TEST_F(PostingCliTest, SchemesListedAndShown)
{
    auto listed = cli({QStringLiteral("scheme"), QStringLiteral("list")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    // The list is tab-separated, with one header line and one line per scheme giving its line
    // count.
    EXPECT_EQ(listed.out, "SCHEMAT\tPOZYCJE\nPODSTAWOWY\t11\n");

    auto shown = cli({QStringLiteral("scheme"), QStringLiteral("show"),
                      QStringLiteral("PODSTAWOWY"), QStringLiteral("--json")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QJsonArray lines = QJsonDocument::fromJson(shown.out.toUtf8()).array();
    ASSERT_EQ(lines.size(), 11);
    // Index 1 of the scheme's eleven lines is the one checked field by field.
    const QJsonObject writeOff = lines[1].toObject();
    EXPECT_EQ(writeOff.value(QStringLiteral("WYDARZENIE")).toInt(), 5);
    EXPECT_EQ(writeOff.value(QStringLiteral("KWOTA")).toString(), "U");
    EXPECT_EQ(writeOff.value(QStringLiteral("KONTO_WINIEN")).toString(), "401");
    EXPECT_EQ(writeOff.value(QStringLiteral("OPIS_KWOTY")).toString(),
              "Księgowe umorzenie miesięczne");
    EXPECT_EQ(writeOff.value(QStringLiteral("OPIS_WYDARZENIA")).toString(), "Umorzenie miesięczne");

    auto missing = cli({QStringLiteral("scheme"), QStringLiteral("show"), QStringLiteral("INNY")});
    // A scheme name that does not exist is a refusal (exit 1), not a usage error.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Brak schematu \"INNY\".")));
}

} // namespace
