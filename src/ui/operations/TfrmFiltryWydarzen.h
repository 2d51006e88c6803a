#pragma once

#include "common/FiscalYear.h"
#include "operations/EventList.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vorn {

class DateField;
class UserMessages;
struct ChosenAsset;

// "FILTR WYDARZEŃ": the events of the browser by dates, by type and by asset, each group
// "wszystkie" or restricted. A refusal keeps the dialog open with the focus on the field at
// fault; "&Anuluj" keeps the filter the dialog was shown with.
class TfrmFiltryWydarzen : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("FILTR WYDARZEŃ");

    TfrmFiltryWydarzen(const EventListFilter& shown, const FiscalYearContext& year,
                       UserMessages& messages, QWidget* parent = nullptr);

    EventListFilter filter() const;
    void confirm();
    // "Obecny miesiąc" takes today's month; tests fix the day.
    std::function<QDate()> today = &QDate::currentDate;
    // The asset chooser "WYBÓR ŚRODKA"; without it the asset cannot be chosen.
    std::function<std::optional<ChosenAsset>()> chooseAsset;
    void chooseAssetNow();

    QCheckBox* allDatesBox() const { return cbxWszystkieDaty; }
    DateField* fromField() const { return detOd; }
    DateField* toField() const { return detDo; }
    QPushButton* monthButton() const { return btnMiesiac; }
    QPushButton* yearButton() const { return btnRok; }
    QCheckBox* allTypesBox() const { return cbxWszystkieTypy; }
    QCheckBox* typeBox(int box) const { return m_types.at(box); }
    QCheckBox* allAssetsBox() const { return cbxWszystkieSrodki; }
    QLineEdit* assetName() const { return edtSrodek; }

private:
    void follow();
    void setDates(const QDate& from, const QDate& to);

    FiscalYearContext m_year;
    UserMessages& m_messages;
    qint64 m_asset = 0;
    QCheckBox* cbxWszystkieDaty;
    DateField* detOd;
    DateField* detDo;
    QPushButton* btnMiesiac;
    QPushButton* btnRok;
    QCheckBox* cbxWszystkieTypy;
    std::array<QCheckBox*, kEventTypeBoxCount> m_types{};
    QCheckBox* cbxWszystkieSrodki;
    QLineEdit* edtSrodek;
    QPushButton* btnWybierz;
};

} // namespace vorn
