/*
 * Shows the program's messages as modal Qt boxes over m_parent, each kind with its own caption,
 * icon and buttons. Every box is built while an ArrowCursor is alive, so the arrow stays up as
 * long as it is open, and its text goes through PlainLineBreaks first.
 */
#include "ui/QtMessages.h"
#include "common/Messages.h"

#include "ui/InfoWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>

namespace vorn {

namespace {

// Keeps the arrow cursor up while a box is shown, whatever a long operation set.
class ArrowCursor
{
public:
    // Pushes onto Qt's override cursor stack; the destructor pops it, so the cursor a long
    // operation had set comes back once the box closes.
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
};

int showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    ArrowCursor arrow;
    QMessageBox box(icon, caption, PlainLineBreaks(text), buttons, parent);
    box.setDefaultButton(defaultButton);
    // exec returns the standard button that was pressed, which question and captionedQuestion
    // compare with Yes.
    return box.exec();
}

} // namespace

void QtMessages::error(const QString& text, const QString& code)
{
    showBox(m_parent, QMessageBox::Critical, kCaptionError, ErrorText(text, code), QMessageBox::Ok,
            QMessageBox::Ok);
}

void QtMessages::warning(const QString& text)
{
    showBox(m_parent, QMessageBox::Warning, kCaptionWarning, text, QMessageBox::Ok,
            QMessageBox::Ok);
}

void QtMessages::information(const QString& text)
{
    showBox(m_parent, QMessageBox::Information, kCaptionInformation, text, QMessageBox::Ok,
            QMessageBox::Ok);
}

bool QtMessages::question(const QString& text, DefaultAnswer defaultAnswer, QuestionIcon icon)
{
    // The Exclamation icon shows the warning icon; defaultAnswer picks which of Yes and No is the
    // default button. Any answer but Yes gives false.
    const auto answer = showBox(
        m_parent, icon == QuestionIcon::Exclamation ? QMessageBox::Warning : QMessageBox::Question,
        kCaptionQuestion, text, QMessageBox::Yes | QMessageBox::No,
        defaultAnswer == DefaultAnswer::No ? QMessageBox::No : QMessageBox::Yes);
    return answer == QMessageBox::Yes;
}

bool QtMessages::captionedQuestion(const QString& caption, const QString& text,
                                   DefaultAnswer defaultAnswer)
{
    return showBox(m_parent, QMessageBox::Question, caption, text,
                   QMessageBox::Yes | QMessageBox::No,
                   defaultAnswer == DefaultAnswer::No ? QMessageBox::No : QMessageBox::Yes) ==
           QMessageBox::Yes;
}

void QtMessages::captionedInformation(const QString& caption, const QString& text)
{
    showBox(m_parent, QMessageBox::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessages::checkMessage(const QString& caption, const QString& text, const QString& checkText,
                              bool checked)
{
    ArrowCursor arrow;
    QMessageBox box(QMessageBox::Warning, caption, PlainLineBreaks(text), QMessageBox::Ok,
                    m_parent);
    auto* check = new QCheckBox(checkText);
    check->setObjectName(QStringLiteral("cbxNiePokazuj"));
    check->setChecked(checked);
    // The box takes ownership of the check box; its state is read after exec, while the box still
    // exists, whatever button closed it.
    box.setCheckBox(check);
    box.exec();
    return check->isChecked();
}

void QtMessages::infoWindow(const InfoWindowRequest& request)
{
    ArrowCursor arrow;
    // The request is applied before the window runs over m_parent, which is null once the owner
    // window is gone.
    TV2InfoWindow window;
    window.apply(request);
    window.Execute(m_parent);
}

} // namespace vorn
