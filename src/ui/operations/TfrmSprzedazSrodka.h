#pragma once

#include "operations/Disposal.h"
#include "ui/grid/DateField.h"

#include <QDialog>

class QLineEdit;

namespace vorn {

// "SPRZEDAŻ" of the asset the user works on: the date of the sale and the number of the
// sales invoice, which may stay empty. A refusal keeps the dialog open with the focus on the
// date.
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

private:
    AssetSale& m_sale;
    DisposalOutcome m_outcome;
    DateField* detData;
    QLineEdit* edtNumerFaktury;
};

} // namespace vorn
