/*
 * Keeps the detail rows of the asset documents (acceptance, liquidation and hand-over protocol),
 * one row per event. Each document maps to its own detail table and list of edited columns. The
 * reader and the saver both go through that list, so a column added to DetailColumns is selected
 * and stored with no other change. EditDocumentDetails drives the whole flow. It starts from the
 * row's stored details, or from ProposedDetails when none are stored, hands them to the dialog,
 * saves through SaveDocumentDetails, and keeps only the confirmed and saved rows for printing.
 */
#include "reports/DocumentDetails.h"

#include "reports/ReportQueries.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/TableDef.h"
#include "store/Tables.h"

namespace vorn {

namespace {

// Events per SELECT: 1200 events run three queries, over 500, 500 and 200 identifiers, which keeps
// each IN list bounded.
constexpr qsizetype kChunk = 500;
const QString kEvent = QStringLiteral("ID_WYD");

} // namespace

// HandOver and any value outside the enum both reach the final return, so a table name is always
// returned.
const QString& DetailTable(AssetDocument document)
{
    switch (document) {
    case AssetDocument::Acceptance:
        return tables::AcceptanceDetails;
    case AssetDocument::Liquidation:
        return tables::LiquidationDetails;
    case AssetDocument::HandOver:
        break;
    }
    return tables::HandOverDetails;
}

const QStringList& DetailColumns(AssetDocument document)
{
    static const QStringList acceptance{QStringLiteral("ROK_PROD"), QStringLiteral("CZAS_UZYT"),
                                        QStringLiteral("OSOBA"),    QStringLiteral("ZRODLO_NAB"),
                                        QStringLiteral("CHARAKT"),  QStringLiteral("ADNOT")};
    static const QStringList liquidation{
        QStringLiteral("UZYW_OD"),  QStringLiteral("UZYW_DO"),   QStringLiteral("KOMISJA1"),
        QStringLiteral("KOMISJA2"), QStringLiteral("KOMISJA3"),  QStringLiteral("OSOBA"),
        QStringLiteral("WNIOSKI"),  QStringLiteral("PRZYCZYNY"), QStringLiteral("DATA_PROP"),
        QStringLiteral("DECYZJA"),  QStringLiteral("DATA_LIKW"), QStringLiteral("SPOSOB"),
        QStringLiteral("ADNOT")};
    static const QStringList handOver{QStringLiteral("KOMISJA1"),    QStringLiteral("KOMISJA2"),
                                      QStringLiteral("NUMER"),       QStringLiteral("OSOBA_ZDAJ"),
                                      QStringLiteral("DATA_PRZYJM"), QStringLiteral("OSOBA_PRZYJ"),
                                      QStringLiteral("ADNOT_KOM"),   QStringLiteral("ADNOT_KS")};
    switch (document) {
    case AssetDocument::Acceptance:
        return acceptance;
    case AssetDocument::Liquidation:
        return liquidation;
    case AssetDocument::HandOver:
        break;
    }
    return handOver;
}

QHash<qint64, Row> ReadDocumentDetails(Database& firm, AssetDocument document,
                                       const QList<qint64>& events)
{
    QHash<qint64, Row> out;
    const QString& table = DetailTable(document);
    // ID_WYD is selected besides the edited columns because the key of the result is read from it;
    // only the edited columns are then copied into each returned row.
    const QString columns =
        QStringLiteral("ID, ID_WYD, ") + DetailColumns(document).join(QStringLiteral(", "));
    const TableDef* def = FindTable(table);
    for (qsizetype i = 0; i < events.size(); i += kChunk) {
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ID_WYD IN (%3) ORDER BY ID")
                                .arg(columns, table, IdList(events.mid(i, kChunk)));
        for (const Row& stored : firm.rows(sql, {}, def)) {
            Row details;
            for (const QString& c : DetailColumns(document))
                details.set(c, stored.value(c));
            // The first row of an event is its row.
            out.insert(stored.integer(kEvent), details);
        }
    }
    return out;
}

Row ProposedDetails(const AssetDocumentRow& row, AssetDocument document, const QDate& today)
{
    Row details;
    if (document == AssetDocument::Liquidation) {
        const QDate liquidated = row.values.date(QStringLiteral("DATA_LIKWIDACJI"));
        details.set(QStringLiteral("UZYW_OD"), row.values.date(QStringLiteral("DATA_PRZYJ")));
        for (const char* c : {"UZYW_DO", "DATA_PROP", "DATA_LIKW"})
            details.set(QString::fromLatin1(c), liquidated);
    } else if (document == AssetDocument::HandOver) {
        details.set(QStringLiteral("DATA_PRZYJM"), today);
    }
    return details;
}

bool SaveDocumentDetails(Database& firm, AssetDocument document, qint64 event, const Row& details,
                         UserMessages& messages)
{
    RowSet set(DetailTable(document));
    set.load(firm, QStringLiteral("ID_WYD = :e"), {{QStringLiteral("e"), event}});
    Row values;
    // Only columns present in `details` are copied, so on an update a column the caller left out
    // keeps its stored value.
    for (const QString& c : DetailColumns(document))
        if (details.has(c))
            values.set(c, details.value(c));
    // With no row yet for the event, the new row gets ID_WYD here and its ID is numbered during
    // the save. Otherwise the first loaded row is overwritten.
    if (set.isEmpty()) {
        values.set(kEvent, event);
        set.append(values);
        set.numberNewRowsOnSave();
    } else {
        set.update(0, values);
    }
    return SaveOperation(firm, {&set}, true, false, messages);
}

void EditDocumentDetails(Database& firm, AssetDocumentData& data, const QDate& today,
                         const DocumentDetailsEditor& edit, UserMessages& messages)
{
    QList<AssetDocumentRow> kept;
    for (AssetDocumentRow& row : data.rows) {
        // A row without stored details gets the proposal, so the dialog opens prefilled even on a
        // first edit.
        Row details = row.detailsStored ? row.details : ProposedDetails(row, data.document, today);
        if (!edit(row, details))
            continue;
        // Unchanged stored details skip the save. Details that were never stored are saved even
        // when the user confirms the proposal as it is, so a detail row exists afterwards.
        if (!row.detailsStored || !(details == row.details)) {
            // On a failed save the row is left out of `kept`, and its detailsStored flag stays as
            // it was.
            if (!SaveDocumentDetails(firm, data.document, row.event, details, messages))
                continue;
            row.detailsStored = true;
        }
        row.details = details;
        kept << row;
    }
    data.rows = kept;
}

} // namespace vorn
