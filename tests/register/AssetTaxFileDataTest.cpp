/*
 * Tests the per-asset tax-file columns: how single column values are checked against their allowed
 * codes and ranges, how partial saves for one asset id merge and are read back normalised, and how
 * a firm without the table is refused. Saving and loading go through the database of a fresh firm
 * scope, while the column check works on a bare Row.
 */
#include "register/AssetTaxFileData.h"

#include "common/Errors.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/TaxFileTable.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::FreshScope;

// Builds a Row holding only the given columns, so each case shows the one value it checks; column
// names are read as Latin-1.
Row given(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    Row row;
    for (const auto& [column, value] : values)
        row.set(QString::fromLatin1(column), value);
    return row;
}

TEST(AssetTaxFileData, CodesOutOfTheirListsAreRefusedNamingTheColumn)
{
    // Each case pairs one column with one value and says whether CheckTaxFileColumns lets it pass;
    // the cases show lowercase codes are accepted, two-letter codes are not, and NKUP_PROC must
    // lie within 0 to 100, so 25.5 passes while 100.5 and -1 fail.
    const struct
    {
        const char* column;
        QVariant value;
        bool accepted;
    } cases[] = {
        {"WNIP", "T", true},
        {"WNIP", "x", false},
        {"RODZAJ_NAB", "f", true},
        {"RODZAJ_NAB", "Z", false},
        {"RODZAJ_NAB", "SD", false},
        {"PRZYCZYNA_WYKR", "K", true},
        {"PRZYCZYNA_WYKR", "L", false}, // no code of its own for a scrapping: "I"
        {"NR_KSEF", "5265877635-20250626-010080DD2B5E-26", true},
        {"NR_KSEF", "FV/1/2026", false},
        {"NKUP_PROC", 25.5, true},
        {"NKUP_PROC", 100.5, false},
        {"NKUP_PROC", -1, false},
    };
    for (const auto& c : cases) {
        // Names the column and value in any failure, since all cases run inside one test.
        SCOPED_TRACE(std::string(c.column) + " " + c.value.toString().toStdString());
        const Row row = given({{c.column, c.value}});
        if (c.accepted) {
            EXPECT_NO_THROW(CheckTaxFileColumns(row));
            continue;
        }
        // A refused value must throw ValidationError whose message contains the column name, so
        // the user can tell which field is wrong.
        try {
            CheckTaxFileColumns(row);
            // Reached only when the check did not throw for a value that should be refused.
            ADD_FAILURE() << "accepted";
        } catch (const ValidationError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.column)))
                << e.message().toStdString();
        }
    }
}

TEST(AssetTaxFileData, SavedColumnsAreKeptAndChangedOneByOne)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("taxfile"));
    // Before anything is saved, loading asset 5 yields defaults: not intangible and an empty
    // acquisition kind.
    EXPECT_FALSE(LoadTaxFileData(*db, 5).intangible);
    EXPECT_TRUE(LoadTaxFileData(*db, 5).acquisitionKind.isEmpty());

    // The lowercase "t" and "w" come back as intangible and "W", so saving or loading upper-cases
    // the codes.
    SaveTaxFileColumns(*db, 5, given({{"WNIP", "t"}, {"RODZAJ_NAB", "w"}, {"NKUP_PROC", 25}}));
    // A second save with other columns leaves the first save's columns in place, so each save
    // changes only the columns it is given; the padded KSeF number is read back trimmed.
    SaveTaxFileColumns(
        *db, 5,
        given({{"PRZYCZYNA_WYKR", "S"}, {"NR_KSEF", " 5265877635-20250626-010080DD2B5E-26 "}}));
    // Asset 6 is saved separately, to show its row does not mix with asset 5.
    SaveTaxFileColumns(*db, 6, given({{"RODZAJ_NAB", "D"}}));
    const AssetTaxFileData data = LoadTaxFileData(*db, 5);
    EXPECT_TRUE(data.intangible);
    EXPECT_EQ(data.acquisitionKind, QStringLiteral("W"));
    EXPECT_EQ(data.removalReason, QStringLiteral("S"));
    EXPECT_EQ(data.ksefNumber, QStringLiteral("5265877635-20250626-010080DD2B5E-26"));
    ASSERT_TRUE(data.nonCostShare);
    EXPECT_EQ(*data.nonCostShare, 25.0);
    EXPECT_EQ(LoadTaxFileData(*db, 6).acquisitionKind, QStringLiteral("D"));
    // NKUP_PROC was never given for asset 6, so the optional share stays empty rather than zero.
    EXPECT_FALSE(LoadTaxFileData(*db, 6).nonCostShare);
}

// A firm whose tables predate the step reads nothing and refuses to save, naming the upgrade.
TEST(AssetTaxFileData, FirmNotUpgradedIsToldToUpgrade)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("taxfileold"));
    // Dropping the table reproduces a firm whose tables were created before the tax-file data
    // existed.
    db->exec(QStringLiteral("DROP TABLE %1").arg(tables::AssetTaxFileData));
    EXPECT_FALSE(StoredTaxFileColumns(*db, 1));
    try {
        SaveTaxFileColumns(*db, 1, given({{"WNIP", "T"}}));
        ADD_FAILURE() << "saved";
    } catch (const ValidationError& e) {
        // The message must equal the shared constant exactly, so the text that names the upgrade
        // lives in one place.
        EXPECT_EQ(e.message(), kTaxFileTableMissing);
    }
}

} // namespace
} // namespace vorn
