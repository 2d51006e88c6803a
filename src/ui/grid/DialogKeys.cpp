/*
 * Handles key presses in a dialog. An application-wide event filter passes each key press aimed at
 * the dialog's focused widget to DialogKeyDown. DialogKeyDown reads the focused control's
 * situation and lets DecideDialogKey choose an action. The situation covers the control's kind, an
 * open drop-down, the caret's line in a memo, whether focus is on btnOK or btnAnuluj, and whether
 * the remembered control can still take focus. The action moves focus along the focus chain, opens
 * a combo box, jumps to a button or back to the control remembered before that jump, or goes to
 * the last grid. The DialogKeys object keeps the remembered control between key presses.
 */
#include "ui/grid/DialogKeys.h"

#include "ui/grid/DateField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeView>

namespace vorn {

namespace {

// Names are compared without regard to case, and the first match in findChildren order wins. With
// no match the result is null, so a dialog without such a button gets no jump to it.
QWidget* namedButton(const QWidget* dialog, const QString& name)
{
    const auto buttons = dialog->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons)
        if (b->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

// The dialog itself never counts. A widget whose focus goes to a proxy is skipped, since the proxy
// is the one Tab lands on.
bool takesFocus(const QWidget* dialog, const QWidget* w)
{
    return w && w != dialog && dialog->isAncestorOf(w) && w->isEnabled() &&
           w->isVisibleTo(dialog) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// Returns null when the chain ends or comes back to the start. The guard stops the walk after
// 10000 steps when the chain loops without meeting `from` again.
QWidget* neighbour(QWidget* dialog, QWidget* from, bool forward)
{
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (takesFocus(dialog, w))
            return w;
    }
    return nullptr;
}

// True means the key is spent (focus moved, or a date field refused to be left). False means there
// is no neighbour, so the key goes on to normal handling.
bool moveFocus(QWidget* dialog, QWidget* focused, bool forward)
{
    // The open combo list is closed first so it does not stay open while another control takes the
    // focus.
    if (auto* combo = qobject_cast<QComboBox*>(focused))
        combo->hidePopup();
    // A date field with no such day keeps the focus; the key is spent.
    if (auto* date = qobject_cast<DateField*>(focused); date && !date->leave())
        return true;
    QWidget* target = neighbour(dialog, focused, forward);
    if (!target)
        return false;
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// With several grids, the one found last in findChildren order is chosen. The result is null when
// no grid can take focus.
QWidget* lastGrid(const QWidget* dialog)
{
    QWidget* found = nullptr;
    const auto grids = dialog->findChildren<QTableView*>();
    for (QTableView* g : grids)
        if (takesFocus(dialog, g))
            found = g;
    return found;
}

} // namespace

// Order matters: QListWidget is tested before QListView, and every view before QAbstractItemView,
// because each is a subclass of the later one. A list widget with even one checkable item is a
// CheckList. A combo whose "lookup" property is true is a LookupCombo. Anything unmatched, a null
// widget included, is an Edit.
DialogControlKind ClassifyDialogControl(const QWidget* w)
{
    using K = DialogControlKind;
    if (qobject_cast<const QAbstractButton*>(w))
        return K::Button;
    if (qobject_cast<const QDateTimeEdit*>(w))
        return K::DateEdit;
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->property("lookup").toBool() ? K::LookupCombo : K::ComboBox;
    if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
        return K::Memo;
    if (qobject_cast<const QTreeView*>(w))
        return K::Tree;
    if (qobject_cast<const QTableView*>(w))
        return K::Grid;
    if (const auto* list = qobject_cast<const QListWidget*>(w)) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->flags() & Qt::ItemIsUserCheckable)
                return K::CheckList;
        return K::ListBox;
    }
    if (qobject_cast<const QListView*>(w))
        return K::ListBox;
    if (qobject_cast<const QAbstractItemView*>(w))
        return K::ListView;
    return K::Edit;
}

DialogKeySituation DialogSituation(const QWidget* dialog, const QWidget* focused,
                                   const QWidget* remembered)
{
    DialogKeySituation s;
    s.kind = ClassifyDialogControl(focused);
    // Set only for an open combo list or a shown date calendar; other controls keep the struct's
    // default.
    if (const auto* combo = qobject_cast<const QComboBox*>(focused))
        s.droppedDown = combo->view() && combo->view()->isVisible();
    if (const auto* date = qobject_cast<const QDateTimeEdit*>(focused))
        s.droppedDown =
            date->calendarPopup() && date->calendarWidget() && date->calendarWidget()->isVisible();
    // Lines are text blocks, so a wrapped paragraph counts as one line. With three paragraphs and
    // the caret in the third, blockNumber 2 equals blockCount 3 minus 1, so the caret is in the
    // last line.
    const auto caretLines = [&](const QTextDocument* doc, const QTextCursor& cursor) {
        s.caretInFirstLine = cursor.blockNumber() == 0;
        s.caretInLastLine = cursor.blockNumber() == doc->blockCount() - 1;
    };
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(focused))
        caretLines(memo->document(), memo->textCursor());
    if (const auto* memo = qobject_cast<const QTextEdit*>(focused))
        caretLines(memo->document(), memo->textCursor());
    s.onConfirm = focused && focused == namedButton(dialog, QStringLiteral("btnOK"));
    s.onCancel = focused && focused == namedButton(dialog, QStringLiteral("btnAnuluj"));
    // A remembered control that is deleted, hidden or disabled does not count.
    s.hasRemembered = remembered && takesFocus(dialog, remembered);
    return s;
}

