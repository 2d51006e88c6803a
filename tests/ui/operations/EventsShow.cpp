// Shows the events window of an installation's firm and photographs it, for looking at it:
//   ui_events_show <installation root> <firm number> <year> <folder> <event ID>...
// Writes events-<ID>.png with each event current, events-filter.png with the filter dialog and
// events-filter-refusal.png with its refusal of a filter without types, and
// events-delete-refusal.png with the deletion of the first event given refused.
#include "common/Errors.h"
#include "common/UserRights.h"
#include "operations/EventDeletion.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/Schema.h"
#include "store/Scope.h"
#include "store/Workplace.h"
#include "ui/PolishApplication.h"
#include "ui/QtMessages.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/operations/TfrmFiltryWydarzen.h"
#include "ui/operations/TfrmWydarzenia.h"

#include <QApplication>
#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

using namespace vorn;

namespace {

// Runs the event loop a fixed 20 times so pending show, layout and paint events are handled before
// a screenshot. It waits on no condition.
void settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

// Window id 0 grabs the whole primary screen, so dialogs and message boxes lying over the events
// window are in the picture. A failed save is not reported.
void shoot(const QString& file)
{
    settle();
    QApplication::primaryScreen()->grabWindow(0).save(file);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetUpPolishApplication(app);
    const QStringList args = app.arguments();
    // Root, firm number, year and folder are required and event IDs are optional. Too few
    // arguments end with 2, apart from the 1 used for a VornError.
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
        // If no fiscal year of the firm has rok equal to args[3], place.year keeps the value
        // Workplace was built with.
        for (const FiscalYearRow& y : FirmFiscalYears(*firm).fiscalYears())
            if (y.rok == args[3].toInt())
                place.year = FiscalYearContext::fromRow(y);
        const QString folder = args[4];
        TfrmWydarzenia w(place);
        // A hook that does nothing, bound so the delete command shows as enabled in the pictures
        // without changing data.
        w.deleteEvents = [](const QList<qint64>&, std::optional<qint64>) {};
        w.move(10, 10);
        w.resize(1180, 640);
        w.show();
        w.activateWindow();
        w.updateStates();
        // Arguments from index 5 on are event IDs; each is made current and photographed as
        // events-<ID>.png.
        for (int i = 5; i < args.size(); ++i) {
            w.selectEvent(args[i].toLongLong());
            shoot(folder + QStringLiteral("/events-%1.png").arg(args[i]));
        }
        TfrmFiltryWydarzen dialog(w.filter(), place.year, messages, &w);
        dialog.move(200, 80);
        dialog.show();
        dialog.activateWindow();
        dialog.monthButton()->click();
        dialog.allTypesBox()->setChecked(false);
        dialog.typeBox(0)->setChecked(true);
        dialog.typeBox(5)->setChecked(true);
        shoot(folder + QStringLiteral("/events-filter.png"));
        // With every type box cleared, confirm() is refused. The single shot fires inside the
        // modal refusal box that confirm() opens, photographs it and closes it, which lets
        // confirm() return.
        for (int b = 0; b < kEventTypeBoxCount; ++b)
            dialog.typeBox(b)->setChecked(false);
        QTimer::singleShot(500, [&] {
            shoot(folder + QStringLiteral("/events-filter-refusal.png"));
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        dialog.confirm();
        // Year range with types 5 and 6 is accepted. Its filter goes to the window and the current
        // row is marked with toggleCurrent before events-filtered.png.
        dialog.yearButton()->click();
        dialog.typeBox(5)->setChecked(true);
        dialog.typeBox(6)->setChecked(true);
        dialog.confirm();
        w.setFilter(dialog.filter());
        dialog.hide();
        w.grid()->toggleCurrent();
        shoot(folder + QStringLiteral("/events-filtered.png"));
        // The first event given deleted while later ones of its asset follow: refused.
        w.clearMarks();
        w.setFilter(EventListFilter{});
        // Deletion is rebound to EventDeletion on the same workplace, so the message box comes
        // from the real service. The timer photographs and closes it in the same way as above.
        w.deleteEvents = [&place](const QList<qint64>&, std::optional<qint64> current) {
            if (current)
                EventDeletion(place).DeleteCurrent(*current);
        };
        w.updateStates();
        if (args.size() > 5) {
            w.selectEvent(args[5].toLongLong());
            QTimer::singleShot(500, [&] {
                shoot(folder + QStringLiteral("/events-delete-refusal.png"));
                if (QWidget* box = QApplication::activeModalWidget())
                    box->close();
            });
            w.deleteButton()->click();
        }
    } catch (const VornError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
