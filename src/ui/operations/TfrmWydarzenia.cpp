/*
 * Shows the firm's events in a sortable grid with marks, beside a scrolling panel that describes
 * the current event, and runs the commands that act on them. reload reads the list with the
 * current filter, turns each entry into a grid row, restores the current event by id and then
 * calls currentChanged, which redraws the panel and recomputes command states. Marks live in
 * m_marks, which the grid writes through its BitSelect pointer and which hold event ids, so
 * re-reading the list does not drop them. Deletion, orders, printing, help, export and the dialogs
 * go through std::function hooks that a host or a test can replace; a command whose hook is unset
 * is disabled or does nothing. Activating the window reloads, and the first show clears the marks
 * and focuses the grid.
 */
#include "ui/operations/TfrmWydarzenia.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/EventDetails.h"
#include "postings/AccountingOrders.h"
#include "ui/grid/ExportGridToText.h"
#include "ui/grid/RowListModel.h"
#include "ui/grid/TAutoPropertiesStore.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/grid/TGridColumns.h"
#include "ui/operations/TfrmFiltryWydarzen.h"
#include "ui/postings/EventsOrderCommand.h"
#include "ui/register/AssetBrowserDialogs.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vorn {

namespace {

// Name of the hidden id column; rows are matched to entries and selected through this value, not
// through their position.
const QString kId = QStringLiteral("ID");

// A flat toolbar button; the object name lets the widget be found by name.
QToolButton* tool(const QString& text, const QString& hint, const QString& name)
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

QPushButton* button(const QString& text, const QString& hint, const QString& name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

// The panel's lines as a table: headings bold, a written-off month green, the month of a
// month still planned blue.
QString DetailsHtml(const QList<EventDetailLine>& lines)
{
    // Every row below uses up to three cells: label, value and second value.
    QString html = QStringLiteral("<table cellspacing='0' cellpadding='3'>");
    for (const EventDetailLine& l : lines) {
        // Escaping every text keeps a name with '<' or '&' literal instead of breaking the table
        // markup.
        const QString label = l.label.toHtmlEscaped();
        const QString value = l.value.toHtmlEscaped();
        const QString second = l.second.toHtmlEscaped();
        switch (l.kind) {
        case EventDetailLine::Kind::Heading:
            // A heading without a value spans all three columns; with a value it takes one cell
            // followed by two bold right-aligned cells, e.g. value '100' and second '50' give
            // three cells in the row.
            html += QStringLiteral("<tr><td colspan='%1'><b>%2</b></td>%3</tr>")
                        .arg(l.value.isEmpty() ? 3 : 1)
                        .arg(label,
                             l.value.isEmpty()
                                 ? QString()
                                 : QStringLiteral(
                                       "<td align='right' style='padding-left:12px'><b>%1</b></td>"
                                       "<td align='right' style='padding-left:12px'><b>%2</b></td>")
                                       .arg(value, second));
            break;
        case EventDetailLine::Kind::Period: {
            // The month label is green or blue, the value cell turns green only for a done period,
            // and the second amount is never coloured.
            const QString colour = l.done ? QStringLiteral("green") : QStringLiteral("blue");
            const QString amounts = l.done
                                        ? QStringLiteral(" style='padding-left:12px; color:green'")
                                        : QStringLiteral(" style='padding-left:12px'");
            html += QStringLiteral("<tr><td style='color:%1'>%2</td><td align='right'%3>%4</td>"
                                   "<td align='right' style='padding-left:12px'>%5</td></tr>")
                        .arg(colour, label, amounts, value, second);
            break;
        }
        case EventDetailLine::Kind::Sum:
            html +=
                QStringLiteral("<tr><td><b>%1</b></td><td align='right' "
                               "style='padding-left:12px'><b>%2</b></td>"
                               "<td align='right' style='padding-left:12px'><b>%3</b></td></tr>")
                    .arg(label, value, second);
            break;
        case EventDetailLine::Kind::Field:
            // The value spans both amount columns and the label stays on one line.
            html += QStringLiteral(
                        "<tr><td style='white-space:nowrap'>%1</td><td colspan='2'>%2</td></tr>")
                        .arg(label, value);
            break;
        }
    }
    return html + QStringLiteral("</table>");
}

} // namespace

TfrmWydarzenia::TfrmWydarzenia(const Workplace& workplace, QWidget* parent)
    : QWidget(parent), m_workplace(workplace)
{
    setObjectName(QStringLiteral("frmWydarzenia"));
    setWindowTitle(kEventListCaption);
    UserMessages& messages = m_workplace.messages;
    // Default hooks use the real dialogs; a host or test may replace them after construction,
    // before they are called.
    runFilterDialog = [](TfrmFiltryWydarzen& d) { return d.exec(); };
    chooseAsset = [this] { return ChooseAsset(m_workplace.firm, m_workplace.messages, this); };
    makeOrder = [this](const QList<qint64>& marked, std::optional<qint64> current) {
        return RunEventsOrder(m_workplace, marked, current, this);
    };

    // Each pair is field name and header caption; the id column comes last, at index 5, which is
    // the column hidden below.
    m_model =
        new RowListModel({{QStringLiteral("Z"), QStringLiteral("Z")},
                          {QStringLiteral("NAZWA"), QStringLiteral("NAZWA ŚRODKA")},
                          {QStringLiteral("TYP_WYDARZENIA"), QStringLiteral("TYP WYDARZENIA")},
                          {QStringLiteral("DATA1"), QStringLiteral("DATA")},
                          {QStringLiteral("PK"), QStringLiteral("PK")},
                          {kId, kId}},
                         this);
    grdWydarzenia = new TDBGridSel;
    grdWydarzenia->setObjectName(QStringLiteral("grdWydarzenia"));
    grdWydarzenia->setModel(m_model);
    grdWydarzenia->setMessages(&messages);
    grdWydarzenia->verticalHeader()->hide();
    grdWydarzenia->horizontalHeader()->setStretchLastSection(false);
    grdWydarzenia->setWordWrap(false);
    grdWydarzenia->setColumnHidden(5, true); // the record numbers of the marks
    // The grid writes marks straight into m_marks through this pointer, and the window reads them
    // back from the same object.
    grdWydarzenia->selecting().Active = true;
    grdWydarzenia->selecting().BitSelect = &m_marks;
    grdWydarzenia->sorting().Active = true;
    grdWydarzenia->sorting().ValidFields = QStringLiteral("DATA1;NAZWA;TYP_WYDARZENIA");
    grdWydarzenia->setContextMenuPolicy(Qt::CustomContextMenu);
    // The window sees the grid's key presses first so Enter can open the pop-up menu; see
    // eventFilter.
    grdWydarzenia->installEventFilter(this);

    btnFiltr = tool(QStringLiteral("Filtruj"), QStringLiteral("Filtrowanie tabeli [Ctrl+F]"),
                    QStringLiteral("btnFiltr"));
    btnFiltr->setCheckable(true); // pressed while a filter is set
    QToolButton* exportButton =
        tool(QStringLiteral("Eksport"), QStringLiteral("Eksport do zbioru tekstowego (Ctrl+E)"),
             QStringLiteral("btnEksport"));
    QToolButton* mark = tool(QStringLiteral("Zaznacz"),
                             QStringLiteral("Zaznaczanie / odznaczanie bieżącej pozycji w tabeli "
                                            "(Spacja)"),
                             QStringLiteral("btnZaznacz"));
    QToolButton* markAll = tool(QStringLiteral("+"), QStringLiteral("Zaznacz wszystko (+)"),
                                QStringLiteral("btnZaznaczWszystko"));
    QToolButton* unmarkAll = tool(QStringLiteral("-"), QStringLiteral("Odznacz wszystko (-)"),
                                  QStringLiteral("btnOdznaczWszystko"));
    QToolButton* help =
        tool(QStringLiteral("?"), QStringLiteral("Pomoc (F1)"), QStringLiteral("btnPomoc"));
    m_columns = new TGridColumns(this);
    m_columns->setObjectName(QStringLiteral("btnKolumny"));
    m_columns->setText(QStringLiteral("Kolumny"));
    m_columns->setToolTip(QStringLiteral("Edycja kolumn (Ctrl+K)"));
    m_columns->setFixedSize(m_columns->sizeHint()); // the text, not an icon
    auto* tools = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(btnFiltr), static_cast<QWidget*>(exportButton),
                       static_cast<QWidget*>(mark), static_cast<QWidget*>(markAll),
                       static_cast<QWidget*>(unmarkAll)})
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(m_columns);
    tools->addWidget(help);

    lblData = new QLabel;
    lblData->setObjectName(QStringLiteral("lblData"));
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(grdWydarzenia, 1);
    leftLayout->addWidget(lblData);

    lblSzczegoly = new QLabel;
    lblSzczegoly->setObjectName(QStringLiteral("lblSzczegoly"));
    lblSzczegoly->setTextFormat(Qt::RichText);
    lblSzczegoly->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSzczegoly->setMargin(6);
    lblSzczegoly->setWordWrap(true); // a long name wraps rather than hiding the amounts
    auto* details = new QScrollArea;
    details->setObjectName(QStringLiteral("pnlSzczegoly"));
    details->setWidgetResizable(true);
    details->setWidget(lblSzczegoly);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("splWydarzenia"));
    m_splitter->addWidget(left);
    m_splitter->addWidget(details);
    // The list takes all extra width when the window grows, and the details panel keeps its size.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);

    btnUsun = button(QStringLiteral("&Usuń"), QStringLiteral("Usuwanie wydarzeń (Del)"),
                     QStringLiteral("btnUsun"));
    btnPK = button(QStringLiteral("&PK"), QStringLiteral("Wystawienie polecenia księgowania"),
                   QStringLiteral("btnPK"));
    btnZamknij =
        button(QStringLiteral("Za&mknij"), QStringLiteral("Wyjście"), QStringLiteral("btnZamknij"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnUsun);
    bottom->addWidget(btnPK);
    bottom->addStretch();
    bottom->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_splitter, 1);
    layout->addLayout(bottom);

    // The pop-up actions must exist before reload below, because reload ends in updateStates,
    // which enables them.
    buildPopup();
    connect(btnUsun, &QPushButton::clicked, this, &TfrmWydarzenia::removeEvents);
    connect(btnPK, &QPushButton::clicked, this, &TfrmWydarzenia::issueOrder);
    connect(btnZamknij, &QPushButton::clicked, this, &TfrmWydarzenia::closeWindow);
    connect(btnFiltr, &QToolButton::clicked, this, &TfrmWydarzenia::openFilter);
    connect(exportButton, &QToolButton::clicked, this, &TfrmWydarzenia::exportList);
    connect(mark, &QToolButton::clicked, grdWydarzenia, &TDBGridSel::toggleCurrent);
    connect(markAll, &QToolButton::clicked, grdWydarzenia, &TDBGridSel::markAll);
    connect(unmarkAll, &QToolButton::clicked, grdWydarzenia, &TDBGridSel::unmarkAll);
    connect(help, &QToolButton::clicked, this, [this] {
        if (showHelp)
            showHelp();
    });
    // Marking changes the mark count that EventCommandsEnabled uses, so every change of marks
    // recomputes the states.
    connect(grdWydarzenia, &TDBGridSel::marksChanged, this, &TfrmWydarzenia::updateStates);
    connect(grdWydarzenia, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        m_popup->popup(grdWydarzenia->viewport()->mapToGlobal(at));
    });
    // Needs the model set above, since the selection model comes with it; moving the current row
    // refreshes the panel and the states.
    connect(grdWydarzenia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmWydarzenia::currentChanged);

    m_layout = new TAutoPropertiesStore(this, kEventListCaption);
    m_layout->setMessages(&messages);
    m_layout->addItem(grdWydarzenia, {QStringLiteral("Columns")});

    resize(1180, 600);
    // Reading the list before sizing lets the columns be measured on real contents.
    reload();
    grdWydarzenia->resizeColumnsToContents();
    // The list's columns whole beside the panel; a wider window widens the list.
    int listWidth =
        2 * grdWydarzenia->frameWidth() + grdWydarzenia->verticalScrollBar()->sizeHint().width();
    for (int c : grdWydarzenia->visibleColumns())
        listWidth += grdWydarzenia->columnWidth(c);
    m_splitter->setSizes({listWidth, 360});
    m_columns->setGrid(grdWydarzenia);
}

