#include "ui/operations/AcceptanceCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/Acceptance.h"
#include "shell/PeriodicRefresh.h"
#include "shell/Session.h"
#include "store/Workplace.h"
#include "ui/main/ChildWindows.h"
#include "ui/main/MainWindow.h"
#include "ui/operations/AssetOperationCommand.h"
#include "ui/operations/TfrmDataPrzyjecia.h"
#include "ui/operations/TfrmDlgData.h"
#include "ui/operations/TfrmPrzyjecieZazn.h"
#include "ui/operations/ValueChangeCommand.h"
#include "ui/operations/WriteDownCommand.h"
#include "ui/postings/OrderPrintout.h"
#include "ui/postings/TfrmPolecenieKs.h"
#include "ui/reports/ProgressBox.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

namespace {

std::optional<IssuedOrder> acceptMarked(Workplace& place, const QList<qint64>& marked,
                                        QWidget* parent, const OrderAnswers& orders)
{
    ProgressBox progress(parent);
    MarkedAcceptance acceptance(place, &progress);
    acceptance.run().SetOrderAnswers(orders);
    if (acceptance.Begin(marked).isEmpty())
        return std::nullopt;
    TfrmDlgData date(acceptance.dateQuestion(), parent);
    if (date.exec() != QDialog::Accepted)
        return std::nullopt;
    TfrmPrzyjecieZazn list(acceptance, parent);
    list.exec();
    return acceptance.order();
}

std::optional<IssuedOrder> acceptCurrent(Workplace& place, qint64 current, QWidget* parent,
                                         const OrderAnswers& orders)
{
    SingleAcceptance acceptance(place);
    acceptance.run().SetOrderAnswers(orders);
    if (!acceptance.Begin(current))
        return std::nullopt;
    TfrmDataPrzyjecia dialog(acceptance, parent);
    dialog.exec();
    return acceptance.order();
}

} // namespace

std::optional<IssuedOrder> RunAcceptanceCommand(Workplace& place, qint64 current,
                                                const QList<qint64>& marked, QWidget* parent,
                                                const OrderAnswers& orders)
{
    // The once-a-minute refresh waits until the acceptance ends.
    BusyScope busy;
    try {
        if (!marked.isEmpty())
            return acceptMarked(place, marked, parent, orders);
        if (current > 0)
            return acceptCurrent(place, current, parent, orders);
    } catch (const VornError& e) {
        place.messages.error(e);
    }
    return std::nullopt;
}

void BindOperationCommands(TfrmMainST& window, Session& session)
{
    BindAssetOperation(
        window, session, QStringLiteral("przyjecie"),
        [&window](Workplace& place, AssetListWindow& browser, const OrderAnswers& orders) {
            return RunAcceptanceCommand(place, browser.currentAssetId(), browser.markedAssetIds(),
                                        &window, orders);
        });
    BindValueChangeCommand(window, session);
    BindWriteDownCommands(window, session);
}

} // namespace vorn
