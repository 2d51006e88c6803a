/*
 * Implements "jpk st-kr". It requires a year and an output path, builds the JPK_ST_KR header from
 * the session, the year and the --correction flag, and writes the firm's register with
 * WriteJpkStKrFile. A ValidationError from writing is reported and exits with failure. On success
 * it prints the year, the number of rows and the path.
 */
#include "app/cli/JpkCommands.h"

#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Errors.h"
#include "reports/JpkStKrFile.h"
#include "shell/JpkStKrExport.h"
#include "shell/Session.h"
#include "store/Workplace.h"

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

int stKr(const Invocation& inv)
{
    inv.expectAtMost(0);
    // The year must lie within 1900..2050. A missing year is a usage error raised before the
    // session opens.
    const auto year = inv.number(QStringLiteral("year"), 1900, 2050);
    if (!year)
        throw cmdline::UsageError(QStringLiteral("Brak opcji --year ROK."));
    const auto out = inv.value(QStringLiteral("out"));
    // An empty --out value is treated the same as a missing one.
    if (!out || out->isEmpty())
        throw cmdline::UsageError(QStringLiteral("Brak opcji --out PLIK."));
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    const JpkStKrHeader header =
        JpkStKrHeaderOf(cli.session(), *year, inv.flag(QStringLiteral("correction")));
    Workplace workplace = cli.workplace();
    JpkStKrFileResult result;
    try {
        // Only ValidationError is handled here. Any other exception thrown while writing passes to
        // the caller.
        result = WriteJpkStKrFile(workplace.firm, header, *out);
    } catch (const ValidationError& refused) {
        // The firm's data or the register do not make a valid file: told, exit 1.
        cli.messages().error(refused.message());
        return ExitFailure;
    }
    // result.rows is the count printed as the number of assets in the file.
    inv.print(QStringLiteral("Zapisano plik JPK_ST_KR za rok %1 (%2 środków): %3")
                  .arg(*year)
                  .arg(result.rows)
                  .arg(*out));
    return ExitOk;
}

} // namespace

cmdline::CommandGroup JpkCommands()
{
    return {
        {{QStringLiteral("jpk"), QStringLiteral("st-kr")},
         QStringLiteral("--year ROK --out PLIK.xml [--correction]"),
         QStringLiteral(
             "ewidencja środków trwałych i WNiP jako plik JPK_ST_KR za rok obrachunkowy"),
         {{QStringLiteral("out"), QStringLiteral("PLIK"), QStringLiteral("plik XML do zapisania")},
          {QStringLiteral("correction"),
           {},
           QStringLiteral("korekta pliku złożonego wcześniej (CelZlozenia 2)")}},
         stKr},
    };
}

} // namespace vorn::cli