// Each item is also added to the window, so its shortcut works anywhere in the window or its
// children while the menu is closed.
QAction* TfrmWydarzenia::popupItem(const QString& text, const QString& hint,
                                   const QKeySequence& key, const std::function<void()>& run)
{
    auto* action = new QAction(text, this);
    action->setToolTip(hint);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, run);
    addAction(action);
    m_popup->addAction(action);
    return action;
}

void TfrmWydarzenia::buildPopup()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("pmnWydarzenia"));
    acnUsun = popupItem(QStringLiteral("Usuń"), QStringLiteral("Usuwanie wydarzeń (Del)"),
                        QKeySequence(Qt::Key_Delete), [this] { removeEvents(); });
    acnPK = popupItem(QStringLiteral("Polecenie księgowania"),
                      QStringLiteral("Wystawienie polecenia księgowania"),
                      QKeySequence(Qt::CTRL | Qt::Key_G), [this] { issueOrder(); });
    acnDowodPrzyjecia = popupItem(QStringLiteral("Dowód przyjęcia"), {},
                                  QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
                                      // Checks again that the item is enabled and an event is
                                      // current before calling the hook; the item is only enabled
                                      // when the hook is bound, see updateStates.
                                      if (acnDowodPrzyjecia->isEnabled() && currentEvent())
                                          printAcceptanceDocument(*currentEvent());
                                  });
    acnDowodLikwidacji = popupItem(QStringLiteral("Dowód likwidacji"), {},
                                   QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
                                       if (acnDowodLikwidacji->isEnabled() && currentEvent())
                                           printLiquidationDocument(*currentEvent());
                                   });
    m_popup->addSeparator();
    popupItem(QStringLiteral("Eksport do pliku tekstowego"),
              QStringLiteral("Eksport do zbioru tekstowego (Ctrl+E)"),
              QKeySequence(Qt::CTRL | Qt::Key_E), [this] { exportList(); });
    popupItem(QStringLiteral("Filtruj"), QStringLiteral("Filtrowanie tabeli [Ctrl+F]"),
              QKeySequence(Qt::CTRL | Qt::Key_F), [this] { openFilter(); });
    popupItem(QStringLiteral("Edycja kolumn"), QStringLiteral("Edycja kolumn (Ctrl+K)"),
              QKeySequence(Qt::CTRL | Qt::Key_K), [this] { m_columns->openEditor(); });
    // F1 gets its own action outside the menu, so help is reachable by key without appearing as a
    // menu item.
    auto* helpKey = new QAction(this);
    helpKey->setShortcut(QKeySequence(Qt::Key_F1));
    helpKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(helpKey, &QAction::triggered, this, [this] {
        if (showHelp)
            showHelp();
    });
    addAction(helpKey);
}

