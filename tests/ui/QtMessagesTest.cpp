/*
 * Checks QtMessages' modal boxes by scheduling an inspector before each blocking call.
 * whenBoxShown queues a zero-delay timer; the message call opens its box and runs its own event
 * loop, in which the timer fires, inspects the active modal widget and clicks a button that closes
 * the box. The order matters, since the call does not return until the box is closed. The last
 * test checks the Polish application setup against Qt's own widgets, then undoes it for later
 * tests.
 */
#include "ui/QtMessages.h"
#include "ui/PolishApplication.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Runs `inspect` on the box once it is up, then presses `press` on it.
void whenBoxShown(std::function<void(QMessageBox*)> inspect, QMessageBox::StandardButton press)
{
    // The lambda captures by value because it runs after whenBoxShown has returned.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        inspect(box);
        box->button(press)->click();
    });
}

TEST(QtMessages, PolishButtonsAndQuestionDefaults)
{
    ASSERT_TRUE(InstallPolishTranslations(*QCoreApplication::instance()));
    QtMessages messages;
    whenBoxShown(
        [](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Potwierdzenie"));
            // The "\n\r" in the question comes back as a single "\n".
            EXPECT_EQ(box->text(), QStringLiteral("Usunąć?\nNa pewno"));
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Tak"));
            EXPECT_EQ(box->button(QMessageBox::No)->text(), QStringLiteral("&Nie"));
        },
        QMessageBox::Yes);
    EXPECT_TRUE(messages.question(QStringLiteral("Usunąć?\n\rNa pewno"), DefaultAnswer::No));

    // Without a default answer, Yes is the default, and pressing No makes question return false.
    whenBoxShown(
        [](QMessageBox* box) { EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes)); },
        QMessageBox::No);
    EXPECT_FALSE(messages.question(QStringLiteral("Kontynuować?")));
}

// The check box comes up as it was last left and goes back in the state the user left it.
TEST(QtMessages, CheckMessageGivesBackItsCheckBox)
{
    QtMessages messages;
    // First the box starts unchecked, then checked. The click inverts that state, and checkMessage
    // returns the state left behind: false gives true, true gives false.
    for (const bool shown : {false, true}) {
        whenBoxShown(
            [shown](QMessageBox* box) {
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Uwaga"));
                EXPECT_EQ(box->icon(), QMessageBox::Warning);
                ASSERT_NE(box->checkBox(), nullptr);
                EXPECT_EQ(box->checkBox()->text(), QStringLiteral("Nie pokazuj więcej"));
                EXPECT_EQ(box->checkBox()->isChecked(), shown);
                box->checkBox()->click();
            },
            QMessageBox::Ok);
        EXPECT_EQ(messages.checkMessage(QStringLiteral("Uwaga"), QStringLiteral("Tekst"),
                                        QStringLiteral("Nie pokazuj więcej"), shown),
                  !shown);
    }
}

TEST(QtMessages, ErrorBoxCarriesCaptionAndCode)
{
    QtMessages messages;
    whenBoxShown(
        [](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Błąd"));
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            // The code goes into the first line after "BŁĄD NR", then comes a blank line and the
            // message.
            EXPECT_EQ(box->text(), QStringLiteral("BŁĄD NR AD_0010.\n\nbrak wpisów"));
        },
        QMessageBox::Ok);
    messages.error(QStringLiteral("brak wpisów"), QStringLiteral("AD_0010"));

    whenBoxShown(
        [](QMessageBox* box) { EXPECT_EQ(box->windowTitle(), QStringLiteral("Ostrzeżenie")); },
        QMessageBox::Ok);
    messages.warning(QStringLiteral("uwaga"));
    whenBoxShown(
        [](QMessageBox* box) { EXPECT_EQ(box->windowTitle(), QStringLiteral("Komunikat")); },
        QMessageBox::Ok);
    messages.information(QStringLiteral("gotowe"));
}

// The tests run with LC_ALL=C.UTF-8, as a machine set to LANG=C would; the program is Polish
// all the same: Qt's calendars, dialogs and buttons, and its title.
TEST(PolishApplication, QtsOwnTextsAndCalendarsArePolishWhateverTheEnvironment)
{
    // This relies on PinEnvironment having set LC_ALL before the application was created.
    ASSERT_EQ(QLocale::system().language(), QLocale::C);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    SetUpPolishApplication(*app);

    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("VORN 2000 - Środki Trwałe"));
    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2026, 1, 15));
    const auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("styczeń"));
    EXPECT_EQ(calendar.firstDayOfWeek(), Qt::Monday);
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Tak"));

    // Later tests find the environment the test program set up.
    QLocale::setDefault(QLocale::c());
    // Only translators that are children of the application are removed and deleted.
    for (QTranslator* t : app->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    QApplication::setApplicationDisplayName(QString());
}

} // namespace
