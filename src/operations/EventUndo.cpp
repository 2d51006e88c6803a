/*
 * Reverses what a stored event's operation did, editing only the row sets of one UndoTarget so
 * that all changes are saved together later. UndoEvent dispatches on the event's TYP. Plan events
 * drop their plan rows and are recorded in deletedPlans. Every other type first finds the asset
 * through UndoAssetIndex, then calls a helper that edits the asset row, plan rows, plan events,
 * documents or details. Rows missing from a set are read from the store on first use, and
 * deletions also go through the sets. PlanDeletedHere lets later undos in the same deletion skip
 * plans already removed, so the result depends on which plan events were undone earlier with the
 * same UndoSets.
 */
#include "operations/EventUndo.h"

#include "common/Domain.h"
#include "common/Money.h"
#include "depreciation/KindParameters.h"
#include "operations/PlanRespreadRows.h"
#include "operations/PlanRows.h"
#include "store/Database.h"

#include <algorithm>

namespace vorn {

namespace {

const QString kId = QStringLiteral("ID");
const QString kKwota = QStringLiteral("KWOTA");
const QString kState = QStringLiteral("UMORZENIE");

// Removes the rows of the table that meet the condition, as stored.
void removeStored(Database& firm, RowSet& set, const QString& where, const QVariantMap& params)
{
    // Loaded rows are appended after `first`, so only those are removed. Removing from the end
    // keeps the indices of the rows still to be removed valid.
    const int first = set.size();
    set.load(firm, where, params);
    while (set.size() > first)
        set.remove(set.size() - 1);
}

void removeDetailsOf(Database& firm, RowSet& set, qint64 event)
{
    removeStored(firm, set, QStringLiteral("ID_WYD = :e"), {{QStringLiteral("e"), event}});
}

void removeDocument(Database& firm, RowSet& set, const Row& event)
{
    // LONG4 holds the document's ID; an event with no ID there has no document to remove.
    if (event.isNull(QStringLiteral("LONG4")))
        return;
    removeStored(firm, set, QStringLiteral("ID = :d"),
                 {{QStringLiteral("d"), event.integer(QStringLiteral("LONG4"))}});
}

void undoAcceptance(UndoTarget& t, int a, const Row& event)
{
    // Acceptance is undone by clearing the asset's code and its acceptance link, then removing the
    // details keyed by the event's ID and the document named in LONG4.
    t.sets.assets.setValue(a, QStringLiteral("KOD"), QString());
    t.sets.assets.setValue(a, QStringLiteral("ID_PRZYJ"), QVariant());
    removeDetailsOf(t.firm, t.sets.acceptanceDetails, event.integer(kId));
    removeDocument(t.firm, t.sets.acceptanceDocuments, event);
}

// The plan rows of the kind and fiscal year `rok`, in period order.
QList<int> planRowsOfYear(UndoTarget& t, const Row& asset, Kind kind, int rok)
{
    // The stored asset serves as both the before and the after row, since the rows of the year are
    // only looked up here.
    const Row stored = asset;
    RespreadTarget rows{t.firm,          t.working,     stored,          stored,
                        t.sets.planRows, t.sets.events, t.sets.snapshots};
    return YearPlanRows(rows, kind, rok);
}

void undoWriteOff(UndoTarget& t, int a, const Row& event, Kind kind)
{
    const KindColumns& k = KindColumns::of(kind);
    const QString before =
        kind == Kind::Book ? QStringLiteral("DOTYCHCZAS_UMORZ") : QStringLiteral("POD_DOT_UMORZ");
    // KWOTA1 is the amount written off. It comes off both the prior-depreciation column and the
    // accumulated total, in long double rounded to 2 places: 1250.40 less 100.15 gives 1150.25.
    const double amount = event.num(QStringLiteral("KWOTA1"));
    for (const QString& column : {before, k.accumulated}) {
        const double now = t.sets.assets.at(a).num(column);
        t.sets.assets.setValue(a, column, RoundAmount(2, static_cast<long double>(now) - amount));
    }
    const Row asset = t.sets.assets.at(a);
    // For an asset whose method starts with J, only the amounts above are put back and no plan row
    // is touched.
    if (asset.str(k.method).startsWith(QLatin1Char('J')))
        return;
    const QDate d = event.date(QStringLiteral("DATA1"));
    const PlanYear year = PlanYearHolding(t.working, d);
    // If this deletion removed the year's plan, there is no row left to mark.
    if (PlanDeletedHere(t, asset.integer(kId), kind, year.context.Year))
        return;
    const QList<int> rows = planRowsOfYear(t, asset, kind, year.context.Year);
    // Periods count from 1, and a date before the first period falls back to the first row. A
    // period past the year's rows changes nothing. For example, period 3 sets rows[2] back to "U".
    const int position = std::max(year.context.periodOf(d), 1);
    if (position <= rows.size())
        t.sets.planRows.setValue(rows.at(position - 1), kState, QStringLiteral("U"));
}

void undoDisposal(UndoTarget& t, int a, const Row& event)
{
    // Sale and liquidation both set KOD back to "P" and clear their own date. Only a liquidation
    // also has a document and details to remove.
    const bool liquidation = event.integer(QStringLiteral("TYP")) == EventType::Liquidation;
    t.sets.assets.setValue(a, QStringLiteral("KOD"), QStringLiteral("P"));
    t.sets.assets.setValue(
        a, liquidation ? QStringLiteral("DATA_LIKWIDACJI") : QStringLiteral("DATA_SPRZEDAZY"),
        QVariant());
    if (!liquidation)
        return;
    removeDocument(t.firm, t.sets.liquidationDocuments, event);
    removeDetailsOf(t.firm, t.sets.liquidationDetails, event.integer(kId));
}

void undoPlaceChange(UndoTarget& t, int a, const Row& event)
{
    // The place falls back to 0 when LONG1 is null or that place no longer exists in the places
    // table.
    QVariant place = qint64(0);
    if (!event.isNull(QStringLiteral("LONG1"))) {
        const qint64 old = event.integer(QStringLiteral("LONG1"));
        if (t.firm.firstRow(QStringLiteral("SELECT ID FROM %1 WHERE ID = :p").arg(tables::Places),
                            {{QStringLiteral("p"), old}}))
            place = old;
    }
    t.sets.assets.setValue(a, QStringLiteral("IDUZYT"), place);
    removeDetailsOf(t.firm, t.sets.handOverDetails, event.integer(kId));
}

// The rows of the plan event in period order, from the set or as stored.
QList<int> rowsOfPlanEvent(UndoTarget& t, qint64 planEvent)
{
    const auto ofEvent = [planEvent](const Row& r) {
        return r.integer(QStringLiteral("ID_WYDARZENIE")) == planEvent;
    };
    // Stored rows are read only when the set holds none of the event's rows, so rows already
    // edited in this deletion are not read again.
    if (t.sets.planRows.indexWhere(ofEvent) < 0)
        t.sets.planRows.load(t.firm, QStringLiteral("ID_WYDARZENIE = :e"),
                             {{QStringLiteral("e"), planEvent}}, QStringLiteral("ROK, MIESIAC"));
    QList<int> rows;
    for (int i = t.sets.planRows.indexWhere(ofEvent); i >= 0;
         i = t.sets.planRows.indexWhere(ofEvent, i + 1))
        rows.append(i);
    const auto period = [&t](int i) {
        const Row& r = t.sets.planRows.at(i);
        return std::pair{r.integer(QStringLiteral("ROK")), r.integer(QStringLiteral("MIESIAC"))};
    };
    // The set keeps rows in load order, so they are sorted by (ROK, MIESIAC). The n-th row then
    // matches correction slot KWOTA(n+1).
    std::sort(rows.begin(), rows.end(), [&](int x, int y) { return period(x) < period(y); });
    return rows;
}

// The corrected plan's event back at the planned total it had: the correction's amounts out
// of its year's plan and of the value depreciated by the year's end.
void restorePlanTotals(UndoTarget& t, const Row& event)
{
    const qint64 planEvent = event.integer(QStringLiteral("LONG1"));
    int p = t.sets.events.indexOfId(planEvent);
    if (p < 0) {
        const int first = t.sets.events.size();
        t.sets.events.load(t.firm, QStringLiteral("ID = :e"), {{QStringLiteral("e"), planEvent}});
        // load appends, so a plan event that was found sits at the old size. -1 means it no longer
        // exists and its totals are left alone.
        p = t.sets.events.size() > first ? first : -1;
    }
    if (p < 0)
        return;
    long double corrections = 0;
    for (int n = 1; n <= MaxPeriods; ++n)
        corrections += event.num(QStringLiteral("KWOTA%1").arg(n));
    const Row plan = t.sets.events.at(p);
    // KWOTA8 and KWOTA12 lose the summed corrections and KWOTA14 gains them, while a null column
    // stays null. With corrections of 100, KWOTA8 500 becomes 400 and KWOTA14 300 becomes 400.
    for (const auto& [slot, sign] : {std::pair{"KWOTA8", -1}, {"KWOTA12", -1}, {"KWOTA14", 1}}) {
        const QString column = QLatin1String(slot);
        if (!plan.isNull(column))
            t.sets.events.setValue(p, column,
                                   RoundAmount(2, plan.num(column) + sign * corrections));
    }
}

void undoCorrection(UndoTarget& t, int a, const Row& event)
{
    // A plan removed by this deletion has no rows or totals left to correct back.
    if (t.sets.deletedPlans.contains(event.integer(QStringLiteral("LONG1"))))
        return;
    const QList<int> rows = rowsOfPlanEvent(t, event.integer(QStringLiteral("LONG1")));
    // Each row, in period order, gives back the correction of its own slot. Rows past MaxPeriods
    // are left as they are.
    for (int n = 0; n < rows.size() && n < MaxPeriods; ++n) {
        RowSet& plan = t.sets.planRows;
        const double correction = event.num(QStringLiteral("KWOTA%1").arg(n + 1));
        const double amount =
            RoundAmount(2, static_cast<long double>(plan.at(rows.at(n)).num(kKwota)) - correction);
        // The amount is written only when it differs, so unchanged rows are not edited in the set.
        if (amount != plan.at(rows.at(n)).num(kKwota))
            plan.setValue(rows.at(n), kKwota, amount);
        const QString state = plan.at(rows.at(n)).str(kState);
        // A row that returns to zero because of a nonzero correction gets state "D". A positive
        // row that was "D" goes back to "U", and any other state is kept.
        if (amount == 0 && correction != 0)
            plan.setValue(rows.at(n), kState, QStringLiteral("D"));
        else if (amount > 0 && state == QLatin1String("D"))
            plan.setValue(rows.at(n), kState, QStringLiteral("U"));
    }
    restorePlanTotals(t, event);
    // LONG4 of the correction holds the months of use it replaced; they go back into the book or
    // tax column, chosen by the event's type.
    const bool book = event.integer(QStringLiteral("TYP")) == EventType::BookPlanCorrection;
    t.sets.assets.setValue(
        a, book ? QStringLiteral("MIESIACE_UZYTK") : QStringLiteral("POD_MIESIACE_UZYTK"),
        event.value(QStringLiteral("LONG4")));
}

} // namespace

QList<RowSet*> UndoSets::inSaveOrder()
{
    return {&events,
            &planRows,
            &orderLines,
            &orderHeaders,
            &assets,
            &acceptanceDocuments,
            &liquidationDocuments,
            &liquidationDetails,
            &acceptanceDetails,
            &handOverDetails,
            &snapshots};
}

bool PlanDeletedHere(UndoTarget& target, qint64 asset, Kind kind, int rok)
{
    // When nothing has been deleted yet in this deletion, the store need not be asked.
    if (target.sets.deletedPlans.isEmpty())
        return false;
    // Only the first stored plan row of the asset, kind ("B" for book, "P" otherwise) and year is
    // read, and its plan event decides the answer.
    const auto row = target.firm.firstRow(
        QStringLiteral("SELECT ID_WYDARZENIE FROM %1 WHERE ID_SRODKA = :a AND RODZAJ_AMORT = :k "
                       "AND ROK = :r")
            .arg(tables::PlanRows),
        {{QStringLiteral("a"), asset},
         {QStringLiteral("k"), kind == Kind::Book ? QStringLiteral("B") : QStringLiteral("P")},
         {QStringLiteral("r"), rok}});
    return row && target.sets.deletedPlans.contains(row->integer(QStringLiteral("ID_WYDARZENIE")));
}

int UndoAssetIndex(UndoTarget& target, qint64 asset)
{
    RowSet& assets = target.sets.assets;
    const int i = assets.indexOfId(asset);
    if (i >= 0)
        return i;
    const int first = assets.size();
    assets.load(target.firm, QStringLiteral("ID = :a"), {{QStringLiteral("a"), asset}});
    // load appends, so an asset that was found is the row at the old size.
    return assets.size() > first ? first : -1;
}

void UndoEvent(UndoTarget& target, const Row& event)
{
    const qint64 id = event.integer(kId);
    switch (event.integer(QStringLiteral("TYP"))) {
    // Plan events have no asset fields to put back. Their rows are deleted and their ID recorded,
    // so later undos in this deletion skip that plan.
    case EventType::BookPlan:
    case EventType::TaxPlan:
        DeletePlanOfEvent(target.firm, target.sets.planRows, id);
        target.sets.deletedPlans.insert(id);
        return;
    default:
        break;
    }
    // Every other type needs the asset row; when it is gone the event changes nothing.
    const int a = UndoAssetIndex(target, event.integer(QStringLiteral("ID_SRODKA")));
    if (a < 0)
        return;
    switch (event.integer(QStringLiteral("TYP"))) {
    case EventType::Acceptance:
        undoAcceptance(target, a, event);
        break;
    case EventType::BookWriteOff:
        undoWriteOff(target, a, event, Kind::Book);
        break;
    case EventType::TaxWriteOff:
        undoWriteOff(target, a, event, Kind::Tax);
        break;
    case EventType::Revaluation:
        UndoRevaluation(target, a, event);
        break;
    case EventType::InitialValueChange:
        UndoValueChange(target, a, event);
        break;
    case EventType::Liquidation:
    case EventType::Sale:
        undoDisposal(target, a, event);
        break;
    case EventType::PlaceChange:
        undoPlaceChange(target, a, event);
        break;
    case EventType::TaxPlanCorrection:
    case EventType::BookPlanCorrection:
        undoCorrection(target, a, event);
        break;
    case EventType::WriteDown:
    case EventType::WriteDownReversal:
        UndoWriteDownEvent(target, a, event);
        break;
    default:
        break;
    }
}

} // namespace vorn