void TfrmWydarzenia::keepLayoutIn(const QString& browsersFile)
{
    m_layout->activateOnShow(browsersFile);
}

void TfrmWydarzenia::keepFilterIn(const QString& filtersFile)
{
    // The file name is kept so openFilter can save later filters there; the loaded filter goes
    // through setFilter, which clears the marks and reloads.
    m_filterFile = filtersFile;
    QSettings file(filtersFile, QSettings::IniFormat);
    setFilter(LoadEventListFilter(file));
}

void TfrmWydarzenia::setFilter(const EventListFilter& filter)
{
    m_filter = filter;
    // The button shows as pressed exactly when IsFiltered says the filter restricts the list.
    btnFiltr->setChecked(IsFiltered(m_filter));
    // Marks from the previous filter are dropped before the new list is read, so no event hidden
    // by the filter stays marked.
    clearMarks();
    reload();
}

const EventListEntry* TfrmWydarzenia::currentEntry() const
{
    const QModelIndex i = grdWydarzenia->currentIndex();
    // A current index beyond the model's rows counts as no current entry.
    if (!i.isValid() || i.row() >= m_model->rowCount())
        return nullptr;
    // Matching by id rather than by row keeps the right entry under any sort order; the search is
    // linear in the list size.
    const qint64 id = m_model->row(i.row()).integer(kId);
    for (const EventListEntry& e : m_entries)
        if (e.id() == id)
            return &e;
    return nullptr;
}

