/*
 * Registers three "plan" commands over an asset's annual depreciation plans: determine, show and
 * correct. determine and correct run a plan operation through Begin, date confirmation and
 * Prepare, then save through the AnnualPlans it prepares; show only reads stored rows. Results go
 * through printSaved or printRows, each writing an indented JSON array under --json or
 * tab-separated text under a header line. Most argument checks run before the session opens; only
 * correct's check of a period against the year's month count needs the prepared plan.
 */
#include "app/cli/PlanCommands.h"

#include "app/cli/CliArguments.h"
#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "operations/PlanOperations.h"
#include "operations/PlanRows.h"
#include "store/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

// Any kind other than Book gets the tax label.
QString kindText(Kind kind)
{
    return QString(kind == Kind::Book ? kBookKind : kTaxKind);
}

void printSaved(const Invocation& inv, const AnnualPlans& plans, const QList<SavedPlan>& saved)
{
    // The working year of the prepared plans is printed on every saved row.
    const int rok = plans.year().context.Year;
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (const SavedPlan& p : saved) {
            // The asset lookup may return null; the name is then left empty in both outputs.
            const PlanAsset* a = plans.asset(p.asset);
            array.append(QJsonObject{{QStringLiteral("ID_SRODKA"), p.asset},
                                     {QStringLiteral("OKRESLENIE"), a ? a->name : QString()},
                                     {QStringLiteral("RODZAJ_AMORT"), kindText(p.kind)},
                                     {QStringLiteral("ROK"), rok},
                                     {QStringLiteral("SUMA"), p.total}});
        }
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return;
    }
    QStringList lines{QStringLiteral("ID\tOKREŚLENIE\tRODZAJ\tROK\tSUMA")};
    for (const SavedPlan& p : saved) {
        const PlanAsset* a = plans.asset(p.asset);
        lines << QStringLiteral("%1\t%2\t%3\t%4\t%5")
                     .arg(p.asset)
                     .arg(a ? a->name : QString(), kindText(p.kind))
                     .arg(rok)
                     .arg(FormatAmount(p.total));
    }
    inv.print(lines);
}

int determine(const Invocation& inv)
{
    const QList<qint64> ids = AssetIds(inv);
    // The result is discarded: the call is made for its checks on --date before the session opens,
    // and the value is read again at confirmation.
    DateOption(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    RequireAssets(place.firm, ids);
    // One asset as the window of the current asset, several as the marked ones.
    PlanDetermination determination(place);
    const bool single = ids.size() == 1;
    // ids {4} gives Begin(4, {}); ids {4, 9} gives Begin(0, {4, 9}), with 0 as the current asset.
    if (determination.Begin(single ? ids.first() : 0, single ? QList<qint64>() : ids).isEmpty())
        return ExitFailure;
    OperationDateQuestion& date = determination.dateQuestion();
    // Without --date the operation's own proposed date is confirmed unchanged.
    if (!date.Confirm(inv.has(QStringLiteral("date")) ? DateOption(inv) : date.proposed()))
        return ExitFailure;
    AnnualPlans& plans = determination.Prepare();
    // SaveAll writes every prepared plan; an empty saved list counts as failure even when nothing
    // was thrown.
    const PlanSaveOutcome out = plans.SaveAll();
    if (out.saved.isEmpty())
        return ExitFailure;
    printSaved(inv, plans, out.saved);
    return ExitOk;
}

void printRows(const Invocation& inv, const QList<Row>& rows)
{
    // One fixed column order serves both outputs: the JSON keys follow it and the text header is
    // it joined by tabs.
    static const QStringList columns{QStringLiteral("ID"),           QStringLiteral("ROK"),
                                     QStringLiteral("MIESIAC"),      QStringLiteral("KWOTA"),
                                     QStringLiteral("RODZAJ_AMORT"), QStringLiteral("UMORZENIE"),
                                     QStringLiteral("ID_WYDARZENIE")};
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (const Row& r : rows) {
            QJsonObject o;
            for (const QString& c : columns)
                o.insert(c, r.isNull(c) ? QJsonValue() : QJsonValue::fromVariant(r.value(c)));
            array.append(o);
        }
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return;
    }
    QStringList lines{columns.join(QLatin1Char('\t'))};
    for (const Row& r : rows) {
        QStringList cells;
        for (const QString& c : columns)
            cells << (c == QLatin1String("KWOTA") ? FormatAmount(r.num(c)) : r.str(c));
        lines << cells.join(QLatin1Char('\t'));
    }
    inv.print(lines);
}

