/*
 * Builds the asset browser's rows a page at a time from the assets table. ReadColumns fixes which
 * columns are read and in what order: ID first, then the grid's stored columns, then the fields
 * the state is made of. ColumnIndex maps a field to its position in that list, and each
 * AssetListRow's values, value() and stateColumns() rely on that order. page() wraps the query's
 * row selection in one statement that also reads each row's first lock and its place's name.
 * addTexts then derives the state text, the table version and the tone. keyOf, ids and idsAmong
 * read positions and id sets for the same query.
 */
#include "register/AssetListRows.h"

#include "common/Domain.h"
#include "register/AssetFields.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <QHash>
#include <QSet>

namespace vorn {

namespace {

// The values the state, the colours and the labels under the grid are made of.
const QStringList kStateFields{"KOD",           "WART_ZAKT",        "ZAKTUAL_UMORZ",
                               "ODPISY_AKT",    "POD_WARTOSC_ZAKT", "POD_ZAKTUAL_UMORZ",
                               "POD_ODPISY_AKT"};

// The indexes of the values the state, the colours and the labels are made of.
struct StateColumns
{
    int kod, value, depreciation, writeDowns, taxValue, taxDepreciation, taxWriteDowns, kst;
};

// Looked up once, on first use. Each field here is either in kStateFields or a grid column that
// ReadColumns keeps, so each has a position there.
const StateColumns& stateColumns()
{
    static const StateColumns c{AssetListReader::ColumnIndex(QStringLiteral("KOD")),
                                AssetListReader::ColumnIndex(QStringLiteral("WART_ZAKT")),
                                AssetListReader::ColumnIndex(QStringLiteral("ZAKTUAL_UMORZ")),
                                AssetListReader::ColumnIndex(QStringLiteral("ODPISY_AKT")),
                                AssetListReader::ColumnIndex(QStringLiteral("POD_WARTOSC_ZAKT")),
                                AssetListReader::ColumnIndex(QStringLiteral("POD_ZAKTUAL_UMORZ")),
                                AssetListReader::ColumnIndex(QStringLiteral("POD_ODPISY_AKT")),
                                AssetListReader::ColumnIndex(QStringLiteral("KST_VER"))};
    return c;
}

} // namespace

const QList<AssetListColumn>& AssetListColumns()
{
    // STAN, UWAGI and BOB have no stored column. shown() answers them from the row's computed
    // state and lock texts. IDUZYT and KST_VER show the place name and the table version instead
    // of the stored value.
    static const QList<AssetListColumn> columns{
        {"STAN", ""},
        {"OKRESLENIE", "NAZWA ŚRODKA"},
        {"NUMER_EWID", "NR EWIDENCYJNY"},
        {"IDUZYT", "MIEJSCE UŻYTKOWANIA"},
        {"KST_VER", "TABELA KŚT"},
        {"KRST", "KŚT"},
        {"DATA_NABYCIA", "DATA NABYCIA"},
        {"DATA_PRZYJ", "DATA PRZYJĘCIA"},
        {"UWAGI", "TRYB"},
        {"BOB", "UŻYTKOWNIK"},
        {"ILOSC", "ILOŚĆ"},
        {"WART_ZAKT", "WARTOŚĆ ZAKT."},
        {"WARTOSC_POCZ", "WARTOŚĆ POCZ."},
        {"ZAKTUAL_UMORZ", "UMORZENIE"},
        {"CZESTOTL_ODPISOW", "O"},
        {"METODA_AMORT", "M"},
        {"STAWKA", "STAWKA"},
        {"WSPOLCZYNNIK", "WSP."},
        {"POD_WARTOSC_ZAKT", "WARTOŚĆ ZAKT. P."},
        {"POD_WARTOSC_POCZ", "WARTOŚĆ POCZ. P."},
        {"POD_ZAKTUAL_UMORZ", "UMORZENIE P."},
        {"POD_CZEST_ODPISOW", "O P."},
        {"POD_METODA_AMORT", "M P."},
        {"POD_STAWKA", "STAWKA P."},
        {"POD_WSPOLCZYNNIK", "WSP. P."},
    };
    return columns;
}

const QStringList& AssetListMoneyFields()
{
    static const QStringList fields{"WART_ZAKT",        "WARTOSC_POCZ",     "ZAKTUAL_UMORZ",
                                    "POD_WARTOSC_ZAKT", "POD_WARTOSC_POCZ", "POD_ZAKTUAL_UMORZ"};
    return fields;
}

const QStringList& AssetListReader::ReadColumns()
{
    // ID goes at index 0 so that page() can take the row's id from values.at(0). The state fields
    // are added only when the grid lacks them. The result is ID plus 22 grid fields (25 minus
    // STAN, UWAGI, BOB), then KOD, ODPISY_AKT and POD_ODPISY_AKT, so 26 columns with KOD at 23.
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("ID")};
        for (const AssetListColumn& column : AssetListColumns())
            if (column.field != QLatin1String("STAN") && column.field != QLatin1String("UWAGI") &&
                column.field != QLatin1String("BOB"))
                c << column.field;
        for (const QString& f : kStateFields)
            if (!c.contains(f))
                c << f;
        return c;
    }();
    return columns;
}

int AssetListReader::ColumnIndex(const QString& field)
{
    // The map is built once from ReadColumns, so positions match the values vectors. For example
    // "kod" misses the exact lookup, then "KOD" gives 23, and an unknown field gives -1.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const QStringList& c = ReadColumns();
        for (int i = 0; i < c.size(); ++i)
            h.insert(c.at(i), i);
        return h;
    }();
    // The program names its fields in upper case; only other spellings pay for the change.
    if (const auto it = index.constFind(field); it != index.constEnd())
        return *it;
    return index.value(field.toUpper(), -1);
}

