/*
 * Checks a firm after stress workers have run on it, each returning its faults as lines of text,
 * so that an empty list means the check passed. ReadWorkLog turns each worker's log into WorkDone
 * records; some checks compare those records with one another, some compare them with the stored
 * rows, and some look only at the database. An `unlogged` count lets a repeated number pass when
 * undos might have been done without being logged. RepairFindings runs the program's repair checks
 * and reports any data they changed. ClosedTo has to be read before the workers start, to give
 * UnevenClosings its starting point.
 */
#include "StressRun.h"

#include "common/Money.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/KeyCheck.h"
#include "store/RepairChecks.h"
#include "support/ScriptedMessages.h"

#include <QFile>
#include <QHash>
#include <QMap>

namespace vorn::test {

// Each log line is "operation outcome ids heldFrom heldTo detail...". A log that cannot be opened
// gives an empty list, which the callers' size assertions then report.
QList<WorkDone> ReadWorkLog(const QString& path, int worker)
{
    QList<WorkDone> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QStringList w = line.split(QLatin1Char(' '));
        // The empty piece after the final newline, and any line with fewer than five words, are
        // skipped.
        if (w.size() < 5)
            continue;
        WorkDone d;
        d.worker = worker;
        d.operation = w[0];
        d.outcome = w[1];
        // The ids are comma-separated, so "3,7,9" gives assets {3, 7, 9} and `asset` 3. A word
        // that is not a number reads as 0.
        for (const QString& id : w[2].split(QLatin1Char(',')))
            d.assets << id.toLongLong();
        d.asset = d.assets.value(0);
        d.heldFrom = w[3].toLongLong();
        d.heldTo = w[4].toLongLong();
        // The detail is everything from the sixth word on, joined again with single spaces, and
        // may be empty.
        d.detail = w.mid(5).join(QLatin1Char(' '));
        out << d;
    }
    return out;
}

// An entry with heldFrom 0 held no lock and is left out. The entries of each asset are compared in
// pairs as half-open spans: [100, 200) and [200, 300) do not overlap.
QStringList OverlappingLocks(const QList<WorkDone>& done)
{
    QHash<qint64, QList<const WorkDone*>> byAsset;
    for (const WorkDone& d : done)
        if (d.heldFrom != 0)
            for (qint64 id : d.assets)
                byAsset[id] << &d;
    QStringList faults;
    // Requiring a->worker < b->worker reports each pair of workers once, and never compares a
    // worker with itself.
    for (auto it = byAsset.constBegin(); it != byAsset.constEnd(); ++it)
        for (const WorkDone* a : it.value())
            for (const WorkDone* b : it.value())
                if (a->worker < b->worker && a->heldFrom < b->heldTo && b->heldFrom < a->heldTo)
                    faults << QStringLiteral("asset %1: %2 of worker %3 and %4 of worker %5")
                                  .arg(it.key())
                                  .arg(a->operation)
                                  .arg(a->worker)
                                  .arg(b->operation)
                                  .arg(b->worker);
    return faults;
}

namespace {

// The numbers counted more than once (each count less the undos that gave it free again), as
// faults: none when all the repetitions together are no more than the undos that may have
// been done without a line in the log (`unlogged`, one per workstation killed).
QStringList RepeatedBeyond(const QMap<QString, int>& counted, int unlogged, const QString& fault)
{
    // All repeated names are returned, not only the excess. For example, counts {X: 2, Y: 3} make
    // 3 repetitions: with unlogged 3 nothing is returned, and with 2 both X and Y are.
    QStringList faults;
    int repeated = 0;
    for (auto it = counted.cbegin(); it != counted.cend(); ++it)
        if (it.value() > 1) {
            repeated += it.value() - 1;
            faults << fault.arg(it.key());
        }
    return repeated > unlogged ? faults : QStringList();
}

} // namespace

