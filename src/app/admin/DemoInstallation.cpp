/*
 * Puts the demo into an installation: a firm and its demo content, the firm's choice of the 2016
 * classification table, and a passwordless administrator user with all rights in that firm. Both
 * refusals come before anything is written. The returned lines report what was created.
 */
#include "DemoInstallation.h"

#include "DemoFirmContent.h"
#include "FirmRegister.h"
#include "Installation.h"
#include "RightsString.h"
#include "UserRegister.h"
#include "common/Errors.h"
#include "register/KstIni.h"
#include "shell/AdministratorTables.h"
#include "shell/Modules.h"
#include "store/Database.h"

namespace vorn::admin {

QStringList DemoInstallation::create() const
{
    auto admin = m_installation.openAdmin();
    FirmRegister firms(m_installation, *admin);
    UserRegister users(*admin);
    // Either refusal leaves the installation untouched, since nothing has been written yet.
    if (firms.byNumber(kFirmNumber))
        throw VornError(QStringLiteral("Firma nr %1 już istnieje; dane demonstracyjne nie "
                                       "zostały dodane.")
                            .arg(kFirmNumber));
    if (!users.users().isEmpty())
        throw VornError(QStringLiteral("W instalacji są już użytkownicy; dane demonstracyjne nie "
                                       "zostały dodane."));

    const qint64 firmId = firms.add({kFirmNumber, QStringLiteral("Firma Demonstracyjna Sp. z o.o."),
                                     QStringLiteral("Firma Demonstracyjna")});
    const DemoFirmContent content(m_today);
    // The firm database is opened by number only after the register has added the firm; fill runs
    // its own transaction there, apart from the admin database.
    content.fill(*m_installation.openFirm(kFirmNumber));

    KstIni kst(m_installation.root(), kFirmNumber);
    kst.setTableChoice(KstIni::kTable2016);

    // An empty password means the user has none; the user is an administrator with every module
    // right.
    const qint64 userId = users.addUser(
        {kUser, QStringLiteral("Administrator"), QString(), true, RightsString::All()});
    users.grantUser(kUser, ModuleST, firmId, RightsString::All());
    // The last firm and year, so that the program goes straight to them.
    AdministratorTables(*admin).storeLastChoices(ModuleST, userId, firmId, content.year());

    return {QStringLiteral("Utworzono firmę demonstracyjną nr %1 (rok obrachunkowy %2, tabela "
                           "KŚT \"Tabela 2016\").")
                .arg(kFirmNumber)
                .arg(content.year()),
            QStringLiteral("Utworzono użytkownika %1 bez hasła, ze wszystkimi uprawnieniami.")
                .arg(kUser)};
}

} // namespace vorn::admin
