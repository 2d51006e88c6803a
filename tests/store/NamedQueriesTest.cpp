/*
 * Checks named queries and line-built queries against fresh firm databases, and reads fiscal years
 * back from the firm table. The first test runs every named statement with values filled in from
 * its own SQL. The others insert asset, plan and event rows and check which rows each query
 * selects, in what order, with which columns and sums.
 */
#include "support/StoreTestEnv.h"

#include "store/FirmFiscalYears.h"
#include "store/NamedQueries.h"
#include "support/TestEnv.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

TEST(NamedQueries, EveryStatementRunsOnTheFirmLayout)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("queries"));
    // Every placeholder first gets the value 1, so each statement can run without knowing its
    // meaning.
    static const QRegularExpression placeholder(QStringLiteral(":([A-Za-z_]\\w*)"));
    // A server checks every value against its column: the dates get dates.
    static const QRegularExpression dateParameter(QStringLiteral("DATA\\w*\\s*[<>=]+\\s*:(\\w+)"));
    for (const QString& name : NamedQueryNames()) {
        SCOPED_TRACE(name.toStdString());
        QVariantMap params;
        for (auto m = placeholder.globalMatch(NamedQuerySql(name)); m.hasNext();)
            params.insert(m.next().captured(1), 1);
        // This pass runs second: a QVariantMap insert replaces the earlier 1, so in "DATA1 <=
        // :DataDo" the name DataDo ends up with a date.
        for (auto m = dateParameter.globalMatch(NamedQuerySql(name)); m.hasNext();)
            params.insert(m.next().captured(1), QDate(2024, 1, 31));
        EXPECT_NO_THROW(RunNamedQuery(*db, name, params));
        // Only live queries are also loaded as a row set, as a second way of reading them.
        if (NamedQueryIsLive(name)) {
            EXPECT_NO_THROW(LoadNamedRowSet(*db, name, params));
        }
    }
    // An unknown name is refused when its SQL is looked up, before anything runs.
    EXPECT_THROW(NamedQuerySql("qryNieMa"), DataError);
    // A parameter without a value is refused, not read as null.
    EXPECT_THROW(RunNamedQuery(*db, "qryPlanAmortyzacji", {{"ids", 1}, {"irok", 2024}}), DataError);
}

TEST(NamedQueries, SelectionsAndParameterNames)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("queries2"));
    InsertRow(*db, "F00004ST", {{"ID", 1}, {"KOD", "P"}});
    InsertRow(*db, "F00004ST", {{"ID", 2}, {"KOD", "L"}});
    // Assets 1, 2 and 3 give the query three cases: code P, code L, and no code at all.
    InsertRow(*db, "F00004ST", {{"ID", 3}}); // entered, no state yet
    int id = 0;
    // Five plan rows in month 2 of 2024: asset 1 has two U rows (10 and -3) and a T row, asset 2
    // has one U row, and asset 3 has a zero U row.
    for (const auto& [asset, kwota, stan] :
         {std::tuple{1, 10.0, "U"}, std::tuple{1, -3.0, "U"}, std::tuple{1, 10.0, "T"},
          std::tuple{2, 10.0, "U"}, std::tuple{3, 0.0, "U"}})
        InsertRow(*db, "F00006ST",
                  {{"ID", ++id},
                   {"ID_SRODKA", asset},
                   {"ROK", 2024},
                   {"MIESIAC", 2},
                   {"KWOTA", kwota},
                   {"UMORZENIE", stan},
                   {"RODZAJ_AMORT", "B"}});
    QStringList open;
    for (const Row& r : RunNamedQuery(*db, "qryMiesiacZakoncz", {{"rok", 2024}, {"miesiac", 2}}))
        open << r.str("ID");
    // Of these, only 1 and 5 are expected, in that order.
    EXPECT_EQ(open, QStringList({"1", "5"}));

    const QList<Row> plan =
        RunNamedQuery(*db, "qryPlanAmortyzacji", {{"ids", 1}, {"irok", 2024}, {"iramort", "B"}});
    // Asset 1 has three rows of kind B in 2024. Their columns come back in the order ID, KWOTA,
    // MIESIAC, UMORZENIE.
    ASSERT_EQ(plan.size(), 3);
    EXPECT_EQ(plan[0].columns(), QStringList({"ID", "KWOTA", "MIESIAC", "UMORZENIE"}));

    InsertRow(*db, "F00007ST",
              {{"ID", 1},
               {"ID_SRODKA", 1},
               {"TYP", 12},
               {"KWOTA1", 1.5},
               {"KWOTA24", 2.0},
               {"DATA1", QDate(2024, 3, 31)}});
    InsertRow(
        *db, "F00007ST",
        {{"ID", 2}, {"ID_SRODKA", 1}, {"TYP", 12}, {"KWOTA1", 1.0}, {"DATA1", QDate(2024, 4, 1)}});
    // Only the event of 31 March falls within 1–31 March; the one on 1 April does not. So K1 is
    // 1.5 and K24 is 2.0, while K2 stays null because KWOTA2 was never set.
    const Row sums = RunNamedQuery(*db, "qrySumaKorekt",
                                   {{"Ids", 1},
                                    {"Typ", 12},
                                    {"DataOd", QDate(2024, 3, 1)},
                                    {"DataDo", QDate(2024, 3, 31)}})
                         .first();
    EXPECT_DOUBLE_EQ(sums.num("K1"), 1.5);
    EXPECT_DOUBLE_EQ(sums.num("K24"), 2.0);
    EXPECT_TRUE(sums.isNull("K2"));

    // Without a date range, both events of asset 1 and type 12 are returned, the March one first.
    RowSet events = LoadNamedRowSet(*db, "qryWydarzenia", {{"IdSrodka", 1}, {"typ", 12}});
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events.at(0).date("DATA1"), QDate(2024, 3, 31));
}

