/*
 * Turns a list of assets into register entries a batch at a time. RegisterRowBuilder orders the
 * identifiers. For each batch it then reads the assets, their events, the kind's plan rows, the
 * plan amounts left for the year and the acceptance document numbers, and joins them per asset.
 * RegisterRowSource wraps this in a row source that pages or an export pull through
 * RegisterBatches, one block per call. BuildRegister and BuildFinancialRegister instead read every
 * batch up front into a finished data set, with progress. The builder reads the fiscal years and
 * place names once and shares them with every batch.
 */
#include "reports/Register.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "reports/ReportQueries.h"
#include "store/CheckReport.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <algorithm>

namespace vorn {

namespace {

QList<int> everyEventType()
{
    return {
        EventType::Acceptance,         EventType::BookPlan,          EventType::TaxPlan,
        EventType::BookWriteOff,       EventType::TaxWriteOff,       EventType::Revaluation,
        EventType::InitialValueChange, EventType::Liquidation,       EventType::Sale,
        EventType::PlaceChange,        EventType::TaxPlanCorrection, EventType::BookPlanCorrection,
        EventType::WriteDown,          EventType::WriteDownReversal};
}

// The kind's plan amounts of the year not written off, per asset of the batch.
QHash<qint64, double> planRests(Database& db, const QList<qint64>& batch, Kind kind, int rok)
{
    // An asset with no matching plan row gets no key here, and read() then takes 0 as its rest.
    QHash<qint64, double> out;
    const QString sql =
        QStringLiteral("SELECT ID_SRODKA, SUM(KWOTA) AS SUMA FROM %1 WHERE ID_SRODKA IN (%2) "
                       "AND RODZAJ_AMORT = :k AND ROK = :r AND UMORZENIE <> 'T' "
                       "AND UMORZENIE <> 'Z' GROUP BY ID_SRODKA")
            .arg(tables::PlanRows, IdList(batch));
    // The kind is bound as its stored code and the year as a parameter, while the table name and
    // the identifier list are put into the statement text.
    const QString code(kind == Kind::Book ? kBookKind : kTaxKind);
    for (const Row& row : db.rows(sql, {{QStringLiteral("k"), code}, {QStringLiteral("r"), rok}}))
        out.insert(row.integer(QStringLiteral("ID_SRODKA")), row.num(QStringLiteral("SUMA")));
    return out;
}

// NUMERDOK of the acceptance documents named by the batch's acceptance events (LONG4).
QHash<qint64, QString> documentNumbers(Database& db, const QHash<qint64, QList<Row>>& events)
{
    // Collects, per asset, the LONG4 of the first acceptance event that has a nonzero one. The
    // break leaves only the inner loop, so each asset adds at most one identifier.
    QList<qint64> ids;
    for (const QList<Row>& list : events)
        for (const Row& e : list)
            if (e.integer(QStringLiteral("TYP")) == EventType::Acceptance &&
                e.integer(QStringLiteral("LONG4")) != 0) {
                ids << e.integer(QStringLiteral("LONG4"));
                break;
            }
    QHash<qint64, QString> out;
    if (ids.isEmpty())
        return out;
    for (const Row& d : db.rows(QStringLiteral("SELECT ID, NUMERDOK FROM %1 WHERE ID IN (%2)")
                                    .arg(tables::AcceptanceDocuments, IdList(ids))))
        out.insert(d.integer(QStringLiteral("ID")), d.str(QStringLiteral("NUMERDOK")));
    return out;
}

// LONG4 of the asset's first acceptance event, or 0 without one. documentNumbers never collects 0,
// so looking it up in read() gives an empty number.
qint64 acceptanceDocument(const QList<Row>& events)
{
    for (const Row& e : events)
        if (e.integer(QStringLiteral("TYP")) == EventType::Acceptance)
            return e.integer(QStringLiteral("LONG4"));
    return 0;
}

// One pass over the register: a batch of assets read and turned into rows at a time.
class RegisterBatches : public ReportRows
{
public:
    RegisterBatches(Database& db, Kind kind, const FiscalYearContext& year, QList<qint64> ids,
                    RegisterRowOf rowOf)
        : m_builder(db, kind, year), m_ids(std::move(ids)), m_rowOf(std::move(rowOf))
    {
    }

