#pragma once

#include "operations/MonthClosing.h"
#include "ui/grid/ExportGridToText.h"

#include <QDialog>

class QPushButton;
class QToolButton;

namespace vorn {

class RowListModel;
class TDBGridSel;
class UserMessages;

// "ZAMYKANIE MIESIĘCY": the months of the working year, closed ones in grey, the cursor on
// the first month still open. "Wy&bierz" closes the month under the cursor, the hidden button
// reopens the last closed one; either ends the window once done. Typing "K72PM" shows or
// hides the reopening button.
class ChooseMonthToClose : public QDialog
{
    Q_OBJECT
public:
    ChooseMonthToClose(MonthClosing& closing, UserMessages& messages, QWidget* parent = nullptr);

    void choose();
    void reopen();
    void showLockHolders();
    // The month list to "MiesiaceZamkniete.txt" or the file the chooser gives.
    void exportList();
    void setExportChooser(ExportFileChooser chooser) { m_chooser = std::move(chooser); }

    TDBGridSel* grid() const { return grdMiesiace; }
    QPushButton* chooseButton() const { return btnWybierz; }
    QToolButton* reopenButton() const { return btnOtworz; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void afterStep(bool done);

    MonthClosing& m_closing;
    UserMessages& m_messages;
    ReopenKeys m_keys;
    ExportFileChooser m_chooser;
    RowListModel* m_model;
    TDBGridSel* grdMiesiace;
    QPushButton* btnWybierz;
    QToolButton* btnOtworz;
};

} // namespace vorn
