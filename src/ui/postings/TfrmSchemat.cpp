/*
 * A window that lists a firm's posting schemes on the left and the template lines of the current
 * scheme on the right, with buttons and keys to add, edit and delete both. Both grids are filled
 * from PostingSchemes into RowListModels with an ID column, and marks made in a grid are kept in a
 * TBitSelect keyed by that ID. Changing the current scheme reloads the lines, and every reload
 * clears the marks and tries to keep the current row by its id. In choosing mode "Wy&bierz" stores
 * the current scheme and accepts the window; inside an MDI frame, closing goes through the frame.
 * Column layouts and the splitter position are kept by a TAutoPropertiesStore once keepLayoutIn()
 * has been called.
 */
#include "ui/postings/TfrmSchemat.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "postings/PostingSchemes.h"
#include "postings/TemplateCodes.h"
#include "ui/grid/ExportGridToText.h"
#include "ui/grid/RowListModel.h"
#include "ui/grid/TAutoPropertiesStore.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/grid/TGridColumns.h"
#include "ui/postings/SplitterPosition.h"
#include "ui/postings/TfrmNazwaSchematu.h"
#include "ui/postings/TfrmWzorzec.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The hidden key column of both grids; row lookups, marks and the current-row search all use it.
const QString kId = QStringLiteral("ID");

QToolButton* exportButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("Eksport"));
    b->setToolTip(QStringLiteral("Eksport do zbioru tekstowego (Ctrl+E)"));
    b->setAutoRaise(true);
    return b;
}

// A key of one grid: Ins, F2 or Del press its button, Ctrl+E and Ctrl+K its tools.
void gridKey(TDBGridSel* grid, const QKeySequence& key, QAbstractButton* button)
{
    auto* action = new QAction(grid);
    action->setShortcut(key);
    // The shortcut only acts while the focus is within this grid, so Ins, F2, Del and Ctrl+E can
    // mean different buttons in the two grids without clashing.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A disabled button is not clicked, so keys follow the same rules as updateButtons() applies
    // to the buttons.
    QObject::connect(action, &QAction::triggered, button, [button] {
        if (button->isEnabled())
            button->click();
    });
    grid->addAction(action);
}

TDBGridSel* makeGrid(const QString& name, RowListModel* model, TBitSelect& marks,
                     UserMessages& messages, QAbstractButton* editButton)
{
    auto* grid = new TDBGridSel;
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setMessages(&messages);
    // Row marks are stored in the given TBitSelect under the ID value of each row, which chosen()
    // later reads back as ids.
    grid->selecting().Active = true;
    grid->selecting().BitSelect = &marks;
    grid->selecting().Field = kId;
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setWordWrap(false);
    // The same button is used for both of the grid's activation hooks, so activating a row behaves
    // like pressing the grid's edit button.
    grid->setButtonMDI(editButton);
    grid->setButtonModal(editButton);
    return grid;
}

} // namespace

