/*
 * Opens a modal find dialog that searches one column of a TDBGridSel grid for typed text and moves
 * the grid's current cell to the matching row. The dialog loads its check boxes and last text from
 * an INI section when it is shown and writes them back when it closes, but only after
 * activateStore has succeeded and the INI file already exists. Check-box changes are copied into
 * the owner's SearchOptions, which search reads back. Matching compares the cell texts the grid
 * shows, keeps fetching rows from a model that loads them incrementally while nothing is found,
 * and can offer to restart from the top.
 */
#include "ui/grid/TGridSearch.h"

#include "common/GridRules.h"
#include "common/Messages.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"
#include "ui/grid/TDBGridSel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <algorithm>

namespace vorn {

namespace {

// Keys inside the configured INI section. Values are written as the strings "True"/"False" and
// read back by comparing with "True", so any other stored value reads as unchecked.
const QString kOptions = QStringLiteral("cbxOptions_Checked");
const QString kCase = QStringLiteral("cbxCaseInsensitive_Checked");
const QString kOnChange = QStringLiteral("cbxOnChange_Checked");
const QString kPartial = QStringLiteral("cbxPartialKey_Checked");
const QString kText = QStringLiteral("edtSzukaj_Text");

QString trueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

TGridSearch::TGridSearch(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFixedSize(24, 24);
    setToolTip(QStringLiteral("Szukanie w kolumnie tabeli (Ctrl+S)"));
    connect(this, &QToolButton::clicked, this, &TGridSearch::openSearch);
}

// The file and section are recorded even when invalid, but Active stays false, so loadSettings and
// saveSettings then do nothing. The file name is checked first, so with both empty only its
// message appears; without m_messages the only sign of failure is the false return.
bool TGridSearch::activateStore(const QString& iniFileName, const QString& section)
{
    m_store.IniFileName = iniFileName;
    m_store.IniSection = section;
    m_store.Active = false;
    QString missing;
    if (iniFileName.isEmpty())
        missing = QStringLiteral("Wymagane \"IniFileName\".");
    else if (section.isEmpty())
        missing = QStringLiteral("Wymagane \"IniSection\".");
    if (!missing.isEmpty()) {
        if (m_messages)
            m_messages->error(missing);
        return false;
    }
    m_store.Active = true;
    return true;
}

void TGridSearch::openSearch()
{
    // No dialog opens for an empty grid, or while one is already open.
    if (m_dialog || !m_grid || !m_grid->model() || m_grid->model()->rowCount() == 0)
        return;
    auto* dialog = new TfrmSzukaj(*this, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    // adjustSize runs before frameSize is read, so placement uses the dialog's laid-out size.
    // Example: a 400×150 frame centred on a 1920×1080 screen lands at (760, 465). A WindowPosition
    // the switch does not list leaves the point at (0, 0).
    dialog->adjustSize();
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const QSize size = dialog->frameSize();
        QPoint at;
        switch (WindowPosition) {
        case TV2WinPosition::wpTopRight:
            at = {area.width() - size.width(), 0};
            break;
        case TV2WinPosition::wpTopLeft:
            at = {0, 0};
            break;
        case TV2WinPosition::wpScreenCenter:
            at = {(area.width() - size.width()) / 2, (area.height() - size.height()) / 2};
            break;
        case TV2WinPosition::wpBottomLeft:
            at = {0, area.height() - size.height()};
            break;
        case TV2WinPosition::wpBottomRight:
            at = {area.width() - size.width(), area.height() - size.height()};
            break;
        }
        dialog->move(at);
    }
    dialog->exec();
}

TfrmSzukaj::TfrmSzukaj(TGridSearch& owner, QWidget* parent) : QDialog(parent), m_owner(owner)
{
    setWindowTitle(QStringLiteral("ZNAJDŹ"));
    setObjectName(QStringLiteral("frmSzukaj"));
    edtSzukaj = new QLineEdit(this);
    edtSzukaj->setObjectName(QStringLiteral("edtSzukaj"));
    cbxOptions = new QCheckBox(QStringLiteral("&Opcje"), this);
    btnZnajdz = new QPushButton(QStringLiteral("&Znajdź"), this);
    btnNastepny = new QPushButton(QStringLiteral("&Następny"), this);
    btnNastepny->setToolTip(QStringLiteral("Wyszukiwanie [F3 lub Ctrl+S]"));
    btnZamknij = new QPushButton(QStringLiteral("Z&amknij"), this);
    btnZamknij->setToolTip(QStringLiteral("Zamknięcie okna i powrót"));
    // The buttons are not auto-default, so Enter in the edit box presses none of them; searching
    // while typing is driven by textEdited instead.
    for (QPushButton* b : {btnZnajdz, btnNastepny, btnZamknij})
        b->setAutoDefault(false);

    auto* frame = new QGroupBox(QStringLiteral("Opcje:"), this);
    cbxOnChange = new QCheckBox(QStringLiteral("&Szukaj po każdej zmianie"), frame);
    cbxCaseInsensitive = new QCheckBox(QStringLiteral("Uwzględniaj &wielkość liter"), frame);
    cbxPartialKey = new QCheckBox(QStringLiteral("Szukaj od &początku pola"), frame);
    auto* frameLayout = new QVBoxLayout(frame);
    for (QCheckBox* box : {cbxOnChange, cbxCaseInsensitive, cbxPartialKey})
        frameLayout->addWidget(box);

    auto* layout = new QGridLayout(this);
    QLabel* label = FieldLabel(QStringLiteral("Znajdź:"), edtSzukaj);
    layout->addWidget(label, 0, 0);
    layout->addWidget(edtSzukaj, 0, 1);
    layout->addWidget(btnZnajdz, 0, 2);
    layout->addWidget(cbxOptions, 1, 1);
    layout->addWidget(btnNastepny, 1, 2);
    layout->addWidget(btnZamknij, 2, 2);
    layout->addWidget(frame, 3, 0, 1, 3);

    // Initial states when no settings are stored.
    cbxOnChange->setChecked(true);
    cbxPartialKey->setChecked(true);
    // Starts collapsed with the options disabled, matching cbxOptions being unchecked. These
    // set-up toggles happen before the connections below, so SearchOptions is only filled later in
    // showEvent.
    optionsToggled(false);

    connect(btnZnajdz, &QPushButton::clicked, this, &TfrmSzukaj::findFirst);
    connect(btnNastepny, &QPushButton::clicked, this, &TfrmSzukaj::findNext);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxOptions, &QCheckBox::toggled, this, &TfrmSzukaj::optionsToggled);
    for (QCheckBox* box : {cbxOnChange, cbxCaseInsensitive, cbxPartialKey})
        connect(box, &QCheckBox::toggled, this, &TfrmSzukaj::optionsChanged);
    // With search-on-change on, each user edit restarts the search from row 0, so the grid follows
    // the first match of the text typed so far.
    connect(edtSzukaj, &QLineEdit::textEdited, this, [this] {
        if (cbxOnChange->isChecked())
            findFirst();
    });
    // Esc closes this dialog: it has no "btnAnuluj" for the dialog keys to move to.
    PrepareDataEntryDialog(this);
}

void TfrmSzukaj::optionsToggled(bool on)
{
    for (QCheckBox* box : {cbxOnChange, cbxCaseInsensitive, cbxPartialKey})
        box->setEnabled(on);
    // Fixed heights of 207 and 115 pixels show or hide the options group while keeping the current
    // width.
    resize(width(), on ? 207 : 115);
}

void TfrmSzukaj::optionsChanged()
{
    m_owner.SearchOptions.soAfterEachChange = cbxOnChange->isChecked();
    // The check box reads "respect letter case", so checked means case-sensitive and
    // soCaseInsensitive holds the inverse; search inverts it again when it builds SearchMatch.
    m_owner.SearchOptions.soCaseInsensitive = !cbxCaseInsensitive->isChecked();
    m_owner.SearchOptions.soPartialKey = cbxPartialKey->isChecked();
}

void TfrmSzukaj::showEvent(QShowEvent* event)
{
    // Settings are reloaded on every show, then copied into SearchOptions directly, because
    // toggled fires only when a state actually changes and a restored state may equal the current
    // one.
    loadSettings();
    optionsChanged();
    QDialog::showEvent(event);
    edtSzukaj->setFocus();
    edtSzukaj->selectAll();
    const TDBGridSel* grid = m_owner.grid();
    const int column = searchColumn();
    // The title names the column the search will use, taken from the model's horizontal header.
    if (grid && grid->model() && column >= 0)
        setWindowTitle(QStringLiteral("Znajdź po \"%1\".")
                           .arg(grid->model()->headerData(column, Qt::Horizontal).toString()));
}

void TfrmSzukaj::loadSettings()
{
    const TV2StoreOptions& store = m_owner.storeOptions();
    // A key missing from the section reads as an empty string and unchecks its box, overriding the
    // constructor's defaults once the file exists.
    if (!store.Active || !QFileInfo::exists(store.IniFileName))
        return;
    QSettings ini(store.IniFileName, QSettings::IniFormat);
    ini.beginGroup(store.IniSection);
    const auto checked = [&](const QString& key) {
        return ini.value(key).toString() == QLatin1String("True");
    };
    // Restoring cbxOptions as checked fires optionsToggled, which enables the options and enlarges
    // the dialog.
    cbxOptions->setChecked(checked(kOptions));
    cbxCaseInsensitive->setChecked(checked(kCase));
    cbxOnChange->setChecked(checked(kOnChange));
    cbxPartialKey->setChecked(checked(kPartial));
    edtSzukaj->setText(ini.value(kText).toString()); // setText: loading starts no search
}

void TfrmSzukaj::saveSettings()
{
    const TV2StoreOptions& store = m_owner.storeOptions();
    // Requiring the file to exist means QSettings never creates a new INI file here; settings
    // persist only in a file prepared beforehand.
    if (!store.Active || !QFileInfo::exists(store.IniFileName))
        return;
    QSettings ini(store.IniFileName, QSettings::IniFormat);
    ini.beginGroup(store.IniSection);
    ini.setValue(kOptions, trueFalse(cbxOptions->isChecked()));
    ini.setValue(kCase, trueFalse(cbxCaseInsensitive->isChecked()));
    ini.setValue(kOnChange, trueFalse(cbxOnChange->isChecked()));
    ini.setValue(kPartial, trueFalse(cbxPartialKey->isChecked()));
    ini.setValue(kText, edtSzukaj->text());
}

void TfrmSzukaj::done(int result)
{
    // done is the common exit for accept, reject and Esc, so settings are saved however the dialog
    // closes.
    saveSettings();
    QDialog::done(result);
}

void TfrmSzukaj::keyPressEvent(QKeyEvent* event)
{
    // F3, or Ctrl+S with no other modifier, searches onward from the current row; the event is
    // accepted so the base dialog does not also handle it.
    if (event->key() == Qt::Key_F3 ||
        (event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier)) {
        findNext();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The search uses the grid's current column, or the first visible column when there is no current
// cell; -1 makes search do nothing.
int TfrmSzukaj::searchColumn() const
{
    const TDBGridSel* grid = m_owner.grid();
    if (!grid || !grid->model())
        return -1;
    if (grid->currentIndex().isValid())
        return grid->currentIndex().column();
    const QList<int> visible = grid->visibleColumns();
    return visible.isEmpty() ? -1 : visible.first();
}

void TfrmSzukaj::findFirst()
{
    search(0, false);
}

void TfrmSzukaj::findNext()
{
    const TDBGridSel* grid = m_owner.grid();
    // With no current row, current is -1, so the next search starts at row 0.
    const int current = grid && grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
    search(current + 1, true);
}

// The cell text is the text the grid shows: amounts and dates as formatted, look-up
// columns with the looked-up text the model gives.
void TfrmSzukaj::search(int fromRow, bool next)
{
    TDBGridSel* grid = m_owner.grid();
    const QString text = edtSzukaj->text();
    const int column = searchColumn();
    // Empty text never searches, so clearing the box with search-on-change on leaves the current
    // cell where it is.
    if (!grid || !grid->model() || text.isEmpty() || column < 0)
        return;
    // The wait cursor and disabled updates are undone further down; nothing between here and
    // restoreOverrideCursor returns early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    grid->setUpdatesEnabled(false);
    // Inverting soCaseInsensitive back gives a case-sensitive match exactly when the case box is
    // checked.
    const SearchMatch how{m_owner.SearchOptions.soPartialKey,
                          !m_owner.SearchOptions.soCaseInsensitive};
    QAbstractItemModel* model = grid->model();
    const auto cell = [&](int r) { return grid->cellText(model->index(r, column)); };
    // FindMatchingRow gets the row count, a getter for each row's cell text, the start row, the
    // text and the match rules; a negative result means no match in the rows loaded so far.
    int row = FindMatchingRow(model->rowCount(), cell, fromRow, text, how);
    // A list read as it is shown is searched on past the rows read so far.
    while (row < 0 && model->canFetchMore({})) {
        const int searched = model->rowCount();
        model->fetchMore({});
        // Example: 100 rows loaded, fromRow 40, no match; after fetchMore there are 200 rows and
        // the next scan starts at max(40, 100) = 100, so rows 40–99 are not scanned again.
        row = FindMatchingRow(model->rowCount(), cell, std::max(fromRow, searched), text, how);
    }
    if (row >= 0)
        grid->setCurrentIndex(grid->model()->index(row, column));
    grid->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    // The restart question is asked only for findNext and only after the cursor and updates are
    // restored. Answering yes searches from row 0 with next false, so a second miss does not ask
    // again.
    if (row < 0 && next && m_owner.DefaultEOFQuestion && m_owner.messages() &&
        m_owner.messages()->question(QStringLiteral("Czy szukać od początku zbioru?")))
        search(0, false);
}

} // namespace vorn