int show(const Invocation& inv)
{
    const QList<qint64> ids = AssetIds(inv);
    // expectAtMost(1) limits show to a single asset ID.
    inv.expectAtMost(1);
    const std::optional<Kind> kind = KindOption(inv, false);
    // Both filters are optional here: KindOption gets false and --year may be absent, bounded from
    // 1 to 9999 when given; they reach StoredPlanRows as optionals.
    const std::optional<int> rok = inv.number(QStringLiteral("year"), 1, 9999);
    // The session is opened with false, unlike determine and correct, which save.
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    RequireAssets(place.firm, ids);
    printRows(inv, StoredPlanRows(place.firm, ids.first(), kind, rok));
    return ExitOk;
}

// OKRES=KWOTA pairs from --set (several separated by ";") and from the words after the ID.
QList<std::pair<int, QString>> amountsToSet(const Invocation& inv)
{
    // Words come from --set split on ";" with empty pieces dropped, then from every argument after
    // the first, which is the asset ID: --set "1=100;;3=50" plus the argument "2=75" gives 1=100,
    // 3=50, 2=75.
    QStringList words =
        inv.value(QStringLiteral("set"), {}).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    words << inv.arguments().mid(1);
    if (words.isEmpty())
        throw cmdline::UsageError(QStringLiteral("podaj kwoty okresów (--set OKRES=KWOTA)"));
    QList<std::pair<int, QString>> out;
    for (const QString& w : std::as_const(words)) {
        const qsizetype eq = w.indexOf(QLatin1Char('='));
        // eq <= 0 refuses both a word without "=" (index -1) and one with an empty period such as
        // "=5" (index 0).
        if (eq <= 0)
            throw cmdline::UsageError(
                QStringLiteral("--set: oczekiwano OKRES=KWOTA, podano \"%1\"").arg(w));
        // Here the period is only bounded by MaxPeriods; correct checks it against the real month
        // count once the plan is prepared.
        const int period =
            cmdline::ParseNumber(w.left(eq).trimmed(), QStringLiteral("okres"), 1, MaxPeriods);
        // The grid's own refusals, told with the period they belong to: several amounts may
        // be given at once. The plan holds sums of money only.
        const QString amount = w.mid(eq + 1);
        const QString where = QStringLiteral("--set: okres %1: ").arg(period);
        double value = 0;
        if (!ParseAmount(amount.trimmed(), &value))
            throw ValidationError(where + kBadValue);
        if (!IsMoney(value))
            throw ValidationError(where + QStringLiteral("kwota musi mieć najwyżej dwa miejsca po "
                                                         "przecinku i nie może przekraczać "
                                                         "999 999 999 999,99."));
        // The sign is checked last and refused as DataError, unlike the two format refusals above,
        // which are ValidationError.
        if (value < 0)
            throw DataError(where + kNegativeValue);
        out.append({period, amount});
    }
    return out;
}

QString noPlanText(Kind kind)
{
    // The two halves of the message are joined with CR LF.
    return (kind == Kind::Book ? QStringLiteral("Brak planu amortyzacji księgowej.")
                               : QStringLiteral("Brak planu amortyzacji podatkowej.")) +
           QStringLiteral("\r\n") + QStringLiteral("na bieżący rok obrachunkowy.");
}

