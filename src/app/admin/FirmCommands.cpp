/*
 * Defines the firm commands of vornst-admin: add, edit, list, set and show. Each handler parses
 * its arguments, refuses extra ones and opens the installation's admin database. add, edit and set
 * pass RequireAdministrator before writing through FirmRegister or StoreFirmIdentity. set, show
 * and their options all walk FirmIdentityFields, which pairs an option name and a label with a
 * member of FirmIdentity, so a single table drives the options, the stored fields and the output.
 */
#include "AdminProgram.h"

#include "AdministratorCheck.h"
#include "administrator/FirmRegister.h"
#include "administrator/Installation.h"
#include "administrator/Maintenance.h"
#include "register/ClassificationVersions.h"
#include "register/KstIni.h"
#include "shell/FirmIdentityRecord.h"
#include "store/Database.h"
#include "store/Tables.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vorn::admin {

using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

int addFirm(const Invocation& inv)
{
    const int number = cmdline::ParseNumber(inv.argument(0, QStringLiteral("NUMER")),
                                            QStringLiteral("Numer firmy"), 1, 99999);
    const QString name = inv.argument(1, QStringLiteral("NAZWA"));
    // Arguments are parsed and counted before the installation is opened, so a bad command line
    // fails without touching any database.
    inv.expectAtMost(2);
    QString choice;
    // --kst maps through ClassificationTables to one table, then to the name of the version
    // holding it; choice stays empty without --kst or when no version matches.
    if (const auto kst = inv.value(QStringLiteral("kst"))) {
        const QString table = ClassificationTables(kst).first();
        for (const ClassificationVersion& v : ClassificationVersions())
            if (v.table == table)
                choice = v.name;
    }
    const Installation installation = InstallationOf(inv);
    auto admin = installation.openAdmin();
    // The administrator check needs the open admin database, since it reads the users from it.
    RequireAdministrator(inv, *admin);
    FirmRegister(installation, *admin)
        .add({number, name, inv.value(QStringLiteral("short-name"), {}), choice});
    // The table reported is read back from the firm's KST settings, so it shows what was stored
    // rather than what was asked.
    inv.print({QStringLiteral("Utworzono firmę nr %1 z tabelami w %2.")
                   .arg(number)
                   .arg(installation.firmFolder(number)),
               QStringLiteral("Tabela KŚT firmy: \"%1\".")
                   .arg(KstIni(installation.root(), number).tableChoice()),
               QStringLiteral("Uprawnienia do firmy nadaje polecenie grant.")});
    return ExitOk;
}

int editFirm(const Invocation& inv)
{
    const int number = cmdline::ParseNumber(inv.argument(0, QStringLiteral("NUMER")),
                                            QStringLiteral("Numer firmy"), 1, 99999);
    const QString name = inv.argument(1, QStringLiteral("NAZWA"));
    inv.expectAtMost(2);
    const Installation installation = InstallationOf(inv);
    auto admin = installation.openAdmin();
    RequireAdministrator(inv, *admin);
    FirmRegister(installation, *admin)
        .rename(number, name, inv.value(QStringLiteral("short-name"), {}));
    inv.print(QStringLiteral("Zmieniono nazwę firmy nr %1.").arg(number));
    return ExitOk;
}

int firmNumber(const Invocation& inv)
{
    return cmdline::ParseNumber(inv.argument(0, QStringLiteral("NUMER")),
                                QStringLiteral("Numer firmy"), 1, 99999);
}

// The firm's identity with the given options put in; a NIP is kept as its ten digits.
int setFirm(const Invocation& inv)
{
    const int number = firmNumber(inv);
    inv.expectAtMost(1);
    const Installation installation = InstallationOf(inv);
    auto admin = installation.openAdmin();
    RequireAdministrator(inv, *admin);
    // require refuses a number with no firm; only the options given overwrite their fields, and
    // the rest keep their stored values.
    FirmIdentity firm = FirmIdentityOf(FirmRegister(installation, *admin).require(number));
    for (const FirmIdentityField& f : FirmIdentityFields())
        if (const auto given = inv.value(f.option))
            firm.*f.member = *given;
    StoreFirmIdentity(*admin, firm);
    inv.print(QStringLiteral("Zapisano dane firmy nr %1.").arg(number));
    return ExitOk;
}

