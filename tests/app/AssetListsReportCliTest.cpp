/*
 * Checks the history, book-list and operational-register reports of the command-line tool, each
 * written to CSV, and their PDF output and refusals. The data is the demo firm, with assets 1 and
 * 2 put into an accepted state by direct SQL. The constructor writes that state straight into the
 * firm's tables. report() runs a report and returns the result unchecked, so each test asserts the
 * exit code itself. csvLines() and path() read the written files from the tool's directory.
 */
#include "CliRun.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorn::test;

namespace {

// The demo firm, whose first two assets the test accepts on the first day of the demo's fiscal
// year (the current calendar year) with a book plan at 10 %; asset 3 stays unaccepted. Both are
// worth 12 000,00; the second is written down by 500,00, has 3 000,00 depreciated and no place.
class AssetListsReportCliTest : public ::testing::Test
{
protected:
    // The acceptance and plan rows are inserted directly instead of through commands, so both
    // assets share one known start day and one plan.
    AssetListsReportCliTest()
    {
        tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
        auto db = tool.firm(1);
        // 1 January of the current year, which is the first day of the demo's fiscal year.
        const QDate start(rok, 1, 1);
        db->exec(QStringLiteral("UPDATE F00004ST SET KOD = 'P', WART_ZAKT = 12000, ODPISY_AKT = 0 "
                                "WHERE ID IN (1, 2)"));
        // The cleared IDUZYT is what makes asset 2 show BRAK as its place in the operational
        // register.
        db->exec(QStringLiteral("UPDATE F00004ST SET ODPISY_AKT = 500, ZAKTUAL_UMORZ = 3000, "
                                "IDUZYT = NULL WHERE ID = 2"));
        // One counter runs across both assets, so the four F00007ST rows get distinct IDs: 1 and 2
        // for asset 1, and 3 and 4 for asset 2.
        int id = 1;
        for (int asset : {1, 2}) {
            db->exec(QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, DATA2) "
                                    "VALUES (:id, :a, 1, :d, :d)"),
                     {{"id", id++}, {"a", asset}, {"d", start}});
            // The history report shows this TYP 2 row as the book plan. The 10, 1 and 1200
            // inserted appear there as rate 10,00%, coefficient 1,00 and sum 1 200,00, where 1 200
            // is 12 000 x 10 %.
            db->exec(QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, LONG3, "
                                    "KWOTA1, KWOTA2, KWOTA7, KWOTA8) VALUES (:id, :a, 2, :d, :rok, "
                                    "10, 1, 0, 1200)"),
                     {{"id", id++}, {"a", asset}, {"d", start}, {"rok", rok}});
        }
    }

    ToolResult report(const QString& which, const QStringList& args) const
    {
        return RunCli(tool, QStringList{QStringLiteral("report"), which} + args);
    }

    QStringList csvLines(const QString& name) const
    {
        QFile f(tool.dir() + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Drops three leading bytes, the size of a UTF-8 byte order mark, before splitting on
        // CRLF. A bare LF inside a quoted field therefore stays within one line.
        return QString::fromUtf8(f.readAll().mid(3))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QString path(const QString& name) const { return tool.dir() + QLatin1Char('/') + name; }

    AdminTool tool;
    // Declared after tool but initialised before the constructor body runs, so the body can use
    // it.
    const int rok = QDate::currentDate().year();
};

TEST_F(AssetListsReportCliTest, TheHistoryOfTheAcceptedAssetsAsCsv)
{
    // Asset 3 is unaccepted. Among the others it is only named in a message on stderr: the command
    // still exits 0 and counts two assets.
    const auto done = report(QStringLiteral("history"),
                             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                              QStringLiteral("--csv"), path(QStringLiteral("h.csv"))});
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    EXPECT_TRUE(done.err.contains(QStringLiteral("Centrala telefoniczna- środek nie został "
                                                 "przyjety")))
        << done.err.toStdString();
    EXPECT_TRUE(done.out.contains(QStringLiteral("liczba środków: 2"))) << done.out.toStdString();
    const QStringList lines = csvLines(QStringLiteral("h.csv"));
    // A header plus two entries for each accepted asset, acceptance then plan. So lines[1] is
    // asset 1's acceptance and lines[4] is asset 2's plan.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(
        lines[0],
        QStringLiteral("Określenie środka trwałego;Numer ewidencyjny;Data;Operacja;Szczegóły"));
    const QString day = QStringLiteral("01-01-%1").arg(rok);
    EXPECT_EQ(lines[1], QStringLiteral("Budynek biurowy ul. Polna 5;ST/0001;%1;Przyjęcie środka;"
                                       "\"Data przyjęcia: %1; Wartość początkowa księgowa: 0,00; "
                                       "podatkowa: 0,00\nZaktualizowana wartość początkowa "
                                       "księgowa: 0,00; podatkowa: 0,00\nUmorzenie księgowe: 0,00; "
                                       "podatkowe: 0,00\nZaktualizowane umorzenie księgowe: 0,00; "
                                       "podatkowe: 0,00\"")
                            .arg(day));
    EXPECT_EQ(lines[4],
              QStringLiteral("Kserokopiarka wielofunkcyjna;ST/0002;%1;Wyznaczenie planu "
                             "amortyzacji księgowej;\"Rok: %2; Metoda amortyzacji: Liniowa; "
                             "Stawka: 10,00%; Współczynnik: 1,00; Suma odpisów: 1 200,00\"")
                  .arg(day)
                  .arg(rok));
}

