/*
 * Tests the yearly depreciation plans of assets. PlanDetermination and PlanCorrection are each
 * driven through Begin, which checks rights, takes locks and picks the assets, then through their
 * date question's Confirm, and then through Prepare, which returns the AnnualPlans window. That
 * window's Save or SaveAll writes the month rows and the plan events. The fixture's helpers read
 * those rows and events back by asset, so each test can check amounts, period states, event fields
 * and locks after each step. Further tests cover refused and failing saves, cancelling, rights,
 * finding and deleting a stored plan, reading plan assets and the proposed determination date.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/PlanAssets.h"
#include "operations/PlanOperations.h"
#include "operations/PlanRows.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "support/StoreTestEnv.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// The fixture's asset is depreciated from 1 February 2010, every month, linearly: book
// 1 200,00 at 10 % gives 1 200 x 10 % x 11/12 = 110,00 for February to December, 10,00 a
// month; tax at 20 % gives 220,00, 20,00 a month. January plans nothing.
class AnnualPlansTest : public OperationFixture
{
protected:
    // Reads the stored month rows of one asset and one kind, ordered by MIESIAC. Index 0 is
    // therefore the year's first period, so the lists built by states and amounts line up period
    // by period.
    QList<Row> rowsOf(qint64 asset, QChar kind)
    {
        return db->rows(QStringLiteral("SELECT * FROM F00006ST WHERE ID_SRODKA = :a AND "
                                       "RODZAJ_AMORT = :k ORDER BY MIESIAC"),
                        {{QStringLiteral("a"), asset}, {QStringLiteral("k"), QString(kind)}});
    }
    // Joins the UMORZENIE text of each row in period order into one string. For the fixture's
    // asset, a fresh determination gives "NUUUUUUUUUUU": January has nothing planned and February
    // to December are planned.
    static QString states(const QList<Row>& rows)
    {
        QString s;
        for (const Row& r : rows)
            s += r.str(QStringLiteral("UMORZENIE"));
        return s;
    }
    // Collects KWOTA of each row in period order, to be compared with a list built by monthly.
    static QList<double> amounts(const QList<Row>& rows)
    {
        QList<double> out;
        for (const Row& r : rows)
            out << r.num(QStringLiteral("KWOTA"));
        return out;
    }
    // Builds the expected amounts: first, then months - 1 copies of rest. For example, monthly(12,
    // 0.0, 12.0) is one 0 followed by eleven 12s. The list starts with first, so months of 0 or 1
    // still yields one element.
    static QList<double> monthly(int months, double first, double rest)
    {
        QList<double> out{first};
        for (int i = 1; i < months; ++i)
            out << rest;
        return out;
    }
    // Ordered by ID, so value(0) is the earliest stored event of that type and later corrections
    // follow it in order.
    QList<Row> eventsOf(qint64 asset, int type)
    {
        return db->rows(QStringLiteral("SELECT * FROM F00007ST WHERE ID_SRODKA = :a AND TYP = :t "
                                       "ORDER BY ID"),
                        {{QStringLiteral("a"), asset}, {QStringLiteral("t"), type}});
    }
    // Determines and stores both plans of the assets on the date.
    void determine(const QList<qint64>& ids, const QDate& date)
    {
        PlanDetermination d(place);
        // One asset is passed as the current asset with an empty list; several are passed as a
        // marked list with 0 as the current asset. These are the two ways the tests below call
        // Begin.
        const bool single = ids.size() == 1;
        ASSERT_FALSE(d.Begin(single ? ids.first() : 0, single ? QList<qint64>() : ids).isEmpty());
        ASSERT_TRUE(d.dateQuestion().Confirm(date));
        const PlanSaveOutcome out = d.Prepare().SaveAll();
        ASSERT_TRUE(out.finished);
        // Cleared so that a test's own message checks see only what happens after the plans are
        // stored.
        messages.clear();
    }
    QStringList infoLines() const
    {
        const auto windows = messages.ofKind(ScriptedMessages::Kind::InfoWindow);
        // Returns the info lines of the last info window shown, or an empty list when no info
        // window was shown.
        return windows.isEmpty() ? QStringList() : windows.last().window.info;
    }
    void addYear2011()
    {
        // Fifteen months: January 2011 to March 2012.
        InsertRow(*db, QStringLiteral("F00001ST"),
                  {{"ID", 3},
                   {"ROK", 2011},
                   {"DATA_POCZ", QDate(2011, 1, 1)},
                   {"DATA_KONCA", QDate(2012, 3, 31)}});
    }
};

// Runs one determination end to end: the date question, the labels and period titles of the
// window, the saved month rows of both kinds, and every amount of the book plan's event.
TEST_F(AnnualPlansTest, DeterminationStoresEachKindWithItsEvent)
{
    // Revalued before: initial value 1 000,00, value 1 200,00, 300,00 depreciated of which
    // 250,00 before the revaluation.
    const qint64 a = accepted({{"WARTOSC_POCZ", 1000.0},
                               {"DOTYCHCZAS_UMORZ", 250.0},
                               {"ZAKTUAL_UMORZ", 300.0},
                               {"WSPOLCZYNNIK", 1.2},
                               {"POD_WSPOLCZYNNIK", 1.0}});
    PlanDetermination d(place);
    ASSERT_EQ(d.Begin(a, {}), QList<qint64>{a});
    EXPECT_EQ(locksOf(a), QStringList{QStringLiteral("ANNA:P")});
    OperationDateQuestion& date = d.dateQuestion();
    EXPECT_EQ(date.look().title, QStringLiteral("WYZNACZENIE PLANÓW"));
    // Never planned: the start of depreciation.
    EXPECT_EQ(date.proposed(), QDate(2010, 2, 1));
    ASSERT_TRUE(date.Confirm(QDate(2010, 2, 1)));
    AnnualPlans& plans = d.Prepare();
    EXPECT_EQ(plans.caption(), QStringLiteral("PLANY ROCZNE - [WYZNACZANIE]"));
    ASSERT_EQ(plans.sheet(Kind::Book).size(), 1);
    ASSERT_EQ(plans.sheet(Kind::Tax).size(), 1);
    // Book with the coefficient: 1 200 x 10 % x 1,2 x 11/12 = 132,00, 12,00 a month.
    EXPECT_DOUBLE_EQ(plans.sheet(Kind::Book).totals().amount(2), 12.0);
    const PlanLabels l = plans.labels(Kind::Book, a);
    EXPECT_EQ(l.method, QStringLiteral("Liniowa"));
    EXPECT_EQ(l.coefficient, QStringLiteral("1,20"));
    EXPECT_EQ(l.rate, QStringLiteral("10,00 %"));
    EXPECT_EQ(l.frequency, QStringLiteral("Miesięczne"));
    EXPECT_EQ(plans.periodTitle(1), QStringLiteral("I/2010"));
    EXPECT_EQ(plans.periodTitle(12), QStringLiteral("XII/2010"));

    // SaveAll stores both kinds, so written is 2. It finishes the window and shows no message on
    // success.
    const PlanSaveOutcome out = plans.SaveAll();
    EXPECT_EQ(out.written, 2);
    EXPECT_TRUE(out.finished);
    EXPECT_TRUE(messages.messages().isEmpty());

    const QList<Row> book = rowsOf(a, kBookKind);
    ASSERT_EQ(book.size(), 12);
    // January is "N" with 0 and the other eleven periods are "U" with 12,00. That matches the
    // 132,00 total over February to December.
    EXPECT_EQ(states(book), QStringLiteral("NUUUUUUUUUUU"));
    EXPECT_EQ(amounts(book), monthly(12, 0.0, 12.0));
    const QList<Row> tax = rowsOf(a, kTaxKind);
    EXPECT_EQ(amounts(tax), monthly(12, 0.0, 20.0));

    const QList<Row> e2 = eventsOf(a, EventType::BookPlan);
    ASSERT_EQ(e2.size(), 1);
    const Row& e = e2.first();
    // Every book month row points to the single book plan event through ID_WYDARZENIE and carries
    // the year 2010.
    for (const Row& r : book) {
        EXPECT_EQ(r.integer(QStringLiteral("ID_WYDARZENIE")), e.integer(QStringLiteral("ID")));
        EXPECT_EQ(r.integer(QStringLiteral("ROK")), 2010);
    }
    // DATA1 holds the confirmed date, DATA2 and DATA3 the fiscal year's first and last day, and
    // LONG3 the year.
    EXPECT_EQ(e.date(QStringLiteral("DATA1")), QDate(2010, 2, 1));
    EXPECT_EQ(e.date(QStringLiteral("DATA2")), QDate(2010, 1, 1));
    EXPECT_EQ(e.date(QStringLiteral("DATA3")), QDate(2010, 12, 31));
    EXPECT_EQ(e.integer(QStringLiteral("LONG1")), 0);
    EXPECT_EQ(e.integer(QStringLiteral("LONG3")), 2010);
    EXPECT_EQ(e.str(QStringLiteral("ID_OPERATOR")), QStringLiteral("ANNA"));
    EXPECT_EQ(e.str(QStringLiteral("KOMENTARZ")),
              QStringLiteral("Wyznaczenie planu księgowej amortyzacji na 2010 rok"));
    // Rate, coefficient, initial value, value, before, accumulated, method L, the total 132;
    // then value 1 200 and 300 at the start, 300 + 132 = 432 at the end, net 900 and 768.
    const double expected[] = {10,   1.2, 1000, 1200, 250, 300, 0, 132,
                               1200, 300, 1200, 432,  900, 768, 0};
    // Checks KWOTA1 to KWOTA15 in order against the array and streams the field name on a
    // mismatch. Net values: 1 200 - 300 = 900 at the start and 1 200 - 432 = 768 at the end.
    for (int i = 0; i < 15; ++i)
        EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA%1").arg(i + 1)), expected[i])
            << "KWOTA" << i + 1;
    const Row t = eventsOf(a, EventType::TaxPlan).value(0);
    EXPECT_EQ(t.str(QStringLiteral("KOMENTARZ")),
              QStringLiteral("Wyznaczenie planu podatkowej amortyzacji na 2010 rok"));
    // 1 200 x 20 % x 11/12 = 220; nothing depreciated for tax.
    EXPECT_DOUBLE_EQ(t.num(QStringLiteral("KWOTA1")), 20.0);
    EXPECT_DOUBLE_EQ(t.num(QStringLiteral("KWOTA8")), 220.0);
    // Nothing was depreciated for tax, so the net at the end is 1 200 - 220 = 980.
    EXPECT_DOUBLE_EQ(t.num(QStringLiteral("KWOTA14")), 980.0);

    EXPECT_TRUE(locksOf(a).isEmpty());
    // The run is left with two entries to post, and the confirmed date becomes the fixture's
    // lastDate.
    EXPECT_EQ(d.run().toPost.Count(), 2);
    EXPECT_EQ(lastDate, QDate(2010, 2, 1));
}

// Shows how a save chooses its assets: by marks in the book grid, or by the current row of the
// page saved from. Also shows when the window stays open.
TEST_F(AnnualPlansTest, MarkedAssetsSavedByTheBookMarksOrTheCurrentRow)
{
    const qint64 a1 = accepted();
    // No book rate: only its tax plan is determined.
    const qint64 a2 = accepted({{"STAWKA", 0.0}});
    PlanDetermination d(place);
    ASSERT_EQ(d.Begin(0, {a1, a2}), (QList<qint64>{a1, a2}));
    // a2's zero book rate is reported during Begin as one info line naming the asset. a2 then
    // appears only in the tax sheet.
    EXPECT_EQ(infoLines(),
              QStringList{name(a2) +
                          QStringLiteral(" - stawka amortyzacji księgowej środka wynosi 0 %.")});
    // a1 holds two locks of this user while both of its plans are shown.
    EXPECT_EQ(locksOf(a1), (QStringList{QStringLiteral("ANNA:B"), QStringLiteral("ANNA:P")}));
    ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
    AnnualPlans& plans = d.Prepare();
    EXPECT_EQ(plans.sheet(Kind::Book).size(), 1);
    EXPECT_FALSE(plans.sheet(Kind::Book).contains(a2));
    EXPECT_EQ(plans.sheet(Kind::Tax).size(), 2);
    messages.clear();

    // On the totals row with nothing marked: nothing to save, the window stays.
    PlanSaveOutcome out = plans.Save({Kind::Book, std::nullopt, std::nullopt});
    EXPECT_TRUE(out.refused);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Ta pozycja nie może zostać zapisana.")});
    // Marks of the tax grid do not save; on its totals row they would make the totals row a
    // plan of its own: refused the same way.
    messages.clear();
    // Marks are keyed by the asset identifier converted to int.
    plans.marks(Kind::Tax).Set(int(a2), 1);
    out = plans.Save({Kind::Tax, std::nullopt, std::nullopt});
    EXPECT_TRUE(out.refused);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Ta pozycja nie może zostać zapisana.")});
    // The refused tax save wrote nothing for a2.
    EXPECT_TRUE(rowsOf(a2, kTaxKind).isEmpty());

    // Marked in the book grid: both plans of the asset.
    plans.marks(Kind::Book).Set(int(a1), 1);
    // The book mark of a1 saves both of a1's plans, so written is 2. a2 is still shown, so the
    // window does not finish. Marks are cleared, the book page is hidden with no asset left on it,
    // and the tax page stays.
    out = plans.Save({Kind::Book, a1, a1});
    EXPECT_EQ(out.written, 2);
    EXPECT_FALSE(out.finished);
    EXPECT_EQ(rowsOf(a1, kBookKind).size(), 12);
    EXPECT_EQ(rowsOf(a1, kTaxKind).size(), 12);
    EXPECT_EQ(plans.marks(Kind::Book).Count(), 0);
    EXPECT_FALSE(plans.pageShown(Kind::Book));
    EXPECT_TRUE(plans.pageShown(Kind::Tax));
    // The stored plans gave their locks back; the one still shown keeps its own.
    EXPECT_TRUE(locksOf(a1).isEmpty());
    EXPECT_EQ(locksOf(a2), QStringList{QStringLiteral("ANNA:P")});

    // The current row of the tax page.
    out = plans.Save({Kind::Tax, a2, std::nullopt});
    EXPECT_EQ(out.written, 1);
    EXPECT_TRUE(out.finished);
    EXPECT_TRUE(rowsOf(a2, kBookKind).isEmpty());
    EXPECT_EQ(amounts(rowsOf(a2, kTaxKind)), monthly(12, 0.0, 20.0));
}

// Uses a fiscal year of fifteen months to check that periods, titles and stored rows all follow
// the year's length rather than a calendar year.
TEST_F(AnnualPlansTest, FifteenMonthYearShowsAndStoresFifteenPeriods)
{
    // The year row is added and selected before the asset is accepted, so the asset's starts in
    // February 2011 fall inside the current year.
    addYear2011();
    setYear(2011);
    const qint64 a =
        accepted({{"POCZ_AMORTYZACJI", QDate(2011, 2, 1)}, {"POD_POCZ_AMORT", QDate(2011, 2, 1)}});
    PlanDetermination d(place);
    ASSERT_FALSE(d.Begin(a, {}).isEmpty());
    ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2011, 2, 1)));
    AnnualPlans& plans = d.Prepare();
    // Period titles go on past December into the next calendar year: 13 is I/2012 and 15 is
    // III/2012.
    EXPECT_EQ(plans.sheet(Kind::Book).monthCount(), 15);
    EXPECT_EQ(plans.periodTitle(12), QStringLiteral("XII/2011"));
    EXPECT_EQ(plans.periodTitle(13), QStringLiteral("I/2012"));
    EXPECT_EQ(plans.periodTitle(15), QStringLiteral("III/2012"));
    ASSERT_TRUE(plans.SaveAll().finished);
    // February 2011 to March 2012, 14 months: 1 200 x 10 % x 14/12 = 140,00, 10,00 a month.
    const QList<Row> book = rowsOf(a, kBookKind);
    ASSERT_EQ(book.size(), 15);
    EXPECT_EQ(book.last().integer(QStringLiteral("MIESIAC")), 15);
    EXPECT_EQ(states(book), QStringLiteral("NUUUUUUUUUUUUUU"));
    // January 2011 is period 1 with nothing planned, followed by 14 periods of 10,00 each.
    EXPECT_EQ(amounts(book), monthly(15, 0.0, 10.0));
    const Row e = eventsOf(a, EventType::BookPlan).value(0);
    // DATA3 is the year's last day, 31 March 2012, while LONG3 keeps 2011, the year's number, even
    // though the year ends in 2012.
    EXPECT_EQ(e.date(QStringLiteral("DATA3")), QDate(2012, 3, 31));
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA8")), 140.0);
    EXPECT_EQ(e.integer(QStringLiteral("LONG3")), 2011);
}

TEST_F(AnnualPlansTest, PlanWithoutMonthsOfUseIsStoredAtZero)
{
    // Both months-of-use fields are 0, so neither plan has a month to depreciate.
    const qint64 a = accepted({{"MIESIACE_UZYTK", 0}, {"POD_MIESIACE_UZYTK", 0}});
    determine({a}, QDate(2010, 2, 1));
    // Both kinds are checked: every period is "N" and every amount is 0. The book event's total
    // KWOTA8 is 0 as well.
    for (QChar kind : {kBookKind, kTaxKind}) {
        const QList<Row> rows = rowsOf(a, kind);
        EXPECT_EQ(states(rows), QStringLiteral("NNNNNNNNNNNN"));
        EXPECT_EQ(amounts(rows), monthly(12, 0.0, 0.0));
    }
    EXPECT_DOUBLE_EQ(eventsOf(a, EventType::BookPlan).value(0).num(QStringLiteral("KWOTA8")), 0.0);
}

// A correction that changes no amount still rewrites the plan event from the current data, but
// stores no correction event of either kind.
TEST_F(AnnualPlansTest, CorrectionWithoutChangeRewritesOnlyThePlanEvent)
{
    const qint64 a = accepted();
    determine({a}, QDate(2010, 2, 1));
    // February written off (10,00), and the plan's event spoilt meanwhile.
    db->exec(QStringLiteral("UPDATE F00006ST SET UMORZENIE = 'T' WHERE ID_SRODKA = :a AND "
                            "RODZAJ_AMORT = 'B' AND MIESIAC = 2"),
             {{QStringLiteral("a"), a}});
    // Together with the updates around it, this simulates a write-off of February: the book row is
    // marked "T", an event dated 28 February with 10,00 is added, and the asset's accumulated
    // figures are set to 10.
    InsertRow(*db, QStringLiteral("F00007ST"),
              {{"ID", 900},
               {"ID_SRODKA", a},
               {"TYP", 4},
               {"DATA1", QDate(2010, 2, 28)},
               {"KWOTA1", 10.0}});
    db->exec(QStringLiteral("UPDATE F00004ST SET ZAKTUAL_UMORZ = 10, DOTYCHCZAS_UMORZ = 10 "
                            "WHERE ID = :a"),
             {{QStringLiteral("a"), a}});
    const qint64 event = eventsOf(a, EventType::BookPlan).value(0).integer(QStringLiteral("ID"));
    // Spoils the plan event's total and operator, so the test can see both restored by the save.
    db->exec(QStringLiteral("UPDATE F00007ST SET KWOTA8 = 999, ID_OPERATOR = 'PIOTR' WHERE ID = "
                            ":e"),
             {{QStringLiteral("e"), event}});

    PlanCorrection c(place);
    ASSERT_FALSE(c.Begin(a, {}).isEmpty());
    EXPECT_EQ(c.dateQuestion().look().title, QStringLiteral("KOREKTA PLANÓW"));
    // The last operation of the year: the write-off.
    EXPECT_EQ(c.dateQuestion().proposed(), QDate(2010, 2, 28));
    ASSERT_TRUE(c.dateQuestion().Confirm(QDate(2010, 2, 28)));
    AnnualPlans& plans = c.Prepare();
    EXPECT_EQ(plans.caption(), QStringLiteral("PLANY ROCZNE - [KOREKTA]"));
    const PlanSheet& book = plans.sheet(Kind::Book);
    ASSERT_EQ(book.size(), 1);
    EXPECT_EQ(book.at(0).storedText().left(12), QStringLiteral("NTUUUUUUUUUU"));
    EXPECT_EQ(book.at(0).marksText().left(12), QStringLiteral("NTTTTTTTTTTT"));
    // 1 200 - 10 left.
    EXPECT_DOUBLE_EQ(book.at(0).remaining, 1190.0);
    messages.clear();
    // Neither January nor February can be edited. February is refused because it was written off
    // and January because the asset can't be depreciated in it. The two messages come in the order
    // the calls were made.
    EXPECT_FALSE(plans.CanEdit(Kind::Book, 0, QStringLiteral("KWOTA2")));
    EXPECT_FALSE(plans.CanEdit(Kind::Book, 0, QStringLiteral("KWOTA1")));
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("W tym miesiącu zostało dokonane umorzenie."),
                           QStringLiteral("W tym miesiącu nie można amortyzować tego środka.")}));

    // Both plans are saved (written 2), yet no correction event is stored because no amount
    // differs from the stored plan.
    const PlanSaveOutcome out = plans.Save({Kind::Book, a, a});
    EXPECT_EQ(out.written, 2);
    EXPECT_TRUE(eventsOf(a, EventType::BookPlanCorrection).isEmpty());
    EXPECT_TRUE(eventsOf(a, EventType::TaxPlanCorrection).isEmpty());
    EXPECT_EQ(states(rowsOf(a, kBookKind)), QStringLiteral("NTUUUUUUUUUU"));
    const Row e = eventsOf(a, EventType::BookPlan).value(0);
    // The save restored the operator to this user and the total to 110 from the spoilt 999.
    EXPECT_EQ(e.str(QStringLiteral("ID_OPERATOR")), QStringLiteral("ANNA"));
    // Total 110; accumulated 10 of which 10 this year: 0 at the start, 110 at the end; the
    // value at the determination 1 200 stays, net 1 200 at the start and 1 090 at the end.
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA8")), 110.0);
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA5")), 10.0);
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA6")), 10.0);
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA9")), 1200.0);
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA10")), 0.0);
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA12")), 110.0);
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA13")), 1200.0);
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA14")), 1090.0);
    EXPECT_TRUE(locksOf(a).isEmpty());
}

// Entering 0 for May in a correction marks that period "D" with amount 0. A later correction with
// 15,00 returns it to "U". Each correction stores its own event of per-period differences.
TEST_F(AnnualPlansTest, ZeroAmountMarksThePeriodDoneAndBack)
{
    const qint64 a = accepted();
    determine({a}, QDate(2010, 2, 1));
    const qint64 event = eventsOf(a, EventType::BookPlan).value(0).integer(QStringLiteral("ID"));
    // Each call is a full correction: Begin, Confirm, Prepare, EnterAmount and Save of the book
    // plan only. An ASSERT failing inside the lambda returns from the lambda, not from the test.
    auto correct = [&](const QString& amount) {
        PlanCorrection c(place);
        ASSERT_FALSE(c.Begin(a, {}).isEmpty());
        ASSERT_TRUE(c.dateQuestion().Confirm(QDate(2010, 2, 1)));
        AnnualPlans& plans = c.Prepare();
        // Row 0 of the book sheet, period 5 (May, book[4] below). The amount is typed text;
        // "15,00" below uses a decimal comma.
        ASSERT_TRUE(plans.EnterAmount(Kind::Book, 0, 5, amount));
        // The book plan only: the tax page's cursor is elsewhere.
        EXPECT_EQ(plans.Save({Kind::Book, a, std::nullopt}).written, 1);
    };
    correct(QStringLiteral("0"));
    QList<Row> book = rowsOf(a, kBookKind);
    // Only May changed: it is "D" with 0, and the other periods keep their states.
    EXPECT_EQ(states(book), QStringLiteral("NUUUDUUUUUUU"));
    EXPECT_DOUBLE_EQ(book[4].num(QStringLiteral("KWOTA")), 0.0);
    QList<Row> corrections = eventsOf(a, EventType::BookPlanCorrection);
    ASSERT_EQ(corrections.size(), 1);
    const Row& c = corrections.first();
    EXPECT_EQ(c.str(QStringLiteral("KOMENTARZ")),
              QStringLiteral("Korekta planu amortyzacji księgowej na rok 2010"));
    // The correction event links to the plan event through LONG1. LONG2 holds the period count 12
    // and LONG3 the year.
    EXPECT_EQ(c.integer(QStringLiteral("LONG1")), event);
    EXPECT_EQ(c.integer(QStringLiteral("LONG2")), 12);
    EXPECT_EQ(c.integer(QStringLiteral("LONG3")), 2010);
    EXPECT_EQ(c.integer(QStringLiteral("LONG4")), 4095);
    EXPECT_EQ(c.date(QStringLiteral("DATA1")), QDate(2010, 2, 1));
    EXPECT_EQ(c.date(QStringLiteral("DATA2")), QDate(2010, 1, 1));
    // Each KWOTA holds the new amount less the old one for that period: May is 0 - 10 = -10 and
    // all others 0. There is no thirteenth period, so KWOTA13 stays null.
    for (int p = 1; p <= 12; ++p)
        EXPECT_DOUBLE_EQ(c.num(QStringLiteral("KWOTA%1").arg(p)), p == 5 ? -10.0 : 0.0) << p;
    EXPECT_TRUE(c.isNull(QStringLiteral("KWOTA13")));
    // 110 - 10 = 100 planned, 1 100 left at the end.
    Row e = eventsOf(a, EventType::BookPlan).value(0);
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA8")), 100.0);
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA14")), 1100.0);
    EXPECT_TRUE(eventsOf(a, EventType::TaxPlanCorrection).isEmpty());

    // Entering 15 returns May to "U". The second correction holds 15 - 0 = +15, and the plan total
    // becomes 100 + 15 = 115.
    correct(QStringLiteral("15,00"));
    book = rowsOf(a, kBookKind);
    EXPECT_EQ(states(book), QStringLiteral("NUUUUUUUUUUU"));
    EXPECT_DOUBLE_EQ(book[4].num(QStringLiteral("KWOTA")), 15.0);
    corrections = eventsOf(a, EventType::BookPlanCorrection);
    ASSERT_EQ(corrections.size(), 2);
    EXPECT_DOUBLE_EQ(corrections[1].num(QStringLiteral("KWOTA5")), 15.0);
    e = eventsOf(a, EventType::BookPlan).value(0);
    EXPECT_DOUBLE_EQ(e.num(QStringLiteral("KWOTA8")), 115.0);
}

// A plan whose total would exceed the value left is refused for that asset alone. The other marked
// asset is still stored, and the refused one stays shown and locked.
TEST_F(AnnualPlansTest, PlanAboveTheValueLeftIsNotStored)
{
    const qint64 a1 = accepted();
    const qint64 a2 = accepted();
    determine({a1, a2}, QDate(2010, 2, 1));
    PlanCorrection c(place);
    ASSERT_EQ(c.Begin(0, {a1, a2}).size(), 2);
    ASSERT_TRUE(c.dateQuestion().Confirm(QDate(2010, 2, 1)));
    AnnualPlans& plans = c.Prepare();
    // December 10,00 -> 2 000,00: 1 200 - (100 + 2 000) is below zero.
    ASSERT_TRUE(plans.EnterAmount(Kind::Book, 0, 12, QStringLiteral("2000")));
    ASSERT_TRUE(plans.EnterAmount(Kind::Book, 1, 12, QStringLiteral("20")));
    messages.clear();
    plans.marks(Kind::Book).Set(int(a1), 1);
    plans.marks(Kind::Book).Set(int(a2), 1);
    // Both assets are marked: a2's two plans are written and a1's two are not. One info window
    // lists a1 with the reason.
    const PlanSaveOutcome out = plans.Save({Kind::Book, a1, a1});
    EXPECT_EQ(out.written, 2);
    EXPECT_EQ(out.notWritten, 2);
    const auto windows = messages.ofKind(ScriptedMessages::Kind::InfoWindow);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].window.caption, QStringLiteral("Zapis planów amortyzacji"));
    EXPECT_EQ(windows[0].window.text,
              QStringLiteral("Niektóre plany amortyzacji nie mogły zostać zapisane do bazy."));
    EXPECT_EQ(windows[0].window.info,
              QStringList{name(a1) + QStringLiteral("- suma planowanych umorzeń przekracza wartość "
                                                    "księgową środka")});
    // a1 keeps its stored December 10,00, while a2's December now holds the entered 20,00.
    EXPECT_DOUBLE_EQ(rowsOf(a1, kBookKind).last().num(QStringLiteral("KWOTA")), 10.0);
    EXPECT_DOUBLE_EQ(rowsOf(a2, kBookKind).last().num(QStringLiteral("KWOTA")), 20.0);
    // The refused asset stays in the window, locked, for another try.
    EXPECT_TRUE(plans.sheet(Kind::Book).contains(a1));
    EXPECT_TRUE(plans.sheet(Kind::Tax).contains(a1));
    EXPECT_FALSE(locksOf(a1).isEmpty());
    EXPECT_TRUE(locksOf(a2).isEmpty());
}

// A save that fails on a clashing identifier stores neither rows nor event. The plans stay shown
// and locked, and the next save succeeds.
TEST_F(AnnualPlansTest, FailedSaveKeepsThePlansShown)
{
    const qint64 a = accepted();
    const qint64 other = accepted();
    // A plan row already holding the identifier the save draws first.
    planRow(other, kBookKind, 2009, 12, kPeriodWrittenOff);
    PlanDetermination d(place);
    ASSERT_FALSE(d.Begin(a, {}).isEmpty());
    ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
    AnnualPlans& plans = d.Prepare();
    messages.clear();
    PlanSaveOutcome out = plans.Save({Kind::Book, a, a});
    // The failure is reported in one info window. Neither the month rows nor the plan event of a
    // were stored.
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(messages.ofKind(ScriptedMessages::Kind::InfoWindow).size(), 1);
    EXPECT_TRUE(rowsOf(a, kBookKind).isEmpty());
    EXPECT_TRUE(eventsOf(a, EventType::BookPlan).isEmpty());
    EXPECT_TRUE(plans.sheet(Kind::Book).contains(a));
    EXPECT_EQ(locksOf(a), QStringList{QStringLiteral("ANNA:P")});
    // The next try draws new identifiers and stores everything.
    out = plans.Save({Kind::Book, a, a});
    EXPECT_EQ(out.written, 2);
    EXPECT_EQ(rowsOf(a, kBookKind).size(), 12);
}

// Another workstation's book plan of the year stored after this one's checks passed (it
// checked before taking its lock, and the other had just saved and let its lock go): the save
// finds it and stores nothing, so the asset never gets two plans of one year.
TEST_F(AnnualPlansTest, PlanStoredMeanwhileElsewhereIsNotDeterminedAgain)
{
    // The plan event for 2010 is inserted after Prepare, standing in for another workstation's
    // save that happened after this one's checks.
    const qint64 a = accepted();
    PlanDetermination d(place);
    ASSERT_FALSE(d.Begin(a, {}).isEmpty());
    ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
    AnnualPlans& plans = d.Prepare();
    InsertRow(*db, QStringLiteral("F00007ST"),
              {{"ID", 9000},
               {"ID_SRODKA", a},
               {"TYP", EventType::BookPlan},
               {"DATA1", QDate(2010, 2, 1)},
               {"LONG3", 2010}});
    messages.clear();
    // The existing plan makes the whole save fail. The tax plan, which had no clash, is not stored
    // either.
    const PlanSaveOutcome out = plans.SaveAll();
    EXPECT_TRUE(out.failed);
    const auto windows = messages.ofKind(ScriptedMessages::Kind::InfoWindow);
    ASSERT_EQ(windows.size(), 1);
    // The info lines are searched for the message; on a mismatch all lines are printed joined by
    // "|".
    EXPECT_TRUE(windows.first().window.info.contains(QStringLiteral(
        "Dla bieżącego roku obrachunkowego plan amortyzacji księgowej już istnieje.")))
        << windows.first().window.info.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rowsOf(a, kBookKind).isEmpty());
    EXPECT_TRUE(rowsOf(a, kTaxKind).isEmpty());
    EXPECT_TRUE(eventsOf(a, EventType::TaxPlan).isEmpty());
}

// Cancel asks a question with No as the default. Answering No keeps the window and both locks.
// Answering Yes closes it, gives the locks back and writes nothing.
TEST_F(AnnualPlansTest, CancellingAsksAndGivesTheLocksBack)
{
    const qint64 a = accepted();
    PlanDetermination d(place);
    ASSERT_FALSE(d.Begin(0, {a}).isEmpty());
    ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
    AnnualPlans& plans = d.Prepare();
    messages.answer(false);
    // Cancel returns false when the answer is No, meaning the window stays.
    EXPECT_FALSE(plans.Cancel());
    EXPECT_EQ(locksOf(a).size(), 2);
    ASSERT_EQ(messages.ofKind(ScriptedMessages::Kind::Question).size(), 1);
    EXPECT_EQ(messages.questions().value(0),
              QStringLiteral("Niezapisane dane. Czy chcesz kontynuować wyjście?"));
    EXPECT_EQ(messages.ofKind(ScriptedMessages::Kind::Question)[0].defaultAnswer,
              DefaultAnswer::No);
    messages.answer(true);
    EXPECT_TRUE(plans.Cancel());
    EXPECT_TRUE(locksOf(a).isEmpty());
    EXPECT_TRUE(rowsOf(a, kBookKind).isEmpty());
    EXPECT_TRUE(eventsOf(a, EventType::BookPlan).isEmpty());
}

TEST_F(AnnualPlansTest, ARefusedDateLeavesTheNextDateFree)
{
    const qint64 a1 = accepted();
    const qint64 a2 = accepted();
    PlanDetermination d(place);
    ASSERT_EQ(d.Begin(0, {a1, a2}).size(), 2);
    // After both starts: every asset refused, the question stays open.
    EXPECT_FALSE(d.dateQuestion().Confirm(QDate(2010, 2, 2)));
    // One info line is shown for each asset refused by the date.
    EXPECT_EQ(infoLines().size(), 2);
    // An earlier date suits both again.
    ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
    AnnualPlans& plans = d.Prepare();
    // Once a date suits both assets, both appear in the book and tax sheets.
    EXPECT_EQ(plans.sheet(Kind::Book).size(), 2);
    EXPECT_EQ(plans.sheet(Kind::Tax).size(), 2);
}

// With the listed rights missing, Begin of both operations returns an empty list and shows "Brak
// uprawnień" once each. No lock is taken.
TEST_F(AnnualPlansTest, RightsAreCheckedFirst)
{
    const qint64 a = accepted();
    rights.missing = {12, 13};
    PlanDetermination d(place);
    EXPECT_TRUE(d.Begin(a, {}).isEmpty());
    PlanCorrection c(place);
    EXPECT_TRUE(c.Begin(a, {}).isEmpty());
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("Brak uprawnień"), QStringLiteral("Brak uprawnień")}));
    EXPECT_TRUE(locksOf(a).isEmpty());
}

TEST_F(AnnualPlansTest, StoredPlanFoundAndDeletedByItsEvent)
{
    const qint64 a = accepted();
    determine({a}, QDate(2010, 2, 1));
    const qint64 book = eventsOf(a, EventType::BookPlan).value(0).integer(QStringLiteral("ID"));
    // PlanExists finds the stored book plan, not written off, and reports its event as the
    // determination. With 2009 as the extra argument it finds nothing.
    StoredPlan p = PlanExists(*db, place.year, a, Kind::Book);
    EXPECT_TRUE(p.exists);
    EXPECT_FALSE(p.writtenOff);
    EXPECT_EQ(p.determination, book);
    EXPECT_FALSE(PlanExists(*db, place.year, a, Kind::Book, 2009).exists);
    db->exec(QStringLiteral("UPDATE F00006ST SET UMORZENIE = 'T' WHERE ID_SRODKA = :a AND "
                            "RODZAJ_AMORT = 'P' AND MIESIAC = 2"),
             {{QStringLiteral("a"), a}});
    // Marking the tax February row "T" makes the tax plan report writtenOff.
    EXPECT_TRUE(PlanExists(*db, place.year, a, Kind::Tax).writtenOff);

    RowSet rows(tables::PlanRows);
    // Queues the deletion of the book rows of that event into the RowSet. SaveOperation then
    // stores the change, and only the tax plan's 12 rows remain.
    DeletePlanOfEvent(*db, rows, book);
    ASSERT_TRUE(SaveOperation(*db, {&rows}, true, false, messages));
    EXPECT_TRUE(rowsOf(a, kBookKind).isEmpty());
    EXPECT_EQ(rowsOf(a, kTaxKind).size(), 12);
    EXPECT_EQ(StoredPlanRows(*db, a).size(), 12);
}

// Assets named in any order, close together (read by their range) or far apart (read by
// their list): exactly those, in identifier order, each with its own events and not those of
// an asset between them.
TEST_F(AnnualPlansTest, PlanAssetsReadAreTheNamedOnes)
{
    // ReadPlanAssets returns only the asked assets that exist, once each and in identifier order,
    // each with its own events. In the first case a range read of a1 and a3 must still leave out
    // a2.
    const qint64 a1 = accepted();
    const qint64 a2 = accepted();
    const qint64 a3 = accepted();
    determine({a2}, QDate(2010, 2, 1)); // a2 has three events, the others one
    // Pairs each asset's identifier with the number of its events, so the cases compare both at
    // once.
    const auto idsAndEvents = [](const QList<PlanAsset>& assets) {
        QList<QPair<qint64, qsizetype>> out;
        for (const PlanAsset& a : assets)
            out << qMakePair(a.id, qsizetype(a.events.all().size()));
        return out;
    };
    const struct
    {
        const char* name;
        QList<qint64> asked;
        QList<QPair<qint64, qsizetype>> read;
    } cases[] = {
        {"range without the one between", {a3, a1}, {{a1, 1}, {a3, 1}}},
        {"the one between alone", {a2}, {{a2, 3}}},
        {"list with one not in the register", {a3, a1 + 1000}, {{a3, 1}}},
        {"all, repeated", {a2, a1, a3, a2}, {{a1, 1}, {a2, 3}, {a3, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsAndEvents(ReadPlanAssets(*db, c.asked)), c.read) << c.name;
}

// ProposedDeterminationDate takes the earliest start among the kinds neither planned before nor
// excluded. With no such kind it proposes the first month's end, 31 January 2010. A start before
// the year is moved to the year's start.
TEST(ProposedDeterminationDate, ByThePlansTheAssetHad)
{
    const FiscalYearContext year = FiscalYearContext::fromRow(
        {2010, QDate(2010, 1, 1), QDate(2010, 12, 31), QDate(2010, 1, 31)});
    // Builds a PlanAsset with the given starts and one event per type in planned, each dated 5
    // January 2009 with identifiers from 1.
    auto asset = [](bool hasTax, QDate book, QDate tax, QList<int> planned) {
        PlanAsset a;
        a.hasTax = hasTax;
        a.book.parameters.start = book;
        a.tax.parameters.start = tax;
        std::vector<AssetEvent> events;
        qint64 id = 1;
        for (int type : planned) {
            AssetEvent e;
            e.id = id++;
            e.type = type;
            e.data1 = QDate(2009, 1, 5);
            events.push_back(e);
        }
        a.events = AssetEvents(std::move(events));
        return a;
    };
    const QDate march(2010, 3, 1), may(2010, 5, 1), lastYear(2009, 6, 1);
    const struct
    {
        const char* name;
        PlanAsset asset;
        bool bookExcluded;
        bool taxExcluded;
        QDate proposed;
    } cases[] = {
        {"never planned: the earlier start", asset(true, may, march, {}), false, false, march},
        {"never planned, tax excluded", asset(true, may, march, {}), false, true, may},
        {"never planned, no tax start", asset(true, may, {}, {}), false, false, may},
        {"without tax depreciation", asset(false, may, march, {}), false, false, may},
        {"book planned before: the tax start", asset(true, may, march, {2}), false, false, march},
        {"tax planned before: the book start", asset(true, may, march, {3}), false, false, may},
        {"both planned: the first month's end", asset(true, may, march, {2, 3}), false, false,
         QDate(2010, 1, 31)},
        {"book planned, no tax depreciation: the first month's end", asset(false, may, march, {2}),
         false, false, QDate(2010, 1, 31)},
        {"started last year: the year's start", asset(true, lastYear, lastYear, {}), false, false,
         QDate(2010, 1, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedDeterminationDate(c.asset, c.bookExcluded, c.taxExcluded, year),
                  c.proposed)
            << c.name;
}

} // namespace
