/*
 * Drives the session dialogs through their widgets and keystrokes: login, firm choice, year
 * editor, year chooser and options. Free helpers read the application's focus widget, send keys to
 * it or to the active window, show a dialog until it is active, and test whether a named label is
 * underlined, which is how the dialogs mark the focused field. YearWindowsTest opens a global
 * store with one user and one firm holding a single 2010/2011 year and starts a Session over it.
 * The year tests build their windows on that session, which is shut down in the fixture's
 * destructor. Contrast computes the WCAG ratio used to check the chooser's current row.
 */
#include "LoginFixture.h"
#include "common/TextExport.h"
#include "shell/AdministratorLauncher.h"
#include "shell/Session.h"
#include "store/Schema.h"
#include "store/Scope.h"
#include "support/TestEnv.h"
#include "ui/grid/ExportGridToText.h"
#include "ui/session/FirmDialog.h"
#include "ui/session/LoginDialog.h"
#include "ui/session/YearChooserDialog.h"
#include "ui/session/YearEditorDialog.h"

#include "ui/grid/TDBGridSel.h"
#include "ui/main/SmallDialogs.h"
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

TEST(LoginDialog, UpperCaseIdentifierAndEmptyOneRefused)
{
    ScriptedMessages messages;
    TfrmLogin dialog(messages);
    dialog.show();
    dialog.identifierEdit()->setText(QStringLiteral("STARY"));
    dialog.passwordEdit()->setText(QStringLiteral("haslo"));
    dialog.prepare(); // as every showing does
    // prepare() clears both fields, so text entered before it never carries over.
    EXPECT_TRUE(dialog.identifierEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.passwordEdit()->text().isEmpty());
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);

    // The typed text is upper-cased and only 'ADMIN123' is kept, the first eight characters.
    QTest::keyClicks(dialog.identifierEdit(), QStringLiteral("admin123xyz"));
    EXPECT_EQ(dialog.identifierEdit()->text(), QStringLiteral("ADMIN123"));

    // Blanks alone count as empty: confirm refuses, the dialog stays open and exactly one message
    // is shown.
    dialog.identifierEdit()->setText(QStringLiteral("   "));
    dialog.confirm();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("Należy podać identyfikator użytkownika."));

    // A non-empty identifier is accepted even though the password was left empty by prepare().
    dialog.identifierEdit()->setText(QStringLiteral("JAN"));
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

QWidget* focused()
{
    // Null when no widget of the application has focus.
    return QApplication::focusWidget();
}

QString focusedName()
{
    // An empty name when nothing has focus, so comparisons fail rather than dereference null.
    return focused() ? focused()->objectName() : QString();
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Falls back to the active window so keys still arrive when no widget holds focus; ASSERT_NE
    // here returns from this helper only, not from the calling test.
    QWidget* target = focused() ? focused() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

void showActive(QWidget& dialog)
{
    dialog.show();
    dialog.activateWindow();
    // Focus checks need an active window; the test fails here if the window is never activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

bool underlined(const QWidget& dialog, const QString& label)
{
    // The label is looked up by object name; a missing label counts as not underlined.
    const auto* l = dialog.findChild<QLabel*>(label);
    return l && l->font().underline();
}

// Enter in the identifier used to submit the dialog with an empty password, spending one of
// the three attempts; it moves on to the password as in every dialog.
TEST(LoginDialog, EnterMovesToThePasswordInsteadOfSubmitting)
{
    ScriptedMessages messages;
    TfrmLogin dialog(messages);
    showActive(dialog);
    dialog.prepare();
    ASSERT_EQ(focused(), dialog.identifierEdit());
    EXPECT_TRUE(underlined(dialog, QStringLiteral("lblIdentyfikator")));
    QTest::keyClicks(dialog.identifierEdit(), QStringLiteral("jan"));
    // Return in the identifier moves on without submitting or showing a message, and the underline
    // follows focus to the password label.
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), dialog.passwordEdit());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_FALSE(underlined(dialog, QStringLiteral("lblIdentyfikator")));
    EXPECT_TRUE(underlined(dialog, QStringLiteral("lblHaslo")));

    QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("tajne"));
    press(Qt::Key_Return);
    // Return in the password only moves to the OK button; the dialog is accepted by the next
    // Return, on the button.
    EXPECT_EQ(focusedName(), QStringLiteral("btnOK"));
    EXPECT_TRUE(dialog.isVisible());
    press(Qt::Key_Return); // on the button: it is pressed
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The identifier typed as 'jan' reads back upper-cased.
    EXPECT_EQ(dialog.identifierEdit()->text(), QStringLiteral("JAN"));
    EXPECT_EQ(dialog.passwordEdit()->text(), QStringLiteral("tajne"));
}

