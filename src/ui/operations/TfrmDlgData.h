#pragma once

#include "ui/grid/DateField.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace vorn {

class OperationDateQuestion;

// The one date of an operation over many assets ("Data operacji :"), titled by the
// operation. A refused date keeps the dialog open with the focus on the date; cancelling
// releases the user's locks.
class TfrmDlgData : public QDialog
{
    Q_OBJECT
public:
    TfrmDlgData(OperationDateQuestion& question, QWidget* parent = nullptr);

    void confirm();
    void reject() override;
    DateField* dateEdit() const { return detData; }
    // "Drukuj protokół zdawczo-odbiorczy": the change of place only.
    QCheckBox* protocolBox() const { return cbxProtokol; }

private:
    OperationDateQuestion& m_question;
    DateField* detData;
    QCheckBox* cbxProtokol = nullptr;
};

} // namespace vorn
