/*
 * Edits one fixed asset card held in an AssetCard, spread over tabs for registration data, book
 * and tax depreciation, yearly plans, events, global plans and tax file data. Each edit field is
 * registered under its column in m_fields and m_columns and filtered for focus loss. Leaving a
 * field schedules commit, which reads and converts the value, skips it if unchanged, then calls
 * set and leave on the card inside run. run reports card errors and calls showCard, which refills
 * every widget from the card and sets what is enabled. save and reject commit the focused field
 * before asking the card. ShowAssetCard opens the card, runs the window and returns the ID or 0.
 */
#include "ui/register/TfrmPrzyjecieSrodka.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "depreciation/GlobalPlan.h"
#include "operations/EventQueries.h"
#include "operations/GlobalPlanInputs.h"
#include "register/AssetCard.h"
#include "register/AssetCardViews.h"
#include "register/AssetFields.h"
#include "store/Workplace.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"
#include "ui/grid/TFloatEdit.h"
#include "ui/register/CardPickers.h"
#include "ui/register/CardPlanPanel.h"
#include "ui/register/CardTaxFilePanel.h"
#include "ui/register/CardWidgets.h"
#include "ui/register/GlobalPlanPanel.h"
#include "ui/register/PurchaseDocumentsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Index 0 is January; the box at index m stands for bit m of the months mask.
const QStringList kMonthNames{
    QStringLiteral("Styczeń"),     QStringLiteral("Luty"),     QStringLiteral("Marzec"),
    QStringLiteral("Kwiecień"),    QStringLiteral("Maj"),      QStringLiteral("Czerwiec"),
    QStringLiteral("Lipiec"),      QStringLiteral("Sierpień"), QStringLiteral("Wrzesień"),
    QStringLiteral("Październik"), QStringLiteral("Listopad"), QStringLiteral("Grudzień")};

// A position in this list is both the ID of a frequency radio button and the code written to the
// card.
const QStringList kFrequencies{QString(kMonthly), QString(kQuarterly), QString(kYearly)};

// A field that only shows a value: not reached by the keyboard, on the window's colour.
void showOnly(QLineEdit* edit)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    edit->setPalette(p);
}

QString kindSuffix(Kind kind)
{
    // The suffix is appended to object names so that book and tax controls get distinct names.
    return kind == Kind::Book ? QStringLiteral("B") : QStringLiteral("P");
}

CardControl controlOf(const QString& column)
{
    // A column unknown to CardFieldOf is treated as Computed, so showField leaves its enabled
    // state alone.
    const auto f = CardFieldOf(column);
    return f ? f->control : CardControl::Computed;
}

// The value a field holds, as the card keeps it: nothing for an empty field.
QVariant readField(QWidget* w, CardControl control)
{
    if (auto* date = qobject_cast<CardDateEdit*>(w)) {
        const QDate d = date->value();
        // An invalid date reads as null, the same as an empty date.
        return d.isValid() ? QVariant(d) : QVariant();
    }
    auto* line = qobject_cast<QLineEdit*>(w);
    if (!line)
        return {};
    // Blank or all-space text reads as null, so clearing a field stores nothing rather than an
    // empty string.
    const QString text = line->text().trimmed();
    if (text.isEmpty())
        return {};
    if (control == CardControl::Amount || control == CardControl::Number) {
        double value = 0;
        // Text that ParseAmount rejects also reads as null, the same as an empty field.
        return ParseAmount(text, &value) ? QVariant(value) : QVariant();
    }
    if (control == CardControl::Integer)
        return text.toLongLong();
    // Trimming is used only for the emptiness check; the stored text keeps its spaces, so " AB "
    // is stored as " AB ".
    return line->text();
}

bool sameValue(const QVariant& typed, const QVariant& held, CardControl control)
{
    // Amounts match only when both are null or both are set and equal after RoundAmount(4, …); a
    // typed null and a held 0 differ.
    if (control == CardControl::Amount || control == CardControl::Number)
        return typed.isNull() == held.isNull() &&
               RoundAmount(4, typed.toDouble()) == RoundAmount(4, held.toDouble());
    if (control == CardControl::Date)
        return typed.toDate() == held.toDate();
    // Other values match on their string form and on null-ness, so an empty string and a null
    // differ.
    return typed.toString() == held.toString() && typed.isNull() == held.isNull();
}

} // namespace

