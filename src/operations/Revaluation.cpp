/*
 * Revalues one asset or a set of marked assets by a coefficient, taken from an index table, typed
 * in, or derived from a new value. Begin checks the right and the assets, keeps those that pass in
 * m_assets and fills the form; Confirm must come after it. Confirm first validates the parameters
 * and the date, then checks each asset, works out its coefficient and lets RevalueAsset add its
 * changes to shared asset and event row sets and to per-asset plan sets. m_form.single decides
 * whether problems go to a message box or to lines in the run. All the row sets are saved once,
 * together with the posting order.
 */
#include "operations/Revaluation.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/EventQueries.h"
#include "operations/EventWriter.h"
#include "operations/OperationChecks.h"
#include "operations/OperationOrder.h"
#include "operations/Preconditions.h"
#include "postings/TemplateCodes.h"
#include "register/RevaluationTables.h"
#include "store/Counters.h"
#include "store/RowSet.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <cmath>
#include <deque>
#include <utility>

namespace vorn {

namespace {

// The plan events, plan rows and snapshots of one asset.
struct AssetPlanSets
{
    RowSet planEvents{tables::Events};
    RowSet planRows{tables::PlanRows};
    RowSet snapshots{tables::PlanSnapshots};
};

// Gives the last day of the month in which the fiscal year starts: the first of that month, plus
// one month, minus one day.
QDate EndOfFirstMonth(const FiscalYearContext& year)
{
    const QDate start = year.StartDate;
    return QDate(start.year(), start.month(), 1).addMonths(1).addDays(-1);
}

// Why the coefficient cannot multiply a value: the message and the line of a marked asset.
std::optional<std::pair<QString, QString>> CoefficientRefusal(double c)
{
    // The comparisons are negated so that a NaN coefficient fails the first test instead of
    // passing both.
    if (!(c > 0))
        return std::pair{revaluation::kCoefficientNotPositive,
                         revaluation::kCoefficientNotPositiveLine};
    if (!(c <= revaluation::kMaxCoefficient))
        return std::pair{revaluation::kCoefficientTooLarge, revaluation::kCoefficientTooLargeLine};
    return std::nullopt;
}

} // namespace

// Typing into one field disables the others. With tables present and a coefficient typed, the
// table and new-value fields are off and only the coefficient stays on. A new value is offered
// only for a single asset.
RevaluationFields RevaluationFieldsEnabled(const RevaluationForm& form, bool coefficientTyped,
                                           bool newValueTyped)
{
    RevaluationFields f;
    const bool tables = !form.tables.isEmpty();
    f.table = tables && !coefficientTyped && !newValueTyped;
    f.coefficient = (!tables || coefficientTyped) && !newValueTyped;
    f.newValue = form.single && (!tables || newValueTyped) && !coefficientTyped;
    return f;
}

Revaluation::Revaluation(Workplace& place, ProgressSink* progress)
    : m_place(place), m_run(place, progress)
{
}

QList<qint64> Revaluation::Begin(qint64 current, const QList<qint64>& marked)
{
    // Cleared first, so a missing right returns an empty list and leaves no assets from an earlier
    // Begin.
    m_assets.clear();
    if (!m_run.HasRight(operations::Revaluation.right))
        return {};
    m_form = RevaluationForm{};
    // No marked assets means the operation works on the current asset alone.
    m_form.single = marked.isEmpty();
    if (m_form.single) {
        if (CheckCurrentAsset(m_run, current, operations::Revaluation.check))
            m_assets = {current};
    } else {
        m_assets = CheckMarkedAssets(m_run, marked, operations::Revaluation.check,
                                     operations::Revaluation.progressCaption);
    }
    if (!m_assets.isEmpty())
        fillForm();
    return m_assets;
}

void Revaluation::fillForm()
{
    // The dates default to the last operation date when it is set and valid, otherwise to the
    // start of the fiscal year.
    const QDate last = m_place.lastOperationDate && m_place.lastOperationDate->isValid()
                           ? *m_place.lastOperationDate
                           : m_place.year.StartDate;
    m_form.operationDate = last;
    m_form.revaluationDate = last;
    if (m_place.dictionaries)
        m_form.tables = RevaluationTables(*m_place.dictionaries, m_place.messages).tables();
    // Tax revaluation is offered as soon as one asset has tax values; the remaining assets are not
    // read.
    for (qint64 id : m_assets) {
        const auto facts = ReadAssetFacts(m_place.firm, m_place.year, id);
        if (facts && facts->hasTax()) {
            m_form.taxEnabled = true;
            break;
        }
    }
    // The initial enabling is computed as if nothing were typed yet.
    const RevaluationFields fields = RevaluationFieldsEnabled(m_form, false, false);
    m_form.coefficientEnabled = fields.coefficient;
    m_form.newValueEnabled = fields.newValue;
}

// The parameters: the table named must exist; without one a coefficient (or, for a single
// asset, a new value) must be given, and make sense as a multiplier of the value.
std::optional<Revaluation::Source> Revaluation::source(const RevaluationInput& input,
                                                       RevaluationFocus* focus)
{
    UserMessages& m = m_place.messages;
    Source s;
    const QString name = input.table.trimmed();
    // A non-empty table name takes precedence, and a coefficient or new value typed as well is
    // ignored.
    if (!name.isEmpty()) {
        const auto table = m_place.dictionaries
                               ? RevaluationTables(*m_place.dictionaries, m).tableNamed(name)
                               : std::nullopt;
        if (!table) {
            *focus = RevaluationFocus::Table;
            m.error(revaluation::kBadTableName);
            return std::nullopt;
        }
        s.table = table->integer(QStringLiteral("ID"));
        return s;
    }
    // A new value counts only for a single asset; for marked assets only the coefficient is used.
    const bool newValue = m_form.single && input.newValue.has_value();
    if (!newValue && !input.coefficient.has_value()) {
        *focus = RevaluationFocus::Table;
        m.error(revaluation::kNoParameters);
        return std::nullopt;
    }
    if (newValue) {
        // Zero, negative, NaN and infinite new values are all refused.
        if (!(*input.newValue > 0) || !std::isfinite(*input.newValue)) {
            *focus = RevaluationFocus::NewValue;
            m.error(revaluation::kNewValueNotPositive);
            return std::nullopt;
        }
        s.newValue = input.newValue;
        return s;
    }
    if (const auto refusal = CoefficientRefusal(*input.coefficient)) {
        *focus = RevaluationFocus::Coefficient;
        m.error(refusal->first);
        return std::nullopt;
    }
    s.coefficient = input.coefficient;
    return s;
}

bool Revaluation::checkDate(const RevaluationInput& input, RevaluationFocus* focus)
{
    *focus = RevaluationFocus::Date;
    if (input.date.isValid())
        InClosedMonth(m_place, input.date); // the closed months as stored now
    if (!CheckDialogDate(input.date, true, m_place.year, m_place.messages,
                         m_place.lastOperationDate))
        return false;
    // A single asset's date is checked here against its events with message boxes. Marked assets
    // are checked one by one in checkAsset, where failures become lines.
    if (m_form.single) {
        OperationChecks checks(m_place.firm, m_run.years(), m_place.messages);
        if (!checks.CheckOperationDate(m_assets.first(), true, nullptr, input.date))
            return false;
    }
    *focus = RevaluationFocus::None;
    return true;
}

// Always false, so callers can return its result directly as the refusal.
bool Revaluation::refuse(const AssetFacts& facts, const QString& message, const QString& line)
{
    if (m_form.single)
        m_place.messages.error(message);
    else
        m_run.Refuse(facts.id, facts.name(), line);
    return false;
}

// The date against each marked asset's events, the first month of a year without a plan,
// and the write-offs of the operation's month.
bool Revaluation::checkAsset(const AssetFacts& facts, const RevaluationInput& input)
{
    if (!m_form.single) {
        // The collector sends the date check's lines to the run's lines and its errors to the
        // run's error set instead of message boxes.
        DateCheckCollector collect{{}, &m_run.errors};
        OperationChecks checks(m_place.firm, m_run.years(), m_place.messages);
        const bool passed = checks.CheckOperationDate(facts.id, true, &collect, input.date);
        for (const QString& line : collect.lines)
            m_run.AddLine(line);
        if (!passed)
            return false;
    }
    // The tax kind is checked only when tax revaluation was asked for and the asset has tax
    // values.
    const bool tax = input.tax && facts.hasTax();
    for (Kind k : {Kind::Book, Kind::Tax}) {
        if (k == Kind::Tax && !tax)
            continue;
        // An asset that still depreciates by a method other than one-off, and has no plan for the
        // year, can be revalued only up to the end of the year's first month.
        if (!facts.fullyDepreciated(k) && facts.method(k) != kMethodOneOff &&
            !facts.planOfYear(k) && input.date > EndOfFirstMonth(m_place.year))
            return refuse(facts, revaluation::kAfterFirstMonth, revaluation::kAfterFirstMonthLine);
    }
    // Bounds of the calendar month of the operation date. A write-off event of either kind checked
    // within that month refuses the asset.
    const QDate first(input.date.year(), input.date.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    for (int type : {EventType::BookWriteOff, EventType::TaxWriteOff}) {
        if (type == EventType::TaxWriteOff && !tax)
            continue;
        if (EventExists(m_place.firm, EventFilter{facts.id, type, last, first, true, std::nullopt}))
            return refuse(facts, revaluation::kWriteOffInMonth, revaluation::kWriteOffInMonthLine);
    }
    return true;
}

std::optional<double> Revaluation::coefficientFor(const AssetFacts& facts, const Source& source,
                                                  RevaluationFocus* focus)
{
    double c = 0;
    if (source.table) {
        *focus = RevaluationFocus::Table;
        // Without dictionaries the result is -1, the same value IndexCoefficient gives when it
        // finds no coefficient. Both are refused.
        c = m_place.dictionaries ? IndexCoefficient(*m_place.dictionaries, *source.table,
                                                    facts.row.date(QStringLiteral("DATA_NABYCIA")),
                                                    facts.row.str(QStringLiteral("KRST")).trimmed())
                                 : -1;
        if (c == -1) {
            refuse(facts, revaluation::kNoTableCoefficient, revaluation::kNoTableCoefficientLine);
            return std::nullopt;
        }
    } else if (source.newValue) {
        *focus = RevaluationFocus::NewValue;
        const double value = facts.row.num(QStringLiteral("WART_ZAKT"));
        if (value == 0) {
            refuse(facts, revaluation::kNothingToScale, {});
            return std::nullopt;
        }
        // The coefficient is the new value over the current value WART_ZAKT: a new value of 1500
        // over 1000 gives 1.5. The division is done in long double before rounding back to double.
        c = static_cast<double>(static_cast<long double>(*source.newValue) / value);
    } else {
        *focus = RevaluationFocus::Coefficient;
        c = *source.coefficient;
    }
    // Every source, a table coefficient included, must pass the same range check as a typed
    // coefficient.
    if (const auto refusal = CoefficientRefusal(c)) {
        refuse(facts, refusal->first, refusal->second);
        return std::nullopt;
    }
    *focus = RevaluationFocus::None;
    return c;
}

RevaluationOutcome Revaluation::Confirm(const RevaluationInput& input)
{
    RevaluationOutcome out;
    m_run.ClearLines();
    // checkDate runs only when the parameters are valid, so the focus reflects the first field
    // that failed.
    const auto from = source(input, &out.focus);
    if (!from || !checkDate(input, &out.focus))
        return out;

    RowSet assets(tables::Assets), events(tables::Events);
    // RevaluationRows holds references into each AssetPlanSets. A deque keeps earlier elements in
    // place as new ones are added at the back, so those references stay valid.
    std::deque<AssetPlanSets> plans;
    Database& firm = m_place.firm;
    // The plan year is built around the operation date, not the working year's own date.
    const PlanYear year =
        PlanYear::make(m_run.years().fiscalYears(), m_place.year.Year, input.date);
    EventWriter writer(
        year, EventUser{m_place.user.identifier, m_place.user.name},
        [&firm] { return NextNumber(firm, Counter::Events); },
        EventSelections{&m_run.toPost, nullptr, nullptr, nullptr});
    for (qint64 id : m_assets) {
        const auto facts = ReadAssetFacts(firm, m_place.year, id);
        // An asset that passed Begin but can no longer be read aborts the whole confirmation with
        // an exception.
        if (!facts)
            throw DataError(
                QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(id));
        if (!checkAsset(*facts, input)) {
            out.focus = RevaluationFocus::Date;
            continue;
        }
        const auto c = coefficientFor(*facts, *from, &out.focus);
        // A failed coefficient keeps the focus coefficientFor set, pointing at the source field.
        if (!c)
            continue;
        AssetPlanSets& p = plans.emplace_back();
        RevaluationRows rows{assets, events, p.planEvents, p.planRows, p.snapshots};
        out.events << RevalueAsset(firm, year, writer, rows, *facts, *c, input);
        out.revalued << id;
    }
    if (!m_form.single)
        m_run.ShowLines(kEventsCaption, kSomeAssetsRefused);
    // With nothing revalued there is nothing to save, and any events gathered are dropped.
    if (out.revalued.isEmpty()) {
        out.events.clear();
        return out;
    }
    out.focus = RevaluationFocus::None;
    const OperationOrder order{*TemplateCodeOf(EventType::Revaluation), revaluation::kDone,
                               input.date, &events, &assets};
    // The asset and event sets are always saved; each asset's plan sets join only when
    // RevalueAsset changed them.
    QList<RowSet*> sets{&assets, &events};
    for (AssetPlanSets& p : plans)
        for (RowSet* set : {&p.planEvents, &p.planRows, &p.snapshots})
            if (set->hasChanges())
                sets << set;
    const OrderedSave saved = SaveWithOrder(m_run, order, sets);
    out.saved = saved.saved;
    out.order = saved.order;
    m_order = saved.order;
    // When the save fails, the outcome lists no revalued assets or events, so the caller sees
    // nothing as done.
    if (!out.saved) {
        out.revalued.clear();
        out.events.clear();
    }
    return out;
}

} // namespace vorn
