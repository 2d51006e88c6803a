#include "OperationFixture.h"

#include "operations/Disposal.h"
#include "shell/PeriodicRefresh.h"
#include "support/StoreTestEnv.h"
#include "ui/operations/DisposalCommand.h"
#include "ui/operations/TfrmLikwidacja.h"
#include "ui/operations/TfrmSprzedazSrodka.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

// The fixture's asset, accepted on 1 February 2010, with its depreciation starting on
// 1 March, so that any date of February passes the disposal's date checks; the year 2010 is
// closed up to 31 January. Liquidation documents are numbered "$$$$/@@/LT/####" from 1 in
// every month, and "2010/02/LT/0001" was issued on 1 February.
class DisposalWindowTest : public OperationFixture
{
protected:
    qint64 disposable()
    {
        return accepted(
            {{"POCZ_AMORTYZACJI", QDate(2010, 3, 1)}, {"POD_POCZ_AMORT", QDate(2010, 3, 1)}});
    }
    void numbering(QChar mode)
    {
        InsertRow(*db, QStringLiteral("F00015ST"),
                  {{"ID", 7},
                   {"SYMBOL", "LT"},
                   {"NAZWA", "LT"},
                   {"NUMERSTARTOWY", 1},
                   {"MASKADOKUMENTU", "$$$$/@@/LT/####"},
                   {"NUMERAUTO", QString(mode)},
                   {"NUMERNARAST", "M"}});
        InsertRow(*db, QStringLiteral("F00011ST"),
                  {{"ID", 500},
                   {"NUMER", 1},
                   {"NUMERDOK", "2010/02/LT/0001"},
                   {"SYMBOL", "LT"},
                   {"DATAWYST", QDate(2010, 2, 1)}});
    }
    QString kod(qint64 a)
    {
        return db
            ->scalar(QStringLiteral("SELECT KOD FROM F00004ST WHERE ID = :a"),
                     {{QStringLiteral("a"), a}})
            .toString();
    }
    QString lastMessage() const { return messages.texts().value(messages.texts().size() - 1); }
};

// With automatic numbering the field shows the next number of the date's month and cannot be
// typed into: February has 0001, so 0002; March has none yet, so 0001.
TEST_F(DisposalWindowTest, AutomaticNumberFollowsTheDate)
{
    numbering('A');
    Liquidation liquidation(place);
    ASSERT_TRUE(liquidation.Begin(disposable()));
    TfrmLikwidacja dialog(liquidation);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("LIKWIDACJA"));
    EXPECT_FALSE(dialog.numberEdit()->isEnabled());
    dialog.dateEdit()->setText(QStringLiteral("15-02-2010"));
    EXPECT_EQ(dialog.numberEdit()->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.documentNumberLabel()->text(), QStringLiteral("2010/02/LT/0002"));
    dialog.dateEdit()->setText(QStringLiteral("10-03-2010"));
    EXPECT_EQ(dialog.numberEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.documentNumberLabel()->text(), QStringLiteral("2010/03/LT/0001"));
}

// With manual numbering the typed number is shown formatted for the date's month.
TEST_F(DisposalWindowTest, TypedNumberIsFormattedForTheDate)
{
    numbering('R');
    Liquidation liquidation(place);
    ASSERT_TRUE(liquidation.Begin(disposable()));
    TfrmLikwidacja dialog(liquidation);
    EXPECT_TRUE(dialog.numberEdit()->isEnabled());
    dialog.dateEdit()->setText(QStringLiteral("15-02-2010"));
    EXPECT_EQ(dialog.documentNumberLabel()->text(), QString());
    QTest::keyClicks(dialog.numberEdit(), QStringLiteral("7"));
    EXPECT_EQ(dialog.documentNumberLabel()->text(), QStringLiteral("2010/02/LT/0007"));
    dialog.dateEdit()->setText(QStringLiteral("10-03-2010"));
    EXPECT_EQ(dialog.numberEdit()->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog.documentNumberLabel()->text(), QStringLiteral("2010/03/LT/0007"));
}

struct PrintCase
{
    const char* name;
    bool rightToPrint; // right 31
    bool ticked;
    bool printed; // the outcome asks for the document's printout
};

class LiquidationPrintChoice : public DisposalWindowTest,
                               public ::testing::WithParamInterface<PrintCase>
{
};

