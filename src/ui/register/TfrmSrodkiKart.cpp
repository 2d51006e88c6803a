/*
 * The asset browser: three trees (kinds, places, groups) in tabs on the left of a splitter, and
 * the asset list grid on the right. Choosing a tree node, the "Bieżące/Podrzędne" radios or a
 * filter narrows the list model's query through refilter, which reloads the list while keeping the
 * current asset; currentChanged then sets m_current, the amount labels and which buttons are
 * enabled. New, edit and delete open the asset card or the deletion operation on a Workplace from
 * the environment, then refilter and move the cursor to an asset. The stored sort, tab and panel
 * width are applied once in showEvent and refreshed by rememberLayout.
 */
#include "ui/register/TfrmSrodkiKart.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/OperationRights.h"
#include "common/UserRights.h"
#include "operations/AssetDeletion.h"
#include "register/AssetCard.h"
#include "register/RecordRights.h"
#include "register/TreeDeletion.h"
#include "register/TreeModel.h"
#include "register/TreeNodeEditor.h"
#include "register/Trees.h"
#include "shell/PeriodicRefresh.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "ui/grid/ExportGridToText.h"
#include "ui/grid/TAutoPropertiesStore.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/grid/TGridColumns.h"
#include "ui/grid/TGridSearch.h"
#include "ui/register/AssetBrowserDialogs.h"
#include "ui/register/TDBTreeViewTQW.h"
#include "ui/register/TfrmObslugaDrzewaGrupy.h"
#include "ui/register/TfrmPrzyjecieSrodka.h"
#include "ui/register/TreePickers.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Width in pixels of the tree panel (the splitter's first pane) below which showTabCaptions blanks
// the tab captions and only their tooltips remain.
constexpr int kTabCaptionWidth = 208;

// Shown by editAsset when the current asset is no longer found after a fresh reload of the list.
const QString kDeletedMeanwhile =
    QStringLiteral("Rekord został usunięty przez innego użytkownika.");
// Shown by sortBy when AssetListQuery::IsSortable refuses the clicked column; the order is then
// left as it was.
const QString kNotSortable = QStringLiteral("Sortowanie według tej kolumny jest niemożliwe.");

// The list with its colour marks: the tone of a row as the font colour.
class AssetListViewModel : public AssetListModel
{
public:
    using AssetListModel::AssetListModel;

    // Only the foreground role is changed; every other role, and the tone itself (under
    // kAssetToneRole), come from the base model.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::ForegroundRole)
            return AssetListModel::data(index, role);
        switch (AssetTone(AssetListModel::data(index, kAssetToneRole).toInt())) {
        case AssetTone::Gone:
            return QColor(Qt::gray);
        case AssetTone::Locked:
            return QColor(Qt::blue);
        case AssetTone::Depreciated:
            return QColor(0, 128, 0);
        case AssetTone::Normal:
            break;
        }
        // An empty variant lets the view use its default text colour; it is the result for Normal
        // and for any tone value outside the four cases.
        return {};
    }
};

// The operations of the pop-up menu: the main window's command and its right. An item is
// enabled as the main window's menu item is (AssetBrowserEnv::commandEnabled), and only with
// the right.
struct PopupOperation
{
    // The name passed to commandEnabled and runCommand, and also the QAction's object name, by
    // which preparePopup finds the item again.
    const char* command;
    const char* title;
    // 0 means no operation right is checked; the item then depends only on the main window's
    // command state.
    int right;
};

// The order here is the order of the items in the pop-up menu, after the first separator.
const PopupOperation kOperations[] = {
    {"przyjecie", "Przyjęcie do programu", OperationRight::Acceptance},
    {"planWyznaczenie", "Wyznaczanie planu amortyzacji", OperationRight::Plan},
    {"planKorekta", "Korekta planu amortyzacji", OperationRight::PlanCorrection},
    {"umorzenie", "Umorzenie miesięczne", OperationRight::WriteOff},
    {"aktualizacja", "Aktualizacja wartości", OperationRight::Revaluation},
    {"zmianaWartosci", "Zmiana wartości początkowej", OperationRight::ValueChange},
    {"acnOdpisAkt", "Odpis aktualizujący", 0},
    {"acnStornoOdp", "Storno odpisu", 0},
    {"likwidacja", "Likwidacja środka", OperationRight::Liquidation},
    {"sprzedaz", "Sprzedaż środka", OperationRight::Sale},
    {"zmianaMiejsca", "Zmiana miejsca użytkowania", OperationRight::PlaceChange},
};

// Buttons built here never take keyboard focus, so clicking one leaves the focus in the grid or
// tree, where the grid's widget-context shortcuts keep working.
QPushButton* pushButton(const QString& name, const QString& text, const QString& hint = {})
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Same focus rule as pushButton, for the tool bar's small buttons.
QToolButton* toolButton(const QString& name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// One tab of the tree panel. Trees and models are appended in kTreeTabs order and later looked up
// by int(kind), and a tab index is turned back into a TreeKind, so this order must follow
// TreeKind's values.
struct TreeTab
{
    TreeKind kind;
    const char* object;
    const char* caption;
    const char* hint;
};

// Exactly three tabs, which is why tab indices are clamped to 0..2 in showEvent and activeTree.
const TreeTab kTreeTabs[] = {
    {TreeKind::Kinds, "tvwRodzaje", "Rodzaje", "Rodzaje księgowe"},
    {TreeKind::Places, "tvwMiejsca", "Miejsca", "Miejsca użytkowania"},
    {TreeKind::Groups, "tvwGrupy", "Grupy", "Grupy użytkownika"},
};

} // namespace

