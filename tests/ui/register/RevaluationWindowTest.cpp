/*
 * Tests the revaluation tables window, whose three lists are chained: tables, then their periods,
 * then the coefficients of the current period. The fixture adds two tables, three periods and four
 * coefficients, linked through ID_NAZWY and ID_PRZEDZIALU. Tests replace runDialog so that each
 * modal editor is driven in place instead of blocking. The replacement returns the editor's result
 * to the window. ScriptedMessages records every message and question and supplies scripted
 * answers. shown() reads cells through the grid, so number and date formatting is checked as the
 * user sees it.
 */
#include "RegisterFixture.h"

#include "register/TreeModel.h"
#include "support/StoreTestEnv.h"
#include "ui/grid/DateField.h"
#include "ui/grid/RowListModel.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/register/RevaluationEditors.h"
#include "ui/register/TDBTreeViewTQW.h"
#include "ui/register/TfrmStawki.h"
#include "ui/register/TfrmTabeleAkt.h"

#include <QLineEdit>
#include <QPushButton>

using namespace vorn;
using namespace vorn::test;

namespace {

using L = TfrmTabeleAkt::List;

// The register's dictionaries with two index tables:
//   1 "GUS"   period 1  01-01-2000 .. 31-12-2000: "0" 1.1, "01" 1.25
//             period 2  01-01-2001 .. 31-12-2001: "0" 2
//   2 "ALFA"  period 3  01-01-2000 .. 31-12-2000: "010" 1.5
class RevaluationWindowTest : public RegisterFixture
{
protected:
    RevaluationWindowTest()
    {
        InsertRow(*dictionaries, QStringLiteral("D00002ST"), {{"ID", 1}, {"NAZWA", "GUS"}});
        InsertRow(*dictionaries, QStringLiteral("D00002ST"), {{"ID", 2}, {"NAZWA", "ALFA"}});
        // Each period spans a whole calendar year of the given table.
        const auto period = [&](int id, int table, int year) {
            InsertRow(*dictionaries, QStringLiteral("D00003ST"),
                      {{"ID", id},
                       {"ID_NAZWY", table},
                       {"DATA_POCZ", QDate(year, 1, 1)},
                       {"DATA_KONCA", QDate(year, 12, 31)}});
        };
        period(1, 1, 2000);
        period(2, 1, 2001);
        period(3, 2, 2000);
        // KRST holds a classification symbol, and ID_PRZEDZIALU ties the coefficient to its
        // period.
        const auto coefficient = [&](int id, int period, const char* symbol, double value) {
            InsertRow(
                *dictionaries, QStringLiteral("D00004ST"),
                {{"ID", id}, {"ID_PRZEDZIALU", period}, {"KRST", symbol}, {"WSPOLCZ", value}});
        };
        coefficient(1, 1, "0", 1.1);
        coefficient(2, 1, "01", 1.25);
        coefficient(3, 2, "0", 2.0);
        coefficient(4, 3, "010", 1.5);
    }

    // Every row of a list as the grid shows it, its cells joined by " | ".
    static QStringList shown(TfrmTabeleAkt& w, L list)
    {
        QStringList rows;
        // Only the grid's visible columns are read, so hidden key columns never appear; rows come
        // in model order.
        for (int r = 0; r < w.model(list)->rowCount(); ++r) {
            QStringList cells;
            for (int c : w.grid(list)->visibleColumns())
                cells << w.grid(list)->cellText(w.model(list)->index(r, c));
            rows << cells.join(QStringLiteral(" | "));
        }
        return rows;
    }

    // Counts rows in the store itself, to check what a delete removed beyond the rows the lists
    // still show.
    qint64 count(const QString& table)
    {
        return dictionaries->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))
            .toLongLong();
    }
};

