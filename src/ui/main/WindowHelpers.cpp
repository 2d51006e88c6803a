/*
 * Opens child and dialog windows for the main frame, keeping one QPointer per kind of window.
 * OpenOnce fills the reference by calling a factory under a wait cursor, or brings the existing
 * child forward. ShowChild then puts the window into the MDI area; ShowModal and ShowRecordEditor
 * instead run a dialog, delete it and clear the reference. The record-editor path runs prepare,
 * shows the dialog only when the record is ready, and always calls finish with whether the dialog
 * was accepted. Because a child window deletes itself on close, its QPointer is cleared and the
 * next OpenOnce creates it afresh.
 */
#include "ui/main/WindowHelpers.h"

#include "common/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

namespace {

// The wait cursor is restored in the destructor, so a factory or prepare call that throws does not
// leave it stuck.
struct HourGlass
{
    HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourGlass() { QApplication::restoreOverrideCursor(); }
};

QMdiSubWindow* subWindowOf(QWidget* w)
{
    // A window added through addSubWindow has a QMdiSubWindow as its parent. Any other window, or
    // null, gives null here.
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

} // namespace

bool WindowHelpers::OpenOnce(QPointer<QWidget>& reference, const std::function<QWidget*()>& create)
{
    if (reference) {
        if (QMdiSubWindow* sub = subWindowOf(reference)) {
            sub->showNormal();
            m_area.setActiveSubWindow(sub);
            sub->raise();
        } else {
            m_messages.warning(kWindowExistsText);
        }
        return false;
    }
    try {
        HourGlass wait;
        // The HourGlass scope ends before the catch runs, so the error box shows with the normal
        // cursor.
        reference = create();
    } catch (...) {
        reference = nullptr;
        m_messages.captionedInformation(kWindowCreateFailedCaption, kWindowCreateFailedText);
        return false;
    }
    // A factory that returns null gives false without any message.
    return reference != nullptr;
}

int WindowHelpers::ShowModal(QPointer<QWidget>& reference,
                             const std::function<void()>& afterRefresh)
{
    auto* dialog = qobject_cast<QDialog*>(reference.data());
    if (!dialog)
        return QDialog::Rejected;
    dialog->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    const int result = dialog->exec();
    if (afterRefresh)
        afterRefresh();
    // The dialog is deleted only after afterRefresh runs. processEvents then lets pending events
    // run before the result is returned.
    delete dialog;
    reference = nullptr;
    QApplication::processEvents();
    return result;
}

void WindowHelpers::ShowChild(QWidget* window)
{
    // Both the window and its frame delete themselves on close. That clears the QPointer the
    // window was opened into.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_area.addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The new child fills the viewport from its top-left corner.
    sub->resize(m_area.viewport()->size());
    sub->move(0, 0);
    sub->show();
    m_area.setActiveSubWindow(sub);
}

int WindowHelpers::ShowRecordEditor(QPointer<QWidget>& reference, const RecordEditor& editor,
                                    EditorMode mode, bool mixedCase)
{
    auto* dialog = qobject_cast<QDialog*>(reference.data());
    if (!dialog)
        return QDialog::Rejected;
    // The mode is stored as the dialog's tag before prepare runs.
    dialog->setProperty("tag", static_cast<int>(mode));
    Prepared prepared = Prepared::NotFound;
    {
        HourGlass wait;
        // An editor without a prepare function counts as Ready.
        prepared = editor.prepare ? editor.prepare(mode) : Prepared::Ready;
    }
    // For NotFound no message is shown and the result stays Rejected. finish is still called, with
    // false.
    int result = QDialog::Rejected;
    if (prepared == Prepared::HeldByOther)
        m_messages.information(kRecordHeldText);
    if (prepared == Prepared::Ready) {
        dialog->setWindowTitle(dialog->windowTitle() + EditorCaptionSuffix(mode, mixedCase));
        dialog->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
        result = dialog->exec();
    }
    if (editor.finish)
        editor.finish(result == QDialog::Accepted);
    delete dialog;
    reference = nullptr;
    QApplication::processEvents();
    return result;
}

void WindowHelpers::FitChildren()
{
    const QSize size = m_area.viewport()->size();
    // Minimized and maximized children keep their size; only normal ones are fitted.
    for (QMdiSubWindow* sub : m_area.subWindowList())
        if (!sub->isMinimized() && !sub->isMaximized())
            sub->resize(size);
}

} // namespace vorn
