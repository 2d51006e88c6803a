#include "ui/postings/OrderPrintout.h"

#include "common/Messages.h"
#include "reports/AccountingOrderReport.h"
#include "shell/SessionState.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowHelpers.h"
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
        auto* preview = new TV2Preview1(std::move(report), window.messages());
        preview->setWindowTitle(kOrderReportCaption);
        window.windows().ShowChild(preview);
        return preview;
    } catch (const std::exception&) {
        window.messages().error(QStringLiteral("Błąd podczas tworzenia zestawienia."));
        return nullptr;
    }
}

} // namespace vorn
