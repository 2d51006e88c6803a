/*
 * Drives the report command of the CLI against a firm that is built entirely through the CLI. It
 * checks period sums of made write-offs and of planned depreciation, the refusal of bad dates, the
 * PDF output, and the inventory of assets present on a day. The constructor creates the data in a
 * fixed order: year, places, assets, acceptance, plans, then three write-off runs. report() writes
 * one report to a CSV file and returns its data rows, which the tests compare either with literal
 * rows or with sums read straight from the firm's tables.
 */
#include "CliRun.h"

#include "store/Database.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vorn::test;

namespace {

// A firm with the calendar fiscal year 2024 and two places, "Hala" (1) and "Biuro" (2):
//   asset 1, a lathe "Tokarka" ST/1 of 12 000,00 in the hall, accepted 15 January: book 10 %
//     (1 100,00 in February-December, 100,00 a month), tax 20 % (2 200,00, 200,00 a month);
//   asset 2, a desk "Biurko" ST/2 of 2 400,00 in the office, accepted 15 February: book 20 %
//     from March (20 % x 2 400 x 10/12 = 400,00, 40,00 a month), no tax depreciation.
// Three write-offs of the firm: February (the lathe alone), March and April: the lathe
// 300,00 book and 600,00 tax, the desk 80,00.
class PeriodInventoryCliTest : public ::testing::Test
{
protected:
    // The desk is accepted and planned only after the first "writeoff --all", so that first
    // write-off covers the lathe alone, as the class comment describes.
    PeriodInventoryCliTest()
    {
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Meble Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
        // From here on the steps go through ok(), which adds --firm 1; the steps before it are
        // installation-level and go through the admin tool directly.
        ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Biuro", "--analytic", "2"});
        ok({"--year", "2024", "asset", "add"},
           R"({"OKRESLENIE": "Tokarka", "NUMER_EWID": "ST/1", "KRST": "809", "IDUZYT": 1,
            "IDRODZ": 1, "WARTOSC_POCZ": 12000, "STAWKA": 10, "WSPOLCZYNNIK": 1,
            "DATA_NABYCIA": "2024-01-15", "DATA_PRZYJ": "2024-01-15",
            "POCZ_AMORTYZACJI": "2024-02-01", "POCZ_AMORT_R": "2024-02-01",
            "POD_METODA_AMORT": "L", "POD_STAWKA": 20, "POD_WSPOLCZYNNIK": 1,
            "POD_WARTOSC_POCZ": 12000, "POD_POCZ_AMORT": "2024-02-01",
            "POD_POCZ_AMORT_R": "2024-02-01"})");
        ok({"--year", "2024", "asset", "add"},
           R"({"OKRESLENIE": "Biurko", "NUMER_EWID": "ST/2", "KRST": "809", "IDUZYT": 2,
            "IDRODZ": 1, "WARTOSC_POCZ": 2400, "STAWKA": 20, "WSPOLCZYNNIK": 1,
            "DATA_NABYCIA": "2024-02-15", "DATA_PRZYJ": "2024-02-15",
            "POCZ_AMORTYZACJI": "2024-03-01", "POCZ_AMORT_R": "2024-03-01"})");
        ok({"--year", "2024", "asset", "accept", "1", "--date", "15-01-2024"});
        ok({"--year", "2024", "plan", "determine", "1"});
        ok({"--year", "2024", "writeoff", "--all"});
        ok({"--year", "2024", "asset", "accept", "2", "--date", "15-02-2024"});
        ok({"--year", "2024", "plan", "determine", "2"});
        ok({"--year", "2024", "writeoff", "--all"});
        ok({"--year", "2024", "writeoff", "--all"});
    }

    // Used for steps that must succeed. On failure it names the command and its error output, and
    // it still returns the result so the caller can read the output.
    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r = RunCli(tool, QStringList{"--firm", "1"} + args, input);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }

    // The rows of the CSV written by the report, without its column titles.
    QStringList report(const QStringList& args) const
    {
        // Removing the old file first keeps a failed run from leaving earlier rows to be read.
        const QString csv = tool.dir() + QStringLiteral("/r.csv");
        QFile::remove(csv);
        ok(QStringList{"--year", "2024", "report"} + args + QStringList{"--csv", csv});
        QFile f(csv);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The first three bytes of the file are dropped before decoding. Rows end in CR LF, and
        // SkipEmptyParts drops the empty piece after the last row; removeFirst then drops the
        // column titles.
        QStringList lines =
            QString::fromUtf8(f.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            lines.removeFirst();
        return lines;
    }

    AdminTool tool;
};

