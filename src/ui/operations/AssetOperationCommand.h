#pragma once

#include "postings/AccountingOrders.h"
#include "postings/OrderOffer.h"

#include <QString>
#include <functional>
#include <optional>

namespace vorn {

class AssetListWindow;
class Session;
class TfrmMainST;
struct Workplace;

// The asset browser the user works in: the active child window, when it is one.
AssetListWindow* ActiveAssetBrowser(TfrmMainST& window);

// An operation the main window runs on the browser's current or marked assets: the operation
// gets the workplace and the way its accounting order is answered; the order it saves is
// printed when it is to be, then `afterOrder` prints what the operation prints besides (its
// own document), failures are told, and the windows are refreshed afterwards.
using AssetOperationRun = std::function<std::optional<IssuedOrder>(
    Workplace& place, AssetListWindow& browser, const OrderAnswers& orders)>;
using AssetOperationPrint = std::function<void(Workplace& place)>;
void BindAssetOperation(TfrmMainST& window, Session& session, const QString& command,
                        AssetOperationRun run, AssetOperationPrint afterOrder = {});

} // namespace vorn
