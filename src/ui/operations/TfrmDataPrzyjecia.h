#pragma once

#include "ui/grid/DateField.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace vorn {

class SingleAcceptance;

// "PRZYJĘCIE ŚRODKA TRWAŁEGO DO PROGRAMU": the date of acceptance of the asset the user
// works on, with its dates beside it, and its acceptance document. A refusal keeps the
// dialog open with the focus on the field at fault.
class TfrmDataPrzyjecia : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("PRZYJĘCIE ŚRODKA TRWAŁEGO DO PROGRAMU");

    TfrmDataPrzyjecia(SingleAcceptance& acceptance, QWidget* parent = nullptr);

    void confirm();
    DateField* dateEdit() const { return detData; }
    QLineEdit* numberEdit() const { return edtNumer; }
    QLabel* documentNumberLabel() const { return lblNumerDok; }
    QCheckBox* printBox() const { return cbxDrukuj; }

private:
    void updateNumber();

    SingleAcceptance& m_acceptance;
    DateField* detData;
    QLineEdit* edtNumer;
    QLabel* lblNumer;
    QLabel* lblNumerDok;
    QCheckBox* cbxDrukuj;
};

} // namespace vorn