    // Returns the rows of the next batch that has any. A batch whose assets are all missing from
    // the register yields none, and the loop goes on to the next. An empty list ends the pass. Any
    // std::exception while reading becomes a DataError with kReportFailedText.
    QList<ReportBlock> next() override
    {
        try {
            while (m_next < m_ids.size()) {
                // A small first batch fills the first page at once.
                const QList<qint64> batch =
                    m_ids.mid(m_next, m_next == 0 ? RegisterRowBuilder::kFirstBatch
                                                  : RegisterRowBuilder::kBatch);
                m_next += batch.size();
                ReportBlock block;
                for (const RegisterAssetRows& rows : m_builder.read(batch))
                    block.rows << m_rowOf(m_builder.year(), rows);
                if (!block.rows.isEmpty())
                    return {block};
            }
        } catch (const std::exception&) {
            throw DataError(kReportFailedText);
        }
        return {};
    }

private:
    RegisterRowBuilder m_builder;
    QList<qint64> m_ids;
    RegisterRowOf m_rowOf;
    // Index in m_ids of the first asset not yet read; 0 also selects the smaller first batch.
    qsizetype m_next = 0;
};

// Reads every batch in turn and keeps all entries in memory, unlike RegisterBatches. make turns
// each asset's rows into one entry using the builder's year context. A progress sink, if given,
// takes one step per asset found, labelled with its OKRESLENIE, out of the number of ordered
// identifiers.
template <typename Entry, typename Make>
QList<Entry> build(Workplace& workplace, Kind kind, const QList<qint64>& assets,
                   const QString& sortColumn, bool descending, ProgressSink* progress,
                   const QString& caption, Make make)
{
    const RegisterRowBuilder builder(workplace.firm, kind, workplace.year);
    const QList<qint64> ids = builder.ordered(assets, sortColumn, descending);
    if (progress)
        progress->start(caption, QStringLiteral("Przygotowywanie danych"), int(ids.size()));
    QList<Entry> entries;
    for (qsizetype i = 0; i < ids.size(); i += RegisterRowBuilder::kBatch)
        for (const RegisterAssetRows& rows : builder.read(ids.mid(i, RegisterRowBuilder::kBatch))) {
            if (progress) {
                progress->setText(rows.asset.str(QStringLiteral("OKRESLENIE")));
                progress->step();
            }
            entries << make(builder.year(), rows);
        }
    if (progress)
        progress->finish();
    return entries;
}

} // namespace

// Captures db by reference, so the database must outlive the source; the ordered identifiers and
// the year are copied. Each call starts a fresh pass from the first asset, and its builder reads
// the fiscal years and place names again.
ReportRowSource RegisterRowSource(Database& db, Kind kind, const FiscalYearContext& year,
                                  const QList<qint64>& orderedIds, RegisterRowOf rowOf)
{
    return [&db, kind, year, orderedIds, rowOf = std::move(rowOf)] {
        try {
            return std::unique_ptr<ReportRows>(
                std::make_unique<RegisterBatches>(db, kind, year, orderedIds, rowOf));
        } catch (const std::exception&) {
            throw DataError(kReportFailedText);
        }
    };
}

// Reads the firm's fiscal years and the place names once, so each batch reads only its own assets.
RegisterRowBuilder::RegisterRowBuilder(Database& db, Kind kind, const FiscalYearContext& year)
    : m_db(db)
{
    m_year.kind = kind;
    m_year.year = year;
    m_year.fiscalYears = FirmFiscalYears(db).fiscalYears();
    m_places = ReadPlaceNames(db);
}

// When RegisterSortColumn gives an empty sort column, the result is the identifiers ascending
// without duplicates; for example {7, 3, 7} gives {3, 7}. Otherwise OrderedAssetIds orders them in
// the database by that column.
QList<qint64> RegisterRowBuilder::ordered(const QList<qint64>& ids, const QString& sortColumn,
                                          bool descending) const
{
    const QString sort = RegisterSortColumn(sortColumn);
    if (sort.isEmpty()) {
        QList<qint64> out = ids;
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    return OrderedAssetIds(m_db, ids, sort, descending);
}

// Five reads per batch, each keyed by asset identifier, are joined in batch order. An identifier
// with no asset row is skipped, so the result can be shorter than the batch. Missing plan rows,
// rest, place or document give empty or zero values.
QList<RegisterAssetRows> RegisterRowBuilder::read(const QList<qint64>& batch) const
{
    const QHash<qint64, Row> assets = ReadAssets(m_db, batch, QStringLiteral("*"));
    const QHash<qint64, QList<Row>> events =
        ReadEvents(m_db, batch, everyEventType(), QStringLiteral("*"));
    const QHash<qint64, QList<Row>> planRows = ReadPlanRows(m_db, batch, m_year.kind);
    const QHash<qint64, double> rests = planRests(m_db, batch, m_year.kind, m_year.year.Year);
    const QHash<qint64, QString> documents = documentNumbers(m_db, events);
    QList<RegisterAssetRows> out;
    for (qint64 id : batch) {
        if (!assets.contains(id))
            continue;
        RegisterAssetRows r;
        r.asset = assets.value(id);
        r.events = events.value(id);
        r.planRows = planRows.value(id);
        r.planRest = rests.value(id);
        r.place = m_places.value(r.asset.integer(QStringLiteral("IDUZYT")));
        r.document = documents.value(acceptanceDocument(r.events));
        out << r;
    }
    return out;
}

// The year printed is the workplace's current fiscal year. BuildFinancialRegister below differs
// only in entry type, caption and conversion.
RegisterData BuildRegister(Workplace& workplace, Kind kind, const QList<qint64>& assets,
                           const QString& sortColumn, bool sortDescending, ProgressSink* progress)
{
    RegisterData data;
    data.kind = kind;
    data.year = workplace.year.Year;
    data.entries =
        build<RegisterEntry>(workplace, kind, assets, sortColumn, sortDescending, progress,
                             QStringLiteral("Ewidencja środków trwałych"), &RegisterEntryOf);
    return data;
}

FinancialRegisterData BuildFinancialRegister(Workplace& workplace, Kind kind,
                                             const QList<qint64>& assets, const QString& sortColumn,
                                             bool sortDescending, ProgressSink* progress)
{
    FinancialRegisterData data;
    data.kind = kind;
    data.year = workplace.year.Year;
    data.entries = build<FinancialEntry>(
        workplace, kind, assets, sortColumn, sortDescending, progress,
        QStringLiteral("Ewidencja finansowa majątku trwałego"), &FinancialEntryOf);
    return data;
}

} // namespace vorn
