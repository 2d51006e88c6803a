#include "ui/operations/AcceptanceCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/Acceptance.h"
#include "shell/PeriodicRefresh.h"
#include "shell/Session.h"
#include "store/Workplace.h"
#include "ui/main/ChildWindows.h"
#include "ui/main/MainWindow.h"
#include "ui/operations/TfrmDataPrzyjecia.h"
#include "ui/operations/TfrmDlgData.h"
#include "ui/operations/TfrmPrzyjecieZazn.h"
#include "ui/reports/ProgressBox.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

namespace {

void acceptMarked(Workplace& place, const QList<qint64>& marked, QWidget* parent)
{
    ProgressBox progress(parent);
    MarkedAcceptance acceptance(place, &progress);
    if (acceptance.Begin(marked).isEmpty())
        return;
    TfrmDlgData date(acceptance.dateQuestion(), parent);
    if (date.exec() != QDialog::Accepted)
        return;
    TfrmPrzyjecieZazn list(acceptance, parent);
    list.exec();
}

void acceptCurrent(Workplace& place, qint64 current, QWidget* parent)
{
    SingleAcceptance acceptance(place);
    if (!acceptance.Begin(current))
        return;
    TfrmDataPrzyjecia dialog(acceptance, parent);
    dialog.exec();
}

AssetListWindow* activeAssetBrowser(TfrmMainST& window)
{
    QMdiSubWindow* active = window.area().activeSubWindow();
    return active ? dynamic_cast<AssetListWindow*>(active->widget()) : nullptr;
}

} // namespace

void RunAcceptanceCommand(Workplace& place, qint64 current, const QList<qint64>& marked,
                          QWidget* parent)
{
    // The once-a-minute refresh waits until the acceptance ends.
    BusyScope busy;
    try {
        if (!marked.isEmpty())
            acceptMarked(place, marked, parent);
        else if (current > 0)
            acceptCurrent(place, current, parent);
    } catch (const VornError& e) {
        place.messages.error(e);
    }
}

void BindOperationCommands(TfrmMainST& window, Session& session)
{
    window.dispatcher().bind(QStringLiteral("przyjecie"), [&window, &session] {
        AssetListWindow* browser = activeAssetBrowser(window);
        if (!browser)
            return;
        try {
            Workplace place = session.workplace(window.messages());
            RunAcceptanceCommand(place, browser->currentAssetId(), browser->markedAssetIds(),
                                 &window);
        } catch (const VornError& e) {
            window.messages().error(e);
        }
        window.refreshNow();
    });
}

} // namespace vorn
