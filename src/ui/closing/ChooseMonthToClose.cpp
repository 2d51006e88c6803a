#include "ui/closing/ChooseMonthToClose.h"

#include "common/Errors.h"
#include "common/Messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

QTableWidgetItem* Cell(const QString& text, bool closed)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (closed)
        item->setForeground(Qt::gray);
    return item;
}

} // namespace

ChooseMonthToClose::ChooseMonthToClose(MonthClosing& closing, UserMessages& messages,
                                       QWidget* parent)
    : QDialog(parent), m_closing(closing), m_messages(messages)
{
    setObjectName(QStringLiteral("frmZamknijMiesiac"));
    setWindowTitle(QStringLiteral("ZAMYKANIE MIESIĘCY"));
    grdMiesiace = new QTableWidget(0, 3, this);
    grdMiesiace->setObjectName(QStringLiteral("grdMiesiace"));
    grdMiesiace->setHorizontalHeaderLabels(
        {QStringLiteral("ROK"), QStringLiteral("MIESIĄC"), QStringLiteral("Z")});
    grdMiesiace->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMiesiace->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMiesiace->verticalHeader()->hide();
    grdMiesiace->horizontalHeader()->setStretchLastSection(true);

    auto* users = new QToolButton(this);
    users->setText(QStringLiteral("Użytkownicy"));
    users->setToolTip(QStringLiteral("Lista użytkowników, którzy modyfikują dane"));
    btnOtworz = new QToolButton(this);
    btnOtworz->setObjectName(QStringLiteral("btnOtworz"));
    btnOtworz->setText(QStringLiteral("Otwórz"));
    btnOtworz->setToolTip(QStringLiteral("Otwarcie ostatniego zamkniętego miesiąca"));
    btnOtworz->hide();
    btnWybierz = new QPushButton(QStringLiteral("Wy&bierz"), this);
    btnWybierz->setToolTip(QStringLiteral("Wybór miesiąca do zamknięcia"));
    auto* close = new QPushButton(QStringLiteral("Za&mknij"), this);
    close->setToolTip(QStringLiteral("Wyjście"));

    auto* tools = new QHBoxLayout;
    tools->addWidget(users);
    tools->addWidget(btnOtworz);
    tools->addStretch();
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
    connect(grdMiesiace, &QTableWidget::cellDoubleClicked, this, &ChooseMonthToClose::choose);
    // The key sequence is watched whichever control has the focus.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    fill();
    resize(360, 420);
}

void ChooseMonthToClose::fill()
{
    const QList<ClosingMonth>& months = m_closing.months();
    grdMiesiace->setRowCount(int(months.size()));
    for (int i = 0; i < months.size(); ++i) {
        const ClosingMonth& m = months.at(i);
        grdMiesiace->setItem(i, 0, Cell(QString::number(m.year), m.closed));
        grdMiesiace->setItem(i, 1, Cell(MonthName(m.month), m.closed));
        grdMiesiace->setItem(i, 2, Cell(m.closedFlag(), m.closed));
    }
    const int first = m_closing.firstOpen();
    btnWybierz->setEnabled(first >= 0);
    grdMiesiace->selectRow(first >= 0 ? first : int(months.size()) - 1);
}

void ChooseMonthToClose::afterStep(bool done)
{
    if (done)
        accept();
    else if (!m_closing.open())
        reject();
}

void ChooseMonthToClose::choose()
{
    try {
        afterStep(m_closing.Close(grdMiesiace->currentRow()));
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
            grid->setItem(i, 0, Cell(users.at(i), false));
    } catch (const VornError& e) {
        m_messages.error(e);
        return;
    }
    auto* layout = new QVBoxLayout(&list);
    layout->addWidget(grid);
    list.exec();
}

bool ChooseMonthToClose::eventFilter(QObject* watched, QEvent* event)
{
    // A key is counted where it is first delivered: at the control with the focus (or the
    // window itself), not again on its way up to the window.
    QObject* first = focusWidget() ? static_cast<QObject*>(focusWidget()) : this;
    if (event->type() == QEvent::KeyPress && watched == first) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Control)
            m_keys.Clear();
        else if (!key->text().isEmpty() && m_keys.Type(key->text().at(0)))
            btnOtworz->setVisible(!btnOtworz->isVisible());
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vorn
