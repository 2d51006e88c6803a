#pragma once

#include "ui/grid/DateField.h"

#include <QDialog>

class QLineEdit;

namespace vorn {

class MonthlyWriteOff;

// "UMORZENIE MIESIĘCZNE": the write-off date, proposed from the assets' plans. A refused
// date keeps the window open with the focus on the date; "&Anuluj" releases the locks.
class TfrmMiesiaceUmorzenia : public QDialog
{
    Q_OBJECT
public:
    TfrmMiesiaceUmorzenia(MonthlyWriteOff& writeOff, QWidget* parent = nullptr);

    void confirm();
    void reject() override;
    DateField* dateEdit() const { return detDataUmorzenia; }

private:
    MonthlyWriteOff& m_writeOff;
    DateField* detDataUmorzenia;
};

} // namespace vorn
