// Shows the annual plans window over a firm's folder, as the plan commands open it, for a
// look at it on a screen:
//   plan_windows <firm folder> determine|correct DATE ID...
// The date is confirmed at once; one ID is the current asset, several the marked ones. Once
// shown, the window's place, size and title are written on standard output.
#include "common/Dates.h"
#include "common/UserRights.h"
#include "operations/PlanOperations.h"
#include "store/FirmFiscalYears.h"
#include "store/Schema.h"
#include "store/Workplace.h"
#include "ui/PolishApplication.h"
#include "ui/QtMessages.h"
#include "ui/plans/TfrmPlany.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

using namespace vorn;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetUpPolishApplication(app);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    OpenOptions options;
    options.synchronousWrites = false;
    auto firm = OpenScope(Scope::Firm, args[1], options);
    const QDate date = ParseDate(args[3]);
    FiscalYearContext year;
    for (const FiscalYearRow& y : FirmFiscalYears(*firm).fiscalYears())
        if (y.dataPocz <= date && date <= y.dataKonca)
            year = FiscalYearContext::fromRow(y);
    AllRights rights;
    QtMessages messages;
    QDate last;
    Workplace place{
        *firm,  nullptr,  year, {QStringLiteral("ADMIN"), QStringLiteral("Administrator")},
        rights, messages, &last};
    QList<qint64> ids;
    for (const QString& a : args.mid(4))
        ids << a.toLongLong();
    std::unique_ptr<PlanOperation> operation;
    if (args[2] == QLatin1String("correct"))
        operation = std::make_unique<PlanCorrection>(place);
    else
        operation = std::make_unique<PlanDetermination>(place);
    const bool single = ids.size() == 1;
    if (operation->Begin(single ? ids.first() : 0, single ? QList<qint64>() : ids).isEmpty())
        return 1;
    if (!operation->dateQuestion().Confirm(date))
        return 1;
    TfrmPlany window(operation->Prepare(), messages);
    // Where the window stands and what its title says, for a picture without a frame.
    QTimer::singleShot(500, &window, [&window] {
        const QRect r = window.geometry();
        std::printf("%d %d %d %d %s\n", r.x(), r.y(), r.width(), r.height(),
                    window.windowTitle().toUtf8().constData());
        std::fflush(stdout);
    });
    return window.exec() == QDialog::Accepted ? 0 : 1;
}
