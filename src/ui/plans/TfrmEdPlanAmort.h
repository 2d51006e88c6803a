#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;

namespace vorn {

// "PLAN AMORTYZACJI - EDYCJA": the amount of one period of a plan. "&Zatwierdź" hands the
// typed text to the plans, which refuse what is not an amount; a refused text keeps the
// editor open.
class TfrmEdPlanAmort : public QDialog
{
    Q_OBJECT
public:
    // Applies the typed text; false when it was refused (and told).
    using Apply = std::function<bool(const QString& text)>;

    TfrmEdPlanAmort(double amount, Apply apply, QWidget* parent = nullptr);

    void confirm();
    QLineEdit* amountEdit() const { return edtKwota; }

private:
    Apply m_apply;
    QLineEdit* edtKwota;
};

} // namespace vorn