int showFirm(const Invocation& inv)
{
    const int number = firmNumber(inv);
    inv.expectAtMost(1);
    const Installation installation = InstallationOf(inv);
    auto admin = installation.openAdmin();
    const FirmIdentity firm = FirmIdentityOf(FirmRegister(installation, *admin).require(number));
    // show changes nothing and needs no administrator; --json writes an indented object keyed by
    // option names, with the firm number under "number".
    if (inv.flag(QStringLiteral("json"))) {
        QJsonObject object{{QStringLiteral("number"), number}};
        for (const FirmIdentityField& f : FirmIdentityFields())
            object.insert(f.option, firm.*f.member);
        inv.out()->write(QJsonDocument(object).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    // Without --json, a heading line is followed by one labelled line per field.
    QStringList lines{QStringLiteral("Firma nr %1").arg(number)};
    for (const FirmIdentityField& f : FirmIdentityFields())
        lines << QStringLiteral("%1: %2").arg(f.label, firm.*f.member);
    inv.print(lines);
    return ExitOk;
}

QList<cmdline::Option> identityOptions()
{
    QList<cmdline::Option> options;
    // Each option's help text is its field's label in lower case.
    for (const FirmIdentityField& f : FirmIdentityFields())
        options << cmdline::Option{f.option, QStringLiteral("TEKST"), f.label.toLower()};
    return options;
}

} // namespace

cmdline::CommandGroup FirmCommands(const AdminContext& context)
{
    // Each entry gives the command words, usage, help text, the command's own options and its
    // handler.
    return {
        {{QStringLiteral("firm"), QStringLiteral("add")},
         QStringLiteral("NUMER NAZWA [--short-name NAZWA] [--kst 2000|2002|2016]"),
         QStringLiteral("nowa firma modułu ST z tabelami w DATA/Fnnnnn/ST"),
         {{QStringLiteral("short-name"), QStringLiteral("NAZWA"), QStringLiteral("nazwa skrócona")},
          {QStringLiteral("kst"), QStringLiteral("2000|2002|2016"),
           QStringLiteral("tabela klasyfikacji środków trwałych firmy (domyślnie 2016)")}},
         addFirm},
        {{QStringLiteral("firm"), QStringLiteral("edit")},
         QStringLiteral("NUMER NAZWA [--short-name NAZWA]"),
         QStringLiteral("nowa nazwa firmy"),
         {{QStringLiteral("short-name"), QStringLiteral("NAZWA"),
           QStringLiteral("nazwa skrócona")}},
         editFirm},
        {{QStringLiteral("firm"), QStringLiteral("list")},
         {},
         QStringLiteral("firmy modułu ST"),
         {},
         [context](const Invocation& inv) {
             // list takes no arguments and reports through Maintenance, using the time from the
             // context.
             inv.expectAtMost(0);
             inv.print(Maintenance(InstallationOf(inv), context.now).listFirms());
             return ExitOk;
         }},
        {{QStringLiteral("firm"), QStringLiteral("set")},
         QStringLiteral("NUMER [--name …] [--nip …] [--regon …] [--tax-office KOD] [--province …] "
                        "[--county …] [--commune …] [--city …] [--street …] [--house …] "
                        "[--flat …] [--postcode …]"),
         QStringLiteral("dane firmy dla urzędu skarbowego (NIP, REGON, adres siedziby)"),
         identityOptions(),
         setFirm},
        {{QStringLiteral("firm"), QStringLiteral("show")},
         QStringLiteral("NUMER [--json]"),
         QStringLiteral("dane firmy dla urzędu skarbowego"),
         {{QStringLiteral("json"), {}, QStringLiteral("jako obiekt JSON")}},
         showFirm},
    };
}

} // namespace vorn::admin
