/*
 * Tests liquidation and sale of the fixture's asset. A parameterised table prepares one asset per
 * case and runs it through Liquidation and AssetSale, expecting either a saved disposal or exactly
 * one refusal text with the dialog field to focus. Further tests follow a liquidation through the
 * next monthly write-off, the sale's invoice number, the posting of an accounting order, and a
 * document number taken by another workstation while the order dialog is open. Helpers insert
 * numbering and documents, determine plans and write off a month through the operations
 * themselves, then read back the asset's row and its events.
 */
#include "OperationFixture.h"

#include "operations/Disposal.h"
#include "operations/MonthlyWriteOff.h"
#include "operations/OperationRun.h"
#include "operations/PlanOperations.h"
#include "postings/AccountingOrders.h"
#include "support/StoreTestEnv.h"

#include <functional>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

// The fixture's asset: 1 200,00, book 10 % (10,00 a month), tax 20 % (20,00 a month), from
// February 2010, accepted on 1 February; the year 2010 closed up to 31 January. Liquidation
// documents are numbered "$$$$/LT/####" through the fiscal year.
class DisposalTest : public OperationFixture
{
protected:
    // Inserts numbering definition 7 for symbol LT with the mask from the class comment; mode goes
    // into NUMERAUTO, 'A' for the automatic cases and 'R' where the number is typed.
    void liquidationNumbering(QChar mode)
    {
        InsertRow(*db, QStringLiteral("F00015ST"),
                  {{"ID", 7},
                   {"SYMBOL", "LT"},
                   {"NAZWA", "LT"},
                   {"NUMERSTARTOWY", 1},
                   {"MASKADOKUMENTU", "$$$$/LT/####"},
                   {"NUMERAUTO", QString(mode)},
                   {"NUMERNARAST", "N"}});
    }
    // Stores a document as if already issued, with ID 500 + n so documents with different n don't
    // clash; n is also its NUMER.
    void liquidationDocument(const QString& number, qint64 n, const QDate& issued)
    {
        InsertRow(*db, QStringLiteral("F00011ST"),
                  {{"ID", 500 + n},
                   {"NUMER", n},
                   {"NUMERDOK", number},
                   {"SYMBOL", "LT"},
                   {"DATAWYST", issued}});
    }
    // Runs plan determination step by step, Begin, the date question confirmed with 1 February
    // 2010, then Prepare and SaveAll, asserting each so the test stops at the step that fails.
    void determine(qint64 asset)
    {
        PlanDetermination d(place);
        ASSERT_FALSE(d.Begin(asset, {}).isEmpty());
        ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
        ASSERT_TRUE(d.Prepare().SaveAll().finished);
    }
    // Begin must offer exactly this one asset before the date is confirmed and everything offered
    // is written.
    void writeOff(qint64 asset, const QDate& date)
    {
        MonthlyWriteOff w(place);
        ASSERT_EQ(w.Begin(asset, {}), QList<qint64>{asset});
        ASSERT_TRUE(w.ConfirmDate(date));
        w.WriteAll();
    }
    // value(0) yields an empty Row when no asset has this id.
    Row stored(qint64 asset)
    {
        return db
            ->rows(QStringLiteral("SELECT KOD, DATA_LIKWIDACJI, DATA_SPRZEDAZY FROM F00004ST "
                                  "WHERE ID = :a"),
                   {{QStringLiteral("a"), asset}})
            .value(0);
    }
    // Events of one type, oldest first. Types used below: 4 write-off, 8 liquidation, 10 sale, 11
    // the change of place in the cases.
    QList<Row> eventsOf(qint64 asset, int type)
    {
        return db->rows(QStringLiteral("SELECT DATA1, DOKUMENT, LONG4 FROM F00007ST WHERE "
                                       "ID_SRODKA = :a AND TYP = :t ORDER BY ID"),
                        {{QStringLiteral("a"), asset}, {QStringLiteral("t"), type}});
    }
};

// Mid-February: inside the open year and before the first planned write-off on 28 February.
const QDate kFeb15(2010, 2, 15);

