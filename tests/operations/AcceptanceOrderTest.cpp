/*
 * Tests that accepting assets, and saving other operations, go together with their accounting
 * order. The fixture gives acceptance numbering 'A', order numbering and one posting scheme, and
 * `always()` routes every order through `ConfirmingFace`. `SingleAcceptance`, `MarkedAcceptance`
 * and `SaveWithOrder` then run against `place`. The tests check the row counts in the event,
 * order-line, document and asset tables, and show that a failed save or an abandoned order leaves
 * all of them untouched. The assertions read the tables directly with `rows()`.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/Acceptance.h"
#include "operations/OperationOrder.h"
#include "operations/OperationRun.h"
#include "postings/AccountingOrders.h"
#include "store/RowSet.h"
#include "store/TableDef.h"
#include "support/StoreTestEnv.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// The order dialog confirmed as proposed, or given up.
class ConfirmingFace : public OrderDialogFace
{
public:
    // The answer the dialog gives. `Made` first confirms the draft's own proposal, while
    // `Abandoned` or `Cancelled` come back unchanged.
    OrderDialogResult result = OrderDialogResult::Made;
    // Counts the calls to `Show`, so a test can prove the order dialog was offered, or that it
    // never was.
    int shown = 0;
    OrderDialogResult Show(OrderDraft& draft) override
    {
        ++shown;
        // If confirming the proposal reports a field (anything but `OrderField::None`), the draft
        // was not accepted, so the dialog answers `Cancelled` rather than `Made`.
        if (result == OrderDialogResult::Made &&
            draft.Confirm(draft.proposal()) != OrderField::None)
            return OrderDialogResult::Cancelled;
        return result;
    }
};

// Acceptances with automatic "OT" numbers, orders numbered "$$$$/@@/PK/####" by month, and
// the scheme "PRZYJĘCIA": debit "010", credit "080" with the initial value.
class AcceptanceOrderTest : public OperationFixture
{
protected:
    AcceptanceOrderTest()
    {
        acceptanceNumbering('A');
        InsertOrderNumbering(*db);
        InsertPostingScheme(*db, 1, QStringLiteral("PRZYJĘCIA"),
                            {{1, "P", "010", "080", "Przyjęcie #"}});
    }
    // Answers `{true, false}` go straight to the dialog with no question, unlike
    // `AskedAndDeclined`, where `{false, true}` asks first. `face` is a fixture member, so the
    // pointer outlives every run in a test.
    OrderAnswers always() { return OrderAnswers{{true, false}, &face}; }
    // Counts the rows of a table, pasting an optional condition after `WHERE`. For example,
    // `rows("F00007ST", "LONG2 IS NULL")` runs `SELECT COUNT(*) FROM F00007ST WHERE LONG2 IS
    // NULL`.
    int rows(const char* table, const QString& where = {})
    {
        return db
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                         .arg(QLatin1String(table),
                              where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toInt();
    }

    ConfirmingFace face;
};

TEST_F(AcceptanceOrderTest, MarkedAssetsWithDocumentsArePostedInOneOrder)
{
    const qint64 a1 = asset();
    // `BOB` 'T' marks an opening balance, which gets no document and so no order line.
    const qint64 opening = asset({{"BOB", "T"}});
    const qint64 a2 = asset({{"WARTOSC_POCZ", 850.50}, {"WART_ZAKT", 850.50}});
    MarkedAcceptance acceptance(place);
    acceptance.run().SetOrderAnswers(always());
    // `Begin` returns the ids it will go on with; 3 means none of the three was dropped.
    ASSERT_EQ(acceptance.Begin({a1, opening, a2}).size(), 3);
    ASSERT_TRUE(acceptance.dateQuestion().Confirm(QDate(2010, 2, 1)));
    ASSERT_TRUE(acceptance.Accept());
    ASSERT_TRUE(acceptance.order());
    // Numbered by the month of the 1 February 2010 date, and it is the first order of that month.
    EXPECT_EQ(acceptance.order()->number, QStringLiteral("2010/02/PK/0001"));
    const qint64 order = acceptance.order()->id;
    // One line per asset with a document: 1200.00 and 850.50.
    const QList<Row> lines = db->rows(
        QStringLiteral("SELECT IDWYD, KWOTA, OPERACJA FROM F00009ST WHERE IDPK = :id ORDER BY ID"),
        {{"id", order}});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].num(QStringLiteral("KWOTA")), 1200.00);
    EXPECT_EQ(lines[0].str(QStringLiteral("OPERACJA")), QStringLiteral("Przyjęcie Środek 1"));
    EXPECT_EQ(lines[1].num(QStringLiteral("KWOTA")), 850.50);
    // Events are tied to their order through `LONG2`. Only the two assets with documents carry it.
    EXPECT_EQ(rows("F00007ST", QStringLiteral("LONG2 = %1").arg(order)), 2);
    // The opening balance is in the books already.
    EXPECT_EQ(rows("F00007ST", QStringLiteral("ID_SRODKA = %1 AND LONG2 IS NULL").arg(opening)), 1);
}

TEST_F(AcceptanceOrderTest, NeitherTheOrderNorTheAcceptanceWithoutTheOther)
{
    const qint64 a = asset();
    SingleAcceptance acceptance(place);
    acceptance.run().SetOrderAnswers(always());
    ASSERT_TRUE(acceptance.Begin(a));
    // Another workstation changes the asset: the acceptance cannot be saved, nor its order.
    db->exec(QStringLiteral("UPDATE F00004ST SET UWAGI = 'zmiana' WHERE ID = :id"), {{"id", a}});
    // The asset changed under the lock, so the save fails even though the order dialog had already
    // run.
    EXPECT_FALSE(acceptance.Accept({QDate(2010, 2, 1)}).accepted);
    EXPECT_EQ(face.shown, 1);
    // None of the four tables gains a row: the order and the acceptance are written together or
    // not at all.
    EXPECT_EQ(rows("F00008ST"), 0);
    EXPECT_EQ(rows("F00009ST"), 0);
    EXPECT_EQ(rows("F00010ST"), 0);
    EXPECT_EQ(rows("F00007ST"), 0);

    // The next try saves both.
    const auto out = acceptance.Accept({QDate(2010, 2, 1)});
    ASSERT_TRUE(out.accepted);
    ASSERT_TRUE(out.order);
    EXPECT_EQ(rows("F00008ST"), 1);
    // The order has exactly one line, for the single asset.
    EXPECT_EQ(rows("F00009ST", QStringLiteral("IDPK = %1").arg(out.order->id)), 1);
}

TEST_F(AcceptanceOrderTest, AnOrderGivenUpGivesUpTheAcceptance)
{
    const qint64 a = asset();
    // Giving up the order dialog must also give up the acceptance itself.
    face.result = OrderDialogResult::Abandoned;
    SingleAcceptance acceptance(place);
    acceptance.run().SetOrderAnswers(always());
    ASSERT_TRUE(acceptance.Begin(a));
    EXPECT_FALSE(acceptance.Accept({QDate(2010, 2, 1)}).accepted);
    EXPECT_EQ(rows("F00007ST"), 0);
    EXPECT_EQ(rows("F00008ST"), 0);
    // An empty `KOD` means the asset was never marked accepted (acceptance sets 'P', see
    // `AcceptanceTest`).
    EXPECT_TRUE(db->firstRow(QStringLiteral("SELECT KOD FROM F00004ST WHERE ID = :id"), {{"id", a}})
                    ->str(QStringLiteral("KOD"))
                    .isEmpty());
}

TEST_F(AcceptanceOrderTest, NoOfferWithoutADocument)
{
    const struct
    {
        const char* name;
        QVariantMap asset;
        int missingRight;
    } cases[] = {{"opening balance", {{"BOB", "T"}}, 0}, {"no printing right", {}, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared on every pass, so the first case runs with all rights and the second does not
        // inherit a stale set.
        rights.missing.clear();
        if (c.missingRight)
            rights.missing << c.missingRight;
        const qint64 a = asset(c.asset);
        SingleAcceptance acceptance(place);
        acceptance.run().SetOrderAnswers(always());
        ASSERT_TRUE(acceptance.Begin(a));
        const auto out = acceptance.Accept({QDate(2010, 2, 1)});
        EXPECT_TRUE(out.accepted);
        EXPECT_FALSE(out.order);
    }
    // Across both cases the dialog was never reached and no order was written.
    EXPECT_EQ(face.shown, 0);
    EXPECT_EQ(rows("F00008ST"), 0);
}

TEST_F(AcceptanceOrderTest, AskedAndDeclined)
{
    const qint64 a = asset();
    // The console answers "No" to the question that asks whether to issue an order.
    messages.answer(false);
    SingleAcceptance acceptance(place);
    // `{false, true}` asks first, unlike `always()`, so the only question recorded is the order
    // offer.
    acceptance.run().SetOrderAnswers({{false, true}, &face});
    ASSERT_TRUE(acceptance.Begin(a));
    const auto out = acceptance.Accept({QDate(2010, 2, 1)});
    EXPECT_TRUE(out.accepted);
    EXPECT_EQ(messages.questions(),
              QStringList{QStringLiteral(
                  "Dokonano przyjęcia.\r\nCzy chcesz wystawić polecenie księgowania ?")});
    EXPECT_EQ(face.shown, 0);
    EXPECT_EQ(rows("F00008ST"), 0);
    // The acceptance event is saved but stays unposted, because it has no `LONG2`.
    EXPECT_EQ(rows("F00007ST", QStringLiteral("LONG2 IS NULL")), 1);
}

// The save an operation such as the monthly write-off makes with its order: the events it
// names are posted, the other sets are written in the same save, and an order given up
// writes nothing at all.
TEST_F(AcceptanceOrderTest, AnOperationSavesItsSetsWithTheOrderOfTheEventsItNames)
{
    // A second scheme line, for `WYDARZENIE` 5, which matches the 5 that the `OperationOrder`
    // below opens with.
    InsertRow(*db, QStringLiteral("F00014ST"),
              {{"ID", 2},
               {"ID_WZORCA", 1},
               {"WYDARZENIE", 5},
               {"KWOTA", "U"},
               {"KONTO_WINIEN", "401"},
               {"KONTO_MA", "071"},
               {"MNOZNIK", 1.0},
               {"OPIS_OPERACJI", "Umorzenie #"}});
    const qint64 a = asset();
    // `Abandoned` runs first, so its pass must leave every table empty. Only then can the `Made`
    // pass expect 2 events and order number 0001.
    for (const OrderDialogResult result : {OrderDialogResult::Abandoned, OrderDialogResult::Made}) {
        SCOPED_TRACE(int(result));
        face.result = result;
        // Built fresh on each pass, so nothing saved or given up earlier carries over.
        RowSet events(QStringLiteral("F00007ST")), assets(QStringLiteral("F00004ST"));
        for (const auto& [id, amount] : {std::pair{501, 100.00}, std::pair{502, 25.50}}) {
            Row e;
            e.set(QStringLiteral("ID"), id);
            e.set(QStringLiteral("ID_SRODKA"), a);
            e.set(QStringLiteral("TYP"), int(EventType::BookWriteOff));
            e.set(QStringLiteral("DATA1"), QDate(2010, 2, 28));
            e.set(QStringLiteral("KWOTA1"), amount);
            events.append(e);
        }
        // `adopt` returns the index of the stored row in the set, and `update` marks it changed.
        const int i =
            assets.adopt(*db->firstRow(QStringLiteral("SELECT * FROM F00004ST WHERE ID = :id"),
                                       {{"id", a}}, FindTable(QStringLiteral("F00004ST"))));
        Row change;
        change.set(QStringLiteral("UWAGI"), QStringLiteral("umorzony"));
        assets.update(i, change);

        OperationRun run(place);
        run.SetOrderAnswers(always());
        // Posts only event 502. Event 501 is saved with the sets but gets no order line.
        const OperationOrder order{
            5, QStringLiteral("Dokonano umorzenia."), QDate(2010, 2, 28), &events, &assets, {502}};
        // Saves the asset and event sets in one save, with the order.
        const OrderedSave saved = SaveWithOrder(run, order, {&assets, &events});
        if (result == OrderDialogResult::Abandoned) {
            EXPECT_TRUE(saved.abandoned);
            EXPECT_FALSE(saved.saved);
            EXPECT_EQ(rows("F00007ST"), 0);
            EXPECT_EQ(rows("F00004ST", QStringLiteral("UWAGI = 'umorzony'")), 0);
            EXPECT_EQ(rows("F00008ST"), 0);
            continue;
        }
        ASSERT_TRUE(saved.saved);
        ASSERT_TRUE(saved.order);
        // Still 0001, since the abandoned pass took no number.
        EXPECT_EQ(saved.order->number, QStringLiteral("2010/02/PK/0001"));
        // Both events and the asset are saved; only event 502 is posted, with its 25.50.
        EXPECT_EQ(rows("F00007ST"), 2);
        EXPECT_EQ(rows("F00004ST", QStringLiteral("UWAGI = 'umorzony'")), 1);
        EXPECT_EQ(rows("F00007ST", QStringLiteral("LONG2 = %1").arg(saved.order->id)), 1);
        EXPECT_EQ(rows("F00007ST", QStringLiteral("ID = 501 AND LONG2 IS NULL")), 1);
        const QList<Row> lines =
            db->rows(QStringLiteral("SELECT IDWYD, KWOTA FROM F00009ST WHERE IDPK = :id"),
                     {{"id", saved.order->id}});
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].integer(QStringLiteral("IDWYD")), 502);
        EXPECT_EQ(lines[0].num(QStringLiteral("KWOTA")), 25.50);
    }
}

// A monthly write-off offered with the only scheme, which posts acceptances alone: the scheme
// is refused; cancelling the dialog saves the write-off without an order.
TEST_F(AcceptanceOrderTest, AnAcceptanceSchemeCannotPostAWriteOff)
{
    const qint64 a = asset();
    RowSet events(QStringLiteral("F00007ST"));
    Row e;
    e.set(QStringLiteral("ID"), 601);
    e.set(QStringLiteral("ID_SRODKA"), a);
    e.set(QStringLiteral("TYP"), int(EventType::BookWriteOff));
    e.set(QStringLiteral("DATA1"), QDate(2010, 2, 28));
    e.set(QStringLiteral("KWOTA1"), 10.00);
    events.append(e);
    OperationRun run(place);
    run.SetOrderAnswers(always());
    // An order with no asset set and no named events, offered with only the acceptance scheme.
    const OrderedSave saved = SaveWithOrder(
        run, {5, QStringLiteral("Dokonano umorzenia."), QDate(2010, 2, 28), &events}, {&events});
    EXPECT_EQ(face.shown, 1);
    // The dialog was shown once, refused the scheme with this message, and ended as a cancel.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Błędny wzorzec.")});
    EXPECT_TRUE(saved.saved);
    EXPECT_FALSE(saved.order);
    // Cancelling still saves the write-off, only without `LONG2`.
    EXPECT_EQ(rows("F00007ST", QStringLiteral("ID = 601 AND LONG2 IS NULL")), 1);
    EXPECT_EQ(rows("F00008ST"), 0);
}

} // namespace
