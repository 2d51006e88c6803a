#pragma once

#include "depreciation/KindParameters.h"
#include "reports/GlobalPlans.h"
#include "reports/ReportCheck.h"
#include "reports/ReportLayout.h"

#include <QObject>
#include <functional>
#include <optional>

namespace vorn {

class Database;
class ProgressSink;
struct Workplace;
class TfrmMainST;
class TV2Preview1;

// The "Zestawienia" commands built so far, bound to the main window's dispatcher: the asset
// card ("kartaSrodkaB", "kartaSrodkaP") and the whole-life plans of "&Plan amortyzacji" >
// "Globalny" ("planGlobalnyB", "planGlobalnyP", and the depreciation made "planGlobalnyBW",
// "planGlobalnyPW"), which first ask for the years in "WYDRUK PLANU GLOBALNEGO". Each runs the
// report check over the browser's assets, builds the report's rows and opens the preview as a child
// window; any failure on the way is "Błąd podczas tworzenia zestawienia." and leaves nothing
// behind. The commands are enabled in asset context, so they light up once the asset browser exists
// and hands over its selection (setAssetSelection).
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
    // The whole-life plans of the kind, planned or made, in the preview; nullptr when nothing
    // was shown (also when the choice of years was cancelled).
    TV2Preview1* printGlobalPlans(Kind kind, bool made);

    // The choice of years; by default the dialog "WYDRUK PLANU GLOBALNEGO".
    std::function<std::optional<PlanYears>(QWidget*)> chooseYears;

private:
    // The report check over the browser's assets, the report's own questions (false: the
    // user gave up), then the report built from the assets that pass, in the preview; closing
    // it gives up every lock the user holds.
    using Builder = std::function<Report(Workplace&, const ReportCheckResult&,
                                         const ReportSelection&, ProgressSink*)>;
    TV2Preview1* preview(const ReportCheckOptions& options, const std::function<bool()>& ask,
                         const Builder& build);

    TfrmMainST& m_window;
    std::function<Database*()> m_firm;
    std::function<ReportSelection()> m_selection;
};

} // namespace vorn
