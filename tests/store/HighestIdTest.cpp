/*
 * Tests picking an identifier for a table without a counter, which takes the highest stored ID
 * plus one and is allowed only inside a write transaction. It also tests numbering new rows during
 * a save. Two processes appending at once must each get every number once, without a gap. The
 * parameterized search test builds LIKE patterns from typed text and checks that wildcard
 * characters, backslashes, quotes and the case of Polish letters are matched as the user typed
 * them.
 */
#include "support/StoreTestEnv.h"

#include "store/HighestId.h"
#include "store/Like.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/WriteTransaction.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

TEST(NextFreeId, HighestPlusOneOnlyInsideAWrite)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("free-id"));
    EXPECT_THROW(NextFreeId(*db, QStringLiteral("F00009ST")), DataError);
    {
        WriteTransaction tx(*db);
        EXPECT_EQ(NextFreeId(*db, QStringLiteral("F00009ST")), 1); // an empty table
    }
    InsertRow(*db, QStringLiteral("F00009ST"), {{"ID", 7}});
    InsertRow(*db, QStringLiteral("F00009ST"), {{"ID", 3}});
    WriteTransaction tx(*db);
    // The result is the highest ID plus one, not the row count plus one: stored IDs 7 and 3 give
    // 8.
    EXPECT_EQ(NextFreeId(*db, QStringLiteral("F00009ST")), 8);
}

// New rows are numbered in the order they were added, after the stored ones; an identifier
// a row was given before the save (one offered while it was typed) is provisional.
TEST(NextFreeId, NewRowsAreNumberedInTheSave)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("free-id-save"));
    // The stored row holds ID 4; IDPK orders the rows when they are read back.
    InsertRow(*db, QStringLiteral("F00009ST"), {{"ID", 4}, {"IDPK", 1}});
    RowSet lines(QStringLiteral("F00009ST"));
    lines.append(Row({{"IDPK", 2}}));
    lines.append(Row({{"ID", 20}, {"IDPK", 3}}));
    lines.append(Row({{"IDPK", 4}}));
    lines.numberNewRowsOnSave();
    ScriptedMessages messages;
    ASSERT_TRUE(SaveOperation(*db, {&lines}, true, false, messages));
    QStringList stored;
    for (const Row& r : db->rows(QStringLiteral("SELECT ID, IDPK FROM F00009ST ORDER BY IDPK")))
        stored << r.str("ID") + QLatin1Char('/') + r.str("IDPK");
    // Stored 4; then 5, 6, 7 in the order of adding, the offered 20 replaced.
    EXPECT_EQ(stored, QStringList({"4/1", "5/2", "6/3", "7/4"}));
}

// Two workstations adding rows to a table without a counter at the same time: each number
// once, none skipped, no save refused.
TEST(NextFreeId, TwoProcessesNeverTakeTheSameNumber)
{
    const QString folder = FreshDir(QStringLiteral("free-id-race"));
    OpenScope(Scope::Firm, folder, TestOptions(true));
    const int each = 1000;
    QList<QProcess*> procs;
    // Each appender gets the folder, its own argument 1 or 2, and a count, and reports how many
    // saves succeeded and failed.
    for (const char* event : {"1", "2"}) {
        auto* p = new QProcess;
        p->start(QStringLiteral(VORN_ROW_APPENDER),
                 {folder, QString::fromLatin1(event), QString::number(each)});
        procs << p;
    }
    for (QProcess* p : procs) {
        ASSERT_TRUE(p->waitForFinished(-1));
        // Matching the exact line also proves that neither process had a save refused.
        EXPECT_EQ(p->readAllStandardOutput().trimmed().toStdString(),
                  QStringLiteral("saved=%1 failed=0").arg(each).toStdString())
            << p->readAllStandardError().toStdString();
        delete p;
    }
    auto db = OpenScope(Scope::Firm, folder, TestOptions(false));
    // A count and a distinct count of 2000, with minimum 1 and maximum 2000, mean the IDs are
    // exactly 1..2000.
    const Row r = db->firstRow(QStringLiteral("SELECT COUNT(*) AS N, COUNT(DISTINCT ID) AS D, "
                                              "MIN(ID) AS LO, MAX(ID) AS HI FROM F00019st"))
                      .value();
    EXPECT_EQ(r.integer("N"), 2 * each);
    EXPECT_EQ(r.integer("D"), 2 * each);
    EXPECT_EQ(r.integer("LO"), 1);
    EXPECT_EQ(r.integer("HI"), 2 * each);
}

struct LikeCase
{
    const char* name;
    const char* typed;
    LikeMatch match;
    const char* found; // the IDs found, in order
};

// Lets gtest print a case by its name in the test output instead of as raw bytes.
void PrintTo(const LikeCase& c, std::ostream* os)
{
    *os << c.name;
}

class LikeSearch : public ::testing::TestWithParam<LikeCase>
{
};

// What a user types is looked for as it stands: "%" and "_" are no wildcards, "\" and "'"
// no escapes, and case does not matter, Polish letters included.
TEST_P(LikeSearch, FindsTheTypedTextAsItStands)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("like-search"));
    const char* names[] = {"Stal 100% węglowa", "Stal 100 sztuk", "Rura_1",      "RuraX1",
                           "C:\\dane\\stal",    "Biuro O'Brien",  "ŁÓDŹ-magazyn"};
    int id = 0;
    for (const char* n : names)
        InsertRow(*db, QStringLiteral("F00004ST"),
                  {{"ID", ++id}, {"OKRESLENIE", QString::fromUtf8(n)}});
    QStringList found;
    // UPPER on both sides folds case, and kLikeEscape adds the escape clause that the pattern from
    // LikePattern relies on.
    for (const Row& r :
         db->rows(QStringLiteral("SELECT ID FROM F00004ST WHERE UPPER(OKRESLENIE) LIKE "
                                 "UPPER(:wzorzec) ") +
                      kLikeEscape + QStringLiteral(" ORDER BY ID"),
                  {{QStringLiteral("wzorzec"),
                    LikePattern(QString::fromUtf8(GetParam().typed), GetParam().match)}}))
        found << r.str("ID");
    EXPECT_EQ(found.join(QLatin1Char(',')), QString::fromLatin1(GetParam().found));
}

// rura_ as a prefix finds Rura_1 but not RuraX1, because the underscore must match itself; an
// empty Contains pattern matches every row.
INSTANTIATE_TEST_SUITE_P(
    Cases, LikeSearch,
    ::testing::Values(LikeCase{"percent_is_a_character", "100%", LikeMatch::Contains, "1"},
                      LikeCase{"underscore_is_a_character", "rura_", LikeMatch::Prefix, "3"},
                      LikeCase{"backslash_is_a_character", "\\dane\\", LikeMatch::Contains, "5"},
                      LikeCase{"quote_is_a_character", "o'brien", LikeMatch::Contains, "6"},
                      LikeCase{"polish_letters_fold", "łódź", LikeMatch::Prefix, "7"},
                      LikeCase{"whole_text_only", "stal 100 sztuk", LikeMatch::Whole, "2"},
                      LikeCase{"plain_prefix", "STAL", LikeMatch::Prefix, "1,2"},
                      LikeCase{"nothing_typed_finds_all", "", LikeMatch::Contains,
                               "1,2,3,4,5,6,7"}));

} // namespace
