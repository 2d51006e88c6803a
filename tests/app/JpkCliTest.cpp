/*
 * Tests the command line's JPK ST_KR export from start to finish. Each test drives the tool
 * through asset entry, acceptance, the plan, monthly write-offs and disposal, then exports the
 * file and reads it back. RowsOf turns the XML into a map from each row's E_1 to its E_ elements,
 * so expectations compare element text directly. The fixture builds firm 1, user JAN, year 2024
 * and one place before every test. identify() adds the identifying data the export requires, cli
 * and ok prefix every command with firm 1 and year 2024, and writeOffs cross-checks exported sums
 * against the database.
 */
#include "CliRun.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

using Elements = QMap<QString, QString>;

// The rows ST_KR of a file by their inventory number: each element's text by its name.
QMap<QString, Elements> RowsOf(const QString& path)
{
    QFile file(path);
    // The failure is recorded but does not stop the test, so the caller still gets whatever rows
    // the reader finds.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QMap<QString, Elements> rows;
    Elements row;
    while (!xml.atEnd()) {
        xml.readNext();
        // Clearing the row at each ST_KR start keeps the previous asset's elements out of this
        // one.
        if (xml.isStartElement() && xml.name() == QLatin1String("ST_KR"))
            row.clear();
        else if (xml.isStartElement() && xml.name().startsWith(QLatin1String("E_")))
            row.insert(xml.name().toString(), xml.readElementText());
        else if (xml.isEndElement() && xml.name() == QLatin1String("ST_KR")) {
            // A duplicate inventory number fails the expectation, and the later row then replaces
            // the earlier one in the map.
            EXPECT_FALSE(rows.contains(row.value("E_1"))) << "E_1 twice";
            rows.insert(row.value("E_1"), row);
        }
    }
    // Checked only after the whole file is read; rows gathered before a parse error are still
    // returned.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return rows;
}

// Firm 1 with JAN holding every right and the year 2024, as the lifecycle scenarios start.
class JpkCliTest : public ::testing::Test
{
protected:
    JpkCliTest()
    {
        // The installation, firm, user and grant go through tool.ok without the firm and year
        // prefix; the year and the place go through ok, so they already carry --firm 1 --year
        // 2024.
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Tokarnia Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
        ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
        out = tool.dir() + QStringLiteral("/jpk.xml");
    }

    // Sets the firm's NIP and tax office, without which the export is refused;
    // FirmWithoutNipOrTaxOfficeIsRefused leaves it out on purpose.
    void identify() const
    {
        tool.ok({"firm", "set", "1", "--nip", "1234563218", "--tax-office", "1471", "--province",
                 "mazowieckie", "--county", "Warszawa", "--commune", "Warszawa", "--city",
                 "Warszawa", "--house", "5", "--postcode", "00-238"});
    }

    ToolResult cli(const QStringList& args, const QByteArray& input = {}) const
    {
        // The prefix comes before the command's own arguments; input is fed to the program, as the
        // JSON of asset add.
        return RunCli(tool, QStringList{"--firm", "1", "--year", "2024"} + args, input);
    }
    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r = cli(args, input);
        // The message names the command and its error output, and the test goes on after a
        // failure.
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }
    double writeOffs(const QString& number, int type) const
    {
        // Sums KWOTA1 of the events of type t for the asset with inventory number n in 2024; the
        // upper bound of 23:59:59 on 31 December lets events timed during the last day count. The
        // tests pair type 4 with E_26 and type 5 with E_19.
        return tool.firm(1)
            ->scalar(QStringLiteral("SELECT SUM(E.KWOTA1) FROM F00007ST E, F00004ST A WHERE "
                                    "E.ID_SRODKA = A.ID AND A.NUMER_EWID = :n AND E.TYP = :t AND "
                                    "E.DATA1 >= :s AND E.DATA1 <= :e"),
                     {{"n", number},
                      {"t", type},
                      {"s", QDate(2024, 1, 1)},
                      {"e", QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))}})
            .toDouble();
    }

    AdminTool tool;
    // Export path inside the installation's folder, written by jpk st-kr --out.
    QString out;
};

