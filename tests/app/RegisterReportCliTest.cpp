/*
 * Checks the asset register and financial reports against a firm whose year is built up by CLI
 * commands in the fixture. The register test sums every amount column of the CSV report. It
 * compares each sum with a figure recomputed by `expectedSums` directly from the firm's asset,
 * event and plan tables, for both the book ("B") and tax ("P") kinds. It also checks that the
 * opening, movement and closing columns agree with each other. The other test checks selected CSV
 * rows of the financial report and that both reports can be written as PDF.
 */
#include "CliRun.h"

#include "store/Database.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vorn::test;

namespace {

// A firm of 2024 (calendar year) with three assets accepted on 15 January and depreciated
// linearly, monthly, from February: a lathe (1) of 12 000,00 at 10 % (tax 20 %), a desk (2)
// of 2 400,00 at 20 % (no tax depreciation) and a press (3) of 6 000,00 at 10 % (tax 20 %).
// February-June are written off, the lathe is liquidated on 30 June, the press written down
// by 1 000,00 (tax 800,00) on 10 July, July and August written off, the desk's value raised
// by 600,00 on 10 September; September-December stay planned.
class RegisterReportCliTest : public ::testing::Test
{
protected:
    RegisterReportCliTest()
    {
        // The first four commands go through `tool.ok` without `--firm`, because they set up the
        // installation, the firm, the user and the user's rights. Every later command runs through
        // `ok` or `y`, which add `--firm 1`.
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Tokarnia Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
        ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
        add("Tokarka", "ST/1", 12000, 10, true);
        add("Biurko", "ST/2", 2400, 20, false);
        add("Prasa", "ST/3", 6000, 10, true);
        y({"asset", "accept", "1", "2", "3", "--date", "15-01-2024"});
        y({"plan", "determine", "1", "2", "3"});
        // The month variable only counts. Each `writeoff --all` writes off the next month, so this
        // loop gives five write-offs (February to June) and the later loop two more (July,
        // August).
        for (int month = 2; month <= 6; ++month)
            y({"writeoff", "--all"});
        y({"asset", "liquidate", "1", "--date", "30-06-2024"});
        y({"asset", "write-down", "3", "--date", "10-07-2024", "--book", "1000", "--tax", "800"});
        for (int month = 7; month <= 8; ++month)
            y({"writeoff", "--all"});
        y({"asset", "change-value", "2", "--date", "10-09-2024", "--book", "600"});
    }

    // Builds the asset's JSON and feeds it to `asset add` on stdin. `%1`–`%4` are filled in order
    // by the chained `arg` calls. An asset with tax depreciation gets linear tax fields with twice
    // the book rate (10 % becomes 20 %) and the same initial value. The closing brace is added
    // last, so the optional tax fields sit inside the object.
    void add(const char* name, const char* number, int value, int rate, bool tax)
    {
        QString json = QStringLiteral(
                           R"({"OKRESLENIE": "%1", "NUMER_EWID": "%2", "KRST": "809", "IDUZYT": 1,
                "IDRODZ": 1, "WARTOSC_POCZ": %3, "STAWKA": %4, "WSPOLCZYNNIK": 1,
                "DATA_NABYCIA": "2024-01-15", "DATA_PRZYJ": "2024-01-15",
                "POCZ_AMORTYZACJI": "2024-02-01", "POCZ_AMORT_R": "2024-02-01")")
                           .arg(QString::fromUtf8(name), QString::fromUtf8(number))
                           .arg(value)
                           .arg(rate);
        if (tax)
            json += QStringLiteral(
                        R"(, "POD_METODA_AMORT": "L", "POD_STAWKA": %1, "POD_WSPOLCZYNNIK": 1,
                "POD_WARTOSC_POCZ": %2, "POD_POCZ_AMORT": "2024-02-01",
                "POD_POCZ_AMORT_R": "2024-02-01")")
                        .arg(2 * rate)
                        .arg(value);
        y({"asset", "add"}, (json + QLatin1Char('}')).toUtf8());
    }

    // The exit-code check is non-fatal, so a failing setup step is reported with its arguments and
    // stderr, and the fixture goes on.
    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r = RunCli(tool, QStringList{"--firm", "1"} + args, input);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }
    // Adds `--year 2024` in front of the `--firm 1` that `ok` puts first.
    ToolResult y(const QStringList& args, const QByteArray& input = {}) const
    {
        return ok(QStringList{"--year", "2024"} + args, input);
    }

