/*
 * Builds the events and plan rows of a plan determination and of a plan correction. Determined
 * collects each asset and kind's plan in memory, with its event number and a block of row numbers
 * taken from the blocks Reserve drew. Finish then registers a conflict check on the event set and
 * gives both row sets generators that produce the rows at save time. Corrected instead loads the
 * stored rows of the year, overwrites their amounts and states, writes a correction event holding
 * the differences, and updates the plan's determination event. Determined calls made after Finish
 * start a new batch that needs another Finish.
 */
#include "operations/PlanWriter.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "depreciation/EventSums.h"
#include "operations/EventTypes.h"
#include "operations/OperationRun.h"
#include "operations/PlanAssets.h"
#include "operations/PlanChecks.h"
#include "operations/Preconditions.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <cmath>
#include <limits>

namespace vorn {

namespace {

QString kwota(int n)
{
    return QStringLiteral("KWOTA%1").arg(n);
}

QChar kindCode(Kind kind)
{
    return kind == Kind::Book ? kBookKind : kTaxKind;
}

// The subtraction is done in long double and rounded to double once; total does the same for
// addition.
double difference(double a, double b)
{
    return static_cast<double>(static_cast<long double>(a) - b);
}

double total(double a, double b)
{
    return static_cast<double>(static_cast<long double>(a) + b);
}

// KWOTA1 .. KWOTA8: rate, coefficient, initial value, value, depreciation before, accumulated
// depreciation, method and the year's planned total.
void putValues(Row& fields, const PlanKindValues& v, double planned)
{
    const KindParameters& p = v.parameters;
    fields.set(kwota(1), p.rate);
    fields.set(kwota(2), p.coefficient);
    fields.set(kwota(3), v.initialValue);
    fields.set(kwota(4), p.grossValue);
    fields.set(kwota(5), v.accumulatedBefore);
    fields.set(kwota(6), p.accumulated);
    fields.set(kwota(7), MethodCode(QString(QLatin1Char(p.method))));
    fields.set(kwota(8), planned);
}

// The stored state of a period as the plan leaves it.
QChar determinedState(char mark)
{
    // A write-off period is stored as planned, a finished one as zero, and any other as none.
    if (mark == PeriodMark::WriteOff)
        return kPeriodPlanned;
    if (mark == PeriodMark::Done)
        return kPeriodZero;
    return kPeriodNone;
}

} // namespace

Row DeterminationSlots(const PlanYear& year, const PlanAsset& asset, Kind kind,
                       const YearPlan& plan, double openingAdjustment)
{
    const PlanKindValues& v = asset.kind(kind);
    const double gross = v.parameters.grossValue;
    const double accumulated = v.parameters.accumulated;
    const double planned = plan.sum();
    Row fields;
    fields.set(QStringLiteral("DATA1"), year.operationDate);
    fields.set(QStringLiteral("DATA2"), year.context.StartDate);
    fields.set(QStringLiteral("DATA3"), year.context.EndDate);
    fields.set(QStringLiteral("LONG1"), 0);
    fields.set(QStringLiteral("LONG3"), year.context.Year);
    putValues(fields, v, planned);
    // Example: gross 1000, accumulated 300 and planned 200 give KWOTA12 500, KWOTA13 700 (left
    // before the year's plan) and KWOTA14 500 (left after it).
    const double end = total(accumulated, planned);
    fields.set(kwota(9), gross);
    fields.set(kwota(10), accumulated);
    fields.set(kwota(11), gross);
    fields.set(kwota(12), end);
    fields.set(kwota(13), difference(gross, accumulated));
    fields.set(kwota(14), difference(gross, end));
    fields.set(kwota(15), openingAdjustment);
    return fields;
}

Row CorrectedDeterminationSlots(const PlanYear& year, const PlanAsset& asset, Kind kind,
                                const YearPlan& plan, const Row& event)
{
    const PlanKindValues& v = asset.kind(kind);
    const double gross = v.parameters.grossValue;
    const double planned = plan.sum();
    // The accumulated depreciation at the start of the year: the year's own write-offs out.
    const double start =
        difference(v.parameters.accumulated,
                   YearWriteOffs(kind, asset.events, year.fiscalYears, year.context.Year));
    // Example: accumulated 450 with 150 written off this year gives start 300; planned 200 then
    // gives end 500.
    const double end = total(start, planned);
    // Only value slots are set. DATA, LONG, KWOTA9 and KWOTA15 are left out, so an update with
    // this row keeps the event's own values, and KWOTA13 is measured from the event's stored
    // KWOTA9.
    Row fields;
    putValues(fields, v, planned);
    fields.set(kwota(10), start);
    fields.set(kwota(11), gross);
    fields.set(kwota(12), end);
    fields.set(kwota(13), difference(event.num(kwota(9)), start));
    fields.set(kwota(14), difference(gross, end));
    return fields;
}

double ValueLeftAfterPlan(const PlanYear& year, const PlanAsset& asset, Kind kind,
                          const YearPlan& plan)
{
    const KindParameters& p = asset.kind(kind).parameters;
    // The year's write-offs are added back because the accumulated depreciation already holds
    // them, as CorrectedDeterminationSlots also assumes, and the plan sum covers the same year.
    // Example: 1000 - 450 - 200 + 150 = 500, rounded to two decimals.
    const long double left = static_cast<long double>(p.grossValue) - p.accumulated - plan.sum() +
                             YearWriteOffs(kind, asset.events, year.fiscalYears, year.context.Year);
    return RoundAmount(2, left);
}

// The event writer is given nextEvent as its source of new event numbers.
PlanWriter::PlanWriter(OperationRun& run, const PlanYear& year, RowSet& events, RowSet& planRows)
    : m_run(run), m_year(year), m_events(events), m_planRows(planRows),
      m_writer(
          year, EventUser{run.place().user.identifier, run.place().user.name},
          [this] { return nextEvent(); }, EventSelections{&run.toPost, nullptr, nullptr, nullptr})
{
}

void PlanWriter::Reserve(int plans)
{
    if (plans <= 0)
        return;
    // Each plan takes one event and MonthCount rows. Example: 3 plans of a 12-month year reserve 3
    // event numbers and 36 row numbers, each set as one consecutive block.
    m_event = NextNumbers(m_run.firm(), Counter::Events, plans);
    m_eventEnd = m_event + plans;
    const qint64 rows = qint64(plans) * m_year.context.MonthCount;
    m_row = NextNumbers(m_run.firm(), Counter::PlanRows, rows);
    m_rowEnd = m_row + rows;
}

qint64 PlanWriter::nextEvent()
{
    // Past the reserved block, numbers are drawn from the counter one at a time.
    if (m_event < m_eventEnd)
        return m_event++;
    return NextNumber(m_run.firm(), Counter::Events);
}

qint64 PlanWriter::nextPlanRows(int count)
{
    // A plan's rows need consecutive identifiers. When what is left of the reserve is too short, a
    // fresh block is drawn and the rest stays unused.
    if (m_rowEnd - m_row >= count) {
        const qint64 first = m_row;
        m_row += count;
        return first;
    }
    return NextNumbers(m_run.firm(), Counter::PlanRows, count);
}

void PlanWriter::Determined(const PlanAsset& asset, Kind kind, const YearPlan& plan,
                            double openingAdjustment)
{
    // The vector is shared so the generators handed over by Finish keep it after m_determined is
    // reset.
    if (!m_determined)
        m_determined = std::make_shared<std::vector<DeterminedRows>>();
    DeterminedRows rows;
    rows.eventType = kind == Kind::Book ? EventType::BookPlan : EventType::TaxPlan;
    const Row fields = DeterminationSlots(m_year, asset, kind, plan, openingAdjustment);
    // A null slot is carried as NaN, and Finish writes it back as a null value.
    for (int n = 1; n <= int(rows.eventAmounts.size()); ++n)
        rows.eventAmounts[size_t(n - 1)] = fields.isNull(kwota(n))
                                               ? std::numeric_limits<double>::quiet_NaN()
                                               : fields.num(kwota(n));
    rows.event = m_writer.NewEventId();
    // Identifiers firstId .. firstId + MonthCount - 1 become the plan's rows, in period order.
    rows.firstId = nextPlanRows(m_year.context.MonthCount);
    rows.asset = asset.id;
    rows.rok = plan.rok;
    rows.kind = kind;
    rows.amounts = plan.amounts;
    rows.states = plan.marks;
    m_determined->push_back(rows);
}

namespace {

// Of two workstations determining one asset's plan of the year at once, the one that saves
// second finds the other's plan here, inside its save, and stores nothing.
void RefuseDeterminedTwice(Database& db, int rok, const std::vector<PlanWriter::PlannedKind>& plans)
{
    QList<qint64> ids;
    for (const PlanWriter::PlannedKind& p : plans)
        ids << p.asset;
    // Assets are queried in identifier order, in batches of kIdBatch, with one IN condition per
    // batch.
    ids = InIdOrder(ids);
    for (qsizetype from = 0; from < ids.size(); from += kIdBatch) {
        QVariantMap params{{QStringLiteral("rok"), rok},
                           {QStringLiteral("book"), EventType::BookPlan},
                           {QStringLiteral("tax"), EventType::TaxPlan}};
        const QString in =
            IdCondition(QStringLiteral("ID_SRODKA"), ids.mid(from, kIdBatch), &params);
        for (const Row& e : db.rows(QStringLiteral("SELECT ID_SRODKA, TYP FROM %1 WHERE TYP IN "
                                                   "(:book, :tax) AND LONG3 = :rok AND %2")
                                        .arg(tables::Events, in),
                                    params)) {
            const qint64 asset = e.integer(QStringLiteral("ID_SRODKA"));
            const Kind kind =
                e.integer(QStringLiteral("TYP")) == EventType::BookPlan ? Kind::Book : Kind::Tax;
            // Only a plan event of the same asset and kind in the year refuses the save; the other
            // kind's plan of that asset does not.
            for (const PlanWriter::PlannedKind& p : plans)
                if (p.asset == asset && p.kind == kind)
                    throw ConflictError(PlanExistsText(kind));
        }
    }
}

} // namespace

void PlanWriter::Finish()
{
    if (!m_determined || m_determined->empty())
        return;
    std::vector<PlannedKind> planned;
    for (const DeterminedRows& d : *m_determined)
        planned.push_back({d.asset, d.kind});
    // On the event set: the save makes its check before it writes this operation's own events.
    m_events.checkOnSave([planned, rok = m_year.context.Year](Database& db, RowSet&) {
        RefuseDeterminedTwice(db, rok, planned);
    });
    const int months = m_year.context.MonthCount;
    RowSet::ProducedRows rows;
    rows.columns = {QStringLiteral("ID"),           QStringLiteral("ID_SRODKA"),
                    QStringLiteral("ROK"),          QStringLiteral("MIESIAC"),
                    QStringLiteral("KWOTA"),        QStringLiteral("ID_WYDARZENIE"),
                    QStringLiteral("RODZAJ_AMORT"), QStringLiteral("UMORZENIE")};
    // One row per period of each plan.
    rows.count = qsizetype(m_determined->size()) * months;
    // A period's amount as computed, not rounded again; its state from the plan's marks.
    rows.fill = [plans = m_determined, months](qsizetype i, QVariantList& values) {
        // Row i belongs to plan i / months, period i % months + 1. Example: with 12 months, i 13
        // is plan 1, period 2, with identifier firstId + 1.
        const DeterminedRows& p = plans->at(size_t(i / months));
        const int period = int(i % months) + 1;
        values << p.firstId + period - 1 << p.asset << p.rok << period
               << p.amounts[size_t(period - 1)] << p.event << QString(kindCode(p.kind))
               << QString(determinedState(p.states[size_t(period - 1)]));
    };
    m_planRows.appendProduced(std::move(rows));

    // Their events, one per plan, made the same way.
    RowSet::ProducedRows events;
    events.columns = {
        QStringLiteral("ID"),       QStringLiteral("ID_SRODKA"),   QStringLiteral("TYP"),
        QStringLiteral("DATA"),     QStringLiteral("ID_OPERATOR"), QStringLiteral("NAZWAOP"),
        QStringLiteral("DOKUMENT"), QStringLiteral("KOMENTARZ"),   QStringLiteral("DATA1"),
        QStringLiteral("DATA2"),    QStringLiteral("DATA3"),       QStringLiteral("LONG1"),
        QStringLiteral("LONG3")};
    for (int n = 1; n <= 15; ++n)
        events.columns << kwota(n);
    events.count = qsizetype(m_determined->size());
    // The writer and the year are captured by value, so the fill works from copies taken now.
    events.fill = [plans = m_determined, writer = m_writer, year = m_year,
                   columns = events.columns](qsizetype i, QVariantList& values) {
        const DeterminedRows& p = plans->at(size_t(i));
        Row fields;
        fields.set(QStringLiteral("DATA1"), year.operationDate);
        fields.set(QStringLiteral("DATA2"), year.context.StartDate);
        fields.set(QStringLiteral("DATA3"), year.context.EndDate);
        fields.set(QStringLiteral("LONG1"), 0);
        fields.set(QStringLiteral("LONG3"), year.context.Year);
        for (int n = 1; n <= 15; ++n) {
            const double amount = p.eventAmounts[size_t(n - 1)];
            fields.set(kwota(n), std::isnan(amount) ? QVariant() : QVariant(amount));
        }
        // PlanEventRow builds the whole event row, and the values are pushed in the order of
        // events.columns.
        const Row event = writer.PlanEventRow(p.event, p.asset, p.eventType, fields);
        for (const QString& column : columns)
            values << event.value(column);
    };
    m_events.appendProduced(std::move(events));
    // After the reset, a later Finish does nothing until Determined runs again. The generators
    // still hold the plans through their own shared pointer.
    m_determined.reset();
}

void PlanWriter::Corrected(const PlanAsset& asset, Kind kind, const YearPlan& plan)
{
    Database& firm = m_run.firm();
    const int first = m_planRows.size();
    // The asset's rows of the kind and the working year are appended after index first, in period
    // order.
    m_planRows.load(firm, QStringLiteral("ID_SRODKA = :a AND RODZAJ_AMORT = :k AND ROK = :r"),
                    {{QStringLiteral("a"), asset.id},
                     {QStringLiteral("k"), QString(kindCode(kind))},
                     {QStringLiteral("r"), m_year.context.Year}},
                    QStringLiteral("MIESIAC, ID"));
    // A correction needs a stored plan of the year; without one it stops with a data error before
    // changing anything.
    if (m_planRows.size() == first)
        throw DataError(QStringLiteral("Brak planu amortyzacji środka %1 na rok %2.")
                            .arg(asset.name)
                            .arg(m_year.context.Year));
    std::optional<qint64> determination;
    int lastPeriod = 0;
    std::array<double, MaxPeriods> differences{};
    bool changed = false;
    // determination is the event of the first row, in period order, that has one. lastPeriod is
    // the last row's period even when that period is out of range; such rows are neither compared
    // nor updated.
    for (int i = first; i < m_planRows.size(); ++i) {
        const Row& stored = m_planRows.at(i);
        const int period = int(stored.integer(QStringLiteral("MIESIAC")));
        if (!determination && !stored.isNull(QStringLiteral("ID_WYDARZENIE")))
            determination = stored.integer(QStringLiteral("ID_WYDARZENIE"));
        lastPeriod = period;
        if (period < 1 || period > m_year.context.MonthCount)
            continue;
        const double amount = plan.amount(period);
        // Example: planned 120 over a stored 100 stores 120 and records a difference of 20 for the
        // period.
        const double diff = difference(amount, stored.num(QStringLiteral("KWOTA")));
        differences[size_t(period - 1)] = diff;
        changed = changed || diff != 0.0;
        Row edited;
        edited.set(QStringLiteral("KWOTA"), amount);
        edited.set(QStringLiteral("UMORZENIE"),
                   QString(QLatin1Char(plan.stored[size_t(period - 1)])));
        // Every in-range row gets the new amount and state, even when its difference is zero.
        m_planRows.update(i, edited);
    }
    const KindParameters& p = asset.kind(kind).parameters;
    // The correction event is written only when some amount changed. Its KWOTA slots hold the
    // per-period differences, and LONG1 holds the determination event or null.
    if (changed) {
        Row fields;
        fields.set(QStringLiteral("LONG1"), determination ? QVariant(*determination) : QVariant());
        fields.set(QStringLiteral("LONG2"), lastPeriod);
        fields.set(QStringLiteral("LONG3"), m_year.context.Year);
        fields.set(QStringLiteral("LONG4"), p.useMonths);
        fields.set(QStringLiteral("DATA1"), m_year.operationDate);
        fields.set(QStringLiteral("DATA2"), m_year.context.StartDate);
        for (int period = 1; period <= m_year.context.MonthCount; ++period)
            fields.set(kwota(period), differences[size_t(period - 1)]);
        m_writer.AddPlanEvent(m_events, asset.id,
                              kind == Kind::Book ? EventType::BookPlanCorrection
                                                 : EventType::TaxPlanCorrection,
                              fields);
    }
    // Without a determination event, or when it is not found, only the rows and the correction
    // event change.
    if (!determination)
        return;
    const int at = m_events.size();
    m_events.load(firm, QStringLiteral("ID = :id"), {{QStringLiteral("id"), *determination}});
    if (m_events.size() == at)
        return;
    // The loaded determination event is updated with the corrected value slots, the current user
    // and the current time.
    Row fields = CorrectedDeterminationSlots(m_year, asset, kind, plan, m_events.at(at));
    fields.set(QStringLiteral("ID_OPERATOR"), m_run.place().user.identifier);
    fields.set(QStringLiteral("NAZWAOP"), m_run.place().user.name);
    fields.set(QStringLiteral("DATA"), QDateTime::currentDateTime());
    m_events.update(at, fields);
}

} // namespace vorn
