// Shows a window of accounting orders on an installation's firm, for looking at it:
//   ui_order_show <installation root> <firm number> <year> dialog|browser
// "dialog" is "POLECENIE KSIĘGOWANIA" for the acceptances that await an order, "browser" the
// orders browser with its first order current. The window stays until it is closed.
#include "common/Errors.h"
#include "common/UserRights.h"
#include "postings/AccountingOrders.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/RowSet.h"
#include "store/Schema.h"
#include "store/Scope.h"
#include "store/TableDef.h"
#include "store/Workplace.h"
#include "ui/PolishApplication.h"
#include "ui/QtMessages.h"
#include "ui/postings/TfrmBrowsePK.h"
#include "ui/postings/TfrmPolecenieKs.h"

#include <QApplication>
#include <cstdio>

using namespace vorn;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetUpPolishApplication(app);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    try {
        OpenOptions options;
        auto firm = OpenScope(Scope::Firm, FirmFolder(args[1], args[2].toInt()), options);
        QtMessages messages;
        AllRights rights;
        Workplace place{*firm,  nullptr,
                        {},     {QStringLiteral("ADMIN"), QStringLiteral("Administrator")},
                        rights, messages};
        for (const FiscalYearRow& y : FirmFiscalYears(*firm).fiscalYears())
            if (y.rok == args[3].toInt())
                place.year = FiscalYearContext::fromRow(y);
        if (args[4] == QLatin1String("dialog")) {
            RowSet events(QStringLiteral("F00007ST"));
            for (const Row& e :
                 firm->rows(QStringLiteral("SELECT * FROM F00007ST WHERE TYP = 1 AND (LONG2 IS "
                                           "NULL OR LONG2 = 0) ORDER BY ID"),
                            {}, FindTable(QStringLiteral("F00007ST"))))
                events.adopt(e);
            if (events.size() == 0)
                return 1;
            OrderDraft draft(
                place,
                OrderSource{&events, nullptr, {1}, events.at(0).date(QStringLiteral("DATA1")), {}});
            TfrmPolecenieKs w(draft);
            w.move(20, 20);
            w.exec();
        } else if (args[4] == QLatin1String("browser")) {
            TfrmBrowsePK w(place);
            w.move(20, 20);
            w.show();
            return app.exec();
        } else {
            return 2;
        }
    } catch (const VornError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
