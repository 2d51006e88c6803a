// Shows the write-off list over a firm's folder, as "Umorzenie miesięczne" opens it, for a
// look at it on a screen:
//   writeoff_windows <firm folder> DATE ID...
// The date is confirmed at once; one ID is the current asset, several the marked ones. Once
// shown, the window's place, size and title are written on standard output.
#include "common/Dates.h"
#include "common/UserRights.h"
#include "operations/MonthlyWriteOff.h"
#include "store/FirmFiscalYears.h"
#include "store/Schema.h"
#include "store/Workplace.h"
#include "ui/PolishApplication.h"
#include "ui/QtMessages.h"
#include "ui/writeoff/TfrmUmorzenia.h"

#include <QApplication>
#include <QTimer>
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
    const QDate date = ParseDate(args[2]);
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
    for (const QString& a : args.mid(3))
        ids << a.toLongLong();
    MonthlyWriteOff writeOff(place);
    const bool single = ids.size() == 1;
    if (writeOff.Begin(single ? ids.first() : 0, single ? QList<qint64>() : ids).isEmpty())
        return 1;
    if (!writeOff.ConfirmDate(date))
        return 1;
    TfrmUmorzenia window(writeOff, messages);
    QTimer::singleShot(500, &window, [&window] {
        const QRect r = window.geometry();
        std::printf("%d %d %d %d %s\n", r.x(), r.y(), r.width(), r.height(),
                    window.windowTitle().toUtf8().constData());
        std::fflush(stdout);
    });
    return window.exec() == QDialog::Accepted ? 0 : 1;
}
