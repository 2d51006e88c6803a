/*
 * Hands out numbers from per-counter rows of the counters table. Each draw runs in its own short
 * write transaction, and busy or racing attempts are retried within a fixed total wait.
 * NextNumbers shortens the connection's busy timeout through ShortWait for the whole loop, calls
 * drawOnce until one commits, and turns the last number drawn into the first of the block.
 * CatchUpCounter instead runs inside the caller's transaction and raises a counter to its table's
 * highest ID. CounterName and CountedTables are fixed lookups by counter number.
 */
#include "store/Counters.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

#include <QElapsedTimer>
#include <algorithm>
#include <optional>

namespace vorn {

namespace {

// Busy tells the caller to try again; every other failure leaves drawOnce as a DataError.
enum class Attempt
{
    Done,
    Busy
};

// Moves the counter on by `count` and gives the last number drawn.
Attempt drawOnce(Database& db, int counter, qint64 count, qint64* value)
{
    const QVariantMap step{{QStringLiteral("id"), counter}, {QStringLiteral("n"), count}};
    std::optional<WriteTransaction> tx;
    try {
        // Opening the transaction can itself run into a lock, and that counts as busy rather than
        // as an error.
        tx.emplace(db);
    } catch (const SqlFailure& e) {
        if (db.dialect().isBusy(e.sqlError()))
            return Attempt::Busy;
        throw DataError(kCounterAccessError + kCounterOpenSuffix);
    }
    try {
        // The row is held from its update to the commit, which follows at once.
        const QVariant drawn =
            db.scalar(QStringLiteral("UPDATE %1 SET NUMER = COALESCE(NUMER, 0) + :n WHERE ID = :id "
                                     "RETURNING NUMER")
                          .arg(tables::Counters),
                      step);
        // No row was updated, so the counter has no row yet. The first draw inserts it with NUMER
        // set to count, so the numbers given are 1..count.
        if (!drawn.isValid()) {
            try {
                db.exec(QStringLiteral("INSERT INTO %1 (ID, NUMER) VALUES (:id, :n)")
                            .arg(tables::Counters),
                        step);
            } catch (const SqlFailure& e) {
                // Busy, or another workstation has just written the counter's first row:
                // the next attempt counts on from it.
                if (db.dialect().isBusy(e.sqlError()) || db.dialect().isDuplicateKey(e.sqlError()))
                    throw;
                throw DataError(kCounterInsertError); // the transaction ends unkept
            }
            *value = count;
        } else {
            *value = drawn.toLongLong();
        }
        tx->commit();
        return Attempt::Done;
    } catch (const SqlFailure& e) {
        // The rollback comes before the retry, so a failed update or insert leaves the counter
        // unchanged.
        tx->rollback();
        if (db.dialect().isBusy(e.sqlError()) || db.dialect().isDuplicateKey(e.sqlError()))
            return Attempt::Busy;
        throw DataError(kCounterAccessError + kCounterOpenSuffix);
    }
}

// The connection's busy timeout, shortened for the counters and given back at the end.
class ShortWait
{
public:
    ShortWait(Database& db, int ms) : m_db(db), m_own(db.busyTimeoutMs())
    {
        // The wait is shortened only when the requested one is below the connection's own and
        // setting it succeeded; the destructor restores only in that case.
        m_changed = ms < m_own && m_db.setBusyTimeout(ms);
    }
    ~ShortWait()
    {
        if (m_changed)
            m_db.setBusyTimeout(m_own);
    }
    ShortWait(const ShortWait&) = delete;
    ShortWait& operator=(const ShortWait&) = delete;

private:
    Database& m_db;
    int m_own;
    bool m_changed = false;
};

} // namespace

qint64 NextNumber(Database& db, int counter)
{
    return NextNumbers(db, counter, 1);
}

qint64 NextNumbers(Database& db, int counter, qint64 count)
{
    // The attempts follow one another at once; each may wait its share of the whole wait,
    // never the connection's own timeout, which would keep the user for minutes.
    const ShortWait wait(db, std::max(1, kCounterWaitMs / kCounterAttempts));
    QElapsedTimer waited;
    waited.start();
    // The loop stops after kCounterAttempts tries or once kCounterWaitMs has passed, whichever
    // comes first.
    for (int attempt = 0; attempt < kCounterAttempts && waited.elapsed() < kCounterWaitMs;
         ++attempt) {
        qint64 last = 0;
        // The update returns the counter after the increase, so the block starts count-1 below it.
        // Example: from 10 with count 3 the counter becomes 13, and 11 is returned, giving 11, 12
        // and 13.
        if (drawOnce(db, counter, count, &last) == Attempt::Done)
            return last - count + 1;
    }
    // Every attempt came back busy, or the total wait ran out.
    throw DataError(kCounterAccessError + kCounterBusySuffix);
}

QString CounterName(int counter)
{
    static const char* const names[] = {"Środki trwałe",
                                        "Wydarzenia",
                                        "Miejsca użytkowania",
                                        "Grupy środków",
                                        "Plany amortyzacji",
                                        "Wzorce księgować",
                                        "Schematy księgowań",
                                        "Tabele aktualizacji",
                                        "Współczynniki aktualizacji",
                                        "Nagłówki poleceń księgowania",
                                        "Powiązania",
                                        "Blokady",
                                        "Przedziały aktualizacji",
                                        "Karta środka",
                                        "Dokumenty likwidacji",
                                        "Dokumenty przyjęcia",
                                        "Plany globalne",
                                        "Lata obrachunkowe",
                                        "Rodzaje księgowe środków",
                                        "Odpisy aktualizujące"};
    // Only counters 1..20 have names; any other number gives an empty string.
    if (counter < 1 || counter > 20)
        return {};
    return QString::fromUtf8(names[counter - 1]);
}

const QList<CountedTable>& CountedTables()
{
    // Pairs fourteen counters with the tables they number.
    static const QList<CountedTable> pairs{
        {Counter::Assets, tables::Assets},
        {Counter::Events, tables::Events},
        {Counter::Places, tables::Places},
        {Counter::Groups, tables::Groups},
        {Counter::PlanRows, tables::PlanRows},
        {Counter::Templates, tables::TemplateLines},
        {Counter::Schemes, tables::PostingSchemes},
        {Counter::OrderHeaders, tables::OrderHeaders},
        {Counter::GroupMembers, tables::GroupMembers},
        {Counter::Locks, tables::Locks},
        {Counter::LiquidationDocuments, tables::LiquidationDocuments},
        {Counter::AcceptanceDocuments, tables::AcceptanceDocuments},
        {Counter::FiscalYears, tables::FiscalYears},
        {Counter::Kinds, tables::Kinds},
    };
    return pairs;
}

std::optional<CounterRaise> CatchUpCounter(Database& db, int counter, const QString& table)
{
    // Must run within the caller's write transaction, so the raise commits or rolls back together
    // with the caller's own writes.
    if (!db.inTransaction())
        throw DataError(
            QStringLiteral("Licznik tabeli %1 poprawiany poza transakcją zapisu.").arg(table));
    const QVariantMap key{{QStringLiteral("id"), counter}};
    // The table name comes from the fixed layout, never from input.
    const qint64 max = db.scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(table)).toLongLong();
    // Creates the counter row at 0 when it is missing, so the read below always finds a row.
    db.exec(QStringLiteral("INSERT INTO %1 (ID, NUMER) SELECT CAST(:id AS INTEGER), 0 WHERE NOT "
                           "EXISTS (SELECT 1 FROM %1 WHERE ID = :id)")
                .arg(tables::Counters),
            key);
    const qint64 old =
        db.scalar(QStringLiteral("SELECT NUMER FROM %1 WHERE ID = :id").arg(tables::Counters), key)
            .toLongLong();
    // A counter already at or above the table's highest ID needs no raise. Example: with MAX(ID)
    // 35, a counter at 40 gives nothing, while a counter at 30 is raised from 30 to 35.
    if (old >= max)
        return std::nullopt;
    // The condition never lowers the counter, even if it moved after the read.
    db.exec(QStringLiteral("UPDATE %1 SET NUMER = :max WHERE ID = :id AND (NUMER IS NULL OR "
                           "NUMER < :max)")
                .arg(tables::Counters),
            {{QStringLiteral("id"), counter}, {QStringLiteral("max"), max}});
    return CounterRaise{old, max};
}

} // namespace vorn
