/*
 * A mask editing dialog: the user edits a document number mask next to a test date (today by
 * default) and a test number. On every change of any of the three, FormatDocumentNumber combines
 * them and the formatted number is shown in bold in the result label. EditDocumentMask runs the
 * dialog modally and hands back the edited mask only when it is accepted.
 */
#include "ui/postings/TfrmDlgMaski.h"

#include "postings/DocumentNumbering.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/DateField.h"
#include "ui/grid/FocusLabels.h"
#include "ui/postings/MaskLegend.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vorn {

TfrmDlgMaski::TfrmDlgMaski(const QString& mask, int maxLength, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDlgMaski"));
    setWindowTitle(QStringLiteral("EDYCJA MASKI"));
    edtMaska = new QLineEdit;
    edtMaska->setObjectName(QStringLiteral("edtMaska"));
    // The limit comes from the caller, so the mask cannot grow longer than the field that opened
    // the editor; TfrmEditSymbole passes its mask fields' limit of 20.
    edtMaska->setMaxLength(maxLength);
    edtMaska->setText(mask);
    QLabel* lblMaska = FieldLabel(QStringLiteral("Maska numeracji :"), edtMaska);

    detData = new DateField(QStringLiteral("detData"));
    detData->setDate(QDate::currentDate());
    detData->addCalendar(QStringLiteral("Wybierz datę"));
    edtNumer = new QLineEdit(QStringLiteral("0"));
    edtNumer->setObjectName(QStringLiteral("edtNumer"));
    // Only up to nine digits pass, so the toLongLong in evaluate cannot overflow; an emptied field
    // parses as 0.
    edtNumer->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtNumer));
    auto* test = new QGroupBox(QStringLiteral("Dane do testowania zachowania się maski :"));
    auto* testForm = new QFormLayout(test);
    testForm->addRow(FieldLabel(QStringLiteral("Data :"), detData), detData);
    testForm->addRow(FieldLabel(QStringLiteral("Numer"), edtNumer), edtNumer);

    auto* lblWynikTytul = new QLabel(QStringLiteral("Wynik : "));
    lblWynik = new QLabel;
    lblWynik->setObjectName(QStringLiteral("lblWynik"));
    lblWynik->setStyleSheet(QStringLiteral("font-weight: bold; color: navy"));
    // Selectable so the sample number can be copied, though it cannot be edited.
    lblWynik->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(lblWynikTytul);
    resultRow->addWidget(lblWynik, 1);

    const DialogButtons buttons = MakeDialogButtons(this);
    buttons.confirm->setToolTip(QStringLiteral("Zatwierdzenie maski"));
    // Only confirm is wired here; it accepts the dialog, which is what makes EditDocumentMask
    // return the edited mask.
    connect(buttons.confirm, &QPushButton::clicked, this, &QDialog::accept);

    auto* maskRow = new QHBoxLayout;
    maskRow->addWidget(lblMaska);
    maskRow->addWidget(edtMaska, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(maskRow);
    layout->addWidget(test);
    layout->addLayout(resultRow);
    layout->addWidget(
        MakeMaskLegend(QStringLiteral("Np Maska : Rok/Miesiąc/Dzień/DOK/Numer  "), false));
    layout->addLayout(buttons.row);
    PrepareDataEntryDialog(this);

    connect(edtMaska, &QLineEdit::textChanged, this, &TfrmDlgMaski::evaluate);
    connect(detData, &DateField::dateChanged, this, &TfrmDlgMaski::evaluate);
    connect(edtNumer, &QLineEdit::textChanged, this, &TfrmDlgMaski::evaluate);
    // The texts and the date were set before the signals were connected, so no change fired yet;
    // this call fills the result for the starting mask.
    evaluate();
    // The width is fixed at 440 and the height follows the laid-out contents.
    resize(440, sizeHint().height());
}

QString TfrmDlgMaski::mask() const
{
    return edtMaska->text();
}

QString TfrmDlgMaski::result() const
{
    return lblWynik->text();
}

void TfrmDlgMaski::evaluate()
{
    // For example, with the number field at "" the result shows the mask formatted with number 0
    // and the test date.
    lblWynik->setText(
        FormatDocumentNumber(edtMaska->text(), detData->date(), edtNumer->text().toLongLong()));
}

QString EditDocumentMask(const QString& mask, int maxLength, QWidget* parent)
{
    TfrmDlgMaski editor(mask, maxLength, parent);
    // The editor lives on the stack and is gone on return; on cancel the caller gets the mask it
    // passed in, unchanged.
    return editor.exec() == QDialog::Accepted ? editor.mask() : mask;
}

} // namespace vorn
