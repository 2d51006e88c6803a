/*
 * Loads the assets due for a monthly write-off, with their events and plan periods, and decides
 * for each kind (book or tax) what amount a month carries and whether it may be written off.
 * ReadWriteOffAssets reads batches of identifiers, running three queries per batch: asset columns,
 * event columns, and plan periods of the working year or still planned. It attaches each event and
 * period to its asset by ID. The rule functions then work only on those WriteOffAsset values and a
 * WriteOffCalendar, without touching the database, and find a date's plan period through
 * WriteOffPeriod. One-off depreciation skips the plan and is tied to the start month or the next
 * one, and ListRow merges both kinds into one list row.
 */
#include "operations/WriteOffMonths.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/FiscalYear.h"
#include "common/Money.h"
#include "depreciation/DepreciationRules.h"
#include "operations/EventQueries.h"
#include "operations/EventWriter.h"
#include "operations/PlanAssets.h"
#include "operations/Preconditions.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

namespace vorn {

namespace {

// Any kind other than Book maps to the tax write-off type.
int writeOffType(Kind kind)
{
    return kind == Kind::Book ? EventType::BookWriteOff : EventType::TaxWriteOff;
}

// The first planned period of year `rok`; null when none is left.
const PlanPeriod* firstPlanned(const QList<PlanPeriod>& plan, int rok)
{
    // The plan comes in ROK, MIESIAC, ID order from the read, so the first match is the earliest
    // planned period of that year.
    for (const PlanPeriod& p : plan)
        if (p.rok == rok && p.state == kPeriodPlanned)
            return &p;
    return nullptr;
}

// The fiscal year holding the date, the working year when no stored year does.
FiscalYearContext yearOf(const WriteOffCalendar& calendar, const QDate& d)
{
    // A date outside every stored fiscal year falls back to the working year, so it never yields
    // an empty context.
    const auto row = FiscalYearOf(calendar.years, d);
    return row ? FiscalYearContext::fromRow(*row) : calendar.year;
}

// Looks the period up in the working year, not in the date's own year; a missing period or one no
// longer planned gives false.
bool plannedPeriod(const WriteOffAsset& asset, Kind kind, const QDate& d,
                   const WriteOffCalendar& calendar)
{
    const PlanPeriod* p = asset.period(kind, calendar.year.Year, WriteOffPeriod(calendar.year, d));
    return p && p->state == kPeriodPlanned;
}

// The first write-off of an asset goes into the first planned period of its year.
bool firstPlannedMonth(const WriteOffAsset& asset, Kind kind, const QDate& d,
                       const WriteOffCalendar& calendar)
{
    // Unlike plannedPeriod, the date's own fiscal year picks which year's first planned period is
    // compared, and the period number is also counted from that year's start.
    const FiscalYearContext year = yearOf(calendar, d);
    const PlanPeriod* first = firstPlanned(asset.plan(kind), year.Year);
    return first && first->month == WriteOffPeriod(year, d);
}

} // namespace

// Rebuilds the row with every plan column; a null kind or state becomes SQL null, so the save
// compares against exactly what was read.
Row PlanPeriod::stored() const
{
    Row r;
    r.set(QStringLiteral("ID"), id);
    r.set(QStringLiteral("ID_SRODKA"), asset);
    r.set(QStringLiteral("ROK"), qint64(rok));
    r.set(QStringLiteral("MIESIAC"), qint64(month));
    r.set(QStringLiteral("ID_WYDARZENIE"), event);
    r.set(QStringLiteral("KWOTA"), amount);
    r.set(QStringLiteral("RODZAJ_AMORT"), kind.isNull() ? QVariant() : QVariant(QString(kind)));
    r.set(QStringLiteral("UMORZENIE"), state.isNull() ? QVariant() : QVariant(QString(state)));
    return r;
}

bool WriteOffAsset::hasTax() const
{
    return HasTaxDepreciation(row);
}

bool WriteOffAsset::hasTaxStart() const
{
    // Both must hold: the stored start column is not null and the parsed parameters give a valid
    // date, so an unparsable start counts as no start.
    return !row.isNull(KindColumns::of(Kind::Tax).start) && kind(Kind::Tax).start.isValid();
}

bool WriteOffAsset::taxDepreciated() const
{
    return hasTax() && hasTaxStart();
}

bool WriteOffAsset::oneOff(Kind k) const
{
    return row.chr(KindColumns::of(k).method) == kMethodOneOff;
}

const PlanPeriod* WriteOffAsset::period(Kind k, int rok, int month) const
{
    // First match on year and period, whatever its state; with duplicate rows the earliest in
    // period order wins.
    for (const PlanPeriod& p : plan(k))
        if (p.rok == rok && p.month == month)
            return &p;
    return nullptr;
}

bool WriteOffAsset::hasPlanOfYear(Kind k, int rok) const
{
    for (const PlanPeriod& p : plan(k))
        if (p.rok == rok)
            return true;
    return false;
}

bool WriteOffAsset::writtenOffIn(Kind k, const QDate& d) const
{
    const int type = writeOffType(k);
    for (const Row& e : events) {
        if (e.integer(QStringLiteral("TYP")) != type)
            continue;
        // A null `d` matches any write-off of the kind; otherwise only one whose DATA1 is in the
        // same calendar month.
        if (!d.isValid() || SameMonth(e.date(QStringLiteral("DATA1")), d))
            return true;
    }
    return false;
}

const Row* WriteOffAsset::eventAfter(const QDate& d) const
{
    // Events are held in ID order, so the last match is the newest; the loop then finds that row
    // again in `events` because a pointer into the local `later` list would not outlive the
    // return.
    const QList<Row> later = MatchingEvents(events, AnyEventAfter(id, d));
    if (later.isEmpty())
        return nullptr;
    const qint64 newest = later.last().integer(QStringLiteral("ID"));
    for (const Row& e : events)
        if (e.integer(QStringLiteral("ID")) == newest)
            return &e;
    return nullptr;
}

namespace {

// What the write-off reads of an asset and writes back: its name and state and both kinds'
// depreciation fields. A change another workstation makes meanwhile to one of them fails
// the save; a change to the rest of the card does not stand in the write-off's way.
QStringList assetColumns()
{
    // Any column added here is both read and checked on save, so a concurrent change to it would
    // then fail the write-off.
    QStringList columns{QStringLiteral("ID"), QStringLiteral("OKRESLENIE"), QStringLiteral("KOD"),
                        QStringLiteral("DOTYCHCZAS_UMORZ"), QStringLiteral("POD_DOT_UMORZ")};
    for (Kind kind : {Kind::Book, Kind::Tax}) {
        const KindColumns& c = KindColumns::of(kind);
        columns << c.grossValue << c.accumulated << c.writeDowns << c.method << c.rate
                << c.coefficient << c.frequency << c.useMonths << c.start << c.oneOffAmount
                << c.oneOffMode;
    }
    return columns;
}

// The slots the write-off's rules read of the events (the year's write-offs, later events).
const QStringList kEventColumns{
    QStringLiteral("ID"),     QStringLiteral("ID_SRODKA"), QStringLiteral("TYP"),
    QStringLiteral("DATA1"),  QStringLiteral("DATA3"),     QStringLiteral("DATA4"),
    QStringLiteral("KWOTA1"), QStringLiteral("KWOTA5"),    QStringLiteral("KWOTA11")};

// Every column of a plan row: a period written off is saved against all it was read with.
const QStringList kPlanColumns{
    QStringLiteral("ID"),           QStringLiteral("ID_SRODKA"),     QStringLiteral("ROK"),
    QStringLiteral("MIESIAC"),      QStringLiteral("ID_WYDARZENIE"), QStringLiteral("KWOTA"),
    QStringLiteral("RODZAJ_AMORT"), QStringLiteral("UMORZENIE")};

// The rows of a query over the named columns, read by position: thousands of assets are
// read without describing every row's record again.
template <class Take>
void readRows(Database& firm, const QString& table, const QStringList& columns,
              const QString& where, const QString& order, const QVariantMap& params, Take take)
{
    // Only the fixed column lists and the WHERE text are spliced into the statement; the
    // identifier values travel as bound parameters.
    QSqlQuery q = firm.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                .arg(columns.join(QStringLiteral(", ")), table, where, order),
                            params);
    // The table definition supplies each column's type so the dialect can convert the raw value.
    const TableDef& def = *FindTable(table);
    QList<ColumnType> types;
    for (const QString& column : columns)
        types << def.column(column)->type;
    const SqlDialect& dialect = firm.dialect();
    const int n = int(columns.size());
    // Every row keeps its values beside one list of the column names, sorted as a row keeps
    // them: at[k] is the place in the statement of the k-th name.
    QList<int> at(n);
    // Index permutation: with columns {ID, TYP, DATA1} the sorted names are DATA1, ID, TYP and
    // `at` is {2, 0, 1}, so values are taken from positions 2, 0, 1.
    std::iota(at.begin(), at.end(), 0);
    std::sort(at.begin(), at.end(), [&](int a, int b) { return columns.at(a) < columns.at(b); });
    // One name list is shared by every row of the query instead of being copied per row.
    QExplicitlySharedDataPointer<RowColumns> names(new RowColumns);
    for (int k = 0; k < n; ++k)
        names->names << columns.at(at.at(k));
    while (q.next()) {
        QVariantList values;
        values.reserve(n);
        for (int k = 0; k < n; ++k)
            values << dialect.fromDb(q.value(at.at(k)), types.at(at.at(k)));
        take(Row(names, std::move(values)));
    }
}

} // namespace

