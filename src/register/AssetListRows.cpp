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

QString integerList(const QSet<qint64>& ids)
{
    QStringList out;
    out.reserve(ids.size());
    for (qint64 id : ids)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

Row stateRow(const AssetListRow& r)
{
    Row row;
    for (const QString& f : kStateFields)
        row.set(f, r.value(f));
    return row;
}

AssetTone toneOf(const AssetListRow& r, const Row& state)
{
    const QString kod = state.str(QStringLiteral("KOD"));
    if (kod == QString(kAssetLiquidated) || kod == QString(kAssetSold))
        return AssetTone::Gone;
    if (r.locked)
        return AssetTone::Locked;
    if (IsFullyDepreciated(state))
        return AssetTone::Depreciated;
    return AssetTone::Normal;
}

} // namespace

const QList<AssetListColumn>& AssetListColumns()
{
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
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const QStringList& c = ReadColumns();
        for (int i = 0; i < c.size(); ++i)
            h.insert(c.at(i), i);
        return h;
    }();
    return index.value(field.toUpper(), -1);
}

QVariant AssetListRow::value(const QString& field) const
{
    const int i = AssetListReader::ColumnIndex(field);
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
    return AssetListKey{value(sortField), id};
}

QList<AssetListRow> AssetListReader::page(const AssetListQuery& query,
                                          const std::optional<AssetListKey>& after, int limit,
                                          const std::optional<AssetListKey>& upTo)
{
    static const TableDef* assets = FindTable(tables::Assets);
    const QStringList& columns = ReadColumns();
    QList<ColumnType> types;
    for (const QString& c : columns)
        types << assets->column(c)->type;

    QVariantMap params;
    QSqlQuery q = m_firm.exec(query.selectRows(columns, after, upTo, limit, params), params);
    const SqlDialect& dialect = m_firm.dialect();
    QList<AssetListRow> rows;
    if (limit > 0)
        rows.reserve(limit);
    while (q.next()) {
        AssetListRow r;
        r.values.resize(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            r.values[i] = dialect.fromDb(q.value(i), types.at(i));
        r.id = r.values.at(0).toLongLong();
        rows << std::move(r);
    }
    addTexts(rows);
    return rows;
}

void AssetListReader::addTexts(QList<AssetListRow>& rows)
{
    if (rows.isEmpty())
        return;
    QSet<qint64> ids;
    QSet<qint64> places;
    for (const AssetListRow& r : rows) {
        ids.insert(r.id);
        if (const qint64 place = r.value(QStringLiteral("IDUZYT")).toLongLong(); place != 0)
            places.insert(place);
    }
    // The first lock of each asset, in the order the locks were taken.
    QHash<qint64, std::pair<QString, QString>> locks;
    QSqlQuery l = m_firm.exec(QStringLiteral("SELECT IDSRODKA, KOD, NAZWAUZK FROM %1 WHERE "
                                             "IDSRODKA IN (%2) ORDER BY ID")
                                  .arg(tables::Locks, integerList(ids)));
    while (l.next()) {
        const qint64 asset = l.value(0).toLongLong();
        if (!locks.contains(asset))
            locks.insert(asset, {l.value(1).toString(), l.value(2).toString()});
    }
    // Deleted places keep their names.
    QHash<qint64, QString> placeNames;
    if (!places.isEmpty()) {
        QSqlQuery p = m_firm.exec(QStringLiteral("SELECT ID, NAZWA FROM %1 WHERE ID IN (%2)")
                                      .arg(tables::Places, integerList(places)));
        while (p.next())
            placeNames.insert(p.value(0).toLongLong(), p.value(1).toString());
    }
    for (AssetListRow& r : rows) {
        if (const auto lock = locks.constFind(r.id); lock != locks.constEnd()) {
            r.lockMode = LockModeText(lock->first);
            r.lockUser = lock->second;
            r.locked = true;
        }
        r.placeName = placeNames.value(r.value(QStringLiteral("IDUZYT")).toLongLong());
        r.kstVersion = KstVersionText(r.value(QStringLiteral("KST_VER")));
        const Row state = stateRow(r);
        r.state = AssetStateText(state);
        r.tone = toneOf(r, state);
    }
}

std::optional<AssetListKey> AssetListReader::keyOf(const AssetListQuery& query, qint64 id)
{
    QVariantMap params;
    QSqlQuery q = m_firm.exec(query.selectKeyOf(id, params), params);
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
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace vorn