int correct(const Invocation& inv)
{
    // The asset ID is the first argument, bounded from 1 to the int maximum.
    const qint64 id = cmdline::ParseNumber(inv.argument(0, QStringLiteral("identyfikator środka")),
                                           QStringLiteral("identyfikator środka"), 1,
                                           std::numeric_limits<int>::max());
    // --kind is mandatory for correct, so KindOption is asked with true and its result
    // dereferenced directly.
    const Kind kind = *KindOption(inv, true);
    const QList<std::pair<int, QString>> amounts = amountsToSet(inv);
    DateOption(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    RequireAssets(place.firm, {id});
    PlanCorrection correction(place);
    if (correction.Begin(id, {}).isEmpty())
        return ExitFailure;
    OperationDateQuestion& date = correction.dateQuestion();
    if (!date.Confirm(inv.has(QStringLiteral("date")) ? DateOption(inv) : date.proposed()))
        return ExitFailure;
    AnnualPlans& plans = correction.Prepare();
    // indexOf gives a negative row when the kind's sheet holds no plan for the asset, which is
    // reported through the session's messages.
    const int row = plans.sheet(kind).indexOf(id);
    if (row < 0) {
        cli.messages().error(noPlanText(kind));
        return ExitFailure;
    }
    const int months = plans.sheet(kind).monthCount();
    for (const auto& [period, text] : amounts) {
        // With a twelve-month year, --set 13=100 passes the MaxPeriods bound in amountsToSet but
        // is refused here; amounts are entered in order, so this throws before Save is reached.
        if (period > months)
            throw cmdline::UsageError(
                QStringLiteral("--set: okres %1 spoza roku obrachunkowego (1-%2)")
                    .arg(period)
                    .arg(months));
        // A refused amount stops the command before saving.
        if (!plans.EnterAmount(kind, row, period, text))
            return ExitFailure;
    }
    // The kind asked for only: the other plan is not rewritten.
    const PlanSaveOutcome out = plans.Save(PlanSelection{kind, id, std::nullopt});
    if (out.saved.isEmpty())
        return ExitFailure;
    // What is printed is the stored rows read back for this kind and working year, not the text
    // that was entered.
    printRows(inv, StoredPlanRows(place.firm, id, kind, plans.year().context.Year));
    return ExitOk;
}

} // namespace

cmdline::CommandGroup AnnualPlanCommands()
{
    return {
        {{QStringLiteral("plan"), QStringLiteral("determine")},
         QStringLiteral("ID... [--date dd-mm-rrrr]"),
         QStringLiteral("wyznaczenie planów amortyzacji na rok obrachunkowy (prawo 12); jeden "
                        "środek jak bieżący, kilka jak zaznaczone"),
         {{QStringLiteral("date"), QStringLiteral("dd-mm-rrrr"),
           QStringLiteral("data operacji; bez niej data proponowana")}},
         determine},
        {{QStringLiteral("plan"), QStringLiteral("show")},
         QStringLiteral("ID [--kind B|P] [--year ROK]"),
         QStringLiteral("zapisane plany amortyzacji środka w kolejności okresów"),
         {{QStringLiteral("kind"), QStringLiteral("B|P"),
           QStringLiteral("tylko plan księgowy (B) albo podatkowy (P)")}},
         show},
        {{QStringLiteral("plan"), QStringLiteral("correct")},
         QStringLiteral("ID --kind B|P --set OKRES=KWOTA... [--date dd-mm-rrrr]"),
         QStringLiteral("korekta planu amortyzacji roku obrachunkowego (prawo 13)"),
         {{QStringLiteral("kind"), QStringLiteral("B|P"),
           QStringLiteral("plan księgowy (B) albo podatkowy (P)")},
          {QStringLiteral("set"), QStringLiteral("OKRES=KWOTA"),
           QStringLiteral("nowa kwota okresu; kolejne pary po średniku lub jako dalsze słowa")},
          {QStringLiteral("date"), QStringLiteral("dd-mm-rrrr"),
           QStringLiteral("data operacji; bez niej data ostatniej operacji")}},
         correct},
    };
}

} // namespace vorn::cli