TfrmSchemat::TfrmSchemat(const Workplace& workplace, Mode mode, QWidget* parent)
    : QDialog(parent), m_workplace(workplace), m_mode(mode)
{
    setObjectName(QStringLiteral("frmSchemat"));
    setWindowTitle(QStringLiteral("SCHEMATY KSIĘGOWANIA MODUŁU ŚRODKI TRWAŁE"));
    UserMessages& messages = m_workplace.messages;

    btnNowy = new QPushButton(QStringLiteral("&Nowy"));
    btnNowy->setToolTip(QStringLiteral("Nowy schemat (Ins)"));
    btnEdycja = new QPushButton(QStringLiteral("&Edycja"));
    btnEdycja->setToolTip(QStringLiteral("Edycja schematu (F2)"));
    btnUsun = new QPushButton(QStringLiteral("&Usuń"));
    btnUsun->setToolTip(QStringLiteral("Usunięcie schematu (Del)"));
    btnNowyPoz = new QPushButton(QStringLiteral("N&owy"));
    btnNowyPoz->setToolTip(QStringLiteral("Nowy wzorzec (Ins)"));
    btnEdycjaPoz = new QPushButton(QStringLiteral("E&dycja"));
    btnEdycjaPoz->setToolTip(QStringLiteral("Edycja wzorca (F2)"));
    btnUsunPoz = new QPushButton(QStringLiteral("U&suń"));
    btnUsunPoz->setToolTip(QStringLiteral("Usunięcie wzorca (Del)"));
    btnWybierz = new QPushButton(QStringLiteral("Wy&bierz"));
    btnZamknij = new QPushButton(QStringLiteral("Za&mknij"));
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));

    // Each pair is a field name and its column title; the ID field is not listed as a column, so
    // it stays hidden.
    m_schemes =
        new RowListModel({{QStringLiteral("NAZWA_WZORCA"), QStringLiteral("SCHEMAT")}}, this);
    m_lines =
        new RowListModel({{QStringLiteral("KONTO_WINIEN"), QStringLiteral("KONTO WN")},
                          {QStringLiteral("KONTO_MA"), QStringLiteral("KONTO MA")},
                          {QStringLiteral("MNOZNIK"), QStringLiteral("MNOŻNIK")},
                          {QStringLiteral("OPIS_OPERACJI"), QStringLiteral("OPERACJA")},
                          {QStringLiteral("OPIS_KWOTY"), QStringLiteral("OPIS KWOTY")},
                          {QStringLiteral("OPIS_WYDARZENIA"), QStringLiteral("OPIS WYDARZENIA")}},
                         this);
    grdSchematy =
        makeGrid(QStringLiteral("grdSchematy"), m_schemes, m_markedSchemes, messages, btnEdycja);
    grdPozycje =
        makeGrid(QStringLiteral("grdPozycje"), m_lines, m_markedLines, messages, btnEdycjaPoz);

    QToolButton* exportSchemes = exportButton(this);
    QToolButton* exportLines = exportButton(this);
    m_columns = new TGridColumns(this);
    m_columns->setText(QStringLiteral("Kolumny"));
    m_columns->setMinimumSize(0, 0);
    m_columns->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_columns->setToolTip(QStringLiteral("Edycja kolumn (Ctrl+K)"));
    // Each export writes the grid it belongs to, proposing its own file name, and asks for the
    // path through a save dialog.
    connect(exportSchemes, &QToolButton::clicked, this, [this] {
        ExportGridToText(*grdSchematy, QStringLiteral("Schematy.txt"), m_workplace.messages,
                         SaveDialogChooser(this));
    });
    connect(exportLines, &QToolButton::clicked, this, [this] {
        ExportGridToText(*grdPozycje, QStringLiteral("Wzorce.txt"), m_workplace.messages,
                         SaveDialogChooser(this));
    });

    gridKey(grdSchematy, QKeySequence(Qt::Key_Insert), btnNowy);
    gridKey(grdSchematy, QKeySequence(Qt::Key_F2), btnEdycja);
    gridKey(grdSchematy, QKeySequence(Qt::Key_Delete), btnUsun);
    gridKey(grdSchematy, QKeySequence(Qt::CTRL | Qt::Key_E), exportSchemes);
    gridKey(grdPozycje, QKeySequence(Qt::Key_Insert), btnNowyPoz);
    gridKey(grdPozycje, QKeySequence(Qt::Key_F2), btnEdycjaPoz);
    gridKey(grdPozycje, QKeySequence(Qt::Key_Delete), btnUsunPoz);
    gridKey(grdPozycje, QKeySequence(Qt::CTRL | Qt::Key_E), exportLines);
    gridKey(grdPozycje, QKeySequence(Qt::CTRL | Qt::Key_K), m_columns);

    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("pnlSchematy"));
    auto* leftTools = new QHBoxLayout;
    leftTools->addWidget(exportSchemes);
    leftTools->addStretch();
    auto* leftButtons = new QHBoxLayout;
    leftButtons->addWidget(btnNowy);
    leftButtons->addWidget(btnEdycja);
    leftButtons->addWidget(btnUsun);
    leftButtons->addStretch();
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(leftTools);
    leftLayout->addWidget(grdSchematy);
    leftLayout->addLayout(leftButtons);

    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("pnlPozycje"));
    auto* caption = new QLabel(QStringLiteral("POZYCJE"));
    caption->setStyleSheet(QStringLiteral("font-weight: bold"));
    auto* rightTools = new QHBoxLayout;
    rightTools->addWidget(caption);
    rightTools->addStretch();
    rightTools->addWidget(exportLines);
    rightTools->addWidget(m_columns);
    auto* rightButtons = new QHBoxLayout;
    rightButtons->addWidget(btnNowyPoz);
    rightButtons->addWidget(btnEdycjaPoz);
    rightButtons->addWidget(btnUsunPoz);
    rightButtons->addStretch();
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(rightTools);
    rightLayout->addWidget(grdPozycje);
    rightLayout->addLayout(rightButtons);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("splSchematy"));
    m_splitter->addWidget(left);
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({220, 700});

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnWybierz);
    bottom->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter, 1);
    layout->addLayout(bottom);

    connect(btnNowy, &QPushButton::clicked, this, &TfrmSchemat::newScheme);
    connect(btnEdycja, &QPushButton::clicked, this, &TfrmSchemat::editScheme);
    connect(btnUsun, &QPushButton::clicked, this, &TfrmSchemat::deleteSchemes);
    connect(btnNowyPoz, &QPushButton::clicked, this, &TfrmSchemat::newLine);
    connect(btnEdycjaPoz, &QPushButton::clicked, this, &TfrmSchemat::editLine);
    connect(btnUsunPoz, &QPushButton::clicked, this, &TfrmSchemat::deleteLines);
    connect(btnWybierz, &QPushButton::clicked, this, &TfrmSchemat::choose);
    connect(btnZamknij, &QPushButton::clicked, this, &TfrmSchemat::closeWindow);
    // The lambda calls reloadLines() with no argument, so the new scheme's lines open on its first
    // row unless a line of the same id exists.
    connect(grdSchematy->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { reloadLines(); });
    connect(grdPozycje->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmSchemat::updateButtons);

    // Both grids' column settings and the splitter position are registered here; nothing is read
    // or stored until keepLayoutIn() activates the store.
    m_layout = new TAutoPropertiesStore(this, QStringLiteral("WZORCEKSIEGOWAN"));
    m_layout->setMessages(&messages);
    m_layout->addItem(grdSchematy, {QStringLiteral("Columns")});
    m_layout->addItem(grdPozycje, {QStringLiteral("Columns")});
    m_layout->addItem(new SplitterPosition(m_splitter), {QStringLiteral("Position")});
    resize(960, 520);
    reload();
    grdPozycje->resizeColumnsToContents();
    // What the column editor restores; a stored layout replaces it when the window shows.
    m_columns->setGrid(grdPozycje);
}

