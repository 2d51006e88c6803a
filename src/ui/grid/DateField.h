#pragma once

#include <QDate>
#include <QLineEdit>

namespace vorn {

class UserMessages;

// The date field of every window: shows "dd-mm-yyyy" and takes what an accountant types
// (ParseTypedDate), overwriting from the caret (TypeIntoDate). Tab and Enter leave it only
// with an empty field or a real day, shown again in the program's form; any other text gets
// "Błędna data." and keeps the focus.
class DateField : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateField(const QString& name = {}, QWidget* parent = nullptr);

    // The day typed; null for an empty field or a text that names no day.
    QDate date() const;
    // Shows the day, or nothing for a null date.
    void setDate(const QDate& day);
    // Where "Błędna data." is told; the desktop's message boxes by default.
    void setMessages(UserMessages* messages) { m_messages = messages; }
    // A button in the field drops down a calendar titled `title`; the day clicked is shown.
    void addCalendar(const QString& title);
    // Whether the field may be left: an empty text or a day (then shown as "dd-mm-yyyy").
    bool leave();

signals:
    // The day typed changed (null: none).
    void dateChanged(const QDate& day);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void typeCharacter(QChar typed);
    void followText();

    UserMessages* m_messages = nullptr;
    QDate m_date;
};

} // namespace vorn
