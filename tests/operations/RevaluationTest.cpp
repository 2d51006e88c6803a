/*
 * Tests the revaluation operation against the store that OperationFixture prepares. A
 * parameterised suite runs one asset through each accepted or refused input and checks the values
 * its row is left with. Other tests check the event row that is written, the right and lock that
 * Begin takes, which dialog fields are enabled, how the year's plans are respread, and batches of
 * marked assets. Each test builds its assets with planned(), which accepts an asset and then
 * determines its 2010 plans, and may add monthly write-offs. It then calls Revaluation::Begin
 * before Confirm, which reads the index table this fixture puts into its dictionary store.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/MonthlyWriteOff.h"
#include "operations/OperationRun.h"
#include "operations/PlanOperations.h"
#include "operations/Revaluation.h"
#include "support/StoreTestEnv.h"

#include <functional>
#include <ostream>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

// The default operation date: it falls after the closed January and inside the 2010 year, so the
// revaluations that are expected to pass get past the date checks.
const QDate kFeb15(2010, 2, 15);

// The fixture's firm with the index table "GUS": purchases of 2009 and 2010, symbols
// beginning with "49" revalued by 1,25.
class RevaluationTest : public OperationFixture
{
protected:
    // The dictionary store is opened in a fresh global scope, so the index table below is the only
    // one the operations can see.
    RevaluationTest() : dictionaries(FreshScope(Scope::Global, QStringLiteral("revaluation")))
    {
        // place only borrows this pointer; the unique_ptr member owns the store and keeps it alive
        // for the whole fixture.
        place.dictionaries = dictionaries.get();
        // The rows are linked by ID: the period row points at the name through ID_NAZWY, and the
        // coefficient row points at the period through ID_PRZEDZIALU.
        InsertRow(*dictionaries, QStringLiteral("D00002ST"), {{"ID", 1}, {"NAZWA", "GUS"}});
        // The period covers purchases from 2009-01-01 to 2010-12-31, so a purchase dated
        // 2008-12-31 finds no coefficient.
        InsertRow(*dictionaries, QStringLiteral("D00003ST"),
                  {{"ID", 1},
                   {"ID_NAZWY", 1},
                   {"DATA_POCZ", QDate(2009, 1, 1)},
                   {"DATA_KONCA", QDate(2010, 12, 31)}});
        // A symbol matches when it begins with KRST: "491" and "4910" get 1,25, while "801" gets
        // nothing.
        InsertRow(*dictionaries, QStringLiteral("D00004ST"),
                  {{"ID", 1}, {"ID_PRZEDZIALU", 1}, {"KRST", "49"}, {"WSPOLCZ", 1.25}});
    }

    // An accepted asset of 1 000,00 with 333,33 written off (tax 1 200,00 and 100,00), symbol
    // "491", its plans of 2010 determined on 1 February; `values` replace these.
    qint64 planned(const QVariantMap& values = {})
    {
        // Both book and tax accumulated depreciation are set, so the write-offs before this year
        // are counted on both sides.
        QVariantMap v{{"WARTOSC_POCZ", 1000.0},
                      {"WART_ZAKT", 1000.0},
                      {"ZAKTUAL_UMORZ", 333.33},
                      {"DOTYCHCZAS_UMORZ", 333.33},
                      {"POD_ZAKTUAL_UMORZ", 100.0},
                      {"POD_DOT_UMORZ", 100.0},
                      {"KRST", "491"}};
        // Entries in values overwrite the defaults by key, and keys that are not defaults are
        // passed on to accepted() as they are.
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            v.insert(it.key(), it.value());
        const qint64 a = accepted(v);
        // A case that sets its own depreciation start is left without 2010 plans, which is the
        // situation NoPlanAfterTheFirstMonth checks.
        if (!values.contains(QStringLiteral("POCZ_AMORTYZACJI")))
            determine(a);
        return a;
    }
    void determine(qint64 asset)
    {
        PlanDetermination d(place);
        // The steps must run in this order: Begin takes the asset (an empty list means refused),
        // then the date is confirmed, then the plans are prepared and saved.
        ASSERT_FALSE(d.Begin(asset, {}).isEmpty());
        ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
        ASSERT_TRUE(d.Prepare().SaveAll().finished);
    }
    void writeOff(qint64 asset, const QDate& date)
    {
        MonthlyWriteOff w(place);
        // Begin must hand back exactly this one asset before the date is confirmed and the
        // write-off is written.
        ASSERT_EQ(w.Begin(asset, {}), QList<qint64>{asset});
        ASSERT_TRUE(w.ConfirmDate(date));
        w.WriteAll();
    }
    Row assetRow(qint64 a)
    {
        return *db->firstRow(QStringLiteral("SELECT * FROM F00004ST WHERE ID = :a"),
                             {{QStringLiteral("a"), a}});
    }
    QList<Row> revaluations(qint64 a)
    {
        // Rows of type 6 are what these tests read as the asset's revaluation events; a refused
        // revaluation must leave none.
        return db->rows(QStringLiteral("SELECT * FROM F00007ST WHERE ID_SRODKA = :a AND TYP = 6"),
                        {{QStringLiteral("a"), a}});
    }

    // Owns the store that place.dictionaries points to; it is declared in the fixture so that it
    // outlives every operation a test creates.
    std::unique_ptr<Database> dictionaries;
};

// The operation date and the revaluation date start out equal; a case's input lambda may then move
// the operation date on its own.
RevaluationInput ByCoefficient(double c, const QDate& date = kFeb15)
{
    RevaluationInput in;
    in.date = date;
    in.revaluationDate = date;
    in.coefficient = c;
    return in;
}

// The edge cases of one asset: what it is, what is typed, and either the refusal told or the
// values the asset ends with (book value and depreciation, then tax).
struct AssetCase
{
    const char* name;
    QVariantMap asset;
    std::vector<QDate> writeOffs;
    // Changes the ByCoefficient(1.1) input that the test builds, so the cases with an empty lambda
    // revalue by 1,1.
    std::function<void(RevaluationInput&)> input;
    // A non-empty refusal must be the only message shown, and it must leave the asset row and the
    // events untouched.
    QString refusal; // empty: revalued
    // For refusals these are the values planned() starts with, because nothing may change.
    double value, accumulated, taxValue, taxAccumulated;
};

// Lets googletest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const AssetCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<AssetCase> AssetCases()
{
    // Both a purchase date outside the table's period and a symbol without a matching prefix end
    // in this same message.
    const QString wrongSymbol = revaluation::kNoTableCoefficient;
    // Clearing the coefficient leaves the GUS table as the only source, so the coefficient comes
    // from the dictionary rows.
    auto table = [](RevaluationInput& in) {
        in.coefficient.reset();
        in.table = QStringLiteral("GUS");
    };
    return {
        // 1,1 x 333,33 = 366,663: 366,66.
        {"CoefficientWithoutTax", {}, {}, [](RevaluationInput&) {}, {}, 1100, 366.66, 1200, 100},
        {"CoefficientWithTax",
         {},
         {},
         [](RevaluationInput& in) { in.tax = true; },
         {},
         1100,
         366.66,
         1320,
         110},
        // 1,25 for "49": 1 250,00 and 416,6625 -> 416,66.
        {"TableByThePrefixOfTheSymbol", {}, {}, table, {}, 1250, 416.66, 1200, 100},
        // A new value of 1 500,00 gives 1,5: 333,33 x 1,5 = 499,995 rounds up to 500,00.
        {"NewValue",
         {},
         {},
         [](RevaluationInput& in) {
             // With the coefficient cleared, the new value is the only source: 1 500,00 / 1 000,00
             // gives 1,5.
             in.coefficient.reset();
             in.newValue = 1500.0;
         },
         {},
         1500,
         500,
         1200,
         100},
        {"PurchaseDateInNoPeriod",
         {{"DATA_NABYCIA", QDate(2008, 12, 31)}},
         {},
         table,
         wrongSymbol,
         1000,
         333.33,
         1200,
         100},
        {"SymbolMatchingNoPrefix",
         {{"KRST", "801"}},
         {},
         table,
         wrongSymbol,
         1000,
         333.33,
         1200,
         100},
        {"WriteOffInTheMonth",
         {},
         {QDate(2010, 2, 28)},
         [](RevaluationInput& in) { in.date = QDate(2010, 2, 28); },
         revaluation::kWriteOffInMonth,
         1000,
         341.66, // February's write-offs: 1 000,00 x 10 % / 12 = 8,33 and 1 200,00 x 20 % / 12
         1200,
         120},
        {"ClosedMonth",
         {},
         {},
         [](RevaluationInput& in) { in.date = QDate(2010, 1, 31); },
         QStringLiteral("Data z zamkniętego miesiąca."),
         1000,
         333.33,
         1200,
         100},
        {"OutsideTheYear",
         {},
         {},
         [](RevaluationInput& in) { in.date = QDate(2011, 1, 3); },
         QStringLiteral("Data spoza bieżącego roku obrachunkowego."),
         1000,
         333.33,
         1200,
         100},
        // No plan of the year, depreciation from March: February is past the year's first month.
        {"NoPlanAfterTheFirstMonth",
         {{"POCZ_AMORTYZACJI", QDate(2010, 3, 1)}, {"POD_POCZ_AMORT", QDate(2010, 3, 1)}},
         {},
         [](RevaluationInput&) {},
         revaluation::kAfterFirstMonth,
         1000,
         333.33,
         1200,
         100},
        {"UnknownTable",
         {},
         {},
         [](RevaluationInput& in) { in.table = QStringLiteral("NBP"); },
         revaluation::kBadTableName,
         1000,
         333.33,
         1200,
         100},
        {"NoParameters",
         {},
         {},
         [](RevaluationInput& in) { in.coefficient.reset(); },
         revaluation::kNoParameters,
         1000,
         333.33,
         1200,
         100},
        {"ZeroCoefficient",
         {},
         {},
         [](RevaluationInput& in) { in.coefficient = 0.0; },
         revaluation::kCoefficientNotPositive,
         1000,
         333.33,
         1200,
         100},
        {"NegativeCoefficient",
         {},
         {},
         [](RevaluationInput& in) { in.coefficient = -1.1; },
         revaluation::kCoefficientNotPositive,
         1000,
         333.33,
         1200,
         100},
        {"AbsurdCoefficient",
         {},
         {},
         [](RevaluationInput& in) { in.coefficient = 1000.01; },
         revaluation::kCoefficientTooLarge,
         1000,
         333.33,
         1200,
         100},
        {"NegativeNewValue",
         {},
         {},
         [](RevaluationInput& in) {
             // The coefficient is cleared so that the new value's own check is the one that
             // refuses.
             in.coefficient.reset();
             in.newValue = -1.0;
         },
         revaluation::kNewValueNotPositive,
         1000,
         333.33,
         1200,
         100},
    };
}

class RevaluationOfOneAsset : public RevaluationTest,
                              public ::testing::WithParamInterface<AssetCase>
{
};

TEST_P(RevaluationOfOneAsset, RevaluesOrRefusesLeavingItUnchanged)
{
    const AssetCase& c = GetParam();
    // The case's overrides reach accepted(), and a case that gives POCZ_AMORTYZACJI skips the plan
    // determination.
    const qint64 a = planned(c.asset);
    // These write-offs are made before Begin, so the revaluation sees them as already done in its
    // month.
    for (const QDate& d : c.writeOffs)
        writeOff(a, d);
    Revaluation r(place);
    ASSERT_EQ(r.Begin(a, {}), QList<qint64>{a});
    // Starts every case from 1,1 on 15 February, and then applies the case's changes.
    RevaluationInput in = ByCoefficient(1.1);
    c.input(in);
    // Planning and write-offs may leave messages of their own, so the list is cleared to compare
    // only what Confirm tells.
    messages.clear();
    const RevaluationOutcome out = r.Confirm(in);
    const Row row = assetRow(a);
    // On a mismatch, the messages shown tell why the save passed or failed.
    EXPECT_EQ(out.saved, c.refusal.isEmpty()) << messages.texts().join('|').toStdString();
    if (!c.refusal.isEmpty()) {
        EXPECT_EQ(messages.texts(), QStringList{c.refusal});
        // A refusal always points the dialog at some field, whichever check refused.
        EXPECT_NE(out.focus, RevaluationFocus::None);
        EXPECT_TRUE(revaluations(a).isEmpty());
    }
    EXPECT_DOUBLE_EQ(row.num(QStringLiteral("WART_ZAKT")), c.value);
    EXPECT_DOUBLE_EQ(row.num(QStringLiteral("ZAKTUAL_UMORZ")), c.accumulated);
    EXPECT_DOUBLE_EQ(row.num(QStringLiteral("POD_WARTOSC_ZAKT")), c.taxValue);
    EXPECT_DOUBLE_EQ(row.num(QStringLiteral("POD_ZAKTUAL_UMORZ")), c.taxAccumulated);
    // The opening values never change in any case; a revaluation only touches the current values
    // and the depreciation.
    EXPECT_DOUBLE_EQ(row.num(QStringLiteral("WARTOSC_POCZ")), 1000.0);
    EXPECT_DOUBLE_EQ(row.num(QStringLiteral("POD_WARTOSC_POCZ")), 1200.0);
}

// The case names become the test names, so each one must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, RevaluationOfOneAsset, ::testing::ValuesIn(AssetCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The event of a revaluation without the tax values: the book slots, no tax slot.
TEST_F(RevaluationTest, EventWithoutTaxSlots)
{
    const qint64 a = planned();
    Revaluation r(place);
    ASSERT_FALSE(r.Begin(a, {}).isEmpty());
    // No tax flag is set, so only the book side is revalued, which is why every tax slot below
    // must stay null.
    const RevaluationOutcome out = r.Confirm(ByCoefficient(1.1));
    ASSERT_TRUE(out.saved);
    const QList<Row> events = revaluations(a);
    ASSERT_EQ(events.size(), 1);
    const Row& e = events.first();
    // The first id that Confirm reports is the event row just written.
    EXPECT_EQ(e.integer(QStringLiteral("ID")), out.events.value(0));
    EXPECT_EQ(e.date(QStringLiteral("DATA1")), kFeb15);
    // KWOTA1 and KWOTA2 hold the new and old value, and KWOTA3 and KWOTA4 hold the new and old
    // accumulated depreciation: 1 100,00, 1 000,00, 366,66 and 333,33.
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA1")), 1100.0);
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA2")), 1000.0);
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA3")), 366.66);
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA4")), 333.33);
    // The coefficient is stored as a floating-point number, so it is compared within a tolerance.
    EXPECT_NEAR(e.num(QStringLiteral("KWOTA5")), 1.1, 1e-12);
    for (const char* slot :
         {"KWOTA7", "KWOTA8", "KWOTA9", "KWOTA10", "KWOTA11", "KWOTA12", "KWOTA18", "KWOTA19"})
        EXPECT_TRUE(e.isNull(QString::fromLatin1(slot))) << slot;
}

TEST_F(RevaluationTest, NeedsItsRightAndLocksTheAsset)
{
    const qint64 a = planned();
    // With the operation's right listed as missing, Begin must refuse with the message and take no
    // asset.
    rights.missing = {15};
    {
        Revaluation r(place);
        EXPECT_TRUE(r.Begin(a, {}).isEmpty());
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Brak uprawnień")});
    }
    rights.missing.clear();
    Revaluation r(place);
    // Once the right is restored, Begin takes the asset and locks it.
    ASSERT_FALSE(r.Begin(a, {}).isEmpty());
    EXPECT_EQ(locksOf(a), QStringList{QStringLiteral("ANNA:A")});
    // The fixture's asset has tax values, so the tax option is offered.
    EXPECT_TRUE(r.form().taxEnabled);
    // With index tables the table is chosen; the coefficient and new value wait.
    EXPECT_FALSE(r.form().coefficientEnabled);
    EXPECT_FALSE(r.form().newValueEnabled);
}

// Which fields the dialog offers, as the user types.
TEST(RevaluationFields, TypingOneSourceDisablesTheOthers)
{
    // One empty row is enough to count as having tables.
    RevaluationForm withTables;
    withTables.tables = {Row{}};
    RevaluationForm noTables;
    RevaluationForm marked;
    // single set to false stands for a batch of marked assets, for which the new value is never
    // offered.
    marked.single = false;
    const struct
    {
        const char* name;
        const RevaluationForm& form;
        bool coefficientTyped, newValueTyped;
        bool table, coefficient, newValue;
    } cases[] = {
        {"TablesShown", withTables, false, false, true, false, false},
        {"NoTables", noTables, false, false, false, true, true},
        {"CoefficientTyped", withTables, true, false, false, true, false},
        {"NewValueTyped", noTables, false, true, false, false, true},
        {"MarkedAssetsHaveNoNewValue", marked, false, false, false, true, false},
    };
    // For each case, the enabled state of every field is checked against what is typed and whether
    // tables exist.
    for (const auto& c : cases) {
        const RevaluationFields f =
            RevaluationFieldsEnabled(c.form, c.coefficientTyped, c.newValueTyped);
        EXPECT_EQ(f.table, c.table) << c.name;
        EXPECT_EQ(f.coefficient, c.coefficient) << c.name;
        EXPECT_EQ(f.newValue, c.newValue) << c.name;
    }
}

// 12 000,00 at 10 % (100,00 a month) depreciated since 2007, January to June 2010 written off,
// a book correction of +30,00 on September; revalued by 1,5 on 10 July, tax too. Both plans
// take 18 000,00 x 10 % / 12 = 150,00 for July to December (the year's 1 800,00 less what the
// first half had: 600,00 + 900,00 - 600,00 = 900,00 over 6 months); the correction grows to
// 45,00: September 195,00. The book plan event ends the year at 5 400,00 + 900,00 = 6 300,00
// against 18 000,00.
class RevaluationRespreadTest : public RevaluationTest
{
protected:
    qint64 halfWrittenOff()
    {
        // The write-offs from January to June are made before the correction is inserted, so the
        // correction only changes the plan.
        const qint64 a = plannedAndHalfWrittenOff(130.0);
        // A book plan correction of 30,00 for 2010 is inserted; the revaluation scales it by 1,5
        // to 45,00.
        InsertRow(*db, QStringLiteral("F00007ST"),
                  {{"ID", 950},
                   {"ID_SRODKA", a},
                   {"TYP", EventType::BookPlanCorrection},
                   {"DATA1", QDate(2010, 1, 6)},
                   {"LONG3", 2010},
                   {"KWOTA9", 30.0}});
        return a;
    }
    // Returns the twelve 2010 rows of one kind ("B" or "P") in month order, so they compare
    // position by position with the expected vectors.
    std::vector<double> planAmounts(qint64 a, const char* kind)
    {
        std::vector<double> out;
        for (const Row& r :
             db->rows(QStringLiteral("SELECT KWOTA FROM F00006ST WHERE ID_SRODKA = :a AND "
                                     "RODZAJ_AMORT = :k AND ROK = 2010 ORDER BY MIESIAC"),
                      {{QStringLiteral("a"), a}, {QStringLiteral("k"), QString::fromLatin1(kind)}}))
            out.push_back(r.num(QStringLiteral("KWOTA")));
        return out;
    }
};

TEST_F(RevaluationRespreadTest, PlansFollowTheCoefficientFromTheOperationDate)
{
    const qint64 a = halfWrittenOff();
    Revaluation r(place);
    ASSERT_FALSE(r.Begin(a, {}).isEmpty());
    // 10 July comes after June's write-off, so July is the first month to take the new amount.
    RevaluationInput in = ByCoefficient(1.5, QDate(2010, 7, 10));
    in.tax = true;
    const RevaluationOutcome out = r.Confirm(in);
    ASSERT_TRUE(out.saved) << messages.texts().join('|').toStdString();

    const Row asset = assetRow(a);
    // 12 000,00 x 1,5 = 18 000,00; accumulated 3 600,00 x 1,5 = 5 400,00.
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("WART_ZAKT")), 18000.0);
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("ZAKTUAL_UMORZ")), 5400.0);
    // Only the current value is revalued; the opening value stays at 12 000,00.
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("WARTOSC_POCZ")), 12000.0);
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("POD_WARTOSC_ZAKT")), 18000.0);

    // The six written months stay at 100,00; the correction only touches the book plan, which is
    // why "P" has no 195,00.
    EXPECT_EQ(planAmounts(a, "B"),
              (std::vector<double>{100, 100, 100, 100, 100, 100, 150, 150, 195, 150, 150, 150}));
    EXPECT_EQ(planAmounts(a, "P"),
              (std::vector<double>{100, 100, 100, 100, 100, 100, 150, 150, 150, 150, 150, 150}));

    // The book plan event is read by its fixed id.
    const Row plan = *db->firstRow(QStringLiteral("SELECT * FROM F00007ST WHERE ID = 900"));
    EXPECT_DOUBLE_EQ(plan.num(QStringLiteral("KWOTA11")), 18000.0);
    EXPECT_DOUBLE_EQ(plan.num(QStringLiteral("KWOTA12")), 6300.0);
    // 18 000,00 - 6 300,00 = 11 700,00 left after the year.
    EXPECT_DOUBLE_EQ(plan.num(QStringLiteral("KWOTA14")), 11700.0);
    // The year's write-offs scaled: 1,5 x 600,00; the depreciation before the year 3 000,00.
    const Row event = revaluations(a).value(0);
    EXPECT_DOUBLE_EQ(event.num(QStringLiteral("KWOTA17")), 900.0);
    EXPECT_DOUBLE_EQ(event.num(QStringLiteral("KWOTA6")), 3000.0);
    // A revaluation keeps no snapshot of the plan.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00022ST")).toInt(), 0);
}

// Marked assets: each refused one listed after its name, the others revalued together.
TEST_F(RevaluationTest, MarkedAssetsRefusedAreListedTheOthersSaved)
{
    // All four assets are created with ascending ids; alsoGood's "4910" still matches the "49"
    // prefix.
    const qint64 good = planned();
    const qint64 wrongSymbol = planned({{"KRST", "801"}});
    const qint64 writtenOff = planned();
    const qint64 alsoGood = planned({{"KRST", "4910"}, {"WART_ZAKT", 2000.0}});
    // A February write-off makes this asset refuse a revaluation dated in February.
    writeOff(writtenOff, QDate(2010, 2, 28));
    Revaluation r(place);
    const QList<qint64> all{alsoGood, writtenOff, wrongSymbol, good};
    // Begin returns the marked assets in id order, whatever order they were passed in, and the
    // asset id 0 is passed because the list is used instead.
    ASSERT_EQ(r.Begin(0, all), (QList<qint64>{good, wrongSymbol, writtenOff, alsoGood}));
    EXPECT_FALSE(r.form().newValueEnabled);
    // No coefficient or new value is given, so the table decides each asset's coefficient from its
    // own symbol and purchase date.
    RevaluationInput in;
    in.date = QDate(2010, 2, 28);
    in.table = QStringLiteral("GUS");
    messages.clear();
    const RevaluationOutcome out = r.Confirm(in);
    ASSERT_TRUE(out.saved);
    // Only the assets that passed are revalued, and all of them are saved in one confirmation.
    EXPECT_EQ(out.revalued, (QList<qint64>{good, alsoGood}));
    const auto windows = messages.ofKind(ScriptedMessages::Kind::InfoWindow);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first().window.caption, QStringLiteral("Wydarzenia"));
    EXPECT_EQ(windows.first().window.text,
              QStringLiteral("Nie można dokonać wydarzenia dla niektórych środków."));
    // Each line joins the refused asset's name with its reason, in the order the assets were
    // returned.
    EXPECT_EQ(windows.first().window.info,
              (QStringList{name(wrongSymbol) + revaluation::kNoTableCoefficientLine,
                           name(writtenOff) + revaluation::kWriteOffInMonthLine}));
    EXPECT_DOUBLE_EQ(assetRow(good).num(QStringLiteral("WART_ZAKT")), 1250.0);
    // 2 000,00 x 1,25 = 2 500,00, from the same table as good's 1 250,00.
    EXPECT_DOUBLE_EQ(assetRow(alsoGood).num(QStringLiteral("WART_ZAKT")), 2500.0);
    EXPECT_DOUBLE_EQ(assetRow(wrongSymbol).num(QStringLiteral("WART_ZAKT")), 1000.0);
    EXPECT_DOUBLE_EQ(assetRow(writtenOff).num(QStringLiteral("WART_ZAKT")), 1000.0);
    EXPECT_EQ(revaluations(good).size(), 1);
    EXPECT_EQ(revaluations(alsoGood).size(), 1);
    EXPECT_TRUE(revaluations(wrongSymbol).isEmpty());
}

// A coefficient typed for marked assets that no value can be multiplied by is refused once,
// before any asset is looked at.
TEST_F(RevaluationTest, MarkedAssetsWithAnImpossibleCoefficientAreToldOnce)
{
    const qint64 a = planned();
    const qint64 b = planned();
    Revaluation r(place);
    ASSERT_EQ(r.Begin(0, {a, b}).size(), 2);
    messages.clear();
    // A zero coefficient is refused before any per-asset check, so no info window is shown and no
    // asset is named.
    const RevaluationOutcome out = r.Confirm(ByCoefficient(0.0));
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(out.focus, RevaluationFocus::Coefficient);
    EXPECT_EQ(messages.texts(), QStringList{revaluation::kCoefficientNotPositive});
    EXPECT_TRUE(messages.ofKind(ScriptedMessages::Kind::InfoWindow).isEmpty());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE TYP = 6")).toInt(), 0);
}

// Every marked asset refused: nothing is written.
TEST_F(RevaluationTest, MarkedAssetsAllRefusedWriteNothing)
{
    // The symbol matches no prefix and the purchase date falls outside the period, so the table
    // refuses both assets.
    const qint64 a = planned({{"KRST", "801"}});
    const qint64 b = planned({{"DATA_NABYCIA", QDate(2008, 1, 1)}});
    Revaluation r(place);
    ASSERT_EQ(r.Begin(0, {a, b}).size(), 2);
    RevaluationInput in;
    in.date = kFeb15;
    in.table = QStringLiteral("GUS");
    const RevaluationOutcome out = r.Confirm(in);
    // When no asset passes, nothing is saved, and no event row is written.
    EXPECT_FALSE(out.saved);
    EXPECT_TRUE(out.revalued.isEmpty());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE TYP = 6")).toInt(), 0);
}

} // namespace
