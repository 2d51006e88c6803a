/*
 * Shows the rows a MonthlyWriteOff offers for its date and writes the ones the user marks. The
 * model holds one Row per WriteOffRow, and m_marks, keyed by each row's ID, is the grid's
 * selection store. confirm collects the marked IDs, or the current row's ID when none is marked,
 * and passes them to Write. It then clears the marks of the written rows and rebuilds the model
 * from the write-off's rows. Issued orders collect in m_orders for the caller. The window accepts
 * once Write reports it finished, and rejecting calls Close on the write-off.
 */
#include "ui/writeoff/TfrmUmorzenia.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/MonthlyWriteOff.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/RowListModel.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/host/HelpWindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

const QString kId = QStringLiteral("ID");

// Toolbar buttons take no focus, so clicking one leaves the keyboard focus in the grid.
QToolButton* tool(const QString& text, const QString& hint)
{
    auto* b = new QToolButton;
    b->setText(text);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// OPERACJE is always an empty string. It fills the grid's last column, which the header stretches.
Row rowOf(const WriteOffRow& r)
{
    Row row;
    row.set(kId, r.id);
    row.set(QStringLiteral("OKRESLENIE"), r.name);
    row.set(QStringLiteral("UMORZ_BILANS"), r.book);
    row.set(QStringLiteral("INFORMACJA_BIL"), r.bookInfo);
    row.set(QStringLiteral("UMORZ_POD"), r.tax);
    row.set(QStringLiteral("INFORMACJA_POD"), r.taxInfo);
    row.set(QStringLiteral("OPERACJE"), QString());
    return row;
}

} // namespace

TfrmUmorzenia::TfrmUmorzenia(MonthlyWriteOff& writeOff, UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_writeOff(writeOff), m_messages(messages)
{
    setObjectName(QStringLiteral("frmUmorzenia"));
    setWindowTitle(kWriteOffListCaption);

    lblDataUmorzenia =
        new QLabel(QStringLiteral("Data umorzenia : ") + FormatDate(writeOff.date()));
    lblDataUmorzenia->setObjectName(QStringLiteral("lblDataUmorzenia"));
    QFont bold = lblDataUmorzenia->font();
    bold.setBold(true);
    lblDataUmorzenia->setFont(bold);

    // This order fixes the column indexes used below: 0 is ID (hidden), 1 is OKRESLENIE, 2 and 4
    // are the book and tax amounts, 3 and 5 are their information texts, and 6 is OPERACJE.
    m_model = new RowListModel({{kId, kId},
                                {QStringLiteral("OKRESLENIE"), QStringLiteral("OKREŚLENIE")},
                                {QStringLiteral("UMORZ_BILANS"), QStringLiteral("KSIĘGOWE")},
                                {QStringLiteral("INFORMACJA_BIL"), QStringLiteral("INFORMACJA")},
                                {QStringLiteral("UMORZ_POD"), QStringLiteral("PODATKOWE")},
                                {QStringLiteral("INFORMACJA_POD"), QStringLiteral("INFORMACJA")},
                                {QStringLiteral("OPERACJE"), QStringLiteral("OPERACJE")}},
                               this);
    dbgUmorzenia = new TDBGridSel;
    dbgUmorzenia->setObjectName(QStringLiteral("dbgUmorzenia"));
    dbgUmorzenia->setModel(m_model);
    dbgUmorzenia->setMessages(&m_messages);
    // The grid records marks by each row's ID value in m_marks, so the marks are kept apart from
    // the model's rows, which showRows replaces.
    dbgUmorzenia->selecting().Active = true;
    dbgUmorzenia->selecting().BitSelect = &m_marks;
    dbgUmorzenia->selecting().Field = kId;
    dbgUmorzenia->setMoneyFields({QStringLiteral("UMORZ_BILANS"), QStringLiteral("UMORZ_POD")});
    dbgUmorzenia->setColumnHidden(0, true);
    dbgUmorzenia->verticalHeader()->hide();
    dbgUmorzenia->setWordWrap(false);
    dbgUmorzenia->horizontalHeader()->setStretchLastSection(true);
    dbgUmorzenia->setColumnWidth(1, 220);
    for (int c : {2, 4})
        dbgUmorzenia->setColumnWidth(c, 100);
    for (int c : {3, 5})
        dbgUmorzenia->setColumnWidth(c, 215);

    QToolButton* mark = tool(QStringLiteral("Zaznacz"),
                             QStringLiteral("Zaznaczanie / odznaczanie bieżącej pozycji w tabeli "
                                            "(Spacja)"));
    QToolButton* markAll = tool(QStringLiteral("+"), QStringLiteral("Zaznacz wszystko (+)"));
    QToolButton* unmarkAll = tool(QStringLiteral("-"), QStringLiteral("Odznacz wszystko (-)"));
    QToolButton* exportButton =
        tool(QStringLiteral("Eksport"), QStringLiteral("Eksport do zbioru tekstowego (Ctrl+E)"));
    QToolButton* help = tool(QStringLiteral("Pomoc"), QStringLiteral("Pomoc (F1)"));
    connect(mark, &QToolButton::clicked, dbgUmorzenia, &TDBGridSel::toggleCurrent);
    connect(markAll, &QToolButton::clicked, dbgUmorzenia, &TDBGridSel::markAll);
    connect(unmarkAll, &QToolButton::clicked, dbgUmorzenia, &TDBGridSel::unmarkAll);
    connect(exportButton, &QToolButton::clicked, this, &TfrmUmorzenia::exportList);
    // The help window is modal and exists only for the duration of exec.
    connect(help, &QToolButton::clicked, this, [this] {
        TfrmPomoc window(this);
        window.exec();
    });
    // The Ctrl+E and F1 shortcuts click the buttons instead of calling the handlers, so each
    // shortcut does exactly what its button does.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this), &QShortcut::activated,
            exportButton, &QToolButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, help,
            &QToolButton::click);
    auto* tools = new QHBoxLayout;
    tools->addWidget(lblDataUmorzenia);
    tools->addStretch();
    for (QToolButton* b : {mark, markAll, unmarkAll, exportButton, help})
        tools->addWidget(b);

    btnZatwierdz = new QPushButton(QStringLiteral("&Zatwierdź"));
    btnZatwierdz->setObjectName(QStringLiteral("btnOK"));
    btnZatwierdz->setToolTip(QStringLiteral("Zatwierdzenie umorzenia"));
    btnZamknij = new QPushButton(QStringLiteral("Za&mknij"));
    btnZamknij->setObjectName(QStringLiteral("btnAnuluj"));
    btnZamknij->setToolTip(QStringLiteral("Wyjście"));
    connect(btnZatwierdz, &QPushButton::clicked, this, &TfrmUmorzenia::confirm);
    connect(btnZamknij, &QPushButton::clicked, this, &TfrmUmorzenia::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnZatwierdz);
    buttons->addWidget(btnZamknij);

    // The context menu offers only ZATWIERDŹ, which calls the same confirm as the button. The menu
    // opens at the click point, mapped from viewport coordinates to global ones.
    auto* confirmItem = new QAction(QStringLiteral("ZATWIERDŹ"), this);
    connect(confirmItem, &QAction::triggered, this, &TfrmUmorzenia::confirm);
    dbgUmorzenia->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgUmorzenia, &QWidget::customContextMenuRequested, this,
            [this, confirmItem](const QPoint& at) {
                QMenu menu(this);
                menu.addAction(confirmItem);
                menu.exec(dbgUmorzenia->viewport()->mapToGlobal(at));
            });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(dbgUmorzenia);
    layout->addLayout(buttons);
    resize(1000, 420);
    PrepareDataEntryDialog(this);

    // The model is filled before the marks are set, so the grid's rows exist when the marks are
    // drawn.
    showRows();
    // Every row is marked as the list opens, without the question of "mark all".
    for (const WriteOffRow& r : writeOff.rows())
        m_marks.Set(int(r.id), 1);
    // The viewport is repainted by hand so that the marks written straight into m_marks are shown.
    dbgUmorzenia->viewport()->update();
    // The current cell starts on the first row's name column, because column 0 is hidden. With no
    // rows there is no current index, and confirm then sends no current ID.
    if (m_model->rowCount() > 0)
        dbgUmorzenia->setCurrentIndex(m_model->index(0, 1));
    dbgUmorzenia->setFocus();
}

