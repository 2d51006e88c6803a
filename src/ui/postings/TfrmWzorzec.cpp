/*
 * Edits one template line of a posting scheme in a modal dialog. The constructor builds the form
 * and a legend of mask signs, fills the event list, and lets the amount list follow the chosen
 * event through chooseEvent. A new line starts with the multiplier 1. An event filter sends
 * focus-out of the multiplier field to leaveMultiplier, which rewrites the text and pulls the
 * focus back when ReadMultiplier asks for it. confirm collects the fields through line() and hands
 * them to SchemeEditing::saveLine; it accepts once an id comes back and otherwise focuses the
 * refused field, while reject asks before anything is discarded.
 */
#include "ui/postings/TfrmWzorzec.h"

#include "common/Messages.h"
#include "postings/TemplateCodes.h"
#include "shell/EditorModes.h"
#include "store/SaveOperation.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Lines with this event code may use the "%%%" sign, so chooseEvent shows that legend row only for
// this code.
constexpr int kPlaceChange = 11;

// Formats with up to 10 significant digits and a decimal comma, e.g. 1.5 gives "1,5" and 1.0 gives
// "1".
QString multiplierText(double value)
{
    return QString::number(value, 'g', 10).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A maxLength of 0 or less leaves Qt's default length limit in place.
QLineEdit* field(const QString& name, int maxLength)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// Appends the sign in bold and its explanation as a new grid row; the optional out-pointers hand
// back both labels so the caller can hide that row later.
void legendLine(QGridLayout* grid, const QString& sign, const QString& text, QLabel** signLabel,
                QLabel** textLabel)
{
    const int row = grid->rowCount();
    auto* s = new QLabel(sign);
    s->setStyleSheet(QStringLiteral("font-weight: bold"));
    auto* t = new QLabel(text);
    grid->addWidget(s, row, 0);
    grid->addWidget(t, row, 1);
    if (signLabel)
        *signLabel = s;
    if (textLabel)
        *textLabel = t;
}

} // namespace

