#pragma once

#include "common/UserRights.h"
#include "store/Database.h"
#include "support/ScriptedMessages.h"
#include "ui/register/RegisterWindowEnv.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vorn::test {

// A firm with its trees and the shared dictionaries with a piece of the 2016 classification:
//   places  0 MIEJSCA UŻYTKOWANIA (-1) > 1 Biuro, 2 Magazyn
//   groups  0 GRUPY (-1) > 1 BIURO, 2 MAGAZYN
//   kinds   1 RZECZOWY MAJĄTEK TRWAŁY (-1) > 4 Budynki;  2 WARTOŚCI NIEMATERIALNE I PRAWNE (-1)
//   KŚT     0 GRUNTY > 01 GRUNTY ROLNE > 010 Grunty orne;  1 BUDYNKI I LOKALE
class RegisterFixture : public ::testing::Test
{
protected:
    RegisterFixture();

    RegisterWindowEnv env(const UserRights* rights = nullptr);

    std::unique_ptr<Database> firm;
    std::unique_ptr<Database> dictionaries;
    ScriptedMessages messages;
    AllRights all;
    QString profile; // the user's "Dlg" file
};

// Runs the action on the modal dialog of the given class once it is shown.
template <class Dialog> void OnModal(std::function<void(Dialog*)> action)
{
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the expected dialog was not shown";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        action(dialog);
    });
}

// Types text into the focused widget key by key, Polish letters included.
void TypeText(QWidget* widget, const QString& text);

} // namespace vorn::test