// "Drukuj dokument likwidacji" can be ticked only by a user who may print, and the choice
// is handed on with the saved liquidation.
TEST_P(LiquidationPrintChoice, GoesWithTheSavedLiquidation)
{
    const PrintCase& c = GetParam();
    if (!c.rightToPrint)
        rights.missing.insert(31);
    numbering('A');
    const qint64 a = disposable();
    Liquidation liquidation(place);
    ASSERT_TRUE(liquidation.Begin(a));
    TfrmLikwidacja dialog(liquidation);
    EXPECT_EQ(dialog.printBox()->isEnabled(), c.rightToPrint);
    dialog.printBox()->setChecked(c.ticked);
    dialog.dateEdit()->setText(QStringLiteral("15-02-2010"));
    dialog.confirm();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.texts().join('|').toStdString();
    EXPECT_EQ(dialog.outcome().documentNumber, QStringLiteral("2010/02/LT/0002"));
    EXPECT_EQ(dialog.outcome().printDocument, c.printed);
    EXPECT_EQ(kod(a), QStringLiteral("L"));
}

INSTANTIATE_TEST_SUITE_P(Cases, LiquidationPrintChoice,
                         ::testing::Values(PrintCase{"Ticked", true, true, true},
                                           PrintCase{"NotTicked", true, false, false},
                                           PrintCase{"WithoutTheRight", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase
{
    const char* name;
    QChar numbering;
    const char* typed; // into the number field with manual numbering
    const char* date;
    QString message;
    bool onNumber; // the focus on the number, otherwise on the date
};

std::vector<RefusalCase> RefusalCases()
{
    return {
        {"NoNumberTyped", 'R', "", "15-02-2010", QStringLiteral("Brak numeru dokumentu."), true},
        {"NumberTaken", 'R', "1", "15-02-2010",
         QStringLiteral("Numer dokumentu musi być unikalny."), true},
        {"OnTheLastClosedDay", 'A', "", "31-01-2010",
         QStringLiteral("Data z zamkniętego miesiąca."), false},
        {"NoDate", 'A', "", "", QStringLiteral("Błędna data."), false},
    };
}

class LiquidationRefusal : public DisposalWindowTest,
                           public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(LiquidationRefusal, KeepsTheDialogOpenOnTheFieldAtFault)
{
    const RefusalCase& c = GetParam();
    numbering(c.numbering);
    const qint64 a = disposable();
    Liquidation liquidation(place);
    ASSERT_TRUE(liquidation.Begin(a));
    TfrmLikwidacja dialog(liquidation);
    dialog.show();
    dialog.dateEdit()->setText(QString::fromLatin1(c.date));
    if (dialog.numberEdit()->isEnabled())
        QTest::keyClicks(dialog.numberEdit(), QString::fromLatin1(c.typed));
    // The user was last in the field the refusal does not name.
    (c.onNumber ? static_cast<QWidget*>(dialog.dateEdit()) : dialog.printBox())->setFocus();
    messages.clear();
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(lastMessage(), c.message);
    QWidget* expected = c.onNumber ? static_cast<QWidget*>(dialog.numberEdit())
                                   : static_cast<QWidget*>(dialog.dateEdit());
    EXPECT_EQ(dialog.focusWidget(), expected);
    // Nothing written; the asset stays locked for the next try.
    EXPECT_EQ(kod(a), QStringLiteral("P"));
    EXPECT_EQ(locksOf(a), QStringList{QStringLiteral("ANNA:L")});
    dialog.reject();
}

INSTANTIATE_TEST_SUITE_P(Cases, LiquidationRefusal, ::testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A sale dated before a later event is refused with the focus on the date and nothing saved;
// the corrected date is saved with the invoice number typed.
TEST_F(DisposalWindowTest, SaleRefusalKeepsTheDialogOpenOnTheDate)
{
    const qint64 a = disposable();
    event(a, 11, QDate(2010, 2, 20));
    AssetSale sale(place);
    ASSERT_TRUE(sale.Begin(a));
    TfrmSprzedazSrodka dialog(sale);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("SPRZEDAŻ"));
    dialog.dateEdit()->setText(QStringLiteral("15-02-2010"));
    QTest::keyClicks(dialog.invoiceEdit(), QStringLiteral("FV 12/2010"));
    messages.clear();
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(lastMessage(),
              QStringLiteral("Data sprzedaży poprzedza daty kolejnych wydarzeń.\r\nData ostatniej "
                             "operacji : 20-02-2010"));
    EXPECT_EQ(dialog.focusWidget(), dialog.dateEdit());
    EXPECT_EQ(kod(a), QStringLiteral("P"));

    dialog.dateEdit()->setText(QStringLiteral("25-02-2010"));
    dialog.confirm();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.texts().join('|').toStdString();
    EXPECT_EQ(kod(a), QStringLiteral("S"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DOKUMENT FROM F00007ST WHERE ID_SRODKA = :a AND "
                                        "TYP = 10"),
                         {{QStringLiteral("a"), a}})
                  .toString(),
              QStringLiteral("FV 12/2010"));
}

// The reason chosen for a liquidation (a theft here) goes beside the card for the control file.
TEST_F(DisposalWindowTest, LiquidationKeepsTheReasonOfTheRemoval)
{
    numbering('A');
    const qint64 a = disposable();
    Liquidation liquidation(place);
    ASSERT_TRUE(liquidation.Begin(a));
    TfrmLikwidacja dialog(liquidation);
    EXPECT_EQ(dialog.reasonBox()->currentData().toString(), QString());
    dialog.reasonBox()->setCurrentIndex(dialog.reasonBox()->findData(QStringLiteral("K")));
    dialog.dateEdit()->setText(QStringLiteral("15-02-2010"));
    dialog.confirm();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.texts().join('|').toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PRZYCZYNA_WYKR FROM F00023ST WHERE ID = :a"),
                         {{QStringLiteral("a"), a}})
                  .toString(),
              QStringLiteral("K"));
}