// The list model is made before buildList hands it to the grid, and the property store after the
// grid exists. The filter read from the profile is set on the query before anything is read; the
// list itself is first read in showEvent, since loadTrees blocks the trees' signals.
TfrmSrodkiKart::TfrmSrodkiKart(AssetBrowserEnv env, QWidget* parent)
    : QWidget(parent), m_env(std::move(env))
{
    setObjectName(QStringLiteral("frmSrodkiKart"));
    setWindowTitle(QStringLiteral("MENADŻER ŚRODKÓW TRWAŁYCH "));
    setMinimumWidth(650);
    m_pickers = std::make_unique<TreePickers>(m_env.tree, m_env.classification);
    m_model = new AssetListViewModel(*m_env.tree.firm, m_env.year, this);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlDrzewa"));
    buildTrees(panel);
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("splDrzewa"));
    m_splitter->addWidget(panel);
    m_splitter->addWidget(buildList());
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({240, 800});
    // Dragging the splitter decides again whether the tab captions fit and stores the new panel
    // width.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        showTabCaptions();
        rememberLayout();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    buildPopup();

    m_store = new TAutoPropertiesStore(this, QStringLiteral("SRODKITRWALE"));
    m_store->setMessages(m_env.tree.messages);
    m_store->addItem(m_grid, {QStringLiteral("Columns")});
    m_store->addItem(this, {QStringLiteral("SortColumn"), QStringLiteral("TreeTab"),
                            QStringLiteral("PanelWidth")});
    // Without a profile path the store is not activated and the filter stays at its default; with
    // one, the filter is read for this firm number.
    if (!m_env.browsersProfile.isEmpty()) {
        m_store->activateOnShow(m_env.browsersProfile);
        QSettings profile(m_env.browsersProfile, QSettings::IniFormat);
        m_filter = LoadAssetListFilter(profile, m_env.firmNumber);
    }
    m_model->query().setFilter(m_filter);
    loadTrees();
}

TfrmSrodkiKart::~TfrmSrodkiKart() = default;

