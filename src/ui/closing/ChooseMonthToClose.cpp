/*
 * Shows the months from MonthClosing in a grid and lets the user close the month under the cursor,
 * or reopen the last closed one, through that object. A finished step accepts the dialog. The
 * constructor builds the tool row and the buttons, wires them, and installs the dialog as event
 * filter on itself and every child so typed keys reach m_keys. It then fills the grid from
 * months() and firstOpen(). Errors from MonthClosing arrive as VornError and are shown through
 * UserMessages; the dialog stays open after them.
 */
#include "ui/closing/ChooseMonthToClose.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "ui/grid/ExportGridToText.h"
#include "ui/grid/RowListModel.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/host/HelpWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The key of the closed-flag column, shared by the column definition, RowOf and the grey test in
// data, so all three must agree.
const QString kClosed = QStringLiteral("ZAMK");

// The months, closed ones in grey.
class MonthListModel : public RowListModel
{
public:
    explicit MonthListModel(QObject* parent)
        : RowListModel({{QStringLiteral("ROK"), QStringLiteral("ROK")},
                        {QStringLiteral("MIESIAC"), QStringLiteral("MIESIĄC")},
                        {kClosed, QStringLiteral("Z")}},
                       parent)
    {
    }
    // Only the text colour is overridden; every column of a row whose flag is "T" turns grey, and
    // all other roles come from the base model.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::ForegroundRole && index.isValid() &&
            row(index.row()).str(kClosed) == QStringLiteral("T"))
            return QColor(Qt::gray);
        return RowListModel::data(index, role);
    }
};

// One grid row per ClosingMonth: the year as is, the month by name, and closedFlag(), which data
// compares with "T".
Row RowOf(const ClosingMonth& m)
{
    Row row;
    row.set(QStringLiteral("ROK"), m.year);
    row.set(QStringLiteral("MIESIAC"), MonthName(m.month));
    row.set(kClosed, m.closedFlag());
    return row;
}

// NoFocus keeps keyboard focus where it was when a tool button is clicked.
QToolButton* Tool(const QString& text, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

ChooseMonthToClose::ChooseMonthToClose(MonthClosing& closing, UserMessages& messages,
                                       QWidget* parent)
    : QDialog(parent), m_closing(closing), m_messages(messages)
{
    setObjectName(QStringLiteral("frmZamknijMiesiac"));
    setWindowTitle(QStringLiteral("ZAMYKANIE MIESIĘCY"));
    // The model must exist before setModel here and before fill, which replaces its rows.
    m_model = new MonthListModel(this);
    grdMiesiace = new TDBGridSel(this);
    grdMiesiace->setObjectName(QStringLiteral("grdMiesiace"));
    grdMiesiace->setModel(m_model);
    grdMiesiace->setMessages(&m_messages);
    grdMiesiace->verticalHeader()->hide();
    grdMiesiace->horizontalHeader()->setStretchLastSection(true);

    auto* users = Tool(QStringLiteral("Użytkownicy"),
                       QStringLiteral("Lista użytkowników, którzy modyfikują dane"), this);
    btnOtworz = Tool(QStringLiteral("Otwórz"),
                     QStringLiteral("Otwarcie ostatniego zamkniętego miesiąca"), this);
    btnOtworz->setObjectName(QStringLiteral("btnOtworz"));
    // Starts hidden; only the key sequence counted in eventFilter shows or hides it again.
    btnOtworz->hide();
    auto* exportButton = Tool(QStringLiteral("Eksport"),
                              QStringLiteral("Eksport do zbioru tekstowego (Ctrl+E)"), this);
    auto* help = Tool(QStringLiteral("Pomoc"), QStringLiteral("Pomoc (F1)"), this);
    btnWybierz = new QPushButton(QStringLiteral("Wy&bierz"), this);
    btnWybierz->setToolTip(QStringLiteral("Wybór miesiąca do zamknięcia"));
    auto* close = new QPushButton(QStringLiteral("Za&mknij"), this);
    close->setToolTip(QStringLiteral("Wyjście"));

    auto* tools = new QHBoxLayout;
    tools->addWidget(users);
    tools->addWidget(btnOtworz);
    tools->addStretch();
    tools->addWidget(exportButton);
    tools->addWidget(help);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnWybierz);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(grdMiesiace);
    layout->addLayout(buttons);

    connect(btnWybierz, &QPushButton::clicked, this, &ChooseMonthToClose::choose);
    connect(btnOtworz, &QToolButton::clicked, this, &ChooseMonthToClose::reopen);
    connect(users, &QToolButton::clicked, this, &ChooseMonthToClose::showLockHolders);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    grdMiesiace->setButtonModal(btnWybierz);
    connect(exportButton, &QToolButton::clicked, this, &ChooseMonthToClose::exportList);
    connect(help, &QToolButton::clicked, this, [this] {
        TfrmPomoc window(this);
        window.exec();
    });
    // The shortcuts click the tool buttons, so the keyboard and the mouse take the same path.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this), &QShortcut::activated,
            exportButton, &QToolButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, help,
            &QToolButton::click);
    grdMiesiace->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdMiesiace, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("EKSPORT DO PLIKU TEKSTOWEGO"), this,
                       &ChooseMonthToClose::exportList);
        menu.exec(grdMiesiace->viewport()->mapToGlobal(at));
    });
    // The key sequence is watched whichever control has the focus.
    installEventFilter(this);
    // Only children existing at this point get the filter; controls added later would not feed the
    // key sequence.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    fill();
    resize(380, 500);
}

