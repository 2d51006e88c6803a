/*
 * Repair routines over fixed-asset depreciation data. Each routine asks the user first, loads rows
 * into RowSets, corrects them in memory and writes everything with one SaveOperation call.
 * AssetScope turns a selection into an SQL "in" filter. PlanCheck walks one fiscal year's plan
 * rows and sets each row's UMORZENIE code from three things: whether a write-off event exists for
 * its month, whether that event carries an order number, and whether the order is posted. It
 * collects fault, correction and event lines for the report. CheckWriteOffAmounts rounds stored
 * amounts to two decimals, and CheckAccumulatedDepreciation rebuilds accumulated depreciation from
 * opening amounts, write-offs and revaluations.
 */
#include "store/RepairChecks.h"

#include "common/Dates.h"
#include "common/FiscalYear.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "store/BitSelect.h"
#include "store/Database.h"
#include "store/KeyCheck.h"
#include "store/SaveOperation.h"
#include "store/Tables.h"

#include <QHash>

namespace vorn {

// With allAssets set, the marked numbers are not read at all. Otherwise the marked assets form the
// scope. If none are marked, the current asset is used when its id is positive, and the scope is
// left empty when it is not.
AssetScope AssetScope::of(bool allAssets, const TBitSelect& marked, qint64 currentAsset)
{
    AssetScope s;
    s.all = allAssets;
    if (allAssets)
        return s;
    for (int n : marked.Numbers())
        s.ids << n;
    if (s.ids.isEmpty() && currentAsset > 0)
        s.ids << currentAsset;
    return s;
}

// Gives an empty string for the whole table. For ids {3, 7} and column ID_SRODKA it gives " AND
// ID_SRODKA in (3,7)". An empty id list becomes "in (-1)", so the clause stays well formed instead
// of "in ()".
QString AssetScope::condition(const QString& column) const
{
    if (all)
        return {};
    QStringList numbers;
    for (qint64 id : ids)
        numbers << QString::number(id);
    if (numbers.isEmpty())
        numbers << QStringLiteral("-1");
    return QStringLiteral(" AND ") + column + QStringLiteral(" in (") +
           numbers.join(QLatin1Char(',')) + QLatin1Char(')');
}

namespace {

// Separator between the fields of every report line.
const QString kBlanks = QStringLiteral("    ");

// Returns true only when a value was written. A null stays null, and a value already equal to its
// two-decimal rounding is left untouched, so the row records no change.
bool roundColumn(RowSet& set, int i, const QString& column)
{
    const Row& r = set.at(i);
    if (r.isNull(column))
        return false;
    const double value = r.num(column);
    const double rounded = RoundAmount(2, value);
    if (rounded == value)
        return false;
    set.setValue(i, column, rounded);
    return true;
}

// The plan check over one fiscal year.
class PlanCheck
{
public:
    PlanCheck(Database& db, const FiscalYearTable& years, int year, const AssetScope& scope)
        : m_db(db), m_years(years), m_year(year), m_scope(scope)
    {
    }

    // Uses the same year and scope filter as run, so the count can serve as the progress maximum.
    int rowCount()
    {
        return m_db
            .scalar(QStringLiteral("select count(ID) as LICZBA from F00006ST where (ROK=:irok)") +
                        m_scope.condition(QStringLiteral("ID_SRODKA")),
                    {{QStringLiteral("irok"), m_year}})
            .toInt();
    }

    // The plan rows are appended to m_plans and checked in order, with one progress step per row.
    void run(ProgressSink* progress)
    {
        m_plans.load(m_db,
                     QStringLiteral("ROK = :irok") + m_scope.condition(QStringLiteral("ID_SRODKA")),
                     {{QStringLiteral("irok"), m_year}});
        for (int i = 0; i < m_plans.size(); ++i) {
            checkRow(i);
            if (progress)
                progress->step();
        }
    }

    // These three sets are what the save writes: plan codes in m_plans, cleared order numbers in
    // m_events, and deleted order lines in m_lines.
    QList<RowSet*> sets() { return {&m_plans, &m_lines, &m_events}; }
    // faults are rows that need manual intervention, notes are codes that were corrected, and
    // events are events whose order number was cleared. Each list becomes its own report section.
    QStringList faults, notes, events;

private:
    // Each asset is queried once per check. An asset that is not found is cached as an empty Row,
    // so it is not queried again.
    Row asset(qint64 id)
    {
        if (!m_assets.contains(id))
            m_assets.insert(id, m_db.firstRow(QStringLiteral("SELECT ID, OKRESLENIE, NUMER_EWID "
                                                             "FROM F00004ST WHERE ID = :id"),
                                              {{QStringLiteral("id"), id}})
                                    .value_or(Row()));
        return m_assets.value(id);
    }

