/*
 * Asks whether the global plan printout runs by fiscal or by calendar years. LayOutTwoChoices
 * builds the whole layout and checks the first choice, "Obrachunkowe".
 */
#include "ui/reports/TfrmWyborLat.h"

#include "ui/reports/TwoChoiceDialog.h"

#include <QRadioButton>

namespace vorn {

TfrmWyborLat::TfrmWyborLat(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWyborLat"));
    setWindowTitle(QStringLiteral("WYDRUK PLANU GLOBALNEGO"));
    const TwoChoices choices =
        LayOutTwoChoices(*this, {QStringLiteral("Lata"), QStringLiteral("rgLata")},
                         {QStringLiteral("Obrachunkowe"), QStringLiteral("rbObrachunkowe")},
                         {QStringLiteral("Kalendarzowe"), QStringLiteral("rbKalendarzowe")});
    rbObrachunkowe = choices.first;
    rbKalendarzowe = choices.second;
}

PlanYears TfrmWyborLat::years() const
{
    // Only the calendar button is read. The pair is exclusive and one of them starts checked, so
    // anything other than calendar years means fiscal years.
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
