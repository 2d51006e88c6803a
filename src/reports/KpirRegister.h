#pragma once

#include "common/Row.h"
#include "depreciation/KindParameters.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vorn {

class ProgressSink;
struct Workplace;

// One asset of the register for the tax book of revenue and expenses (`mtblEwidKPiR`), with
// the values of the kind.
struct KpirRow
{
    qint64 id = 0;
    QDate DATANAB;
    QDate DATAPRZYJ;
    QString NRDOWNAB;
    QString OKRESLENIE;
    QString KRST;
    double WARTPOCZ = 0; // initial value
    double WARTZAKT = 0; // value after revaluation less the impairment write-downs
    double STAWKA = 0;
    double WSPOLCZ = 0;
    double UMORZWROKU = 0; // the write-offs of the working year
    double ZAKTUMORZ = 0;  // updated accumulated depreciation
    QDate DATALIKW;        // the date of sale or liquidation; null: none in or before the year
    QString PRZYCZYNY;     // the cause from the liquidation document, for a liquidation
};

struct KpirData
{
    Kind kind = Kind::Book;
    int year = 0; // the working fiscal year's number
    QList<KpirRow> rows;
};

// When the asset left the firm as the register tells it: the operation date of its sale or,
// without a sale, of its liquidation (the first event of each type); null without either or
// when that date lies after `yearEnd`. `events` are the asset's sale and liquidation events in
// identifier order; `liquidation` gets the liquidation event's identifier when the date is its.
QDate KpirDisposalDate(const QList<Row>& events, const QDate& yearEnd,
                       qint64* liquidation = nullptr);

// The register of the assets (already past the report check) for the working year, read a few
// hundred at a time, in the order of the browser's sort column or of their identifiers.
// Throws DataError when the register cannot be read.
KpirData BuildKpirRegister(Workplace& workplace, Kind kind, const QList<qint64>& assets,
                           const QString& sortColumn = {}, bool sortDescending = false,
                           ProgressSink* progress = nullptr);

} // namespace vorn
