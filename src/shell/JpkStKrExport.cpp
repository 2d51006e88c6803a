/*
 * Builds the header of the JPK_ST_KR file from the session's firm and one of its fiscal years, and
 * lists the years a file can be made for. Both read the years through the session's
 * FiscalYearService; with no service there are no years, so the header is refused and the list is
 * empty.
 */
#include "shell/JpkStKrExport.h"

#include "common/Errors.h"
#include "shell/FirmIdentityRecord.h"
#include "shell/FiscalYears.h"
#include "shell/Session.h"

#include <algorithm>

namespace vorn {

namespace {

QList<FiscalYearRow> yearsOf(Session& session)
{
    FiscalYearService* years = session.fiscalYears();
    return years ? years->years() : QList<FiscalYearRow>{};
}

} // namespace

JpkStKrHeader JpkStKrHeaderOf(Session& session, int year, bool correction)
{
    JpkStKrHeader header;
    header.correction = correction;
    // The identity comes from the firm's register row kept in the session state, with texts
    // trimmed.
    header.firm = FirmIdentityOf(session.state().firm.data);
    for (const FiscalYearRow& y : yearsOf(session))
        if (y.rok == year) {
            header.year = y;
            return header;
        }
    throw ValidationError(QStringLiteral("Firma nie ma roku obrachunkowego %1.").arg(year));
}

QList<int> JpkStKrYears(Session& session)
{
    QList<int> out;
    for (const FiscalYearRow& y : yearsOf(session))
        out << y.rok;
    // Descending order puts the newest year first.
    std::sort(out.begin(), out.end(), std::greater<>());
    return out;
}

} // namespace vorn