QStringList DuplicateNumbers(Database& firm, const QList<WorkDone>& done, int unlogged)
{
    QStringList faults;
    // An added asset's identifier, an acceptance's document number; a number comes free again
    // when its acceptance is undone ("UNDO OK ... acceptance <number>").
    QMap<QString, int> seen;
    for (const WorkDone& d : done) {
        // The undo detail holds "kind number" pairs from its third word on. Each acceptance undone
        // lowers its number's count, so a number given, undone and given again nets to one.
        if (d.operation == QLatin1String("UNDO") && d.outcome == QLatin1String("OK")) {
            const QStringList w = d.detail.split(QLatin1Char(' '));
            for (qsizetype i = 2; i + 1 < w.size(); i += 2)
                if (w[i] == QLatin1String("acceptance"))
                    --seen[QStringLiteral("document ") + w[i + 1]];
        }
        // Only successful ADD operations and operations ending in ACCEPT give numbers.
        if (d.outcome != QLatin1String("OK") ||
            (d.operation != QLatin1String("ADD") && !d.operation.endsWith(QLatin1String("ACCEPT"))))
            continue;
        // An order's number comes free again when the order is deleted; the stored orders
        // are compared below.
        for (const QString& number :
             d.detail.section(QLatin1Char(' '), 0, 0).split(QLatin1Char(','))) {
            if (number == QLatin1String("-"))
                continue;
            // The prefix keeps an asset identifier and a document number with the same text from
            // being counted together.
            const QString key =
                (d.operation == QLatin1String("ADD") ? QStringLiteral("asset ")
                                                     : QStringLiteral("document ")) +
                number;
            ++seen[key];
        }
    }
    faults << RepeatedBeyond(seen, unlogged, QStringLiteral("%1 given twice"));
    // A stored duplicate is always a fault, whatever `unlogged` allows.
    for (const Row& r : firm.rows(QStringLiteral(
             "SELECT NUMERDOK, COUNT(*) AS N FROM F00008ST GROUP BY NUMERDOK HAVING COUNT(*) > 1")))
        faults << QStringLiteral("order %1 stored %2 times")
                      .arg(r.str(QStringLiteral("NUMERDOK")), r.str(QStringLiteral("N")));
    for (const Row& r : firm.rows(QStringLiteral(
             "SELECT NUMERDOK, COUNT(*) AS N FROM F00010ST GROUP BY NUMERDOK HAVING COUNT(*) > 1")))
        faults << QStringLiteral("document %1 stored %2 times")
                      .arg(r.str(QStringLiteral("NUMERDOK")), r.str(QStringLiteral("N")));
    // ID_PRZYJ 0 or below means there is no acceptance document; any other document may serve one
    // asset only.
    for (const Row& r : firm.rows(QStringLiteral(
             "SELECT ID_PRZYJ, COUNT(*) AS N FROM F00004ST WHERE ID_PRZYJ > 0 GROUP BY ID_PRZYJ "
             "HAVING COUNT(*) > 1")))
        faults << QStringLiteral("document ID %1 serves %2 assets")
                      .arg(r.str(QStringLiteral("ID_PRZYJ")), r.str(QStringLiteral("N")));
    return faults;
}

// For each asset, the successful EDIT or STALE with the latest heldTo is taken as its last save,
// and its detail must equal the stored OKRESLENIE. On a tie in heldTo the first entry read is
// kept.
QStringList LostEdits(Database& firm, const QList<WorkDone>& done)
{
    QHash<qint64, const WorkDone*> last;
    for (const WorkDone& d : done)
        if ((d.operation == QLatin1String("EDIT") || d.operation == QLatin1String("STALE")) &&
            d.outcome == QLatin1String("OK") &&
            (!last.contains(d.asset) || last[d.asset]->heldTo < d.heldTo))
            last[d.asset] = &d;
    QStringList faults;
    for (auto it = last.constBegin(); it != last.constEnd(); ++it) {
        const QString stored =
            firm.scalar(QStringLiteral("SELECT OKRESLENIE FROM F00004ST WHERE ID = :id"),
                        {{QStringLiteral("id"), it.key()}})
                .toString();
        if (stored != it.value()->detail)
            faults << QStringLiteral("asset %1 is \"%2\", its last edit saved \"%3\"")
                          .arg(it.key())
                          .arg(stored, it.value()->detail);
    }
    return faults;
}

