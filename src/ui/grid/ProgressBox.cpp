/*
 * Shows a modal progress dialog with no cancel button for a ProgressSink. start replaces any
 * earlier dialog, step advances one unit up to the maximum, and finish deletes the dialog, also
 * when the box is destroyed.
 */
#include "ui/grid/ProgressBox.h"

#include <QApplication>
#include <QProgressDialog>

namespace vorn {

ProgressBox::~ProgressBox()
{
    finish();
}

void ProgressBox::start(const QString& caption, const QString& text, int steps)
{
    finish();
    m_dialog = new QProgressDialog(text, QString(), 0, steps, m_parent);
    m_dialog->setWindowTitle(caption);
    m_dialog->setCancelButton(nullptr);
    m_dialog->setMinimumDuration(0);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setValue(0);
    // With minimum duration 0 the dialog shows at once; processing events lets it paint before the
    // long work starts.
    QApplication::processEvents();
}

void ProgressBox::setText(const QString& text)
{
    if (m_dialog)
        m_dialog->setLabelText(text);
}

void ProgressBox::step()
{
    // Steps past the maximum are ignored, so extra calls leave the bar full.
    if (m_dialog && m_dialog->value() < m_dialog->maximum())
        m_dialog->setValue(m_dialog->value() + 1);
}

void ProgressBox::finish()
{
    // If the dialog was already deleted with its parent, the QPointer is null and the delete does
    // nothing.
    delete m_dialog.data();
}

} // namespace vorn
