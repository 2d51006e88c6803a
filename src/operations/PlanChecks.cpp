/*
 * Decides, asset by asset and kind by kind (book and tax), whether an annual depreciation plan may
 * be determined or corrected, and whether the operation date is acceptable. A refusal is recorded
 * as 1 in run.planB or run.planP. The batch checks drop an asset once both kinds are refused. The
 * single-asset checks report through message boxes and end by taking the asset's lock. The batch
 * checks collect one line per refusal and lock each kind that passes. They then refuse kinds whose
 * locks were lost and judge the passed assets again under the locks. The date checks skip assets
 * already refused for both kinds, so marks set earlier in the same run carry over.
 */
#include "operations/PlanChecks.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/FiscalYear.h"
#include "common/Messages.h"
#include "operations/AssetFacts.h"
#include "operations/EventQueries.h"
#include "operations/OperationChecks.h"
#include "operations/OperationRun.h"
#include "operations/Preconditions.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QSet>

#include <optional>

namespace vorn {

namespace {

const QString kOneOffChosen = QStringLiteral("Wybrano jednorazową metodę amortyzacji.");
const QString kDeterminationCaption = QStringLiteral("Wyznaczanie planów amortyzacji");
const QString kNotDetermined =
    QStringLiteral("Plany amortyzacji dla niektórych środków nie mogły zostać wyznaczone.");
const QString kCorrectionCaption = QStringLiteral("Korekta planów amortyzacji");

// This code serves both as the lock code passed to run.Lock and as the RODZAJ_AMORT value in plan
// rows.
QChar KindCode(Kind kind)
{
    return kind == Kind::Book ? kBookKind : kTaxKind;
}

int PlanType(Kind kind)
{
    return kind == Kind::Book ? EventType::BookPlan : EventType::TaxPlan;
}

// The year of the table that ends last before the day; nothing when none does.
std::optional<FiscalYearRow> YearBefore(const QList<FiscalYearRow>& years, const QDate& day)
{
    // Keeps the latest end date that falls strictly before the day, so a year ending on the day
    // itself is not chosen. Example: with years ending 2023-12-31 and 2024-12-31 and the day
    // 2025-01-01, the 2024 year is returned.
    std::optional<FiscalYearRow> found;
    for (const FiscalYearRow& y : years)
        if (y.dataKonca < day && (!found || y.dataKonca > found->dataKonca))
            found = y;
    return found;
}

// The year of the table that starts first after the day.
std::optional<FiscalYearRow> YearAfter(const QList<FiscalYearRow>& years, const QDate& day)
{
    std::optional<FiscalYearRow> found;
    // Keeps the earliest start date that falls strictly after the day, mirroring YearBefore.
    for (const FiscalYearRow& y : years)
        if (y.dataPocz > day && (!found || y.dataPocz < found->dataPocz))
            found = y;
    return found;
}

// Reads DATA1 of every event of the asset with one of the types, then filters the dates here. The
// range includes both ends, and an invalid to leaves it open-ended. An event without a valid DATA1
// never counts.
bool AnyEventOf(Database& firm, qint64 asset, const QList<int>& types, const QDate& from,
                const QDate& to)
{
    QStringList list;
    for (int t : types)
        list << QString::number(t);
    const QList<Row> rows =
        firm.rows(QStringLiteral("SELECT DATA1 FROM %1 WHERE ID_SRODKA = :id AND TYP IN (%2)")
                      .arg(tables::Events, list.join(QLatin1Char(','))),
                  {{QStringLiteral("id"), asset}});
    for (const Row& r : rows) {
        const QDate d = r.date(QStringLiteral("DATA1"));
        if (d.isValid() && d >= from && (!to.isValid() || d <= to))
            return true;
    }
    return false;
}

// Marks the asset refused for both kinds.
void RefuseBoth(OperationRun& run, qint64 asset)
{
    // A value of 1 marks a kind refused for the asset. The checks reset every mark to 0 with
    // SetAll before they start.
    run.planB.Set(int(asset), 1);
    run.planP.Set(int(asset), 1);
}

void RefuseKind(OperationRun& run, qint64 asset, Kind kind)
{
    (kind == Kind::Book ? run.planB : run.planP).Set(int(asset), 1);
}

bool KindRefused(OperationRun& run, qint64 asset, Kind kind)
{
    return (kind == Kind::Book ? run.planB : run.planP).Get(int(asset)) == 1;
}

// The tests that refuse both kinds of a plan operation; the box text or the line.
struct WholeRefusal
{
    // message is shown in a box for a single asset; line is appended to the asset's name in the
    // batch list.
    QString message;
    QString line;
};

// Where the test of another user's lock stands among the tests that refuse both kinds.
enum class LockTest
{
    // Skip leaves the lock out. BeforeAcceptance tests it after liquidation and sale but before
    // acceptance. Last tests it after every other test.
    Skip,
    BeforeAcceptance,
    Last
};

// The tests run in a fixed order and the first match wins. For example, with BeforeAcceptance an
// unaccepted asset that another user has locked reports the lock, not the missing acceptance.
std::optional<WholeRefusal> RefusedWhole(OperationRun& run, const AssetFacts& a, LockTest lockTest)
{
    // A free lock gives no refusal. Otherwise the lock's own text serves as the box message, and
    // the same text prefixed with " - " serves as the list line.
    auto lock = [&]() -> std::optional<WholeRefusal> {
        const LockState s = run.locks().LockStatus(a.id);
        if (s.free())
            return std::nullopt;
        return WholeRefusal{s.text, QStringLiteral(" - ") + s.text};
    };
    if (a.liquidated())
        return WholeRefusal{QStringLiteral("Środek został zlikwidowany."),
                            QStringLiteral(" - środek został zlikwidowany")};
    if (a.sold())
        return WholeRefusal{QStringLiteral("Środek został sprzedany."),
                            QStringLiteral(" - środek został sprzedany")};
    if (lockTest == LockTest::BeforeAcceptance)
        if (auto r = lock())
            return r;
    if (!a.accepted)
        return WholeRefusal{QStringLiteral("Środek nie został przyjęty."),
                            QStringLiteral(" - środek nie został przyjęty")};
    return lockTest == LockTest::Last ? lock() : std::nullopt;
}

// Empty when the register has no asset with this identifier in the working year.
std::optional<AssetFacts> Facts(OperationRun& run, qint64 asset)
{
    return ReadAssetFacts(run.firm(), run.place().year, asset);
}

// Always runs the gap test of PreviousYearComplete, because skipGapTest is passed as false.
bool PreviousComplete(OperationRun& run, const AssetFacts& a, Kind kind)
{
    return PreviousYearComplete(run.firm(), run.years(), run.place().year, a.id, kind, false);
}

// Texts of plan determination for one asset: the box of the current asset, the line of a
// marked one.
struct KindTexts
{
    QString ended, endedLine;
    QString rate, rateLine;
    QString exists, existsLine;
    QString previous, previousLine;
    QString late, lateLine;
    QString oneOffLine;
};

const KindTexts& DeterminationTexts(Kind kind)
{
    // Both tables are built once, on first use, and then shared by every call.
    static const KindTexts book{
        QStringLiteral("Amortyzacja księgowa środka została zakończona."),
        QStringLiteral(" - amortyzacja księgowa zakończona."),
        QStringLiteral("Stawka amortyzacji księgowej musi być dodatnia."),
        QStringLiteral(" - stawka amortyzacji księgowej środka wynosi 0 %."),
        QStringLiteral(
            "Dla bieżącego roku obrachunkowego plan amortyzacji księgowej już istnieje."),
        QStringLiteral(" - plan amortyzacji księgowej już istnieje"),
        QStringLiteral("Nie wszystkie umorzenia księgowe na poprzedni rok zostały dokonane."),
        QStringLiteral(" - nie wszystkie umorzenia księgowe na poprzedni rok zostały dokonane"),
        QStringLiteral("Data rozpoczęcia amortyzacji księgowej w programie\r\nprzekracza datę "
                       "końca bieżącego roku obrachunkowego."),
        QStringLiteral(" - data rozpoczęcia amortyzacji księgowej przekracza datę końca "
                       "bieżącego roku obrachunkowego."),
        QStringLiteral(" - jednorazowa metoda amortyzacji księgowej.")};
    static const KindTexts tax{
        QStringLiteral("Amortyzacja podatkowa środka została zakończona."),
        QStringLiteral(" - amortyzacja podatkowa zakończona."),
        QStringLiteral("Stawka amortyzacji podatkowej musi być dodatnia."),
        QStringLiteral(" - stawka amortyzacji podatkowej środka wynosi 0 %."),
        QStringLiteral(
            "Dla bieżącego roku obrachunkowego plan amortyzacji podatkowej już istnieje."),
        QStringLiteral(" - plan amortyzacji podatkowej już istnieje"),
        QStringLiteral("Nie wszystkie umorzenia podatkowe na poprzedni rok zostały dokonane."),
        QStringLiteral("- nie wszystkie umorzenia podatkowe na poprzedni rok zostały dokonane"),
        QStringLiteral("Data rozpoczęcia amortyzacji podatkowej w programie\r\nprzekracza datę "
                       "końca bieżącego roku obrachunkowego."),
        QStringLiteral("- data rozpoczęcia amortyzacji podatkowej przekracza datę końca "
                       "bieżącego roku obrachunkowego."),
        QStringLiteral(" - jednorazowa metoda amortyzacji podatkowej.")};
    return kind == Kind::Book ? book : tax;
}

// The first reason why the kind's plan cannot be determined for one asset, after the
// tests of the method and the end of depreciation: the box text and the line.
std::optional<std::pair<QString, QString>> DeterminationRefusal(OperationRun& run,
                                                                const AssetFacts& a, Kind kind)
{
    // The order of the tests decides which text is shown: an existing plan for the year comes
    // first, then unfinished write-offs of the previous year, then a depreciation start after the
    // end of the working year.
    const KindTexts& t = DeterminationTexts(kind);
    if (a.planOfYear(kind))
        return std::pair{t.exists, t.existsLine};
    if (!PreviousComplete(run, a, kind))
        return std::pair{t.previous, t.previousLine};
    if (a.start(kind) > run.place().year.EndDate)
        return std::pair{t.late, t.lateLine};
    return std::nullopt;
}

// An asset marked for its plans and locked: judged again as stored once the locks are written
// (another workstation may have liquidated it meanwhile); a refused one loses both kinds.
QList<qint64> PlanAssetsJudgedAgain(OperationRun& run, const QHash<qint64, QString>& judged,
                                    const QList<qint64>& passed)
{
    // The stored states taken in the first pass go to JudgedAgainUnderLocks along with the
    // whole-asset test, which here includes the lock as its last step.
    const QList<qint64> still =
        JudgedAgainUnderLocks(run, judged, passed, [&](const AssetFacts& a) {
            const auto r = RefusedWhole(run, a, LockTest::Last);
            return r ? std::optional<QString>(r->line) : std::nullopt;
        });
    const QSet<qint64> kept(still.cbegin(), still.cend());
    // Any passed asset that JudgedAgainUnderLocks did not return is marked refused for both kinds,
    // so later date checks skip it.
    for (qint64 id : passed)
        if (!kept.contains(id))
            RefuseBoth(run, id);
    return still;
}

// A kind whose lock another workstation took before the batch's write is refused; the asset is
// given up once both kinds are.
QList<qint64> WithoutLostPlanLocks(OperationRun& run, const QList<LostLock>& lost,
                                   const QList<qint64>& passed)
{
    return WithoutLostLocks(run, lost, passed, [&](const LostLock& l) {
        // Any code other than the book code is treated as the tax kind. The callback returns true
        // only when both kinds of the asset now carry a refusal mark.
        RefuseKind(run, l.asset, l.code == KindCode(Kind::Book) ? Kind::Book : Kind::Tax);
        return KindRefused(run, l.asset, Kind::Book) && KindRefused(run, l.asset, Kind::Tax);
    });
}

} // namespace

// Returns true when there is no earlier year in the table. If a plan event of this kind is dated
// within the previous year, completeness means no plan row of that year is still marked
// kPeriodPlanned. Otherwise it looks for the last earlier plan year; when there is none, or
// skipGapTest is set, the answer is true.
bool PreviousYearComplete(Database& firm, const FiscalYearTable& years,
                          const FiscalYearContext& working, qint64 asset, Kind kind,
                          bool skipGapTest)
{
    const QList<FiscalYearRow> all = years.fiscalYears();
    const auto previous = YearBefore(all, working.StartDate);
    if (!previous)
        return true;
    const QVariantMap key{{QStringLiteral("id"), asset},
                          {QStringLiteral("kind"), QString(KindCode(kind))}};
    // A plan was made in the previous year, so the answer turns on whether all of its planned rows
    // were written off.
    if (AnyEventOf(firm, asset, {PlanType(kind)}, previous->dataPocz, previous->dataKonca)) {
        QVariantMap p = key;
        p.insert(QStringLiteral("rok"), previous->rok);
        p.insert(QStringLiteral("u"), QString(kPeriodPlanned));
        return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_SRODKA = :id AND "
                                          "RODZAJ_AMORT = :kind AND ROK = :rok AND UMORZENIE = :u")
                               .arg(tables::PlanRows),
                           p)
                   .toInt() == 0;
    }
    QVariantMap p = key;
    p.insert(QStringLiteral("rok"), previous->rok);
    const QVariant last =
        firm.scalar(QStringLiteral("SELECT MAX(ROK) FROM %1 WHERE ID_SRODKA = :id AND "
                                   "RODZAJ_AMORT = :kind AND ROK < :rok")
                        .arg(tables::PlanRows),
                    p);
    // No plan row before the previous year means the asset had no plans to leave unfinished.
    if (last.isNull() || skipGapTest)
        return true;
    // The years after the last plan had none: only a raised value or a reversed write-down
    // since then explains why the asset was not written off in them.
    QDate lastEnd;
    for (const FiscalYearRow& y : all)
        if (y.rok == last.toInt())
            lastEnd = y.dataKonca;
    // Example: working year 2025, no plan event in 2024, last plan year 2022. The search starts at
    // the first day of 2023, and the answer is true only if a value change or write-down reversal
    // is dated on or after that day. If 2022 is not in the table, the search starts at the first
    // day of the previous year instead.
    const auto following = lastEnd.isValid() ? YearAfter(all, lastEnd) : std::nullopt;
    const QDate from = following ? following->dataPocz : previous->dataPocz;
    return AnyEventOf(firm, asset, {EventType::InitialValueChange, EventType::WriteDownReversal},
                      from, {});
}