    // Line layout: asset id, quoted name, quoted inventory number and month/year, separated by
    // four spaces.
    QString rowText(const Row& plan)
    {
        const qint64 id = plan.integer(QStringLiteral("ID_SRODKA"));
        const Row a = asset(id);
        return QString::number(id) + kBlanks + QLatin1Char('"') +
               a.str(QStringLiteral("OKRESLENIE")) + QLatin1Char('"') + kBlanks + QLatin1Char('"') +
               a.str(QStringLiteral("NUMER_EWID")) + QLatin1Char('"') + kBlanks +
               plan.str(QStringLiteral("MIESIAC")) + QLatin1Char('/') +
               plan.str(QStringLiteral("ROK"));
    }

    // The row must have the code; otherwise it is noted and set.
    void expect(int i, const QString& code)
    {
        const Row& plan = m_plans.at(i);
        const QString old = plan.str(QStringLiteral("UMORZENIE"));
        if (old == code)
            return;
        // The note records the depreciation kind and the change as "old > new".
        notes << rowText(plan) + kBlanks + plan.str(QStringLiteral("RODZAJ_AMORT")) + kBlanks +
                     old + QStringLiteral(" > ") + code;
        m_plans.setValue(i, QStringLiteral("UMORZENIE"), code);
    }

    // The events are read once each and looked up by identifier, so that the check stays
    // linear in the rows it checks however many events the year holds.
    int eventIndex(const Row& stored)
    {
        const qint64 id = stored.integer(QStringLiteral("ID"));
        const auto known = m_eventIndex.constFind(id);
        if (known != m_eventIndex.constEnd())
            return *known;
        const int first = m_events.size();
        // Loaded rows are appended, and only the rows added by this load are indexed. When no
        // event has the id, the result is -1.
        m_events.load(m_db, QStringLiteral("ID = :id"), {{QStringLiteral("id"), id}});
        for (int i = first; i < m_events.size(); ++i)
            m_eventIndex.insert(m_events.at(i).integer(QStringLiteral("ID")), i);
        return m_eventIndex.value(id, -1);
    }

    // Decides the expected code. When KWOTA is zero, the code must be D or N; anything else is
    // listed as a fault and is not changed. A period outside the fiscal years is skipped. If there
    // is no event of type 4 (kind B) or type 5 (any other kind) in that month, the code is U. An
    // event without an order number gives T. A posted order gives Z, and an unposted one gives T.
    void checkRow(int i)
    {
        const Row plan = m_plans.at(i);
        if (plan.num(QStringLiteral("KWOTA")) == 0) {
            const QString code = plan.str(QStringLiteral("UMORZENIE"));
            if (code != QLatin1String("D") && code != QLatin1String("N"))
                faults << rowText(plan) + QStringLiteral("   ") + code;
            return;
        }
        const auto month =
            PeriodMonth(m_years, static_cast<int>(plan.integer(QStringLiteral("MIESIAC"))),
                        static_cast<int>(plan.integer(QStringLiteral("ROK"))));
        if (!month)
            return; // a period outside the firm's fiscal years: nothing to compare with
        // The bounds cover the first to the last day of the plan's calendar month, taken from the
        // fiscal period.
        const DateRange bounds = MonthBounds(QDate(month->year, month->month, 1));
        const bool book = plan.str(QStringLiteral("RODZAJ_AMORT")) == QLatin1String("B");
        // When several events fall in the month, ORDER BY ID makes the one with the lowest id
        // decide.
        const auto found = m_db.firstRow(
            QStringLiteral("select ID, LONG2, ID_SRODKA, KOMENTARZ from F00007ST where "
                           "(DATA1>=:idataod) AND (DATA1<=:idatado) AND (TYP=:ityp) AND "
                           "(ID_SRODKA=:iidsrodka) ORDER BY ID"),
            {{QStringLiteral("idataod"), bounds.first},
             {QStringLiteral("idatado"), bounds.last},
             {QStringLiteral("ityp"), book ? 4 : 5},
             {QStringLiteral("iidsrodka"), plan.integer(QStringLiteral("ID_SRODKA"))}});
        if (!found) {
            expect(i, QStringLiteral("U"));
            return;
        }
        const int e = eventIndex(*found);
        const Row event = m_events.at(e);
        const qint64 order = event.integer(QStringLiteral("LONG2"));
        if (order < 1) {
            expect(i, QStringLiteral("T"));
            return;
        }
        // Looks for an order header that has a line pointing at this event (P.IDWYD), and reads
        // whether that header is posted.
        const auto posted =
            m_db.firstRow(QStringLiteral("select N.ZAKSIEGOWANE from F00008ST N, F00009ST P where "
                                         "(N.ID = P.IDPK) AND (P.IDWYD=:iidwyd)"),
                          {{QStringLiteral("iidwyd"), event.integer(QStringLiteral("ID"))}});
        if (!posted) {
            orderGone(e, order);
            // The code is set directly rather than through expect, so this row adds no note; the
            // cleared event is reported in events instead.
            m_plans.setValue(i, QStringLiteral("UMORZENIE"), QStringLiteral("T"));
            return;
        }
        expect(i, posted->str(QStringLiteral("ZAKSIEGOWANE")) == QLatin1String("T")
                      ? QStringLiteral("Z")
                      : QStringLiteral("T"));
    }

