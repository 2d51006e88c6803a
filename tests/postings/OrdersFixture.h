#pragma once

#include "PostingsFixture.h"
#include "postings/AccountingOrders.h"
#include "postings/PostingSchemes.h"
#include "store/RowSet.h"

#include <functional>

namespace vorn::test {

// The order dialog of a test: shows nothing, counts its uses and answers with `show`.
class ScriptedOrderFace : public OrderDialogFace
{
public:
    std::function<OrderDialogResult(OrderDraft&)> show;
    int shown = 0;
    OrderDialogResult Show(OrderDraft& draft) override
    {
        ++shown;
        return show ? show(draft) : OrderDialogResult::Cancelled;
    }
};

// A template line of scheme lists.
TemplateLine Template(int event, char amount, const char* debit, const char* credit,
                      double multiplier, const char* description);

// The firm of 2003 (closed to the end of February) with the automatic monthly "PK"
// numbering "$$$$/@@/PK/####" from 1, kind 1 (analytic "5"), place 1 (analytic "12"), and
// two assets: 1 "Koparka" (inventory "KOP/1", analytic "7") and 2 "Ciągnik" ("CIA/2", "8").
// `events` stands for an operation's new events.
class OrdersFixture : public PostingsFixture
{
protected:
    OrdersFixture();

    // A scheme with its lines; its ID.
    qint64 scheme(const QString& name, const QList<TemplateLine>& lines);
    // A new event of the operation (in `events`): its ID.
    qint64 newEvent(int type, qint64 asset, const QDate& date, double kwota1,
                    const QVariantMap& more = {});
    // A stored event.
    qint64 storedEvent(int type, qint64 asset, const QDate& date, double kwota1,
                       const QVariantMap& more = {});
    void planRow(qint64 asset, QChar kind, int period, QChar state);
    // The state of a plan row (UMORZENIE) of asset, kind and period of 2003.
    QString planState(qint64 asset, QChar kind, int period);
    // An order made from `events` with the scheme, issued and posted on `date`, saved.
    qint64 issueOrder(qint64 schemeId, const QDate& date, int templateCode);
    Row storedRow(const QString& table, qint64 id);
    int count(const QString& table, const QString& where = {});

    RowSet events;
    ScriptedOrderFace face;
    qint64 m_nextEvent = 100;

private:
    qint64 m_nextPlan = 1;
    qint64 m_nextTemplate = 1;
    qint64 m_nextScheme = 1;
};

} // namespace vorn::test