TEST_F(RevaluationWindowTest, EachListFollowsTheCurrentRowOfTheOneBefore)
{
    TfrmTabeleAkt w(env(), ClassificationTable::Kst2016);
    EXPECT_EQ(w.windowTitle(), "TABELE AKTUALIZACJI");
    // By name: ALFA first, and current.
    EXPECT_EQ(shown(w, L::Tables), (QStringList{"ALFA", "GUS"}));
    // Opening makes the first table current, ALFA. The lower lists follow it: period 3 and its
    // single coefficient.
    EXPECT_EQ(shown(w, L::Periods), (QStringList{"01-01-2000 | 31-12-2000"}));
    EXPECT_EQ(shown(w, L::Coefficients), (QStringList{"010 | 1,50"}));

    // select takes the row's ID, not its position: ID 1 is GUS, shown second.
    w.select(L::Tables, 1);
    EXPECT_EQ(shown(w, L::Periods),
              (QStringList{"01-01-2000 | 31-12-2000", "01-01-2001 | 31-12-2001"}));
    // Changing the table makes its first period current, so the coefficients shown are those of
    // period 1.
    EXPECT_EQ(w.current(L::Periods), std::optional<qint64>(1));
    EXPECT_EQ(shown(w, L::Coefficients), (QStringList{"0 | 1,10", "01 | 1,25"}));
    // ID 2 is GUS's second period, which has the single "0" coefficient.
    w.select(L::Periods, 2);
    EXPECT_EQ(shown(w, L::Coefficients), (QStringList{"0 | 2,00"}));
}

TEST_F(RevaluationWindowTest, ButtonsNeedTheRowTheyWorkOn)
{
    // "AAA PUSTA" sorts before ALFA, so this table with no periods becomes current on opening.
    InsertRow(*dictionaries, QStringLiteral("D00002ST"), {{"ID", 3}, {"NAZWA", "AAA PUSTA"}});
    TfrmTabeleAkt w(env(), ClassificationTable::Kst2016);
    ASSERT_EQ(w.current(L::Tables), std::optional<qint64>(3));
    // A table without periods: a period can be added, nothing else below it.
    EXPECT_TRUE(w.addButton(L::Periods)->isEnabled());
    EXPECT_FALSE(w.editButton(L::Periods)->isEnabled());
    EXPECT_FALSE(w.deleteButton(L::Periods)->isEnabled());
    EXPECT_FALSE(w.addButton(L::Coefficients)->isEnabled());
    EXPECT_FALSE(w.editButton(L::Coefficients)->isEnabled());
    w.select(L::Tables, 1);
    // GUS has a current period with coefficients, so coefficient add and delete come alive.
    EXPECT_TRUE(w.addButton(L::Coefficients)->isEnabled());
    EXPECT_TRUE(w.deleteButton(L::Coefficients)->isEnabled());
}

TEST_F(RevaluationWindowTest, NewPeriodProposedARefusalKeepsTheEditorOpen)
{
    TfrmTabeleAkt w(env(), ClassificationTable::Kst2016);
    w.select(L::Tables, 1);
    // Counts the editor's runs, to prove the refused confirm did not close and reopen it.
    int shownEditors = 0;
    w.runDialog = [&](QDialog& d) {
        auto* editor = qobject_cast<TfrmEdPrzedzialuAkt*>(&d);
        if (!editor) {
            ADD_FAILURE() << "not the period editor";
            return int(QDialog::Rejected);
        }
        ++shownEditors;
        EXPECT_EQ(editor->windowTitle(), "PRZEDZIAŁ AKTUALIZACJI - [WPROWADZANIE]");
        // The day after the latest end, 31-12-2001, for one day.
        EXPECT_EQ(editor->startField()->text(), "01-01-2002");
        EXPECT_EQ(editor->endField()->text(), "01-01-2002");
        // This start falls on the last day of GUS's later period, so the overlap is refused.
        editor->startField()->setText(QStringLiteral("31-12-2001"));
        editor->confirm();
        // The refusal leaves the dialog without a result, and focus goes back to the start field.
        EXPECT_NE(editor->result(), QDialog::Accepted);
        EXPECT_EQ(messages.texts().last(),
                  "Data początku przedziału aktualizacji należy do innego przedziału.");
        EXPECT_EQ(editor->focusWidget(), editor->startField());
        editor->startField()->setText(QStringLiteral("01-01-2002"));
        editor->endField()->setText(QStringLiteral("31-12-2002"));
        editor->confirm();
        // Returning the editor's result is what tells add() whether to save and refresh.
        return editor->result();
    };
    w.add(L::Periods);
    EXPECT_EQ(shownEditors, 1);
    // The new period is the table's highest ID + 1 and becomes the current one.
    EXPECT_EQ(w.current(L::Periods), std::optional<qint64>(4));
    EXPECT_EQ(shown(w, L::Periods).last(), "01-01-2002 | 31-12-2002");
    EXPECT_TRUE(shown(w, L::Coefficients).isEmpty());
}