TfrmPrzyjecieSrodka::TfrmPrzyjecieSrodka(Workplace& workplace, AssetCard& card,
                                         CardPickers& pickers, QWidget* parent)
    : QDialog(parent), m_workplace(workplace), m_card(card), m_pickers(pickers)
{
    setObjectName(QStringLiteral("frmPrzyjecieSrodka"));
    setWindowTitle(card.caption());
    pgcKarta = new QTabWidget;
    pgcKarta->setObjectName(QStringLiteral("pgcKarta"));
    pgcKarta->addTab(buildRegistration(), QStringLiteral("Dane ewidencyjne"));
    pgcKarta->addTab(buildDepreciation(), QStringLiteral("Amortyzacja"));
    // The plan, events and global tabs are kept so that showCard can show or hide them by access
    // and by the card.
    m_planTab = buildYearPlan();
    pgcKarta->addTab(m_planTab, QStringLiteral("Roczny plan amortyzacji"));
    m_eventsTab = buildEvents();
    pgcKarta->addTab(m_eventsTab, QStringLiteral("Wydarzenia"));
    // Last, so that the tabs before it keep their places.
    m_globalTab = buildGlobalPlan();
    pgcKarta->addTab(m_globalTab, QStringLiteral("Globalny plan amortyzacji"));
    // The tax file panel is added after the global plan tab, as the last tab.
    m_taxFileTab = new CardTaxFilePanel(card, workplace.messages);
    pgcKarta->addTab(m_taxFileTab, QStringLiteral("Dane do JPK_ST_KR"));

    const DialogButtons buttons =
        MakeDialogButtons(this, QStringLiteral("&Zapisz"), QStringLiteral("&Anuluj"));
    m_save = buttons.confirm;
    connect(m_save, &QPushButton::clicked, this, &TfrmPrzyjecieSrodka::save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcKarta);
    layout->addLayout(buttons.row);
    PrepareDataEntryDialog(this);
    // fillEvents also fills the year plan panels, which buildYearPlan created above.
    showCard();
    fillEvents();
    // The global plans are computed each time their tab becomes current, not when the window is
    // built.
    connect(pgcKarta, &QTabWidget::currentChanged, this, [this](int index) {
        if (pgcKarta->widget(index) == m_globalTab)
            showGlobalPlans();
    });
}

TfrmPrzyjecieSrodka::~TfrmPrzyjecieSrodka() = default;

QWidget* TfrmPrzyjecieSrodka::addField(const QString& column, QWidget* widget)
{
    // Registers the widget in both directions: by column for showField and save, and by widget for
    // the focus-out commit.
    widget->setObjectName(CardFieldName(column));
    m_fields.insert(column, widget);
    m_columns.insert(widget, column);
    widget->installEventFilter(this);
    return widget;
}

QWidget* TfrmPrzyjecieSrodka::lineField(const QString& column, int maxLength)
{
    auto* edit = new QLineEdit;
    edit->setMaxLength(maxLength);
    return addField(column, edit);
}

QWidget* TfrmPrzyjecieSrodka::amountField(const QString& column, bool signedAmount)
{
    auto* edit = new TFloatEdit;
    edit->Signed = signedAmount;
    // A disabled amount stays readable.
    edit->ColorDisabled = edit->palette().color(QPalette::Disabled, QPalette::Text);
    edit->setMinimumWidth(110);
    return addField(column, edit);
}

QWidget* TfrmPrzyjecieSrodka::dateField(const QString& column)
{
    return addField(column, new CardDateEdit);
}

// The field takes the stretch. The button, when given, becomes a narrow "..." button reachable by
// Tab. The text, such as "PLN", follows as a plain label.
QWidget* TfrmPrzyjecieSrodka::withButton(QWidget* field, QPushButton* button, const QString& text)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    if (button) {
        button->setText(QStringLiteral("..."));
        button->setFixedWidth(28);
        button->setFocusPolicy(Qt::TabFocus);
        row->addWidget(button);
    }
    if (!text.isEmpty())
        row->addWidget(new QLabel(text));
    return box;
}