QString PlanExistsText(Kind kind)
{
    return DeterminationTexts(kind).exists;
}

// Sets the marks for one asset and reports each refusal in a box. Returns true when at least one
// kind may be planned and the lock was taken.
bool CheckPlanAsset(OperationRun& run, qint64 asset)
{
    run.planB.SetAll(0);
    run.planP.SetAll(0);
    UserMessages& m = run.messages();
    const auto a = Facts(run, asset);
    if (!a) {
        m.error(QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(asset));
        return false;
    }
    if (const auto r = RefusedWhole(run, *a, LockTest::Skip)) {
        RefuseBoth(run, asset);
        m.information(r->message);
        return false;
    }
    // Book.
    const KindTexts& book = DeterminationTexts(Kind::Book);
    // A fully depreciated book kind is refused without looking at the lock, so the lock check is
    // repeated at the end through run.Lock.
    if (a->fullyDepreciated(Kind::Book)) {
        RefuseKind(run, asset, Kind::Book);
        m.information(book.ended);
    } else {
        const LockState lock = run.locks().LockStatus(asset);
        if (!lock.free()) {
            RefuseBoth(run, asset);
            m.information(lock.text);
            return false;
        }
        // A one-off book method refuses only the book kind when the asset has tax depreciation.
        // Without tax depreciation nothing is left to plan, so the one-off text is shown and the
        // asset is refused outright.
        if (a->method(Kind::Book) == kMethodOneOff) {
            RefuseKind(run, asset, Kind::Book);
            if (!a->hasTax()) {
                RefuseBoth(run, asset);
                m.information(kOneOffChosen);
                return false;
            }
        } else if (a->kind(Kind::Book).rate <= 0) {
            RefuseKind(run, asset, Kind::Book);
            m.information(book.rate);
        } else if (const auto r = DeterminationRefusal(run, *a, Kind::Book)) {
            RefuseKind(run, asset, Kind::Book);
            m.information(r->first);
        }
    }
    // Tax.
    const KindTexts& tax = DeterminationTexts(Kind::Tax);
    // An asset without tax depreciation loses the tax kind silently, with no message.
    if (!a->hasTax()) {
        RefuseKind(run, asset, Kind::Tax);
    } else if (a->fullyDepreciated(Kind::Tax)) {
        RefuseKind(run, asset, Kind::Tax);
        m.information(tax.ended);
    } else if (a->method(Kind::Tax) == kMethodOneOff) {
        RefuseKind(run, asset, Kind::Tax);
        // The one-off text is shown here only when both kinds are one-off; a one-off book method
        // alone has already returned above or stayed silent.
        if (a->method(Kind::Book) == kMethodOneOff)
            m.information(kOneOffChosen);
    } else if (a->kind(Kind::Tax).rate <= 0) {
        RefuseKind(run, asset, Kind::Tax);
        m.information(tax.rate);
    } else if (const auto r = DeterminationRefusal(run, *a, Kind::Tax)) {
        RefuseKind(run, asset, Kind::Tax);
        m.information(r->first);
    }
    if (KindRefused(run, asset, Kind::Book) && KindRefused(run, asset, Kind::Tax))
        return false;
    // Taken as one step with the check of other users' locks, which the fully depreciated
    // book plan above does not reach.
    const LockState lock = run.Lock(asset, kTaxKind);
    if (!lock.free()) {
        RefuseBoth(run, asset);
        m.information(lock.text);
        return false;
    }
    return true;
}

