/*
 * Tests the plan determine, show, correct and compute commands on the demo installation. The
 * constructor rewrites the dates of demo assets 2, 3 and 4 directly in the database so that they
 * fall in the current year, changes asset 3's method and frequencies, and then accepts all three
 * through the CLI. computed() builds a "plan compute" input from the stored rows, so a plan saved
 * by determine can be compared month by month with the result of the pure calculation. jsonOf()
 * and rowsJson() turn database rows into the JSON that compute reads.
 */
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

// vornst-cli on the demo installation with three assets accepted in the demo's year:
// 2 (8 500,00 at 14 %, linear, monthly) and 3 (6 200,00: book degressive x 2 quarterly, tax
// linear yearly), both depreciated from 1 March, and 4 (12 400,00 at 20 %) from 1 July.
class PlanCliTest : public ::testing::Test
{
protected:
    // rok is the current calendar year, so every date the tests use moves along with the clock.
    PlanCliTest() : rok(QDate::currentDate().year())
    {
        tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
        auto firm = tool.firm(1);
        set(*firm, 2, QDate(rok, 2, 1), QDate(rok, 3, 1));
        set(*firm, 3, QDate(rok, 2, 1), QDate(rok, 3, 1));
        set(*firm, 4, QDate(rok, 6, 10), QDate(rok, 7, 1));
        // Gives asset 3 the degressive method with factor 2, quarterly book write-offs and yearly
        // tax write-offs described in the class comment.
        firm->exec(QStringLiteral("UPDATE F00004ST SET METODA_AMORT = 'D', WSPOLCZYNNIK = 2, "
                                  "CZESTOTL_ODPISOW = 'K', POD_CZEST_ODPISOW = 'R' WHERE ID = 3"));
        for (const char* id : {"2", "3", "4"})
            EXPECT_EQ(
                cli({QStringLiteral("asset"), QStringLiteral("accept"), QString::fromLatin1(id)})
                    .exitCode,
                0);
    }

    // Sets both the acquisition and acceptance dates to inUse, and both the book and tax starts to
    // start.
    static void set(Database& firm, int id, const QDate& inUse, const QDate& start)
    {
        firm.exec(QStringLiteral("UPDATE F00004ST SET DATA_NABYCIA = :d, DATA_PRZYJ = :d, "
                                 "POCZ_AMORTYZACJI = :s, POD_POCZ_AMORT = :s WHERE ID = :id"),
                  {{QStringLiteral("d"), inUse},
                   {QStringLiteral("s"), start},
                   {QStringLiteral("id"), id}});
    }

    ToolResult cli(const QStringList& args, const QByteArray& input = {}) const
    {
        return RunCli(tool, args, input);
    }

    // Expects exit code 0. If the output is not a JSON array, an empty array is returned, and the
    // size checks that follow then fail.
    QJsonArray json(const QStringList& args) const
    {
        const ToolResult r = cli(QStringList{QStringLiteral("--json")} + args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).array();
    }

    QJsonArray stored(int asset, const char* kind) const
    {
        return json({QStringLiteral("plan"), QStringLiteral("show"), QString::number(asset),
                     QStringLiteral("--kind"), QString::fromLatin1(kind)});
    }

    // Null becomes JSON null, and dates and date-times become an ISO date with no time. A string
    // of at least 19 characters with 'T' at index 10, such as "2024-03-01T00:00:00", is cut to
    // "2024-03-01"; anything else is converted as it stands.
    static QJsonValue jsonOf(const QVariant& v)
    {
        if (v.isNull())
            return QJsonValue();
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return v.toDate().toString(Qt::ISODate);
        if (v.typeId() == QMetaType::QString && v.toString().size() >= 19 &&
            v.toString().at(10) == QLatin1Char('T'))
            return v.toString().left(10);
        return QJsonValue::fromVariant(v);
    }

    // Each row becomes an object keyed by its column names, in the order the statement returns the
    // rows.
    static QJsonArray rowsJson(Database& firm, const QString& sql, const QVariantMap& params)
    {
        QJsonArray out;
        for (const Row& r : firm.rows(sql, params)) {
            QJsonObject o;
            for (const QString& c : r.columns())
                o.insert(c, jsonOf(r.value(c)));
            out.append(o);
        }
        return out;
    }

