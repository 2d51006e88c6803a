#pragma once

#include "operations/MonthClosing.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class QToolButton;

namespace vorn {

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

    QTableWidget* grid() const { return grdMiesiace; }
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
    QTableWidget* grdMiesiace;
    QPushButton* btnWybierz;
    QToolButton* btnOtworz;
};

} // namespace vorn