// One row drives both a liquidation and a sale of the same prepared asset.
struct DisposalCase
{
    const char* name;
    QVariantMap asset; // values of the fixture's asset replaced
    // Without plans, the book or tax depreciation start holds a disposal date back, as the
    // start-related cases show.
    bool planned;      // plans determined from February
    bool laterEvent;   // a change of place on 1 March
    QDate date;
    // 'A' numbers automatically; 'R' takes typed.
    QChar numbering;     // of liquidation documents
    // Unused when the numbering is automatic.
    qint64 typed;        // the number typed with manual numbering
    bool numberTaken;    // "2010/LT/0001" issued already
    QString liquidation; // the refusal; empty: saved
    DisposalField focus; // after a refusal
    // The sale's refused field is always Date, so the row carries no focus for it.
    QString sale;        // the sale's refusal on the same asset and date; empty: saved
};

// Completed with the book or the tax suffix in each case.
const QString kNoStart = QStringLiteral("Data likwidacji przekracza datę rozpoczęcia amortyzacji");
const QString kSaleNoStart =
    QStringLiteral("Data sprzedaży przekracza datę rozpoczęcia amortyzacji");

// Cases with manual numbering refuse only the liquidation: a sale takes an invoice number and
// writes no document, so its number never clashes or goes missing.
std::vector<DisposalCase> DisposalCases()
{
    using F = DisposalField;
    // Shared by the dates before and after 2010.
    const QString outside = QStringLiteral("Data spoza bieżącego roku obrachunkowego.");
    // 31 January 2010 is the last closed day, so it is refused.
    const QString closed = QStringLiteral("Data z zamkniętego miesiąca.");
    return {
        {"NoNumberTyped",
         {},
         true,
         false,
         kFeb15,
         'R',
         0,
         false,
         QStringLiteral("Brak numeru dokumentu."),
         F::Number,
         {}},
        {"NoDate",
         {},
         true,
         false,
         QDate(),
         'A',
         0,
         false,
         QStringLiteral("Błędna data."),
         F::Date,
         QStringLiteral("Błędna data.")},
        {"BeforeTheYear",
         {},
         true,
         false,
         QDate(2009, 12, 31),
         'A',
         0,
         false,
         outside,
         F::Date,
         outside},
        {"AfterTheYear",
         {},
         true,
         false,
         QDate(2011, 1, 1),
         'A',
         0,
         false,
         outside,
         F::Date,
         outside},
        {"OnTheLastClosedDay",
         {},
         true,
         false,
         QDate(2010, 1, 31),
         'A',
         0,
         false,
         closed,
         F::Date,
         closed},
        {"EventAfterTheDate",
         {},
         true,
         true,
         kFeb15,
         'A',
         0,
         false,
         QStringLiteral("Data likwidacji poprzedza daty kolejnych wydarzeń.\r\nData ostatniej "
                        "operacji: 01-03-2010"),
         F::Date,
         QStringLiteral("Data sprzedaży poprzedza daty kolejnych wydarzeń.\r\nData ostatniej "
                        "operacji : 01-03-2010")},
        {"AfterTheBookStartWithoutPlan",
         {},
         false,
         false,
         kFeb15,
         'A',
         0,
         false,
         kNoStart + QStringLiteral(" księgowej."),
         F::Date,
         kSaleNoStart + QStringLiteral(" księgowej.")},
        // Book depreciation without a rate: only the tax start counts.
        {"AfterTheTaxStartWithoutPlan",
         {{"STAWKA", 0.0}},
         false,
         false,
         kFeb15,
         'A',
         0,
         false,
         kNoStart + QStringLiteral(" podatkowej."),
         F::Date,
         kSaleNoStart + QStringLiteral(" podatkowej.")},
        // A one-off book method does not hold the date back either.
        {"OneOffBookAfterTheTaxStart",
         {{"METODA_AMORT", "J"}},
         false,
         false,
         kFeb15,
         'A',
         0,
         false,
         kNoStart + QStringLiteral(" podatkowej."),
         F::Date,
         kSaleNoStart + QStringLiteral(" podatkowej.")},
        // The book start in March: the tax start and the next write-off are not asked about.
        {"BookStartLaterSkipsTheRest",
         {{"POCZ_AMORTYZACJI", QDate(2010, 3, 1)}},
         false,
         false,
         kFeb15,
         'A',
         0,
         false,
         {},
         F::None,
         {}},
        {"WithoutTaxDepreciation",
         {{"POD_METODA_AMORT", ""}, {"STAWKA", 0.0}},
         false,
         false,
         kFeb15,
         'A',
         0,
         false,
         {},
         F::None,
         {}},
        {"AfterTheNextPlannedWriteOff",
         {},
         true,
         false,
         QDate(2010, 3, 15),
         'A',
         0,
         false,
         QStringLiteral("Data likwidacji przekracza datę kolejnego planowanego umorzenia.\r\nData "
                        "kolejnego umorzenia : 28-02-2010"),
         F::Date,
         QStringLiteral("Data sprzedaży przekracza datę kolejnego planowanego umorzenia.\r\nData "
                        "kolejnego umorzenia : 28-02-2010")},
        // Only a liquidation document must be new.
        {"TypedNumberTaken",
         {},
         true,
         false,
         kFeb15,
         'R',
         1,
         true,
         QStringLiteral("Numer dokumentu musi być unikalny."),
         F::Number,
         {}},
        {"TypedNumberNew", {}, true, false, kFeb15, 'R', 2, true, {}, F::None, {}},
        {"PlannedBeforeTheWriteOff",
         {},
         true,
         false,
         QDate(2010, 2, 28),
         'A',
         0,
         false,
         {},
         F::None,
         {}},
    };
}

