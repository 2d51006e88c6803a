#pragma once

#include "depreciation/KindParameters.h"
#include "operations/ValueChange.h"
#include "ui/grid/DateField.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QTabWidget;

namespace vorn {

class TFloatEdit;

// "ZMIANA WARTOŚCI POCZĄTKOWEJ" of the asset the user works on: the change amount, method,
// rate and coefficient of both kinds, the month of the first write-off after the change, the
// frequency and the depreciation months, and the date. What is enabled is what the operation's
// form says; a refusal keeps the dialog open with the focus on the field at fault.
class TfrmZmianaWartPocz : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("ZMIANA WARTOŚCI POCZĄTKOWEJ");

    TfrmZmianaWartPocz(ValueChange& change, QWidget* parent = nullptr);

    void confirm();
    void reject() override;
    // What the fields hold now, as the operation takes it.
    ValueChangeInput typed() const;
    const ValueChangeOutcome& outcome() const { return m_outcome; }

    // The controls of one kind's column and of its part of the page "Miesiące".
    struct KindControls
    {
        QGroupBox* column = nullptr;
        TFloatEdit* amount = nullptr;
        QComboBox* method = nullptr;
        TFloatEdit* rate = nullptr;
        TFloatEdit* coefficient = nullptr;
        QGroupBox* firstMonth = nullptr;
        QButtonGroup* firstMonthChoice = nullptr;
        QGroupBox* months = nullptr;
        QButtonGroup* frequency = nullptr;
        QList<QCheckBox*> monthBoxes;
    };
    const KindControls& controls(Kind k) const { return k == Kind::Book ? m_book : m_tax; }
    DateField* dateEdit() const { return detData; }
    QTabWidget* pages() const { return pgcStrony; }

private:
    QGroupBox* makeColumn(Kind k);
    QGroupBox* makeMonths(Kind k);
    void showForm(Kind k);
    ValueChangeColumn typedSide(Kind k) const;
    QWidget* fieldOf(ValueChangeField field) const;
    KindControls& of(Kind k) { return k == Kind::Book ? m_book : m_tax; }

    ValueChange& m_change;
    ValueChangeOutcome m_outcome;
    KindControls m_book;
    KindControls m_tax;
    DateField* detData;
    QTabWidget* pgcStrony;
};

} // namespace vorn
