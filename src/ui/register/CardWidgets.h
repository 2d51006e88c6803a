#pragma once

#include <QDateEdit>
#include <QString>

namespace vorn {

// The date field of the asset card: "dd-mm-yyyy" with a four-digit year and a calendar
// titled "Wybierz datę".
class CardDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit CardDateEdit(QWidget* parent = nullptr);
    // The date shown; null for an empty field.
    QDate value() const;
    void setValue(const QDate& day);
};

// The object name of a field of the card: a three-letter prefix and the column, so that its
// label (FieldLabel) is "lbl" and the column.
QString CardFieldName(const QString& column);

} // namespace vorn
