#include "CardFixture.h"

#include "register/AssetListModel.h"
#include "register/AssetListQuery.h"
#include "register/AssetListRows.h"
#include "support/StoreTestEnv.h"

namespace vorn::test {
namespace {

// The browser's list over a small register of the year 2024: the names tell each asset.
class AssetListTest : public CardFixture
{
protected:
    qint64 add(const QString& name, const QVariantMap& values = {})
    {
        Row a = enteredAsset();
        a.set(QStringLiteral("OKRESLENIE"), name);
        a.set(QStringLiteral("IDRODZ"), 6);
        a.set(QStringLiteral("IDUZYT"), 1);
        for (auto it = values.begin(); it != values.end(); ++it)
            a.set(it.key(), it.value());
        const qint64 id = storeAsset(a);
        names.insert(id, name);
        return id;
    }

    // The names of the listed assets, in the list's order.
    QStringList listed(const AssetListQuery& query)
    {
        QStringList out;
        for (const AssetListRow& r : AssetListReader(*firm).page(query, std::nullopt, 0))
            out << r.value(QStringLiteral("OKRESLENIE")).toString();
        return out;
    }

    AssetListQuery query() { return AssetListQuery(workplace->year); }

    AssetListQuery withFilter(const AssetListFilter& f)
    {
        AssetListQuery q = query();
        q.setFilter(f);
        return q;
    }

