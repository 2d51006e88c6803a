#pragma once

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vorn {

class DateField;
class Revaluation;

// "AKTUALIZACJA WARTOŚCI": the operation date, the date the index applies to, and where the
// coefficient comes from (an index table, a coefficient typed, or for one asset its new
// value), with the tax values on request. A refusal keeps the dialog open with the focus on
// the field at fault; marked assets refused are listed and the others revalued.
class TfrmAktualizacja : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("AKTUALIZACJA WARTOŚCI");

    TfrmAktualizacja(Revaluation& revaluation, QWidget* parent = nullptr);

    void confirm();
    DateField* operationDateEdit() const { return detDataOperacji; }
    DateField* revaluationDateEdit() const { return detDataAktualizacji; }
    QComboBox* tableBox() const { return cbxTabela; }
    QLineEdit* coefficientEdit() const { return edtWspolczynnik; }
    QLineEdit* newValueEdit() const { return edtNowaWartosc; }
    QCheckBox* taxBox() const { return cbxPodatkowa; }

private:
    void updateFields();
    bool readNumber(QLineEdit* edit, std::optional<double>* value);

    Revaluation& m_revaluation;
    DateField* detDataOperacji;
    DateField* detDataAktualizacji;
    QComboBox* cbxTabela;
    QLineEdit* edtWspolczynnik;
    QLineEdit* edtNowaWartosc;
    QCheckBox* cbxPodatkowa;
};

} // namespace vorn
