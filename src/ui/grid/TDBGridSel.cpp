/*
 * A read-only table view for lists. Its delegate draws each cell with cellText, which formats
 * amounts and shows dates as dd-MM-yyyy. It colours cells with cellLook, where the sorted column,
 * marked records and the current cell override one another in that order. Marking sets bits in a
 * TBitSelect keyed by record number, which recordNumber reads from kRecordNumberRole or from the
 * Field column. A title click sorts through the model's indexFieldNames property or through its
 * sort method. Enter and a double-click press the button for the kind of window the grid sits in.
 * Column layouts are saved and applied by field name.
 */
#include "ui/grid/TDBGridSel.h"

#include "common/Messages.h"
#include "common/Money.h"
#include "store/BitSelect.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QStyledItemDelegate>

namespace vorn {

namespace {

class GridSelDelegate : public QStyledItemDelegate
{
public:
    explicit GridSelDelegate(TDBGridSel* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = m_grid->cellText(index);
        // Amount columns are right-aligned by field name, whatever type the model gives.
        if (m_grid->isMoneyField(m_grid->fieldOfColumn(index.column())))
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        const GridCellLook look = m_grid->cellLook(index);
        if (!look.custom)
            return;
        // A custom look drops the selected and focus states so the style draws the chosen brush
        // and text colour instead of its highlight.
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        option->backgroundBrush = look.background;
        option->palette.setColor(QPalette::Text, look.foreground);
        option->font.setBold(look.bold);
    }

private:
    TDBGridSel* m_grid;
};

} // namespace

TDBGridSel::TDBGridSel(QWidget* parent) : QTableView(parent)
{
    QPalette p = palette();
    // The tooltip background colour serves as the grid's base colour.
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    setPalette(p);
    setEditTriggers(NoEditTriggers);
    // With no Qt selection, the current cell is shown only through cellLook, and marks live in the
    // TBitSelect.
    setSelectionMode(NoSelection);
    setSortingEnabled(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    setItemDelegate(new GridSelDelegate(this));
    // Starts in the old style, with bold titles.
    setNewStyle(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGridSel::onTitleClicked);
}

void TDBGridSel::setNewStyle(bool on)
{
    m_newStyle = on;
    QFont f = horizontalHeader()->font();
    f.setBold(!on);
    horizontalHeader()->setFont(f);
}

void TDBGridSel::setMoneyFields(const QStringList& fields)
{
    m_money.clear();
    // Stored upper-cased so isMoneyField ignores case.
    for (const QString& f : fields)
        m_money.insert(f.toUpper());
    viewport()->update();
}

QString TDBGridSel::fieldOfColumn(int column) const
{
    return model() ? ColumnFieldName(*model(), column) : QString();
}

QString TDBGridSel::cellText(const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::DisplayRole);
    // A null value shows as empty, so a missing amount is not shown as 0.00.
    if (value.isNull())
        return QString();
    if (isMoneyField(fieldOfColumn(index.column()))) {
        bool numeric = false;
        // A value that does not convert to a number falls through and is shown as plain text.
        const double amount = value.toDouble(&numeric);
        if (numeric)
            return FormatAmount(amount);
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(QStringLiteral("dd-MM-yyyy"));
    return value.toString();
}

std::optional<int> TDBGridSel::recordNumber(int row) const
{
    if (!model())
        return std::nullopt;
    // A valid kRecordNumberRole value on column 0 decides alone. A non-integer value there gives
    // no number and does not fall back to Field.
    if (const QVariant own = model()->index(row, 0).data(kRecordNumberRole); own.isValid()) {
        bool ok = false;
        const int n = own.toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    const int column = ColumnOfField(*model(), m_selecting.Field);
    if (column < 0)
        return std::nullopt;
    const QVariant value = model()->index(row, column).data(Qt::EditRole);
    bool ok = false;
    const int n = value.toInt(&ok);
    // A null value is rejected explicitly, so an empty Field means no record rather than record 0.
    return ok && !value.isNull() ? std::optional<int>(n) : std::nullopt;
}

bool TDBGridSel::markingPossible() const
{
    return m_selecting.Active && m_selecting.BitSelect && !m_selecting.Field.isEmpty() && model() &&
           model()->rowCount() > 0;
}

void TDBGridSel::toggleCurrent()
{
    if (!markingPossible())
        return;
    // With no current cell, the first row is toggled.
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (const auto n = recordNumber(row))
        m_selecting.BitSelect->Set(*n, m_selecting.BitSelect->Get(*n) ? 0 : 1);
    // The cursor moves one row down in the same column, or column 0 if there is none, so repeated
    // Space presses mark down the list. On the last row it stays.
    if (row + 1 < model()->rowCount())
        setCurrentIndex(model()->index(row + 1, qMax(0, currentIndex().column())));
    viewport()->update();
    emit marksChanged();
}

void TDBGridSel::markAll()
{
    markAllAs(1);
}

void TDBGridSel::unmarkAll()
{
    markAllAs(0);
}

void TDBGridSel::markAllAs(int value)
{
    if (!markingPossible())
        return;
    // While Question is on, a missing messages object or a "no" answer marks nothing.
    if (m_selecting.Question &&
        (!m_messages ||
         !m_messages->question(value ? QStringLiteral("Czy chcesz zaznaczyć wszystkie pozycje?")
                                     : QStringLiteral("Czy chcesz odznaczyć wszystkie pozycje?"))))
        return;
    // With AllRecords set, every number it returns is set, including records the model has not
    // read yet.
    if (m_selecting.AllRecords) {
        for (int n : m_selecting.AllRecords())
            m_selecting.BitSelect->Set(n, value);
        viewport()->update();
        emit marksChanged();
        return;
    }
    // As a walk of the dataset: a record without a number stops the marking there.
    for (int r = 0; r < model()->rowCount(); ++r) {
        const auto n = recordNumber(r);
        if (!n)
            break;
        m_selecting.BitSelect->Set(*n, value);
    }
    viewport()->update();
    emit marksChanged();
}

QList<int> TDBGridSel::visibleColumns() const
{
    QList<int> result;
    if (!model())
        return result;
    const QHeaderView* header = horizontalHeader();
    // Walks screen positions and maps each one to its model column, so the result follows columns
    // the user has dragged.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!isColumnHidden(logical))
            result.append(logical);
    }
    return result;
}

QList<GridColumnLayoutEntry> TDBGridSel::columnLayout() const
{
    QList<GridColumnLayoutEntry> layout;
    if (!model())
        return layout;
    const QHeaderView* header = horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        layout.append({fieldOfColumn(c),
                       model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                       !isColumnHidden(c), columnWidth(c)});
    }
    return layout;
}

void TDBGridSel::applyColumnLayout(const QList<GridColumnLayoutEntry>& layout)
{
    if (!model())
        return;
    QHeaderView* header = horizontalHeader();
    QSet<int> placed;
    int position = 0;
    // Entries take screen positions 0, 1, 2 in order, and an unknown or repeated field is skipped
    // without taking a position. Example: layout [NAZWA, ID] on model columns ID, NAZWA, CENA
    // gives NAZWA at 0, ID at 1, and CENA at 2, hidden.
    for (const GridColumnLayoutEntry& wanted : layout) {
        const int c = ColumnOfField(*model(), wanted.field);
        if (c < 0 || placed.contains(c))
            continue;
        placed.insert(c);
        header->moveSection(header->visualIndex(c), position++);
        setColumnHidden(c, !wanted.visible);
        // A width of 0 or less keeps the current width, and an empty title keeps the model's
        // title.
        if (wanted.width > 0)
            setColumnWidth(c, wanted.width);
        if (!wanted.title.isEmpty())
            model()->setHeaderData(c, Qt::Horizontal, wanted.title, Qt::DisplayRole);
    }
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!placed.contains(c)) {
            header->moveSection(header->visualIndex(c), position++);
            setColumnHidden(c, true);
        }
}

