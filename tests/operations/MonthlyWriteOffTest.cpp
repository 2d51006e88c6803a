/*
 * Drives MonthlyWriteOff end to end over a test database and reads the results back from the
 * event, asset and plan-state tables. The fixture accepts an asset and determines its plans from 1
 * February 2010. Each test then calls Begin, ConfirmDate and WriteAll or Write on a write-off.
 * Begin locks the chosen assets for the operator, and ConfirmDate checks the date and fills the
 * rows. Each save drops the rows it wrote and releases their locks, and Close releases the rest.
 * The cases cover refused dates, closed months, mixed selections, one-off and tiny assets, changes
 * made meanwhile, the order offer and a missing right.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/GlobalPlanInputs.h"
#include "operations/MonthlyWriteOff.h"
#include "operations/PlanOperations.h"
#include "store/RowSet.h"
#include "support/StoreTestEnv.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// The fixture's asset is depreciated from 1 February 2010, monthly and linearly: book
// 1 200,00 at 10 % is 1 200 x 10 % x 11/12 = 110,00 over February to December, 10,00 a
// month; tax at 20 % is 220,00, 20,00 a month. January plans nothing.
class MonthlyWriteOffTest : public OperationFixture
{
protected:
    // Runs plan determination dated 1 February 2010 over the given assets, so that a write-off has
    // planned months to take. An empty Begin result, a refused date or an unfinished save stops
    // the calling test here.
    void determine(const QList<qint64>& ids)
    {
        PlanDetermination d(place);
        // A single asset is passed as the current one with an empty marked list. Any other count
        // goes as the marked list with no current asset.
        const bool single = ids.size() == 1;
        ASSERT_FALSE(d.Begin(single ? ids.first() : 0, single ? QList<qint64>() : ids).isEmpty());
        ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
        ASSERT_TRUE(d.Prepare().SaveAll().finished);
        // Drops the determination's messages, so the tests see only what the write-off itself
        // reports.
        messages.clear();
    }
    // Accepts an asset with the fixture's values, overridden by the given ones, then plans it.
    // February to December come out planned and January does not.
    qint64 plannedAsset(const QVariantMap& values = {})
    {
        const qint64 a = accepted(values);
        determine({a});
        return a;
    }
    // Every event of one type for the asset, in identifier order, so last() is the most recent
    // save.
    QList<Row> eventsOf(qint64 asset, int type)
    {
        return db->rows(QStringLiteral("SELECT * FROM F00007ST WHERE ID_SRODKA = :a AND TYP = :t "
                                       "ORDER BY ID"),
                        {{QStringLiteral("a"), asset}, {QStringLiteral("t"), type}});
    }
    // Counts events of types 4 and 5 over all assets. One saved month of one asset with both plans
    // adds 2, as the tests check.
    int writeOffCount()
    {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE TYP IN (4, 5)"))
            .toInt();
    }
    // Dereferences the first row unchecked, so the asset must exist.
    Row assetRow(qint64 asset)
    {
        return *db->firstRow(QStringLiteral("SELECT * FROM F00004ST WHERE ID = :a"),
                             {{QStringLiteral("a"), asset}});
    }
    // Joins the asset's per-month plan states of one kind in month order, one character a month.
    // After planning, the tests read January as N and the other months as U. A month that has been
    // written off turns to T.
    QString states(qint64 asset, QChar kind)
    {
        QString s;
        for (const Row& r : db->rows(QStringLiteral("SELECT UMORZENIE FROM F00006ST WHERE "
                                                    "ID_SRODKA = :a AND RODZAJ_AMORT = :k ORDER "
                                                    "BY MIESIAC"),
                                     {{QStringLiteral("a"), asset}, {QStringLiteral("k"), kind}}))
            s += r.str(QStringLiteral("UMORZENIE"));
        return s;
    }
    // One asset written off on the date through the whole dialogue.
    WriteOffOutcome writeOff(qint64 asset, const QDate& date)
    {
        MonthlyWriteOff w(place);
        // EXPECT rather than ASSERT, so a failed check is still followed by the save and the
        // caller tests its outcome.
        EXPECT_EQ(w.Begin(asset, {}), QList<qint64>{asset});
        EXPECT_TRUE(w.ConfirmDate(date));
        return w.WriteAll();
    }
};

TEST_F(MonthlyWriteOffTest, WritesBothKindsOfTheMonthInOneSave)
{
    const qint64 a = plannedAsset();
    {
        MonthlyWriteOff w(place);
        ASSERT_EQ(w.Begin(a, {}), QList<qint64>{a});
        // Begin has already locked the asset under the operator with the U mark. The lock lasts as
        // long as the window.
        EXPECT_EQ(locksOf(a), QStringList{QStringLiteral("ANNA:U")});
        // The first planned month, to its last day.
        EXPECT_EQ(w.proposedDate(), QDate(2010, 2, 28));
        ASSERT_TRUE(w.ConfirmDate(QDate(2010, 2, 28)));
        // Confirming also records the date as the fixture's last date used.
        EXPECT_EQ(lastDate, QDate(2010, 2, 28));
        ASSERT_EQ(w.rows().size(), 1);
        const WriteOffRow& r = w.rows().first();
        EXPECT_EQ(r.name, name(a));
        EXPECT_DOUBLE_EQ(r.book, 10.0);
        EXPECT_EQ(r.bookInfo, kMonthCorrect);
        EXPECT_DOUBLE_EQ(r.tax, 20.0);
        EXPECT_EQ(r.taxInfo, kMonthCorrect);

        // Both plans are written in the one save, one event each. The saved row leaves the list,
        // and with no row left the write-off is finished and the lock is gone.
        const WriteOffOutcome out = w.WriteAll();
        EXPECT_TRUE(out.saved);
        EXPECT_EQ(out.events, 2);
        EXPECT_TRUE(out.finished);
        EXPECT_TRUE(w.rows().isEmpty());
        EXPECT_TRUE(locksOf(a).isEmpty());
    }
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join('\n').toStdString();

    const QList<Row> book = eventsOf(a, EventType::BookWriteOff);
    ASSERT_EQ(book.size(), 1);
    const Row& b = book.first();
    EXPECT_EQ(b.str(QStringLiteral("KOMENTARZ")),
              QStringLiteral("Księgowe umorzenie miesięczne środka trwałego"));
    EXPECT_EQ(b.date(QStringLiteral("DATA1")), QDate(2010, 2, 28));
    EXPECT_EQ(b.str(QStringLiteral("ID_OPERATOR")), QStringLiteral("ANNA"));
    EXPECT_DOUBLE_EQ(b.num(QStringLiteral("KWOTA1")), 10.0);
    EXPECT_DOUBLE_EQ(b.num(QStringLiteral("KWOTA2")), 1.0);
    // KWOTA3 holds the year's write-offs so far, here only February's 10,00. March takes it to
    // 20,00.
    EXPECT_DOUBLE_EQ(b.num(QStringLiteral("KWOTA3")), 10.0);
    EXPECT_DOUBLE_EQ(b.num(QStringLiteral("KWOTA4")), 10.0);
    EXPECT_DOUBLE_EQ(b.num(QStringLiteral("KWOTA5")), 10.0);
    const QList<Row> tax = eventsOf(a, EventType::TaxWriteOff);
    ASSERT_EQ(tax.size(), 1);
    const Row& t = tax.first();
    EXPECT_EQ(t.str(QStringLiteral("KOMENTARZ")),
              QStringLiteral("Podatkowe umorzenie miesięczne środka trwałego"));
    EXPECT_DOUBLE_EQ(t.num(QStringLiteral("KWOTA1")), 20.0);
    EXPECT_DOUBLE_EQ(t.num(QStringLiteral("KWOTA2")), 0.0);
    EXPECT_DOUBLE_EQ(t.num(QStringLiteral("KWOTA3")), 20.0);
    EXPECT_DOUBLE_EQ(t.num(QStringLiteral("KWOTA4")), 20.0);
    EXPECT_DOUBLE_EQ(t.num(QStringLiteral("KWOTA6")), 20.0);

    Row asset = assetRow(a);
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("DOTYCHCZAS_UMORZ")), 10.0);
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("ZAKTUAL_UMORZ")), 10.0);
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("POD_DOT_UMORZ")), 20.0);
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("POD_ZAKTUAL_UMORZ")), 20.0);
    // February, the second character, has turned from planned to written. January stays as it was.
    EXPECT_EQ(states(a, kBookKind), QStringLiteral("NTUUUUUUUUUU"));
    EXPECT_EQ(states(a, kTaxKind), QStringLiteral("NTUUUUUUUUUU"));

    // March follows on: the year's write-offs and the accumulated depreciation grow.
    MonthlyWriteOff march(place);
    ASSERT_EQ(march.Begin(a, {}), QList<qint64>{a});
    EXPECT_EQ(march.proposedDate(), QDate(2010, 3, 31));
    ASSERT_TRUE(march.ConfirmDate(QDate(2010, 3, 31)));
    ASSERT_TRUE(march.WriteAll().saved);
    // Compares the newest book event, March's: 10,00 + 10,00 of the year and of the accumulated
    // depreciation. Tax goes 20,00 + 20,00 = 40,00.
    const Row second = eventsOf(a, EventType::BookWriteOff).last();
    EXPECT_DOUBLE_EQ(second.num(QStringLiteral("KWOTA3")), 20.0);
    EXPECT_DOUBLE_EQ(second.num(QStringLiteral("KWOTA5")), 20.0);
    EXPECT_DOUBLE_EQ(eventsOf(a, EventType::TaxWriteOff).last().num(QStringLiteral("KWOTA6")),
                     40.0);
    asset = assetRow(a);
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("ZAKTUAL_UMORZ")), 20.0);
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("POD_ZAKTUAL_UMORZ")), 40.0);
    EXPECT_EQ(states(a, kBookKind), QStringLiteral("NTTUUUUUUUUU"));
}

// With February written, only March is accepted. Each refusal below gives one message and leaves
// the write-off open and usable for another date.
TEST_F(MonthlyWriteOffTest, RefusedDatesKeepTheWindowOpen)
{
    const qint64 a = plannedAsset();
    // Writes February first, so the next write-off has a later month to expect. The messages of
    // that save are then cleared.
    ASSERT_TRUE(writeOff(a, QDate(2010, 2, 28)).saved);
    messages.clear();
    struct
    {
        const char* name;
        QDate date;
        QString message;
    } cases[] = {
        {"not a date", QDate(), kBadDate},
        {"before the year", QDate(2009, 12, 31), kWriteOffDateOutsideYear},
        {"after the year", QDate(2011, 1, 31), kWriteOffDateOutsideYear},
        {"February again", QDate(2010, 2, 15), kWrongWriteOffDate},
        {"April before March", QDate(2010, 4, 30), kWrongWriteOffDate},
    };
    MonthlyWriteOff w(place);
    ASSERT_EQ(w.Begin(a, {}), QList<qint64>{a});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        EXPECT_FALSE(w.ConfirmDate(c.date));
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        // No rows are filled by a refused date.
        EXPECT_TRUE(w.rows().isEmpty());
    }
    // Refusals do not release the lock. Only Close does.
    EXPECT_EQ(locksOf(a), QStringList{QStringLiteral("ANNA:U")});
    w.Close();
    EXPECT_TRUE(locksOf(a).isEmpty());
    // Two events remain, February's book and tax ones, so nothing was written by the refused
    // dates.
    EXPECT_EQ(writeOffCount(), 2);
}

// March would be the next month to write off, but once the firm is closed to its end (closed
// at another workstation, say) a write-off dated in it is refused as any operation is.
// An operation dated in May that recomputes the book plan (10,00 a month from February) adds
// what February to April planned and did not write off: 20,00 once February is written, 10,00
// once March is too.
TEST_F(MonthlyWriteOffTest, OpeningAdjustmentIsWhatTheMonthsBeforeTheOperationLeftUnwritten)
{
    const qint64 a = plannedAsset();
    const QDate may(2010, 5, 10);
    // Nothing written yet: February, March and April planned 10,00 each, 3 x 10,00 = 30,00.
    EXPECT_DOUBLE_EQ(ReadOpeningAdjustment(*db, a, Kind::Book, 2010, may), 30.0);
    ASSERT_TRUE(writeOff(a, QDate(2010, 2, 28)).saved);
    EXPECT_DOUBLE_EQ(ReadOpeningAdjustment(*db, a, Kind::Book, 2010, may), 20.0);
    ASSERT_TRUE(writeOff(a, QDate(2010, 3, 31)).saved);
    EXPECT_DOUBLE_EQ(ReadOpeningAdjustment(*db, a, Kind::Book, 2010, may), 10.0);
}

TEST_F(MonthlyWriteOffTest, DateInAClosedMonthIsRefused)
{
    const qint64 a = plannedAsset();
    ASSERT_TRUE(writeOff(a, QDate(2010, 2, 28)).saved);
    // Closes every year row to 31 March. March is the next month due, and its date is now refused
    // as lying in a closed month.
    db->exec(QStringLiteral("UPDATE F00001ST SET ZAMKNIETYDO = :d"),
             {{QStringLiteral("d"), QDate(2010, 3, 31)}});
    MonthlyWriteOff w(place);
    ASSERT_EQ(w.Begin(a, {}), QList<qint64>{a});
    messages.clear();
    EXPECT_FALSE(w.ConfirmDate(QDate(2010, 3, 31)));
    EXPECT_EQ(messages.texts(), QStringList{kDateInClosedMonth});
    w.Close();
    // Still only February's two events.
    EXPECT_EQ(writeOffCount(), 2);
}

TEST_F(MonthlyWriteOffTest, SelectionWritesTheWritableRowsAndKeepsTheOthers)
{
    // Planned with both kinds by determine below.
    const qint64 both = accepted();
    // Tax method without its start: planned by hand, written off in the book only.
    const qint64 bookOnly = accepted({{"POD_POCZ_AMORT", QVariant()}});
    const qint64 later = accepted();
    // bookOnly is left out of determine. Its plan rows and plan events are inserted by hand
    // instead.
    determine({both, later});
    // Starts the hand-written plan rows at identifier 1000, so they cannot clash with the rows
    // determine wrote. 2 kinds x 12 months give 24 rows.
    qint64 id = 1000;
    for (QChar kind : {kBookKind, kTaxKind})
        for (int month = 1; month <= 12; ++month)
            InsertRow(*db, QStringLiteral("F00006ST"),
                      {{"ID", id++},
                       {"ID_SRODKA", bookOnly},
                       {"ROK", 2010},
                       {"MIESIAC", month},
                       {"KWOTA", month == 1 ? 0.0 : 10.0},
                       {"RODZAJ_AMORT", QString(kind)},
                       {"UMORZENIE", QString(month == 1 ? kPeriodNone : kPeriodPlanned)}});
    // Plan events dated 1 February, like those determine writes for the other assets.
    event(bookOnly, EventType::BookPlan, QDate(2010, 2, 1));
    event(bookOnly, EventType::TaxPlan, QDate(2010, 2, 1));
    // An event on 10 March lies after the write-off date of 28 February, so this asset's row is
    // blocked in both kinds.
    event(later, EventType::PlaceChange, QDate(2010, 3, 10));

    MonthlyWriteOff w(place);
    // Passed as later, bookOnly, both, the assets come back as both, bookOnly, later. The rows
    // below are indexed in that order.
    ASSERT_EQ(w.Begin(0, {later, bookOnly, both}), (QList<qint64>{both, bookOnly, later}));
    EXPECT_EQ(w.proposedDate(), QDate(2010, 2, 28));
    ASSERT_TRUE(w.ConfirmDate(QDate(2010, 2, 28)));
    ASSERT_EQ(w.rows().size(), 3);
    EXPECT_EQ(w.rows().at(1).taxInfo, kNoTaxDepreciation);
    EXPECT_EQ(w.rows().at(2).bookInfo, kLaterOperations);
    EXPECT_EQ(w.rows().at(2).taxInfo, kLaterOperations);

    const WriteOffOutcome out = w.WriteAll();
    EXPECT_TRUE(out.saved);
    // 2 events for both, plus 1 book event for bookOnly, whose tax is not written. The blocked
    // asset adds none.
    EXPECT_EQ(out.events, 3);
    EXPECT_EQ(out.written, (QList<qint64>{both, bookOnly}));
    // Not finished, because the blocked row is still listed.
    EXPECT_FALSE(out.finished);
    // The blocked row stays with its reason, and its asset stays locked while it is shown.
    ASSERT_EQ(w.rows().size(), 1);
    EXPECT_EQ(w.rows().first().id, later);
    EXPECT_EQ(locksOf(later), QStringList{QStringLiteral("ANNA:U")});
    EXPECT_EQ(eventsOf(bookOnly, EventType::BookWriteOff).size(), 1);
    EXPECT_TRUE(eventsOf(bookOnly, EventType::TaxWriteOff).isEmpty());
    EXPECT_TRUE(eventsOf(later, EventType::BookWriteOff).isEmpty());

    w.Close();
    EXPECT_TRUE(locksOf(later).isEmpty());
}

TEST_F(MonthlyWriteOffTest, OneOffWritesWhatIsLeftInItsMonthOnly)
{
    // One-off method in both kinds, starting 1 May. A book write-down of 200,00 is taken off the
    // book amount.
    const QVariantMap oneOff{{"METODA_AMORT", "J"},
                             {"POD_METODA_AMORT", "J"},
                             {"POCZ_AMORTYZACJI", QDate(2010, 5, 1)},
                             {"POD_POCZ_AMORT", QDate(2010, 5, 1)},
                             {"ODPISY_AKT", 200.0}};
    const qint64 a = accepted(oneOff);
    const qint64 late = accepted(oneOff);

    MonthlyWriteOff w(place);
    ASSERT_EQ(w.Begin(a, {}), QList<qint64>{a});
    // The one-off's proposal is its start date itself, not the end of its month.
    EXPECT_EQ(w.proposedDate(), QDate(2010, 5, 1));
    // June, the month after the start: 1 200,00 less the write-down of 200,00 in the book,
    // the whole 1 200,00 in the tax.
    ASSERT_TRUE(w.ConfirmDate(QDate(2010, 6, 30)));
    // 1 200,00 - 200,00 = 1 000,00.
    EXPECT_DOUBLE_EQ(w.rows().first().book, 1000.0);
    EXPECT_DOUBLE_EQ(w.rows().first().tax, 1200.0);
    ASSERT_TRUE(w.WriteAll().saved);
    EXPECT_DOUBLE_EQ(eventsOf(a, EventType::BookWriteOff).first().num(QStringLiteral("KWOTA1")),
                     1000.0);
    EXPECT_DOUBLE_EQ(eventsOf(a, EventType::TaxWriteOff).first().num(QStringLiteral("KWOTA1")),
                     1200.0);
    EXPECT_DOUBLE_EQ(assetRow(a).num(QStringLiteral("ZAKTUAL_UMORZ")), 1000.0);

    // Depreciated: the asset is refused from now on.
    messages.clear();
    MonthlyWriteOff again(place);
    // Nothing is returned for an asset whose depreciation has ended, and it is not locked.
    EXPECT_TRUE(again.Begin(a, {}).isEmpty());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Amortyzacja środka została zakończona.")});

    // July is two months after the start.
    messages.clear();
    MonthlyWriteOff july(place);
    ASSERT_EQ(july.Begin(late, {}), QList<qint64>{late});
    // The one-off is accepted only in its start month and the month after, so 31 July is refused
    // for an asset starting in May.
    EXPECT_FALSE(july.ConfirmDate(QDate(2010, 7, 31)));
    EXPECT_EQ(messages.texts(), QStringList{kWrongWriteOffDate});
}

// 1,00 at 20 % from February, book and tax: 1,00 x 20 % x 11/12 = 0,1833 a year, 0,02 a
// month and -0,04 left over. December would take -0,04 + 0,02 = -0,02 and takes nothing:
// a year of write-offs never writes a negative amount and ends at 0,20.
TEST_F(MonthlyWriteOffTest, TinyAssetNeverWritesOffBelowZero)
{
    // 1,00 at 20 % in both kinds. The rest of the values come from the fixture.
    const qint64 a = plannedAsset({{"WARTOSC_POCZ", 1.0},
                                   {"WART_ZAKT", 1.0},
                                   {"STAWKA", 20.0},
                                   {"POD_WARTOSC_POCZ", 1.0},
                                   {"POD_WARTOSC_ZAKT", 1.0}});
    for (int month = 2; month <= 12; ++month) {
        SCOPED_TRACE(month);
        // Last day of each month from February to December, e.g. 1 February + 1 month - 1 day = 28
        // February.
        ASSERT_TRUE(writeOff(a, QDate(2010, month, 1).addMonths(1).addDays(-1)).saved);
    }
    for (int type : {EventType::BookWriteOff, EventType::TaxWriteOff}) {
        const QList<Row> written = eventsOf(a, type);
        ASSERT_EQ(written.size(), 11);
        // February to November, the first ten events, take 0,02 each. That is 10 x 0,02 = 0,20,
        // which is where the asset ends.
        for (int i = 0; i < 10; ++i)
            EXPECT_DOUBLE_EQ(written[i].num(QStringLiteral("KWOTA1")), 0.02) << "month " << i + 2;
        // December's event is still written, with 0,00.
        EXPECT_DOUBLE_EQ(written.last().num(QStringLiteral("KWOTA1")), 0.0);
    }
    EXPECT_DOUBLE_EQ(assetRow(a).num(QStringLiteral("ZAKTUAL_UMORZ")), 0.20);
    EXPECT_DOUBLE_EQ(assetRow(a).num(QStringLiteral("POD_ZAKTUAL_UMORZ")), 0.20);
}

TEST_F(MonthlyWriteOffTest, LaterEventRefusesTheCurrentRowAlone)
{
    const qint64 a = plannedAsset();
    // Dated after the 28 February write-off date, so the save is refused.
    event(a, EventType::PlaceChange, QDate(2010, 3, 10));
    MonthlyWriteOff w(place);
    ASSERT_EQ(w.Begin(a, {}), QList<qint64>{a});
    ASSERT_TRUE(w.ConfirmDate(QDate(2010, 2, 28)));
    // Writes the given asset alone, with no selection. A refusal shows the later event's date,
    // keeps the row and writes nothing.
    const WriteOffOutcome out = w.Write({}, a);
    EXPECT_TRUE(out.refused);
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Data operacji poprzedza datę kolejnych wydarzeń.\r\n"
                                         "Data ostatniej operacji : 10-03-2010")});
    EXPECT_EQ(w.rows().size(), 1);
    EXPECT_EQ(writeOffCount(), 0);
}

TEST_F(MonthlyWriteOffTest, AssetChangedMeanwhileLosesNothing)
{
    const qint64 a = plannedAsset();
    MonthlyWriteOff w(place);
    ASSERT_EQ(w.Begin(a, {}), QList<qint64>{a});
    ASSERT_TRUE(w.ConfirmDate(QDate(2010, 2, 28)));
    // Another workstation changes the accumulated depreciation while the list is shown.
    db->exec(QStringLiteral("UPDATE F00004ST SET ZAKTUAL_UMORZ = 5 WHERE ID = :a"),
             {{QStringLiteral("a"), a}});
    const WriteOffOutcome out = w.WriteAll();
    // The save is given up with an information window. The row stays listed, and neither plans nor
    // the changed asset are touched.
    EXPECT_FALSE(out.saved);
    EXPECT_FALSE(messages.ofKind(ScriptedMessages::Kind::InfoWindow).isEmpty());
    EXPECT_EQ(w.rows().size(), 1);
    EXPECT_EQ(writeOffCount(), 0);
    EXPECT_EQ(states(a, kBookKind), QStringLiteral("NUUUUUUUUUUU"));
    EXPECT_DOUBLE_EQ(assetRow(a).num(QStringLiteral("ZAKTUAL_UMORZ")), 5.0);
}

// The accounting order offered before the save.
struct RecordingOffer : WriteOffOrderOffer
{
    // What Offer returns. False makes the write-off give up the save.
    bool answer = true;
    QString message;
    int events = 0;
    QDate date;
    bool saved = false;
    // Records the message, the number of events about to be saved and the write-off date, then
    // answers as set.
    bool Offer(const QString& text, RowSet& e, const RowSet&, const QDate& d) override
    {
        message = text;
        events = e.size();
        date = d;
        return answer;
    }
    // Gives no row sets of its own to save with the write-off.
    QList<RowSet*> sets() override { return {}; }
    // Called only after a save. The test reads it to tell a given-up save from a done one.
    void Saved() override { saved = true; }
};

TEST_F(MonthlyWriteOffTest, OrderOfferedBeforeTheSaveMayGiveItUp)
{
    const qint64 a = plannedAsset();
    RecordingOffer offer;
    // Declines the order, so the first WriteAll saves nothing.
    offer.answer = false;
    MonthlyWriteOff w(place);
    w.SetOrderOffer(&offer);
    ASSERT_EQ(w.Begin(a, {}), QList<qint64>{a});
    ASSERT_TRUE(w.ConfirmDate(QDate(2010, 2, 28)));
    EXPECT_FALSE(w.WriteAll().saved);
    EXPECT_EQ(offer.message, QStringLiteral("Dokonano umorzenia."));
    EXPECT_EQ(offer.events, 2);
    EXPECT_EQ(offer.date, QDate(2010, 2, 28));
    EXPECT_FALSE(offer.saved);
    EXPECT_EQ(writeOffCount(), 0);

    // The same write-off, with its row still listed, saves once the order is accepted.
    offer.answer = true;
    EXPECT_TRUE(w.WriteAll().saved);
    EXPECT_TRUE(offer.saved);
    EXPECT_EQ(writeOffCount(), 2);
}

TEST_F(MonthlyWriteOffTest, WithoutTheRightNothingIsLocked)
{
    const qint64 a = plannedAsset();
    // Removes right 14 from the operator. Begin then refuses with the rights message before
    // locking anything.
    rights.missing = {14};
    MonthlyWriteOff w(place);
    EXPECT_TRUE(w.Begin(a, {}).isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Brak uprawnień")});
    EXPECT_TRUE(locksOf(a).isEmpty());
}

} // namespace
