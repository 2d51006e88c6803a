#pragma once

#include "postings/AccountingOrders.h"

#include "store/BitSelect.h"
#include "ui/grid/ExportGridToText.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace vorn {

class MonthlyWriteOff;
class RowListModel;
class TDBGridSel;
class UserMessages;

// "UMORZENIA ŚRODKÓW": the assets' amounts and month statuses on the write-off date, every
// row marked. "&Zatwierdź" writes the marked rows (or, with none marked, the current one);
// written rows leave the list, and the window closes when none is left. Closing it writes
// nothing and releases the locks.
class TfrmUmorzenia : public QDialog
{
    Q_OBJECT
public:
    TfrmUmorzenia(MonthlyWriteOff& writeOff, UserMessages& messages, QWidget* parent = nullptr);

    bool written() const { return m_written; }
    // The accounting orders saved with the write-offs of this list, to be printed.
    const QList<IssuedOrder>& orders() const { return m_orders; }
    void setExportChooser(ExportFileChooser chooser) { m_chooser = std::move(chooser); }

    void confirm();
    void exportList();
    void reject() override;

    TDBGridSel* grid() const { return dbgUmorzenia; }
    RowListModel* model() const { return m_model; }
    TBitSelect& marks() { return m_marks; }

private:
    void showRows();

    MonthlyWriteOff& m_writeOff;
    UserMessages& m_messages;
    bool m_written = false;
    QList<IssuedOrder> m_orders;
    ExportFileChooser m_chooser;
    TBitSelect m_marks;
    RowListModel* m_model;
    TDBGridSel* dbgUmorzenia;
    QLabel* lblDataUmorzenia;
    QPushButton* btnZatwierdz;
    QPushButton* btnZamknij;
};

} // namespace vorn
