/*
 * Browses accounting orders in two grids: the left holds the order headers under the current
 * filter, and the right holds the lines of the current header with their sum. Moving in the
 * headers reloads the lines and re-enables the buttons by approval state and user rights. Approve,
 * delete and cancel approval go through OrderActions, and each success reloads the whole list.
 * Column layouts, the splitter position, the search settings and the filter are kept in profile
 * files once keepLayoutIn and keepFilterIn are called. Keys typed anywhere in the window feed a
 * buffer that, on a set sequence, shows or hides the approval-cancel button.
 */
#include "ui/postings/TfrmBrowsePK.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/UserRights.h"
#include "postings/AccountingOrders.h"
#include "ui/grid/ExportGridToText.h"
#include "ui/grid/RowListModel.h"
#include "ui/grid/TAutoPropertiesStore.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/grid/TGridColumns.h"
#include "ui/grid/TGridSearch.h"
#include "ui/postings/SplitterPosition.h"
#include "ui/postings/TfrmFiltryPK.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vorn {

namespace {

// Name of the header row field that holds the order id.
const QString kId = QStringLiteral("ID");
// The approved mark of the "Z" column: a ticked box.
const QString kApprovedMark = QString(QChar(0x2611));

// An auto-raised tool button; unlike the plans dialog's buttons it keeps the default focus policy.
QToolButton* tool(const QString& text, const QString& hint, const QString& name)
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// Both grids stretch their last column to fill the width and show no row numbers.
TDBGridSel* makeGrid(const QString& name, RowListModel* model, UserMessages& messages)
{
    auto* grid = new TDBGridSel;
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setMessages(&messages);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setWordWrap(false);
    return grid;
}

// An item of a grid's pop-up menu, and its key while the grid has the focus.
QAction* popupItem(QWidget* grid, const QString& text, const QKeySequence& key,
                   const std::function<void()>& run)
{
    // The action belongs to the grid, so it is destroyed with it.
    auto* action = new QAction(text, grid);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // With this context the same keys can sit on both grids, such as Ctrl+D, Ctrl+E and
        // Ctrl+K. Only the grid holding the focus reacts, so the keys do not clash.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    QObject::connect(action, &QAction::triggered, grid, run);
    grid->addAction(action);
    return action;
}

} // namespace

