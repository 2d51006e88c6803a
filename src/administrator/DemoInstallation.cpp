/*
 * Refuses when firm 1, any user or an unmarked firm folder already exists, then builds the marked
 * folder: tables through FirmRegister::prepareFolder, the demo content through DemoFirmContent,
 * and the KstIni choice of "Tabela 2016". Only then does one write transaction register the firm,
 * the user with every right and the last choices. Removing the mark comes last, so a mark left
 * behind tells the next run how far this one got.
 */
#include "administrator/DemoInstallation.h"

#include "administrator/DemoFirmContent.h"
#include "administrator/FirmRegister.h"
#include "administrator/Installation.h"
#include "administrator/RightsString.h"
#include "administrator/UserRegister.h"
#include "common/Errors.h"
#include "register/KstIni.h"
#include "shell/AdministratorTables.h"
#include "shell/Modules.h"
#include "store/Database.h"
#include "store/WriteTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorn::admin {

namespace {

const QString kFullName = QStringLiteral("Firma Demonstracyjna Sp. z o.o.");
const QString kShortName = QStringLiteral("Firma Demonstracyjna");

QString doneLine(int year)
{
    return QStringLiteral("Utworzono firmę demonstracyjną nr %1 (rok obrachunkowy %2, tabela "
                          "KŚT \"Tabela 2016\").")
        .arg(DemoInstallation::kFirmNumber)
        .arg(year);
}

QString userLine()
{
    return QStringLiteral("Utworzono użytkownika %1 bez hasła, ze wszystkimi uprawnieniami.")
        .arg(DemoInstallation::kUser);
}

} // namespace

QStringList DemoInstallation::create() const
{
    auto admin = m_installation.openAdmin();
    FirmRegister firms(m_installation, *admin);
    UserRegister users(*admin);
    const QString folder = m_installation.firmFolder(kFirmNumber);
    const QString mark = QDir(folder).filePath(kMarkFile);
    const DemoFirmContent content(m_today);

    // A registered firm 1 whose mark is still there means only the removal of the mark was missed,
    // so the run reports the same lines as a finished one instead of refusing.
    if (firms.byNumber(kFirmNumber)) {
        // Registered in the last write of a run that ended before it removed its mark.
        if (QFileInfo::exists(mark)) {
            QFile::remove(mark);
            return {doneLine(content.year()), userLine()};
        }
        throw VornError(QStringLiteral("Firma nr %1 już istnieje; dane demonstracyjne nie "
                                       "zostały dodane.")
                            .arg(kFirmNumber));
    }
    // Checked before the folder is touched, so this refusal leaves the disk as it was.
    if (!users.users().isEmpty())
        throw VornError(QStringLiteral("W instalacji są już użytkownicy; dane demonstracyjne nie "
                                       "zostały dodane."));
    if (QFileInfo::exists(folder)) {
        // Only a demo's own unfinished folder is replaced; any other data stays.
        if (!QFileInfo::exists(mark))
            throw VornError(QStringLiteral("Katalog firmy nr %1 (%2) już istnieje, choć firma nie "
                                           "jest zarejestrowana; dane demonstracyjne nie zostały "
                                           "dodane.")
                                .arg(kFirmNumber)
                                .arg(QDir::toNativeSeparators(folder)));
        QDir(folder).removeRecursively();
    }

    QDir().mkpath(folder);
    // The mark exists before any table is made, so a run stopped anywhere before the commit leaves
    // a folder the next run recognises and replaces.
    QFile marker(mark);
    if (!marker.open(QIODevice::WriteOnly))
        throw DataError(QStringLiteral("Nie można utworzyć pliku: ") + mark);
    marker.close();
    firms.prepareFolder(kFirmNumber);
    content.fill(*m_installation.openFirm(kFirmNumber), *m_installation.openGlobal());
    KstIni kst(m_installation.root(), kFirmNumber);
    kst.setTableChoice(KstIni::kTable2016);
    // Reading the choice back confirms the file was written; a mismatch stops before anything is
    // registered, leaving only the marked folder.
    if (kst.tableChoice() != KstIni::kTable2016)
        throw DataError(QStringLiteral("Nie można zapisać pliku: ") + kst.fileName());

    {
        WriteTransaction tx(*admin);
        const auto firmId =
            firms.registerFirm({kFirmNumber, kFullName, kShortName, KstIni::kTable2016});
        // Empty when the number was taken after the check above, inside this same write.
        if (!firmId)
            throw VornError(FirmExistsText(kFirmNumber));
        const qint64 userId = users.addUser(
            {kUser, QStringLiteral("Administrator"), QString(), true, RightsString::All()});
        users.grantUser(kUser, ModuleST, *firmId, RightsString::All());
        // The last firm and year, so that the program goes straight to them.
        AdministratorTables(*admin).storeLastChoices(ModuleST, userId, *firmId, content.year());
        tx.commit();
    }
    QFile::remove(mark);
    return {doneLine(content.year()), userLine()};
}

} // namespace vorn::admin
