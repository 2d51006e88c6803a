/*
 * Builds the Administrator's main window from the kCommands table: each entry becomes a menu
 * action and a button that triggers that action, so both paths reach open(), which runs the
 * command's modal window over the shared AdminPlace. A return offer armed by offerReturnTo is made
 * once, when the window closes.
 */
#include "ui/admin/AdministratorWindow.h"

#include "administrator/Installation.h"
#include "administrator/ProgramReturn.h"
#include "ui/admin/FirmWindows.h"
#include "ui/admin/FirmWorkWindow.h"
#include "ui/admin/UserWindows.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

using admin::AdminCommand;

// text is UTF-8 and carries the & mnemonic shared by menu and button; name is the action's Latin-1
// object name, whose first three letters the button's name replaces.
struct CommandText
{
    AdminCommand command;
    const char* text;
    const char* name;
};

const CommandText kCommands[] = {
    {AdminCommand::Firms, "&Firmy", "actFirmy"},
    {AdminCommand::Users, "&Użytkownicy i grupy", "actUzytkownicy"},
    {AdminCommand::Archive, "&Archiwizacja", "actArchiwizacja"},
    {AdminCommand::Export, "&Eksport do VORN-FK", "actEksport"},
    {AdminCommand::Repair, "&Naprawa baz danych", "actNaprawa"},
    {AdminCommand::Upgrade, "A&ktualizacja baz danych", "actAktualizacja"},
};

} // namespace

TfrmAdministrator::TfrmAdministrator(AdminPlace place, const QString& who, QWidget* parent)
    : QMainWindow(parent), m_place(std::move(place))
{
    setObjectName(QStringLiteral("frmAdministrator"));
    setWindowTitle(kAdministratorTitle);
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Administrator"));
    auto* central = new QWidget;
    auto* grid = new QGridLayout;
    int i = 0;
    for (const CommandText& c : kCommands) {
        const QString text = QString::fromUtf8(c.text);
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(c.name));
        const AdminCommand command = c.command;
        // The command is captured by value, so each action opens its own entry's window.
        connect(action, &QAction::triggered, this, [this, command] { open(command); });
        auto* button = new QPushButton(text);
        // "actFirmy" without its first three letters gives the button name "btnFirmy".
        button->setObjectName(QStringLiteral("btn") + QString::fromLatin1(c.name).mid(3));
        button->setMinimumSize(220, 56);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        // Two columns: the fourth entry, i 3, goes to row 1, column 1; the six entries fill three
        // rows.
        grid->addWidget(button, i / 2, i % 2);
        ++i;
    }
    menu->addSeparator();
    QAction* end = menu->addAction(QStringLiteral("&Koniec"));
    end->setObjectName(QStringLiteral("actKoniec"));
    connect(end, &QAction::triggered, this, &QWidget::close);
    auto* where = new QLabel(
        QStringLiteral("Instalacja: %1\nAdministrator: %2")
            .arg(m_place.installation.root(), who.isEmpty() ? QStringLiteral("—") : who));
    where->setObjectName(QStringLiteral("lblInstalacja"));
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(where);
    layout->addLayout(grid);
    layout->addStretch();
    setCentralWidget(central);
    resize(560, 340);
}

void TfrmAdministrator::open(AdminCommand command)
{
    switch (command) {
    case AdminCommand::None:
        return;
    case AdminCommand::Firms: {
        TfrmFirmy window(m_place, this);
        window.exec();
        return;
    }
    case AdminCommand::Users: {
        TfrmUzytkownicy window(m_place, this);
        window.exec();
        return;
    }
    // Every other command (Archive, Export, Repair, Upgrade) opens the shared firm-work window,
    // which is given the command to carry out.
    default: {
        TfrmPraceFirm window(m_place, command, this);
        window.exec();
        return;
    }
    }
}

void TfrmAdministrator::offerReturnTo(const QString& program, ProcessStarter& starter)
{
    m_returnProgram = program;
    // Only the address is kept, so the starter must outlive the window's closing.
    m_starter = &starter;
}

void TfrmAdministrator::closeEvent(QCloseEvent* event)
{
    if (m_starter)
        admin::OfferProgramReturn(m_returnProgram, m_place.messages, *m_starter);
    // A close event that comes after this one finds no starter and goes straight to the base
    // handler.
    m_starter = nullptr; // asked once
    QMainWindow::closeEvent(event);
}

} // namespace vorn
