#pragma once

#include "depreciation/KindParameters.h"
#include "reports/ReportCheck.h"

#include <QObject>
#include <functional>

namespace vorn {

class Database;
class TfrmMainST;
class TV2Preview1;

// The "Zestawienia" commands built so far, bound to the main window's dispatcher: the asset
// card ("kartaSrodkaB", "kartaSrodkaP"). Each runs the report check over the browser's
// assets, builds the report's rows and opens the preview as a child window; any failure on the
// way is "Błąd podczas tworzenia zestawienia." and leaves nothing behind. The commands are
// enabled in asset context, so they light up once the asset browser exists and hands over its
// selection (setAssetSelection).
class ReportCommands : public QObject
{
    Q_OBJECT
public:
    ReportCommands(TfrmMainST& window, std::function<Database*()> firm);

    // The marked assets, the browser's list and its current asset and sort column; without
    // it, the asset browser open in the main window hands them over.
    void setAssetSelection(std::function<ReportSelection()> selection);

    // The asset card of the kind in the preview; nullptr when nothing was shown.
    TV2Preview1* printAssetCard(Kind kind);

private:
    TfrmMainST& m_window;
    std::function<Database*()> m_firm;
    std::function<ReportSelection()> m_selection;
};

} // namespace vorn
