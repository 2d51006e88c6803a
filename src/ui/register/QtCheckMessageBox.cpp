/*
 * Shows a modal warning with an OK button and a check box set to the given state, and returns the
 * box's state once closed.
 */
#include "ui/register/QtCheckMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>

namespace vorn {

bool QtCheckMessageBox::show(const QString& caption, const QString& text, const QString& checkText,
                             bool checked)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, m_parent);
    auto* check = new QCheckBox(checkText);
    check->setObjectName(QStringLiteral("cbxNiePokazuj"));
    check->setChecked(checked);
    box.setCheckBox(check);
    // An arrow cursor is pushed over any override cursor for the wait, then popped.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QApplication::restoreOverrideCursor();
    return check->isChecked();
}

} // namespace vorn
