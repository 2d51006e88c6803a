/*
 * Connects a report run to the main window. It finds the asset browser, keeps a wait cursor while
 * each progress box exists, and opens the finished report in a preview child window that releases
 * the user's locks when closed.
 */
#include "ui/reports/ReportPreview.h"

#include "common/Messages.h"
#include "store/OperationLocks.h"
#include "store/Workplace.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/MainWindow.h"
#include "ui/host/WindowHelpers.h"
#include "ui/reports/PreviewWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

const AssetListWindow* ReportAssetBrowser(QMdiArea& area)
{
    const AssetListWindow* browser = nullptr;
    if (QMdiSubWindow* active = area.activeSubWindow())
        browser = dynamic_cast<const AssetListWindow*>(active->widget());
    // The loop only assigns while browser is still null, so an active browser wins, else the first
    // listed one.
    for (QMdiSubWindow* sub : area.subWindowList())
        if (!browser)
            browser = dynamic_cast<const AssetListWindow*>(sub->widget());
    return browser;
}

ReportProgressBox::ReportProgressBox(QWidget* parent) : ProgressBox(parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

ReportProgressBox::~ReportProgressBox()
{
    QApplication::restoreOverrideCursor();
}

ReportProgress ReportProgressOver(QWidget* parent)
{
    return [parent]() -> std::unique_ptr<ProgressSink> {
        return std::make_unique<ReportProgressBox>(parent);
    };
}

TV2Preview1* ShowReportPreview(TfrmMainST& window, Report report, const WorkplaceSource& workplace)
{
    UserMessages& messages = window.messages();
    auto* preview = new TV2Preview1(std::move(report), messages);
    if (workplace)
        preview->onClosed = [workplace, &messages] {
            // The workplace is fetched again at closing time, so the locks released belong to the
            // firm open then, and none are released when no firm is open.
            if (std::optional<Workplace> open = workplace())
                OperationLocks(open->firm, open->user).ReleaseLocks(-1, QLatin1Char('W'), messages);
        };
    window.windows().ShowChild(preview);
    return preview;
}

} // namespace vorn