TEST(NamedQueries, AssetBrowserLines)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("browser"));
    const QDate bought(2020, 1, 1);
    InsertRow(*db, "F00004ST", {{"ID", 1}, {"OKRESLENIE", "B"}, {"DATA_NABYCIA", bought}});
    InsertRow(*db, "F00004ST",
              {{"ID", 2}, {"OKRESLENIE", "A"}, {"DATA_NABYCIA", bought}, {"KOD", "P"}});
    InsertRow(*db, "F00004ST",
              {{"ID", 3},
               {"OKRESLENIE", "C"},
               {"DATA_NABYCIA", bought},
               {"KOD", "S"},
               {"DATA_SPRZEDAZY", QDate(2023, 5, 1)}});
    InsertRow(*db, "F00004ST",
              {{"ID", 4},
               {"OKRESLENIE", "D"},
               {"DATA_NABYCIA", bought},
               {"KOD", "L"},
               {"DATA_LIKWIDACJI", QDate(2024, 2, 1)}});
    // Asset 5 is bought after data1 (31 December 2024), so it is absent from the list below.
    InsertRow(*db, "F00004ST",
              {{"ID", 5}, {"OKRESLENIE", "E"}, {"DATA_NABYCIA", QDate(2025, 1, 1)}});

    LineQuery q = SrodkiFiltrQuery();
    EXPECT_EQ(q.lineCount(), 25);
    EXPECT_EQ(q.line(10), "ORDER BY OKRESLENIE");
    auto ids = [&](const LineQuery& query) {
        QStringList out;
        for (const Row& r :
             db->rows(query.sql(), {{"data1", QDate(2024, 12, 31)}, {"data2", QDate(2024, 1, 1)}}))
            out << r.str("ID");
        return out;
    };
    // The entered asset without a state is listed; the asset sold before data2 is not.
    EXPECT_EQ(ids(q), QStringList({"2", "1", "4"}));
    q.setLine(6, "AND S.ID IN (SELECT P.ID_S FROM F00005ST P WHERE P.ID_G = 7)");
    EXPECT_TRUE(ids(q).isEmpty());

    const LineQuery e = JestWydarzenieQuery();
    EXPECT_EQ(e.lineCount(), 7);
    EXPECT_EQ(e.line(5), "ID_SRODKA=:Ids AND TYP=:Typ");
    EXPECT_NO_THROW(db->rows(e.sql(), {{"Ids", 1}, {"Typ", 1}}));
}

TEST(FirmFiscalYears, ReadsTheTableInItsOrder)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("years"));
    InsertRow(*db, "F00001ST",
              {{"ID", 2},
               {"ROK", 2024},
               {"DATA_POCZ", QDate(2024, 1, 1)},
               {"DATA_KONCA", QDate(2024, 12, 31)},
               {"ZAMKNIETYDO", QDate(2024, 1, 31)}});
    // The row with ID 1 is inserted second, yet it is expected first, so the reading does not
    // follow insertion order.
    InsertRow(*db, "F00001ST",
              {{"ID", 1},
               {"ROK", 2023},
               {"DATA_POCZ", QDate(2023, 1, 1)},
               {"DATA_KONCA", QDate(2023, 12, 31)}});
    const QList<FiscalYearRow> years = FirmFiscalYears(*db).fiscalYears();
    ASSERT_EQ(years.size(), 2);
    EXPECT_EQ(years[0].rok, 2023);
    // A year with no ZAMKNIETYDO value comes back as an invalid date.
    EXPECT_FALSE(years[0].zamknietyDo.isValid());
    EXPECT_EQ(years[1].zamknietyDo, QDate(2024, 1, 31));
}

} // namespace
