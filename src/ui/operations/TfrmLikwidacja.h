#pragma once

#include "operations/Disposal.h"
#include "ui/grid/DateField.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vorn {

// "LIKWIDACJA" of the asset the user works on: the liquidation date and the number of the
// liquidation document, shown as it will be issued, and whether the document is printed. A
// refusal keeps the dialog open with the focus on the field at fault.
class TfrmLikwidacja : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("LIKWIDACJA");

    TfrmLikwidacja(Liquidation& liquidation, QWidget* parent = nullptr);

    void confirm();
    const DisposalOutcome& outcome() const { return m_outcome; }
    DateField* dateEdit() const { return detData; }
    QLineEdit* numberEdit() const { return edtNumer; }
    QLabel* documentNumberLabel() const { return lblNumerDok; }
    QCheckBox* printBox() const { return cbxDrukuj; }
    QComboBox* reasonBox() const { return cmbPrzyczyna; }

private:
    void updateNumber();

    Liquidation& m_liquidation;
    DisposalOutcome m_outcome;
    DateField* detData;
    QLineEdit* edtNumer;
    QLabel* lblNumerDok;
    QCheckBox* cbxDrukuj;
    QComboBox* cmbPrzyczyna;
};

} // namespace vorn
