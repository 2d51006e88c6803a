#pragma once

#include "depreciation/GlobalPlanView.h"
#include "ui/grid/ExportGridToText.h"

#include <QGroupBox>

class QAction;
class QActionGroup;
class QChart;
class QChartView;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QToolButton;
class QWidget;

namespace vorn {

class TDBGridSel;
class UserMessages;

// One kind's whole-life plan on the card: its months or its yearly totals by calendar or
// fiscal years in a grid ("U", "DATA", "ODPIS", "DO UMORZENIA") and in a chart of the same
// lines, its write-offs or its net value, as an area or as bars, on a scale of its own or one
// shared with the other kind's chart (the partner). Ctrl+R in the grid or the chart switches
// between calendar and fiscal years; Ctrl+E exports the grid as a text file.
class GlobalPlanPanel : public QGroupBox
{
    Q_OBJECT

public:
    GlobalPlanPanel(Kind kind, UserMessages& messages, QWidget* parent = nullptr);
    void showPlan(const GlobalPlan& plan);
    // The other kind's panel, whose chart an aligned scale takes in.
    void setPartner(GlobalPlanPanel* partner);
    // The scale choice is offered only while both kinds can be shown.
    void setScaleChoiceVisible(bool visible);
    void setExportChooser(ExportFileChooser chooser) { m_chooser = std::move(chooser); }
    void exportGrid();

    // The values the chart plots now, and the top of its scale.
    QList<double> chartSeries() const;
    double chartScaleTop() const { return m_scaleTop; }

    TDBGridSel* grid() const { return m_grid; }
    QChartView* chartView() const { return m_view; }
    QChart* chart() const { return m_chart; }
    QRadioButton* yearlyButton() const { return m_yearly; }
    QPushButton* yearsButton() const { return m_years; }
    QRadioButton* alignedScaleButton() const { return m_aligned; }
    QAction* quantityAction(GlobalPlanQuantity quantity) const;
    QAction* barsAction() const { return m_barsAction; }
    QAction* areaAction() const { return m_areaAction; }

signals:
    // What the chart plots changed; an aligned partner redraws to the new common scale.
    void chartChanged();

private:
    QWidget* buildChoices();
    QWidget* buildChart();
    QWidget* buildScale();
    QAction* addChoice(QActionGroup* group, const QString& text, bool checked);
    void toggleYears();
    GlobalPlanPeriods periods() const;
    void fill();
    void drawChart();

    Kind m_kind;
    UserMessages& m_messages;
    GlobalPlan m_plan;
    QList<GlobalPlanLine> m_lines;
    bool m_calendar = false;
    double m_scaleTop = 0;
    GlobalPlanPanel* m_partner = nullptr;
    ExportFileChooser m_chooser;
    TDBGridSel* m_grid;
    QStandardItemModel* m_rows;
    QRadioButton* m_monthly = nullptr;
    QRadioButton* m_yearly = nullptr;
    QPushButton* m_years = nullptr;
    QToolButton* m_export = nullptr;
    QChart* m_chart = nullptr;
    QChartView* m_view = nullptr;
    QAction* m_writeOffsAction = nullptr;
    QAction* m_netValueAction = nullptr;
    QAction* m_areaAction = nullptr;
    QAction* m_barsAction = nullptr;
    QWidget* m_scale = nullptr;
    QRadioButton* m_automatic = nullptr;
    QRadioButton* m_aligned = nullptr;
};

} // namespace vorn
