#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vorn {

class TV2Registry;
class UserMessages;

class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

class QtProcessStarter : public ProcessStarter
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
};

// Hands control to the desktop Administrator with one of the suite's switches ("/F /ST",
// "/ARCH", ...), which opens the window of that command. The program is RootPath of AD +
// "/BIN/AD/" + its file name; the command-line tool lives beside it.
class AdministratorLauncher
{
public:
    static inline const QString kInstanceName = QStringLiteral("VORNAD");
    // The Administrator's switch naming the program to offer to start again when it ends,
    // followed by that program's file.
    static inline const QString kReturnSwitch = QStringLiteral("--return-to");

    AdministratorLauncher(const TV2Registry& registry, UserMessages& messages,
                          ProcessStarter& starter);

    // closeWindow, when given, marks the main window as closing without a question and
    // closes it; it runs before the single-instance check, as the suite does.
    bool StartAdministrator(const QString& switches, const std::function<void()>& closeWindow,
                            bool ask);

    // The program the Administrator offers to start again when it ends (the desktop program's
    // own file), given after kReturnSwitch; empty (a tool hands over): nothing is offered.
    void setReturnProgram(const QString& program) { m_returnProgram = program; }

    // The desktop Administrator ("vornst-administrator").
    static QString ProgramFileName();
    // The command-line administrator tool ("vornst-admin").
    static QString ToolFileName();
    QString programPath() const;

private:
    const TV2Registry& m_registry;
    UserMessages& m_messages;
    ProcessStarter& m_starter;
    QString m_returnProgram;
};

} // namespace vorn
