/*
 * Shows the book and the tax plans of AnnualPlans as two grid pages, each over its own
 * PlanSheetModel, with four labels describing the current asset of the active page. Each grid
 * marks rows into the plans' mark set for its kind, keyed by ID_SRODKA. When the current row of
 * one grid moves, follow moves the other grid to the same asset, guarded against re-entry.
 * Switching pages points the search button at the new grid and refreshes the labels. Saving,
 * editing an amount and cancelling all go through AnnualPlans, which decides whether the dialog
 * may close.
 */
#include "ui/plans/TfrmPlany.h"

#include "common/Messages.h"
#include "operations/AnnualPlans.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/ExportGridToText.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/grid/TGridSearch.h"
#include "ui/host/HelpWindow.h"
#include "ui/plans/PlanSheetModel.h"
#include "ui/plans/TfrmEdPlanAmort.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Width of the asset name column, in pixels.
constexpr int kNameWidth = 230;
// Smallest width of each amount column; a wider header title wins.
constexpr int kAmountWidth = 92;

// Bold value label with a minimum width, so the four labels keep their place when their text is
// empty.
QLabel* valueLabel(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setMinimumWidth(90);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

TfrmPlany::TfrmPlany(AnnualPlans& plans, UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_plans(plans), m_messages(messages)
{
    setObjectName(QStringLiteral("frmPlany"));
    setWindowTitle(plans.caption());
    // Only correction mode gets the "&Edycja" button; in determination mode btnEdycja stays
    // nullptr.
    const bool correction = plans.mode() == PlanMode::Correction;

    lblMetoda = valueLabel(QStringLiteral("lblMetoda"));
    lblWspolczynnik = valueLabel(QStringLiteral("lblWspolczynnik"));
    lblStawka = valueLabel(QStringLiteral("lblStawka"));
    lblCzestotliwosc = valueLabel(QStringLiteral("lblCzestotliwosc"));
    auto* labels = new QGridLayout;
    labels->addWidget(new QLabel(QStringLiteral("Metoda amortyzacji :")), 0, 0);
    labels->addWidget(lblMetoda, 0, 1);
    labels->addWidget(new QLabel(QStringLiteral("Współczynnik :")), 0, 2);
    labels->addWidget(lblWspolczynnik, 0, 3);
    labels->addWidget(new QLabel(QStringLiteral("Stawka :")), 1, 0);
    labels->addWidget(lblStawka, 1, 1);
    labels->addWidget(new QLabel(QStringLiteral("Częstotliwość odpisów :")), 1, 2);
    labels->addWidget(lblCzestotliwosc, 1, 3);
    labels->setColumnStretch(4, 1);

    // Both models read the same AnnualPlans object; they differ only by the kind they show.
    m_bookModel = new PlanSheetModel(plans, Kind::Book, this);
    m_taxModel = new PlanSheetModel(plans, Kind::Tax, this);
    pglPlany = new QTabWidget;
    pglPlany->setObjectName(QStringLiteral("pglPlany"));
    tbsPlanBilansowy = new QWidget;
    tbsPlanBilansowy->setObjectName(QStringLiteral("tbsPlanBilansowy"));
    tbsPlanPodatkowy = new QWidget;
    tbsPlanPodatkowy->setObjectName(QStringLiteral("tbsPlanPodatkowy"));
    dbgPlanBilansowy = makeGrid(Kind::Book, m_bookModel);
    dbgPlanPodatkowy = makeGrid(Kind::Tax, m_taxModel);
    (new QVBoxLayout(tbsPlanBilansowy))->addWidget(dbgPlanBilansowy);
    (new QVBoxLayout(tbsPlanPodatkowy))->addWidget(dbgPlanPodatkowy);
    // The first row is made current before the currentChanged connection exists, so this start
    // does not run follow. With an empty model there is no current index, and the labels stay
    // empty.
    for (Kind kind : {Kind::Book, Kind::Tax}) {
        if (model(kind)->rowCount() > 0)
            grid(kind)->setCurrentIndex(model(kind)->index(0, PlanSheetModel::ColName));
        connect(grid(kind)->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, kind] { follow(kind); });
    }
    pglPlany->addTab(tbsPlanBilansowy, QStringLiteral("Amortyzacja księgowa"));
    pglPlany->addTab(tbsPlanPodatkowy, QStringLiteral("Amortyzacja podatkowa"));

    QToolButton* mark = tool(QStringLiteral("Zaznacz"),
                             QStringLiteral("Zaznaczanie / odznaczanie bieżącej pozycji w tabeli "
                                            "(Spacja)"));
    QToolButton* markAll = tool(QStringLiteral("+"), QStringLiteral("Zaznacz wszystko (+)"));
    QToolButton* unmarkAll = tool(QStringLiteral("-"), QStringLiteral("Odznacz wszystko (-)"));
    sbnSzukaj = new TGridSearch(this);
    sbnSzukaj->setObjectName(QStringLiteral("sbnSzukaj"));
    sbnSzukaj->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    sbnSzukaj->setMessages(&m_messages);
    QToolButton* exportButton =
        tool(QStringLiteral("Eksport"), QStringLiteral("Eksport do zbioru tekstowego (Ctrl+E)"));
    QToolButton* help = tool(QStringLiteral("Pomoc"), QStringLiteral("Pomoc (F1)"));
    connect(mark, &QToolButton::clicked, this, [this] { grid(activeKind())->toggleCurrent(); });
    connect(markAll, &QToolButton::clicked, this, [this] { grid(activeKind())->markAll(); });
    connect(unmarkAll, &QToolButton::clicked, this, [this] { grid(activeKind())->unmarkAll(); });
    connect(exportButton, &QToolButton::clicked, this, &TfrmPlany::exportPage);
    connect(help, &QToolButton::clicked, this, [this] {
        TfrmPomoc window(this);
        window.exec();
    });
    // The keys only click the buttons, so Ctrl+E and F1 do exactly what a click does. Ctrl+S opens
    // the search of whichever grid it is currently bound to.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this), &QShortcut::activated,
            exportButton, &QToolButton::click);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated,
            sbnSzukaj, &TGridSearch::openSearch);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, help,
            &QToolButton::click);
    auto* tools = new QHBoxLayout;
    for (QToolButton* b :
         {mark, markAll, unmarkAll, static_cast<QToolButton*>(sbnSzukaj), exportButton, help})
        tools->addWidget(b);
    tools->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (correction) {
        btnEdycja = new QPushButton(QStringLiteral("&Edycja"));
        btnEdycja->setObjectName(QStringLiteral("btnEdycja"));
        connect(btnEdycja, &QPushButton::clicked, this, &TfrmPlany::edit);
        buttons->addWidget(btnEdycja);
        // Both grids get the same button, since either page can be edited.
        dbgPlanBilansowy->setButtonModal(btnEdycja);
        dbgPlanPodatkowy->setButtonModal(btnEdycja);
    }
    btnZapisz = new QPushButton(QStringLiteral("Zapisz"));
    btnZapisz->setObjectName(QStringLiteral("btnOK")); // the confirm button of the dialog keys
    btnZapisz->setToolTip(QStringLiteral("Zapisanie wybranych planów "));
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"));
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    connect(btnZapisz, &QPushButton::clicked, this, &TfrmPlany::save);
    connect(btnAnuluj, &QPushButton::clicked, this, &TfrmPlany::reject);
    buttons->addWidget(btnZapisz);
    buttons->addWidget(btnAnuluj);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(labels);
    layout->addLayout(tools);
    layout->addWidget(pglPlany, 1);
    layout->addLayout(buttons);
    resize(1180, 560);

    // Connected before showPages, so a page switch made there also runs pageChanged through the
    // signal.
    connect(pglPlany, &QTabWidget::currentChanged, this, &TfrmPlany::pageChanged);
    showPages();
    PrepareDataEntryDialog(this);
    grid(activeKind())->setFocus();
}