TfrmWzorzec::TfrmWzorzec(const Workplace& workplace, const TemplateLine& line, QWidget* parent)
    : QDialog(parent), m_workplace(workplace), m_line(line)
{
    setObjectName(QStringLiteral("frmWzorzec"));
    // The caption suffix tells new from edit mode by the line's id, where 0 means a new line.
    setWindowTitle(QStringLiteral("WZORZEC KSIĘGOWANIA") +
                   EditorCaptionSuffix(line.id ? EditorMode::Edit : EditorMode::New, false));
    cbxWydarzenie = new QComboBox;
    cbxWydarzenie->setObjectName(QStringLiteral("cbxWydarzenie"));
    // Each event's code is stored as item data, so findData and currentData work with codes rather
    // than list positions.
    for (const TemplateEvent& e : TemplateEvents())
        cbxWydarzenie->addItem(e.listText, e.code);
    cbxKwota = new QComboBox;
    cbxKwota->setObjectName(QStringLiteral("cbxKwota"));
    edtKontoWn = field(QStringLiteral("edtKontoWn"), 20);
    edtKontoMa = field(QStringLiteral("edtKontoMa"), 20);
    edtMnoznik = field(QStringLiteral("edtMnoznik"), 12);
    edtOpis = field(QStringLiteral("edtOpis"), 40);
    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Typ wydarzenia :"), cbxWydarzenie), cbxWydarzenie);
    form->addRow(FieldLabel(QStringLiteral("Księgowana kwota :"), cbxKwota), cbxKwota);
    form->addRow(FieldLabel(QStringLiteral("Konto Winien :"), edtKontoWn), edtKontoWn);
    form->addRow(FieldLabel(QStringLiteral("Konto Ma :"), edtKontoMa), edtKontoMa);
    form->addRow(FieldLabel(QStringLiteral("Mnożnik :"), edtMnoznik), edtMnoznik);
    form->addRow(FieldLabel(QStringLiteral("Opis operacji :"), edtOpis), edtOpis);

    auto* legend = new QGroupBox(QStringLiteral(" Test maski "));
    auto* grid = new QGridLayout(legend);
    legendLine(grid, QStringLiteral("$$$"), QStringLiteral("- numer analityki rodzaju księgowego"),
               nullptr, nullptr);
    legendLine(grid, QStringLiteral("###"), QStringLiteral("- numer analityki środka"), nullptr,
               nullptr);
    legendLine(grid, QStringLiteral("&&&"), QStringLiteral("- numer analityki miejsca użytkowania"),
               nullptr, nullptr);
    legendLine(grid, QStringLiteral("@@@@@"), QStringLiteral("- numer ewidencyjny środka"), nullptr,
               nullptr);
    legendLine(grid, QStringLiteral("%%%"),
               QStringLiteral("- numer analityki poprzedniego miejsca użytkowania"), &lblPoprzednie,
               &lblPoprzednieOpis);
    auto* accountExample = new QLabel(QStringLiteral("Przykład maski konta : 401-$$$-###"));
    grid->addWidget(accountExample, grid->rowCount(), 0, 1, 2);
    legendLine(grid, QStringLiteral("@"), QStringLiteral("- numer ewidencyjny środka"), nullptr,
               nullptr);
    legendLine(grid, QStringLiteral("#"), QStringLiteral("- nazwa środka"), nullptr, nullptr);
    grid->addWidget(
        new QLabel(QStringLiteral("Przykład maski opisu operacji : Umorzenie księgowe środka #")),
        grid->rowCount(), 0, 1, 2);
    grid->setColumnStretch(1, 1);

    const DialogButtons buttons =
        MakeDialogButtons(this, QStringLiteral("&Zatwierdź"), QStringLiteral("Anuluj"));
    // Only the confirm button is connected here; confirm accepts the dialog itself, and only after
    // a successful save.
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmWzorzec::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(legend);
    layout->addLayout(buttons.row);
    PrepareDataEntryDialog(this);
    // Makes focus-out of the multiplier field reach eventFilter; the destructor removes the filter
    // again.
    edtMnoznik->installEventFilter(this);

    // A new line starts with the multiplier 1; an edited one shows what is stored.
    if (!m_line.id)
        m_line.multiplier = 1.0;
    // findData returns -1 for a code that is not in the list (e.g. event 0 on a new line), which
    // leaves no event selected.
    cbxWydarzenie->setCurrentIndex(cbxWydarzenie->findData(m_line.event));
    // The amount list is filled here before the signal is connected; selectAmount must come after
    // it, because chooseEvent clears the list and selects its first amount.
    chooseEvent(cbxWydarzenie->currentIndex());
    selectAmount(m_line.amount);
    connect(cbxWydarzenie, &QComboBox::currentIndexChanged, this, &TfrmWzorzec::chooseEvent);
    edtKontoWn->setText(m_line.debitMask);
    edtKontoMa->setText(m_line.creditMask);
    // An empty field stands for a line with no multiplier.
    edtMnoznik->setText(m_line.multiplier ? multiplierText(*m_line.multiplier) : QString());
    edtOpis->setText(m_line.descriptionMask);
    resize(520, sizeHint().height());
}

TfrmWzorzec::~TfrmWzorzec()
{
    // Removes the filter so the multiplier edit, which is destroyed after this body runs, no
    // longer sends events to this class's eventFilter.
    edtMnoznik->removeEventFilter(this);
}

void TfrmWzorzec::chooseEvent(int index)
{
    // Index -1, meaning no event is chosen, maps to code 0.
    const int code = index >= 0 ? cbxWydarzenie->itemData(index).toInt() : 0;
    cbxKwota->clear();
    // Amount codes are kept as one-character strings; selectAmount and line() both rely on that
    // form.
    for (const AmountCode& a : AmountCodesOf(code))
        cbxKwota->addItem(a.listText, QString(a.code));
    // A new choice of event starts with its first amount.
    cbxKwota->setCurrentIndex(cbxKwota->count() > 0 ? 0 : -1);
    const bool move = code == kPlaceChange;
    lblPoprzednie->setVisible(move);
    lblPoprzednieOpis->setVisible(move);
}

