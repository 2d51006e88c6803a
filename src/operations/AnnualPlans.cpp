/*
 * Builds and saves one year's depreciation plans, book and tax, for a set of assets, either
 * determining new plans or correcting stored ones. Determine computes each plan with
 * ComputeYearPlan, while LoadStored rebuilds plans from stored plan rows. Both fill the book and
 * tax sheets and skip kinds the run excludes. Save and SaveAll choose which assets and kinds to
 * write. write then checks each plan against the value left, passes the remaining ones to
 * PlanWriter in one save (or into sets given by LeaveCommitToCaller), removes them from the sheets
 * and releases their locks. Cancel asks first, then releases every plan lock.
 */
#include "operations/AnnualPlans.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "depreciation/DepreciationRules.h"
#include "depreciation/YearPlan.h"
#include "operations/OperationRun.h"
#include "operations/PlanWriter.h"
#include "register/AssetCardViews.h"
#include "register/AssetFields.h"
#include "store/Database.h"
#include "store/SaveOperation.h"
#include "store/Workplace.h"

#include <QLocale>
#include <algorithm>

namespace vorn {

namespace {

// Book first, then tax: every loop over kinds, and so the sheets and writes, follows this order.
constexpr Kind kKinds[] = {Kind::Book, Kind::Tax};

QChar kindCode(Kind kind)
{
    // The one-character kind code used in stored plan rows and for plan locks.
    return kind == Kind::Book ? kBookKind : kTaxKind;
}

Kind other(Kind kind)
{
    return kind == Kind::Book ? Kind::Tax : Kind::Book;
}

QString number(double value)
{
    // Two decimals in Polish form, with a comma as the decimal separator; for example, 12.5
    // becomes 12,50.
    return QLocale(QLocale::Polish).toString(value, 'f', 2);
}

QString exceedsValue(Kind kind)
{
    return kind == Kind::Book
               ? QStringLiteral("- suma planowanych umorzeń przekracza wartość księgową środka")
               : QStringLiteral("- suma planowanych umorzeń przekracza wartość podatkową środka");
}

} // namespace

QString RomanMonth(int month)
{
    static const char* const numerals[] = {"I",   "II",   "III", "IV", "V",  "VI",
                                           "VII", "VIII", "IX",  "X",  "XI", "XII"};
    // Months outside 1 to 12 give an empty string.
    return month >= 1 && month <= 12 ? QString::fromLatin1(numerals[month - 1]) : QString();
}

// Both sheets are sized by the plan year's month count.
AnnualPlans::AnnualPlans(OperationRun& run, PlanMode mode, PlanYear year)
    : m_run(run), m_mode(mode), m_year(std::move(year)),
      m_book(Kind::Book, m_year.context.MonthCount), m_tax(Kind::Tax, m_year.context.MonthCount)
{
}

AnnualPlans::~AnnualPlans() = default;

QString AnnualPlans::caption() const
{
    return m_mode == PlanMode::Determination ? QStringLiteral("PLANY ROCZNE - [WYZNACZANIE]")
                                             : QStringLiteral("PLANY ROCZNE - [KOREKTA]");
}

// Tax is excluded for a known asset without tax depreciation. Otherwise the run's planB or planP
// bitset decides, where 1 excludes.
bool AnnualPlans::excluded(Kind kind, qint64 asset) const
{
    if (kind == Kind::Tax) {
        const PlanAsset* a = this->asset(asset);
        if (a && !a->hasTax)
            return true;
    }
    TBitSelect& set = kind == Kind::Book ? m_run.planB : m_run.planP;
    return set.Get(int(asset)) == 1;
}

double AnnualPlans::opening(qint64 asset, Kind kind) const
{
    // Keyed by asset and kind; 0 when no adjustment was set.
    return m_openings.value({asset, char(kind)}, 0.0);
}

void AnnualPlans::SetOpeningAdjustment(qint64 asset, Kind kind, double amount)
{
    // Replaces any earlier amount. It affects only a later Determine and the writes of determined
    // plans.
    m_openings.insert({asset, char(kind)}, amount);
}

void AnnualPlans::Determine(const QList<PlanAsset>& assets)
{
    m_book.clear();
    m_tax.clear();
    m_assets = assets;
    m_assetIndex.clear();
    for (int i = 0; i < m_assets.size(); ++i)
        m_assetIndex.insert(m_assets.at(i).id, i);
    // Two progress steps per asset, one per kind, ticked even for excluded kinds.
    m_run.ProgressStart(QStringLiteral("Wyznaczanie planów amortyzacji"), {},
                        int(2 * m_assets.size()));
    for (const PlanAsset& a : std::as_const(m_assets)) {
        for (Kind kind : kKinds) {
            m_run.ProgressAsset(a.name);
            if (excluded(kind, a.id))
                continue;
            AssetKindInput in;
            in.kind = kind;
            in.assetId = a.id;
            in.name = a.name;
            in.current = a.kind(kind).parameters;
            // For a fresh determination the stored parameters are taken to be the current ones.
            in.stored = in.current;
            in.events = a.events;
            in.openingAdjustment = opening(a.id, kind);
            // Sheets get plans in the order of the given assets.
            sheet(kind).append(ComputeYearPlan(m_year, in));
        }
    }
    m_run.ProgressFinish();
}

void AnnualPlans::LoadStored(const QList<PlanAsset>& assets)
{
    m_book.clear();
    m_tax.clear();
    m_assets = assets;
    m_assetIndex.clear();
    QList<qint64> ids;
    for (int i = 0; i < m_assets.size(); ++i) {
        m_assetIndex.insert(m_assets.at(i).id, i);
        ids << m_assets.at(i).id;
    }
    // Batches of ascending identifiers: the ranges they are read by never overlap.
    std::sort(ids.begin(), ids.end());
    const FiscalYearContext& context = m_year.context;
    const int n = context.MonthCount;
    for (qsizetype from = 0; from < ids.size(); from += kIdBatch) {
        // Every batch reads the plan year, bound as the rok parameter.
        QVariantMap params{{QStringLiteral("rok"), context.Year}};
        const QString in =
            IdCondition(QStringLiteral("ID_SRODKA"), ids.mid(from, kIdBatch), &params);
        QHash<QPair<qint64, char>, YearPlan> plans;
        // Rows arrive ordered by asset, kind, month and ID, so a duplicated month is overwritten
        // by its later row.
        const QList<Row> rows = m_run.firm().rows(
            QStringLiteral("SELECT ID_SRODKA, RODZAJ_AMORT, MIESIAC, KWOTA, UMORZENIE FROM %1 "
                           "WHERE ROK = :rok AND %2 ORDER BY ID_SRODKA, "
                           "RODZAJ_AMORT, MIESIAC, ID")
                .arg(tables::PlanRows, in),
            params);
        for (const Row& r : rows) {
            const qint64 id = r.integer(QStringLiteral("ID_SRODKA"));
            const QChar code = r.chr(QStringLiteral("RODZAJ_AMORT"));
            const Kind kind = code == kTaxKind ? Kind::Tax : Kind::Book;
            const PlanAsset* a = asset(id);
            // Rows of unknown assets, unknown kind codes or excluded kinds are skipped.
            if (!a || (code != kBookKind && code != kTaxKind) || excluded(kind, id))
                continue;
            auto it = plans.find({id, char(kind)});
            // The first row of an asset and kind creates its plan from the current parameters.
            // Months marked as write-off follow IsWriteOffMonth for each period.
            if (it == plans.end()) {
                const KindParameters& p = a->kind(kind).parameters;
                YearPlan plan;
                plan.assetId = id;
                plan.name = a->name;
                plan.rok = context.Year;
                plan.monthCount = n;
                plan.grossValue = p.grossValue;
                plan.startAccumulated = p.accumulated;
                // Value left, computed in long double before being narrowed back to double.
                plan.remaining = double(static_cast<long double>(p.grossValue) - p.accumulated);
                plan.stored.fill('0');
                plan.marks.fill(PeriodMark::None);
                for (int period = 1; period <= n; ++period) {
                    const YearMonth ym = m_year.periodMonth(period);
                    if (IsWriteOffMonth(context, p, ym.month, ym.year))
                        plan.marks[size_t(period - 1)] = PeriodMark::WriteOff;
                }
                it = plans.insert({id, char(kind)}, plan);
            }
            const int period = int(r.integer(QStringLiteral("MIESIAC")));
            // A row outside periods 1 to n is skipped, but the plan it started remains.
            if (period < 1 || period > n)
                continue;
            it->amounts[size_t(period - 1)] = r.num(QStringLiteral("KWOTA"));
            const QChar state = r.chr(QStringLiteral("UMORZENIE"));
            // A missing state is stored as '0', the same as the default fill.
            it->stored[size_t(period - 1)] = state.isNull() ? '0' : char(state.toLatin1());
        }
        // In identifier order, as the sheets keep them.
        for (qint64 id : ids.mid(from, kIdBatch))
            for (Kind kind : kKinds)
                if (const auto it = plans.constFind({id, char(kind)}); it != plans.constEnd())
                    sheet(kind).append(*it);
    }
}

// With caller sets, write neither saves, cancels nor releases locks; the caller commits. Only the
// events pointer decides this.
void AnnualPlans::LeaveCommitToCaller(RowSet* events, RowSet* planRows)
{
    m_callerEvents = events;
    m_callerPlanRows = planRows;
}

bool AnnualPlans::pageShown(Kind kind) const
{
    return !sheet(kind).isEmpty();
}

const PlanAsset* AnnualPlans::asset(qint64 id) const
{
    const int i = m_assetIndex.value(id, -1);
    // Unknown identifiers give nullptr.
    return i < 0 ? nullptr : &m_assets.at(i);
}

QString AnnualPlans::periodTitle(int period) const
{
    const YearMonth ym = m_year.periodMonth(period);
    // A period falling in month 3 gives "III/" followed by its year.
    return RomanMonth(ym.month) + QLatin1Char('/') + QString::number(ym.year);
}

PlanLabels AnnualPlans::labels(Kind kind, qint64 id) const
{
    const PlanAsset* a = asset(id);
    // Unknown assets give empty labels.
    if (!a)
        return {};
    const KindParameters& p = a->kind(kind).parameters;
    return {MethodName(QString(QLatin1Char(p.method))), number(p.coefficient),
            number(p.rate) + QStringLiteral(" %"),
            FrequencyName(QString(QLatin1Char(p.frequency)))};
}

QString AnnualPlans::exportFileName(Kind kind)
{
    return kind == Kind::Book ? QStringLiteral("PlanyKsiegowe.txt")
                              : QStringLiteral("PlanyPodatkowe.txt");
}

bool AnnualPlans::CanEdit(Kind kind, int row, const QString& field)
{
    // Only correction mode allows edits. A refusal from the sheet is shown as information.
    if (m_mode != PlanMode::Correction)
        return false;
    if (const auto refusal = sheet(kind).EditRefusal(row, field)) {
        m_run.messages().information(*refusal);
        return false;
    }
    return true;
}

bool AnnualPlans::EnterAmount(Kind kind, int row, int period, const QString& text)
{
    // The field name is KWOTA followed by the period, for example KWOTA3.
    if (!CanEdit(kind, row, QStringLiteral("KWOTA%1").arg(period)))
        return false;
    // An invalid amount is reported as an error and leaves the cell unchanged for the caller.
    try {
        sheet(kind).EnterAmount(row, period, text);
        return true;
    } catch (const ValidationError& e) {
        m_run.messages().error(e.message());
    }
    return false;
}

PlanSaveOutcome AnnualPlans::Save(const PlanSelection& selection)
{
    PlanSaveOutcome out;
    const Kind active = selection.active;
    auto refuse = [&] {
        m_run.messages().information(kNotSavable);
        out.refused = true;
        return out;
    };
    // Nothing to save: no current row and no marks in the active grid.
    if (!selection.current && marks(active).Count() == 0)
        return refuse();
    QList<Write> writes;
    // Rows marked in the book grid decide; marks of the tax grid are not used for saving.
    for (int id : m_bookMarks.Numbers())
        if (m_book.contains(id))
            writes << Write{id, true, m_tax.contains(id)};
    if (writes.isEmpty()) {
        // The totals row is never a plan of its own, whatever the tax grid has marked.
        if (!selection.current || !sheet(active).contains(*selection.current))
            return refuse();
        const qint64 id = *selection.current;
        // Both kinds are written when the other grid's current row is the same asset and its sheet
        // holds a plan for it.
        const bool both =
            selection.otherCurrent == selection.current && sheet(other(active)).contains(id);
        writes << Write{id, active == Kind::Book || both, active == Kind::Tax || both};
    }
    return write(writes);
}

PlanSaveOutcome AnnualPlans::SaveAll()
{
    QList<Write> writes;
    // Every asset with a plan in either sheet, with the kinds it has.
    for (const PlanAsset& a : std::as_const(m_assets))
        if (m_book.contains(a.id) || m_tax.contains(a.id))
            writes << Write{a.id, m_book.contains(a.id), m_tax.contains(a.id)};
    // Empty sheets give a default outcome without touching the store.
    if (writes.isEmpty())
        return {};
    return write(writes);
}

PlanSaveOutcome AnnualPlans::write(const QList<Write>& writes)
{
    PlanSaveOutcome out;
    m_run.ClearLines();
    // The sum check: a plan that would depreciate more than the value left keeps the whole
    // asset out of the save.
    QList<Write> passing;
    int plans = 0;
    for (const Write& w : writes) {
        const PlanAsset* a = asset(w.asset);
        if (!a)
            continue;
        bool ok = true;
        for (Kind kind : kKinds) {
            if (!(kind == Kind::Book ? w.book : w.tax))
                continue;
            const PlanSheet& s = sheet(kind);
            // A negative value left refuses the whole asset, so a failing book plan also keeps its
            // tax plan out.
            if (ValueLeftAfterPlan(m_year, *a, kind, s.at(s.indexOf(a->id))) < 0) {
                m_run.AddLine(a->name + exceedsValue(kind));
                ok = false;
            }
        }
        // Counts the kinds of the write; for example, book plus tax adds 2 to notWritten.
        const int kinds = int(w.book) + int(w.tax);
        if (!ok) {
            out.notWritten += kinds;
            continue;
        }
        passing << w;
        plans += kinds;
    }
    if (!passing.isEmpty()) {
        // Local sets are used only when the caller gave none.
        RowSet ownEvents(tables::Events), ownPlanRows(tables::PlanRows);
        RowSet& events = m_callerEvents ? *m_callerEvents : ownEvents;
        RowSet& planRows = m_callerPlanRows ? *m_callerPlanRows : ownPlanRows;
        bool saved = false;
        try {
            PlanWriter writer(m_run, m_year, events, planRows);
            if (m_mode == PlanMode::Determination)
                writer.Reserve(plans);
            for (const Write& w : std::as_const(passing))
                for (Kind kind : kKinds) {
                    if (!(kind == Kind::Book ? w.book : w.tax))
                        continue;
                    const PlanSheet& s = sheet(kind);
                    const YearPlan& plan = s.at(s.indexOf(w.asset));
                    if (m_mode == PlanMode::Determination)
                        writer.Determined(*asset(w.asset), kind, plan, opening(w.asset, kind));
                    else
                        writer.Corrected(*asset(w.asset), kind, plan);
                }
            writer.Finish();
            // With caller sets, nothing is saved here and the write counts as saved.
            saved = m_callerEvents || SaveOperation(m_run.firm(), {&events, &planRows}, true, false,
                                                    m_run.messages());
        } catch (const VornError& e) {
            // Only local sets are cancelled; the caller's are left for the caller to handle.
            if (!m_callerEvents) {
                events.cancel();
                planRows.cancel();
            }
            InfoWindowRequest w;
            w.caption = kCaptionError;
            w.text = kPlanSaveError;
            w.info = QStringList{e.message()};
            w.iconType = IconType::itError;
            m_run.messages().infoWindow(w);
        }
        // On failure the sheets, marks and locks stay unchanged, and the refusal lines are not
        // shown.
        if (!saved) {
            // Nothing was kept: the plans stay in the window, to be saved again.
            out.failed = true;
            return out;
        }
        QSet<qint64> book, tax;
        for (const Write& w : std::as_const(passing)) {
            for (Kind kind : kKinds)
                if (kind == Kind::Book ? w.book : w.tax) {
                    const PlanSheet& s = sheet(kind);
                    out.saved << SavedPlan{w.asset, kind, s.at(s.indexOf(w.asset)).sum()};
                }
            if (w.book)
                book.insert(w.asset);
            if (w.tax)
                tax.insert(w.asset);
            // Clears the asset's marks in both grids, whichever kinds were written.
            m_bookMarks.Set(int(w.asset), 0);
            m_taxMarks.Set(int(w.asset), 0);
        }
        // Written plans leave the sheets, so a later SaveAll does not write them again.
        m_book.remove(book);
        m_tax.remove(tax);
        out.written = plans;
        // A stored plan is no longer edited: its lock goes at once, the locks of each kind in
        // one write.
        if (!m_callerEvents) {
            if (!book.isEmpty())
                m_run.locks().ReleaseLocks(QList<qint64>(book.cbegin(), book.cend()),
                                           kindCode(Kind::Book), m_run.messages());
            if (!tax.isEmpty())
                m_run.locks().ReleaseLocks(QList<qint64>(tax.cbegin(), tax.cend()),
                                           kindCode(Kind::Tax), m_run.messages());
        }
    }
    // Lines for the assets refused by the sum check are shown after the save.
    m_run.ShowLines(kPlanSaveCaption, kPlansNotSaved);
    // Finished once neither sheet holds a plan.
    out.finished = m_book.isEmpty() && m_tax.isEmpty();
    return out;
}

bool AnnualPlans::Cancel()
{
    // Without confirmation nothing changes and the window stays open.
    if (!m_run.messages().question(kUnsavedDataQuestion, DefaultAnswer::No))
        return false;
    // Releases the plan locks of both kinds, book first.
    for (Kind kind : kKinds)
        m_run.locks().ReleaseLocks(-1, kindCode(kind), m_run.messages());
    return true;
}

} // namespace vorn