// The sale scenario: a car (book 15 %, tax 20 % of 6 000,00) and a trailer (book 20 % of
// 1 200,00, no tax depreciation) bought and accepted on 10 January 2024, written off from
// February to April, sold on 15 May on the invoice "FV 17/2024".
//   car:     E_19 = E_20 = 3 x 100,00 = 300,00; E_26 = E_27 = 3 x 75,00 = 225,00;
//            E_10B = 20 % x 6 000 = 1 200,00; E_25B = 15 % x 6 000 = 900,00
//   trailer: no tax side (X, 0,00); E_26 = E_27 = 3 x 20,00 = 60,00
TEST_F(JpkCliTest, SoldAssetsCarryTheirSaleAndTheYearsWriteOffs)
{
    identify();
    // The car carries book data (STAWKA 15), tax data in the POD_ fields, RODZAJ_NAB F and a KSeF
    // number; the trailer below has none of these, which is why its tax side reads X and 0.00.
    ok({"asset", "add"}, R"({"OKRESLENIE": "Samochód", "NUMER_EWID": "ST/5", "KRST": "741",
        "IDUZYT": 1, "IDRODZ": 1, "WARTOSC_POCZ": 6000, "STAWKA": 15, "WSPOLCZYNNIK": 1,
        "DATA_NABYCIA": "2024-01-10", "DATA_PRZYJ": "2024-01-10",
        "POCZ_AMORTYZACJI": "2024-02-01", "POCZ_AMORT_R": "2024-02-01",
        "POD_METODA_AMORT": "L", "POD_STAWKA": 20, "POD_WSPOLCZYNNIK": 1,
        "POD_WARTOSC_POCZ": 6000, "POD_POCZ_AMORT": "2024-02-01", "POD_POCZ_AMORT_R": "2024-02-01",
        "RODZAJ_NAB": "F", "NR_KSEF": "1234563218-20240515-0A1B2C-3D4E5F-7A"})");
    ok({"asset", "add"}, R"({"OKRESLENIE": "Przyczepa", "NUMER_EWID": "ST/6", "KRST": "809",
        "IDUZYT": 1, "IDRODZ": 1, "WARTOSC_POCZ": 1200, "STAWKA": 20, "WSPOLCZYNNIK": 1,
        "DATA_NABYCIA": "2024-01-10", "DATA_PRZYJ": "2024-01-10",
        "POCZ_AMORTYZACJI": "2024-02-01", "POCZ_AMORT_R": "2024-02-01"})");
    // One acceptance for both assets; the car's E_5 document number comes from it.
    ok({"asset", "accept", "1", "2", "--date", "10-01-2024"});
    ok({"plan", "determine", "1", "2"});
    // Depreciation starts on 1 February, so three runs cover February to April: car book 6 000 ×
    // 15 % / 12 = 75 a month, giving 225; tax 6 000 × 20 % / 12 = 100, giving 300.
    for (int month = 0; month < 3; ++month)
        ok({"writeoff", "--all"});
    ok({"asset", "sell", "1", "--date", "15-05-2024", "--invoice", "FV 17/2024"});
    // The same invoice for both, so each row's E_30 reads FV 17/2024.
    ok({"asset", "sell", "2", "--date", "15-05-2024", "--invoice", "FV 17/2024"});

    const ToolResult r = ok({"jpk", "st-kr", "--out", out});
    const auto rows = RowsOf(out);
    // Exactly one row per asset; any extra row fails here before the per-asset checks.
    ASSERT_EQ(rows.size(), 2);
    const Elements car = rows.value("ST/5");
    const Elements expectedCar{{"E_1", "ST/5"},
                               {"E_2", "2024-01-10"},
                               {"E_4", "2024-01-10"},
                               {"E_5", "2024/01/10/OT/0001"},
                               {"E_6", "F"},
                               {"E_7", "Samochód"},
                               {"E_8", "741"},
                               {"E_9_1", "L"},
                               {"E_10A", "20.00"},
                               {"E_10B", "1200.00"},
                               {"E_12", "6000.00"},
                               {"E_17", "M"},
                               {"E_19", "300.00"},
                               {"E_20", "300.00"},
                               {"E_21", "6000.00"},
                               {"E_25A", "15.00"},
                               {"E_25B", "900.00"},
                               {"E_26", "225.00"},
                               {"E_27", "225.00"},
                               {"E_28", "2024-05-15"},
                               {"E_29", "S"},
                               {"E_30", "FV 17/2024"},
                               {"E_31", "1234563218-20240515-0A1B2C-3D4E5F-7A"},
                               {"E_32", "2"}};
    // The whole map is compared, so a missing or extra element on the car fails.
    EXPECT_EQ(car, expectedCar);
    const Elements trailer = rows.value("ST/6");
    EXPECT_EQ(trailer.value("E_6"), "I");
    EXPECT_EQ(trailer.value("E_9_1"), "X");
    EXPECT_EQ(trailer.value("E_10A"), "0.00");
    EXPECT_EQ(trailer.value("E_12"), "1200.00");
    EXPECT_EQ(trailer.value("E_17"), "X");
    EXPECT_EQ(trailer.value("E_19"), "0.00");
    EXPECT_EQ(trailer.value("E_26"), "60.00");
    EXPECT_EQ(trailer.value("E_27"), "60.00");
    EXPECT_EQ(trailer.value("E_29"), "S");
    EXPECT_FALSE(trailer.contains("E_31"));
    // The year's write-off events, as the database holds them.
    EXPECT_EQ(car.value("E_26").toDouble(), writeOffs("ST/5", 4));
    EXPECT_EQ(car.value("E_19").toDouble(), writeOffs("ST/5", 5));
    EXPECT_EQ(trailer.value("E_26").toDouble(), writeOffs("ST/6", 4));
}

