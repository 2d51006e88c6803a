/*
 * Converts a firm row to a FirmIdentity through the FirmIdentityFields table, which pairs each
 * column name with a member pointer, and writes the identity back. Storing first trims every
 * field, normalizes the NIP and validates; any problems throw ValidationError with all messages,
 * one per line. The update runs in a WriteScope that is committed only when exactly one row
 * changed.
 */
#include "shell/FirmIdentityRecord.h"

#include "common/Errors.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

namespace vorn {

FirmIdentity FirmIdentityOf(const Row& firmRow)
{
    FirmIdentity firm;
    // Row lookups use upper-cased column names.
    firm.number = static_cast<int>(firmRow.integer(QStringLiteral("NUMER")));
    for (const FirmIdentityField& f : FirmIdentityFields())
        firm.*f.member = firmRow.str(f.column.toUpper()).trimmed();
    return firm;
}

FirmIdentity CheckedFirmIdentity(const FirmIdentity& firm)
{
    FirmIdentity checked = firm;
    for (const FirmIdentityField& f : FirmIdentityFields())
        checked.*f.member = (firm.*f.member).trimmed();
    checked.nip = NormalizedNip(checked.nip);
    if (const QStringList problems = FirmIdentityProblems(checked); !problems.isEmpty())
        throw ValidationError(problems.join(QLatin1Char('\n')));
    return checked;
}

void StoreFirmIdentity(Database& admin, const FirmIdentity& given)
{
    const FirmIdentity firm = CheckedFirmIdentity(given);
    QStringList assignments;
    QVariantMap params{{QStringLiteral("numer"), firm.number}};
    for (const FirmIdentityField& f : FirmIdentityFields()) {
        // For a column named Abc this adds "Abc = :abc" and a parameter abc holding the field's
        // value.
        assignments << QStringLiteral("%1 = :%2").arg(f.column, f.column.toLower());
        params.insert(f.column.toLower(), firm.*f.member);
    }
    WriteScope write(admin);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE Numer = :numer")
                            .arg(tables::AdFirms, assignments.join(QStringLiteral(", ")));
    // Any count other than one changed row throws, so the commit below is skipped.
    if (admin.exec(sql, params).numRowsAffected() != 1)
        throw ValidationError(QStringLiteral("Nie ma firmy o numerze %1.").arg(firm.number));
    write.commit();
}

} // namespace vorn
