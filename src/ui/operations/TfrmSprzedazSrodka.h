#pragma once

#include "operations/Disposal.h"
#include "ui/grid/DateField.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace vorn {

// "SPRZEDAŻ" of the asset the user works on: the date of the sale and the number of the
// sales invoice, which may stay empty, and for the control file JPK_ST_KR the reason of the
// removal and the invoice's KSeF number, both optional. A refusal keeps the dialog open with the
// focus on the date.
class TfrmSprzedazSrodka : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("SPRZEDAŻ");

    TfrmSprzedazSrodka(AssetSale& sale, QWidget* parent = nullptr);

    void confirm();
    const DisposalOutcome& outcome() const { return m_outcome; }
    DateField* dateEdit() const { return detData; }
    QLineEdit* invoiceEdit() const { return edtNumerFaktury; }
    QComboBox* reasonBox() const { return cmbPrzyczyna; }
    QLineEdit* ksefEdit() const { return edtNumerKsef; }

private:
    AssetSale& m_sale;
    DisposalOutcome m_outcome;
    DateField* detData;
    QLineEdit* edtNumerFaktury;
    QComboBox* cmbPrzyczyna;
    QLineEdit* edtNumerKsef;
};

} // namespace vorn
