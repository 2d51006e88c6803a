#include "reports/ReportCheck.h"

#include "common/Domain.h"
#include "common/EmptyValue.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/UserRights.h"
#include "reports/ReportQueries.h"
#include "store/CheckReport.h"
#include "store/Workplace.h"

#include <algorithm>

namespace vorn {

namespace {

const QString kAssetColumns = QStringLiteral(
    "ID, OKRESLENIE, METODA_AMORT, POD_METODA_AMORT, STAWKA, POD_STAWKA, ULGA, POD_ULGA, "
    "KWOTABOB, KWOTABOP, WART_ZAKT, POD_WARTOSC_ZAKT");

// What the tests of one asset look at.
struct AssetFacts
{
    Row asset;
    bool found = false;
    bool accepted = false;
    bool writeOffs[2] = {false, false}; // book, tax
    bool planInYear[2] = {false, false};
};

// One refusal: the line of the information list and the box of a single asset.
struct Refusal
{
    QString line;
    QString box;
};

bool hasTaxMethod(const Row& asset)
{
    return !IsEmptyValue(asset.value(QStringLiteral("POD_METODA_AMORT")), QLatin1Char('S'), true);
}

QChar methodOf(const Row& asset, Kind kind)
{
    return asset.chr(kind == Kind::Book ? QStringLiteral("METODA_AMORT")
                                        : QStringLiteral("POD_METODA_AMORT"));
}

// The tests up to the point where a plan report begins to differ from the others.
std::optional<Refusal> commonRefusal(const AssetFacts& f, const ReportCheckOptions& options)
{
    if (!f.accepted)
        return Refusal{QStringLiteral("- środek nie został przyjety"),
                       QStringLiteral("Środek nie został przyjęty.")};
    if (options.kind == Kind::Tax && !hasTaxMethod(f.asset))
        return Refusal{QStringLiteral("- brak amortyzacji podatkowej"),
                       QStringLiteral("Brak amortyzacji podatkowej.")};
    if (options.planReport && methodOf(f.asset, *options.kind) == kMethodOneOff)
        return Refusal{QStringLiteral("- jednorazowa metoda amortyzacji"),
                       QStringLiteral("Nie można sporządzić zestawienia.\r\nWybrano jednorazową "
                                      "metodę amortyzacji.")};
    return std::nullopt;
}

std::optional<Refusal> executedRefusal(const AssetFacts& f, const ReportCheckOptions& options)
{
    const bool book = *options.kind == Kind::Book;
    const Row& a = f.asset;
    const double opening =
        book ? a.num(QStringLiteral("ULGA")) + a.num(QStringLiteral("KWOTABOB"))
             : a.num(QStringLiteral("POD_ULGA")) + a.num(QStringLiteral("KWOTABOP"));
    const double value =
        a.num(book ? QStringLiteral("WART_ZAKT") : QStringLiteral("POD_WARTOSC_ZAKT"));
    if (RoundAmount(2, opening) == RoundAmount(2, value))
        return Refusal{QStringLiteral("- środek przyjęto jako całkowicie umorzony."),
                       QStringLiteral("Nie można sporządzić zestawienia.\r\nŚrodek przyjęto jako "
                                      "całkowicie umorzony.")};
    if (options.writeOffsRequired && !f.writeOffs[book ? 0 : 1])
        return Refusal{QStringLiteral("- brak umorzeń."),
                       QStringLiteral("Nie można sporządzić zestawienia - brak umorzeń.")};
    if (!(a.num(book ? QStringLiteral("STAWKA") : QStringLiteral("POD_STAWKA")) > 0))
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
    if (auto r = planRefusal(f, options))
        return r;
    if (options.executedVariant)
        return executedRefusal(f, options);
    return std::nullopt;
}

QHash<qint64, AssetFacts> readFacts(Workplace& wp, const QList<qint64>& ids)
{
    QHash<qint64, AssetFacts> facts;
    const QHash<qint64, Row> assets = ReadAssets(wp.firm, ids, kAssetColumns);
    const QHash<qint64, QList<Row>> events =
        ReadEvents(wp.firm, ids,
                   {EventType::Acceptance, EventType::BookPlan, EventType::TaxPlan,
                    EventType::BookWriteOff, EventType::TaxWriteOff},
                   QStringLiteral("ID, ID_SRODKA, TYP, DATA1"));
    for (qint64 id : ids) {
        AssetFacts f;
        const auto a = assets.constFind(id);
        f.found = a != assets.constEnd();
        if (f.found)
            f.asset = *a;
        for (const Row& e : events.value(id)) {
            const int type = int(e.integer(QStringLiteral("TYP")));
            const QDate day = e.date(QStringLiteral("DATA1"));
            const bool inYear = day.isValid() && day >= wp.year.StartDate && day <= wp.year.EndDate;
            if (type == EventType::Acceptance)
                f.accepted = true;
            else if (type == EventType::BookWriteOff)
                f.writeOffs[0] = true;
            else if (type == EventType::TaxWriteOff)
                f.writeOffs[1] = true;
            else if (type == EventType::BookPlan && inYear)
                f.planInYear[0] = true;
            else if (type == EventType::TaxPlan && inYear)
                f.planInYear[1] = true;
        }
        // An identifier the register does not hold has nothing to print.
        f.accepted = f.accepted && f.found;
        facts.insert(id, f);
    }
    return facts;
}

} // namespace

ReportCheckResult CheckReportAssets(Workplace& workplace, const ReportSelection& selection,
                                    const ReportCheckOptions& options, ProgressSink* progress)
{
    ReportCheckResult result;
    if (!workplace.rights.HasFirmRight(kReportsRight, &workplace.messages))
        return result;
    ReportCheckOptions opts = options;
    if (!opts.kind) {
        opts.planReport = false; // plan tests need a kind
        opts.executedVariant = false;
    }

    if (selection.marked.isEmpty()) {
        if (selection.current == 0)
            return result;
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

    QList<qint64> ids = selection.marked;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const QHash<qint64, AssetFacts> facts = readFacts(workplace, ids);
    if (progress)
        progress->start(QStringLiteral("Przygotowywanie zestawienia"), {}, int(ids.size()));
    for (qint64 id : ids) {
        const AssetFacts f = facts.value(id);
        const QString name = f.asset.str(QStringLiteral("OKRESLENIE"));
        if (progress) {
            progress->setText(name);
            progress->step();
        }
        if (selection.listed && !selection.listed(id)) {
            result.refused.Set(int(id), 1);
            continue;
        }
        if (const auto refusal = markedRefusal(f, opts)) {
            result.refused.Set(int(id), 1);
            result.lines << name + refusal->line;
            continue;
        }
        result.passed << id;
    }
    if (progress)
        progress->finish();

    if (!result.lines.isEmpty()) {
        InfoWindowRequest request;
        request.caption = QStringLiteral("Zestawienia");
        request.text =
            QStringLiteral("Sporządzenie wydruku dla niektórych środków nie jest możliwe.");
        request.info = result.lines;
        request.iconType = IconType::itError;
        workplace.messages.infoWindow(request);
    }
    result.ok = !result.passed.isEmpty();
    return result;
}

} // namespace vorn
