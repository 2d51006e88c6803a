/*
 * Tests the impairment write-down dialog `TFrmDlgOdpisAkt` over an `ImpairmentWriteDown`
 * operation. Each test accepts the fixture's asset, begins the operation on it and builds the
 * dialog. Numbers are typed through `type`, which ends with a focus-out, so the fields behave as
 * they do after a user tabs away. A parameterised test checks each mode's caption, labels, help
 * context and proposed amounts. The other tests check that the tax amount is disabled without tax
 * depreciation, and that an amount over what is left is refused before the whole of it is saved.
 */
#include "OperationFixture.h"

#include "operations/WriteDown.h"
#include "support/StoreTestEnv.h"
#include "ui/grid/TFloatEdit.h"
#include "ui/operations/TFrmDlgOdpisAkt.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

// The fixture's asset: 1 200,00 on both sides, accepted on 1 February 2010 and depreciated
// from that day, no plan made yet; the year 2010 closed up to 31 January.
class WriteDownWindowTest : public OperationFixture
{
protected:
    // `keyClicks` does not move focus, so a FocusOut event is sent directly. Whatever the field
    // does on being left then runs, as after a Tab.
    static void type(QLineEdit* field, const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &leave);
    }
    // Precondition: the box's layout is a `QFormLayout` whose row 0 holds the amount label as a
    // `QLabel`. Both casts are unchecked.
    static QString amountLabel(QGroupBox* box)
    {
        auto* form = static_cast<QFormLayout*>(box->layout());
        return static_cast<QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget())->text();
    }
    // Reads ODPISY_AKT, the asset's saved write-down total, which the last test expects to go from
    // 0 to 1 200,00.
    double writeDowns(qint64 a)
    {
        return db
            ->scalar(QStringLiteral("SELECT ODPISY_AKT FROM F00004ST WHERE ID = :a"),
                     {{QStringLiteral("a"), a}})
            .toDouble();
    }
};

// One dialog mode with its expected texts. The strings are UTF-8 literals, turned into QString
// with `fromUtf8` at each comparison.
struct ModeCase
{
    const char* name;
    WriteDownMode mode;
    const char* caption;
    const char* dateLabel;
    const char* amountLabel;
    int helpContext;
    // The same text is expected in the book and tax amount fields.
    const char* proposed; // both amounts
};

class WriteDownWindowModes : public WriteDownWindowTest,
                             public ::testing::WithParamInterface<ModeCase>
{
};

// Without a plan the date is raised to the start of depreciation; the write-down proposes
// all that is left, the reversal (no write-down yet) nothing.
TEST_P(WriteDownWindowModes, ShowsTheModesTextsAndProposals)
{
    const ModeCase& c = GetParam();
    ImpairmentWriteDown op(place, c.mode);
    // The messages are joined into the failure output, so a refused Begin shows why it was
    // refused.
    ASSERT_TRUE(op.Begin(accepted())) << messages.texts().join('|').toStdString();
    TFrmDlgOdpisAkt dialog(op);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(dialog.property("helpContext").toInt(), c.helpContext);
    // '&' marks keyboard mnemonics in the label, so it is stripped before comparing.
    EXPECT_EQ(dialog.dateLabel()->text().remove('&'), QString::fromUtf8(c.dateLabel));
    EXPECT_EQ(dialog.bookBox()->title(), QStringLiteral("Amortyzacja księgowa"));
    EXPECT_EQ(dialog.taxBox()->title(), QStringLiteral("Amortyzacja podatkowa"));
    EXPECT_EQ(amountLabel(dialog.bookBox()).remove('&'), QString::fromUtf8(c.amountLabel));
    EXPECT_EQ(amountLabel(dialog.taxBox()).remove('&'), QString::fromUtf8(c.amountLabel));
    EXPECT_EQ(dialog.dateEdit()->text(), QStringLiteral("01-02-2010"));
    // The write-down proposes the whole 1 200,00 that is left; the reversal proposes 0,00, since
    // nothing has been written down yet.
    EXPECT_EQ(dialog.bookAmount()->text(), QString::fromUtf8(c.proposed));
    EXPECT_EQ(dialog.taxAmount()->text(), QString::fromUtf8(c.proposed));
    EXPECT_TRUE(dialog.bookAmount()->isEnabled());
    EXPECT_TRUE(dialog.taxAmount()->isEnabled());
}

// The case name becomes the suffix of the generated test name.
INSTANTIATE_TEST_SUITE_P(
    Modes, WriteDownWindowModes,
    ::testing::Values(ModeCase{"WriteDown", WriteDownMode::WriteDown, "ODPIS AKTUALIZUJĄCY",
                               "Data odpisu :", "Kwota odpisu :", 75, "1 200,00"},
                      ModeCase{"Reversal", WriteDownMode::Reversal, "STORNO ODPISU",
                               "Data storna :", "Kwota storna :", 76, "0,00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without tax depreciation the tax amount cannot be typed.
TEST_F(WriteDownWindowTest, TaxAmountDisabledWithoutTaxDepreciation)
{
    ImpairmentWriteDown op(place, WriteDownMode::WriteDown);
    // A null POD_METODA_AMORT gives the asset no tax depreciation.
    ASSERT_TRUE(op.Begin(accepted({{"POD_METODA_AMORT", QVariant()}})));
    TFrmDlgOdpisAkt dialog(op);
    EXPECT_TRUE(dialog.bookAmount()->isEnabled());
    EXPECT_FALSE(dialog.taxAmount()->isEnabled());
}

// One grosz above what is left keeps the dialog open on the book amount; the whole of it is
// saved.
TEST_F(WriteDownWindowTest, RefusalKeepsTheDialogOpenThenTheWriteDownIsSaved)
{
    const qint64 a = accepted();
    ImpairmentWriteDown op(place, WriteDownMode::WriteDown);
    ASSERT_TRUE(op.Begin(a));
    TFrmDlgOdpisAkt dialog(op);
    dialog.show();
    // 1 200,01 is one grosz above the 1 200,00 left to depreciate.
    type(dialog.bookAmount(), QStringLiteral("1 200,01"));
    dialog.confirm();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.focusWidget(), dialog.bookAmount());
    // The whole message is compared exactly as produced, including its "\r\n" line break.
    EXPECT_EQ(messages.texts().join('|'),
              QStringLiteral("Kwota odpisu nie może przekraczać wartości pozostałej do umorzenia "
                             "środka.\r\nWartość pozostała do umorzenia środka dla amortyzacji "
                             "księgowej wynosi1 200,00 PLN"));
    // A refusal writes nothing to the asset.
    EXPECT_EQ(writeDowns(a), 0.0);

    // Written without a thousands separator, the same 1 200,00 is taken, which is exactly the
    // whole amount left.
    type(dialog.bookAmount(), QStringLiteral("1200"));
    dialog.confirm();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(dialog.outcome().saved);
    EXPECT_EQ(writeDowns(a), 1200.0);
}

} // namespace
