#include "CliRun.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// A fresh firm run through two years from the command line: its fiscal years 2024 and 2025,
// a place, a lathe added and accepted with its "OT" document, the plans of 2024, every month
// of 2024 written off, the plans of 2025 determined once 2024 is complete, every month of
// 2025 written off.
//
// The lathe: 10 000,00 from 1 March 2024, linear and monthly, book 14 %, tax 20 %.
// By hand:
//   book 2024: 10 000 x 14 % x 10/12 = 1 166,67; 116,67 a month from March, ten of them
//              1 166,70, so December takes 116,67 - 0,03 = 116,64;
//   book 2025: 1 400,00; eleven months of 116,67 = 1 283,37, December 116,63;
//   tax 2024:  10 000 x 20 % x 10/12 = 1 666,67; 166,67 a month, December 166,64;
//   tax 2025:  2 000,00; eleven months of 166,67 = 1 833,37, December 166,63.
// Accumulated at the end: book 1 166,67 + 1 400,00 = 2 566,67, tax 1 666,67 + 2 000,00
// = 3 666,67.
class WriteOffCliTest : public ::testing::Test
{
protected:
    WriteOffCliTest()
    {
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Tokarnia Sp. z o.o."});
        // The installation's first user is its administrator; without a password of his,
        // nobody is asked for one.
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
    }

    ToolResult cli(const QStringList& args, const QByteArray& input = {}) const
    {
        return RunCli(tool, QStringList{"--firm", "1"} + args, input);
    }

    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r = cli(args, input);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }

    // The sum of the kind's write-offs dated in the calendar year, and of its plan of the
    // fiscal year, in grosze.
    qint64 writeOffs(int type, int year) const
    {
        return tool.firm(1)
            ->scalar(QStringLiteral("SELECT ROUND(SUM(KWOTA1) * 100) FROM F00007ST WHERE TYP = "
                                    ":t AND DATA1 BETWEEN :a AND :b"),
                     {{"t", type}, {"a", QDate(year, 1, 1)}, {"b", QDate(year, 12, 31)}})
            .toLongLong();
    }
    qint64 planned(const char* kind, int year) const
    {
        return tool.firm(1)
            ->scalar(QStringLiteral("SELECT ROUND(SUM(KWOTA) * 100) FROM F00006ST WHERE "
                                    "RODZAJ_AMORT = :k AND ROK = :r"),
                     {{"k", QString::fromLatin1(kind)}, {"r", year}})
            .toLongLong();
    }
    QString assetField(const char* column) const
    {
        return tool.firm(1)
            ->scalar(QStringLiteral("SELECT %1 FROM F00004ST").arg(QString::fromLatin1(column)))
            .toString();
    }

    // Every month of the year from `first` on through "writeoff --all" on the proposed
    // date; each list shows the lathe's amounts of the month, both months correct. The month
    // `orderMonth` is written off with its accounting order on the firm's scheme.
    void writeOffYear(int year, int first, double book, double tax, double lastBook, double lastTax,
                      int orderMonth = 0)
    {
        const QString rok = QString::number(year);
        for (int month = first; month <= 12; ++month) {
            SCOPED_TRACE(QStringLiteral("%1-%2").arg(rok).arg(month).toStdString());
            QStringList args{"--year", rok, "--json", "writeoff", "--all"};
            if (month == orderMonth)
                args << "--order-scheme"
                     << "PODSTAWOWY";
            const ToolResult r = ok(args);
            const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
            ASSERT_EQ(rows.size(), 1) << r.out.toStdString();
            const QJsonObject row = rows.first().toObject();
            EXPECT_EQ(row["OKRESLENIE"].toString(), "Tokarka");
            EXPECT_EQ(row["UMORZ_BILANS"].toDouble(), month == 12 ? lastBook : book);
            EXPECT_EQ(row["UMORZ_POD"].toDouble(), month == 12 ? lastTax : tax);
            EXPECT_EQ(row["INFORMACJA_BIL"].toString(), "poprawny miesiąc");
            EXPECT_EQ(row["INFORMACJA_POD"].toString(), "poprawny miesiąc");
            // Written on the last day of the month the proposal names.
            const QDate last = QDate(year, month, 1).addMonths(1).addDays(-1);
            EXPECT_EQ(tool.firm(1)
                          ->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE TYP IN "
                                                  "(4, 5) AND DATA1 = :d"),
                                   {{"d", last}})
                          .toInt(),
                      2);
        }
    }

    AdminTool tool;
};