// Call this before the window is shown; the stored layout is applied then.
void TfrmSchemat::keepLayoutIn(const QString& iniFile)
{
    m_layout->activateOnShow(iniFile);
}

std::optional<qint64> TfrmSchemat::currentScheme() const
{
    const QModelIndex i = grdSchematy->currentIndex();
    // Guards against a current index that is left over after the model shrank.
    if (!i.isValid() || i.row() >= m_schemes->rowCount())
        return std::nullopt;
    return m_schemes->row(i.row()).integer(kId);
}

std::optional<qint64> TfrmSchemat::currentLine() const
{
    const QModelIndex i = grdPozycje->currentIndex();
    if (!i.isValid() || i.row() >= m_lines->rowCount())
        return std::nullopt;
    return m_lines->row(i.row()).integer(kId);
}

// With no row of that id the current row stays unchanged.
void TfrmSchemat::selectScheme(qint64 id)
{
    for (int r = 0; r < m_schemes->rowCount(); ++r)
        if (m_schemes->row(r).integer(kId) == id)
            grdSchematy->setCurrentIndex(m_schemes->index(r, 0));
}

void TfrmSchemat::reload()
{
    // The id is taken before the rows are replaced, because afterwards the old current row means
    // nothing.
    const std::optional<qint64> keep = currentScheme();
    QList<Row> rows;
    try {
        for (const PostingScheme& s : PostingSchemes(m_workplace.firm).schemes()) {
            Row r;
            r.set(kId, s.id);
            r.set(QStringLiteral("NAZWA_WZORCA"), s.name);
            rows << r;
        }
    } catch (const VornError& failure) {
        m_workplace.messages.error(failure);
    }
    m_schemes->setRows(rows);
    // The marks refer to the previous rows, so they are dropped along with them.
    m_markedSchemes.SetAll(0);
    if (keep)
        selectScheme(*keep);
    // When the kept scheme is gone, or none was current, the first scheme becomes current so the
    // lines pane is not left empty while schemes exist.
    if (!currentScheme() && !rows.isEmpty())
        grdSchematy->setCurrentIndex(m_schemes->index(0, 0));
    // Called directly because the current-row signal fires only when the row changes, and the same
    // row can hold a different scheme after a reload.
    reloadLines();
}