// The left panel: the radios decide whether a node's subordinate nodes are listed too (passed to
// AssetListNode in refilter; "Podrzędne" is the default), the analytics box, the three tree tabs
// and the node editing buttons.
void TfrmSrodkiKart::buildTrees(QWidget* panel)
{
    auto* show = new QGroupBox(QStringLiteral(" Pokaż Środki "));
    rbBiezace = new QRadioButton(QStringLiteral("&Bieżące"));
    rbBiezace->setObjectName(QStringLiteral("rbBiezace"));
    rbPodrzedne = new QRadioButton(QStringLiteral("&Podrzędne"));
    rbPodrzedne->setObjectName(QStringLiteral("rbPodrzedne"));
    rbPodrzedne->setChecked(true);
    auto* showLayout = new QHBoxLayout(show);
    showLayout->addWidget(rbBiezace);
    showLayout->addWidget(rbPodrzedne);
    cbxAnalityki = new QCheckBox(QStringLiteral("Ana&lityki"));
    cbxAnalityki->setObjectName(QStringLiteral("cbxAnalityki"));
    connect(rbBiezace, &QRadioButton::clicked, this, &TfrmSrodkiKart::refilter);
    connect(rbPodrzedne, &QRadioButton::clicked, this, &TfrmSrodkiKart::refilter);

    pgcDrzewa = new QTabWidget;
    pgcDrzewa->setObjectName(QStringLiteral("pgcDrzewa"));
    for (const TreeTab& tab : kTreeTabs) {
        TreeFields fields;
        // Each tree is ordered by the sort field of its kind's spec.
        fields.sort = SpecOf(tab.kind).sortField;
        auto* model = new TreeModel(fields, this);
        auto* tree = new TDBTreeViewTQW;
        tree->setObjectName(QString::fromLatin1(tab.object));
        tree->setTreeModel(model);
        m_treeModels << model;
        m_trees << tree;
        const int i = pgcDrzewa->addTab(tree, QString::fromUtf8(tab.caption));
        pgcDrzewa->setTabToolTip(i, QString::fromUtf8(tab.hint));
        // refilter always reads the active tab's tree, so a key change in a tree of another tab
        // only reloads the same list.
        connect(tree, &TDBTreeViewTQW::currentKeyChanged, this, &TfrmSrodkiKart::refilter);
    }
    // Another tab means another tree's node narrows the list, so the list is queried again; the
    // new tab index is also stored.
    connect(pgcDrzewa, &QTabWidget::currentChanged, this, [this] {
        rememberLayout();
        refilter();
    });
    // Toggles the shown fields of the kinds and places trees only; the groups tree keeps its
    // fields. Relies on int(kind) indexing m_treeModels.
    connect(cbxAnalityki, &QCheckBox::toggled, this, [this](bool on) {
        for (TreeKind kind : {TreeKind::Kinds, TreeKind::Places})
            SetTreeFields(*m_treeModels.at(int(kind)),
                          on ? QStringLiteral("NAZWA;NRANALIT") : QStringLiteral("NAZWA"),
                          *m_env.tree.messages);
    });

    // Mode -1 marks the delete button; the others carry a NodeEditMode as int. The caption is the
    // hint up to " (", e.g. "Nowa grupa (Ctrl+Ins)" gives "Nowa grupa".
    const struct
    {
        const char* name;
        const char* hint;
        int mode;
    } treeButtons[] = {{"btnNowaGrupa", "Nowa grupa (Ctrl+Ins)", int(NodeEditMode::NewSibling)},
                       {"btnNowaPodgrupa", "Nowa podgrupa (Ins)", int(NodeEditMode::NewChild)},
                       {"btnUsunGrupe", "Usunięcie (Del)", -1},
                       {"btnEdycjaGrupy", "Edycja (F2)", int(NodeEditMode::Edit)}};
    for (const auto& b : treeButtons) {
        const QString hint = QString::fromUtf8(b.hint);
        auto* button = pushButton(QString::fromLatin1(b.name),
                                  hint.left(hint.indexOf(QLatin1String(" ("))), hint);
        const int mode = b.mode;
        connect(button, &QPushButton::clicked, this, [this, mode] {
            if (mode < 0)
                deleteTreeNode();
            else
                editTreeNode(mode);
        });
        // The order of m_treeButtons matters: updateActions keeps index 1, the new subgroup,
        // enabled on the root.
        m_treeButtons << button;
    }
    // Four buttons in two rows of two: i = 0..3 lands at (0,0), (0,1), (1,0), (1,1); attach and
    // detach take row 2.
    auto* editGrid = new QGridLayout;
    for (int i = 0; i < m_treeButtons.size(); ++i)
        editGrid->addWidget(m_treeButtons.at(i), i / 2, i % 2);
    btnDolacz = pushButton(QStringLiteral("btnDolacz"), QStringLiteral("Dołącz środki"),
                           QStringLiteral("Dołączenie środków do grupy"));
    btnOdlacz = pushButton(QStringLiteral("btnOdlacz"), QStringLiteral("Odłącz środki"),
                           QStringLiteral("Odłączenie środków od grupy "));
    connect(btnDolacz, &QPushButton::clicked, this, &TfrmSrodkiKart::attachAssets);
    connect(btnOdlacz, &QPushButton::clicked, this, &TfrmSrodkiKart::detachAssets);
    editGrid->addWidget(btnDolacz, 2, 0);
    editGrid->addWidget(btnOdlacz, 2, 1);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(show);
    layout->addWidget(cbxAnalityki);
    layout->addWidget(pgcDrzewa, 1);
    layout->addLayout(editGrid);
}

