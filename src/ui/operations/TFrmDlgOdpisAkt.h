#pragma once

#include "operations/WriteDown.h"
#include "ui/grid/DateField.h"

#include <QDialog>

class QGroupBox;
class QLabel;

namespace vorn {

class TFloatEdit;

// "ODPIS AKTUALIZUJĄCY" or "STORNO ODPISU" of the asset the user works on: the date and the
// book and tax amounts. What may be typed and what is proposed is what the operation's form
// says; a refusal keeps the dialog open with the focus on the field at fault.
class TFrmDlgOdpisAkt : public QDialog
{
    Q_OBJECT
public:
    // Caption, date label, amount label and help context of each mode.
    struct ModeTexts
    {
        QString caption;
        QString dateLabel;
        QString amountLabel;
        int helpContext = 0;
    };
    static ModeTexts textsOf(WriteDownMode mode);

    TFrmDlgOdpisAkt(ImpairmentWriteDown& operation, QWidget* parent = nullptr);

    void confirm();
    WriteDownInput typed() const;
    const WriteDownOutcome& outcome() const { return m_outcome; }

    DateField* dateEdit() const { return detData; }
    TFloatEdit* bookAmount() const { return edtKwota; }
    TFloatEdit* taxAmount() const { return edtKwotaPod; }
    QLabel* dateLabel() const { return lblData; }
    QGroupBox* bookBox() const { return gbxKsiegowa; }
    QGroupBox* taxBox() const { return gbxPodatkowa; }

private:
    QGroupBox* makeKind(Kind k, const QString& amountLabel);
    QWidget* fieldOf(WriteDownField field) const;

    ImpairmentWriteDown& m_operation;
    WriteDownOutcome m_outcome;
    DateField* detData = nullptr;
    QLabel* lblData = nullptr;
    TFloatEdit* edtKwota = nullptr;
    TFloatEdit* edtKwotaPod = nullptr;
    QGroupBox* gbxKsiegowa = nullptr;
    QGroupBox* gbxPodatkowa = nullptr;
};

} // namespace vorn