TEST_F(AssetListsReportCliTest, TheBookListAndTheOperationalRegisterAsCsv)
{
    // The IDs are given as 2 then 1, yet the rows come out as asset 1 then asset 2. The 2,50 and
    // 14,00 rates come from the demo's cards, not from the inserted plan.
    const auto list =
        report(QStringLiteral("list"),
               {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("--kind"),
                QStringLiteral("B"), QStringLiteral("--csv"), path(QStringLiteral("l.csv"))});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains(QStringLiteral("liczba środków: 2"))) << list.out.toStdString();
    const QString day = QStringLiteral("01-01-%1").arg(rok);
    // 12 000 - 500 = 11 500 after changes; 12 000 - 3 000 - 500 = 8 500 net.
    EXPECT_EQ(csvLines(QStringLiteral("l.csv")).mid(1),
              (QStringList{QStringLiteral("1;Budynek biurowy ul. Polna 5;ST/0001;%1;2,50;1,00;L;"
                                          "12000,00;0,00;12000,00")
                               .arg(day),
                           QStringLiteral("2;Kserokopiarka wielofunkcyjna;ST/0002;%1;14,00;1,00;L;"
                                          "11500,00;3000,00;8500,00")
                               .arg(day)}));

    const auto form = report(QStringLiteral("operational"),
                             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("--csv"),
                              path(QStringLiteral("o.csv"))});
    ASSERT_EQ(form.exitCode, 0) << form.err.toStdString();
    // The dates 10-01 and 20-01 are not the fixture's start day, so they come from the demo's own
    // data. The place reads Biuro for asset 1 and BRAK for asset 2, whose IDUZYT was cleared.
    EXPECT_EQ(csvLines(QStringLiteral("o.csv")).mid(1),
              (QStringList{QStringLiteral("Budynek biurowy ul. Polna 5;850000,00;12000,00;10-01-%1;"
                                          "Biuro;ST/0001;10-01-%1")
                               .arg(rok),
                           QStringLiteral("Kserokopiarka wielofunkcyjna;8500,00;11500,00;20-01-%1;"
                                          "BRAK;ST/0002;20-01-%1")
                               .arg(rok)}));
}

TEST_F(AssetListsReportCliTest, PagesAsPdfAndWhatItRefuses)
{
    // Each report is written as a PDF. The list report is run with --kind P here, against B in the
    // CSV test.
    for (const QStringList& args :
         {QStringList{QStringLiteral("history"), QStringLiteral("1")},
          QStringList{QStringLiteral("list"), QStringLiteral("1"), QStringLiteral("--kind"),
                      QStringLiteral("P")},
          QStringList{QStringLiteral("operational"), QStringLiteral("1"), QStringLiteral("2")}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const QString pdf = path(QStringLiteral("r.pdf"));
        QFile::remove(pdf);
        const auto done = RunCli(tool, QStringList{QStringLiteral("report")} + args +
                                           QStringList{QStringLiteral("--pdf"), pdf});
        ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    }

    const QString out = path(QStringLiteral("x.csv"));
    const struct
    {
        QStringList args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{QStringLiteral("list"), QStringLiteral("1"), QStringLiteral("--csv"), out}, 2, "--kind"},
        {{QStringLiteral("history"), QStringLiteral("3"), QStringLiteral("--csv"), out},
         1,
         "Środek nie został przyjęty."},
        {{QStringLiteral("operational"), QStringLiteral("9"), QStringLiteral("--csv"), out},
         2,
         "Nie ma środka o identyfikatorze 9."},
        {{QStringLiteral("history"), QStringLiteral("1")}, 2, "podaj plik wyniku"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolResult r = RunCli(tool, QStringList{QStringLiteral("report")} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
    // No refused case leaves the output file behind, although three of them name it.
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