// The right pane: the record and tool buttons, the grid with its marks, sorting and shortcuts, and
// the three amount labels under it.
QWidget* TfrmSrodkiKart::buildList()
{
    auto* list = new QWidget;
    btnNowy = pushButton(QStringLiteral("btnNowy"), QStringLiteral("&Nowy"),
                         QStringLiteral("Dodanie środka trwałego"));
    btnEdycja = pushButton(QStringLiteral("btnEdycja"), QStringLiteral("&Edycja"));
    btnUsun = pushButton(QStringLiteral("btnUsun"), QStringLiteral("&Usuń"));
    auto* close = pushButton(QStringLiteral("btnZamknij"), QStringLiteral("Za&mknij"));
    connect(btnNowy, &QPushButton::clicked, this, &TfrmSrodkiKart::newAsset);
    connect(btnEdycja, &QPushButton::clicked, this, &TfrmSrodkiKart::editAsset);
    connect(btnUsun, &QPushButton::clicked, this, &TfrmSrodkiKart::deleteAssets);
    // Embedded in a frame, the button closes that frame; otherwise this widget closes itself.
    connect(close, &QPushButton::clicked, this, [this] {
        if (QWidget* frame = parentWidget())
            frame->close();
        else
            QWidget::close();
    });

    m_grid = new TDBGridSel;
    m_grid->setObjectName(QStringLiteral("grdSrodki"));
    m_grid->setModel(m_model);
    m_grid->setMessages(m_env.tree.messages);
    m_grid->setMoneyFields(AssetListMoneyFields());
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Marks are kept in m_marks by asset id; AllRecords gives every id of the model for "mark
    // all". Ids are held as int in the mark set, and markedAssetIds and unmarkAssets convert the
    // same way.
    m_grid->selecting().Active = true;
    m_grid->selecting().BitSelect = &m_marks;
    m_grid->selecting().AllRecords = [this] {
        QList<int> numbers;
        for (qint64 id : m_model->allIds())
            numbers << int(id);
        return numbers;
    };
    m_grid->sorting().Active = true;
    m_grid->sorting().Current = m_model->query().sortField();
    // Row height is the font height plus 6 pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->hide();
    // Every title readable; the name wide enough for a usual name.
    const QFontMetrics titles(m_grid->horizontalHeader()->font());
    // Each column as wide as its title plus 24 pixels, at least 56: a 100-pixel title gives 124, a
    // 20-pixel one gives 56. Columns 0 and 1 are then set to 40 and 260.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_grid->setColumnWidth(
            c, std::max(
                   56, titles.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) +
                           24));
    m_grid->setColumnWidth(0, 40);
    m_grid->setColumnWidth(1, 260);
    // A title click sorts through the query (sortBy), not in the view.
    connect(m_grid, &TDBGridSel::titleClicked, this,
            [this](int, const QString& field) { sortBy(field); });
    // updateActions ends with stateChanged, so the main window learns of each change of marks.
    connect(m_grid, &TDBGridSel::marksChanged, this, &TfrmSrodkiKart::updateActions);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmSrodkiKart::currentChanged);
    // preparePopup runs before each showing so the items follow the current rights, buttons and
    // commands.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        preparePopup();
        m_popup->popup(m_grid->viewport()->mapToGlobal(at));
    });
    connect(m_model, &AssetListModel::readFailed, this,
            [this](const QString& message) { m_env.tree.messages->error(message); });
    m_grid->setButtonMDI(btnEdycja);

    auto* toggle = toolButton(QStringLiteral("btnZaznacz"), QStringLiteral("Spacja"),
                              QStringLiteral("Zaznaczanie / odznaczanie bieżącej pozycji w "
                                             "tabeli (Spacja)"));
    auto* all = toolButton(QStringLiteral("btnZaznaczWszystko"), QStringLiteral("+"),
                           QStringLiteral("Zaznacz wszystko (+)"));
    auto* none = toolButton(QStringLiteral("btnOdznaczWszystko"), QStringLiteral("-"),
                            QStringLiteral("Odznacz wszystko (-)"));
    connect(toggle, &QToolButton::clicked, m_grid, &TDBGridSel::toggleCurrent);
    connect(all, &QToolButton::clicked, m_grid, &TDBGridSel::markAll);
    connect(none, &QToolButton::clicked, m_grid, &TDBGridSel::unmarkAll);
    m_markButtons = {toggle, all, none};
    btnFiltr = toolButton(QStringLiteral("btnFiltr"), QStringLiteral("Filtr"),
                          QStringLiteral("Filtrowanie tabeli [Ctrl+F]"));
    connect(btnFiltr, &QToolButton::clicked, this, &TfrmSrodkiKart::openFilter);
    m_search = new TGridSearch;
    m_search->setObjectName(QStringLiteral("btnSzukaj"));
    m_search->setText(QStringLiteral("Szukaj"));
    m_search->setToolTip(QStringLiteral("Szukanie w kolumnie tabeli (Ctrl+S)"));
    m_search->setGrid(m_grid);
    m_search->setMessages(m_env.tree.messages);
    m_columns = new TGridColumns;
    m_columns->setObjectName(QStringLiteral("btnKolumny"));
    m_columns->setText(QStringLiteral("Kolumny"));
    m_columns->setToolTip(QStringLiteral("Edycja kolumn (Ctrl+K)"));
    m_columns->setGrid(m_grid);
    // The window's tool buttons carry their captions.
    for (QToolButton* b : std::initializer_list<QToolButton*>{m_search, m_columns}) {
        b->setMinimumSize(0, 0);
        b->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        b->setAutoRaise(false);
    }
    auto* exportButton = toolButton(QStringLiteral("btnEksport"), QStringLiteral("Eksport"),
                                    QStringLiteral("Eksport do zbioru tekstowego (Ctrl+E)"));
    connect(exportButton, &QToolButton::clicked, this, [this] {
        ExportGridToText(*m_grid, QStringLiteral("SRODKI.TXT"), *m_env.tree.messages,
                         SaveDialogChooser(this));
    });

    // Bound to the grid with Qt::WidgetShortcut, so these keys act only while the grid has focus.
    const struct
    {
        QKeySequence keys;
        std::function<void()> action;
    } shortcuts[] = {
        {QKeySequence(Qt::Key_Insert), [this] { newAsset(); }},
        {QKeySequence(Qt::Key_F2), [this] { editAsset(); }},
        {QKeySequence(Qt::Key_Delete), [this] { deleteAssets(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_F), [this] { openFilter(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_S), [this] { m_search->openSearch(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_K), [this] { m_columns->openEditor(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_E), [exportButton] { exportButton->click(); }},
        // Enter opens the pop-up menu in the middle of the screen.
        {QKeySequence(Qt::Key_Return), [this] { popupAtCentre(); }},
        {QKeySequence(Qt::Key_Enter), [this] { popupAtCentre(); }},
    };
    for (const auto& s : shortcuts) {
        auto* shortcut = new QShortcut(s.keys, m_grid);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, s.action);
    }

    auto* tools = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnNowy, btnEdycja, btnUsun})
        tools->addWidget(w);
    tools->addSpacing(12);
    for (QToolButton* b : m_markButtons)
        tools->addWidget(b);
    for (QWidget* w : std::initializer_list<QWidget*>{btnFiltr, m_search, m_columns, exportButton})
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(close);

    // Filled or hidden by updateLabels from the current row.
    lblWartosc = new QLabel;
    lblWartosc->setObjectName(QStringLiteral("lblWartosc"));
    lblUmorzenie = new QLabel;
    lblUmorzenie->setObjectName(QStringLiteral("lblUmorzenie"));
    lblOdpisy = new QLabel;
    lblOdpisy->setObjectName(QStringLiteral("lblOdpisy"));
    auto* labels = new QHBoxLayout;
    labels->addWidget(lblWartosc);
    labels->addSpacing(24);
    labels->addWidget(lblUmorzenie);
    labels->addSpacing(24);
    labels->addWidget(lblOdpisy);
    labels->addStretch();

    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);
    layout->addLayout(labels);
    return list;
}

