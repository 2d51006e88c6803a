/*
 * Tests the month-closing dialog ChooseMonthToClose, driven by a MonthClosing that has already
 * begun on the fixture's database. Each test builds its own MonthClosing, calls Begin, then hands
 * it to the window together with the fixture's scripted messages. The window's grid, buttons and
 * result are read back, and the closed-to date is read straight from F00001ST to check what a
 * close or reopen wrote. The helpers address the grid's model by row and column and send keys to
 * whichever widget holds the focus.
 */
#include "OperationFixture.h"

#include "operations/MonthClosing.h"
#include "ui/closing/ChooseMonthToClose.h"
#include "ui/grid/TDBGridSel.h"

#include <QFile>
#include <QTemporaryDir>

#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace vorn;
using namespace vorn::test;

namespace {

// The fixture's year 2010 is closed up to 31 January.
class MonthClosingWindowTest : public OperationFixture
{
protected:
    // Reads ZAMKNIETYDO of the 2010 row, so a test sees the effect of choose or reopen in the
    // database rather than in the window.
    QDate closedTo()
    {
        return db->firstRow(QStringLiteral("SELECT ZAMKNIETYDO FROM F00001ST WHERE ROK = 2010"))
            ->date(QStringLiteral("ZAMKNIETYDO"));
    }
    static QString cell(ChooseMonthToClose& window, int row, int column)
    {
        return window.grid()->model()->index(row, column).data().toString();
    }
    static void select(ChooseMonthToClose& window, int row)
    {
        window.grid()->setCurrentIndex(window.grid()->model()->index(row, 0));
    }
    static void type(ChooseMonthToClose& window, const QString& keys)
    {
        // Falls back to the dialog itself when nothing inside it has the focus, for example before
        // the window is shown.
        QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
        QTest::keyClicks(target, keys);
    }
};

TEST_F(MonthClosingWindowTest, ListsTheYearWithTheCursorOnTheFirstOpenMonth)
{
    MonthClosing closing(place);
    ASSERT_TRUE(closing.Begin());
    ChooseMonthToClose window(closing, messages);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ZAMYKANIE MIESIĘCY"));
    ASSERT_EQ(window.grid()->model()->rowCount(), 12);
    EXPECT_EQ(cell(window, 0, 1), QStringLiteral("Styczeń"));
    EXPECT_EQ(cell(window, 0, 2), QStringLiteral("T"));
    EXPECT_EQ(cell(window, 1, 2), QStringLiteral("N"));
    // Row 0, January, is already closed and marked T, so the cursor starts on row 1, the first
    // month marked N.
    EXPECT_EQ(window.grid()->currentIndex().row(), 1);
    EXPECT_TRUE(window.chooseButton()->isEnabled());
    EXPECT_TRUE(window.reopenButton()->isHidden());
}

TEST_F(MonthClosingWindowTest, ChoosingAnotherMonthKeepsTheWindowOpen)
{
    MonthClosing closing(place);
    ASSERT_TRUE(closing.Begin());
    ChooseMonthToClose window(closing, messages);
    select(window, 2);
    window.choose();
    // Row 2 is March; choosing it while February is still open only gives the message, the result
    // stays 0 and the closing stays open.
    EXPECT_EQ(messages.texts(), QStringList{kNotFirstOpenMonth});
    EXPECT_EQ(window.result(), 0);
    EXPECT_TRUE(closing.open());

    select(window, 1);
    // The scripted answer confirms the question asked before closing; closing February moves the
    // date from 31 January to 28 February 2010.
    messages.answers({true});
    window.choose();
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    EXPECT_EQ(closedTo(), QDate(2010, 2, 28));
}

TEST_F(MonthClosingWindowTest, ExportsTheMonthList)
{
    MonthClosing closing(place);
    ASSERT_TRUE(closing.Begin());
    ChooseMonthToClose window(closing, messages);
    QTemporaryDir dir;
    QString proposed;
    window.setExportChooser([&](const QString& name) {
        proposed = name;
        return dir.filePath(name);
    });
    window.exportList();
    // The chooser receives the proposed file name and returns the path to write, so the file lands
    // in the temporary directory.
    EXPECT_EQ(proposed, QStringLiteral("MiesiaceZamkniete.txt"));
    QFile file(dir.filePath(proposed));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines.at(0), QByteArray("ROK\tMIESI\xa5"
                                      "C\tZ\t\r"));
    EXPECT_EQ(lines.at(2), QByteArray("2010\tLuty\tN\t\r"));
}

TEST_F(MonthClosingWindowTest, KeySequenceShowsAndHidesTheReopeningButton)
{
    MonthClosing closing(place);
    ASSERT_TRUE(closing.Begin());
    ChooseMonthToClose window(closing, messages);
    window.show();
    window.grid()->setFocus();
    // Per this test the sequence toggles the reopen button: the first typing shows it, and the
    // same letters in upper case hide it again, so case does not matter.
    type(window, QStringLiteral("k72pm"));
    EXPECT_FALSE(window.reopenButton()->isHidden());
    // Ctrl forgets what was typed so far.
    type(window, QStringLiteral("K72"));
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Control);
    type(window, QStringLiteral("PM"));
    EXPECT_FALSE(window.reopenButton()->isHidden());
    type(window, QStringLiteral("K72PM"));
    EXPECT_TRUE(window.reopenButton()->isHidden());

    type(window, QStringLiteral("K72PM"));
    messages.answers({true});
    // Reopening January, with the question confirmed, sets the closed-to date back to the last day
    // of the previous year.
    window.reopenButton()->click();
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    EXPECT_EQ(messages.texts().last(),
              QStringLiteral("Miesiąc \"Styczeń\" dla 2010 roku został otworzony."));
    EXPECT_EQ(closedTo(), QDate(2009, 12, 31));
}

} // namespace
