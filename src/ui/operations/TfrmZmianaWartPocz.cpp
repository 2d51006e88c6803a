/*
 * Builds and drives the dialog for a value change of one asset. The first tab has one column of
 * change fields per kind (book and tax), and the second has the write-off frequency and
 * depreciation months per kind; the operation date sits below both tabs. The constructor builds
 * each kind's controls with makeColumn and makeMonths, then showForm fills and enables them from
 * the operation's form. Both kinds share one code path through KindControls, reached with of() or
 * controls(). Confirming or cancelling passes typed() to the ValueChange, which decides whether
 * the dialog closes.
 */
#include "ui/operations/TfrmZmianaWartPocz.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "register/AssetFields.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"
#include "ui/grid/TFloatEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Index m is a month's position: makeMonths uses it for the box text, for m + 1 in the box's
// object name, and as bit m of the months mask.
const QStringList kMonthNames{
    QStringLiteral("Styczeń"),     QStringLiteral("Luty"),     QStringLiteral("Marzec"),
    QStringLiteral("Kwiecień"),    QStringLiteral("Maj"),      QStringLiteral("Czerwiec"),
    QStringLiteral("Lipiec"),      QStringLiteral("Sierpień"), QStringLiteral("Wrzesień"),
    QStringLiteral("Październik"), QStringLiteral("Listopad"), QStringLiteral("Grudzień")};

// A letter's position here is the id of its frequency radio button. showForm finds the form's
// letter with indexOf, and typedSide reads back the letter at the checked id.
const QString kFrequencies = QStringLiteral("MKR");

// The suffix of a kind's control names: none for book, "Pod" for tax.
QString Suffix(Kind k)
{
    // For example, the amount field is "edtKwota" in the book column and "edtPodKwota" in the tax
    // column, so both columns' controls get distinct object names.
    return k == Kind::Book ? QString() : QStringLiteral("Pod");
}

QString KindTitle(Kind k)
{
    return k == Kind::Book ? QStringLiteral("Amortyzacja księgowa")
                           : QStringLiteral("Amortyzacja podatkowa");
}

// makeColumn passes signedValue as true only for the change amount; the rate and coefficient get
// false.
TFloatEdit* NumberEdit(const QString& name, bool signedValue)
{
    auto* edit = new TFloatEdit;
    edit->setObjectName(name);
    edit->Signed = signedValue;
    // A disabled value stays readable.
    edit->ColorDisabled = edit->palette().color(QPalette::Disabled, QPalette::Text);
    // Wide enough for about sixteen digits in the field's own font.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 16);
    return edit;
}

// The value a number field holds, in the edit form the operation compares with what it
// showed first.
QString EditText(const TFloatEdit* edit)
{
    // Rate and coefficient go back to the operation as text produced by FormatAmountEdit, not as
    // the raw double.
    return FormatAmountEdit(edit->value());
}

// Text that ParseAmount rejects leaves the field holding whatever value it already had.
void SetNumber(TFloatEdit* edit, const QString& text)
{
    double value = 0;
    if (ParseAmount(text, &value))
        edit->setValue(value);
}

