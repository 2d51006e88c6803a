/*
 * Builds one kind's whole-life plan panel: a row of period choices with an export button, a grid
 * of plan lines, a chart whose context menu picks the quantity and the shape, and a row choosing
 * an automatic or an aligned scale. showPlan stores the plan, and fill derives m_lines from it for
 * the chosen periods, refills the grid and redraws the chart. drawChart reads only m_lines and the
 * current choices, so changing the quantity, shape or scale redraws without recomputing lines.
 * fill and each menu choice emit chartChanged, and a panel that was given this one as its partner
 * redraws in answer, which keeps an aligned scale common to both charts.
 */
#include "ui/register/GlobalPlanPanel.h"

#include "common/GridRules.h"
#include "common/Money.h"
#include "ui/grid/TDBGridSel.h"

#include <QAction>
#include <QActionGroup>
#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace vorn {

namespace {

// More labels than this do not fit under a chart half the card wide.
constexpr int kAxisLabels = 8;

// The kind's letter appended to each object name keeps the two kinds' controls apart.
QString suffixOf(Kind kind)
{
    return kind == Kind::Book ? QStringLiteral("B") : QStringLiteral("P");
}

// Bars and areas use one colour per kind, the same colours as the card's yearly plan bars.
QColor colourOf(Kind kind)
{
    return kind == Kind::Book ? QColor(0x3a, 0x6e, 0xa5) : QColor(0xc0, 0x6a, 0x2b);
}

// Builds the grid's four cells for one line: a centred tick when the line has a state, with the
// state text itself stored under kExportTextRole, the date, and the write-off and remaining
// amounts right-aligned.
QList<QStandardItem*> gridRow(const GlobalPlanLine& line)
{
    auto* mark = new QStandardItem(line.state.isEmpty() ? QString() : QStringLiteral("✓"));
    mark->setTextAlignment(Qt::AlignCenter);
    mark->setData(line.state, kExportTextRole);
    QList<QStandardItem*> items{mark, new QStandardItem(line.date),
                                new QStandardItem(FormatAmount(line.amount)),
                                new QStandardItem(FormatAmount(line.left))};
    items[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    items[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return items;
}

// The action is connected with the widget as context, so the connection ends when the widget is
// destroyed.
void onCtrl(QWidget* widget, int key, Qt::ShortcutContext context,
            const std::function<void()>& action)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), widget);
    shortcut->setContext(context);
    QObject::connect(shortcut, &QShortcut::activated, widget, action);
}

} // namespace

GlobalPlanPanel::GlobalPlanPanel(Kind kind, UserMessages& messages, QWidget* parent)
    : QGroupBox(kind == Kind::Book ? QStringLiteral("Amortyzacja księgowa")
                                   : QStringLiteral("Amortyzacja podatkowa"),
                parent),
      m_kind(kind), m_messages(messages)
{
    setObjectName(QStringLiteral("pnlPlanGlobalny") + suffixOf(kind));
    m_rows = new QStandardItemModel(0, 4, this);
    m_rows->setHorizontalHeaderLabels({QStringLiteral("U"), QStringLiteral("DATA"),
                                       QStringLiteral("ODPIS"), QStringLiteral("DO UMORZENIA")});
    m_grid = new TDBGridSel;
    m_grid->setObjectName(QStringLiteral("grdPlanGlobalny") + suffixOf(kind));
    m_grid->setModel(m_rows);
    m_grid->verticalHeader()->hide();
    // Rows a little taller than the font: its height plus 6 pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // Every column shares the width except the mark column, which is fixed at 28 pixels.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_grid->setColumnWidth(0, 28);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildChoices());
    layout->addWidget(m_grid, 3);
    layout->addWidget(buildChart(), 2);
    layout->addWidget(buildScale());

    const auto years = [this] { toggleYears(); };
    onCtrl(m_grid, Qt::Key_R, Qt::WidgetShortcut, years);
    onCtrl(m_view, Qt::Key_R, Qt::WidgetShortcut, years);
    onCtrl(this, Qt::Key_E, Qt::WidgetWithChildrenShortcut, [this] { exportGrid(); });
}