QStringList HalfOperations(Database& firm)
{
    QStringList faults;
    const auto each = [&](const char* sql, const char* what) {
        for (const Row& r : firm.rows(QString::fromLatin1(sql)))
            faults << QStringLiteral("asset %1: %2")
                          .arg(r.str(QStringLiteral("ID")), QString::fromLatin1(what));
    };
    // A liquidated (L) or sold (S) asset was accepted before.
    each("SELECT a.ID FROM F00004ST a WHERE a.KOD IN ('P', 'L', 'S') AND (SELECT COUNT(*) FROM "
         "F00007ST e WHERE e.ID_SRODKA = a.ID AND e.TYP = 1) <> 1",
         "accepted without exactly one acceptance event");
    // The test on KOD IS NULL is needed because NULL NOT IN (...) is never true, so assets without
    // a code would otherwise pass unseen.
    each("SELECT a.ID FROM F00004ST a WHERE (a.KOD IS NULL OR a.KOD NOT IN ('P', 'L', 'S')) AND "
         "EXISTS (SELECT 1 FROM F00007ST e WHERE e.ID_SRODKA = a.ID AND e.TYP = 1)",
         "acceptance event of an asset not accepted");
    each("SELECT a.ID FROM F00004ST a WHERE a.KOD IN ('P', 'L', 'S') AND NOT EXISTS (SELECT 1 "
         "FROM F00010ST d WHERE d.ID = a.ID_PRZYJ)",
         "accepted without its document");
    each("SELECT d.ID FROM F00010ST d WHERE NOT EXISTS (SELECT 1 FROM F00004ST a WHERE "
         "a.ID_PRZYJ = d.ID)",
         "document of no asset");
    each("SELECT l.IDPK AS ID FROM F00009ST l WHERE NOT EXISTS (SELECT 1 FROM F00008ST h "
         "WHERE h.ID = l.IDPK)",
         "order line of no order");
    each("SELECT h.ID FROM F00008ST h WHERE NOT EXISTS (SELECT 1 FROM F00009ST l WHERE l.IDPK "
         "= h.ID)",
         "order without lines");
    // A plan correction's LONG2 is its last period, not an order.
    each("SELECT e.ID FROM F00007ST e WHERE e.LONG2 IS NOT NULL AND e.TYP NOT IN (12, 13) AND "
         "NOT EXISTS (SELECT 1 FROM F00008ST h WHERE h.ID = e.LONG2)",
         "event posted to no order");
    // A write-off event of a month and kind and its plan period marked done go together.
    QSet<QString> events, periods;
    // Keys like "5 B 3/2010" (asset 5, book, March 2010). Event type 4 maps to B and type 5 to P,
    // to match the plan's RODZAJ_AMORT.
    const auto key = [](const Row& r, const QString& kind, const QDate& month) {
        return QStringLiteral("%1 %2 %3/%4")
            .arg(r.str(QStringLiteral("ID_SRODKA")), kind)
            .arg(month.month())
            .arg(month.year());
    };
    for (const Row& e : firm.rows(
             QStringLiteral("SELECT ID_SRODKA, TYP, DATA1 FROM F00007ST WHERE TYP IN (4, 5)")))
        events << key(
            e, e.integer(QStringLiteral("TYP")) == 4 ? QStringLiteral("B") : QStringLiteral("P"),
            e.date(QStringLiteral("DATA1")));
    // A plan period counts as done only when UMORZENIE is 'T' or 'Z' and its amount is not zero.
    for (const Row& p :
         firm.rows(QStringLiteral("SELECT ID_SRODKA, RODZAJ_AMORT, ROK, MIESIAC FROM "
                                  "F00006ST WHERE UMORZENIE IN ('T', 'Z') AND KWOTA <> 0")))
        periods << key(p, p.str(QStringLiteral("RODZAJ_AMORT")),
                       QDate(int(p.integer(QStringLiteral("ROK"))),
                             int(p.integer(QStringLiteral("MIESIAC"))), 1));
    // The sets are compared in both directions. Because sets drop duplicates, two write-offs of
    // one month for the same kind show as one here.
    for (const QString& e : events - periods)
        faults << QStringLiteral("write-off %1 without its plan period done").arg(e);
    for (const QString& p : periods - events)
        faults << QStringLiteral("plan period %1 done without its write-off").arg(p);
    return faults;
}

