/*
 * Turns command-line text into typed values for the asset commands. Malformed input raises
 * UsageError before any database work. RequireAssets raises DataError when a well-formed
 * identifier is not in the firm's asset table.
 */
#include "app/cli/CliArguments.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "store/Database.h"
#include "store/IdLists.h"
#include "store/Tables.h"

#include <QSet>

#include <limits>

namespace vorn::cli {

QList<qint64> AssetIds(const cmdline::Invocation& inv)
{
    if (inv.arguments().isEmpty())
        throw cmdline::UsageError(QStringLiteral("podaj identyfikatory środków"));
    QList<qint64> ids;
    // Each identifier must be a whole number from 1 to INT_MAX; a single malformed one rejects the
    // whole list.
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
    // The comparison is exact, so a lowercase "b" or "p" is a usage error.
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
    QSet<qint64> found;
    // Queries in slices of kIdBatch identifiers passed as bound parameters, so one statement never
    // holds more than kIdBatch of them.
    for (qsizetype at = 0; at < ids.size(); at += kIdBatch) {
        QVariantMap params;
        const QString list = IdParameters(ids.mid(at, kIdBatch), &params);
        for (const Row& r : firm.rows(
                 QStringLiteral("SELECT ID FROM %1 WHERE ID IN (%2)").arg(tables::Assets, list),
                 params))
            found.insert(r.integer(QStringLiteral("ID")));
    }
    // Every batch is searched before anything is checked. The first missing identifier in argument
    // order is the one named, and duplicates pass.
    for (qint64 id : ids)
        if (!found.contains(id))
            throw DataError(
                QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(id));
}

std::optional<double> NumberOption(const cmdline::Invocation& inv, const QString& name, bool money)
{
    if (!inv.has(name))
        return std::nullopt;
    double value = 0;
    // The text is trimmed before parsing. With money, IsMoney also rejects a value with more than
    // two decimals.
    if (!ParseAmount(inv.value(name, {}).trimmed(), &value) || (money && !IsMoney(value)))
        throw cmdline::UsageError(
            money ? QStringLiteral("--%1: oczekiwano kwoty z najwyżej dwoma miejscami po "
                                   "przecinku, np. 12500,00 lub -1250,50")
                        .arg(name)
                  : QStringLiteral("--%1: oczekiwano liczby, np. 1,25").arg(name));
    return value;
}

} // namespace vorn::cli
