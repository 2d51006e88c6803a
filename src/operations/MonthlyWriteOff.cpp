/*
 * Runs one monthly write-off of the assets' book and tax plans as a sequence of calls on one
 * object. Begin checks the right and the assets and keeps those that passed. proposedDate and
 * ConfirmDate read those assets once, on first use, and propose or check a date. ConfirmDate then
 * fills the list rows for the assets the date suits. Write or WriteAll turn the chosen rows into
 * plans, and write collects every event, asset row and plan-period row into row sets stored in one
 * save, optionally with an accounting order. Written assets leave the list, and the run's locks
 * are released once the list is empty.
 */
#include "operations/MonthlyWriteOff.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Messages.h"
#include "common/OperationRights.h"
#include "depreciation/DepreciationRules.h"
#include "operations/DepreciationChecks.h"
#include "operations/EventWriter.h"
#include "operations/OperationChecks.h"
#include "operations/OperationOrder.h"
#include "store/BitSelect.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QDateTime>
#include <QSet>

namespace vorn {

namespace {

// Every loop over the kinds visits book before tax, so a plan's book event is always added before
// its tax event.
constexpr Kind kKinds[] = {Kind::Book, Kind::Tax};

// An invalid date stands for "none yet", so the first valid date wins: earlier(invalid, 31 March)
// gives 31 March, and earlier(31 March, 28 February) gives 28 February.
QDate earlier(const QDate& a, const QDate& b)
{
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return std::min(a, b);
}

// The one-off write-off is due: nothing written yet, something left, the right month.
bool oneOffDue(const WriteOffAsset& a, Kind kind, const QDate& d)
{
    const KindParameters p = a.kind(kind);
    return !IsFullyDepreciated(p) && !a.writtenOffIn(kind, {}) && OneOffMonth(p, d);
}

// The kind's plan periods of the working year at the position of their period, as the
// event writer takes the period of the write-off date; only that period's row is filled,
// the write-off reads no other.
QList<Row> periodRows(const WriteOffAsset& a, Kind kind, const FiscalYearContext& year,
                      const QDate& date)
{
    // One empty row per month of the working year. With 12 months and a date in the third period,
    // only rows[2] is filled, from the plan period of that year with month 3. The range test keeps
    // the index inside the list.
    QList<Row> rows(year.MonthCount);
    const int month = year.periodOf(date);
    for (const PlanPeriod& p : a.plan(kind))
        if (p.rok == year.Year && p.month == month && p.month >= 1 && p.month <= year.MonthCount)
            rows[p.month - 1] = p.stored();
    return rows;
}

// MarkPlanRowsDone: the periods an event took its amount from are written off, saved against
// their rows as read.
void markPlanRowsDone(RowSet& planRows, const QList<Row>& periods, TBitSelect& writtenOff)
{
    const QString id = QStringLiteral("ID");
    // The empty rows (no ID) and periods whose bit the writer did not set in writtenOff are
    // skipped.
    for (const Row& period : periods) {
        if (period.isNull(id) || writtenOff.Get(int(period.integer(id))) != 1)
            continue;
        const int i = planRows.adopt(period);
        planRows.setValue(i, QStringLiteral("UMORZENIE"), QString(kPeriodWrittenOff));
    }
}

// The latest DATA1 of the asset's events dated after `d`.
QDate lastOperation(const WriteOffAsset& a, const QDate& d)
{
    // When no event is dated after `d`, `d` itself is returned.
    QDate last;
    for (const Row& e : a.events) {
        const QDate when = e.date(QStringLiteral("DATA1"));
        if (when.isValid() && when > d && (!last.isValid() || when > last))
            last = when;
    }
    return last.isValid() ? last : d;
}

} // namespace

MonthlyWriteOff::MonthlyWriteOff(Workplace& place, ProgressSink* progress)
    : m_place(place), m_run(place, progress)
{
}

MonthlyWriteOff::~MonthlyWriteOff() = default;

QList<qint64> MonthlyWriteOff::Begin(qint64 current, const QList<qint64>& marked)
{
    // Without the right, nothing passes and the caller gets an empty list.
    if (!m_run.HasRight(OperationRight::WriteOff))
        return {};
    // Nothing marked means single mode: only the current asset is checked, and the later steps
    // show no progress for it. A failing current asset yields an empty list; for marked assets,
    // only those that passed are returned.
    m_single = marked.isEmpty();
    QList<qint64> passed;
    if (m_single) {
        if (!CheckDepreciationAsset(m_run, current, false))
            return {};
        passed << current;
    } else {
        passed = CheckDepreciationAssets(m_run, marked);
    }
    // The calendar gets the working year and the firm's fiscal years, which NextWriteOffDate,
    // IsValidWriteOffDate and ListRow read.
    m_calendar.year = m_place.year;
    m_calendar.years.setRows(m_run.years().fiscalYears());
    m_passed = passed;
    // Clearing the flag makes assets() reread the rows for the new set.
    m_loaded = false;
    return passed;
}

const QList<WriteOffAsset>& MonthlyWriteOff::assets()
{
    // Read once the assets are locked, as the date window needs them.
    if (!m_loaded) {
        // asset() depends on these rows being in ID order.
        m_assets = ReadWriteOffAssets(m_place.firm, m_passed, m_place.year.Year);
        m_loaded = true;
    }
    return m_assets;
}

const WriteOffAsset* MonthlyWriteOff::asset(qint64 id) const
{
    // The assets are in identifier order.
    const auto it = std::lower_bound(m_assets.cbegin(), m_assets.cend(), id,
                                     [](const WriteOffAsset& a, qint64 v) { return a.id < v; });
    return it != m_assets.cend() && it->id == id ? &*it : nullptr;
}

QDate MonthlyWriteOff::proposedDate()
{
    if (!m_single)
        m_run.ProgressStart(kWriteOffCaption, QStringLiteral("Trwa wyliczanie daty umorzenia..."),
                            int(m_passed.size()));
    QDate proposed;
    for (const WriteOffAsset& a : assets()) {
        if (!m_single)
            m_run.ProgressAsset(a.name());
        // Assets the run has refused take no part in the date.
        if (m_run.refused(a.id))
            continue;
        for (Kind kind : kKinds) {
            // The tax kind counts only for tax-depreciated assets, and fully depreciated kinds add
            // nothing. The result is the earliest next date over all assets and kinds, and stays
            // null when none is found.
            if (kind == Kind::Tax && !a.taxDepreciated())
                continue;
            if (IsFullyDepreciated(a.kind(kind)))
                continue;
            proposed = earlier(proposed, NextWriteOffDate(a, kind, m_calendar));
        }
    }
    if (!m_single)
        m_run.ProgressFinish();
    return proposed;
}

bool MonthlyWriteOff::ConfirmDate(const QDate& date)
{
    UserMessages& m = m_run.messages();
    if (!date.isValid()) {
        m.error(kBadDate);
        return false;
    }
    if (date < m_place.year.StartDate || date > m_place.year.EndDate) {
        m.error(kWriteOffDateOutsideYear);
        return false;
    }
    // InClosedMonth rereads the stored closed-to date before it compares.
    if (InClosedMonth(m_place, date)) {
        m.error(kDateInClosedMonth);
        return false;
    }
    if (!m_single)
        m_run.ProgressStart(kWriteOffCaption,
                            QStringLiteral("Trwa sprawdzanie poprawności daty..."),
                            int(m_passed.size()));
    QList<qint64> selection;
    for (const WriteOffAsset& a : assets()) {
        if (!m_single)
            m_run.ProgressAsset(a.name());
        if (m_run.refused(a.id))
            continue;
        // An asset is kept when the date suits either its book or its tax kind.
        if (IsValidWriteOffDate(a, Kind::Book, date, m_calendar) ||
            IsValidWriteOffDate(a, Kind::Tax, date, m_calendar))
            selection << a.id;
    }
    if (!m_single)
        m_run.ProgressFinish();
    if (selection.isEmpty()) {
        // A date that suits none of the assets is told, for a selection as for one asset.
        m.error(kWrongWriteOffDate);
        return false;
    }
    m_selection = selection;
    m_date = date;
    if (m_place.lastOperationDate)
        *m_place.lastOperationDate = date;
    // Rebuilds m_rows from scratch, so confirming another date replaces the list.
    fillRows();
    return true;
}

void MonthlyWriteOff::fillRows()
{
    m_rows.clear();
    m_run.ProgressStart(kWriteOffListCaption,
                        QStringLiteral("Trwa korekta daty umorzenia dla środków trwałych..."),
                        int(m_selection.size()));
    for (qint64 id : std::as_const(m_selection)) {
        // Every ID in m_selection came from assets(), so the lookup finds it.
        const WriteOffAsset& a = *asset(id);
        m_run.ProgressAsset(a.name());
        m_rows << ListRow(a, m_date, m_calendar);
    }
    m_run.ProgressFinish();
}

WriteOffOutcome MonthlyWriteOff::WriteAll()
{
    QList<qint64> all;
    // Rows flagged later are still dropped by Write.
    for (const WriteOffRow& r : std::as_const(m_rows))
        all << r.id;
    return Write(all);
}

WriteOffOutcome MonthlyWriteOff::Write(const QList<qint64>& selected, std::optional<qint64> current)
{
    QList<Plan> plans;
    // Rows are visited in list order. A one-off kind is due only if oneOffDue holds at the list's
    // date; other kinds take the row's bookOk/taxOk. A row that gives neither kind gets no plan
    // and stays in the list.
    if (!selected.isEmpty()) {
        const QSet<qint64> chosen(selected.cbegin(), selected.cend());
        for (const WriteOffRow& r : std::as_const(m_rows)) {
            if (!chosen.contains(r.id) || r.later)
                continue;
            const WriteOffAsset& a = *asset(r.id);
            const bool book = a.oneOff(Kind::Book) ? oneOffDue(a, Kind::Book, m_date) : r.bookOk;
            const bool tax =
                a.hasTax() && (a.oneOff(Kind::Tax) ? oneOffDue(a, Kind::Tax, m_date) : r.taxOk);
            if (book || tax)
                plans << Plan{&a, book, tax};
        }
    } else if (current) {
        // With nothing selected, only the current row is written. An asset that is not loaded
        // gives an empty outcome.
        const WriteOffAsset* a = asset(*current);
        if (!a)
            return {};
        // An event dated after the write-off date refuses the row. The message names the latest
        // such event, and nothing is written.
        if (a->eventAfter(m_date)) {
            m_run.messages().information(
                QStringLiteral("Data operacji poprzedza datę kolejnych wydarzeń.") +
                QStringLiteral("\r\n") + QStringLiteral("Data ostatniej operacji : ") +
                FormatDate(lastOperation(*a, m_date)));
            WriteOffOutcome out;
            out.refused = true;
            return out;
        }
        // Outside the list, a kind that is not one-off is rechecked with IsValidWriteOffDate at
        // the list's date.
        auto due = [&](Kind kind) {
            return a->oneOff(kind) ? oneOffDue(*a, kind, m_date)
                                   : IsValidWriteOffDate(*a, kind, m_date, m_calendar);
        };
        const bool book = due(Kind::Book);
        const bool tax = a->taxDepreciated() && due(Kind::Tax);
        if (book || tax)
            plans << Plan{a, book, tax};
    }
    return write(plans);
}

bool MonthlyWriteOff::saveWithOrder(RowSet& events, RowSet& assets, RowSet& planRows,
                                    WriteOffOutcome& out)
{
    // Without an offer, SaveWithOrder builds the firm's own order offer (template 5) and saves the
    // three sets. The outcome keeps the order it reports.
    if (!m_order) {
        // The firm's own order offer, answered as the run's front end set it.
        const OperationOrder order{kWriteOffTemplate, kWriteOffDone, m_date, &events, &assets};
        const OrderedSave saved = SaveWithOrder(m_run, order, {&assets, &events, &planRows});
        out.order = saved.order;
        return saved.saved;
    }
    // An offer that returns false stops the write-off before anything is stored. The offer's own
    // sets join the same save, and Saved runs only after that save succeeds.
    if (!m_order->Offer(kWriteOffDone, events, assets, m_date))
        return false;
    QList<RowSet*> sets{&assets, &events, &planRows};
    sets += m_order->sets();
    if (!SaveOperation(m_run.firm(), sets, true, false, m_run.messages()))
        return false;
    m_order->Saved();
    return true;
}

WriteOffOutcome MonthlyWriteOff::write(const QList<Plan>& plans)
{
    WriteOffOutcome out;
    if (plans.isEmpty()) {
        // Nothing written: the list is finished only if it was already empty.
        out.finished = m_rows.isEmpty();
        return out;
    }
    Database& firm = m_place.firm;
    // One event per written kind: three plans, two of them with tax, give five events. The counter
    // yields a block of that many numbers starting at `next`. The writer's generator hands them
    // out in order and asks the counter one at a time only if it needs more.
    int count = 0;
    for (const Plan& p : plans)
        count += int(p.book) + int(p.tax);
    qint64 next = NextNumbers(firm, Counter::Events, count);
    const qint64 end = next + count;

    RowSet assets(tables::Assets), events(tables::Events), planRows(tables::PlanRows);
    // The writer sets the bits here, and markPlanRowsDone reads them.
    TBitSelect writtenOff; // bstUmorzenia: the plan periods written off
    EventWriter writer(
        PlanYear::make(m_calendar.years.fiscalYears(), m_place.year.Year, m_date),
        EventUser{m_place.user.identifier, m_place.user.name},
        [&] { return next < end ? next++ : NextNumber(firm, Counter::Events); },
        EventSelections{&m_run.toPost, &writtenOff, nullptr, nullptr},
        [now = QDateTime::currentDateTime()] { return now; }); // one moment for the whole save
    for (const Plan& p : plans) {
        const WriteOffAsset& a = *p.asset;
        // As read when the list was filled: a change made meanwhile elsewhere fails the save.
        assets.adopt(a.row);
        const AssetEvents parsed = AssetEvents::fromRows(a.events);
        for (Kind kind : kKinds) {
            if (!(kind == Kind::Book ? p.book : p.tax))
                continue;
            EventDialog dialog;
            dialog.operationDate = m_date;
            // A one-off write-off takes the whole rest and gets no plan rows. Other write-offs get
            // only the row of the date's period.
            dialog.wholeRest = a.oneOff(kind);
            EventSources sources;
            sources.storedAsset = a.row;
            sources.assetEvents = a.events;
            sources.parsedEvents = parsed;
            if (!dialog.wholeRest)
                sources.planRows = periodRows(a, kind, m_place.year, m_date);
            writer.AddEvent(events, assets, a.id,
                            kind == Kind::Book ? EventType::BookWriteOff : EventType::TaxWriteOff,
                            dialog, sources);
            // Queues the periods this event used, marked as written off, for the same save.
            markPlanRowsDone(planRows, sources.planRows, writtenOff);
        }
    }

    // A failed save leaves m_rows and out.saved untouched, so the list can be confirmed again.
    if (!saveWithOrder(events, assets, planRows, out))
        return out;

    out.saved = true;
    out.events = count;
    QSet<qint64> written;
    written.reserve(plans.size());
    out.written.reserve(plans.size());
    for (const Plan& p : plans) {
        written.insert(p.asset->id);
        out.written << p.asset->id;
    }
    // Assets without a plan keep their rows.
    m_rows.removeIf([&](const WriteOffRow& r) { return written.contains(r.id); });
    out.finished = m_rows.isEmpty();
    // The locks stay while rows are left to confirm; the finished list lets them go.
    if (out.finished)
        Close();
    return out;
}

void MonthlyWriteOff::Close()
{
    m_run.ReleaseLocks();
}

QList<qint64> AssetsAcceptedByYearEnd(Database& firm, const FiscalYearContext& year)
{
    QList<qint64> ids;
    const QList<Row> rows = firm.rows(
        QStringLiteral("SELECT ID FROM %1 a WHERE KOD = :p AND EXISTS (SELECT 1 FROM %2 e "
                       "WHERE e.ID_SRODKA = a.ID AND e.TYP = :t AND e.DATA1 <= :end) ORDER BY ID")
            .arg(tables::Assets, tables::Events),
        {{QStringLiteral("p"), QString(kAssetAccepted)},
         {QStringLiteral("t"), EventType::Acceptance},
         {QStringLiteral("end"), year.EndDate}});
    for (const Row& r : rows)
        ids << r.integer(QStringLiteral("ID"));
    return ids;
}

} // namespace vorn
