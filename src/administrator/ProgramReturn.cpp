/*
 * Asks, as the Administrator ends, whether to start again the program that handed over to it, and
 * starts that program detached on a yes.
 */
#include "administrator/ProgramReturn.h"

#include "common/Messages.h"
#include "shell/AdministratorLauncher.h"

namespace vorn::admin {

QString ProgramReturnQuestion()
{
    return QStringLiteral("Czy uruchomić ponownie program Środki Trwałe?");
}

bool OfferProgramReturn(const QString& program, UserMessages& messages, ProcessStarter& starter)
{
    // An empty program file returns false without asking anything; a no answer returns false as
    // well.
    if (program.isEmpty() || !messages.question(ProgramReturnQuestion()))
        return false;
    if (starter.startDetached(program, {}))
        return true;
    messages.error(QStringLiteral("Nie można uruchomić programu: ") + program);
    return false;
}

} // namespace vorn::admin
