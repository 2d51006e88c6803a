/*
 * Reads the firm's fiscal years from F00001ST, one year's closed-to date, and a held copy:
 * HeldFiscalYears fills its list on the first call during a hold and returns it until release.
 */
#include "store/FirmFiscalYears.h"

#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"

namespace vorn {

QList<FiscalYearRow> FirmFiscalYears::fiscalYears() const
{
    QList<FiscalYearRow> out;
    for (const Row& r : m_db.rows(QStringLiteral("SELECT * FROM F00001ST ORDER BY ID"), {},
                                  FindTable(tables::FiscalYears)))
        out.append({static_cast<int>(r.integer(QStringLiteral("ROK"))),
                    r.date(QStringLiteral("DATA_POCZ")), r.date(QStringLiteral("DATA_KONCA")),
                    r.date(QStringLiteral("ZAMKNIETYDO"))});
    return out;
}

QDate StoredClosedTo(Database& db, int year)
{
    const QList<Row> rows = db.rows(
        QStringLiteral("SELECT ZAMKNIETYDO FROM %1 WHERE ROK = :rok").arg(tables::FiscalYears),
        {{QStringLiteral("rok"), year}});
    // A year missing from the table gives an invalid QDate.
    return rows.isEmpty() ? QDate() : rows.first().date(QStringLiteral("ZAMKNIETYDO"));
}

QList<FiscalYearRow> HeldFiscalYears::fiscalYears() const
{
    if (!m_held)
        return m_stored.fiscalYears();
    // Filled lazily, so a hold with no call never reads the table.
    if (!m_rows)
        m_rows = m_stored.fiscalYears();
    return *m_rows;
}

} // namespace vorn
