/*
 * Tests OrderDraft and AccountingOrderOffer. OrderDraft turns the operation's events into an
 * accounting order, a header and lines built from a chosen scheme. AccountingOrderOffer decides,
 * from flags and a right, whether to show the order dialog after an operation. OrdersFixture
 * supplies the firm database, the workplace, the events set and stubs for messages, rights and the
 * dialog face. Each draft test follows the same order: proposal() gives defaults, the test edits
 * the OrderInput, and Confirm is called. Confirm either returns the offending field with a single
 * message and keeps nothing, or fills headers and lines in memory and links the event. Only
 * ApplyChanges writes the tables, and Discard undoes a confirmed draft.
 */
#include "OrdersFixture.h"

#include "common/Domain.h"
#include "store/Database.h"
#include "store/SaveOperation.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// The proposal uses this day for both the issue and posting dates. The refusal cases measure issue
// dates against it.
const QDate kEventDay(2003, 3, 10);

// An acceptance of 1000.00 on 10 March 2003 (document 1) with the scheme "PRZYJĘCIA":
// "010-$$$" debit and "080" credit.
class OrderDraftTest : public OrdersFixture
{
protected:
    // Template type 1 matches the type list {1} in source(). The value-change test pairs 7 with 7
    // the same way. The event is acceptance document 1 of 1000.
    OrderDraftTest()
    {
        acceptances = scheme(QStringLiteral("PRZYJĘCIA"),
                             {Template(1, 'P', "010-$$$", "080", 1, "Przyjęcie @")});
        event = newEvent(EventType::Acceptance, 1, kEventDay, 1000, {{"LONG4", 1}});
    }
    // The source gives the draft the fixture's events set, the type list {1} and the event day.
    // The draft links the events it posts and restores them on Discard.
    OrderSource source() { return OrderSource{&events, nullptr, {1}, kEventDay}; }
    // Switching to manual numbering makes Confirm check typed numbers against stored documents;
    // the refusal cases need this.
    void manualNumbering() { firm->exec(QStringLiteral("UPDATE F00015ST SET NUMERAUTO = 'R'")); }

    qint64 acceptances = 0;
    qint64 event = 0;
};

// Schemes are ordered by name rather than by creation: AMORTYZACJA is made after PRZYJĘCIA yet is
// proposed first. With automatic numbering the typed number is "0" and the real one is shown
// beside it, 0001 because March has no PK document yet.
TEST_F(OrderDraftTest, ProposesTheEventDateAndTheFirstScheme)
{
    // Schemes are offered by name: "AMORTYZACJA" before "PRZYJĘCIA".
    const qint64 first = scheme(QStringLiteral("AMORTYZACJA"), {});
    OrderDraft draft(workplace, source());
    const OrderInput in = draft.proposal();
    EXPECT_EQ(in.issueDate, kEventDay);
    EXPECT_EQ(in.postingDate, kEventDay);
    EXPECT_EQ(in.scheme, first);
    EXPECT_EQ(in.number, QStringLiteral("0"));
    EXPECT_TRUE(in.print);
    EXPECT_TRUE(draft.automaticNumbering());
    // The next number of March, shown beside the field.
    EXPECT_EQ(draft.shownNumber(QString(), kEventDay).text, QStringLiteral("2003/03/PK/0001"));
}

