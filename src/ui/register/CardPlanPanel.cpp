/*
 * Builds and fills a group box showing one kind's stored plan for the working year: labels for the
 * kind's method, coefficient, rate and frequency, a read-only grid of the plan's periods, a bar
 * chart of the same amounts, and the year's total and written-off sums. The constructor only lays
 * the widgets out, and nothing is shown until showPlan is called. Each showPlan call clears the
 * grid rows and the chart's series and axes before rebuilding them from the asset row and the
 * plan, so repeated calls replace the content rather than adding to it. The values check box
 * switches bar labels on the series the chart holds at that moment, and showPlan copies its state
 * onto each new series.
 */
#include "ui/register/CardPlanPanel.h"

#include "common/Money.h"
#include "register/AssetCardViews.h"
#include "register/AssetFields.h"
#include "register/CardFields.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

namespace vorn {

namespace {

// Two decimals with the Polish decimal comma, e.g. 20 becomes "20,00".
QString number(double value)
{
    return QLocale(QLocale::Polish).toString(value, 'f', 2);
}

} // namespace

CardPlanPanel::CardPlanPanel(Kind kind, QWidget* parent)
    : QGroupBox(kind == Kind::Book ? QStringLiteral("Amortyzacja księgowa")
                                   : QStringLiteral("Amortyzacja podatkowa"),
                parent),
      m_kind(kind)
{
    // The kind's letter keeps the object names of a book panel and a tax panel apart, e.g.
    // "grdPlanB" against "grdPlanP".
    const QString suffix = kind == Kind::Book ? QStringLiteral("B") : QStringLiteral("P");
    setObjectName(QStringLiteral("pnlPlan") + suffix);
    m_method = new QLabel;
    m_coefficient = new QLabel;
    m_rate = new QLabel;
    m_frequency = new QLabel;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Metoda amortyzacji :"), m_method);
    form->addRow(QStringLiteral("Współczynnik :"), m_coefficient);
    form->addRow(QStringLiteral("Stawka amortyzacji [%] :"), m_rate);
    form->addRow(QStringLiteral("Częstotliwość odpisów :"), m_frequency);

    // Three columns: the written-off mark, the period's month text and the amount.
    m_rows = new QStandardItemModel(0, 3, this);
    m_rows->setHorizontalHeaderLabels(
        {QStringLiteral("U"), QStringLiteral("DATA"), QStringLiteral("KWOTA ODPISU")});
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("grdPlan") + suffix);
    m_grid->setModel(m_rows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    // The amount column takes the spare width, and the mark column stays narrow because it holds
    // at most one check mark.
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_grid->setColumnWidth(0, 28);

    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    auto* view = new QChartView(m_chart);
    view->setObjectName(QStringLiteral("chtPlan") + suffix);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(220);
    m_values = new QCheckBox;
    m_values->setObjectName(QStringLiteral("cbxWartosci") + suffix);
    m_values->setToolTip(QStringLiteral("Pokaż wartości"));
    connect(m_values, &QCheckBox::toggled, this, [this](bool on) {
        for (QAbstractSeries* s : m_chart->series())
            if (auto* bars = qobject_cast<QBarSeries*>(s))
                bars->setLabelsVisible(on);
    });

    m_total = new QLabel;
    m_total->setObjectName(QStringLiteral("lblRocznyOdpis") + suffix);
    m_writtenOff = new QLabel;
    m_writtenOff->setObjectName(QStringLiteral("lblUmorzono") + suffix);
    auto* totals = new QFormLayout;
    totals->addRow(QStringLiteral("Roczny odpis :"), m_total);
    totals->addRow(QStringLiteral("Umorzono :"), m_writtenOff);

    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(view, 1);
    chartRow->addWidget(m_values, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grid, 1);
    layout->addLayout(chartRow, 1);
    layout->addLayout(totals);
}

// Reads the kind's parameters from the asset row through the column set CardKindColumns::of gives
// for m_kind, then rebuilds the grid and the chart from plan.periods in their order.
void CardPlanPanel::showPlan(const Row& asset, const CardPlan& plan)
{
    const CardKindColumns& c = CardKindColumns::of(m_kind);
    m_method->setText(MethodName(asset.str(c.method)));
    m_coefficient->setText(number(asset.num(c.coefficient)));
    m_rate->setText(number(asset.num(c.rate)));
    m_frequency->setText(FrequencyName(asset.str(c.frequency)));

    // Clears the previous plan's rows, otherwise a second call would append below them.
    m_rows->removeRows(0, m_rows->rowCount());
    // One bar set holds every period, one bar per period; each category label is the first two
    // characters of the period's month text.
    auto* set = new QBarSet(QString());
    QStringList months;
    double highest = 0;
    for (const CardPlanPeriod& p : plan.periods) {
        auto* mark = new QStandardItem(p.writtenOff ? QStringLiteral("✓") : QString());
        mark->setTextAlignment(Qt::AlignCenter);
        auto* amount = new QStandardItem(FormatAmount(p.amount));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_rows->appendRow({mark, new QStandardItem(p.month), amount});
        *set << p.amount;
        months << p.month.left(2);
        highest = std::max(highest, p.amount);
    }
    m_grid->resizeColumnToContents(1);
    // Drops the previous series and axes so each call starts from an empty chart.
    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes())
        m_chart->removeAxis(axis);
    auto* series = new QBarSeries;
    series->append(set);
    // Carries the check box's current state onto the new series, since the toggle handler only
    // reached the old one.
    series->setLabelsVisible(m_values->isChecked());
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    set->setLabelColor(Qt::black);
    set->setColor(m_kind == Kind::Book ? QColor(0x3a, 0x6e, 0xa5) : QColor(0xc0, 0x6a, 0x2b));
    m_chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(months);
    m_chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // Leaves 15% headroom above the highest bar, e.g. a highest amount of 1000 gives 0 to 1150
    // before applyNiceNumbers rounds it; with highest at 0 the range is 0 to 1, so it never
    // collapses to zero width.
    y->setRange(0, highest > 0 ? highest * 1.15 : 1);
    y->applyNiceNumbers();
    // Whole numbers only on the scale; the grid shows the exact amounts.
    y->setLabelFormat(QStringLiteral("%.0f"));
    m_chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);

    // Both totals are shown with the currency appended.
    m_total->setText(FormatAmount(plan.yearTotal) + QStringLiteral(" PLN"));
    m_writtenOff->setText(FormatAmount(plan.writtenOff) + QStringLiteral(" PLN"));
}

} // namespace vorn
