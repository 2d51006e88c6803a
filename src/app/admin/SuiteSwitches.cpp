/*
 * Builds the command group that answers the slash switches the suite's programs start the
 * administrator tool with, mapping each switch onto the Maintenance operation that a named command
 * also runs. suiteSwitch turns a function from Maintenance to output lines into a
 * cmdline::Command. That command checks the optional /ST argument through requireThisModule,
 * builds a Maintenance over the invocation's installation and the context's time, prints the lines
 * the function returns and exits OK. Short forms (/F, /U, /A, /EST) accept an optional /ST, long
 * forms (/FIRM, /UZK, /ARCH, /UPGR_AD) accept no argument. /R is written out by hand because
 * repair goes through RunRepair rather than a Maintenance call.
 */
#include "AdminProgram.h"

#include "administrator/Installation.h"
#include "administrator/Maintenance.h"

namespace vorn::admin {

using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

// A switch given with a module ("/F /ST") names the calling module; only this program's is
// known here.
void requireThisModule(const QString& word, bool withModule, const Invocation& inv)
{
    // With a module at most one positional argument is allowed, otherwise none: "/F /ST" passes
    // this check, while "/FIRM /ST" is refused here before the /ST test runs.
    inv.expectAtMost(withModule ? 1 : 0);
    // The one argument, when present, must be /ST in any letter case ("/F /st" passes); any other
    // word, such as "/F /KP", raises UsageError quoting both words.
    if (!inv.arguments().isEmpty() &&
        inv.arguments().first().compare(QLatin1String("/ST"), Qt::CaseInsensitive) != 0)
        throw cmdline::UsageError(
            QStringLiteral("nieznany przełącznik: %1 %2").arg(word, inv.arguments().first()));
}

// One of the switches the suite's programs start the administrator tool with.
cmdline::Command suiteSwitch(const AdminContext& context, const QString& word, bool withModule,
                             const QString& summary,
                             std::function<QStringList(const Maintenance&)> work)
{
    // Fields in order: the command words (only the switch), usage text ("[/ST]" only for switches
    // that take a module), summary, no options, and the handler.
    return {{word},
            withModule ? QStringLiteral("[/ST]") : QString(),
            summary,
            {},
            [context, work = std::move(work), word, withModule](const Invocation& inv) {
                // The module check runs before the installation is opened, so a wrong argument
                // fails without touching any database.
                requireThisModule(word, withModule, inv);
                // A new Maintenance is built for each invocation from the invocation's
                // installation and the context's time; the work function's lines are printed
                // unchanged.
                inv.print(work(Maintenance(InstallationOf(inv), context.now)));
                return ExitOk;
            }};
}

// Wraps the lines of Maintenance::listFirms between a heading and a closing hint that names the
// firm add command.
QStringList firms(const Maintenance& maintenance)
{
    return QStringList{QStringLiteral("Firmy modułu ST (numer, nazwa skrócona, nazwa pełna):")} +
           maintenance.listFirms() +
           QStringList{QStringLiteral("Nową firmę dodaje polecenie: vornst-admin firm add NUMER "
                                      "NAZWA")};
}

// Same framing for users: a heading, the lines of listUsers, then a hint naming user add and
// grant.
QStringList users(const Maintenance& maintenance)
{
    return QStringList{QStringLiteral("Użytkownicy:")} + maintenance.listUsers() +
           QStringList{QStringLiteral("Użytkowników dodaje polecenie vornst-admin user add, "
                                      "uprawnienia do firm: vornst-admin grant.")};
}

} // namespace

cmdline::CommandGroup SuiteSwitches(const AdminContext& context)
{
    // Archive and export are called with an empty argument, which their summaries describe as
    // covering all firms.
    const auto archive = [](const Maintenance& m) { return m.archive({}); };
    const auto upgrade = [](const Maintenance& m) { return m.upgrade(); };
    // Short and long forms of a pair share one work function, so both print the same output.
    return {
        suiteSwitch(context, QStringLiteral("/F"), true, QStringLiteral("firmy (jak firm list)"),
                    firms),
        suiteSwitch(context, QStringLiteral("/FIRM"), false,
                    QStringLiteral("firmy (jak firm list)"), firms),
        suiteSwitch(context, QStringLiteral("/U"), true,
                    QStringLiteral("użytkownicy (jak user list)"), users),
        suiteSwitch(context, QStringLiteral("/UZK"), false,
                    QStringLiteral("użytkownicy (jak user list)"), users),
        suiteSwitch(context, QStringLiteral("/A"), true,
                    QStringLiteral("archiwizacja wszystkich firm (jak archive)"), archive),
        suiteSwitch(context, QStringLiteral("/ARCH"), false,
                    QStringLiteral("archiwizacja wszystkich firm (jak archive)"), archive),
        suiteSwitch(context, QStringLiteral("/EST"), true,
                    QStringLiteral("eksport poleceń księgowania (jak export)"),
                    [](const Maintenance& m) { return m.exportOrders({}); }),
        suiteSwitch(context, QStringLiteral("/UPGR_AD"), false,
                    QStringLiteral("aktualizacja baz danych (jak upgrade)"), upgrade),
        {{QStringLiteral("/R")},
         QStringLiteral("[/ST]"),
         QStringLiteral("naprawa baz danych wszystkich firm (jak repair)"),
         {},
         [context](const Invocation& inv) {
             requireThisModule(QStringLiteral("/R"), true, inv);
             // Repair is called with an empty third argument (the summary says all firms), and
             // RunRepair's result is the exit code.
             return RunRepair(context, inv, {});
         }},
    };
}

} // namespace vorn::admin