// The liquidation scenario: a lathe (book 10 %, tax 20 % of 12 000,00) written off February
// to June and liquidated on 30 June on 2024/LT/0001; a desk (book 20 % of 2 400,00) written
// off February to December.
//   lathe: E_26 = E_27 = 5 x 100,00 = 500,00; E_19 = E_20 = 5 x 200,00 = 1 000,00
//   desk:  E_26 = E_27 = 11 x 40,00 = 440,00
TEST_F(JpkCliTest, LiquidatedAssetCarriesItsDocumentAndTheOtherGoesOn)
{
    identify();
    // With this numbering the first liquidation document of the year is 2024/LT/0001.
    ok({"numbering", "set", "LT", "--mask", "$$$$/LT/####", "--cumulative", "--yes"});
    ok({"asset", "add"}, R"({"OKRESLENIE": "Tokarka", "NUMER_EWID": "ST/1", "KRST": "809",
        "IDUZYT": 1, "IDRODZ": 1, "WARTOSC_POCZ": 12000, "STAWKA": 10, "WSPOLCZYNNIK": 1,
        "DATA_NABYCIA": "2024-01-15", "DATA_PRZYJ": "2024-01-15",
        "POCZ_AMORTYZACJI": "2024-02-01", "POCZ_AMORT_R": "2024-02-01",
        "POD_METODA_AMORT": "L", "POD_STAWKA": 20, "POD_WSPOLCZYNNIK": 1,
        "POD_WARTOSC_POCZ": 12000, "POD_POCZ_AMORT": "2024-02-01",
        "POD_POCZ_AMORT_R": "2024-02-01"})");
    ok({"asset", "add"}, R"({"OKRESLENIE": "Biurko", "NUMER_EWID": "ST/2", "KRST": "809",
        "IDUZYT": 1, "IDRODZ": 1, "WARTOSC_POCZ": 2400, "STAWKA": 20, "WSPOLCZYNNIK": 1,
        "DATA_NABYCIA": "2024-01-15", "DATA_PRZYJ": "2024-01-15",
        "POCZ_AMORTYZACJI": "2024-02-01", "POCZ_AMORT_R": "2024-02-01"})");
    ok({"asset", "accept", "1", "2", "--date", "15-01-2024"});
    ok({"plan", "determine", "1", "2"});
    // Five runs, February to June: lathe book 12 000 × 10 % / 12 = 100, giving 500; tax 12 000 ×
    // 20 % / 12 = 200, giving 1 000; desk 2 400 × 20 % / 12 = 40 a month.
    for (int month = 0; month < 5; ++month)
        ok({"writeoff", "--all"});
    ok({"asset", "liquidate", "1", "--date", "30-06-2024"});
    // This run takes only the desk on to July; the liquidated lathe stays at five months.
    ok({"writeoff", "--all"});
    for (int month = 0; month < 7; ++month)
        ok({"month", "close", "--yes"});
    for (int month = 0; month < 5; ++month)
        ok({"writeoff", "2"});

    // --correction makes the file a correction, checked through CelZlozenia at the end.
    ok({"jpk", "st-kr", "--out", out, "--correction"});
    const auto rows = RowsOf(out);
    ASSERT_EQ(rows.size(), 2);
    const Elements lathe = rows.value("ST/1");
    EXPECT_EQ(lathe.value("E_19"), "1000.00");
    EXPECT_EQ(lathe.value("E_20"), "1000.00");
    EXPECT_EQ(lathe.value("E_26"), "500.00");
    EXPECT_EQ(lathe.value("E_27"), "500.00");
    EXPECT_EQ(lathe.value("E_28"), "2024-06-30");
    EXPECT_EQ(lathe.value("E_29"), "I");
    EXPECT_EQ(lathe.value("E_30"), "2024/LT/0001");
    const Elements desk = rows.value("ST/2");
    EXPECT_EQ(desk.value("E_26"), "440.00");
    EXPECT_EQ(desk.value("E_27"), "440.00");
    // The desk is not disposed of, so it has no disposal date.
    EXPECT_FALSE(desk.contains("E_28"));
    EXPECT_EQ(desk.value("E_26").toDouble(), writeOffs("ST/2", 4));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<CelZlozenia>2</CelZlozenia>"));
}

