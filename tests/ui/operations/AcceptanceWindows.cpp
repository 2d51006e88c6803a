// Shows the acceptance windows over a firm's folder, as the acceptance command opens them,
// for a look at them on a screen:
//   acceptance_windows <firm folder> single ID | date ID... | list DATE ID...
// "list" confirms the date first and opens the list of the marked assets.
#include "common/Dates.h"
#include "common/UserRights.h"
#include "operations/Acceptance.h"
#include "store/FirmFiscalYears.h"
#include "store/Schema.h"
#include "store/Workplace.h"
#include "ui/PolishApplication.h"
#include "ui/QtMessages.h"
#include "ui/operations/TfrmDataPrzyjecia.h"
#include "ui/operations/TfrmDlgData.h"
#include "ui/operations/TfrmPrzyjecieZazn.h"

#include <QApplication>
#include <cstdio>

using namespace vorn;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetUpPolishApplication(app);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    OpenOptions options;
    options.synchronousWrites = false;
    auto firm = OpenScope(Scope::Firm, args[1], options);
    FiscalYearContext year;
    for (const FiscalYearRow& y : FirmFiscalYears(*firm).fiscalYears())
        if (y.dataPocz <= QDate::currentDate() && QDate::currentDate() <= y.dataKonca)
            year = FiscalYearContext::fromRow(y);
    AllRights rights;
    QtMessages messages;
    QDate last;
    Workplace place{
        *firm,  nullptr,  year, {QStringLiteral("ADMIN"), QStringLiteral("Administrator")},
        rights, messages, &last};
    const QString mode = args[2];
    QList<qint64> ids;
    for (const QString& a : args.mid(mode == QLatin1String("list") ? 4 : 3))
        ids << a.toLongLong();
    if (mode == QLatin1String("single")) {
        SingleAcceptance acceptance(place);
        if (!acceptance.Begin(ids.value(0)))
            return 1;
        TfrmDataPrzyjecia dialog(acceptance);
        return dialog.exec() == QDialog::Accepted ? 0 : 1;
    }
    MarkedAcceptance acceptance(place);
    if (acceptance.Begin(ids).isEmpty())
        return 1;
    if (mode == QLatin1String("date")) {
        TfrmDlgData dialog(acceptance.dateQuestion());
        return dialog.exec() == QDialog::Accepted ? 0 : 1;
    }
    if (!acceptance.dateQuestion().Confirm(ParseDate(args[3])))
        return 1;
    TfrmPrzyjecieZazn dialog(acceptance);
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
