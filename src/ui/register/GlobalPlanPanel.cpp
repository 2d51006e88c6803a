#include "ui/register/GlobalPlanPanel.h"

#include "common/Money.h"
#include "common/Row.h"
#include "depreciation/PlanGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace vorn {

namespace {

QString yearsText(bool calendar)
{
    // The button offers the other choice.
    return calendar ? QStringLiteral("Pokaż lata obrachunkowe")
                    : QStringLiteral("Pokaż lata kalendarzowe");
}

QList<QStandardItem*> gridRow(const QString& mark, const QString& date, double amount, double left)
{
    QList<QStandardItem*> items{new QStandardItem(mark), new QStandardItem(date),
                                new QStandardItem(FormatAmount(amount)),
                                new QStandardItem(FormatAmount(left))};
    items[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    items[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return items;
}

} // namespace

GlobalPlanPanel::GlobalPlanPanel(Kind kind, QWidget* parent)
    : QGroupBox(kind == Kind::Book ? QStringLiteral("Amortyzacja księgowa")
                                   : QStringLiteral("Amortyzacja podatkowa"),
                parent)
{
    const QString suffix = kind == Kind::Book ? QStringLiteral("B") : QStringLiteral("P");
    setObjectName(QStringLiteral("pnlPlanGlobalny") + suffix);
    m_rows = new QStandardItemModel(0, 4, this);
    m_rows->setHorizontalHeaderLabels({QStringLiteral("U"), QStringLiteral("DATA"),
                                       QStringLiteral("ODPIS"), QStringLiteral("DO UMORZENIA")});
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("grdPlanGlobalny") + suffix);
    m_grid->setModel(m_rows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 28);

    m_monthly = new QRadioButton(QStringLiteral("Odpisy miesięczne"));
    m_monthly->setChecked(true);
    m_yearly = new QRadioButton(QStringLiteral("Odpisy roczne"));
    m_yearly->setObjectName(QStringLiteral("rbRoczne") + suffix);
    m_years = new QPushButton(yearsText(m_calendar));
    m_years->setObjectName(QStringLiteral("btnLata") + suffix);
    m_years->setEnabled(false);
    connect(m_yearly, &QRadioButton::toggled, this, [this](bool on) {
        m_years->setEnabled(on);
        fill();
    });
    connect(m_years, &QPushButton::clicked, this, [this] {
        m_calendar = !m_calendar;
        m_years->setText(yearsText(m_calendar));
        fill();
    });

    auto* choices = new QHBoxLayout;
    choices->addWidget(m_monthly);
    choices->addWidget(m_yearly);
    choices->addStretch(1);
    choices->addWidget(m_years);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(m_grid, 1);
}

void GlobalPlanPanel::showPlan(const GlobalPlan& plan)
{
    m_plan = plan;
    fill();
}

void GlobalPlanPanel::fill()
{
    m_rows->removeRows(0, m_rows->rowCount());
    if (!m_yearly->isChecked())
        fillMonths();
    else
        fillYears(m_calendar ? m_plan.calendarYears : m_plan.fiscalYears);
}

void GlobalPlanPanel::fillMonths()
{
    for (const GlobalPlanMonth& m : std::as_const(m_plan.months)) {
        Row r;
        r.set(QStringLiteral("ROK"), m.rok);
        r.set(QStringLiteral("MIESIAC"), m.miesiac);
        const QString state = m.check == 0 ? QString() : QString(QLatin1Char(m.check));
        const QString mark = PlanGrid::CheckMark(state) ? QStringLiteral("✓") : QString();
        m_rows->appendRow(
            gridRow(mark, PlanGrid::MonthYearText(r, false), m.kwota, m.kwotaDoUmorz));
    }
}

void GlobalPlanPanel::fillYears(const QList<GlobalPlanTotal>& totals)
{
    for (const GlobalPlanTotal& t : totals) {
        Row r;
        r.set(QStringLiteral("ROK"), t.rok);
        m_rows->appendRow(
            gridRow(QString(), PlanGrid::MonthYearText(r, true), t.kwota, t.kwotaDoUmorz));
    }
}

} // namespace vorn
