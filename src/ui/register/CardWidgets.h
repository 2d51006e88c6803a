#pragma once

#include "ui/grid/DateField.h"

#include <QString>

namespace vorn {

// The date field of the asset card: the program's date field, empty for no date, with a
// calendar titled "Wybierz datę".
class CardDateEdit : public DateField
{
    Q_OBJECT

public:
    explicit CardDateEdit(QWidget* parent = nullptr) : DateField(QString(), parent)
    {
        addCalendar(QStringLiteral("Wybierz datę"));
    }
    // The date shown; null for an empty field.
    QDate value() const { return date(); }
    void setValue(const QDate& day) { setDate(day); }
};

// The object name of a field of the card: a three-letter prefix and the column, so that its
// label (FieldLabel) is "lbl" and the column.
QString CardFieldName(const QString& column);

} // namespace vorn
