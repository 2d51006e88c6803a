/*
 * Reads one accounting order from the firm database and builds its report, headed by the firm's
 * full name, address and the current time. It opens the result in a preview shown as a child of
 * the main window. Any std::exception while reading, building or showing gives the report failure
 * message, and nullptr is returned.
 */
#include "ui/postings/OrderPrintout.h"

#include "common/Messages.h"
#include "reports/AccountingOrderReport.h"
#include "reports/ReportRows.h"
#include "shell/SessionState.h"
#include "ui/host/MainWindow.h"
#include "ui/host/WindowHelpers.h"
#include "ui/reports/PreviewWindow.h"

#include <QDateTime>

namespace vorn {

TV2Preview1* ShowOrderPrintout(TfrmMainST& window, Database& firm, qint64 order)
{
    const SessionState& state = window.state();
    try {
        ReportFrame frame{state.firm.NazwaPelna,
                          FirmAddressText(state.firm.data),
                          {},
                          {},
                          QDateTime::currentDateTime()};
        Report report = AccountingOrderReport(ReadAccountingOrder(firm, order), frame);
        // The report is moved into the preview, which owns it from here on.
        auto* preview = new TV2Preview1(std::move(report), window.messages());
        preview->setWindowTitle(kOrderReportCaption);
        window.windows().ShowChild(preview);
        return preview;
    } catch (const std::exception&) {
        window.messages().error(kReportFailedText);
        return nullptr;
    }
}

} // namespace vorn
