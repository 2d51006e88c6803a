// Shows the windows of the change of place over a firm's folder, as the main window's
// command opens them, for a look at them on a screen:
//   place_change_windows <firm folder> date ID... | places DATE ID...
// "places" confirms the date first and opens the places window in the change of place.
#include "common/Dates.h"
#include "common/UserRights.h"
#include "operations/PlaceChange.h"
#include "store/FirmFiscalYears.h"
#include "store/Schema.h"
#include "store/Workplace.h"
#include "ui/PolishApplication.h"
#include "ui/QtMessages.h"
#include "ui/operations/TfrmDlgData.h"
#include "ui/register/RegisterWindowEnv.h"
#include "ui/register/TfrmWyborMiejsca.h"

#include <QApplication>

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
    for (const QString& a : args.mid(mode == QLatin1String("places") ? 4 : 3))
        ids << a.toLongLong();
    PlaceChange change(place);
    if (change.Begin(ids.size() == 1 ? ids.first() : 0, ids.size() > 1 ? ids : QList<qint64>{})
            .isEmpty())
        return 1;
    if (mode == QLatin1String("date")) {
        TfrmDlgData dialog(change.dateQuestion());
        return dialog.exec() == QDialog::Accepted ? 0 : 1;
    }
    if (!change.dateQuestion().Confirm(ParseDate(args[3])))
        return 1;
    RegisterWindowEnv env;
    env.firm = firm.get();
    env.messages = &messages;
    env.rights = &rights;
    env.user = place.user;
    TfrmWyborMiejsca places(env, PlaceWindowMode::ChangeOfPlace, std::nullopt);
    places.setChangeOfPlace([&change](qint64 id) { return change.ChoosePlace(id).saved; });
    return places.exec() == QDialog::Accepted ? 0 : 1;
}
