#include "ui/reports/TfrmWyborLat.h"

#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorn {

TfrmWyborLat::TfrmWyborLat(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWyborLat"));
    setWindowTitle(QStringLiteral("WYDRUK PLANU GLOBALNEGO"));
    auto* group = new QGroupBox(QStringLiteral("Lata"));
    group->setObjectName(QStringLiteral("rgLata"));
    rbObrachunkowe = new QRadioButton(QStringLiteral("Obrachunkowe"));
    rbObrachunkowe->setObjectName(QStringLiteral("rbObrachunkowe"));
    rbKalendarzowe = new QRadioButton(QStringLiteral("Kalendarzowe"));
    rbKalendarzowe->setObjectName(QStringLiteral("rbKalendarzowe"));
    rbObrachunkowe->setChecked(true);
    auto* choice = new QVBoxLayout(group);
    choice->addWidget(rbObrachunkowe);
    choice->addWidget(rbKalendarzowe);

    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons.row);
    PrepareDataEntryDialog(this);
}

PlanYears TfrmWyborLat::years() const
{
    return rbKalendarzowe->isChecked() ? PlanYears::Calendar : PlanYears::Fiscal;
}

std::optional<PlanYears> TfrmWyborLat::Choose(QWidget* parent)
{
    TfrmWyborLat dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.years();
}

} // namespace vorn
