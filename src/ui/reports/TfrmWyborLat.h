#pragma once

#include "reports/GlobalPlans.h"

#include <QDialog>
#include <optional>

class QRadioButton;

namespace vorn {

// "WYDRUK PLANU GLOBALNEGO": whether the whole-life plans are printed by fiscal years
// ("Obrachunkowe", chosen at opening) or by calendar years ("Kalendarzowe").
class TfrmWyborLat : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWyborLat(QWidget* parent = nullptr);

    PlanYears years() const;

    // Shows the dialog; the years chosen, or nothing when it was cancelled.
    static std::optional<PlanYears> Choose(QWidget* parent);

private:
    QRadioButton* rbObrachunkowe;
    QRadioButton* rbKalendarzowe;
};

} // namespace vorn
