#pragma once

#include "common/FiscalYear.h"
#include "postings/OrderRegister.h"
#include "ui/grid/DateField.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSettings;

namespace vorn {

class UserMessages;

// "FILTRY POLECEŃ KSIĘGOWANIA": the orders of the browser by issue date and by posting date,
// each "Wszystkie" or between two dates. A refusal keeps the dialog open with the focus on the
// date at fault; "&Anuluj" keeps the filter the dialog was shown with.
class TfrmFiltryPK : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("FILTRY POLECEŃ KSIĘGOWANIA");

    TfrmFiltryPK(const OrderFilterInput& shown, const FiscalYearContext& year,
                 UserMessages& messages, QWidget* parent = nullptr);

    // The filter as the dialog shows it now.
    OrderFilterInput input() const;
    void confirm();
    // "Obecny miesiąc" takes today's month; tests fix the day.
    std::function<QDate()> today = &QDate::currentDate;

    struct Frame
    {
        QCheckBox* all;
        DateField* from;
        DateField* to;
        QPushButton* month;
        QPushButton* year;
    };
    const Frame& issued() const { return m_issued; }
    const Frame& posted() const { return m_posted; }

private:
    Frame makeFrame(const QString& suffix);
    void fill(const Frame& frame, const DateRange& range);
    static void follow(const Frame& frame);

    FiscalYearContext m_year;
    UserMessages& m_messages;
    Frame m_issued;
    Frame m_posted;
};

// The filter kept per user and firm (section "FILTRPK" of the "Flt" profile file).
OrderFilterInput LoadOrderFilter(QSettings& file);
void SaveOrderFilter(QSettings& file, const OrderFilterInput& filter);

} // namespace vorn
