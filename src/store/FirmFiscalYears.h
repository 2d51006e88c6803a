#pragma once

#include "common/FiscalYear.h"

#include <QDate>

#include <optional>

namespace vorn {

class Database;

// The firm's fiscal years (F00001ST), read afresh on every call, in the table's order.
class FirmFiscalYears : public FiscalYearTable
{
public:
    explicit FirmFiscalYears(Database& db) : m_db(db) {}
    QList<FiscalYearRow> fiscalYears() const override;

private:
    Database& m_db;
};

// The firm's fiscal years read once while held: a check over thousands of marked assets asks
// for them for every asset. Outside a hold each call reads them as stored.
class HeldFiscalYears : public FiscalYearTable
{
public:
    explicit HeldFiscalYears(Database& db) : m_stored(db) {}
    QList<FiscalYearRow> fiscalYears() const override;
    void hold() { m_held = true; }
    void release()
    {
        m_held = false;
        m_rows.reset();
    }

private:
    FirmFiscalYears m_stored;
    bool m_held = false;
    mutable std::optional<QList<FiscalYearRow>> m_rows;
};

// The closed-to date of the fiscal year as stored now (ZAMKNIETYDO; none when the year has no
// closed month or is not in the table). A failed read throws: nobody is told a month is open
// because the database could not be asked.
QDate StoredClosedTo(Database& db, int year);

} // namespace vorn
