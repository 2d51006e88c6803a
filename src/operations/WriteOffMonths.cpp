#include "operations/WriteOffMonths.h"

#include "common/Dates.h"
#include "common/Domain.h"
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

namespace vorn {

namespace {

int writeOffType(Kind kind)
{
    return kind == Kind::Book ? EventType::BookWriteOff : EventType::TaxWriteOff;
}

// The first planned period of year `rok`; null when none is left.
const PlanPeriod* firstPlanned(const QList<PlanPeriod>& plan, int rok)
{
    for (const PlanPeriod& p : plan)
        if (p.rok == rok && p.state == kPeriodPlanned)
            return &p;
    return nullptr;
}

// The fiscal year holding the date, the working year when no stored year does.
FiscalYearContext yearOf(const WriteOffCalendar& calendar, const QDate& d)
{
    const auto row = FiscalYearOf(calendar.years, d);
    return row ? FiscalYearContext::fromRow(*row) : calendar.year;
}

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
    const FiscalYearContext year = yearOf(calendar, d);
    const PlanPeriod* first = firstPlanned(asset.plan(kind), year.Year);
    return first && first->month == WriteOffPeriod(year, d);
}

} // namespace

bool WriteOffAsset::hasTax() const
{
    return HasTaxDepreciation(row);
}

bool WriteOffAsset::hasTaxStart() const
{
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
        if (!d.isValid() || SameMonth(e.date(QStringLiteral("DATA1")), d))
            return true;
    }
    return false;
}

const Row* WriteOffAsset::eventAfter(const QDate& d) const
{
    const QList<Row> later = MatchingEvents(events, AnyEventAfter(id, d));
    if (later.isEmpty())
        return nullptr;
    const qint64 newest = later.last().integer(QStringLiteral("ID"));
    for (const Row& e : events)
        if (e.integer(QStringLiteral("ID")) == newest)
            return &e;
    return nullptr;
}

QList<WriteOffAsset> ReadWriteOffAssets(Database& firm, const QList<qint64>& ids)
{
    const QList<qint64> ordered = InIdOrder(ids);
    QList<WriteOffAsset> out;
    out.reserve(ordered.size());
    for (qsizetype from = 0; from < ordered.size(); from += kIdBatch) {
        QVariantMap params;
        const QString in = IdParameters(ordered.mid(from, kIdBatch), &params);
        QHash<qint64, qsizetype> at;
        for (const Row& r :
             firm.rows(QStringLiteral("SELECT * FROM %1 WHERE ID IN (%2) ORDER BY ID")
                           .arg(tables::Assets, in),
                       params, FindTable(tables::Assets))) {
            WriteOffAsset a;
            a.id = r.integer(QStringLiteral("ID"));
            a.row = r;
            at.insert(a.id, out.size());
            out.append(std::move(a));
        }
        for (const Row& e :
             firm.rows(QStringLiteral("SELECT * FROM %1 WHERE ID_SRODKA IN (%2) ORDER BY ID")
                           .arg(tables::Events, in),
                       params, FindTable(tables::Events)))
            if (const auto i = at.constFind(e.integer(QStringLiteral("ID_SRODKA")));
                i != at.constEnd())
                out[*i].events.append(e);
        for (const Row& r : firm.rows(QStringLiteral("SELECT * FROM %1 WHERE ID_SRODKA IN (%2) "
                                                     "ORDER BY ROK, MIESIAC, ID")
                                          .arg(tables::PlanRows, in),
                                      params, FindTable(tables::PlanRows))) {
            const auto i = at.constFind(r.integer(QStringLiteral("ID_SRODKA")));
            const QChar kind = r.chr(QStringLiteral("RODZAJ_AMORT"));
            if (i == at.constEnd() || (kind != kBookKind && kind != kTaxKind))
                continue;
            PlanPeriod p{
                r.integer(QStringLiteral("ID")),           int(r.integer(QStringLiteral("ROK"))),
                int(r.integer(QStringLiteral("MIESIAC"))), r.num(QStringLiteral("KWOTA")),
                r.chr(QStringLiteral("UMORZENIE")),        r};
            (kind == kBookKind ? out[*i].bookPlan : out[*i].taxPlan).append(std::move(p));
        }
    }
    return out;
}

int WriteOffPeriod(const FiscalYearContext& year, const QDate& d)
{
    const int span = MonthSpan(year.StartDate, d);
    return span <= 0 ? 1 : span;
}

bool OneOffMonth(const KindParameters& kind, const QDate& d)
{
    const QDate& start = kind.start;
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
    if (asset.oneOff(kind))
        return {OneOffMonth(p, d) ? OneOffAmount(p) : 0.0, false};
    if (!asset.hasPlanOfYear(kind, calendar.year.Year))
        return {0.0, true};
    const PlanPeriod* row =
        asset.period(kind, calendar.year.Year, WriteOffPeriod(calendar.year, d));
    return {row ? RoundAmount(2, row->amount) : 0.0, false};
}

QDate NextWriteOffDate(const WriteOffAsset& asset, Kind kind, const WriteOffCalendar& calendar)
{
    if (asset.oneOff(kind))
        return asset.kind(kind).start;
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
    if (!plannedPeriod(asset, kind, d, calendar))
        return {kMonthWrong, false};
    if (!asset.writtenOffIn(kind, {})) {
        if (d.year() < p.start.year() || !firstPlannedMonth(asset, kind, d, calendar))
            return {kNotFirstMonth, false};
        return {kMonthCorrect, true};
    }
    const QDate next = NextWriteOffDate(asset, kind, calendar);
    if (!next.isValid() || d > next)
        return {kPreviousMonthMissing, false};
    return {kMonthCorrect, true};
}

bool IsValidWriteOffDate(const WriteOffAsset& asset, Kind kind, const QDate& d,
                         const WriteOffCalendar& calendar)
{
    if (asset.writtenOffIn(kind, d))
        return false;
    if (asset.writtenOffIn(kind, {})) {
        const QDate next = NextWriteOffDate(asset, kind, calendar);
        return plannedPeriod(asset, kind, d, calendar) && next.isValid() && d <= next;
    }
    const KindParameters p = asset.kind(kind);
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
    if (book.noPlan) {
        r.bookInfo = kNoPlan;
    } else {
        const MonthState s = MonthStatus(a, Kind::Book, d, calendar);
        r.bookInfo = s.text;
        r.bookOk = s.writable;
    }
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
    if (a.eventAfter(d)) {
        r.later = true;
        r.bookInfo = r.taxInfo = kLaterOperations;
        r.bookOk = r.taxOk = false;
    }
    return r;
}

} // namespace vorn
