/*
 * Exercises the posting set-up windows on their own: the mask editor, the numbering parameters
 * dialog, the schemes window with its name and template-line dialogs, and the template-line
 * editor. The fixture fills a fresh firm with three monthly-numbered document kinds, two schemes
 * of which only the first has lines, and a counter setting so new records continue after the
 * stored ones. Questions and message texts are scripted; the dialogs the schemes window opens are
 * passed to its runDialog hook, which a test replaces so it can fill in and confirm them in place
 * without a modal loop.
 */
#include "common/UserRights.h"
#include "postings/DocumentNumbering.h"
#include "postings/PostingSchemes.h"
#include "store/Workplace.h"
#include "support/ScriptedMessages.h"
#include "support/StoreTestEnv.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/postings/TfrmDlgMaski.h"
#include "ui/postings/TfrmEditSymbole.h"
#include "ui/postings/TfrmNazwaSchematu.h"
#include "ui/postings/TfrmSchemat.h"
#include "ui/postings/TfrmWzorzec.h"

#include "ui/grid/DateField.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// A firm of calendar year 2026 with its numbering rows and one scheme of two lines.
class PostingWindowsTest : public ::testing::Test
{
protected:
    PostingWindowsTest()
        : firm(FreshScope(Scope::Firm, QStringLiteral("posting-windows"))), workplace{
                                                                                *firm,  nullptr,
                                                                                {},     {},
                                                                                rights, messages}
    {
        // workplace gets an empty user and year at construction and its year only here; with a
        // closing date at the end of 2025 all of 2026 is open.
        FiscalYearRow y{2026, QDate(2026, 1, 1), QDate(2026, 12, 31), QDate(2025, 12, 31)};
        workplace.year = FiscalYearContext::fromRow(y);
        int id = 0;
        // IDs run from 1 to 3; PKWSZYSTKIE 'N' with PKPOTWIERDZ 'T' show as "always" off and "ask"
        // on in the PK controls.
        for (const char* kind : {"PK", "OT", "LT"})
            InsertRow(*firm, "F00015ST",
                      {{"ID", ++id},
                       {"SYMBOL", kind},
                       {"NAZWA", kind},
                       {"NUMERSTARTOWY", 1},
                       {"MASKADOKUMENTU", QStringLiteral("$$$$/@@/%1/####").arg(kind)},
                       {"NUMERAUTO", "A"},
                       {"NUMERNARAST", "M"},
                       {"PKWSZYSTKIE", "N"},
                       {"PKPOTWIERDZ", "T"}});
        InsertRow(*firm, "F00016ST", {{"ID", 1}, {"NAZWA_WZORCA", "PODSTAWOWY"}});
        // Scheme 2 has no lines, for the empty-scheme button states and the new-line editor.
        InsertRow(*firm, "F00016ST", {{"ID", 2}, {"NAZWA_WZORCA", "PUSTY"}});
        InsertRow(*firm, "F00014ST",
                  {{"ID", 1},
                   {"ID_WZORCA", 1},
                   {"WYDARZENIE", 5},
                   {"KWOTA", "U"},
                   {"KONTO_WINIEN", "401-$$$"},
                   {"KONTO_MA", "071-$$$"},
                   {"MNOZNIK", 1.0},
                   {"OPIS_OPERACJI", "Umorzenie #"}});
        // The second line has no credit account and a multiplier of -0.5, shown as "-0,5" in the
        // grid and the editor.
        InsertRow(*firm, "F00014ST",
                  {{"ID", 2},
                   {"ID_WZORCA", 1},
                   {"WYDARZENIE", 10},
                   {"KWOTA", "Q"},
                   {"KONTO_WINIEN", "071"},
                   {"MNOZNIK", -0.5},
                   {"OPIS_OPERACJI", "Sprzedaż @"}});
        // The identifiers of schemes and lines go on after the stored ones.
        firm->exec("UPDATE F00013ST SET NUMER = 2 WHERE ID IN (6, 7)");
    }

    // Reads one integer from the firm; used for row counts.
    int count(const char* sql) { return firm->scalar(QString::fromUtf8(sql)).toInt(); }

    std::unique_ptr<Database> firm;
    ScriptedMessages messages;
    AllRights rights;
    Workplace workplace;
};

