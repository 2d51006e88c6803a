/*
 * Maps the command-line switches that the suite's programs pass to the Administrator onto one
 * AdminCommand, matching them case-insensitively.
 */
#include "administrator/SuiteSwitches.h"

#include "common/Errors.h"

namespace vorn::admin {

AdminCommand CommandOfSwitches(const QStringList& switches)
{
    static const struct
    {
        const char* word;
        AdminCommand command;
    } known[] = {{"/F", AdminCommand::Firms},        {"/FIRM", AdminCommand::Firms},
                 {"/U", AdminCommand::Users},        {"/UZK", AdminCommand::Users},
                 {"/A", AdminCommand::Archive},      {"/ARCH", AdminCommand::Archive},
                 {"/EST", AdminCommand::Export},     {"/R", AdminCommand::Repair},
                 {"/UPGR_AD", AdminCommand::Upgrade}};
    // When several known switches are given, the last one wins: "/F /U" gives Users. With no
    // switches, or with only "/ST", the result is None.
    AdminCommand chosen = AdminCommand::None;
    for (const QString& word : switches) {
        if (word.compare(QLatin1String("/ST"), Qt::CaseInsensitive) == 0)
            continue;
        bool found = false;
        for (const auto& k : known) {
            if (word.compare(QLatin1String(k.word), Qt::CaseInsensitive) == 0) {
                chosen = k.command;
                found = true;
            }
        }
        // Any other word refuses the whole list, even when a valid switch came before it.
        if (!found)
            throw ValidationError(QStringLiteral("Nieznany przełącznik: %1").arg(word));
    }
    return chosen;
}

} // namespace vorn::admin