// Rows keep the order of months(). With firstOpen() at 3 in a twelve-month list, row 3 is current;
// with no month open it returns a negative value, "Wy&bierz" is disabled and the cursor goes to
// row 11. An empty list gives index(-1, 0), which is invalid, so no row is current.
void ChooseMonthToClose::fill()
{
    const QList<ClosingMonth>& months = m_closing.months();
    QList<Row> rows;
    for (const ClosingMonth& m : months)
        rows << RowOf(m);
    m_model->setRows(rows);
    const int first = m_closing.firstOpen();
    btnWybierz->setEnabled(first >= 0);
    grdMiesiace->setCurrentIndex(m_model->index(first >= 0 ? first : int(months.size()) - 1, 0));
}

// A done step ends the dialog as accepted; a failed one ends it as rejected only when open()
// reports false, otherwise the user may try again.
void ChooseMonthToClose::afterStep(bool done)
{
    if (done)
        accept();
    else if (!m_closing.open())
        reject();
}

// The current row is passed as is; with no current row it is -1. A thrown error is shown and the
// dialog stays.
void ChooseMonthToClose::choose()
{
    try {
        afterStep(m_closing.Close(grdMiesiace->currentIndex().row()));
    } catch (const VornError& e) {
        m_messages.error(e);
    }
}

void ChooseMonthToClose::reopen()
{
    try {
        afterStep(m_closing.ReopenLast());
    } catch (const VornError& e) {
        m_messages.error(e);
    }
}

// The list is read before the window gets its layout; on an error only the message is shown and no
// window opens. The grid is parented to the local dialog and is freed with it.
void ChooseMonthToClose::showLockHolders()
{
    QDialog list(this);
    list.setWindowTitle(QStringLiteral("UŻYTKOWNICY"));
    auto* grid = new QTableWidget(0, 1, &list);
    grid->setHorizontalHeaderLabels({QStringLiteral("UŻYTKOWNIK")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    try {
        const QStringList users = m_closing.LockHolders();
        grid->setRowCount(int(users.size()));
        for (int i = 0; i < users.size(); ++i)
            grid->setItem(i, 0, new QTableWidgetItem(users.at(i)));
    } catch (const VornError& e) {
        m_messages.error(e);
        return;
    }
    auto* layout = new QVBoxLayout(&list);
    layout->addWidget(grid);
    list.exec();
}

// A chooser set through setExportChooser wins; without one a save dialog over this window asks for
// the file.
void ChooseMonthToClose::exportList()
{
    ExportGridToText(*grdMiesiace, QStringLiteral("MiesiaceZamkniete.txt"), m_messages,
                     m_chooser ? m_chooser : SaveDialogChooser(this));
}

bool ChooseMonthToClose::eventFilter(QObject* watched, QEvent* event)
{
    // A key is counted where it is first delivered: at the control with the focus (or the
    // window itself), not again on its way up to the window.
    QObject* first = focusWidget() ? static_cast<QObject*>(focusWidget()) : this;
    // Only key presses at their first target are counted.
    if (event->type() == QEvent::KeyPress && watched == first) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Pressing Control clears the sequence gathered so far; any other key with text feeds its
        // first character, and when Type reports true the reopening button flips, so the same
        // sequence both shows and hides it.
        if (key->key() == Qt::Key_Control)
            m_keys.Clear();
        else if (!key->text().isEmpty() && m_keys.Type(key->text().at(0)))
            btnOtworz->setVisible(!btnOtworz->isVisible());
    }
    // Keys are never consumed here; they go on to the controls as usual.
    return QDialog::eventFilter(watched, event);
}

} // namespace vorn
