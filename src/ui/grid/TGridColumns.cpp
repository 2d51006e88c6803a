/*
 * Opens a modal column editor for a TDBGridSel grid from a small tool button. setGrid must be
 * called first: it captures the grid's column layout at that moment as the defaults that the
 * editor's "D" button restores. The editor shows one checkable, draggable item per field, built
 * from the grid's current layout, with each item carrying its field name and width in custom data
 * roles. Reordering and checking only change the list. On accept the list is turned back into
 * layout entries and applied to the grid in one call; cancelling leaves the grid untouched.
 */
#include "ui/grid/TGridColumns.h"

#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"
#include "ui/grid/TDBGridSel.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Data roles above Qt::UserRole keep each item's field name and width, so listedColumns can
// rebuild full layout entries after items have been moved around.
constexpr int kFieldRole = Qt::UserRole + 1;
constexpr int kWidthRole = Qt::UserRole + 2;

} // namespace

TGridColumns::TGridColumns(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFixedSize(24, 24);
    setToolTip(QStringLiteral("Edycja kolumn (Ctrl+K)"));
    connect(this, &QToolButton::clicked, this, &TGridColumns::openEditor);
}

void TGridColumns::setGrid(TDBGridSel* grid)
{
    m_grid = grid;
    // Without a grid the defaults are cleared. The layout read here is what restoreDefaults later
    // shows, so calling setGrid after the columns were changed makes those changes the defaults.
    m_defaults = grid ? grid->columnLayout() : QList<GridColumnLayoutEntry>();
}