// The book accumulation is the opening KWOTABOB plus every type 4 event's KWOTA1. The updated
// figure adds KWOTA3 - KWOTA4 of each type 6 event. Tax works the same way with types 5 and 6,
// using KWOTA9 - KWOTA10 only where KWOTA9 is set.
QStringList WrongAccumulation(Database& firm)
{
    QStringList faults;
    for (const Row& a : firm.rows(QStringLiteral(
             "SELECT a.ID, a.KWOTABOB, a.KWOTABOP, a.DOTYCHCZAS_UMORZ, a.ZAKTUAL_UMORZ, "
             "a.POD_DOT_UMORZ, a.POD_ZAKTUAL_UMORZ, (SELECT SUM(e.KWOTA1) FROM F00007ST e WHERE "
             "e.ID_SRODKA = a.ID AND e.TYP = 4) AS B, (SELECT SUM(e.KWOTA1) FROM F00007ST e "
             "WHERE e.ID_SRODKA = a.ID AND e.TYP = 5) AS P, (SELECT SUM(e.KWOTA3 - e.KWOTA4) "
             "FROM F00007ST e WHERE e.ID_SRODKA = a.ID AND e.TYP = 6) AS RB, (SELECT "
             "SUM(e.KWOTA9 - e.KWOTA10) FROM F00007ST e WHERE e.ID_SRODKA = a.ID AND e.TYP = 6 "
             "AND e.KWOTA9 IS NOT NULL) AS RP FROM F00004ST a"))) {
        // The updated amounts also hold what revaluations added.
        const double book = RoundAmount(2, a.num(QStringLiteral("KWOTABOB")) + a.num("B"));
        // Both sides are rounded to two places before the exact comparison below. For example, an
        // opening 0.00 plus three write-offs of 10.00 expects DOTYCHCZAS_UMORZ 30.00, and one
        // revaluation of 120 - 100 then expects ZAKTUAL_UMORZ 50.00.
        const double tax = RoundAmount(2, a.num(QStringLiteral("KWOTABOP")) + a.num("P"));
        const std::pair<const char*, double> expected[] = {
            {"DOTYCHCZAS_UMORZ", book},
            {"ZAKTUAL_UMORZ", RoundAmount(2, static_cast<long double>(book) + a.num("RB"))},
            {"POD_DOT_UMORZ", tax},
            {"POD_ZAKTUAL_UMORZ", RoundAmount(2, static_cast<long double>(tax) + a.num("RP"))}};
        for (const auto& [column, value] : expected)
            if (a.num(QString::fromLatin1(column)) != value)
                faults << QStringLiteral("asset %1: %2 %3, opening, write-offs and revaluations %4")
                              .arg(a.str(QStringLiteral("ID")), QString::fromLatin1(column))
                              .arg(a.num(QString::fromLatin1(column)))
                              .arg(value);
    }
    return faults;
}

// Only the type 11 event with the highest ID of each asset is compared, and its LONG3 must equal
// IDUZYT. The inner join leaves out assets with no such event.
QStringList WrongPlaces(Database& firm)
{
    QStringList faults;
    for (const Row& a : firm.rows(QStringLiteral(
             "SELECT a.ID, a.IDUZYT, e.ID AS EVENT, e.LONG3 FROM F00004ST a JOIN F00007ST e ON "
             "e.ID_SRODKA = a.ID AND e.TYP = 11 WHERE e.ID = (SELECT MAX(l.ID) FROM F00007ST l "
             "WHERE l.ID_SRODKA = a.ID AND l.TYP = 11)")))
        if (a.integer(QStringLiteral("IDUZYT")) != a.integer(QStringLiteral("LONG3")))
            faults << QStringLiteral("asset %1: IDUZYT %2, its last change of place (event %3) "
                                     "to %4")
                          .arg(a.str(QStringLiteral("ID")), a.str(QStringLiteral("IDUZYT")),
                               a.str(QStringLiteral("EVENT")), a.str(QStringLiteral("LONG3")));
    return faults;
}

