/*
 * Shows the revaluation tables, the periods of the current table and the coefficients of the
 * current period as three linked grids. Moving the current row in one grid refills the grids to
 * its right through reloadFrom and fill, which then set the button states. Adding and editing run
 * an editor dialog through runDialog and refill the list on the saved record. Periods and
 * coefficients carry a bit selection keyed by the hidden ID column, so several records can be
 * deleted at once. A coefficient's symbol is picked in a classification window opened modally in
 * its revaluation mode.
 */
#include "ui/register/TfrmTabeleAkt.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "ui/grid/RowListModel.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/register/TfrmStawki.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Name of the hidden last column in every list. The rows are matched by it when a record is kept
// or selected, and the marks are numbered by it.
const QString kId = QStringLiteral("ID");
using L = TfrmTabeleAkt::List;

// Ins, F2 and Del in a grid press its list's buttons.
void gridKey(TDBGridSel* grid, const QKeySequence& key, QPushButton* button)
{
    auto* action = new QAction(grid);
    action->setShortcut(key);
    // Scoped to the grid and its children, so Ins, F2 or Del in one grid presses only that list's
    // button.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(action, &QAction::triggered, button, [button] {
        // A key on a disabled button does nothing, so a shortcut cannot get past updateButtons.
        if (button->isEnabled())
            button->click();
    });
    grid->addAction(action);
}

QPushButton* button(const QString& name, const QString& text, const QString& hint)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    // Not auto-default, so Enter in a grid does not press the first button of the panel.
    b->setAutoDefault(false);
    return b;
}

// The columns shown, then the hidden identifier that marking numbers the records by.
QList<RowListModel::Column> columnsOf(L list)
{
    QList<RowListModel::Column> columns;
    switch (list) {
    case L::Tables:
        columns = {{QStringLiteral("NAZWA"), QStringLiteral("NAZWA TABELI")}};
        break;
    case L::Periods:
        columns = {{QStringLiteral("DATA_POCZ"), QStringLiteral("OD")},
                   {QStringLiteral("DATA_KONCA"), QStringLiteral("DO")}};
        break;
    case L::Coefficients:
        columns = {{QStringLiteral("KRST"), QStringLiteral("KŚT")},
                   {QStringLiteral("WSPOLCZ"), QStringLiteral("WSPÓŁCZYNNIK")}};
        break;
    }
    // ID goes last, so buildList can hide it as column count minus one. For Periods that gives
    // DATA_POCZ, DATA_KONCA, ID, and the hidden column is 2.
    columns.append({kId, kId});
    return columns;
}

} // namespace

TfrmTabeleAkt::TfrmTabeleAkt(RegisterWindowEnv env, ClassificationTable version, QWidget* parent)
    : QDialog(parent), m_env(std::move(env)), m_version(version),
      m_tables(*m_env.dictionaries, *m_env.messages)
{
    setObjectName(QStringLiteral("frmTabeleAkt"));
    setWindowTitle(QStringLiteral("TABELE AKTUALIZACJI"));
    // A public member, so it can be replaced; the coefficient editor calls it to get a symbol.
    chooseSymbol = [this](const QString& current) { return symbolFromClassification(current); };
    // The marks must be set before buildList, which reads them to switch the grid's bit selection
    // on. Tables have no marks, so a table is always taken from its current row.
    m_lists[int(L::Periods)].marks = &m_markedPeriods;
    m_lists[int(L::Coefficients)].marks = &m_markedCoefficients;

    auto* lists = new QHBoxLayout;
    // Stretch factors 2, 3 and 3 give the tables list the narrower share.
    lists->addWidget(buildList(L::Tables, QStringLiteral("TABELE"), QStringLiteral("Tab")), 2);
    lists->addWidget(
        buildList(L::Periods, QStringLiteral("PRZEDZIAŁY DAT NABYCIA"), QStringLiteral("Prz")), 3);
    lists->addWidget(
        buildList(L::Coefficients, QStringLiteral("WSPÓŁCZYNNIKI"), QStringLiteral("Wsp")), 3);
    btnZamknij =
        button(QStringLiteral("btnAnuluj"), QStringLiteral("Za&mknij"), QStringLiteral("Wyjście "));
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    // Connected only after buildList has created the grids. Each list's row change reloads the
    // list to its right, and the coefficients list only updates the buttons.
    connect(grid(L::Tables)->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { reloadFrom(L::Periods); });
    connect(grid(L::Periods)->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { reloadFrom(L::Coefficients); });
    connect(grid(L::Coefficients)->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmTabeleAkt::updateButtons);
    resize(900, 460);
    // Fills all three lists from the left, then gives the tables grid the focus.
    reload();
    grid(L::Tables)->setFocus();
}

