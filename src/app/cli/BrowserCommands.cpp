/*
 * Commands of the asset browser: listing the year's assets, deleting assets, and attaching assets
 * to or detaching them from a user group. The list builds a query from the list options and reads
 * it through AssetListReader a block at a time, each block continuing after the last row's key. It
 * prints tab-separated lines or writes one JSON array. The delete and group commands parse every
 * ID before the session opens, then print the IDs actually changed, one per line.
 */
#include "app/cli/BrowserCommands.h"

#include "app/cli/AssetListOptions.h"
#include "app/cli/CliArguments.h"
#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "operations/AssetDeletion.h"
#include "register/AssetListRows.h"
#include "register/GroupMembership.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

constexpr int kMaxId = std::numeric_limits<int>::max();
// A list is written a block at a time, so that a register of any size is listed in the
// same memory.
constexpr int kListBlock = 1000;

// Takes the IDs from the given argument index onward; with none left, it raises a usage error
// naming what is missing. Each ID must lie between 1 and the int maximum; "group attach 4 10 11"
// with an index of 1 gives [10, 11].
QList<qint64> idArguments(const Invocation& inv, int from, const QString& what)
{
    if (inv.arguments().size() <= from)
        throw cmdline::UsageError(QStringLiteral("podaj %1").arg(what));
    QList<qint64> ids;
    for (const QString& a : inv.arguments().mid(from))
        ids << cmdline::ParseNumber(a, QStringLiteral("identyfikator środka"), 1, kMaxId);
    return ids;
}

// Invalid or null values become JSON null, dates become ISO text, and everything else goes through
// QJsonValue::fromVariant.
QJsonValue jsonValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return QJsonValue::fromVariant(v);
}

// Dates and doubles go through the shared formatters; any other type goes through toString.
QString plainValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return FormatDate(v.toDate());
    if (v.typeId() == QMetaType::Double)
        return FormatAmount(v.toDouble());
    return v.toString();
}

// The columns of each text line, in order.
const QStringList kPlainColumns{"ID",     "STAN", "OKRESLENIE",   "NUMER_EWID",
                                "IDUZYT", "KRST", "DATA_NABYCIA", "DATA_PRZYJ",
                                "UWAGI",  "BOB",  "WART_ZAKT",    "ZAKTUAL_UMORZ"};

QString plainLine(const AssetListRow& r)
{
    QStringList cells;
    for (const QString& c : kPlainColumns)
        cells << (c == QLatin1String("ID") ? QString::number(r.id) : plainValue(r.shown(c)));
    return cells.join(QLatin1Char('\t'));
}

// Puts in every read column by position, then sets STAN, TRYB, UZYTKOWNIK and MIEJSCE from the
// row's fields, replacing any read column of the same name.
QJsonObject jsonRow(const AssetListRow& r)
{
    QJsonObject o;
    const QStringList& columns = AssetListReader::ReadColumns();
    for (int i = 0; i < columns.size(); ++i)
        o.insert(columns.at(i), jsonValue(r.values.at(i)));
    o.insert(QStringLiteral("STAN"), r.state);
    o.insert(QStringLiteral("TRYB"), r.lockMode);
    o.insert(QStringLiteral("UZYTKOWNIK"), r.lockUser);
    o.insert(QStringLiteral("MIEJSCE"), r.placeName);
    return o;
}