std::optional<qint64> TfrmWydarzenia::currentEvent() const
{
    const EventListEntry* e = currentEntry();
    return e ? std::optional<qint64>(e->id()) : std::nullopt;
}

int TfrmWydarzenia::eventCount() const
{
    return int(m_entries.size());
}

int TfrmWydarzenia::currentEventType() const
{
    const EventListEntry* e = currentEntry();
    // 0 stands for no current event.
    return e ? e->type() : 0;
}

qint64 TfrmWydarzenia::currentEventLong4() const
{
    const EventListEntry* e = currentEntry();
    return e ? e->event.integer(QStringLiteral("LONG4")) : 0;
}

void TfrmWydarzenia::selectEvent(qint64 id)
{
    // Every row with that id is made current in turn; no match leaves the current row as it was.
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->row(r).integer(kId) == id)
            grdWydarzenia->setCurrentIndex(m_model->index(r, 0));
}

QList<qint64> TfrmWydarzenia::markedEvents() const
{
    QList<qint64> ids;
    // The marks are read back as event ids.
    for (int n : m_marks.Numbers())
        ids << n;
    return ids;
}

void TfrmWydarzenia::clearMarks()
{
    // The grid is repainted so cleared marks vanish at once, then the states that depend on the
    // mark count are recomputed.
    m_marks.SetAll(0);
    grdWydarzenia->viewport()->update();
    updateStates();
}