QWidget* TfrmTabeleAkt::buildList(List list, const QString& caption, const QString& what)
{
    ListView& v = m_lists[int(list)];
    const bool tables = list == L::Tables;
    // Only the tables list gets accelerator letters; the other two lists share the same captions
    // without them.
    v.add = button(QStringLiteral("btnNowy") + what,
                   tables ? QStringLiteral("&Nowa") : QStringLiteral("Nowy"),
                   QStringLiteral("Nowa pozycja (Ins)"));
    v.edit = button(QStringLiteral("btnEdycja") + what,
                    tables ? QStringLiteral("&Edycja") : QStringLiteral("Edycja"),
                    QStringLiteral("Edycja pozycji (F2)"));
    v.del = button(QStringLiteral("btnUsun") + what,
                   tables ? QStringLiteral("&Usuń") : QStringLiteral("Usuń"),
                   QStringLiteral("Usunięcie pozycji (Del)"));
    connect(v.add, &QPushButton::clicked, this, [this, list] { add(list); });
    connect(v.edit, &QPushButton::clicked, this, [this, list] { edit(list); });
    connect(v.del, &QPushButton::clicked, this, [this, list] { remove(list); });

    v.model = new RowListModel(columnsOf(list), this);
    v.grid = new TDBGridSel;
    v.grid->setObjectName(QStringLiteral("grd") + what);
    v.grid->setModel(v.model);
    // Hides the ID column that columnsOf appends last.
    v.grid->setColumnHidden(v.model->columnCount() - 1, true);
    v.grid->setMessages(m_env.messages);
    // Marking is active only for lists with a TBitSelect, and the records are numbered by their ID
    // value.
    v.grid->selecting().Active = v.marks != nullptr;
    v.grid->selecting().BitSelect = v.marks;
    v.grid->selecting().Field = kId;
    v.grid->horizontalHeader()->setStretchLastSection(true);
    v.grid->verticalHeader()->hide();
    v.grid->verticalHeader()->setDefaultSectionSize(v.grid->fontMetrics().height() + 6);
    // Coefficients are shown with two decimals, aligned right, as amounts are.
    v.grid->setMoneyFields({QStringLiteral("WSPOLCZ")});
    v.grid->setWordWrap(false);
    v.grid->setButtonMDI(v.edit);
    v.grid->setButtonModal(v.edit);
    gridKey(v.grid, QKeySequence(Qt::Key_Insert), v.add);
    gridKey(v.grid, QKeySequence(Qt::Key_F2), v.edit);
    gridKey(v.grid, QKeySequence(Qt::Key_Delete), v.del);

    auto* title = new QLabel(caption);
    title->setStyleSheet(QStringLiteral("font-weight: bold"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(v.add);
    buttons->addWidget(v.edit);
    buttons->addWidget(v.del);
    buttons->addStretch();
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnl") + what);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(v.grid, 1);
    layout->addLayout(buttons);
    return panel;
}

std::optional<qint64> TfrmTabeleAkt::current(List list) const
{
    const QModelIndex i = grid(list)->currentIndex();
    // No current record when the index is invalid or past the last row; the buttons and the lists
    // to the right depend on this.
    if (!i.isValid() || i.row() >= model(list)->rowCount())
        return std::nullopt;
    return model(list)->row(i.row()).integer(kId);
}

void TfrmTabeleAkt::select(List list, qint64 id)
{
    // Leaves the current row unchanged when no row has the id.
    for (int r = 0; r < model(list)->rowCount(); ++r)
        if (model(list)->row(r).integer(kId) == id)
            grid(list)->setCurrentIndex(model(list)->index(r, 0));
}

void TfrmTabeleAkt::reload()
{
    reloadFrom(L::Tables);
}

// The list as stored, on the row kept (else its first); the lists to its right follow it.
void TfrmTabeleAkt::reloadFrom(List list, std::optional<qint64> keep)
{
    // With no row given, the current record is kept, so a refresh leaves the user on the same
    // record while it still exists.
    if (!keep)
        keep = current(list);
    QList<Row> rows;
    try {
        if (list == L::Tables) {
            rows = m_tables.tables();
        } else if (list == L::Periods) {
            // Without a current table, or a current period for coefficients, the list is emptied.
            // On a read error the message is shown and the list is filled with no rows.
            if (const auto table = current(L::Tables))
                rows = m_tables.periods(*table);
        } else if (const auto period = current(L::Periods)) {
            rows = m_tables.coefficients(*period);
        }
    } catch (const VornError& failure) {
        m_env.messages->error(failure);
    }
    fill(list, rows, keep);
}

void TfrmTabeleAkt::fill(List list, const QList<Row>& rows, std::optional<qint64> keep)
{
    ListView& v = m_lists[int(list)];
    {
        // The lists to the right are filled once, below, not at every step of the refill.
        const QSignalBlocker quiet(v.grid->selectionModel());
        v.model->setRows(rows);
        // The marks are cleared because the marked records may have left the list.
        if (v.marks)
            v.marks->SetAll(0);
        // Kept row, else the first. For example, with row ids 5, 8, 9 and keep 8, at is 1. With
        // keep 4, at is 0. With no rows, at is -1 and the grid has no current index, so current()
        // gives none and the lists to the right come out empty.
        int at = rows.isEmpty() ? -1 : 0;
        for (int r = 0; keep && r < rows.size(); ++r)
            if (rows[r].integer(kId) == *keep)
                at = r;
        v.grid->setCurrentIndex(at >= 0 ? v.model->index(at, 0) : QModelIndex());
    }
    v.grid->viewport()->update();
    // The cascade runs explicitly, once, after the signals are unblocked. Only the last list ends
    // in updateButtons.
    if (list == L::Tables)
        reloadFrom(L::Periods);
    else if (list == L::Periods)
        reloadFrom(L::Coefficients);
    else
        updateButtons();
}

void TfrmTabeleAkt::updateButtons()
{
    // New table is never disabled. A new period needs a current table, and a new coefficient needs
    // a current period.
    const bool table = current(L::Tables).has_value();
    const bool period = current(L::Periods).has_value();
    const bool coefficient = current(L::Coefficients).has_value();
    editButton(L::Tables)->setEnabled(table);
    deleteButton(L::Tables)->setEnabled(table);
    addButton(L::Periods)->setEnabled(table);
    editButton(L::Periods)->setEnabled(period);
    deleteButton(L::Periods)->setEnabled(period);
    addButton(L::Coefficients)->setEnabled(period);
    editButton(L::Coefficients)->setEnabled(coefficient);
    deleteButton(L::Coefficients)->setEnabled(coefficient);
}

// The marked records of the list, or else its current one.
QList<qint64> TfrmTabeleAkt::chosen(List list) const
{
    QList<qint64> ids;
    // The marks hold ID values, since the selection's field is ID, so they serve directly as
    // record ids. Only when nothing is marked does the current record stand in.
    if (const TBitSelect* marks = m_lists[int(list)].marks)
        for (int n : marks->Numbers())
            ids << n;
    if (ids.isEmpty())
        if (const auto id = current(list))
            ids << *id;
    return ids;
}

bool TfrmTabeleAkt::runEditor(RevaluationEditor& editor, List list)
{
    // Counts as saved only when the editor was accepted and reports a nonzero id. The list is then
    // refilled on that record, and its right-hand lists follow it.
    const bool saved = runDialog(editor) == QDialog::Accepted && editor.savedId() != 0;
    if (saved)
        reloadFrom(list, editor.savedId());
    // Focus goes back to the grid whether or not anything was saved.
    grid(list)->setFocus();
    return saved;
}

void TfrmTabeleAkt::add(List list)
{
    try {
        if (list == L::Tables) {
            // Id 0 with an empty name opens the editor for a new table.
            TfrmEdTabeliAkt editor(m_tables, 0, QString(), *m_env.messages, this);
            runEditor(editor, list);
        } else if (list == L::Periods) {
            const auto table = current(L::Tables);
            if (!table)
                return;
            // The new period is proposed from the table, the firm and today(), which can be
            // replaced.
            TfrmEdPrzedzialuAkt editor(m_tables,
                                       m_tables.ProposePeriod(*table, m_env.firm, today()),
                                       *m_env.messages, this);
            runEditor(editor, list);
        } else {
            const auto period = current(L::Periods);
            if (!period)
                return;
            // A new coefficient: id 0 in the current period, with its other fields empty.
            TfrmEdWspAkt editor(m_tables, CoefficientDraft{0, *period, {}, {}}, *m_env.messages,
                                chooseSymbol, this);
            runEditor(editor, list);
        }
    } catch (const VornError& failure) {
        m_env.messages->error(failure);
    }
}

void TfrmTabeleAkt::edit(List list)
{
    const auto id = current(list);
    if (!id)
        return;
    try {
        if (list == L::Tables) {
            // Each editor is filled from the record as now stored. If it is no longer found, a
            // message is shown and the list is refilled, so the vanished row drops out.
            if (const auto row = m_tables.table(*id)) {
                TfrmEdTabeliAkt editor(m_tables, *id, row->str(QStringLiteral("NAZWA")),
                                       *m_env.messages, this);
                runEditor(editor, list);
                return;
            }
        } else if (list == L::Periods) {
            if (const auto draft = m_tables.period(*id)) {
                TfrmEdPrzedzialuAkt editor(m_tables, *draft, *m_env.messages, this);
                runEditor(editor, list);
                return;
            }
        } else if (const auto draft = m_tables.coefficient(*id)) {
            TfrmEdWspAkt editor(m_tables, *draft, *m_env.messages, chooseSymbol, this);
            runEditor(editor, list);
            return;
        }
        m_env.messages->error(kRevaluationRecordGoneText);
        reloadFrom(list);
    } catch (const VornError& failure) {
        m_env.messages->error(failure);
    }
}

void TfrmTabeleAkt::remove(List list)
{
    // Nothing marked and no current row means nothing to delete.
    const QList<qint64> ids = chosen(list);
    if (ids.isEmpty())
        return;
    bool deleted = false;
    // Tables have no marks, so only the first id, which is the current table, is passed.
    if (list == L::Tables)
        deleted = m_tables.DeleteTable(ids.first());
    else if (list == L::Periods)
        deleted = m_tables.DeletePeriods(ids);
    else
        deleted = m_tables.DeleteCoefficients(ids);
    // The list is refilled, and its right-hand lists with it, only when the delete call reports
    // success.
    if (deleted)
        reloadFrom(list);
}

std::optional<QString> TfrmTabeleAkt::symbolFromClassification(const QString& current)
{
    // Starts on the coefficient's current symbol. The window is run through runDialog like the
    // editors.
    TfrmStawki classification(m_env, m_version, ClassificationWindowMode::ChooseForRevaluation,
                              current, this);
    classification.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    // A rejected window gives no symbol; an accepted one gives whatever the window chose.
    if (runDialog(classification) != QDialog::Accepted)
        return std::nullopt;
    return classification.chosenSymbol();
}

// As a child window it ends by closing its frame.
void TfrmTabeleAkt::done(int result)
{
    // Inside an MDI frame, accept and reject close the frame rather than only hiding the dialog.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->close();
        return;
    }
    QDialog::done(result);
}

void TfrmTabeleAkt::closeEvent(QCloseEvent* event)
{
    // Accepted directly in a frame. QDialog::closeEvent would call reject() and so done(), which
    // closes the frame again.
    if (qobject_cast<QMdiSubWindow*>(parentWidget())) {
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace vorn
