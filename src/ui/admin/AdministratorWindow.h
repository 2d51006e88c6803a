#pragma once

#include "administrator/SuiteSwitches.h"
#include "ui/admin/AdminPlace.h"

#include <QMainWindow>

class QLabel;

namespace vorn {

class ProcessStarter;

inline const QString kAdministratorTitle = QStringLiteral("VORN 2000 - Administrator");

// The main window of the desktop Administrator: its commands in the menu "&Administrator" and
// as the buttons of the window, each opening its window over the installation.
class TfrmAdministrator : public QMainWindow
{
    Q_OBJECT
public:
    // `who`: the administrator logged in (empty when nobody had to).
    TfrmAdministrator(AdminPlace place, const QString& who, QWidget* parent = nullptr);

    // Opens the window of the command, modal over the main window, and returns when it closes.
    void open(admin::AdminCommand command);
    // Started by the program's hand-over: on closing, the program is offered to be started
    // again (OfferProgramReturn).
    void offerReturnTo(const QString& program, ProcessStarter& starter);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AdminPlace m_place;
    QString m_returnProgram;
    ProcessStarter* m_starter = nullptr;
};

} // namespace vorn
