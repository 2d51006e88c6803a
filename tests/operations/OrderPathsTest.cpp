#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/Acceptance.h"
#include "operations/EventsOrder.h"
#include "operations/MonthlyWriteOff.h"
#include "operations/PlanOperations.h"
#include "postings/AccountingOrders.h"
#include "support/StoreTestEnv.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// The order dialog confirmed as proposed.
class ConfirmingFace : public OrderDialogFace
{
public:
    OrderDialogResult Show(OrderDraft& draft) override
    {
        return draft.Confirm(draft.proposal()) == OrderField::None ? OrderDialogResult::Made
                                                                   : OrderDialogResult::Cancelled;
    }
};

// An order made with its operation and one made later from the events browser post the
// same events to the same accounts. The asset's kind has the analytic number 11, its place
// 7, the asset itself 23 and the inventory number "ST/1"; the scheme's masks take each of
// them: "$$$" the kind, "&&" the place, "###" the asset, "@" the inventory number.
class OrderPathsTest : public OperationFixture
{
protected:
    OrderPathsTest()
    {
        acceptanceNumbering('A');
        InsertOrderNumbering(*db);
        InsertRow(*db, QStringLiteral("F00017ST"),
                  {{"ID", 3}, {"ID_PARENT", 0}, {"NAZWA", "Maszyny"}, {"NRANALIT", "11"}});
        db->exec(QStringLiteral("UPDATE F00003ST SET NRANALIT = '7' WHERE ID = 1"));
        InsertPostingScheme(*db, 1, QStringLiteral("ANALITYKA"),
                            {{1, "P", "010-$$$-&&", "080-###", "Przyjęcie @"},
                             {5, "U", "401-$$$", "071-###", "Umorzenie #"},
                             {5, "M", "402-&&", "072-$$$", "Umorzenie @"}});
    }

    QVariantMap analytic() const
    {
        return {{"IDRODZ", 3}, {"NR_ANALIT", "23"}, {"NUMER_EWID", "ST/1"}};
    }
    OrderAnswers always() { return OrderAnswers{{true, false}, &face}; }

    // The lines of an order as "debit / credit / amount / text / mark", one a line in their
    // order; the mark "*" stands for a line filled with the asset's own analytics.
    std::string linesOf(qint64 order)
    {
        QStringList out;
        for (const Row& l :
             db->rows(QStringLiteral("SELECT KONTOWN, KONTOMA, KWOTA, OPERACJA, INFO1 FROM "
                                     "F00009ST WHERE IDPK = :id ORDER BY ID"),
                      {{"id", order}}))
            out << QStringLiteral("%1 / %2 / %3 / %4 / %5")
                       .arg(l.str(QStringLiteral("KONTOWN")), l.str(QStringLiteral("KONTOMA")))
                       .arg(l.num(QStringLiteral("KWOTA")), 0, 'f', 2)
                       .arg(l.str(QStringLiteral("OPERACJA")),
                            l.str(QStringLiteral("INFO1")).isEmpty() ? QString()
                                                                     : QStringLiteral("*"));
        return out.join(QLatin1Char('\n')).toStdString();
    }

    // The order of the events of the types is removed and made again from the events
    // browser, as the user would after deleting it: the new order's lines.
    std::string orderedLater(const QString& types)
    {
        db->exec(QStringLiteral("DELETE FROM F00009ST"));
        db->exec(QStringLiteral("DELETE FROM F00008ST"));
        db->exec(QStringLiteral("UPDATE F00007ST SET LONG2 = NULL WHERE TYP IN (%1)").arg(types));
        QList<qint64> events;
        for (const Row& e :
             db->rows(QStringLiteral("SELECT ID FROM F00007ST WHERE TYP IN (%1) ORDER BY ID")
                          .arg(types)))
            events << e.integer(QStringLiteral("ID"));
        EventsOrder order(place);
        EXPECT_TRUE(order.Prepare(events, {}));
        EXPECT_EQ(order.draft().Confirm(order.draft().proposal()), OrderField::None);
        const std::optional<IssuedOrder> saved = order.Save();
        return saved ? linesOf(saved->id) : std::string();
    }

    ConfirmingFace face;
};

TEST_F(OrderPathsTest, WriteOffOrderedWithItOrLaterPostsTheSameLines)
{
    const qint64 a = accepted(analytic());
    PlanDetermination plans(place);
    ASSERT_FALSE(plans.Begin(a, {}).isEmpty());
    ASSERT_TRUE(plans.dateQuestion().Confirm(QDate(2010, 2, 1)));
    ASSERT_TRUE(plans.Prepare().SaveAll().finished);

    MonthlyWriteOff w(place);
    w.run().SetOrderAnswers(always());
    ASSERT_EQ(w.Begin(a, {}), QList<qint64>{a});
    ASSERT_TRUE(w.ConfirmDate(QDate(2010, 2, 28)));
    const WriteOffOutcome out = w.WriteAll();
    ASSERT_TRUE(out.saved);
    ASSERT_TRUE(out.order);
    const std::string withIt = linesOf(out.order->id);

    // February of 1 200,00 at 10 % (book) and 20 % (tax) from 1 February: 10,00 and 20,00.
    EXPECT_EQ(withIt, "401-011 / 071-023 / 10.00 / Umorzenie Środek 1 / *\n"
                      "402-07 / 072-011 / 20.00 / Umorzenie ST/1 / ");
    EXPECT_EQ(orderedLater(QStringLiteral("4, 5")), withIt);
}

TEST_F(OrderPathsTest, AcceptanceOrderedWithItOrLaterPostsTheSameLines)
{
    const qint64 a = asset(analytic());
    SingleAcceptance acceptance(place);
    acceptance.run().SetOrderAnswers(always());
    ASSERT_TRUE(acceptance.Begin(a));
    const auto out = acceptance.Accept({QDate(2010, 2, 1)});
    ASSERT_TRUE(out.accepted);
    ASSERT_TRUE(out.order);
    const std::string withIt = linesOf(out.order->id);

    EXPECT_EQ(withIt, "010-011-07 / 080-023 / 1200.00 / Przyjęcie ST/1 / *");
    EXPECT_EQ(orderedLater(QStringLiteral("1")), withIt);
}

} // namespace
