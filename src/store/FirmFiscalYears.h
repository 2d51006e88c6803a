#pragma once

#include "common/FiscalYear.h"

#include <QDate>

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

// The closed-to date of the fiscal year as stored now (ZAMKNIETYDO; none when the year has no
// closed month or is not in the table). A failed read throws: nobody is told a month is open
// because the database could not be asked.
QDate StoredClosedTo(Database& db, int year);

} // namespace vorn
