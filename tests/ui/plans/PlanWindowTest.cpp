/*
 * Tests the annual plans window `TfrmPlany` in determination and in correction, built on the
 * `AnnualPlans` returned by a `PlanOperation`. `prepare` begins the operation, confirms its date
 * and prepares the plans; the window then shows one page per kind, book and tax. Each page has a
 * `PlanSheetModel` and a `TDBGridSel`, which the tests read through the column constants of M. The
 * tests check headers, totals, grid linking, the labels, export, marking and saving, refusal of
 * months already written off, the modal amount editor and the question asked on leaving. `stateOf`
 * reads back the book plan state of one month after saving.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/PlanOperations.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/plans/PlanSheetModel.h"
#include "ui/plans/TfrmEdPlanAmort.h"
#include "ui/plans/TfrmPlany.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vorn;
using namespace vorn::test;

namespace {

using M = PlanSheetModel;

// Book 1 200,00 at 10 % from 1 February 2010: 10,00 a month; tax at 20 %: 20,00.
class PlanWindowTest : public OperationFixture
{
protected:
    // Follows the `Begin` convention: one asset is passed as its id with an empty list, several as
    // 0 with the list. The tests keep the operation in scope for as long as the window built on
    // what `Prepare` returns.
    AnnualPlans& prepare(PlanOperation& operation, const QList<qint64>& ids, const QDate& date)
    {
        const bool single = ids.size() == 1;
        EXPECT_FALSE(
            operation.Begin(single ? ids.first() : 0, single ? QList<qint64>() : ids).isEmpty());
        EXPECT_TRUE(operation.dateQuestion().Confirm(date));
        // The messages are cleared so that later expectations see only what the window itself
        // reports.
        messages.clear();
        return operation.Prepare();
    }
    // Reads the book plan's UMORZENIE for one month of an asset, with no year filter.
    QString stateOf(qint64 asset, int month)
    {
        return db
            ->scalar(QStringLiteral("SELECT UMORZENIE FROM F00006ST WHERE ID_SRODKA = :a AND "
                                    "RODZAJ_AMORT = 'B' AND MIESIAC = :m"),
                     {{QStringLiteral("a"), asset}, {QStringLiteral("m"), month}})
            .toString();
    }
};

// Determination over two assets, one without tax depreciation: pages, headers, totals, linked
// grids, labels, export and saving in two steps.
TEST_F(PlanWindowTest, DeterminationPagesGridsAndSaving)
{
    const qint64 a1 = accepted();
    // Without tax depreciation: on the book page only.
    const qint64 a2 = accepted({{"POD_METODA_AMORT", QString()}, {"OKRESLENIE", "Regał"}});
    PlanDetermination d(place);
    TfrmPlany w(prepare(d, {a1, a2}, QDate(2010, 2, 1)), messages);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("PLANY ROCZNE - [WYZNACZANIE]"));
    EXPECT_FALSE(w.editButton());
    QTabWidget* pages = w.pages();
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Amortyzacja księgowa"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Amortyzacja podatkowa"));
    EXPECT_TRUE(pages->isTabVisible(0) && pages->isTabVisible(1));

    M* book = w.model(Kind::Book);
    M* tax = w.model(Kind::Tax);
    // The book page shows both assets plus the totals row; the tax page shows only the first asset
    // plus its totals row.
    ASSERT_EQ(book->rowCount(), 3);
    ASSERT_EQ(tax->rowCount(), 2);
    const QStringList titles{QStringLiteral("NAZWA ŚRODKA"), QStringLiteral("WARTOŚĆ"),
                             QStringLiteral("PLAN. DO UMORZENIA"), QStringLiteral("DO UMORZENIA"),
                             QStringLiteral("I/2010")};
    // The first five columns run from the asset name to the first period, I/2010.
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(book->headerData(c, Qt::Horizontal).toString(), titles[c]);
    EXPECT_EQ(tax->headerData(M::ColAccumulated, Qt::Horizontal).toString(),
              QStringLiteral("PLANOWANE UMORZENIE"));
    // The month columns start at ColFirstPeriod. Offset 11 is the twelfth month, XII/2010; offset
    // 12 and the asset key column are hidden.
    EXPECT_EQ(book->headerData(M::ColFirstPeriod + 11, Qt::Horizontal).toString(),
              QStringLiteral("XII/2010"));
    EXPECT_EQ(book->headerData(M::ColSum, Qt::Horizontal).toString(), QStringLiteral("SUMA"));
    TDBGridSel* bookGrid = w.grid(Kind::Book);
    EXPECT_FALSE(bookGrid->isColumnHidden(M::ColFirstPeriod + 11));
    EXPECT_TRUE(bookGrid->isColumnHidden(M::ColFirstPeriod + 12));
    EXPECT_TRUE(bookGrid->isColumnHidden(M::ColAsset));
    // The totals row: bold, 10 + 10 a month, 110 + 110 in the year.
    EXPECT_EQ(book->data(book->index(2, M::ColName)).toString(), QStringLiteral("SUMA:"));
    EXPECT_TRUE(book->data(book->index(2, M::ColName), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(book->data(book->index(0, M::ColName), Qt::FontRole).isValid());
    // Offset 1 is February.
    EXPECT_EQ(bookGrid->cellText(book->index(2, M::ColFirstPeriod + 1)), QStringLiteral("20,00"));
    EXPECT_EQ(bookGrid->cellText(book->index(2, M::ColSum)), QStringLiteral("220,00"));
    EXPECT_EQ(bookGrid->cellText(book->index(0, M::ColValue)), QStringLiteral("1 200,00"));

    // The grids move together; an asset the other page lacks leaves it where it was.
    TDBGridSel* taxGrid = w.grid(Kind::Tax);
    // Row 1 of the book grid (the asset without tax) has no tax row, so the tax grid stays on row
    // 0. Choosing tax row 0, which is the first asset, moves the book grid to its row 0.
    bookGrid->setCurrentIndex(book->index(1, M::ColFirstPeriod + 3));
    EXPECT_EQ(taxGrid->currentIndex().row(), 0);
    taxGrid->setCurrentIndex(tax->index(0, M::ColFirstPeriod + 4));
    EXPECT_EQ(bookGrid->currentIndex().row(), 0);
    // The labels describe the current asset on the active page: 10,00 % on the book page, 20,00 %
    // after switching to tax.
    EXPECT_EQ(w.methodLabel()->text(), QStringLiteral("Liniowa"));
    EXPECT_EQ(w.rateLabel()->text(), QStringLiteral("10,00 %"));
    pages->setCurrentIndex(1);
    EXPECT_EQ(w.rateLabel()->text(), QStringLiteral("20,00 %"));
    EXPECT_EQ(w.frequencyLabel()->text(), QStringLiteral("Miesięczne"));
    EXPECT_EQ(w.coefficientLabel()->text(), QStringLiteral("1,00"));

    // The export of the active page, under the page's own name.
    QTemporaryDir dir;
    QString proposed;
    // This replaces the file chooser. It records the proposed name and returns a path inside the
    // temporary directory, so no dialog opens.
    w.setExportChooser([&](const QString& name) {
        proposed = name;
        return dir.filePath(name);
    });
    w.exportPage();
    // The tax page is active, so its own file name is proposed.
    EXPECT_EQ(proposed, QStringLiteral("PlanyPodatkowe.txt"));
    QFile file(dir.filePath(proposed));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The exported rows are tab-separated and include the headers and the totals row.
    EXPECT_TRUE(text.contains("I/2010\tII/2010\t")) << text.toStdString();
    EXPECT_TRUE(text.contains("SUMA:\t")) << text.toStdString();

    // The first asset marked in the book grid: both its plans; the tax page is then empty.
    pages->setCurrentIndex(0);
    // Marks only the first asset. Saving stores its plans of both kinds and keeps the window open,
    // showing the book page with the other asset and the totals.
    bookGrid->setCurrentIndex(book->index(0, M::ColName));
    bookGrid->toggleCurrent();
    w.save();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.saved());
    EXPECT_FALSE(pages->isTabVisible(1));
    ASSERT_EQ(book->rowCount(), 2);
    EXPECT_EQ(book->data(book->index(0, M::ColName)).toString(), QStringLiteral("Regał"));
    // The last plan, the current row: the window closes.
    w.save();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(stateOf(a2, 2), QStringLiteral("U"));
}

// Correction: the plans are saved first by a determination in an inner scope, so it is gone before
// the correction begins. February is then set to 'T', which the sheet colours as kWrittenOff.
TEST_F(PlanWindowTest, CorrectionEditsAnOpenMonth)
{
    const qint64 a = accepted();
    {
        PlanDetermination d(place);
        ASSERT_TRUE(prepare(d, {a}, QDate(2010, 2, 1)).SaveAll().finished);
    }
    db->exec(QStringLiteral("UPDATE F00006ST SET UMORZENIE = 'T' WHERE ID_SRODKA = :a AND "
                            "MIESIAC = 2"),
             {{QStringLiteral("a"), a}});
    PlanCorrection c(place);
    TfrmPlany w(prepare(c, {a}, QDate(2010, 2, 1)), messages);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("PLANY ROCZNE - [KOREKTA]"));
    ASSERT_TRUE(w.editButton());
    EXPECT_EQ(w.editButton()->text(), QStringLiteral("&Edycja"));
    M* book = w.model(Kind::Book);
    TDBGridSel* grid = w.grid(Kind::Book);
    // February written off: green, and not edited.
    EXPECT_EQ(book->data(book->index(0, M::ColFirstPeriod + 1), Qt::BackgroundRole).value<QColor>(),
              M::kWrittenOff);
    EXPECT_FALSE(book->data(book->index(0, M::ColFirstPeriod + 2), Qt::BackgroundRole).isValid());
    // Editing a month shown as written off is refused with a message, and no editor opens.
    grid->setCurrentIndex(book->index(0, M::ColFirstPeriod + 1));
    w.edit();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("W tym miesiącu zostało dokonane umorzenie.")});

    // May: the editor shows 10,00; a negative amount keeps it open, 0 is taken.
    messages.clear();
    grid->setCurrentIndex(book->index(0, M::ColFirstPeriod + 4));
    QString shown, title;
    bool stayedOpen = false;
    // A zero-delay single shot fires inside the modal loop of the editor that `w.edit()` opens. It
    // types -5, which is refused with the editor left open, then 0, which is accepted. The guard
    // returns if no editor came up.
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<TfrmEdPlanAmort*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        title = editor->windowTitle();
        shown = editor->amountEdit()->text();
        editor->amountEdit()->setText(QStringLiteral("-5"));
        editor->confirm();
        stayedOpen = editor->isVisible();
        editor->amountEdit()->setText(QStringLiteral("0"));
        editor->confirm();
    });
    w.edit();
    EXPECT_EQ(title, QStringLiteral("PLAN AMORTYZACJI - EDYCJA"));
    EXPECT_EQ(shown, QStringLiteral("10,00"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Ujemna wartość.")});
    // The totals row follows the edit: May drops to 0 and the year's sum to 110 − 10 = 100.
    EXPECT_EQ(book->data(book->index(0, M::ColFirstPeriod + 4)).toDouble(), 0.0);
    EXPECT_EQ(book->data(book->index(1, M::ColFirstPeriod + 4)).toDouble(), 0.0);
    EXPECT_EQ(book->data(book->index(0, M::ColSum)).toDouble(), 100.0);

    // Leaving is asked; No keeps the window and its locks.
    messages.answer(false);
    // A No answer to the leaving question keeps the window open, and the asset's locks with it.
    w.reject();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(locksOf(a).isEmpty());
    w.save();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // After saving, May's book plan state reads D.
    EXPECT_EQ(stateOf(a, 5), QStringLiteral("D"));
}

// A single asset without tax depreciation: the tax page is hidden and the book page is the active
// one.
TEST_F(PlanWindowTest, SingleAssetWithoutTaxShowsTheBookPageOnly)
{
    const qint64 a = accepted({{"POD_METODA_AMORT", QString()}});
    PlanDetermination d(place);
    TfrmPlany w(prepare(d, {a}, QDate(2010, 2, 1)), messages);
    w.show();
    EXPECT_TRUE(w.pages()->isTabVisible(0));
    EXPECT_FALSE(w.pages()->isTabVisible(1));
    EXPECT_EQ(w.activeKind(), Kind::Book);
}

} // namespace
