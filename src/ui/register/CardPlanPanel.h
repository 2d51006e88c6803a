#pragma once

#include "common/Row.h"
#include "depreciation/KindParameters.h"

#include <QGroupBox>

class QBarSeries;
class QCheckBox;
class QChart;
class QLabel;
class QStandardItemModel;
class QTableView;

namespace vorn {

struct CardPlan;

// One kind's stored plan of the working year on the card: the kind's method, coefficient,
// rate and frequency, the periods as a grid ("U", "DATA", "KWOTA ODPISU") and as bars, and
// the year's total and what is written off of it.
class CardPlanPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit CardPlanPanel(Kind kind, QWidget* parent = nullptr);
    void showPlan(const Row& asset, const CardPlan& plan);

    QTableView* grid() const { return m_grid; }
    QCheckBox* valuesBox() const { return m_values; }

private:
    Kind m_kind;
    QLabel* m_method;
    QLabel* m_coefficient;
    QLabel* m_rate;
    QLabel* m_frequency;
    QTableView* m_grid;
    QStandardItemModel* m_rows;
    QChart* m_chart;
    QCheckBox* m_values;
    QLabel* m_total;
    QLabel* m_writtenOff;
};

} // namespace vorn