// prepare builds each case's asset the same way for both tests, and expect compares the outcome
// with that case's refusal.
class DisposalChecks : public DisposalTest, public ::testing::WithParamInterface<DisposalCase>
{
protected:
    qint64 prepare(const DisposalCase& c)
    {
        liquidationNumbering(c.numbering);
        if (c.numberTaken)
            liquidationDocument(QStringLiteral("2010/LT/0001"), 1, QDate(2010, 2, 1));
        const qint64 a = accepted(c.asset);
        if (c.planned)
            determine(a);
        if (c.laterEvent)
            event(a, 11, QDate(2010, 3, 1));
        // Drops what accepting and determining said, so only the disposal's texts are compared.
        messages.clear();
        return a;
    }
    void expect(const DisposalOutcome& out, const QString& refusal, DisposalField focus)
    {
        // Texts are joined with '|' so several messages compare as one string, and an empty string
        // stands for nothing said.
        const QString told = messages.texts().join(QLatin1Char('|'));
        // The joined texts are printed on failure to show why a save did or didn't happen.
        EXPECT_EQ(out.saved, refusal.isEmpty()) << told.toStdString();
        EXPECT_EQ(told, refusal);
        EXPECT_EQ(out.focus, focus);
    }
};

TEST_P(DisposalChecks, LiquidationRefusesOrSaves)
{
    const DisposalCase& c = GetParam();
    const qint64 a = prepare(c);
    Liquidation liquidation(place);
    ASSERT_TRUE(liquidation.Begin(a));
    expect(liquidation.Confirm({c.date, c.typed}), c.liquidation, c.focus);
    // A saved liquidation sets KOD to "L"; a refusal leaves the "P" the prepared asset has.
    EXPECT_EQ(stored(a).str(QStringLiteral("KOD")), c.liquidation.isEmpty() ? "L" : "P");
    // A refusal keeps the dialog open, and the asset locked.
    EXPECT_EQ(locksOf(a).isEmpty(), c.liquidation.isEmpty());
}

TEST_P(DisposalChecks, SaleRefusesOrSaves)
{
    const DisposalCase& c = GetParam();
    const qint64 a = prepare(c);
    AssetSale sale(place);
    ASSERT_TRUE(sale.Begin(a));
    expect(sale.Confirm({c.date, QStringLiteral("FV 12/2010")}), c.sale,
           c.sale.isEmpty() ? DisposalField::None : DisposalField::Date);
    // A saved sale sets KOD to "S".
    EXPECT_EQ(stored(a).str(QStringLiteral("KOD")), c.sale.isEmpty() ? "S" : "P");
    EXPECT_EQ(locksOf(a).isEmpty(), c.sale.isEmpty());
}