// Sets the marks for the marked assets and returns the identifiers for which at least one kind may
// still be determined. Refusals are listed as lines under the asset's name and shown together at
// the end.
QList<qint64> CheckPlanDetermination(OperationRun& run, const QList<qint64>& marked)
{
    run.ClearLines();
    run.planB.SetAll(0);
    run.planP.SetAll(0);
    const QList<qint64> ids = InIdOrder(marked);
    QList<qint64> planned;
    QHash<qint64, QString> judged;
    run.ProgressStart(QStringLiteral("Wyznaczanie planu amortyzacji"), {}, int(ids.size()));
    MarkedLocks batch(run, ids);
    // facts.at(i) matches ids by position and gives null for an asset that was not found. Such an
    // asset is skipped without a line.
    AssetFactsInBatches facts(run.firm(), run.place().year, ids);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qint64 id = ids.at(i);
        const AssetFacts* a = facts.at(i);
        if (!a)
            continue;
        run.ProgressAsset(a->name());
        if (const auto r = RefusedWhole(run, *a, LockTest::Last)) {
            RefuseBoth(run, id);
            run.AddLine(a->name() + r->line);
            continue;
        }
        bool any = false;
        for (Kind kind : {Kind::Book, Kind::Tax}) {
            const KindTexts& t = DeterminationTexts(kind);
            // Without tax depreciation the tax kind is refused and no line is added. Tax is the
            // last kind, so break ends the loop.
            if (kind == Kind::Tax && !a->hasTax()) {
                RefuseKind(run, id, kind);
                break;
            }
            QString line;
            // The tests run in this order and the first one that applies supplies the line. Only a
            // rate of exactly zero counts as a bad rate here.
            if (a->fullyDepreciated(kind))
                line = t.endedLine;
            else if (a->kind(kind).rate == 0)
                line = t.rateLine;
            else if (a->method(kind) == kMethodOneOff)
                line = t.oneOffLine;
            else if (const auto r = DeterminationRefusal(run, *a, kind))
                line = r->second;
            // An empty line means every test passed. Only then is the kind locked under its own
            // code; a lock already held by another user becomes the refusal line.
            if (line.isEmpty()) {
                const LockState lock = run.Lock(id, KindCode(kind));
                if (lock.free()) {
                    any = true;
                    continue;
                }
                line = QStringLiteral(" - ") + lock.text;
            }
            RefuseKind(run, id, kind);
            run.AddLine(a->name() + line);
        }
        if (any) {
            planned << id;
            // The state stored now is compared later, once the locks are written, to notice
            // changes made in the meantime.
            judged.insert(id, JudgedState(a->row));
        }
    }
    // Kinds whose locks were lost are refused before the remaining assets are judged again, so the
    // second judgement only sees assets that still hold a lock.
    planned = WithoutLostPlanLocks(run, batch.finish(), planned);
    planned = PlanAssetsJudgedAgain(run, judged, planned);
    run.ProgressFinish();
    run.ShowLines(kDeterminationCaption, kNotDetermined);
    return planned;
}