    // The event's order no longer holds it: the event loses the order number. The lines of
    // the order go only when its header is gone too; an order that still exists keeps the
    // lines it has for other events.
    void orderGone(int e, qint64 order)
    {
        const Row event = m_events.at(e);
        // An empty QVariant stores null in LONG2.
        m_events.setValue(e, QStringLiteral("LONG2"), QVariant());
        const bool headerExists =
            m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM F00008ST WHERE ID = :id"),
                        {{QStringLiteral("id"), order}})
                .toInt() > 0;
        if (!headerExists) {
            RowSet lines(tables::OrderLines);
            lines.load(m_db, QStringLiteral("IDPK = :id"), {{QStringLiteral("id"), order}});
            // Each line is adopted and removed at once, so the save deletes it. The indexOfId test
            // keeps a line that was already taken for another event of the same order from being
            // adopted a second time.
            for (const Row& r : lines.rows())
                if (m_lines.indexOfId(r.integer(QStringLiteral("ID"))) < 0)
                    m_lines.remove(m_lines.adopt(r));
        }
        // Uses the event as read before LONG2 was cleared.
        events << event.str(QStringLiteral("ID")) + kBlanks +
                      event.str(QStringLiteral("ID_SRODKA")) + kBlanks + QLatin1Char('"') +
                      event.str(QStringLiteral("KOMENTARZ")) + QLatin1Char('"');
    }