TEST_F(WriteOffCliTest, TwoYearsOfWriteOffsMatchThePlansToTheGrosz)
{
    ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
    ok({"year", "add", "--rok", "2025", "--end", "31-12-2025"});
    ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
    const ToolResult added =
        ok({"--year", "2024", "--json", "asset", "add"},
           R"({"OKRESLENIE": "Tokarka", "NUMER_EWID": "ST/1", "KRST": "809", "IDUZYT": 1,
            "IDRODZ": 1, "WARTOSC_POCZ": 10000, "STAWKA": 14, "DATA_NABYCIA": "2024-02-10",
            "DATA_PRZYJ": "2024-02-10", "POCZ_AMORTYZACJI": "2024-03-01",
            "POCZ_AMORT_R": "2024-03-01", "POD_METODA_AMORT": "L", "POD_STAWKA": 20,
            "POD_WARTOSC_POCZ": 10000, "POD_POCZ_AMORT": "2024-03-01",
            "POD_POCZ_AMORT_R": "2024-03-01"})");
    const QString id =
        QString::number(QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger());
    const ToolResult accepted = ok({"--year", "2024", "asset", "accept", id});
    EXPECT_TRUE(accepted.out.contains(QStringLiteral("/OT/"))) << accepted.out.toStdString();

    // Before its plan the lathe has nothing to write off.
    const ToolResult early = cli({"--year", "2024", "writeoff", id});
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_TRUE(early.err.contains(QStringLiteral("Brak planu"))) << early.err.toStdString();

    ok({"--year", "2024", "plan", "determine", id});
    writeOffYear(2024, 3, 116.67, 166.67, 116.64, 166.64);
    // The year is complete: nothing is left to write off.
    EXPECT_EQ(cli({"--year", "2024", "writeoff", "--all"}).exitCode, 1);

    ok({"--year", "2025", "plan", "determine", id});
    writeOffYear(2025, 1, 116.67, 166.67, 116.63, 166.63, 6);

    // June 2025's order: the book write-off of 116,67 as the scheme's 401 / 07$-&&& line (the
    // tax write-off is not posted), issued on the write-off's date, then approved.
    const QJsonArray orders =
        QJsonDocument::fromJson(ok({"--json", "order", "list"}).out.toUtf8()).array();
    ASSERT_EQ(orders.size(), 1);
    const QString order = QString::number(orders[0].toObject()["ID"].toInteger());
    EXPECT_EQ(orders[0].toObject()["DATAWYST"].toString(), "2025-06-30");
    const QJsonObject shown =
        QJsonDocument::fromJson(ok({"--json", "order", "show", order}).out.toUtf8()).object();
    const QJsonArray lines = shown["POZYCJE"].toArray();
    ASSERT_EQ(lines.size(), 1) << QJsonDocument(shown).toJson().toStdString();
    EXPECT_DOUBLE_EQ(lines[0].toObject()["KWOTA"].toDouble(), 116.67);
    // The lathe's kind (tangible, 1) and place (analytic 1) as stored, though the write-off
    // reads only the depreciation fields of the asset.
    EXPECT_EQ(lines[0].toObject()["KONTOWN"].toString(), "401");
    EXPECT_EQ(lines[0].toObject()["KONTOMA"].toString(), "071-001");
    EXPECT_EQ(lines[0].toObject()["OPERACJA"].toString(), "Umorzenie ST/1");
    ok({"order", "approve", order, "--yes"});
    EXPECT_EQ(tool.firm(1)
                  ->scalar(QStringLiteral("SELECT ZAKSIEGOWANE FROM F00008ST WHERE ID = :id"),
                           {{"id", order}})
                  .toString(),
              "T");

    EXPECT_EQ(writeOffs(4, 2024), 116667);
    EXPECT_EQ(writeOffs(4, 2025), 140000);
    EXPECT_EQ(writeOffs(5, 2024), 166667);
    EXPECT_EQ(writeOffs(5, 2025), 200000);
    EXPECT_EQ(planned("B", 2024), 116667);
    EXPECT_EQ(planned("B", 2025), 140000);
    EXPECT_EQ(planned("P", 2024), 166667);
    EXPECT_EQ(planned("P", 2025), 200000);
    EXPECT_EQ(tool.firm(1)
                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM F00006ST WHERE UMORZENIE = 'U'"))
                  .toInt(),
              0);
    EXPECT_EQ(assetField("ZAKTUAL_UMORZ"), "2566.67");
    EXPECT_EQ(assetField("POD_ZAKTUAL_UMORZ"), "3666.67");
    EXPECT_EQ(tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST")).toInt(), 0);

    // The repair recomputes the accumulated depreciation from the write-offs and checks the
    // plans: nothing to mend.
    const ToolResult repair = tool.ok({"repair", "1"});
    EXPECT_TRUE(repair.out.contains(QStringLiteral("Wszystkie wartości kluczy głównych są "
                                                   "poprawne.")))
        << repair.out.toStdString();
    EXPECT_TRUE(
        repair.out.contains(QStringLiteral("Nie wykryto żadnych błędów w planach amortyzacji.")));
    EXPECT_EQ(assetField("ZAKTUAL_UMORZ"), "2566.67");
    EXPECT_EQ(assetField("POD_ZAKTUAL_UMORZ"), "3666.67");
    EXPECT_EQ(assetField("DOTYCHCZAS_UMORZ"), "2566.67");
    EXPECT_EQ(assetField("POD_DOT_UMORZ"), "3666.67");
}

