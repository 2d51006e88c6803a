#pragma once

#include "reports/ReportRun.h"
#include "ui/grid/ProgressBox.h"

#include <functional>
#include <optional>

class QMdiArea;
class QWidget;

namespace vorn {

class AssetListWindow;
class TfrmMainST;
class TV2Preview1;
struct Workplace;

// The session's workplace; nothing while no firm is open.
using WorkplaceSource = std::function<std::optional<Workplace>()>;

// The asset browser a printout works with: the active child window, or any one open; nullptr
// without one.
const AssetListWindow* ReportAssetBrowser(QMdiArea& area);

// The progress box of one step of a report's run, with the hourglass while it lasts.
class ReportProgressBox : public ProgressBox
{
public:
    explicit ReportProgressBox(QWidget* parent);
    ~ReportProgressBox() override;
};

// The steps of a run shown in ReportProgressBox over `parent`.
ReportProgress ReportProgressOver(QWidget* parent);

// The report in a preview child window of the main window. With `workplace`, closing the
// preview gives up every lock the user holds in the firm open then.
TV2Preview1* ShowReportPreview(TfrmMainST& window, Report report,
                               const WorkplaceSource& workplace = {});

} // namespace vorn