    Database& m_db;
    const FiscalYearTable& m_years;
    int m_year;
    AssetScope m_scope;
    RowSet m_plans{tables::PlanRows};
    RowSet m_lines{tables::OrderLines};
    RowSet m_events{tables::Events};
    // Filled by eventIndex; it lets a repeated event id skip the query.
    QHash<qint64, int> m_eventIndex; // row of m_events by event identifier
    QHash<qint64, Row> m_assets;
};

// For example, ("KWOTA", 3) gives KWOTA1, KWOTA2 and KWOTA3.
QStringList amountColumns(const char* prefix, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QString::fromLatin1(prefix) + QString::number(i);
    return out;
}

void roundAll(RowSet& set, const QStringList& columns)
{
    for (int i = 0; i < set.size(); ++i)
        for (const QString& c : columns)
            roundColumn(set, i, c);
}

// For example, {4, 9} gives "4,9", and an empty list gives an empty string.
QString idList(const QList<qint64>& ids)
{
    QStringList out;
    for (qint64 id : ids)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

} // namespace

// Returns nothing when the user declines or the save fails; otherwise returns the report. The
// check runs and is saved before any report text is built.
std::optional<CheckReport> CheckPlans(Database& db, UserMessages& messages,
                                      const FiscalYearTable& years, int fiscalYear,
                                      const AssetScope& scope, const ReportHeader& header,
                                      ProgressSink* progress)
{
    if (!messages.question(kPlansCheckQuestion))
        return std::nullopt;
    PlanCheck check(db, years, fiscalYear, scope);
    const int count = check.rowCount();
    if (progress)
        progress->start(kCheckProgressCaption,
                        QStringLiteral("Trwa sprawdzanie poprawności planów amortyzacji...") +
                            QStringLiteral("   (") + QString::number(count) + QLatin1Char(')'),
                        count);
    check.run(progress);
    if (progress)
        progress->finish();
    // All three sets are saved in one call; if the save fails, no report is produced.
    if (!SaveOperation(db, check.sets(), true, false, messages))
        return std::nullopt;

    CheckReport report;
    report.addHeader(QStringLiteral("Poprawność planów amortyzacji."), header);
    // When there are no findings, the report is a single positive line instead of empty sections.
    if (check.faults.isEmpty() && check.notes.isEmpty() && check.events.isEmpty()) {
        report.add(QStringLiteral("Nie wykryto żadnych błędów w planach amortyzacji."),
                   ReportStyle::Good);
        return report;
    }
    if (!check.faults.isEmpty())
        report.addSection(QStringLiteral("Błędy wymagające interwencji serwisu"), check.faults,
                          ReportStyle::Fault);
    if (!check.notes.isEmpty())
        report.addSection(QStringLiteral("Błędy poprawione"), check.notes, ReportStyle::Good);
    if (!check.events.isEmpty())
        report.addSection(QStringLiteral("Poprawione wydarzenia"), check.events, ReportStyle::Good);
    return report;
}

bool CheckWriteOffAmounts(Database& db, UserMessages& messages, const AssetScope& scope,
                          ProgressSink* progress)
{
    if (!messages.question(kAloneCheckQuestion))
        return false;
    const auto say = [&](const QString& text) {
        if (progress)
            progress->setText(text);
    };
    // A maximum of 0 gives a progress display with no step count; only the text changes.
    if (progress)
        progress->start(kCheckProgressCaption,
                        QStringLiteral("Trwa sprawdzanie poprawności kwot odpisów..."), 0);

    RowSet assets(tables::Assets);
    QString sql = QStringLiteral("select ID, OKRESLENIE, DOTYCHCZAS_UMORZ, ZAKTUAL_UMORZ, "
                                 "POD_DOT_UMORZ, POD_ZAKTUAL_UMORZ, ODPIS_JEDN, POD_ODPIS_JEDN "
                                 "from F00004ST");
    if (!scope.all)
        sql += QStringLiteral(" where ID in (%1)")
                   .arg(scope.ids.isEmpty() ? QStringLiteral("-1") : idList(scope.ids));
    // Rows are adopted rather than loaded, because only the listed columns are selected.
    for (const Row& r : db.rows(sql + QStringLiteral(" ORDER BY ID")))
        assets.adopt(r);
    const QStringList assetAmounts{"DOTYCHCZAS_UMORZ",  "ZAKTUAL_UMORZ", "POD_DOT_UMORZ",
                                   "POD_ZAKTUAL_UMORZ", "ODPIS_JEDN",    "POD_ODPIS_JEDN"};
    QList<qint64> changed;
    for (int i = 0; i < assets.size(); ++i) {
        bool any = false;
        for (const QString& c : assetAmounts)
            any = roundColumn(assets, i, c) || any;
        if (any)
            changed << assets.at(i).integer(QStringLiteral("ID"));
    }

    RowSet plans(tables::PlanRows);
    RowSet events(tables::Events);
    RowSet lines(tables::OrderLines);
    RowSet snapshots(tables::PlanSnapshots);
    // Related tables are touched only when some asset needed rounding. Plans and events are
    // limited to the changed assets, but order lines and snapshots are loaded and rounded in full.
    if (!changed.isEmpty()) {
        const QString inChanged = QStringLiteral("ID_SRODKA in (%1)").arg(idList(changed));
        say(QStringLiteral("Kontrola planów amortyzacji..."));
        plans.load(db, inChanged);
        roundAll(plans, {QStringLiteral("KWOTA")});

        say(QStringLiteral("Kontrola kwot odpisów amortyzacyjnych..."));
        events.load(db, inChanged);
        const QStringList eventAmounts = amountColumns("KWOTA", 24);
        for (int i = 0; i < events.size(); ++i) {
            const qint64 type = events.at(i).integer(QStringLiteral("TYP"));
            for (const QString& c : eventAmounts) {
                // For events of type 2 and 3, KWOTA14 is not rounded on its own. An unrounded
                // KWOTA14 is instead rebuilt from the difference computed below.
                if (c == QLatin1String("KWOTA14") && (type == 2 || type == 3))
                    continue;
                roundColumn(events, i, c);
            }
            const QString k14 = QStringLiteral("KWOTA14");
            const Row& e = events.at(i);
            // KWOTA11 and KWOTA12 have already been rounded by the loop above. For example,
            // KWOTA11 100.00, KWOTA12 33.33 and KWOTA14 66.6666 give KWOTA14 = 66.67. The
            // subtraction is done in long double before rounding.
            if ((type == 2 || type == 3) && !e.isNull(k14) &&
                RoundAmount(2, e.num(k14)) != e.num(k14))
                events.setValue(
                    i, k14,
                    RoundAmount(2, static_cast<long double>(e.num(QStringLiteral("KWOTA11"))) -
                                       e.num(QStringLiteral("KWOTA12"))));
        }

        say(QStringLiteral("Kontrola poleceń księgowania..."));
        lines.load(db);
        roundAll(lines, {QStringLiteral("KWOTA")});

        say(QStringLiteral("Kontrola kwot odpisów aktualizujących..."));
        snapshots.load(db);
        roundAll(snapshots, amountColumns("KWOTA", 30));
    }
    if (progress)
        progress->finish();
    return SaveOperation(db, {&assets, &plans, &events, &lines, &snapshots}, true, false, messages);
}

// For each asset in scope, the book total is KWOTABOB plus the type 4 write-offs, and the tax
// total is KWOTABOP plus the type 5 write-offs. The previous-depreciation columns take these
// totals, and the updated columns add the revaluation differences on top.
bool CheckAccumulatedDepreciation(Database& db, UserMessages& messages, const AssetScope& scope,
                                  ProgressSink* progress)
{
    if (!messages.question(kAloneCheckQuestion))
        return false;
    RowSet assets(tables::Assets);
    QString sql =
        QStringLiteral("select ID, OKRESLENIE, ZAKTUAL_UMORZ, DOTYCHCZAS_UMORZ, "
                       "POD_ZAKTUAL_UMORZ, POD_DOT_UMORZ, KWOTABOB, KWOTABOP from F00004ST");
    if (!scope.all)
        sql += QStringLiteral(" where ID in (%1)")
                   .arg(scope.ids.isEmpty() ? QStringLiteral("-1") : idList(scope.ids));
    for (const Row& r : db.rows(sql + QStringLiteral(" ORDER BY ID")))
        assets.adopt(r);
    // One progress step per asset.
    if (progress)
        progress->start(kCheckProgressCaption, QString(), assets.size());

    // The sum of KWOTA1 over the asset's events of one type; an asset with no such events gives 0.
    const auto writeOffs = [&](qint64 id, int type) {
        return db
            .scalar(QStringLiteral("select SUM(KWOTA1) as SUMA_UMORZEN from F00007st where "
                                   "(ID_SRODKA=:iId) and (TYP=:iTyp)"),
                    {{QStringLiteral("iId"), id}, {QStringLiteral("iTyp"), type}})
            .toDouble(); // a null sum adds nothing
    };
    // What the asset's revaluations added to the updated accumulated depreciation (each event's
    // new less its old amount): no write-off holds it, and rebuilding from the write-offs alone
    // would take it away.
    const auto revalued = [&](qint64 id, const QString& newer, const QString& older) {
        // Only type 6 events with both amounts present take part. Three events raising KWOTA3 over
        // KWOTA4 by 50 each add 150.
        return db
            .scalar(QStringLiteral("select SUM(%1 - %2) from F00007st where (ID_SRODKA=:iId) and "
                                   "(TYP=:iTyp) and (%1 is not null) and (%2 is not null)")
                        .arg(newer, older),
                    {{QStringLiteral("iId"), id}, {QStringLiteral("iTyp"), 6}})
            .toDouble();
    };
    for (int i = 0; i < assets.size(); ++i) {
        const Row a = assets.at(i);
        if (progress)
            progress->setText(a.str(QStringLiteral("OKRESLENIE")));
        const qint64 id = a.integer(QStringLiteral("ID"));
        // For example, KWOTABOB 1000.00 and book write-offs of 250.50 give 1250.50. A revaluation
        // that raised KWOTA3 from 300 to 350 makes ZAKTUAL_UMORZ 1300.50, while DOTYCHCZAS_UMORZ
        // stays 1250.50.
        const double book = RoundAmount(
            2, static_cast<long double>(a.num(QStringLiteral("KWOTABOB"))) + writeOffs(id, 4));
        const double tax = RoundAmount(
            2, static_cast<long double>(a.num(QStringLiteral("KWOTABOP"))) + writeOffs(id, 5));
        assets.setValue(
            i, QStringLiteral("ZAKTUAL_UMORZ"),
            RoundAmount(2, static_cast<long double>(book) +
                               revalued(id, QStringLiteral("KWOTA3"), QStringLiteral("KWOTA4"))));
        assets.setValue(i, QStringLiteral("DOTYCHCZAS_UMORZ"), book);
        assets.setValue(
            i, QStringLiteral("POD_ZAKTUAL_UMORZ"),
            RoundAmount(2, static_cast<long double>(tax) +
                               revalued(id, QStringLiteral("KWOTA9"), QStringLiteral("KWOTA10"))));
        assets.setValue(i, QStringLiteral("POD_DOT_UMORZ"), tax);
        if (progress)
            progress->step();
    }
    if (progress)
        progress->finish();
    return SaveOperation(db, {&assets}, true, false, messages);
}

} // namespace vorn