// change spoils one field of a valid input; field and message are what Confirm must report.
struct RefusalCase
{
    const char* name;
    std::function<void(OrderInput&)> change;
    OrderField field;
    const char* message;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class OrderDialogChecks : public OrderDraftTest, public ::testing::WithParamInterface<RefusalCase>
{
};

// A stored PK numbered 7 and a typed number of 8 make the input valid. Each case then breaks
// exactly one field, and every refusal must leave the draft, its sets and the event untouched.
TEST_P(OrderDialogChecks, RefuseKeepsNothing)
{
    manualNumbering();
    document(QStringLiteral("PK"), 50, QDate(2003, 3, 3), 7, QStringLiteral("2003/03/PK/0007"));
    OrderDraft draft(workplace, source());
    OrderInput in = draft.proposal();
    in.number = QStringLiteral("8");
    GetParam().change(in);
    EXPECT_EQ(draft.Confirm(in), GetParam().field);
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_FALSE(draft.made());
    EXPECT_TRUE(draft.headers().isEmpty());
    EXPECT_TRUE(draft.lines().isEmpty());
    EXPECT_TRUE(events.at(0).isNull(QStringLiteral("LONG2")));
}

// The closed-month case shows February 2003 closed in the fixture. Issuing on 9 March fails
// because the event is dated 10 March. Posting on 11 March fails when issuing on 12 March. "7"
// collides with the stored document.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderDialogChecks,
    ::testing::Values(
        RefusalCase{"no_number", [](OrderInput& in) { in.number.clear(); }, OrderField::Number,
                    "Brak numeru dokumentu."},
        RefusalCase{"no_issue_date", [](OrderInput& in) { in.issueDate = {}; },
                    OrderField::IssueDate, "Błędna data."},
        RefusalCase{"issue_date_of_next_year",
                    [](OrderInput& in) { in.issueDate = QDate(2004, 1, 5); }, OrderField::IssueDate,
                    "Data spoza bieżącego roku obrachunkowego."},
        RefusalCase{"issue_date_in_closed_month",
                    [](OrderInput& in) { in.issueDate = QDate(2003, 2, 28); },
                    OrderField::IssueDate, "Data z zamkniętego miesiąca."},
        RefusalCase{"issue_date_a_day_before_the_event",
                    [](OrderInput& in) { in.issueDate = QDate(2003, 3, 9); }, OrderField::IssueDate,
                    "Data wystawienia PK poprzedza datę wydarzenia z nim związanego.\r\n"
                    "Data wydarzenia : 10-03-2003"},
        RefusalCase{"no_posting_date", [](OrderInput& in) { in.postingDate = {}; },
                    OrderField::PostingDate, "Błędna data."},
        RefusalCase{"posting_date_of_next_year",
                    [](OrderInput& in) { in.postingDate = QDate(2004, 1, 1); },
                    OrderField::PostingDate, "Data spoza bieżącego roku obrachunkowego."},
        RefusalCase{"posting_before_issue",
                    [](OrderInput& in) {
                        in.issueDate = QDate(2003, 3, 12);
                        in.postingDate = QDate(2003, 3, 11);
                    },
                    OrderField::PostingDate, "Data księgowania PK poprzedza datę wystawienia PK."},
        RefusalCase{"no_scheme", [](OrderInput& in) { in.scheme.reset(); }, OrderField::Scheme,
                    "Błędny wzorzec."},
        RefusalCase{"typed_number_taken", [](OrderInput& in) { in.number = QStringLiteral("7"); },
                    OrderField::Number, "Numer dokumentu musi być unikalny."}));