// Formats an amount as the CSV does, with two decimals and a comma and no thousands separator:
// 1100 becomes "1100,00".
QString amount(double v)
{
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Each row holds the number, inventory number, name, book sum and tax sum. For the whole year the
// lathe made three write-offs of 100,00 book and 200,00 tax, giving 300,00 and 600,00, and the
// desk made two of 40,00, giving 80,00.
TEST_F(PeriodInventoryCliTest, PeriodSumsAreTheWriteOffsAndThePlanRowsOfTheDates)
{
    const struct
    {
        QStringList args;
        QStringList rows;
    } cases[] = {
        {{"--made"}, {"1;ST/1;Tokarka;300,00;600,00", "2;ST/2;Biurko;80,00;0,00"}},
        {{"--made", "--from", "01-03-2024", "--to", "31-03-2024"},
         {"1;ST/1;Tokarka;100,00;200,00", "2;ST/2;Biurko;40,00;0,00"}},
        {{"--planned"}, {"1;ST/1;Tokarka;1100,00;2200,00", "2;ST/2;Biurko;400,00;0,00"}},
        // 15 January .. 29 February: periods 1 and 2, the lathe's February alone.
        {{"--planned", "--from", "15-01-2024", "--to", "29-02-2024"},
         {"1;ST/1;Tokarka;100,00;200,00", "2;ST/2;Biurko;0,00;0,00"}},
    };
    for (const auto& c : cases) {
        // Labels any failure inside the loop with the arguments of the case.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(report(QStringList{"period", "1", "2"} + c.args), c.rows);
    }
}

// The printout's figures against the firm's events and plan rows of the same dates, summed
// here by statements of the test's own.
TEST_F(PeriodInventoryCliTest, PeriodSumsMatchTheStoredEventsAndPlans)
{
    // Made sums are taken from the event table by type and DATA1, and planned sums from the plan
    // table by kind and month. These are the statements the report's columns are checked against.
    const std::unique_ptr<vorn::Database> firm = tool.firm(1);
    const auto made = [&](qint64 id, int type, const QDate& from, const QDate& to) {
        return firm
            ->scalar(QStringLiteral("SELECT COALESCE(SUM(KWOTA1), 0) FROM F00007ST WHERE "
                                    "ID_SRODKA = :id AND TYP = :t AND DATA1 BETWEEN :a AND :b"),
                     {{"id", id}, {"t", type}, {"a", from}, {"b", to}})
            .toDouble();
    };
    const auto planned = [&](qint64 id, const char* kind, int first, int last) {
        return firm
            ->scalar(QStringLiteral("SELECT COALESCE(SUM(KWOTA), 0) FROM F00006ST WHERE "
                                    "ID_SRODKA = :id AND RODZAJ_AMORT = :k AND ROK = 2024 AND "
                                    "MIESIAC BETWEEN :a AND :b"),
                     {{"id", id}, {"k", QString::fromLatin1(kind)}, {"a", first}, {"b", last}})
            .toDouble();
    };
    // A range that starts or ends inside a month counts that month's whole plan row. From 10
    // February to 31 March, for example, the lathe's book plan for months 2 and 3 gives 100,00 +
    // 100,00 = 200,00.
    const struct
    {
        QDate from, to;
        int first, last;
    } ranges[] = {{QDate(2024, 1, 1), QDate(2024, 12, 31), 1, 12},
                  {QDate(2024, 2, 10), QDate(2024, 3, 31), 2, 3},
                  {QDate(2024, 3, 31), QDate(2024, 4, 29), 3, 4}};
    for (const auto& r : ranges) {
        const QStringList dates{"--from", r.from.toString("dd-MM-yyyy"), "--to",
                                r.to.toString("dd-MM-yyyy")};
        SCOPED_TRACE(dates.join(' ').toStdString());
        const QStringList m = report(QStringList{"period", "1", "2", "--made"} + dates);
        const QStringList p = report(QStringList{"period", "1", "2", "--planned"} + dates);
        // Asset id comes from row id - 1, so the report must list exactly the two assets, in
        // identifier order.
        ASSERT_EQ(m.size(), 2);
        ASSERT_EQ(p.size(), 2);
        for (int id = 1; id <= 2; ++id) {
            const QStringList mc = m[id - 1].split(';');
            const QStringList pc = p[id - 1].split(';');
            // Event type 4 is compared with the book column and type 5 with the tax column.
            EXPECT_EQ(mc.value(3), amount(made(id, 4, r.from, r.to)));
            EXPECT_EQ(mc.value(4), amount(made(id, 5, r.from, r.to)));
            EXPECT_EQ(pc.value(3), amount(planned(id, "B", r.first, r.last)));
            EXPECT_EQ(pc.value(4), amount(planned(id, "P", r.first, r.last)));
        }
    }
}

TEST_F(PeriodInventoryCliTest, PeriodPdfAndTheDatesItRefuses)
{
    const QString pdf = tool.dir() + QStringLiteral("/u.pdf");
    // A PDF file is recognised by its leading "%PDF" bytes.
    ok({"--year", "2024", "report", "period", "1", "2", "--planned", "--pdf", pdf});
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));

    const QString out = tool.dir() + QStringLiteral("/x.csv");
    const struct
    {
        QStringList args;
        const char* err;
    } cases[] = {
        {{"--made", "--from", "31-12-2023", "--to", "31-01-2024"},
         "Data spoza bieżącego roku obrachunkowego."},
        {{"--made", "--from", "01-12-2024", "--to", "01-01-2025"},
         "Data spoza bieżącego roku obrachunkowego."},
        {{"--made", "--from", "01-03-2024", "--to", "01-02-2024"},
         "Niepoprawny przedział dat umorzeń."},
        {{"--made", "--from", "01-03-2024"}, "Błędna data."},
        {{"--made", "--planned"}, "--made"},
        {{}, "--made"},
    };
    // Every run writes to the same CSV path. The single check after the loop shows that none of
    // the refused runs created the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolResult r = RunCli(tool, QStringList{"--firm", "1", "--year", "2024", "report",
                                                      "period", "1", "--csv", out} +
                                              c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}

