#pragma once

#include "depreciation/KindParameters.h"
#include "reports/GlobalPlans.h"
#include "reports/ReportCheck.h"
#include "reports/ReportLayout.h"
#include "ui/reports/ReportPreview.h"

#include <QObject>
#include <functional>
#include <optional>

namespace vorn {

class ProgressSink;
struct Workplace;
class TfrmMainST;
class TV2Preview1;

// The "Zestawienia" commands built so far, bound to the main window's dispatcher: the asset
// card ("kartaSrodkaB", "kartaSrodkaP"), the whole-life plans of "&Plan amortyzacji" >
// "Globalny" ("planGlobalnyB", "planGlobalnyP", and the depreciation made "planGlobalnyBW",
// "planGlobalnyPW"), which first ask for the years in "WYDRUK PLANU GLOBALNEGO", the registers
// of the year ("ewidencjaB", "ewidencjaP", "ewidencjaFinB", "ewidencjaFinP"), the annual plans of
// "Roczny" and the register for the tax book, which ask where the sums go, the history
// ("historia"), the list ("listaB", "listaP") and the operational register ("ewidencjaOper").
// Each runs the report check over the browser's assets, builds the report's rows and opens the
// preview as a child window; any failure on the way is "Błąd podczas tworzenia zestawienia."
// and leaves nothing behind. The commands are enabled in asset context, so they light up once
// the asset browser exists and hands over its selection (setAssetSelection).
class ReportCommands : public QObject
{
    Q_OBJECT
public:
    // `workplace` gives the session's workplace the reports read and lock in.
    ReportCommands(TfrmMainST& window, WorkplaceSource workplace);

    // The marked assets, the browser's list and its current asset and sort column; without
    // it, the asset browser open in the main window hands them over.
    void setAssetSelection(std::function<ReportSelection()> selection);

    // The asset card of the kind in the preview; nullptr when nothing was shown.
    TV2Preview1* printAssetCard(Kind kind);
    // The whole-life plans of the kind, planned or made, in the preview; nullptr when nothing
    // was shown (also when the choice of years was cancelled).
    TV2Preview1* printGlobalPlans(Kind kind, bool made);
    // "&Historia środka trwałego", "&Lista środków trwałych" of the kind and "Ewidencja
    // &operacyjna środka trwałego" in the preview; nullptr when nothing was shown.
    TV2Preview1* printAssetHistory();
    TV2Preview1* printAssetList(Kind kind);
    TV2Preview1* printOperationalRegister();

    // "Ewidencja środków &trwałych" ("ewidencjaB", "ewidencjaP") and "Ewidencja &finansowa
    // majątku trwałego" ("ewidencjaFinB", "ewidencjaFinP") of the working fiscal year in the
    // preview; nullptr when nothing was shown.
    TV2Preview1* printRegister(Kind kind);
    TV2Preview1* printFinancialRegister(Kind kind);

    // The choice of years; by default the dialog "WYDRUK PLANU GLOBALNEGO".
    std::function<std::optional<PlanYears>(QWidget*)> chooseYears;

    // "&Plan amortyzacji" > "Roczny" ("planRocznyB", "planRocznyP", "planRocznyBW",
    // "planRocznyPW"): the annual plans of the kind, planned or made, with the sums chosen in
    // "WYDRUK PLANU "; nullptr when nothing was shown.
    TV2Preview1* printAnnualPlan(Kind kind, bool made);
    // "ewidencjaKpirB", "ewidencjaKpirP": the register for the tax book, with the sums chosen
    // in "WYDRUK DLA KPiR"; nullptr when nothing was shown.
    TV2Preview1* printKpirRegister(Kind kind);
    // The choice of sums in the dialog's mode (0 to 5): true on every page, nothing when
    // cancelled; by default the dialog "WYDRUK PLANU ".
    std::function<std::optional<bool>(QWidget*, int)> chooseTotals;

private:
    void bindPlanPrintCommands();

    // The run of the report (RunReport) over the browser's assets, in the preview; closing it
    // gives up every lock the user holds.
    TV2Preview1* preview(const ReportCheckOptions& options, const std::function<bool()>& ask,
                         const ReportBuild& build);

    // The firm, the user and the time of printing for a report's frame.
    ReportFrame frame() const;

    TfrmMainST& m_window;
    WorkplaceSource m_workplace;
    std::function<ReportSelection()> m_selection;
};

} // namespace vorn