// The reason of the removal and the KSeF number given with the sale and the liquidation go
// into the file; a KSeF number not written as KSeF writes it refuses the sale, nothing of it
// kept.
TEST_F(JpkCliTest, DisposalsGiveTheReasonAndTheKsefNumber)
{
    identify();
    ok({"numbering", "set", "LT", "--mask", "$$$$/LT/####", "--cumulative", "--yes"});
    // Two identical drills differing only in inventory number; the commands below refer to them as
    // 1 and 2 in the order added.
    for (const char* number : {"ST/7", "ST/8"})
        ok({"asset", "add"}, QStringLiteral(R"({"OKRESLENIE": "Wiertarka", "NUMER_EWID": "%1",
            "KRST": "809", "IDUZYT": 1, "IDRODZ": 1, "WARTOSC_POCZ": 2400, "STAWKA": 20,
            "WSPOLCZYNNIK": 1, "DATA_NABYCIA": "2024-01-15", "DATA_PRZYJ": "2024-01-15",
            "POCZ_AMORTYZACJI": "2024-02-01", "POCZ_AMORT_R": "2024-02-01"})")
                                 .arg(number)
                                 .toUtf8());
    ok({"asset", "accept", "1", "2", "--date", "15-01-2024"});

    // A number not in KSeF form: the sale must fail naming NR_KSEF, the asset's KOD must stay P
    // and F00023ST must stay empty.
    const ToolResult refused = cli({"asset", "sell", "1", "--date", "20-01-2024", "--invoice",
                                    "FV 20/2024", "--ksef", "FV/20/2024"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("NR_KSEF")) << refused.err.toStdString();
    EXPECT_EQ(tool.firm(1)->scalar("SELECT KOD FROM F00004ST WHERE ID = 1").toString(), "P");
    EXPECT_EQ(tool.firm(1)->scalar("SELECT COUNT(*) FROM F00023ST").toInt(), 0);

    ok({"asset", "sell", "1", "--date", "20-01-2024", "--invoice", "FV 20/2024", "--ksef",
        "1234563218-20240515-0A1B2C-3D4E5F-7A"});
    // The reason k becomes E_29 K, and the liquidation document takes the first LT number.
    ok({"asset", "liquidate", "2", "--date", "25-01-2024", "--reason", "k"});
    ok({"jpk", "st-kr", "--out", out});
    const auto rows = RowsOf(out);
    const Elements sold = rows.value("ST/7");
    EXPECT_EQ(sold.value("E_29"), "S");
    EXPECT_EQ(sold.value("E_30"), "FV 20/2024");
    EXPECT_EQ(sold.value("E_31"), "1234563218-20240515-0A1B2C-3D4E5F-7A");
    const Elements stolen = rows.value("ST/8");
    EXPECT_EQ(stolen.value("E_28"), "2024-01-25");
    EXPECT_EQ(stolen.value("E_29"), "K");
    EXPECT_EQ(stolen.value("E_30"), "2024/LT/0001");
}

// Without the NIP and the tax office the file is refused, saying what to fill in, and nothing
// is written.
TEST_F(JpkCliTest, FirmWithoutNipOrTaxOfficeIsRefused)
{
    // identify() is not called, so both NIP and tax office are missing; the error gives the
    // command that fills each, and no file is written.
    const ToolResult r = cli({"jpk", "st-kr", "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("NIP (uzupełnij: vornst-admin firm set 1 --nip"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Kod urzędu skarbowego (uzupełnij: vornst-admin firm set 1 "
                               "--tax-office"))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