namespace {

// What the repair checks may change, as text: the assets' accumulated amounts, the plan
// rows, the events' amounts and the counters.
QStringList RepairableData(Database& firm)
{
    QStringList out;
    const auto dump = [&](const char* sql) {
        for (const Row& r : firm.rows(QString::fromLatin1(sql))) {
            QStringList cells;
            for (const QString& c : r.columns())
                cells << c + QLatin1Char('=') + r.str(c);
            out << cells.join(QLatin1Char(' '));
        }
    };
    // Rows are dumped in ID order as "column=value ..." lines, so that the snapshots before and
    // after compare line by line.
    dump("SELECT ID, DOTYCHCZAS_UMORZ, ZAKTUAL_UMORZ, POD_DOT_UMORZ, POD_ZAKTUAL_UMORZ, "
         "ODPIS_JEDN, POD_ODPIS_JEDN FROM F00004ST ORDER BY ID");
    dump("SELECT ID, ID_SRODKA, ROK, MIESIAC, KWOTA, RODZAJ_AMORT, UMORZENIE, ID_WYDARZENIE "
         "FROM F00006ST ORDER BY ID");
    dump("SELECT ID, TYP, KWOTA1, KWOTA11, KWOTA12, KWOTA14 FROM F00007ST ORDER BY ID");
    dump("SELECT * FROM F00013ST ORDER BY 1");
    return out;
}

} // namespace

QStringList RepairFindings(Database& firm)
{
    // The snapshot is taken before any check runs, so whatever the checks write shows as a
    // difference at the end.
    const QStringList before = RepairableData(firm);
    ScriptedMessages messages;
    QStringList faults;
    const ReportHeader header{QStringLiteral("test"), 1, QDateTime(), QStringLiteral("TEST")};
    CheckPrimaryKeys(firm, header); // a counter it raises shows in the comparison below
    // Two yes answers are queued before the two amount checks. Because of ||, the second check
    // runs only when the first succeeds.
    messages.answers({true, true});
    if (!CheckWriteOffAmounts(firm, messages, AssetScope{}) ||
        !CheckAccumulatedDepreciation(firm, messages, AssetScope{}))
        faults << QStringLiteral("a repair check failed: ") + messages.texts().join(u'|');
    const FirmFiscalYears years(firm);
    for (const FiscalYearRow& year : years.fiscalYears()) {
        // One more yes is queued for each year's plans check.
        messages.answer(true);
        const auto report = CheckPlans(firm, messages, years, year.rok, AssetScope{}, header);
        if (!report)
            faults << QStringLiteral("the plans check of %1 failed").arg(year.rok);
        else if (!report->texts().contains(
                     QStringLiteral("Nie wykryto żadnych błędów w planach amortyzacji.")))
            faults << report->texts().join(u'|');
    }
    const QStringList after = RepairableData(firm);
    // The lines are compared by position up to the longer list. Past the end, value(i) gives a
    // default-constructed string, so added or removed rows also show as changes.
    for (qsizetype i = 0; i < qMax(before.size(), after.size()); ++i)
        if (before.value(i) != after.value(i))
            faults << QStringLiteral("repaired: %1 -> %2").arg(before.value(i), after.value(i));
    return faults;
}

// Any outcome other than OK or NONE must give a reason; a detail of only spaces counts as none.
QStringList UntoldRefusals(const QList<WorkDone>& done)
{
    QStringList faults;
    for (const WorkDone& d : done)
        if (d.outcome != QLatin1String("OK") && d.outcome != QLatin1String("NONE") &&
            d.detail.trimmed().isEmpty())
            faults << QStringLiteral("%1 of asset %2 by worker %3 refused without a word")
                          .arg(d.operation)
                          .arg(d.asset)
                          .arg(d.worker);
    return faults;
}

