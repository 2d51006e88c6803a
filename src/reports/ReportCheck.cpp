/*
 * Decides which of the browser's assets a report may cover. readFacts reads each asset's name,
 * methods, opening and value amounts and rates from the register, a batch of identifiers at a
 * time. It also has the database count whether the asset has an acceptance, write-offs of each
 * kind and a plan dated in the fiscal year. The refusal functions run fixed tests in order over
 * these facts and return the first failure as a list line and a box text. CheckReportAssets tests
 * either the current asset alone, with an error box, or each marked asset, gathering the refusals
 * into one information window.
 */
#include "reports/ReportCheck.h"

#include "common/Domain.h"
#include "common/EmptyValue.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/UserRights.h"
#include "operations/PlanAssets.h"
#include "store/CheckReport.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QSqlQuery>

#include <algorithm>

namespace vorn {

namespace {

// What the tests of one asset look at, read into the columns' types: a report over a
// register of a hundred thousand assets reads them all before its first page.
struct KindFacts
{
    // First character of the method column, or a null QChar when it is empty; it is compared with
    // kMethodOneOff.
    QChar method;
    double opening = 0; // ULGA + KWOTABOB, tax: POD_ULGA + KWOTABOP
    double value = 0;   // WART_ZAKT, tax: POD_WARTOSC_ZAKT
    double rate = 0;    // STAWKA, tax: POD_STAWKA
};

struct AssetFacts
{
    QString name;
    // Set only when the asset's row is read; readFacts clears accepted for an asset without one.
    bool found = false;
    bool accepted = false;
    bool hasTax = false;
    KindFacts kinds[2];                 // book, tax
    bool writeOffs[2] = {false, false}; // book, tax
    // Whether a plan event of the kind is dated inside the current fiscal year, book then tax.
    bool planInYear[2] = {false, false};