QWidget* TfrmPrzyjecieSrodka::buildRegistration()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tshDaneEwidencyjne"));
    auto* grid = new QGridLayout(page);
    int row = 0;
    const auto add = [&](const QString& label, const QString& column, QWidget* shown) {
        // The label is linked to the registered field of the column even when a wrapper box is
        // shown. A column with no registered field, such as IDUZYT or IDRODZ, links to the shown
        // widget instead.
        QWidget* labelled = m_fields.value(column, shown);
        grid->addWidget(FieldLabel(label, labelled), row, 0);
        grid->addWidget(shown, row++, 1);
    };
    const auto button = [&](const QString& column, void (TfrmPrzyjecieSrodka::*slot)()) {
        auto* b = new QPushButton;
        b->setObjectName(QStringLiteral("btn") + column);
        connect(b, &QPushButton::clicked, this, slot);
        // Buttons are kept by column so that showCard can enable each one with the card's rule for
        // that column.
        m_buttons.insert(column, b);
        return b;
    };
    const auto shownName = [&](QLineEdit*& edit, const QString& name) {
        edit = new QLineEdit;
        edit->setObjectName(name);
        showOnly(edit);
        return edit;
    };

    add(QStringLiteral("Określenie :"), QStringLiteral("OKRESLENIE"),
        lineField(QStringLiteral("OKRESLENIE"), 40));
    add(QStringLiteral("Data zakupu :"), QStringLiteral("DATA_NABYCIA"),
        dateField(QStringLiteral("DATA_NABYCIA")));
    QWidget* proof = lineField(QStringLiteral("DOWOD_NABYCIA"), 20);
    add(QStringLiteral("Nr dowodu zakupu :"), QStringLiteral("DOWOD_NABYCIA"),
        withButton(proof, button(QStringLiteral("DOWOD_NABYCIA"),
                                 &TfrmPrzyjecieSrodka::purchaseDocuments)));
    add(QStringLiteral("Data przyjęcia do użytkowania :"), QStringLiteral("DATA_PRZYJ"),
        dateField(QStringLiteral("DATA_PRZYJ")));
    add(QStringLiteral("Numer ewidencyjny :"), QStringLiteral("NUMER_EWID"),
        lineField(QStringLiteral("NUMER_EWID"), 20));
    add(QStringLiteral("Numer fabryczny :"), QStringLiteral("NUMER_FABRYCZNY"),
        lineField(QStringLiteral("NUMER_FABRYCZNY"), 30));
    QWidget* symbol = lineField(QStringLiteral("KRST"), 4);
    add(QStringLiteral("Numer KŚT :"), QStringLiteral("KRST"),
        withButton(symbol, button(QStringLiteral("KRST"), &TfrmPrzyjecieSrodka::chooseSymbol)));
    // The place and kind are shown by name only and are never registered as fields. They change
    // only through their "..." buttons, never through commit.
    shownName(m_place, QStringLiteral("edtMiejsce"));
    add(QStringLiteral("Miejsce użytkowania :"), QStringLiteral("IDUZYT"),
        withButton(m_place, button(QStringLiteral("IDUZYT"), &TfrmPrzyjecieSrodka::choosePlace)));
    shownName(m_kindName, QStringLiteral("edtRodzaj"));
    add(QStringLiteral("Rodzaj środka trwałego :"), QStringLiteral("IDRODZ"),
        withButton(m_kindName, button(QStringLiteral("IDRODZ"), &TfrmPrzyjecieSrodka::chooseKind)));
    add(QStringLiteral("Numer analityki :"), QStringLiteral("NR_ANALIT"),
        lineField(QStringLiteral("NR_ANALIT"), 16));
    auto* quantity = qobject_cast<QLineEdit*>(lineField(QStringLiteral("ILOSC"), 9));
    // Up to 999999999 fits the nine characters the field allows.
    quantity->setValidator(new QIntValidator(0, 999999999, quantity));
    add(QStringLiteral("Ilość :"), QStringLiteral("ILOSC"), quantity);
    add(QStringLiteral("Uwagi :"), QStringLiteral("UWAGI"),
        lineField(QStringLiteral("UWAGI"), 100));
    shownName(m_kstVersion, QStringLiteral("edtKstVer"));
    add(QStringLiteral("Tabela KŚT :"), QStringLiteral("KST_VER"), m_kstVersion);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    return page;
}

QWidget* TfrmPrzyjecieSrodka::buildDepreciation()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tshAmortyzacja"));
    cbxPodatkowa = new QCheckBox(QStringLiteral("Amortyzacja Podatkowa"));
    cbxPodatkowa->setObjectName(QStringLiteral("cbxPodatkowa"));
    cbxPodatkowa->setToolTip(QStringLiteral("Właczenie / wyłączenie amortyzacji podatkowej"));
    connect(cbxPodatkowa, &QCheckBox::clicked, this,
            [this](bool on) { run([&] { m_card.setTaxOn(on); }); });
    auto* columns = new QHBoxLayout;
    columns->addWidget(buildKindColumn(Kind::Book), 1, Qt::AlignTop);
    m_taxColumn = buildKindColumn(Kind::Tax);
    columns->addWidget(m_taxColumn, 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(cbxPodatkowa);
    layout->addLayout(columns);
    layout->addStretch();
    return page;
}

