#pragma once

#include "common/Row.h"
#include "reports/ReportLayout.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace vorn {

class ProgressSink;
struct Workplace;

inline const QString kOperationalRegisterHeading =
    QStringLiteral("EWIDENCJA OPERACYJNA ŚRODKÓW TRWAŁYCH");

// One asset of the operational register: its identification; the other columns of the form
// are left for handwriting.
struct OperationalRow
{
    qint64 id = 0;
    QString NAZWA;
    double WARTPOCZ = 0;
    double WARTZAKT = 0; // gross value less impairment write-downs, rounded to the grosz
    QDate DATANAB;
    QString MIEJSCEUZK; // the place's name, "BRAK" without one
    QString NUMERINW;
    QDate DATAPRZEK; // DATA_PRZYJ
};

struct OperationalRegisterData
{
    QList<OperationalRow> rows;
};

// The row of an asset, with the names of the places by identifier.
OperationalRow OperationalRowOf(const Row& asset, const QHash<qint64, QString>& places);

// The register of the assets (already past the report check), in the order of the browser's
// sort column or of their identifiers. Reads the register a few hundred assets at a time.
// Throws DataError when it cannot be read.
OperationalRegisterData BuildOperationalRegister(Workplace& workplace, const QList<qint64>& assets,
                                                 const QString& sortColumn = {},
                                                 bool sortDescending = false,
                                                 ProgressSink* progress = nullptr);

ReportTable OperationalRegisterTable(const OperationalRegisterData& data);

// The form (A4 landscape): the filled columns, then the empty ones, numbered 1 to 13.
Report OperationalRegisterReport(const OperationalRegisterData& data, const ReportFrame& frame);

} // namespace vorn
