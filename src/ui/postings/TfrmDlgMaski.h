#pragma once

#include "ui/grid/DateField.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace vorn {

// "EDYCJA MASKI": a document number mask with a test date and number, and the number they
// give, shown at every change.
class TfrmDlgMaski : public QDialog
{
    Q_OBJECT
public:
    TfrmDlgMaski(const QString& mask, int maxLength, QWidget* parent = nullptr);

    QString mask() const;
    QLineEdit* maskEdit() const { return edtMaska; }
    DateField* dateEdit() const { return detData; }
    QLineEdit* numberEdit() const { return edtNumer; }
    QString result() const;

private:
    void evaluate();

    QLineEdit* edtMaska;
    DateField* detData;
    QLineEdit* edtNumer;
    QLabel* lblWynik;
};

// The mask editor for a mask field: the edited mask, or the mask unchanged when the editor
// is cancelled.
QString EditDocumentMask(const QString& mask, int maxLength, QWidget* parent = nullptr);

} // namespace vorn