GridCellLook TDBGridSel::cellLook(const QModelIndex& index) const
{
    GridCellLook look;
    if (!index.isValid() || !model())
        return look;
    if (m_sorting.Active) {
        // Current is brought in line with the model's indexFieldNames on every paint, so an order
        // set by other code is followed. This is why m_sorting is mutable.
        const QString indexNames = model()->property("indexFieldNames").toString();
        const QString followed =
            FollowedSortField(m_sorting.Current, indexNames, m_sorting.ValidFields);
        m_sorting.Current = followed;
        if (!followed.isEmpty() && fieldOfColumn(index.column()) == followed)
            look = {true, m_sorting.Background, m_sorting.Foreground, m_sorting.Bold};
    }
    if (m_selecting.Active && m_selecting.BitSelect) {
        const auto n = recordNumber(index.row());
        // The number must lie in 1..RecordCount before the bit is read.
        if (n && *n >= 1 && *n <= m_selecting.BitSelect->RecordCount() &&
            m_selecting.BitSelect->Get(*n))
            look = {true, m_selecting.Background, m_selecting.Foreground, m_selecting.Bold};
    }
    // The current cell overrides sorted and marked looks: navy and white while the grid has focus,
    // BgInactive and FgInactive otherwise.
    if (index == currentIndex()) {
        if (hasFocus())
            look = {true, QColor(0, 0, 128), QColor(Qt::white), false};
        else
            look = {true, BgInactive, FgInactive, false};
    }
    return look;
}