TEST(MaskEditor, ShowsWhatTheTestDataGive)
{
    // The mask allows 20 characters; number and date start at 0 and today, so the result depends
    // on them until they are set.
    TfrmDlgMaski editor(QStringLiteral("$$$$/@@/%%/DOK/####"), 20);
    EXPECT_EQ(editor.windowTitle(), "EDYCJA MASKI");
    EXPECT_EQ(editor.maskEdit()->maxLength(), 20);
    EXPECT_EQ(editor.numberEdit()->text(), "0");
    EXPECT_EQ(editor.dateEdit()->date(), QDate::currentDate());
    editor.dateEdit()->setDate(QDate(2003, 5, 7));
    editor.numberEdit()->setText(QStringLiteral("12"));
    // Worked through the mask: $$$$ gives 2003, @@ the month 05, %% the day 07 and #### pads 12 to
    // 0012.
    EXPECT_EQ(editor.result(), "2003/05/07/DOK/0012");
    editor.maskEdit()->setText(QStringLiteral("$$-#"));
    // $$ gives the two-digit year 03, and a single # leaves 12 unpadded.
    EXPECT_EQ(editor.result(), "03-12");
    EXPECT_EQ(editor.mask(), "$$-#");
}

TEST_F(PostingWindowsTest, NumberingDialogShowsRowsAndFollowsItsSwitches)
{
    TfrmEditSymbole dialog(workplace);
    EXPECT_EQ(dialog.windowTitle(), "PARAMETRY NUMERACJI DOKUMENTÓW");
    const auto pk = dialog.controls("PK");
    EXPECT_EQ(pk.mask->text(), "$$$$/@@/PK/####");
    EXPECT_EQ(pk.start->text(), "1");
    EXPECT_TRUE(pk.automatic->isChecked());
    EXPECT_TRUE(pk.monthly->isChecked());
    EXPECT_TRUE(pk.ask->isChecked());
    EXPECT_FALSE(pk.always->isChecked());
    // OT has no "always" control, so its entry is null.
    EXPECT_EQ(dialog.controls("OT").always, nullptr);

    // The period counts only for automatic numbering; "ask" only without "always".
    EXPECT_TRUE(pk.periodGroup->isEnabled());
    // Manual numbering disables the period group; "ask" stays enabled until "always" is checked.
    pk.manual->setChecked(true);
    EXPECT_FALSE(pk.periodGroup->isEnabled());
    EXPECT_TRUE(pk.ask->isEnabled());
    pk.always->setChecked(true);
    EXPECT_FALSE(pk.ask->isEnabled());

    // The mask button hands the field to the editor and takes its answer.
    QString handed;
    // Replacing editMask keeps the real editor from opening; the hook records the mask and maximum
    // length it is given and its return value goes into the field.
    dialog.editMask = [&handed](const QString& mask, int maxLength) {
        handed = mask + QStringLiteral("|") + QString::number(maxLength);
        return QStringLiteral("PK/@@/####");
    };
    const auto lt = dialog.controls("LT");
    lt.maskButton->click();
    EXPECT_EQ(handed, "$$$$/@@/LT/####|20");
    EXPECT_EQ(lt.mask->text(), "PK/@@/####");
}

TEST_F(PostingWindowsTest, NumberingDialogGoesBackToTheFieldAtFault)
{
    TfrmEditSymbole dialog(workplace);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto ot = dialog.controls("OT");
    // A monthly OT mask without "@@" is refused: the OT tab is brought forward, focus goes to its
    // mask and the dialog stays open.
    ot.mask->setText(QStringLiteral("OT/####"));
    dialog.confirm();
    EXPECT_EQ(messages.texts(),
              QStringList{"Dla numeracji miesięcznej OT należy w masce umieścić ciąg \"@@\"."});
    EXPECT_EQ(dialog.tabs()->currentWidget(), ot.page);
    EXPECT_EQ(QApplication::focusWidget(), ot.mask);
    EXPECT_TRUE(dialog.isVisible());

    // Fixed, and the check boxes changed: saved without renumbering anything.
    ot.mask->setText(QStringLiteral("OT/@@/####"));
    messages.clear();
    messages.answer(true); // the mask of OT changed: renumber?
    // Checking "always" is saved, as savedFlags shows after acceptance.
    dialog.controls("PK").always->setChecked(true);
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.savedFlags().always);
    EXPECT_EQ(FindNumberingByName(*firm, "OT")->mask, "OT/@@/####");
}