bool DialogKeyDown(QWidget* dialog, QKeyEvent* event, QPointer<QWidget>& remembered)
{
    QWidget* focused = QApplication::focusWidget();
    // Keys are left alone unless the focus is inside this dialog. A false return lets the focused
    // widget handle the key itself.
    if (!dialog || !event || !focused || !dialog->isAncestorOf(focused))
        return false;
    QWidget* confirm = namedButton(dialog, QStringLiteral("btnOK"));
    QWidget* cancel = namedButton(dialog, QStringLiteral("btnAnuluj"));
    const DialogKeySituation s = DialogSituation(dialog, focused, remembered);
    const auto focusOn = [](QWidget* target) {
        if (!target)
            return false;
        target->setFocus(Qt::OtherFocusReason);
        return true;
    };
    switch (DecideDialogKey(event->key(), event->modifiers(), s)) {
    case DialogKeyAction::None:
        return false;
    case DialogKeyAction::NextControl:
        return moveFocus(dialog, focused, true);
    case DialogKeyAction::PreviousControl:
        return moveFocus(dialog, focused, false);
    case DialogKeyAction::DropDown:
        if (auto* combo = qobject_cast<QComboBox*>(focused)) {
            combo->showPopup();
            return true;
        }
        return false;
    case DialogKeyAction::RememberAndFocusConfirm:
        if (!confirm)
            return false;
        // Remembered before the jump so a later FocusRemembered can go back to this control.
        remembered = focused;
        return focusOn(confirm);
    case DialogKeyAction::RememberAndFocusCancel:
        if (!cancel)
            return false;
        remembered = focused;
        return focusOn(cancel);
    case DialogKeyAction::FocusRemembered:
        // A deleted remembered control is null here, so focusOn returns false and the key passes
        // on.
        return focusOn(remembered);
    case DialogKeyAction::FocusOtherButton:
        // From the confirm button this goes to cancel; from anywhere else, cancel included, it
        // goes to confirm.
        return focusOn(s.onConfirm ? cancel : confirm);
    case DialogKeyAction::FocusGrid:
        return focusOn(lastGrid(dialog));
    }
    return false;
}

DialogKeys::DialogKeys(QWidget* dialog) : QObject(dialog), m_dialog(dialog)
{
    // Filtering the whole application sees key presses before the focused child handles them. The
    // dialog is the parent, so the filter object goes away with the dialog.
    qApp->installEventFilter(this);
}

DialogKeys* DialogKeys::install(QWidget* dialog)
{
    return new DialogKeys(dialog);
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // An unhandled key press propagates to parent widgets and reaches the filter again each time.
    // The focusWidget test limits handling to one pass, and the window test limits it to this
    // dialog.
    if (!widget || widget->window() != m_dialog || widget != QApplication::focusWidget())
        return false;
    return DialogKeyDown(m_dialog, static_cast<QKeyEvent*>(event), m_remembered);
}

} // namespace vorn