// Single-asset check for plan correction. Here another user's lock is tested before acceptance,
// and a kind may gather several messages.
bool CheckCorrectionAsset(OperationRun& run, qint64 asset)
{
    run.planB.SetAll(0);
    run.planP.SetAll(0);
    UserMessages& m = run.messages();
    const auto a = Facts(run, asset);
    if (!a) {
        m.error(QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(asset));
        return false;
    }
    if (const auto r = RefusedWhole(run, *a, LockTest::BeforeAcceptance)) {
        RefuseBoth(run, asset);
        m.information(r->message);
        return false;
    }
    struct Texts
    {
        QString ended, noPlan;
    };
    const Texts book{QStringLiteral("Amortyzacja księgowa środka została zakończona."),
                     QStringLiteral("Brak planu amortyzacji księgowej.") + QStringLiteral("\r\n") +
                         QStringLiteral("na bieżący rok obrachunkowy.")};
    const Texts tax{QStringLiteral("Amortyzacja podatkowa środka została zakończona."),
                    QStringLiteral("Brak planu amortyzacji podatkowej.") + QStringLiteral("\r\n") +
                        QStringLiteral("na bieżący rok obrachunkowy.")};
    for (Kind kind : {Kind::Book, Kind::Tax}) {
        // The tax kind is refused silently when the asset has no tax depreciation; break ends the
        // loop because tax comes last.
        if (kind == Kind::Tax && !a->hasTax()) {
            RefuseKind(run, asset, kind);
            break;
        }
        const Texts& t = kind == Kind::Book ? book : tax;
        // Every test is made and told.
        if (a->fullyDepreciated(kind)) {
            RefuseKind(run, asset, kind);
            m.information(t.ended);
        }
        if (a->method(kind) != kMethodOneOff && !a->planOfYear(kind)) {
            RefuseKind(run, asset, kind);
            m.information(t.noPlan);
        }
        if (a->method(kind) == kMethodOneOff) {
            RefuseKind(run, asset, kind);
            m.information(kOneOffChosen);
        }
    }
    if (KindRefused(run, asset, Kind::Book) && KindRefused(run, asset, Kind::Tax))
        return false;
    // As in CheckPlanAsset, the lock is taken under the tax code once at least one kind passed.
    const LockState lock = run.Lock(asset, kTaxKind);
    if (!lock.free()) {
        RefuseBoth(run, asset);
        m.information(lock.text);
        return false;
    }
    return true;
}

