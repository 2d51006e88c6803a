/*
 * Exercises the register of accounting orders: listing headers and lines, approving, cancelling an
 * approval, deleting, and checking and applying the date filter. The fixture builds one order from
 * two write-off events of asset 1 through a scheme with template code 5, so every test starts with
 * one header and two lines. approved() puts the database straight into the approved state without
 * going through OrderActions, so refusal and cancel tests need no prior question. Results are read
 * from the scripted messages (questions and texts, in the order shown) and from row counts and
 * plan-row states in the database.
 */
#include "OrdersFixture.h"

#include "common/Domain.h"
#include "postings/OrderRegister.h"
#include "store/Database.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// Plan-row kind letters written into RODZAJ_AMORT by planRow and used to pick rows in planState.
const QChar B = kBookKind;
const QChar P = kTaxKind;

// The user's answer, and what another workstation does while the question is on screen.
class MeddlingMessages : public ScriptedMessages
{
public:
    // Runs inside question() before the scripted answer is returned, so a test can change the
    // database after the action has asked but before it goes on.
    std::function<void()> meanwhile;
    bool question(const QString& text, DefaultAnswer defaultAnswer, QuestionIcon icon) override
    {
        // An empty std::function would throw bad_function_call when called, so the hook runs only
        // when a test has set it.
        if (meanwhile)
            meanwhile();
        // The answer itself still comes from the script the test set with answer().
        return ScriptedMessages::question(text, defaultAnswer, icon);
    }
};

// The January write-offs of asset 1 (book 100.00, tax 80.00) on 31 January 2003 in one order
// "2003/01/PK/0001" issued on 31 March (the month is open); plan periods 1 and 2 of both
// kinds written off ("T"), and asset 2's period 1 too, which the order does not post.
class OrderRegisterTest : public OrdersFixture
{
protected:
    OrderRegisterTest()
    {
        // Both template lines are for event code 5: the 'U' line posts to both accounts, while the
        // 'M' line has an empty debit mask and so posts to the credit side only.
        const qint64 s = scheme(QStringLiteral("UMORZENIA"),
                                {Template(5, 'U', "401-$$$", "071-$$$", 1, "Umorzenie #"),
                                 Template(5, 'M', "", "071-$$$", 1, "Podatkowe #")});
        // The two amounts, 100 and 80, are what the listing test expects to add up to 180.00.
        book = newEvent(EventType::BookWriteOff, 1, QDate(2003, 1, 31), 100);
        tax = newEvent(EventType::TaxWriteOff, 1, QDate(2003, 1, 31), 80);
        // Adds four rows for asset 1 (periods 1 and 2, both kinds), all in the written-off state
        // that approval later changes for January only.
        for (int period : {1, 2})
            for (QChar kind : {B, P})
                planRow(1, kind, period, kPeriodWrittenOff);
        // Asset 2 gets a January row too, so the tests can show that approval leaves rows of
        // assets outside the order alone.
        planRow(2, B, 1, kPeriodWrittenOff);
        // With the fixture's monthly mask and start number 1, issuing on 31 March gives the number
        // "2003/03/PK/0001" that the question texts quote.
        order = issueOrder(s, QDate(2003, 3, 31), 5);
    }
    // Reads the order's approval flag: "N" after issuing and "T" once approved.
    QString state() { return storedRow(QStringLiteral("F00008ST"), order).str("ZAKSIEGOWANE"); }
    QString periodsOfAsset1()
    {
        // Joins four one-letter states in the order book 1, tax 1, book 2, tax 2, so "ZZTT" means
        // only January of both kinds is approved.
        return planState(1, B, 1) + planState(1, P, 1) + planState(1, B, 2) + planState(1, P, 2);
    }
    void approved()
    {
        // Has no WHERE clause, so every order row is flagged; the fixture stores one order only.
        firm->exec(QStringLiteral("UPDATE F00008ST SET ZAKSIEGOWANE = 'T'"));
        // Gives asset 1's January rows of both kinds the same 'Z' state that a real approval
        // leaves.
        firm->exec(QStringLiteral("UPDATE F00006ST SET UMORZENIE = 'Z' WHERE ID_SRODKA = 1 AND "
                                  "MIESIAC = 1"));
    }

    // IDs filled in by the constructor and passed to OrderActions and the row helpers.
    qint64 book = 0;
    qint64 tax = 0;
    qint64 order = 0;
};

TEST_F(OrderRegisterTest, ListsHeadersLinesAndTheirSum)
{
    const QList<Row> headers = ReadOrderHeaders(*firm);
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers[0].str(QStringLiteral("NUMERDOK")), QStringLiteral("2003/03/PK/0001"));
    const QList<Row> lines = ReadOrderLines(*firm, order);
    // One line per template line of code 5: the 'U' line for 100.00 and the 'M' line for 80.00.
    ASSERT_EQ(lines.size(), 2);
    // 100.00 + 80.00
    EXPECT_EQ(OrderLinesSum(lines), 180.00);
}