TEST_F(PostingWindowsTest, NumberingDialogAsksBeforeClosingUnsaved)
{
    TfrmEditSymbole dialog(workplace);
    dialog.show();
    // The first "no" keeps the dialog open after reject and the "yes" then closes it; the same
    // question is asked both times.
    messages.answers({false, true});
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(messages.questions(),
              QStringList(2, QStringLiteral("Niezapisane dane. Czy chcesz kontynuować wyjście?")));
}

TEST_F(PostingWindowsTest, SchemesWindowButtonsFollowModeAndContent)
{
    TfrmSchemat editing(workplace, TfrmSchemat::Mode::Editing);
    EXPECT_EQ(editing.windowTitle(), "SCHEMATY KSIĘGOWANIA MODUŁU ŚRODKI TRWAŁE");
    EXPECT_EQ(editing.schemeGrid()->model()->rowCount(), 2);
    // Selecting scheme 1 loads its two lines into the line grid.
    editing.selectScheme(1);
    EXPECT_EQ(editing.lineGrid()->model()->rowCount(), 2);
    const QAbstractItemModel* lines = editing.lineGrid()->model();
    QStringList titles;
    for (int c = 0; c < lines->columnCount(); ++c)
        titles << lines->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles.join('|'), "KONTO WN|KONTO MA|MNOŻNIK|OPERACJA|OPIS KWOTY|OPIS WYDARZENIA");
    // The grid turns the stored amount and event codes of the second line into their descriptions
    // and shows the multiplier with a comma.
    EXPECT_EQ(lines->index(1, 2).data().toString(), "-0,5");
    EXPECT_EQ(lines->index(1, 4).data().toString(), "Dotychczasowe umorzenie");
    EXPECT_EQ(lines->index(1, 5).data().toString(), "Sprzedaż środka trwałego");
    // Choosing is disabled in editing mode even with a scheme selected.
    EXPECT_FALSE(editing.chooseButton()->isEnabled());
    EXPECT_TRUE(editing.lineEditButton()->isEnabled());

    // With no lines, a new line is allowed but edit and delete are disabled.
    editing.selectScheme(2);
    EXPECT_EQ(editing.lineGrid()->model()->rowCount(), 0);
    EXPECT_TRUE(editing.lineNewButton()->isEnabled());
    EXPECT_FALSE(editing.lineEditButton()->isEnabled());
    EXPECT_FALSE(editing.lineDeleteButton()->isEnabled());

    // In choosing mode the button accepts the dialog and chosenScheme returns the selected ID.
    TfrmSchemat choosing(workplace, TfrmSchemat::Mode::Choosing);
    choosing.selectScheme(2);
    ASSERT_TRUE(choosing.chooseButton()->isEnabled());
    choosing.chooseButton()->click();
    EXPECT_EQ(choosing.result(), QDialog::Accepted);
    EXPECT_EQ(choosing.chosenScheme(), 2);
}

