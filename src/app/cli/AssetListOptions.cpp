/*
 * Turns the asset-list options of the command line into the register's types: one tree node, the
 * list filter, and a query that joins them with a sort field. NodeOption and FilterOptions read
 * only the invocation, so they can run before a session opens. ListQuery needs the workplace,
 * because it resolves the node into the firm's asset IDs. Bad option text raises UsageError, and
 * filters or nodes that the data refuses raise ValidationError or DataError.
 */
#include "app/cli/AssetListOptions.h"

#include "app/cmdline/Invocation.h"
#include "common/Dates.h"
#include "common/Errors.h"
#include "register/AssetListQuery.h"
#include "store/Workplace.h"

#include <limits>

namespace vorn::cli {

using cmdline::Invocation;

namespace {

// Upper bound for the node IDs of every tree option.
constexpr int kMaxId = std::numeric_limits<int>::max();

// A date of the filter; a text that is no date is refused as the filter dialog refuses it.
QDate filterDate(const Invocation& inv, const QString& name, const QDate& open)
{
    // An absent option yields the open bound that the caller passes in.
    const auto text = inv.value(name);
    if (!text)
        return open;
    // A date that fails to parse is refused with the shared bad-date text, prefixed by the
    // option's name.
    const QDate d = ParseDate(*text);
    if (!d.isValid())
        throw ValidationError(QStringLiteral("--%1: ").arg(name) + kBadDateText);
    return d;
}

} // namespace

std::optional<AssetListNode> NodeOption(const Invocation& inv, const QString& kindOption)
{
    std::optional<AssetListNode> node;
    // The kind tree's option name depends on the caller, while the place and group options are
    // fixed.
    const std::pair<QString, TreeKind> trees[] = {{kindOption, TreeKind::Kinds},
                                                  {QStringLiteral("place"), TreeKind::Places},
                                                  {QStringLiteral("group"), TreeKind::Groups}};
    for (const auto& [name, tree] : trees) {
        // A second tree option that is present throws; for example, --place 3 --group 5 is
        // refused.
        if (const auto id = inv.number(name, 0, kMaxId)) {
            if (node)
                throw cmdline::UsageError(
                    QStringLiteral("podaj tylko jedną z opcji --%1, --place, --group")
                        .arg(kindOption));
            // --subtree applies to whichever node was given.
            node = AssetListNode{tree, *id, inv.flag(QStringLiteral("subtree"))};
        }
    }
    return node;
}

AssetListFilter FilterOptions(const Invocation& inv)
{
    AssetListFilter f;
    // --subgroups is read only together with --symbol.
    if (const auto symbol = inv.value(QStringLiteral("symbol"))) {
        f.allSymbols = false;
        f.symbol = *symbol;
        f.subSymbols = inv.flag(QStringLiteral("subgroups"));
    }
    if (const auto states = inv.value(QStringLiteral("states"))) {
        f.allStates = false;
        // The codes are upper-cased and split on commas, with empty pieces dropped. For example,
        // "p,s" passes the check and sets accepted and sold, leaving the other two false.
        const QStringList codes = states->toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& c : codes)
            if (!QStringList{"P", "N", "S", "L"}.contains(c.trimmed()))
                throw cmdline::UsageError(
                    QStringLiteral("--states: oczekiwano liter P, N, S, L po przecinku"));
        const auto has = [&](const char* c) { return codes.contains(QString::fromLatin1(c)); };
        f.accepted = has("P");
        f.notAccepted = has("N");
        f.sold = has("S");
        f.liquidated = has("L");
    }
    if (const auto plans = inv.value(QStringLiteral("plans"))) {
        if (*plans != QLatin1String("with") && *plans != QLatin1String("without"))
            throw cmdline::UsageError(QStringLiteral("--plans: oczekiwano with albo without"));
        // --plans also clears allStates; "with" sets withPlans, "without" sets withoutPlans, never
        // both.
        f.allStates = false;
        f.withPlans = *plans == QLatin1String("with");
        f.withoutPlans = !f.withPlans;
    }
    f.showDepreciated = !inv.flag(QStringLiteral("hide-depreciated"));
    // Either bound alone turns the date filter on; with --from alone, the end is 30 December 9999.
    if (inv.has(QStringLiteral("from")) || inv.has(QStringLiteral("to"))) {
        f.allDates = false;
        f.from = filterDate(inv, QStringLiteral("from"), QDate(1900, 1, 1));
        f.to = filterDate(inv, QStringLiteral("to"), QDate(9999, 12, 30));
    }
    // A final check of the assembled filter; its refusal text is thrown as DataError.
    if (const auto refusal = CheckAssetListFilter(f))
        throw DataError(*refusal);
    return f;
}

AssetListQuery ListQuery(Workplace& place, const std::optional<AssetListNode>& node,
                         const AssetListFilter& filter, const std::optional<QString>& sort)
{
    // The query covers the working year of the workplace.
    AssetListQuery query(place.year);
    if (node) {
        const QList<qint64> ids = AssetListNodeIds(place.firm, *node);
        // An empty ID list is taken to mean that the node does not exist in the tree.
        if (ids.isEmpty())
            throw DataError(QStringLiteral("Wybrany węzeł drzewa nie istnieje."));
        query.setNode(*node, ids);
    }
    query.setFilter(filter);
    // Without --sort, the query keeps its own default field.
    if (sort && !query.setSortField(*sort))
        throw DataError(QStringLiteral("Sortowanie według tej kolumny jest niemożliwe."));
    return query;
}

QList<cmdline::Option> ListOptions(const QString& kindOption)
{
    // Builds an option from UTF-8 texts; flags pass an empty value text.
    const auto opt = [](const QString& name, const char* value, const char* help) {
        return cmdline::Option{name, QString::fromUtf8(value), QString::fromUtf8(help)};
    };
    const auto l = [](const char* s) { return QString::fromLatin1(s); };
    return {opt(kindOption, "ID", "rodzaj księgowy"),
            opt(l("place"), "ID", "miejsce użytkowania"),
            opt(l("group"), "ID", "grupa użytkownika"),
            opt(l("subtree"), "", "z węzłami podrzędnymi"),
            opt(l("symbol"), "KŚT", "symbol wg KŚT"),
            opt(l("subgroups"), "", "z grupami podrzędnymi KŚT"),
            opt(l("states"), "P,N,S,L", "przyjęte, nieprzyjęte, sprzedane, zlikwidowane"),
            opt(l("plans"), "with|without", "przyjęte z planami albo bez planów roku"),
            opt(l("hide-depreciated"), "", "bez środków umorzonych"),
            opt(l("from"), "dd-mm-rrrr", "data przyjęcia od"),
            opt(l("to"), "dd-mm-rrrr", "data przyjęcia do"),
            opt(l("sort"), "POLE", "pole sortowania (domyślnie OKRESLENIE)")};
}

} // namespace vorn::cli
