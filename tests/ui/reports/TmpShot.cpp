/*
 * Builds a firm with one place and fourteen assets, renders their asset book in the report preview
 * window, and saves two screenshots: one as the window first opens and one after switching to
 * whole-page zoom and calling showPage(2). Each asset gets an acquisition event and three yearly
 * depreciation rows for 2022 to 2024. The window is shown and generation finished before anything
 * is grabbed.
 */
#include "reports/ReportFixture.h"
#include "reports/AssetCard.h"
#include "reports/AssetCardReport.h"
#include "support/StoreTestEnv.h"
#include "ui/reports/PreviewWindow.h"
#include <QTest>
#include <gtest/gtest.h>
namespace vorn {
TEST(TmpShot, Preview)
{
    test::ReportFixture fx;
    test::InsertRow(*fx.db, QStringLiteral("F00003ST"), {{"ID", 4}, {"NAZWA", "Hala produkcyjna B"}});
    for (int a = 1; a <= 14; ++a) {
        // Odd-numbered assets get IDUZYT 4 and even ones 0, so both cases appear in the book.
        fx.asset(a, QStringLiteral("Żuraw łańcuchowy nr %1").arg(a), {{"NUMER_EWID", QString("ST/%1/2022").arg(a)}, {"KRST", "491"}, {"IDUZYT", a % 2 ? 4 : 0},
            {"DATA_NABYCIA", QDate(2021, 12, 20)}, {"DOWOD_NABYCIA", "FV 12/2021"}});
        fx.event(a, 1, QDate(2022, 1, 10), {{"DATA2", QDate(2022, 1, 3)}});
        // For 2024 the row gets KWOTA10 242400, KWOTA12 363600 and KWOTA13 969600, so these
        // amounts step by 121200 a year.
        for (int y = 2022; y <= 2024; ++y)
            fx.event(a, 2, QDate(y, 1, 10), {{"LONG3", y}, {"KWOTA1", 10.0}, {"KWOTA2", 1.0}, {"KWOTA7", 0.0}, {"KWOTA9", 1212000.0}, {"KWOTA10", 121200.0*(y-2022)}, {"KWOTA11", 1212000.0}, {"KWOTA12", 121200.0*(y-2021)}, {"KWOTA13", 1212000.0-121200.0*(y-2022)}});
    }
    Workplace wp = fx.workplace();
    QList<qint64> ids; for (int a = 1; a <= 14; ++a) ids << a;
    ReportFrame frame{QStringLiteral("Firma Demonstracyjna Sp. z o.o."), QStringLiteral("ul. Długa 5/2, 00-950 Łódź"), "ADMIN", QStringLiteral("Administrator Główny"), QDateTime(QDate(2024,5,6), QTime(10,11,12))};
    auto* w = new TV2Preview1(AssetCardReport(BuildAssetCard(wp, Kind::Book, ids), frame), fx.messages);
    w->resize(1280, 900);
    w->show();
    w->finishGeneration();
    // The 100 ms wait lets the shown window paint before grab() copies it.
    QTest::qWait(100);
    w->grab().save("/work/shots/reports/preview-width.png");
    w->setZoom(TV2Preview1::Zoom::WholePage);
    w->showPage(2);
    QTest::qWait(100);
    w->grab().save("/work/shots/reports/preview-whole-page2.png");
    w->close();
}
}