    QHash<qint64, QString> names;
};

// The year shows the assets bought by its end, without those sold or liquidated before its
// first day; one liquidated inside the year stays.
TEST_F(AssetListTest, TheWorkingYearDecidesWhatIsListed)
{
    add("A in the year");
    add("B bought next year", {{"DATA_NABYCIA", QDate(2025, 1, 2)}});
    add("C liquidated last year", {{"KOD", "L"},
                                   {"DATA_PRZYJ", QDate(2023, 1, 5)},
                                   {"DATA_LIKWIDACJI", QDate(2023, 12, 31)}});
    add("D liquidated in the year", {{"KOD", "L"}, {"DATA_LIKWIDACJI", QDate(2024, 1, 1)}});
    add("E sold last year", {{"KOD", "S"}, {"DATA_SPRZEDAZY", QDate(2023, 6, 1)}});
    add("F bought on the last day", {{"DATA_NABYCIA", QDate(2024, 12, 31)}});
    EXPECT_EQ(listed(query()), (QStringList{"A in the year", "D liquidated in the year",
                                            "F bought on the last day"}));
}

// Symbols and names full of SQL and LIKE syntax are values like any other: the prefix "49_"
// matches only symbols that begin with those three characters, and a quote or a comment
// changes nothing in the statement.
TEST_F(AssetListTest, HostileSymbolsAreMatchedLiterally)
{
    add("plain 491", {{"KRST", "491"}});
    add("plain 4910", {{"KRST", "4910"}});
    add("underscore", {{"KRST", "49_1"}});
    add("percent", {{"KRST", "49%1"}});
    add("bang", {{"KRST", "49!1"}});
    add("quote", {{"KRST", "4'); DELETE FROM F00004ST; --"}});
    struct
    {
        const char* symbol;
        bool subgroups;
        QStringList expected;
    } cases[] = {
        {"491", false, {"plain 491"}},
        {"491", true, {"plain 491", "plain 4910"}},
        {"49_", true, {"underscore"}},
        {"49%", true, {"percent"}},
        {"49!", true, {"bang"}},
        {"49", true, {"bang", "percent", "plain 491", "plain 4910", "underscore"}},
        {"4'); DELETE FROM F00004ST; --", false, {"quote"}},
        {"4')", true, {"quote"}},
        {"%", true, {}},
        {"_", true, {}},
    };
    for (const auto& c : cases) {
        AssetListFilter f;
        f.allSymbols = false;
        f.symbol = QString::fromUtf8(c.symbol);
        f.subSymbols = c.subgroups;
        QStringList got = listed(withFilter(f));
        got.sort();
        EXPECT_EQ(got, c.expected) << c.symbol << " subgroups " << c.subgroups;
    }
    EXPECT_EQ(firm->scalar("SELECT COUNT(*) FROM F00004ST").toInt(), 6);
}

// The acceptance dates are bounds inclusive on both ends, whatever time of day is stored.
TEST_F(AssetListTest, AcceptanceDatesBoundTheListInclusively)
{
    add("before", {{"DATA_PRZYJ", QDate(2024, 2, 29)}});
    add("first day", {{"DATA_PRZYJ", QDate(2024, 3, 1)}});
    add("last day", {{"DATA_PRZYJ", QDate(2024, 3, 31)}});
    add("after", {{"DATA_PRZYJ", QDate(2024, 4, 1)}});
    AssetListFilter f;
    f.allDates = false;
    f.from = QDate(2024, 3, 1);
    f.to = QDate(2024, 3, 31);
    EXPECT_EQ(listed(withFilter(f)), (QStringList{"first day", "last day"}));
}

TEST_F(AssetListTest, FilterSettingsAreCheckedBeforeUse)
{
    AssetListFilter noSymbol;
    noSymbol.allSymbols = false;
    noSymbol.symbol = "  ";
    AssetListFilter badDate;
    badDate.allDates = false;
    badDate.from = QDate(2024, 2, 30);
    badDate.to = QDate(2024, 3, 1);
    AssetListFilter reversed;
    reversed.allDates = false;
    reversed.from = QDate(2024, 3, 2);
    reversed.to = QDate(2024, 3, 1);
    EXPECT_EQ(CheckAssetListFilter(noSymbol), kBadSymbolText);
    EXPECT_EQ(CheckAssetListFilter(badDate), kBadDateText);
    EXPECT_EQ(CheckAssetListFilter(reversed), kBadDateRangeText);
    EXPECT_EQ(CheckAssetListFilter(AssetListFilter{}), std::nullopt);
}

// The states panel leaves out the unchecked states; "Z planami" or "Bez planów " alone
// narrow the accepted assets by a plan of the working year, both together narrow nothing.
TEST_F(AssetListTest, StatesAndPlans)
{
    add("entered");
    const qint64 planned = add("accepted with plan", {{"KOD", "P"}});
    storeEvent(planned, 2, QDate(2024, 3, 1));
    const qint64 lastYear = add("accepted plan of 2023", {{"KOD", "P"}});
    storeEvent(lastYear, 2, QDate(2023, 3, 1), 2023);
    add("liquidated", {{"KOD", "L"}, {"DATA_LIKWIDACJI", QDate(2024, 5, 1)}});
    add("sold", {{"KOD", "S"}, {"DATA_SPRZEDAZY", QDate(2024, 5, 1)}});
    const auto states = [](bool accepted, bool withPlans, bool withoutPlans, bool notAccepted,
                           bool sold, bool liquidated) {
        AssetListFilter f;
        f.allStates = false;
        f.accepted = accepted;
        f.withPlans = withPlans;
        f.withoutPlans = withoutPlans;
        f.notAccepted = notAccepted;
        f.sold = sold;
        f.liquidated = liquidated;
        return f;
    };
    struct
    {
        const char* name;
        AssetListFilter filter;
        QStringList expected;
    } cases[] = {
        {"accepted only",
         states(true, true, true, false, false, false),
         {"accepted plan of 2023", "accepted with plan"}},
        {"with plans",
         states(true, true, false, true, false, false),
         {"accepted with plan", "entered"}},
        {"without plans",
         states(true, false, true, false, false, false),
         {"accepted plan of 2023"}},
        {"gone only", states(false, true, true, false, true, true), {"liquidated", "sold"}},
        {"nothing", states(false, true, true, false, false, false), {}},
    };
    for (const auto& c : cases) {
        QStringList got = listed(withFilter(c.filter));
        got.sort();
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// "Pokazuj umorzone" off hides an asset only when both its book and its tax depreciation
// reached the current value.
TEST_F(AssetListTest, FullyDepreciatedAssetsHidden)
{
    add("both done",
        {{"ZAKTUAL_UMORZ", 12000.0}, {"POD_WARTOSC_ZAKT", 500.0}, {"POD_ZAKTUAL_UMORZ", 500.0}});
    add("book done only",
        {{"ZAKTUAL_UMORZ", 12000.0}, {"POD_WARTOSC_ZAKT", 500.0}, {"POD_ZAKTUAL_UMORZ", 100.0}});
    AssetListFilter f;
    f.showDepreciated = false;
    EXPECT_EQ(listed(withFilter(f)), QStringList{"book done only"});
}

// "&Bieżące" lists the node alone, "&Podrzędne" its branch; the root of the places or of
// the groups lists the whole year; a branch without assets lists nothing.
TEST_F(AssetListTest, TreeNodes)
{
    InsertRow(*firm, "F00003ST",
              {{"ID", 2}, {"ID_PARENT", 1}, {"NAZWA", "Hala A"}, {"USUNIETA", "N"}});
    InsertRow(*firm, "F00002ST", {{"ID", 0}, {"ID_PARENT", -1}, {"NAZWA", "GRUPY"}});
    InsertRow(*firm, "F00002ST", {{"ID", 4}, {"ID_PARENT", 3}, {"NAZWA", "Regał"}});
    InsertRow(*firm, "F00002ST", {{"ID", 5}, {"ID_PARENT", 0}, {"NAZWA", "Pusta"}});
    const qint64 hall = add("hall");
    const qint64 sub = add("sub-hall", {{"IDUZYT", 2}, {"IDRODZ", 5}});
    add("licence", {{"IDUZYT", 2}, {"IDRODZ", 4}});
    InsertRow(*firm, "F00005ST", {{"ID", 1}, {"ID_S", hall}, {"ID_G", 3}});
    InsertRow(*firm, "F00005ST", {{"ID", 2}, {"ID_S", sub}, {"ID_G", 4}});
    struct
    {
        AssetListNode node;
        QStringList expected;
    } cases[] = {
        {{TreeKind::Places, 1, false}, {"hall"}},
        {{TreeKind::Places, 1, true}, {"hall", "licence", "sub-hall"}},
        {{TreeKind::Places, 0, false}, {"hall", "licence", "sub-hall"}},
        {{TreeKind::Kinds, 2, false}, {}},
        {{TreeKind::Kinds, 2, true}, {"licence", "sub-hall"}},
        {{TreeKind::Groups, 3, false}, {"hall"}},
        {{TreeKind::Groups, 3, true}, {"hall", "sub-hall"}},
        {{TreeKind::Groups, 5, true}, {}},
        {{TreeKind::Groups, 0, true}, {"hall", "licence", "sub-hall"}},
        {{TreeKind::Groups, 99, true}, {}},
    };
    for (const auto& c : cases) {
        AssetListQuery q = query();
        q.setNode(c.node, AssetListNodeIds(*firm, c.node));
        EXPECT_EQ(listed(q), c.expected)
            << int(c.node.tree) << " node " << c.node.id << " subtree " << c.node.subtree;
    }
}

// Pages read on from the last row: ties in the sort column and empty values neither repeat
// nor lose a row, whatever the page size.
TEST_F(AssetListTest, PagesJoinWithoutGapsOrRepeats)
{
    for (const char* n : {"B", "A", "B", "C", "B", "A"})
        add(n);
    add("", {{"OKRESLENIE", QVariant()}});
    add("", {{"OKRESLENIE", QVariant()}});
    AssetListQuery q = query();
    AssetListReader reader(*firm);
    const QList<qint64> whole = reader.ids(q);
    ASSERT_EQ(whole.size(), 8);
    for (int size : {1, 2, 3, 7}) {
        QList<qint64> paged;
        std::optional<AssetListKey> after;
        for (;;) {
            const QList<AssetListRow> page = reader.page(q, after, size);
            for (const AssetListRow& r : page)
                paged << r.id;
            if (page.size() < size)
                break;
            after = page.constLast().keyFor(q.sortField());
        }
        EXPECT_EQ(paged, whole) << "page size " << size;
    }
    // The two without a name first, then A A B B B C.
    QStringList order;
    for (qint64 id : whole)
        order << names.value(id);
    EXPECT_EQ(order, (QStringList{"", "", "A", "A", "B", "B", "B", "C"}));
}

// The grid's computed columns: the lock's mode and holder, the place's name, the state
// text, and the tone of the row.
TEST_F(AssetListTest, RowTextsAndTones)
{
    const qint64 locked = add("locked");
    const qint64 done = add("done", {{"KOD", "P"},
                                     {"ZAKTUAL_UMORZ", 12000.0},
                                     {"POD_WARTOSC_ZAKT", 0.0},
                                     {"POD_ZAKTUAL_UMORZ", 0.0}});
    const qint64 gone = add("gone", {{"KOD", "L"}, {"DATA_LIKWIDACJI", QDate(2024, 6, 1)}});
    InsertRow(*firm, "F00012ST",
              {{"ID", 1},
               {"IDUZK", "PIOTR"},
               {"IDSRODKA", locked},
               {"KOD", "D"},
               {"NAZWAUZK", "Piotr Nowak"}});
    AssetListModel model(*firm, workplace->year);
    model.reload();
    ASSERT_EQ(model.rowCount(), 3);
    const AssetListRow& l = model.rowAt(model.rowOfId(locked));
    EXPECT_EQ(l.shown("UWAGI").toString(), QStringLiteral("Usuwanie środka"));
    EXPECT_EQ(l.shown("BOB").toString(), QStringLiteral("Piotr Nowak"));
    EXPECT_EQ(l.shown("IDUZYT").toString(), QStringLiteral("Hala"));
    EXPECT_EQ(l.tone, AssetTone::Locked);
    const AssetListRow& d = model.rowAt(model.rowOfId(done));
    EXPECT_EQ(d.shown("STAN").toString(), QStringLiteral("P"));
    EXPECT_EQ(d.tone, AssetTone::Depreciated);
    const AssetListRow& g = model.rowAt(model.rowOfId(gone));
    EXPECT_EQ(g.shown("STAN").toString(), QStringLiteral("Z"));
    EXPECT_EQ(g.tone, AssetTone::Gone);
    EXPECT_EQ(model.index(model.rowOfId(locked), 0).data(kAssetToneRole).toInt(),
              int(AssetTone::Locked));
    model.setColourMarks(false);
    EXPECT_EQ(model.index(model.rowOfId(locked), 0).data(kAssetToneRole).toInt(),
              int(AssetTone::Normal));
}

// The model reads a page at first and locates an asset further down by reading up to it.
TEST_F(AssetListTest, ModelReadsAsTheGridNeeds)
{
    for (int i = 0; i < 250; ++i)
        add(QStringLiteral("asset %1").arg(i, 3, 10, QLatin1Char('0')));
    AssetListModel model(*firm, workplace->year);
    model.reload();
    EXPECT_EQ(model.rowCount(), AssetListModel::kPageSize);
    EXPECT_TRUE(model.canFetchMore());
    const qint64 far = model.allIds().at(180);
    EXPECT_EQ(model.locate(far), 180);
    EXPECT_EQ(model.rowCount(), 181);
    model.fetchMore();
    model.fetchMore();
    EXPECT_EQ(model.rowCount(), 250);
    EXPECT_FALSE(model.canFetchMore());
    // A reload keeps as much read as before and finds the asset again.
    EXPECT_EQ(model.reload(far), 180);
    EXPECT_EQ(model.rowCount(), 250);
}

TEST_F(AssetListTest, UnsortableColumnsAreRefused)
{
    AssetListQuery q = query();
    for (const char* field : {"STAN", "UWAGI", "BOB", "OKRESLENIE; DROP TABLE F00004ST"})
        EXPECT_FALSE(q.setSortField(field)) << field;
    EXPECT_EQ(q.sortField(), QStringLiteral("OKRESLENIE"));
    EXPECT_TRUE(q.setSortField("wart_zakt"));
    EXPECT_EQ(q.sortField(), QStringLiteral("WART_ZAKT"));
}

} // namespace
} // namespace vorn::test
