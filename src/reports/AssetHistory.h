#pragma once

#include "common/Row.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vorn {

class ProgressSink;
struct Workplace;

// One event of an asset's history: its date, the name of its type and the lines of
// "Szczegóły".
struct HistoryEvent
{
    qint64 id = 0;
    QDate data; // DATA1
    int type = 0;
    QString operacja;
    QStringList details;
};

// An asset of the history: what its block header shows, and its events by date.
struct HistoryAsset
{
    qint64 id = 0;
    QString okreslenie;
    QString numerEwid;
    QList<HistoryEvent> events;
};

struct AssetHistoryData
{
    QList<HistoryAsset> assets;
};

// The lines of "Szczegóły" for an event row, by its type: the values it carries, amounts and
// rates "### ### ### ##0.00", dates "dd-mm-yyyy". The correction of a plan (12, 13) shows the
// sum of its 24 monthly amounts, each added and rounded to the grosz; a change of place its
// text from the events browser; other types have no lines.
QStringList HistoryDetailLines(const Row& event);

// The history of the assets (already past the report check): each with all its events, by
// date and then by identifier, the assets in the order of the browser's sort column or of
// their identifiers. Reads the register a few hundred assets at a time. Throws DataError when
// it cannot be read.
AssetHistoryData BuildAssetHistory(Workplace& workplace, const QList<qint64>& assets,
                                   const QString& sortColumn = {}, bool sortDescending = false,
                                   ProgressSink* progress = nullptr);

} // namespace vorn