int listAssets(const Invocation& inv)
{
    inv.expectAtMost(0);
    // The options are parsed before the session opens, so a bad option fails without a connection.
    const std::optional<AssetListNode> node = NodeOption(inv, QStringLiteral("kind"));
    const AssetListFilter filter = FilterOptions(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    const AssetListQuery query = ListQuery(place, node, filter, inv.value(QStringLiteral("sort")));
    const bool json = inv.flag(QStringLiteral("json"));
    AssetListReader reader(place.firm);
    QJsonArray array;
    if (!json)
        inv.print(QStringLiteral("ID\tSTAN\tOKRESLENIE\tNUMER_EWID\tMIEJSCE\tKRST\tDATA_NABYCIA\t"
                                 "DATA_PRZYJ\tTRYB\tUZYTKOWNIK\tWART_ZAKT\tZAKTUAL_UMORZ"));
    // The first block is read with no key, and each later block starts after the key of the
    // previous block's last row under the query's sort field. A block shorter than kListBlock ends
    // the loop, so exactly 2000 rows take a third, empty read.
    std::optional<AssetListKey> after;
    for (;;) {
        const QList<AssetListRow> rows = reader.page(query, after, kListBlock);
        QStringList lines;
        for (const AssetListRow& r : rows) {
            if (json)
                array.append(jsonRow(r));
            else
                lines << plainLine(r);
        }
        if (!json && !lines.isEmpty())
            inv.print(lines);
        if (rows.size() < kListBlock)
            break;
        after = rows.constLast().keyFor(query.sortField());
    }
    // The JSON array is collected over every block and written once, while the text lines are
    // printed block by block.
    if (json)
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
    return ExitOk;
}

int deleteAssets(const Invocation& inv)
{
    const QList<qint64> ids = idArguments(inv, 0, QStringLiteral("identyfikatory środków"));
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    AssetDeletion deletion(place);
    QList<qint64> removed;
    // One ID goes through DeleteCurrent; several go through DeleteMarked, which returns those
    // removed. The command fails when none were removed.
    if (ids.size() == 1) {
        if (deletion.DeleteCurrent(ids.first()))
            removed = ids;
    } else {
        removed = deletion.DeleteMarked(ids);
    }
    if (removed.isEmpty())
        return ExitFailure;
    QStringList lines;
    for (qint64 id : removed)
        lines << QString::number(id);
    inv.print(lines);
    return ExitOk;
}

qint64 groupArgument(const Invocation& inv)
{
    // Unlike asset IDs, a group ID may be 0.
    return cmdline::ParseNumber(inv.argument(0, QStringLiteral("GRUPA")),
                                QStringLiteral("identyfikator grupy"), 0, kMaxId);
}

int printChange(const Invocation& inv, const MembershipChange& change)
{
    // An unsaved change fails; a saved one prints the changed IDs, one per line.
    if (!change.saved)
        return ExitFailure;
    QStringList lines;
    for (qint64 id : change.changed)
        lines << QString::number(id);
    inv.print(lines);
    return ExitOk;
}

int attachToGroup(const Invocation& inv)
{
    const qint64 group = groupArgument(inv);
    const QList<qint64> ids = idArguments(inv, 1, QStringLiteral("identyfikatory środków"));
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    // An identifier of no asset is named, not passed over in silence.
    RequireAssets(place.firm, ids);
    return printChange(inv, GroupMembership(place).Attach(group, ids));
}

int detachFromGroup(const Invocation& inv)
{
    const qint64 group = groupArgument(inv);
    const QList<qint64> ids = idArguments(inv, 1, QStringLiteral("identyfikatory środków"));
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    RequireAssets(place.firm, ids);
    // --all-groups is passed through to Detach.
    return printChange(
        inv, GroupMembership(place).Detach(group, ids, inv.flag(QStringLiteral("all-groups"))));
}

} // namespace

cmdline::CommandGroup BrowserCommands()
{
    // Builds an option from a Latin-1 name and UTF-8 value and help texts.
    const auto opt = [](const char* name, const char* value, const char* help) {
        return cmdline::Option{QString::fromLatin1(name), QString::fromUtf8(value),
                               QString::fromUtf8(help)};
    };
    return {
        {{QStringLiteral("asset"), QStringLiteral("list")},
         QStringLiteral("[--kind|--place|--group ID [--subtree]] [--symbol KŚT [--subgroups]] "
                        "[--states P,N,S,L] [--plans with|without] [--hide-depreciated] "
                        "[--from dd-mm-rrrr] [--to dd-mm-rrrr] [--sort POLE]"),
         QStringLiteral("lista środków roku jak w menadżerze środków trwałych"),
         ListOptions(QStringLiteral("kind")),
         listAssets},
        {{QStringLiteral("asset"), QStringLiteral("delete")},
         QStringLiteral("ID... --yes"),
         QStringLiteral("usunięcie środków nieprzyjętych wraz z dokumentami zakupu i "
                        "przynależnością do grup (prawo 3)"),
         {},
         deleteAssets},
        {{QStringLiteral("group"), QStringLiteral("attach")},
         QStringLiteral("GRUPA ID..."),
         QStringLiteral("dołączenie środków do grupy użytkownika (prawo 1)"),
         {},
         attachToGroup},
        {{QStringLiteral("group"), QStringLiteral("detach")},
         QStringLiteral("GRUPA ID... [--all-groups]"),
         QStringLiteral("odłączenie środków od grupy (prawo 3)"),
         {opt("all-groups", "", "usuń z wszystkich grup")},
         detachFromGroup},
    };
}

} // namespace vorn::cli