// Each instance is named by the case's name field, so a failure names its row.
INSTANTIATE_TEST_SUITE_P(Cases, DisposalChecks, ::testing::ValuesIn(DisposalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// February's write-off holds a March liquidation back until it is made; the document is the
// first of 2010 whatever 2009 issued.
TEST_F(DisposalTest, LiquidationAfterTheNextWriteOffWaitsForIt)
{
    liquidationNumbering('A');
    // Document 7 of 2009 doesn't carry the count on: the first 2010 document is still numbered 1.
    liquidationDocument(QStringLiteral("2009/LT/0007"), 7, QDate(2009, 11, 30));
    const qint64 a = accepted();
    determine(a);
    const QDate march15(2010, 3, 15);
    {
        Liquidation early(place);
        ASSERT_TRUE(early.Begin(a));
        // Before February's write-off, 15 March lies past the next planned write-off, so this
        // confirm is refused.
        EXPECT_FALSE(early.Confirm({march15, 0}).saved);
    }
    writeOff(a, QDate(2010, 2, 28));
    Liquidation liquidation(place);
    ASSERT_TRUE(liquidation.Begin(a));
    // The number previewed for the date matches the one the save stores below.
    EXPECT_EQ(liquidation.shownNumber(march15, 0).text, QStringLiteral("2010/LT/0001"));
    messages.clear();
    const DisposalOutcome out = liquidation.Confirm({march15, 0});
    ASSERT_TRUE(out.saved) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(out.documentNumber, QStringLiteral("2010/LT/0001"));
    const Row asset = stored(a);
    EXPECT_EQ(asset.str(QStringLiteral("KOD")), QStringLiteral("L"));
    EXPECT_EQ(asset.date(QStringLiteral("DATA_LIKWIDACJI")), march15);
    const QList<Row> docs =
        db->rows(QStringLiteral("SELECT NUMER, SYMBOL, DATAWYST FROM F00011ST WHERE NUMERDOK = :n"),
                 {{QStringLiteral("n"), QStringLiteral("2010/LT/0001")}});
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs.first().integer(QStringLiteral("NUMER")), 1);
    EXPECT_EQ(docs.first().str(QStringLiteral("SYMBOL")), QStringLiteral("LT"));
    EXPECT_EQ(docs.first().date(QStringLiteral("DATAWYST")), march15);
    // Exactly one liquidation event, dated on the liquidation day, carrying the document number.
    const QList<Row> events = eventsOf(a, 8);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().date(QStringLiteral("DATA1")), march15);
    EXPECT_EQ(events.first().str(QStringLiteral("DOKUMENT")), QStringLiteral("2010/LT/0001"));
    // LONG4 links the event to the stored document's id.
    EXPECT_EQ(events.first().integer(QStringLiteral("LONG4")), *out.document);
}

// A liquidated asset is left out of March's write-off; the other asset is written off.
TEST_F(DisposalTest, LiquidatedAssetLeavesTheNextWriteOff)
{
    liquidationNumbering('A');
    const qint64 gone = accepted();
    const qint64 kept = accepted();
    determine(gone);
    determine(kept);
    writeOff(gone, QDate(2010, 2, 28));
    writeOff(kept, QDate(2010, 2, 28));
    Liquidation liquidation(place);
    ASSERT_TRUE(liquidation.Begin(gone));
    ASSERT_TRUE(liquidation.Confirm({QDate(2010, 3, 10), 0}).saved);

    MonthlyWriteOff w(place);
    // Begin drops the liquidated asset from the selection and offers only the kept one.
    EXPECT_EQ(w.Begin(gone, {gone, kept}), QList<qint64>{kept});
    ASSERT_TRUE(w.ConfirmDate(QDate(2010, 3, 31)));
    EXPECT_EQ(w.WriteAll().written, QList<qint64>{kept});
    // The liquidated asset keeps only February's write-off event; the kept one gets a second for
    // March.
    EXPECT_EQ(eventsOf(gone, 4).size(), 1);
    EXPECT_EQ(eventsOf(kept, 4).size(), 2);
}

// A sale keeps the invoice number in its event and writes no document.
TEST_F(DisposalTest, SaleKeepsTheInvoiceNumber)
{
    const qint64 a = accepted();
    determine(a);
    AssetSale sale(place);
    ASSERT_TRUE(sale.Begin(a));
    ASSERT_TRUE(sale.Confirm({QDate(2010, 2, 20), QStringLiteral("FV 12/2010")}).saved);
    EXPECT_EQ(stored(a).date(QStringLiteral("DATA_SPRZEDAZY")), QDate(2010, 2, 20));
    const QList<Row> events = eventsOf(a, 10);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().str(QStringLiteral("DOKUMENT")), QStringLiteral("FV 12/2010"));
    // No liquidation document is written for a sale.
    EXPECT_TRUE(db->rows(QStringLiteral("SELECT ID FROM F00011ST")).isEmpty());
}

// The order dialog confirmed as proposed.
class ConfirmingFace : public OrderDialogFace
{
public:
    // Confirms the draft's own proposal; any field Confirm reports back counts as cancelled.
    OrderDialogResult Show(OrderDraft& draft) override
    {
        return draft.Confirm(draft.proposal()) == OrderField::None ? OrderDialogResult::Made
                                                                   : OrderDialogResult::Cancelled;
    }
};