QList<WriteOffAsset> ReadWriteOffAssets(Database& firm, const QList<qint64>& ids, int year)
{
    // Built once and reused by every later call.
    static const QStringList columns = assetColumns();
    const QList<qint64> ordered = InIdOrder(ids);
    QList<WriteOffAsset> out;
    out.reserve(ordered.size());
    // Each batch reuses one IN list and parameter map for all three queries, so an asset's events
    // and periods always arrive in the same batch as the asset.
    for (qsizetype from = 0; from < ordered.size(); from += kIdBatch) {
        QVariantMap params;
        const QString in = IdParameters(ordered.mid(from, kIdBatch), &params);
        // Maps an asset ID to its index in `out`; an identifier missing from the register gets no
        // entry, so its events and periods are dropped.
        QHash<qint64, qsizetype> at;
        readRows(firm, tables::Assets, columns, QStringLiteral("ID IN (%1)").arg(in),
                 QStringLiteral("ID"), params, [&](Row r) {
                     WriteOffAsset a;
                     a.id = r.integer(QStringLiteral("ID"));
                     a.row = std::move(r);
                     at.insert(a.id, out.size());
                     out.append(std::move(a));
                 });
        const QString ofAssets = QStringLiteral("ID_SRODKA IN (%1)").arg(in);
        readRows(firm, tables::Events, kEventColumns, ofAssets, QStringLiteral("ID"), params,
                 [&](Row e) {
                     if (const auto i = at.constFind(e.integer(QStringLiteral("ID_SRODKA")));
                         i != at.constEnd())
                         out[*i].events.append(std::move(e));
                 });
        // The periods of the working year, and those left planned in any year (the next
        // write-off may be due in one of them).
        QVariantMap planParams = params;
        planParams.insert(QStringLiteral("rok"), year);
        planParams.insert(QStringLiteral("u"), QString(kPeriodPlanned));
        // The read is positional: indexes 0 to 7 follow the order of kPlanColumns, so reordering
        // that list breaks the assignments below.
        QSqlQuery q = firm.exec(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND (ROK = :rok OR UMORZENIE = :u) ORDER "
                           "BY ROK, MIESIAC, ID")
                .arg(kPlanColumns.join(QStringLiteral(", ")), tables::PlanRows, ofAssets),
            planParams);
        while (q.next()) {
            PlanPeriod p;
            p.id = q.value(0).toLongLong();
            p.asset = q.value(1).toLongLong();
            p.rok = q.value(2).toInt();
            p.month = q.value(3).toInt();
            p.event = q.value(4).isNull() ? QVariant() : q.value(4);
            p.amount = q.value(5).toDouble();
            const QString kind = q.value(6).toString();
            const QString state = q.value(7).toString();
            // Only the first character is kept; an empty value becomes a null QChar.
            p.kind = kind.isEmpty() ? QChar() : kind.at(0);
            p.state = state.isEmpty() ? QChar() : state.at(0);
            const auto i = at.constFind(p.asset);
            // Periods of an asset outside this batch, or of a kind other than book or tax, are
            // skipped.
            if (i == at.constEnd() || (p.kind != kBookKind && p.kind != kTaxKind))
                continue;
            (p.kind == kBookKind ? out[*i].bookPlan : out[*i].taxPlan).append(std::move(p));
        }
    }
    return out;
}