// The sale's reason of removal and KSeF number go beside the card for the control file; a KSeF
// number not written as KSeF writes it refuses the sale, the focus on it.
TEST_F(DisposalWindowTest, SaleKeepsTheReasonAndTheKsefNumber)
{
    const qint64 a = disposable();
    AssetSale sale(place);
    ASSERT_TRUE(sale.Begin(a));
    TfrmSprzedazSrodka dialog(sale);
    dialog.show();
    dialog.dateEdit()->setText(QStringLiteral("25-02-2010"));
    dialog.reasonBox()->setCurrentIndex(dialog.reasonBox()->findData(QStringLiteral("D")));
    dialog.ksefEdit()->setText(QStringLiteral("FV 12/2010"));
    messages.clear();
    dialog.confirm();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("NR_KSEF"))) << lastMessage().toStdString();
    EXPECT_EQ(dialog.focusWidget(), dialog.ksefEdit());
    EXPECT_EQ(kod(a), QStringLiteral("P"));

    dialog.ksefEdit()->setText(QStringLiteral("1234563218-20240225-0A1B2C-3D4E5F-7A"));
    dialog.confirm();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.texts().join('|').toStdString();
    const auto stored =
        db->firstRow(QStringLiteral("SELECT PRZYCZYNA_WYKR, NR_KSEF FROM F00023ST WHERE ID = :a"),
                     {{QStringLiteral("a"), a}});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->str(QStringLiteral("PRZYCZYNA_WYKR")), QStringLiteral("D"));
    EXPECT_EQ(stored->str(QStringLiteral("NR_KSEF")),
              QStringLiteral("1234563218-20240225-0A1B2C-3D4E5F-7A"));
}

// "Sprzedaż środka" left with "Anuluj": the asset was locked "S" and the periodic refresh held
// back while the dialog was open; afterwards nothing is saved, locked or held back.
TEST_F(DisposalWindowTest, LeftSaleReleasesItsLock)
{
    const qint64 a = disposable();
    bool shown = false, busyInside = false;
    QStringList locksInside;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmSprzedazSrodka*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        busyInside = BusyScope::busy();
        locksInside = locksOf(a);
        dialog->reject();
    });
    const std::optional<DisposalOutcome> out = RunSaleCommand(place, a, nullptr);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(busyInside);
    EXPECT_EQ(locksInside, QStringList{QStringLiteral("ANNA:S")});
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->saved);
    EXPECT_TRUE(locksOf(a).isEmpty());
    EXPECT_FALSE(BusyScope::busy());
    EXPECT_EQ(kod(a), QStringLiteral("P"));
}

} // namespace
