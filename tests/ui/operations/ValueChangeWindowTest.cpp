#include "OperationFixture.h"

#include "operations/ValueChange.h"
#include "support/StoreTestEnv.h"
#include "ui/grid/TFloatEdit.h"
#include "ui/operations/TfrmZmianaWartPocz.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QTabWidget>
#include <QTest>

#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

// The fixture's asset: 1 200,00 on both sides, book 10 %, tax 20 %, monthly, accepted on
// 1 February 2010; the year 2010 closed up to 31 January and no plan of it made yet.
class ValueChangeWindowTest : public OperationFixture
{
protected:
    // Types into a number field as the user does, then leaves it.
    static void type(QLineEdit* field, const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &leave);
    }
    Row assetRow(qint64 a)
    {
        return *db->firstRow(QStringLiteral("SELECT * FROM F00004ST WHERE ID = :a"),
                             {{QStringLiteral("a"), a}});
    }
    int changes(qint64 a)
    {
        return db
            ->scalar(
                QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE ID_SRODKA = :a AND TYP = 7"),
                {{QStringLiteral("a"), a}})
            .toInt();
    }
};

struct FormCase
{
    const char* name;
    QVariantMap asset;
    bool taxColumn;      // the tax column can be typed into
    bool bookRate;       // book method, rate and coefficient
    bool bookFirstMonth; // "Miesiąc zmiany" / "Następny miesiąc amortyzacji"
    bool monthsPage;     // the page "Miesiące"
    bool bookMonths;     // the book part of it
    bool taxMonths;
};

std::vector<FormCase> FormCases()
{
    return {
        {"Normal", {}, true, true, true, true, true, true},
        // A one-off write-off without tax depreciation: nothing to spread over months.
        {"OneOffWithoutTax",
         {{"METODA_AMORT", "J"}, {"POD_METODA_AMORT", QString()}},
         false,
         true,
         false,
         false,
         false,
         false},
        {"BookWithoutRate", {{"STAWKA", 0.0}}, true, false, false, true, false, true},
        // Quarterly book: the months may be chosen, the first month may not.
        {"QuarterlyBook", {{"CZESTOTL_ODPISOW", "K"}}, true, true, false, true, true, true},
    };
}

class ValueChangeWindowForm : public ValueChangeWindowTest,
                              public ::testing::WithParamInterface<FormCase>
{
};

TEST_P(ValueChangeWindowForm, EnablesWhatTheOperationAllows)
{
    const FormCase& c = GetParam();
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(accepted(c.asset)));
    TfrmZmianaWartPocz dialog(change);
    const auto& book = dialog.controls(Kind::Book);
    const auto& tax = dialog.controls(Kind::Tax);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZMIANA WARTOŚCI POCZĄTKOWEJ"));
    EXPECT_TRUE(book.amount->isEnabled());
    EXPECT_EQ(tax.amount->isEnabled(), c.taxColumn);
    EXPECT_EQ(book.rate->isEnabled(), c.bookRate);
    EXPECT_EQ(book.method->isEnabled(), c.bookRate);
    EXPECT_EQ(book.coefficient->isEnabled(), c.bookRate);
    EXPECT_EQ(book.firstMonth->isEnabled(), c.bookFirstMonth);
    // A choice that cannot be made shows "Miesiąc zmiany".
    EXPECT_EQ(book.firstMonthChoice->checkedId(), 0);
    EXPECT_EQ(dialog.pages()->isTabVisible(1), c.monthsPage);
    EXPECT_EQ(dialog.pages()->tabText(1), QStringLiteral("Miesiące"));
    EXPECT_EQ(!book.months->isHidden(), c.bookMonths);
    EXPECT_EQ(!tax.months->isHidden(), c.taxMonths);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueChangeWindowForm, ::testing::ValuesIn(FormCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The fields open on what the asset has: book linear at 10,00 % with 1,00, monthly without
// January (4094), tax 20,00 % yearly over all months; the date is the first day of the year.
TEST_F(ValueChangeWindowTest, OpensOnTheAssetsParameters)
{
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(accepted({{"POD_CZEST_ODPISOW", "R"}, {"MIESIACE_UZYTK", 4094}})));
    TfrmZmianaWartPocz dialog(change);
    const auto& book = dialog.controls(Kind::Book);
    const auto& tax = dialog.controls(Kind::Tax);
    EXPECT_EQ(dialog.dateEdit()->text(), QStringLiteral("01-01-2010"));
    EXPECT_EQ(book.method->currentData().toString(), QStringLiteral("L"));
    EXPECT_EQ(book.rate->text(), QStringLiteral("10,00"));
    EXPECT_EQ(book.coefficient->text(), QStringLiteral("1,00"));
    EXPECT_EQ(tax.rate->text(), QStringLiteral("20,00"));
    EXPECT_EQ(book.frequency->checkedButton()->text(), QStringLiteral("Miesięczne"));
    EXPECT_EQ(tax.frequency->checkedButton()->text(), QStringLiteral("Roczne"));
    EXPECT_FALSE(book.monthBoxes[0]->isChecked()); // 4094: January left out
    EXPECT_TRUE(book.monthBoxes[1]->isChecked());
    EXPECT_TRUE(tax.monthBoxes[0]->isChecked());
    // Opened and left as it was: nothing typed, nothing asked.
    EXPECT_FALSE(ValueChangeTyped(change.form(), dialog.typed()));
}