// Each radio button's id equals its index in texts, so checkedId() maps straight back to the
// choice. `names` takes the index through %1, giving for example "rbnPierwszyOdpis0" and
// "rbnPierwszyOdpis1". The group is parented to the box, so Qt deletes it with the box.
QButtonGroup* Choice(QGroupBox* box, const QStringList& texts, const QString& names,
                     Qt::Orientation orientation)
{
    auto* group = new QButtonGroup(box);
    QBoxLayout* layout =
        orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    box->setLayout(layout);
    for (int i = 0; i < texts.size(); ++i) {
        auto* radio = new QRadioButton(texts[i]);
        radio->setObjectName(names.arg(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return group;
}

} // namespace

TfrmZmianaWartPocz::TfrmZmianaWartPocz(ValueChange& change, QWidget* parent)
    : QDialog(parent), m_change(change)
{
    setObjectName(QStringLiteral("frmZmianaWartPocz"));
    setWindowTitle(kCaption);

    // The label shows the asset's OKRESLENIE field from the operation's facts row.
    auto* asset = new QLabel(change.facts().row.str(QStringLiteral("OKRESLENIE")));
    asset->setObjectName(QStringLiteral("lblOkreslenie"));
    asset->setFrameShape(QFrame::StyledPanel);
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Środek trwały :"), asset);

    auto* values = new QWidget;
    auto* columns = new QHBoxLayout(values);
    columns->addWidget(makeColumn(Kind::Book));
    columns->addWidget(makeColumn(Kind::Tax));
    auto* monthsPage = new QWidget;
    auto* monthsLayout = new QHBoxLayout(monthsPage);
    monthsLayout->addWidget(makeMonths(Kind::Book));
    monthsLayout->addWidget(makeMonths(Kind::Tax));
    pgcStrony = new QTabWidget;
    pgcStrony->setObjectName(QStringLiteral("pgcStrony"));
    pgcStrony->addTab(values, QStringLiteral("Zmiana wartości"));
    pgcStrony->addTab(monthsPage, QStringLiteral("Miesiące"));

    detData = new DateField(QStringLiteral("detData"));
    detData->addCalendar(QStringLiteral("Data operacji"));
    // Wide enough for text shaped like 00-00-00000, plus twice the field's height.
    detData->setMaximumWidth(
        detData->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) +
        detData->sizeHint().height() * 2);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(FieldLabel(QStringLiteral("Data operacji :"), detData));
    dateRow->addWidget(detData);
    dateRow->addStretch(1);

    // Confirm is routed through confirm(), not accept(), so the operation decides whether the
    // dialog closes.
    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmZmianaWartPocz::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(pgcStrony);
    layout->addLayout(dateRow);
    layout->addLayout(buttons.row);

    const ValueChangeForm& form = change.form();
    // showForm must run after makeColumn and makeMonths, because it fills the controls they stored
    // in m_book and m_tax.
    detData->setDate(form.proposedDate);
    for (Kind k : {Kind::Book, Kind::Tax})
        showForm(k);
    // The "Miesiące" tab is shown only when at least one kind allows months.
    pgcStrony->setTabVisible(1, form.book.monthsAllowed || form.tax.monthsAllowed);
    PrepareDataEntryDialog(this);
    m_book.amount->setFocus();
}

QGroupBox* TfrmZmianaWartPocz::makeColumn(Kind k)
{
    KindControls& c = of(k);
    const QString s = Suffix(k);
    c.column = new QGroupBox(KindTitle(k));
    c.column->setObjectName(QStringLiteral("grpAmortyzacja") + s);
    c.amount = NumberEdit(QStringLiteral("edt") + s + QStringLiteral("Kwota"), true);
    c.method = new QComboBox;
    c.method->setObjectName(QStringLiteral("cmb") + s + QStringLiteral("Metoda"));
    c.rate = NumberEdit(QStringLiteral("edt") + s + QStringLiteral("Stawka"), false);
    c.coefficient = NumberEdit(QStringLiteral("edt") + s + QStringLiteral("Wspolczynnik"), false);
    c.firstMonth = new QGroupBox(QStringLiteral("Pierwszy odpis po zmianie"));
    c.firstMonth->setObjectName(QStringLiteral("rgr") + s + QStringLiteral("PierwszyOdpis"));
    c.firstMonthChoice =
        Choice(c.firstMonth,
               {QStringLiteral("Miesiąc zmiany"), QStringLiteral("Następny miesiąc amortyzacji")},
               QStringLiteral("rbn") + s + QStringLiteral("PierwszyOdpis%1"), Qt::Vertical);

    auto* fields = new QFormLayout(c.column);
    fields->addRow(FieldLabel(QStringLiteral("Kwota zmiany :"), c.amount), c.amount);
    fields->addRow(FieldLabel(QStringLiteral("Metoda amortyzacji :"), c.method), c.method);
    fields->addRow(FieldLabel(QStringLiteral("Stawka amortyzacji [%] :"), c.rate), c.rate);
    fields->addRow(FieldLabel(QStringLiteral("Współczynnik :"), c.coefficient), c.coefficient);
    fields->addRow(c.firstMonth);
    return c.column;
}

// The twelve month boxes fill a grid of four rows, column by column: box m goes to row m % 4 and
// column m / 4. For example, index 4 lands in row 0, column 1. monthBoxes keeps month order, which
// showForm and typedSide rely on for bit m.
QGroupBox* TfrmZmianaWartPocz::makeMonths(Kind k)
{
    KindControls& c = of(k);
    const QString s = Suffix(k);
    c.months = new QGroupBox(KindTitle(k));
    c.months->setObjectName(QStringLiteral("grp") + s + QStringLiteral("Miesiace"));
    auto* frequencyBox = new QGroupBox(QStringLiteral("Częstotliwość odpisów amortyzacyjnych"));
    c.frequency = Choice(
        frequencyBox,
        {QStringLiteral("Miesięczne"), QStringLiteral("Kwartalne"), QStringLiteral("Roczne")},
        QStringLiteral("rbn") + s + QStringLiteral("Czestotliwosc%1"), Qt::Horizontal);
    auto* monthsBox = new QGroupBox(QStringLiteral("Miesiące amortyzacji"));
    auto* grid = new QGridLayout(monthsBox);
    for (int m = 0; m < 12; ++m) {
        auto* box = new QCheckBox(kMonthNames[m]);
        box->setObjectName(QStringLiteral("cbx") + s + QStringLiteral("Miesiac%1").arg(m + 1));
        c.monthBoxes << box;
        grid->addWidget(box, m % 4, m / 4);
    }
    auto* layout = new QVBoxLayout(c.months);
    layout->addWidget(frequencyBox);
    layout->addWidget(monthsBox);
    layout->addStretch(1);
    return c.months;
}

void TfrmZmianaWartPocz::showForm(Kind k)
{
    const ValueChangeKindForm& f = m_change.form().kind(k);
    KindControls& c = of(k);
    // Each method code is stored as the item's data, and its readable name is what is shown.
    for (const QString& code : f.methods)
        c.method->addItem(MethodName(code), code);
    // If the initial method is not in the list, findData gives -1 and no item is selected.
    c.method->setCurrentIndex(c.method->findData(f.initial.method));
    // The change amount always starts at zero, whatever the form holds.
    c.amount->setValue(0.0);
    SetNumber(c.rate, f.initial.rate);
    SetNumber(c.coefficient, f.initial.coefficient);
    // The next month is checked only when the form both starts from it and allows it; otherwise
    // button 0, the month of the change, is checked.
    c.firstMonthChoice->button(f.initial.fromNextMonth && f.nextMonthEnabled ? 1 : 0)
        ->setChecked(true);
    // A letter not found in kFrequencies gives id -1, for which QButtonGroup::button returns null,
    // so no frequency is checked.
    if (QAbstractButton* b =
            c.frequency->button(static_cast<int>(kFrequencies.indexOf(f.initial.frequency))))
        b->setChecked(true);
    // For example, a months mask of 5 (binary 101) checks boxes 0 and 2.
    for (int m = 0; m < 12; ++m)
        c.monthBoxes[m]->setChecked(f.initial.months & (1 << m));

    // Disabling the column disables every child. rateEditable then further gates the method, rate
    // and coefficient fields.
    c.column->setEnabled(f.enabled);
    for (QWidget* w : {static_cast<QWidget*>(c.method), static_cast<QWidget*>(c.rate),
                       static_cast<QWidget*>(c.coefficient)})
        w->setEnabled(f.rateEditable);
    c.firstMonth->setEnabled(f.nextMonthEnabled);
    // When months are not allowed, this kind's months box is both hidden and disabled.
    c.months->setVisible(f.monthsAllowed);
    c.months->setEnabled(f.monthsAllowed);
}

ValueChangeColumn TfrmZmianaWartPocz::typedSide(Kind k) const
{
    const KindControls& c = controls(k);
    // Starting from the form's initial column keeps any value that has no control here.
    ValueChangeColumn s = m_change.form().kind(k).initial;
    s.amount = c.amount->value();
    s.method = c.method->currentData().toString();
    s.rate = EditText(c.rate);
    s.coefficient = EditText(c.coefficient);
    // fromNextMonth is true only when button 1 is checked.
    s.fromNextMonth = c.firstMonthChoice->checkedId() == 1;
    // With no frequency button checked, the frequency keeps its initial letter.
    if (c.frequency->checkedId() >= 0)
        s.frequency = kFrequencies.at(c.frequency->checkedId());
    int mask = 0;
    // For example, with boxes 0 and 11 checked, the mask is 1 | 2048 = 2049.
    for (int m = 0; m < 12; ++m)
        mask |= c.monthBoxes[m]->isChecked() ? 1 << m : 0;
    s.months = mask;
    return s;
}

ValueChangeInput TfrmZmianaWartPocz::typed() const
{
    ValueChangeInput in;
    in.date = detData->date();
    in.book = typedSide(Kind::Book);
    in.tax = typedSide(Kind::Tax);
    return in;
}

// Only the two amount fields have their own widget. Date, None and any other value fall back to
// the date field.
QWidget* TfrmZmianaWartPocz::fieldOf(ValueChangeField field) const
{
    switch (field) {
    case ValueChangeField::BookAmount:
        return m_book.amount;
    case ValueChangeField::TaxAmount:
        return m_tax.amount;
    case ValueChangeField::Date:
    case ValueChangeField::None:
        break;
    }
    return detData;
}

void TfrmZmianaWartPocz::confirm()
{
    // A number being typed counts once its field is left.
    if (QWidget* typing = focusWidget())
        typing->clearFocus();
    try {
        // A saved outcome closes the dialog. Otherwise m_outcome.focus names the field at fault,
        // and the dialog stays open.
        m_outcome = m_change.Confirm(typed());
        if (m_outcome.saved) {
            QDialog::accept();
            return;
        }
    } catch (const VornError& e) {
        m_change.run().messages().error(e);
        return;
    }
    QWidget* field = fieldOf(m_outcome.focus);
    // The first tab is selected before focusing, because the amount fields are on it and would
    // otherwise stay hidden behind "Miesiące".
    pgcStrony->setCurrentIndex(0);
    field->setFocus();
}

void TfrmZmianaWartPocz::reject()
{
    try {
        // A false Cancel keeps the dialog open. After an error, the message is shown and the
        // dialog still closes.
        if (!m_change.Cancel(typed()))
            return;
    } catch (const VornError& e) {
        m_change.run().messages().error(e);
    }
    QDialog::reject();
}

} // namespace vorn