// Batch check for plan correction: a kind passes only if it has a plan for the working year and
// its lock can be taken. Unlike determination, a missing tax kind adds a line of its own.
QList<qint64> CheckPlanCorrection(OperationRun& run, const QList<qint64>& marked)
{
    run.ClearLines();
    run.planB.SetAll(0);
    run.planP.SetAll(0);
    const QList<qint64> ids = InIdOrder(marked);
    QList<qint64> corrected;
    QHash<qint64, QString> judged;
    run.ProgressStart(QStringLiteral("Korekta planu amortyzacji"), {}, int(ids.size()));
    MarkedLocks batch(run, ids);
    AssetFactsInBatches facts(run.firm(), run.place().year, ids);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qint64 id = ids.at(i);
        const AssetFacts* a = facts.at(i);
        if (!a)
            continue;
        run.ProgressAsset(a->name());
        // Another user's lock of any code, a plan lock among them, refuses the asset.
        if (const auto r = RefusedWhole(run, *a, LockTest::Last)) {
            RefuseBoth(run, id);
            run.AddLine(a->name() + r->line);
            continue;
        }
        bool any = false;
        for (Kind kind : {Kind::Book, Kind::Tax}) {
            QString line;
            if (kind == Kind::Tax && !a->hasTax()) {
                line = QStringLiteral(" - brak amortyzacji podatkowej");
            } else if (!a->planOfYear(kind)) {
                line = kind == Kind::Book ? QStringLiteral(" - brak planu amortyzacji księgowej")
                                          : QStringLiteral(" - brak planu amortyzacji podatkowej");
            } else {
                const LockState lock = run.Lock(id, KindCode(kind));
                if (lock.free()) {
                    any = true;
                    continue;
                }
                line = QStringLiteral(" - ") + lock.text;
            }
            RefuseKind(run, id, kind);
            run.AddLine(a->name() + line);
        }
        if (any) {
            corrected << id;
            judged.insert(id, JudgedState(a->row));
        }
    }
    corrected = WithoutLostPlanLocks(run, batch.finish(), corrected);
    corrected = PlanAssetsJudgedAgain(run, judged, corrected);
    run.ProgressFinish();
    run.ShowLines(
        kCorrectionCaption,
        QStringLiteral("Plany amortyzacji dla niektórych środków nie mogą zostać skorygowane."));
    return corrected;
}