// The first three items are found again by object name in preparePopup, which copies the buttons'
// enabled state onto them. Unlike the Close button, this Close only closes a parent frame.
void TfrmSrodkiKart::buildPopup()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("pmnSrodki"));
    m_popup->addAction(QStringLiteral("&Edycja"), this, &TfrmSrodkiKart::editAsset)
        ->setObjectName(QStringLiteral("pmEdycja"));
    m_popup->addAction(QStringLiteral("&Nowy"), this, &TfrmSrodkiKart::newAsset)
        ->setObjectName(QStringLiteral("pmNowy"));
    m_popup->addAction(QStringLiteral("&Usuń"), this, &TfrmSrodkiKart::deleteAssets)
        ->setObjectName(QStringLiteral("pmUsun"));
    m_popup->addAction(QStringLiteral("Za&mknij"), this, [this] {
        if (QWidget* frame = parentWidget())
            frame->close();
    });
    m_popup->addSeparator();
    // Each operation item only forwards its command name to the main window; nothing runs when
    // runCommand is unset.
    for (const PopupOperation& op : kOperations) {
        QAction* a = m_popup->addAction(QString::fromUtf8(op.title));
        a->setObjectName(QString::fromLatin1(op.command));
        const QString command = QString::fromLatin1(op.command);
        connect(a, &QAction::triggered, this, [this, command] {
            if (m_env.runCommand)
                m_env.runCommand(command);
        });
    }
    m_popup->addSeparator();
    // The same export as the Ctrl+E tool button; the text after the tab only displays the key,
    // which is bound on the grid.
    m_popup->addAction(QStringLiteral("Eksport do pliku tekstowego\tCtrl+E"), this, [this] {
        ExportGridToText(*m_grid, QStringLiteral("SRODKI.TXT"), *m_env.tree.messages,
                         SaveDialogChooser(this));
    });
    m_popup->addAction(QStringLiteral("Filtruj\tCtrl+F"), this, &TfrmSrodkiKart::openFilter);
    m_popup->addAction(QStringLiteral("Szukaj\tCtrl+S"), this, [this] { m_search->openSearch(); });
    m_popup->addAction(QStringLiteral("Edycja kolumn\tCtrl+K"), this,
                       [this] { m_columns->openEditor(); });
}

// The point is the centre of the screen's available area, or of this window when it has no screen;
// subtracting half the menu's size hint centres the menu on it, e.g. centre (960,540) and hint
// 200×300 give top-left (860,390).
void TfrmSrodkiKart::popupAtCentre()
{
    preparePopup();
    const QScreen* screen = this->screen();
    const QPoint centre =
        screen ? screen->availableGeometry().center() : mapToGlobal(rect().center());
    m_popup->popup(centre -
                   QPoint(m_popup->sizeHint().width() / 2, m_popup->sizeHint().height() / 2));
}

// An operation item needs the main window's command enabled and, unless its right is 0, the firm
// right; with no commandEnabled callback every operation is disabled.
void TfrmSrodkiKart::preparePopup()
{
    for (const PopupOperation& op : kOperations) {
        QAction* a = m_popup->findChild<QAction*>(QString::fromLatin1(op.command));
        if (!a)
            continue;
        const QString command = QString::fromLatin1(op.command);
        a->setEnabled(m_env.commandEnabled && m_env.commandEnabled(command) &&
                      (op.right == 0 || hasRight(op.right)));
    }
    m_popup->findChild<QAction*>(QStringLiteral("pmEdycja"))->setEnabled(btnEdycja->isEnabled());
    m_popup->findChild<QAction*>(QStringLiteral("pmNowy"))->setEnabled(btnNowy->isEnabled());
    m_popup->findChild<QAction*>(QStringLiteral("pmUsun"))->setEnabled(btnUsun->isEnabled());
}

// A read error stops the loop at that tree: it and the later trees keep their previous rows, and
// the error is shown. Signals are blocked while each tree selects its first node, so nothing
// refilters here; callers refilter themselves.
void TfrmSrodkiKart::loadTrees()
{
    try {
        for (const TreeTab& tab : kTreeTabs)
            m_treeModels.at(int(tab.kind))->setRows(TreeRows(*m_env.tree.firm, tab.kind));
    } catch (const VornError& e) {
        m_env.tree.messages->error(e);
    }
    for (TDBTreeViewTQW* tree : m_trees) {
        QSignalBlocker block(tree);
        tree->expandAll();
        tree->selectFirst();
    }
}

