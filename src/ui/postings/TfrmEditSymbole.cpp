/*
 * A dialog with one tab per document kind, each built by makePage and kept in m_controls under its
 * kind. The constructor loads NumberingParameters and showRecords copies the shown rows into the
 * controls, disabling any tab whose kind has no row. Confirm turns the controls back into rows
 * with editedRecords and hands them to NumberingParameters::save. A successful save keeps the
 * order offer flags and closes the dialog. A data save error reloads the stored rows, and any
 * other refusal moves focus to the tab and field at fault. updateStates keeps the enabled state of
 * the dependent controls in step with the radio buttons and check boxes.
 */
#include "ui/postings/TfrmEditSymbole.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "postings/DocumentSymbols.h"
#include "store/SaveOperation.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"
#include "ui/grid/ProgressBox.h"
#include "ui/postings/MaskLegend.h"
#include "ui/postings/TfrmDlgMaski.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Maximum length of each mask field, also the limit passed on to the mask editor.
constexpr int kMaskLength = 20; // MASKADOKUMENTU

// The shared QButtonGroup, owned by the box, makes the two buttons exclusive; the created buttons
// are handed back through the reference parameters.
QGroupBox* radioGroup(const QString& title, QRadioButton*& first, const QString& firstText,
                      QRadioButton*& second, const QString& secondText)
{
    auto* box = new QGroupBox(title);
    first = new QRadioButton(firstText);
    second = new QRadioButton(secondText);
    auto* group = new QButtonGroup(box);
    group->addButton(first);
    group->addButton(second);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(first);
    layout->addWidget(second);
    return box;
}

} // namespace

TfrmEditSymbole::TfrmEditSymbole(const Workplace& workplace, QWidget* parent)
    : QDialog(parent), m_workplace(workplace), m_parameters(m_workplace)
{
    setObjectName(QStringLiteral("frmEditSymbole"));
    setWindowTitle(QStringLiteral("PARAMETRY NUMERACJI DOKUMENTÓW"));
    // The default opens the modal mask editor; replacing this function changes what the "..."
    // buttons do.
    editMask = [this](const QString& mask, int maxLength) {
        return EditDocumentMask(mask, maxLength, this);
    };
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("pgcSymbole"));
    m_tabs->addTab(makePage(kOrderDocument, true), QStringLiteral("Polecenia księgowania"));
    m_tabs->addTab(makePage(kAcceptanceDocument, false), QStringLiteral("Dokumenty przyjęcia"));
    m_tabs->addTab(makePage(kLiquidationDocument, false), QStringLiteral("Dokumenty likwidacji"));

    const DialogButtons buttons = MakeDialogButtons(this);
    buttons.confirm->setToolTip(QStringLiteral("Zatwierdzenie ustawień"));
    buttons.cancel->setToolTip(QStringLiteral("Anulowanie operacji"));
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmEditSymbole::confirm);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(MakeMaskLegend(
        QStringLiteral("Np. Maska :              Rok/Miesiąc/Dzień/DOK/Numer  "), true));
    layout->addLayout(buttons.row);
    PrepareDataEntryDialog(this);
    // A load failure is reported, but the dialog still opens and shows whatever rows the
    // parameters hold.
    try {
        m_parameters.load();
    } catch (const VornError& failure) {
        m_workplace.messages.error(failure);
    }
    showRecords();
}

QWidget* TfrmEditSymbole::makePage(const QString& kind, bool orders)
{
    KindControls c;
    c.page = new QWidget;
    // Object names get the kind as a suffix, so the controls on each tab have distinct names.
    c.page->setObjectName(QStringLiteral("tab") + kind);
    c.start = new QLineEdit;
    c.start->setObjectName(QStringLiteral("edtNumerStartowy") + kind);
    // Accepts 0 to 999999999 and also an empty field, which editedRecords saves as no start
    // number.
    c.start->setValidator(new QIntValidator(0, 999999999, c.start));
    c.mask = new QLineEdit;
    c.mask->setObjectName(QStringLiteral("edtMaska") + kind);
    c.mask->setMaxLength(kMaskLength);
    c.maskButton = new QToolButton;
    c.maskButton->setObjectName(QStringLiteral("sbnMaska") + kind);
    c.maskButton->setText(QStringLiteral("..."));
    c.maskButton->setToolTip(QStringLiteral("EDYCJA MASKI"));
    auto* maskRow = new QHBoxLayout;
    maskRow->addWidget(c.mask, 1);
    maskRow->addWidget(c.maskButton);
    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Numer startowy :"), c.start), c.start);
    form->addRow(FieldLabel(QStringLiteral("Maska  :"), c.mask), maskRow);

    QGroupBox* mode =
        radioGroup(QStringLiteral("Rodzaj numeracji"), c.manual, QStringLiteral("Ręczna"),
                   c.automatic, QStringLiteral("Automatyczna"));
    c.periodGroup =
        radioGroup(QStringLiteral("Okres numeracji"), c.monthly, QStringLiteral("Miesięczna"),
                   c.cumulative, QStringLiteral("Narastająca"));
    auto* groups = new QHBoxLayout;
    groups->addWidget(mode);
    groups->addWidget(c.periodGroup);
    auto* fields = new QVBoxLayout;
    fields->addLayout(form);
    fields->addLayout(groups);

    auto* layout = new QVBoxLayout(c.page);
    if (orders) {
        layout->addLayout(fields);
        c.always = new QCheckBox(QStringLiteral("Dla wszystkich wydarzeń"));
        c.always->setObjectName(QStringLiteral("cbxPKWszystkie"));
        c.ask = new QCheckBox(QStringLiteral("Wyświetlaj potwierdzenie "));
        c.ask->setObjectName(QStringLiteral("cbxPKPotwierdz"));
        auto* offer = new QHBoxLayout;
        offer->addWidget(c.always);
        offer->addWidget(c.ask);
        offer->addStretch();
        layout->addLayout(offer);
        // Only the orders tab has the two check boxes; toggling "always" re-runs updateStates.
        connect(c.always, &QCheckBox::toggled, this, &TfrmEditSymbole::updateStates);
    } else {
        auto* frame = new QGroupBox(QStringLiteral("Numeracja"));
        frame->setLayout(fields);
        layout->addWidget(frame);
    }
    layout->addStretch();

    connect(c.automatic, &QRadioButton::toggled, this, &TfrmEditSymbole::updateStates);
    // The mask field is looked up by kind when the button is clicked, when the map already holds
    // this tab; a cancelled editor returns the old text, so the field stays as it was.
    connect(c.maskButton, &QToolButton::clicked, this, [this, kind] {
        QLineEdit* mask = m_controls[kind].mask;
        mask->setText(editMask(mask->text(), mask->maxLength()));
        mask->setFocus();
    });
    m_controls.insert(kind, c);
    return c.page;
}

