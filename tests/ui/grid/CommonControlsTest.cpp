/*
 * Tests three small grid-side controls. TFloatEdit is a line edit for numbers that filters typed
 * keys and switches between a plain editing text and a grouped display text as it gains and loses
 * the focus. The FocusLabels functions and TV2EditPanel underline the label that belongs to the
 * focused field. TProgressBox counts steps, creating its window on show and dropping it on hide.
 * The float-edit fixture shows and activates a real window so that setFocus delivers the focus
 * events the formatting depends on.
 */
#include "ui/grid/FocusLabels.h"
#include "ui/grid/TFloatEdit.h"
#include "ui/grid/TProgressBox.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

class FloatEditFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&dialog);
        edit = new TFloatEdit(&dialog);
        other = new QLineEdit(&dialog);
        layout->addWidget(edit);
        layout->addWidget(other);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        edit->setFocus();
    }

    // Sends each character as its own key press, with the character's upper-case key code and the
    // character itself as text, so the edit gets the same events as from a keyboard.
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }

    QWidget dialog;
    TFloatEdit* edit;
    QLineEdit* other;
};

TEST_F(FloatEditFixture, TypingKeepsOnlyANumber)
{
    type("12a34,5,6.-7");
    EXPECT_EQ(edit->text(), QStringLiteral("1234,56.7")); // one comma, one point, no minus
    edit->clear();
    edit->Signed = true;
    // With Signed set, only the leading minus is kept and the space is dropped, giving -12500.
    type("-1-2 500");
    EXPECT_EQ(edit->text(), QStringLiteral("-12500"));
}

TEST_F(FloatEditFixture, LeavingShowsTheDisplayFormatAndBadTextKeepsTheValue)
{
    type("12345,6");
    // Moving the focus away parses the text into the value and shows it with a space between
    // thousands and two decimals; coming back shows it without the grouping.
    other->setFocus();
    EXPECT_DOUBLE_EQ(edit->value(), 12345.6);
    EXPECT_EQ(edit->text(), QStringLiteral("12 345,60"));
    edit->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("12345,60"));

    edit->setText(QStringLiteral("1,2."));
    // Return on unparsable text keeps the last good value and puts its editing text back.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(edit->value(), 12345.6);
    EXPECT_EQ(edit->text(), QStringLiteral("12345,60"));

    type("9");
    // Escape drops the typed 9 and restores the text of the stored value.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("12345,60"));

    edit->clear();
    other->setFocus();
    // An empty field leaves with value 0 and stays empty rather than showing 0,00.
    EXPECT_DOUBLE_EQ(edit->value(), 0.0);
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(FloatEditFixture, ValueFromTheProgramIsPositiveUnlessSigned)
{
    other->setFocus();
    // While Signed is false, a negative value from the program is stored and shown as its absolute
    // value.
    edit->setValue(-1500.5);
    EXPECT_DOUBLE_EQ(edit->value(), 1500.5);
    EXPECT_EQ(edit->text(), QStringLiteral("1 500,50"));
    edit->Signed = true;
    edit->setValue(-0.5);
    EXPECT_EQ(edit->text(), QStringLiteral("-0,50"));
}

TEST(FocusLabels, LabelNamedAfterTheField)
{
    QDialog dialog;
    auto* field = new QLineEdit(&dialog);
    field->setObjectName("dbeOkreslenie");
    auto* label = new QLabel("Określenie", &dialog);
    label->setObjectName("lblOkreslenie");
    auto* lonely = new QLineEdit(&dialog);
    lonely->setObjectName("edtBezEtykiety");

    // The label is matched by name, as lblOkreslenie for dbeOkreslenie; a field with no such label
    // gives nullptr, and unmarking nullptr must do nothing.
    QLabel* marked = MarkFieldLabel(field, &dialog);
    ASSERT_EQ(marked, label);
    EXPECT_TRUE(label->font().underline());
    UnmarkFieldLabel(marked);
    EXPECT_FALSE(label->font().underline());
    EXPECT_EQ(MarkFieldLabel(lonely, &dialog), nullptr);
    UnmarkFieldLabel(nullptr);
}

TEST(FocusLabels, EditPanelMarksTheFocusedFieldsLabel)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* panel = new TV2EditPanel(&dialog);
    layout->addWidget(panel);
    auto* inner = new QVBoxLayout(panel);
    auto* nested = new QWidget(panel);
    inner->addWidget(nested);
    auto* nestedLayout = new QVBoxLayout(nested);
    auto* nameLabel = new QLabel("Nazwa", nested);
    auto* name = new QLineEdit(nested);
    nameLabel->setBuddy(name);
    nestedLayout->addWidget(nameLabel);
    nestedLayout->addWidget(name);
    auto* valueLabel = new QLabel("Wartość", panel);
    valueLabel->setFont(QFont(valueLabel->font().family(), 11));
    auto* value = new QLineEdit(panel);
    valueLabel->setBuddy(value);
    inner->addWidget(valueLabel);
    inner->addWidget(value);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Kept to check that unmarking gives the label back its own 11-point font, not a default one.
    const QFont own = valueLabel->font();

    value->setFocus();
    EXPECT_EQ(panel->markedLabel(), valueLabel);
    EXPECT_TRUE(valueLabel->font().underline());
    name->setFocus();
    EXPECT_EQ(panel->markedLabel(), nameLabel);
    EXPECT_TRUE(nameLabel->font().underline());
    // Marking the nested field's label unmarks the previous one and restores its font exactly.
    EXPECT_EQ(valueLabel->font(), own);
}

// A dialog closed while one of the panel's fields has the focus: the fields lose it as they
// are destroyed, after the panel's own part is gone.
TEST(FocusLabels, EditPanelGoesWithItsFocusedField)
{
    auto* dialog = new QDialog;
    auto* layout = new QVBoxLayout(dialog);
    auto* panel = new TV2EditPanel;
    layout->addWidget(panel);
    auto* inner = new QVBoxLayout(panel);
    auto* label = new QLabel("Nazwa :");
    auto* field = new QLineEdit;
    label->setBuddy(field);
    inner->addWidget(label);
    inner->addWidget(field);
    dialog->show();
    QApplication::setActiveWindow(dialog);
    field->setFocus();
    ASSERT_EQ(panel->markedLabel(), label);
    // After the delete the focus moves to a new widget; the test checks that this completes and
    // the new widget gets the focus.
    delete dialog;
    QLineEdit after;
    after.show();
    QApplication::setActiveWindow(&after);
    after.setFocus(); // focus moves on without the panel
    EXPECT_TRUE(after.hasFocus());
}

TEST(ProgressBox, StepsStopAtMaxAndHideReleasesTheWindow)
{
    TProgressBox box;
    box.Caption = "Przeliczanie planów";
    box.Info = "Środek 1";
    box.Max = 2;
    box.show();
    ASSERT_NE(box.window(), nullptr);
    EXPECT_EQ(box.window()->windowTitle(), QStringLiteral("Przeliczanie planów"));
    box.step();
    box.step();
    // A third step past Max is not counted, so Done and the bar both stay at 2.
    box.step();
    EXPECT_EQ(box.Done, 2);
    EXPECT_EQ(box.window()->pbrPostep->value(), 2);
    box.hide();
    // hide releases the progress window, so window() is nullptr again.
    EXPECT_EQ(box.window(), nullptr);
}

} // namespace