// keep names the line to select after the reload; without it the current line is kept by id.
void TfrmSchemat::reloadLines(std::optional<qint64> keep)
{
    if (!keep)
        keep = currentLine();
    QList<Row> rows;
    if (const std::optional<qint64> scheme = currentScheme()) {
        try {
            for (const TemplateLine& l : PostingSchemes(m_workplace.firm).lines(*scheme)) {
                Row r;
                r.set(kId, l.id);
                r.set(QStringLiteral("KONTO_WINIEN"), l.debitMask);
                r.set(QStringLiteral("KONTO_MA"), l.creditMask);
                // The multiplier shows up to ten significant digits with a decimal comma, for
                // example 1.5 as "1,5"; an absent multiplier leaves the cell empty.
                r.set(QStringLiteral("MNOZNIK"),
                      l.multiplier ? QString::number(*l.multiplier, 'g', 10)
                                         .replace(QLatin1Char('.'), QLatin1Char(','))
                                   : QString());
                r.set(QStringLiteral("OPIS_OPERACJI"), l.descriptionMask);
                r.set(QStringLiteral("OPIS_KWOTY"), AmountDescription(l.amount));
                r.set(QStringLiteral("OPIS_WYDARZENIA"), TemplateEventDescription(l.event));
                rows << r;
            }
        } catch (const VornError& failure) {
            m_workplace.messages.error(failure);
        }
    }
    m_lines->setRows(rows);
    m_markedLines.SetAll(0);
    // Falls back to the first row when keep is not found; for example, with line ids 5, 9 and 12
    // and keep 9 the current row becomes row 1, and with keep 7 it becomes row 0.
    int at = rows.isEmpty() ? -1 : 0;
    for (int r = 0; keep && r < rows.size(); ++r)
        if (rows[r].integer(kId) == *keep)
            at = r;
    if (at >= 0)
        grdPozycje->setCurrentIndex(m_lines->index(at, 0));
    updateButtons();
}

void TfrmSchemat::updateButtons()
{
    const bool scheme = currentScheme().has_value();
    const bool lines = m_lines->rowCount() > 0;
    // "Wy&bierz" is enabled only in choosing mode, so a window opened just for editing can never
    // accept a choice.
    btnWybierz->setEnabled(scheme && m_mode == Mode::Choosing);
    btnEdycja->setEnabled(scheme);
    btnUsun->setEnabled(scheme);
    btnNowyPoz->setEnabled(scheme);
    btnEdycjaPoz->setEnabled(lines);
    btnUsunPoz->setEnabled(lines);
}

// Marked rows win over the current row; the current row is used only when nothing is marked, and
// the result is empty when neither exists.
QList<qint64> TfrmSchemat::chosen(TBitSelect& marks, std::optional<qint64> current) const
{
    QList<qint64> ids;
    for (int n : marks.Numbers())
        ids << n;
    if (ids.isEmpty() && current)
        ids << *current;
    return ids;
}