void TGridColumns::openEditor()
{
    // Nothing opens while m_dialog still refers to an editor, or when there is no grid or no model
    // to list columns from.
    if (m_dialog || !m_grid || !m_grid->model())
        return;
    // The editor holds the grid by reference, so the grid has to outlive the dialog;
    // WA_DeleteOnClose frees the dialog once it closes.
    auto* dialog = new TfrmColumnsEditor(*m_grid, m_defaults, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    dialog->exec();
}

TfrmColumnsEditor::TfrmColumnsEditor(TDBGridSel& grid, QList<GridColumnLayoutEntry> defaults,
                                     QWidget* parent)
    : QDialog(parent), m_grid(grid), m_defaults(std::move(defaults))
{
    setWindowTitle(QStringLiteral("Edycja kolumn"));
    lstKolumny = new QListWidget(this);
    lstKolumny->setObjectName(QStringLiteral("lstKolumny"));
    QLabel* label =
        FieldLabel(QStringLiteral("Zaznacz kolumny, które mają być widoczne i ustal ich kolejność"),
                   lstKolumny);
    lstKolumny->setToolTip(QStringLiteral("Lista kolunm"));
    // InternalMove lets the user reorder items by dragging within the list; with the flags set in
    // fill, a dragged item lands between rows.
    lstKolumny->setDragDropMode(QAbstractItemView::InternalMove);
    lstKolumny->setDefaultDropAction(Qt::MoveAction);
    // setAutoDefault(false) keeps each of these buttons from becoming the default button when it
    // takes focus, so Enter does not press it unexpectedly.
    const auto button = [this](const QString& name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    btnGora = button("btnGora", QStringLiteral("▲"),
                     QStringLiteral("Przesunięcie kolumny bliżej początku listy"));
    btnDol = button("btnDol", QStringLiteral("▼"),
                    QStringLiteral("Przesunięcie kolumny bliżej końca listy"));
    btnDomyslne = button("btnDomyslne", QStringLiteral("D"),
                         QStringLiteral("Przywrócenie ustawień domyślnych"));
    btnZaznacz =
        button("btnZaznacz", QStringLiteral("+"), QStringLiteral("Zaznaczenie wszystkich kolumn"));
    btnOdznacz =
        button("btnOdznacz", QStringLiteral("-"), QStringLiteral("Odznaczenie wszystkich kolumn"));
    btnOK = button("btnOK", QStringLiteral("&Zatwierdź"), QStringLiteral("Zatwierdź operację"));
    btnAnuluj = button("btnAnuluj", QStringLiteral("&Anuluj"), QStringLiteral("Anuluj operację"));

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {btnGora, btnDol, btnDomyslne, btnZaznacz, btnOdznacz})
        side->addWidget(b);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(lstKolumny);
    middle->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(middle);
    layout->addLayout(bottom);

    connect(btnGora, &QPushButton::clicked, this, &TfrmColumnsEditor::moveUp);
    connect(btnDol, &QPushButton::clicked, this, &TfrmColumnsEditor::moveDown);
    connect(btnDomyslne, &QPushButton::clicked, this, &TfrmColumnsEditor::restoreDefaults);
    connect(btnZaznacz, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(btnOdznacz, &QPushButton::clicked, this, [this] { checkAll(false); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    PrepareDataEntryDialog(this);

    // Default columns the grid's layout lacks are offered hidden at the end; a grid column
    // is listed once however its title was changed.
    QList<GridColumnLayoutEntry> listed;
    QStringList fields;
    // The first entry seen for a field wins, so if a field turns up twice, the later entry's title
    // and width are discarded.
    for (const GridColumnLayoutEntry& c :
         WithMissingDefaultColumns(m_grid.columnLayout(), m_defaults))
        if (!fields.contains(c.field)) {
            fields.append(c.field);
            listed.append(c);
        }
    fill(listed);
}

void TfrmColumnsEditor::fill(const QList<GridColumnLayoutEntry>& columns)
{
    // fill rebuilds the whole list, so restoreDefaults throws away any reordering and checking
    // done in this session.
    lstKolumny->clear();
    for (const GridColumnLayoutEntry& c : columns) {
        auto* item = new QListWidgetItem(c.title, lstKolumny);
        // Drop is disabled on the items themselves so a dragged column cannot be dropped onto
        // another column, only between them; the check box makes visibility editable per item.
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) &
                       ~Qt::ItemIsDropEnabled);
        item->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
        item->setData(kFieldRole, c.field);
        item->setData(kWidthRole, c.width);
    }
    // Selecting row 0 gives the arrow buttons a row to act on; an empty list leaves currentRow at
    // -1, which moveBy rejects.
    if (lstKolumny->count() > 0)
        lstKolumny->setCurrentRow(0);
}

QList<GridColumnLayoutEntry> TfrmColumnsEditor::listedColumns() const
{
    QList<GridColumnLayoutEntry> columns;
    for (int i = 0; i < lstKolumny->count(); ++i) {
        const QListWidgetItem* item = lstKolumny->item(i);
        // The entry is built in member order: field, title, visible, width. The title is the shown
        // item text, and visible is true only when the item is fully checked.
        columns.append({item->data(kFieldRole).toString(), item->text(),
                        item->checkState() == Qt::Checked, item->data(kWidthRole).toInt()});
    }
    return columns;
}

void TfrmColumnsEditor::moveBy(int delta)
{
    const int row = lstKolumny->currentRow();
    const int target = row + delta;
    // Example: with 5 items and row 4 current, moveDown gives target 5, which is not below count,
    // so nothing moves; with no current row (-1), both moves are ignored.
    if (row < 0 || target < 0 || target >= lstKolumny->count())
        return;
    // takeItem detaches the item without deleting it, so reinserting it keeps its check state and
    // data roles. Re-selecting it lets repeated clicks keep moving the same column.
    QListWidgetItem* item = lstKolumny->takeItem(row);
    lstKolumny->insertItem(target, item);
    lstKolumny->setCurrentRow(target);
}

void TfrmColumnsEditor::moveUp()
{
    moveBy(-1);
}

void TfrmColumnsEditor::moveDown()
{
    moveBy(1);
}

void TfrmColumnsEditor::restoreDefaults()
{
    fill(m_defaults);
}

void TfrmColumnsEditor::checkAll(bool on)
{
    for (int i = 0; i < lstKolumny->count(); ++i)
        lstKolumny->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TfrmColumnsEditor::accept()
{
    // The layout is applied before the base accept closes the dialog; the Anuluj button and Esc go
    // through reject, which applies nothing.
    m_grid.applyColumnLayout(listedColumns());
    QDialog::accept();
}

} // namespace vorn
