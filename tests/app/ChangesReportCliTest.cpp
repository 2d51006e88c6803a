#include "CliRun.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vorn::test;

namespace {

// A firm with the calendar years 2023 and 2024 (the statements' year) and the groups Maszyny >
// Obrabiarki and Maszyny > Pojazdy (empty).
//   Tokarka, in Maszyny: 12 000,00, accepted 15 December 2023, book 10 % (100,00 a month) and
//   tax 20 % (200,00 a month) from January 2024, all of 2024 written off.
//   Frezarka, in Obrabiarki: 6 000,00, accepted 10 January 2024, 20 % in both kinds from
//   February (100,00 a month), February to April written off, sold 15 May 2024.
// By hand, for both kinds:
//   value: Maszyny opens and closes at 12 000,00; Obrabiarki gets 6 000,00 new and sells
//   6 000,00; Pojazdy has zeros.
//   depreciation: Maszyny 0 + 1 200,00 (tax 2 400,00) = 1 200,00 (2 400,00); Obrabiarki
//   0 + 300,00 - 300,00 (the accumulated depreciation sold) = 0.
class ChangesReportCliTest : public ::testing::Test
{
protected:
    ChangesReportCliTest()
    {
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Frezy Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
        ok({"year", "add", "--rok", "2023", "--start", "01-01-2023", "--end", "31-12-2023"});
        ok({"year", "add", "--rok", "2024", "--end", "31-12-2024"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
        maszyny = node({"tree", "add", "groups", "--parent", "0", "--name", "Maszyny"});
        const QString obrabiarki =
            node({"tree", "add", "groups", "--parent", maszyny, "--name", "Obrabiarki"});
        pojazdy = node({"tree", "add", "groups", "--parent", maszyny, "--name", "Pojazdy"});
        ok({"--year", "2023", "asset", "add"},
           R"({"OKRESLENIE": "Tokarka", "NUMER_EWID": "ST/1", "KRST": "809", "IDUZYT": 1,
               "IDRODZ": 1, "WARTOSC_POCZ": 12000, "STAWKA": 10, "WSPOLCZYNNIK": 1,
               "DATA_NABYCIA": "2023-12-15", "DATA_PRZYJ": "2023-12-15",
               "POCZ_AMORTYZACJI": "2024-01-01", "POCZ_AMORT_R": "2024-01-01",
               "POD_METODA_AMORT": "L", "POD_STAWKA": 20, "POD_WSPOLCZYNNIK": 1,
               "POD_WARTOSC_POCZ": 12000, "POD_POCZ_AMORT": "2024-01-01",
               "POD_POCZ_AMORT_R": "2024-01-01"})");
        ok({"--year", "2023", "asset", "accept", "1", "--date", "15-12-2023"});
        ok({"--year", "2024", "asset", "add"},
           R"({"OKRESLENIE": "Frezarka", "NUMER_EWID": "ST/2", "KRST": "809", "IDUZYT": 1,
               "IDRODZ": 1, "WARTOSC_POCZ": 6000, "STAWKA": 20, "WSPOLCZYNNIK": 1,
               "DATA_NABYCIA": "2024-01-10", "DATA_PRZYJ": "2024-01-10",
               "POCZ_AMORTYZACJI": "2024-02-01", "POCZ_AMORT_R": "2024-02-01",
               "POD_METODA_AMORT": "L", "POD_STAWKA": 20, "POD_WSPOLCZYNNIK": 1,
               "POD_WARTOSC_POCZ": 6000, "POD_POCZ_AMORT": "2024-02-01",
               "POD_POCZ_AMORT_R": "2024-02-01"})");
        ok({"--year", "2024", "asset", "accept", "2", "--date", "10-01-2024"});
        ok({"--year", "2024", "group", "attach", maszyny, "1"});
        ok({"--year", "2024", "group", "attach", obrabiarki, "2"});
        ok({"--year", "2024", "plan", "determine", "1", "2"});
        for (int month = 1; month <= 4; ++month)
            ok({"--year", "2024", "writeoff", "--all"});
        ok({"--year", "2024", "asset", "sell", "2", "--date", "15-05-2024", "--invoice", "FV 1"});
        for (int month = 5; month <= 12; ++month)
            ok({"--year", "2024", "writeoff", "--all"});
    }

    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r = RunCli(tool, QStringList{"--firm", "1"} + args, input);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }

    QString node(const QStringList& args) const
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("(\\d+)")).match(ok(args).out);
        return m.captured(1);
    }

    // The statement's rows as CSV lines, the column titles first.
    QStringList statement(const QStringList& options) const
    {
        const QString csv = tool.dir() + QStringLiteral("/zmiany.csv");
        ok(QStringList{"--year", "2024", "report", "changes", "--tree", "groups", "--node", maszyny,
                       "--csv", csv} +
           options);
        QFile f(csv);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll().mid(3))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The amounts of a CSV line after its name.
    static QList<double> amounts(const QString& line)
    {
        QList<double> out;
        const QStringList fields = line.split(QLatin1Char(';'));
        for (int i = 1; i < fields.size(); ++i)
            out << QString(fields[i]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        return out;
    }

    // The sum of the column over the statement's lines.
    static double total(const QStringList& lines, int column)
    {
        double s = 0;
        for (int i = 1; i < lines.size(); ++i)
            s += amounts(lines[i]).value(column);
        return s;
    }

    // A sum over the firm's tables; :s and :e are the first and the last day of 2024.
    double scalar(const QString& sql) const
    {
        return tool.firm(1)
            ->scalar(sql, {{"s", QDate(2024, 1, 1)}, {"e", QDate(2024, 12, 31)}})
            .toDouble();
    }

    AdminTool tool;
    QString maszyny;
    QString pojazdy;
};

TEST_F(ChangesReportCliTest, TheValueStatementOfBothKinds)
{
    const struct
    {
        const char* kind;
        const char* newAsset; // the acceptance's amount
        const char* sold;     // the sale's amount
    } kinds[] = {{"B", "KWOTA1", "KWOTA1"}, {"P", "KWOTA7", "KWOTA3"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const QStringList lines = statement({"--value", "--kind", k.kind});
        ASSERT_EQ(lines.size(), 4);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Grupa środków trwałych;Wartość na "
                                                       "początek roku;Nowe środki;")));
        EXPECT_EQ(lines[1], "Maszyny;12000,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;"
                            "12000,00");
        EXPECT_EQ(lines[2], "Obrabiarki;0,00;6000,00;0,00;0,00;0,00;6000,00;0,00;6000,00;0,00;"
                            "6000,00;0,00");
        EXPECT_EQ(lines[3], "Pojazdy;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00");

        // The same sums from the events: acceptances before the year open, those of the year
        // and the sales of the year move, and what is left is the gross value of the assets
        // still held.
        const double opening = scalar(QStringLiteral("SELECT SUM(%1) FROM F00007ST WHERE TYP = 1 "
                                                     "AND DATA1 < :s")
                                          .arg(k.newAsset));
        const double accepted = scalar(QStringLiteral("SELECT SUM(%1) FROM F00007ST WHERE TYP = "
                                                      "1 AND DATA1 >= :s")
                                           .arg(k.newAsset));
        const double sold =
            scalar(QStringLiteral("SELECT SUM(%1) FROM F00007ST WHERE TYP = 10").arg(k.sold));
        const double held =
            scalar(QStringLiteral("SELECT SUM(%1) FROM F00004ST WHERE KOD = 'P'")
                       .arg(k.kind == QLatin1String("B") ? "WART_ZAKT" : "POD_WARTOSC_ZAKT"));
        EXPECT_DOUBLE_EQ(total(lines, 0), opening);
        EXPECT_DOUBLE_EQ(total(lines, 1), accepted);
        EXPECT_DOUBLE_EQ(total(lines, 7), sold);
        EXPECT_DOUBLE_EQ(total(lines, 10), held);
        EXPECT_DOUBLE_EQ(total(lines, 10), total(lines, 0) + total(lines, 5) - total(lines, 9));
    }
}

