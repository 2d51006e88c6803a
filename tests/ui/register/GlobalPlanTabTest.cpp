/*
 * Tests for the global depreciation plan tab of the asset card window and its GlobalPlanPanel,
 * with one panel for book depreciation ("pnlPlanGlobalnyB") and one for tax depreciation
 * ("pnlPlanGlobalnyP"). The fixture shows a stored asset's card in an active TfrmPrzyjecieSrodka,
 * with pickers that never choose, and finds the tab and panels by object name. Exports are read
 * back by replacing the panel's file chooser with one that records the proposed name and answers
 * with a file in a temporary directory. Between them the tests cover when the tab appears, Ctrl+E
 * and Ctrl+R from the grid and the chart, the marks on written-off months, chart scales and the
 * area view.
 */
#include "CardFixture.h"

#include "common/TextExport.h"
#include "register/AssetCard.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/register/CardPickers.h"
#include "ui/register/GlobalPlanPanel.h"
#include "ui/register/TfrmPrzyjecieSrodka.h"

#include <QAction>
#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Each picker answers with no choice, so nothing the card asks for through these pickers is filled
// in.
struct NoPickers : CardPickers
{
    std::optional<qint64> choosePlace(QWidget*, qint64) override { return std::nullopt; }
    std::optional<qint64> chooseKind(QWidget*, qint64) override { return std::nullopt; }
    std::optional<QString> chooseSymbol(QWidget*, const QString&) override { return std::nullopt; }
};

// The lathe of 12 000,00 from March 2024 with tax depreciation at 20 %: 12 000 x 0,2 x 10/12
// = 2 000,00 in 2024, 2 400,00 a year in 2025 .. 2028, the 400,00 left in 2029.
Row WithTax(Row asset)
{
    // Starting and updated tax values of 12 000 at a 20 % linear rate with monthly write-offs, the
    // inputs of the arithmetic above. The correction, write-down and relief amounts are set to
    // zero so they do not change the plan.
    const QList<std::pair<const char*, QVariant>> tax = {{"POD_METODA_AMORT", "L"},
                                                         {"POD_STAWKA", 20.0},
                                                         {"POD_WSPOLCZYNNIK", 1.0},
                                                         {"POD_WARTOSC_POCZ", 12000.0},
                                                         {"POD_WARTOSC_ZAKT", 12000.0},
                                                         {"POD_POCZ_AMORT", QDate(2024, 3, 1)},
                                                         {"POD_POCZ_AMORT_R", QDate(2024, 3, 1)},
                                                         {"POD_CZEST_ODPISOW", "M"},
                                                         {"POD_MIESIACE_UZYTK", 4095},
                                                         {"POD_DOT_UMORZ", 0.0},
                                                         {"POD_ZAKTUAL_UMORZ", 0.0},
                                                         {"POD_ODPISY_AKT", 0.0},
                                                         {"KWOTABOP", 0.0},
                                                         {"POD_ULGA", 0.0},
                                                         {"POD_ODPIS_JEDN", 0.0}};
    // Sets each column on the copy received and returns it with the tax columns filled.
    for (const auto& [column, value] : tax)
        asset.set(QString::fromLatin1(column), value);
    return asset;
}

class GlobalPlanTabTest : public CardFixture
{
protected:
    // The window is shown, activated and waited on, because the tests send key clicks to focused
    // widgets and focus needs an active window.
    std::unique_ptr<TfrmPrzyjecieSrodka> show(AssetCard& card)
    {
        auto w = std::make_unique<TfrmPrzyjecieSrodka>(*workplace, card, pickers);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    static QWidget* tab(TfrmPrzyjecieSrodka& w) { return w.findChild<QWidget*>("tshPlanGlobalny"); }
    // Asks the tab widget whether the tab at the page's index is visible. The page widget's own
    // visibility would not do, since QTabWidget hides every page that is not current.
    static bool tabShown(TfrmPrzyjecieSrodka& w)
    {
        return w.pages()->isTabVisible(w.pages()->indexOf(tab(w)));
    }
    static void enter(TfrmPrzyjecieSrodka& w) { w.pages()->setCurrentWidget(tab(w)); }
    static GlobalPlanPanel* panel(TfrmPrzyjecieSrodka& w, const char* name)
    {
        return w.findChild<GlobalPlanPanel*>(name);
    }

    // The file the export writes, proposed as `proposed`, read back as text.
    QString exportedBy(const std::function<void(GlobalPlanPanel&)>& trigger, GlobalPlanPanel& p,
                       QString& proposed)
    {
        // The chooser records the name the panel proposes and answers with this file, so the
        // export lands where this function reads it back.
        const QString file = dir.filePath("plan.txt");
        p.setExportChooser([&](const QString& name) {
            proposed = name;
            return file;
        });
        trigger(p);
        QFile in(file);
        // An empty string when the export wrote no file.
        if (!in.open(QIODevice::ReadOnly))
            return QString();
        // Decoded from Windows-1250, so the exported text compares as a QString with its Polish
        // letters intact.
        return DecodeWindows1250(in.readAll());
    }

    NoPickers pickers;
    QTemporaryDir dir;
};

// Values of the single bar set when series 0 is a bar series with exactly one set. Any other chart
// yields an empty list, so a mismatch shows up as a failed comparison and not as a null
// dereference.
QList<double> BarValues(const QChart& chart)
{
    QList<double> values;
    const auto* bars = qobject_cast<QBarSeries*>(chart.series().value(0));
    if (bars && bars->count() == 1)
        for (int i = 0; i < bars->barSets().first()->count(); ++i)
            values << bars->barSets().first()->at(i);
    return values;
}

} // namespace