// With nothing marked, it checks the current asset alone. The date must not come before any later
// event. If the date passes the next planned write-off, the user's answer to the question becomes
// the result. With assets marked, each asset that still has a kind allowed is refused when any
// event follows the date. The result is whether any asset remains.
bool CheckPlanOperationDate(OperationRun& run, const QDate& date, const QList<qint64>& marked,
                            qint64 current)
{
    Database& firm = run.firm();
    if (marked.isEmpty()) {
        const QList<Row> later = MatchingEvents(firm, AnyEventAfter(current, date));
        if (!later.isEmpty()) {
            run.messages().information(
                QStringLiteral("Data wydarzenia poprzedza daty kolejnych wydarzeń.") +
                QStringLiteral("\r\n") + QStringLiteral("Data ostatniej operacji :") +
                FormatDate(later.last().date(QStringLiteral("DATA1"))));
            return false;
        }
        OperationChecks checks(firm, run.years(), run.messages());
        if (const auto next = checks.NextWriteOffExceeded(current, date))
            return run.messages().question(
                QStringLiteral("Data korekty planu przekracza datę kolejnego planowanego "
                               "umorzenia.\r\nData kolejnego umorzenia : ") +
                FormatDate(*next) + QStringLiteral("\r\n") +
                QStringLiteral("Czy chcesz kontynuować ?"));
        return true;
    }
    run.ClearLines();
    bool any = false;
    const QList<qint64> ids = InIdOrder(marked);
    AssetFactsInBatches facts(run.firm(), run.place().year, ids);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qint64 id = ids.at(i);
        // Assets already refused for both kinds are left out without a line.
        if (KindRefused(run, id, Kind::Book) && KindRefused(run, id, Kind::Tax))
            continue;
        const AssetFacts* a = facts.at(i);
        if (!a)
            continue;
        if (EventExists(firm, AnyEventAfter(id, date))) {
            RefuseBoth(run, id);
            run.AddLine(a->name() +
                        QStringLiteral(" - data operacji poprzedza daty kolejnych operacji"));
            continue;
        }
        any = true;
    }
    run.ShowLines(
        kCorrectionCaption,
        QStringLiteral("Plany amortyzacji dla niektórych środków nie mogły zostać skorygowane."));
    return any;
}