void TfrmWydarzenia::unmarkEvents(const QList<qint64>& ids)
{
    for (qint64 id : ids)
        m_marks.Set(int(id), 0);
    grdWydarzenia->viewport()->update();
    updateStates();
}

void TfrmWydarzenia::reload()
{
    // The current event is remembered by id before the list is replaced, so it can be selected
    // again afterwards.
    const std::optional<qint64> keep = currentEvent();
    try {
        m_entries = ReadEventList(m_workplace.firm, QueryOf(m_filter));
    } catch (const VornError& failure) {
        m_entries.clear();
        m_workplace.messages.error(failure);
    }
    QList<Row> rows;
    for (const EventListEntry& e : m_entries)
        rows << EventGridRow(e);
    m_model->setRows(rows);
    // If the kept event is gone or nothing was current, the first row becomes current; an empty
    // list leaves no current row.
    if (keep)
        selectEvent(*keep);
    if (!currentEvent() && !rows.isEmpty())
        grdWydarzenia->setCurrentIndex(m_model->index(0, 0));
    // Always called, so the panel and the states follow the new list even when the current event
    // stayed the same.
    currentChanged();
}

void TfrmWydarzenia::currentChanged()
{
    showDetails();
    updateStates();
}

void TfrmWydarzenia::showDetails()
{
    const EventListEntry* e = currentEntry();
    // The date line hides for an empty list. An empty list shows the no-events text, while a list
    // with no current row shows an empty panel.
    lblData->setVisible(!m_entries.isEmpty());
    if (m_entries.isEmpty() || !e) {
        lblData->clear();
        lblSzczegoly->setText(m_entries.isEmpty() ? kNoEventsOfType : QString());
        return;
    }
    lblData->setText(QStringLiteral("Data : ") + FormatDate(e->date()));
    // If building the detail lines throws, the panel is cleared and the error is shown through the
    // window's messages.
    try {
        lblSzczegoly->setText(
            DetailsHtml(EventDetailLines(m_workplace.firm, e->event, e->assetName)));
    } catch (const VornError& failure) {
        lblSzczegoly->clear();
        m_workplace.messages.error(failure);
    }
}