// Confirm links the event in the in-memory set only, so F00008ST stays empty until ApplyChanges
// stores the event, header and lines together. Placeholders are filled from the event: "010-$$$"
// becomes "010-005" and "Przyjęcie @" becomes "Przyjęcie KOP/1".
TEST_F(OrderDraftTest, OrderOnTheEventDateIsSavedWithTheEvent)
{
    OrderDraft draft(workplace, source());
    OrderInput in = draft.proposal();
    in.postingDate = QDate(2003, 3, 31);
    in.print = false;
    ASSERT_EQ(draft.Confirm(in), OrderField::None);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    // Events are changed in the operation's own set; nothing is stored yet.
    EXPECT_EQ(events.at(0).integer(QStringLiteral("LONG2")), draft.id());
    EXPECT_EQ(count(QStringLiteral("F00008ST")), 0);

    ApplyChanges(*firm, {&events, &draft.headers(), &draft.lines()});
    const Row h = storedRow(QStringLiteral("F00008ST"), draft.id());
    EXPECT_EQ(h.str(QStringLiteral("NUMERDOK")), QStringLiteral("2003/03/PK/0001"));
    EXPECT_EQ(h.integer(QStringLiteral("NUMER")), 1);
    EXPECT_EQ(h.str(QStringLiteral("SYMBOL")), QStringLiteral("PK"));
    EXPECT_EQ(h.date(QStringLiteral("DATAWYST")), kEventDay);
    EXPECT_EQ(h.date(QStringLiteral("DATAKSIEG")), QDate(2003, 3, 31));
    EXPECT_EQ(h.str(QStringLiteral("IDUZYTK")), QStringLiteral("ANNA"));
    EXPECT_EQ(h.str(QStringLiteral("NAZWAOP")), QStringLiteral("Anna Nowak"));
    EXPECT_EQ(h.str(QStringLiteral("ZAKSIEGOWANE")), QStringLiteral("N"));
    const QList<Row> lines = firm->rows(QStringLiteral("SELECT * FROM F00009ST"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].integer(QStringLiteral("IDPK")), draft.id());
    EXPECT_EQ(lines[0].str(QStringLiteral("OPERACJA")), QStringLiteral("Przyjęcie KOP/1"));
    EXPECT_EQ(lines[0].str(QStringLiteral("KONTOWN")), QStringLiteral("010-005"));
    EXPECT_EQ(lines[0].str(QStringLiteral("KONTOMA")), QStringLiteral("080"));
    EXPECT_EQ(lines[0].num(QStringLiteral("KWOTA")), 1000.0);
    EXPECT_EQ(lines[0].integer(QStringLiteral("IDWYD")), event);
    const Row e = storedRow(QStringLiteral("F00007ST"), event);
    // The saved event points to the order and takes its issue date in DATA3 and its posting date
    // in DATA4.
    EXPECT_EQ(e.integer(QStringLiteral("LONG2")), draft.id());
    EXPECT_EQ(e.date(QStringLiteral("DATA3")), kEventDay);
    EXPECT_EQ(e.date(QStringLiteral("DATA4")), QDate(2003, 3, 31));
    // issued() hands the caller the final number and the print choice, false as set above.
    const std::optional<IssuedOrder> issued = draft.issued();
    ASSERT_TRUE(issued);
    EXPECT_EQ(issued->number, QStringLiteral("2003/03/PK/0001"));
    EXPECT_FALSE(issued->print);
}

// Identifiers are taken at save time, not at Confirm. The row with ID 41, stored after Confirm,
// pushes our two lines to 42 and 43.
TEST_F(OrderDraftTest, LinesTakeTheNextIdentifiersWhenSaved)
{
    newEvent(EventType::Acceptance, 2, kEventDay, 500, {{"LONG4", 2}});
    OrderDraft draft(workplace, source());
    ASSERT_EQ(draft.Confirm(draft.proposal()), OrderField::None);
    // Another workstation saved a line of its own order meanwhile.
    InsertRow(*firm, QStringLiteral("F00009ST"), {{"ID", 41}, {"IDPK", 999}, {"KWOTA", 1.0}});
    ApplyChanges(*firm, {&events, &draft.headers(), &draft.lines()});
    const QList<Row> ours =
        firm->rows(QStringLiteral("SELECT ID, KWOTA FROM F00009ST WHERE IDPK = :id ORDER BY ID"),
                   {{"id", draft.id()}});
    ASSERT_EQ(ours.size(), 2);
    EXPECT_EQ(ours[0].integer(QStringLiteral("ID")), 42);
    EXPECT_EQ(ours[1].integer(QStringLiteral("ID")), 43);
}

