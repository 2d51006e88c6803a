/*
 * Tests EventsOrder, which turns stored events of an asset into an order with a number. Prepare
 * refuses a single current event that already has an order or lies in a closed month. It also
 * refuses marked events whose dates differ, and refuses anything when the user lacks the right.
 * For marked events of one date, Prepare leaves out those that cannot be posted and lists them in
 * one info window. The draft then proposes the events' date, Confirm accepts it, and Save issues
 * the month's first number and links the posted event to the order.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/EventsOrder.h"
#include "support/StoreTestEnv.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// Orders numbered "$$$$/@@/PK/####" by month and the scheme "WSZYSTKO" posting acceptances
// ("P": 010 / 080) and book write-offs ("U": 401 / 071). The year is closed to 31 January.
class EventsOrderTest : public OperationFixture
{
protected:
    EventsOrderTest()
    {
        // Order numbering has to be stored before Save can hand out a number such as the one
        // checked in the marked-events test.
        InsertOrderNumbering(*db);
        InsertPostingScheme(
            *db, 1, QStringLiteral("WSZYSTKO"),
            {{1, "P", "010", "080", "Pozycja #"}, {5, "U", "401", "071", "Pozycja #"}});
        // Every event stored in these tests belongs to this one asset, accepted through the
        // fixture.
        a = accepted();
    }

    // A stored event of the asset: its ID.
    qint64 stored(int type, const QDate& date, double amount, const QVariantMap& more = {})
    {
        // Each call pre-increments m_event, so the first event gets ID 501 and every later one a
        // distinct ID. The map from more is inserted after the defaults, so it adds columns such
        // as LONG2 and replaces any default of the same key.
        QVariantMap row{{"ID", ++m_event}, {"ID_SRODKA", a},   {"TYP", type},
                        {"DATA1", date},   {"KWOTA1", amount}, {"KOMENTARZ", "Wydarzenie"}};
        row.insert(more);
        InsertRow(*db, QStringLiteral("F00007ST"), row);
        return m_event;
    }

    qint64 a = 0;
    // The last event ID handed out; stored() raises it before use, so the IDs never clash within a
    // test.
    qint64 m_event = 500;
};

TEST_F(EventsOrderTest, TheCurrentEventIsRefusedWithAnOrderOrInAClosedMonth)
{
    // Each case names its event's extra columns and the only message expected when Prepare refuses
    // it.
    const struct
    {
        const char* name;
        QDate date;
        QVariantMap more;
        QString message;
    } cases[] = {
        {"has an order", QDate(2010, 2, 28), {{"LONG2", 7}}, kEventHasOrder},
        {"closed month", QDate(2010, 1, 31), {}, kEventOfClosedMonth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message list is cleared per case, so the check on its texts sees just this case's
        // refusal.
        messages.clear();
        // 28 February lies after the closed 31 January, so the first case is refused only because
        // LONG2 is set, and the second only because of its date.
        const qint64 e = stored(EventType::BookWriteOff, c.date, 10.0, c.more);
        EventsOrder order(place);
        // The marked list is empty and e is passed as the current event, so only that event is
        // judged.
        EXPECT_FALSE(order.Prepare({}, e));
        EXPECT_EQ(messages.texts(), QStringList{c.message});
    }
}

TEST_F(EventsOrderTest, MarkedEventsOfOneDateLeaveOutWhatCannotBePosted)
{
    const QDate day(2010, 2, 28);
    const qint64 writeOff = stored(EventType::BookWriteOff, day, 10.00);
    const qint64 plan = stored(EventType::BookPlan, day, 120.00);
    const qint64 ordered = stored(EventType::BookWriteOff, day, 10.00, {{"LONG2", 7}});
    const qint64 opening = stored(EventType::Acceptance, day, 1200.00);
    const qint64 another = stored(EventType::BookWriteOff, QDate(2010, 3, 31), 10.00);

    // 28 February and 31 March differ, so Prepare refuses before any event is judged on its own.
    EventsOrder differing(place);
    EXPECT_FALSE(differing.Prepare({writeOff, another}, std::nullopt));
    EXPECT_EQ(messages.texts(), QStringList{kEventDatesDiffer});
    messages.clear();

    EventsOrder order(place);
    // The IDs are passed in a different order from the order in which the info window's lines are
    // expected.
    ASSERT_TRUE(order.Prepare({opening, ordered, plan, writeOff}, std::nullopt));
    const QList<ScriptedMessages::Message> windows =
        messages.ofKind(ScriptedMessages::Kind::InfoWindow);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].window.caption, kEventsLeftOutCaption);
    EXPECT_EQ(windows[0].window.text, kEventsLeftOut);
    const QString asset = name(a);
    EXPECT_EQ(windows[0].window.info,
              (QStringList{asset + " - Wydarzenie - typ wydarzenia niezgodny z operacją",
                           asset + " - Wydarzenie - PK stworzone",
                           asset + " - Wydarzenie - środek z bilansem otwarcia"}));

    // The dialog proposes the events' date; the one write-off left is posted and saved.
    OrderInput in = order.draft().proposal();
    // The proposal takes the date all the marked events share.
    EXPECT_EQ(in.issueDate, day);
    // None means Confirm rejected no field.
    ASSERT_EQ(order.draft().Confirm(in), OrderField::None);
    const std::optional<IssuedOrder> saved = order.Save();
    ASSERT_TRUE(saved);
    // This is the first number for February 2010 under the numbering inserted in the constructor.
    EXPECT_EQ(saved->number, QStringLiteral("2010/02/PK/0001"));
    // Save stores the new order's ID in the LONG2 column of the one write-off that was kept.
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT LONG2 FROM F00007ST WHERE ID = :id"), {{"id", writeOff}})
            .toLongLong(),
        saved->id);
    // Exactly one F00009ST row points to the order through IDPK.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00009ST WHERE IDPK = :id"),
                         {{"id", saved->id}})
                  .toInt(),
              1);
    // The left-out acceptance gets no order ID, so a left-out event stays untouched by Save.
    EXPECT_TRUE(
        db->scalar(QStringLiteral("SELECT LONG2 FROM F00007ST WHERE ID = :id"), {{"id", opening}})
            .isNull());
}

TEST_F(EventsOrderTest, WithoutTheRightNothingIsPrepared)
{
    // Without the order right, Prepare is refused before the event is judged, and only the rights
    // message appears.
    rights.missing << kRightIssueOrder;
    EventsOrder order(place);
    EXPECT_FALSE(order.Prepare({}, stored(EventType::BookWriteOff, QDate(2010, 2, 28), 10.0)));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Brak uprawnień")});
}

} // namespace
