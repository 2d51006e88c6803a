/*
 * Runs vornst-cli "report card" against a demo installation and checks exit codes, stderr text,
 * stdout and the written CSV or PDF. The fixture marks assets 1 and 2 with a one-year plan and
 * leaves asset 3 untouched. Each test builds its own fixture, so every test starts from the demo
 * contents. cli adds the subcommand, and read loads an output file from the tool's directory. read
 * returns an empty array when the file cannot be opened, so the later size or prefix checks fail
 * instead of crashing.
 */
#include "CliRun.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace vorn::test;

namespace {

// vornst-cli on the demo firm, whose first two assets the test accepts and plans for the
// demo's fiscal year (the current calendar year); asset 3 stays unaccepted.
class ReportCliTest : public ::testing::Test
{
protected:
    ReportCliTest()
    {
        // Must come first: firm(1) below opens the database this step creates.
        tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
        auto db = tool.firm(1);
        const QDate start(rok, 1, 1);
        // A single document row with ID 1. Only asset 1 is linked to it below, so its card shows
        // OT/1 while asset 2, left unlinked, shows BRAK.
        db->exec(QStringLiteral("INSERT INTO F00010ST (ID, NUMERDOK, SYMBOL) VALUES (1, 'OT/1', "
                                "'OT')"));
        // KOD 'P' on assets 1 and 2 is what the --states P filter of the second test selects and
        // --states S excludes. Both assets get gross 12 000 and ODPISY_AKT 0, the figures the CSV
        // row is checked against.
        db->exec(QStringLiteral("UPDATE F00004ST SET KOD = 'P', WART_ZAKT = 12000, ODPISY_AKT = 0 "
                                "WHERE ID IN (1, 2)"));
        db->exec(QStringLiteral("UPDATE F00004ST SET ID_PRZYJ = 1 WHERE ID = 1"));
        // IDs are given explicitly in the inserts, so they are counted by hand, two per asset: 1
        // to 4.
        int id = 1;
        for (int asset : {1, 2}) {
            // Asset 3 gets neither these rows nor the KOD update, and the tests expect it to be
            // refused as not accepted.
            db->exec(QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, DATA2) "
                                    "VALUES (:id, :a, 1, :d, :d)"),
                     {{"id", id++}, {"a", asset}, {"d", start}});
            // 12 000 at 10 %: 1 200 planned for the year.
            db->exec(QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, LONG3, "
                                    "KWOTA1, KWOTA2, KWOTA7, KWOTA9, KWOTA10, KWOTA11, KWOTA12, "
                                    "KWOTA13) VALUES (:id, :a, 2, :d, :rok, 10, 1, 0, 12000, 0, "
                                    "12000, 1200, 12000)"),
                     {{"id", id++}, {"a", asset}, {"d", start}, {"rok", rok}});
        }
    }

    ToolResult cli(const QStringList& args) const
    {
        // Every call is "report card" plus the given arguments; no firm or year option is added.
        return RunCli(tool, QStringList{QStringLiteral("report"), QStringLiteral("card")} + args);
    }

    QByteArray read(const QString& name) const
    {
        QFile f(tool.dir() + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    AdminTool tool;
    // Declared after tool but, like it, initialised before the constructor body runs, so the setup
    // can use it. Tying it to the current year keeps the fixture inside the demo's fiscal year.
    const int rok = QDate::currentDate().year();
};

TEST_F(ReportCliTest, TheCardOfTheAssetsThatPassAsCsvAndPdf)
{
    const QString csv = tool.dir() + QStringLiteral("/karta.csv");
    const auto done =
        cli({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
             QStringLiteral("--kind"), QStringLiteral("B"), QStringLiteral("--csv"), csv});
    // ASSERT ends the test here, since nothing below can be checked without a successful run.
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    // The refused asset on stderr, the others printed.
    EXPECT_TRUE(done.err.contains(QStringLiteral("Centrala telefoniczna- środek nie został "
                                                 "przyjety")))
        << done.err.toStdString();
    EXPECT_TRUE(done.out.contains(QStringLiteral("liczba środków: 2")));
    // Three leading bytes are skipped before decoding, rows are split on CRLF and empty parts are
    // dropped. Three lines mean one leading line plus one row per printed asset, with asset 3
    // absent.
    const QStringList lines = QString::fromUtf8(read(QStringLiteral("karta.csv")).mid(3))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // Gross 12 000 all year; accumulated 0 -> 1 200; net 12 000 -> 10 800.
    const QString figures = QStringLiteral(";%1;Liniowa;10,00;1,00;1200,00;12000,00;12000,00;0,00;"
                                           "1200,00;12000,00;10800,00")
                                .arg(rok);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Budynek biurowy ul. Polna 5;ST/0001;")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(";OT/1;")));
    EXPECT_TRUE(lines[1].endsWith(figures)) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Kserokopiarka wielofunkcyjna;")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral(";BRAK;"))); // no acceptance document

    const QString pdf = tool.dir() + QStringLiteral("/karta.pdf");
    // The identifiers are given out of order and with kind P; only the PDF header bytes are
    // checked, not the layout.
    const auto printed = cli({QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("--kind"),
                              QStringLiteral("P"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    EXPECT_TRUE(read(QStringLiteral("karta.pdf")).startsWith("%PDF"));
}

// Without identifiers the printout covers what the year's list shows with the list's filter,
// in the order of --sort.
TEST_F(ReportCliTest, WithoutIdentifiersTheAssetsOfTheFilteredList)
{
    const QString csv = tool.dir() + QStringLiteral("/karta.csv");
    // No identifiers: the asset set comes from --kind B and --states P, and --sort OKRESLENIE puts
    // Budynek before Kserokopiarka.
    const auto done =
        cli({QStringLiteral("--kind"), QStringLiteral("B"), QStringLiteral("--states"),
             QStringLiteral("P"), QStringLiteral("--sort"), QStringLiteral("OKRESLENIE"),
             QStringLiteral("--csv"), csv});
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    // Asset 3 is filtered out rather than refused, so no refusal line may reach stderr.
    EXPECT_FALSE(done.err.contains(QStringLiteral("nie został przyjety")))
        << done.err.toStdString();
    const QStringList lines = QString::fromUtf8(read(QStringLiteral("karta.csv")).mid(3))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Budynek biurowy ul. Polna 5;")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Kserokopiarka wielofunkcyjna;")));

    // A filter that lists nothing prints nothing.
    const auto none =
        cli({QStringLiteral("--kind"), QStringLiteral("B"), QStringLiteral("--states"),
             QStringLiteral("S"), QStringLiteral("--csv"), csv});
    // An empty selection ends with exit 1 and the message below rather than with success.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(
        none.err.contains(QStringLiteral("Brak środków trwałych spełniających warunki wydruku.")))
        << none.err.toStdString();
}