QGroupBox* TfrmPrzyjecieSrodka::buildKindColumn(Kind kind)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    const QString suffix = kindSuffix(kind);
    // The controls are stored per kind so that handlers and showKindChoices can find them again
    // through of(kind).
    KindControls& k = of(kind);
    auto* box = new QGroupBox(kind == Kind::Book ? QStringLiteral("Amortyzacja księgowa")
                                                 : QStringLiteral("Amortyzacja podatkowa"));
    box->setObjectName(QStringLiteral("pnlAmortyzacja") + suffix);
    auto* grid = new QGridLayout;
    int row = 0;
    const auto add = [&](const QString& label, QWidget* field, QWidget* shown = nullptr) {
        grid->addWidget(FieldLabel(label, field), row, 0);
        grid->addWidget(shown ? shown : field, row++, 1);
    };
    const auto computed = [&](const QString& column) {
        auto* edit = qobject_cast<TFloatEdit*>(amountField(column, true));
        showOnly(edit);
        return edit;
    };

    add(QStringLiteral("Data rozpoczęcia amortyzacji :"), dateField(c.realStart));
    add(QStringLiteral("Data rozp. amort. w programie :"), dateField(c.start));
    QWidget* initial = amountField(c.initialValue);
    add(QStringLiteral("Wartość początkowa :"), initial,
        withButton(initial, nullptr, QStringLiteral("PLN")));
    QWidget* current = amountField(c.currentValue);
    add(QStringLiteral("Zakt. wartość początkowa :"), current,
        withButton(current, nullptr, QStringLiteral("PLN")));
    k.method = new QComboBox;
    k.method->setObjectName(QStringLiteral("cmbMetoda") + suffix);
    // activated fires only on user choice, not on the refill in showKindChoices. The method code
    // comes from the item data.
    connect(k.method, &QComboBox::activated, this, [this, kind](int i) {
        const QString code = of(kind).method->itemData(i).toString();
        run([&] { m_card.setMethod(kind, code); });
    });
    add(QStringLiteral("Metoda amortyzacji :"), k.method);
    add(QStringLiteral("Stawka amortyzacji [%] :"), amountField(c.rate));
    add(QStringLiteral("Współczynnik :"), amountField(c.coefficient));
    add(QStringLiteral("Dotychczasowe umorzenie :"), computed(c.accumulated));
    add(QStringLiteral("Zakt dotychczasowe umorzenie :"), computed(c.revalued));
    k.opening = new QCheckBox(QStringLiteral("Bilans Otwarcia"));
    k.opening->setObjectName(QStringLiteral("cbxBilans") + suffix);
    connect(k.opening, &QCheckBox::clicked, this,
            [this, kind](bool on) { run([&] { m_card.setOpeningBalance(kind, on); }); });
    grid->addWidget(k.opening, row++, 0, 1, 2);
    add(QStringLiteral("Umorzenie na pocz. roku :"), amountField(c.openingAmount, true));
    add(QStringLiteral("Ulga inwestycyjna :"), amountField(c.relief, true));
    add(QStringLiteral("Odpisy aktualizujące :"), computed(c.writeDowns));
    k.afterWriteDowns = new QLineEdit;
    k.afterWriteDowns->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    k.afterWriteDowns->setObjectName(QStringLiteral("edtPoOdpisach") + suffix);
    showOnly(k.afterWriteDowns);
    add(QStringLiteral("Wartość po odpisach :"), k.afterWriteDowns);
    k.oneOffMode = new QComboBox;
    k.oneOffMode->setObjectName(QStringLiteral("cmbOdpisTryb") + suffix);
    k.oneOffMode->addItems({QStringLiteral("Nie stosuje się"), QStringLiteral("Jednorazowo"),
                            QStringLiteral("Miesięcznie")});
    connect(k.oneOffMode, &QComboBox::activated, this,
            [this, kind](int mode) { run([&] { m_card.setOneOffMode(kind, mode); }); });
    add(QStringLiteral("Odpis początkowy 30% :"), k.oneOffMode);
    k.recalculate = new QPushButton(QStringLiteral("Przelicz"));
    k.recalculate->setObjectName(QStringLiteral("btnPrzelicz") + suffix);
    k.recalculate->setToolTip(QStringLiteral("Wyliczenie kwoty odpisu jednorazowego"));
    connect(k.recalculate, &QPushButton::clicked, this, [this, kind] {
        run([&] {
            // A refusal from the recalculation is shown as an error; the card is redisplayed by
            // run either way.
            if (const auto refusal = m_card.recalculateOneOff(kind))
                m_workplace.messages.error(*refusal);
        });
    });
    QWidget* amount = amountField(c.oneOffAmount, true);
    auto* amountRow = new QWidget;
    auto* amountLayout = new QHBoxLayout(amountRow);
    amountLayout->setContentsMargins(0, 0, 0, 0);
    amountLayout->addWidget(amount, 1);
    amountLayout->addWidget(k.recalculate);
    add(QStringLiteral("Kwota odpisu :"), amount, amountRow);
    grid->setColumnStretch(1, 1);

    k.frequencyBox = new QGroupBox(QStringLiteral("Częstotliwość odpisów amortyzacyjnych"));
    k.frequencyBox->setObjectName(QStringLiteral("rgrCzestotliwosc") + suffix);
    k.frequency = new QButtonGroup(k.frequencyBox);
    auto* frequencyRow = new QHBoxLayout(k.frequencyBox);
    const QStringList names{QStringLiteral("Miesięczne"), QStringLiteral("Kwartalne"),
                            QStringLiteral("Roczne")};
    for (int i = 0; i < names.size(); ++i) {
        auto* radio = new QRadioButton(names[i]);
        radio->setObjectName(QStringLiteral("rbn") + kFrequencies[i] + suffix);
        // Button IDs 0 to 2 match the positions in kFrequencies.
        k.frequency->addButton(radio, i);
        frequencyRow->addWidget(radio);
    }
    connect(k.frequency, &QButtonGroup::idClicked, this, [this, kind](int i) {
        run([&] { m_card.setFrequency(kind, kFrequencies.value(i)); });
    });

    k.monthsBox = new QGroupBox(QStringLiteral("Miesiące amortyzacji"));
    k.monthsBox->setObjectName(QStringLiteral("grpMiesiace") + suffix);
    auto* monthsGrid = new QGridLayout(k.monthsBox);
    for (int m = 0; m < 12; ++m) {
        auto* box = new QCheckBox(kMonthNames[m]);
        box->setObjectName(QStringLiteral("cbxMiesiac%1").arg(m + 1) + suffix);
        k.months << box;
        // Four rows by three columns, filled down each column: June (m = 5) goes to row 1, column
        // 1.
        monthsGrid->addWidget(box, m % 4, m / 4);
        connect(box, &QCheckBox::clicked, this, [this, kind] {
            // The mask is rebuilt from all twelve boxes, with bit i for month i+1: January and
            // March checked give 1 | 4 = 5.
            int mask = 0;
            for (int i = 0; i < 12; ++i)
                if (of(kind).months[i]->isChecked())
                    mask |= 1 << i;
            run([&] { m_card.setMonths(kind, mask); });
        });
    }
    // These controls go into m_fields only, not m_columns. Focus loss therefore never commits them
    // and the showField loop skips them; showKindChoices fills them, and save can still focus them
    // by column.
    m_fields.insert(c.months, k.monthsBox);
    m_fields.insert(c.frequency, k.frequencyBox);
    m_fields.insert(c.method, k.method);
    m_fields.insert(c.oneOffMode, k.oneOffMode);
    m_fields.insert(c.openingFlag, k.opening);

    auto* layout = new QVBoxLayout(box);
    layout->addLayout(grid);
    layout->addWidget(k.frequencyBox);
    layout->addWidget(k.monthsBox);
    return box;
}