void TfrmWzorzec::selectAmount(QChar code)
{
    // A code that is not in the list, or a null code, keeps the first-amount default set by
    // chooseEvent.
    const int i = cbxKwota->findData(QString(code));
    if (i >= 0)
        cbxKwota->setCurrentIndex(i);
}

TemplateLine TfrmWzorzec::line() const
{
    // Starts from the stored line, so its id and any fields the form does not show carry over
    // unchanged.
    TemplateLine l = m_line;
    l.event = cbxWydarzenie->currentIndex() >= 0 ? cbxWydarzenie->currentData().toInt() : 0;
    const QString amount = cbxKwota->currentData().toString();
    // An empty amount list gives a null QChar.
    l.amount = amount.isEmpty() ? QChar() : amount.at(0);
    // Account masks are trimmed, but the description mask is kept exactly as typed.
    l.debitMask = edtKontoWn->text().trimmed();
    l.creditMask = edtKontoMa->text().trimmed();
    const QString multiplier = edtMnoznik->text().trimmed();
    // Non-empty text goes through the same ReadMultiplier parser that runs on leaving the field,
    // and only its value is kept.
    l.multiplier = multiplier.isEmpty() ? std::nullopt
                                        : std::optional<double>(ReadMultiplier(multiplier).value);
    l.descriptionMask = edtOpis->text();
    return l;
}

void TfrmWzorzec::leaveMultiplier()
{
    const MultiplierEntry entry = ReadMultiplier(edtMnoznik->text());
    // The field is left as typed unless ReadMultiplier asks to keep the focus on it.
    if (!entry.keepFocus)
        return;
    edtMnoznik->setText(multiplierText(entry.value));
    if (!entry.message.isEmpty())
        m_workplace.messages.error(entry.message);
    // Focus is restored on the next event-loop pass, because a focus change made inside the
    // focus-out handler would be overtaken by the focus change still in progress. Tying the timer
    // to the edit drops it if the edit is destroyed first.
    QTimer::singleShot(0, edtMnoznik, [edit = edtMnoznik] {
        edit->setFocus();
        edit->selectAll();
    });
}

bool TfrmWzorzec::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtMnoznik && event->type() == QEvent::FocusOut)
        leaveMultiplier();
    // The event is never swallowed, so the focus still leaves the field.
    return QDialog::eventFilter(watched, event);
}

void TfrmWzorzec::confirm()
{
    SchemeEditing editing(m_workplace);
    // saveLine yields the saved id, or nullopt when it refuses; savedLine() exposes the result.
    m_saved = editing.saveLine(line());
    if (m_saved) {
        QDialog::accept();
        return;
    }
    // A failed save with no refusal record keeps the dialog open and leaves the focus where it is.
    if (!editing.lastRefusal())
        return;
    switch (editing.lastRefusal()->field) {
    // An account refusal puts the focus on the debit mask.
    case TemplateField::Accounts:
        edtKontoWn->setFocus();
        break;
    case TemplateField::Event:
        cbxWydarzenie->setFocus();
        break;
    case TemplateField::Amount:
        cbxKwota->setFocus();
        break;
    case TemplateField::Multiplier:
        edtMnoznik->setFocus();
        break;
    case TemplateField::Description:
        edtOpis->setFocus();
        break;
    }
}

void TfrmWzorzec::reject()
{
    // Cancel, Esc or closing the window discards the changes only after the user answers yes; the
    // default answer is No.
    if (m_workplace.messages.question(kUnsavedDataQuestion, DefaultAnswer::No))
        QDialog::reject();
}

} // namespace vorn