// Checks the determination date. For an asset that has ever had a plan, the date must fall within
// the first month of the working year. For an asset with no plan yet, the date must not pass the
// depreciation start of either of its kinds. The lone-asset path reports in a box, and the batch
// path adds lines and returns whether any asset remains.
bool CheckPlanDeterminationDate(OperationRun& run, const QDate& date, const QList<qint64>& marked,
                                qint64 current)
{
    const FiscalYearContext& year = run.place().year;
    // The last day of the month that holds the working year's start; a year starting 2024-01-01
    // gives 2024-01-31.
    const QDate firstMonthEnd = MonthBounds(year.StartDate).last;
    // The box text and the line of the first reason, if any.
    auto refusal = [&](const AssetFacts& a) -> std::optional<std::pair<QString, QString>> {
        if (a.anyPlanEver()) {
            if (date > firstMonthEnd)
                return std::pair{
                    QStringLiteral("Wyznaczenia planów amortyzacji można dokonać jedynie w "
                                   "pierwszym\r\nmiesiącu bieżącego roku obrachunkowego."),
                    QStringLiteral(
                        " - plany amortyzacji mogą zostać wyznaczone tylko w pierwszym miesiącu "
                        "roku")};
            return std::nullopt;
        }
        // A depreciation that started before the year (an asset taken over with its
        // opening balance) has its first month in the year's first month.
        const auto limit = [&](Kind kind) {
            const QDate start = a.start(kind);
            // Example for a year starting 2024-01-01: a start of 2023-06-01 gives a limit of
            // 2024-01-31, so a date of 2024-02-10 is refused. A start of 2024-05-01 is its own
            // limit, so 2024-04-30 passes.
            return start.isValid() && start < year.StartDate ? firstMonthEnd : start;
        };
        // The tax limit is only checked when the asset has tax depreciation.
        if (date > limit(Kind::Book) || (a.hasTax() && date > limit(Kind::Tax)))
            return std::pair{
                QStringLiteral("Data przekracza daty rozpoczęcia amortyzacji."),
                QStringLiteral("- data operacji przekracza daty rozpoczęcia amortyzacji")};
        return std::nullopt;
    };
    if (marked.isEmpty()) {
        const auto a = Facts(run, current);
        // An asset that cannot be found fails the check without a message.
        if (!a)
            return false;
        if (const auto r = refusal(*a)) {
            RefuseBoth(run, current);
            run.messages().information(r->first);
            return false;
        }
        return true;
    }
    run.ClearLines();
    bool any = false;
    const QList<qint64> ids = InIdOrder(marked);
    AssetFactsInBatches facts(run.firm(), run.place().year, ids);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qint64 id = ids.at(i);
        if (KindRefused(run, id, Kind::Book) && KindRefused(run, id, Kind::Tax))
            continue;
        const AssetFacts* a = facts.at(i);
        if (!a)
            continue;
        if (const auto r = refusal(*a)) {
            RefuseBoth(run, id);
            run.AddLine(a->name() + r->second);
            continue;
        }
        any = true;
    }
    run.ShowLines(kDeterminationCaption, kNotDetermined);
    return any;
}

} // namespace vorn
