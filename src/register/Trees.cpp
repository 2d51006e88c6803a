/*
 * Holds the fixed description of each tree (table, counter, lengths, asset-use check, delete
 * question) and the queries that read a tree's nodes. Lookups go by TreeKind through SpecOf, and
 * every node query picks its columns by whether the tree has an analytic number. Places are
 * filtered to those not deleted in each node read, so a deleted place counts as missing.
 */
#include "register/Trees.h"

#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"

namespace vorn {

namespace {

const QList<TreeSpec>& specs()
{
    // Entries must stay in the order of TreeKind's values, since SpecOf uses the enum's number as
    // the list position; e.g. Groups (2) has no analytic number, sorts by NAZWA, and allows 20
    // characters of name and 40 of description.
    static const QList<TreeSpec> all{
        {TreeKind::Kinds, tables::Kinds, Counter::Kinds, true, QStringLiteral("ID"), 50, 50,
         QStringLiteral("SELECT COUNT(*) FROM F00004ST WHERE IDRODZ IN (%1)"),
         QStringLiteral("W kartotekach istnieją środki tego rodzaju."),
         QStringLiteral("Czy chcesz usunąć wybrany rodzaj księgowy?\r\nSpowoduje to jego "
                        "usunięcie wraz z rodzajami podrzędnymi.")},
        {TreeKind::Places, tables::Places, Counter::Places, true, QStringLiteral("NAZWA"), 70, 70,
         QStringLiteral("SELECT COUNT(*) FROM F00004ST WHERE IDUZYT IN (%1)"),
         QStringLiteral("W kartotekach istnieją środki użytkowane w wybranym miejscu."),
         QStringLiteral("Czy chcesz usunąć wybrane miejsce użytkowania?\r\nSpowoduje to jego "
                        "usunięcie wraz z miejscami podrzędnymi.")},
        {TreeKind::Groups, tables::Groups, Counter::Groups, false, QStringLiteral("NAZWA"), 20, 40,
         QStringLiteral("SELECT COUNT(*) FROM F00004ST S, F00005ST P WHERE S.ID=P.ID_S AND "
                        "P.ID_G IN (%1)"),
         QStringLiteral("W kartotekach istnieją środki powiązane z tą grupą."),
         QStringLiteral("Czy chcesz usunąć wybraną grupę?\r\nSpowoduje to jej usunięcie wraz z "
                        "grupami podrzędnymi.")},
    };
    return all;
}

QString columnsOf(const TreeSpec& spec)
{
    // Trees without NRANALIT do not select it, so a groups row has four fields.
    return spec.hasAnalytic ? QStringLiteral("ID, ID_PARENT, NAZWA, OPIS, NRANALIT")
                            : QStringLiteral("ID, ID_PARENT, NAZWA, OPIS");
}

// Deleted places stay in their table, marked, for old events; nothing lists or takes them.
const QString kPlaceNotDeleted = QStringLiteral("USUNIETA = 'N'");

QString shownCondition(TreeKind kind)
{
    // Places get " WHERE USUNIETA = 'N'"; the other trees get an empty string, so for kinds
    // TreeRows reads "SELECT ID, ID_PARENT, NAZWA, OPIS, NRANALIT FROM <table> ORDER BY ID".
    return kind == TreeKind::Places ? QStringLiteral(" WHERE ") + kPlaceNotDeleted : QString();
}

} // namespace

const TreeSpec& SpecOf(TreeKind kind)
{
    return specs().at(static_cast<int>(kind));
}

std::optional<TreeKind> TreeKindNamed(const QString& name)
{
    // Exact, case-sensitive matches only: "Kinds" gives none.
    if (name == QLatin1String("kinds"))
        return TreeKind::Kinds;
    if (name == QLatin1String("places"))
        return TreeKind::Places;
    if (name == QLatin1String("groups"))
        return TreeKind::Groups;
    return std::nullopt;
}

QList<Row> TreeRows(Database& firm, TreeKind kind)
{
    const TreeSpec& spec = SpecOf(kind);
    return firm.rows(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY ID")
                         .arg(columnsOf(spec), spec.table, shownCondition(kind)),
                     {}, FindTable(spec.table));
}

std::optional<Row> TreeNode(Database& firm, TreeKind kind, qint64 id)
{
    const TreeSpec& spec = SpecOf(kind);
    // A place must also pass the not-deleted filter, so a deleted place comes back as none, just
    // as a missing node does.
    const QString where = kind == TreeKind::Places
                              ? QStringLiteral(" WHERE %1 AND ID = :id").arg(kPlaceNotDeleted)
                              : QStringLiteral(" WHERE ID = :id");
    return firm.firstRow(
        QStringLiteral("SELECT %1 FROM %2%3").arg(columnsOf(spec), spec.table, where),
        {{QStringLiteral("id"), id}}, FindTable(spec.table));
}

QList<Row> PlacesNotDeleted(Database& firm)
{
    // Ordered by name for choosing, whereas TreeRows orders by ID.
    return firm.rows(QStringLiteral("SELECT ID, NAZWA FROM %1 WHERE %2 ORDER BY NAZWA")
                         .arg(tables::Places, kPlaceNotDeleted));
}

} // namespace vorn