TEST(FirmDialog, StartsOnTheCurrentFirmAndNeedsOneToChoose)
{
    TfrmBrFirm dialog;
    const QList<FirmListEntry> firms{
        {10, QStringLiteral("Alfa Sp. z o.o."), QStringLiteral("Alfa"), 1},
        {20, QStringLiteral("Beta S.A."), QStringLiteral("Beta"), 2}};
    // With id 20 in the list the dialog starts on that firm, and column 2 of the second row shows
    // that entry's last field, 2, as text.
    dialog.fill(firms, true, QStringLiteral("ST"), 20);
    EXPECT_EQ(dialog.currentFirm(), 20);
    EXPECT_TRUE(dialog.chooseButton()->isEnabled());
    EXPECT_EQ(dialog.list()->topLevelItem(1)->text(2), QStringLiteral("2"));
    EXPECT_EQ(dialog.note()->text(),
              QStringLiteral("Uwaga : Poniższa lista zawiera wyłącznie te firmy w module ST, "
                             "do których bieżący użytkownik ma prawo dostępu."));
    dialog.fill(firms, false, QStringLiteral("ST"), 99);
    EXPECT_EQ(dialog.currentFirm(), 10); // no current firm listed: the first
    // An empty list leaves nothing to choose: the button is disabled and currentFirm() holds no
    // value.
    dialog.fill({}, false, QStringLiteral("ST"), 0);
    EXPECT_FALSE(dialog.chooseButton()->isEnabled());
    EXPECT_FALSE(dialog.currentFirm().has_value());
}

// A process starter whose startDetached returns false without launching anything.
struct NoStarter : ProcessStarter
{
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

// A session opened on a one-firm installation, for the year windows.
class YearWindowsTest : public ::testing::Test, public LoginFixture
{
protected:
    YearWindowsTest() : chooser(sessionMessages)
    {
        // Points VORN_LOCK_DIR at a folder from FreshDir, so this fixture's lock files are kept
        // apart from other tests.
        qputenv("VORN_LOCK_DIR", FreshDir(QStringLiteral("ui-locks")).toUtf8());
        OpenOptions create;
        create.createSchema = true;
        create.synchronousWrites = false;
        OpenScope(Scope::Global, GlobalFolder(root), create);
        userId = addUser(QStringLiteral("ADMIN"), QString());
        const qint64 firm = addFirm(1, QStringLiteral("Firma"));
        // Rights 81 and 82 in the firm; the chooser test shows that with only 81 New is enabled
        // and Delete is not, and with none New is disabled too.
        grantFirm(userId, firm, RightsWith({81, 82}));
        setLastFirm(userId, firm);
        auto firmDb = OpenScope(Scope::Firm, FirmFolder(root, 1));
        // The firm's only fiscal year runs from 1 July 2010 to 30 June 2011 and is closed to 30
        // June 2010; the year tests expect these values.
        firmDb->exec(
            QStringLiteral("INSERT INTO F00001ST (ID, ROK, DATA_POCZ, DATA_KONCA, ZAMKNIETYDO) "
                           "VALUES (1, 2010, '2010-07-01', '2011-06-30', '2010-06-30')"));
        // The firm database is closed before the session starts.
        firmDb.reset();
        session = std::make_unique<Session>(
            *store, SessionUi{sessionMessages, prompt, picker, chooser}, workstation, starter);
        // The chooser and the session refer to each other, so the chooser is linked to the session
        // only after the session exists.
        chooser.setSession(session.get());
        EXPECT_TRUE(session->Start());
    }
    // Shutdown runs in the destructor body, before the members it uses are destroyed.
    ~YearWindowsTest() override { session->Shutdown(); }

