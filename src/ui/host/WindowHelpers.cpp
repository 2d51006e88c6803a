/*
 * Opens, shows and fits the main window's child windows and dialogs. OpenOnce creates a window
 * only when its QPointer reference is empty, and otherwise brings the existing one forward.
 * ShowChild places a created widget in the MDI area. ShowModal and ShowRecordEditor run a dialog,
 * delete it and clear the reference, so the next OpenOnce creates a fresh one.
 */
#include "ui/host/WindowHelpers.h"

#include "common/Messages.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace vorn {

namespace {

// Shows the wait cursor for the object's lifetime; the destructor restores it even when the work
// throws.
struct HourGlass
{
    HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourGlass() { QApplication::restoreOverrideCursor(); }
};

// Returns the widget's frame only if its parent is an MDI sub-window; for a top-level dialog it
// returns null.
QMdiSubWindow* subWindowOf(QWidget* w)
{
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

// Ctrl+F4 closes a child window on every platform: Qt gives the frame's close item only the
// platform's own close keys, which on X11 are not Ctrl+F4.
void closeByCtrlF4(QMdiSubWindow& sub)
{
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    const QList<QKeySequence> platform = QKeySequence::keyBindings(QKeySequence::Close);
    QMenu* menu = sub.systemMenu();
    if (!menu || platform.contains(ctrlF4))
        return;
    // Ctrl+F4 is added in front of the shortcuts of any item whose shortcuts equal the platform's
    // list. With no platform close keys, nothing changes.
    for (QAction* item : menu->actions())
        if (!platform.isEmpty() && item->shortcuts() == platform)
            item->setShortcuts(QList<QKeySequence>{ctrlF4} + platform);
}

} // namespace

bool WindowHelpers::OpenOnce(QPointer<QWidget>& reference, const std::function<QWidget*()>& create)
{
    // QPointer becomes null once the widget is deleted, so a child closed with WA_DeleteOnClose
    // lets the next call create it again.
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
        reference = create();
    } catch (...) {
        reference = nullptr;
        m_messages.captionedInformation(kWindowCreateFailedCaption, kWindowCreateFailedText);
        return false;
    }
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
    delete dialog;
    reference = nullptr;
    QApplication::processEvents();
    return result;
}

void WindowHelpers::ShowChild(QWidget* window)
{
    // Both the widget and its frame are deleted on close. The frame fills the viewport from its
    // top-left corner.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_area.addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    closeByCtrlF4(*sub);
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
    dialog->setProperty("tag", static_cast<int>(mode));
    Prepared prepared = Prepared::NotFound;
    {
        HourGlass wait;
        prepared = editor.prepare ? editor.prepare(mode) : Prepared::Ready;
    }
    // The dialog is shown only for Ready. For any other outcome the result stays Rejected, but
    // finish still runs with false and the dialog is still deleted.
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
    // Minimised and maximised children keep their own size.
    for (QMdiSubWindow* sub : m_area.subWindowList())
        if (!sub->isMinimized() && !sub->isMaximized())
            sub->resize(size);
}

} // namespace vorn