// The scheme "LIKWIDACJE" posts the net value and the accumulated depreciation of the
// liquidated asset: after February's write-off 1 200,00 - 10,00 = 1 190,00 and 10,00.
TEST_F(DisposalTest, LiquidationIsPostedInTheOrderOffered)
{
    liquidationNumbering('A');
    InsertOrderNumbering(*db);
    InsertPostingScheme(*db, 1, QStringLiteral("LIKWIDACJE"),
                        {{9, "N", "851", "010", "Netto #"}, {9, "D", "071", "010", "Umorzenie #"}});
    const qint64 a = accepted();
    determine(a);
    writeOff(a, QDate(2010, 2, 28));
    ConfirmingFace face;
    Liquidation liquidation(place);
    // The answers and the face are set on the run before Begin, so the order made during Confirm
    // is shown on this face.
    liquidation.run().SetOrderAnswers(OrderAnswers{{true, false}, &face});
    ASSERT_TRUE(liquidation.Begin(a));
    const DisposalOutcome out = liquidation.Confirm({QDate(2010, 3, 10), 0});
    ASSERT_TRUE(out.saved) << messages.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(out.order);
    // The first order of March 2010 under the order numbering inserted above.
    EXPECT_EQ(out.order->number, QStringLiteral("2010/03/PK/0001"));
    const QList<Row> lines = db->rows(
        QStringLiteral("SELECT KWOTA, OPERACJA FROM F00009ST WHERE IDPK = :id ORDER BY ID"),
        {{"id", out.order->id}});
    ASSERT_EQ(lines.size(), 2);
    // 1 200,00 less February's single write-off of 10,00.
    EXPECT_EQ(lines[0].num(QStringLiteral("KWOTA")), 1190.00);
    EXPECT_EQ(lines[0].str(QStringLiteral("OPERACJA")), QStringLiteral("Netto ") + name(a));
    EXPECT_EQ(lines[1].num(QStringLiteral("KWOTA")), 10.00);
}

// The order dialog, while it is open, lets another workstation store the liquidation document
// "2010/LT/0001", then is confirmed as proposed.
class FaceWithAnotherLiquidation : public ConfirmingFace
{
public:
    explicit FaceWithAnotherLiquidation(std::function<void()> meanwhile)
        : m_meanwhile(std::move(meanwhile))
    {
    }
    OrderDialogResult Show(OrderDraft& draft) override
    {
        // Runs the other workstation's insert after the number was shown and before this save
        // finishes.
        m_meanwhile();
        return ConfirmingFace::Show(draft);
    }

private:
    std::function<void()> m_meanwhile;
};

// The number a liquidation is shown is taken by another workstation before the save: the
// document takes the next one, 2010/LT/0002, and so do the event and what the dialog is told.
TEST_F(DisposalTest, LiquidationNumberTakenMeanwhileIsTheNextOneEverywhere)
{
    liquidationNumbering('A');
    InsertOrderNumbering(*db);
    InsertPostingScheme(*db, 1, QStringLiteral("LIKWIDACJE"), {{9, "N", "851", "010", "Netto #"}});
    const qint64 a = accepted();
    determine(a);
    FaceWithAnotherLiquidation face(
        [&] { liquidationDocument(QStringLiteral("2010/LT/0001"), 1, QDate(2010, 2, 10)); });
    Liquidation liquidation(place);
    liquidation.run().SetOrderAnswers(OrderAnswers{{true, false}, &face});
    ASSERT_TRUE(liquidation.Begin(a));
    // Before the dialog, 2010/LT/0001 is free and is the number shown.
    EXPECT_EQ(liquidation.shownNumber(kFeb15, 0).text, QStringLiteral("2010/LT/0001"));
    const DisposalOutcome out = liquidation.Confirm({kFeb15, 0});
    ASSERT_TRUE(out.saved) << messages.texts().join(QLatin1Char('|')).toStdString();
    // The save moves on to 0002, and the outcome, the event and the stored document all carry the
    // same number.
    EXPECT_EQ(out.documentNumber, QStringLiteral("2010/LT/0002"));
    const QList<Row> events = eventsOf(a, 8);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().str(QStringLiteral("DOKUMENT")), QStringLiteral("2010/LT/0002"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NUMERDOK FROM F00011ST WHERE ID = :id"),
                         {{QStringLiteral("id"), *out.document}})
                  .toString(),
              QStringLiteral("2010/LT/0002"));
}

} // namespace
