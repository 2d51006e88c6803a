/*
 * Edits an EventListFilter in three groups: dates, event types and asset. Each group has a
 * "wszystkie" box, and follow disables the group's fields while that box is checked. The month and
 * year buttons fill both dates and uncheck the dates' "wszystkie". The asset comes from the
 * chooseAsset callback, which replaces the stored id and the shown name. filter() gathers the
 * widget state, and confirm checks it with CheckEventListFilter. It either accepts, or shows the
 * refusal message and focuses the field that the refusal names.
 */
#include "ui/operations/TfrmFiltryWydarzen.h"

#include "common/Dates.h"
#include "common/Messages.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/DateField.h"
#include "ui/grid/FocusLabels.h"
#include "ui/register/AssetBrowserDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vorn {

namespace {

QCheckBox* allBox(const QString& name)
{
    auto* box = new QCheckBox(QStringLiteral("wszystkie"));
    box->setObjectName(name);
    return box;
}

} // namespace

TfrmFiltryWydarzen::TfrmFiltryWydarzen(const EventListFilter& shown, const FiscalYearContext& year,
                                       UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_year(year), m_messages(messages), m_asset(shown.asset)
{
    setObjectName(QStringLiteral("frmFiltryWydarzen"));
    setWindowTitle(kCaption);

    cbxWszystkieDaty = allBox(QStringLiteral("cbxWszystkieDaty"));
    detOd = new DateField(QStringLiteral("detOd"));
    detDo = new DateField(QStringLiteral("detDo"));
    btnMiesiac = new QPushButton(QStringLiteral("Obecny miesiąc"));
    btnMiesiac->setObjectName(QStringLiteral("btnMiesiac"));
    btnRok = new QPushButton(QStringLiteral("Obecny rok"));
    btnRok->setObjectName(QStringLiteral("btnRok"));
    auto* dateForm = new QFormLayout;
    dateForm->addRow(FieldLabel(QStringLiteral("&Od [ >= ]:"), detOd), detOd);
    dateForm->addRow(FieldLabel(QStringLiteral("&Do [ <= ]:"), detDo), detDo);
    // Both as wide as the longer text with room around it.
    const int buttonWidth = std::max(btnMiesiac->sizeHint().width(), btnRok->sizeHint().width()) +
                            2 * btnMiesiac->fontMetrics().averageCharWidth();
    btnMiesiac->setMinimumWidth(buttonWidth);
    btnRok->setMinimumWidth(buttonWidth);
    auto* dateButtons = new QVBoxLayout;
    dateButtons->addWidget(btnMiesiac);
    dateButtons->addWidget(btnRok);
    auto* dateRow = new QHBoxLayout;
    dateRow->addLayout(dateForm);
    dateRow->addLayout(dateButtons);
    auto* dates = new QGroupBox(QStringLiteral("Data"));
    auto* datesLayout = new QVBoxLayout(dates);
    datesLayout->addWidget(cbxWszystkieDaty);
    datesLayout->addLayout(dateRow);

    cbxWszystkieTypy = allBox(QStringLiteral("cbxWszystkieTypy"));
    auto* types = new QGroupBox(QStringLiteral("Typy wydarzeń"));
    auto* typesLayout = new QVBoxLayout(types);
    typesLayout->addWidget(cbxWszystkieTypy);
    auto* typeGrid = new QGridLayout;
    for (int b = 0; b < kEventTypeBoxCount; ++b) {
        m_types[b] = new QCheckBox(EventTypeBoxes().at(b).caption);
        m_types[b]->setObjectName(QStringLiteral("cbxTyp%1").arg(b + 1));
        m_types[b]->setChecked(shown.types.at(b));
        // Six boxes go in each column. For example, b = 7 lands in row 1, column 1, and its object
        // name is "cbxTyp8".
        typeGrid->addWidget(m_types[b], b % 6, b / 6);
    }
    typesLayout->addLayout(typeGrid);

    cbxWszystkieSrodki = allBox(QStringLiteral("cbxWszystkieSrodki"));
    edtSrodek = new QLineEdit(shown.assetName);
    edtSrodek->setObjectName(QStringLiteral("edtSrodek"));
    edtSrodek->setReadOnly(true);
    btnWybierz = new QPushButton(QStringLiteral("&Wybierz..."));
    btnWybierz->setObjectName(QStringLiteral("btnWybierz"));
    auto* assetRow = new QHBoxLayout;
    assetRow->addWidget(edtSrodek, 1);
    assetRow->addWidget(btnWybierz);
    auto* asset = new QGroupBox(QStringLiteral("Nazwa środka"));
    auto* assetLayout = new QVBoxLayout(asset);
    assetLayout->addWidget(cbxWszystkieSrodki);
    assetLayout->addLayout(assetRow);

    const DialogButtons buttons = MakeDialogButtons(this);
    buttons.confirm->setToolTip(QStringLiteral("Zatwierdzenie ustawień filtru"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dates);
    layout->addWidget(types);
    layout->addWidget(asset);
    layout->addLayout(buttons.row);

    // The values are set before the toggled connections exist, so follow runs once below instead
    // of once per box.
    cbxWszystkieDaty->setChecked(shown.allDates);
    detOd->setDate(shown.from);
    detDo->setDate(shown.to);
    cbxWszystkieTypy->setChecked(shown.allTypes);
    cbxWszystkieSrodki->setChecked(shown.allAssets);
    follow();

    for (QCheckBox* all : {cbxWszystkieDaty, cbxWszystkieTypy, cbxWszystkieSrodki})
        connect(all, &QCheckBox::toggled, this, &TfrmFiltryWydarzen::follow);
    connect(btnMiesiac, &QPushButton::clicked, this, [this] {
        // today can be replaced, so the month always derives from that callable rather than the
        // clock directly.
        const DateRange month = MonthBounds(today());
        setDates(month.first, month.last);
    });
    connect(btnRok, &QPushButton::clicked, this,
            [this] { setDates(m_year.StartDate, m_year.EndDate); });
    connect(btnWybierz, &QPushButton::clicked, this, &TfrmFiltryWydarzen::chooseAssetNow);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmFiltryWydarzen::confirm);
    PrepareDataEntryDialog(this);
}

// Each group's fields count only without its "wszystkie".
void TfrmFiltryWydarzen::follow()
{
    for (QWidget* w : {static_cast<QWidget*>(detOd), static_cast<QWidget*>(detDo)})
        w->setEnabled(!cbxWszystkieDaty->isChecked());
    for (QCheckBox* box : m_types)
        box->setEnabled(!cbxWszystkieTypy->isChecked());
    edtSrodek->setEnabled(!cbxWszystkieSrodki->isChecked());
    btnWybierz->setEnabled(!cbxWszystkieSrodki->isChecked());
}

void TfrmFiltryWydarzen::setDates(const QDate& from, const QDate& to)
{
    // Unchecking fires toggled and so follow, which enables the date fields that are about to be
    // filled.
    cbxWszystkieDaty->setChecked(false);
    detOd->setDate(from);
    detDo->setDate(to);
}

void TfrmFiltryWydarzen::chooseAssetNow()
{
    // Without a chooser the button does nothing.
    if (!chooseAsset)
        return;
    // An empty result, such as a cancelled choice, leaves both the id and the name unchanged.
    if (const std::optional<ChosenAsset> chosen = chooseAsset()) {
        m_asset = chosen->id;
        edtSrodek->setText(chosen->name);
    }
}

EventListFilter TfrmFiltryWydarzen::filter() const
{
    EventListFilter f;
    // Dates, types and asset are returned even when their "wszystkie" is checked. Only the flags
    // say whether they apply.
    f.allDates = cbxWszystkieDaty->isChecked();
    f.from = detOd->date();
    f.to = detDo->date();
    f.allTypes = cbxWszystkieTypy->isChecked();
    for (int b = 0; b < kEventTypeBoxCount; ++b)
        f.types[b] = m_types.at(b)->isChecked();
    f.allAssets = cbxWszystkieSrodki->isChecked();
    f.asset = m_asset;
    f.assetName = edtSrodek->text();
    return f;
}

void TfrmFiltryWydarzen::confirm()
{
    // No refusal means the filter is accepted as built by filter().
    const std::optional<EventFilterRefusal> refusal = CheckEventListFilter(filter());
    if (!refusal) {
        QDialog::accept();
        return;
    }
    m_messages.error(refusal->message);
    switch (refusal->field) {
    case EventFilterField::From:
        detOd->setFocus();
        break;
    case EventFilterField::To:
        detDo->setFocus();
        break;
    case EventFilterField::Types:
        // A types refusal focuses the first type box.
        m_types.front()->setFocus();
        break;
    }
}

} // namespace vorn