// Gives the closed-to date of fiscal year `rok`, or an invalid date when the firm has no such
// year.
QDate ClosedTo(Database& firm, int rok)
{
    for (const FiscalYearRow& y : FirmFiscalYears(firm).fiscalYears())
        if (y.rok == rok)
            return y.zamknietyDo;
    return {};
}

QStringList UnevenClosings(Database& firm, int rok, const QDate& closedBefore,
                           const QList<WorkDone>& done)
{
    // The month is the second word of a CLOSE or REOPEN detail. A month can go negative when it is
    // reopened more often than closed.
    QMap<QString, int> net; // "MM-yyyy": closings less reopenings
    for (const WorkDone& d : done) {
        if (d.outcome != QLatin1String("OK"))
            continue;
        const QStringList w = d.detail.split(QLatin1Char(' '));
        if (d.operation == QLatin1String("CLOSE"))
            ++net[w.value(1)];
        else if (d.operation == QLatin1String("REOPEN"))
            --net[w.value(1)];
    }
    QStringList faults;
    for (const FiscalYearRow& y : FirmFiscalYears(firm).fiscalYears()) {
        if (y.rok != rok)
            continue;
        // Each month's net must equal its change of state. If the year was closed through January
        // before and through April at the end, February to April must each net one and January
        // zero. An invalid date counts as nothing closed.
        for (QDate m = y.dataPocz; m <= y.dataKonca; m = m.addMonths(1)) {
            const QString month = m.toString(QStringLiteral("MM-yyyy"));
            const bool closed = y.zamknietyDo.isValid() && m <= y.zamknietyDo;
            const bool wasClosed = closedBefore.isValid() && m <= closedBefore;
            // take() removes each month of the year, so whatever is left in `net` afterwards lies
            // outside the year.
            const int counted = net.take(month);
            if (counted != int(closed) - int(wasClosed))
                faults << QStringLiteral(
                              "%1 closed %2 times more than reopened, %3 at the end, %4 before")
                              .arg(month)
                              .arg(counted)
                              .arg(closed ? QStringLiteral("closed") : QStringLiteral("open"),
                                   wasClosed ? QStringLiteral("closed") : QStringLiteral("open"));
        }
    }
    for (auto it = net.cbegin(); it != net.cend(); ++it)
        if (it.value() != 0)
            faults << QStringLiteral("%1 outside the year closed %2 times more than reopened")
                          .arg(it.key())
                          .arg(it.value());
    return faults;
}

namespace {

// The liquidation numbers logged ("LIQUIDATE OK <asset> ... <date> <number>") and stored, each
// running number once in its year.
QStringList RepeatedLiquidationNumbers(Database& firm, const QList<WorkDone>& done, int unlogged)
{
    QStringList faults;
    // A number comes free again when its liquidation is undone ("UNDO OK ... liquidation
    // <number>"): it may be given once more for each undo.
    QMap<QString, int> given;
    // The logged number is the second word of a LIQUIDATE detail. Undo details are read in "kind
    // number" pairs from the third word, like acceptances in DuplicateNumbers.
    for (const WorkDone& d : done) {
        if (d.outcome != QLatin1String("OK"))
            continue;
        const QStringList w = d.detail.split(QLatin1Char(' '));
        if (d.operation == QLatin1String("LIQUIDATE"))
            ++given[w.value(1)];
        else if (d.operation == QLatin1String("UNDO"))
            for (qsizetype i = 2; i + 1 < w.size(); i += 2)
                if (w[i] == QLatin1String("liquidation"))
                    --given[w[i + 1]];
    }
    faults << RepeatedBeyond(given, unlogged,
                             QStringLiteral("liquidation document %1 given twice"));
    QMap<QString, int> stored; // "year/number"
    // Stored numbers are keyed by the year of DATAWYST, so the same running number in two years is
    // no fault, and stored repeats are never excused by `unlogged`.
    for (const Row& r : firm.rows(QStringLiteral("SELECT NUMER, DATAWYST FROM F00011ST")))
        ++stored[QStringLiteral("%1/%2")
                     .arg(r.date(QStringLiteral("DATAWYST")).year())
                     .arg(r.integer(QStringLiteral("NUMER")))];
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (it.value() > 1)
            faults << QStringLiteral("liquidation number %1 stored %2 times")
                          .arg(it.key())
                          .arg(it.value());
    return faults;
}

} // namespace