// NoFocus keeps the keyboard focus in the grid while a tool button is clicked, so marking and
// searching act on the row the user was on.
QToolButton* TfrmPlany::tool(const QString& text, const QString& hint)
{
    auto* b = new QToolButton;
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Builds one page's grid over its model, bound to the plans' marks for that kind. There is room
// for 24 period columns. Those beyond the sheet's month count are hidden: with 12 months, periods
// 13 to 24 are hidden, which is 12 columns starting at ColFirstPeriod + 12. The asset column is
// hidden as well; it stays in the model, which maps rows to assets.
TDBGridSel* TfrmPlany::makeGrid(Kind kind, PlanSheetModel* model)
{
    auto* g = new TDBGridSel;
    g->setObjectName(kind == Kind::Book ? QStringLiteral("dbgPlanBilansowy")
                                        : QStringLiteral("dbgPlanPodatkowy"));
    g->setModel(model);
    g->setMessages(&m_messages);
    TSelecting& s = g->selecting();
    s.Active = true;
    // The grid writes marks straight into the set that AnnualPlans later saves from; no copy is
    // kept here.
    s.BitSelect = &m_plans.marks(kind);
    s.Field = QStringLiteral("ID_SRODKA");
    QStringList money;
    // Every column from ColValue to ColSum is formatted as money, so these must stay adjacent in
    // PlanSheetModel.
    for (int c = PlanSheetModel::ColValue; c <= PlanSheetModel::ColSum; ++c)
        money << PlanSheetModel::fieldOfColumn(c);
    g->setMoneyFields(money);
    g->verticalHeader()->hide();
    g->setColumnWidth(PlanSheetModel::ColName, kNameWidth);
    // Amount columns as wide as their titles need.
    for (int c = PlanSheetModel::ColValue; c <= PlanSheetModel::ColSum; ++c)
        g->setColumnWidth(c, std::max(kAmountWidth, g->horizontalHeader()->sectionSizeHint(c)));
    const int months = m_plans.sheet(kind).monthCount();
    for (int p = months + 1; p <= 24; ++p)
        g->setColumnHidden(PlanSheetModel::ColFirstPeriod + p - 1, true);
    g->setColumnHidden(PlanSheetModel::ColAsset, true);
    return g;
}

// Any page other than the tax page counts as the book page.
Kind TfrmPlany::activeKind() const
{
    return pglPlany->currentWidget() == tbsPlanPodatkowy ? Kind::Tax : Kind::Book;
}

TDBGridSel* TfrmPlany::grid(Kind kind) const
{
    return kind == Kind::Book ? dbgPlanBilansowy : dbgPlanPodatkowy;
}

PlanSheetModel* TfrmPlany::model(Kind kind) const
{
    return kind == Kind::Book ? m_bookModel : m_taxModel;
}

// Runs whenever the current index of a grid changes. Setting the other grid's index fires that
// grid's currentChanged, which calls follow again; m_following stops that nested call from moving
// the first grid back. An asset missing from the other sheet leaves that grid where it was. The
// column is kept, and an invalid index's -1 falls back to column 0. The labels are refreshed in
// either case.
void TfrmPlany::follow(Kind from)
{
    if (!m_following) {
        // The other page goes to the same asset, when it has it.
        m_following = true;
        const Kind to = from == Kind::Book ? Kind::Tax : Kind::Book;
        const QModelIndex at = grid(from)->currentIndex();
        if (const auto asset = model(from)->assetOfRow(at.row())) {
            const int row = model(to)->rowOfAsset(*asset);
            if (row >= 0)
                grid(to)->setCurrentIndex(model(to)->index(row, qMax(0, at.column())));
        }
        m_following = false;
    }
    showLabels();
}

// With no current asset on the active page, a default PlanLabels is shown, which empties all four
// labels.
void TfrmPlany::showLabels()
{
    const Kind kind = activeKind();
    const auto asset = model(kind)->assetOfRow(grid(kind)->currentIndex().row());
    const PlanLabels l = asset ? m_plans.labels(kind, *asset) : PlanLabels();
    lblMetoda->setText(l.method);
    lblWspolczynnik->setText(l.coefficient);
    lblStawka->setText(l.rate);
    lblCzestotliwosc->setText(l.frequency);
}

// Hides the tabs AnnualPlans says are not shown. If the active page was hidden and the tax page is
// shown, the tax page becomes current. Nothing is switched when the book page is hidden and the
// tax page is not. pageChanged then runs directly, because when the page did not change, no signal
// would refresh the search target and the labels.
void TfrmPlany::showPages()
{
    pglPlany->setTabVisible(pglPlany->indexOf(tbsPlanBilansowy), m_plans.pageShown(Kind::Book));
    pglPlany->setTabVisible(pglPlany->indexOf(tbsPlanPodatkowy), m_plans.pageShown(Kind::Tax));
    if (!m_plans.pageShown(activeKind()) && m_plans.pageShown(Kind::Tax))
        pglPlany->setCurrentWidget(tbsPlanPodatkowy);
    pageChanged();
}

void TfrmPlany::pageChanged()
{
    sbnSzukaj->setGrid(grid(activeKind()));
    showLabels();
}

// Passes the current asset of both pages, so AnnualPlans can save the current plan when nothing is
// marked. A refused or failed save leaves the grids as they were. Otherwise both models are
// reloaded and set to their first row. The dialog then closes when the outcome is finished; if
// not, the pages are shown again, since which pages are shown may have changed.
void TfrmPlany::save()
{
    const Kind active = activeKind();
    const Kind other = active == Kind::Book ? Kind::Tax : Kind::Book;
    PlanSelection selection;
    selection.active = active;
    selection.current = model(active)->assetOfRow(grid(active)->currentIndex().row());
    selection.otherCurrent = model(other)->assetOfRow(grid(other)->currentIndex().row());
    const PlanSaveOutcome out = m_plans.Save(selection);
    if (out.refused || out.failed)
        return;
    // Sticky: a later save that writes nothing does not clear it.
    m_saved = m_saved || out.written > 0;
    for (Kind kind : {Kind::Book, Kind::Tax}) {
        model(kind)->reload();
        if (model(kind)->rowCount() > 0)
            grid(kind)->setCurrentIndex(model(kind)->index(0, PlanSheetModel::ColName));
    }
    if (out.finished) {
        // QDialog::accept is called directly, so the Cancel check in reject is not run after a
        // finished save.
        QDialog::accept();
        return;
    }
    showPages();
}

// Edits one period amount of the current cell. Nothing happens without a current cell or when
// CanEdit refuses that field on that row. The callback captures kind, row and period by reference;
// it is only called while editor.exec runs inside this call. Only an accepted editor refreshes the
// row.
void TfrmPlany::edit()
{
    const Kind kind = activeKind();
    const QModelIndex at = grid(kind)->currentIndex();
    if (!at.isValid())
        return;
    const QString field = PlanSheetModel::fieldOfColumn(at.column());
    if (!m_plans.CanEdit(kind, at.row(), field))
        return;
    const int period = PlanSheetModel::periodOfColumn(at.column());
    TfrmEdPlanAmort editor(
        m_plans.sheet(kind).at(at.row()).amount(period),
        [&](const QString& text) { return m_plans.EnterAmount(kind, at.row(), period, text); },
        this);
    if (editor.exec() == QDialog::Accepted)
        model(kind)->refreshRow(at.row());
}

// Uses the chooser given through setExportChooser, or a save file dialog over this window when
// none was given. The file name depends on the active page.
void TfrmPlany::exportPage()
{
    const Kind kind = activeKind();
    ExportGridToText(*grid(kind), AnnualPlans::exportFileName(kind), m_messages,
                     m_chooser ? m_chooser : SaveDialogChooser(this));
}

// Escape and "Anuluj" both come here; when AnnualPlans::Cancel returns false, the dialog stays
// open.
void TfrmPlany::reject()
{
    if (!m_plans.Cancel())
        return;
    QDialog::reject();
}

} // namespace vorn
