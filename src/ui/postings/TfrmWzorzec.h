#pragma once

#include "postings/PostingSchemes.h"
#include "store/Workplace.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vorn {

// "WZORZEC KSIĘGOWANIA": one template line of a scheme. The amount list follows the chosen
// event; the multiplier is checked when the field is left; the line's checks and save are
// SchemeEditing's, and a refusal puts the focus on its field.
class TfrmWzorzec : public QDialog
{
    Q_OBJECT
public:
    // A line with id 0 is a new line of its scheme.
    TfrmWzorzec(const Workplace& workplace, const TemplateLine& line, QWidget* parent = nullptr);
    ~TfrmWzorzec() override;

    QComboBox* eventList() const { return cbxWydarzenie; }
    QComboBox* amountList() const { return cbxKwota; }
    QLineEdit* debitEdit() const { return edtKontoWn; }
    QLineEdit* creditEdit() const { return edtKontoMa; }
    QLineEdit* multiplierEdit() const { return edtMnoznik; }
    QLineEdit* descriptionEdit() const { return edtOpis; }
    QLabel* previousPlaceLegend() const { return lblPoprzednie; }

    // The line as the fields give it.
    TemplateLine line() const;
    std::optional<qint64> savedLine() const { return m_saved; }
    // Leaving "Mnożnik :".
    void leaveMultiplier();
    void confirm();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseEvent(int index);
    void selectAmount(QChar code);

    Workplace m_workplace;
    TemplateLine m_line;
    std::optional<qint64> m_saved;
    QComboBox* cbxWydarzenie;
    QComboBox* cbxKwota;
    QLineEdit* edtKontoWn;
    QLineEdit* edtKontoMa;
    QLineEdit* edtMnoznik;
    QLineEdit* edtOpis;
    QLabel* lblPoprzednie;
    QLabel* lblPoprzednieOpis;
};

} // namespace vorn