QStringList DisposalFaults(Database& firm, const QList<WorkDone>& done, int unlogged)
{
    QStringList faults = RepeatedLiquidationNumbers(firm, done, unlogged);
    const auto each = [&](const char* sql, const char* what) {
        for (const Row& r : firm.rows(QString::fromLatin1(sql)))
            faults << QStringLiteral("asset %1: %2")
                          .arg(r.str(QStringLiteral("ID")), QString::fromLatin1(what));
    };
    // Each liquidated (L) or sold (S) asset has exactly one disposal event, of type 8 or 10.
    each("SELECT a.ID FROM F00004ST a WHERE a.KOD IN ('L', 'S') AND (SELECT COUNT(*) FROM "
         "F00007ST e WHERE e.ID_SRODKA = a.ID AND e.TYP IN (8, 10)) <> 1",
         "disposed without exactly one disposal event");
    // Type 8 events must agree with code L and DATA_LIKWIDACJI, and type 10 with code S and
    // DATA_SPRZEDAZY. The IS NULL tests are there because a comparison with NULL is never true.
    each("SELECT a.ID FROM F00004ST a JOIN F00007ST e ON e.ID_SRODKA = a.ID WHERE (e.TYP = 8 "
         "AND (a.KOD IS NULL OR a.KOD <> 'L' OR a.DATA_LIKWIDACJI IS NULL OR "
         "a.DATA_LIKWIDACJI <> e.DATA1)) OR (e.TYP = 10 AND (a.KOD IS NULL OR a.KOD <> 'S' OR "
         "a.DATA_SPRZEDAZY IS NULL OR a.DATA_SPRZEDAZY <> e.DATA1))",
         "disposal event without its code and date in the register");
    // Any book or tax write-off dated after a disposal is a fault. DISTINCT names each such asset
    // once.
    each("SELECT DISTINCT a.ID FROM F00004ST a JOIN F00007ST d ON d.ID_SRODKA = a.ID AND d.TYP "
         "IN (8, 10) JOIN F00007ST w ON w.ID_SRODKA = a.ID AND w.TYP IN (4, 5) AND w.DATA1 > "
         "d.DATA1",
         "written off after its disposal");
    // The event's LONG4 must point at exactly one document row in F00011ST.
    each("SELECT e.ID_SRODKA AS ID FROM F00007ST e WHERE e.TYP = 8 AND (SELECT COUNT(*) FROM "
         "F00011ST l WHERE l.ID = e.LONG4) <> 1",
         "liquidation without its document");
    each("SELECT e.ID_SRODKA AS ID FROM F00007ST e JOIN F00011ST l ON l.ID = e.LONG4 WHERE "
         "e.TYP = 8 AND (e.DOKUMENT IS NULL OR e.DOKUMENT <> l.NUMERDOK)",
         "liquidation event naming another number than its document's");
    // The reverse link: each document belongs to exactly one type 8 event.
    each("SELECT l.ID FROM F00011ST l WHERE (SELECT COUNT(*) FROM F00007ST e WHERE e.TYP = 8 "
         "AND e.LONG4 = l.ID) <> 1",
         "liquidation document not of exactly one liquidation");
    return faults;
}

// Lists every lock row still stored, one line each, with the user id trimmed of padding. After a
// clean run the list is expected to be empty.
QStringList LeftLocks(Database& firm)
{
    QStringList out;
    for (const Row& r :
         firm.rows(QStringLiteral("SELECT IDUZK, IDSRODKA, KOD FROM F00012ST ORDER BY ID")))
        out << QStringLiteral("%1 holds %2 on asset %3")
                   .arg(r.str(QStringLiteral("IDUZK")).trimmed(), r.str(QStringLiteral("KOD")),
                        r.str(QStringLiteral("IDSRODKA")));
    return out;
}

} // namespace vorn::test
