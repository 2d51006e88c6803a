#pragma once

#include "depreciation/GlobalPlan.h"

#include <QGroupBox>

class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace vorn {

// One kind's whole-life plan on the card: its months or its yearly totals by calendar or
// fiscal years in a grid ("U", "DATA", "ODPIS", "DO UMORZENIA").
class GlobalPlanPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit GlobalPlanPanel(Kind kind, QWidget* parent = nullptr);
    void showPlan(const GlobalPlan& plan);

    QTableView* grid() const { return m_grid; }
    QRadioButton* yearlyButton() const { return m_yearly; }
    QPushButton* yearsButton() const { return m_years; }

private:
    void fill();
    void fillMonths();
    void fillYears(const QList<GlobalPlanTotal>& totals);

    GlobalPlan m_plan;
    bool m_calendar = false;
    QTableView* m_grid;
    QStandardItemModel* m_rows;
    QRadioButton* m_monthly;
    QRadioButton* m_yearly;
    QPushButton* m_years;
};

} // namespace vorn