// Runs its body only at the first showing. Example of the width rule: stored 300 in a 1000-pixel
// window gives {300, 700}; in a 600-pixel one the list still gets 400. The tab is set with signals
// blocked, so the list is reloaded once, by the refilter at the end.
void TfrmSrodkiKart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_applied)
        return;
    // The stored layout was applied as the window was shown.
    m_applied = true;
    m_model->query().setSortField(m_storedSort);
    m_grid->sorting().Current = m_model->query().sortField();
    const int width = m_storedWidth;
    if (width > 0)
        m_splitter->setSizes({width, std::max(400, this->width() - width)});
    showTabCaptions();
    {
        QSignalBlocker block(pgcDrzewa);
        pgcDrzewa->setCurrentIndex(std::clamp(m_storedTab, 0, 2));
    }
    btnFiltr->setText(m_filter.active() ? QStringLiteral("Filtr*") : QStringLiteral("Filtr"));
    refilter();
}

// The width is that of the splitter's first pane, 0 when there is none.
void TfrmSrodkiKart::showTabCaptions()
{
    // A narrow panel keeps its tabs' hints only.
    const int width = m_splitter->sizes().value(0);
    for (int i = 0; i < pgcDrzewa->count(); ++i)
        pgcDrzewa->setTabText(i, width >= kTabCaptionWidth ? QString::fromUtf8(kTreeTabs[i].caption)
                                                           : QString());
}

// Each time this window becomes active the main window is told, so it can update its own state.
void TfrmSrodkiKart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_env.stateChanged)
        m_env.stateChanged();
}

// Copies the live sort field, tab index and panel width into the fields showEvent applies.
void TfrmSrodkiKart::rememberLayout()
{
    m_storedSort = m_model->query().sortField();
    m_storedTab = pgcDrzewa->currentIndex();
    m_storedWidth = m_splitter->sizes().value(0);
}

// Indexed by int(kind), so it depends on kTreeTabs being in TreeKind order.
TDBTreeViewTQW* TfrmSrodkiKart::tree(TreeKind kind) const
{
    return m_trees.at(int(kind));
}

TreeKind TfrmSrodkiKart::activeTree() const
{
    // Index -1 (no tab) is clamped to 0, the first tab's kind.
    return TreeKind(std::clamp(pgcDrzewa->currentIndex(), 0, 2));
}

// Empty when the active tree has no current node; refilter then lists without a node.
std::optional<qint64> TfrmSrodkiKart::activeNode() const
{
    return tree(activeTree())->currentKey();
}

// Without a rights object every right is refused.
bool TfrmSrodkiKart::hasRight(int right) const
{
    return m_env.tree.rights && m_env.tree.rights->HasFirmRight(right);
}

// With a node the query gets it and the ids of its branch, including subordinate nodes when
// "Podrzędne" is checked; without one, or when the branch cannot be read, the node restriction is
// cleared. The reload tries to keep m_current.
void TfrmSrodkiKart::refilter()
{
    const TreeKind kind = activeTree();
    const auto node = activeNode();
    AssetListQuery& query = m_model->query();
    try {
        if (!node)
            query.clearNode();
        else {
            const AssetListNode chosen{kind, *node, rbPodrzedne->isChecked()};
            query.setNode(chosen, AssetListNodeIds(*m_env.tree.firm, chosen));
        }
    } catch (const VornError&) {
        // A node whose branch cannot be read lists the whole year.
        query.clearNode();
    }
    reloadList(m_current);
}

// reload gives the row of keep, or a negative one; after an error the row stays -1. Any negative
// row puts the cursor on row 0 when rows exist. currentChanged always runs, so m_current, labels
// and buttons match even an empty list.
void TfrmSrodkiKart::reloadList(qint64 keep)
{
    int row = -1;
    try {
        row = m_model->reload(keep);
    } catch (const VornError& e) {
        m_env.tree.messages->error(e);
    }
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(std::max(row, 0), 0));
    currentChanged();
}

// The cursor moves only when the asset is found, keeping the current column (or 0).
void TfrmSrodkiKart::moveTo(qint64 id)
{
    int row = -1;
    try {
        row = m_model->locate(id);
    } catch (const VornError& e) {
        m_env.tree.messages->error(e);
    }
    if (row >= 0)
        m_grid->setCurrentIndex(m_model->index(row, std::max(0, m_grid->currentIndex().column())));
}

// m_current is 0 when there is no current row; 0 means "no asset" in newAsset, editAsset and
// deleteAssets.
void TfrmSrodkiKart::currentChanged()
{
    const QModelIndex at = m_grid->currentIndex();
    m_current = at.isValid() ? m_model->idAt(at.row()) : 0;
    updateLabels();
    updateActions();
}

void TfrmSrodkiKart::updateLabels()
{
    const QModelIndex at = m_grid->currentIndex();
    const bool shown = at.isValid() && m_model->rowCount() > 0;
    for (QLabel* l : {lblWartosc, lblUmorzenie, lblOdpisy})
        l->setVisible(shown);
    if (!shown)
        return;
    const AssetListRow& r = m_model->rowAt(at.row());
    const auto amount = [&](const char* field) {
        return FormatAmount(r.value(QString::fromLatin1(field)).toDouble());
    };
    lblWartosc->setText(QStringLiteral("  Zakt. wartość pocz : ") + amount("WART_ZAKT"));
    lblUmorzenie->setText(QStringLiteral("Zakt. umorzenie : ") + amount("ZAKTUAL_UMORZ"));
    lblOdpisy->setText(QStringLiteral("Odpisy akt. : ") + amount("ODPISY_AKT"));
}