// With multiplier 0 no line has an amount. Confirm then refuses at the scheme field rather than
// issuing an empty order.
TEST_F(OrderDraftTest, NoLinesNoOrder)
{
    // Half of nothing: the multiplier 0 makes every amount 0.
    const qint64 zero =
        scheme(QStringLiteral("ZERO"), {Template(1, 'P', "010", "080", 0, "Przyjęcie @")});
    OrderDraft draft(workplace, source());
    OrderInput in = draft.proposal();
    in.scheme = zero;
    EXPECT_EQ(draft.Confirm(in), OrderField::Scheme);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Brak pozycji w poleceniu księgowania.")});
    EXPECT_TRUE(draft.headers().isEmpty());
    EXPECT_TRUE(events.at(0).isNull(QStringLiteral("LONG2")));
}

// The template is for type 5 while the source lists type 1, so the scheme is rejected as wrong for
// these events.
TEST_F(OrderDraftTest, AWriteOffSchemeCannotPostAnAcceptance)
{
    const qint64 writeOffs =
        scheme(QStringLiteral("UMORZENIA"), {Template(5, 'U', "401", "071", 1, "#")});
    OrderDraft draft(workplace, source());
    OrderInput in = draft.proposal();
    in.scheme = writeOffs;
    EXPECT_EQ(draft.Confirm(in), OrderField::Scheme);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Błędny wzorzec.")});
}

// Discard after a successful Confirm clears the headers and lines and removes the order's link and
// date from the event.
TEST_F(OrderDraftTest, DiscardLeavesTheEventsAwaitingAnOrder)
{
    OrderDraft draft(workplace, source());
    ASSERT_EQ(draft.Confirm(draft.proposal()), OrderField::None);
    draft.Discard();
    EXPECT_FALSE(draft.made());
    EXPECT_TRUE(draft.headers().isEmpty());
    EXPECT_TRUE(draft.lines().isEmpty());
    EXPECT_TRUE(events.at(0).isNull(QStringLiteral("LONG2")));
    EXPECT_TRUE(events.at(0).isNull(QStringLiteral("DATA3")));
}

// The acceptance event is cleared so the change event sits at index 0. Its own DATA3 and DATA4 of
// 1 April survive saving, whereas an acceptance takes the order's dates.
TEST_F(OrderDraftTest, AChangeOfValueKeepsTheMonthsItActsFrom)
{
    events.clear();
    const qint64 change =
        newEvent(EventType::InitialValueChange, 1, kEventDay, 0,
                 {{"KWOTA3", 250.0}, {"DATA3", QDate(2003, 4, 1)}, {"DATA4", QDate(2003, 4, 1)}});
    const qint64 changes =
        scheme(QStringLiteral("ZMIANY"), {Template(7, 'Z', "010-$$$", "080", 1, "Zmiana @")});
    OrderDraft draft(workplace, OrderSource{&events, nullptr, {7}, kEventDay});
    OrderInput in = draft.proposal();
    in.scheme = changes;
    ASSERT_EQ(draft.Confirm(in), OrderField::None);
    ApplyChanges(*firm, {&events, &draft.headers(), &draft.lines()});
    const Row e = storedRow(QStringLiteral("F00007ST"), change);
    EXPECT_EQ(e.integer(QStringLiteral("LONG2")), draft.id());
    EXPECT_EQ(e.date(QStringLiteral("DATA3")), QDate(2003, 4, 1));
    EXPECT_EQ(e.date(QStringLiteral("DATA4")), QDate(2003, 4, 1));
}

// --- the offer -------------------------------------------------------------------------

struct OfferCase
{
    // flags: the first offers the dialog directly and wins over the second, which asks first.
    // right false removes right 61. shown counts dialog openings. told is any message other than
    // the question.
    const char* name;
    OrderOfferFlags flags;
    bool right;
    std::optional<bool> answer; // the question's answer, when it is asked
    OrderDialogResult dialog;
    AccountingOrderOffer::Outcome outcome;
    int shown;
    const char* told; // besides the question
};

