/*
 * Writes by hand, through prepared statements, the rows that each of the four operations writes,
 * all inside one transaction per operation. Each operation first reads the highest existing IDs of
 * the tables it appends to, then begins the transaction. It then writes lock rows through Locks,
 * runs its statements once per asset, deletes the locks again and sets the counter rows in
 * F00013ST to the last IDs it used, before committing. Every operation returns a count of rows
 * written, updated or deleted. That count is built from the loops and does not come from the
 * engine.
 */
#include "RawOperations.h"

#include <QDateTime>

#include <utility>

namespace vorn::bench {

namespace {

// The figures every asset gets. The rates are percentages: in RawDeterminePlans the book year is
// 12000 × 10 / 100 × 10 / 12 = 1000, and the tax year at 20 % is 2000.
constexpr double kValue = 12000.0;
constexpr double kBookRate = 10.0;
constexpr double kTaxRate = 20.0;
const QString kOperator = QStringLiteral("JAN");
const QString kOperatorName = QStringLiteral("Jan Nowak");

// Reads the clock on each call, so every lock row gets its own stamp, while each operation takes a
// single stamp for all its events.
QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// COALESCE turns an empty table's NULL into 0, so the first new ID is 1.
qint64 highestId(RawConnection& db, const QString& table)
{
    return db.number(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(table));
}

// The counters the operation moves, each one UPDATE.
qint64 setCounters(RawConnection& db, const QList<std::pair<int, qint64>>& counters)
{
    // Each pair is (counter ID, number), but it is bound as number first to match the order of the
    // placeholders. The returned count is the number of pairs, whether or not a counter row
    // matched.
    auto update = db.prepare(QStringLiteral("UPDATE F00013ST SET NUMER = ? WHERE ID = ?"));
    for (const auto& [counter, number] : counters)
        update->run({number, counter});
    return counters.size();
}

// The operation's locks, one row each, written before its rows.
class Locks
{
public:
    // The highest lock ID is read when the object is built. In each caller that happens after
    // begin(), inside the transaction.
    Locks(RawConnection& db, QChar code)
        : m_code(code), m_first(highestId(db, QStringLiteral("F00012ST"))), m_next(m_first),
          m_insert(db.prepare(QStringLiteral("INSERT INTO F00012ST (ID, IDUZK, IDSRODKA, KOD, "
                                             "DATA, NAZWAUZK) VALUES (?, ?, ?, ?, ?, ?)"))),
          m_delete(db.prepare(
              QStringLiteral("DELETE FROM F00012ST WHERE IDUZK = ? AND IDSRODKA = ? AND KOD = ?")))
    {
    }
    void take(qint64 asset)
    {
        // Pre-increment: with a highest lock ID of 40, the first take writes 41, and lastId() then
        // returns the last ID written.
        m_insert->run({++m_next, kOperator, asset, QString(m_code), now(), kOperatorName});
        // Duplicates are kept. In RawDeterminePlans each asset is taken twice, so release() runs
        // two deletes for it. The first delete removes both matching rows and the second finds
        // none, but both takes are still counted.
        m_assets << asset;
    }
    // Every lock deleted again, one statement per asset; the rows written and deleted.
    qint64 release()
    {
        for (qint64 asset : std::as_const(m_assets))
            m_delete->run({kOperator, asset, QString(m_code)});
        // Counts one row written and one deleted per take. For example, 3 takes give 6, and 2
        // assets taken twice each give 8.
        return 2 * m_assets.size();
    }
    // If nothing was taken, this is the highest lock ID that existed before. The value goes into
    // counter 12.
    qint64 lastId() const { return m_next; }

private:
    QChar m_code;
    qint64 m_first;
    qint64 m_next;
    std::unique_ptr<RawStatement> m_insert;
    std::unique_ptr<RawStatement> m_delete;
    QList<qint64> m_assets;
};

} // namespace

// New IDs follow the highest existing one. With a highest ID of 5 and 3 assets, the rows get IDs
// 6, 7 and 8, counter 1 is set to 8, and the result is 3 + 1 = 4.
qint64 RawImport(RawConnection& db, int assets)
{
    const qint64 first = highestId(db, QStringLiteral("F00004ST"));
    db.begin();
    auto insert = db.prepare(QStringLiteral(
        "INSERT INTO F00004ST (ID, NR_ANALIT, NUMER_EWID, OKRESLENIE, DATA_NABYCIA, IDUZYT, "
        "POCZ_AMORTYZACJI, WARTOSC_POCZ, WART_ZAKT, DOTYCHCZAS_UMORZ, ZAKTUAL_UMORZ, "
        "METODA_AMORT, STAWKA, WSPOLCZYNNIK, CZESTOTL_ODPISOW, MIESIACE_UZYTK, POD_POCZ_AMORT, "
        "POD_WARTOSC_POCZ, POD_WARTOSC_ZAKT, POD_DOT_UMORZ, POD_ZAKTUAL_UMORZ, "
        "POD_METODA_AMORT, POD_STAWKA, POD_WSPOLCZYNNIK, POD_CZEST_ODPISOW, "
        "POD_MIESIACE_UZYTK, BOB, KWOTABOB, BOP, KWOTABOP, DATA_PRZYJ, ILOSC, POCZ_AMORT_R, "
        "POD_POCZ_AMORT_R, ULGA, ODPISY_AKT, POD_ULGA, POD_ODPISY_AKT, ODPIS_JEDN, "
        "POD_ODPIS_JEDN, ODPIS_JEDN_TRYB, POD_ODPIS_JEDN_TRYB) VALUES (?, 0, ?, ?, "
        "'2024-02-10', 1, '2024-03-01', ?, ?, 0, 0, 'L', ?, 1, 'M', 4095, '2024-03-01', ?, ?, "
        "0, 0, 'L', ?, 1, 'M', 4095, 'N', 0, 'N', 0, '2024-02-10', 1, '2024-03-01', "
        "'2024-03-01', 0, 0, 0, 0, 0, 0, 0, 0)"));
    for (qint64 id = first + 1; id <= first + assets; ++id)
        insert->run({id, QStringLiteral("ST/%1").arg(id), QStringLiteral("Środek %1").arg(id),
                     kValue, kValue, kBookRate, kValue, kValue, kTaxRate});
    const qint64 counters = setCounters(db, {{1, first + assets}});
    db.commit();
    return assets + counters;
}

// Assumes the assets to accept have IDs 1 to assets. Events and documents are numbered on from
// their tables' highest IDs, read before the transaction starts.
qint64 RawAccept(RawConnection& db, int assets)
{
    const qint64 events = highestId(db, QStringLiteral("F00007ST"));
    const qint64 documents = highestId(db, QStringLiteral("F00010ST"));
    db.begin();
    // Every lock is written before any of the operation's own rows.
    Locks locks(db, QLatin1Char('P'));
    for (qint64 asset = 1; asset <= assets; ++asset)
        locks.take(asset);
    auto event = db.prepare(QStringLiteral(
        "INSERT INTO F00007ST (ID, ID_SRODKA, TYP, KWOTA1, KWOTA2, KWOTA3, KWOTA4, KWOTA5, "
        "KWOTA6, KWOTA7, KWOTA8, LONG3, LONG4, ID_OPERATOR, KOMENTARZ, KWOTA9, KWOTA10, "
        "KWOTA11, KWOTA12, KWOTA13, KWOTA14, NAZWAOP, DATA, DATA1, DATA2) VALUES (?, ?, 1, ?, "
        "?, 0, 0, ?, 1, ?, ?, 2024, ?, ?, ?, 0, 0, ?, 1, 0, 0, ?, ?, '2024-02-10', "
        "'2024-02-10')"));
    auto document = db.prepare(QStringLiteral("INSERT INTO F00010ST (ID, NUMERDOK, NUMER, "
                                              "SYMBOL, DATAWYST) VALUES (?, ?, ?, 'OT', "
                                              "'2024-02-10')"));
    auto accepted =
        db.prepare(QStringLiteral("UPDATE F00004ST SET KOD = 'P', ID_PRZYJ = ? WHERE ID = ?"));
    // One stamp is shared by every acceptance event.
    const QString stamp = now();
    for (qint64 asset = 1; asset <= assets; ++asset) {
        const qint64 id = events + asset;
        // The document number is also the document's ID, its NUMER and the asset's ID_PRZYJ, which
        // links the three rows.
        const qint64 number = documents + asset;
        event->run({id, asset, kValue, kValue, kBookRate, kValue, kValue, number, kOperator,
                    QStringLiteral("Przyjęcie środka trwałego do programu"), kTaxRate,
                    kOperatorName, stamp});
        document->run(
            {number, QStringLiteral("2024/02/10/OT/%1").arg(number, 4, 10, QChar('0')), number});
        accepted->run({number, asset});
    }
    const qint64 unlocked = locks.release();
    const qint64 counters =
        setCounters(db, {{2, events + assets}, {12, locks.lastId()}, {16, documents + assets}});
    db.commit();
    // Sums 2n rows for the locks, plus an event, a document and an update per asset, plus 3
    // counters. For 2 assets that is 4 + 6 + 3 = 13.
    return unlocked + 3LL * assets + counters;
}

qint64 RawDeterminePlans(RawConnection& db, int assets)
{
    const qint64 events = highestId(db, QStringLiteral("F00007ST"));
    const qint64 rows = highestId(db, QStringLiteral("F00006ST"));
    db.begin();
    Locks locks(db, QLatin1Char('B'));
    // Two locks per asset, one for each kind (book and tax).
    for (qint64 asset = 1; asset <= assets; ++asset) {
        locks.take(asset);
        locks.take(asset);
    }
    auto event = db.prepare(QStringLiteral(
        "INSERT INTO F00007ST (ID, ID_SRODKA, TYP, KWOTA1, KWOTA2, KWOTA3, KWOTA4, KWOTA5, "
        "KWOTA6, KWOTA7, KWOTA8, LONG1, LONG3, ID_OPERATOR, KOMENTARZ, KWOTA9, KWOTA10, "
        "KWOTA11, KWOTA12, KWOTA13, KWOTA14, KWOTA15, NAZWAOP, DATA, DATA1, DATA2, DATA3) "
        "VALUES (?, ?, ?, ?, 1, ?, ?, 0, 0, 0, ?, 0, 2024, ?, ?, ?, 0, ?, ?, ?, ?, 0, ?, ?, "
        "'2024-03-01', '2024-01-01', '2024-12-31')"));
    auto plan = db.prepare(QStringLiteral("INSERT INTO F00006ST (ID, ID_SRODKA, ROK, MIESIAC, "
                                          "ID_WYDARZENIE, KWOTA, RODZAJ_AMORT, UMORZENIE) "
                                          "VALUES (?, ?, 2024, ?, ?, ?, ?, ?)"));
    const QString stamp = now();
    // Carried across both loops, so the final values are the last IDs written and go to counters 2
    // and 5.
    qint64 eventId = events, rowId = rows;
    for (qint64 asset = 1; asset <= assets; ++asset) {
        for (const bool book : {true, false}) {
            const double rate = book ? kBookRate : kTaxRate;
            // Ten months of depreciation, from March to December: 12000 × 10 / 100 × 10 / 12 =
            // 1000 for book, and 2000 for tax.
            const double year = kValue * rate / 100.0 * 10.0 / 12.0; // March to December
            event->run({++eventId, asset, book ? 2 : 3, rate, kValue, kValue, year, kOperator,
                        book ? QStringLiteral("Wyznaczenie planu księgowej amortyzacji na 2024 "
                                              "rok")
                             : QStringLiteral("Wyznaczenie planu podatkowej amortyzacji na "
                                              "2024 rok"),
                        kValue, kValue, year, kValue, kValue - year, kOperatorName, stamp});
            for (int month = 1; month <= 12; ++month) {
                const bool due = month >= 3;
                // Each plan row points at the event just written. Months 3 to 12 get a tenth of
                // the year, which is 100 for book, and are marked 'U'. January and February get 0
                // and are marked 'N'.
                plan->run({++rowId, asset, month, eventId, due ? year / 10.0 : 0.0,
                           book ? QStringLiteral("B") : QStringLiteral("P"),
                           due ? QStringLiteral("U") : QStringLiteral("N")});
            }
        }
    }
    const qint64 unlocked = locks.release();
    const qint64 counters = setCounters(db, {{2, eventId}, {5, rowId}, {12, locks.lastId()}});
    db.commit();
    // Adds 4n lock rows, plus per asset 2 events and 24 plan rows (26), plus 3 counters.
    return unlocked + 26LL * assets + counters;
}

qint64 RawWriteOff(RawConnection& db, int assets)
{
    // The plan rows of March, known before the write (the program reads them with the plans).
    const QList<QVariantList> march = db.select(QStringLiteral(
        "SELECT ID, ID_SRODKA, RODZAJ_AMORT, KWOTA FROM F00006ST WHERE ROK = 2024 AND "
        "MIESIAC = 3 ORDER BY ID_SRODKA, RODZAJ_AMORT"));
    // Needs exactly one book row and one tax row per asset. It throws before begin(), so nothing
    // has been written when it does.
    if (march.size() != 2 * assets)
        throw BenchFailure(QStringLiteral("%1 plan rows of March").arg(march.size()));
    const qint64 events = highestId(db, QStringLiteral("F00007ST"));
    db.begin();
    Locks locks(db, QLatin1Char('U'));
    for (qint64 asset = 1; asset <= assets; ++asset)
        locks.take(asset);
    auto event = db.prepare(QStringLiteral(
        "INSERT INTO F00007ST (ID, ID_SRODKA, TYP, KWOTA1, KWOTA2, KWOTA3, KWOTA4, KWOTA5, "
        "KWOTA6, ID_OPERATOR, KOMENTARZ, NAZWAOP, DATA, DATA1) VALUES (?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, '2024-03-31')"));
    auto done = db.prepare(QStringLiteral("UPDATE F00006ST SET UMORZENIE = 'T' WHERE ID = ?"));
    auto asset = db.prepare(QStringLiteral(
        "UPDATE F00004ST SET DOTYCHCZAS_UMORZ = ?, ZAKTUAL_UMORZ = ?, POD_DOT_UMORZ = ?, "
        "POD_ZAKTUAL_UMORZ = ? WHERE ID = ?"));
    const QString stamp = now();
    qint64 eventId = events;
    // The ORDER BY puts each asset's two rows next to each other, with 'B' sorting before 'P', so
    // index i is the book row and i + 1 the tax row.
    for (qint64 i = 0; i < march.size(); i += 2) {
        // Ordered by kind: 'B' (book) before 'P' (tax).
        const QVariantList& book = march[i];
        const QVariantList& tax = march[i + 1];
        const qint64 id = book[1].toLongLong();
        for (const QVariantList* row : {&book, &tax}) {
            const bool isBook = row == &book;
            const double amount = (*row)[3].toDouble();
            // The book event has type 4 with KWOTA5 set and KWOTA6 NULL; the tax event has type 5
            // with the two reversed. KWOTA2 is 1.0 for book and 0.0 for tax.
            event->run({++eventId, id, isBook ? 4 : 5, amount, isBook ? 1.0 : 0.0, amount, amount,
                        isBook ? QVariant(amount) : QVariant(),
                        isBook ? QVariant() : QVariant(amount), kOperator,
                        isBook ? QStringLiteral("Księgowe umorzenie miesięczne środka trwałego")
                               : QStringLiteral("Podatkowe umorzenie miesięczne środka trwałego"),
                        kOperatorName, stamp});
            // Marks the very plan row whose amount was just written off, using its ID from column
            // 0.
            done->run({(*row)[0]});
        }
        const double b = book[3].toDouble(), t = tax[3].toDouble();
        // The book amount is bound to both book columns and the tax amount to both tax columns, in
        // placeholder order, followed by the asset ID.
        asset->run({b, b, t, t, id});
    }
    const qint64 unlocked = locks.release();
    const qint64 counters = setCounters(db, {{2, eventId}, {12, locks.lastId()}});
    db.commit();
    // Adds 2n lock rows, plus per asset 2 events, 2 plan updates and 1 asset update (5), plus 2
    // counters.
    return unlocked + 5LL * assets + counters;
}

} // namespace vorn::bench
