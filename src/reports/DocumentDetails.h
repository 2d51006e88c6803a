#pragma once

#include "reports/AssetDocumentRows.h"

#include <QDate>
#include <QHash>
#include <functional>

namespace vorn {

class Database;
class UserMessages;

// The detail table of a document and the columns its dialog edits (all but ID and ID_WYD).
const QString& DetailTable(AssetDocument document);
const QStringList& DetailColumns(AssetDocument document);

// The stored detail rows of the events (the edited columns only), a few hundred at a time.
QHash<qint64, Row> ReadDocumentDetails(Database& firm, AssetDocument document,
                                       const QList<qint64>& events);

// What the dialog proposes for an event without a detail row: the liquidation's period of use
// from the asset's DATA_PRZYJ to its DATA_LIKWIDACJI, also the proposed and the actual
// liquidation date; the protocol's DATA_PRZYJM `today`; nothing for the acceptance.
Row ProposedDetails(const AssetDocumentRow& row, AssetDocument document, const QDate& today);

// Stores the details of the event in one save, all or nothing: its existing row updated, or a
// new row with ID_WYD := the event and ID := the table's largest + 1 (fixed inside the save).
// A failed save is told through `messages` (SaveOperation) and gives false, with nothing
// written.
bool SaveDocumentDetails(Database& firm, AssetDocument document, qint64 event, const Row& details,
                         UserMessages& messages);

// The dialog of one document: gets the row with its details (stored, or proposed for a new
// row) to edit in place; true when confirmed.
using DocumentDetailsEditor = std::function<bool(const AssetDocumentRow& row, Row& details)>;

// Asks the editor for the details of every document in turn. A confirmed document stores its
// details at once (when they are new or changed) and prints them; a cancelled one, or one
// whose save failed, is left out of the printout and nothing of it is written.
void EditDocumentDetails(Database& firm, AssetDocumentData& data, const QDate& today,
                         const DocumentDetailsEditor& edit, UserMessages& messages);

} // namespace vorn