    // What "plan compute" makes of the asset as stored, on the date of its determination,
    // with the events it had then.
    QJsonObject computed(int asset, const char* kind, const QDate& date) const
    {
        // The input holds every fiscal year, the asset's full row and only its type-1 events. It
        // is sent on standard input, and the command must exit with 0.
        auto firm = tool.firm(1);
        const QJsonArray assetRows =
            rowsJson(*firm, QStringLiteral("SELECT * FROM F00004ST WHERE ID = :a"),
                     {{QStringLiteral("a"), asset}});
        const QJsonObject input{
            {"fiscal_years",
             rowsJson(
                 *firm,
                 QStringLiteral("SELECT ROK, DATA_POCZ, DATA_KONCA, ZAMKNIETYDO FROM F00001ST"),
                 {})},
            {"year", rok},
            {"kind", QString::fromLatin1(kind)},
            {"operation_date", date.toString(Qt::ISODate)},
            {"asset", assetRows.at(0)},
            {"events", rowsJson(*firm,
                                QStringLiteral("SELECT ID, TYP, DATA1, KWOTA1 FROM F00007ST WHERE "
                                               "ID_SRODKA = :a AND TYP = 1"),
                                {{QStringLiteral("a"), asset}})}};
        const ToolResult r =
            cli({QStringLiteral("plan"), QStringLiteral("compute")}, QJsonDocument(input).toJson());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    int rok;
    AdminTool tool;
};

TEST_F(PlanCliTest, DeterminedPlansMatchTheComputedOnesPeriodByPeriod)
{
    // The assets are given as 4, 2, 3, yet the output is ordered by identifier: six rows, book
    // then tax for each asset, starting with asset 2's book row.
    const QJsonArray saved = json({QStringLiteral("plan"), QStringLiteral("determine"),
                                   QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("3")});
    // Book and tax of each asset, in identifier order.
    ASSERT_EQ(saved.size(), 6);
    EXPECT_EQ(saved[0].toObject().value(QStringLiteral("ID_SRODKA")).toInt(), 2);
    EXPECT_EQ(saved[0].toObject().value(QStringLiteral("RODZAJ_AMORT")).toString(), "B");
    EXPECT_EQ(saved[1].toObject().value(QStringLiteral("RODZAJ_AMORT")).toString(), "P");
    // The earliest start of the three: 1 March.
    const QDate date(rok, 3, 1);

    // For each asset and kind, the stored plan must have twelve rows for months 1 to 12 of rok,
    // matching compute's amounts. Compute's month marks map to the stored state as T to "U", D to
    // "D", and anything else to "N".
    for (int asset : {2, 3, 4})
        for (const char* kind : {"B", "P"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(asset).arg(kind).toStdString());
            const QJsonArray rows = stored(asset, kind);
            const QJsonObject plan = computed(asset, kind, date);
            const QJsonArray amounts = plan.value(QStringLiteral("KWOTA")).toArray();
            const QString marks = plan.value(QStringLiteral("MIESAMORT")).toString();
            ASSERT_EQ(rows.size(), 12);
            ASSERT_EQ(amounts.size(), 12);
            for (int i = 0; i < 12; ++i) {
                const QJsonObject r = rows[i].toObject();
                EXPECT_EQ(r.value(QStringLiteral("MIESIAC")).toInt(), i + 1);
                EXPECT_EQ(r.value(QStringLiteral("ROK")).toInt(), rok);
                EXPECT_EQ(r.value(QStringLiteral("KWOTA")).toDouble(), amounts[i].toDouble()) << i;
                const QChar mark = marks.at(i);
                const QString state = mark == QLatin1Char('T')   ? QStringLiteral("U")
                                      : mark == QLatin1Char('D') ? QStringLiteral("D")
                                                                 : QStringLiteral("N");
                EXPECT_EQ(r.value(QStringLiteral("UMORZENIE")).toString(), state) << i;
            }
        }

    // By hand: 8 500 x 14 % x 10/12 = 991,67 over March to December: 99,17 a month; ten of
    // them make 991,70, 0,03 too many, so December takes 99,17 - 0,03 = 99,14.
    const QJsonArray book = stored(2, "B");
    // February, index 1, lies before the 1 March start and so holds nothing.
    EXPECT_EQ(book[1].toObject().value(QStringLiteral("KWOTA")).toDouble(), 0.0);
    EXPECT_EQ(book[2].toObject().value(QStringLiteral("KWOTA")).toDouble(), 99.17);
    EXPECT_EQ(book[11].toObject().value(QStringLiteral("KWOTA")).toDouble(), 99.14);
    EXPECT_EQ(book[2].toObject().value(QStringLiteral("UMORZENIE")).toString(), "U");

    // Determined once: a second run is refused for every plan.
    const ToolResult again =
        cli({QStringLiteral("plan"), QStringLiteral("determine"), QStringLiteral("2")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral(
        "Dla bieżącego roku obrachunkowego plan amortyzacji księgowej już istnieje.")))
        << again.err.toStdString();
}

TEST_F(PlanCliTest, CorrectionOfOneKindWithTheEditorsChecks)
{
    // Only asset 2 is determined, on 1 March of rok; the corrections below edit its book plan.
    ASSERT_EQ(
        cli({QStringLiteral("plan"), QStringLiteral("determine"), QStringLiteral("2"),
             QStringLiteral("--date"), QDate(rok, 3, 1).toString(QStringLiteral("dd-MM-yyyy"))})
            .exitCode,
        0);
    const QStringList correct{QStringLiteral("plan"), QStringLiteral("correct"),
                              QStringLiteral("2"), QStringLiteral("--kind"), QStringLiteral("B")};
    struct
    {
        const char* name;
        QStringList set;
        int exitCode;
        const char* message;
    } refusals[] = {
        {"negative", {QStringLiteral("--set"), QStringLiteral("5=-1")}, 1, "Ujemna wartość."},
        {"not a number",
         {QStringLiteral("--set"), QStringLiteral("5=x")},
         2,
         "--set: okres 5: Błędna wartość."},
        // 1,234 would be kept unrounded in the plan; the register shows 12 digits at most.
        {"fraction of a grosz",
         {QStringLiteral("--set"), QStringLiteral("4=0;5=1,234")},
         2,
         "--set: okres 5: kwota musi mieć najwyżej dwa miejsca po przecinku"},
        {"beyond the register",
         {QStringLiteral("--set"), QStringLiteral("5=1000000000000")},
         2,
         "--set: okres 5: kwota musi mieć"},
        {"not finite", {QStringLiteral("--set"), QStringLiteral("5=nan")}, 2, "okres 5"},
        {"before the start",
         {QStringLiteral("--set"), QStringLiteral("2=10")},
         1,
         "W tym miesiącu nie można amortyzować tego środka."},
        {"beyond the year", {QStringLiteral("--set"), QStringLiteral("13=1")}, 2, "okres 13"},
        {"no pair", {QStringLiteral("--set"), QStringLiteral("5")}, 2, "OKRES=KWOTA"},
    };
    for (const auto& r : refusals) {
        const ToolResult out = cli(correct + r.set);
        EXPECT_EQ(out.exitCode, r.exitCode) << r.name;
        EXPECT_TRUE(out.err.contains(QString::fromUtf8(r.message)))
            << r.name << ": " << out.err.toStdString();
    }
    // Nothing of the refused runs was kept, and no lock stayed behind.
    EXPECT_EQ(tool.firm(1)
                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE TYP = "
                                          "13"))
                  .toInt(),
              0);
    EXPECT_EQ(tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST")).toInt(), 0);

    // April to nothing, May to 150,50: April "D", May "U"; the tax plan untouched.
    const ToolResult done = cli(
        QStringList{QStringLiteral("--json")} + correct +
        QStringList{QStringLiteral("--set"), QStringLiteral("4=0"), QStringLiteral("5=150,50")});
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(done.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[3].toObject().value(QStringLiteral("UMORZENIE")).toString(), "D");
    EXPECT_EQ(rows[3].toObject().value(QStringLiteral("KWOTA")).toDouble(), 0.0);
    EXPECT_EQ(rows[4].toObject().value(QStringLiteral("KWOTA")).toDouble(), 150.5);
    // The tax plan keeps its April amount of 99,17, so the correction touched only the book kind.
    const QJsonArray tax = stored(2, "P");
    EXPECT_EQ(tax[3].toObject().value(QStringLiteral("KWOTA")).toDouble(), 99.17);
    // One correction event: -99,17 in April, 150,50 - 99,17 = 51,33 in May.
    const auto e = tool.firm(1)->firstRow(
        QStringLiteral("SELECT KWOTA4, KWOTA5, KWOTA6 FROM F00007ST WHERE TYP = 13"));
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->num(QStringLiteral("KWOTA4")), -99.17, 1e-9);
    EXPECT_NEAR(e->num(QStringLiteral("KWOTA5")), 51.33, 1e-9);
    EXPECT_EQ(e->num(QStringLiteral("KWOTA6")), 0.0);
}

} // namespace