QWidget* TfrmPrzyjecieSrodka::buildYearPlan()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tshPlanRoczny"));
    auto* row = new QHBoxLayout(page);
    for (const Kind kind : {Kind::Book, Kind::Tax}) {
        of(kind).plan = new CardPlanPanel(kind);
        row->addWidget(of(kind).plan, 1);
    }
    return page;
}

QWidget* TfrmPrzyjecieSrodka::buildGlobalPlan()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tshPlanGlobalny"));
    auto* row = new QHBoxLayout(page);
    for (const Kind kind : {Kind::Book, Kind::Tax}) {
        of(kind).globalPlan = new GlobalPlanPanel(kind, m_workplace.messages);
        row->addWidget(of(kind).globalPlan, 1);
    }
    // Each panel is given the other as its partner.
    of(Kind::Book).globalPlan->setPartner(of(Kind::Tax).globalPlan);
    of(Kind::Tax).globalPlan->setPartner(of(Kind::Book).globalPlan);
    return page;
}

void TfrmPrzyjecieSrodka::showGlobalPlans()
{
    const Row asset = m_card.savedRow();
    for (const Kind kind : {Kind::Book, Kind::Tax}) {
        GlobalPlanPanel* panel = of(kind).globalPlan;
        // Each panel starts hidden and is shown only when the card has a global plan for that kind
        // and gives no refusal.
        panel->setVisible(false);
        panel->setScaleChoiceVisible(m_card.taxOn());
        if (!m_card.globalPlanOf(kind))
            continue;
        if (const auto refusal = m_card.globalPlanRefusal(kind)) {
            m_workplace.messages.error(*refusal);
            continue;
        }
        panel->setVisible(true);
        try {
            // The plan is computed from the card's saved row, not from values still being edited.
            // If computing throws, the panel is hidden again and the error is reported.
            panel->showPlan(ComputeGlobalPlan(ReadGlobalPlanInput(m_workplace.firm, asset, kind)));
        } catch (const VornError& e) {
            panel->hide();
            m_workplace.messages.error(e);
        }
    }
}

