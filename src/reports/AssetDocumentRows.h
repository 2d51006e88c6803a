#pragma once

#include "common/Row.h"

#include <QList>

namespace vorn {

// The three one-asset forms printed from recorded events, each with its detail table
// (F00019st, F00020st, F00021st) keyed by the event.
enum class AssetDocument
{
    Acceptance,  // "DOWÓD PRZYJĘCIA ŚRODKA TRWAŁEGO", event 1
    Liquidation, // "DOWÓD LIKWIDACJI ŚRODKA TRWAŁEGO", event 8
    HandOver     // "PROTOKÓŁ ZDAWCZO-ODBIORCZY", event 11
};

// One printed document: the event, its asset, the values the form takes from the register and
// the event (its memory row, by the column names of the form), and the details typed in its
// dialog (the detail table's columns without ID and ID_WYD; none until read or typed).
struct AssetDocumentRow
{
    qint64 event = 0;
    qint64 asset = 0;
    Row values;
    Row details;
    bool detailsStored = false; // the event has its detail row
};

struct AssetDocumentData
{
    AssetDocument document = AssetDocument::Acceptance;
    QList<AssetDocumentRow> rows;
};

} // namespace vorn