// The root is: no node, a node without a parent key, or, outside the kinds tree, node 0. Attach
// needs a non-root group node; detach also needs listed rows. Every call ends by telling the main
// window.
void TfrmSrodkiKart::updateActions()
{
    const bool any = m_model->rowCount() > 0;
    const TreeKind kind = activeTree();
    const auto node = activeNode();
    const TreeModel* model = m_treeModels.at(int(kind));
    const bool root =
        !node || !model->parentKeyOf(*node) || (kind != TreeKind::Kinds && *node == 0);
    btnNowy->setEnabled(hasRight(kRightNewRecord));
    btnEdycja->setEnabled(any && hasRight(kRightEditRecord));
    btnUsun->setEnabled(any && hasRight(kRightDeleteRecord));
    for (QToolButton* b : m_markButtons)
        b->setEnabled(any);
    for (int i = 0; i < m_treeButtons.size(); ++i)
        // A new group beside the root or the root's removal or editing are not for the user;
        // a new subgroup under the root is.
        m_treeButtons.at(i)->setEnabled(node && (!root || i == 1));
    const bool groups = kind == TreeKind::Groups;
    btnDolacz->setVisible(groups);
    btnOdlacz->setVisible(groups);
    btnDolacz->setEnabled(groups && !root && hasRight(kRightNewRecord));
    btnOdlacz->setEnabled(groups && !root && any && hasRight(kRightDeleteRecord));
    if (m_env.stateChanged)
        m_env.stateChanged();
}

int TfrmSrodkiKart::assetCount() const
{
    return m_model->rowCount();
}

int TfrmSrodkiKart::markedCount() const
{
    return m_marks.Count();
}

qint64 TfrmSrodkiKart::currentAssetId() const
{
    return m_current;
}

// The mark set's int numbers widened back to asset ids.
QList<qint64> TfrmSrodkiKart::markedAssetIds() const
{
    QList<qint64> ids;
    for (int n : m_marks.Numbers())
        ids << n;
    return ids;
}

// The grid is repainted so the cleared marks vanish, and actions are refreshed, which also tells
// the main window.
void TfrmSrodkiKart::unmarkAssets(const QList<qint64>& ids)
{
    for (qint64 id : ids)
        m_marks.Set(int(id), 0);
    m_grid->viewport()->update();
    updateActions();
}

QString TfrmSrodkiKart::sortField() const
{
    return m_model->query().sortField();
}

// top is true when the node's row has ID_PARENT equal to kNoParent; a missing field counts as
// kNoParent through the default, while a key with no row in the model is not top.
std::optional<AssetListWindow::TreeNodeShown> TfrmSrodkiKart::treeNodeShown() const
{
    const TreeKind kind = activeTree();
    const auto node = activeNode();
    if (!node)
        return std::nullopt;
    const auto row = m_treeModels.at(int(kind))->rowOfKey(*node);
    const bool top = row && row->integer(QStringLiteral("ID_PARENT"), kNoParent) == kNoParent;
    return TreeNodeShown{kind, *node, top};
}

// Asks the query whether the id passes the current node and filter; a read error counts as not
// listed.
bool TfrmSrodkiKart::isListed(qint64 id) const
{
    try {
        return !m_model->idsAmong({id}).isEmpty();
    } catch (const VornError&) {
        return false;
    }
}

// Marks are cleared since marked assets may drop out of the new list. The filter is saved in the
// profile per firm, and the button shows "Filtr*" while a filter is active.
void TfrmSrodkiKart::setFilter(const AssetListFilter& filter)
{
    m_filter = filter;
    m_marks.SetAll(0);
    m_model->query().setFilter(filter);
    btnFiltr->setText(filter.active() ? QStringLiteral("Filtr*") : QStringLiteral("Filtr"));
    if (!m_env.browsersProfile.isEmpty()) {
        QSettings profile(m_env.browsersProfile, QSettings::IniFormat);
        SaveAssetListFilter(profile, m_env.firmNumber, filter);
    }
    refilter();
}

