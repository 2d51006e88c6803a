/*
 * Runs work under the wait cursor; a VornError restores the cursor, then tells the user the
 * error's message and gives false.
 */
#include "ui/admin/AdminPlace.h"

#include "common/Errors.h"
#include "common/Messages.h"

#include <QApplication>
#include <QCursor>

namespace vorn {

bool RunTold(UserMessages& messages, const std::function<void()>& work)
{
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        work();
        QApplication::restoreOverrideCursor();
        return true;
    } catch (const VornError& failure) {
        QApplication::restoreOverrideCursor();
        messages.error(failure.message());
    }
    return false;
}

} // namespace vorn