int WriteOffPeriod(const FiscalYearContext& year, const QDate& d)
{
    const int span = MonthSpan(year.StartDate, d);
    // Non-positive spans are clamped, so a date before the year start is also period 1.
    return span <= 0 ? 1 : span;
}

bool OneOffMonth(const KindParameters& kind, const QDate& d)
{
    const QDate& start = kind.start;
    // The month must be in the start's calendar year: with a December start only December
    // qualifies, since month 13 never occurs and January belongs to another year.
    if (!start.isValid() || !d.isValid() || d.year() != start.year())
        return false;
    return d.month() == start.month() || d.month() == start.month() + 1;
}

double OneOffAmount(const KindParameters& kind)
{
    // What accumulated depreciation already covers is not written off a second time.
    return RemainingToDepreciate(kind);
}

PlannedMonth PlannedAmount(const WriteOffAsset& asset, Kind kind, const QDate& d,
                           const WriteOffCalendar& calendar)
{
    const KindParameters p = asset.kind(kind);
    // A one-off kind never reports noPlan; it shows everything remaining in the qualifying months
    // and 0 otherwise.
    if (asset.oneOff(kind))
        return {OneOffMonth(p, d) ? OneOffAmount(p) : 0.0, false};
    // noPlan only when the working year has no period of the kind at all.
    if (!asset.hasPlanOfYear(kind, calendar.year.Year))
        return {0.0, true};
    const PlanPeriod* row =
        asset.period(kind, calendar.year.Year, WriteOffPeriod(calendar.year, d));
    // The period's amount is used whatever its state, rounded to two decimals; a year with periods
    // but none at this number gives 0.
    return {row ? RoundAmount(2, row->amount) : 0.0, false};
}

