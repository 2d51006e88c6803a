#pragma once

#include "postings/AccountingOrders.h"
#include "store/RowSet.h"

#include <QList>
#include <memory>
#include <optional>

namespace vorn {

struct Workplace;

inline const QString kEventOfClosedMonth = QStringLiteral("Wydarzenie z zamkniętego miesiąca.");
inline const QString kEventDatesDiffer = QStringLiteral("Brak zgodności dat wydarzeń.");
inline const QString kEventHasOrder =
    QStringLiteral("Polecenie księgowania dla wybranego wydarzenia już istnieje.");
inline const QString kEventsLeftOutCaption = QStringLiteral("Wystawianie polecenia księgowania");
inline const QString kEventsLeftOut =
    QStringLiteral("Niektóre wydarzenia nie mogły zostać uwzględnione w poleceniu księgowania.");

// An accounting order made later from the events browser, of the marked events or, without
// marks, of the current one; right 61. The events must share one date in an open month;
// marked events that cannot be posted (plans and their corrections, the opening balance,
// events with an order) are left out and listed. The order is saved on its own:
//
//     EventsOrder order(place);
//     if (!order.Prepare(marked, current))
//         return;                                   // refused, told; nothing to post
//     TfrmPolecenieKs dialog(order.draft());        // the dialog over the draft
//     if (dialog.exec() == QDialog::Accepted)
//         order.Save();                             // header, lines and events in one save
class EventsOrder
{
public:
    explicit EventsOrder(Workplace& place);
    ~EventsOrder();

    // True when at least one event is left to post; the draft is then ready.
    bool Prepare(const QList<qint64>& marked, std::optional<qint64> current);
    OrderDraft& draft() { return *m_draft; }
    // After the dialog made the order: the one save. The order saved, if it was.
    std::optional<IssuedOrder> Save();

private:
    QList<Row> read(const QList<qint64>& ids);
    bool prepareMarked(const QList<Row>& events);
    bool prepareCurrent(const Row& event);

    Workplace& m_place;
    RowSet m_events;
    QList<int> m_codes;
    QDate m_date;
    std::unique_ptr<OrderDraft> m_draft;
};

} // namespace vorn
