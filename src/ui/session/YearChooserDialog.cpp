/*
 * Lets the user choose a fiscal year of the session's firm, and lets users with the rights create
 * and delete years. reload() copies each year from m_session.fiscalYears() into a Row for the
 * RowListModel shown in grdLata, keeping the selected year across reloads; updateButtons then
 * enables the actions from the row count and the user's firm rights. Column widths and window size
 * are kept by a TAutoPropertiesStore in the user's browser profile when a root path is set.
 * QtYearChooser::choose runs the dialog from a starting year and returns the year selected on
 * acceptance.
 */
#include "ui/session/YearChooserDialog.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/Modules.h"
#include "shell/Profiles.h"
#include "shell/Session.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/ExportGridToText.h"
#include "ui/grid/RowListModel.h"
#include "ui/grid/TAutoPropertiesStore.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/session/YearEditorDialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int kTitleRoom = 16; // pixels beside a column title

} // namespace

TfrmGetRok::TfrmGetRok(Session& session, UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_session(session), m_messages(messages)
{
    setObjectName(QStringLiteral("frmGetRok"));
    setWindowTitle(QStringLiteral("WYBÓR ROKU "));
    // Each column pairs the key read from a Row with its header title; reload fills exactly these
    // four keys.
    m_model = new RowListModel({{QStringLiteral("ROK"), QStringLiteral("NUMER ROKU")},
                                {QStringLiteral("DATA_POCZ"), QStringLiteral("POCZĄTEK ROKU")},
                                {QStringLiteral("DATA_KONCA"), QStringLiteral("KONIEC ROKU")},
                                {QStringLiteral("ZAMKNIETYDO"), QStringLiteral("ZAMKNIĘTY DO")}},
                               this);
    grdLata = new TDBGridSel(this);
    grdLata->setObjectName(QStringLiteral("grdLata"));
    grdLata->setModel(m_model);
    grdLata->setMessages(&m_messages);
    grdLata->horizontalHeader()->setStretchLastSection(true);
    grdLata->setContextMenuPolicy(Qt::ActionsContextMenu);

    btnWybierz = new QPushButton(QStringLiteral("Wy&bierz"));
    btnWybierz->setObjectName(QStringLiteral("btnOK")); // the confirm button of the dialog keys
    btnWybierz->setToolTip(QStringLiteral("Wybór roku"));
    btnWybierz->setDefault(true);
    grdLata->setButtonModal(btnWybierz); // Enter and a double click choose
    btnNowy = new QPushButton(QStringLiteral("&Nowy"));
    btnNowy->setToolTip(QStringLiteral("Założenie nowego roku (Ins)"));
    btnUsun = new QPushButton(QStringLiteral("&Usuń"));
    btnUsun->setToolTip(QStringLiteral("Usunięcie roku (Del)"));
    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"));
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    btnAnuluj->setToolTip(QStringLiteral("Anuluj operacje"));
    sbnEksport = new QToolButton;
    sbnEksport->setText(QStringLiteral("Eksport"));
    sbnEksport->setToolTip(QStringLiteral("Eksport do zbioru tekstowego (Ctrl+E)"));
    sbnEksport->setAutoRaise(true);
    connect(btnWybierz, &QPushButton::clicked, this, &TfrmGetRok::choose);
    connect(btnNowy, &QPushButton::clicked, this, &TfrmGetRok::newYear);
    connect(btnUsun, &QPushButton::clicked, this, &TfrmGetRok::deleteYear);
    // Cancel rejects directly, while the other buttons go through their own checks.
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbnEksport, &QToolButton::clicked, this, [this] {
        ExportGridToText(*grdLata, QStringLiteral("Rok.txt"), m_messages, SaveDialogChooser(this));
    });
    // The Insert and Delete actions belong to the grid, so they also appear in its context menu.
    // Each first tests its button's enabled state, so a key press cannot get past what
    // updateButtons allowed.
    auto* newAction = new QAction(QStringLiteral("NOWY"), grdLata);
    newAction->setShortcut(Qt::Key_Insert);
    connect(newAction, &QAction::triggered, this, [this] {
        if (btnNowy->isEnabled())
            newYear();
    });
    auto* deleteAction = new QAction(QStringLiteral("USUŃ"), grdLata);
    deleteAction->setShortcut(Qt::Key_Delete);
    connect(deleteAction, &QAction::triggered, this, [this] {
        if (btnUsun->isEnabled())
            deleteYear();
    });
    grdLata->addAction(newAction);
    grdLata->addAction(deleteAction);
    // Ctrl+E clicks the export button, so the shortcut and the button share one handler.
    auto* ctrlE = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(ctrlE, &QShortcut::activated, sbnEksport, &QToolButton::click);

    auto* tools = new QHBoxLayout;
    tools->addWidget(sbnEksport);
    tools->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnNowy);
    buttons->addWidget(btnUsun);
    buttons->addStretch();
    buttons->addWidget(btnWybierz);
    buttons->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(grdLata);
    layout->addLayout(buttons);
    resize(560, 320);
    // Titles are shown whole, with some room beside them, until the user sets widths of
    // his own.
    QHeaderView* titles = grdLata->horizontalHeader();
    // For example, a title whose size hint is 80 pixels gets a section of 96.
    for (int c = 0; c < m_model->columnCount(); ++c)
        titles->resizeSection(c, titles->sectionSizeHint(c) + kTitleRoom);
    // The store is set up after the default widths, so widths saved in the profile, applied by
    // activate, take the place of the defaults.
    m_layout = new TAutoPropertiesStore(this, kLayoutSection);
    m_layout->addItem(grdLata, {QStringLiteral("Columns")});
    m_layout->addItem(this, {QStringLiteral("Width"), QStringLiteral("Height")});
    const QString root = m_session.paths().rootPath;
    // Without a root path there is no profile file, and the layout store is never activated.
    if (!root.isEmpty())
        keepLayoutIn(
            ProfileFile(root, m_session.state().user.Identyfikator, ModuleST, kProfileBrowsers));
    // The first load has no current row yet, so reload selects the first year when there is one.
    reload();
    PrepareDataEntryDialog(this);
}

