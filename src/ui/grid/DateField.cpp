/*
 * A line edit for dates: text is read with ParseTypedDate and shown with FormatDate, printable
 * keys go through TypeIntoDate, and dateChanged fires only when the parsed date differs from the
 * last one. Tab and Enter pass leave, which keeps the focus on text that is no date; addCalendar
 * adds an optional popup.
 */
#include "ui/grid/DateField.h"

#include "common/DateTyping.h"
#include "common/Dates.h"
#include "ui/QtMessages.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

namespace vorn {

DateField::DateField(const QString& name, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(name);
    setMaxLength(10);
    // The width fits the sample text plus 16 pixels; the text itself is limited to 10 characters.
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 16);
    connect(this, &QLineEdit::textChanged, this, &DateField::followText);
}

QDate DateField::date() const
{
    return ParseTypedDate(text());
}

void DateField::setDate(const QDate& day)
{
    setText(FormatDate(day));
}

// m_date holds the last emitted date; two texts that both fail to parse give equal invalid dates,
// so only the first emits.
void DateField::followText()
{
    const QDate now = date();
    if (now == m_date)
        return;
    m_date = now;
    emit dateChanged(now);
}

void DateField::addCalendar(const QString& title)
{
    QAction* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), TrailingPosition);
    drop->setObjectName(QStringLiteral("actKalendarz"));
    drop->setToolTip(title);
    // Widened by its own height to make room for the trailing icon.
    setMaximumWidth(maximumWidth() + height());
    connect(drop, &QAction::triggered, this, [this, title] {
        // Each trigger builds a new popup, deleted when it closes.
        auto* calendar = new QCalendarWidget(this);
        calendar->setWindowFlags(Qt::Popup);
        calendar->setWindowTitle(title);
        calendar->setAttribute(Qt::WA_DeleteOnClose);
        if (date().isValid())
            calendar->setSelectedDate(date());
        connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](QDate day) {
            setDate(day);
            calendar->close();
        });
        calendar->move(mapToGlobal(QPoint(0, height())));
        calendar->show();
    });
}

// Blank or spaces-only text is cleared and accepted; a valid date is rewritten in display form.
// Otherwise the error goes through m_messages or, without them, a message box on the window, and
// the text is selected for retyping.
bool DateField::leave()
{
    if (text().trimmed().isEmpty()) {
        clear();
        return true;
    }
    const QDate day = date();
    if (day.isValid()) {
        setDate(day);
        return true;
    }
    if (m_messages) {
        m_messages->error(kBadTypedDate);
    } else {
        QtMessages boxes(window());
        boxes.error(kBadTypedDate);
    }
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

void DateField::typeCharacter(QChar typed)
{
    QString now = text();
    int caret = cursorPosition();
    // A selection is removed first and the caret moved to its start, so typing replaces it.
    if (hasSelectedText()) {
        caret = selectionStart();
        now.remove(caret, selectedText().size());
    }
    const DateTyping next = TypeIntoDate(now, caret, typed);
    setText(next.text);
    setCursorPosition(next.caret);
}

bool DateField::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab reaches event() before keyPressEvent; returning true swallows it and the focus
        // stays.
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !leave())
            return true;
    }
    return QLineEdit::event(event);
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The focus moves on only after leave succeeds; the key is accepted either way.
        if (leave())
            focusNextChild();
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Only a single printable character without Ctrl or Alt goes through typeCharacter; editing
    // keys and shortcuts keep the line edit's own handling.
    if (plain && typed.size() == 1 && typed.at(0).isPrint()) {
        typeCharacter(typed.at(0));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateField::focusOutEvent(QFocusEvent* event)
{
    // A day typed in another form is shown as the program shows dates.
    if (date().isValid())
        setDate(date());
    QLineEdit::focusOutEvent(event);
}

} // namespace vorn