void TfrmSchemat::newScheme()
{
    TfrmNazwaSchematu dialog(m_workplace, std::nullopt, QString(), this);
    // A saved id is needed as well as acceptance, since only then is there a new scheme to select.
    if (runDialog(dialog) != QDialog::Accepted || !dialog.savedScheme())
        return;
    reload();
    selectScheme(*dialog.savedScheme());
}

void TfrmSchemat::editScheme()
{
    const std::optional<qint64> id = currentScheme();
    if (!id)
        return;
    // The current index is valid here because currentScheme() returned an id from it.
    const QString name =
        m_schemes->row(grdSchematy->currentIndex().row()).str(QStringLiteral("NAZWA_WZORCA"));
    TfrmNazwaSchematu dialog(m_workplace, id, name, this);
    if (runDialog(dialog) == QDialog::Accepted)
        reload();
}

void TfrmSchemat::deleteSchemes()
{
    // SchemeEditing is told whether the ids came from marks or only from the current row.
    const bool marked = m_markedSchemes.Count() > 0;
    const QList<qint64> ids = chosen(m_markedSchemes, currentScheme());
    if (SchemeEditing(m_workplace).deleteSchemes(ids, marked))
        reload();
}

// The new line is bound to the current scheme before the editor opens; with no current scheme
// nothing happens.
void TfrmSchemat::newLine()
{
    const std::optional<qint64> scheme = currentScheme();
    if (!scheme)
        return;
    TemplateLine line;
    line.schemeId = *scheme;
    TfrmWzorzec editor(m_workplace, line, this);
    // The line the editor saved becomes the current line after the reload.
    if (runDialog(editor) == QDialog::Accepted)
        reloadLines(editor.savedLine());
}

void TfrmSchemat::editLine()
{
    const std::optional<qint64> scheme = currentScheme();
    const std::optional<qint64> id = currentLine();
    if (!scheme || !id)
        return;
    // The line is read again from the store rather than from the grid, so the editor gets every
    // field of the record and not only the shown columns.
    std::optional<TemplateLine> line;
    try {
        for (const TemplateLine& l : PostingSchemes(m_workplace.firm).lines(*scheme))
            if (l.id == *id)
                line = l;
    } catch (const VornError& failure) {
        m_workplace.messages.error(failure);
        return;
    }
    // The line vanished between listing and editing; the user is told, and the grid is reloaded to
    // drop it.
    if (!line) {
        m_workplace.messages.error(
            QStringLiteral("Rekord został usunięty przez innego użytkownika."));
        reloadLines();
        return;
    }
    TfrmWzorzec editor(m_workplace, *line, this);
    if (runDialog(editor) == QDialog::Accepted)
        reloadLines(*id);
}

void TfrmSchemat::deleteLines()
{
    const bool marked = m_markedLines.Count() > 0;
    const QList<qint64> ids = chosen(m_markedLines, currentLine());
    if (SchemeEditing(m_workplace).deleteLines(ids, marked))
        reloadLines();
}

void TfrmSchemat::choose()
{
    // Outside choosing mode, or with no current scheme, the window stays open.
    if (m_mode != Mode::Choosing || !currentScheme())
        return;
    m_chosen = currentScheme();
    QDialog::accept();
}

void TfrmSchemat::closeWindow()
{
    // Inside an MDI frame the frame itself is closed, so the frame and this window go together.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->close();
        return;
    }
    QDialog::reject();
}

// Routes Escape and other rejects through closeWindow(), so inside an MDI frame they close the
// frame instead of only hiding this window.
void TfrmSchemat::reject()
{
    closeWindow();
}

// As a child window it goes with its frame, whichever way the frame is closed; reject() here
// would close the frame again while it is closing, and keep both open.
void TfrmSchemat::closeEvent(QCloseEvent* event)
{
    if (qobject_cast<QMdiSubWindow*>(parentWidget())) {
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace vorn
