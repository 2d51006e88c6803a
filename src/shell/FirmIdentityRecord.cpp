#include "shell/FirmIdentityRecord.h"

#include "common/Errors.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

namespace vorn {

FirmIdentity FirmIdentityOf(const Row& firmRow)
{
    FirmIdentity firm;
    firm.number = static_cast<int>(firmRow.integer(QStringLiteral("NUMER")));
    for (const FirmIdentityField& f : FirmIdentityFields())
        firm.*f.member = firmRow.str(f.column.toUpper()).trimmed();
    return firm;
}

void StoreFirmIdentity(Database& admin, const FirmIdentity& firm)
{
    if (const QStringList problems = FirmIdentityProblems(firm); !problems.isEmpty())
        throw ValidationError(problems.join(QLatin1Char('\n')));
    QStringList assignments;
    QVariantMap params{{QStringLiteral("numer"), firm.number}};
    for (const FirmIdentityField& f : FirmIdentityFields()) {
        assignments << QStringLiteral("%1 = :%2").arg(f.column, f.column.toLower());
        params.insert(f.column.toLower(), firm.*f.member);
    }
    WriteTransaction tx(admin);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE Numer = :numer")
                            .arg(tables::AdFirms, assignments.join(QStringLiteral(", ")));
    if (admin.exec(sql, params).numRowsAffected() != 1)
        throw ValidationError(QStringLiteral("Nie ma firmy o numerze %1.").arg(firm.number));
    tx.commit();
}

} // namespace vorn