QVariant AssetListRow::value(const QString& field) const
{
    const int i = AssetListReader::ColumnIndex(field);
    // The bounds check makes an unknown field, or a row whose values were never filled, give an
    // invalid QVariant instead of reading out of range.
    return i >= 0 && i < values.size() ? values.at(i) : QVariant();
}

QVariant AssetListRow::shown(const QString& field) const
{
    if (field == QLatin1String("STAN"))
        return state;
    if (field == QLatin1String("UWAGI"))
        return lockMode;
    if (field == QLatin1String("BOB"))
        return lockUser;
    if (field == QLatin1String("IDUZYT"))
        return placeName;
    if (field == QLatin1String("KST_VER"))
        return kstVersion;
    return value(field);
}

AssetListKey AssetListRow::keyFor(const QString& sortField) const
{
    // The id is paired with the sort value so that rows sharing a sort value still have a strict
    // order, matching the page statement's ORDER BY sort column, then ID.
    return AssetListKey{value(sortField), id};
}

QList<AssetListRow> AssetListReader::page(const AssetListQuery& query,
                                          const std::optional<AssetListKey>& after, int limit,
                                          const std::optional<AssetListKey>& upTo)
{
    // The column types are used to convert each raw database value through the dialect, one type
    // per read column, in the same order.
    static const TableDef* assets = FindTable(tables::Assets);
    const QStringList& columns = ReadColumns();
    QList<ColumnType> types;
    for (const QString& c : columns)
        types << assets->column(c)->type;

    // The page is chosen first; the lock and the place's name are then read for its rows
    // only, in the same statement, so that a page costs one statement whatever it shows.
    // Deleted places keep their names; an asset's first lock is the one shown.
    QVariantMap params;
    // selectRows fills params and returns the inner selection. The outer ORDER BY restates the
    // order because SQL does not keep a subquery's order; nulls sort first and ID breaks ties.
    const QString rows = query.selectRows(columns, after, upTo, limit, params);
    const QString sql =
        QStringLiteral("SELECT R.*, (SELECT L.KOD FROM %2 L WHERE L.IDSRODKA = R.ID ORDER BY L.ID "
                       "LIMIT 1), (SELECT L.NAZWAUZK FROM %2 L WHERE L.IDSRODKA = R.ID ORDER BY "
                       "L.ID LIMIT 1), (SELECT M.NAZWA FROM %3 M WHERE M.ID = R.IDUZYT) FROM (%1) "
                       "R ORDER BY R.%4 NULLS FIRST, R.ID")
            .arg(rows, tables::Locks, tables::Places, query.sortField());
    // Result layout: the n read columns, then the lock code at n, the lock's user at n+1 and the
    // place name at n+2.
    QSqlQuery q = m_firm.exec(sql, params);
    const SqlDialect& dialect = m_firm.dialect();
    const int n = int(columns.size());
    QList<AssetListRow> out;
    if (limit > 0)
        out.reserve(limit);
    while (q.next()) {
        AssetListRow r;
        r.values.resize(n);
        for (int i = 0; i < n; ++i)
            r.values[i] = dialect.fromDb(q.value(i), types.at(i));
        r.id = r.values.at(0).toLongLong();
        // A null lock code means nothing locks the asset. lockMode and lockUser then stay empty
        // and locked stays false.
        if (const QVariant lock = q.value(n); !lock.isNull()) {
            r.lockMode = LockModeText(lock.toString());
            r.lockUser = q.value(n + 1).toString();
            r.locked = true;
        }
        r.placeName = q.value(n + 2).toString();
        // This must run after locked is set, because the tone depends on it.
        addTexts(r);
        out << std::move(r);
    }
    return out;
}

void AssetListReader::addTexts(AssetListRow& r)
{
    const StateColumns& c = stateColumns();
    const auto amount = [&](int i) { return r.values.at(i).toDouble(); };
    const QString kod = r.values.at(c.kod).toString();
    const bool done =
        IsFullyDepreciated(amount(c.value), amount(c.depreciation), amount(c.writeDowns),
                           amount(c.taxValue), amount(c.taxDepreciation), amount(c.taxWriteDowns));
    r.kstVersion = KstVersionText(r.values.at(c.kst));
    r.state = AssetStateText(kod, done);
    // The tones take precedence in this order: liquidated or sold, then locked, then depreciated.
    // For example, a locked, fully depreciated asset is Locked, and a sold one is Gone whatever
    // its lock.
    if (kod == QString(kAssetLiquidated) || kod == QString(kAssetSold))
        r.tone = AssetTone::Gone;
    else if (r.locked)
        r.tone = AssetTone::Locked;
    else if (done)
        r.tone = AssetTone::Depreciated;
}

std::optional<AssetListKey> AssetListReader::keyOf(const AssetListQuery& query, qint64 id)
{
    QVariantMap params;
    QSqlQuery q = m_firm.exec(query.selectKeyOf(id, params), params);
    // No row means the asset is not in the list under the query's filter.
    if (!q.next())
        return std::nullopt;
    static const TableDef* assets = FindTable(tables::Assets);
    return AssetListKey{
        m_firm.dialect().fromDb(q.value(0), assets->column(query.sortField())->type), id};
}

QList<qint64> AssetListReader::ids(const AssetListQuery& query)
{
    QSqlQuery q = m_firm.exec(query.selectIds(), query.params());
    QList<qint64> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

QList<qint64> AssetListReader::idsAmong(const AssetListQuery& query, const QList<qint64>& ids)
{
    QSqlQuery q = m_firm.exec(query.selectIdsAmong(ids), query.params());
    QList<qint64> out;
    while (q.next())
        out << q.value(0).toLongLong();
    // The ids are sorted here, so the result is ascending whatever order the statement returns
    // them in.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace vorn