    // Index 0 holds the book facts and index 1 the tax facts, as in both arrays of this struct.
    const KindFacts& of(Kind kind) const { return kinds[kind == Kind::Book ? 0 : 1]; }
};

// One refusal: the line of the information list and the box of a single asset.
struct Refusal
{
    QString line;
    QString box;
};

// The tests up to the point where a plan report begins to differ from the others.
std::optional<Refusal> commonRefusal(const AssetFacts& f, const ReportCheckOptions& options)
{
    // Tested in this order: acceptance, then a tax method when the kind is tax, then the one-off
    // method for a plan report. The third test dereferences options.kind, so planReport needs a
    // kind; CheckReportAssets clears it otherwise.
    if (!f.accepted)
        return Refusal{QStringLiteral("- środek nie został przyjety"),
                       QStringLiteral("Środek nie został przyjęty.")};
    if (options.kind == Kind::Tax && !f.hasTax)
        return Refusal{QStringLiteral("- brak amortyzacji podatkowej"),
                       QStringLiteral("Brak amortyzacji podatkowej.")};
    if (options.planReport && f.of(*options.kind).method == kMethodOneOff)
        return Refusal{QStringLiteral("- jednorazowa metoda amortyzacji"),
                       QStringLiteral("Nie można sporządzić zestawienia.\r\nWybrano jednorazową "
                                      "metodę amortyzacji.")};
    return std::nullopt;
}

std::optional<Refusal> executedRefusal(const AssetFacts& f, const ReportCheckOptions& options)
{
    const bool book = *options.kind == Kind::Book;
    const KindFacts& k = f.of(*options.kind);
    // Both sides are rounded to two decimals, so an opening of 1000.004 against a value of 1000.00
    // counts as fully written off at acceptance.
    if (RoundAmount(2, k.opening) == RoundAmount(2, k.value))
        return Refusal{QStringLiteral("- środek przyjęto jako całkowicie umorzony."),
                       QStringLiteral("Nie można sporządzić zestawienia.\r\nŚrodek przyjęto jako "
                                      "całkowicie umorzony.")};
    // Write-offs are asked for only when the report requires them, and only of the report's kind.
    if (options.writeOffsRequired && !f.writeOffs[book ? 0 : 1])
        return Refusal{QStringLiteral("- brak umorzeń."),
                       QStringLiteral("Nie można sporządzić zestawienia - brak umorzeń.")};
    // Written as a negated comparison, so a zero, negative or NaN rate is refused.
    if (!(k.rate > 0))
        return Refusal{book ? QStringLiteral("- stawka amortyzacji księgowej środka musi być "
                                             "większa od zera.")
                            : QStringLiteral("- stawka amortyzacji podatkowej środka musi być "
                                             "większa od zera."),
                       QStringLiteral("Stawka amortyzacji musi być dodatnia.")};
    return std::nullopt;
}

std::optional<Refusal> planRefusal(const AssetFacts& f, const ReportCheckOptions& options)
{
    const bool book = *options.kind == Kind::Book;
    // Passes when the event query found a plan of the kind dated in the current fiscal year.
    if (f.planInYear[book ? 0 : 1])
        return std::nullopt;
    const QString word = book ? QStringLiteral("księgowego") : QStringLiteral("podatkowego");
    return Refusal{book ? QStringLiteral("- brak planu amortyzacji księgowej")
                        : QStringLiteral("- brak planu amortyzacji podatkowej"),
                   QStringLiteral("Brak planu ") + word +
                       QStringLiteral(" dla bieżącego roku obrachunkowego.")};
}

// The marked assets are tested in this order; the first refusal counts. An executed variant
// passes once its own tests pass.
std::optional<Refusal> markedRefusal(const AssetFacts& f, const ReportCheckOptions& options)
{
    if (auto r = commonRefusal(f, options))
        return r;
    if (!options.planReport)
        return std::nullopt;
    // For marked assets the executed variant skips the plan-of-the-year test that currentRefusal
    // asks.
    if (options.executedVariant)
        return executedRefusal(f, options);
    return planRefusal(f, options);
}

// The current asset: the plan of the year is asked of every plan report, the executed tests
// come on top.
std::optional<Refusal> currentRefusal(const AssetFacts& f, const ReportCheckOptions& options)
{
    if (auto r = commonRefusal(f, options))
        return r;
    if (!options.planReport)
        return std::nullopt;
    // The plan test comes before the executed tests, so an asset failing both is refused for the
    // missing plan.
    if (auto r = planRefusal(f, options))
        return r;
    if (options.executedVariant)
        return executedRefusal(f, options);
    return std::nullopt;
}

// The value of the register's column as its type reads it.
QVariant assetValue(Database& db, const QSqlQuery& q, int i, const QString& column)
{
    // Looked up once per run; the raw value is converted by the database dialect according to the
    // column's declared type.
    static const TableDef* table = FindTable(tables::Assets);
    return db.dialect().fromDb(q.value(i), table->column(column)->type);
}

void readAssetFacts(Database& db, const QList<qint64>& ids, QHash<qint64, AssetFacts>& facts)
{
    QVariantMap params;
    const QString sql =
        QStringLiteral("SELECT ID, OKRESLENIE, METODA_AMORT, POD_METODA_AMORT, ULGA, KWOTABOB, "
                       "POD_ULGA, KWOTABOP, WART_ZAKT, POD_WARTOSC_ZAKT, STAWKA, POD_STAWKA "
                       "FROM %1 WHERE %2")
            .arg(tables::Assets, IdCondition(QStringLiteral("ID"), ids, &params));
    // The column indexes used below follow the order of the SELECT list.
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        const auto f = facts.find(q.value(0).toLongLong());
        if (f == facts.end())
            continue; // between the identifiers of a range, not asked for
        const auto num = [&](int i, const char* column) {
            return assetValue(db, q, i, QLatin1String(column)).toDouble();
        };
        const QVariant taxMethod = assetValue(db, q, 3, QStringLiteral("POD_METODA_AMORT"));
        f->found = true;
        f->name = assetValue(db, q, 1, QStringLiteral("OKRESLENIE")).toString();
        // The same test as HasTaxMethod, applied to the converted value of the tax method column.
        f->hasTax = !IsEmptyValue(taxMethod, QLatin1Char('S'), true);
        const QString bookMethod = assetValue(db, q, 2, QStringLiteral("METODA_AMORT")).toString();
        f->kinds[0] = {bookMethod.isEmpty() ? QChar() : bookMethod.at(0),
                       num(4, "ULGA") + num(5, "KWOTABOB"), num(8, "WART_ZAKT"), num(10, "STAWKA")};
        const QString taxText = taxMethod.toString();
        f->kinds[1] = {taxText.isEmpty() ? QChar() : taxText.at(0),
                       num(6, "POD_ULGA") + num(7, "KWOTABOP"), num(9, "POD_WARTOSC_ZAKT"),
                       num(11, "POD_STAWKA")};
    }
}

// Which of the events the tests ask about each asset has: one row per asset, counted by the
// database.
void readEventFacts(Database& db, const FiscalYearContext& year, const QList<qint64>& ids,
                    QHash<qint64, AssetFacts>& facts)
{
    // Each date bound appears twice in the statement, so each placeholder gets its own name.
    // Adding one day to EndDate under a strict upper bound keeps events dated on the last day of
    // the year.
    QVariantMap params{{QStringLiteral("od1"), year.StartDate},
                       {QStringLiteral("po1"), year.EndDate.addDays(1)},
                       {QStringLiteral("od2"), year.StartDate},
                       {QStringLiteral("po2"), year.EndDate.addDays(1)}};
    // Each MAX over a CASE yields 1 when the asset has at least one event of that type; plan
    // events count only when DATA1 falls in the fiscal year. An asset with none of these events
    // returns no row and keeps every flag false.
    const QString sql =
        QStringLiteral(
            "SELECT ID_SRODKA, MAX(CASE WHEN TYP = %1 THEN 1 ELSE 0 END), "
            "MAX(CASE WHEN TYP = %2 THEN 1 ELSE 0 END), MAX(CASE WHEN TYP = %3 THEN 1 ELSE 0 END), "
            "MAX(CASE WHEN TYP = %4 AND DATA1 >= :od1 AND DATA1 < :po1 THEN 1 ELSE 0 END), "
            "MAX(CASE WHEN TYP = %5 AND DATA1 >= :od2 AND DATA1 < :po2 THEN 1 ELSE 0 END) "
            "FROM %6 WHERE %7 AND TYP IN (%1, %2, %3, %4, %5) GROUP BY ID_SRODKA")
            .arg(EventType::Acceptance)
            .arg(EventType::BookWriteOff)
            .arg(EventType::TaxWriteOff)
            .arg(EventType::BookPlan)
            .arg(EventType::TaxPlan)
            .arg(tables::Events, IdCondition(QStringLiteral("ID_SRODKA"), ids, &params));
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        const auto f = facts.find(q.value(0).toLongLong());
        if (f == facts.end())
            continue;
        f->accepted = q.value(1).toInt() > 0;
        f->writeOffs[0] = q.value(2).toInt() > 0;
        f->writeOffs[1] = q.value(3).toInt() > 0;
        f->planInYear[0] = q.value(4).toInt() > 0;
        f->planInYear[1] = q.value(5).toInt() > 0;
    }
}