QWidget* GlobalPlanPanel::buildChoices()
{
    auto* box = new QWidget;
    m_monthly = new QRadioButton(QStringLiteral("Odpisy miesięczne"));
    m_monthly->setObjectName(QStringLiteral("rbMiesieczne") + suffixOf(m_kind));
    // Months are the starting choice; the years button stays disabled until yearly totals are
    // chosen.
    m_monthly->setChecked(true);
    m_yearly = new QRadioButton(QStringLiteral("Odpisy roczne"));
    m_yearly->setObjectName(QStringLiteral("rbRoczne") + suffixOf(m_kind));
    m_years = new QPushButton(GlobalPlanTexts::yearsButton(m_calendar));
    m_years->setObjectName(QStringLiteral("btnLata") + suffixOf(m_kind));
    m_years->setEnabled(false);
    m_export = new QToolButton;
    m_export->setObjectName(QStringLiteral("sbnEksport") + suffixOf(m_kind));
    m_export->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_export->setToolTip(QStringLiteral("Eksport do zbioru tekstowego (Ctrl+E)"));
    // toggled fires on both checking and unchecking, so this one handler refills the lines for
    // either switch between months and years.
    connect(m_yearly, &QRadioButton::toggled, this, [this](bool on) {
        m_years->setEnabled(on);
        fill();
    });
    // Flips between calendar and fiscal years, relabels the button for the new state and refills
    // the lines.
    connect(m_years, &QPushButton::clicked, this, [this] {
        m_calendar = !m_calendar;
        m_years->setText(GlobalPlanTexts::yearsButton(m_calendar));
        fill();
    });
    connect(m_export, &QToolButton::clicked, this, &GlobalPlanPanel::exportGrid);
    // The years button on a line of its own: beside the choices it would be cut short.
    auto* periods = new QHBoxLayout;
    periods->addWidget(m_monthly);
    periods->addWidget(m_yearly);
    periods->addStretch(1);
    periods->addWidget(m_export);
    auto* years = new QHBoxLayout;
    years->addWidget(m_years);
    years->addStretch(1);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(periods);
    rows->addLayout(years);
    return box;
}

// Each action belongs to an exclusive group and appears in the chart view's context menu.
// triggered comes only from the user, so the initial setChecked draws nothing. Each choice redraws
// and notifies the partner.
QAction* GlobalPlanPanel::addChoice(QActionGroup* group, const QString& text, bool checked)
{
    auto* action = new QAction(text, group);
    action->setCheckable(true);
    action->setChecked(checked);
    m_view->addAction(action);
    connect(action, &QAction::triggered, this, [this] {
        drawChart();
        emit chartChanged();
    });
    return action;
}

QWidget* GlobalPlanPanel::buildChart()
{
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    QFont title = m_chart->titleFont();
    title.setPointSizeF(title.pointSizeF() * 0.9);
    m_chart->setTitleFont(title);
    m_view = new QChartView(m_chart);
    m_view->setObjectName(QStringLiteral("chtPlanGlobalny") + suffixOf(m_kind));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumHeight(200);
    // The view must be able to take focus for its Ctrl+R shortcut, which is bound to the view
    // alone, to fire.
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* quantity = new QActionGroup(this);
    // The chart starts on write-offs drawn as bars.
    m_writeOffsAction =
        addChoice(quantity, GlobalPlanTexts::quantity(GlobalPlanQuantity::WriteOffs), true);
    m_netValueAction =
        addChoice(quantity, GlobalPlanTexts::quantity(GlobalPlanQuantity::NetValue), false);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    m_view->addAction(separator);
    auto* shape = new QActionGroup(this);
    m_areaAction = addChoice(shape, QStringLiteral("WYKRES POWIERZCHNIOWY"), false);
    m_barsAction = addChoice(shape, QStringLiteral("WYKRES SŁUPKOWY"), true);
    return m_view;
}

QWidget* GlobalPlanPanel::buildScale()
{
    m_scale = new QWidget;
    m_automatic = new QRadioButton(QStringLiteral("AUTOMATYCZNA"));
    m_automatic->setObjectName(QStringLiteral("rbSkalaAuto") + suffixOf(m_kind));
    m_automatic->setChecked(true);
    m_aligned = new QRadioButton(GlobalPlanTexts::alignedScale(m_kind));
    m_aligned->setObjectName(QStringLiteral("rbSkalaWyrownana") + suffixOf(m_kind));
    // Fires when aligned is unchecked as well, so choosing the automatic scale also redraws.
    connect(m_aligned, &QRadioButton::toggled, this, [this] { drawChart(); });
    auto* row = new QHBoxLayout(m_scale);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_automatic);
    row->addWidget(m_aligned);
    row->addStretch(1);
    return m_scale;
}

// The connection runs one way only: this panel redraws when the partner's chart changes. Each
// panel needs the other set as its partner for the two to follow each other.
void GlobalPlanPanel::setPartner(GlobalPlanPanel* partner)
{
    m_partner = partner;
    connect(partner, &GlobalPlanPanel::chartChanged, this, &GlobalPlanPanel::drawChart);
}

// Hiding the choice falls back to the automatic scale; drawChart also ignores alignment while the
// scale row is hidden.
void GlobalPlanPanel::setScaleChoiceVisible(bool visible)
{
    m_scale->setVisible(visible);
    if (!visible)
        m_automatic->setChecked(true);
}