TfrmBrowsePK::TfrmBrowsePK(const Workplace& workplace, QWidget* parent)
    : QWidget(parent), m_workplace(workplace)
{
    setObjectName(QStringLiteral("frmBrowsePK"));
    setWindowTitle(kCaption);
    UserMessages& messages = m_workplace.messages;
    // Runs the filter dialog modally; openFilter calls it through this member, which may be
    // replaced.
    runFilterDialog = [](TfrmFiltryPK& d) { return d.exec(); };

    // Each pair is a field name and its column title. The "Z" field is not read from the database;
    // reload fills it.
    m_headers = new RowListModel({{QStringLiteral("Z"), QStringLiteral("Z")},
                                  {QStringLiteral("NUMERDOK"), QStringLiteral("NUMER DOKUMENTU")},
                                  {QStringLiteral("DATAWYST"), QStringLiteral("WYSTAWIONY")},
                                  {QStringLiteral("DATAKSIEG"), QStringLiteral("KSIĘGOWANY")}},
                                 this);
    m_lines = new RowListModel({{QStringLiteral("OPERACJA"), QStringLiteral("OPERACJA")},
                                {QStringLiteral("KONTOWN"), QStringLiteral("KONTO WN")},
                                {QStringLiteral("KONTOMA"), QStringLiteral("KONTO MA")},
                                {QStringLiteral("KWOTA"), QStringLiteral("KWOTA")}},
                               this);
    grdNaglowki = makeGrid(QStringLiteral("grdNaglowki"), m_headers, messages);
    // Only the number and the issue date columns can be sorted by clicking.
    grdNaglowki->sorting().Active = true;
    grdNaglowki->sorting().ValidFields = QStringLiteral("NUMERDOK;DATAWYST");
    grdPozycje = makeGrid(QStringLiteral("grdPozycje"), m_lines, messages);
    grdPozycje->setMoneyFields({QStringLiteral("KWOTA")});

    // Left: the orders.
    btnFiltr = tool(QStringLiteral("Filtr"), QStringLiteral("Filtrowanie tabeli [Ctrl+F]"),
                    QStringLiteral("btnFiltr"));
    btnFiltr->setCheckable(true); // pressed while a filter is set
    QToolButton* exportHeaders =
        tool(QStringLiteral("Eksport"), QStringLiteral("Eksport do zbioru tekstowego (Ctrl+E)"),
             QStringLiteral("btnEksportNaglowki"));
    m_search = new TGridSearch(this);
    m_search->setGrid(grdNaglowki);
    m_search->setMessages(&messages);
    m_search->setText(QStringLiteral("Szukaj"));
    m_search->setFixedSize(m_search->sizeHint()); // the text, not an icon
    m_headerColumns = new TGridColumns(this);
    m_headerColumns->setObjectName(QStringLiteral("btnKolumnyNaglowki"));
    m_headerColumns->setText(QStringLiteral("Kolumny"));
    m_headerColumns->setFixedSize(m_headerColumns->sizeHint()); // the text, not an icon
    btnAnulujZatw =
        tool(QStringLiteral("Anuluj zatwierdzenie"),
             QStringLiteral("Anulowanie zatwierdzenia dokumentu"), QStringLiteral("btnAnulujZatw"));
    // Hidden until the key sequence shows it; typed toggles it.
    btnAnulujZatw->hide();
    auto* leftTools = new QHBoxLayout;
    leftTools->addWidget(btnFiltr);
    leftTools->addWidget(exportHeaders);
    leftTools->addWidget(btnAnulujZatw);
    leftTools->addStretch();
    leftTools->addWidget(m_search);
    leftTools->addWidget(m_headerColumns);
    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("pnlNaglowki"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(leftTools);
    leftLayout->addWidget(grdNaglowki);

    // Right: the lines of the current order.
    auto* caption = new QLabel(QStringLiteral("POZYCJE"));
    caption->setStyleSheet(QStringLiteral("font-weight: bold"));
    btnDrukuj = tool(QStringLiteral("Drukuj"), QStringLiteral("Drukowanie dokumentu (Ctrl+D)"),
                     QStringLiteral("btnDrukuj"));
    QToolButton* help =
        tool(QStringLiteral("?"), QStringLiteral("Pomoc (F1)"), QStringLiteral("btnPomoc"));
    QToolButton* exportLines =
        tool(QStringLiteral("Eksport"), QStringLiteral("Eksport do zbioru tekstowego (Ctrl+E)"),
             QStringLiteral("btnEksportPozycje"));
    m_lineColumns = new TGridColumns(this);
    m_lineColumns->setObjectName(QStringLiteral("btnKolumnyPozycje"));
    m_lineColumns->setText(QStringLiteral("Kolumny"));
    m_lineColumns->setFixedSize(m_lineColumns->sizeHint()); // the text, not an icon
    // Aggregating the printout's lines is not offered: hidden, and it changes nothing.
    cbxAgreguj = new QCheckBox(QStringLiteral("&Agreguj pozycje na wydruku"));
    cbxAgreguj->setObjectName(QStringLiteral("cbxAgreguj"));
    cbxAgreguj->hide();
    auto* rightTools = new QHBoxLayout;
    rightTools->addWidget(caption);
    rightTools->addStretch();
    rightTools->addWidget(btnDrukuj);
    rightTools->addWidget(help);
    rightTools->addWidget(exportLines);
    rightTools->addWidget(m_lineColumns);
    lblSumaTytul = new QLabel(QStringLiteral("Suma :"));
    lblSuma = new QLabel;
    lblSuma->setObjectName(QStringLiteral("lblSuma"));
    lblSuma->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSuma->setFrameShape(QFrame::StyledPanel);
    // Room for about 18 digit widths, wide enough for large formatted sums.
    lblSuma->setMinimumWidth(lblSuma->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 18);
    lblPln = new QLabel(QStringLiteral("PLN"));
    auto* sumRow = new QHBoxLayout;
    sumRow->addWidget(cbxAgreguj);
    sumRow->addStretch();
    sumRow->addWidget(lblSumaTytul);
    sumRow->addWidget(lblSuma);
    sumRow->addWidget(lblPln);
    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("pnlPozycje"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(rightTools);
    rightLayout->addWidget(grdPozycje);
    rightLayout->addLayout(sumRow);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("splPolecenia"));
    m_splitter->addWidget(left);
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(1, 1);
    // Starting sizes only; they are replaced below once the columns have been sized to their data.
    m_splitter->setSizes({360, 640});

    btnUsun = new QPushButton(QStringLiteral("&Usuń"));
    btnUsun->setObjectName(QStringLiteral("btnUsun"));
    btnUsun->setToolTip(QStringLiteral("Usunięcie dokumentu (Del)"));
    btnZatwierdz = new QPushButton(QStringLiteral("Zatwie&rdź"));
    btnZatwierdz->setObjectName(QStringLiteral("btnZatwierdz"));
    btnZatwierdz->setToolTip(QStringLiteral("Księgowanie dokumentu (Ctrl+K)"));
    btnZamknij = new QPushButton(QStringLiteral("Za&mknij"));
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnZamknij->setToolTip(QStringLiteral("Wyjście"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnUsun);
    bottom->addWidget(btnZatwierdz);
    bottom->addStretch();
    bottom->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter, 1);
    layout->addLayout(bottom);

    connect(btnUsun, &QPushButton::clicked, this, &TfrmBrowsePK::deleteOrder);
    connect(btnZatwierdz, &QPushButton::clicked, this, &TfrmBrowsePK::approve);
    connect(btnZamknij, &QPushButton::clicked, this, &TfrmBrowsePK::closeWindow);
    connect(btnAnulujZatw, &QToolButton::clicked, this, &TfrmBrowsePK::cancelApproval);
    connect(btnFiltr, &QToolButton::clicked, this, &TfrmBrowsePK::openFilter);
    connect(btnDrukuj, &QToolButton::clicked, this, &TfrmBrowsePK::print);
    connect(exportHeaders, &QToolButton::clicked, this,
            [this] { exportGrid(*grdNaglowki, QStringLiteral("NaglowkiPK.txt")); });
    connect(exportLines, &QToolButton::clicked, this,
            [this] { exportGrid(*grdPozycje, QStringLiteral("PozycjePK.txt")); });
    // Every change of the current header row rereads the lines, the sum and the button states.
    connect(grdNaglowki->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { reloadLines(); });

    // The pop-up menus, with their keys.
    for (TDBGridSel* g : {grdNaglowki, grdPozycje})
        g->setContextMenuPolicy(Qt::ActionsContextMenu);
    popupItem(grdNaglowki, QStringLiteral("ZATWIERDŹ"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] {
        // The key also reaches this action, so it honours the same enabled state as the button: no
        // approving of an approved order or without the right.
        if (btnZatwierdz->isEnabled())
            approve();
    });
    popupItem(grdNaglowki, QStringLiteral("DRUKUJ"), QKeySequence(Qt::CTRL | Qt::Key_D),
              [this] { print(); });
    popupItem(grdNaglowki, QStringLiteral("USUŃ"), QKeySequence(Qt::Key_Delete), [this] {
        if (btnUsun->isEnabled())
            deleteOrder();
    });
    popupItem(grdNaglowki, QStringLiteral("EKSPORT DO PLIKU TEKSTOWEGO"),
              QKeySequence(Qt::CTRL | Qt::Key_E),
              [this] { exportGrid(*grdNaglowki, QStringLiteral("NaglowkiPK.txt")); });
    popupItem(grdNaglowki, QStringLiteral("WYSZUKIWANIE"), QKeySequence(Qt::CTRL | Qt::Key_S),
              [this] { m_search->openSearch(); });
    popupItem(grdNaglowki, QStringLiteral("FILTROWANIE"), QKeySequence(Qt::CTRL | Qt::Key_F),
              [this] { openFilter(); });
    popupItem(grdNaglowki, QStringLiteral("EDYCJA KOLUMN"), QKeySequence(Qt::CTRL | Qt::Key_K),
              [this] { m_headerColumns->openEditor(); });
    popupItem(grdPozycje, QStringLiteral("DRUKUJ"), QKeySequence(Qt::CTRL | Qt::Key_D),
              [this] { print(); });
    popupItem(grdPozycje, QStringLiteral("EKSPORT DO PLIKU TEKSTOWEGO"),
              QKeySequence(Qt::CTRL | Qt::Key_E),
              [this] { exportGrid(*grdPozycje, QStringLiteral("PozycjePK.txt")); });
    popupItem(grdPozycje, QStringLiteral("EDYCJA KOLUMN"), QKeySequence(Qt::CTRL | Qt::Key_K),
              [this] { m_lineColumns->openEditor(); });

    // The store keeps these properties under the given section name; nothing is read or written
    // until activateOnShow.
    m_layout = new TAutoPropertiesStore(this, QStringLiteral("POLECENIAKSIEGOWANIA"));
    m_layout->setMessages(&messages);
    m_layout->addItem(grdNaglowki, {QStringLiteral("Columns")});
    m_layout->addItem(grdPozycje, {QStringLiteral("Columns")});
    m_layout->addItem(new SplitterPosition(m_splitter), {QStringLiteral("Position")});
    m_layout->addItem(cbxAgreguj, {QStringLiteral("Checked")});

    resize(1000, 560);
    // The data is read first, so the columns below are sized to real content.
    reload();
    grdNaglowki->resizeColumnsToContents();
    grdPozycje->resizeColumnsToContents();
    // The orders' columns whole, the lines the rest; a stored position replaces it.
    int headersWidth =
        2 * grdNaglowki->frameWidth() + grdNaglowki->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_headers->columnCount(); ++c)
        headersWidth += grdNaglowki->columnWidth(c);
    m_splitter->setSizes({headersWidth, std::max(width() - headersWidth, 400)});
    // What the column editors restore; a stored layout replaces it when the window shows.
    m_headerColumns->setGrid(grdNaglowki);
    m_lineColumns->setGrid(grdPozycje);
    // The keys typed anywhere in the window count towards the hidden sequence.
    installEventFilter(this);
    // Only widgets existing now are filtered. A widget added later does not count keys unless the
    // key reaches this window itself.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TfrmBrowsePK::keepLayoutIn(const QString& browsersFile, const QString& dialogsFile)
{
    // The layout is applied when the window is shown. The search settings are kept only when a
    // dialogs file is given.
    m_layout->activateOnShow(browsersFile);
    if (!dialogsFile.isEmpty())
        m_search->activateStore(dialogsFile);
}

void TfrmBrowsePK::keepFilterIn(const QString& filtersFile)
{
    m_filterFile = filtersFile;
    // The filter file is read at once, and the list is reloaded under that filter.
    QSettings file(filtersFile, QSettings::IniFormat);
    setFilter(LoadOrderFilter(file));
}

void TfrmBrowsePK::setFilter(const OrderFilterInput& filter)
{
    m_filter = filter;
    // The filter button shows as pressed exactly when the filter restricts anything.
    btnFiltr->setChecked(FilterOf(m_filter).any());
    reload();
}

// Returns the id of the current header row. The row is checked against the model, because the
// index can outlive rows replaced by setRows.
std::optional<qint64> TfrmBrowsePK::currentOrder() const
{
    const QModelIndex i = grdNaglowki->currentIndex();
    if (!i.isValid() || i.row() >= m_headers->rowCount())
        return std::nullopt;
    return m_headers->row(i.row()).integer(kId);
}

// With no matching row the current index stays as it was; with several matches the last one
// becomes current.
void TfrmBrowsePK::selectOrder(qint64 id)
{
    for (int r = 0; r < m_headers->rowCount(); ++r)
        if (m_headers->row(r).integer(kId) == id)
            grdNaglowki->setCurrentIndex(m_headers->index(r, 0));
}

// Rereads the headers under the filter while keeping the current order when it is still listed, or
// else moving to the first row. A read failure is reported and shows an empty list. reloadLines is
// called directly so the lines, sum and buttons match even when the current row index did not
// change.
void TfrmBrowsePK::reload()
{
    const std::optional<qint64> keep = currentOrder();
    QList<Row> rows;
    try {
        rows = ReadOrderHeaders(m_workplace.firm, FilterOf(m_filter));
    } catch (const VornError& failure) {
        m_workplace.messages.error(failure);
    }
    for (Row& r : rows)
        r.set(QStringLiteral("Z"), IsApproved(r) ? kApprovedMark : QString());
    m_headers->setRows(rows);
    if (keep)
        selectOrder(*keep);
    if (!currentOrder() && !rows.isEmpty())
        grdNaglowki->setCurrentIndex(m_headers->index(0, 0));
    reloadLines();
}

// Without a current order, or on a read failure, the lines are emptied and the sum is that of no
// rows.
void TfrmBrowsePK::reloadLines()
{
    QList<Row> rows;
    const std::optional<qint64> order = currentOrder();
    if (order) {
        try {
            rows = ReadOrderLines(m_workplace.firm, *order);
        } catch (const VornError& failure) {
            m_workplace.messages.error(failure);
        }
    }
    m_lines->setRows(rows);
    lblSuma->setText(FormatAmount(OrderLinesSum(rows)));
    updateButtons();
}

// Approving needs an unapproved order and the approve right. Deleting needs only the delete right,
// whatever the approval. Printing needs only a current order. The sum row is hidden when no order
// is current.
void TfrmBrowsePK::updateButtons()
{
    const std::optional<qint64> order = currentOrder();
    const UserRights& rights = m_workplace.rights;
    // The current index row is valid here, since order has a value only for a row inside the
    // model.
    const bool approved = order && IsApproved(m_headers->row(grdNaglowki->currentIndex().row()));
    btnZatwierdz->setEnabled(order && !approved && rights.HasFirmRight(kRightApproveOrder));
    btnUsun->setEnabled(order && rights.HasFirmRight(kRightDeleteOrder));
    btnDrukuj->setEnabled(order.has_value());
    for (QWidget* w : {static_cast<QWidget*>(lblSumaTytul), static_cast<QWidget*>(lblSuma),
                       static_cast<QWidget*>(lblPln)})
        w->setVisible(order.has_value());
}

void TfrmBrowsePK::approve()
{
    if (const std::optional<qint64> order = currentOrder(); order)
        if (OrderActions(m_workplace).Approve(*order))
            reload();
}

void TfrmBrowsePK::cancelApproval()
{
    const std::optional<qint64> order = currentOrder();
    // Only an approved order can have its approval cancelled; otherwise the call does nothing.
    if (!order || !IsApproved(m_headers->row(grdNaglowki->currentIndex().row())))
        return;
    if (OrderActions(m_workplace).CancelApproval(*order))
        reload();
}

void TfrmBrowsePK::deleteOrder()
{
    const std::optional<qint64> order = currentOrder();
    if (!order)
        return;
    if (OrderActions(m_workplace).Delete(*order))
        reload();
}

void TfrmBrowsePK::print()
{
    // Does nothing until the owner sets printOrder; printing itself is done by that callback.
    if (const std::optional<qint64> order = currentOrder(); order && printOrder)
        printOrder(*order);
}

void TfrmBrowsePK::openFilter()
{
    TfrmFiltryPK dialog(m_filter, m_workplace.year, m_workplace.messages, this);
    // Clicking the checkable button has already toggled it, so a cancelled dialog restores its
    // state from the filter still in force.
    if (runFilterDialog(dialog) != QDialog::Accepted) {
        btnFiltr->setChecked(FilterOf(m_filter).any());
        return;
    }
    setFilter(dialog.input());
    // The filter is written back only after it was accepted and only when a filter file was given.
    if (!m_filterFile.isEmpty()) {
        QSettings file(m_filterFile, QSettings::IniFormat);
        SaveOrderFilter(file, m_filter);
    }
}

void TfrmBrowsePK::exportGrid(TDBGridSel& grid, const QString& file)
{
    ExportGridToText(grid, file, m_workplace.messages, SaveDialogChooser(this));
}

void TfrmBrowsePK::closeWindow()
{
    // Inside an MDI area the sub-window frame is closed, not just this widget, so no empty frame
    // is left behind.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->close();
        return;
    }
    close();
}