// The tab is expected whenever the book or the tax method is other than "J", as the rows show: "L"
// book, or "J" book with "L" tax.
TEST_F(GlobalPlanTabTest, TabShownOnlyWhenAKindHasAMethodOtherThanOneOff)
{
    struct Case
    {
        const char* name;
        const char* book;
        const char* tax; // empty: tax depreciation off
        bool shown;
    };
    const Case cases[] = {
        {"linear book", "L", "", true},
        {"one-off book", "J", "", false},
        {"one-off both", "J", "J", false},
        {"one-off book, linear tax", "J", "L", true},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row asset = enteredAsset();
        // A non-empty tax string means WithTax fills the tax columns first, then the row's tax
        // method replaces its "L".
        if (*c.tax)
            asset = WithTax(asset);
        asset.set("METODA_AMORT", c.book);
        if (*c.tax)
            asset.set("POD_METODA_AMORT", c.tax);
        // Each stored asset gets its own NUMER_EWID: "ST/1", "ST/2" and so on.
        asset.set("NUMER_EWID", QStringLiteral("ST/%1").arg(++number));
        auto card = openEdit(storeAsset(asset));
        auto w = show(*card);
        EXPECT_EQ(tabShown(*w), c.shown);
        // The window is built on the card, so it is destroyed before the card is closed.
        w.reset();
        card->close();
    }
}

// 12 000,00 at 100 % from March 2024: 12 000 x 10/12 = 10 000,00 in 2024, 1 000,00 a month,
// and the 2 000,00 left in January and February 2025.
TEST_F(GlobalPlanTabTest, CtrlEExportsTheGridAsShown)
{
    Row asset = enteredAsset();
    // At 100 % the book plan writes off 1 000 a month from 12 000. WithTax adds the tax plan at 20
    // %, so both panels are shown.
    asset.set("STAWKA", 100.0);
    auto card = openEdit(storeAsset(WithTax(asset)));
    auto w = show(*card);
    enter(*w);
    GlobalPlanPanel* book = panel(*w, "pnlPlanGlobalnyB");
    ASSERT_TRUE(book && book->isVisibleTo(w.get()));
    // The yearly view folds months into years: the first year 10 months × 1 000 = 10 000 with 2
    // 000 left, the next year 2 000 with 0 left.
    book->yearlyButton()->click();
    QString proposed;
    const QString text = exportedBy(
        [](GlobalPlanPanel& p) {
            // Ctrl+E is sent to the grid with focus on it, checking that the shortcut works from
            // the grid.
            p.grid()->setFocus();
            QTest::keyClick(p.grid(), Qt::Key_E, Qt::ControlModifier);
        },
        *book, proposed);
    // Each panel proposes its own name: "PlanGlobalKs.txt" for book, "PlanGlobalPod.txt" for tax.
    EXPECT_EQ(proposed, "PlanGlobalKs.txt");
    // The first column, headed "U", is empty for unmarked rows. Every line ends with a tab and
    // CRLF, and amounts use a space between thousands and a decimal comma.
    EXPECT_EQ(text, "U\tDATA\tODPIS\tDO UMORZENIA\t\r\n"
                    "\t2024\t10 000,00\t2 000,00\t\r\n"
                    "\t2025\t2 000,00\t0,00\t\r\n");
    // The export reports itself with one message.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith("Eksport do zbioru"));

    // The tax grid goes to a file of its own: 2 000,00 in the first month of 2025 at 20 %.
    GlobalPlanPanel* tax = panel(*w, "pnlPlanGlobalnyP");
    ASSERT_TRUE(tax && tax->isVisibleTo(w.get()));
    // The tax panel stays monthly, and Ctrl+E from the chart view exports its grid too. At 20 % a
    // month is 12 000 × 0,2 / 12 = 200,00, leaving 11 800,00 after the first month.
    const QString months = exportedBy(
        [](GlobalPlanPanel& p) {
            p.chartView()->setFocus();
            QTest::keyClick(p.chartView(), Qt::Key_E, Qt::ControlModifier);
        },
        *tax, proposed);
    EXPECT_EQ(proposed, "PlanGlobalPod.txt");
    EXPECT_TRUE(months.startsWith("U\tDATA\tODPIS\tDO UMORZENIA\t\r\n"
                                  "\t3/2024\t200,00\t11 800,00\t\r\n"))
        << months.left(120).toStdString();
}