void TfrmWydarzenia::updateStates()
{
    const EventListEntry* e = currentEntry();
    // Only the type and LONG4 of the current event go into the state calculation.
    const std::optional<CurrentEvent> current =
        e ? std::optional<CurrentEvent>(
                CurrentEvent{e->type(), e->event.integer(QStringLiteral("LONG4"))})
          : std::nullopt;
    const EventCommandStates s =
        EventCommandsEnabled(m_workplace.rights, eventCount(), m_marks.Count(), current);
    // Deletion needs both the permission from EventCommandsEnabled and a bound deleteEvents hook;
    // the print items likewise need their hooks.
    const bool remove = s.remove && bool(deleteEvents);
    btnUsun->setEnabled(remove);
    acnUsun->setEnabled(remove);
    btnPK->setEnabled(s.order);
    acnPK->setEnabled(s.order);
    acnDowodPrzyjecia->setEnabled(s.acceptanceDocument && bool(printAcceptanceDocument));
    acnDowodLikwidacji->setEnabled(s.liquidationDocument && bool(printLiquidationDocument));
    // The host is told after every recompute so its own commands follow.
    if (statesChanged)
        statesChanged();
}

void TfrmWydarzenia::removeEvents()
{
    // Recomputing first means a shortcut or button acts only on the current enabled state, not on
    // an earlier one.
    updateStates();
    if (!acnUsun->isEnabled())
        return;
    // Both the marked ids and the current event are passed, and the hook decides which to delete.
    deleteEvents(markedEvents(), currentEvent());
    reload();
}

void TfrmWydarzenia::issueOrder()
{
    updateStates();
    if (!acnPK->isEnabled() || !makeOrder)
        return;
    // The list is read again after the order is made. The result goes to orderIssued only when an
    // order came back and the hook is set.
    const std::optional<IssuedOrder> order = makeOrder(markedEvents(), currentEvent());
    reload();
    if (order && orderIssued)
        orderIssued(*order);
}

void TfrmWydarzenia::openFilter()
{
    TfrmFiltryWydarzen dialog(m_filter, m_workplace.year, m_workplace.messages, this);
    dialog.chooseAsset = chooseAsset;
    // On cancel the check state is restored, because clicking the checkable button has already
    // toggled it.
    if (runFilterDialog(dialog) != QDialog::Accepted) {
        btnFiltr->setChecked(IsFiltered(m_filter));
        return;
    }
    setFilter(dialog.filter());
    // The new filter is saved only when keepFilterIn has named a file.
    if (!m_filterFile.isEmpty()) {
        QSettings file(m_filterFile, QSettings::IniFormat);
        SaveEventListFilter(file, m_filter);
    }
}

void TfrmWydarzenia::exportList()
{
    // Without a chooseExportFile hook, a save dialog owned by this window picks the file.
    ExportGridToText(*grdWydarzenia, kExportFile, m_workplace.messages,
                     chooseExportFile ? chooseExportFile : SaveDialogChooser(this));
}

void TfrmWydarzenia::closeWindow()
{
    // Inside an MDI sub-window the frame is closed; otherwise the widget closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->close();
        return;
    }
    close();
}

void TfrmWydarzenia::showEvent(QShowEvent* event)
{
    // Only the first show clears the marks and takes focus; later shows keep the user's marks.
    if (!m_shown) {
        m_shown = true;
        clearMarks();
        grdWydarzenia->setFocus();
    }
    QWidget::showEvent(event);
}

// Enter in the grid opens the pop-up menu in the middle of the screen.
bool TfrmWydarzenia::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdWydarzenia && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The menu opens at the centre of the available area of the grid's screen.
            const QScreen* screen = grdWydarzenia->screen();
            const QRect area = screen ? screen->availableGeometry() : QRect();
            m_popup->popup(area.center());
            // Returning true consumes Enter, so the grid does not also act on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TfrmWydarzenia::event(QEvent* event)
{
    // Every activation reads the list again, so changes made in other windows show when the user
    // comes back.
    if (event->type() == QEvent::WindowActivate)
        reload();
    return QWidget::event(event);
}

} // namespace vorn
