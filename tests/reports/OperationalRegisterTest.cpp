/*
 * Builds the operational register from a fixture database and checks the rows, the table, the CSV
 * export and the laid-out page. The first test covers one fully described asset, one with no place
 * of use and one whose place row is absent. The second checks that a large list of identifiers
 * comes back complete and in identifier order.
 */
#include "ReportFixture.h"

#include "reports/OperationalRegister.h"
#include "reports/ReportExport.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(OperationalRegister, IdentificationOfEachAssetAndBrakWithoutAPlace)
{
    test::ReportFixture f;
    // Place row 5, "Hala A", is the one asset 2 points to through IDUZYT.
    test::InsertRow(*f.db, QStringLiteral("F00003ST"),
                    {{"ID", 5}, {"ID_PARENT", 0}, {"NAZWA", "Hala A"}});
    f.asset(2, QStringLiteral("Suwnica"),
            {{"NUMER_EWID", "S/2"},
             {"WARTOSC_POCZ", 50000.0},
             {"WART_ZAKT", 55000.0},
             {"ODPISY_AKT", 1234.56},
             {"DATA_NABYCIA", QDate(2023, 5, 10)},
             {"DATA_PRZYJ", QDate(2023, 6, 1)},
             {"IDUZYT", 5}});
    f.asset(1, QStringLiteral("Laptop"));
    f.asset(3, QStringLiteral("Drukarka"), {{"IDUZYT", 99}}); // a place no longer there
    Workplace w = f.workplace();

    // The identifiers are given as 3, 2, 1, yet rows come back in identifier order: rows[0] is
    // asset 1 (no IDUZYT) and rows[2] asset 3 (IDUZYT 99). Both print "BRAK".
    const OperationalRegisterData data = BuildOperationalRegister(w, {3, 2, 1});
    ASSERT_EQ(data.rows.size(), 3);
    EXPECT_EQ(data.rows[0].MIEJSCEUZK, QStringLiteral("BRAK"));
    EXPECT_EQ(data.rows[2].MIEJSCEUZK, QStringLiteral("BRAK"));
    const OperationalRow& s = data.rows[1];
    EXPECT_EQ(s.NAZWA, QStringLiteral("Suwnica"));
    EXPECT_DOUBLE_EQ(s.WARTPOCZ, 50000);
    // 53 765,44 = WART_ZAKT 55 000,00 - ODPISY_AKT 1 234,56.
    EXPECT_DOUBLE_EQ(s.WARTZAKT, 53765.44);
    EXPECT_EQ(s.DATANAB, QDate(2023, 5, 10));
    EXPECT_EQ(s.MIEJSCEUZK, QStringLiteral("Hala A"));
    EXPECT_EQ(s.NUMERINW, QStringLiteral("S/2"));
    EXPECT_EQ(s.DATAPRZEK, QDate(2023, 6, 1));

    const ReportTable t = OperationalRegisterTable(data);
    EXPECT_EQ(t.title, QStringLiteral("EWIDENCJA OPERACYJNA ŚRODKÓW TRWAŁYCH"));
    ASSERT_EQ(t.columns.size(), 7);
    EXPECT_EQ(t.columns[0].name, QStringLiteral("Określenie środka trwałego"));
    // The CSV holds "BRAK" twice, once for each asset without a place.
    EXPECT_EQ(CsvBytes(t).count("BRAK"), 2);

    // The form draws all thirteen numbered columns.
    const QList<ReportPage> pages = LayOutReport(OperationalRegisterReport(data, {}));
    ASSERT_EQ(pages.size(), 1);
    QStringList texts;
    for (const TextItem& item : pages[0].texts)
        texts << item.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("13")));
    // The amount is formatted with a space between thousands and a decimal comma.
    EXPECT_TRUE(texts.contains(QStringLiteral("53 765,44")));
}

// The register is read a few hundred identifiers at a time: 1 001 assets make three batches,
// and every asset comes back once, in identifier order, with its own values.
TEST(OperationalRegister, ManyAssetsAreReadInBatches)
{
    test::ReportFixture f;
    QList<qint64> ids;
    // Assets are inserted from 1001 down, so the identifier order of the result cannot come from
    // insertion order.
    for (qint64 id = 1001; id >= 1; --id) {
        f.asset(id, QStringLiteral("Środek %1").arg(id), {{"WARTOSC_POCZ", double(id)}});
        ids << id;
    }
    Workplace w = f.workplace();
    const OperationalRegisterData data = BuildOperationalRegister(w, ids);
    ASSERT_EQ(data.rows.size(), 1001);
    for (int i = 0; i < data.rows.size(); ++i) {
        // Row i holds asset i + 1, whose WARTPOCZ was set equal to its identifier.
        EXPECT_EQ(data.rows[i].id, i + 1);
        EXPECT_DOUBLE_EQ(data.rows[i].WARTPOCZ, i + 1.0);
    }
}

} // namespace
} // namespace vorn
