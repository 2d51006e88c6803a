#include "AdminProgram.h"

#include "AdministratorCheck.h"
#include "FirmRegister.h"
#include "Installation.h"
#include "Maintenance.h"
#include "register/ClassificationVersions.h"
#include "register/KstIni.h"
#include "store/Database.h"
#include "store/Tables.h"

namespace vorn::admin {

using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

int addFirm(const Invocation& inv)
{
    const int number = cmdline::ParseNumber(inv.argument(0, QStringLiteral("NUMER")),
                                            QStringLiteral("Numer firmy"), 1, 99999);
    const QString name = inv.argument(1, QStringLiteral("NAZWA"));
    inv.expectAtMost(2);
    // Firms created from now on work on the classification in force since 2018.
    QString choice = KstIni::kTable2016;
    if (const auto kst = inv.value(QStringLiteral("kst"))) {
        const QString table = ClassificationTables(kst).first();
        for (const ClassificationVersion& v : ClassificationVersions())
            if (v.table == table)
                choice = v.name;
    }
    const Installation installation = InstallationOf(inv);
    auto admin = installation.openAdmin();
    RequireAdministrator(inv, *admin);
    FirmRegister(installation, *admin)
        .add({number, name, inv.value(QStringLiteral("short-name"), {})});
    QStringList done{QStringLiteral("Utworzono firmę nr %1 z tabelami w %2.")
                         .arg(number)
                         .arg(installation.firmFolder(number))};
    KstIni(installation.root(), number).setTableChoice(choice);
    done << QStringLiteral("Tabela KŚT firmy: \"%1\".").arg(choice);
    done << QStringLiteral("Uprawnienia do firmy nadaje polecenie grant.");
    inv.print(done);
    return ExitOk;
}

} // namespace

cmdline::CommandGroup FirmCommands(const AdminContext& context)
{
    return {
        {{QStringLiteral("firm"), QStringLiteral("add")},
         QStringLiteral("NUMER NAZWA [--short-name NAZWA] [--kst 2000|2002|2016]"),
         QStringLiteral("nowa firma modułu ST z tabelami w DATA/Fnnnnn/ST"),
         {{QStringLiteral("short-name"), QStringLiteral("NAZWA"), QStringLiteral("nazwa skrócona")},
          {QStringLiteral("kst"), QStringLiteral("2000|2002|2016"),
           QStringLiteral("tabela klasyfikacji środków trwałych firmy (domyślnie 2016)")}},
         addFirm},
        {{QStringLiteral("firm"), QStringLiteral("list")},
         {},
         QStringLiteral("firmy modułu ST"),
         {},
         [context](const Invocation& inv) {
             inv.expectAtMost(0);
             inv.print(Maintenance(InstallationOf(inv), context.now).listFirms());
             return ExitOk;
         }},
    };
}

} // namespace vorn::admin
