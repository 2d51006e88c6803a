#pragma once

#include "common/Row.h"
#include "reports/ReportLayout.h"

#include <QList>

namespace vorn {

class Database;

inline const QString kOrderReportCaption = QStringLiteral("Wydruk polecenia księgowania");

// An accounting order as printed: its header (F00008ST) and lines (F00009ST, in ID order).
struct AccountingOrderData
{
    Row header;
    QList<Row> lines;
};

// Throws DataError when the order is not there (deleted meanwhile).
AccountingOrderData ReadAccountingOrder(Database& firm, qint64 id);

// One row per line: "Lp.", "Treść operacji", "Konto Wn", "Konto Ma", and the amount under
// "Kwota Wn" when the line has a debit account and under "Kwota Ma" when it has a credit
// account (under both with both).
ReportTable AccountingOrderTable(const AccountingOrderData& order);

// "POLECENIE KSIĘGOWANIA Nr :" on A4 portrait: the header with the firm, the issuing user (from
// the order, whoever prints it) and the two dates on the first page, the column sums carried
// from page to page ("Z przeniesienia", "Suma strony", "Razem") in the footer of the last,
// then the signatures. `frame` gives the firm and the time of printing.
Report AccountingOrderReport(const AccountingOrderData& order, ReportFrame frame);

} // namespace vorn
