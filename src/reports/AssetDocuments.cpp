/*
 * Gathers the data for the three one-asset forms from recorded events. The events are read and
 * checked against the document's type. Everything they point to (assets, places, document numbers,
 * acceptance dates) is then fetched by ID in chunks into a Sources bundle. A per-document function
 * turns each asset and event pair into the form's memory row, which BuildAssetDocuments joins with
 * the stored detail row in the caller's order. The other entry points choose which events to
 * print: an asset's event of the document's type, a liquidation document's event, or the changes
 * of place among marked events, with the refused ones shown in an information window.
 */
#include "reports/AssetDocuments.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/EventQueries.h"
#include "reports/DocumentDetails.h"
#include "reports/ReportQueries.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <algorithm>

namespace vorn {

namespace {

// IDs go into each IN list at most this many at a time; for example 1203 IDs give three queries of
// 500, 500 and 203.
constexpr qsizetype kChunk = 500;
// Printed as the place name when the place ID is zero or was not found among the places read.
const QString kNoPlace = QStringLiteral("BRAK");
const QString kEventColumns =
    QStringLiteral("ID, ID_SRODKA, TYP, DATA1, DATA2, LONG1, LONG3, LONG4, KOMENTARZ");
const QString kAssetColumns = QStringLiteral(
    "ID, OKRESLENIE, KRST, NUMER_EWID, DOWOD_NABYCIA, DATA_NABYCIA, IDUZYT, WARTOSC_POCZ, "
    "WART_ZAKT, DOTYCHCZAS_UMORZ, ZAKTUAL_UMORZ, METODA_AMORT, STAWKA, WSPOLCZYNNIK, DATA_PRZYJ, "
    "DATA_LIKWIDACJI, BOB");

// The rows of a table whose IDs are given, keyed by ID.
QHash<qint64, Row> rowsById(Database& db, const QString& table, const QString& columns,
                            QList<qint64> ids)
{
    // Sorting and dropping duplicates first means each ID is queried once; for example [7, 3, 7]
    // becomes [3, 7]. IDs with no row in the table are simply absent from the result, and each
    // caller decides whether that is an error.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QHash<qint64, Row> out;
    const TableDef* def = FindTable(table);
    for (qsizetype i = 0; i < ids.size(); i += kChunk) {
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ID IN (%3)")
                                .arg(columns, table, IdList(ids.mid(i, kChunk)));
        // Rows are keyed by their ID column, so every column list passed in must include ID.
        for (const Row& row : db.rows(sql, {}, def))
            out.insert(row.integer(QStringLiteral("ID")), row);
    }
    return out;
}

// Collects the column's value from each row, skipping nulls and zeros, since zero means no
// reference; duplicates are kept because rowsById removes them.
QList<qint64> idsIn(const QList<Row>& rows, const QString& column)
{
    QList<qint64> ids;
    for (const Row& r : rows)
        if (!r.isNull(column) && r.integer(column) != 0)
            ids << r.integer(column);
    return ids;
}

// What a batch of events needs from the rest of the firm.
struct Sources
{
    // The events' assets by ID, with the kAssetColumns columns.
    QHash<qint64, Row> assets;
    QHash<qint64, QString> places;    // NAZWA by ID
    QHash<qint64, QString> documents; // NUMERDOK by ID
    // Filled only for the hand-over protocol; the other two forms leave it empty.
    QHash<qint64, QDate> accepted;    // DATA2 of each asset's acceptance event
};

// An ID of zero, or one not among the places read, gives "BRAK"; for example an asset with IDUZYT
// 0 prints BRAK as its place.
QString placeName(const Sources& s, const Row& row, const QString& column)
{
    const qint64 id = row.integer(column);
    return id != 0 && s.places.contains(id) ? s.places.value(id) : kNoPlace;
}

// Texts are cut to the form's widths; for example a 55-character name keeps its first 40. NUMER
// looks up the event's LONG4 in the document numbers, and a document that was not found gives an
// empty string.
Row acceptanceValues(const Row& a, const Row& e, const Sources& s)
{
    Row v;
    v.set(QStringLiteral("OKRESLENIE"), a.str(QStringLiteral("OKRESLENIE")).left(40));
    v.set(QStringLiteral("KRST"), a.str(QStringLiteral("KRST")).left(4));
    v.set(QStringLiteral("NUMER_EWID"), a.str(QStringLiteral("NUMER_EWID")));
    v.set(QStringLiteral("DOWOD_NABYCIA"), a.str(QStringLiteral("DOWOD_NABYCIA")));
    v.set(QStringLiteral("DATA_NABYCIA"), a.date(QStringLiteral("DATA_NABYCIA")));
    v.set(QStringLiteral("MIEJSCE_UZYT"), placeName(s, a, QStringLiteral("IDUZYT")).left(70));
    v.set(QStringLiteral("WARTOSC_POCZ"), a.num(QStringLiteral("WARTOSC_POCZ")));
    v.set(QStringLiteral("DATAP"), e.date(QStringLiteral("DATA1")));
    v.set(QStringLiteral("DATA_PRZYJ"), e.date(QStringLiteral("DATA2")));
    v.set(QStringLiteral("NUMER"), s.documents.value(e.integer(QStringLiteral("LONG4"))));
    v.set(QStringLiteral("METODA"), a.str(QStringLiteral("METODA_AMORT")).left(1));
    v.set(QStringLiteral("STAWKA"), a.num(QStringLiteral("STAWKA")));
    v.set(QStringLiteral("WSPOLCZYNNIK"), a.num(QStringLiteral("WSPOLCZYNNIK")));
    return v;
}

// Unlike the acceptance form, DATA_PRZYJ here is the asset's own date and not the event's DATA2,
// and the liquidation date also comes from the asset.
Row liquidationValues(const Row& a, const Row& e, const Sources& s)
{
    Row v;
    v.set(QStringLiteral("OKRESLENIE"), a.str(QStringLiteral("OKRESLENIE")).left(40));
    v.set(QStringLiteral("KRST"), a.str(QStringLiteral("KRST")).left(4));
    v.set(QStringLiteral("NUMER_EWID"), a.str(QStringLiteral("NUMER_EWID")));
    v.set(QStringLiteral("MIEJSCE_UZYT"), placeName(s, a, QStringLiteral("IDUZYT")).left(70));
    // The four amounts are copied under the same column names they have in the register.
    for (const char* c : {"WARTOSC_POCZ", "WART_ZAKT", "DOTYCHCZAS_UMORZ", "ZAKTUAL_UMORZ"})
        v.set(QString::fromLatin1(c), a.num(QString::fromLatin1(c)));
    v.set(QStringLiteral("DATAP"), e.date(QStringLiteral("DATA1")));
    v.set(QStringLiteral("NUMER"), s.documents.value(e.integer(QStringLiteral("LONG4"))));
    v.set(QStringLiteral("DATA_PRZYJ"), a.date(QStringLiteral("DATA_PRZYJ")));
    v.set(QStringLiteral("DATA_LIKWIDACJI"), a.date(QStringLiteral("DATA_LIKWIDACJI")));
    return v;
}

// KRST keeps 10 characters here instead of 4. The two places come from the event's LONG1 and
// LONG3, not from the asset. DATAPRZYJ is a null QDate when the asset has no acceptance event.
Row handOverValues(const Row& a, const Row& e, const Sources& s)
{
    Row v;
    v.set(QStringLiteral("OKRESLENIE"), a.str(QStringLiteral("OKRESLENIE")).left(40));
    v.set(QStringLiteral("KRST"), a.str(QStringLiteral("KRST")).left(10));
    v.set(QStringLiteral("NUMEREWID"), a.str(QStringLiteral("NUMER_EWID")));
    v.set(QStringLiteral("DATANAB"), a.date(QStringLiteral("DATA_NABYCIA")));
    v.set(QStringLiteral("DATAPRZYJ"), s.accepted.value(a.integer(QStringLiteral("ID"))));
    v.set(QStringLiteral("WARTPOCZ"), a.num(QStringLiteral("WARTOSC_POCZ")));
    v.set(QStringLiteral("DATA"), e.date(QStringLiteral("DATA1")));
    v.set(QStringLiteral("MIEJSCE"), placeName(s, e, QStringLiteral("LONG1")));
    v.set(QStringLiteral("NOWEMIEJSCE"), placeName(s, e, QStringLiteral("LONG3")));
    return v;
}

// Place IDs are gathered first from the assets' IDUZYT and, for hand-over, also from the events'
// LONG1 and LONG3. They are then read in one pass at the end, so every place name comes from a
// single lookup. Hand-over reads acceptance dates but no document numbers; the other two forms do
// the reverse.
Sources readSources(Database& db, AssetDocument document, const QList<Row>& events)
{
    Sources s;
    s.assets =
        rowsById(db, tables::Assets, kAssetColumns, idsIn(events, QStringLiteral("ID_SRODKA")));
    QList<qint64> places = idsIn(s.assets.values(), QStringLiteral("IDUZYT"));
    if (document == AssetDocument::HandOver) {
        places << idsIn(events, QStringLiteral("LONG1")) << idsIn(events, QStringLiteral("LONG3"));
        const auto acceptances = ReadEvents(db, s.assets.keys(), {EventType::Acceptance},
                                            QStringLiteral("ID, ID_SRODKA, DATA2"));
        for (auto it = acceptances.constBegin(); it != acceptances.constEnd(); ++it)
            s.accepted.insert(it.key(), it.value().first().date(QStringLiteral("DATA2")));
    } else {
        // Document numbers come from the acceptance or the liquidation document table, chosen by
        // the form.
        const QString table = document == AssetDocument::Acceptance ? tables::AcceptanceDocuments
                                                                    : tables::LiquidationDocuments;
        for (const Row& d : rowsById(db, table, QStringLiteral("ID, NUMERDOK"),
                                     idsIn(events, QStringLiteral("LONG4"))))
            s.documents.insert(d.integer(QStringLiteral("ID")), d.str(QStringLiteral("NUMERDOK")));
    }
    for (const Row& p : rowsById(db, tables::Places, QStringLiteral("ID, NAZWA"), places))
        s.places.insert(p.integer(QStringLiteral("ID")), p.str(QStringLiteral("NAZWA")));
    return s;
}

// Any value other than the first two falls through to the hand-over values.
Row valuesOf(AssetDocument document, const Row& asset, const Row& event, const Sources& s)
{
    switch (document) {
    case AssetDocument::Acceptance:
        return acceptanceValues(asset, event, s);
    case AssetDocument::Liquidation:
        return liquidationValues(asset, event, s);
    case AssetDocument::HandOver:
        break;
    }
    return handOverValues(asset, event, s);
}

// The events as stored, each of the document's type.
QList<Row> readEvents(Database& db, AssetDocument document, const QList<qint64>& ids)
{
    // The result follows the order of the IDs as given, duplicates included, because the loop runs
    // over ids and not over the hash; for example [9, 4] yields event 9 and then event 4. The
    // first missing or mistyped event throws, and no partial list is returned.
    const QHash<qint64, Row> found = rowsById(db, tables::Events, kEventColumns, ids);
    QList<Row> events;
    for (qint64 id : ids) {
        if (!found.contains(id))
            throw ValidationError(
                QStringLiteral("Nie ma wydarzenia o identyfikatorze %1.").arg(id));
        const Row& e = found.value(id);
        if (e.integer(QStringLiteral("TYP")) != DocumentEventType(document))
            throw ValidationError(
                QStringLiteral("Wydarzenie %1 jest innego typu niż dokument.").arg(id));
        // An asset taken over with the opening balance has no acceptance document.
        if (document == AssetDocument::Acceptance && e.integer(QStringLiteral("LONG4")) == 0)
            throw ValidationError(kNoAcceptanceDocument);
        events << e;
    }
    return events;
}

} // namespace

// Hand-over, and any value outside the first two cases, maps to the change-of-place event type.
int DocumentEventType(AssetDocument document)
{
    switch (document) {
    case AssetDocument::Acceptance:
        return EventType::Acceptance;
    case AssetDocument::Liquidation:
        return EventType::Liquidation;
    case AssetDocument::HandOver:
        break;
    }
    return EventType::PlaceChange;
}

AssetDocumentData BuildAssetDocuments(Workplace& workplace, AssetDocument document,
                                      const QList<qint64>& events)
{
    Database& db = workplace.firm;
    // The events are validated before anything else is read, so invalid input reads no sources or
    // details.
    const QList<Row> rows = readEvents(db, document, events);
    const Sources sources = readSources(db, document, rows);
    const QHash<qint64, Row> details = ReadDocumentDetails(db, document, events);
    AssetDocumentData data{document, {}};
    for (const Row& e : rows) {
        AssetDocumentRow r;
        r.event = e.integer(QStringLiteral("ID"));
        r.asset = e.integer(QStringLiteral("ID_SRODKA"));
        // An event whose asset was not found throws at once.
        if (!sources.assets.contains(r.asset))
            throw DataError(kDataOutOfSync);
        r.values = valuesOf(document, sources.assets.value(r.asset), e, sources);
        // detailsStored tells a missing detail row apart from a stored one whose fields are empty,
        // since value() gives an empty Row in both cases.
        r.detailsStored = details.contains(r.event);
        r.details = details.value(r.event);
        data.rows << r;
    }
    return data;
}

// A missing asset throws DataError. An acceptance for an asset whose BOB is "T" is refused before
// any event is read. Otherwise the last event of the document's type, in ReadEvents' order, is
// returned.
qint64 DocumentEventOfAsset(Workplace& workplace, AssetDocument document, qint64 asset)
{
    Database& db = workplace.firm;
    const std::optional<Row> a =
        db.firstRow(QStringLiteral("SELECT ID, BOB FROM %1 WHERE ID = :a").arg(tables::Assets),
                    {{QStringLiteral("a"), asset}}, FindTable(tables::Assets));
    if (!a)
        throw DataError(kDataOutOfSync);
    const bool acceptance = document == AssetDocument::Acceptance;
    if (acceptance && a->str(QStringLiteral("BOB")) == QLatin1String("T"))
        throw ValidationError(kNoAcceptanceDocument);
    const QList<Row> events =
        ReadEvents(db, {asset}, {DocumentEventType(document)}, QStringLiteral("ID, ID_SRODKA"))
            .value(asset);
    if (events.isEmpty())
        throw ValidationError(acceptance ? kAssetNotAccepted : kAssetNotLiquidated);
    return events.last().integer(QStringLiteral("ID"));
}

std::optional<qint64> LiquidationEventOfDocument(Workplace& workplace, qint64 document)
{
    // Descending ID order with firstRow gives the highest-numbered liquidation event carrying this
    // document in LONG4.
    const std::optional<Row> e = workplace.firm.firstRow(
        QStringLiteral("SELECT ID FROM %1 WHERE TYP = :t AND LONG4 = :d ORDER BY ID DESC")
            .arg(tables::Events),
        {{QStringLiteral("t"), EventType::Liquidation}, {QStringLiteral("d"), document}});
    if (!e)
        return std::nullopt;
    return e->integer(QStringLiteral("ID"));
}

HandOverEvents ChooseHandOverEvents(Workplace& workplace, const QList<qint64>& marked,
                                    std::optional<qint64> current)
{
    Database& db = workplace.firm;
    HandOverEvents out;
    // Without marks, a current event must be given, must exist and must be a change of place;
    // otherwise ValidationError is thrown.
    if (marked.isEmpty()) {
        const QHash<qint64, Row> e = current
                                         ? rowsById(db, tables::Events, kEventColumns, {*current})
                                         : QHash<qint64, Row>{};
        if (e.isEmpty() || e.begin()->integer(QStringLiteral("TYP")) != EventType::PlaceChange)
            throw ValidationError(kHandOverNotPossible);
        out.events << *current;
        return out;
    }
    // Marked IDs with no event row are dropped silently. The accepted events come back in
    // ascending ID order, not in the order they were marked.
    const QHash<qint64, Row> events = rowsById(db, tables::Events, kEventColumns, marked);
    QList<qint64> ids = events.keys();
    std::sort(ids.begin(), ids.end());
    QList<Row> refused;
    for (qint64 id : ids) {
        const Row& e = events.value(id);
        if (e.integer(QStringLiteral("TYP")) == EventType::PlaceChange)
            out.events << id;
        else
            refused << e;
    }
    if (refused.isEmpty())
        return out;
    // Asset names are read only for the refused events; an asset that is not found is looked up as
    // a default Row.
    const QHash<qint64, Row> assets = rowsById(db, tables::Assets, QStringLiteral("ID, OKRESLENIE"),
                                               idsIn(refused, QStringLiteral("ID_SRODKA")));
    for (const Row& e : refused)
        out.refused << assets.value(e.integer(QStringLiteral("ID_SRODKA")))
                               .str(QStringLiteral("OKRESLENIE")) +
                           QStringLiteral(" - ") + EventText(&e) + kWrongEventType;
    // The window is shown only when something was refused. The accepted events are still returned,
    // and they may be none.
    InfoWindowRequest request;
    request.caption = kHandOverCaption;
    request.text = kHandOverRefusedText;
    request.info = out.refused;
    request.iconType = IconType::itError;
    workplace.messages.infoWindow(request);
    return out;
}

} // namespace vorn