    QStringList csvLines(const QString& name) const
    {
        QFile f(tool.dir() + QLatin1Char('/') + name);
        // A missing file gives an empty list, which makes `columnSums` return an empty map. Every
        // column sum then reads as 0.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Drops the first three bytes of the file, taken here as a byte order mark. It then splits
        // on CRLF, so the first element is the header row.
        return QString::fromUtf8(f.readAll().mid(3))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The sums of the register's amount columns, by column title.
    QMap<QString, double> columnSums(const QString& name) const
    {
        const QStringList lines = csvLines(name);
        QMap<QString, double> sums;
        if (lines.isEmpty())
            return sums;
        const QStringList titles = lines.first().split(QLatin1Char(';'));
        for (const QString& line : lines.mid(1)) {
            const QStringList cells = line.split(QLatin1Char(';'));
            for (int i = 0; i < titles.size() && i < cells.size(); ++i)
                if (titles[i].endsWith(QStringLiteral(" zł")))
                    sums[titles[i]] +=
                        QString(cells[i]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        }
        return sums;
    }

    AdminTool tool;
};

// Rounds to whole cents, so sums of doubles from two sources can be compared exactly with
// `EXPECT_DOUBLE_EQ`.
double cents(double v)
{
    return std::round(v * 100) / 100;
}

// What the register must add up to, from the firm's own rows: the initial values, the
// changes of the year's events, the accumulated depreciation less the year's write-offs at the
// start, the plan rows not written off, the disposed assets' values and depreciation gone.
struct ExpectedSums
{
    // Each field matches one register column, and `columnSums` is compared with it under that
    // column's title.
    double initial, revaluations, changes, after, rest, start, end;
    double openingValue; // the initial values less the year's changes of them
    double writeOffs, disposedDepreciation;
};

// `book` picks the book columns or the `POD_`/tax columns, and binds `:k` to "B" or "P" for plan
// rows. `ids` is a comma-separated list pasted into each query's `IN (%1)`. Event queries count
// only rows dated (DATA1) in 2024.
ExpectedSums expectedSums(vorn::Database& db, bool book, const QString& ids)
{
    const auto sum = [&](const QString& sql) {
        return db.scalar(QString(sql).arg(ids), {{"k", book ? "B" : "P"}}).toDouble();
    };
    const QString p = book ? QString() : QStringLiteral("POD_");
    const QString y = QStringLiteral("DATA1 BETWEEN '2024-01-01' AND '2024-12-31'");
    ExpectedSums e;
    e.initial = sum("SELECT SUM(" + p + "WARTOSC_POCZ) FROM F00004ST WHERE ID IN (%1)");
    e.revaluations =
        sum("SELECT COALESCE(SUM(" + QString(book ? "KWOTA1 - KWOTA2" : "KWOTA7 - KWOTA8") +
            "), 0) FROM F00007ST WHERE TYP = 6 AND ID_SRODKA IN (%1) AND " + y);
    const QString change = book ? "KWOTA3" : "KWOTA10";
    const QString impairment = book ? "KWOTA1" : "KWOTA13";
    const double valueChanges =
        sum("SELECT COALESCE(SUM(" + change +
            "), 0) FROM F00007ST WHERE TYP = 7 AND ID_SRODKA IN (%1) AND " + y);
    const double writeDowns =
        sum("SELECT COALESCE(SUM(" + impairment +
            "), 0) FROM F00007ST WHERE TYP = 14 AND ID_SRODKA IN (%1) AND " + y);
    const double reversals =
        sum("SELECT COALESCE(SUM(" + impairment +
            "), 0) FROM F00007ST WHERE TYP = 15 AND ID_SRODKA IN (%1) AND " + y);
    const QString gross = book ? "WART_ZAKT" : "POD_WARTOSC_ZAKT";
    const QString accumulated = book ? "ZAKTUAL_UMORZ" : "POD_ZAKTUAL_UMORZ";
    const double disposedValue = sum("SELECT COALESCE(SUM(" + gross +
                                     "), 0) FROM F00004ST WHERE KOD IN ('L', 'S') AND ID "
                                     "IN (%1)");
    const double disposedDepreciation = sum("SELECT COALESCE(SUM(" + accumulated +
                                            "), 0) FROM F00004ST WHERE KOD IN ('L', 'S') "
                                            "AND ID IN (%1)");
    // Rows of types 7 and 15 add to the other changes. Rows of type 14 and the current value of
    // assets with KOD 'L' or 'S' are taken off.
    e.changes = valueChanges + reversals - writeDowns - disposedValue;
    // Only assets whose KOD is neither 'L' nor 'S' count here, each at its current value less
    // `ODPISY_AKT`.
    e.after = sum("SELECT SUM(" + gross + " - " + p +
                  "ODPISY_AKT) FROM F00004ST WHERE KOD NOT IN "
                  "('L', 'S') AND ID IN (%1)");
    // Plan rows of 2024 of the chosen kind whose UMORZENIE is neither 'T' nor 'Z', for assets not
    // marked 'L' or 'S'.
    e.rest = sum("SELECT COALESCE(SUM(r.KWOTA), 0) FROM F00006ST r JOIN F00004ST a ON "
                 "a.ID = r.ID_SRODKA WHERE r.ROK = 2024 AND r.RODZAJ_AMORT = :k AND "
                 "r.UMORZENIE NOT IN ('T', 'Z') AND a.KOD NOT IN ('L', 'S') AND a.ID IN (%1)");
    const double writeOffs = sum("SELECT COALESCE(SUM(KWOTA1), 0) FROM F00007ST WHERE TYP = " +
                                 QString::number(book ? 4 : 5) + " AND ID_SRODKA IN (%1) AND " + y);
    // The accumulated depreciation now stored, less the year's type 4 (book) or type 5 (tax)
    // write-offs, gives the figure at the start of the year.
    e.start = sum("SELECT SUM(" + accumulated + ") FROM F00004ST WHERE ID IN (%1)") - writeOffs;
    e.end = e.start + writeOffs + e.rest - disposedDepreciation;
    // The desk's stored initial value is 3000,00 after the 600,00 change of 10 September, so its
    // opening value is 3000,00 − 600,00 = 2400,00.
    e.openingValue = e.initial - valueChanges;
    e.writeOffs = writeOffs;
    e.disposedDepreciation = disposedDepreciation;
    return e;
}

TEST_F(RegisterReportCliTest, SumsAgreeWithTheEventsAndPlans)
{
    const std::unique_ptr<vorn::Database> db = tool.firm(1);
    // The tax case leaves out the desk (2), which was added without tax depreciation.
    const struct
    {
        const char* kind;
        QStringList ids;
    } cases[] = {{"B", {"1", "2", "3"}}, {"P", {"1", "3"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both cases write the same file, and the second run replaces the first one's rows before
        // they are read again.
        const QString csv = tool.dir() + QStringLiteral("/ewidencja.csv");
        const ToolResult r = y(QStringList{"report", "register"} + c.ids +
                               QStringList{"--kind", c.kind, "--csv", csv});
        EXPECT_TRUE(r.out.contains(QStringLiteral("liczba środków: %1").arg(c.ids.size())))
            << r.out.toStdString();
        const QMap<QString, double> s = columnSums(QStringLiteral("ewidencja.csv"));
        // The database handle was opened once before the loop, and its queries see each case's
        // data as the report left it.
        const ExpectedSums e = expectedSums(*db, QString::fromUtf8(c.kind) == "B", c.ids.join(','));
        const double initial = s.value(QStringLiteral("Wartość początkowa zł"));
        const double revaluations =
            s.value(QStringLiteral("Zmiany wartości początkowej o aktualizację zł"));
        const double changes = s.value(QStringLiteral("Zmiany wartości początkowej inne zł"));
        const double after = s.value(QStringLiteral("Wartość po zmianach zł"));
        const double rest = s.value(QStringLiteral("Pozostała w roku kwota amortyzacji zł"));
        const double start =
            s.value(QStringLiteral("Umorzenie od początku używania początek roku zł"));
        const double end = s.value(QStringLiteral("Umorzenie od początku używania koniec roku zł"));
        EXPECT_DOUBLE_EQ(cents(initial), cents(e.initial));
        EXPECT_DOUBLE_EQ(cents(revaluations), cents(e.revaluations));
        EXPECT_DOUBLE_EQ(cents(changes), cents(e.changes));
        EXPECT_DOUBLE_EQ(cents(after), cents(e.after));
        EXPECT_DOUBLE_EQ(cents(rest), cents(e.rest));
        EXPECT_DOUBLE_EQ(cents(start), cents(e.start));
        EXPECT_DOUBLE_EQ(cents(end), cents(e.end));
        // Opening + increases - decreases = closing, for the value and for the depreciation.
        // The initial value printed is today's, so a change of it in the year is taken off
        // for the opening value.
        EXPECT_DOUBLE_EQ(cents(e.openingValue + revaluations + changes), cents(after));
        // Uses the report's own start and rest columns with the recomputed write-offs and disposed
        // depreciation, so the report's columns must agree with one another.
        EXPECT_DOUBLE_EQ(cents(start + e.writeOffs + rest - e.disposedDepreciation), cents(end));
    }
}

TEST_F(RegisterReportCliTest, RowsAsCsvAndPagesAsPdf)
{
    const QString csv = tool.dir() + QStringLiteral("/fin.csv");
    y({"report", "financial", "1", "2", "3", "--kind", "B", "--csv", csv});
    const QStringList lines = csvLines(QStringLiteral("fin.csv"));
    // One header line and one row per asset.
    ASSERT_EQ(lines.size(), 4);
    // The lathe: 5 x 100,00 written off; the desk: 7 x 40,00; the press: 5 x 50,00 and then
    // two months of the plan cut by the write-down.
    EXPECT_TRUE(lines[1].startsWith(
        QStringLiteral("Tokarka;15-01-2024;2024/01/15/OT/0001;12000,00;0,00;12000,00;500,00")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(
        QStringLiteral("Biurko;15-01-2024;2024/01/15/OT/0002;3000,00;600,00;0,00;280,00")))
        << lines[2].toStdString();

    // Both commands write to the same PDF path. Only the "%PDF" header of each file is checked.
    for (const char* command : {"register", "financial"}) {
        const QString pdf = tool.dir() + QStringLiteral("/r.pdf");
        y({"report", command, "1", "2", "3", "--kind", "B", "--pdf", pdf});
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("%PDF")) << command;
    }
}

} // namespace