void TfrmGetRok::keepLayoutIn(const QString& iniFile)
{
    m_layout->activate(iniFile);
}

int TfrmGetRok::rowCount() const
{
    return m_model->rowCount();
}

void TfrmGetRok::reload()
{
    // The year is remembered rather than the row index, because a reload can add or remove rows
    // and shift the indexes.
    const std::optional<int> keep = currentRok();
    QList<Row> rows;
    for (const FiscalYearRow& y : m_session.fiscalYears()->years()) {
        Row row;
        row.set(QStringLiteral("ROK"), y.rok);
        row.set(QStringLiteral("DATA_POCZ"), y.dataPocz);
        row.set(QStringLiteral("DATA_KONCA"), y.dataKonca);
        // An invalid closing date becomes a null QVariant, so the cell stays empty.
        row.set(QStringLiteral("ZAMKNIETYDO"),
                y.zamknietyDo.isValid() ? QVariant(y.zamknietyDo) : QVariant());
        rows << row;
    }
    m_model->setRows(rows);
    if (keep)
        selectRok(*keep);
    // If the kept year is gone, for example just deleted, or nothing was selected, the first row
    // is selected; an empty list leaves no selection.
    if (!currentRok() && !rows.isEmpty())
        grdLata->selectRow(0);
    updateButtons();
}

std::optional<int> TfrmGetRok::currentRok() const
{
    const QModelIndex current = grdLata->currentIndex();
    // The row check also guards against an index past the end after the rows were replaced.
    if (!current.isValid() || current.row() >= m_model->rowCount())
        return std::nullopt;
    return int(m_model->row(current.row()).integer(QStringLiteral("ROK")));
}

void TfrmGetRok::selectRok(int rok)
{
    // The scan does not stop at a match; if two rows held the same year, the last one would end up
    // selected.
    for (int i = 0; i < m_model->rowCount(); ++i)
        if (m_model->row(i).integer(QStringLiteral("ROK")) == rok)
            grdLata->selectRow(i);
}

void TfrmGetRok::updateButtons()
{
    const TV2User& user = m_session.state().user;
    const bool any = m_model->rowCount() > 0;
    btnWybierz->setEnabled(any);
    // New needs only the right, Delete needs the right and at least one row, and Choose needs at
    // least one row.
    btnNowy->setEnabled(user.HasFirmRight(kRightNewYear));
    btnUsun->setEnabled(any && user.HasFirmRight(kRightDeleteYear));
}

void TfrmGetRok::newYear()
{
    // The right is checked again at the moment of acting, with m_messages passed to HasFirmRight.
    if (!m_session.state().user.HasFirmRight(kRightNewYear, &m_messages))
        return;
    TfrmEditRok editor(*m_session.fiscalYears(), m_messages, this);
    if (editor.exec() == QDialog::Accepted) {
        reload();
        grdLata->selectRow(m_model->rowCount() - 1);
    }
}

void TfrmGetRok::deleteYear()
{
    if (!m_session.state().user.HasFirmRight(kRightDeleteYear, &m_messages))
        return;
    const auto rok = currentRok();
    if (!rok)
        return;
    try {
        // othersWorkOnFirm is passed to DeleteYear. A VornError is shown, and the list is reloaded
        // either way, so the grid reflects the stored years after the attempt.
        m_session.fiscalYears()->DeleteYear(*rok, m_session.othersWorkOnFirm());
    } catch (const VornError& failure) {
        m_messages.error(failure);
    }
    reload();
}

void TfrmGetRok::choose()
{
    // With no current row nothing happens, so acceptance always leaves a year for currentRok to
    // read.
    if (currentRok())
        accept();
}

std::optional<int> QtYearChooser::choose(int currentRok)
{
    // Without a session or a year store no dialog is shown and no year is chosen.
    if (!m_session || !m_session->fiscalYears())
        return std::nullopt;
    TfrmGetRok dialog(*m_session, m_messages, m_parent);
    // A negative year means no starting year; reload has then already selected the first row.
    if (currentRok >= 0)
        dialog.selectRok(currentRok);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The year is read after exec returns, while the dialog still exists.
    return dialog.currentRok();
}

} // namespace vorn