void TfrmEditSymbole::showRecords()
{
    // If several shown rows share a kind's name, the last one wins, since the inner loop does not
    // stop at the first match.
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        const KindControls& c = it.value();
        const NumberingRecord* record = nullptr;
        for (const NumberingRecord& r : m_parameters.shown())
            if (r.name == it.key())
                record = &r;
        // A kind without its row has nothing to edit here.
        c.page->setEnabled(record != nullptr);
        if (!record)
            continue;
        // A row without a start number leaves the field empty.
        c.start->setText(record->startNumber ? QString::number(*record->startNumber) : QString());
        c.mask->setText(record->mask);
        (record->automatic() ? c.automatic : c.manual)->setChecked(true);
        (record->monthly() ? c.monthly : c.cumulative)->setChecked(true);
        // Only the orders tab has these check boxes, so the null pointers of other tabs are
        // skipped.
        if (c.always) {
            c.always->setChecked(record->ordersAlways);
            c.ask->setChecked(record->ordersAsk);
        }
    }
    // Sets the dependent enabled states once for every tab, including the tabs skipped above.
    updateStates();
}

void TfrmEditSymbole::updateStates()
{
    for (const KindControls& c : m_controls) {
        // A numbering period only applies to automatic numbering, so the period choice is locked
        // under manual numbering.
        c.periodGroup->setEnabled(c.automatic->isChecked());
        if (c.ask)
            c.ask->setEnabled(!c.always->isChecked());
    }
}

QList<NumberingRecord> TfrmEditSymbole::editedRecords() const
{
    QList<NumberingRecord> out;
    // Rows are copied and overwritten from their tab, so only kinds present in the shown rows are
    // saved.
    for (NumberingRecord r : m_parameters.shown()) {
        const KindControls c = m_controls.value(r.name);
        bool ok = false;
        // The text is trimmed before parsing, so " 15 " gives 15, while an empty or non-numeric
        // field gives no start number.
        const qint64 start = c.start->text().trimmed().toLongLong(&ok);
        r.startNumber = ok ? std::optional<qint64>(start) : std::nullopt;
        r.mask = c.mask->text();
        r.numbering = c.automatic->isChecked() ? kAutomaticNumbering : kManualNumbering;
        r.period = c.monthly->isChecked() ? kMonthlyNumbering : kCumulativeNumbering;
        // Other kinds keep their stored order flags unchanged.
        if (c.always) {
            r.ordersAlways = c.always->isChecked();
            r.ordersAsk = c.ask->isChecked();
        }
        out << r;
    }
    return out;
}

// A refusal for an unknown kind is ignored; fields other than the start number and the mask only
// switch the tab.
void TfrmEditSymbole::focusRefusal(const NumberingRefusal& refusal)
{
    if (!m_controls.contains(refusal.kind))
        return;
    const KindControls& c = m_controls[refusal.kind];
    m_tabs->setCurrentWidget(c.page);
    if (refusal.field == NumberingField::StartNumber)
        c.start->setFocus();
    else if (refusal.field == NumberingField::Mask)
        c.mask->setFocus();
}

void TfrmEditSymbole::confirm()
{
    // The progress box is handed to the save and finished before its outcome is examined.
    ProgressBox progress(this);
    const NumberingParameters::Outcome outcome = m_parameters.save(editedRecords(), &progress);
    progress.finish();
    // The saved flags are kept for savedFlags; accept bypasses the unsaved-data question in
    // reject.
    if (outcome.saved) {
        m_flags = outcome.flags;
        QDialog::accept();
        return;
    }
    // Not saved and no refusal: the dialog simply stays open.
    if (!outcome.refusal)
        return;
    if (outcome.refusal->message == kDataSaveError) {
        // The changes are gone; the dialog shows the rows as they are stored now.
        try {
            m_parameters.load();
        } catch (const VornError& failure) {
            m_workplace.messages.error(failure);
        }
        showRecords();
        return;
    }
    // Any other refusal leaves the edits in place and points the user at the field concerned.
    focusRefusal(*outcome.refusal);
}

void TfrmEditSymbole::reject()
{
    // With No as the default answer, declining keeps the dialog and its edits open.
    if (!m_workplace.messages.question(kUnsavedDataQuestion, DefaultAnswer::No))
        return;
    QDialog::reject();
}

} // namespace vorn