QAction* GlobalPlanPanel::quantityAction(GlobalPlanQuantity quantity) const
{
    return quantity == GlobalPlanQuantity::WriteOffs ? m_writeOffsAction : m_netValueAction;
}

void GlobalPlanPanel::showPlan(const GlobalPlan& plan)
{
    m_plan = plan;
    fill();
}

void GlobalPlanPanel::toggleYears()
{
    // As the button: only while yearly totals are shown.
    if (m_years->isEnabled())
        m_years->click();
}

// Months unless yearly is checked; then m_calendar picks calendar or fiscal years.
GlobalPlanPeriods GlobalPlanPanel::periods() const
{
    if (!m_yearly->isChecked())
        return GlobalPlanPeriods::Months;
    return m_calendar ? GlobalPlanPeriods::CalendarYears : GlobalPlanPeriods::FiscalYears;
}

// Recomputes the lines for the current periods, refills the grid, then redraws and notifies the
// partner, whose aligned scale depends on this chart's values.
void GlobalPlanPanel::fill()
{
    m_lines = GlobalPlanLines(m_plan, periods());
    m_rows->removeRows(0, m_rows->rowCount());
    for (const GlobalPlanLine& line : std::as_const(m_lines))
        m_rows->appendRow(gridRow(line));
    drawChart();
    emit chartChanged();
}

// Net value only when its action is checked; otherwise write-offs.
QList<double> GlobalPlanPanel::chartSeries() const
{
    const GlobalPlanQuantity quantity = m_netValueAction->isChecked()
                                            ? GlobalPlanQuantity::NetValue
                                            : GlobalPlanQuantity::WriteOffs;
    return GlobalPlanSeries(m_lines, quantity);
}

void GlobalPlanPanel::drawChart()
{
    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes())
        m_chart->removeAxis(axis);
    const QList<double> values = chartSeries();
    // Alignment needs the aligned button checked, the scale row visible, and a partner that is set
    // and not hidden; otherwise the top comes from this chart's values alone.
    const bool aligned =
        m_aligned->isChecked() && m_scale->isVisibleTo(this) && m_partner && !m_partner->isHidden();
    m_scaleTop =
        GlobalPlanScaleTop(values, aligned ? m_partner->chartSeries() : QList<double>(), aligned);
    m_chart->setTitle(m_netValueAction->isChecked()
                          ? GlobalPlanTexts::quantity(GlobalPlanQuantity::NetValue)
                          : GlobalPlanTexts::quantity(GlobalPlanQuantity::WriteOffs));

    QAbstractSeries* series = nullptr;
    if (m_barsAction->isChecked()) {
        auto* set = new QBarSet(QString());
        set->setColor(colourOf(m_kind));
        set->setBorderColor(colourOf(m_kind));
        for (double v : values)
            *set << v;
        auto* bars = new QBarSeries;
        bars->append(set);
        // More than 24 values draw as touching bars, e.g. 36 months; 12 yearly lines keep gaps at
        // 0.7 width.
        bars->setBarWidth(values.size() > 24 ? 1.0 : 0.7);
        series = bars;
    } else {
        // The area's upper edge plots each value at its index, matching the category positions
        // used for bars.
        auto* upper = new QLineSeries;
        for (int i = 0; i < values.size(); ++i)
            upper->append(i, values.at(i));
        auto* area = new QAreaSeries(upper);
        area->setColor(colourOf(m_kind));
        area->setBorderColor(colourOf(m_kind).darker());
        series = area;
    }
    m_chart->addSeries(series);

    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Runs from -0.5 to count minus 0.5 so value i sits centred on i, e.g. 12 values span -0.5 to
    // 11.5; with no values max keeps the span at -0.5 to 0.5.
    x->setStartValue(-0.5);
    x->setRange(-0.5, std::max<double>(values.size(), 1) - 0.5);
    x->setGridLineVisible(false);
    // At most kAxisLabels labels, placed at the positions GlobalPlanAxisLabels picks from the
    // lines.
    for (const GlobalPlanAxisLabel& label : GlobalPlanAxisLabels(m_lines, kAxisLabels))
        x->append(label.text, label.position);
    m_chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // 10% headroom above the scale top, shared with the partner when aligned; a top of 0 gives 0
    // to 1.
    y->setRange(0, m_scaleTop > 0 ? m_scaleTop * 1.1 : 1);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.0f"));
    m_chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

void GlobalPlanPanel::exportGrid()
{
    // Uses the chooser given through setExportChooser when there is one, otherwise a save dialog
    // over this panel.
    ExportGridToText(*m_grid, GlobalPlanTexts::exportFileName(m_kind), m_messages,
                     m_chooser ? m_chooser : SaveDialogChooser(this));
}

} // namespace vorn
