/*
 * Runs plan determination or plan correction for the marked assets or the current one. bind()
 * hooks a command to the active asset browser. run() creates a progress box and an operation of
 * the given type. runPlans then steps the operation through Begin, the date question, Prepare and
 * the TfrmPlany window. Any step that yields nothing or is cancelled ends the run with false.
 * Errors are shown through the messages.
 */
#include "ui/plans/PlanCommands.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/PlanOperations.h"
#include "shell/PeriodicRefresh.h"
#include "shell/Session.h"
#include "store/Workplace.h"
#include "ui/grid/ProgressBox.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/MainWindow.h"
#include "ui/operations/TfrmDlgData.h"
#include "ui/plans/TfrmPlany.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

namespace {

bool runPlans(PlanOperation& operation, Workplace& place, qint64 current,
              const QList<qint64>& marked, QWidget* parent)
{
    // An empty result from Begin ends the run before any date is asked.
    if (operation.Begin(current, marked).isEmpty())
        return false;
    TfrmDlgData date(operation.dateQuestion(), parent);
    if (date.exec() != QDialog::Accepted)
        return false;
    AnnualPlans& plans = operation.Prepare();
    // If neither the book nor the tax page would be shown, no window opens.
    if (!plans.pageShown(Kind::Book) && !plans.pageShown(Kind::Tax))
        return false;
    TfrmPlany window(plans, place.messages, parent);
    window.exec();
    // The result is true only when the plans window reports a save.
    return window.saved();
}

template <class Operation>
bool run(Workplace& place, qint64 current, const QList<qint64>& marked, QWidget* parent)
{
    // The once-a-minute refresh waits until the plans are done.
    BusyScope busy;
    try {
        // The progress box is declared before the operation that holds its address, so it is
        // destroyed after the operation.
        ProgressBox progress(parent);
        Operation operation(place, &progress);
        return runPlans(operation, place, current, marked, parent);
    } catch (const VornError& e) {
        place.messages.error(e);
    }
    return false;
}

AssetListWindow* activeAssetBrowser(TfrmMainST& window)
{
    QMdiSubWindow* active = window.area().activeSubWindow();
    // This is null when no sub-window is active or the active one is not an asset browser.
    return active ? dynamic_cast<AssetListWindow*>(active->widget()) : nullptr;
}

template <class Operation> void bind(TfrmMainST& window, Session& session, const QString& command)
{
    // The callback captures the window and session by reference, so both must outlive the binding.
    window.dispatcher().bind(command, [&window, &session] {
        AssetListWindow* browser = activeAssetBrowser(window);
        if (!browser)
            return;
        try {
            Workplace place = session.workplace(window.messages());
            run<Operation>(place, browser->currentAssetId(), browser->markedAssetIds(), &window);
        } catch (const VornError& e) {
            window.messages().error(e);
        }
        // Runs after every command that found a browser, whether it saved, was cancelled or
        // failed.
        window.refreshNow();
    });
}

} // namespace

bool RunPlanDetermination(Workplace& place, qint64 current, const QList<qint64>& marked,
                          QWidget* parent)
{
    return run<PlanDetermination>(place, current, marked, parent);
}

bool RunPlanCorrection(Workplace& place, qint64 current, const QList<qint64>& marked,
                       QWidget* parent)
{
    return run<PlanCorrection>(place, current, marked, parent);
}

void BindPlanCommands(TfrmMainST& window, Session& session)
{
    bind<PlanDetermination>(window, session, QStringLiteral("planWyznaczenie"));
    bind<PlanCorrection>(window, session, QStringLiteral("planKorekta"));
}

} // namespace vorn
