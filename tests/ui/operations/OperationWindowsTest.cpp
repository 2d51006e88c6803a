/*
 * Tests the operation dialogs TfrmDlgData, TfrmDataPrzyjecia and TfrmPrzyjecieZazn on the
 * OperationFixture database. Each dialog is built over an operation object (MarkedAcceptance,
 * SingleAcceptance or OperationDateQuestion) that supplies its title, date and document number,
 * and that it writes back to on confirm. acceptanceNumbering('A') is set for every test. events()
 * counts an asset's F00007ST rows to show whether a confirmation wrote an event.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/Acceptance.h"
#include "ui/operations/TfrmDataPrzyjecia.h"
#include "ui/operations/TfrmDlgData.h"
#include "ui/operations/TfrmPrzyjecieZazn.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace vorn;
using namespace vorn::test;

namespace {

class OperationWindowsTest : public OperationFixture
{
protected:
    OperationWindowsTest() { acceptanceNumbering('A'); }
    int events(qint64 asset)
    {
        return db
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE ID_SRODKA = :a"),
                     {{QStringLiteral("a"), asset}})
            .toInt();
    }
};

TEST_F(OperationWindowsTest, DateDialogStaysOpenOnARefusedDateAndReleasesLocksOnCancel)
{
    const qint64 a = asset();
    // Begin returns one entry for the single asset. After the rejection, the test expects no
    // F00012ST row of user ANNA.
    lockBy("ANNA", accepted(), 'E');
    MarkedAcceptance acceptance(place);
    ASSERT_EQ(acceptance.Begin({a}).size(), 1);
    TfrmDlgData dialog(acceptance.dateQuestion());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PRZYJĘCIE ŚRODKÓW"));
    EXPECT_EQ(dialog.dateEdit()->text(), QStringLiteral("15-01-2010"));
    EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("cbxProtokol")));
    // 15 January lies in the closed month.
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Data z zamkniętego miesiąca.")});
    // Focus is checked only when the dialog is the active window, since an inactive window cannot
    // hold focus.
    EXPECT_TRUE(dialog.dateEdit()->hasFocus() || !dialog.isActiveWindow());
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST WHERE IDUZK = 'ANNA'")).toInt(),
        0);
}

TEST_F(OperationWindowsTest, DateDialogOfAChangeOfPlaceOffersTheProtocol)
{
    OperationRun run(place);
    // The PlaceChange tag gives the title and the cbxProtokol box. The box's state comes back
    // through printProtocol, and the given date is kept.
    OperationDateQuestion question(run, DateDialogTag::PlaceChange, QDate(2010, 3, 1));
    TfrmDlgData dialog(question);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZMIANA MIEJSCA UŻYTKOWANIA"));
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("cbxProtokol"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Drukuj protokół zdawczo-odbiorczy"));
    box->setChecked(true);
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(question.printProtocol());
    EXPECT_EQ(question.date(), QDate(2010, 3, 1));
}

TEST_F(OperationWindowsTest, SingleAcceptanceDialog)
{
    // The asset with BOB 'T' gets disabled number and print fields and an empty document number;
    // the second asset gets the full dialog.
    const qint64 opening = asset({{"BOB", "T"}});
    const qint64 plain =
        asset({{"POCZ_AMORTYZACJI", QDate(2010, 3, 1)}, {"POD_POCZ_AMORT", QDate(2010, 3, 1)}});
    {
        SingleAcceptance acceptance(place);
        ASSERT_TRUE(acceptance.Begin(opening));
        TfrmDataPrzyjecia dialog(acceptance);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PRZYJĘCIE ŚRODKA TRWAŁEGO DO PROGRAMU"));
        EXPECT_FALSE(dialog.numberEdit()->isEnabled());
        EXPECT_FALSE(dialog.printBox()->isEnabled());
        EXPECT_TRUE(dialog.documentNumberLabel()->text().isEmpty());
    }
    SingleAcceptance acceptance(place);
    ASSERT_TRUE(acceptance.Begin(plain));
    TfrmDataPrzyjecia dialog(acceptance);
    dialog.show();
    EXPECT_EQ(dialog.dateEdit()->text(), QStringLiteral("15-01-2010"));
    EXPECT_TRUE(dialog.printBox()->isEnabled());
    // The automatic number follows the date and is not typed.
    EXPECT_FALSE(dialog.numberEdit()->isEnabled());
    EXPECT_EQ(dialog.documentNumberLabel()->text(), QStringLiteral("2010/01/15/OT/0001"));
    // The start of depreciation is not moved: the dialog stays open.
    dialog.dateEdit()->setText(QStringLiteral("15-03-2010"));
    // The question that confirm shows about the date is answered no, so the dialog stays open and
    // no event is written.
    messages.answer(false);
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(events(plain), 0);
    dialog.dateEdit()->setText(QStringLiteral("01-03-2010"));
    // The number follows the date, so 01-03-2010 gives 2010/03/01/OT/0001 and numberEdit shows 1.
    EXPECT_EQ(dialog.documentNumberLabel()->text(), QStringLiteral("2010/03/01/OT/0001"));
    EXPECT_EQ(dialog.numberEdit()->text(), QStringLiteral("1"));
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(events(plain), 1);
}

TEST_F(OperationWindowsTest, ListOfMarkedAssets)
{
    // Every F00015ST row gets NUMERAUTO 'R' before Begin. With it, the first row's number cell is
    // editable while the BOB row's is not.
    db->exec(QStringLiteral("UPDATE F00015ST SET NUMERAUTO = 'R'"));
    const qint64 a1 = asset({{"OKRESLENIE", QStringLiteral("Regał")}});
    const qint64 a2 = asset({{"BOB", "T"}});
    MarkedAcceptance acceptance(place);
    ASSERT_EQ(acceptance.Begin({a1, a2}).size(), 2);
    ASSERT_TRUE(acceptance.dateQuestion().Confirm(QDate(2010, 2, 1)));
    TfrmPrzyjecieZazn dialog(acceptance);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PRZYJĘCIE ŚRODKÓW DO PROGRAMU"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblData"))->text(),
              QStringLiteral("Data operacji : 01-02-2010"));
    QAbstractItemModel* m = dialog.grid()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("Regał"));
    EXPECT_EQ(m->data(m->index(1, 3)).toString(), QStringLiteral("BILANS OTWARCIA"));
    EXPECT_FALSE(m->flags(m->index(1, 2)) & Qt::ItemIsEditable);
    // A typed number is formatted at once.
    ASSERT_TRUE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
    // The number 12 is combined with the confirmed date 01-02-2010 and padded to four digits:
    // 2010/02/01/OT/0012.
    EXPECT_TRUE(m->setData(m->index(0, 2), QStringLiteral("12")));
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), QStringLiteral("2010/02/01/OT/0012"));
    // Confirming the list writes one event for each of the two assets.
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(events(a1), 1);
    EXPECT_EQ(events(a2), 1);
}

} // namespace