// 1 200,00 more on both sides from 1 February: the register takes 2 400,00, and the year, which
// had no plans, gets them from the new values: book 2 400,00 x 10 % / 12 = 20,00 a month,
// tax 2 400,00 x 20 % / 12 = 40,00 a month.
TEST_F(ValueChangeWindowTest, ConfirmedChangeIsSaved)
{
    const qint64 a = accepted();
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(a));
    TfrmZmianaWartPocz dialog(change);
    dialog.show();
    dialog.dateEdit()->setText(QStringLiteral("01-02-2010"));
    type(dialog.controls(Kind::Book).amount, QStringLiteral("1 200,00"));
    type(dialog.controls(Kind::Tax).amount, QStringLiteral("1200"));
    dialog.confirm();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(dialog.outcome().saved);
    const Row r = assetRow(a);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("WARTOSC_POCZ")), 2400.0);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("WART_ZAKT")), 2400.0);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("POD_WARTOSC_POCZ")), 2400.0);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("POD_WARTOSC_ZAKT")), 2400.0);
    EXPECT_EQ(changes(a), 1);
    const auto march = [&](const char* kind) {
        return db
            ->scalar(QStringLiteral("SELECT KWOTA FROM F00006ST WHERE ID_SRODKA = :a AND ROK = "
                                    "2010 AND MIESIAC = 3 AND RODZAJ_AMORT = :k"),
                     {{QStringLiteral("a"), a}, {QStringLiteral("k"), QString::fromLatin1(kind)}})
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(march("B"), 20.0);
    EXPECT_DOUBLE_EQ(march("P"), 40.0);
}

// A decrease typed the way accountants type it, with a space between thousands.
TEST_F(ValueChangeWindowTest, TypedAmountsAsAccountantsTypeThem)
{
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(accepted()));
    TfrmZmianaWartPocz dialog(change);
    type(dialog.controls(Kind::Book).amount, QStringLiteral("-1 150,5"));
    type(dialog.controls(Kind::Tax).rate, QStringLiteral("15"));
    const ValueChangeInput in = dialog.typed();
    EXPECT_DOUBLE_EQ(in.book.amount, -1150.5);
    EXPECT_DOUBLE_EQ(in.tax.amount, 0.0);
    EXPECT_EQ(in.tax.rate, QStringLiteral("15,00"));
    EXPECT_EQ(in.book.rate, QStringLiteral("10,00"));
}

struct RefusalCase
{
    const char* name;
    const char* date;
    const char* bookAmount;
    QString message;
    bool onDate; // the focus on the date, otherwise on the book amount
};

std::vector<RefusalCase> RefusalCases()
{
    return {
        {"DateBeforeTheYear", "31-12-2009", "100",
         QStringLiteral("Data spoza bieżącego roku obrachunkowego."), true},
        // The net value is 1 200,00: one grosz more cannot be taken off.
        {"DecreaseOverTheNetValue", "01-02-2010", "-1200,01",
         QStringLiteral("Kwota zmiany wartości dla amortyzacji księgowej przekracza wartość "
                        "netto środka.\r\nWartość netto środka wynosi 1 200,00 PLN"),
         false},
    };
}

class ValueChangeWindowRefusal : public ValueChangeWindowTest,
                                 public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(ValueChangeWindowRefusal, KeepsTheDialogOpenOnTheFieldAtFault)
{
    const RefusalCase& c = GetParam();
    const qint64 a = accepted();
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(a));
    TfrmZmianaWartPocz dialog(change);
    dialog.show();
    dialog.pages()->setCurrentIndex(1);
    dialog.dateEdit()->setText(QString::fromLatin1(c.date));
    type(dialog.controls(Kind::Book).amount, QString::fromUtf8(c.bookAmount));
    type(dialog.controls(Kind::Tax).amount, QStringLiteral("100"));
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected); // not accepted
    EXPECT_EQ(messages.texts().value(messages.texts().size() - 1), c.message);
    QWidget* expected =
        c.onDate ? static_cast<QWidget*>(dialog.dateEdit()) : dialog.controls(Kind::Book).amount;
    EXPECT_EQ(dialog.focusWidget(), expected);
    EXPECT_EQ(dialog.pages()->currentIndex(), 0);
    EXPECT_EQ(changes(a), 0);
    EXPECT_DOUBLE_EQ(assetRow(a).num(QStringLiteral("WART_ZAKT")), 1200.0);
    // Leaving what was typed asks; No keeps the dialog.
    messages.clear();
    messages.answers({false, true});
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(messages.texts(),
              QStringList(2, QStringLiteral("Niezapisane dane. Czy chcesz kontynuować wyjście?")));
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueChangeWindowRefusal, ::testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