void PrintTo(const OfferCase& c, std::ostream* os)
{
    *os << c.name;
}

class OrderOfferTest : public OrderDraftTest, public ::testing::WithParamInterface<OfferCase>
{
};

// Each case checks the outcome, the number of dialog openings, the question, the other messages
// and the sets made. Only a made order leaves two sets (header and lines) and the link on the
// event.
TEST_P(OrderOfferTest, FlagsRightAndAnswers)
{
    const OfferCase& c = GetParam();
    if (!c.right)
        rights.missing << 61;
    if (c.answer)
        messages.answer(*c.answer);
    // The stub dialog confirms the proposal only when the case says the user made the order;
    // otherwise it just returns the case's result.
    face.show = [&c](OrderDraft& draft) {
        if (c.dialog == OrderDialogResult::Made) {
            EXPECT_EQ(draft.Confirm(draft.proposal()), OrderField::None);
        }
        return c.dialog;
    };
    AccountingOrderOffer offer(workplace);
    const auto outcome =
        offer.Offer({c.flags, &face}, 1, QStringLiteral("Dokonano przyjęcia."), source());
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(face.shown, c.shown);
    EXPECT_EQ(messages.questions(),
              c.answer ? QStringList{QStringLiteral(
                             "Dokonano przyjęcia.\r\nCzy chcesz wystawić polecenie księgowania ?")}
                       : QStringList{});
    // The question is recorded among the texts too, so it is removed before the remaining messages
    // are compared.
    QStringList told = messages.texts();
    told.removeAll(
        QStringLiteral("Dokonano przyjęcia.\r\nCzy chcesz wystawić polecenie księgowania ?"));
    EXPECT_EQ(told, *c.told ? QStringList{QString::fromUtf8(c.told)} : QStringList{});
    EXPECT_EQ(offer.sets().size(), c.outcome == AccountingOrderOffer::Outcome::Made ? 2 : 0);
    // Only a made order leaves its mark on the event.
    EXPECT_EQ(events.at(0).isNull(QStringLiteral("LONG2")),
              c.outcome != AccountingOrderOffer::Outcome::Made);
}

using O = AccountingOrderOffer::Outcome;
using D = OrderDialogResult;
// Without right 61 the dialog never opens and "Brak uprawnień" is shown. A cancelled dialog opens
// once and makes nothing. Abandoned passes through as the offer's outcome.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderOfferTest,
    ::testing::Values(
        OfferCase{"neither_flag", {false, false}, true, {}, D::Made, O::NoOrder, 0, ""},
        OfferCase{"ask_answered_no", {false, true}, true, false, D::Made, O::NoOrder, 0, ""},
        OfferCase{"ask_answered_yes", {false, true}, true, true, D::Made, O::Made, 1, ""},
        OfferCase{"always_without_question", {true, true}, true, {}, D::Made, O::Made, 1, ""},
        OfferCase{
            "without_right_61", {true, false}, false, {}, D::Made, O::NoOrder, 0, "Brak uprawnień"},
        OfferCase{"dialog_cancelled", {true, false}, true, {}, D::Cancelled, O::NoOrder, 1, ""},
        OfferCase{
            "command_line_gives_up", {true, false}, true, {}, D::Abandoned, O::Abandoned, 1, ""}));

// With LONG4 cleared there is nothing to post, so no order is offered and the dialog stays closed
// even with the first flag set.
TEST_F(OrderDraftTest, NothingToPostNothingOffered)
{
    // An asset taken over with the opening balance has no document and no order.
    events.setValue(0, QStringLiteral("LONG4"), QVariant());
    AccountingOrderOffer offer(workplace);
    EXPECT_EQ(
        offer.Offer({{true, false}, &face}, 1, QStringLiteral("Dokonano przyjęcia."), source()),
        AccountingOrderOffer::Outcome::NoOrder);
    EXPECT_EQ(face.shown, 0);
}

} // namespace
