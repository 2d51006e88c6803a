#include "app/cli/CliArguments.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "store/Database.h"
#include "store/Tables.h"

#include <limits>

namespace vorn::cli {

QList<qint64> AssetIds(const cmdline::Invocation& inv)
{
    if (inv.arguments().isEmpty())
        throw cmdline::UsageError(QStringLiteral("podaj identyfikatory środków"));
    QList<qint64> ids;
    for (const QString& a : inv.arguments())
        ids << cmdline::ParseNumber(a, QStringLiteral("identyfikator środka"), 1,
                                    std::numeric_limits<int>::max());
    return ids;
}

std::optional<Kind> KindOption(const cmdline::Invocation& inv, bool required)
{
    const auto text = inv.value(QStringLiteral("kind"));
    if (!text) {
        if (required)
            throw cmdline::UsageError(QStringLiteral("podaj rodzaj amortyzacji (--kind B|P)"));
        return std::nullopt;
    }
    if (*text == QLatin1String("B"))
        return Kind::Book;
    if (*text == QLatin1String("P"))
        return Kind::Tax;
    throw cmdline::UsageError(
        QStringLiteral("--kind: oczekiwano \"B\" albo \"P\", podano \"%1\"").arg(*text));
}

QDate DateOption(const cmdline::Invocation& inv)
{
    const auto text = inv.value(QStringLiteral("date"));
    if (!text)
        return {};
    const QDate d = ParseDate(*text);
    if (!d.isValid())
        throw cmdline::UsageError(
            QStringLiteral("--date: niepoprawna data \"%1\" (dd-mm-rrrr)").arg(*text));
    return d;
}

void RequireAssets(Database& firm, const QList<qint64>& ids)
{
    for (qint64 id : ids)
        if (!firm.firstRow(QStringLiteral("SELECT ID FROM %1 WHERE ID = :id").arg(tables::Assets),
                           {{QStringLiteral("id"), id}}))
            throw DataError(
                QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(id));
}

} // namespace vorn::cli