TEST_F(ReportCliTest, RefusalsAndCommandLinesItDoesNotUnderstand)
{
    const QString file = tool.dir() + QStringLiteral("/x.pdf");
    const QString other = tool.dir() + QStringLiteral("/x.csv");
    const QString kind = QStringLiteral("--kind");
    // Each case gives the arguments, the expected exit code and a fragment stderr must contain.
    // Exit 2 goes with an unknown id, a bad --kind value, or no output file or two; exit 1 goes
    // with the other refusals.
    const struct
    {
        QStringList args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{QStringLiteral("3"), kind, QStringLiteral("B"), QStringLiteral("--pdf"), file},
         1,
         "Środek nie został przyjęty."},
        {{QStringLiteral("9"), kind, QStringLiteral("B"), QStringLiteral("--pdf"), file},
         2,
         "Nie ma środka o identyfikatorze 9."},
        {{kind, QStringLiteral("B"), QStringLiteral("--pdf"), file, QStringLiteral("--sort"),
          QStringLiteral("HASLO")},
         1,
         "Sortowanie według tej kolumny jest niemożliwe."},
        {{kind, QStringLiteral("B"), QStringLiteral("--pdf"), file, QStringLiteral("--place"),
          QStringLiteral("999")},
         1,
         "Wybrany węzeł drzewa nie istnieje."},
        {{QStringLiteral("1"), kind, QStringLiteral("X"), QStringLiteral("--pdf"), file},
         2,
         "--kind"},
        {{QStringLiteral("1"), kind, QStringLiteral("B")}, 2, "podaj plik wyniku"},
        {{QStringLiteral("1"), kind, QStringLiteral("B"), QStringLiteral("--pdf"), file,
          QStringLiteral("--csv"), other},
         2,
         "podaj jeden plik"},
        {{QStringLiteral("1"), kind, QStringLiteral("B"), QStringLiteral("--pdf"),
          tool.dir() + QStringLiteral("/brak/x.pdf")},
         1,
         "Nie można zapisać pliku"},
    };
    for (const auto& c : cases) {
        // Prefixes any failure with the case's arguments, since the table rows have no names of
        // their own.
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const auto r = cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
    // None of the cases above may leave x.pdf behind, including the ones refused only after the
    // arguments were accepted.
    EXPECT_FALSE(QFile::exists(file));

    // A file that cannot be written is told in the program's words only: no warning of the
    // painter or of the spreadsheet library before it.
    const QString missing = tool.dir() + QStringLiteral("/brak/x");
    for (const QString& format :
         {QStringLiteral("pdf"), QStringLiteral("xlsx"), QStringLiteral("csv")}) {
        const QString path = missing + QLatin1Char('.') + format;
        // The brak directory is never created, so opening the output fails for each of the three
        // formats.
        const auto r = cli(
            {QStringLiteral("1"), kind, QStringLiteral("B"), QStringLiteral("--") + format, path});
        EXPECT_EQ(r.exitCode, 1) << format.toStdString();
        // The whole of stderr is compared, so any extra line before or after the message fails the
        // check.
        EXPECT_EQ(r.err, QStringLiteral("vornst-cli: Nie można zapisać pliku %1.\n").arg(path));
    }
}

} // namespace