// Months written off ("T") or posted ("Z") are marked; the export gives their letters, which
// the text file's code page can carry.
TEST_F(GlobalPlanTabTest, WrittenOffMonthsMarkedAndExportedByTheirLetter)
{
    ScriptedMessages told;
    // A panel built on its own with a separate ScriptedMessages and fed a plan made by hand, so no
    // card or database takes part.
    GlobalPlanPanel p(Kind::Book, told);
    GlobalPlan plan;
    // The three months carry check letters 'T', 'Z' and 'U'. The first two are marked and 'U' is
    // not.
    for (const auto& [miesiac, left, check] :
         {std::tuple{11, 800.0, 'T'}, {12, 400.0, 'Z'}, {1, 0.0, 'U'}}) {
        GlobalPlanMonth m;
        // Month 1 belongs to the following year, so the third row reads 1/2025.
        m.rok = miesiac == 1 ? 2025 : 2024;
        m.miesiac = miesiac;
        m.kwota = 400;
        m.kwotaDoUmorz = left;
        m.check = check;
        plan.months.append(m);
    }
    p.showPlan(plan);
    const QAbstractItemModel* rows = p.grid()->model();
    ASSERT_EQ(rows->rowCount(), 3);
    // Column 0 shows the same ✓ for 'T' and 'Z' and stays blank for 'U'.
    EXPECT_EQ(rows->index(0, 0).data().toString(), "✓");
    EXPECT_EQ(rows->index(1, 0).data().toString(), "✓");
    EXPECT_EQ(rows->index(2, 0).data().toString(), "");
    QString proposed;
    const QString text =
        exportedBy([](GlobalPlanPanel& panel) { panel.exportGrid(); }, p, proposed);
    EXPECT_EQ(text, "U\tDATA\tODPIS\tDO UMORZENIA\t\r\n"
                    "T\t11/2024\t400,00\t800,00\t\r\n"
                    "Z\t12/2024\t400,00\t400,00\t\r\n"
                    "\t1/2025\t400,00\t0,00\t\r\n");
}