// Only an accepted dialog changes the filter.
void TfrmSrodkiKart::openFilter()
{
    TfrmFiltrSrodkow dialog(m_filter, *m_env.tree.messages, m_pickers.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        setFilter(dialog.filter());
}

// The current asset is kept across the reload, and the new sort is stored for the next showing.
void TfrmSrodkiKart::sortBy(const QString& field)
{
    if (!AssetListQuery::IsSortable(field)) {
        m_env.tree.messages->information(kNotSortable);
        return;
    }
    const qint64 keep = m_current;
    m_model->query().setSortField(field);
    m_grid->sorting().Current = m_model->query().sortField();
    rememberLayout();
    reloadList(keep);
}

// When an asset is current, the new card starts from its database row; a place or group node other
// than 0 presets the place or group. A null card means the card did not open. After the dialog the
// list is reloaded and the cursor goes to the new asset if saved, else back to the previous one.
void TfrmSrodkiKart::newAsset()
{
    if (!btnNowy->isEnabled() || !m_env.workplace)
        return;
    BusyScope busy;
    const qint64 before = m_current;
    CardOpening opening;
    opening.classification = m_env.classification;
    try {
        if (m_current > 0)
            opening.copyFrom = m_env.tree.firm->firstRow(
                QStringLiteral("SELECT * FROM %1 WHERE ID = :id").arg(tables::Assets),
                {{QStringLiteral("id"), m_current}});
        const auto node = activeNode();
        if (activeTree() == TreeKind::Places && node && *node != 0)
            opening.place = *node;
        if (activeTree() == TreeKind::Groups && node && *node != 0)
            opening.group = *node;
        Workplace place = m_env.workplace();
        auto card = AssetCard::Open(place, opening);
        if (!card)
            return;
        TfrmPrzyjecieSrodka window(place, *card, *m_pickers, this);
        const bool saved = window.exec() == QDialog::Accepted;
        refilter();
        moveTo(saved ? card->id() : before);
    } catch (const VornError& e) {
        m_env.tree.messages->error(e);
    }
}

void TfrmSrodkiKart::editAsset()
{
    if (!btnEdycja->isEnabled() || !m_env.workplace)
        return;
    // The id is taken before refilter can change m_current; the reload shows whether another user
    // deleted the asset before its card opens.
    const qint64 id = m_current;
    refilter();
    if (id == 0 || m_model->locate(id) < 0) {
        m_env.tree.messages->information(kDeletedMeanwhile);
        return;
    }
    moveTo(id);
    BusyScope busy;
    try {
        CardOpening opening;
        opening.mode = CardMode::Edit;
        opening.assetId = id;
        opening.classification = m_env.classification;
        Workplace place = m_env.workplace();
        auto card = AssetCard::Open(place, opening);
        if (!card)
            return;
        TfrmPrzyjecieSrodka window(place, *card, *m_pickers, this);
        window.exec();
    } catch (const VornError& e) {
        m_env.tree.messages->error(e);
    }
    // Whatever the dialog's outcome, or after an error, the list is reloaded and the cursor
    // returned to the edited asset.
    refilter();
    moveTo(id);
}

// Marked assets take precedence over the current one. When only the current one is deleted,
// m_current becomes the id of the row above, read from the list before the reload; row 0 gives 0,
// and reloadList then takes the first row. Marks are cleared even after an error.
void TfrmSrodkiKart::deleteAssets()
{
    if (!btnUsun->isEnabled() || !m_env.workplace)
        return;
    BusyScope busy;
    const QList<qint64> marked = markedAssetIds();
    const int row = m_grid->currentIndex().row();
    try {
        Workplace place = m_env.workplace();
        AssetDeletion deletion(place);
        if (!marked.isEmpty())
            deletion.DeleteMarked(marked);
        else if (m_current > 0 && deletion.DeleteCurrent(m_current))
            m_current = row > 0 ? m_model->idAt(row - 1) : 0;
    } catch (const VornError& e) {
        m_env.tree.messages->error(e);
    }
    m_marks.SetAll(0);
    refilter();
}

// The dialog attaches (true) assets to the group node; the list is reloaded only when it reports a
// change.
void TfrmSrodkiKart::attachAssets()
{
    const auto node = activeNode();
    if (!btnDolacz->isEnabled() || !node || !m_env.workplace)
        return;
    Workplace place = m_env.workplace();
    TfrmDolaczSrodki dialog(place, *node, true, this);
    dialog.exec();
    if (dialog.changed())
        refilter();
}

// The same dialog with false detaches assets from the group node.
void TfrmSrodkiKart::detachAssets()
{
    const auto node = activeNode();
    if (!btnOdlacz->isEnabled() || !node || !m_env.workplace)
        return;
    Workplace place = m_env.workplace();
    TfrmDolaczSrodki dialog(place, *node, false, this);
    dialog.exec();
    if (dialog.changed())
        refilter();
}

// The trees are reloaded whatever the outcome; the saved key (e.g. a new node) is selected, or
// else the node that was edited. loadTrees blocks the trees' signals, so refilter is called here.
void TfrmSrodkiKart::editTreeNode(int mode)
{
    const auto node = activeNode();
    if (!node)
        return;
    const TreeKind kind = activeTree();
    const auto saved =
        EditTreeNode(*m_env.tree.firm, *m_env.tree.messages, kind, NodeEditMode(mode), *node, this);
    loadTrees();
    tree(kind)->selectKey(saved ? *saved : *node);
    refilter();
}

// Nothing changes unless the node was deleted; then the tree selects the node the deletion names,
// or its first node when there is none or it is not found.
void TfrmSrodkiKart::deleteTreeNode()
{
    const auto node = activeNode();
    if (!node)
        return;
    const TreeKind kind = activeTree();
    const TreeNodeDeletion done =
        DeleteTreeNode(*m_env.tree.firm, kind, *node, *m_env.tree.messages);
    if (!done.deleted)
        return;
    loadTrees();
    if (!done.moveTo || !tree(kind)->selectKey(*done.moveTo))
        tree(kind)->selectFirst();
    refilter();
}

} // namespace vorn