TEST_F(RevaluationWindowTest, CoefficientSymbolChosenInTheClassification)
{
    TfrmTabeleAkt w(env(), ClassificationTable::Kst2016);
    w.select(L::Tables, 1);
    QString startedOn;
    // runDialog serves two dialogs here: the choose button inside the coefficient editor opens the
    // classification through the same hook, nested in the editor's run.
    w.runDialog = [&](QDialog& d) {
        if (auto* kst = qobject_cast<TfrmStawki*>(&d)) {
            EXPECT_EQ(kst->mode(), ClassificationWindowMode::ChooseForRevaluation);
            // Records the symbol the classification started on, before the test moves the
            // selection.
            startedOn = kst->model()->rowOfKey(*kst->tree()->currentKey())->str("SYMBOL");
            // Key 3 is "010" in the fixture's classification.
            EXPECT_TRUE(kst->tree()->selectKey(3)); // 010 Grunty orne
            kst->choose();
            return kst->result();
        }
        auto* editor = qobject_cast<TfrmEdWspAkt*>(&d);
        if (!editor) {
            ADD_FAILURE() << "not the coefficient editor";
            return int(QDialog::Rejected);
        }
        // Confirming with both fields empty reports the symbol first and puts focus on it.
        editor->confirm();
        EXPECT_EQ(messages.texts().last(), "Brak symbolu KŚT.");
        EXPECT_EQ(editor->focusWidget(), editor->symbolEdit());
        editor->symbolEdit()->setText(QStringLiteral("01"));
        editor->chooseButton()->click();
        EXPECT_EQ(editor->symbolEdit()->text(), "010");
        editor->confirm();
        EXPECT_EQ(messages.texts().last(), "Brak współczynnika aktualizacji.");
        EXPECT_EQ(editor->focusWidget(), editor->coefficientEdit());
        // The coefficient is typed with a decimal comma, as the grid shows it.
        editor->coefficientEdit()->setText(QStringLiteral("1,3"));
        editor->confirm();
        return editor->result();
    };
    w.add(L::Coefficients);
    // The classification opened on the symbol typed so far.
    EXPECT_EQ(startedOn, "01");
    EXPECT_EQ(shown(w, L::Coefficients), (QStringList{"0 | 1,10", "01 | 1,25", "010 | 1,30"}));
    // Coefficient IDs 1 to 4 exist, so the new one is 5, and it becomes current.
    EXPECT_EQ(w.current(L::Coefficients), std::optional<qint64>(5));
}

TEST_F(RevaluationWindowTest, DeletionAsksAndRefillsTheLists)
{
    TfrmTabeleAkt w(env(), ClassificationTable::Kst2016);
    w.select(L::Tables, 1);
    // Two coefficients marked: both go, after the question for several.
    TDBGridSel* grid = w.grid(L::Coefficients);
    // toggleCurrent marks rows one by one, which makes the delete act on both and ask the question
    // for several.
    grid->setCurrentIndex(w.model(L::Coefficients)->index(0, 0));
    grid->toggleCurrent();
    grid->setCurrentIndex(w.model(L::Coefficients)->index(1, 0));
    grid->toggleCurrent();
    // The answers are consumed in order: the first for the coefficients, the second for the table.
    messages.answers({true, true});
    w.deleteButton(L::Coefficients)->click();
    EXPECT_TRUE(shown(w, L::Coefficients).isEmpty());

    // The table with its periods and their coefficients; ALFA is left, and shown.
    w.deleteButton(L::Tables)->click();
    EXPECT_EQ(messages.questions(), (QStringList{"Czy chcesz usunąć wybrane współczynniki ?",
                                                 "Czy chcesz usunąć wybraną tabelę ?"}));
    // Deleting GUS also removes its periods and their coefficients, and ALFA becomes current.
    EXPECT_EQ(shown(w, L::Tables), QStringList{"ALFA"});
    EXPECT_EQ(shown(w, L::Periods), QStringList{"01-01-2000 | 31-12-2000"});
    EXPECT_EQ(shown(w, L::Coefficients), QStringList{"010 | 1,50"});
    // Only ALFA's period 3 and its "010" coefficient remain, so period 2's coefficient went with
    // the table.
    EXPECT_EQ(count(QStringLiteral("D00003ST")), 1);
    EXPECT_EQ(count(QStringLiteral("D00004ST")), 1);
}

} // namespace