TEST_F(ChangesReportCliTest, TheDepreciationStatementOfBothKinds)
{
    const struct
    {
        const char* kind;
        int writeOff;        // event type
        const char* atSale;  // the sale's accumulated depreciation
        const char* maszyny; // the line of Tokarka
    } kinds[] = {{"B", 4, "KWOTA2", "Maszyny;0,00;1200,00;0,00;1200,00"},
                 {"P", 5, "KWOTA4", "Maszyny;0,00;2400,00;0,00;2400,00"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const QStringList lines = statement({"--depreciation", "--kind", k.kind});
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], "Grupa środków trwałych;Umorzenie na początek roku;Zwiększenie;"
                            "Zmniejszenie;Umorzenie na koniec roku");
        EXPECT_EQ(lines[1], k.maszyny);
        EXPECT_EQ(lines[2], "Obrabiarki;0,00;300,00;300,00;0,00");
        EXPECT_EQ(lines[3], "Pojazdy;0,00;0,00;0,00;0,00");

        // The write-offs of the year are the plan rows written off; the sale takes its
        // accumulated depreciation away; the rest is what the assets still held carry.
        const QString code = QString::fromLatin1(k.kind);
        const double writtenOff =
            scalar(QStringLiteral("SELECT SUM(KWOTA1) FROM F00007ST WHERE TYP = %1 AND DATA1 >= :s "
                                  "AND DATA1 <= :e")
                       .arg(k.writeOff));
        const double planned = scalar(QStringLiteral("SELECT SUM(KWOTA) FROM F00006ST WHERE ROK = "
                                                     "2024 AND RODZAJ_AMORT = '%1' AND UMORZENIE "
                                                     "IN ('T', 'Z')")
                                          .arg(code));
        const double sold =
            scalar(QStringLiteral("SELECT SUM(%1) FROM F00007ST WHERE TYP = 10").arg(k.atSale));
        const double held =
            scalar(QStringLiteral("SELECT SUM(%1) FROM F00004ST WHERE KOD = 'P'")
                       .arg(code == QLatin1String("B") ? "ZAKTUAL_UMORZ" : "POD_ZAKTUAL_UMORZ"));
        EXPECT_DOUBLE_EQ(total(lines, 0), 0.0);
        EXPECT_DOUBLE_EQ(total(lines, 1), writtenOff);
        EXPECT_DOUBLE_EQ(total(lines, 1), planned);
        EXPECT_DOUBLE_EQ(total(lines, 2), sold);
        EXPECT_DOUBLE_EQ(total(lines, 3), held);
        EXPECT_DOUBLE_EQ(total(lines, 3), total(lines, 0) + total(lines, 1) - total(lines, 2));
    }
}

TEST_F(ChangesReportCliTest, ThePagesAsPdfAndWhatItRefuses)
{
    const QString pdf = tool.dir() + QStringLiteral("/zmiany.pdf");
    ok({"--year", "2024", "report", "changes", "--value", "--kind", "B", "--tree", "groups",
        "--node", maszyny, "--pdf", pdf});
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));

    const QString out = tool.dir() + QStringLiteral("/x.csv");
    const QString base = "--firm 1 --year 2024 report changes --kind B --csv " + out;
    const struct
    {
        QString args;
        const char* err;
    } refused[] = {
        // Pojazdy has neither assets nor children.
        {base + " --value --tree groups --node " + pojazdy,
         "Brak środków trwałych we wskazanych grupach."},
        {base + " --value --tree groups --node 99", "Wybrana grupa nie istnieje."},
        {base + " --tree groups --node 1", "--value albo --depreciation"},
        {base + " --value --depreciation --tree groups --node 1", "--value albo --depreciation"},
        {base + " --value --tree places --node 1", "--tree"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.args.toStdString());
        const ToolResult res = RunCli(tool, r.args.split(QLatin1Char(' ')));
        EXPECT_NE(res.exitCode, 0);
        EXPECT_TRUE(res.err.contains(QString::fromUtf8(r.err))) << res.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