QWidget* TfrmPrzyjecieSrodka::buildEvents()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tshWydarzenia"));
    m_events = new QStandardItemModel(0, 5, this);
    m_events->setHorizontalHeaderLabels({QStringLiteral("Z"), QStringLiteral("TYP WYDARZENIA"),
                                         QStringLiteral("DATA"), QStringLiteral("KWOTA KS."),
                                         QStringLiteral("KWOTA POD.")});
    auto* sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(m_events);
    // The proxy sorts by the UserRole data that fillEvents stores: the type code, the date and the
    // raw amounts.
    sorted->setSortRole(Qt::UserRole);
    grdWydarzenia = new QTableView;
    grdWydarzenia->setObjectName(QStringLiteral("grdWydarzenia"));
    grdWydarzenia->setModel(sorted);
    grdWydarzenia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdWydarzenia->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdWydarzenia->verticalHeader()->hide();
    grdWydarzenia->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdWydarzenia->setColumnWidth(0, 28);
    // The events sort by their date and by their type.
    connect(grdWydarzenia->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [sorted](int column) {
                // Only the type and date columns sort. A click on the column already sorted
                // ascending sorts it descending; any other click sorts ascending. Date clicked
                // three times gives ascending, descending, ascending.
                if (column != 1 && column != 2)
                    return;
                const bool again = sorted->sortColumn() == column;
                sorted->sort(column, again && sorted->sortOrder() == Qt::AscendingOrder
                                         ? Qt::DescendingOrder
                                         : Qt::AscendingOrder);
            });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grdWydarzenia);
    return page;
}

void TfrmPrzyjecieSrodka::fillEvents()
{
    // The rows are cleared first, so each call rebuilds the whole list.
    m_events->removeRows(0, m_events->rowCount());
    const auto amount = [](const std::optional<double>& value) {
        auto* item = new QStandardItem(value ? FormatAmount(*value) : QString());
        // A missing amount sorts as 0.
        item->setData(value ? *value : 0.0, Qt::UserRole);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    for (const CardEventLine& line : CardEventLines(m_workplace.firm, m_card.facts().events)) {
        auto* booked = new QStandardItem(line.booked ? QStringLiteral("✓") : QString());
        booked->setTextAlignment(Qt::AlignCenter);
        auto* type = new QStandardItem(EventText(&line.event));
        // The type sorts by its TYP code, not by its shown text.
        type->setData(line.event.integer(QStringLiteral("TYP")), Qt::UserRole);
        const QDate day = line.event.date(QStringLiteral("DATA1"));
        auto* date = new QStandardItem(FormatDate(day));
        date->setData(day, Qt::UserRole);
        m_events->appendRow({booked, type, date, amount(line.book), amount(line.tax)});
    }
    grdWydarzenia->resizeColumnToContents(2);
    for (const Kind kind : {Kind::Book, Kind::Tax})
        of(kind).plan->showPlan(m_card.asset(),
                                CardYearPlan(m_workplace.firm, m_card.id(), kind,
                                             m_workplace.year.Year, m_card.facts().fiscalYears));
}

void TfrmPrzyjecieSrodka::showField(const QString& column)
{
    QWidget* w = m_fields.value(column);
    const CardControl control = controlOf(column);
    const QVariant value = m_card.asset().value(column);
    // Signals are blocked so that filling the widget does not reach any handlers.
    const QSignalBlocker block(w);
    if (auto* date = qobject_cast<CardDateEdit*>(w)) {
        date->setValue(value.isNull() ? QDate() : m_card.asset().date(column));
    } else if (auto* amount = qobject_cast<TFloatEdit*>(w)) {
        if (value.isNull() || !value.isValid())
            amount->clear();
        else
            amount->setValue(value.toDouble());
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(value.isNull() ? QString() : value.toString());
    }
    // Fields whose control is Computed keep whatever enabled state they already have.
    if (control != CardControl::Computed)
        w->setEnabled(m_card.enabled(column));
}

void TfrmPrzyjecieSrodka::showKindChoices(Kind kind)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    const Row& a = m_card.asset();
    KindControls& k = of(kind);
    {
        const QSignalBlocker block(k.method);
        k.method->clear();
        QStringList codes = m_card.methodCodes();
        const QString current = a.str(c.method);
        // A stored method code not offered by the card is appended, so the asset's current method
        // can still be shown.
        if (!current.isEmpty() && !codes.contains(current))
            codes << current;
        for (const QString& code : codes)
            k.method->addItem(MethodName(code), code);
        // An empty or unknown code gives index -1, which leaves the combo box with no current
        // item.
        k.method->setCurrentIndex(k.method->findData(current));
        k.method->setEnabled(m_card.enabled(c.method));
    }
    {
        const QSignalBlocker block(k.oneOffMode);
        // The stored integer is the combo index: 0 not applied, 1 one-off, 2 monthly.
        k.oneOffMode->setCurrentIndex(static_cast<int>(a.integer(c.oneOffMode)));
        k.oneOffMode->setEnabled(m_card.enabled(c.oneOffMode));
    }
    // An unknown frequency code gives -1, button(-1) gives null, and the previously checked button
    // stays as it was.
    const int frequency = static_cast<int>(kFrequencies.indexOf(a.str(c.frequency)));
    // setChecked does not emit clicked or idClicked, so these refills call none of the card
    // setters.
    if (QAbstractButton* b = k.frequency->button(frequency))
        b->setChecked(true);
    k.frequencyBox->setEnabled(m_card.enabled(c.frequency));
    const int mask = static_cast<int>(a.integer(c.months));
    for (int m = 0; m < 12; ++m)
        k.months[m]->setChecked(mask & (1 << m));
    k.monthsBox->setEnabled(m_card.enabled(c.months));
    // Only "T" counts as an opening balance.
    k.opening->setChecked(a.str(c.openingFlag) == QLatin1String("T"));
    k.opening->setEnabled(m_card.enabled(c.openingFlag));
    k.recalculate->setEnabled(m_card.enabled(c.oneOffAmount));
    k.afterWriteDowns->setText(FormatAmount(m_card.valueAfterWriteDowns(kind)));
}