QHash<qint64, AssetFacts> readFacts(Workplace& wp, const QList<qint64>& ids)
{
    QHash<qint64, AssetFacts> facts;
    facts.reserve(ids.size());
    // Every requested identifier gets an entry first. The readers can then skip rows outside the
    // list, and an identifier with no row keeps default facts.
    for (qint64 id : ids)
        facts.insert(id, AssetFacts{});
    // kIdBatch bounds the number of identifiers per statement.
    for (qsizetype i = 0; i < ids.size(); i += kIdBatch) {
        const QList<qint64> part = ids.mid(i, kIdBatch);
        readAssetFacts(wp.firm, part, facts);
        readEventFacts(wp.firm, wp.year, part, facts);
    }
    // An identifier the register does not hold has nothing to print.
    for (AssetFacts& f : facts)
        f.accepted = f.accepted && f.found;
    return facts;
}

// The number of marked assets whose facts CheckReportAssets holds at once; readFacts splits each
// such batch again by kIdBatch.
constexpr qsizetype kFactsBatch = 1000;

void checkMarked(Workplace& workplace, const QList<qint64>& ids, const ReportSelection& selection,
                 const ReportCheckOptions& opts, ProgressSink* progress, ReportCheckResult& result)
{
    const QHash<qint64, AssetFacts> facts = readFacts(workplace, ids);
    for (qint64 id : ids) {
        const AssetFacts f = facts.value(id);
        const QString& name = f.name;
        // Each asset counts one progress step, whether it passes or not.
        if (progress) {
            progress->setText(name);
            progress->step();
        }
        // An asset outside the browser's current list is refused silently: it is marked in refused
        // but gives no line.
        if (selection.listed && !selection.listed(id)) {
            // The bit is set at the identifier narrowed to int.
            result.refused.Set(int(id), 1);
            continue;
        }
        if (const auto refusal = markedRefusal(f, opts)) {
            result.refused.Set(int(id), 1);
            // The name runs straight into the reason, e.g. "Pompa" and "- brak umorzeń." give
            // "Pompa- brak umorzeń.".
            result.lines << name + refusal->line;
            continue;
        }
        result.passed << id;
    }
}

} // namespace

