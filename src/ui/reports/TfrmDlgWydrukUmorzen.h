#pragma once

#include "common/FiscalYear.h"
#include "reports/PeriodDepreciation.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QPushButton;

namespace vorn {

class DateField;
class UserMessages;

// "WYDRUK UMORZEŃ": "Wszystkie" (the whole working year, checked at first) or the dates
// "&Od [ >= ]:" and "&Do [ <= ]:" under "Daty umorzeń"; "Obecny miesiąc" and "Obecny rok"
// fill them. "&Zatwierdź" refuses what CheckDepreciationPeriod refuses and keeps the dialog
// open. The choice is kept in the user's dialog profile (section "WYDRUKUMORZEN "), written
// only when confirmed.
class TfrmDlgWydrukUmorzen : public QDialog
{
    Q_OBJECT
public:
    TfrmDlgWydrukUmorzen(const FiscalYearContext& year, UserMessages& messages,
                         const QString& dialogsProfile, QWidget* parent = nullptr,
                         const QDate& today = QDate::currentDate());

    DepreciationPeriod period() const;
    void confirm();

    QCheckBox* allBox() const { return cbWszystkie; }
    DateField* fromField() const { return edOd; }
    DateField* toField() const { return edDo; }
    QPushButton* monthButton() const { return btnMiesiac; }
    QPushButton* yearButton() const { return btnRok; }

    // Shows the dialog; the dates chosen, or nothing when it was cancelled.
    static std::optional<DepreciationPeriod> Choose(const FiscalYearContext& year,
                                                    UserMessages& messages,
                                                    const QString& dialogsProfile, QWidget* parent);

private:
    void updateStates();
    void load();
    void save() const;

    FiscalYearContext m_year;
    UserMessages& m_messages;
    QString m_profile;
    QDate m_today;
    QCheckBox* cbWszystkie;
    DateField* edOd;
    DateField* edDo;
    QPushButton* btnMiesiac;
    QPushButton* btnRok;
};

} // namespace vorn