void TfrmPrzyjecieSrodka::showCard()
{
    // Every registered column is refilled from the card on each call.
    for (auto it = m_columns.constBegin(); it != m_columns.constEnd(); ++it)
        showField(it.value());
    for (const Kind kind : {Kind::Book, Kind::Tax})
        showKindChoices(kind);
    const Row& a = m_card.asset();
    m_place->setText(
        PlaceName(m_workplace.firm, a.value(QStringLiteral("IDUZYT")), PlaceView::EditedAsset));
    m_kindName->setText(KindName(m_workplace.firm, a.value(QStringLiteral("IDRODZ"))));
    m_kstVersion->setText(KstVersionText(a.value(QStringLiteral("KST_VER"))));
    for (auto it = m_buttons.constBegin(); it != m_buttons.constEnd(); ++it)
        it.value()->setEnabled(m_card.enabled(it.key()));
    cbxPodatkowa->setChecked(m_card.taxOn());
    cbxPodatkowa->setEnabled(m_card.access().taxSwitch && !m_card.readOnly());
    m_taxColumn->setVisible(m_card.taxOn());
    of(Kind::Tax).plan->setVisible(m_card.taxOn());
    // The tax amount column of the events table is hidden while tax depreciation is off.
    grdWydarzenia->setColumnHidden(4, !m_card.taxOn());
    pgcKarta->setTabVisible(pgcKarta->indexOf(m_planTab), m_card.access().yearPlanTab);
    pgcKarta->setTabVisible(pgcKarta->indexOf(m_eventsTab), m_card.access().eventsTab);
    pgcKarta->setTabVisible(pgcKarta->indexOf(m_globalTab), m_card.globalPlanTab());
    m_taxFileTab->showCard();
    m_save->setEnabled(!m_card.readOnly());
    setWindowTitle(m_card.caption());
}