// The same test readAssetFacts applies; the row must carry POD_METODA_AMORT.
bool HasTaxMethod(const Row& asset)
{
    return !IsEmptyValue(asset.value(QStringLiteral("POD_METODA_AMORT")), QLatin1Char('S'), true);
}

ReportCheckResult CheckReportAssets(Workplace& workplace, const ReportSelection& selection,
                                    const ReportCheckOptions& options, ProgressSink* progress)
{
    ReportCheckResult result;
    // Without the right, the result stays empty with ok false, and HasFirmRight reports through
    // the workplace's messages.
    if (!workplace.rights.HasFirmRight(kReportsRight, &workplace.messages))
        return result;
    ReportCheckOptions opts = options;
    // The refusal functions dereference the kind in their plan tests, so without a kind those
    // tests are switched off.
    if (!opts.kind) {
        opts.planReport = false; // plan tests need a kind
        opts.executedVariant = false;
    }

    // Without marks only the current asset is tested, and the listed filter is not applied. A
    // current identifier of 0 means none, so nothing passes and ok stays false.
    if (selection.marked.isEmpty()) {
        if (selection.current == 0)
            return result;
        // A current identifier missing from the register gets default facts, so it is refused as
        // not accepted.
        const AssetFacts f = readFacts(workplace, {selection.current}).value(selection.current);
        if (const auto refusal = currentRefusal(f, opts)) {
            workplace.messages.error(refusal->box);
            result.refused.Set(int(selection.current), 1);
            return result;
        }
        result.passed << selection.current;
        result.ok = true;
        return result;
    }

    // Sorted and deduplicated so that passed comes out ascending and each asset is tested once;
    // the progress total is the deduplicated count.
    QList<qint64> ids = selection.marked;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (progress)
        progress->start(QStringLiteral("Przygotowywanie zestawienia"), {}, int(ids.size()));
    // A batch of assets at a time, so that the facts of a large register are never all held.
    for (qsizetype i = 0; i < ids.size(); i += kFactsBatch)
        checkMarked(workplace, ids.mid(i, kFactsBatch), selection, opts, progress, result);
    if (progress)
        progress->finish();

    // Shown once, after all batches, and only if some asset was refused with a line.
    if (!result.lines.isEmpty()) {
        InfoWindowRequest request;
        request.caption = QStringLiteral("Zestawienia");
        request.text =
            QStringLiteral("Sporządzenie wydruku dla niektórych środków nie jest możliwe.");
        request.info = result.lines;
        request.iconType = IconType::itError;
        workplace.messages.infoWindow(request);
    }
    // ok is true when at least one asset passed, even if others were refused.
    result.ok = !result.passed.isEmpty();
    return result;
}

} // namespace vorn
