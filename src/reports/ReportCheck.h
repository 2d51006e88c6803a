#pragma once

#include "common/Row.h"
#include "depreciation/KindParameters.h"
#include "store/BitSelect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vorn {

class ProgressSink;
struct Workplace;

// Which assets a report covers, as the asset browser gives them: the marked assets, or
// without marks its current asset.
struct ReportSelection
{
    QList<qint64> marked;
    // Whether an asset is in the browser's current list; empty: every asset is.
    std::function<bool(qint64)> listed;
    qint64 current = 0; // 0: none
    // The browser's sort column of the asset register; empty: identifier order.
    QString sortColumn;
    bool sortDescending = false;
};

// What a report asks of its assets before it is built.
struct ReportCheckOptions
{
    std::optional<Kind> kind; // none: only the acceptance counts
    bool planReport = false;
    bool executedVariant = false;
    bool writeOffsRequired = false;
};

struct ReportCheckResult
{
    bool ok = false;
    QList<qint64> passed; // ascending
    TBitSelect refused;   // the assets left out, by identifier
    QStringList lines;    // the information list: name followed directly by "- reason"
};

// Whether the asset row (with POD_METODA_AMORT) is depreciated for tax at all.
bool HasTaxMethod(const Row& asset);

// The check every report runs over its assets, for a user with the right to reports (else
// "Brak uprawnień" and nothing passes). With marks, each marked asset is tested in
// identifier order and the first failing test refuses it with a line of the information list
// (shown once, under "Zestawienia"); the others go on. Without marks the current asset is
// tested and the first refusal is an error box. Nothing is written and nothing locked. Throws
// DataError when the register cannot be read.
ReportCheckResult CheckReportAssets(Workplace& workplace, const ReportSelection& selection,
                                    const ReportCheckOptions& options,
                                    ProgressSink* progress = nullptr);

} // namespace vorn