TEST_F(OrderRegisterTest, ApprovingMarksTheJanuaryPlanRows)
{
    messages.answer(true);
    // The scripted yes lets Approve go past its confirmation question.
    ASSERT_TRUE(OrderActions(workplace).Approve(order));
    EXPECT_EQ(messages.questions(),
              QStringList{QStringLiteral("Czy chcesz zatwierdzić dokument \"2003/03/PK/0001\" ?")});
    EXPECT_EQ(state(), QStringLiteral("T"));
    // January of both kinds; February and the other asset stay written off.
    EXPECT_EQ(periodsOfAsset1(), QStringLiteral("ZZTT"));
    // Asset 2's January row is not in the order, so it keeps "T".
    EXPECT_EQ(planState(2, B, 1), QStringLiteral("T"));
}

TEST_F(OrderRegisterTest, AnsweredNoChangesNothing)
{
    messages.answer(false);
    // A no answer makes Approve return false before anything is written.
    EXPECT_FALSE(OrderActions(workplace).Approve(order));
    EXPECT_EQ(state(), QStringLiteral("N"));
    EXPECT_EQ(periodsOfAsset1(), QStringLiteral("TTTT"));
}

TEST_F(OrderRegisterTest, EventsOfAnotherYearAreNotApproved)
{
    // The events are dated 31 January 2003, so with the 2004 year as the working year they fall
    // outside it; the only text shown is the refusal, so no question came first.
    workplace.year = yearOf(2004);
    EXPECT_FALSE(OrderActions(workplace).Approve(order));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Data wydarzeń, których dotyczy PK pochodzi spoza "
                                         "bieżącego roku obrachunkowego.")});
    EXPECT_EQ(state(), QStringLiteral("N"));
}

TEST_F(OrderRegisterTest, CancellingTheApprovalNeedsTheApprovalRight)
{
    approved();
    // Right 63 is the one whose absence blocks CancelApproval; SomeRights shows its message
    // through the messages passed to it.
    rights.missing << 63;
    EXPECT_FALSE(OrderActions(workplace).CancelApproval(order));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Brak uprawnień")});
    EXPECT_EQ(state(), QStringLiteral("T"));
}

TEST_F(OrderRegisterTest, CancellingTheApprovalUnbooksInAnOpenMonthOnly)
{
    approved();
    messages.answer(true);
    // The first round happens while the month is open: the order goes back to "N" and all four
    // plan rows of asset 1 return to "T".
    ASSERT_TRUE(OrderActions(workplace).CancelApproval(order));
    EXPECT_EQ(messages.questions(),
              QStringList{QStringLiteral(
                  "Czy chcesz anulować zatwierdzenie dokumentu \"2003/03/PK/0001\" ?")});
    EXPECT_EQ(state(), QStringLiteral("N"));
    EXPECT_EQ(periodsOfAsset1(), QStringLiteral("TTTT"));

    approved();
    // Clears the earlier question so the texts check below sees only the second round.
    messages.clear();
    workplace.year.ClosedTo = QDate(2003, 3, 31); // the issue day's month is closed now
    EXPECT_FALSE(OrderActions(workplace).CancelApproval(order));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Dokument z zamkniętego miesiąca.")});
    EXPECT_EQ(state(), QStringLiteral("T"));
}

TEST_F(OrderRegisterTest, DeletingFreesTheEvents)
{
    messages.answer(true);
    // After a yes, the order's header and lines are removed, and its two events are kept but lose
    // their LONG2 value.
    ASSERT_TRUE(OrderActions(workplace).Delete(order));
    EXPECT_EQ(messages.questions(),
              QStringList{QStringLiteral("Czy chcesz usunąć dokument \"2003/03/PK/0001\" ?")});
    EXPECT_EQ(count(QStringLiteral("F00008ST")), 0);
    EXPECT_EQ(count(QStringLiteral("F00009ST")), 0);
    EXPECT_EQ(count(QStringLiteral("F00007ST"), QStringLiteral("LONG2 IS NOT NULL")), 0);
    EXPECT_EQ(count(QStringLiteral("F00007ST")), 2);
}

struct DeleteRefusal
{
    // Shown by PrintTo as the case's name in gtest output.
    const char* name;
    // When true, the case calls approved() first.
    bool approve;
    // An invalid date leaves the year's closing date as it is.
    QDate closedTo;
    // Zero means no right is taken away.
    int missingRight;
    // The one text the refusal must show; no question may come before it.
    const char* message;
};

// gtest calls this overload to print a parameter, so failures show the case name rather than the
// bytes of the struct.
void PrintTo(const DeleteRefusal& c, std::ostream* os)
{
    *os << c.name;
}

class OrderDeleteRefusals : public OrderRegisterTest,
                            public ::testing::WithParamInterface<DeleteRefusal>
{
};

