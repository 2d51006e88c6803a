#pragma once

#include "postings/AccountingOrders.h"
#include "postings/OrderOffer.h"

#include <QList>
#include <functional>
#include <optional>

class QWidget;

namespace vorn {

class Session;
class TfrmMainST;
struct RegisterWindowEnv;
struct Workplace;

// What the change of place left for the main window: the order to print, the assets to
// unmark, and the events whose hand-over protocol was asked for.
struct PlaceChangeResult
{
    std::optional<IssuedOrder> order;
    QList<qint64> moved;
    QList<qint64> handOver;
};

// "Zmiana miejsca użytkowania": the marked assets, or the current one when none is marked,
// through the shared check, the date dialog "ZMIANA MIEJSCA UŻYTKOWANIA" and then the places
// window in the change of place, which stays open until a place is taken. Refusals and
// failures are told; nothing is left locked.
PlaceChangeResult RunPlaceChangeCommand(Workplace& place, const RegisterWindowEnv& env,
                                        qint64 current, const QList<qint64>& marked,
                                        QWidget* parent, const OrderAnswers& orders = {});

// Prints the hand-over protocol of the change-of-place events the user asked it for in the
// date dialog ("Drukuj protokół zdawczo-odbiorczy"), after the accounting order's printout.
using HandOverPrint = std::function<void(Workplace& place, const QList<qint64>& events)>;

// Binds "Zmiana miejsca użytkowania" of the main window to the active asset browser; the
// places window works on what `env` gives. Without `printHandOver` no protocol is printed.
void BindPlaceChangeCommand(TfrmMainST& window, Session& session,
                            std::function<RegisterWindowEnv()> env,
                            HandOverPrint printHandOver = {});

} // namespace vorn