TEST_F(PostingWindowsTest, SchemesWindowKeepsItsRecordsThroughItsDialogs)
{
    TfrmSchemat window(workplace, TfrmSchemat::Mode::Editing);
    // A new scheme: the name dialog answered, then the list stands on it.
    window.runDialog = [](QDialog& d) {
        auto& names = dynamic_cast<TfrmNazwaSchematu&>(d);
        EXPECT_EQ(names.windowTitle(), "NAZWA SCHEMATU - [WPROWADZANIE]");
        names.nameEdit()->setText(QStringLiteral("AAA"));
        names.confirm();
        return names.result();
    };
    // The new scheme gets ID 3, after the two stored ones, and becomes current.
    window.newScheme();
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00016ST WHERE NAZWA_WZORCA = 'AAA'"), 1);
    EXPECT_EQ(window.currentScheme(), 3);

    // A new line of it: the editor answered with the first amount of the chosen event.
    window.runDialog = [](QDialog& d) {
        auto& editor = dynamic_cast<TfrmWzorzec&>(d);
        // The editor starts with the first amount of the chosen event and multiplier 1, stored as
        // 'N' and 1 as the count below checks.
        editor.eventList()->setCurrentIndex(editor.eventList()->findData(9));
        editor.creditEdit()->setText(QStringLiteral("010-$$$"));
        editor.descriptionEdit()->setText(QStringLiteral("Likwidacja @"));
        editor.confirm();
        return editor.result();
    };
    window.newLine();
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00014ST WHERE ID_WZORCA = 3 AND WYDARZENIE = 9 AND "
                    "KWOTA = 'N' AND MNOZNIK = 1"),
              1);
    EXPECT_EQ(window.lineGrid()->model()->rowCount(), 1);

    // Deleting the scheme takes its line with it.
    messages.answer(true);
    // One question names the scheme; after "yes" only the two stored schemes remain, and none of
    // the new scheme's lines.
    window.deleteSchemes();
    EXPECT_EQ(messages.questions(), QStringList{"Czy chcesz usunąć schemat \"AAA\" ?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00016ST"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00014ST WHERE ID_WZORCA = 3"), 0);
}

TEST_F(PostingWindowsTest, TemplateEditorChecksItsFields)
{
    // A fresh line for scheme 2 opens the editor in entry mode with multiplier 1 and no amounts
    // until an event is chosen.
    TemplateLine line;
    line.schemeId = 2;
    TfrmWzorzec editor(workplace, line);
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    EXPECT_EQ(editor.windowTitle(), "WZORZEC KSIĘGOWANIA - [WPROWADZANIE]");
    EXPECT_EQ(editor.multiplierEdit()->text(), "1");
    EXPECT_EQ(editor.amountList()->count(), 0);
    EXPECT_FALSE(editor.previousPlaceLegend()->isVisible());

    // An event fills the amount list and starts with its first amount.
    editor.eventList()->setCurrentIndex(editor.eventList()->findData(6));
    // This event offers six amounts, and the first is selected.
    EXPECT_EQ(editor.amountList()->count(), 6);
    EXPECT_EQ(editor.amountList()->currentText(), "Księgowa aktualizacja wartości początkowej");
    editor.eventList()->setCurrentIndex(editor.eventList()->findData(11));
    EXPECT_TRUE(editor.previousPlaceLegend()->isVisible());

    // Leaving the multiplier: out of range is told and becomes 0.
    editor.multiplierEdit()->setText(QStringLiteral("1,01"));
    // Called directly instead of moving focus; 1,01 is out of range, so the field is reset to 0.
    editor.leaveMultiplier();
    EXPECT_EQ(messages.texts(), QStringList{"Wartość mnożnika spoza przedziału (-1 ; 1)."});
    EXPECT_EQ(editor.multiplierEdit()->text(), "0");

    // The confirm refuses the first fault and goes to its field.
    messages.clear();
    // The checks run in order, accounts before multiplier, and a multiplier of 0 counts as not
    // set; nothing is saved while refused, so the count stays 2.
    editor.confirm();
    EXPECT_EQ(messages.texts(), QStringList{"Należy określić przynajmniej jedno konto."});
    editor.debitEdit()->setText(QStringLiteral("010-&&&"));
    editor.confirm();
    EXPECT_EQ(messages.texts().last(), "Mnożnik nie został określony.");
    EXPECT_EQ(QApplication::focusWidget(), editor.multiplierEdit());
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00014ST"), 2);

    // Saved in scheme 2 with the amount code 'O' taken from the amount list of the event chosen
    // last.
    editor.multiplierEdit()->setText(QStringLiteral("-1"));
    editor.descriptionEdit()->setText(QStringLiteral("Zmiana miejsca @"));
    editor.confirm();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    const QList<TemplateLine> saved = PostingSchemes(*firm).lines(2);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().amount, QLatin1Char('O'));
    EXPECT_DOUBLE_EQ(*saved.first().multiplier, -1);
}

TEST_F(PostingWindowsTest, TemplateEditorShowsTheStoredLine)
{
    // The last line of scheme 1 is the stored second line, so the editor opens in edit mode with
    // its event, amount, multiplier and debit account.
    TemplateLine stored = PostingSchemes(*firm).lines(1).last();
    TfrmWzorzec editor(workplace, stored);
    EXPECT_EQ(editor.windowTitle(), "WZORZEC KSIĘGOWANIA - [EDYCJA]");
    EXPECT_EQ(editor.eventList()->currentText(), "Sprzedaż środka trwałego");
    EXPECT_EQ(editor.amountList()->currentText(), "Dotychczasowe umorzenie księgowe");
    EXPECT_EQ(editor.multiplierEdit()->text(), "-0,5");
    EXPECT_EQ(editor.debitEdit()->text(), "071");
    EXPECT_TRUE(editor.creditEdit()->text().isEmpty());
}

} // namespace