QDate NextWriteOffDate(const WriteOffAsset& asset, Kind kind, const WriteOffCalendar& calendar)
{
    if (asset.oneOff(kind))
        return asset.kind(kind).start;
    // Periods are in year then month order, so this takes the earliest planned period of any year;
    // if it cannot be placed in a calendar month the result is null and later periods are not
    // tried.
    for (const PlanPeriod& p : asset.plan(kind)) {
        if (p.state != kPeriodPlanned)
            continue;
        const auto ym = PeriodMonth(calendar.years, p.month, p.rok);
        if (!ym)
            return {};
        return MonthBounds(QDate(ym->year, ym->month, 1)).last;
    }
    return {};
}

MonthState MonthStatus(const WriteOffAsset& asset, Kind kind, const QDate& d,
                       const WriteOffCalendar& calendar)
{
    const KindParameters p = asset.kind(kind);
    // A one-off is never writable here: it is ended once fully depreciated or once any write-off
    // of the kind exists.
    if (asset.oneOff(kind)) {
        if (IsFullyDepreciated(p) || asset.writtenOffIn(kind, {}))
            return {kDepreciationEnded, false};
        if (!OneOffMonth(p, d))
            return {kMonthWrong, false};
        // Written by the one-off path when the list is confirmed, not as a planned month.
        return {kMonthCorrect, false};
    }
    // A month written off has no planned period left: it is told as done, not as wrong.
    if (asset.writtenOffIn(kind, d))
        return {kMonthDone, false};
    // Checked after the done case, so a written-off month (no longer planned) reads as done rather
    // than wrong.
    if (!plannedPeriod(asset, kind, d, calendar))
        return {kMonthWrong, false};
    if (!asset.writtenOffIn(kind, {})) {
        // The first write-off must not fall before the start year and must land in the first
        // planned period of the date's fiscal year.
        if (d.year() < p.start.year() || !firstPlannedMonth(asset, kind, d, calendar))
            return {kNotFirstMonth, false};
        return {kMonthCorrect, true};
    }
    const QDate next = NextWriteOffDate(asset, kind, calendar);
    // Later write-offs may not skip ahead: if the earliest planned period left ends on the last
    // day of its month, any later date means an earlier month was not written off.
    if (!next.isValid() || d > next)
        return {kPreviousMonthMissing, false};
    return {kMonthCorrect, true};
}

