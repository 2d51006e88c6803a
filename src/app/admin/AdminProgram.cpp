/*
 * Builds the vornst-admin command-line program from its groups of commands, and supplies helpers
 * those groups share: the configuration and installation an invocation names, firm numbers taken
 * from arguments, and Polish wording for database failures. AdminProgram wraps every command of
 * every group. An SqlFailure escaping a command becomes a DataError whose text comes from
 * DatabaseFailureText, worded for the installation's own engine when one is registered.
 */
#include "AdminProgram.h"

#include "AdministratorCheck.h"
#include "administrator/Installation.h"
#include "shell/ConfigStore.h"
#include "store/Database.h"

namespace vorn::admin {

std::unique_ptr<ConfigStore> ConfigOf(const cmdline::Invocation& inv)
{
    // An absent --registry passes an empty value to OpenConfigStore.
    return OpenConfigStore(inv.value(QStringLiteral("registry"), {}));
}

Installation InstallationOf(const cmdline::Invocation& inv)
{
    // The configuration store is a temporary that lives only until the Installation has been built
    // from it.
    return Installation::FromRegistry(*ConfigOf(inv));
}

QList<int> FirmNumbers(const cmdline::Invocation& inv, int first)
{
    QList<int> out;
    // Every argument from `first` on must be a number from 1 to 99999; ParseNumber gets the label
    // to use in its refusal.
    for (const QString& word : inv.arguments().mid(first))
        out << cmdline::ParseNumber(word, QStringLiteral("Numer firmy"), 1, 99999);
    return out;
}

QString DatabaseFailureText(const SqlFailure& failure, const SqlDialect& dialect)
{
    QString text = DatabaseFailureMeaning(dialect, failure.sqlError());
    // Told in Polish already where the statement failed.
    if (!text.isEmpty() && failure.message().startsWith(text))
        return failure.message();
    // When the failure has no known meaning, a busy engine gets advice to retry and anything else
    // gets a generic message; the engine's own text follows either way after "Opis:".
    if (text.isEmpty())
        text = dialect.isBusy(failure.sqlError())
                   ? QStringLiteral("Baza danych jest zajęta przez inne stanowisko; należy "
                                    "spróbować ponownie za chwilę.")
                   : QStringLiteral("Błąd bazy danych.");
    return text + QStringLiteral("\nOpis: ") + failure.message();
}

namespace {

// The engine of the installation's data: its files, or its server.
std::shared_ptr<const SqlDialect> dialectOf(const cmdline::Invocation& inv)
{
    // Any VornError while finding the installation falls back to the default dialect, so a failure
    // can still be worded.
    try {
        return ScopeDialect(Scope::Admin, InstallationOf(inv).adminFolder());
    } catch (const VornError&) {
        return DefaultDialect(); // no installation registered: nothing but files yet
    }
}

// The database's own text reaches the user only as the detail of a Polish message.
cmdline::CommandGroup toldInPolish(cmdline::CommandGroup group)
{
    for (cmdline::Command& command : group)
        command.run = [run = command.run](const cmdline::Invocation& inv) {
            try {
                return run(inv);
            } catch (const SqlFailure& failure) {
                // The dialect is looked up from the same invocation only once a failure has
                // happened.
                throw DataError(DatabaseFailureText(failure, *dialectOf(inv)));
            }
        };
    return group;
}

} // namespace

cmdline::Program AdminProgram(const AdminContext& context)
{
    QList<cmdline::Option> options{{QStringLiteral("registry"), QStringLiteral("KATALOG"),
                                    QStringLiteral("katalog z wpisami rejestru systemu")}};
    // The administrator options join --registry as options of the program as a whole, not of any
    // single command.
    options << AdministratorOptions();
    cmdline::Program program(QStringLiteral("vornst-admin"), options);
    program.add(toldInPolish(InstallationCommands(context)));
    program.add(toldInPolish(FirmCommands(context)));
    program.add(toldInPolish(UserCommands(context)));
    program.add(toldInPolish(KstCommands(context)));
    program.add(toldInPolish(MaintenanceCommands(context)));
    program.add(toldInPolish(SuiteSwitches(context)));
    return program;
}

} // namespace vorn::admin
