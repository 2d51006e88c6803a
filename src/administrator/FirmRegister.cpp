#include "administrator/FirmRegister.h"

#include "administrator/FirmStart.h"

#include "administrator/Installation.h"
#include "common/Errors.h"
#include "common/TextChecks.h"
#include "register/KstIni.h"
#include "shell/FirmIdentityRecord.h"
#include "shell/Modules.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

#include <QDir>
#include <QFileInfo>

namespace vorn::admin {

namespace {

// The folders a new firm's tables make, removed again when its registration fails.
class NewFolders
{
public:
    explicit NewFolders(const QString& firmFolder)
    {
        // DATA/Fnnnnn/ST: the first of the two that does not exist yet is this firm's doing.
        const QString parent = QFileInfo(firmFolder).path();
        if (!QFileInfo::exists(parent))
            m_made = parent;
        else if (!QFileInfo::exists(firmFolder))
            m_made = firmFolder;
    }
    ~NewFolders()
    {
        if (!m_kept && !m_made.isEmpty())
            QDir(m_made).removeRecursively();
    }
    NewFolders(const NewFolders&) = delete;
    NewFolders& operator=(const NewFolders&) = delete;
    void keep() { m_kept = true; }

private:
    QString m_made;
    bool m_kept = false;
};

// The identity given with the firm's names, as it is stored: the firm's number and full name
// put in, checked.
FirmIdentity identityOfFirm(const NewFirm& checked, const FirmIdentity& identity)
{
    FirmIdentity firm = identity;
    firm.number = checked.number;
    firm.fullName = checked.fullName;
    return CheckedFirmIdentity(firm);
}

} // namespace

QString FirmExistsText(int number)
{
    return QStringLiteral("Firma o numerze %1 już istnieje.").arg(number);
}

std::optional<Row> FirmRegister::byNumber(int number)
{
    return m_tables.firmByNumber(number);
}

Row FirmRegister::require(int number)
{
    const auto firm = byNumber(number);
    if (!firm)
        throw VornError(QStringLiteral("Nie znaleziono firmy o numerze %1.").arg(number));
    return *firm;
}

QList<Row> FirmRegister::firmsOfModule()
{
    return m_tables.firmsOfModule(ModuleST, FirmOrder::ByNumber);
}

NewFirm FirmRegister::Checked(const NewFirm& firm)
{
    if (firm.number < 1 || firm.number > 99999)
        throw ValidationError(QStringLiteral("Numer firmy musi być liczbą od 1 do 99999."));
    const QString fullName = firm.fullName.trimmed();
    const QString shortName =
        firm.shortName.trimmed().isEmpty() ? fullName.left(100) : firm.shortName.trimmed();
    if (fullName.isEmpty())
        throw ValidationError(QStringLiteral("Należy podać nazwę firmy."));
    if (fullName.size() > 120)
        throw ValidationError(QStringLiteral("Nazwa pełna firmy może mieć najwyżej 120 znaków."));
    if (shortName.size() > 100)
        throw ValidationError(
            QStringLiteral("Nazwa skrócona firmy może mieć najwyżej 100 znaków."));
    const QString plain = QStringLiteral(" nie może zawierać znaków sterujących (podziałów "
                                         "wiersza, tabulacji, znaków zmiany kierunku pisma).");
    if (!IsPlainLine(fullName))
        throw ValidationError(QStringLiteral("Nazwa pełna firmy") + plain);
    if (!IsPlainLine(shortName))
        throw ValidationError(QStringLiteral("Nazwa skrócona firmy") + plain);
    return {firm.number, fullName, shortName, firm.classification};
}

void FirmRegister::prepareFolder(int number) const
{
    // A firm the program can choose must have its tables, with what it needs to be used at
    // once.
    FirmStart::fill(*m_installation.openFirm(number, true));
}

std::optional<qint64> FirmRegister::registerFirm(const NewFirm& firm)
{
    const NewFirm checked = Checked(firm);
    return m_tables.addFirm(checked.number, checked.fullName, checked.shortName,
                            ModulesOfFirm(ModuleST));
}

qint64 FirmRegister::add(const NewFirm& firm, const std::optional<FirmIdentity>& identity)
{
    const NewFirm checked = Checked(firm);
    std::optional<FirmIdentity> stored;
    if (identity)
        stored = identityOfFirm(checked, *identity);
    // The Administrator database is held for writing from the check of the number to the
    // firm's row: a number is taken by one workstation, and an unwritable database is found
    // before any folder is made.
    WriteTransaction tx(m_admin);
    m_admin.lockTable(tables::AdFirms);
    if (byNumber(checked.number))
        throw VornError(FirmExistsText(checked.number));
    NewFolders folders(m_installation.firmFolder(checked.number));
    prepareFolder(checked.number);
    const auto id = registerFirm(checked);
    if (!id)
        throw VornError(FirmExistsText(checked.number));
    if (stored)
        StoreFirmIdentity(m_admin, *stored);
    // The table is the firm's own file; a firm registered without one reads "Tabela 2000".
    KstIni kst(m_installation.root(), checked.number);
    kst.setTableChoice(firm.classification.isEmpty() ? KstIni::kTable2016 : firm.classification);
    tx.commit();
    folders.keep();
    return *id;
}

void FirmRegister::rename(int number, const QString& fullName, const QString& shortName)
{
    const Row stored = require(number);
    const NewFirm checked = Checked({number, fullName, shortName, {}});
    m_tables.setFirmNames(stored.integer(QStringLiteral("ID")), checked.fullName,
                          checked.shortName);
}

void FirmRegister::change(const NewFirm& firm, const FirmIdentity& identity)
{
    const NewFirm checked = Checked(firm);
    const FirmIdentity stored = identityOfFirm(checked, identity);
    WriteTransaction tx(m_admin);
    const Row row = require(checked.number);
    m_tables.setFirmNames(row.integer(QStringLiteral("ID")), checked.fullName, checked.shortName);
    StoreFirmIdentity(m_admin, stored);
    tx.commit();
}

} // namespace vorn::admin