void TfrmUmorzenia::showRows()
{
    QList<Row> rows;
    for (const WriteOffRow& r : m_writeOff.rows())
        rows << rowOf(r);
    m_model->setRows(rows);
}

void TfrmUmorzenia::confirm()
{
    // Marks are read in the write-off's row order, so selected keeps that order. For example, rows
    // 7, 3 and 9 with 3 and 9 marked give [3, 9].
    QList<qint64> selected;
    for (const WriteOffRow& r : m_writeOff.rows())
        if (m_marks.Get(int(r.id)) == 1)
            selected << r.id;
    std::optional<qint64> current;
    const QModelIndex at = dbgUmorzenia->currentIndex();
    // The current row is only a fallback: it is sent only when nothing is marked.
    if (selected.isEmpty() && at.isValid())
        current = m_model->row(at.row()).integer(kId);
    try {
        const WriteOffOutcome out = m_writeOff.Write(selected, current);
        // After a save, the written IDs are unmarked and the model is rebuilt from rows().
        // m_written stays true for the rest of the dialog, even if a later Write throws.
        if (out.saved) {
            m_written = true;
            if (out.order)
                m_orders << *out.order;
            for (qint64 id : out.written)
                m_marks.Set(int(id), 0);
            showRows();
        }
        // finished is checked even when nothing was saved, so Write alone decides when the list
        // accepts and closes.
        if (out.finished) {
            QDialog::accept();
            return;
        }
    } catch (const VornError& e) {
        m_messages.error(e);
    }
    // Unless Write finished, the dialog stays open and the focus returns to the grid, including
    // after an error.
    dbgUmorzenia->setFocus();
}

void TfrmUmorzenia::exportList()
{
    // A chooser set through setExportChooser replaces the save dialog. Umorzenia.txt is passed
    // along with either chooser.
    ExportGridToText(*dbgUmorzenia, QStringLiteral("Umorzenia.txt"), m_messages,
                     m_chooser ? m_chooser : SaveDialogChooser(this));
}

void TfrmUmorzenia::reject()
{
    // Close runs before the dialog is rejected, whether the rejection comes from Za&mknij or any
    // other route.
    m_writeOff.Close();
    QDialog::reject();
}

} // namespace vorn
