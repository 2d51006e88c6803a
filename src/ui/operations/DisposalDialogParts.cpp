/*
 * Builds the widgets shared by the disposal dialogs: the asset frame, panel labels, the date field
 * with its calendar, the removal-reason list and the focus helper used after a refusal. Each
 * builder returns a new widget without a parent. Ownership passes to the layout or widget it is
 * added to.
 */
#include "ui/operations/DisposalDialogParts.h"

#include "operations/AssetFacts.h"
#include "register/AssetTaxFileData.h"
#include "ui/grid/DateField.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace vorn {

QComboBox* RemovalReasonField()
{
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("cmbPrzyczyna"));
    // Each item's text is the reason's name and its data is the code, in the order TaxFileChoices
    // returns them.
    for (const TaxFileChoice& choice : TaxFileChoices(QStringLiteral("PRZYCZYNA_WYKR")))
        combo->addItem(choice.name, choice.code);
    return combo;
}

QLabel* ShownText(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    // A floor of sixteen widths of the wide letter 'W' keeps the panel from shrinking below a
    // document number.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);
    return label;
}

QGroupBox* DisposedAssetBox(const AssetFacts& facts)
{
    auto* box = new QGroupBox(QStringLiteral("Środek trwały"));
    auto* fields = new QFormLayout(box);
    QLabel* name = ShownText(QStringLiteral("lblOkreslenie"));
    name->setText(facts.name());
    QLabel* number = ShownText(QStringLiteral("lblNumerEwid"));
    number->setText(facts.row.str(QStringLiteral("NUMER_EWID")));
    fields->addRow(QStringLiteral("Określenie :"), name);
    fields->addRow(QStringLiteral("Numer ewidencyjny :"), number);
    return box;
}

DateField* DisposalDateField(const QString& calendarTitle)
{
    auto* date = new DateField(QStringLiteral("detData"));
    date->addCalendar(calendarTitle);
    // Room for the date text, with twice the field's height added as extra width.
    date->setMaximumWidth(date->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) +
                          date->sizeHint().height() * 2);
    return date;
}

void FocusField(QWidget* field)
{
    field->setFocus();
    // Selecting the whole text lets the user retype a refused value at once; other kinds of widget
    // only get the focus.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
}

} // namespace vorn