// The accounts of a write-off's order do not depend on how the order is made: with the
// write-off ("writeoff --order-scheme") or later of its stored event ("order make"). The
// scheme "PODSTAWOWY" posts a book write-off as 401 / 07$-&&&, "$" being the analytic number
// of the asset's kind (here 1) and "&&&" that of its place (here 3): both orders post to
// 401 / 071-003.
TEST_F(WriteOffCliTest, OrderWithTheWriteOffOrMadeLaterPostsToTheKindsAccounts)
{
    ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
    const ToolResult place = ok(
        {"--json", "tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "3"});
    const qint64 placeId = QJsonDocument::fromJson(place.out.toUtf8()).object()["ID"].toInteger();
    const ToolResult kind = ok({"--json", "tree", "add", "kinds", "--parent", "1", "--name",
                                "Obrabiarki", "--analytic", "1"});
    const qint64 kindId = QJsonDocument::fromJson(kind.out.toUtf8()).object()["ID"].toInteger();
    const ToolResult added =
        ok({"--year", "2024", "--json", "asset", "add"},
           QStringLiteral(R"({"OKRESLENIE": "Tokarka", "NUMER_EWID": "ST/1", "KRST": "809",
            "IDUZYT": %2, "IDRODZ": %1, "WARTOSC_POCZ": 12000, "STAWKA": 10,
            "DATA_NABYCIA": "2024-02-10", "DATA_PRZYJ": "2024-02-10",
            "POCZ_AMORTYZACJI": "2024-03-01", "POCZ_AMORT_R": "2024-03-01"})")
               .arg(kindId)
               .arg(placeId)
               .toUtf8());
    const QString id =
        QString::number(QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger());
    ok({"--year", "2024", "asset", "accept", id});
    ok({"--year", "2024", "plan", "determine", id});
    // March with its order, April without one; then April's order made of its event.
    ok({"--year", "2024", "writeoff", "--all", "--order-scheme", "PODSTAWOWY"});
    ok({"--year", "2024", "writeoff", "--all"});
    const QString april = QString::number(
        tool.firm(1)
            ->scalar(QStringLiteral("SELECT ID FROM F00007ST WHERE TYP = 4 AND DATA1 = :d"),
                     {{"d", QDate(2024, 4, 30)}})
            .toLongLong());
    ok({"--year", "2024", "order", "make", april, "--order-scheme", "PODSTAWOWY"});

    // 12 000,00 x 10 % / 12 = 100,00 a month.
    const QJsonArray orders =
        QJsonDocument::fromJson(ok({"--json", "order", "list"}).out.toUtf8()).array();
    ASSERT_EQ(orders.size(), 2);
    for (const QJsonValue& o : orders) {
        const QString order = QString::number(o.toObject()["ID"].toInteger());
        SCOPED_TRACE(order.toStdString());
        const QJsonObject shown =
            QJsonDocument::fromJson(ok({"--json", "order", "show", order}).out.toUtf8()).object();
        const QJsonArray lines = shown["POZYCJE"].toArray();
        ASSERT_EQ(lines.size(), 1) << QJsonDocument(shown).toJson().toStdString();
        EXPECT_DOUBLE_EQ(lines[0].toObject()["KWOTA"].toDouble(), 100.0);
        EXPECT_EQ(lines[0].toObject()["KONTOWN"].toString(), "401");
        EXPECT_EQ(lines[0].toObject()["KONTOMA"].toString(), "071-003");
    }
}

} // namespace
