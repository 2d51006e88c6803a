/*
 * Tests DateField, a line edit for dd-MM-yyyy dates, inside a dialog prepared by
 * PrepareDataEntryDialog. Each case sets the first field's date and reaches it either by Backtab
 * from the second field, which selects all its text, or by placing the caret. It then types keys
 * and leaves with Tab or Return. The test checks the parsed date, the text reformatted as
 * dd-MM-yyyy, where the focus went and which messages the scripted messages object recorded.
 */
#include "ui/grid/DateField.h"

#include "support/ScriptedMessages.h"
#include "ui/grid/DataEntryDialog.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A data-entry dialog with two date fields and its buttons; the first field shows 15-11-2025.
class DateFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&dialog);
        first = new DateField(QStringLiteral("detOd"));
        second = new DateField(QStringLiteral("detDo"));
        for (DateField* f : {first, second}) {
            // Each field reports errors through the scripted messages, so a test can read what the
            // user would have been told.
            f->setMessages(&messages);
            layout->addWidget(f);
        }
        auto* ok = new QPushButton(QStringLiteral("&Zatwierdź"));
        ok->setObjectName(QStringLiteral("btnOK"));
        layout->addWidget(ok);
        PrepareDataEntryDialog(&dialog);
        first->setDate(QDate(2026, 11, 15));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        first->setFocus();
    }

    test::ScriptedMessages messages;
    QDialog dialog;
    DateField* first = nullptr;
    DateField* second = nullptr;
};

// Where the caret stands when typing starts.
enum class Start
{
    TabbedIn,  // the field entered by Tab: its whole text selected
    ClickedAt, // the caret put at a position by a click
};

TEST_F(DateFieldTest, TypedKeysGiveTheDate)
{
    struct
    {
        const char* name;
        Start start;
        int at;
        const char* keys;
        QDate expected;
    } cases[] = {
        {"as shown", Start::TabbedIn, 0, "21-09-2026", QDate(2026, 9, 21)},
        {"as shown, June", Start::TabbedIn, 0, "05-06-2026", QDate(2026, 6, 5)},
        {"with points, no zeros", Start::TabbedIn, 0, "1.2.2026", QDate(2026, 2, 1)},
        {"with points", Start::TabbedIn, 0, "21.09.2026", QDate(2026, 9, 21)},
        {"digits only", Start::TabbedIn, 0, "21092026", QDate(2026, 9, 21)},
        {"over the date from its start", Start::ClickedAt, 0, "21-09-2026", QDate(2026, 9, 21)},
        {"over the date, digits only", Start::ClickedAt, 0, "05062026", QDate(2026, 6, 5)},
        {"over the date, no zeros", Start::ClickedAt, 0, "1.2.2026", QDate(2026, 2, 1)},
        {"the month alone", Start::ClickedAt, 3, "04", QDate(2026, 4, 15)},
        {"the year alone", Start::ClickedAt, 6, "2027", QDate(2027, 11, 15)},
    };
    // Clicked-at cases type over the existing text from the caret: at 3 the keys 04 overwrite the
    // month of 15-11-2026, giving 15 April 2026, and at 6 the keys 2027 overwrite the year.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        first->setDate(QDate(2026, 11, 15));
        if (c.start == Start::TabbedIn) {
            second->setFocus();
            // Backtab from the second field enters the first as the keyboard would, with its whole
            // text selected.
            QTest::keyClick(second, Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_TRUE(first->hasFocus());
        } else {
            first->setFocus();
            // Clears the selection so the keys overwrite from the caret instead of replacing the
            // whole text.
            first->deselect();
            first->setCursorPosition(c.at);
        }
        QTest::keyClicks(first, QString::fromLatin1(c.keys));
        QTest::keyClick(first, Qt::Key_Tab);
        EXPECT_EQ(first->date(), c.expected);
        EXPECT_EQ(first->text(), c.expected.toString(QStringLiteral("dd-MM-yyyy")));
        EXPECT_TRUE(second->hasFocus());
        // None of the cases may raise a message.
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}

// Tab and Enter leave the field with a day; with no such day they stay, after "Błędna data.".
TEST_F(DateFieldTest, AnImpossibleDateKeepsTheFocus)
{
    for (Qt::Key leaving : {Qt::Key_Tab, Qt::Key_Return}) {
        first->selectAll();
        // 31 April does not exist, so leaving by either key keeps the focus and leaves the date
        // invalid.
        QTest::keyClicks(first, QStringLiteral("31-04-2026"));
        QTest::keyClick(first, leaving);
        EXPECT_TRUE(first->hasFocus()) << leaving;
        EXPECT_FALSE(first->date().isValid());
        first->selectAll();
        // 30.4.2026, with points and no leading zero, is accepted and shown as 30-04-2026.
        QTest::keyClicks(first, QStringLiteral("30.4.2026"));
        QTest::keyClick(first, leaving);
        EXPECT_TRUE(second->hasFocus()) << leaving;
        EXPECT_EQ(first->text(), QStringLiteral("30-04-2026"));
        first->setFocus();
    }
    // One message for each leaving key, two in all.
    EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("Błędna data.")));
}

} // namespace