TEST_F(GlobalPlanTabTest, CtrlRTogglesTheYearsFromTheGridOrTheChart)
{
    auto card = openEdit(storeAsset(enteredAsset()));
    auto w = show(*card);
    enter(*w);
    GlobalPlanPanel* book = panel(*w, "pnlPlanGlobalnyB");
    ASSERT_TRUE(book);
    book->yearlyButton()->click();
    // The button names the view it would switch to, so on calendar years it offers the financial
    // ones. Each Ctrl+R from the grid or the chart flips it, and three flips end on the opposite
    // text.
    EXPECT_EQ(book->yearsButton()->text(), "Pokaż lata kalendarzowe");
    struct Step
    {
        const char* name;
        bool chart;
        const char* button;
    };
    const Step steps[] = {{"grid", false, "Pokaż lata obrachunkowe"},
                          {"chart", true, "Pokaż lata kalendarzowe"},
                          {"grid again", false, "Pokaż lata obrachunkowe"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The static_cast gives both branches of the conditional the common type QWidget*.
        QWidget* target = s.chart ? static_cast<QWidget*>(book->chartView()) : book->grid();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(book->yearsButton()->text(), s.button);
    }
    // Elsewhere on the card Ctrl+R changes nothing.
    book->yearsButton()->setFocus();
    // Ctrl+R sent to the years button itself leaves the text where the third step put it.
    QTest::keyClick(book->yearsButton(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(book->yearsButton()->text(), "Pokaż lata obrachunkowe");
}

// The lathe: book 1 000,00 in 2024, 1 200,00 a year in 2025 .. 2033, 200,00 in 2034; net value
// 11 000,00 at the end of 2024. Tax at 20 %: 2 000,00 in 2024, 2 400,00 a year; net value
// 10 000,00 at the end of 2024.
TEST_F(GlobalPlanTabTest, ChartPlotsTheLinesOnItsOwnOrTheCommonScale)
{
    // The entered asset writes off 1 000 in its first ten months, which is 12 000 × 10 % × 10/12,
    // and WithTax adds the 20 % tax plan whose figures are given above.
    auto card = openEdit(storeAsset(WithTax(enteredAsset())));
    auto w = show(*card);
    enter(*w);
    GlobalPlanPanel* book = panel(*w, "pnlPlanGlobalnyB");
    GlobalPlanPanel* tax = panel(*w, "pnlPlanGlobalnyP");
    ASSERT_TRUE(book && tax);
    book->yearlyButton()->click();
    tax->yearlyButton()->click();
    // Eleven bars: 1 000 + 9 × 1 200 + 200 = 12 000, the whole value.
    EXPECT_EQ(BarValues(*book->chart()),
              (QList<double>{1000, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 200}));
    EXPECT_EQ(book->chart()->title(), "KWOTY ODPISÓW AMORTYZACYJNYCH");
    ASSERT_TRUE(book->alignedScaleButton()->isVisibleTo(w.get()));
    EXPECT_EQ(book->alignedScaleButton()->text(), "WYRÓWNANA DO PODATKOWEJ");
    EXPECT_EQ(tax->alignedScaleButton()->text(), "WYRÓWNANA DO KSIĘGOWEJ");

    struct Case
    {
        const char* name;
        GlobalPlanQuantity quantity;
        bool aligned;
        double bookTop, taxTop;
    };
    // An automatic scale tops at the panel's own largest value. An aligned scale takes the larger
    // value of both panels: 2 400 for write-offs, and 11 000 for net value (book 11 000 against
    // tax 10 000).
    const Case cases[] = {
        {"write-offs, automatic", GlobalPlanQuantity::WriteOffs, false, 1200, 2400},
        {"write-offs, aligned", GlobalPlanQuantity::WriteOffs, true, 2400, 2400},
        {"net value, automatic", GlobalPlanQuantity::NetValue, false, 11000, 10000},
        {"net value, aligned", GlobalPlanQuantity::NetValue, true, 11000, 11000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        book->quantityAction(c.quantity)->trigger();
        tax->quantityAction(c.quantity)->trigger();
        // Both panels get the same choice. Each panel's automatic radio button is found by its own
        // object name, and the aligned choice uses its button.
        for (GlobalPlanPanel* p : {book, tax})
            (c.aligned ? p->alignedScaleButton()
                       : p->findChild<QRadioButton*>(p == book ? "rbSkalaAutoB" : "rbSkalaAutoP"))
                ->click();
        EXPECT_DOUBLE_EQ(book->chartScaleTop(), c.bookTop);
        EXPECT_DOUBLE_EQ(tax->chartScaleTop(), c.taxTop);
    }

    // As an area: the net value after each year.
    book->areaAction()->trigger();
    // The area's upper line has one point per year, x from 0 to 10, falling from 11 000 after the
    // first year to 0 after the last.
    const auto* area = qobject_cast<QAreaSeries*>(book->chart()->series().value(0));
    ASSERT_TRUE(area);
    ASSERT_EQ(area->upperSeries()->count(), 11);
    EXPECT_EQ(area->upperSeries()->at(0), QPointF(0, 11000));
    EXPECT_EQ(area->upperSeries()->at(10), QPointF(10, 0));
    EXPECT_EQ(book->chart()->title(), "WARTOŚĆ NETTO");
}

// With no tax depreciation the tax panel is hidden, and so is the aligned-scale button, which has
// nothing to align to.
TEST_F(GlobalPlanTabTest, ScaleChoiceOnlyWithTaxDepreciation)
{
    auto card = openEdit(storeAsset(enteredAsset()));
    auto w = show(*card);
    enter(*w);
    GlobalPlanPanel* book = panel(*w, "pnlPlanGlobalnyB");
    ASSERT_TRUE(book && book->isVisibleTo(w.get()));
    EXPECT_FALSE(book->alignedScaleButton()->isVisibleTo(w.get()));
    EXPECT_FALSE(panel(*w, "pnlPlanGlobalnyP")->isVisibleTo(w.get()));
}
