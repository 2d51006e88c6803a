/*
 * Lets the user choose the firm to work on from a three-column list. pick() fills the list and
 * runs the dialog modally. fill() makes the current firm, or else the first row, the current item,
 * and currentFirm() reads the firm id stored in that row. The choose button is disabled on an
 * empty list, and a double click accepts only while that button is enabled, so an empty list can
 * only be cancelled.
 */
#include "ui/session/FirmDialog.h"

#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

TfrmBrFirm::TfrmBrFirm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBrFirm"));
    setWindowTitle(QStringLiteral("Wybór firmy"));
    auto* text = new QLabel(QStringLiteral("Wybierz firmę, na danych której chcesz pracować."));
    lstFirmy = new QTreeWidget;
    lstFirmy->setObjectName(QStringLiteral("lstFirmy"));
    QLabel* caption = FieldLabel(QStringLiteral("Lista firm"), lstFirmy);
    lstFirmy->setRootIsDecorated(false);
    lstFirmy->setHeaderLabels(
        {QStringLiteral("Nazwa pełna"), QStringLiteral("Nazwa skrócona"), QStringLiteral("Numer")});
    // Only the full name stretches; the short name and number columns size to their contents.
    lstFirmy->header()->setStretchLastSection(false);
    lstFirmy->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstFirmy->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lstFirmy->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    lblUwaga = new QLabel;
    lblUwaga->setWordWrap(true);
    const DialogButtons buttons = MakeDialogButtons(this, QStringLiteral("Wy&bierz"));
    btnWybierz = buttons.confirm;
    btnAnuluj = buttons.cancel;
    connect(btnWybierz, &QPushButton::clicked, this, &QDialog::accept);
    // A double click goes through the same enabled check as the button, so it cannot accept while
    // the list is empty.
    connect(lstFirmy, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (btnWybierz->isEnabled())
            accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(caption);
    layout->addWidget(lstFirmy);
    layout->addWidget(lblUwaga);
    layout->addLayout(buttons.row);
    resize(620, 360);
    PrepareDataEntryDialog(this);
}

void TfrmBrFirm::fill(const QList<FirmListEntry>& firms, bool onlyPermitted,
                      const QString& moduleCode, qint64 currentFirm)
{
    // Each fill starts from a cleared list, so pick can be called again on the same dialog.
    lstFirmy->clear();
    QTreeWidgetItem* start = nullptr;
    for (const FirmListEntry& f : firms) {
        auto* item = new QTreeWidgetItem(lstFirmy,
                                         {f.nazwaPelna, f.nazwaSkrocona, QString::number(f.numer)});
        // The firm id is kept in the first column's user data. currentFirm reads it back from
        // there; the shown number is a separate value.
        item->setData(0, Qt::UserRole, f.id);
        if (f.id == currentFirm)
            start = item;
    }
    // When currentFirm matches no entry, for example a firm left out of a filtered list, the first
    // row becomes current. With no rows, start stays null and no row is current.
    if (!start && lstFirmy->topLevelItemCount() > 0)
        start = lstFirmy->topLevelItem(0);
    lstFirmy->setCurrentItem(start);
    btnWybierz->setEnabled(!firms.isEmpty());
    // The notice shows only for a list filtered by the user's rights; its text, naming the module
    // code, is set either way.
    lblUwaga->setVisible(onlyPermitted);
    lblUwaga->setText(
        QStringLiteral("Uwaga : Poniższa lista zawiera wyłącznie te firmy w module %1, "
                       "do których bieżący użytkownik ma prawo dostępu.")
            .arg(moduleCode));
}

std::optional<qint64> TfrmBrFirm::currentFirm() const
{
    const QTreeWidgetItem* item = lstFirmy->currentItem();
    // No current item is possible only when the list is empty.
    if (!item)
        return std::nullopt;
    return item->data(0, Qt::UserRole).toLongLong();
}

std::optional<qint64> TfrmBrFirm::pick(const QList<FirmListEntry>& firms, bool onlyPermitted,
                                       const QString& moduleCode, qint64 currentFirmId)
{
    fill(firms, onlyPermitted, moduleCode, currentFirmId);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return currentFirm();
}

} // namespace vorn