bool IsValidWriteOffDate(const WriteOffAsset& asset, Kind kind, const QDate& d,
                         const WriteOffCalendar& calendar)
{
    // Mirrors MonthStatus as a yes/no, but a later write-off also needs a planned period at the
    // date's number.
    if (asset.writtenOffIn(kind, d))
        return false;
    if (asset.writtenOffIn(kind, {})) {
        const QDate next = NextWriteOffDate(asset, kind, calendar);
        return plannedPeriod(asset, kind, d, calendar) && next.isValid() && d <= next;
    }
    const KindParameters p = asset.kind(kind);
    // The start date is checked only before the first write-off of the kind.
    if (!p.start.isValid() || d.year() < p.start.year())
        return false;
    if (asset.oneOff(kind))
        return OneOffMonth(p, d);
    return firstPlannedMonth(asset, kind, d, calendar);
}

WriteOffRow ListRow(const WriteOffAsset& a, const QDate& d, const WriteOffCalendar& calendar)
{
    WriteOffRow r;
    r.id = a.id;
    r.name = a.name();
    const PlannedMonth book = PlannedAmount(a, Kind::Book, d, calendar);
    r.book = book.amount;
    // Without a plan of the year the status check is skipped and bookOk stays false.
    if (book.noPlan) {
        r.bookInfo = kNoPlan;
    } else {
        const MonthState s = MonthStatus(a, Kind::Book, d, calendar);
        r.bookInfo = s.text;
        r.bookOk = s.writable;
    }
    // Without tax depreciation the tax amount stays 0 and taxOk stays false.
    if (!a.taxDepreciated()) {
        r.taxInfo = kNoTaxDepreciation;
    } else {
        const PlannedMonth tax = PlannedAmount(a, Kind::Tax, d, calendar);
        r.tax = tax.amount;
        if (tax.noPlan) {
            r.taxInfo = kNoPlan;
        } else {
            const MonthState s = MonthStatus(a, Kind::Tax, d, calendar);
            r.taxInfo = s.text;
            r.taxOk = s.writable;
        }
    }
    // A later event overrides every status already set for both kinds, including a no-plan text.
    if (a.eventAfter(d)) {
        r.later = true;
        r.bookInfo = r.taxInfo = kLaterOperations;
        r.bookOk = r.taxOk = false;
    }
    return r;
}

} // namespace vorn