// Every key typed goes into a buffer that a key with Ctrl empties; when the buffer is the
// sequence, the hidden cancelling of approvals is shown (or hidden again) and the buffer
// starts anew. Whoever has typed something else first starts with Ctrl.
void TfrmBrowsePK::typed(QKeyEvent* key)
{
    if (key->modifiers() & Qt::ControlModifier) {
        m_typed.clear();
        return;
    }
    // Keys that give no text, such as arrows, function keys or a lone Shift, neither count nor
    // empty the buffer.
    if (key->text().isEmpty())
        return;
    m_typed += key->text().toUpper();
    if (m_typed == kSecretSequence) {
        btnAnulujZatw->setVisible(!btnAnulujZatw->isVisible());
        m_typed.clear();
    }
}

bool TfrmBrowsePK::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // A key goes first to the widget with the focus, then, when left unused, on to its
        // parents: it is counted where it starts only.
        QWidget* focus = QApplication::focusWidget();
        // When no widget has the focus, only keys arriving at this window itself are counted.
        const bool first = focus ? w == focus : w == this;
        if (first && (w == this || isAncestorOf(w)))
            typed(static_cast<QKeyEvent*>(event));
    }
    // The filter never consumes the key, so the widget still receives it.
    return QWidget::eventFilter(watched, event);
}

bool TfrmBrowsePK::event(QEvent* event)
{
    // Each activation rereads the list, so changes made elsewhere show when the user returns.
    if (event->type() == QEvent::WindowActivate)
        reload();
    return QWidget::event(event);
}

} // namespace vorn
