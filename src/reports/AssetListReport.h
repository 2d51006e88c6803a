#pragma once

#include "common/Row.h"
#include "depreciation/KindParameters.h"
#include "reports/ReportLayout.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vorn {

class ProgressSink;
struct Workplace;

inline const QString kAssetListHeading = QStringLiteral("LISTA ŚRODKÓW TRWAŁYCH");

// One asset of "LISTA ŚRODKÓW TRWAŁYCH", with the values of the kind. Amounts are rounded to
// the grosz.
struct AssetListEntry
{
    qint64 id = 0;
    QString NAZWA;
    QString NREWID;
    QDate DATAPRZYJ; // DATA2 of the acceptance; null without one
    double STAWKA = 0;
    double WSPOLCZ = 0;
    QString METODA;       // the method's letter
    double WARTZAKT = 0;  // gross value less impairment write-downs
    double ZAKTUMORZ = 0; // updated accumulated depreciation
    double WARTBIEZ = 0;  // net value
};

struct AssetListData
{
    Kind kind = Kind::Book;
    QList<AssetListEntry> rows;
};

// The row of an asset: the book values, for the tax kind the tax values when the asset is
// depreciated for tax. An asset liquidated or sold shows no values when its liquidation, or
// else its sale, is dated up to `yearEnd`, or when it has neither event. `events` are the
// asset's acceptance, liquidation and sale events in identifier order.
AssetListEntry AssetListEntryOf(const Row& asset, const QList<Row>& events, Kind kind,
                                const QDate& yearEnd);

// The list of the assets (already past the report check) in the order of the browser's sort
// column or of their identifiers, for the working fiscal year. Reads the register a few hundred
// assets at a time. Throws DataError when it cannot be read.
AssetListData BuildAssetList(Workplace& workplace, Kind kind, const QList<qint64>& assets,
                             const QString& sortColumn = {}, bool sortDescending = false,
                             ProgressSink* progress = nullptr);

// "rodzaj amortyzacji (amortyzacja księgowa)", or "... (amortyzacja podatkowa)".
QString AssetListSubtitle(Kind kind);

ReportTable AssetListTable(const AssetListData& data);

// The printout (A4 landscape) with the three amounts summed per page and carried forward, and
// the letters of the methods explained at the foot of each page.
Report AssetListReport(const AssetListData& data, const ReportFrame& frame);

} // namespace vorn