bool TfrmPrzyjecieSrodka::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // A date field is not left while its "Błędna data." box or its calendar is up.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (qobject_cast<DateField*>(watched) &&
            (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason))
            return QDialog::eventFilter(watched, event);
        // Only widgets registered through addField map to a column; other widgets give an empty
        // string.
        const QString column = m_columns.value(static_cast<QWidget*>(watched));
        if (!column.isEmpty())
            // After the field itself has taken in what was typed.
            QTimer::singleShot(0, this, [this, column] { commit(column); });
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPrzyjecieSrodka::commit(const QString& column)
{
    // m_busy blocks commits during run, for example when focus leaves a field because a message
    // box opens. Disabled columns are never written.
    if (m_busy || !m_card.enabled(column))
        return;
    QWidget* w = m_fields.value(column);
    const CardControl control = controlOf(column);
    const QVariant typed = readField(w, control);
    // An unchanged value calls neither set nor leave, so merely passing through a field has no
    // effect on the card.
    if (sameValue(typed, m_card.asset().value(column), control))
        return;
    std::optional<QString> refusal;
    run([&] {
        m_card.set(column, typed);
        // leave runs right after set and returns the refusal for this column, if there is one.
        refusal = m_card.leave(column);
    });
    if (!refusal)
        return;
    // The symbol is looked up and not found: told as a notice; the rest as errors.
    if (column == QLatin1String("KRST"))
        m_workplace.messages.information(*refusal);
    else
        m_workplace.messages.error(*refusal);
    // Moving the focus back is deferred to the next event-loop turn, after the focus change that
    // caused this commit.
    QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

void TfrmPrzyjecieSrodka::run(const std::function<void()>& action)
{
    // showCard runs after the action whether or not it threw a VornError, so the widgets show the
    // card's state rather than any text that was refused.
    m_busy = true;
    try {
        action();
    } catch (const VornError& e) {
        m_workplace.messages.error(e);
    }
    m_busy = false;
    showCard();
}

void TfrmPrzyjecieSrodka::choosePlace()
{
    if (const auto place =
            m_pickers.choosePlace(this, m_card.asset().integer(QStringLiteral("IDUZYT"))))
        run([&] { m_card.choosePlace(*place); });
}

void TfrmPrzyjecieSrodka::chooseKind()
{
    if (const auto kind =
            m_pickers.chooseKind(this, m_card.asset().integer(QStringLiteral("IDRODZ"))))
        run([&] { m_card.chooseKind(*kind); });
}

void TfrmPrzyjecieSrodka::chooseSymbol()
{
    // The picker starts on the current KRST symbol; a cancelled picker changes nothing.
    const auto symbol = m_pickers.chooseSymbol(this, m_card.asset().str(QStringLiteral("KRST")));
    if (!symbol)
        return;
    std::optional<QString> refusal;
    run([&] { refusal = m_card.chooseSymbol(*symbol); });
    if (!refusal)
        return;
    m_workplace.messages.information(*refusal);
    // A refused symbol is told as a notice, and the focus moves to the KRST field.
    m_fields.value(QStringLiteral("KRST"))->setFocus();
}

void TfrmPrzyjecieSrodka::purchaseDocuments()
{
    TfrmWyborDowodu documents(m_card, m_workplace.messages, this);
    documents.exec();
    // The card is redisplayed after the documents dialog, however that dialog was closed.
    showCard();
}

void TfrmPrzyjecieSrodka::save()
{
    // What the focused field holds counts, also when the keyboard reached the button.
    if (const QString column = m_columns.value(focusWidget()); !column.isEmpty())
        commit(column);
    CardSaveResult result;
    run([&] { result = m_card.save(); });
    if (result.saved) {
        accept();
        return;
    }
    if (QWidget* w = m_fields.value(result.declined)) {
        // A declined column switches to the tab that CardFieldOf gives for it, then focuses its
        // field.
        pgcKarta->setCurrentIndex(static_cast<int>(CardFieldOf(result.declined)->tab));
        w->setFocus();
    }
    if (!result.refusal)
        return;
    // The refusal message is shown; its field, if registered, is focused on the tab the refusal
    // names.
    m_workplace.messages.error(result.refusal->message);
    if (QWidget* w = m_fields.value(result.refusal->field)) {
        pgcKarta->setCurrentIndex(static_cast<int>(result.refusal->tab));
        w->setFocus();
    }
}

void TfrmPrzyjecieSrodka::reject()
{
    // The focused field is committed first; the card's cancel then decides whether the window
    // closes.
    if (const QString column = m_columns.value(focusWidget()); !column.isEmpty())
        commit(column);
    if (m_card.cancel())
        QDialog::reject();
}

qint64 ShowAssetCard(QWidget* parent, Workplace& workplace, CardPickers& pickers,
                     const CardOpening& opening)
{
    try {
        auto card = AssetCard::Open(workplace, opening);
        // When Open gives no card, no window is shown and the result is 0.
        if (!card)
            return 0;
        TfrmPrzyjecieSrodka window(workplace, *card, pickers, parent);
        // A cancelled window, like a thrown error, gives 0.
        if (window.exec() == QDialog::Accepted)
            return card->id();
    } catch (const VornError& e) {
        workplace.messages.error(e);
    }
    return 0;
}

} // namespace vorn
