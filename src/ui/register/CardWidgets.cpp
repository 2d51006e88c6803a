#include "ui/register/CardWidgets.h"

#include <QCalendarWidget>

namespace vorn {

CardDateEdit::CardDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    setCalendarPopup(true);
    calendarWidget()->setWindowTitle(QStringLiteral("Wybierz datę"));
    // An empty date shows as nothing: the lowest date stands for it.
    setMinimumDate(QDate(1900, 1, 1));
    setSpecialValueText(QStringLiteral(" "));
}

QDate CardDateEdit::value() const
{
    return date() == minimumDate() ? QDate() : date();
}

void CardDateEdit::setValue(const QDate& day)
{
    setDate(day.isValid() ? day : minimumDate());
}

QString CardFieldName(const QString& column)
{
    return QStringLiteral("edt") + column;
}

} // namespace vorn