void TDBGridSel::keyPressEvent(QKeyEvent* event)
{
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // Ctrl+Delete is swallowed so it never reaches the view or a parent.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space && m_selecting.Active) {
        toggleCurrent();
        event->accept();
        return;
    }
    // Only the keypad's plus and minus mark; the main keyboard's keys go on to the view.
    if (keypad && event->key() == Qt::Key_Plus && m_selecting.Active) {
        markAll();
        event->accept();
        return;
    }
    if (keypad && event->key() == Qt::Key_Minus && m_selecting.Active) {
        unmarkAll();
        event->accept();
        return;
    }
    // Only a plain Enter presses the button; with Ctrl, Alt or Shift it goes to the view.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        pressWindowButton();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDBGridSel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The button is pressed after the view's own handling, even when the click was not on a cell.
    QTableView::mouseDoubleClickEvent(event);
    pressWindowButton();
}

void TDBGridSel::pressWindowButton()
{
    bool childWindow = false;
    // A QMdiSubWindow among the ancestors means a child window of the main frame; otherwise the
    // grid is in a window of its own.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w)) {
            childWindow = true;
            break;
        }
    QAbstractButton* button = childWindow ? m_buttonMdi.data() : m_buttonModal.data();
    // A deleted or disabled button means nothing happens.
    if (button && button->isEnabled())
        button->click();
}

void TDBGridSel::onTitleClicked(int column)
{
    const QString field = fieldOfColumn(column);
    // A field outside ValidFields does not sort, but the grid still repaints and emits
    // titleClicked.
    if (m_sorting.Active && model() && IsValidSortField(m_sorting.ValidFields, field)) {
        // Updates stay off while the model reorders, so no half-sorted state is painted.
        setUpdatesEnabled(false);
        m_sorting.Current = field;
        // A model with an index of its own is ordered by it; any other sorts itself.
        if (model()->property("indexFieldNames").isValid())
            model()->setProperty("indexFieldNames", field);
        else
            model()->sort(column, Qt::AscendingOrder);
        setUpdatesEnabled(true);
    }
    viewport()->update();
    emit titleClicked(column, field);
}

} // namespace vorn
