/*
 * Exercises vornst-cli "revaluation-table" on a demo installation. It covers creating a named
 * table, adding date periods and per-symbol coefficients, showing a table as JSON or text, listing
 * tables and deleting one. fillGus builds the same table GUS through the CLI, so each test starts
 * from one period of 2000 with two coefficients. cli prefixes the subcommand and ok fails on a
 * non-zero exit. show parses the --json output into an object, which is empty if the output is not
 * a JSON object.
 */
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

const QString kCommand = QStringLiteral("revaluation-table");

// vornst-cli on the demo installation, whose shared dictionary has no index table yet.
class RevaluationTableCliTest : public ::testing::Test
{
protected:
    RevaluationTableCliTest()
    {
        tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
    }

    ToolResult cli(const QStringList& args) const
    {
        return RunCli(tool, QStringList{kCommand} + args);
    }
    void ok(const QStringList& args) const
    {
        const ToolResult r = cli(args);
        // ASSERT inside a void helper returns only from the helper. The calling test keeps
        // running, with the failure recorded.
        ASSERT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    QJsonObject show(const QString& name) const
    {
        const ToolResult r = cli({QStringLiteral("show"), name, QStringLiteral("--json")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Invalid output yields a null document whose object() is empty, so a failed show surfaces
        // as missing keys rather than a crash.
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    // Table "GUS" with 01-01-2000 .. 31-12-2000: "0" 1,10 and "01" 1,25.
    void fillGus() const
    {
        ok({QStringLiteral("add"), QStringLiteral("GUS")});
        ok({QStringLiteral("period-add"), QStringLiteral("GUS"), QStringLiteral("--from"),
            QStringLiteral("01-01-2000"), QStringLiteral("--to"), QStringLiteral("31-12-2000")});
        // One value uses a decimal comma and the other a dot; the show test expects 1,10 and 1,25
        // back, so both separators must be accepted. Both coefficients share one date inside the
        // single 2000 period.
        for (const auto& [symbol, value] : {std::pair{"0", "1,10"}, std::pair{"01", "1.25"}})
            ok({QStringLiteral("coefficient-add"), QStringLiteral("GUS"), QStringLiteral("--date"),
                QStringLiteral("15-06-2000"), QStringLiteral("--krst"), QString::fromUtf8(symbol),
                QStringLiteral("--coefficient"), QString::fromUtf8(value)});
    }

    AdminTool tool;
};

TEST_F(RevaluationTableCliTest, TableWithPeriodsAndCoefficients)
{
    fillGus();
    // The next period proposed: the day after 31-12-2000, for one day.
    const ToolResult next = cli({QStringLiteral("period-add"), QStringLiteral("GUS")});
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    // The proposed period is checked through the confirmation text, with dates as dd-mm-rrrr,
    // while show --json gives them as yyyy-mm-dd.
    EXPECT_EQ(next.out.trimmed(), "Dodano przedział 01-01-2001 - 01-01-2001 do tabeli "
                                  "aktualizacji „GUS”.");

    const QJsonObject gus = show(QStringLiteral("GUS"));
    EXPECT_EQ(gus[QStringLiteral("NAZWA")].toString(), "GUS");
    const QJsonArray periods = gus[QStringLiteral("PRZEDZIALY")].toArray();
    ASSERT_EQ(periods.size(), 2);
    EXPECT_EQ(periods[0][QStringLiteral("DATA_POCZ")].toString(), "2000-01-01");
    EXPECT_EQ(periods[0][QStringLiteral("DATA_KONCA")].toString(), "2000-12-31");
    EXPECT_EQ(periods[1][QStringLiteral("DATA_POCZ")].toString(), "2001-01-01");
    // Coefficients sit under the period that contains their date, so both belong to 2000 and the
    // 2001 period has none.
    const QJsonArray coefficients = periods[0][QStringLiteral("WSPOLCZYNNIKI")].toArray();
    ASSERT_EQ(coefficients.size(), 2);
    EXPECT_EQ(coefficients[0][QStringLiteral("KRST")].toString(), "0");
    EXPECT_DOUBLE_EQ(coefficients[0][QStringLiteral("WSPOLCZ")].toDouble(), 1.10);
    EXPECT_EQ(coefficients[1][QStringLiteral("KRST")].toString(), "01");
    EXPECT_DOUBLE_EQ(coefficients[1][QStringLiteral("WSPOLCZ")].toDouble(), 1.25);

    const ToolResult text = cli({QStringLiteral("show"), QStringLiteral("GUS")});
    // Text form: one line for the table, one per period and one per coefficient. Coefficients are
    // indented as symbol, tab and a decimal comma, so the 1.25 given with a dot prints as 1,25.
    EXPECT_EQ(text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"Tabela aktualizacji: GUS", "Przedział 01-01-2000 - 31-12-2000",
                           "  0\t1,10", "  01\t1,25", "Przedział 01-01-2001 - 01-01-2001"}));

    const ToolResult list = cli({QStringLiteral("list"), QStringLiteral("--json")});
    const QJsonArray tables = QJsonDocument::fromJson(list.out.toUtf8()).array();
    ASSERT_EQ(tables.size(), 1);
    // ID 1 because the demo dictionary held no index table before this one.
    EXPECT_EQ(tables[0][QStringLiteral("ID")].toInt(), 1);
    EXPECT_EQ(tables[0][QStringLiteral("NAZWA")].toString(), "GUS");
}

TEST_F(RevaluationTableCliTest, RefusalsInPolishWithAFailure)
{
    fillGus();
    const QString gus = QStringLiteral("GUS");
    // Builders for the two argument lists that the refusal cases vary.
    const auto period = [&](const char* from, const char* to) {
        return QStringList{QStringLiteral("period-add"), gus,
                           QStringLiteral("--from"),     QString::fromUtf8(from),
                           QStringLiteral("--to"),       QString::fromUtf8(to)};
    };
    const auto coefficient = [&](const char* date, const char* krst, const char* value) {
        return QStringList{QStringLiteral("coefficient-add"), gus,
                           QStringLiteral("--date"),          QString::fromUtf8(date),
                           QStringLiteral("--krst"),          QString::fromUtf8(krst),
                           QStringLiteral("--coefficient"),   QString::fromUtf8(value)};
    };
    // The cases cover a blank name, a duplicate name, 31 February and an end before the start.
    // They also cover a start on 31-12-2000, which the 2000 period already holds, and a
    // coefficient date no period contains. The rest are an empty symbol or value, symbol 01 again
    // within the same period on another day, and an unknown table. Only the missing --date is a
    // command-line error with exit 2.
    const struct
    {
        QStringList args;
        const char* message;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("add"), QStringLiteral(" ")},
         "Należy podać nazwę tabeli aktualizacji.",
         1},
        {{QStringLiteral("add"), gus}, "Tabela aktualizacji o tej nazwie już istnieje.", 1},
        {period("31-02-2001", "31-03-2001"), "Błędna data.", 1},
        {period("01-03-2001", "28-02-2001"),
         "Data końca przedziału poprzedza datę początku przedziału.", 1},
        {period("31-12-2000", "31-03-2001"),
         "Data początku przedziału aktualizacji należy do innego przedziału.", 1},
        {coefficient("01-01-2001", "1", "1,1"),
         "Data 01-01-2001 nie należy do żadnego przedziału tabeli aktualizacji.", 1},
        {coefficient("01-01-2000", "", "1,1"), "Brak symbolu KŚT.", 1},
        {coefficient("01-01-2000", "1", ""), "Brak współczynnika aktualizacji.", 1},
        {coefficient("31-12-2000", "01", "1,3"), "Pozycja o takim symbolu KŚT już isnieje.", 1},
        {{QStringLiteral("show"), QStringLiteral("BRAK")},
         "Nie ma tabeli aktualizacji o nazwie „BRAK”.",
         1},
        {{QStringLiteral("coefficient-add"), gus, QStringLiteral("--krst"), QStringLiteral("1")},
         "--date: podaj dzień przedziału jako dd-mm-rrrr",
         2},
    };
    for (const auto& c : cases) {
        const ToolResult r = cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message)))
            << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    // Nothing of it was written.
    const QJsonArray periods = show(gus)[QStringLiteral("PRZEDZIALY")].toArray();
    ASSERT_EQ(periods.size(), 1);
    EXPECT_EQ(periods[0][QStringLiteral("WSPOLCZYNNIKI")].toArray().size(), 2);
}

TEST_F(RevaluationTableCliTest, DeletionAsksAndTakesEverythingOfTheTable)
{
    fillGus();
    // Without --yes or input, the prompt's bracketed default applies: exit 1, and the table with
    // its period stays.
    const ToolResult no = cli({QStringLiteral("delete"), QStringLiteral("GUS")});
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_TRUE(no.err.contains("Czy chcesz usunąć wybraną tabelę ? [Nie]"))
        << no.err.toStdString();
    EXPECT_EQ(show(QStringLiteral("GUS"))[QStringLiteral("PRZEDZIALY")].toArray().size(), 1);

    // --yes answers the question in advance.
    ok({QStringLiteral("delete"), QStringLiteral("GUS"), QStringLiteral("--yes")});
    const ToolResult list = cli({QStringLiteral("list"), QStringLiteral("--json")});
    EXPECT_TRUE(QJsonDocument::fromJson(list.out.toUtf8()).array().isEmpty());
    // A new table of the same name starts empty: the old periods went with the old table.
    ok({QStringLiteral("add"), QStringLiteral("GUS")});
    EXPECT_TRUE(show(QStringLiteral("GUS"))[QStringLiteral("PRZEDZIALY")].toArray().isEmpty());
}

} // namespace