// Each case sets one condition and expects the order to stay whole: one header, two lines and both
// events still linked through LONG2.
TEST_P(OrderDeleteRefusals, KeepTheOrder)
{
    if (GetParam().approve)
        approved();
    if (GetParam().closedTo.isValid())
        workplace.year.ClosedTo = GetParam().closedTo;
    if (GetParam().missingRight)
        rights.missing << GetParam().missingRight;
    EXPECT_FALSE(OrderActions(workplace).Delete(order));
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_EQ(count(QStringLiteral("F00008ST")), 1);
    EXPECT_EQ(count(QStringLiteral("F00009ST")), 2);
    EXPECT_EQ(count(QStringLiteral("F00007ST"), QStringLiteral("LONG2 IS NOT NULL")), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderDeleteRefusals,
    ::testing::Values(DeleteRefusal{"approved", true, {}, 0, "Dokument zaksięgowany."},
                      DeleteRefusal{"closed_month", false, QDate(2003, 3, 31), 0,
                                    "Dokument z zamkniętego miesiąca."},
                      DeleteRefusal{"without_right_62", false, {}, 62, "Brak uprawnień"}));

TEST_F(OrderRegisterTest, AnOrderBookedMeanwhileIsNotDeleted)
{
    MeddlingMessages meddling;
    // Same firm, year, user and rights as the fixture, but its questions go through the meddling
    // messages.
    Workplace place{*firm, nullptr, year, workplace.user, rights, meddling};
    // Another workstation approves the order while the question is on screen.
    meddling.meanwhile = [this] { approved(); };
    meddling.answer(true);
    EXPECT_FALSE(OrderActions(place).Delete(order));
    // The approval done during the question makes the save fail, which shows as one info window
    // with the save-error text, and the line and event counts stay as before.
    ASSERT_EQ(meddling.ofKind(ScriptedMessages::Kind::InfoWindow).size(), 1);
    EXPECT_EQ(meddling.ofKind(ScriptedMessages::Kind::InfoWindow)[0].window.text,
              QStringLiteral("Błąd podczas zapisu danych."));
    EXPECT_EQ(count(QStringLiteral("F00009ST")), 2);
    EXPECT_EQ(count(QStringLiteral("F00007ST"), QStringLiteral("LONG2 IS NOT NULL")), 2);
}

struct FilterCase
{
    const char* name;
    OrderFilterInput input;
    // An empty string means the input must be accepted; the test tells this by checking the first
    // character.
    const char* message; // empty: accepted
    // The field the refusal must name; ignored for accepted cases.
    OrderFilterField field;
};

void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name;
}

class OrderFilterCheck : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(OrderFilterCheck, BothDatesInOrder)
{
    const auto refusal = CheckOrderFilter(GetParam().input);
    // Dereferencing the C string checks for the empty text, not for a null pointer.
    if (!*GetParam().message) {
        EXPECT_FALSE(refusal);
        return;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(refusal->field, GetParam().field);
}

// The first and last day of March 2003, used as range bounds in the cases below.
const QDate d1(2003, 3, 1), d31(2003, 3, 31);
INSTANTIATE_TEST_SUITE_P(Cases, OrderFilterCheck,
                         ::testing::Values(FilterCase{"all", {}, "", OrderFilterField::None},
                                           FilterCase{"one_day",
                                                      {false, d1, d1, true, {}, {}},
                                                      "",
                                                      OrderFilterField::None},
                                           FilterCase{"issued_without_end",
                                                      {false, d1, {}, true, {}, {}},
                                                      "Błędna data.",
                                                      OrderFilterField::IssuedTo},
                                           FilterCase{"issued_reversed",
                                                      {false, d31, d1, true, {}, {}},
                                                      "Niepoprawny przedział dat wystawienia PK.",
                                                      OrderFilterField::IssuedTo},
                                           FilterCase{"posted_reversed",
                                                      {true, {}, {}, false, d31, d1},
                                                      "Niepoprawny przedział dat księgowania PK.",
                                                      OrderFilterField::PostedTo}));

TEST_F(OrderRegisterTest, FilterBoundsAreInclusive)
{
    // Counts the headers the filter built by FilterOf lets through; the one order is issued and
    // posted on 31 March 2003.
    const auto shown = [this](OrderFilterInput in) {
        return ReadOrderHeaders(*firm, FilterOf(in)).size();
    };
    // A one-day range of 31 March still shows the order, so the end bound is included; ending on
    // 30 March shows nothing.
    EXPECT_EQ(shown({false, QDate(2003, 3, 31), QDate(2003, 3, 31), true, {}, {}}), 1);
    EXPECT_EQ(shown({false, QDate(2003, 3, 1), QDate(2003, 3, 30), true, {}, {}}), 0);
    // A posting range in April leaves out the order posted on 31 March.
    EXPECT_EQ(shown({true, {}, {}, false, QDate(2003, 4, 1), QDate(2003, 4, 30)}), 0);
}

} // namespace