    qint64 userId = 0;
    ScriptedMessages sessionMessages;
    // Declared after sessionMessages, which the constructor hands to it; members are initialised
    // in declaration order, so moving this above would pass an unconstructed object.
    QtYearChooser chooser;
    NoStarter starter;
    std::unique_ptr<Session> session;
};

TEST_F(YearWindowsTest, EditorProposesAndKeepsRefusedInput)
{
    ScriptedMessages m;
    TfrmEditRok editor(*session->fiscalYears(), m);
    editor.show();
    // The editor proposes the year after the existing one: 2011, starting 01-07-2011, with the
    // start field disabled and the end at 31-12-2011.
    EXPECT_EQ(editor.yearEdit()->text(), QStringLiteral("2011"));
    EXPECT_EQ(editor.startEdit()->text(), QStringLiteral("01-07-2011"));
    EXPECT_FALSE(editor.startEdit()->isEnabled());
    EXPECT_EQ(editor.endEdit()->text(), QStringLiteral("31-12-2011"));

    // An end date that is not the last day of a month is refused, and the typed text is kept for
    // correction.
    editor.endEdit()->setText(QStringLiteral("30-12-2011"));
    editor.confirm();
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(m.messages().last().text,
              QStringLiteral("Data końca roku musi być datą końca miesiąca."));
    EXPECT_EQ(editor.endEdit()->text(), QStringLiteral("30-12-2011"));
    // The check also passes when no widget has focus, because this editor was shown without
    // waiting for it to become active.
    EXPECT_TRUE(editor.endEdit()->hasFocus() || !QApplication::focusWidget());

    editor.endEdit()->setText(QStringLiteral("31-12-2011"));
    editor.confirm();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(session->fiscalYears()->years().size(), 2);
    // The store now holds two years, and the closed-to date of the last one is 30-06-2010.
    EXPECT_EQ(session->fiscalYears()->years().last().zamknietyDo, QDate(2010, 6, 30));
}

TEST_F(YearWindowsTest, ChooserButtonsFollowRightsAndRows)
{
    ScriptedMessages m;
    {
        TfrmGetRok chooserWindow(*session, m);
        // The expected title ends with a space.
        EXPECT_EQ(chooserWindow.windowTitle(), QStringLiteral("WYBÓR ROKU "));
        EXPECT_EQ(chooserWindow.rowCount(), 1);
        // Column 1 holds the start date as dd-MM-yyyy.
        EXPECT_EQ(chooserWindow.grid()->cellText(chooserWindow.grid()->model()->index(0, 1)),
                  QStringLiteral("01-07-2010"));
        EXPECT_TRUE(chooserWindow.chooseButton()->isEnabled());
        EXPECT_TRUE(chooserWindow.newButton()->isEnabled());
        EXPECT_TRUE(chooserWindow.deleteButton()->isEnabled());
        EXPECT_EQ(chooserWindow.currentRok(), 2010);
    }
    // The rights are changed before each new window is built, and the buttons follow them.
    session->state().user.FirmRights = RightsWith({81});
    TfrmGetRok limited(*session, m);
    EXPECT_TRUE(limited.newButton()->isEnabled());
    EXPECT_FALSE(limited.deleteButton()->isEnabled());
    session->state().user.FirmRights = RightsWith({});
    TfrmGetRok none(*session, m);
    EXPECT_FALSE(none.newButton()->isEnabled());
    none.newYear(); // the key reaches it even so
    // Calling newYear directly without the right gives exactly one message, code AD_0134.
    ASSERT_EQ(m.messages().size(), 1);
    EXPECT_EQ(m.messages()[0].code, QStringLiteral("AD_0134"));
}

TEST_F(YearWindowsTest, ChooserKeepsItsLayoutAndExportsRokTxt)
{
    ScriptedMessages m;
    // The layout file is in a fresh folder, so a width stored by an earlier run cannot make the
    // check pass.
    const QString profile = FreshDir(QStringLiteral("br")) + QStringLiteral("/Br.ini");
    {
        TfrmGetRok first(*session, m);
        first.keepLayoutIn(profile);
        first.show();
        first.grid()->setColumnWidth(0, 141);
        first.hide(); // closing stores the layout
    }
    TfrmGetRok second(*session, m);
    second.keepLayoutIn(profile);
    second.show();
    EXPECT_EQ(second.grid()->columnWidth(0), 141);
    // The layout is stored in the INI file under the group ROKOBRACHUNKOWY.
    EXPECT_TRUE(QSettings(profile, QSettings::IniFormat)
                    .childGroups()
                    .contains(QStringLiteral("ROKOBRACHUNKOWY")));

    const QString file = FreshDir(QStringLiteral("rok")) + QStringLiteral("/Rok.txt");
    QString proposed;
    ASSERT_TRUE(
        ExportGridToText(*second.grid(), QStringLiteral("Rok.txt"), m, [&](const QString& p) {
            proposed = p;
            return file;
        }));
    EXPECT_EQ(proposed, QStringLiteral("Rok.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is Windows-1250 text with a tab after every cell, the last one included, and CRLF
    // line ends: the header row, then the one year.
    EXPECT_EQ(DecodeWindows1250(f.readAll()),
              QStringLiteral("NUMER ROKU\tPOCZĄTEK ROKU\tKONIEC ROKU\tZAMKNIĘTY DO\t\r\n"
                             "2010\t01-07-2010\t30-06-2011\t30-06-2010\t\r\n"));
}

TEST_F(YearWindowsTest, DeletingTheOnlyYearEmptiesTheChooser)
{
    // The year service asks through the session's messages.
    sessionMessages.answer(true);
    ScriptedMessages m;
    TfrmGetRok chooserWindow(*session, m);
    // With the question answered yes, the only year is deleted and the grid is left empty, which
    // disables Choose and Delete and clears currentRok().
    chooserWindow.deleteYear();
    EXPECT_EQ(sessionMessages.messages().last().text,
              QStringLiteral("Czy chcesz usunąć rok \"2010\" ?"));
    EXPECT_EQ(chooserWindow.rowCount(), 0);
    EXPECT_FALSE(chooserWindow.chooseButton()->isEnabled());
    EXPECT_FALSE(chooserWindow.deleteButton()->isEnabled());
    EXPECT_FALSE(chooserWindow.currentRok().has_value());
}

// The dialog keys and focus labels hold in every dialog of the session: Ctrl+Enter goes to
// the confirm button, Esc to the cancel button and back again, F12 to the grid where there
// is one, and the label of the focused field is underlined.
TEST_F(YearWindowsTest, EveryDialogHasTheDialogKeysAndFocusLabels)
{
    ScriptedMessages m;
    // One dialog under test: its factory, the object name of the field focused first, and that
    // field's label, left empty where no label is checked.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        QString firstField; // focused at the start
        QString label;      // its label, when it has one
    };
    const Case cases[] = {
        {"login", [&] { return std::make_unique<TfrmLogin>(m); },
         QStringLiteral("edtIdentyfikator"), QStringLiteral("lblIdentyfikator")},
        {"firm choice", [] { return std::make_unique<TfrmBrFirm>(); }, QStringLiteral("lstFirmy"),
         QStringLiteral("lblFirmy")},
        {"year editor", [&] { return std::make_unique<TfrmEditRok>(*session->fiscalYears(), m); },
         QStringLiteral("edtRok"), QStringLiteral("lblRok")},
        {"year chooser", [&] { return std::make_unique<TfrmGetRok>(*session, m); },
         QStringLiteral("grdLata"), QString()},
        {"options", [] { return std::make_unique<TfrmOpcje>(true); }, QStringLiteral("cbxKolory"),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each dialog is built fresh in its iteration and destroyed at the end of it.
        std::unique_ptr<QDialog> dialog = c.make();
        showActive(*dialog);
        auto* first = dialog->findChild<QWidget*>(c.firstField);
        ASSERT_NE(first, nullptr);
        // Focus is set explicitly, so the key sequence always starts from a known field.
        first->setFocus();
        if (!c.label.isEmpty()) {
            EXPECT_TRUE(underlined(*dialog, c.label));
        }

        // Ctrl+Return moves focus to OK without accepting, and the field's label loses its
        // underline.
        press(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(focusedName(), QStringLiteral("btnOK"));
        if (!c.label.isEmpty()) {
            EXPECT_FALSE(underlined(*dialog, c.label));
        }
        press(Qt::Key_Escape); // on a button: back to the field it came from
        EXPECT_EQ(focused(), first);
        // A second Escape, now from the field, goes to Cancel and still does not close the dialog.
        press(Qt::Key_Escape);
        EXPECT_EQ(focusedName(), QStringLiteral("btnAnuluj"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
    }
}

// WCAG contrast of two colours: (L1 + 0.05) / (L2 + 0.05) over relative luminances.
double Contrast(const QColor& a, const QColor& b)
{
    const auto channel = [](double c) {
        // Linearises an sRGB channel given in 0..1, as in the WCAG relative luminance formula.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&](const QColor& c) {
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The larger luminance goes on top, so the ratio is at least 1 in either argument order.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Contrast, MatchesTheWorkedExamples)
{
    // White on black: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(Contrast(Qt::white, Qt::black), 21.0, 1e-9);
    // White on mid grey 119: channel ((119/255 + 0.055) / 1.055)^2.4 = 0.1845;
    // (1.05) / (0.2345) = 4.48, just under the 4.5 that text needs.
    EXPECT_NEAR(Contrast(Qt::white, QColor(119, 119, 119)), 4.48, 0.01);
}

TEST_F(YearWindowsTest, ChooserTitlesShowWholeAndTheChosenRowStaysReadable)
{
    ScriptedMessages m;
    TfrmGetRok chooserWindow(*session, m);
    showActive(chooserWindow);
    const QHeaderView* header = chooserWindow.grid()->horizontalHeader();
    // Each header section must be at least its size hint so no title is cut; a failure prints the
    // column's title.
    for (int c = 0; c < header->count(); ++c)
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c))
            << qPrintable(chooserWindow.grid()->model()->headerData(c, Qt::Horizontal).toString());

    chooserWindow.chooseButton()->setFocus(); // the grid loses the focus; its row stays current
    ASSERT_FALSE(chooserWindow.grid()->hasFocus());
    const GridCellLook look = chooserWindow.grid()->cellLook(chooserWindow.grid()->currentIndex());
    // custom tells that the grid chose its own colours for this cell; without it the colours
    // compared below would not be the ones drawn.
    ASSERT_TRUE(look.custom);
    // 4.5 is the WCAG minimum for normal text; grey 119 on white falls just short of it, as the
    // test above shows.
    EXPECT_GE(Contrast(look.foreground, look.background), 4.5);
}

} // namespace
