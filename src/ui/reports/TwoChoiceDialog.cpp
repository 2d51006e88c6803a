/*
 * Builds the shared body of the small two-way printout dialogs: a titled group box holding two
 * radio buttons, with the standard dialog buttons below it. The two buttons are returned so the
 * caller can read the choice after exec.
 */
#include "ui/reports/TwoChoiceDialog.h"

#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"

#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

QRadioButton* choiceButton(const NamedText& choice)
{
    auto* button = new QRadioButton(choice.text);
    button->setObjectName(choice.name);
    return button;
}

} // namespace

TwoChoices LayOutTwoChoices(QDialog& dialog, const NamedText& group, const NamedText& first,
                            const NamedText& second)
{
    auto* box = new QGroupBox(group.text);
    box->setObjectName(group.name);
    const TwoChoices choices{choiceButton(first), choiceButton(second)};
    // Checking the first button at the start means one choice is always set. Radio buttons in one
    // box are auto-exclusive, so the second is checked only when the user picks it.
    choices.first->setChecked(true);
    auto* column = new QVBoxLayout(box);
    column->addWidget(choices.first);
    column->addWidget(choices.second);

    const DialogButtons buttons = MakeDialogButtons(&dialog);
    // Confirm simply accepts, since a two-way choice has nothing to validate.
    QObject::connect(buttons.confirm, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    layout->addLayout(buttons.row);
    PrepareDataEntryDialog(&dialog);
    return choices;
}

} // namespace vorn
