#pragma once

#include "reports/InventoryList.h"
#include "reports/PeriodDepreciation.h"
#include "reports/ReportLayout.h"
#include "ui/register/RegisterWindowEnv.h"
#include "ui/reports/TfrmDlgWydrukSI.h"

#include <QObject>
#include <functional>
#include <optional>

namespace vorn {

class Database;
class ProgressSink;
class TfrmMainST;
struct Workplace;
class TV2Preview1;

// "&Umorzenie za okres" > "Umorzenia &dokonane" / "Umorzenia &planowane"
// ("umorzenieDokonane", "umorzeniePlanowane") and "&Spis inwentaryzacyjny" ("spis"), bound to
// the main window's dispatcher. Neither runs the report check: the period's list covers the
// browser's marked assets (or its current one) after "WYDRUK UMORZEŃ", the inventory list the
// register on the day of "SPIS INWENTARYZACYJNY". Any failure while building is "Błąd podczas
// tworzenia zestawienia." and shows nothing.
class PeriodInventoryCommands : public QObject
{
    Q_OBJECT
public:
    // `env` gives the firm, the messages and the user's dialog profile as the session has
    // them at the command's time.
    PeriodInventoryCommands(TfrmMainST& window, std::function<RegisterWindowEnv()> env);

    // The list of the period in the preview; nullptr when nothing was shown.
    TV2Preview1* printPeriodDepreciation(bool made);
    // The inventory list in the preview; nullptr when nothing was shown.
    TV2Preview1* printInventoryList();

    // The dialogs; by default "WYDRUK UMORZEŃ" and "SPIS INWENTARYZACYJNY" shown modally.
    std::function<std::optional<DepreciationPeriod>(const FiscalYearContext&, QWidget*)>
        choosePeriod;
    std::function<std::optional<InventoryOptions>(const std::optional<NamedNode>& group,
                                                  const std::optional<NamedNode>& place, QWidget*)>
        chooseInventory;

private:
    // The report built with its progress shown, in the preview; nullptr when building failed.
    TV2Preview1* show(Workplace& workplace, const std::function<Report(ProgressSink*)>& build);

    TfrmMainST& m_window;
    std::function<RegisterWindowEnv()> m_env;
};

} // namespace vorn
