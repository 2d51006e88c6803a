/*
 * Shows the marked assets of one acceptance in a table and lets the user type their numbers before
 * confirming. AcceptanceRowsModel caches nothing: every cell is read from the MarkedAcceptance it
 * holds by reference, and edits go back through SetNumber, so it must be reset after the
 * acceptance changes. The dialog's confirm calls Accept. On success it closes as accepted;
 * otherwise it reports any VornError, resets the model and returns focus to the grid.
 */
#include "ui/operations/TfrmPrzyjecieZazn.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/Acceptance.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vorn {

namespace {

// ColumnCount ends the list, so it always equals the number of columns before it (four here).
enum Column
{
    ColNumber,
    ColName,
    ColTyped,
    ColDocument,
    ColumnCount
};

} // namespace

AcceptanceRowsModel::AcceptanceRowsModel(MarkedAcceptance& acceptance, QObject* parent)
    : QAbstractTableModel(parent), m_acceptance(acceptance)
{
}

int AcceptanceRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, so any valid parent gets zero.
    return parent.isValid() ? 0 : int(m_acceptance.rows().size());
}

int AcceptanceRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AcceptanceRowsModel::data(const QModelIndex& index, int role) const
{
    // Display and edit roles give the same raw value, so an editor opens on the current number
    // rather than a blank.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const AcceptanceRow& r = m_acceptance.rows().at(index.row());
    switch (index.column()) {
    case ColNumber:
        return r.number;
    case ColName:
        return r.name;
    case ColTyped:
        return r.typedNumber;
    case ColDocument:
        return r.documentNumber;
    default:
        return {};
    }
}

QVariant AcceptanceRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColNumber:
        return QStringLiteral("Lp.");
    case ColName:
        return QStringLiteral("Nazwa środka trwałego");
    case ColTyped:
        return QStringLiteral("Numer");
    case ColDocument:
        return QStringLiteral("Numer dokumentu");
    default:
        return {};
    }
}

Qt::ItemFlags AcceptanceRowsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only when all three hold: it is the typed-number column, numbering is not
    // automatic, and the row gets a document.
    if (index.isValid() && index.column() == ColTyped && !m_acceptance.automaticNumbering() &&
        m_acceptance.rows().at(index.row()).withDocument)
        f |= Qt::ItemIsEditable;
    return f;
}

bool AcceptanceRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Reusing flags() makes setData refuse the same cells the view cannot edit, e.g. a row without
    // a document.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    bool ok = false;
    // ' 12 ' parses to 12, while 'abc', an empty cell or '-5' all end up stored as 0 below.
    const qint64 n = value.toString().trimmed().toLongLong(&ok);
    m_acceptance.SetNumber(index.row(), ok && n >= 0 ? n : 0);
    // The whole row is repainted, so any column SetNumber altered also shows its new value.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return true;
}

void AcceptanceRowsModel::reload()
{
    // The data lives in the acceptance, so an empty reset pair is enough to make views query
    // everything again.
    beginResetModel();
    endResetModel();
}

TfrmPrzyjecieZazn::TfrmPrzyjecieZazn(MarkedAcceptance& acceptance, QWidget* parent)
    : QDialog(parent), m_acceptance(acceptance)
{
    setObjectName(QStringLiteral("frmPrzyjecieZazn"));
    setWindowTitle(kCaption);
    auto* header = new QLabel(QStringLiteral("Data operacji : ") + FormatDate(acceptance.date()));
    header->setObjectName(QStringLiteral("lblData"));
    m_model = new AcceptanceRowsModel(acceptance, this);
    grdSrodki = new QTableView;
    grdSrodki->setObjectName(QStringLiteral("grdSrodki"));
    grdSrodki->setModel(m_model);
    grdSrodki->verticalHeader()->hide();
    grdSrodki->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSrodki->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSrodki->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    // Any key starts editing, so typing a digit on an editable number cell opens the editor at
    // once.
    grdSrodki->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    grdSrodki->resizeColumnsToContents();
    // Set after the resize to contents, so this width of 14 'W' characters wins over the measured
    // one.
    grdSrodki->setColumnWidth(ColDocument,
                              grdSrodki->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 14);
    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmPrzyjecieZazn::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(grdSrodki, 1);
    layout->addLayout(buttons.row);
    resize(640, 360);
    PrepareDataEntryDialog(this);
}

// Both failure paths, a false result or a thrown VornError, fall through to the reload, so the
// grid shows what the acceptance now holds.
void TfrmPrzyjecieZazn::confirm()
{
    try {
        if (m_acceptance.Accept()) {
            QDialog::accept();
            return;
        }
    } catch (const VornError& e) {
        m_acceptance.run().messages().error(e);
    }
    m_model->reload();
    grdSrodki->setFocus();
}

} // namespace vorn