// The first column is a running number, not the asset id: with --place 2 the desk alone is listed
// as 1. On 15 February the desk already counts, because it was accepted that day, while on 14
// January the lathe does not, because it was accepted on the 15th.
TEST_F(PeriodInventoryCliTest, InventoryOfADay)
{
    const QString lathe = QStringLiteral("1;ST/1;Tokarka;1;;");
    const QString desk = QStringLiteral("2;ST/2;Biurko;1;;");
    const QString deskFirst = QStringLiteral("1;ST/2;Biurko;1;;");
    const struct
    {
        QStringList args;
        QStringList rows;
    } cases[] = {
        {{"--date", "14-01-2024"}, {}},
        {{"--date", "14-02-2024"}, {lathe}},
        {{"--date", "15-02-2024"}, {lathe, desk}},
        {{"--date", "15-02-2024", "--place", "2"}, {deskFirst}},
        {{"--date", "15-02-2024", "--sort", "NUMER_EWID"}, {lathe, desk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(report(QStringList{"inventory"} + c.args), c.rows);
    }
    // An impossible calendar date is refused before any report is made.
    const ToolResult bad = RunCli(tool, {"--firm", "1", "--year", "2024", "report", "inventory",
                                         "--date", "31-02-2024", "--csv", tool.dir() + "/i.csv"});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Błędna data."))) << bad.err.toStdString();
}

} // namespace
